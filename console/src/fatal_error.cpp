// The fatal-error ending shared by every console operation: the error number
// and where it happened, a short pause, then one key and back to the system.
#include <exception>
#include <string>

#include "console_state.hpp"

namespace console {

namespace {
constexpr platform::Micros pause = 500'000;
// A program stopped by a fatal error reports it to the shell.
constexpr int fatalExitCode = 1;
// The PC's "Internal error": anything the program did not mean to happen.
constexpr int internalError = 51;
}  // namespace

void fatalError(ConsoleState& s, int errorNumber, std::string_view where) {
  if (s.inFatalError || s.ending) throw ProgramEnd{fatalExitCode};
  s.inFatalError = true;
  std::string number = std::to_string(errorNumber % 100);
  if (number.size() < 2) number = "0" + number;
  if (s.screen.column != 1) newline(s);
  putText(s, "Error " + number + " occurred in " + std::string(where));
  newline(s);
  putText(s, "Hit any key to return to system");
  sleepUntil(s, s.platform->now() + pause);
  s.keyboard.lookAhead.reset();
  while (s.platform->takeKey()) {
  }
  while (!s.platform->takeKey()) pollFoundNothing(s, PollSees::keysOnly);
  throw ProgramEnd{fatalExitCode};
}

int endAfterEscape(ConsoleState& s, std::exception_ptr escaped) {
  std::string what = "an unknown exception";
  try {
    std::rethrow_exception(escaped);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  const std::string where = "the program (" + what + ")";
  try {
    // One row: what does not fit after "Error 51 occurred in " is left out.
    fatalError(s, internalError, where.substr(0, static_cast<std::size_t>(s.screen.width) - 21));
  } catch (const ProgramEnd& end) {
    return end.exitCode;
  } catch (const platform::RunStopped&) {
    throw;
  } catch (...) {
  }
  return fatalExitCode;
}

void Console::fatalError(int errorNumber, std::string_view where) { console::fatalError(*s_, errorNumber, where); }

}  // namespace console
