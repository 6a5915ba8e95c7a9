// The pseudo-terminal child itself: it starts as a program started from a
// shell does, whatever the test runner was started with, and it never writes
// out what the test had buffered.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <vector>

#include "support/pty_child.hpp"

namespace {

using terminal_testing::PtyChild;

// Puts the test process in the state nohup or a script's background job
// leaves a program in, and takes it back at the end.
class InheritedSignals {
 public:
  InheritedSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int signal : ignored) {
      struct sigaction old {};
      sigaction(signal, &ignore, &old);
      saved_.push_back(old);
    }
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGWINCH);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &mask_);
  }
  ~InheritedSignals() {
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    for (std::size_t i = 0; i < saved_.size(); ++i) sigaction(ignored[i], &saved_[i], nullptr);
  }

  static constexpr int ignored[] = {SIGINT, SIGQUIT, SIGHUP, SIGTSTP, SIGPIPE, SIGUSR2};

 private:
  std::vector<struct sigaction> saved_;
  sigset_t mask_{};
};

TEST(PtyChild, StartsWithEverySignalAtItsDefaultAndNoneBlocked) {
  const InheritedSignals inherited;
  PtyChild child([] {
    int wrong = 0;
    for (int signal = 1; signal < NSIG; ++signal) {
      struct sigaction now {};
      if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_DFL) {
        std::printf("handled: %d\r\n", signal);
        ++wrong;
      }
    }
    sigset_t blocked;
    sigprocmask(SIG_SETMASK, nullptr, &blocked);
    for (int signal = 1; signal < NSIG; ++signal) {
      if (sigismember(&blocked, signal) == 1) {
        std::printf("blocked: %d\r\n", signal);
        ++wrong;
      }
    }
    std::fflush(stdout);
    return wrong == 0 ? 0 : 1;
  });
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << child.output();
}

TEST(PtyChild, AnInterruptEndsTheChildEvenWhenTheTestIgnoresIt) {
  const InheritedSignals inherited;
  PtyChild child([] {
    std::printf("waiting\r\n");
    std::fflush(stdout);
    for (;;) pause();
    return 0;
  });
  ASSERT_TRUE(child.waitFor("waiting"));
  child.signal(SIGINT);
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
}

TEST(PtyChild, WhatTheTestHadBufferedIsNotWrittenByTheChild) {
  // Held in the buffer: no end of line yet, and to a file or a pipe not even then.
  std::fputs("[pty child: the test's own text, written once] ", stdout);
  PtyChild child([] {
    std::fputs("from the child\r\n", stdout);
    std::fflush(stdout);  // whatever the child's buffer holds
    return 0;
  });
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_TRUE(child.screenContains("from the child"));
  EXPECT_EQ(child.output().find("pty child:"), std::string::npos) << child.output();
  std::fputs("\n", stdout);
}

}  // namespace
