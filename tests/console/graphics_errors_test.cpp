/*
 * Feeds wrong calls to the drawing functions and checks that the program ends with error 5, then
 * checks that angles at the very limit are still accepted. Each table row pairs a call with the
 * screen mode it has to start in. The test runs that call inside a headless console and afterwards
 * searches the screen of that mode for the message, since graphics text is kept apart from the
 * text rows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "graphics_test_support.hpp"

using console::Console;
using console::ScreenMode;

namespace {

struct BadDrawing {
  const char* name;
  bool inGraphics;
  std::function<void(Console&)> call;
};

class GraphicsFatalErrors : public ::testing::TestWithParam<BadDrawing> {};

// Rebuilds one text row from the surface's cell codes, 80 to a row with rows counted from 1, so
// row 2 starts at index 80. Codes of zero or below, such as the -1 of a cell that was drawn on,
// become blanks and keep the columns aligned.
std::string surfaceRow(testing_support::HeadlessConsole& h, int row) {
  std::string text;
  for (int c = 0; c < 80; ++c) {
    const std::int16_t code = console::consoleState(h.con).graphics.cellText[80 * (row - 1) + c];
    text += code > 0 ? static_cast<char>(code) : ' ';
  }
  return text;
}

TEST_P(GraphicsFatalErrors, EndTheProgramWithErrorFive) {
  testing_support::HeadlessConsole h;
  h.platform.after(testing_support::seconds(2)).type("k");
  // Stays false only if the bad call never returns to the lambda, which is how the test tells an
  // ended program from an ignored error.
  bool after = false;
  const int code = h.run([&](Console& c) {
    if (GetParam().inGraphics) c.setScreenMode(ScreenMode::graphics);
    GetParam().call(c);
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_NE(code, 0);
  std::string shown;
  if (GetParam().inGraphics) {
    shown = surfaceRow(h, 1) + surfaceRow(h, 2);  // the message was printed on the surface
  } else {
    shown = h.row(1) + h.row(2);
  }
  EXPECT_NE(shown.find("Error 05 occurred"), std::string::npos) << shown;
}

// About 6.2832, so the 6.3 and -6.3 in the table lie just outside the permitted angles.
constexpr double twoPi = 2 * std::numbers::pi;

INSTANTIATE_TEST_SUITE_P(
    Graphics, GraphicsFatalErrors,
    ::testing::Values(
        BadDrawing{"LineInTextMode", false, [](Console& c) { c.drawLine(0, 0, 10, 10); }},
        BadDrawing{"BoxInTextMode", false, [](Console& c) { c.drawBox(0, 0, 10, 10); }},
        BadDrawing{"CircleInTextMode", false, [](Console& c) { c.drawCircle(100, 100, 10); }},
        BadDrawing{"CircleColourBelowMinusOne", true, [](Console& c) { c.drawCircle(100, 100, 10, -2); }},
        BadDrawing{"NegativeRadius", true, [](Console& c) { c.drawCircle(100, 100, -1); }},
        BadDrawing{"StartAngleTooLarge", true, [](Console& c) { c.drawCircle(100, 100, 10, 1, 6.3, 1.0); }},
        BadDrawing{"EndAngleTooSmall", true, [](Console& c) { c.drawCircle(100, 100, 10, 1, 1.0, -6.3); }},
        BadDrawing{"SetColorInGraphics", true, [](Console& c) { c.setColor(7, 0); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Graphics, AnglesOfPlusAndMinusTwoPiAreAllowed) {
  graphics_testing::GraphicsConsole g;
  g.con.drawCircle(300, 100, 40, 1, 0.0, twoPi);
  EXPECT_EQ(g.con.pixel(340, 100), 1);
  EXPECT_EQ(g.con.pixel(260, 100), 1);
  // Drawing in colour 0 over the first circle shows that this call really drew: the pixel at 300 -
  // 40 = 260 goes from 1 back to 0. The angle check needs a little tolerance for this call to
  // pass.
  g.con.drawCircle(300, 100, 40, 0, -twoPi, static_cast<float>(twoPi));  // a float 2 pi is a touch above
  EXPECT_EQ(g.con.pixel(260, 100), 0);
}

}  // namespace
