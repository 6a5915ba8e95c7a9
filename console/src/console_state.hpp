// Everything the console owns, and the internal operations its parts share.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

#include "console/console.hpp"
#include "graphics_state.hpp"
#include "keyboard_state.hpp"
#include "pen_state.hpp"
#include "platform/clock_ticks.hpp"
#include "platform/platform.hpp"
#include "random_state.hpp"
#include "screen_state.hpp"
#include "sound_state.hpp"

namespace console {

struct ConsoleState {
  std::unique_ptr<platform::Platform> platform;
  ScreenState screen;
  GraphicsState graphics;
  KeyboardState keyboard;
  SoundState sound;
  RandomState random;
  // After the platform, so that the sampler's thread stops before the platform goes.
  PenState pen;
  int emptyPolls = 0;                  // polls in a row that found nothing new, with no other operation between
  bool runSeesTime = false;            // one of those polls reads something that changes with time (the clock, the pen)
  platform::Micros emptyRunEnds = 0;   // the end of the clock tick in which that run began
  bool wokenForNothing = false;        // the last idle wait ended early, and no poll found anything since
  std::int64_t lastClockReading = -1;  // the tick of the last clock reading
  bool ending = false;                 // the program is on its way out
  bool inFatalError = false;

  explicit ConsoleState(std::unique_ptr<platform::Platform> p) : platform(std::move(p)) {}
};

// The state behind a Console, for the console's own parts and its tests.
struct ConsoleAccess {
  static ConsoleState& state(Console& con) { return *con.s_; }
};
inline ConsoleState& consoleState(Console& con) { return ConsoleAccess::state(con); }

// Thrown to unwind a program to Console::run when it ends; games never see it.
struct ProgramEnd {
  int exitCode = 0;
};

// --- Shared by the console's parts ---

// The console's fatal-error ending (Console::fatalError); usable from const members.
[[noreturn]] void fatalError(ConsoleState& s, int errorNumber, std::string_view where);

// An exception escaped the program: it ends as a fatal error that names it.
// Returns the exit code.
int endAfterEscape(ConsoleState& s, std::exception_ptr escaped);

// Hands the current screen to the platform (the backend diffs it).
void presentScreen(ConsoleState& s);
// A poll (key, clock, events) found nothing new. Only a waiting loop makes a
// long run of them within one clock tick with no other console operation in
// between; the run's last poll presents the screen and sleeps: until the next
// clock tick or input when a poll of the run reads something that changes with
// time, otherwise until input alone. A poll never waits otherwise.
inline constexpr int idleRun = 64;
enum class PollSees { keysOnly, time };
void pollFoundNothing(ConsoleState& s, PollSees sees);
void pollFoundSomething(ConsoleState& s);
// Any other console operation (output, sound, an entry) ends a run of empty polls.
inline void noteWork(ConsoleState& s) { s.emptyPolls = 0; }
// Sleeps (on the platform) until the deadline, presenting first; input does not end it.
void sleepUntil(ConsoleState& s, platform::Micros deadline);

// Printing: one character through the printing model, control codes acting.
void putCharacter(ConsoleState& s, std::uint8_t code);
// Clears all 25 rows in the current attribute and homes the cursor.
void clearScreen(ConsoleState& s);
// A newline: column 1 and the next row, scrolling rows 1-24 at the bottom.
void newline(ConsoleState& s);
// Writes a glyph into a cell with the current attribute, moving nothing.
void writeGlyph(ConsoleState& s, int row, int column, std::uint8_t code);
// Raw text, character by character, with no fit rule and no end.
void putText(ConsoleState& s, std::string_view text);

// Switches the display to a text width or the graphics mode: clears the screen,
// homes the cursor, resets colours and cursor shape.
void setWidthOrMode(ConsoleState& s, ScreenMode mode, int width);

// The graphics surface's side of printing: a glyph drawn into an 8 x 8 cell,
// the text window's pixel rows scrolled, the whole surface cleared.
void drawTextCell(ConsoleState& s, int row, int column, std::uint8_t code);
void scrollSurface(ConsoleState& s);
void clearSurface(ConsoleState& s);

// The console bell, after any queued sound has played.
void soundBell(ConsoleState& s);
// The program ends: queued sound is dropped and the speaker is off.
void silenceSound(ConsoleState& s);

// The program has ended: the pen sampler stops and the pen is no longer tracked.
void releasePen(ConsoleState& s);

// Clock ticks of 65536/1193180 s since midnight, and when a tick begins.
using platform::nextTickAt;
using platform::tickOfDay;

}  // namespace console
