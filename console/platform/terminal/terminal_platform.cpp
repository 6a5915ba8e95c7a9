#include "platform/terminal/terminal_platform.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/local_clock.hpp"
#include "platform/pen_reading.hpp"

namespace console::platform::terminal {

namespace {

constexpr std::string_view mouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr std::string_view mouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr std::string_view keypadApplication = "\x1b=";
constexpr std::string_view keypadNumeric = "\x1b>";
// Pasted text comes between markers, so that it is told from keys.
constexpr std::string_view bracketedPasteOn = "\x1b[?2004h";
constexpr std::string_view bracketedPasteOff = "\x1b[?2004l";
// Ctrl-Z, which in a terminal is job control: no game needs code 26 there.
constexpr Key suspendKey{26, 0};
// The cursor in the PC's light grey: some terminals draw it in the foreground
// colour of the cell under it, black on the games' black cells. Ended by BEL,
// which every terminal reads: rxvt-unicode takes ESC \ after a number alone as
// the end of the number and shows the backslash.
constexpr std::string_view greyCursor = "\x1b]12;rgb:aa/aa/aa\x07";
constexpr std::string_view cursorColourReset = "\x1b]112\x07";
// How long a terminal may take to answer whether it shows images, once.
constexpr Micros graphicsAnswerWait = 100'000;

bool startsWith(const char* text, std::string_view prefix) {
  return text != nullptr && std::string_view(text).substr(0, prefix.size()) == prefix;
}

}  // namespace

TerminalOptions TerminalOptions::fromEnvironment() {
  TerminalOptions options;
  options.colours = ansi::colourModeFor(std::getenv("COLORTERM"), std::getenv("TERM"));
  options.linuxConsole = startsWith(std::getenv("TERM"), "linux");
  options.alacritty = startsWith(std::getenv("TERM"), "alacritty") || std::getenv("ALACRITTY_WINDOW_ID") != nullptr ||
                      std::getenv("ALACRITTY_SOCKET") != nullptr;
  // The Linux console has no cursor colour to set; rxvt-unicode cannot set its
  // own back (it has no reset), and draws its cursor in the cell's colours anyway.
  options.cursorColour = !startsWith(std::getenv("TERM"), "rxvt");
  options.charset = ansi::charsetForLocale();
  // GNU screen says itself by STY; TERM=screen outside tmux is screen too (tmux,
  // which also names itself so, erases in colour).
  options.eraseInColour = std::getenv("STY") == nullptr &&
                          !(startsWith(std::getenv("TERM"), "screen") && std::getenv("TMUX") == nullptr);
  options.multiplexer = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr ||
                        startsWith(std::getenv("TERM"), "screen") || startsWith(std::getenv("TERM"), "tmux");
  return options;
}

TerminalPlatform::TerminalPlatform(int inputFd, int outputFd, TerminalOptions options)
    : options_(options),
      tty_(inputFd, outputFd),
      renderer_(ansi::RenderStyle{options.colours, options.linuxConsole, options.eraseInColour, options.charset}),
      locks_(inputFd) {
  options_.cursorColour = options.cursorColour && !options.linuxConsole;
  // Handing back: colours reset, mouse reports, Alt-as-Esc and bracketed paste
  // off, the keypad typing digits again, synchronized output ended, autowrap on
  // again, the cursor's own shape and colour back and the cursor shown.
  restoreText_ = std::string("\x1b[0m") + std::string(mouseOff) + "\x1b[?1036l" + std::string(bracketedPasteOff) +
                 std::string(keypadNumeric) + std::string(options_.cursorColour ? cursorColourReset : "") +
                 renderer_.modesBack();
  // G0 back to ASCII, where the line-drawing set was in use.
  if (options.charset) {
    restoreText_ += ansi::lineDrawingOff;
    typed_ = std::make_unique<ansi::TypedText>(options.charset->codeset());
  }
  tty_.setRestoreText(restoreText_);
  tty_.setCursorText("\x1b[0m\r\n");
  size_ = querySize();
  decoder_.setEscapeBeforeSequenceIsAlt(!options.multiplexer);
  // Alt sends Esc before the key, pastes come bracketed; the cursor is hidden
  // while the program runs.
  std::string start = "\x1b[?1036h" + std::string(bracketedPasteOn) + "\x1b[?25l" +
                      std::string(options_.cursorColour ? greyCursor : "");
  // The keypad in application mode from the start, where its keys come apart
  // from the digits and the cursor block, so that keypad Enter is Enter in
  // every terminal and multiplexer (some send it as a line feed otherwise) and
  // the console's Num Lock decides what the others type. On a virtual console
  // the kernel holds Num Lock and applies it, and the Linux console's own
  // application keypad sends - * / as the forms of F2 to F4, so the keypad is
  // left as it is there.
  if (!locks_.onVirtualConsole() && !options.linuxConsole) {
    keypadOwn_ = true;
    decoder_.setLineFeedIsKeypadEnter(options.alacritty);
    start += keypadApplication;
  }
  if (tooSmall()) {
    // Ask once for room for the whole screen; terminals that can will resize.
    start += "\x1b[8;" + std::to_string(std::max(size_.rows, ansi::pictureRows)) + ";" +
             std::to_string(std::max(size_.columns, ansi::pictureMaxColumns)) + "t";
  }
  write(start);
}

TerminalPlatform::~TerminalPlatform() {
  if (!finished_) finish(1);
}

ansi::TerminalSize TerminalPlatform::querySize() const {
  winsize ws{};
  if (ioctl(tty_.outputFd(), TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) {
    return ansi::TerminalSize{ansi::pictureMaxColumns, ansi::pictureRows};  // a terminal that does not say
  }
  return ansi::TerminalSize{ws.ws_col, ws.ws_row};
}

void TerminalPlatform::write(std::string_view bytes) {
  if (!bytes.empty()) writeAll(tty_.outputFd(), bytes);
}

void TerminalPlatform::handleEvents() {
  const TtySession::Events events = tty_.takeEvents();
  if (!events.resized && !events.resumed) return;
  if (events.resumed) {
    // Back from a stop: the terminal may show anything now.
    std::string again =
        "\x1b[?1036h" + std::string(bracketedPasteOn) + std::string(options_.cursorColour ? greyCursor : "");
    if (mouseTracked_) again += mouseOn;
    if (keypadOwn_) again += keypadApplication;
    write(again);
  }
  size_ = querySize();
  renderer_.invalidate();
  graphics_.invalidate();
  if (havePicture_) show(localMicros());
}

void TerminalPlatform::askForGraphics() {
  graphicsAsked_ = true;
  if (options_.linuxConsole) return;
  const GraphicsAnswers answers = askTerminal(tty_.inputFd(), tty_.outputFd(), replies_, graphicsAnswerWait,
                                              [this](std::string_view typed) { decoder_.feed(typed, steadyMicros()); });
  graphics_ = GraphicsScreen(supportFrom(answers, size_.columns, size_.rows));
  graphics_.setCharset(options_.charset);
  // A terminal that misread a question may have moved anything.
  renderer_.invalidate();
  if (graphics_.active()) tty_.setRestoreText(restoreText_ + graphics_.handBack());
}

void TerminalPlatform::show(Micros now) {
  shownBlinkOn_ = blinkPhaseOn(now);
  noteSignalCursor();
  if (imageMode_ && ansi::holdsScreen(size_)) {
    write(graphics_.render(shownBlinkOn_, size_.rows));
    imageShown_ = true;
    return;
  }
  if (imageShown_) {
    write(graphics_.leave());
    imageShown_ = false;
    renderer_.invalidate();
  }
  write(renderer_.render(picture_, shownBlinkOn_, size_));
}

void TerminalPlatform::noteSignalCursor() {
  // Where the cursor goes if a signal ends the program: a new line below the
  // whole screen (or below the request of a terminal too small), so that the
  // shell's message and prompt leave all of it in view.
  tty_.setCursorText(tooSmall() ? "\x1b[0m\r\n"
                                : "\x1b[0m" + ansi::ScreenRenderer::cursorPosition(ansi::pictureRows, 1) + "\r\n");
}

void TerminalPlatform::present(const DisplayFrame& frame) {
  if (finished_) return;
  handleEvents();
  picture_ =
      ansi::composePicture(frame, options_.linuxConsole ? ansi::PixelStyle::halfBlocks : ansi::PixelStyle::braille);
  havePicture_ = true;
  if (frame.mode == ScreenMode::graphics && !graphicsAsked_) askForGraphics();
  imageMode_ = frame.mode == ScreenMode::graphics && graphics_.active();
  if (imageMode_) graphics_.setFrame(frame);
  show(frame.now);
}

void TerminalPlatform::bell() {
  if (!finished_) write("\a");
}

void TerminalPlatform::readInput() {
  lastRead_ = steadyMicros();
  char buffer[4096];
  while (true) {
    const ssize_t n = ::read(tty_.inputFd(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    decoder_.feed(typedText(replies_.filter(std::string_view(buffer, static_cast<std::size_t>(n)), steadyMicros())),
                  steadyMicros());
    if (static_cast<std::size_t>(n) < sizeof buffer) break;
  }
  if (const std::string stale = replies_.releaseStale(steadyMicros()); !stale.empty()) {
    decoder_.feed(typedText(stale), steadyMicros());
  }
  decoder_.expire(steadyMicros());
  // The keys of one read came together: pasted ones are text, typed in full,
  // and so are the others when they are more than the buffer has room for.
  std::vector<Key> arrived;
  bool pasted = false;
  const auto typeArrived = [&] {
    if (pasted) {
      keys_.pushText(arrived);
    } else {
      keys_.arrive(arrived);
    }
    arrived.clear();
  };
  while (const auto decoded = decoder_.takeDecoded()) {
    if (decoded->key == suspendKey && !decoded->pasted && jobControl()) {
      typeArrived();
      suspend();
      continue;
    }
    if (decoded->pasted != pasted) {
      typeArrived();
      pasted = decoded->pasted;
    }
    arrived.push_back(decoded->key);
  }
  typeArrived();
  notePen();
}

std::string TerminalPlatform::typedText(std::string_view bytes) {
  return typed_ ? typed_->toUtf8(bytes) : std::string(bytes);
}

bool TerminalPlatform::jobControl() const {
  const pid_t foreground = ::tcgetpgrp(tty_.inputFd());
  return foreground > 0 && foreground == ::getpgrp();
}

void TerminalPlatform::suspend() {
  // The whole job stops, as when the terminal sends the signal; the handler
  // hands the terminal back first and takes it back on the way on.
  ::kill(0, SIGTSTP);
}

std::optional<Key> TerminalPlatform::takeKey() {
  // While the terminal is too small, keys wait: the poll finds nothing, and the
  // console's wait after it, which comes with the screen as it is now, holds.
  if (tty_.eventsPending()) handleEvents();
  if (!keys_.empty() || steadyMicros() - lastRead_ >= emptyReadInterval) readInput();
  if (tooSmall() && !finished_ && !keys_.contains(Key{3, 0})) return std::nullopt;
  auto key = keys_.take();
  if (key) return locks_.apply(*key);
  return std::nullopt;
}

void TerminalPlatform::setLockKeys(std::uint8_t shiftState) {
  locks_.set(shiftState);
  // The keypad in application mode follows the console's Num Lock.
  if (keypadOwn_) decoder_.setKeypadNumLock((shiftState & numLockBit) != 0);
}

Micros TerminalPlatform::now() { return localMicros(); }

void TerminalPlatform::waitForActivity(Micros deadline) { wait(deadline, true); }

void TerminalPlatform::holdWhileTooSmall() {
  if (tty_.eventsPending()) handleEvents();
  if (!tooSmall() || finished_ || holding_) return;
  holding_ = true;
  write(renderer_.render(picture_, true, size_));  // the request, where it is not on show yet
  noteSignalCursor();
  while (tooSmall() && !keys_.contains(Key{3, 0})) {
    timespec timeout{};
    timespec* limit = nullptr;  // nothing to do until something happens
    if (const auto escapeDeadline = decoder_.pendingDeadline()) {
      const Micros wait = std::max<Micros>(0, *escapeDeadline - steadyMicros());
      timeout = {static_cast<time_t>(wait / 1'000'000), static_cast<long>(wait % 1'000'000) * 1000};
      limit = &timeout;
    }
    pollfd fds[2] = {{tty_.inputFd(), POLLIN, 0}, {tty_.wakeFd(), POLLIN, 0}};
    if (::ppoll(fds, 2, limit, nullptr) < 0 && errno != EINTR) break;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) endAsHangUp();
    if (tty_.eventsPending() || (fds[1].revents & POLLIN)) {
      handleEvents();  // redrawn: the request for the new size, or the whole screen once it fits
      if (tooSmall()) write(renderer_.render(picture_, true, size_));
      noteSignalCursor();
    }
    readInput();
  }
  holding_ = false;
}

void TerminalPlatform::endAsHangUp() {
  // The terminal has gone: nobody can play on, so end as a hang-up would,
  // through the handlers (a recording writes its end there); one the shell
  // told us to ignore (nohup) still ends the program.
  ::raise(SIGHUP);
  ::signal(SIGHUP, SIG_DFL);
  ::raise(SIGHUP);
  std::_Exit(129);
}

void TerminalPlatform::wait(Micros deadline, bool untilKey) {
  holdWhileTooSmall();
  handleEvents();
  readInput();
  while (!(untilKey && !keys_.empty())) {
    const Micros now = localMicros();
    if (now >= deadline) return;
    Micros wait = deadline - now;
    if (const auto escapeDeadline = decoder_.pendingDeadline()) {
      wait = std::min(wait, std::max<Micros>(0, *escapeDeadline - steadyMicros()));
    }
    const bool blinking = havePicture_ && (imageMode_ ? graphics_.blinks() : picture_.hasBlinking());
    if (blinking) wait = std::min(wait, blinkHalfPeriod - now % blinkHalfPeriod);
    timespec timeout{static_cast<time_t>(wait / 1'000'000), static_cast<long>(wait % 1'000'000) * 1000};
    pollfd fds[2] = {{tty_.inputFd(), POLLIN, 0}, {tty_.wakeFd(), POLLIN, 0}};
    const int ready = ::ppoll(fds, 2, &timeout, nullptr);
    if (ready < 0 && errno != EINTR) return;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) endAsHangUp();
    if (fds[1].revents & POLLIN) {
      handleEvents();
      holdWhileTooSmall();
    }
    readInput();
    if (blinking && blinkPhaseOn(localMicros()) != shownBlinkOn_) show(localMicros());
  }
}

void TerminalPlatform::finish(int) {
  if (finished_) return;
  finished_ = true;
  handleEvents();
  // The last screen stays; the shell goes on at the console's cursor. Nothing
  // blinks it any more, so blinking cells are left showing. In a terminal too
  // small for it, the rows and columns that fit are left instead of the request.
  if (havePicture_ && tooSmall()) {
    write(renderer_.renderFitting(picture_, size_));
  } else if (imageShown_) {
    // Terminals drop their images at the end, or the hand-back deletes them: the
    // last picture stays in cells, its text ("*Break*") as text.
    write(graphics_.leave());
    imageShown_ = false;
    renderer_.invalidate();
    write(renderer_.render(picture_, true, size_));
  } else if (havePicture_ && !shownBlinkOn_ && picture_.hasBlinking()) {
    write(renderer_.render(picture_, true, size_));
  }
  // A cursor at the start of a line leaves the shell at the terminal's left edge,
  // not in the middle of it where a 40-column screen begins.
  const int row = havePicture_ ? picture_.cursorRow : 1;
  const int column = havePicture_ && picture_.cursorColumn > 1 ? renderer_.terminalColumn(picture_.cursorColumn) : 1;
  tty_.restore("\x1b[0m" + ansi::ScreenRenderer::cursorPosition(row, column));
}

void TerminalPlatform::trackMouse(bool on) {
  if (on == mouseTracked_ || finished_) return;
  mouseTracked_ = on;
  write(on ? mouseOn : mouseOff);
  pen_.reset();
  pressesNoted_ = decoder_.mousePresses();
}

std::optional<PenReading> TerminalPlatform::readingAt(const MouseReport& report) const {
  const int width = havePicture_ ? picture_.width : ansi::pictureMaxColumns;
  const int column = renderer_.pictureColumn(report.column);
  if (report.row < 1 || report.row > ansi::pictureRows || column < 1 || column > width) return std::nullopt;
  return penReadingForCell(report.row - 1, column - 1, width);
}

void TerminalPlatform::notePen() {
  if (!mouseTracked_) return;
  const auto& report = decoder_.mouse();
  const PenReading now = report && report->pressed ? readingAt(*report).value_or(PenReading{}) : PenReading{};
  std::optional<PenReading> press;
  if (decoder_.mousePresses() != pressesNoted_) {
    pressesNoted_ = decoder_.mousePresses();
    press = readingAt(decoder_.lastPress());
  }
  pen_.note(now, press);
}

PenReading TerminalPlatform::readPen() { return pen_.read(); }

bool TerminalPlatform::penTriggered() { return pen_.triggered(); }

std::optional<MouseReport> TerminalPlatform::pen() const {
  auto report = decoder_.mouse();
  if (report) report->column = renderer_.pictureColumn(report->column);
  return report;
}

}  // namespace console::platform::terminal
