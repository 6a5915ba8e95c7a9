// Circles and arcs on the graphics surface: the midpoint method over one eighth
// of the circle, squeezed vertically by the screen's aspect, arcs chosen by the
// angle of each point, and radius lines at negatively given ends.
#include <cmath>
#include <numbers>

#include "console_state.hpp"

namespace console {

namespace {

constexpr double fullTurn = 2.0 * std::numbers::pi;
// Angles are checked against 2 pi with room for a single-precision 2 pi.
constexpr double angleSlack = 1e-6;
// Radii beyond a 16-bit integer would only draw off the surface for a long time.
constexpr float largestRadius = 32767.0f;

// A vertical distance on the screen for a horizontal one: 107/256, rounded.
long long squeezed(long long v) { return (107 * v + 128) / 256; }

// An angle brought into [0, 2 pi).
double normalised(double angle) {
  double a = std::fmod(angle, fullTurn);
  if (a < 0) a += fullTurn;
  return a >= fullTurn ? 0.0 : a;
}

struct Arc {
  double start;
  double end;
  bool endsAtFullTurn;  // an end of 2 pi reaches angle 0 as well

  bool holds(double angle) const {
    if (start <= end) {
      return (angle >= start && angle <= end) || (endsAtFullTurn && angle == 0.0);
    }
    return angle >= start || angle <= end;  // the arc runs through angle 0
  }
};

}  // namespace

void Console::drawCircle(int cx, int cy, float radius, int colour, std::optional<double> startAngle,
                         std::optional<double> endAngle) {
  noteWork(*s_);
  ConsoleState& s = *s_;
  const auto badAngle = [](const std::optional<double>& a) { return a && !(std::fabs(*a) <= fullTurn + angleSlack); };
  if (s.screen.mode != ScreenMode::graphics || colour < -1 || !(radius >= 0.0f) || radius > largestRadius ||
      badAngle(startAngle) || badAngle(endAngle)) {
    fatalError(5, "drawCircle");
  }
  const std::uint8_t c = drawingColour(colour);
  const long long r = std::llrint(radius);  // halves to even
  const long long cxl = cx;
  const long long cyl = cy;

  // With one angle given, the other end is at 0 (start) or 2 pi (end).
  const bool whole = !startAngle && !endAngle;
  const double start = startAngle.value_or(0.0);
  const double end = endAngle.value_or(fullTurn);
  Arc arc{normalised(std::fabs(start)), normalised(std::fabs(end)), false};
  if (std::fabs(end) >= fullTurn - angleSlack) {
    arc.end = fullTurn;
    arc.endsAtFullTurn = true;
  }

  // One generated point (dx, dy) on the unsqueezed circle, y pointing up.
  const auto point = [&](long long dx, long long dy) {
    if (!whole) {
      const double angle =
          dx == 0 && dy == 0 ? 0.0 : normalised(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
      if (!arc.holds(angle)) return;
    }
    const long long sy = dy >= 0 ? squeezed(dy) : -squeezed(-dy);
    plotPixel(s.graphics, cxl + dx, cyl - sy, c);
  };

  long long x = 0;
  long long y = r;
  long long d = 1 - r;
  for (;;) {
    point(x, y);
    point(-x, y);
    point(x, -y);
    point(-x, -y);
    point(y, x);
    point(-y, x);
    point(y, -x);
    point(-y, -x);
    if (x >= y) break;
    if (d >= 0) {
      d += 2 * x - 2 * y + 5;
      --y;
    } else {
      d += 2 * x + 3;
    }
    ++x;
  }

  // A negative angle closes its end of the arc with a line to the centre.
  const auto radiusLine = [&](double angle) {
    const double ex = std::round(static_cast<double>(r) * std::cos(angle));
    const double ey = std::round(static_cast<double>(r) * std::sin(angle) * 107.0 / 256.0);
    drawDigitalLine(s.graphics, cx, cy, static_cast<int>(cxl + static_cast<long long>(ex)),
                    static_cast<int>(cyl - static_cast<long long>(ey)), c);
  };
  if (startAngle && *startAngle < 0) radiusLine(std::fabs(*startAngle));
  if (endAngle && *endAngle < 0) radiusLine(std::fabs(*endAngle));
}

}  // namespace console
