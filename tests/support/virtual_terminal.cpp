/*
 * Feeds a program's bytes to libvterm and reads back cells, cursor, bells and the replies to keys
 * and mouse. In the two-column mode the bytes pass through feedWidened, which swaps symbol glyphs
 * for ideographs that libvterm draws wide, and cell() swaps them back, so the two must use the
 * same ranges. Rows and columns are 1-based outside and 0-based in libvterm. State carries over
 * from one feed to the next: an unfinished character, the autowrap mode and the reading of bytes
 * as Latin-1.
 */
#include "support/virtual_terminal.hpp"

#include "platform/ansi/glyph_width.hpp"
#include "platform/ansi/utf8_text.hpp"

namespace terminal_testing {

namespace {

using console::platform::ansi::widthIsCertain;

// libvterm draws CJK ideographs two columns wide: each symbol glyph is fed as
// one of them, and read back as itself.
constexpr char32_t wideStandIn = 0x4E00;
// A symbol keeps its distance from the start of the range: U+2665 is fed as U+4E00 + 0x665 =
// U+5465, and the last one, U+27BF, as U+55BF.
constexpr char32_t wideSymbolFirst = 0x2000;
constexpr char32_t wideSymbolLast = 0x27BF;

}  // namespace

VirtualTerminal::VirtualTerminal(int rows, int columns, SymbolWidth symbols)
    : vt_(vterm_new(rows, columns)), symbols_(symbols) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.settermprop = &VirtualTerminal::onTermProp;
  callbacks_.bell = &VirtualTerminal::onBell;
  // libvterm keeps both pointers, so this object must stay where it is. The callbacks are set
  // before the reset so that the properties it sets reach onTermProp.
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() { vterm_free(vt_); }

int VirtualTerminal::onTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<VirtualTerminal*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
  if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape_ = value->number;
  return 1;
}

int VirtualTerminal::onBell(void* user) {
  ++static_cast<VirtualTerminal*>(user)->bells_;
  return 1;
}

void VirtualTerminal::feed(std::string_view bytes) {
  if (latin1_) {
    std::string utf8;
    // A Latin-1 byte is its own code point: E9 becomes C3 A9. The cast keeps bytes from 80 up from
    // turning negative.
    for (const char byte : bytes) console::platform::ansi::appendUtf8(utf8, static_cast<unsigned char>(byte));
    vterm_input_write(vt_, utf8.data(), utf8.size());
    return;
  }
  if (symbols_ == SymbolWidth::two) {
    feedWidened(bytes);
  } else {
    vterm_input_write(vt_, bytes.data(), bytes.size());
  }
}

