#include "mazechase/command_line.hpp"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "mazechase/score_file.hpp"
#include "mazechase/top_ten_replays.hpp"

namespace mazechase {

CommandLine::CommandLine(int argc, char** argv) : arguments_(argv, argv + argc) {
  for (std::size_t i = 1; i < arguments_.size(); ++i) {
    if (arguments_[i] != "--replay-top") continue;
    int rank = 0;
    const std::string n = i + 1 < arguments_.size() ? arguments_[i + 1] : "";
    if (n.size() == 1 && n[0] >= '1' && n[0] <= '9') rank = n[0] - '0';
    if (n == "10") rank = 10;
    if (rank == 0) {
      std::fprintf(stderr, "mazechase: --replay-top takes a place in the table, 1 to 10\n");
      status = 2;
      break;
    }
    TopTen table;
    readTopTen(".", table);
    const std::filesystem::path replay = replayOfEntry(".", table.entry(rank));
    if (table.entry(rank).score == 0.0f || !std::filesystem::is_regular_file(replay)) {
      std::fprintf(stderr, "mazechase: entry %d of the table has no replay in %s\n", rank, replayFolderName);
      status = 3;
      break;
    }
    arguments_[i] = "--replay";
    arguments_[i + 1] = replay.string();
  }
  for (std::string& a : arguments_) pointers_.push_back(a.data());
  pointers_.push_back(nullptr);
}

}  // namespace mazechase
