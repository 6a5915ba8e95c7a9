#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <string>

#include "graphics_test_support.hpp"

using graphics_testing::boundsOf;
using graphics_testing::GraphicsConsole;
using graphics_testing::Point;

namespace {

// The pixels of colour 0 reachable from a start through left, right, up and
// down steps; a drawn outline (8-connected) stops it.
std::set<Point> blankRegion(const GraphicsConsole& g, Point start) {
  std::set<Point> seen{start};
  std::deque<Point> todo{start};
  while (!todo.empty()) {
    auto [x, y] = todo.front();
    todo.pop_front();
    for (auto [nx, ny] : {Point{x + 1, y}, Point{x - 1, y}, Point{x, y + 1}, Point{x, y - 1}}) {
      if (g.con.pixel(nx, ny) == 0 && seen.insert({nx, ny}).second) todo.push_back({nx, ny});
    }
  }
  return seen;
}

TEST(Graphics, EllipseOfRadius100Is201WideAnd85High) {
  GraphicsConsole g;
  g.con.drawCircle(150, 75, 100, 1);
  const auto b = boundsOf(g.lit());
  EXPECT_EQ(b.left, 50);
  EXPECT_EQ(b.right, 250);
  EXPECT_EQ(b.top, 33);
  EXPECT_EQ(b.bottom, 117);
  EXPECT_EQ(g.con.pixel(150, 75), 0);  // no radius lines, no fill
  // closed all round: the inside does not reach the edge of the surface
  const auto inside = blankRegion(g, {150, 75});
  EXPECT_FALSE(inside.count({0, 0}));
  EXPECT_GT(inside.size(), 12000u);  // pi x 100 x 42 is about 13200
}

TEST(Graphics, RadiusIsRoundedHalvesToEven) {
  GraphicsConsole g;
  g.con.drawCircle(300, 100, 10.5f);  // 10
  EXPECT_EQ(boundsOf(g.lit()).right, 310);
  g.clearPixels();
  g.con.drawCircle(300, 100, 11.5f);  // 12
  EXPECT_EQ(boundsOf(g.lit()).right, 312);
  g.clearPixels();
  g.con.drawCircle(300, 100, 0);  // a single point
  EXPECT_EQ(g.lit(), (std::set<Point>{{300, 100}}));
}

TEST(Graphics, LeftArcOfTheTable) {
  GraphicsConsole g;
  g.con.drawCircle(150, 75, 150, 1, 1.7, 4.5);
  const auto points = g.lit();
  const auto b = boundsOf(points);
  EXPECT_EQ(b.left, 0);
  EXPECT_TRUE(points.count({0, 75}));
  EXPECT_NEAR(b.top, 13, 1);  // vertical radius 63: the arc stops short of the top and bottom
  EXPECT_NEAR(b.bottom, 137, 1);
  EXPECT_NEAR(b.right, 131, 1);
  // the upper end lies near (131, 13), the lower near (118, 137)
  const auto near = [&](int x, int y) {
    for (int dx = -2; dx <= 2; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (points.count({x + dx, y + dy})) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(near(131, 13));
  EXPECT_TRUE(near(118, 137));
  EXPECT_FALSE(near(150, 12));         // the top of the whole ellipse is not drawn
  EXPECT_FALSE(near(300, 75));         // nor its right side
  EXPECT_EQ(g.con.pixel(150, 75), 0);  // and no radius lines
  for (auto [x, y] : points) EXPECT_LE(x, 132) << x << "," << y;
}

TEST(Graphics, NegativeAnglesGiveAnOutlinedSlice) {
  GraphicsConsole g;
  g.con.drawCircle(150, 75, 100, 1, -0.1, -0.5);
  const auto points = g.lit();
  EXPECT_TRUE(points.count({150, 75}));  // both lines start at the centre
  // the arc runs from angle 0.1 to 0.5 only
  const auto b = boundsOf(points);
  EXPECT_EQ(b.left, 150);
  EXPECT_NEAR(b.top, 75 - std::lround(42 * std::sin(0.5)), 1);
  EXPECT_EQ(b.bottom, 75);
  EXPECT_NEAR(boundsOf(points).right, 150 + std::lround(100 * std::cos(0.1)), 1);
  // closed: the inside of the slice is a small region that does not leak out
  const Point inside{150 + static_cast<int>(std::lround(60 * std::cos(0.3))),
                     75 - static_cast<int>(std::lround(60 * std::sin(0.3) * 107 / 256))};
  ASSERT_EQ(g.con.pixel(inside.first, inside.second), 0);
  const auto region = blankRegion(g, inside);
  EXPECT_FALSE(region.count({0, 0}));
  EXPECT_GT(region.size(), 100u);
  EXPECT_LT(region.size(), 2000u);
}

TEST(Graphics, ArcThroughAngleZeroWhenStartIsAboveEnd) {
  GraphicsConsole g;
  g.con.drawCircle(300, 100, 50, 1, 5.5, 0.5);
  EXPECT_EQ(g.con.pixel(350, 100), 1);  // angle 0
  EXPECT_EQ(g.con.pixel(250, 100), 0);  // angle pi
  EXPECT_EQ(g.con.pixel(300, 100), 0);
}

TEST(Graphics, RedrawingInColourZeroErasesCompletely) {
  GraphicsConsole g;
  g.con.drawCircle(150, 75, 100, 1);
  const auto ellipse = g.lit();
  g.clearPixels();
  g.con.drawLine(0, 75, 639, 75);
  g.con.drawBox(100, 20, 200, 130);
  g.con.drawCircle(150, 75, 100, 1);
  g.con.drawCircle(150, 75, 100, 0);
  const auto after = g.lit();
  for (const Point& p : ellipse) EXPECT_FALSE(after.count(p)) << p.first << "," << p.second;
  EXPECT_EQ(g.con.pixel(10, 75), 1);  // the other figures keep the rest of their pixels
  EXPECT_EQ(g.con.pixel(150, 130), 1);
  EXPECT_EQ(g.con.pixel(50, 75), 0);  // where the line crossed the ellipse
}

// The points of a circle or arc as a geometric property, not by stepping the
// midpoint method again: in each column x of the octant from the top (x from
// 0 until x reaches y), the point is the whole y nearest the true circle,
// sqrt(r^2 - x^2) (in whole numbers: y^2 - y < r^2 - x^2 <= y^2 + y, as no
// square lies half way); the other seven octants mirror it; a point's angle
// is taken before the squeeze.
int nearestY(int r, int x) {
  const long n = static_cast<long>(r) * r - static_cast<long>(x) * x;
  int y = 0;
  while (static_cast<long>(y) * y + y < n) ++y;
  return y;
}

std::set<Point> nearestCirclePoints(int cx, int cy, int r, bool arc, double start, double end) {
  const auto primed = [](int v) { return (107 * v + 128) / 256; };
  const auto onArc = [&](int dx, int dy) {
    if (!arc) return true;
    double a = dx == 0 && dy == 0 ? 0.0 : std::atan2(dy, dx);
    if (a < 0) a += 2 * std::numbers::pi;
    return start <= end ? a >= start && a <= end : a >= start || a <= end;
  };
  std::set<Point> points;
  const auto add = [&](int dx, int dy) {
    if (!onArc(dx, dy)) return;
    const int x = cx + dx;
    const int y = cy - (dy >= 0 ? primed(dy) : -primed(-dy));
    if (x >= 0 && x < 640 && y >= 0 && y < 200) points.insert({x, y});
  };
  for (int x = 0;; ++x) {
    const int y = nearestY(r, x);
    for (auto [dx, dy] : {Point{x, y}, Point{-x, y}, Point{x, -y}, Point{-x, -y}, Point{y, x}, Point{-y, x},
                          Point{y, -x}, Point{-y, -x}}) {
      add(dx, dy);
    }
    if (x >= y) break;
  }
  return points;
}

struct CircleCase {
  const char* name;
  int cx, cy, r;
  bool arc;
  double start, end;
};

class MidpointCircles : public ::testing::TestWithParam<CircleCase> {};

TEST_P(MidpointCircles, DrawExactlyTheMidpointPoints) {
  const CircleCase& c = GetParam();
  GraphicsConsole g;
  if (c.arc) {
    g.con.drawCircle(c.cx, c.cy, static_cast<float>(c.r), 1, c.start, c.end);
  } else {
    g.con.drawCircle(c.cx, c.cy, static_cast<float>(c.r), 1);
  }
  EXPECT_EQ(g.lit(), nearestCirclePoints(c.cx, c.cy, c.r, c.arc, c.start, c.end));
}

INSTANTIATE_TEST_SUITE_P(
    Graphics, MidpointCircles,
    ::testing::Values(
        CircleCase{"Radius1", 320, 100, 1, false, 0, 0}, CircleCase{"Radius2", 320, 100, 2, false, 0, 0},
        CircleCase{"Radius3", 320, 100, 3, false, 0, 0}, CircleCase{"Hub", 150, 75, 5, false, 0, 0},
        CircleCase{"Radius42", 320, 100, 42, false, 0, 0}, CircleCase{"InnerRim", 150, 75, 90, false, 0, 0},
        CircleCase{"OuterRim", 150, 75, 100, false, 0, 0},
        // 107 x 128 + 128 is a multiple of 256: the squeeze rounds a half up
        CircleCase{"Radius130", 320, 100, 130, false, 0, 0}, CircleCase{"TableEnd", 150, 75, 150, true, 1.7, 4.5},
        CircleCase{"Slice", 150, 75, 100, true, 0.1, 0.5}, CircleCase{"ThroughZero", 320, 100, 63, true, 5.5, 0.5},
        // ends on a generated point: the top of the circle belongs to the arc
        CircleCase{"FromTheTop", 320, 100, 40, true, std::numbers::pi / 2, 3.0},
        CircleCase{"ToTheTop", 320, 100, 40, true, 1.0, std::numbers::pi / 2}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Graphics, CirclesAreClippedAtTheEdges) {
  GraphicsConsole g;
  g.con.drawCircle(0, 0, 50);
  const auto points = g.lit();
  EXPECT_TRUE(points.count({50, 0}));
  EXPECT_TRUE(points.count({0, 21}));
  const auto b = boundsOf(points);
  EXPECT_EQ(b.right, 50);
  EXPECT_EQ(b.bottom, 21);
}

}  // namespace
