#!/usr/bin/env bash
# The configure-time layer check (console/cmake/layer_check.cmake) run over a
# small tree of its own: it passes the tree as it stands, and fails for one
# wrong include planted in it per rule, naming the file and the include.
set -u
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A tree that keeps every rule: each layer includes what it may.
plant() { mkdir -p "$(dirname "$work/tree/$1")" && printf '%s\n' "${@:2}" >>"$work/tree/$1"; }
fresh() {
  rm -rf "$work/tree"
  plant console/src/clock.hpp '#pragma once'
  plant console/platform/platform.hpp '#pragma once' '#include "console/console.hpp"'
  plant console/platform/ansi/screen_renderer.cpp '#include "platform/platform.hpp"'
  plant console/platform/native/clock_hook_thread.cpp '#include "platform/platform.hpp"'
  plant console/platform/terminal/terminal_platform.cpp '#include "platform/ansi/screen_renderer.hpp"' \
    '#include "platform/native/audio_outputs.hpp"' '#include "platform/terminal/tty_session.hpp"'
  plant console/platform/headless/headless_platform.cpp '#include "platform/platform.hpp"'
  plant console/replay/recorder.cpp '#include "replay/recorder.hpp"' '#include "clock.hpp"' '#include "platform/platform.hpp"'
  plant console/programs/command_line.cpp '#include "platform/headless/headless_platform.hpp"' '#include "replay/recorder.hpp"'
  plant pegsol/board.cpp '#include <vector>' '#include "console/console.hpp"' '#include "board.hpp"' \
    '#include "../notice/closing_notice.hpp"'
  plant notice/closing_notice.cpp '#include "closing_notice.hpp"'
}
cat >"$work/check.cmake" <<CMAKE
include($top/console/cmake/layer_check.cmake)
console_check_layers(\${ROOT} GAMES pegsol notice)
CMAKE
check() { cmake -DROOT="$work/tree" -P "$work/check.cmake" 2>&1; }

fresh
out=$(check) || fail "a tree that keeps the rules is refused: $out"

# rule | file | the include planted in it
rows=(
  "platform: no core header|console/platform/pen_latch.hpp|#include \"clock.hpp\""
  "platform: no core header by its folder|console/platform/terminal/key_decoder.cpp|#include \"src/clock.hpp\""
  "platform: no replay header|console/platform/window/window_platform.cpp|#include \"replay/recorder.hpp\""
  "platform: no programs header|console/platform/picture_painter.cpp|#include \"programs/command_line.hpp\""
  "backend: no other backend|console/platform/terminal/terminal_platform.cpp|#include \"platform/headless/headless_platform.hpp\""
  "shared piece: no backend|console/platform/ansi/screen_renderer.cpp|#include \"platform/terminal/tty_session.hpp\""
  "replay: no backend|console/replay/recorder.cpp|#include \"platform/headless/headless_platform.hpp\""
  "replay: no programs header|console/replay/recorder.cpp|#include \"programs/command_line.hpp\""
  "game: no platform header|pegsol/board.cpp|#include \"console/platform/platform.hpp\""
  "game: no core header|pegsol/board.cpp|#include \"console/src/clock.hpp\""
  "game: no other game|pegsol/board.cpp|#include \"../roulette/game_flow.hpp\""
  "notices: no replay header|notice/closing_notice.cpp|#include \"console/replay/recorder.hpp\""
)
for row in "${rows[@]}"; do
  IFS='|' read -r rule file include <<<"$row"
  fresh
  plant "$file" "$include"
  out=$(check) && fail "$rule: passed with $include in $file"
  grep -qF "$file: $include" <<<"$out" || fail "$rule: the failure does not name $file: $out"
  echo "ok: $rule"
done
