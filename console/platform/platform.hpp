// The machine under the console: what it shows, what it reads, how it keeps time.
// Backends (headless, terminal, window) implement this; they hold none of the
// console's state and only show what they are handed and report what happened.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "console/types.hpp"

namespace console::platform {

class AudioOutput;  // platform/audio_output.hpp
class ToneSource;   // platform/tone_source.hpp

// Microseconds on the local clock; modulo one day it is the time of day.
using Micros = std::int64_t;
inline constexpr Micros microsPerDay = 86'400'000'000LL;
// The deadline of a wait that only input ends: a program waiting for a key sees
// nothing else change, so the backend sleeps until input (or until something it
// shows itself changes, such as a blinking cell).
inline constexpr Micros noDeadline = INT64_MAX / 4;

// Half a blink cycle: blinking cells and the cursor change about twice a second.
inline constexpr Micros blinkHalfPeriod = 266'667;
inline bool blinkPhaseOn(Micros now) { return (now / blinkHalfPeriod) % 2 == 0; }

// The lock keys' bits in the keyboard's shift-state byte (setLockKeys).
inline constexpr std::uint8_t scrollLockBit = lockKey::scrollLock;
inline constexpr std::uint8_t numLockBit = lockKey::numLock;
inline constexpr std::uint8_t capsLockBit = lockKey::capsLock;

// One key press as a PC keyboard reports it. Character 0 with a scan code is an
// extended key; both 0 is Ctrl-Break.
struct Key {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  bool operator==(const Key&) const = default;
};

// Everything a backend needs to show the screen. Pointers stay valid until present returns.
struct DisplayFrame {
  ScreenMode mode = ScreenMode::text;
  int width = 80;                          // 40 or 80 columns
  const std::uint8_t* cells = nullptr;     // text: 2 x width x 25 bytes, code then attribute
  const std::uint8_t* pixels = nullptr;    // graphics: 640 x 200 bytes, 0 or 1, row by row
  const std::int16_t* cellText = nullptr;  // graphics: 80 x 25, the code written there, or -1 if drawn over
  int cursorRow = 1;                       // 1-25
  int cursorColumn = 1;                    // 1-width (already clamped from width + 1)
  bool cursorVisible = false;
  int cursorStartLine = 6;  // scan lines 0-31 of the cursor shape
  int cursorStopLine = 7;
  int border = 0;
  Micros now = 0;  // for blinking
};

// One reading of the light pen, or of the pointing device that stands in for it.
struct PenReading {
  bool triggered = false;
  int x = 0;  // pixel column 0-639 and pixel row 0-199, when triggered
  int y = 0;
  int row = 0;  // character row and column, 0-based, when triggered
  int column = 0;
  bool operator==(const PenReading&) const = default;
};

// Thrown by a backend to stop a run from outside the program (a test's key
// script has run out). Console::run lets it through; any other exception that
// escapes a program ends it as a fatal error.
struct RunStopped {};

// A routine called once per clock tick, off the program's thread, from the
// hook's making until its destruction (which waits for a call under way).
class ClockHook {
 public:
  virtual ~ClockHook() = default;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Shows the frame; a backend diffs it against what it showed last.
  virtual void present(const DisplayFrame& frame) = 0;
  // The console bell (character 7).
  virtual void bell() = 0;
  // The next key typed, if any; never waits.
  virtual std::optional<Key> takeKey() = 0;
  // The keyboard's shift-state byte, laid out as the PC keyboard flag byte.
  virtual void setLockKeys(std::uint8_t shiftState) = 0;
  // The local clock.
  virtual Micros now() = 0;
  // Sleeps until input may be waiting or the deadline has come, whichever is first.
  virtual void waitForActivity(Micros deadline) = 0;
  // Sleeps until the deadline whatever arrives meanwhile (input stays waiting).
  virtual void sleepUntil(Micros deadline) = 0;
  // The program has ended: leave the last frame on show and hand the display back.
  virtual void finish(int exitCode) = 0;
  // Starts running the console's tone player: the audio device where one opens,
  // otherwise a silent player with the same timing (platform/native/ on a real machine).
  virtual std::unique_ptr<AudioOutput> openAudio(ToneSource& player) = 0;

  // --- Light pen (a backend without one keeps the defaults: never triggered) ---
  // The console samples the pen from now on, or no longer.
  virtual void trackPen(bool) {}
  // The pen at this moment; called from the sampler's thread as well as the program's.
  virtual PenReading readPen() { return {}; }
  // Whether the pen is triggered right now, without taking a reading from the sampler.
  virtual bool penTriggered() { return readPen().triggered; }
  // Calls onTick at every clock tick (18.2 a second) from a thread of its own:
  // on a real machine a thread timed by the steady clock (platform/native/clock_hook_thread.cpp).
  virtual std::unique_ptr<ClockHook> hookClockTick(std::function<void()> onTick) = 0;
};

}  // namespace console::platform
