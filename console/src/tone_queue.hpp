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

namespace console {

struct ToneEntry {
  std::uint16_t frequency = 0;  // hertz, 0 is silence
  std::uint16_t units = 0;      // 1/400 s, 1 to 65535
  bool operator==(const ToneEntry&) const = default;
};

inline constexpr int sampleRate = 48'000;
inline constexpr int samplesPerUnit = sampleRate / 400;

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

class TonePlayer {
 public:
  enum class Append {
    queued,   // waiting behind the sounding tone
    started,  // the player was idle and now sounds it
    full      // no room: try again after the player has taken the head entry
  };

  // A snapshot of the player for those who wait on it or keep its time.
  struct Position {
    bool running = false;
    std::size_t waiting = 0;         // entries in the queue, the sounding one not counted
    std::int64_t runSamples = 0;     // samples played since the player last started
    std::int64_t samplesLeft = 0;    // of the sounding tone
    ToneEntry sounding;
    std::uint64_t run = 0;           // counts the player's starts
  };

  static constexpr std::uint64_t anyRun = ~std::uint64_t{0};

  // Called for every entry the player takes while advancing, with the sample
  // (counted from the player's start) on which it begins.
  using ToneStart = std::function<void(ToneEntry, std::int64_t runSample)>;

  // --- The game's side ---
  Append append(ToneEntry entry);
  // Speaker off and the queue emptied at once.
  void silence();
  Position position() const;

  // --- The player's side ---
  // Plays the given number of samples without producing them; with a run
  // number, only if the player has not been restarted since that run began.
  Position advance(std::int64_t samples, const ToneStart& onStart = {}, std::uint64_t run = anyRun);
  // Renders samples (signed 16-bit mono): square waves, silence when idle.
  void render(std::int16_t* out, std::size_t count);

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
