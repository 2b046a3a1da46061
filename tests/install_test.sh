#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed game from
# another folder: it must find its levels there, not in the source tree.
# The AppStream data must pass the validator.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"; trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null
for f in bin/spinrush share/applications/net.spinrush.SpinRush.desktop \
         share/metainfo/net.spinrush.SpinRush.metainfo.xml share/man/man6/spinrush.6 \
         share/icons/hicolor/48x48/apps/spinrush.png share/icons/hicolor/256x256/apps/spinrush.png \
         share/spinrush/levels/level01.json; do
  [ -s "$prefix/usr/$f" ] || { echo "missing after install: $f"; exit 1; }
done
appstreamcli validate --no-net "$prefix/usr/share/metainfo/net.spinrush.SpinRush.metainfo.xml"
cd "$prefix"
out="$(SDL_AUDIODRIVER=dummy "$prefix/usr/bin/spinrush" --verbose --headless --frames 30 --data-dir "$prefix/data" 2>&1)"
echo "$out" | grep -q "GA Level Start : 1" || { echo "installed game did not open level 1:"; echo "$out"; exit 1; }
# The levels it reads are the installed ones, wherever the source tree is.
rm "$prefix"/usr/share/spinrush/levels/level*.json
out="$(SDL_AUDIODRIVER=dummy "$prefix/usr/bin/spinrush" --headless --frames 2 --data-dir "$prefix/data" 2>&1 || true)"
echo "$out" | grep -qF "no level files in $prefix/usr/share/spinrush/levels" ||
  { echo "installed game did not look for its installed levels:"; echo "$out"; exit 1; }
echo "install ok"
