// A mazechase game recorded as the shell records it (--record), beside a score
// table of its own, so that its replay keeps a copy of the table, and the game,
// entering the table, keeps a replay of its own in hiscore.mc.replays/.
#pragma once

#include <filesystem>

namespace terminal_testing {

struct MazechaseRecording {
  std::filesystem::path replay;  // the whole game: 11 keys over 307 s, the name typed at 306.5 s
  std::filesystem::path topTen;  // the one kept for its entry, which ends where it was stored
};

// Records into the folder given.
MazechaseRecording recordMazechase(const std::filesystem::path& folder);

}  // namespace terminal_testing
