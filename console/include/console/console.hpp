// The PC console that the games were written for: an 80/40 x 25 text screen of
// code page 437 cells with its own printing model, key polling with PC scan
// codes, a line editor, a 640 x 200 graphics surface, a background tone queue,
// an 18.2 Hz clock and a random generator, and tables stored beside the
// program (stored_table.hpp). This header is everything a game sees.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/stored_table.hpp"
#include "console/types.hpp"

namespace console {

namespace platform {
class Platform;
}

enum class PrintEnd { newline, stay, zone };
enum class ValueKind { integer, single, text };
enum class MusicMode { foreground, background };

// Empty: no key; one character: an ordinary key; NUL and a scan code: an extended key.
using KeyString = std::string;

// Whether printing acts on the code instead of showing it: the bell, tab, line
// feed, home, form feed, carriage return and the four cursor moves (28-31).
bool isPrintingControl(std::uint8_t code);

// One value read by inputValues; only the member of its kind is meaningful.
struct Value {
  ValueKind kind = ValueKind::integer;
  std::int16_t integer = 0;
  float single = 0.0f;
  std::string text;
};

struct MusicState {
  MusicMode mode = MusicMode::foreground;
  int tempo = 120;
  int length = 4;
};

// A place in a program's flow at which a pen handler may make the program
// continue; the program numbers its own.
struct ResumePoint {
  int id = 0;
  bool operator==(const ResumePoint&) const = default;
};

// A pen handler returns nothing to let the program go on after the event check
// that ran it, or the resume point at which the program is to continue instead.
using PenHandler = std::function<std::optional<ResumePoint>()>;

// Texts in the games are written in UTF-8 for readability and stored as code
// page 437 bytes, the console's own character set.
std::string cp437FromUtf8(std::string_view utf8);
std::string utf8FromCp437(std::string_view cp437);
// The Unicode character shown for one code page 437 code (0 and 255 show as a space).
char32_t unicodeForCp437(std::uint8_t code);

// Single-precision arithmetic as the PC did it: a result beyond the largest
// single (3.402823E+38) is held at the largest single of its sign instead of
// becoming infinite, so no balance or score ever turns into Inf or NaN.
float heldSingle(double value);
float singleSum(float a, float b);
float singleDifference(float a, float b);
float singleProduct(float a, float b);

struct ConsoleState;

class Console {
 public:
  // Takes over the display of the given platform; see makeDefaultPlatform().
  explicit Console(std::unique_ptr<platform::Platform> platform);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Runs a program's main flow until it ends (returns, showClosingNotice,
  // a fatal error or a break) and returns its exit code. The end drops queued
  // sound, restores the starting text mode if it was changed, and shows the last screen.
  int run(const std::function<void(Console&)>& program);
  [[noreturn]] void endProgram(int exitCode = 0);
  // The console's fatal-error ending: "Error NN occurred in WHERE", a key, exit.
  [[noreturn]] void fatalError(int errorNumber, std::string_view where);

  // --- Text screen and output ---
  void clearScreen();
  void locate(std::optional<int> row = {}, std::optional<int> column = {}, std::optional<int> cursorVisible = {},
              std::optional<int> cursorStartLine = {}, std::optional<int> cursorStopLine = {});
  void setColor(std::optional<int> foreground = {}, std::optional<int> background = {}, std::optional<int> border = {});
  void printString(std::string_view text, PrintEnd end = PrintEnd::newline);
  void printNumber(int value, PrintEnd end = PrintEnd::newline);
  void printNumber(float value, PrintEnd end = PrintEnd::newline);
  void printNumber(double value, PrintEnd end = PrintEnd::newline) { printNumber(heldSingle(value), end); }
  static std::string formatNumber(int value);
  static std::string formatNumber(float value);
  // A value that is not finite, or beyond single precision, reads as the largest single of its sign.
  static std::string formatNumber(double value) { return formatNumber(heldSingle(value)); }
  void printFormatted(std::string_view pattern, double value, PrintEnd end = PrintEnd::newline);
  void tabTo(int column);
  void skipSpaces(int count);
  void setWidth(int columns);
  void setScreenMode(ScreenMode mode);
  ScreenCell screenCell(int row, int column) const;
  std::uint8_t readScreenByte(int offset) const;
  void writeScreenByte(int offset, std::uint8_t value);

