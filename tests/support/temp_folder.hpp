// A fresh folder of a test's own, removed with all in it when the test is done:
// trees whose modes a test took away (a folder no one may write or enter) too.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class TempFolder {
 public:
  // Where the folder is made.
  enum class Under {
    // The temporary directory (TMPDIR, or /tmp).
    temporaryDirectory,
    // /tmp itself, whatever TMPDIR says: for a folder another user (nobody)
    // must reach, or one whose path must stay short (sockets).
    slashTmp,
  };

  // A folder NAME-XXXXXX, only its owner may enter it until the test says otherwise.
  explicit TempFolder(std::string_view name = "test", Under under = Under::temporaryDirectory);
  // The folder at path, made by someone else (a child named after the test's
  // process), to be removed like one of the test's own.
  static TempFolder adopting(std::filesystem::path path);
  // Only the process that made the folder removes it: a forked child that
  // ends leaves it to the test.
  ~TempFolder();
  TempFolder(TempFolder&& other) noexcept;
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  TempFolder& operator=(TempFolder&&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  TempFolder(std::filesystem::path path, pid_t owner) : path_(std::move(path)), owner_(owner) {}
  std::filesystem::path path_;
  pid_t owner_;
};

}  // namespace testing_support
