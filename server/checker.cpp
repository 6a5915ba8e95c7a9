/*
 * Plays one replay through a game program in a confined child process and turns the exit status
 * and output files into a CheckOutcome. runCheck prepares a temporary folder and the child's
 * strings, then forks. The child goes through becomeChecker, which redirects its streams, sets
 * limits, installs the system call filter and executes the program, while the parent sits in
 * waitFor, which keeps the deadline and reaps the child. Results are read after the reaping and
 * before the folder is removed on return.
 */
#include "server/checker.hpp"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <sstream>

namespace games_server {

namespace {

#if defined(__x86_64__)
// System call numbers differ between architectures, so the filter compares this value with the
// caller's before it looks at a number.
constexpr std::uint32_t auditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t auditArch = AUDIT_ARCH_AARCH64;
#else
#error "the checker's system call filter knows x86-64 and arm64"
#endif

// Two instructions for each call: on a match the jump of 0 falls into the return with the error,
// otherwise the jump of 1 steps over it to the next test. The call fails with that errno and the
// program runs on.
#define DENY(nr, error)                                                      \
  BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(nr), 0, 1), \
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (error))

// Removing files and opening sockets fail; everything else is allowed. A
// program of another architecture's calls is killed.
sock_filter filterCode[] = {
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, auditArch, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#ifdef __NR_unlink
    DENY(__NR_unlink, EPERM),
#endif
#ifdef __NR_rmdir
    DENY(__NR_rmdir, EPERM),
#endif
    DENY(__NR_unlinkat, EPERM),
    DENY(__NR_socket, EACCES),
    DENY(__NR_socketpair, EACCES),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
};

#undef DENY

// Soft and hard limit are set alike, so an unprivileged program cannot raise its own limit again.
void limit(int resource, rlim_t value) {
  const rlimit l{value, value};
  ::setrlimit(resource, &l);
}

// In the child, between fork and exec: async-signal-safe calls only.
[[noreturn]] void becomeChecker(const char* folder, const char* out, const char* err, char* const* argv,
                                char* const* env, const CheckLimits& limits) {
  ::setpgid(0, 0);
  const int in = ::open("/dev/null", O_RDONLY);
  const int o = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int e = ::open(err, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Status 126 stands for a failed preparation and 127 for a failed execve; runCheck has no case
  // for either, so the outcome stays failed.
  if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(126);
  if (::chdir(folder) != 0) ::_exit(126);
  // Closes the originals of the three descriptors just duplicated, along with those inherited from
  // the server through fork.
  for (int fd = 3; fd < 1024; ++fd) ::close(fd);
  limit(RLIMIT_CPU, limits.cpuSeconds);
  limit(RLIMIT_FSIZE, limits.fileBytes);
  limit(RLIMIT_CORE, 0);
  limit(RLIMIT_NOFILE, 64);
  if (limits.addressSpaceBytes != 0) limit(RLIMIT_AS, limits.addressSpaceBytes);
  // A network of its own where the system lets it; the filter refuses sockets anyway.
  (void)::unshare(CLONE_NEWNET);
  // The kernel takes a filter from an unprivileged process only after PR_SET_NO_NEW_PRIVS, hence
  // the order of the two calls. Both settings survive execve and so bind the game program.
  sock_fprog program{static_cast<unsigned short>(std::size(filterCode)), filterCode};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    ::_exit(126);
  }
  ::execve(argv[0], argv, env);
  ::_exit(127);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program's last line on stderr, without "PROGRAM: FILE is refused: " or "PROGRAM: ".
std::string reasonIn(const std::string& err, const std::string& program, const std::string& file) {
  // For example, "loading\nroulette: FILE is refused: too short\n" loses its final line break, is
  // cut to the second line and yields "too short".
  std::string line = err;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  if (const auto cut = line.rfind('\n'); cut != std::string::npos) line = line.substr(cut + 1);
  // The longer prefix has to be tried first: the short one fits the same line and would leave
  // "FILE is refused: " in the reason.
  for (const std::string& prefix : {program + ": " + file + " is refused: ", program + ": "}) {
    if (line.starts_with(prefix)) return line.substr(prefix.size());
  }
  return line;
}

// Waits for the child until the deadline, then kills its process group.
int waitFor(pid_t pid, std::chrono::steady_clock::time_point deadline, bool& killed) {
  // Where the kernel offers no pidfd this is -1, and the loop below looks at the child every 2 ms
  // instead.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  killed = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // The negative pid reaches the whole group, which exists only once the child has run setpgid;
    // the second kill covers a child that has not got that far. The flag keeps this to one time.
    if (left <= 0 && !killed) {
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      killed = true;
    }
    // The poll wakes as soon as the child ends. With 3500 ms left it waits at most 1000 and goes
    // round again; after the kill it waits without a limit, so a negative remainder is never
    // passed on.
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      ::poll(&p, 1, killed ? -1 : static_cast<int>(std::min<long long>(left, 1000)));
    } else if (!killed) {
      ::usleep(2000);
    }
    int status = 0;
    // Blocks only after a kill without a pidfd, where nothing above has waited; otherwise a return
    // of 0 means the child still runs.
    const pid_t done = ::waitpid(pid, &status, killed && pidfd < 0 ? 0 : WNOHANG);
    if (done == pid) {
      if (pidfd >= 0) ::close(pidfd);
      return status;
    }
    // An interrupted wait is tried again; any other failure gives -1, which runCheck reports as an
    // abnormal end.
    if (done < 0 && errno != EINTR) {
      if (pidfd >= 0) ::close(pidfd);
      return -1;
    }
  }
}

