#include "server/rate_limit.hpp"

namespace games_server {

std::optional<unsigned> RateLimit::retryAfter(const std::string& address, Clock::time_point now) {
  constexpr auto window = std::chrono::minutes(1);
  const std::lock_guard lock(mutex_);
  // Addresses that sent nothing for a minute are forgotten, so the map stays as small as the traffic.
  if (sent_.size() > 10000) {
    std::erase_if(sent_, [&](const auto& kv) { return kv.second.empty() || kv.second.back() <= now - window; });
  }
  auto& times = sent_[address];
  while (!times.empty() && times.front() <= now - window) times.pop_front();
  if (times.size() >= perMinute_) {
    const auto wait = std::chrono::ceil<std::chrono::seconds>(times.front() + window - now).count();
    return static_cast<unsigned>(std::max<long long>(1, wait));
  }
  times.push_back(now);
  return std::nullopt;
}

}  // namespace games_server
