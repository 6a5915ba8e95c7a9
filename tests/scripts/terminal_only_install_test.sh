#!/usr/bin/env bash
# A build with -DGAMES_WINDOW=OFF where neither X11's nor SDL's development
# files are to be found (find_package is kept from both): it configures, builds,
# and installs the four terminal games with their manual pages, launchers and
# icons, and no window program; none of the programs needs a display library.
# Usage: terminal_only_install_test.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "terminal_only_install_test: $*" >&2; exit 1; }

cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE= -DGAMES_WINDOW=OFF -DGAMES_TESTS=OFF \
  -DGAMES_BENCHMARKS=OFF -DGAMES_SANITIZE= -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "the configure failed"; }
if grep -E '^(X11_[A-Za-z0-9_]*(INCLUDE|LIB)[A-Za-z_]*|SDL2_DIR):' "$work/build/CMakeCache.txt"; then
  fail "the configure looked for X11 or SDL2"
fi
cmake --build "$work/build" -j3 >"$work/build.log" 2>&1 || { tail -30 "$work/build.log" >&2; fail "the build failed"; }
DESTDIR="$work/root" cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "the install failed"; }

expected=$(
  for game in capquiz mazechase pegsol roulette; do
    echo "./usr/games/$game"
    echo "./usr/share/applications/$game.desktop"
    for size in 16 24 32 48 64 128 256; do
      echo "./usr/share/icons/hicolor/${size}x$size/apps/$game.png"
    done
    echo "./usr/share/man/man6/$game.6.gz"
  done
)
installed=$(cd "$work/root" && find . \( -type f -o -type l \) | LC_ALL=C sort)
diff <(LC_ALL=C sort <<<"$expected") <(echo "$installed") || fail "the installed files differ (- expected, + installed)"

for game in capquiz mazechase pegsol roulette; do
  needed=$(readelf -d "$work/root/usr/games/$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  if grep -E 'SDL|X11|Xext|wayland|xkb|drm|gbm|decor|pulse|asound' <<<"$needed"; then
    fail "$game links display or sound libraries"
  fi
done
echo "installed: $(wc -l <<<"$installed") files, no window program"
