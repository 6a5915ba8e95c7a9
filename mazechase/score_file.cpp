// Reading the score file at a game's start and storing it at game over,
// through the console's stored tables.
#include "score_file.hpp"

#include <string>

#include "console/console.hpp"
#include "score_records.hpp"

namespace mazechase {

namespace {

// Moves the top ten between memory and the stored file. Reading goes from console::readStoredTable
// through tableRead. The shorter forms of storeNewEntry and storeTopTen fill in the wait or an
// empty BesideTheTable, and the full ones hand console::storeTable a function that builds the new
// bytes. One line of text goes back to the caller, empty when there is nothing to say.
std::vector<std::uint8_t> bytesOf(const TopTen& table) {
  const TableBytes bytes = encodeTable(table);
  return {bytes.begin(), bytes.end()};
}

constexpr auto lockWait = std::chrono::seconds(10);

}  // namespace

console::StoredTable scoreTable(const std::filesystem::path& directory) {
  return {directory, scoreFileName, recordSize * recordCount, replayFolderName, replayEnding};
}

ScoreFileReport readTopTen(const std::filesystem::path& directory, TopTen& table, IfMissing ifMissing) {
  const console::TableReading reading = console::readStoredTable(scoreTable(directory), ifMissing);
  std::string damage;
  table = tableRead(reading, damage);
  // Only one line is reported, and a reading problem goes before damage.
  return {reading.problem.empty() ? damage : reading.problem, reading.notStored};
}

std::string loadTopTen(const std::filesystem::path& directory, TopTen& table) {
  return readTopTen(directory, table).message;
}

std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table) {
  return storeNewEntry(directory, entry, table, lockWait);
}

std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table,
                          std::chrono::milliseconds wait) {
  return storeNewEntry(directory, entry, table, wait, {});
}

std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table,
                          const BesideTheTable& beside) {
  return storeNewEntry(directory, entry, table, lockWait, beside);
}

std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table,
                          std::chrono::milliseconds wait, const BesideTheTable& beside) {
  std::string damage;
  TopTen written;
  const auto sortIn = [&](const console::TableReading& now) {
    // Starts from the file as it is now and not from the caller's table, so a score that another
    // game has stored meanwhile is kept. Since written is assigned afresh, a repeated call would
    // not enter the score twice.
    const TopTen before = tableRead(now, damage);
    written = before;
    enterScore(written, entry);
    console::TableChange change;
    change.bytes = bytesOf(written);
    // Calling an empty std::function throws, so plan and told are each tested first.
    if (beside.plan) beside.plan(before, written, change);
    return change;
  };
  const console::StoreReport report = console::storeTable(scoreTable(directory), sortIn, wait);
  // Comes before the result is looked at, so the caller hears about the file beside the table
  // whether or not the table was stored.
  if (beside.told) beside.told(report.notKept);
  if (!report.stored) {
    // The caller's table stays untouched until storeTable has returned. On this path the problem
    // is returned and any damage line is dropped.
    enterScore(table, entry);  // shown all the same
    return report.problem;
  }
  table = written;
  return damage;
}

std::string storeTopTen(const std::filesystem::path& directory, const TopTen& table) {
  return storeTopTen(directory, table, lockWait);
}

std::string storeTopTen(const std::filesystem::path& directory, const TopTen& table, std::chrono::milliseconds wait) {
  // The reading is ignored: the given table replaces whatever the file holds, entries from other
  // games included.
  const auto replace = [&](const console::TableReading&) {
    console::TableChange change;
    change.bytes = bytesOf(table);
    return change;
  };
  return console::storeTable(scoreTable(directory), replace, wait).problem;
}

}  // namespace mazechase
