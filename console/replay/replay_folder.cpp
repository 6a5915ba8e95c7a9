#include "replay/replay_folder.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace console::platform::replay {

ReplayFolder::ReplayFolder(const std::vector<KeptFile>& files) {
  std::string pattern = (std::filesystem::temp_directory_path() / "replay-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  path_ = pattern;
  for (const KeptFile& file : files) {
    const std::filesystem::path at = path_ / file.name;
    if (file.kind == KeptFile::Kind::regular) {
      std::ofstream out(at, std::ios::binary);
      out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    } else if (file.kind == KeptFile::Kind::other) {
      std::filesystem::create_directory(at);  // there, but not a file to read
    }
  }
  home_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home_ < 0 || ::chdir(path_.c_str()) != 0) {
    if (home_ >= 0) ::close(home_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    throw std::runtime_error("cannot enter a temporary folder");
  }
}

ReplayFolder::~ReplayFolder() {
  (void)!::fchdir(home_);
  ::close(home_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace console::platform::replay
