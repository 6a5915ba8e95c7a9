// Prompted entries: values read by kind and asked again until they read, and whole lines.
#include <optional>

#include "console_state.hpp"
#include "line_editor.hpp"
#include "value_reader.hpp"

namespace console {

namespace {

// The screen as it stood before an entry's prompt.
struct ScreenBefore {
  ScreenState screen;
  GraphicsState graphics;
};

// The picture of an entry that read at once: the screen before it, the prompt
// and the accepted text, and the move to the next row.
void showAsReadAtOnce(ConsoleState& s, const ScreenBefore& before, std::string_view prompt, bool questionMark,
                      const std::string& entry, bool newlineAfter) {
  s.screen = before.screen;
  s.graphics = before.graphics;
  s.screen.cursorVisible = false;  // as every entry leaves it
  putText(s, prompt);
  if (questionMark) putText(s, "? ");
  putText(s, entry);  // an entry holds no code that printing acts on
  if (newlineAfter) newline(s);
}

}  // namespace

std::vector<Value> Console::inputValues(std::string_view prompt, bool questionMark, bool newlineAfter,
                                        const std::vector<ValueKind>& kinds) {
  noteWork(*s_);
  if (kinds.empty()) fatalError(5, "inputValues");
  ConsoleState& s = *s_;
  std::optional<ScreenBefore> before;
  if (s.keyboard.redoKeepsScreen) before = ScreenBefore{s.screen, s.graphics};
  for (bool askedAgain = false;; askedAgain = true) {
    putText(s, prompt);
    if (questionMark) putText(s, "? ");
    const std::string entry = runEntry(*this);
    if (newlineAfter) newline(s);
    std::vector<Value> values;
    const ReadFailure failure = readValues(entry, kinds, values);
    if (failure == ReadFailure::none) {
      if (askedAgain && before) showAsReadAtOnce(s, *before, prompt, questionMark, entry, newlineAfter);
      return values;
    }
    newline(s);
    if (failure == ReadFailure::range) newline(s);
    putText(s, "Redo from start");
    newline(s);
  }
}

void Console::setRedoKeepsScreen(bool keep) { s_->keyboard.redoKeepsScreen = keep; }

std::int16_t Console::inputInteger(std::string_view prompt) {
  return inputValues(prompt, true, true, {ValueKind::integer}).front().integer;
}

float Console::inputSingle(std::string_view prompt) {
  return inputValues(prompt, true, true, {ValueKind::single}).front().single;
}

std::string Console::inputText(std::string_view prompt) {
  return inputValues(prompt, true, true, {ValueKind::text}).front().text;
}

std::string Console::inputLine(std::string_view prompt, bool newlineAfter) {
  noteWork(*s_);
  ConsoleState& s = *s_;
  putText(s, prompt);
  std::string line = runEntry(*this);
  if (newlineAfter) newline(s);
  return line;
}

}  // namespace console
