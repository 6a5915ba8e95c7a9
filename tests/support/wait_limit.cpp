/*
 * A watcher thread waits on a condition variable until the destructor sets the flag under the
 * mutex or the limit passes; past the limit it prints the running test's name and ends the whole
 * process with status 1.
 */
#include "support/wait_limit.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace testing_support {

WaitLimit::WaitLimit(std::chrono::milliseconds limit, std::string what) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "";
  watcher_ = std::thread([this, limit, what = std::move(what), name = std::move(name)] {
    std::unique_lock lock(mutex_);
    if (over_.wait_for(lock, limit, [this] { return done_; })) return;
    std::fprintf(stderr, "%s: %s did not come within %lld ms; the test program ends here\n", name.c_str(), what.c_str(),
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    // Unlike exit, _Exit runs no destructors or atexit handlers, which could block on the stuck
    // wait; hence the flush by hand.
    std::_Exit(1);
  });
}

WaitLimit::~WaitLimit() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  over_.notify_one();
  watcher_.join();
}

}  // namespace testing_support
