/*
 * Finds a character's code by turning unicodeForCp437 round for codes 128 to 254, in a table built
 * once at the first lookup beyond ASCII.
 */
#include "platform/ansi/utf8_text.hpp"

#include <unordered_map>

#include "console/console.hpp"

namespace console::platform::ansi {

std::optional<std::uint8_t> cp437ForUnicode(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  static const std::unordered_map<char32_t, std::uint8_t> codes = [] {
    std::unordered_map<char32_t, std::uint8_t> table;
    for (int code = 128; code < 255; ++code) {
      // emplace keeps an entry already there, so of two codes for one character the lower would
      // win.
      table.emplace(unicodeForCp437(static_cast<std::uint8_t>(code)), static_cast<std::uint8_t>(code));
    }
    table.emplace(U'\u00A0', 255);  // the no-break space is code 255
    return table;
  }();
  const auto found = codes.find(c);
  if (found == codes.end()) return std::nullopt;
  return found->second;
}

}  // namespace console::platform::ansi
