/*
 * Checks which pixels lines, boxes and circles light on the 640 by 200 surface, and in which
 * colour. Each test draws on a fresh graphics console, then either collects the lit pixels as a
 * set of points or probes single pixels. Because the set holds each point once, its size counts
 * distinct pixels, however often a pixel was drawn. Tests that draw several pictures clear the
 * surface in between, as lit pixels would otherwise add up.
 */
#include <gtest/gtest.h>

#include "support/case_names.hpp"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "graphics_test_support.hpp"

using graphics_testing::boundsOf;
using graphics_testing::GraphicsConsole;
using graphics_testing::Point;

namespace {

struct LineCase {
  int x1, y1, x2, y2;
};

class DigitalLines : public ::testing::TestWithParam<LineCase> {};

// One pixel per step along the longer axis, the other coordinate within half a
// pixel of the exact line, both ends included.
TEST_P(DigitalLines, FollowTheExactLineOnePixelPerStep) {
  const LineCase l = GetParam();
  GraphicsConsole g;
  g.con.drawLine(l.x1, l.y1, l.x2, l.y2, 1);
  const auto points = g.lit();
  const int dx = l.x2 - l.x1;
  const int dy = l.y2 - l.y1;
  // The longer axis sets the pixel count: from 0,0 to 4,2 there are 4 steps and so 5 pixels. A
  // line from a point to itself has 0 steps and 1 pixel.
  const int steps = std::max(std::abs(dx), std::abs(dy));
  ASSERT_EQ(points.size(), static_cast<std::size_t>(steps + 1));
  EXPECT_TRUE(points.count({l.x1, l.y1}));
  EXPECT_TRUE(points.count({l.x2, l.y2}));
  for (auto [x, y] : points) {
    // A single point has dx and dy of 0, and the division below would have no meaningful result.
    if (steps == 0) continue;
    if (std::abs(dx) >= std::abs(dy)) {
      // The cast keeps the division from dropping the fraction. For 0,0 to 4,2 the exact y at x 1
      // is 0.5, so y 0 and y 1 both pass; the test leaves the choice at a tie open.
      const double exact = l.y1 + static_cast<double>(dy) * (x - l.x1) / dx;
      EXPECT_LE(std::fabs(y - exact), 0.5) << x << "," << y;
    } else {
      const double exact = l.x1 + static_cast<double>(dx) * (y - l.y1) / dy;
      EXPECT_LE(std::fabs(x - exact), 0.5) << x << "," << y;
    }
  }
}

// The cases cover flat and steep lines, one line drawn in both directions, edge to edge, a single
// point and both diagonals.
INSTANTIATE_TEST_SUITE_P(Graphics, DigitalLines,
                         ::testing::Values(LineCase{0, 0, 4, 2}, LineCase{10, 10, 50, 23}, LineCase{50, 23, 10, 10},
                                           LineCase{300, 20, 290, 180}, LineCase{5, 199, 639, 0},
                                           LineCase{100, 100, 100, 100}, LineCase{20, 30, 60, 70},
                                           LineCase{60, 30, 20, 70}),
                         testing_support::namedCases([](const LineCase& c) {
                           return "from_" + std::to_string(c.x1) + "_" + std::to_string(c.y1) + "_to_" +
                                  std::to_string(c.x2) + "_" + std::to_string(c.y2);
                         }));

TEST(Graphics, VerticalLineOfTheTableHas124Pixels) {
  GraphicsConsole g;
  g.con.drawLine(600, 13, 600, 136);
  const auto points = g.lit();
  // Both ends count: 136 - 13 + 1 = 124.
  EXPECT_EQ(points.size(), 124u);
  const auto b = boundsOf(points);
  EXPECT_EQ(b.left, 600);
  EXPECT_EQ(b.right, 600);
  EXPECT_EQ(b.top, 13);
  EXPECT_EQ(b.bottom, 136);
}

TEST(Graphics, LinesAreCutOffAtTheEdges) {
  GraphicsConsole g;
  g.con.drawLine(-10, 5, 10, 5);
  EXPECT_EQ(g.lit().size(), 11u);  // x 0 to 10
  g.clearPixels();
  g.con.drawLine(-5, -5, 5, 5);
  const auto diagonal = g.lit();
  EXPECT_EQ(diagonal.size(), 6u);
  EXPECT_TRUE(diagonal.count({0, 0}));
  EXPECT_TRUE(diagonal.count({5, 5}));
  g.clearPixels();
  g.con.drawLine(630, 195, 700, 260);  // leaves at the bottom right corner
  for (auto [x, y] : g.lit()) {
    EXPECT_GE(x, 630);
    EXPECT_GE(y, 195);
  }
  // At y 199 the exact x is 630 + 70 * 4 / 65, about 634.3, so the last visible pixel may be
  // either neighbour.
  EXPECT_TRUE(g.con.pixel(634, 199) == 1 || g.con.pixel(635, 199) == 1);
  g.clearPixels();
  g.con.drawLine(-50, -50, -1, 300);  // wholly outside
  g.con.drawLine(640, 0, 900, 199);
  EXPECT_TRUE(g.lit().empty());
}

TEST(Graphics, FarAwayEndPointsStillDrawTheVisiblePart) {
  GraphicsConsole g;
  // The distance between these ends does not fit an int, so the line code has to work it out in a
  // wider type. Every one of the 640 columns must still be lit.
  g.con.drawLine(INT_MIN, 100, INT_MAX, 100);
  EXPECT_EQ(g.lit().size(), 640u);
  g.clearPixels();
  g.con.drawLine(320, INT_MIN, 320, INT_MAX);
  EXPECT_EQ(g.lit().size(), 200u);
}

TEST(Graphics, BoxIsItsFourSidesAndLeavesTheInside) {
  GraphicsConsole g;
  g.con.drawLine(12, 12, 18, 12);  // already inside the box
  g.con.drawBox(20, 15, 10, 10);   // corners in any order
  const auto points = g.lit();
  // The box spans x 10 to 20 and y 10 to 15: two rows of 11, two sides of 4 between them, and the
  // 7 pixels of the earlier line, 37 in all. A filled or cleared inside would change the sum.
  EXPECT_EQ(points.size(), 2u * 11 + 2u * 4 + 7);
  EXPECT_EQ(g.con.pixel(15, 12), 1);
  EXPECT_EQ(g.con.pixel(15, 11), 0);
  EXPECT_EQ(g.con.pixel(10, 10), 1);
  EXPECT_EQ(g.con.pixel(20, 15), 1);
  EXPECT_EQ(g.con.pixel(21, 15), 0);
}

struct ColourCase {
  int colour;
  int expected;
};

class DrawingColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(DrawingColours, ZeroErasesEverythingElseDrawsWhite) {
  GraphicsConsole g;
  g.con.drawLine(0, 50, 639, 50, 1);
  // Drawn over a white line so that colour 0 has something to erase. The box and circle below go
  // on blank ground, where colour 0 simply leaves the pixels at 0.
  g.con.drawLine(100, 50, 200, 50, GetParam().colour);
  EXPECT_EQ(g.con.pixel(150, 50), GetParam().expected);
  EXPECT_EQ(g.con.pixel(99, 50), 1);
  g.con.drawBox(300, 40, 310, 60, GetParam().colour);
  EXPECT_EQ(g.con.pixel(305, 40), GetParam().expected);
  g.con.drawCircle(500, 100, 20, GetParam().colour);
  EXPECT_EQ(g.con.pixel(520, 100), GetParam().expected);
}

// The surface holds only 0 and 1, so 3 and 255 end up as 1. Colour -1 also draws white and is the
// lowest that a circle takes; -2 is an error.
INSTANTIATE_TEST_SUITE_P(
    Graphics, DrawingColours,
    ::testing::Values(ColourCase{0, 0}, ColourCase{1, 1}, ColourCase{-1, 1}, ColourCase{3, 1}, ColourCase{255, 1}),
    testing_support::namedCases([](const ColourCase& c) { return "colour_" + std::to_string(c.colour); }));

TEST(Graphics, OmittedColourIsWhite) {
  GraphicsConsole g;
  g.con.drawLine(1, 1, 5, 1);
  g.con.drawBox(10, 10, 12, 12);
  g.con.drawCircle(100, 100, 10);
  EXPECT_EQ(g.con.pixel(3, 1), 1);
  EXPECT_EQ(g.con.pixel(11, 10), 1);
  EXPECT_EQ(g.con.pixel(110, 100), 1);
}

// The -1 keeps a position off the surface distinct from a dark pixel, which reads 0. The last
// valid position is 639,199.
TEST(Graphics, PixelsOffTheSurfaceReadAsMinusOne) {
  GraphicsConsole g;
  EXPECT_EQ(g.con.pixel(-1, 0), -1);
  EXPECT_EQ(g.con.pixel(640, 0), -1);
  EXPECT_EQ(g.con.pixel(0, 200), -1);
  EXPECT_EQ(g.con.pixel(639, 199), 0);
}

}  // namespace
