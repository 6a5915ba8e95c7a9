// The replay of every game in the table, kept beside the score file in the
// folder hiscore.mc.replays: each named after its entry (a check value of the
// entry's name, score, screens and ghosts, and its place among entries that
// are the same in all four), so that an entry finds its replay wherever it has
// moved in the table; replays of entries that fell off are removed. All of it
// happens under the table's lock, from the table as it is written, by the
// table's rules for links; a new folder and its files take the table's group,
// and its other writers may keep theirs.
#pragma once

#include <string>

#include "score_file.hpp"
#include "top_ten.hpp"

namespace mazechase {

// The file name of entry k's replay in the folder.
std::string replayName(const TopTen& table, int k);

// Keeps the replay of the game so far (when the program is being recorded) as
// the new entry's while the table is stored, and removes those no entry has.
class ReplayKeeper {
 public:
  explicit ReplayKeeper(const ScoreEntry& newEntry);
  ReplayKeeper(const ReplayKeeper&) = delete;
  ReplayKeeper& operator=(const ReplayKeeper&) = delete;

  // For the store of the new entry.
  const BesideTheTable& beside() const { return beside_; }
  // "" or one line for the table screen: why the game's replay was not kept.
  const std::string& notKept() const { return notKept_; }

 private:
  void plan(const TopTen& before, const TopTen& after, console::TableChange& change) const;

  ScoreEntry entry_;
  BesideTheTable beside_;
  std::string notKept_;
};

}  // namespace mazechase
