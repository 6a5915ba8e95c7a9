/*
 * Opens a name in two stages: its status is read and judged first, then it is opened and compared
 * with what was judged. A mismatch closes the descriptor and starts again, so the answer always
 * concerns the file that was checked. Refusals by rule or kind fill the caller's text; other
 * failures leave only errno.
 */
#include "platform/followed_links.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace console::platform {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::string whyLinkIsNotFollowed(const std::string& name, const struct stat& link, const struct stat& folder) {
  if (link.st_uid != ::geteuid()) return name + " is a link of another user";
  const bool sharedWithEveryone = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  if (sharedWithEveryone && folder.st_uid != ::geteuid()) return name + " is a link in a folder shared with everyone";
  return "";
}

int openFollowingOwnLink(int dirFd, const std::string& name, int flags, std::string& refused) {
  const bool wantFolder = (flags & O_DIRECTORY) != 0;
  // A name that another process replaces meanwhile is looked at again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    struct stat named {};
    struct stat folder {};
    if (::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || ::fstatat(dirFd, ".", &folder, 0) != 0)
      return -1;
    // From here named is the entry itself and target what it leads to; they differ only for a
    // link.
    const bool link = S_ISLNK(named.st_mode);
    struct stat target = named;
    if (link) {
      refused = whyLinkIsNotFollowed(name, named, folder);
      if (!refused.empty()) {
        errno = ELOOP;
        return -1;
      }
      if (::fstatat(dirFd, name.c_str(), &target, 0) != 0) return -1;
    }
    if (wantFolder != S_ISDIR(target.st_mode)) {
      errno = wantFolder ? ENOTDIR : EISDIR;
      return -1;
    }
    if (!wantFolder && !S_ISREG(target.st_mode)) {
      refused = name + " is not a regular file";
      errno = EINVAL;
      return -1;
    }
    // O_NONBLOCK keeps the open from hanging should a FIFO have taken the name since the check;
    // O_NOFOLLOW makes a link put there fail with ELOOP.
    const int fd = ::openat(dirFd, name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (link ? 0 : O_NOFOLLOW));
    // These two errors can mean that the name changed after the check, so they lead to another
    // attempt.
    if (fd < 0 && errno != ELOOP && errno != ENOENT) return -1;
    struct stat opened {};
    struct stat now {};
    const bool same = fd >= 0 && ::fstat(fd, &opened) == 0 && sameFile(opened, target) &&
                      ::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, named);
    if (same) {
      // Reads that follow may wait, as any file's.
      if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    if (fd >= 0) ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

}  // namespace console::platform
