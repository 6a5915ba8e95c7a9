/*
 * Sets up a console on a headless platform, turns its screen into UTF-8 text, and compares such
 * text with golden files.
 */
#include "support/headless_console.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

HeadlessConsole::HeadlessConsole(console::platform::Micros start)
    : con(std::make_unique<console::platform::HeadlessPlatform>(start)),
      platform(static_cast<console::platform::HeadlessPlatform&>(*console::consoleState(con).platform)) {}

std::string HeadlessConsole::row(int r) const {
  std::string codes;
  const int w = con.width();
  for (int c = 1; c <= w; ++c) codes += static_cast<char>(con.screenCell(r, c).code);
  // One code can become several bytes, so a position in the result is not a screen column.
  return console::utf8FromCp437(codes);
}

std::string HeadlessConsole::screen() const {
  std::string out;
  for (int r = 1; r <= 25; ++r) {
    std::string line = row(r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

int HeadlessConsole::attribute(int r, int c) const { return con.screenCell(r, c).attribute; }

void expectGolden(const std::string& actual, const std::string& relativePath) {
  const std::string path = std::string(TESTS_DIR) + "/" + relativePath;
  // Only the exact value "1" rewrites the file, and then nothing is compared.
  if (const char* update = std::getenv("UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  // Binary mode here and in the update keeps line ends as they are, so the comparison is byte for
  // byte.
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden file " << path << " (run with UPDATE_GOLDEN=1 to create it)";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "screen differs from " << path;
}

}  // namespace testing_support
