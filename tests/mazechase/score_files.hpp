// Temporary directories and hand-built score files for the table's tests.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "mazechase/score_file.hpp"
#include "support/temp_folder.hpp"

namespace mazechase_test {

using Bytes = std::vector<std::uint8_t>;

// A folder of the test's own for a score table.
class TempDir : public testing_support::TempFolder {
 public:
  TempDir() : TempFolder("mazechase-test") {}

  std::filesystem::path scoreFile() const { return path() / "hiscore.mc"; }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path())) out.push_back(e.path().filename().string());
    return out;
  }
};

// While it lives, no file of this process may grow by a single byte (as on a
// full disk): writing fails with "File too large" instead of raising SIGXFSZ.
// Root meets the limit too, where it writes into read-only directories anyway.
class NoFileMayGrow {
 public:
  NoFileMayGrow() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoFileMayGrow() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }
  NoFileMayGrow(const NoFileMayGrow&) = delete;
  NoFileMayGrow& operator=(const NoFileMayGrow&) = delete;

 private:
  rlimit saved_{};
  void (*handler_)(int) = SIG_DFL;
};

// One record as the file holds it, built byte by byte.
inline Bytes record(int rank, const std::string& name, float score, int screens, int ghosts, std::uint8_t tail0 = 0,
                    std::uint8_t tail1 = 0) {
  Bytes r(32, 0);
  r[0] = static_cast<std::uint8_t>(rank & 0xFF);
  r[1] = static_cast<std::uint8_t>((rank >> 8) & 0xFF);
  for (std::size_t i = 0; i < 20; ++i) r[2 + i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : ' ';
  std::uint32_t bits;
  std::memcpy(&bits, &score, 4);
  for (int b = 0; b < 4; ++b) r[22 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
  r[26] = static_cast<std::uint8_t>(screens & 0xFF);
  r[27] = static_cast<std::uint8_t>((screens >> 8) & 0xFF);
  r[28] = static_cast<std::uint8_t>(ghosts & 0xFF);
  r[29] = static_cast<std::uint8_t>((ghosts >> 8) & 0xFF);
  r[30] = tail0;
  r[31] = tail1;
  return r;
}

// Ten records with scores 100, 90, ... 10, named A to J.
inline Bytes tenRecords(std::uint8_t tail0 = 0, std::uint8_t tail1 = 0) {
  Bytes all;
  for (int k = 1; k <= 10; ++k) {
    const Bytes r =
        record(k, std::string(1, static_cast<char>('A' + k - 1)), 110.0f - 10.0f * k, k, 1 + k % 4, tail0, tail1);
    all.insert(all.end(), r.begin(), r.end());
  }
  return all;
}

inline void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The ordinary player that tests running as root play as: nobody, in nogroup.
inline constexpr uid_t playerId = 65534;

// In a child of a test run as root: from here on the ordinary player.
inline bool becomePlayer() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(playerId) == 0 && ::setuid(playerId) == 0;
}

// Runs a piece of the program in a child process, within a bound (a FIFO
// opened the wrong way would wait forever), as an ordinary player when the
// tests run as root; returns what it wrote, or why it did not finish.
inline std::string inChild(const std::function<std::string()>& work, bool asPlayer = false) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    ::alarm(20);
    if (asPlayer && !becomePlayer()) ::_exit(3);
    const std::string out = work();
    const bool written = ::write(pipeEnds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
    ::_exit(written ? 0 : 4);
  }
  ::close(pipeEnds[1]);
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0) return "exit " + std::to_string(WEXITSTATUS(status));
  return out;
}

// Writers killed at every moment of their writes: for each round a child stores
// the two tables in turn, over and over, and is killed with SIGKILL after
// 1 to cycle whole writes and somewhere in the next; afterKill(round) then looks
// at what is left. Returns false when a writer could not be started.
inline bool killWritersDuringWrites(const std::filesystem::path& dir, const mazechase::TopTen& first,
                                    const mazechase::TopTen& second, int rounds, int cycle,
                                    const std::function<void(int)>& afterKill) {
  for (int round = 0; round < rounds; ++round) {
    int progress[2];
    if (::pipe(progress) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
      ::close(progress[0]);
      for (int i = 0;; ++i) {
        mazechase::storeTopTen(dir, i % 2 == 0 ? first : second);
        const char done = 1;
        if (::write(progress[1], &done, 1) != 1) ::_exit(1);
      }
    }
    ::close(progress[1]);
    char done;
    for (int i = 0; i <= round % cycle; ++i) {
      if (::read(progress[0], &done, 1) != 1) return false;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(progress[0]);
    afterKill(round);
  }
  return true;
}

// For the tests that play as nobody (the player) beside files of root (another user).
constexpr gid_t playerGroup = 65534;
inline const char* const needsRoot = "needs root, to play as nobody beside files of another user";

inline void own(const std::filesystem::path& path, uid_t uid, gid_t gid) {
  ASSERT_EQ(::lchown(path.c_str(), uid, gid), 0) << path;
}
inline void mode(const std::filesystem::path& path, mode_t m) { ASSERT_EQ(::chmod(path.c_str(), m), 0) << path; }

inline struct stat statOf(const std::filesystem::path& path) {
  struct stat s {};
  ::lstat(path.c_str(), &s);
  return s;
}

}  // namespace mazechase_test
