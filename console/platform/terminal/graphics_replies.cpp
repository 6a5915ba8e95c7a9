/*
 * Splits terminal input into graphics answers, noted in answers_, and everything else, returned in
 * its order. filter() puts the held tail before the new bytes and has answerLength() judge the
 * text at each Esc, which is then dropped, passed on or held. A held tail leaves only through more
 * input or releaseStale(), which must be given times from the same clock.
 */
#include "platform/terminal/graphics_replies.hpp"

#include <utility>
#include <vector>

namespace console::platform::terminal {

namespace {

constexpr std::size_t longestAnswer = 256;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Never empty, and an empty field counts as 0: "4;;7" gives 4, 0, 7.
std::vector<int> numbers(std::string_view text) {
  std::vector<int> out{0};
  for (const char c : text) {
    if (c == ';') {
      out.push_back(0);
    } else if (isDigit(c) && out.back() < 100000) {
      // The guard stops growth at 999999 (99999 takes one more digit), so a long run of digits
      // cannot overflow the int.
      out.back() = out.back() * 10 + (c - '0');
    }
  }
  return out;
}

}  // namespace

int ReplyFilter::answerLength(std::string_view text) {
  if (text.empty() || text[0] != '\x1b') return 0;
  if (text.size() < 2) return awaiting_ ? -1 : 0;
  if (text[1] == '_') {
    // ESC _ ... ESC \ is never a key; ESC _ G ... the kitty answer.
    const std::size_t end = text.find("\x1b\\", 2);
    // The limit applies only while the end is missing: past it the text counts as no answer and is
    // let through, so held_ cannot grow without bound.
    if (end == std::string_view::npos) return text.size() > longestAnswer ? 0 : -1;
    const std::string_view body = text.substr(2, end - 2);
    if (body.substr(0, 1) == "G" && body.find("i=31") != std::string_view::npos &&
        body.find(";OK") != std::string_view::npos) {
      answers_.kitty = true;
    }
    return static_cast<int>(end + 2);
  }
  if (text[1] != '[') return 0;
  // CSI ? Ps ; ... c (device attributes), CSI ? 2 ; Ps ; w ; h S (the largest
  // sixel image) or CSI 4|6 ; h ; w t (sizes).
  std::size_t i = 2;
  const bool question = i < text.size() && text[i] == '?';
  if (question) ++i;
  const std::size_t start = i;
  while (i < text.size() && (isDigit(text[i]) || text[i] == ';')) ++i;
  if (i == text.size()) return text.size() > longestAnswer ? 0 : -1;
  const std::vector<int> values = numbers(text.substr(start, i - start));
  if (question && text[i] == 'c') {
    answers_.attributesSeen = true;
    awaiting_ = false;  // the last answer of all
    // Starts at 1 because the first value is the terminal's class, not an attribute: "?62;4c" sets
    // sixel.
    for (std::size_t k = 1; k < values.size(); ++k) answers_.sixel = answers_.sixel || values[k] == 4;
    return static_cast<int>(i + 1);
  }
  if (question && text[i] == 'S' && !values.empty() && values[0] == 2) {
    // A reply with a non-zero status is still taken out, but the sizes stay as they were.
    if (values.size() == 4 && values[1] == 0) answers_.sixelMaxWidth = values[2], answers_.sixelMaxHeight = values[3];
    return static_cast<int>(i + 1);
  }
  if (!question && text[i] == 't' && values.size() == 3 && (values[0] == 4 || values[0] == 6)) {
    (values[0] == 6 ? answers_.cellHeight : answers_.areaHeight) = values[1];
    (values[0] == 6 ? answers_.cellWidth : answers_.areaWidth) = values[2];
    return static_cast<int>(i + 1);
  }
  return 0;
}

std::string ReplyFilter::releaseStale(std::int64_t now) {
  if (held_.empty() || now - heldSince_ < answerHoldMicros) return {};
  return std::exchange(held_, {});
}

std::string ReplyFilter::filter(std::string_view input, std::int64_t now) {
  // Later pieces do not restart the wait of a tail already held.
  if (held_.empty()) heldSince_ = now;
  std::string text = held_ + std::string(input);
  held_.clear();
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t escape = text.find('\x1b', at);
    if (escape == std::string::npos) {
      out.append(text, at, std::string::npos);
      break;
    }
    out.append(text, at, escape - at);
    const int length = answerLength(std::string_view(text).substr(escape));
    if (length < 0) {
      held_ = text.substr(escape);
      break;
    }
    if (length == 0) {
      // Only the Esc is passed here; the bytes after it are copied by the next round, up to the
      // next Esc.
      out += '\x1b';
      at = escape + 1;
    } else {
      at = escape + static_cast<std::size_t>(length);
    }
  }
  return out;
}

}  // namespace console::platform::terminal
