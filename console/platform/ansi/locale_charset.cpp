#include "platform/ansi/locale_charset.hpp"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <utility>

#include "console/console.hpp"

namespace console::platform::ansi {

namespace {

// A readable ASCII character for each code page 437 glyph, where neither the
// locale's set nor the line-drawing set has it.
constexpr std::string_view standIns =
    " @@hdcs*oOomfdd*><|!PS-|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>"
    ":%#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_[]\""
    "aBGpSsutFOOd8fen=+><()/~o..vn2# ";
static_assert(standIns.size() == 256);

// The VT100 line-drawing set; double lines and the mixed corners are drawn
// with its single ones.
constexpr std::pair<char32_t, char> lineDrawing[] = {
    {U'\u25C6', '`'}, {U'\u2666', '`'}, {U'\u2591', 'a'}, {U'\u2592', 'a'}, {U'\u2593', 'a'}, {U'\u00B0', 'f'},
    {U'\u00B1', 'g'}, {U'\u2518', 'j'}, {U'\u2510', 'k'}, {U'\u250C', 'l'}, {U'\u2514', 'm'}, {U'\u253C', 'n'},
    {U'\u2500', 'q'}, {U'\u251C', 't'}, {U'\u2524', 'u'}, {U'\u2534', 'v'}, {U'\u252C', 'w'}, {U'\u2502', 'x'},
    {U'\u2264', 'y'}, {U'\u2265', 'z'}, {U'\u03C0', '{'}, {U'\u2260', '|'}, {U'\u00A3', '}'}, {U'\u00B7', '~'},
    {U'\u2219', '~'}, {U'\u2580', 'o'}, {U'\u2584', 's'}, {U'\u2550', 'q'}, {U'\u2551', 'x'}, {U'\u2552', 'l'},
    {U'\u2553', 'l'}, {U'\u2554', 'l'}, {U'\u2555', 'k'}, {U'\u2556', 'k'}, {U'\u2557', 'k'}, {U'\u2558', 'm'},
    {U'\u2559', 'm'}, {U'\u255A', 'm'}, {U'\u255B', 'j'}, {U'\u255C', 'j'}, {U'\u255D', 'j'}, {U'\u255E', 't'},
    {U'\u255F', 't'}, {U'\u2560', 't'}, {U'\u2561', 'u'}, {U'\u2562', 'u'}, {U'\u2563', 'u'}, {U'\u2564', 'w'},
    {U'\u2565', 'w'}, {U'\u2566', 'w'}, {U'\u2567', 'v'}, {U'\u2568', 'v'}, {U'\u2569', 'v'}, {U'\u256A', 'n'},
    {U'\u256B', 'n'}, {U'\u256C', 'n'},
};

// The glyph as one byte of the set, if the set has it as one byte.
std::optional<char> oneByte(iconv_t convert, char32_t glyph) {
  if (convert == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char32_t in[1] = {glyph};
  char out[8];
  char* inPtr = reinterpret_cast<char*>(in);
  char* outPtr = out;
  std::size_t inLeft = sizeof in, outLeft = sizeof out;
  iconv(convert, nullptr, nullptr, nullptr, nullptr);
  if (iconv(convert, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
  // A set that shifts state would write its return to the start here too.
  if (iconv(convert, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
  if (outPtr - out != 1 || static_cast<unsigned char>(out[0]) < 0x80) return std::nullopt;
  return out[0];
}

char brailleStandIn(char32_t glyph) {
  int dots = 0;
  for (unsigned bits = glyph - 0x2800; bits != 0; bits &= bits - 1) ++dots;
  return " ..::++##"[dots];
}

}  // namespace

bool isUtf8(std::string_view codeset) {
  std::string plain;
  for (const char c : codeset) {
    if (c != '-' && c != '_') plain += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return plain == "UTF8";
}

std::string localeCodeset() {
  if (const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
    std::string codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return codeset;
  }
  // A locale named but not installed: its name still says the set (en_US.UTF-8).
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  if (name == nullptr) return "ANSI_X3.4-1968";
  std::string_view text = name;
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return "ANSI_X3.4-1968";
  text.remove_prefix(dot + 1);
  return std::string(text.substr(0, text.find('@')));
}

LocaleCharset::LocaleCharset(std::string codeset) : codeset_(std::move(codeset)) {
  const iconv_t convert = iconv_open(codeset_.c_str(), "UTF-32LE");
  auto add = [&](char32_t glyph, char standIn) {
    if (glyph < 0x80 || glyphs_.count(glyph) != 0) return;
    if (const auto byte = oneByte(convert, glyph)) {
      glyphs_[glyph] = {*byte, false};
      return;
    }
    for (const auto& [unicode, letter] : lineDrawing) {
      if (unicode == glyph) {
        glyphs_[glyph] = {letter, true};
        return;
      }
    }
    glyphs_[glyph] = {standIn, false};
  };
  for (int code = 0; code < 256; ++code) {
    add(unicodeForCp437(static_cast<std::uint8_t>(code)), standIns[static_cast<std::size_t>(code)]);
  }
  add(U'\u2580', '"');  // the half blocks of the Linux console's pixels
  add(U'\u2584', '_');
  add(U'\u2588', '#');
  if (convert != reinterpret_cast<iconv_t>(-1)) iconv_close(convert);
}

LocaleCharset::Encoded LocaleCharset::encode(char32_t glyph) const {
  if (glyph < 0x80) return {static_cast<char>(glyph), false};
  if (const auto found = glyphs_.find(glyph); found != glyphs_.end()) return found->second;
  if (glyph >= 0x2800 && glyph <= 0x28FF) return {brailleStandIn(glyph), false};
  return {'?', false};
}

std::shared_ptr<const LocaleCharset> charsetForLocale() {
  const std::string codeset = localeCodeset();
  // The C locale's ASCII mostly means that no locale was chosen (a container, a
  // login without LANG), in a terminal that speaks UTF-8: it is written as before.
  if (isUtf8(codeset) || codeset == "ANSI_X3.4-1968") return nullptr;
  return std::make_shared<const LocaleCharset>(codeset);
}

TypedText::TypedText(const std::string& codeset) : convert_(iconv_open("UTF-8", codeset.c_str())) {}

TypedText::~TypedText() {
  if (convert_ != reinterpret_cast<iconv_t>(-1)) iconv_close(convert_);
}

std::string TypedText::toUtf8(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) {
    // Escape sequences and ASCII pass as they are.
    if (pending_.empty() && static_cast<unsigned char>(byte) < 0x80) {
      out += byte;
      continue;
    }
    pending_ += byte;
    if (convert_ == reinterpret_cast<iconv_t>(-1)) {
      pending_.clear();  // a set the C library cannot read: its characters are lost
      continue;
    }
    char converted[16];
    char* inPtr = pending_.data();
    char* outPtr = converted;
    std::size_t inLeft = pending_.size(), outLeft = sizeof converted;
    iconv(convert_, nullptr, nullptr, nullptr, nullptr);
    const std::size_t result = iconv(convert_, &inPtr, &inLeft, &outPtr, &outLeft);
    if (result == static_cast<std::size_t>(-1) && errno == EINVAL && pending_.size() < 4) continue;  // cut off
    if (result != static_cast<std::size_t>(-1)) out.append(converted, static_cast<std::size_t>(outPtr - converted));
    pending_.clear();
  }
  return out;
}

}  // namespace console::platform::ansi
