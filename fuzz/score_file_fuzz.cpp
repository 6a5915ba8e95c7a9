// Fuzz target for the maze chase game's score file: any file of up to 400
// bytes reads as ten entries of 20-character names and finite scores and the
// table shows on the screen; once written again (damaged records as empty
// entries) it is ten whole records that read back the same, with nothing to report.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.hpp"
#include "mazechase/score_file.hpp"
#include "mazechase/top_ten.hpp"
#include "platform/headless/headless_platform.hpp"
#include "support/temp_folder.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// Removed when the fuzzer ends.
const std::filesystem::path& directory() {
  static const testing_support::TempFolder dir("score-fuzz");
  return dir.path();
}

void checkTable(const mazechase::TopTen& table) {
  for (int k = 1; k <= 10; ++k) {
    const mazechase::ScoreEntry& e = table.entry(k);
    check(std::isfinite(e.score));
    check(e.name.size() == mazechase::nameLength);
  }
}

bool sameEntries(const mazechase::TopTen& a, const mazechase::TopTen& b) {
  for (int k = 1; k <= 10; ++k) {
    const auto &x = a.entry(k), &y = b.entry(k);
    if (x.name != y.name || x.score != y.score || x.screens != y.screens || x.ghosts != y.ghosts) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 400) return 0;
  const std::filesystem::path file = directory() / mazechase::scoreFileName;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  mazechase::TopTen table;
  const mazechase::ScoreFileReport report = mazechase::readTopTen(directory(), table);
  checkTable(table);
  console::Console con(std::make_unique<console::platform::HeadlessPlatform>());
  check(con.run([&](console::Console& c) { mazechase::showTopTen(c, table); }) == 0);
  if (!report.notStored.empty()) return 0;  // a file the game does not replace

  check(mazechase::storeTopTen(directory(), table).empty());
  check(std::filesystem::file_size(file) == mazechase::recordSize * mazechase::recordCount);
  mazechase::TopTen again;
  const mazechase::ScoreFileReport reread = mazechase::readTopTen(directory(), again);
  check(reread.message.empty() && reread.notStored.empty());
  check(sameEntries(table, again));
  return 0;
}
