// A terminal emulator (libvterm) that the terminal backend's bytes are fed to,
// read back cell by cell as a player would see it.
#pragma once

#include <vterm.h>

#include <string>
#include <string_view>

namespace terminal_testing {

struct SeenCell {
  char32_t glyph = U' ';
  int foreground = -1;  // palette index 0-15, or -1 for the terminal's default
  int background = -1;
  int red = -1, green = -1, blue = -1;  // set for a 24-bit foreground
  int backRed = -1, backGreen = -1, backBlue = -1;
  bool bold = false;
  int width = 1;  // 2 for the left half of a glyph drawn two columns wide
};

// How the emulator counts the columns of the PC's symbol glyphs (faces, suits,
// notes, arrows, shapes): as most terminals do, one column; or as the terminals
// that draw them as emoji do, two.
enum class SymbolWidth { one, two };

class VirtualTerminal {
 public:
  VirtualTerminal(int rows = 25, int columns = 80, SymbolWidth symbols = SymbolWidth::one);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void feed(std::string_view bytes);
  // From now on bytes are read as ISO-8859-1, as a terminal in such a locale
  // reads them (the line-drawing set still works).
  void readLatin1() { latin1_ = true; }
  void resize(int rows, int columns);
  SeenCell cell(int row, int column) const;  // 1-based
  std::string rowText(int row) const;        // UTF-8, trailing blanks removed
  int cursorRow() const;
  int cursorColumn() const;
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }  // VTERM_PROP_CURSORSHAPE_*
  int bells() const { return bells_; }
  // What the emulator sends back for a key press.
  std::string key(VTermKey key, int modifiers);
  std::string character(char32_t c, int modifiers);
  // What it sends for the mouse (1-based row and column), once reports are asked for.
  std::string mouseMove(int row, int column);
  std::string mouseButton(int row, int column, int button, bool pressed);

 private:
  static int onTermProp(VTermProp prop, VTermValue* value, void* user);
  static int onBell(void* user);
  std::string takeOutput();
  void feedWidened(std::string_view bytes);
  void noteAutowrap(std::string_view bytes);

  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursorVisible_ = true;
  int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  int bells_ = 0;
  SymbolWidth symbols_;
  std::string partial_;  // an unfinished UTF-8 sequence held for the next feed
  bool autowrap_ = true;
  bool latin1_ = false;
};

}  // namespace terminal_testing
