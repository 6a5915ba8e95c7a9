/*
 * Makes a uniquely named folder and removes its tree when the owning object goes, first restoring
 * the owner's rights so that closed folders don't stop the removal. The path and the process
 * number together decide who removes it: an empty path or another process leaves it alone.
 */
#include "support/temp_folder.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Gives the owner back every folder of the tree (not through links), so that
// all in it can be listed and removed.
void openUp(const fs::path& folder) {
  std::error_code ignored;
  // Comes before the listing, which needs read and enter rights; only owner bits are added.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (fs::directory_iterator it(folder, ignored), end; it != end; it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) openUp(it->path());
  }
}

}  // namespace

TempFolder::TempFolder(std::string_view name, Under under) : owner_(::getpid()) {
  const fs::path base = under == Under::slashTmp ? fs::path("/tmp") : fs::temp_directory_path();
  std::string pattern = (base / (std::string(name) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "no temporary folder " + pattern);
  }
  path_ = pattern;
}

TempFolder TempFolder::adopting(fs::path path) { return TempFolder(std::move(path), ::getpid()); }

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)), owner_(other.owner_) {
  // A moved-from path need not be empty, and the destructor goes by that.
  other.path_.clear();
}

TempFolder::~TempFolder() {
  if (path_.empty() || ::getpid() != owner_) return;
  std::error_code ignored;
  openUp(path_);
  fs::remove_all(path_, ignored);
}

}  // namespace testing_support
