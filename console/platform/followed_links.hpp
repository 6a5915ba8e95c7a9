// Symbolic links met in a folder that others may write: one is followed only
// when it is the player's own and not in a folder shared with everyone (sticky
// and world-writable) that is not the player's, since another user's link could
// lead anywhere the player may read or write. The score table, the replays
// kept beside it and the files a recording keeps all follow this one rule.
#pragma once

#include <sys/stat.h>

#include <string>

namespace console::platform {

// "" when the link name, as lstat saw it in a folder as fstat saw it, may be
// followed; otherwise why not, naming it ("NAME is a link of another user").
std::string whyLinkIsNotFollowed(const std::string& name, const struct stat& link, const struct stat& folder);

// Opens name in the folder dirFd with flags (O_NOFOLLOW is added unless the
// name is a link that may be followed): a regular file, or a folder when flags
// hold O_DIRECTORY. A FIFO or a device is never opened. Returns the
// descriptor, or -1 with errno set, and with refused set ("NAME is a link of
// another user", "NAME is not a regular file") when the rule or the kind says no.
int openFollowingOwnLink(int dirFd, const std::string& name, int flags, std::string& refused);

}  // namespace console::platform
