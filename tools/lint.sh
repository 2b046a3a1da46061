#!/usr/bin/env bash
# Lints the game's and the engine's sources (tests, benchmarks, fuzzers and tools
# left out) with the repository's .clang-tidy, using the compile commands of a
# configured build folder (default: build). Any finding fails, printed once even
# when a header reports it for many files. About 500 CPU seconds on the whole tree
# with clang-tidy 14, so about four minutes on two cores; SPIN_LINT_JOBS sets the
# number of parallel runs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
db="$build/compile_commands.json"
if [[ ! -f "$db" ]]; then
  echo "lint: $db is missing; configure the build folder first" >&2
  exit 1
fi
jobs="${SPIN_LINT_JOBS:-$(nproc)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The tracked sources of the game's folders and platform/ that the build compiles.
python3 - "$db" "$(pwd)" > "$work/files" <<'PY'
import json, os, subprocess, sys
db, root = sys.argv[1], sys.argv[2]
folders = {"app", "boss", "camera", "content", "core", "daily", "home", "opponents", "platform", "player", "promo",
           "roster", "services", "testing", "track", "ui"}
built = {os.path.realpath(e["file"]) for e in json.load(open(db))}
tracked = subprocess.run(["git", "ls-files", "*.cpp"], check=True, capture_output=True, text=True).stdout.split()
for path in tracked:
    if path.split("/")[0] in folders and os.path.realpath(os.path.join(root, path)) in built:
        print(path)
PY

# Each run writes its own file; a run that fails to parse its file counts as a finding.
xargs -P "$jobs" -n 4 sh -c 'clang-tidy -p "$0" --quiet --extra-arg=-Wno-unknown-warning-option "$@" \
  > "$(mktemp -p '"$work"' out.XXXXXX)" 2>&1 || true' "$build" < "$work/files"
cat "$work"/out.* | grep -E '(warning|error): ' | sed "s|^$(pwd)/||" | sort -u > "$work/findings" || true
count="$(wc -l < "$work/findings")"
files="$(wc -l < "$work/files")"
if ((count > 0)); then
  cat "$work/findings"
  echo "lint: $count findings in $files files"
  exit 1
fi
echo "lint: $files files, no findings"
