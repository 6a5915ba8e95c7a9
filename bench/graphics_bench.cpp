// The graphics surface's costs: the figures the roulette draws, one frame of
// its turning wheel, and a row of text drawn as glyphs.
#include <benchmark/benchmark.h>

#include "console/console.hpp"
#include "platform/headless/headless_platform.hpp"

namespace {

struct Surface {
  console::Console con{std::make_unique<console::platform::HeadlessPlatform>()};
  Surface() { con.setScreenMode(console::ScreenMode::graphics); }
};

void WheelRim(benchmark::State& state) {
  Surface s;
  for (auto _ : state) s.con.drawCircle(150, 75, 100, 1);
}
BENCHMARK(WheelRim);

void Slice(benchmark::State& state) {
  Surface s;
  for (auto _ : state) s.con.drawCircle(150, 75, 100, 1, -0.25, -0.75);
}
BENCHMARK(Slice);

// Seven slices drawn, both rims erased: what one turn of the wheel draws.
void WheelTurnFrame(benchmark::State& state) {
  Surface s;
  for (auto _ : state) {
    for (int i = 0; i < 6; ++i) s.con.drawCircle(150, 75, 100, 1, -(i + 0.25), -(i + 0.75));
    s.con.drawCircle(150, 75, 100, 1, -5.75, -6.2);
    s.con.drawCircle(150, 75, 100, 0);
    s.con.drawCircle(150, 75, 90, 0);
  }
}
BENCHMARK(WheelTurnFrame);

void TableLine(benchmark::State& state) {
  Surface s;
  for (auto _ : state) s.con.drawLine(130, 13, 600, 13);
}
BENCHMARK(TableLine);

void TextRow(benchmark::State& state) {
  Surface s;
  const std::string row(79, 'X');
  for (auto _ : state) {
    s.con.locate(10, 1);
    s.con.printString(row);
  }
}
BENCHMARK(TextRow);

}  // namespace

BENCHMARK_MAIN();
