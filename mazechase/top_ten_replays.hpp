// The replay of every game in the table, kept beside the score file in the
// folder hiscore.mc.replays: each named after its entry (a check value of the
// entry's name, score, screens and ghosts), so that an entry finds its replay
// wherever it has moved in the table; replays of entries that fell off are removed.
#pragma once

#include <filesystem>
#include <optional>

#include "mazechase/top_ten.hpp"

namespace mazechase {

inline constexpr const char* replayFolderName = "hiscore.mc.replays";

std::filesystem::path replayOfEntry(const std::filesystem::path& directory, const ScoreEntry& entry);
// After a new entry has been stored: keeps the replay of the game so far as that
// entry's (when the program is being recorded) and removes those no entry has.
void keepTopTenReplays(const std::filesystem::path& directory, const TopTen& table, const ScoreEntry& newEntry);

}  // namespace mazechase
