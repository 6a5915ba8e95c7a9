#!/usr/bin/env bash
# What the programs carry: no game links giflib (it is loaded for --gif alone),
# and a window program holds nothing of the terminal backend (the renderer
# it shares for --cast is the platform layer's ANSI piece).
# Usage: program_links_test.sh BIN_DIR
set -u
bin=$1
fail() { echo "FAIL: $*"; exit 1; }
for game in roulette mazechase capquiz pegsol; do
  for program in "$game" "$game-window"; do
    [ -x "$bin/$program" ] || continue
    needed=$(readelf -d "$bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    grep -q gif <<<"$needed" && fail "$program links giflib"
  done
  [ -x "$bin/$game-window" ] || continue
  symbols=$(nm -C "$bin/$game-window" | grep -c 'console::platform::terminal::')
  [ "$symbols" -eq 0 ] || fail "$game-window holds $symbols symbols of the terminal backend"
  [ "$(nm -C "$bin/$game-window" | grep -c 'console::platform::ansi::ScreenRenderer')" -gt 0 ] ||
    fail "$game-window has no renderer for --cast"
done
echo "ok: no giflib linked, no terminal backend in a window program"
