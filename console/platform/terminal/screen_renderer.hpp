// Brings a terminal from what it shows to a new picture with as few bytes as it
// can: only changed cells, the cheapest cursor moves, colour changes only where
// the colour changes. A whole redraw (first frame, resize, resume) is wrapped in
// synchronized output so the player never sees it half drawn.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/terminal/cell_picture.hpp"
#include "platform/terminal/locale_charset.hpp"
#include "platform/terminal/glyph_width.hpp"
#include "platform/terminal/terminal_colours.hpp"

namespace console::platform::terminal {

struct TerminalSize {
  int columns = 80;
  int rows = 25;
  bool operator==(const TerminalSize&) const = default;
};

struct RenderStyle {
  ColourMode colours = ColourMode::ansi16;
  bool linuxConsole = false;  // the Linux virtual console's own cursor-shape sequence
  // Whether an erase fills with the current background colour (bce). Where it
  // does not (GNU screen), every blank is written as a space in its colours.
  bool eraseInColour = true;
  // The locale's character set where it is not UTF-8 (nothing: UTF-8).
  std::shared_ptr<const LocaleCharset> charset = nullptr;
};

// The text asked for while the terminal is too small for the screen, with what to do.
std::string sizeRequestText(int columnsNeeded, int rowsNeeded, TerminalSize size);

class ScreenRenderer {
 public:
  explicit ScreenRenderer(RenderStyle style = {});

  // The bytes that make the terminal show the picture; blinking cells show their
  // glyph when blinkOn is true and their blank otherwise.
  std::string render(const CellPicture& picture, bool blinkOn, TerminalSize size);
  // What the terminal shows is no longer known: the next render redraws whole.
  void invalidate() {
    whole_ = true;
    requestShown_ = false;
  }
  // The rows and columns of the picture that fit in a terminal too small for
  // it, drawn whole from the top: what stays on show when a program ends there.
  std::string renderFitting(const CellPicture& picture, TerminalSize size);

  // Terminal column of a picture column (40 columns are centred).
  int terminalColumn(int pictureColumn) const { return pictureColumn + offset_; }
  int pictureColumn(int terminalColumn) const { return terminalColumn - offset_; }
  // The sequence that gives the cursor its shape, and the one that resets it.
  std::string cursorShapeSequence(CursorShape shape) const;
  std::string cursorShapeReset() const;
  // What undoes the modes its frames set: synchronized output ended, autowrap
  // on, the terminal's own cursor shape, the cursor shown.
  std::string modesBack() const;
  // Moves the terminal's cursor (1-based terminal row and column).
  static std::string cursorPosition(int row, int column);

 private:
  struct Shown {
    char32_t glyph = 0;  // 0: not known
    std::uint8_t foreground = 0;
    std::uint8_t background = 0;
  };

  void beginWhole(std::string& out, int background);
  // In a set of one byte a glyph, every glyph is one column wide.
  bool widthCertain(char32_t glyph) const { return style_.charset || widthIsCertain(glyph); }
  void appendGlyph(std::string& out, char32_t glyph);
  // Blanks from column `from` on, by one erase, where that is shorter than
  // writing them; returns the first column not dealt with, or `from`.
  int eraseRun(std::string& out, int row, int from, const bool* changed, const PictureCell* wanted);
  void moveTo(std::string& out, int row, int column);
  void writeCell(std::string& out, const PictureCell& cell, int row, int column);
  int writeCost(const PictureCell& cell, int& foreground, int& background) const;
  void appendColours(std::string& out, int foreground, int background) const;
  void finishCursor(std::string& out, const CellPicture& picture);
  void drawMargins(std::string& out, int border);

  RenderStyle style_;
  std::array<std::string, 16> foregroundCodes_;
  std::array<std::string, 16> backgroundCodes_;
  bool whole_ = true;
  bool requestShown_ = false;
  TerminalSize size_{};
  int width_ = 0;
  int offset_ = 0;
  std::array<Shown, pictureMaxColumns * pictureRows> shown_{};
  int penForeground_ = -1;  // -1: not known
  int penBackground_ = -1;
  int cursorRow_ = 0;       // 0: not known
  int cursorColumn_ = 0;    // 0: not known
  bool anchored_ = false;   // this frame has put the cursor in a known place
  int cursorVisible_ = -1;  // -1: not known
  int cursorShape_ = -1;
  int border_ = -1;  // the colour the margins show, -1: not drawn
  bool lineDrawingShown_ = false;  // G0 is the line-drawing set
};

}  // namespace console::platform::terminal
