// Prompted entries: values read by kind and asked again until they read, and whole lines.
#include "console_state.hpp"
#include "line_editor.hpp"
#include "value_reader.hpp"

namespace console {

std::vector<Value> Console::inputValues(std::string_view prompt, bool questionMark, bool newlineAfter,
                                        const std::vector<ValueKind>& kinds) {
  if (kinds.empty()) fatalError(5, "inputValues");
  ConsoleState& s = *s_;
  for (;;) {
    putText(s, prompt);
    if (questionMark) putText(s, "? ");
    const std::string entry = runEntry(*this);
    if (newlineAfter) newline(s);
    std::vector<Value> values;
    const ReadFailure failure = readValues(entry, kinds, values);
    if (failure == ReadFailure::none) return values;
    newline(s);
    if (failure == ReadFailure::range) newline(s);
    putText(s, "Redo from start");
    newline(s);
  }
}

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
  ConsoleState& s = *s_;
  putText(s, prompt);
  std::string line = runEntry(*this);
  if (newlineAfter) newline(s);
  return line;
}

}  // namespace console
