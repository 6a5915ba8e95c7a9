// A limit on a wait that happens inside the console under test (its own sleep
// until a key or a tick, say), which a fault in its idle rules could make
// endless: nothing can end such a wait from outside, so past the limit the
// test program ends at once, saying what it waited for.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class WaitLimit {
 public:
  WaitLimit(std::chrono::milliseconds limit, std::string what);
  ~WaitLimit();
  WaitLimit(const WaitLimit&) = delete;
  WaitLimit& operator=(const WaitLimit&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable over_;
  bool done_ = false;
  std::thread watcher_;
};

}  // namespace testing_support
