// Lines, boxes and pixel reads on the graphics surface.
#include <algorithm>
#include <cstdlib>

#include "console_state.hpp"

namespace console {

namespace {

// a / b rounded to the nearest whole number, halves away from zero; b > 0.
long long roundedQuotient(long long a, long long b) {
  return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
}

void requireGraphics(Console& con, const ConsoleState& s, const char* where) {
  if (s.screen.mode != ScreenMode::graphics) con.fatalError(5, where);
}

}  // namespace

void drawDigitalLine(GraphicsState& g, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const long long steps = alongX ? std::llabs(dx) : std::llabs(dy);
  if (steps == 0) {
    plotPixel(g, x1, y1, colour);
    return;
  }
  const long long major0 = alongX ? x1 : y1;
  const long long minor0 = alongX ? y1 : x1;
  const long long minorDelta = alongX ? dy : dx;
  const long long direction = (alongX ? dx : dy) > 0 ? 1 : -1;
  const long long limit = alongX ? surfaceWidth : surfaceHeight;

  // Only the steps whose major coordinate lies on the surface can show, so a
  // line with far-away end points costs no more than one across the screen.
  long long first = 0;
  long long last = steps;
  if (direction > 0) {
    first = std::max(first, -major0);
    last = std::min(last, limit - 1 - major0);
  } else {
    first = std::max(first, major0 - (limit - 1));
    last = std::min(last, major0);
  }
  for (long long i = first; i <= last; ++i) {
    const long long major = major0 + direction * i;
    const long long minor = minor0 + roundedQuotient(i * minorDelta, steps);
    if (alongX) {
      plotPixel(g, major, minor, colour);
    } else {
      plotPixel(g, minor, major, colour);
    }
  }
}

void Console::drawLine(int x1, int y1, int x2, int y2, int colour) {
  noteWork(*s_);
  requireGraphics(*this, *s_, "drawLine");
  drawDigitalLine(s_->graphics, x1, y1, x2, y2, drawingColour(colour));
}

void Console::drawBox(int x1, int y1, int x2, int y2, int colour) {
  noteWork(*s_);
  requireGraphics(*this, *s_, "drawBox");
  const std::uint8_t c = drawingColour(colour);
  drawDigitalLine(s_->graphics, x1, y1, x2, y1, c);
  drawDigitalLine(s_->graphics, x1, y2, x2, y2, c);
  drawDigitalLine(s_->graphics, x1, y1, x1, y2, c);
  drawDigitalLine(s_->graphics, x2, y1, x2, y2, c);
}

int Console::pixel(int x, int y) const {
  if (x < 0 || x >= surfaceWidth || y < 0 || y >= surfaceHeight) return -1;
  return s_->graphics.pixels[y * surfaceWidth + x];
}

}  // namespace console
