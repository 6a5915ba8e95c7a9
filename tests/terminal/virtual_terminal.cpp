/*
 * Feeds a program's terminal output to libvterm and reads back what a user would see: glyphs,
 * colours, cursor and bell count. In the other direction, keys and mouse actions go through
 * libvterm, which encodes them for the modes the fed bytes have set, and come back as the bytes a
 * terminal would send. Rows and columns count from 1 here and from 0 in libvterm, so they are
 * shifted at each crossing. Both directions share one vterm: its replies to fed queries wait in
 * the same output buffer as the key bytes.
 */
#include "virtual_terminal.hpp"

#include "platform/terminal/utf8_text.hpp"

namespace terminal_testing {

VirtualTerminal::VirtualTerminal(int rows, int columns) : vt_(vterm_new(rows, columns)) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.settermprop = &VirtualTerminal::onTermProp;
  callbacks_.bell = &VirtualTerminal::onBell;
  // libvterm keeps the pointer to callbacks_, not a copy, so the table has to live as long as the
  // terminal. Setting it before the reset lets the reset report the initial cursor properties.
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

void VirtualTerminal::feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

void VirtualTerminal::resize(int rows, int columns) { vterm_set_size(vt_, rows, columns); }

SeenCell VirtualTerminal::cell(int row, int column) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
  SeenCell seen;
  // libvterm marks a cell never written with character 0; it reads as a blank here.
  seen.glyph = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
  seen.bold = c.attrs.bold != 0;
  if (VTERM_COLOR_IS_INDEXED(&c.fg)) seen.foreground = c.fg.indexed.idx;
  // A default colour leaves the SeenCell fields as they were initialised, so a test can tell it
  // from the same colour set explicitly.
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
    console::platform::terminal::appendUtf8(text, cell(row, column).glyph);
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

// Empties libvterm's output buffer: 600 waiting bytes come as 256, 256 and 88, and a read of 0
// ends the loop.
std::string VirtualTerminal::takeOutput() {
  std::string out;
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
  // The button call carries no position and reports the last one moved to. With motion tracking
  // on, the move's own report comes first in the result.
  vterm_mouse_move(vt_, row - 1, column - 1, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, button, pressed, VTERM_MOD_NONE);
  return takeOutput();
}

}  // namespace terminal_testing
