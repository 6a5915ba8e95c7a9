// Fuzz target for the terminal's screen renderer: frames of any cells, colours,
// cursor, border and terminal size, in any of its styles (16, 256 or 24-bit
// colours, with or without erase in colour, UTF-8 or ISO-8859-1), their bytes
// fed to a terminal emulator (libvterm). Where the terminal is large enough,
// every cell reads back as the picture has it; where it is not, the request
// for room shows; in ISO-8859-1 no UTF-8 byte is written.
//
// The input: byte 0 the style, then frames of a header (size, cursor, border,
// blink phase, how many changes) and the changes (cell, code, attribute, run).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ansi/cell_picture.hpp"
#include "platform/ansi/locale_charset.hpp"
#include "platform/ansi/screen_renderer.hpp"
#include "support/virtual_terminal.hpp"

namespace {

using namespace console::platform;
using namespace console::platform::ansi;
using terminal_testing::VirtualTerminal;

void check(bool condition) {
  if (!condition) std::abort();
}

// PC colour to the terminal's palette index: the PC has blue first, ANSI red.
constexpr int paletteIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

struct Reader {
  const std::uint8_t *data;
  std::size_t size, at = 0;
  bool more() const { return at < size; }
  std::uint8_t next() { return at < size ? data[at++] : 0; }
};

// The glyph a terminal shows for one the renderer wrote, or 0 where it is the
// line-drawing set's own.
char32_t expectedGlyph(char32_t glyph, const LocaleCharset *charset) {
  if (!charset) return glyph;
  const auto encoded = charset->encode(glyph);
  if (encoded.lineDrawing) return 0;
  return static_cast<unsigned char>(encoded.byte);
}

void checkShown(const VirtualTerminal &vt, const CellPicture &picture, bool blinkOn, ColourMode colours,
                const LocaleCharset *charset) {
  const int offset = (80 - picture.width) / 2;
  for (int row = 1; row <= pictureRows; ++row) {
    for (int column = 1; column <= picture.width; ++column) {
      const PictureCell &cell = picture.at(row, column);
      const char32_t glyph = cell.blink && !blinkOn ? U' ' : cell.glyph;
      const auto seen = vt.cell(row, column + offset);
      if (const char32_t wanted = expectedGlyph(glyph, charset); wanted != 0) check(seen.glyph == wanted);
      if (colours != ColourMode::ansi16) continue;
      check(seen.background == paletteIndex[cell.background]);
      if (glyph != U' ') check(seen.foreground == paletteIndex[cell.foreground]);
    }
    if (colours == ColourMode::ansi16 && offset > 0) {
      check(vt.cell(row, 1).background == paletteIndex[picture.border]);
      check(vt.cell(row, 80).background == paletteIndex[picture.border]);
    }
  }
  if (picture.cursorVisible) {
    check(vt.cursorRow() == picture.cursorRow);
    check(vt.cursorColumn() == picture.cursorColumn + offset);
  }
}

bool hasC1Byte(const std::string &out) {
  for (const char c : out) {
    if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  Reader in{data, size};
  const std::uint8_t style = in.next();
  RenderStyle renderStyle;
  renderStyle.colours = static_cast<ColourMode>(style % 3);
  renderStyle.eraseInColour = (style & 0x04) == 0;
  renderStyle.linuxConsole = (style & 0x40) != 0;
  static const auto latin1 = std::make_shared<const LocaleCharset>("ISO-8859-1");
  if (style & 0x08) renderStyle.charset = latin1;
  const bool graphics = (style & 0x80) != 0;

  std::array<std::uint8_t, 4000> cells{};
  for (std::size_t i = 0; i < cells.size(); i += 2) cells[i] = ' ', cells[i + 1] = 7;
  std::vector<std::uint8_t> pixels(640 * 200, 0);
  std::vector<std::int16_t> cellText(2000, -1);

  ScreenRenderer renderer(renderStyle);
  TerminalSize terminal{80, 25};
  VirtualTerminal vt(terminal.rows, terminal.columns);
  if (renderStyle.charset) vt.readLatin1();
  for (int frameCount = 0; in.more() && frameCount < 8; ++frameCount) {
    const std::uint8_t sizeChoice = in.next();
    if (sizeChoice & 0x80) {
      // Now and then another size: too small, exact, or larger.
      const TerminalSize next{40 + in.next() % 81, 15 + in.next() % 26};
      if (!(next == terminal)) {
        terminal = next;
        vt.resize(terminal.rows, terminal.columns);
        renderer.invalidate();
      }
    }
    DisplayFrame frame;
    frame.mode = graphics ? console::ScreenMode::graphics : console::ScreenMode::text;
    frame.width = graphics || (style & 0x10) == 0 ? 80 : 40;
    frame.cells = cells.data();
    frame.pixels = pixels.data();
    frame.cellText = cellText.data();
    const std::uint8_t cursor = in.next();
    frame.cursorVisible = (cursor & 0x80) != 0;
    frame.cursorRow = 1 + in.next() % 25;
    frame.cursorColumn = 1 + in.next() % frame.width;
    frame.cursorStartLine = cursor & 7;
    frame.cursorStopLine = 7;
    frame.border = sizeChoice & 0x0F;
    const bool blinkOn = (sizeChoice & 0x10) != 0;
    const int changes = in.next() % 64;
    for (int i = 0; i < changes && in.more(); ++i) {
      const int first = (in.next() << 8 | in.next()) % (frame.width * 25);
      const std::uint8_t code = in.next(), attribute = in.next(), run = in.next();
      // A run of cells alike, as the games' blank rows and bars are.
      const int count = run & 0x80 ? (run & 0x7F) + 1 : 1;
      for (int cell = first; cell < std::min(first + count, frame.width * 25); ++cell) {
        if (graphics) {
          // A cell's text, or a row of its pixels.
          if (attribute & 1) {
            cellText[static_cast<std::size_t>(cell)] = attribute & 2 ? code : -1;
          } else {
            const int x = (cell % 80) * 8, y = (cell / 80) * 8 + (attribute >> 5);
            for (int bit = 0; bit < 8; ++bit) pixels[static_cast<std::size_t>(y * 640 + x + bit)] = (code >> bit) & 1;
          }
        } else {
          cells[static_cast<std::size_t>(2 * cell)] = code;
          cells[static_cast<std::size_t>(2 * cell + 1)] = attribute;
        }
      }
    }
    const CellPicture picture =
        composePicture(frame, renderStyle.linuxConsole ? PixelStyle::halfBlocks : PixelStyle::braille);
    const std::string out = renderer.render(picture, blinkOn, terminal);
    if (renderStyle.charset) check(!hasC1Byte(out));
    vt.feed(out);
    if (terminal.columns >= 80 && terminal.rows >= 25) {
      checkShown(vt, picture, blinkOn, renderStyle.colours, renderStyle.charset.get());
    } else {
      check(vt.rowText(1).rfind("needs 80 x 25", 0) == 0);
    }
  }
  return 0;
}
