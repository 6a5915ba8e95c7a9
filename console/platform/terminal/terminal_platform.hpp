// The default backend: the console shown in the terminal the program was
// started in (xterm and its followers, the Linux console), with no alternate
// screen, so that the last screen stays when the program ends.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ansi/cell_picture.hpp"
#include "platform/ansi/locale_charset.hpp"
#include "platform/ansi/screen_renderer.hpp"
#include "platform/key_buffer.hpp"
#include "platform/native/native_platform.hpp"
#include "platform/pen_latch.hpp"
#include "platform/platform.hpp"
#include "platform/terminal/graphics_screen.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/lock_keys.hpp"
#include "platform/terminal/tty_session.hpp"

namespace console::platform::terminal {

struct TerminalOptions {
  ansi::ColourMode colours = ansi::ColourMode::ansi16;  // from COLORTERM and TERM
  bool linuxConsole = false;                            // TERM=linux
  bool alacritty = false;                               // keypad Enter comes as a line feed in application keypad mode
  bool eraseInColour = true;                            // false under GNU screen, which erases in the default colours
  bool cursorColour = true;                             // the cursor shown in the PC's grey
  std::shared_ptr<const ansi::LocaleCharset> charset = nullptr;  // the locale's, where it is not UTF-8
  bool multiplexer = false;                                      // tmux or GNU screen: Esc before a sequence is no Alt
  static TerminalOptions fromEnvironment();
};

class TerminalPlatform : public NativePlatform {
 public:
  // Takes over the terminal: input from inputFd, output to outputFd.
  TerminalPlatform(int inputFd, int outputFd, TerminalOptions options);
  ~TerminalPlatform() override;

  void present(const DisplayFrame& frame) override;
  void bell() override;
  std::optional<Key> takeKey() override;
  void setLockKeys(std::uint8_t shiftState) override;
  Micros now() override;
  void waitForActivity(Micros deadline) override;
  void sleepUntil(Micros deadline) override { wait(deadline, false); }
  void finish(int exitCode) override;

  // The mouse is the light pen: reported only while the console samples the
  // pen; the left button down is the pen triggered, at the cell under it, and
  // the pixel is the cell's centre on the 640 x 200 screen.
  void trackPen(bool on) override { trackMouse(on); }
  PenReading readPen() override;
  bool penTriggered() override;

  // Mouse reports as the pen sees them: console row and column, button held.
  void trackMouse(bool on);
  std::optional<MouseReport> pen() const;
  ansi::TerminalSize size() const { return size_; }

 private:
  // Sleeps until the deadline, or until a key is waiting when untilKey is set;
  // meanwhile keeps the screen (blink, resizes) and reads what is typed.
  void wait(Micros deadline, bool untilKey);
  // While the terminal is too small for the screen, the program goes no
  // further: the request stays on show and follows each resize, keys typed are
  // kept, and when the terminal fits the screen is drawn whole. Ctrl-C typed
  // meanwhile lets the program on, so that an entry can break. Called from the
  // waits, which the console enters with the screen presented.
  void holdWhileTooSmall();
  bool tooSmall() const { return !ansi::holdsScreen(size_); }
  // Reads what the terminal has sent; the keys in it go into the key buffer.
  void readInput();
  // What the terminal typed, as UTF-8 for the decoder.
  std::string typedText(std::string_view bytes);
  // Ctrl-Z typed: the program stops and its shell takes over, as with the
  // terminal's own suspend key (the stop handler hands the terminal back).
  // Only where there are jobs to stop: on the program's controlling terminal,
  // its group in the foreground; elsewhere Ctrl-Z stays the PC's key 26.
  bool jobControl() const;
  void suspend();
  [[noreturn]] void endAsHangUp();
  void handleEvents();
  void show(Micros now);
  void noteSignalCursor();
  // On first entering the graphics mode: whether the terminal shows images.
  void askForGraphics();
  ansi::TerminalSize querySize() const;
  void write(std::string_view bytes);
  // Brings the pen's reading up to date with the reports read (program's thread).
  void notePen();
  std::optional<PenReading> readingAt(const MouseReport& report) const;

  TerminalOptions options_;
  TtySession tty_;
  ansi::ScreenRenderer renderer_;
  KeyDecoder decoder_;
  std::unique_ptr<ansi::TypedText> typed_;  // keys in the locale's set, where it is not UTF-8
  KeyBuffer keys_;
  std::string restoreText_;  // what hands the terminal back
  ReplyFilter replies_;      // the terminal's answers never reach the decoder
  GraphicsScreen graphics_;
  bool graphicsAsked_ = false;
  bool imageMode_ = false;  // the graphics mode, on a terminal that shows images
  bool imageShown_ = false;
  Micros lastRead_ = -emptyReadInterval;  // on the steady clock
  LockKeys locks_;
  ansi::CellPicture picture_;
  bool havePicture_ = false;
  bool shownBlinkOn_ = true;
  bool mouseTracked_ = false;
  bool keypadOwn_ = false;  // in application mode, following the console's Num Lock
  bool finished_ = false;
  bool holding_ = false;
  ansi::TerminalSize size_;
  // The pen as the sampler's thread reads it.
  PenLatch pen_;
  std::uint64_t pressesNoted_ = 0;
};

}  // namespace console::platform::terminal
