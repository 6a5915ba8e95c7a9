// The console's tone player as the audio outputs see it: a source of square
// tones that they advance by samples, or render into a device's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace console::platform {

struct ToneEntry {
  std::uint16_t frequency = 0;  // hertz, 0 is silence
  std::uint16_t units = 0;      // 1/400 s, 1 to 65535
  bool operator==(const ToneEntry&) const = default;
};

inline constexpr int sampleRate = 48'000;
inline constexpr int samplesPerUnit = sampleRate / 400;

class ToneSource {
 public:
  // A snapshot of the player for those who wait on it or keep its time.
  struct Position {
    bool running = false;
    std::size_t waiting = 0;       // entries in the queue, the sounding one not counted
    std::int64_t runSamples = 0;   // samples played since the player last started
    std::int64_t samplesLeft = 0;  // of the sounding tone
    ToneEntry sounding;
    std::uint64_t run = 0;  // counts the player's starts
  };

  static constexpr std::uint64_t anyRun = ~std::uint64_t{0};

  // Called for every entry the player takes while advancing, with the sample
  // (counted from the player's start) on which it begins.
  using ToneStart = std::function<void(ToneEntry, std::int64_t runSample)>;

  virtual Position position() const = 0;
  // Plays the given number of samples without producing them; with a run
  // number, only if the player has not been restarted since that run began.
  virtual Position advance(std::int64_t samples, const ToneStart& onStart = {}, std::uint64_t run = anyRun) = 0;
  // Renders samples (signed 16-bit mono): square waves, silence when idle.
  virtual void render(std::int16_t* out, std::size_t count) = 0;

 protected:
  ~ToneSource() = default;
};

}  // namespace console::platform
