/*
 * Starts a private Xvfb and runs programs on it as child processes. The constructor lets the
 * server choose a free display number and reads it from a pipe; start() puts that number in
 * DISPLAY for each program. Pids in started_ are those not yet reaped, which the destructor ends
 * before the server they draw on.
 */
#include "x_display.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "support/child_waits.hpp"

namespace terminal_testing {

namespace {

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment, int keepFd) {
  const pid_t pid = fork();
  if (pid == 0) {
    // Set after the fork, so the test's own environment stays unchanged.
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The program inherits no descriptors of the test from 3 to 255 except keepFd, by which Xvfb
    // reports its display number.
    for (int fd = 3; fd < 256; ++fd) {
      if (fd != keepFd) close(fd);
    }
    execvp(argv[0], argv.data());
    // Leaves without running the test process's exit handlers or flushing its copied buffers.
    _exit(127);
  }
  return pid;
}

}  // namespace

bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

XDisplay::XDisplay() {
  int displayPipe[2];
  if (pipe(displayPipe) != 0) return;
  server_ =
      spawn({"Xvfb", "-displayfd", std::to_string(displayPipe[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
            {}, displayPipe[1]);
  // With the parent's write end closed, the read below meets end of file if Xvfb dies without
  // writing.
  close(displayPipe[1]);
  // Xvfb writes its display number once it takes clients (or nothing, if it fails).
  const std::string number =
      testing_support::readLineWithin(displayPipe[0], std::chrono::seconds(20), "Xvfb's display number");
  close(displayPipe[0]);
  if (!number.empty()) name_ = ":" + number;
}

XDisplay::~XDisplay() {
  for (const pid_t pid : started_) testing_support::endChild(pid, "a program on the display");
  testing_support::endChild(server_, "Xvfb");
}

pid_t XDisplay::start(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  std::vector<std::string> all = environment;
  all.push_back("DISPLAY=" + name_);
  const pid_t pid = spawn(args, all, -1);
  if (pid > 0) started_.push_back(pid);
  return pid;
}

bool XDisplay::waitForEnd(pid_t pid, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      // Once reaped, the pid may be given to another process, so the destructor must not see it.
      started_.erase(std::remove(started_.begin(), started_.end(), pid), started_.end());
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace terminal_testing
