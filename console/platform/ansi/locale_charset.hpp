// Terminals in a locale whose character set is not UTF-8 (ISO-8859-1, KOI8-R,
// plain ASCII): each glyph goes out as one byte of that set where it has the
// character, as the VT100 line-drawing set (ESC ( 0) for box drawing, and as
// a readable ASCII stand-in otherwise; what is typed is read in that set too.
#pragma once

#include <iconv.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace console::platform::ansi {

// The character set of the locale the environment names (LC_ALL, LC_CTYPE,
// LANG), as the C library calls it: "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968".
std::string localeCodeset();
bool isUtf8(std::string_view codeset);

class LocaleCharset {
 public:
  explicit LocaleCharset(std::string codeset);
  const std::string& codeset() const { return codeset_; }

  struct Encoded {
    char byte;
    bool lineDrawing;  // a character of the line-drawing set, shown while it is G0
  };
  Encoded encode(char32_t glyph) const;

 private:
  std::string codeset_;
  std::unordered_map<char32_t, Encoded> glyphs_;
};

// The set for the locale, or nothing where it is UTF-8.
std::shared_ptr<const LocaleCharset> charsetForLocale();

inline constexpr std::string_view lineDrawingOn = "\x1b(0";
inline constexpr std::string_view lineDrawingOff = "\x1b(B";
// The bytes the line-drawing set shows otherwise: only these need G0 back in ASCII.
inline bool changedByLineDrawing(char byte) { return byte >= 0x5F && byte <= 0x7E; }

// Keys typed in the set, as UTF-8 for the key decoder. A character cut off at
// the end of a read waits for the rest.
class TypedText {
 public:
  explicit TypedText(const std::string& codeset);
  ~TypedText();
  TypedText(const TypedText&) = delete;
  TypedText& operator=(const TypedText&) = delete;
  std::string toUtf8(std::string_view bytes);

 private:
  iconv_t convert_ = reinterpret_cast<iconv_t>(-1);
  std::string pending_;
};

}  // namespace console::platform::ansi
