// At most so many games a minute from one address.
#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace games_server {

class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimit(unsigned perMinute) : perMinute_(perMinute) {}
  // Counts a game from the address; when it is one too many, nothing is
  // counted and the answer is the seconds until the address may send again.
  std::optional<unsigned> retryAfter(const std::string& address, Clock::time_point now = Clock::now());

 private:
  unsigned perMinute_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<Clock::time_point>> sent_;
};

}  // namespace games_server
