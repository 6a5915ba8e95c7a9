#include "mazechase/top_ten_replays.hpp"

#include <cstdio>
#include <cstring>
#include <set>
#include <system_error>

namespace mazechase {

namespace {

// FNV-1a over the entry's fields as the score file holds them.
std::uint32_t entryCheck(const ScoreEntry& entry) {
  std::uint8_t bytes[nameLength + 8];
  std::memcpy(bytes, entry.name.data(), nameLength);
  std::memcpy(bytes + nameLength, &entry.score, 4);
  std::memcpy(bytes + nameLength + 4, &entry.screens, 2);
  std::memcpy(bytes + nameLength + 6, &entry.ghosts, 2);
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

}  // namespace

std::filesystem::path replayOfEntry(const std::filesystem::path& directory, const ScoreEntry& entry) {
  char name[16];
  std::snprintf(name, sizeof name, "%08x.rpl", entryCheck(entry));
  return directory / replayFolderName / name;
}

void keepTopTenReplays(const std::filesystem::path& directory, const TopTen& table, const ScoreEntry& newEntry) {
  if (!console::isRecorded()) return;
  const std::filesystem::path folder = directory / replayFolderName;
  std::error_code error;
  std::filesystem::create_directory(folder, error);
  if (error || !console::keepReplay(replayOfEntry(directory, newEntry).string())) return;
  std::set<std::filesystem::path> inTable;
  for (int k = 1; k <= 10; ++k) inTable.insert(replayOfEntry(directory, table.entry(k)).filename());
  for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
    if (file.path().extension() == ".rpl" && !inTable.count(file.path().filename())) {
      std::filesystem::remove(file.path(), error);
    }
  }
}

}  // namespace mazechase
