// Keeping files beside a table and removing those no entry has.
#include "platform/storage/beside_folder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "platform/followed_links.hpp"

namespace console::platform {

namespace {

std::string notKeptBecause(const std::string& why) { return "replay not kept: " + why; }

// Who may keep files beside the table: those who may write it. A folder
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

}  // namespace

BesideFolder::BesideFolder(const StoredTable& table, int tableFolder, const struct stat& tableFile)
    : table_(table), tableFolder_(tableFolder), tableFile_(tableFile) {}

FileDescriptor BesideFolder::open(bool make, std::string& why) {
  const std::string& name = table_.besideFolder;
  std::string refused;
  FileDescriptor fd(openFollowingOwnLink(tableFolder_, name, O_RDONLY | O_DIRECTORY, refused));
  if (!fd.valid() && errno == ENOENT && make) {
    const bool made = ::mkdirat(tableFolder_, name.c_str(), 0700) == 0;
    fd = FileDescriptor(openFollowingOwnLink(tableFolder_, name, O_RDONLY | O_DIRECTORY, refused));
    if (fd.valid() && made) likeTheTable(fd.get(), tableFile_, folderModeFor(tableFile_.st_mode));
  }
  if (!fd.valid()) why = notKeptBecause(refused.empty() ? std::strerror(errno) : refused);
  return fd;
}

// Kept under its name before the table is written: a store killed in between
// leaves a file that no entry has yet, which the next keep removes, and never
// an entry without its file.
std::string BesideFolder::keep(const std::string& name, const BesideWriter& write) {
  std::string why;
  folder_ = open(true, why);
  if (!folder_.valid()) return why;
  // Under the lock every temporary is a killed keeper's.
  for (const std::string& file : namesIn(folder_.get())) {
    if (endsWith(file, table_.besideEnding + ".new")) ::unlinkat(folder_.get(), file.c_str(), 0);
  }
  errno = 0;
  if (!write(folder_.get(), name)) {
    return notKeptBecause(errno == 0 ? "the recording could not be written" : std::strerror(errno));
  }
  kept_ = name;
  const FileDescriptor file(::openat(folder_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.valid()) likeTheTable(file.get(), tableFile_, tableFile_.st_mode & 0666);
  return "";
}

void BesideFolder::follow(bool stored, const std::vector<std::string>& entryFiles) {
  if (!stored) {
    if (!kept_.empty()) ::unlinkat(folder_.get(), kept_.c_str(), 0);
    return;
  }
  std::string ignored;
  if (!folder_.valid()) folder_ = open(false, ignored);
  if (!folder_.valid()) return;
  const std::set<std::string> named(entryFiles.begin(), entryFiles.end());
  for (const std::string& file : namesIn(folder_.get())) {
    if (endsWith(file, table_.besideEnding) && named.count(file) == 0) ::unlinkat(folder_.get(), file.c_str(), 0);
  }
  ::fsync(folder_.get());
}

}  // namespace console::platform
