// One check: the game's own program plays the replay through on its headless
// backend (GAME --replay FILE --screens) in a process of its own, in an empty
// folder of its own, with limits on its CPU time, memory and file sizes, no
// core file, no network and no way to remove files (so that the files it
// writes, mazechase's table among them, are there to read once it ends),
// killed past its wall-clock budget.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace games_server {

struct CheckLimits {
  unsigned cpuSeconds = 5;
  unsigned wallSeconds = 5;
  std::uint64_t addressSpaceBytes = std::uint64_t{1} << 30;  // 0: no limit
  std::uint64_t fileBytes = std::uint64_t{64} << 20;
};

struct CheckOutcome {
  // fits: ran to its recorded end with every answer taken and the last
  // screen's check matching (the program's status 0); differs: it does not
  // (1); refused: the program would not play it (3); cut: the recording ends
  // before the program did (5); failed: anything else, a crash or the budget.
  enum class Kind { fits, differs, refused, cut, failed } kind = Kind::failed;
  std::string reason;   // the program's own line, or what happened to it
  std::string screens;  // what --screens printed
  // The kept file of that name as the program left it, when it wrote one.
  std::optional<std::vector<std::uint8_t>> keptFile;
};

CheckOutcome runCheck(const std::filesystem::path& program, std::span<const std::uint8_t> replay,
                      const CheckLimits& limits, const std::string& keptFile);

// The 25 rows after the last "--- end" heading of --screens, each ended by a line break.
std::string lastScreen(const std::string& screens);

}  // namespace games_server
