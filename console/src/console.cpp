// The console's lifetime: taking over the platform, running a program to its
// end, and the idle rule that keeps polling loops from burning the CPU.
#include "console_state.hpp"

namespace console {

Console::Console(std::unique_ptr<platform::Platform> platform)
    : s_(std::make_unique<ConsoleState>(std::move(platform))) {}

Console::~Console() = default;

int Console::run(const std::function<void(Console&)>& program) {
  int exitCode = 0;
  try {
    program(*this);
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  } catch (const platform::RunStopped&) {
    throw;
  } catch (...) {
    exitCode = endAfterEscape(*s_, std::current_exception());
  }
  s_->ending = true;
  releasePen(*s_);
  silenceSound(*s_);
  // The last screen stays in view (a "*Break*" on the graphics screen, say): it is
  // shown before the start mode comes back, since changing the mode clears the screen.
  presentScreen(*s_);
  if (s_->screen.mode != ScreenMode::text || s_->screen.width != s_->screen.startWidth) {
    setWidthOrMode(*s_, ScreenMode::text, s_->screen.startWidth);
  }
  s_->platform->finish(exitCode);
  return exitCode;
}

void Console::endProgram(int exitCode) { throw ProgramEnd{exitCode}; }

void presentScreen(ConsoleState& s) {
  const ScreenState& screen = s.screen;
  platform::DisplayFrame frame;
  frame.mode = screen.mode;
  frame.width = screen.width;
  frame.cells = screen.cells.data();
  frame.pixels = s.graphics.pixels.data();
  frame.cellText = s.graphics.cellText.data();
  frame.cursorRow = screen.row;
  frame.cursorColumn = screen.column > screen.width ? screen.width : screen.column;
  frame.cursorVisible = screen.cursorVisible;
  frame.cursorStartLine = screen.cursorStartLine;
  frame.cursorStopLine = screen.cursorStopLine;
  frame.border = screen.border;
  frame.now = s.platform->now();
  s.platform->present(frame);
}

void pollFoundNothing(ConsoleState& s, PollSees sees) {
  // The clock is read only where a run begins and where it is long enough.
  if (s.emptyPolls == 0) {
    s.emptyRunEnds = nextTickAt(s.platform->now());
    s.runSeesTime = false;
  }
  if (sees == PollSees::time) s.runSeesTime = true;
  if (++s.emptyPolls < idleRun) return;
  const platform::Micros now = s.platform->now();
  if (now >= s.emptyRunEnds) {
    // Polls spread over more than a tick: a loop busy with something else.
    s.emptyPolls = 1;
    s.emptyRunEnds = nextTickAt(now);
    return;
  }
  s.emptyPolls = 0;
  presentScreen(s);
  if (!s.runSeesTime) {
    // A loop on keys alone: until a key comes nothing it reads can change.
    s.platform->waitForActivity(platform::noDeadline);
    s.wokenForNothing = false;
    return;
  }
  const platform::Micros tick = nextTickAt(now);
  // Keys typed ahead end every wait at once, but a loop on the clock alone does
  // not read them and would spin with the clock standing still: after a wait
  // that input ended for nothing, sleep to the tick and leave the input waiting.
  if (s.wokenForNothing) {
    s.platform->sleepUntil(tick);
    s.wokenForNothing = false;
    return;
  }
  s.platform->waitForActivity(tick);
  s.wokenForNothing = s.platform->now() < tick;
}

void pollFoundSomething(ConsoleState& s) {
  s.emptyPolls = 0;
  s.wokenForNothing = false;
}

void sleepUntil(ConsoleState& s, platform::Micros deadline) {
  presentScreen(s);
  s.platform->sleepUntil(deadline);
}

}  // namespace console
