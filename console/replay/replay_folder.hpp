// The files a program keeps, as its recording found them, in a temporary folder
// that is the current directory while the replay runs, so that a replay reads
// those copies and never touches the real files.
#pragma once

#include <filesystem>
#include <vector>

#include "replay/replay_file.hpp"

namespace console::platform::replay {

class ReplayFolder {
 public:
  // Throws std::runtime_error when no folder can be made or entered.
  explicit ReplayFolder(const std::vector<KeptFile>& files);
  // Back to the directory it was made in; the folder and its files are removed.
  ~ReplayFolder();
  ReplayFolder(const ReplayFolder&) = delete;
  ReplayFolder& operator=(const ReplayFolder&) = delete;

 private:
  std::filesystem::path path_;
  int home_ = -1;
};

}  // namespace console::platform::replay
