// The graphics mode as one image on terminals that show images (kitty's
// protocol, or sixel): the window's 640 x 200 picture over the 80 x 25 cells,
// sent again only where it changed. Elsewhere the cells show braille.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ansi/locale_charset.hpp"
#include "platform/platform.hpp"
#include "platform/terminal/graphics_image.hpp"
#include "platform/terminal/graphics_replies.hpp"

namespace console::platform::terminal {

enum class ImageProtocol { none, sixel, kitty };

struct GraphicsSupport {
  ImageProtocol protocol = ImageProtocol::none;
  CellSize cell;
};

// What the answers tell; kitty's protocol is preferred where both are there.
// columns and rows: the terminal's size, for a text-area size in pixels.
GraphicsSupport supportFrom(const GraphicsAnswers& answers, int columns, int rows);

// Asks the terminal (output) and reads its answers from input for at most
// timeout microseconds; what else arrives meanwhile goes to keys. Without a
// size in pixels among the answers, the one the window size carries is taken.
GraphicsAnswers askTerminal(int inputFd, int outputFd, ReplyFilter& filter, Micros timeout,
                            const std::function<void(std::string_view)>& keys);

class GraphicsScreen {
 public:
  explicit GraphicsScreen(GraphicsSupport support = {}) : support_(support) {}
  bool active() const { return support_.protocol != ImageProtocol::none; }
  // The locale's set, where it is not UTF-8, for the cells of the bottom row.
  void setCharset(std::shared_ptr<const ansi::LocaleCharset> charset) { charset_ = std::move(charset); }

  // Keeps a copy of the frame (graphics mode) to be shown.
  void setFrame(const DisplayFrame& frame);
  // The bytes that bring the terminal (of that many rows) to the kept frame in the blink phase.
  std::string render(bool blinkOn, int terminalRows = 25);
  // Whether the picture changes with the blink phase (the cursor is shown).
  bool blinks() const { return cursorVisible_; }
  // The bytes that take every image away (back to text, or before a redraw).
  std::string leave();
  // What hands the terminal back on a stop or a signal: kitty's images deleted
  // (they stay above the text), the sixel cursor rule as it was.
  std::string handBack() const;
  // What the terminal shows is no longer known: the next show sends it all.
  void invalidate() { whole_ = true; }

 private:
  // The bytes for the bottom row's changed cells, where it is shown in cells.
  std::string lastRowCells();
  // shown: what the terminal has there now, when it is known.
  std::string send(CellRect part, const std::vector<std::uint32_t>* shown = nullptr);

  GraphicsSupport support_;
  std::shared_ptr<const ansi::LocaleCharset> charset_;
  bool whole_ = true;
  bool shown_ = false;
  std::vector<std::uint32_t> picture_;  // as last sent
  DisplayFrame frame_;                  // the last frame, for blinking
  std::vector<std::uint8_t> pixels_;
  std::vector<std::int16_t> cellText_;
  bool cursorVisible_ = false;
  int terminalRows_ = 25;
  std::array<char32_t, 80> lastRow_{};  // the bottom row's glyphs as shown in cells
  struct Placed {
    int id;
    CellRect part;
  };
  std::vector<Placed> placed_;  // kitty images on the screen
  int nextId_ = 1;
};

}  // namespace console::platform::terminal