// Removes the folder on whichever path runCheck returns, without throwing. The child leaves by
// execve or _exit, which run no destructors, so it does not delete the folder under its parent.
struct Folder {
  std::filesystem::path path;
  ~Folder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

// Blocks the calling thread until the child has been reaped, which is why GameApi calls it from a
// pool job.
CheckOutcome runCheck(const std::filesystem::path& program, std::span<const std::uint8_t> replay,
                      const CheckLimits& limits, const std::string& keptFile) {
  CheckOutcome outcome;
  // mkdtemp replaces the six X in place, so the string must be writable and holds the real folder
  // name afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "pc-games-check-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    outcome.reason = "the server cannot make a folder to check it in";
    return outcome;
  }
  const Folder job{pattern};
  // The replay and the output files lie beside the run folder, not in it, so that run starts empty
  // and holds only what the program writes there.
  const std::filesystem::path run = job.path / "run", file = job.path / "game.rpl";
  const std::filesystem::path out = job.path / "screens.txt", err = job.path / "said.txt";
  std::error_code made;
  std::filesystem::create_directory(run, made);
  {
    std::ofstream write(file, std::ios::binary);
    write.write(reinterpret_cast<const char*>(replay.data()), static_cast<std::streamsize>(replay.size()));
    // The explicit flush brings a failed write to light here; in the destructor it would pass
    // unnoticed.
    if (made || !write.flush()) {
      outcome.reason = "the server cannot write the replay to check it";
      return outcome;
    }
  }
  // All text is built before fork, because the child of a process with several threads must not
  // allocate memory. argv and env point into these strings, which must stay unchanged until then.
  std::string programText = program.string(), fileArg = file.string();
  std::string tmp = "TMPDIR=" + run.string(), home = "HOME=" + run.string();
  std::string path = "PATH=/usr/bin:/bin", lang = "LANG=C.UTF-8";
  std::string replayOption = "--replay", screensOption = "--screens";
  char* const argv[] = {programText.data(), replayOption.data(), fileArg.data(), screensOption.data(), nullptr};
  // This is the whole environment: none of the server's own variables reach the program.
  char* const env[] = {tmp.data(), home.data(), path.data(), lang.data(), nullptr};
  const std::string runText = run.string(), outText = out.string(), errText = err.string();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
  const pid_t pid = ::fork();
  if (pid < 0) {
    outcome.reason = "the server cannot start a checker";
    return outcome;
  }
  if (pid == 0) becomeChecker(runText.c_str(), outText.c_str(), errText.c_str(), argv, env, limits);
  bool killed = false;
  const int status = waitFor(pid, deadline, killed);
  outcome.screens = fileText(out);
  const std::string name = program.filename().string();
  // Tested before the status, so a check that overran its budget is reported as such however the
  // child ended.
  if (killed) {
    outcome.reason = "its check ran past its budget of " + std::to_string(limits.wallSeconds) + " s";
  } else if (status == -1 || !WIFEXITED(status)) {
    outcome.reason = WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU
                         ? "its check ran past its budget of " + std::to_string(limits.cpuSeconds) + " s of CPU time"
                         : "its check ended abnormally";
  } else {
    // A status without a case, such as 2 or 126, leaves the kind at its default, failed.
    switch (WEXITSTATUS(status)) {
      case 0: outcome.kind = CheckOutcome::Kind::fits; break;
      case 1: outcome.kind = CheckOutcome::Kind::differs; break;
      case 3: outcome.kind = CheckOutcome::Kind::refused; break;
      case 5: outcome.kind = CheckOutcome::Kind::cut; break;
      default: break;
    }
    outcome.reason = reasonIn(fileText(err), name, fileArg);
    // A failed preparation in the child prints nothing, so the reason would be empty; it becomes
    // "its check ended with status 126".
    if (outcome.kind == CheckOutcome::Kind::failed && outcome.reason.empty()) {
      outcome.reason = "its check ended with status " + std::to_string(WEXITSTATUS(status));
    }
  }
  // The program's replay folder (named replay-*) holds the files it kept.
  if (!keptFile.empty()) {
    std::error_code ignored;
    // Looks exactly one level down, in each direct subfolder of run. If run cannot be read the
    // loop has no turns and outcome.keptFile stays unset.
    for (const auto& entry : std::filesystem::directory_iterator(run, ignored)) {
      const std::filesystem::path kept = entry.path() / keptFile;
      if (entry.is_directory(ignored) && std::filesystem::is_regular_file(kept, ignored)) {
        const std::string bytes = fileText(kept);
        outcome.keptFile.emplace(bytes.begin(), bytes.end());
      }
    }
  }
  return outcome;
}

std::string lastScreen(const std::string& screens) {
  // The heading counts only at the start of a row, hence the line break in the search. In "a\n---
  // end\n" it is found at 1 and the text starts at 2; a heading at the very start has no break
  // before it and is tested separately.
  std::size_t at = screens.rfind("\n--- end");
  if (at == std::string::npos) {
    if (!screens.starts_with("--- end")) return {};
    at = 0;
  } else {
    at += 1;
  }
  std::istringstream rows(screens.substr(at));
  std::string row, text;
  std::getline(rows, row);  // the heading
  // Output that stops early gives fewer than 25 rows, not an error.
  for (int i = 0; i < 25 && std::getline(rows, row); ++i) text += row + "\n";
  return text;
}

}  // namespace games_server
