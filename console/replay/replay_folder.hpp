// The files a program keeps, as its recording found them, in a temporary folder
// that is the current directory while the replay runs, so that a replay reads
// those copies and never touches the real files. The folder goes on every way
// out: at the end, and on any signal that ends the process, where it is
// removed in the handler before the signal goes on to the action that was
// there before (the terminal's, which hands the terminal back): so a backend's
// handlers must be in place before the folder is made.
#pragma once

#include <filesystem>
#include <vector>

#include "replay/replay_file.hpp"

namespace console::platform::replay {

class ReplayFolder {
 public:
  // Throws std::runtime_error when no folder can be made or entered, or one is in use.
  explicit ReplayFolder(const std::vector<KeptFile>& files);
  // Back to the directory it was made in; the folder and all in it are removed.
  ~ReplayFolder();
  ReplayFolder(const ReplayFolder&) = delete;
  ReplayFolder& operator=(const ReplayFolder&) = delete;

 private:
  int home_ = -1;
};

}  // namespace console::platform::replay
