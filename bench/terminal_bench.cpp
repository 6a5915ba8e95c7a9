// The terminal backend's costs: bytes written for a whole screen, for one
// changed cell and for a typical game step; the time to present a frame; and
// the CPU a program takes while it waits for a key (the promise: next to none).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <string>

#include "console/console.hpp"
#include "platform/terminal/cell_picture.hpp"
#include "platform/terminal/local_clock.hpp"
#include "platform/terminal/screen_renderer.hpp"
#include "platform/terminal/terminal_platform.hpp"

namespace {

using namespace console::platform;
using namespace console::platform::terminal;

struct Screen {
  std::array<std::uint8_t, 4000> cells{};
  void put(int row, int column, std::uint8_t code, std::uint8_t attribute) {
    cells[2 * (80 * (row - 1) + column - 1)] = code;
    cells[2 * (80 * (row - 1) + column - 1) + 1] = attribute;
  }
  DisplayFrame frame() const {
    DisplayFrame f;
    f.cells = cells.data();
    return f;
  }
};

// A maze chase screen: double-line walls, dots, pills, a score row.
Screen mazeScreen() {
  Screen s;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) s.put(row, column, ' ', 7);
  }
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool wall = row == 1 || row == 23 || column == 1 || column == 80 || (row % 4 == 0 && column % 10 < 6);
      if (wall) {
        s.put(row, column, row == 1 || row == 23 ? 205 : 186, 0x09);
      } else {
        s.put(row, column, (row + column) % 17 == 0 ? 4 : 249, 0x0E);
      }
    }
  }
  const std::string score = "SCORE 0000   SCREEN 1   LIVES 3";
  for (std::size_t i = 0; i < score.size(); ++i) s.put(25, 2 + static_cast<int>(i), score[i], 0x0F);
  return s;
}

void WholeScreen(benchmark::State& state) {
  const Screen s = mazeScreen();
  ScreenRenderer renderer;
  std::size_t bytes = 0;
  for (auto _ : state) {
    renderer.invalidate();
    const std::string out = renderer.render(composePicture(s.frame(), PixelStyle::braille), true, {80, 25});
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(WholeScreen);

void OneCellChange(benchmark::State& state) {
  Screen s = mazeScreen();
  ScreenRenderer renderer;
  renderer.render(composePicture(s.frame(), PixelStyle::braille), true, {80, 25});
  std::size_t bytes = 0;
  bool face = false;
  for (auto _ : state) {
    face = !face;
    s.put(12, 40, face ? 2 : 249, 0x0E);
    const std::string out = renderer.render(composePicture(s.frame(), PixelStyle::braille), true, {80, 25});
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(OneCellChange);

// One step of a maze chase: the player and four ghosts each move one cell (two
// cells change each), and the score changes.
void GameStep(benchmark::State& state) {
  Screen s = mazeScreen();
  ScreenRenderer renderer;
  renderer.render(composePicture(s.frame(), PixelStyle::braille), true, {80, 25});
  const int rows[5] = {3, 7, 11, 15, 19};
  int step = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (int figure = 0; figure < 5; ++figure) {
      const int column = 10 + (step + figure * 13) % 60;
      s.put(rows[figure], column, ' ', 0x0E);
      s.put(rows[figure], column + 1, figure == 0 ? 2 : 1, figure == 0 ? 0x0E : 0x0C + figure % 3);
    }
    s.put(25, 8, static_cast<std::uint8_t>('0' + step % 10), 0x0F);
    ++step;
    const std::string out = renderer.render(composePicture(s.frame(), PixelStyle::braille), true, {80, 25});
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(GameStep);

struct Pty {
  int master = -1, slave = -1;
  Pty() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    openpty(&master, &slave, nullptr, nullptr, &size);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    close(master);
    close(slave);
  }
  void drain() const {
    char buffer[8192];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
  }
};

// present() on a real pseudo-terminal: compose, diff, write, for a frame with one change.
void PresentFrame(benchmark::State& state) {
  Pty pty;
  Screen s = mazeScreen();
  TerminalPlatform platform(pty.slave, pty.slave, TerminalOptions{});
  DisplayFrame frame = s.frame();
  platform.present(frame);
  pty.drain();
  bool face = false;
  for (auto _ : state) {
    face = !face;
    s.put(12, 40, face ? 2 : 249, 0x0E);
    frame.now = platform.now();
    platform.present(frame);
    state.PauseTiming();
    pty.drain();
    state.ResumeTiming();
  }
  platform.finish(0);
}
BENCHMARK(PresentFrame);

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A program in a pollKey loop, as the games wait for a key, for three seconds
// of wall time: the CPU it takes, as a share of one core.
void IdleWaitForKey(benchmark::State& state) {
  Pty pty;
  double cpuShare = 0;
  for (auto _ : state) {
    console::Console con(std::make_unique<TerminalPlatform>(pty.slave, pty.slave, TerminalOptions{}));
    long polls = 0;
    con.run([&](console::Console& c) {
      c.clearScreen();
      c.printString("Press a key");
      const Micros start = steadyMicros();
      const double cpuStart = cpuSeconds();
      while (steadyMicros() - start < 3'000'000) {
        if (!c.pollKey().empty()) break;
        ++polls;
      }
      cpuShare = (cpuSeconds() - cpuStart) / (static_cast<double>(steadyMicros() - start) / 1e6);
    });
    state.counters["polls"] = static_cast<double>(polls);
    pty.drain();
  }
  state.counters["cpu_percent"] = cpuShare * 100.0;
}
BENCHMARK(IdleWaitForKey)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
