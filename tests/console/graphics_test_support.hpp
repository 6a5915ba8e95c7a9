// Helpers for the graphics surface tests: a console switched to the graphics
// mode, and the lit pixels of the surface as a set of points.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "support/headless_console.hpp"

namespace graphics_testing {

using Point = std::pair<int, int>;  // x, y

struct GraphicsConsole : testing_support::HeadlessConsole {
  GraphicsConsole() { con.setScreenMode(console::ScreenMode::graphics); }

  std::set<Point> lit() const {
    std::set<Point> points;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (con.pixel(x, y) == 1) points.insert({x, y});
      }
    }
    return points;
  }

  void clearPixels() { con.clearScreen(); }
};

struct Bounds {
  int left = 640, right = -1, top = 200, bottom = -1;
};

inline Bounds boundsOf(const std::set<Point>& points) {
  Bounds b;
  for (auto [x, y] : points) {
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.top = std::min(b.top, y);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}

}  // namespace graphics_testing
