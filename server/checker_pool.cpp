/*
 * Runs queued jobs on a fixed set of threads, in order of arrival. submit queues a job and wakes
 * one worker; the mutex guards the queue and the stop flag, and the destructor sets the flag,
 * wakes all workers and joins them.
 */
#include "server/checker_pool.hpp"

namespace games_server {

CheckerPool::CheckerPool(unsigned workers, std::size_t queueLimit) : limit_(queueLimit) {
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

CheckerPool::~CheckerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool CheckerPool::submit(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    if (queue_.size() >= limit_) return false;
    queue_.push_back(std::move(job));
  }
  ready_.notify_one();
  return true;
}

void CheckerPool::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // An empty queue here means stopping; with jobs left, a stopping worker still takes the next
      // one.
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs outside the lock, so other workers and submit are not held up meanwhile.
    job();
  }
}

}  // namespace games_server
