// The file --record FILE writes: FILE is looked at before anything is shown,
// and the recording is written to a new file beside it, which takes FILE's
// place only once the recording is whole (Recorder::keepWholeAt). So FILE is
// never emptied, and never anything but a replay.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace console::platform::replay {

// Why the program may not record to path, in one line's words (after the
// program's name), or nothing: a folder it cannot write in, something there
// that is not a regular file, a file that is not a replay (an empty one holds
// nothing to lose), or one of the files the program keeps (keptFiles, in the
// current directory).
std::optional<std::string> whyNotRecordedAt(const std::string& path, const std::vector<std::string>& keptFiles);

// A new file beside path (path.XXXXXX), made by this process alone, with the
// permissions of the file at path, or those a new file gets; fd -1 and errno
// set when it cannot be made.
struct FileBeside {
  int fd = -1;
  std::string path;
};
FileBeside newFileBeside(const std::string& path);

}  // namespace console::platform::replay
