// Fuzz target for the filter that takes the terminal's answers (device
// attributes, kitty's reply, cell and text-area sizes, the largest sixel image)
// out of what is typed. Any bytes in any split give the same as read whole,
// and only bytes of the input; with keys that hold no Esc, exactly the keys
// come through and every answer put between them is noted.
//
// The input: byte 0 chooses where reads split; then bytes, where 0xFF and the
// three bytes after it make an answer (its kind and two numbers) put between
// what came before and what comes after.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/graphics_replies.hpp"

namespace {

using console::platform::terminal::GraphicsAnswers;
using console::platform::terminal::ReplyFilter;

void check(bool condition) {
  if (!condition) std::abort();
}

// An answer as a terminal sends it, and what it tells.
std::string makeAnswer(std::uint8_t kind, int a, int b, GraphicsAnswers &told) {
  switch (kind % 6) {
    case 0: told.kitty = true; return "\x1b_Gi=31;OK\x1b\\";
    case 1:
      told.attributesSeen = true;
      told.sixel = a % 2 == 0;  // the last of them is the one sent
      return a % 2 == 0 ? "\x1b[?62;4;22c" : "\x1b[?1;2c";
    case 2:
      told.cellHeight = a, told.cellWidth = b;
      return "\x1b[6;" + std::to_string(a) + ";" + std::to_string(b) + "t";
    case 3:
      told.areaHeight = a, told.areaWidth = b;
      return "\x1b[4;" + std::to_string(a) + ";" + std::to_string(b) + "t";
    case 4:
      told.sixelMaxWidth = a, told.sixelMaxHeight = b;
      return "\x1b[?2;0;" + std::to_string(a) + ";" + std::to_string(b) + "S";
    default:
      return "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\";  // kitty's refusal: taken out,
                                                   // nothing told
  }
}

// Filters the bytes in pieces whose lengths come from the split byte, all at
// one time. Awaiting answers, a piece may end anywhere; otherwise never right
// after an Esc, which is then a key of its own.
std::string filterSplit(ReplyFilter &filter, const std::string &bytes, std::uint8_t split, bool awaiting) {
  std::string out;
  std::size_t at = 0;
  unsigned state = split | 1u;
  while (at < bytes.size()) {
    state = state * 1103515245u + 12345u;
    std::size_t n = 1 + (state >> 16) % 16;
    while (!awaiting && at + n < bytes.size() && bytes[at + n - 1] == '\x1b') ++n;
    if (awaiting) filter.awaitAnswers(true);
    out += filter.filter(std::string_view(bytes).substr(at, n), 0);
    at += n;
  }
  return out;
}

bool isSubsequence(const std::string &part, const std::string &whole) {
  std::size_t at = 0;
  for (const char c : part) {
    at = whole.find(c, at);
    if (at == std::string::npos) return false;
    ++at;
  }
  return true;
}

bool sameAnswers(const GraphicsAnswers &a, const GraphicsAnswers &b) {
  return a.attributesSeen == b.attributesSeen && a.sixel == b.sixel && a.kitty == b.kitty &&
         a.cellWidth == b.cellWidth && a.cellHeight == b.cellHeight && a.areaWidth == b.areaWidth &&
         a.areaHeight == b.areaHeight && a.sixelMaxWidth == b.sixelMaxWidth && a.sixelMaxHeight == b.sixelMaxHeight;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t split = data[0];
  std::string input, keys, keysWithoutEscape, inputWithoutEscape;
  GraphicsAnswers told;
  std::string attributes;  // the device attributes, which a terminal answers last
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0xFF && i + 3 < size) {
      const std::string answer = makeAnswer(data[i + 1], data[i + 2] * 7, data[i + 3] * 5, told);
      if (answer.back() == 'c') {
        attributes = answer;
      } else {
        input += answer;
        inputWithoutEscape += answer;
      }
      i += 3;
    } else {
      const char c = static_cast<char>(data[i]);
      input += c;
      keys += c;
      if (c != '\x1b') inputWithoutEscape += c, keysWithoutEscape += c;
    }
  }

  input += attributes;
  inputWithoutEscape += attributes;

  // Any bytes: only bytes that came, and the same in pieces as whole (within
  // the length up to which an unfinished answer is waited for).
  ReplyFilter whole, pieces;
  const std::string wholeOut = whole.filter(input, 0) + whole.releaseStale(1'000'000);
  const std::string piecesOut = filterSplit(pieces, input, split, false) + pieces.releaseStale(1'000'000);
  check(isSubsequence(wholeOut, input));
  check(isSubsequence(piecesOut, input));
  if (input.size() <= 256) {
    check(wholeOut == piecesOut);
    check(sameAnswers(whole.answers(), pieces.answers()));
  }
  check(whole.releaseStale(2'000'000).empty());

  // Keys without Esc, answers awaited: every key comes through, every answer
  // is told, wherever the reads split.
  ReplyFilter plain;
  const std::string plainOut = filterSplit(plain, inputWithoutEscape, split, true) + plain.releaseStale(1'000'000);
  check(plainOut == keysWithoutEscape);
  check(sameAnswers(plain.answers(), told));
  return 0;
}
