// The keyboard's own buffer of keys typed ahead, which every backend keeps its
// keys in. As on the PC it holds 15; a key pressed into a full buffer is lost.
// The PC beeped then, but that would ring on every auto-repeat of a held key,
// so here it is lost silently.
// Text that arrives at once (a paste, an input method's word, one read from a
// terminal with more keys than there is room for) is no key held down: it
// waits behind the buffer and is typed into it as room frees, in order, so
// that the program takes it whole at its own pace.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <span>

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
  // Keys of text that may wait behind the buffer; more is cut off.
  static constexpr std::size_t textCapacity = 8192;

  // A key pressed. False when it is lost: the buffer is full, or text is still
  // being typed and 15 pressed keys already wait behind it.
  bool push(const Key& key) {
    lastTextWasReturn_ = false;
    if (!behind_.empty()) {
      if (pressedBehind_ == capacity) return false;
      behind_.push_back({key, true});
      ++pressedBehind_;
      return true;
    }
    if (size_ == capacity) return false;
    put(key);
    return true;
  }

  // Text: every key is typed, as room frees. A line break (CR, LF or CR LF) is Enter.
  void pushText(std::span<const Key> keys) {
    for (const Key& key : keys) {
      const bool lineFeed = key == Key{10, 0};
      if (lineFeed && lastTextWasReturn_) {
        lastTextWasReturn_ = false;
        continue;
      }
      lastTextWasReturn_ = key == Key{13, 0};
      const Key typed = lineFeed ? Key{13, 0} : key;
      if (behind_.empty() && size_ < capacity) {
        put(typed);
      } else if (behind_.size() < textCapacity) {
        behind_.push_back({typed, false});
      }
    }
  }

  // Keys that came in together (one read from a terminal): pressed keys while
  // they fit, typed in full as text when there are more than the room left.
  void arrive(std::span<const Key> keys) {
    if (keys.size() > 1 && keys.size() > room()) {
      pushText(keys);
    } else {
      for (const Key& key : keys) push(key);
    }
  }

  std::optional<Key> take() {
    if (size_ == 0) return std::nullopt;
    const Key key = keys_[first_];
    first_ = (first_ + 1) % capacity;
    --size_;
    if (!behind_.empty()) {
      if (behind_.front().pressed) --pressedBehind_;
      put(behind_.front().key);
      behind_.pop_front();
    }
    return key;
  }
  bool empty() const { return size_ == 0; }
  bool contains(const Key& key) const {
    for (std::size_t i = 0; i < size_; ++i) {
      if (keys_[(first_ + i) % capacity] == key) return true;
    }
    for (const Waiting& waiting : behind_) {
      if (waiting.key == key) return true;
    }
    return false;
  }
  // Keys in the buffer itself.
  std::size_t size() const { return size_; }
  // Keys in the buffer and behind it.
  std::size_t waiting() const { return size_ + behind_.size(); }
  // Room in the buffer for keys pressed.
  std::size_t room() const { return behind_.empty() ? capacity - size_ : 0; }
  void clear() {
    first_ = size_ = 0;
    behind_.clear();
    pressedBehind_ = 0;
    lastTextWasReturn_ = false;
  }

 private:
  struct Waiting {
    Key key;
    bool pressed;  // a key pressed while text was typed, not part of the text
  };
  void put(const Key& key) {
    keys_[(first_ + size_) % capacity] = key;
    ++size_;
  }

  std::array<Key, capacity> keys_{};
  std::size_t first_ = 0;
  std::size_t size_ = 0;
  std::deque<Waiting> behind_;
  std::size_t pressedBehind_ = 0;
  bool lastTextWasReturn_ = false;
};

}  // namespace console::platform