  int width() const;
  ScreenMode screenMode() const;
  int cursorRow() const;
  int cursorColumn() const;
  bool cursorVisible() const;
  int foreground() const;
  int background() const;
  int border() const;
  std::uint8_t attribute() const;

  // --- Keyboard and line input ---
  KeyString pollKey();
  std::vector<Value> inputValues(std::string_view prompt, bool questionMark, bool newlineAfter,
                                 const std::vector<ValueKind>& kinds);
  // The form every game uses: one value, "? " after the prompt, a new row after Enter.
  std::int16_t inputInteger(std::string_view prompt);
  float inputSingle(std::string_view prompt);
  std::string inputText(std::string_view prompt);
  std::string inputLine(std::string_view prompt, bool newlineAfter = true);
  // For a game that keeps pictures at fixed places above its entry rows: while
  // an entry of inputValues is asked again, "Redo from start" scrolls rows 1-24
  // as always; once it reads, the screen is put back as it was before the prompt
  // and the prompt and the accepted entry are shown as if typed right the first time.
  void setRedoKeepsScreen(bool keep);
  // The end of a break, as Ctrl-C in an entry ends: "*Break*" at the cursor, a new row, the end.
  [[noreturn]] void breakProgram();
  void setLockKeys(std::uint8_t shiftState);
  std::uint8_t lockKeys() const;

  // --- Graphics screen (640 x 200, two colours) ---
  void drawLine(int x1, int y1, int x2, int y2, int colour = -1);
  void drawBox(int x1, int y1, int x2, int y2, int colour = -1);
  void drawCircle(int cx, int cy, float radius, int colour = -1, std::optional<double> startAngle = {},
                  std::optional<double> endAngle = {});
  int pixel(int x, int y) const;

  // --- Sound, clock and random numbers ---
  void playMusic(std::string_view music);
  void soundTone(int frequency, float ticks);
  void beep();
  MusicState musicState() const;
  float secondsSinceMidnight();
  std::string timeOfDayText();
  void randomize(double seed);
  float randomUnit();

  // --- Light pen and event polling ---
  // Sampling on (one sample at once) and the pen trap on.
  void penOn();
  // One last sample, sampling off, the trap off; a press not yet dispatched is dropped.
  void penOff();
  void setPenHandler(PenHandler handler);
  // The event check, called before each step and in every pass of a waiting
  // loop: runs the pen handler for a touch. Returns nothing to go on, or the
  // resume point the handler named, at which the program continues (it
  // abandons the step it was about to take).
  std::optional<ResumePoint> checkEvents();
  // The pen's state and position: n 0 to 9 (press seen, press position, triggered
  // now, latest position, press cell, latest cell).
  std::int16_t penQuery(int n);

 private:
  friend struct ConsoleAccess;  // the console's own parts and tests (console_state.hpp)
  std::unique_ptr<ConsoleState> s_;
};

// The platform a program run from the shell gets: the terminal it was started in.
std::unique_ptr<platform::Platform> makeDefaultPlatform();
// Makes the default platform and a console on it, runs the program, returns its exit code.
int runProgram(const std::function<void(Console&)>& program);
// What replays need to know of a program.
struct ProgramFacts {
  // Files of the current directory it reads and writes: a recording holds them
  // as they were, and a replay reads those copies and never the real files.
  std::vector<std::string> keptFiles;
  // Recorded even when not asked, so that it can keep replays of its own (keepReplay).
  bool keepsReplays = false;
  // An option of its own that it turns into --replay FILE, as its usage line
  // shows it (mazechase's "--replay-top N").
  std::string replayOption;
};
// The same, as the command line asks: no arguments plays as usual, --record FILE
// records the run, --replay FILE plays a recording back (--screens: checks it at
// once; --cast OUT, --gif OUT: exports it).
int runProgram(int argc, char** argv, const std::function<void(Console&)>& program, const ProgramFacts& facts = {});
// While the program is recorded: writes the recording so far to the file name
// in the open folder, a replay that ends here, made new (never through a link)
// and renamed over name. False with errno set when it is not recorded (a
// replay, a test) or the file cannot be written; a stale name.new is the
// caller's to remove.
bool keepReplay(int folder, const std::string& name);
bool isRecorded();

}  // namespace console
