/*
 * Words the request for a larger terminal, then lays it out. The layout splits the text at its
 * first ": ", which the wording puts only before what to do, so the two must change together.
 */
#include "platform/ansi/terminal_size.hpp"

#include <algorithm>

namespace console::platform::ansi {

std::string sizeRequestText(int columnsNeeded, int rowsNeeded, TerminalSize size) {
  auto more = [](int n, const char* one, const char* many) {
    return (n == 1 ? std::string("one ") + one : std::to_string(n) + " " + many);
  };
  std::string todo;
  if (size.columns < columnsNeeded) todo = more(columnsNeeded - size.columns, "column", "columns") + " wider";
  if (size.rows < rowsNeeded) {
    if (!todo.empty()) todo += " and ";
    todo += more(rowsNeeded - size.rows, "row", "rows") + " taller";
  }
  return "needs " + std::to_string(columnsNeeded) + " x " + std::to_string(rowsNeeded) + ", this terminal is " +
         std::to_string(size.columns) + " x " + std::to_string(size.rows) + (todo.empty() ? "" : ": make it " + todo);
}

std::string sizeRequestRows(int columnsNeeded, int rowsNeeded, TerminalSize size) {
  std::string text = sizeRequestText(columnsNeeded, rowsNeeded, size);
  // At least 1, since a negative width would turn into a huge size_t.
  const auto columns = static_cast<std::size_t>(std::max(size.columns, 1));
  std::string rows;
  const std::size_t todo = text.find(": ");
  // At 60 x 20 with 80 x 25 needed the text has 83 characters: "needs 80 x 25, this terminal is 60
  // x 20:" takes the first row, the rest the next.
  if (text.size() > columns && todo != std::string::npos && size.rows > 1) {
    rows += text.substr(0, std::min(todo + 1, columns)) + "\r\n";
    text.erase(0, todo + 2);
  }
  if (text.size() > columns) text.resize(columns);
  return rows + text;
}

}  // namespace console::platform::ansi
