// Brings a terminal from what it shows to a new picture with as few bytes as it
// can: only changed cells, the cheapest cursor moves, colour changes only where
// the colour changes. A whole redraw (first frame, resize, resume) is wrapped in
// synchronized output so the player never sees it half drawn.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ansi/cell_picture.hpp"
#include "platform/ansi/glyph_width.hpp"
#include "platform/ansi/locale_charset.hpp"
#include "platform/ansi/terminal_colours.hpp"
#include "platform/ansi/terminal_size.hpp"

namespace console::platform::ansi {

struct RenderStyle {
  ColourMode colours = ColourMode::ansi16;
  bool linuxConsole = false;  // the Linux virtual console's own cursor-shape sequence
  // Whether an erase fills with the current background colour (bce). Where it
  // does not (GNU screen), every blank is written as a space in its colours.
  bool eraseInColour = true;
  // The locale's character set where it is not UTF-8 (nothing: UTF-8).
  std::shared_ptr<const LocaleCharset> charset = nullptr;
};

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
  // One row as this frame wants it (columns 1 to the width), and which of its
  // cells differ from what the terminal shows.
  struct RowChanges {
    std::array<PictureCell, pictureMaxColumns + 2> wanted{};
    std::array<bool, pictureMaxColumns + 2> changed{};
  };

  // While the terminal is too small: the request for room, written again only
  // when the size or the picture's width changes.
  std::string renderSizeRequest(int width, TerminalSize size);
  // Places a picture of this width on the terminal, centred; true when it is
  // to be drawn whole.
  bool place(int width, TerminalSize size);
  Shown& shownAt(int row, int column) { return shown_[(row - 1) * width_ + (column - 1)]; }
  const Shown& shownAt(int row, int column) const { return shown_[(row - 1) * width_ + (column - 1)]; }
  void beginWhole(std::string& out, int background);
  // G0 back to ASCII, where the locale's character set is written.
  void resetCharacterSet(std::string& out);
  // In a set of one byte a glyph, every glyph is one column wide.
  bool widthCertain(char32_t glyph) const { return style_.charset || widthIsCertain(glyph); }
  void appendGlyph(std::string& out, char32_t glyph);
  // Blanks from column `from` on, by one erase, where that is shorter than
  // writing them; returns the first column not dealt with, or `from`.
  int eraseRun(std::string& out, int row, int from, const RowChanges& changes);
  void moveTo(std::string& out, int row, int column);
  void writeCell(std::string& out, const PictureCell& cell, int row, int column);
  int writeCost(const PictureCell& cell, int& foreground, int& background) const;
  void appendColours(std::string& out, int foreground, int background) const;
  void finishCursor(std::string& out, const CellPicture& picture);
  void drawMargins(std::string& out, int border);
  void compareRow(const CellPicture& picture, bool blinkOn, int row, RowChanges& changes) const;
  // Cells a glyph drawn two columns wide covered, to be written again when it goes.
  void markCoveredCells(int row, RowChanges& changes) const;
  void drawChanges(std::string& out, int row, const RowChanges& changes);
  // Rewrites the unchanged cells from `from` up to `to`, where the cursor
  // stands, when that is cheaper than moving over them.
  void rewriteIfCheaper(std::string& out, int row, int from, int to, const RowChanges& changes);

  RenderStyle style_;
  std::array<std::string, 16> foregroundCodes_;
  std::array<std::string, 16> backgroundCodes_;
  bool whole_ = true;
  bool requestShown_ = false;
  TerminalSize size_{};
  int width_ = 0;
  int offset_ = 0;
  std::array<Shown, pictureMaxColumns * pictureRows> shown_{};
  int sgrForeground_ = -1;  // the terminal's current SGR colours, -1: not known
  int sgrBackground_ = -1;
  int cursorRow_ = 0;       // 0: not known
  int cursorColumn_ = 0;    // 0: not known
  bool anchored_ = false;   // this frame has put the cursor in a known place
  int cursorVisible_ = -1;  // -1: not known
  int cursorShape_ = -1;
  int border_ = -1;                // the colour the margins show, -1: not drawn
  bool lineDrawingShown_ = false;  // G0 is the line-drawing set
};

}  // namespace console::platform::ansi
