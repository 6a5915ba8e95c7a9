// The keyboard's own buffer of keys typed ahead, which every backend keeps its
// keys in. As on the PC it holds 15; a key typed into a full buffer is lost.
// The PC beeped then, but that would ring on every auto-repeat of a held key,
// so here it is lost silently.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "platform/platform.hpp"

namespace console::platform {

// With no key in the buffer, a backend need not look for input at every poll (a
// waiting loop polls many times a tick); once a millisecond is soon enough.
// With keys in it, it looks at every key taken, so that keys typed while it was
// full are lost then rather than kept in the system's queue for later.
inline constexpr Micros emptyReadInterval = 1000;

class KeyBuffer {
 public:
  static constexpr std::size_t capacity = 15;

  // False when the buffer was full and the key is lost.
  bool push(const Key& key) {
    if (size_ == capacity) return false;
    keys_[(first_ + size_) % capacity] = key;
    ++size_;
    return true;
  }
  std::optional<Key> take() {
    if (size_ == 0) return std::nullopt;
    const Key key = keys_[first_];
    first_ = (first_ + 1) % capacity;
    --size_;
    return key;
  }
  bool empty() const { return size_ == 0; }
  bool contains(const Key& key) const {
    for (std::size_t i = 0; i < size_; ++i) {
      if (keys_[(first_ + i) % capacity] == key) return true;
    }
    return false;
  }
  std::size_t size() const { return size_; }
  void clear() { first_ = size_ = 0; }

 private:
  std::array<Key, capacity> keys_{};
  std::size_t first_ = 0;
  std::size_t size_ = 0;
};

}  // namespace console::platform
