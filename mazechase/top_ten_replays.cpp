#include "top_ten_replays.hpp"

#include <cstdio>
#include <cstring>

#include "console/console.hpp"

namespace mazechase {

namespace {

using EntryBytes = std::array<std::uint8_t, nameLength + 8>;

// The entry's fields as the score file holds them.
EntryBytes bytesOf(const ScoreEntry& entry) {
  EntryBytes bytes{};
  std::memcpy(bytes.data(), entry.name.data(), nameLength);
  std::memcpy(bytes.data() + nameLength, &entry.score, 4);
  std::memcpy(bytes.data() + nameLength + 4, &entry.screens, 2);
  std::memcpy(bytes.data() + nameLength + 6, &entry.ghosts, 2);
  return bytes;
}

// FNV-1a over the entry's fields.
std::uint32_t entryCheck(const ScoreEntry& entry) {
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : bytesOf(entry)) h = (h ^ b) * 16777619u;
  return h;
}

// The number of entries among the first k that are the same as this one in all four fields.
int sameAmongFirst(const TopTen& table, int k, const ScoreEntry& entry) {
  int same = 0;
  for (int i = 1; i <= k; ++i) same += bytesOf(table.entry(i)) == bytesOf(entry) ? 1 : 0;
  return same;
}

}  // namespace

std::string replayName(const TopTen& table, int k) {
  const ScoreEntry& entry = table.entry(k);
  const int place = sameAmongFirst(table, k, entry);
  char name[32];
  // The first of the same entries keeps the name it has always had.
  if (place == 1) {
    std::snprintf(name, sizeof name, "%08x.rpl", entryCheck(entry));
  } else {
    std::snprintf(name, sizeof name, "%08x-%d.rpl", entryCheck(entry), place);
  }
  return name;
}

ReplayKeeper::ReplayKeeper(const ScoreEntry& newEntry) : entry_(newEntry) {
  beside_.plan = [this](const TopTen& before, const TopTen& after, console::TableChange& change) {
    plan(before, after, change);
  };
  beside_.told = [this](const std::string& notKept) { notKept_ = notKept; };
}

// The new entry's replay is kept under its name before the table is written:
// a game killed in between leaves a replay that no entry has yet, which the
// next keep removes, and never an entry without its replay.
void ReplayKeeper::plan(const TopTen& before, const TopTen& after, console::TableChange& change) const {
  if (!console::isRecorded()) return;
  change.tendBeside = true;
  for (int k = 1; k <= 10; ++k) change.entryFiles.push_back(replayName(after, k));
  const int sameAfter = sameAmongFirst(after, 10, entry_);
  if (sameAfter <= sameAmongFirst(before, 10, entry_)) return;  // ten better ones came first
  int k = 1;
  while (sameAmongFirst(after, k, entry_) < sameAfter) ++k;
  change.keepAs = replayName(after, k);
  change.keep = console::keepReplay;
}

}  // namespace mazechase