void VirtualTerminal::feedWidened(std::string_view bytes) {
  std::string text = partial_ + std::string(bytes);
  partial_.clear();
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The first byte gives the length; a stray continuation byte counts as one and passes through
    // unchanged.
    const std::size_t length = b < 0x80 ? 1 : (b >= 0xF0 ? 4 : (b >= 0xE0 ? 3 : (b >= 0xC0 ? 2 : 1)));
    if (i + length > text.size()) {
      // A sequence cut off by the end of the bytes, such as E2 99 without its A5, waits here and
      // is put in front of the next feed.
      partial_ = text.substr(i);
      break;
    }
    // The mask keeps the first byte's payload, and each further byte adds six bits: E2 99 A5 gives
    // 2, then 0x99, then 0x2665.
    char32_t c = length == 1 ? b : (b & (0x7F >> length));
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (length > 1 && c >= wideSymbolFirst && c <= wideSymbolLast && !widthIsCertain(c)) {
      // With autowrap off, terminals put a wide glyph that has no room left in
      // the last two columns instead (libvterm would wrap it all the same).
      vterm_input_write(vt_, out.data(), out.size());
      // What came before the glyph has just been written, so that cursorColumn() below tells where
      // the glyph will land.
      out.clear();
      // Only the bytes before this glyph count: a mode change later in the same feed must not
      // affect it.
      noteAutowrap(text.substr(0, i));
      int rows = 0, columns = 0;
      vterm_get_size(vt_, &rows, &columns);
      // With 80 columns and the cursor at 80, one step left lets the glyph fill columns 79 and 80.
      if (!autowrap_ && cursorColumn() == columns) out += "\x1b[D";
      console::platform::ansi::appendUtf8(out, wideStandIn + (c - wideSymbolFirst));
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  vterm_input_write(vt_, out.data(), out.size());
  noteAutowrap(text);
}

void VirtualTerminal::noteAutowrap(std::string_view bytes) {
  // The last switch in the bytes wins; with neither present the mode stays as it was.
  const std::size_t off = bytes.rfind("\x1b[?7l"), on = bytes.rfind("\x1b[?7h");
  if (off != std::string_view::npos && (on == std::string_view::npos || off > on)) autowrap_ = false;
  if (on != std::string_view::npos && (off == std::string_view::npos || on > off)) autowrap_ = true;
}

void VirtualTerminal::resize(int rows, int columns) { vterm_set_size(vt_, rows, columns); }

SeenCell VirtualTerminal::cell(int row, int column) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
  SeenCell seen;
  seen.glyph = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
  // Undoes the swap made in feedWidened; in this mode U+4E00 to U+55BF always read back as
  // symbols.
  if (symbols_ == SymbolWidth::two && seen.glyph >= wideStandIn &&
      seen.glyph <= wideStandIn + (wideSymbolLast - wideSymbolFirst)) {
    seen.glyph = wideSymbolFirst + (seen.glyph - wideStandIn);
  }
  seen.width = c.width;
  seen.bold = c.attrs.bold != 0;
  if (VTERM_COLOR_IS_INDEXED(&c.fg)) seen.foreground = c.fg.indexed.idx;
  // The default colour can itself be held as RGB, so it is ruled out to leave red, green and blue
  // at -1.
  if (VTERM_COLOR_IS_RGB(&c.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&c.fg)) {
    seen.red = c.fg.rgb.red, seen.green = c.fg.rgb.green, seen.blue = c.fg.rgb.blue;
  }
  if (VTERM_COLOR_IS_INDEXED(&c.bg)) seen.background = c.bg.indexed.idx;
  if (VTERM_COLOR_IS_RGB(&c.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&c.bg)) {
    seen.backRed = c.bg.rgb.red, seen.backGreen = c.bg.rgb.green, seen.backBlue = c.bg.rgb.blue;
  }
  return seen;
}

std::string VirtualTerminal::rowText(int row) const {
  int rows = 0, columns = 0;
  vterm_get_size(vt_, &rows, &columns);
  std::string text;
  for (int column = 1; column <= columns; ++column) {
    console::platform::ansi::appendUtf8(text, cell(row, column).glyph);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int VirtualTerminal::cursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int VirtualTerminal::cursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

std::string VirtualTerminal::takeOutput() {
  std::string out;
  // Reads until the queue is empty, so that a later call doesn't return these bytes again. Replies
  // queued by an earlier feed come out first.
  char buffer[256];
  while (const std::size_t n = vterm_output_read(vt_, buffer, sizeof buffer)) out.append(buffer, n);
  return out;
}

std::string VirtualTerminal::key(VTermKey key, int modifiers) {
  vterm_keyboard_key(vt_, key, static_cast<VTermModifier>(modifiers));
  return takeOutput();
}

std::string VirtualTerminal::character(char32_t c, int modifiers) {
  vterm_keyboard_unichar(vt_, c, static_cast<VTermModifier>(modifiers));
  return takeOutput();
}

std::string VirtualTerminal::mouseMove(int row, int column) {
  vterm_mouse_move(vt_, row - 1, column - 1, VTERM_MOD_NONE);
  return takeOutput();
}

std::string VirtualTerminal::mouseButton(int row, int column, int button, bool pressed) {
  // The button call carries no position, so the pointer is moved first; if motion is reported too,
  // that report precedes the button's.
  vterm_mouse_move(vt_, row - 1, column - 1, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, button, pressed, VTERM_MOD_NONE);
  return takeOutput();
}

}  // namespace terminal_testing
