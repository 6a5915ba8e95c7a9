// The games' own screens for the terminal benchmarks: each game played on the
// headless platform, and every frame it presented kept as the terminal would
// have been handed it.
#pragma once

#include <unistd.h>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capquiz/capquiz.hpp"
#include "console/console.hpp"
#include "mazechase/game_flow.hpp"
#include "pegsol/pegsol.hpp"
#include "platform/headless/headless_platform.hpp"
#include "roulette/roulette_game.hpp"
#include "support/temp_folder.hpp"

namespace bench_screens {

using console::platform::DisplayFrame;

// One presented frame with its own copy of the cells and pixels.
struct KeptFrame {
  DisplayFrame frame;
  std::vector<std::uint8_t> cells, pixels;
  std::vector<std::int16_t> cellText;

  explicit KeptFrame(const DisplayFrame& f) : frame(f) {
    const int width = f.width == 40 ? 40 : 80;
    if (f.cells) cells.assign(f.cells, f.cells + 2 * width * 25);
    if (f.mode == console::ScreenMode::graphics) {
      if (f.pixels) pixels.assign(f.pixels, f.pixels + 640 * 200);
      if (f.cellText) cellText.assign(f.cellText, f.cellText + 80 * 25);
    }
    relink();
  }
  KeptFrame(const KeptFrame& other)
      : frame(other.frame), cells(other.cells), pixels(other.pixels), cellText(other.cellText) {
    relink();
  }
  KeptFrame& operator=(const KeptFrame& other) {
    frame = other.frame, cells = other.cells, pixels = other.pixels, cellText = other.cellText;
    relink();
    return *this;
  }
  void relink() {
    frame.cells = cells.empty() ? nullptr : cells.data();
    frame.pixels = pixels.empty() ? nullptr : pixels.data();
    frame.cellText = cellText.empty() ? nullptr : cellText.data();
  }
  int countCodes(int low, int high) const {
    int n = 0;
    for (std::size_t i = 0; i < cells.size(); i += 2) n += cells[i] >= low && cells[i] <= high ? 1 : 0;
    return n;
  }
};

class Recorder : public console::platform::HeadlessPlatform {
 public:
  std::function<void(const KeptFrame&)> onFrame;
  void present(const DisplayFrame& frame) override {
    HeadlessPlatform::present(frame);
    if (onFrame) onFrame(KeptFrame(frame));
  }
};

struct Stop {};

// Plays a game; `watch` is handed every frame, and each time the game waits with
// no key left, `more` may type some (the last frame in hand) or stop the run.
inline void play(const std::function<void(console::Console&)>& game, const std::function<void(const KeptFrame&)>& watch,
                 const std::function<bool(Recorder&, const KeptFrame&)>& more) {
  auto owned = std::make_unique<Recorder>();
  Recorder& recorder = *owned;
  std::unique_ptr<KeptFrame> last;
  recorder.onFrame = [&](const KeptFrame& f) {
    last = std::make_unique<KeptFrame>(f);
    watch(f);
  };
  recorder.whenOutOfKeys([&] {
    if (!last || !more(recorder, *last)) throw Stop{};
  });
  console::Console con(std::move(owned));
  try {
    con.run(game);
  } catch (const Stop&) {
  }
}

// The screen each game shows first and waits on.
inline KeptFrame firstScreen(const std::function<void(console::Console&)>& game) {
  std::unique_ptr<KeptFrame> first;
  play(
      game, [](const KeptFrame&) {},
      [&](Recorder&, const KeptFrame& f) {
        first = std::make_unique<KeptFrame>(f);
        return false;
      });
  return *first;
}

struct MazePlay {
  std::unique_ptr<KeptFrame> maze;  // the maze as play begins
  std::vector<KeptFrame> steps;     // the frames of play after it
};

// Mazechase with four ghosts: its maze screen and the next frames of play.
inline MazePlay mazePlay(int frames) {
  const testing_support::TempFolder folder("terminal-bench");
  const std::filesystem::path& dir = folder.path();
  MazePlay out;
  bool typed = false;
  play([&](console::Console& c) { mazechase::runMazeGameAt(c, dir); },
       [&](const KeptFrame& f) {
         if (!out.maze) {
           if (typed && f.countCodes(180, 210) > 300) out.maze = std::make_unique<KeptFrame>(f);
           return;
         }
         out.steps.push_back(f);
         if (static_cast<int>(out.steps.size()) >= frames) throw Stop{};
       },
       [&](Recorder& r, const KeptFrame&) {
         if (typed) return true;  // the game goes on without keys
         r.type("4\r");
         typed = true;
         return true;
       });
  return out;
}

struct RouletteSpin {
  std::unique_ptr<KeptFrame> table;  // the table as the first bets are asked
  std::vector<KeptFrame> spin;       // every frame after the bets, to the next entry or for 3 s
};

// Roulette for one player with 100 chips: its table, and one spin of the wheel.
inline RouletteSpin rouletteSpin() {
  RouletteSpin out;
  bool typed = false;
  play(
      roulette::runRoulette,
      [&](const KeptFrame& f) {
        if (!out.table || !typed) return;
        if (f.frame.now - out.table->frame.now > 3'000'000) throw Stop{};
        out.spin.push_back(f);
      },
      [&](Recorder& r, const KeptFrame& f) {
        if (!typed && f.frame.mode != console::ScreenMode::graphics) {
          r.type("1\r100\r");
        } else if (!typed) {
          out.table = std::make_unique<KeptFrame>(f);
          r.type("17\r10\rO\r10\rF\r10\r");
          typed = true;
        } else if (f.frame.cursorVisible) {
          return false;  // the spin is over: the next entry waits for a key
        }
        return true;
      });
  return out;
}

}  // namespace bench_screens
