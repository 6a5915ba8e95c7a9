/*
 * Judges from TERM and its compiled terminfo entry whether a terminal can be drawn on at all. The
 * reason function turns down an unset name and "dumb" by itself and looks the others up; the
 * lookup walks the search path, takes the first entry that opens, and steps over its sections to a
 * single string offset. A lookup ends in true, false or unknown, and only false turns the terminal
 * down.
 */
#include "platform/terminal/terminfo_entry.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace console::platform::terminal {

namespace {

constexpr int legacyMagic = 0432;       // numbers in 16 bits
constexpr int extendedMagic = 01036;    // numbers in 32 bits
constexpr int cursorAddressIndex = 10;  // "cup" among the string capabilities

// Little-endian and signed: FF FF reads as -1, FE FF as -2. A position past the end gives -1 too,
// which the header checks take for a broken entry.
int shortAt(const std::vector<unsigned char>& bytes, std::size_t at) {
  if (at + 1 >= bytes.size()) return -1;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
}

std::optional<std::vector<unsigned char>> readEntry(const std::string& dir, std::string_view term) {
  if (dir.empty()) return std::nullopt;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  // Debian files entries under their first letter; some systems under its hex code.
  for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
    std::ifstream file(dir + "/" + sub + "/" + std::string(term), std::ios::binary);
    if (file) return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
  }
  return std::nullopt;
}

// Where ncurses looks, in its order.
std::vector<std::string> searchPath() {
  std::vector<std::string> dirs;
  if (const char* own = std::getenv("TERMINFO")) dirs.emplace_back(own);
  if (const char* home = std::getenv("HOME")) dirs.push_back(std::string(home) + "/.terminfo");
  const std::vector<std::string> builtIn = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  if (const char* list = std::getenv("TERMINFO_DIRS")) {
    std::string_view rest = list;
    while (true) {
      const std::size_t colon = rest.find(':');
      const std::string_view one = rest.substr(0, colon);
      if (one.empty()) {
        dirs.insert(dirs.end(), builtIn.begin(), builtIn.end());  // an empty entry is the built-in list
      } else {
        dirs.emplace_back(one);
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  dirs.insert(dirs.end(), builtIn.begin(), builtIn.end());
  return dirs;
}

}  // namespace

std::optional<bool> terminfoAddressesCursor(std::string_view term) {
  // The name becomes part of a path, so one that could lead to another directory is refused;
  // readEntry also relies on there being a first character.
  if (term.empty() || term.find('/') != std::string_view::npos || term == "." || term == "..") return std::nullopt;
  for (const std::string& dir : searchPath()) {
    const auto entry = readEntry(dir, term);
    if (!entry) continue;
    const std::vector<unsigned char>& bytes = *entry;
    const int magic = shortAt(bytes, 0);
    if (magic != legacyMagic && magic != extendedMagic) return std::nullopt;  // not a form we read
    const int nameSize = shortAt(bytes, 2), booleans = shortAt(bytes, 4), numbers = shortAt(bytes, 6),
              strings = shortAt(bytes, 8);
    if (nameSize < 0 || booleans < 0 || numbers < 0 || strings < 0) return std::nullopt;
    // Six 16-bit header fields come first, then the names and one-byte booleans: with sizes 20 and
    // 37 that makes 69, moved on to 70 below.
    std::size_t at = 12 + static_cast<std::size_t>(nameSize) + static_cast<std::size_t>(booleans);
    at += at % 2;  // the numbers start on an even byte
    at += static_cast<std::size_t>(numbers) * (magic == extendedMagic ? 4 : 2);
    if (strings <= cursorAddressIndex) return false;
    // The offset takes bytes at + 20 and at + 21. Past the end shortAt would answer -1, and a
    // damaged entry would pass for a terminal without the capability.
    if (at + 2 * cursorAddressIndex + 1 >= bytes.size()) return std::nullopt;  // cut short
    // -1: absent, -2: cancelled.
    return shortAt(bytes, at + 2 * cursorAddressIndex) >= 0;
  }
  return std::nullopt;
}

std::optional<std::string> notFullScreenReason(const char* term) {
  if (term == nullptr || *term == '\0') return std::string("TERM is not set");
  const std::string name = term;
  if (name == "dumb") return "TERM=" + name + " cannot move the cursor";
  // An empty optional does not equal false, so a name the database cannot judge is accepted.
  if (terminfoAddressesCursor(name) == false) return "TERM=" + name + " cannot move the cursor";
  return std::nullopt;
}

}  // namespace console::platform::terminal
