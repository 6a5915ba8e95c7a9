/*
 * Rewrites --replay-top N in place as --replay with the path of that entry's replay, so the
 * console sees only its own option. The constructor copies the arguments, edits the copies and
 * then takes pointers into them. A bad place, an empty entry or an absent replay sets status and
 * stops the search.
 */
#include "command_line.hpp"

#include <cstdio>
#include <string_view>

#include "console/console.hpp"
#include "score_file.hpp"
#include "top_ten_replays.hpp"

namespace mazechase {

CommandLine::CommandLine(int argc, char** argv) : arguments_(argv, argv + argc) {
  for (std::size_t i = 1; i < arguments_.size(); ++i) {
    if (arguments_[i] != "--replay-top") continue;
    int rank = 0;
    const std::string n = i + 1 < arguments_.size() ? arguments_[i + 1] : "";
    // Only the exact texts "1" to "9" and "10" pass; "0", "07", "11" or no argument leave rank at
    // 0.
    if (n.size() == 1 && n[0] >= '1' && n[0] <= '9') rank = n[0] - '0';
    if (n == "10") rank = 10;
    if (rank == 0) {
      std::fprintf(stderr, "mazechase: --replay-top takes a place in the table, 1 to 10\n");
      status = 2;
      break;
    }
    // Only read: no table or folder is made here.
    TopTen table;
    readTopTen(".", table, IfMissing::leave);
    const std::string name = replayName(table, rank);
    std::string refused;
    const bool found = console::besideFileFound(scoreTable("."), name, refused);
    if (table.entry(rank).score == 0.0f || !found) {
      std::fprintf(stderr, "mazechase: entry %d of the table has no replay in %s%s%s\n", rank, replayFolderName,
                   refused.empty() ? "" : ": ", refused.c_str());
      status = 3;
      break;
    }
    arguments_[i] = "--replay";
    arguments_[i + 1] = std::string(replayFolderName) + "/" + name;
  }
  // Pointers are taken last, since giving a string a longer text can move its characters.
  for (std::string& a : arguments_) pointers_.push_back(a.data());
  pointers_.push_back(nullptr);
}

console::ProgramFacts programFacts() { return {{scoreFileName}, true, "--replay-top N"}; }

}  // namespace mazechase
