// Threads that run checks, as many as asked, and a bounded queue of checks
// waiting for one.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace games_server {

class CheckerPool {
 public:
  CheckerPool(unsigned workers, std::size_t queueLimit);
  // Finishes the jobs taken and those waiting.
  ~CheckerPool();
  CheckerPool(const CheckerPool&) = delete;
  CheckerPool& operator=(const CheckerPool&) = delete;
  // False when the queue is full: the job is not taken.
  bool submit(std::function<void()> job);

 private:
  void work();
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  std::size_t limit_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace games_server
