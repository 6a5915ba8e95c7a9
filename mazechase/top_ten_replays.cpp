#include "top_ten_replays.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "console/platform/followed_links.hpp"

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

std::string notKeptBecause(const std::string& why) { return "replay not kept: " + why; }

// Who may keep replays beside the table: those who may write it. A folder
// that the group writes is setgid, as a group's table folder is, so that its
// files stay the group's.
mode_t folderModeFor(mode_t table) {
  mode_t mode = S_IRWXU;
  if ((table & S_IRGRP) != 0) mode |= S_IRGRP | S_IXGRP;
  if ((table & S_IWGRP) != 0) mode |= S_IRWXG | S_ISGID;
  if ((table & S_IROTH) != 0) mode |= S_IROTH | S_IXOTH;
  if ((table & S_IWOTH) != 0) mode |= S_IRWXO;
  return mode;
}

// The table's group and the table's read and write bits.
void likeTheTable(int fd, const struct stat& table, mode_t mode) {
  struct stat now {};
  if (::fstat(fd, &now) != 0 || now.st_uid != ::geteuid()) return;
  if (now.st_gid != table.st_gid) (void)!::fchown(fd, static_cast<uid_t>(-1), table.st_gid);
  ::fchmod(fd, mode);
}

bool endsWith(const std::string& name, const std::string& end) {
  return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// The replays' folder beside the table, made when asked and missing; or why not in why.
FileDescriptor openReplayFolder(const TableFolder& where, bool make, std::string& why) {
  std::string refused;
  FileDescriptor fd(console::platform::openFollowingOwnLink(where.fd, replayFolderName, O_RDONLY | O_DIRECTORY, refused));
  if (!fd.valid() && errno == ENOENT && make) {
    const bool made = ::mkdirat(where.fd, replayFolderName, 0700) == 0;
    fd = FileDescriptor(console::platform::openFollowingOwnLink(where.fd, replayFolderName, O_RDONLY | O_DIRECTORY, refused));
    if (fd.valid() && made) likeTheTable(fd.get(), where.table, folderModeFor(where.table.st_mode));
  }
  if (!fd.valid()) why = notKeptBecause(refused.empty() ? std::strerror(errno) : refused);
  return fd;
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
  beside_.beforeWrite = [this](const TableFolder& where, const TopTen& before, const TopTen& after) {
    keep(where, before, after);
  };
  beside_.afterWrite = [this](const TableFolder& where, const TopTen& written, bool stored) {
    prune(where, written, stored);
  };
}

// Kept under its name before the table is written: a game killed in between
// leaves a replay that no entry has yet, which the next keep removes, and
// never an entry without its replay.
void ReplayKeeper::keep(const TableFolder& where, const TopTen& before, const TopTen& after) {
  if (!console::isRecorded()) return;
  const int sameAfter = sameAmongFirst(after, 10, entry_);
  if (sameAfter <= sameAmongFirst(before, 10, entry_)) return;  // ten better ones came first
  folder_ = openReplayFolder(where, true, notKept_);
  if (!folder_.valid()) return;
  // Under the lock every temporary is a killed keeper's.
  for (const std::string& name : namesIn(folder_.get())) {
    if (endsWith(name, ".rpl.new")) ::unlinkat(folder_.get(), name.c_str(), 0);
  }
  int k = 1;
  while (sameAmongFirst(after, k, entry_) < sameAfter) ++k;
  const std::string name = replayName(after, k);
  errno = 0;
  if (!console::keepReplay(folder_.get(), name)) {
    notKept_ = notKeptBecause(errno == 0 ? "the recording could not be written" : std::strerror(errno));
    return;
  }
  kept_ = name;
  const FileDescriptor file(::openat(folder_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.valid()) likeTheTable(file.get(), where.table, where.table.st_mode & 0666);
}

void ReplayKeeper::prune(const TableFolder& where, const TopTen& written, bool stored) {
  if (!console::isRecorded()) return;
  if (!stored) {
    if (!kept_.empty()) ::unlinkat(folder_.get(), kept_.c_str(), 0);
    return;
  }
  std::string ignored;
  if (!folder_.valid()) folder_ = openReplayFolder(where, false, ignored);
  if (!folder_.valid()) return;
  std::set<std::string> inTable;
  for (int k = 1; k <= 10; ++k) inTable.insert(replayName(written, k));
  for (const std::string& name : namesIn(folder_.get())) {
    if (endsWith(name, ".rpl") && inTable.count(name) == 0) ::unlinkat(folder_.get(), name.c_str(), 0);
  }
  ::fsync(folder_.get());
}

}  // namespace mazechase
