#include "platform/terminal/graphics_screen.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/ansi/cell_picture.hpp"
#include "platform/ansi/utf8_text.hpp"
#include "platform/local_clock.hpp"
#include "platform/picture_painter.hpp"

namespace console::platform::terminal {

namespace {

constexpr int gridColumns = 80, gridRows = 25, cellPixels = 8;
// Past this many kitty images on the screen, the whole picture is sent again as one.
constexpr std::size_t mostPlaced = 32;

bool inside(const CellRect& a, const CellRect& b) {
  return a.column >= b.column && a.row >= b.row && a.column + a.columns <= b.column + b.columns &&
         a.row + a.rows <= b.row + b.rows;
}

}  // namespace

GraphicsSupport supportFrom(const GraphicsAnswers& answers, int columns, int rows) {
  GraphicsSupport support;
  support.cell = {answers.cellWidth, answers.cellHeight};
  if ((support.cell.width <= 0 || support.cell.height <= 0) && columns > 0 && rows > 0) {
    support.cell = {answers.areaWidth / columns, answers.areaHeight / rows};
  }
  if (support.cell.width <= 0 || support.cell.height <= 0 || support.cell.width > 256 || support.cell.height > 256) {
    return {};
  }
  support.protocol = answers.kitty ? ImageProtocol::kitty
                                   : (answers.sixel ? ImageProtocol::sixel : ImageProtocol::none);
  // A sixel image larger than the terminal takes is not shown at all (xterm:
  // 1000 x 1000); rows 1-24 are the image on a terminal of 25 rows.
  const int imageRows = rows > gridRows ? gridRows : gridRows - 1;
  if (support.protocol == ImageProtocol::sixel && answers.sixelMaxWidth > 0 &&
      (gridColumns * support.cell.width > answers.sixelMaxWidth ||
       imageRows * support.cell.height > answers.sixelMaxHeight)) {
    return {};
  }
  return support;
}

GraphicsAnswers askTerminal(int inputFd, int outputFd, ReplyFilter& filter, Micros timeout,
                            const std::function<void(std::string_view)>& keys) {
  std::string_view query = graphicsQuery;
  while (!query.empty()) {
    const ssize_t n = ::write(outputFd, query.data(), query.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return filter.answers();
    query.remove_prefix(static_cast<std::size_t>(n));
  }
  filter.awaitAnswers(true);
  const Micros deadline = steadyMicros() + timeout;
  while (!filter.answers().attributesSeen) {
    const Micros left = deadline - steadyMicros();
    if (left <= 0) break;
    pollfd fd{inputFd, POLLIN, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>((left + 999) / 1000));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(fd.revents & POLLIN)) break;
    char buffer[1024];
    const ssize_t n = ::read(inputFd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    const std::string rest = filter.filter(std::string_view(buffer, static_cast<std::size_t>(n)), steadyMicros());
    if (!rest.empty()) keys(rest);
  }
  filter.awaitAnswers(false);
  GraphicsAnswers answers = filter.answers();
  // Terminals that keep their size reports to themselves (xterm by default)
  // still give the text area's pixels with the window size.
  winsize size{};
  if (answers.cellWidth <= 0 && answers.areaWidth <= 0 && ::ioctl(outputFd, TIOCGWINSZ, &size) == 0) {
    answers.areaWidth = size.ws_xpixel;
    answers.areaHeight = size.ws_ypixel;
  }
  return answers;
}

void GraphicsScreen::setFrame(const DisplayFrame& frame) {
  frame_ = frame;
  pixels_.assign(frame.pixels, frame.pixels ? frame.pixels + 640 * 200 : frame.pixels);
  cellText_.assign(frame.cellText, frame.cellText ? frame.cellText + gridColumns * gridRows : frame.cellText);
  frame_.pixels = pixels_.empty() ? nullptr : pixels_.data();
  frame_.cellText = cellText_.empty() ? nullptr : cellText_.data();
  frame_.cells = nullptr;
  cursorVisible_ = frame.cursorVisible;
}

std::string GraphicsScreen::render(bool blinkOn, int terminalRows) {
  if (terminalRows != terminalRows_) whole_ = true;
  terminalRows_ = terminalRows;
  // xterm scrolls the screen for a sixel band that starts on the terminal's
  // last row below its first band: on a terminal of 25 rows, sixel pictures
  // rows 1-24 and row 25 is shown in cells, as braille and text.
  const int imageRows = support_.protocol == ImageProtocol::sixel && terminalRows_ <= gridRows ? gridRows - 1
                                                                                               : gridRows;
  std::vector<std::uint32_t> picture = composePicture(frame_, blinkOn);
  std::string out;
  if (whole_ || !shown_ || placed_.size() >= mostPlaced) {
    // The cells under the image are cleared, and the terminal's cursor hidden:
    // the picture draws the console's own.
    out += leave();
    out += "\x1b[?25l\x1b[?7l\x1b[0;40m\x1b[H\x1b[2J";
    if (support_.protocol == ImageProtocol::sixel) out += "\x1b[?80l\x1b[?8452h";
    picture_ = std::move(picture);
    out += send(CellRect{0, 0, gridColumns, imageRows});
    lastRow_.fill(U' ');
    if (imageRows < gridRows) out += lastRowCells();
    whole_ = false;
    shown_ = true;
    return out;
  }
  // The cells whose 8 x 8 pixels changed, as one rectangle.
  int left = gridColumns, right = -1, top = gridRows, bottom = -1;
  for (int row = 0; row < imageRows; ++row) {
    for (int column = 0; column < gridColumns; ++column) {
      bool changed = false;
      for (int line = 0; line < cellPixels && !changed; ++line) {
        const std::size_t at = static_cast<std::size_t>(row * cellPixels + line) * 640 + column * cellPixels;
        changed = !std::equal(&picture[at], &picture[at] + cellPixels, &picture_[at]);
      }
      if (!changed) continue;
      left = std::min(left, column), right = std::max(right, column);
      top = std::min(top, row), bottom = std::max(bottom, row);
    }
  }
  std::swap(picture_, picture);
  if (right >= 0) out += send(CellRect{left, top, right - left + 1, bottom - top + 1}, &picture);
  if (imageRows < gridRows) out += lastRowCells();
  return out;
}

std::string GraphicsScreen::lastRowCells() {
  const ansi::CellPicture cells = ansi::composePicture(frame_, ansi::PixelStyle::braille);
  std::string out;
  for (int column = 1; column <= gridColumns; ++column) {
    const char32_t glyph = cells.at(gridRows, column).glyph;
    if (glyph == lastRow_[column - 1]) continue;
    // Each cell placed on its own, so that a glyph drawn wide moves nothing.
    if (out.empty()) out += "\x1b[0;97;40m";
    out += "\x1b[" + std::to_string(gridRows) + ";" + std::to_string(column) + "H";
    if (!charset_) {
      ansi::appendUtf8(out, glyph);
    } else if (const auto encoded = charset_->encode(glyph); encoded.lineDrawing) {
      out += std::string(ansi::lineDrawingOn) + encoded.byte + std::string(ansi::lineDrawingOff);
    } else {
      out += encoded.byte;
    }
    lastRow_[column - 1] = glyph;
  }
  return out;
}

std::string GraphicsScreen::send(CellRect part, const std::vector<std::uint32_t>* shown) {
  if (support_.protocol == ImageProtocol::sixel) return sixelImage(picture_, support_.cell, part, shown);
  const int id = nextId_++;
  std::string out = kittyImage(picture_, support_.cell, part, id);
  // Images the new one covers whole are deleted, so that they do not pile up.
  auto covered = [&](const Placed& p) { return inside(p.part, part); };
  for (const Placed& p : placed_) {
    if (covered(p)) out += "\x1b_Ga=d,d=I,i=" + std::to_string(p.id) + ",q=2\x1b\\";
  }
  placed_.erase(std::remove_if(placed_.begin(), placed_.end(), covered), placed_.end());
  placed_.push_back({id, part});
  return out;
}

std::string GraphicsScreen::handBack() const {
  if (support_.protocol == ImageProtocol::kitty) return "\x1b_Ga=d,d=A,q=2\x1b\\";
  return support_.protocol == ImageProtocol::sixel ? "\x1b[?8452l" : "";
}

std::string GraphicsScreen::leave() {
  std::string out;
  if (support_.protocol == ImageProtocol::kitty && (shown_ || !placed_.empty())) out += "\x1b_Ga=d,d=A,q=2\x1b\\";
  if (support_.protocol == ImageProtocol::sixel && shown_) out += "\x1b[?8452l\x1b[0m\x1b[H\x1b[2J";
  placed_.clear();
  shown_ = false;
  whole_ = true;
  return out;
}

}  // namespace console::platform::terminal
