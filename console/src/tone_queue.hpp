// The tone queue and the background player that works through it.
//
// The game's thread only appends (and, for the 0-tick tone and at the end,
// silences); the player only removes. Both sides go through TonePlayer, whose
// mutex guards the queue, the sounding tone and the running flag. The player
// counts time in samples at 48 kHz, so one 1/400 s unit is exactly 120
// samples and the head entry is taken on the very sample the sounding tone ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/tone_source.hpp"

namespace console {

using platform::sampleRate;
using platform::samplesPerUnit;
using platform::ToneEntry;

// First in, first out, at most 38 waiting entries. Not locked by itself.
class ToneQueue {
 public:
  static constexpr std::size_t capacity = 38;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == capacity; }
  void push(ToneEntry entry);
  ToneEntry pop();
  void clear() { head_ = size_ = 0; }

 private:
  std::array<ToneEntry, capacity> ring_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

class TonePlayer final : public platform::ToneSource {
 public:
  enum class Append {
    queued,   // waiting behind the sounding tone
    started,  // the player was idle and now sounds it
    full      // no room: try again after the player has taken the head entry
  };

  // --- The game's side ---
  Append append(ToneEntry entry);
  // Speaker off and the queue emptied at once.
  void silence();
  Position position() const override;

  // --- The player's side ---
  Position advance(std::int64_t samples, const ToneStart& onStart = {}, std::uint64_t run = anyRun) override;
  void render(std::int16_t* out, std::size_t count) override;

  static constexpr std::int16_t amplitude = 3000;

 private:
  template <class Sink>
  void play(std::int64_t samples, Sink&& sink, const ToneStart* onStart);
  void sound(ToneEntry entry);
  Position positionLocked() const;

  mutable std::mutex mutex_;
  ToneQueue queue_;
  bool running_ = false;
  ToneEntry sounding_;
  std::int64_t samplesLeft_ = 0;
  std::int64_t runSamples_ = 0;
  std::uint64_t run_ = 0;
  // The square wave's phase in 1/48000 of a turn; each sample moves it on by
  // the frequency, so the wave keeps its exact frequency on average.
  std::uint32_t phase_ = 0;
  std::uint32_t phaseStep_ = 0;
};

}  // namespace console
