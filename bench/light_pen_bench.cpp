// The light pen's costs: the event check with nothing to do (a program in pen
// play makes one before almost every step), and the CPU of a program waiting
// for a touch in a loop on the check, with the sampler's thread on every tick.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>

#include "console_state.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/platform.hpp"
#include "real_time_platform.hpp"

namespace {

using console::platform::Micros;

// No display, real time: the console's waits really sleep, and the pen
// sampler's clock hook is the thread of a real machine.
using RealTime = bench::RealTimePlatform;
using bench::cpuSeconds;

// Two checks per pass, each before a step of a flow (the step's work, which
// keeps a flow from counting as a waiting loop, is left out of the figure).
void EmptyCheck(benchmark::State& state) {
  console::Console con(std::make_unique<console::platform::HeadlessPlatform>());
  if (state.range(0) != 0) con.penOn();
  for (auto _ : state) {
    benchmark::DoNotOptimize(con.checkEvents());
    console::noteWork(console::consoleState(con));
    benchmark::DoNotOptimize(con.checkEvents());
    console::noteWork(console::consoleState(con));
  }
  state.SetItemsProcessed(state.iterations() * 2);
  con.penOff();
}
BENCHMARK(EmptyCheck)->Arg(0)->Arg(1)->ArgName("penOn");

// Three seconds of a "(Touch Pen)" wait with nobody touching (a fifth in a brief run).
void IdleWaitForTouch(benchmark::State& state) {
  for (auto _ : state) {
    console::Console con(std::make_unique<RealTime>());
    long checks = 0;
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    con.run([&](console::Console& c) {
      c.penOn();
      while (std::chrono::steady_clock::now() - start < bench::measuredStretch(std::chrono::seconds(3))) {
        c.checkEvents();
        ++checks;
      }
      c.penOff();
    });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["cpu_percent"] = 100.0 * (cpuSeconds() - cpuBefore) / wall;
    state.counters["checks"] = static_cast<double>(checks);
  }
}
BENCHMARK(IdleWaitForTouch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
