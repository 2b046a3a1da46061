#!/usr/bin/env bash
# Fails when a stored key's name is written as a literal outside core/StoredKeys.h,
# or when a Prefs call is handed a literal key anywhere but there. Every reader and
# writer goes through the header, so a key's type, default and owner live in one place.
#
# Left out: the tests, fuzzer and benchmark of the prefs store itself, which store
# keys of their own making, and the few places where the same word names something
# else (a --set setting, a scene object), listed below one by one.
set -euo pipefail
cd "$(dirname "$0")/.."

header=core/StoredKeys.h
self=tools/check_stored_keys.sh
store_tests=(':!platform/prefs/' ':!tests/platform/Prefs*' ':!fuzz/fuzz_prefs.cpp' ':!bench/bench_prefs.cpp'
  ':!tools/prefs_writer.cpp' ':!tools/PrefsWriterSteps.h')
# "file literal": the same spelling naming something that is not a stored key.
other_meanings=(
  'platform/core/Settings.cpp "renderScale"'     # --set names
  'platform/core/Settings.cpp "pauseOnFocusLoss"'
  'platform/core/Settings.cpp "adsOff"'
  'tests/platform/RenderScaleSettingTest.cpp "renderScale"'
  'tests/platform/SettingsTest.cpp "pauseOnFocusLoss"'
  'tests/services/AdsHandlerTest.cpp "adsOff"'
  'content/interface/LevelInterface.cpp "PlayerName"' # scene object names
  'content/interface/LevelInterface.cpp "BestScore"'
  'tests/content/HomeLayoutTest.cpp "PlayerName"'
  'tests/opponents/PositionsTest.cpp "PlayerName"'
  'testing/ScreenTour.cpp "home"' # the screen tour's name of the home view's picture
  'tests/ui/FocusNavigationTest.cpp "PlayerName"' # the name field's object
  'tests/ui/FocusNavigationTest.cpp "home"'       # a case's label
)

# Key names: the literal opening each key record ({"name", ...}) and the named
# constants (= "name"); the owners follow a comma and are not names.
mapfile -t names < <(sed 's|//.*||' "$header" | grep -oE '(\{|= )"[^"]+"' | grep -oE '"[^"]+"' | sort -u)
if ((${#names[@]} < 10)); then
  echo "check_stored_keys: read only ${#names[@]} key names from $header" >&2
  exit 1
fi

failed=0
for name in "${names[@]}"; do
  pattern="$name"
  # A prefix ("PlayerStats_") is followed by a number, not by its closing quote.
  [[ "$name" == *_\" ]] && pattern="${name%\"}"
  while IFS= read -r hit; do
    file="${hit%%:*}"
    allowed=0
    for entry in "${other_meanings[@]}"; do
      [[ "$entry" == "$file $name" ]] && allowed=1
    done
    if ((allowed == 0)); then
      echo "stored key $name written outside $header: $hit"
      failed=1
    fi
  done < <(git grep -n -F "$pattern" -- '*.cpp' '*.h' ":!$header" ":!$self" "${store_tests[@]}" || true)
done

# A literal handed straight to the store is a key the header does not know.
if git grep -n -E 'Prefs::(get|set|has|delete)[A-Za-z]*\(\s*"' -- '*.cpp' '*.h' "${store_tests[@]}"; then
  echo "stored keys above are literals; add them to $header"
  failed=1
fi

if ((failed)); then exit 1; fi
echo "check_stored_keys: ${#names[@]} key names, each written in $header only"
