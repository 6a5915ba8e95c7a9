// A console on the headless platform, with helpers to read its screen as text
// and to compare it with golden screens kept under tests/.
#pragma once

#include <functional>
#include <string>

#include "console/console.hpp"
#include "console_state.hpp"
#include "platform/headless/headless_platform.hpp"

namespace testing_support {

using console::platform::seconds;

struct HeadlessConsole {
  explicit HeadlessConsole(console::platform::Micros start = seconds(9 * 3600));

  console::Console con;
  console::platform::HeadlessPlatform& platform;  // owned by con

  // Runs a program flow on the console to its end; returns the exit code.
  int run(const std::function<void(console::Console&)>& program) { return con.run(program); }

  // Row r (1-25) as UTF-8, all columns of the current width, trailing blanks kept.
  std::string row(int r) const;
  // The whole screen, one line per row, trailing blanks removed.
  std::string screen() const;
  // Attribute of the cell at (row, column).
  int attribute(int row, int column) const;
};

// Compares text with the golden file TESTS_DIR/relativePath; with UPDATE_GOLDEN=1
// in the environment the file is written instead.
void expectGolden(const std::string& actual, const std::string& relativePath);

}  // namespace testing_support
