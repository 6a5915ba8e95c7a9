// A platform with no display and a virtual clock: keys arrive from a script at
// given virtual times, every wait jumps straight to the next event, and what the
// program showed and sounded is kept for tests to read.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace console::platform {

// The program waited for input after the script had run out.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out while the program waited") {}
};

inline constexpr Micros seconds(double s) { return static_cast<Micros>(s * 1'000'000.0); }

class HeadlessAudio;

class HeadlessPlatform : public Platform {
 public:
  // The virtual clock starts at the given local time (09:00:00 unless told).
  explicit HeadlessPlatform(Micros start = seconds(9 * 3600));

  // --- The script ---
  // Keys become available to the program at the script's time, which starts at
  // the clock's start and moves on with after().
  HeadlessPlatform& type(std::string_view text);   // ordinary keys, one per byte
  HeadlessPlatform& press(Key key);
  HeadlessPlatform& extended(std::uint8_t scan) { return press(Key{0, scan}); }
  HeadlessPlatform& after(Micros delay);
  HeadlessPlatform& at(Micros when);
  // How long the program may wait with no key left before the run is stopped.
  void setIdleLimit(Micros limit) { idleLimit_ = limit; }
  std::size_t keysLeft() const { return keys_.size(); }
  // Called when the program waits and no scripted key is left, so that a test
  // can read the screen and type what a player would type next.
  void whenOutOfKeys(std::function<void()> callback) { outOfKeys_ = std::move(callback); }

  // --- What happened ---
  struct Bell {
    Micros at;
  };
  const std::vector<Bell>& bells() const { return bells_; }
  // Every entry the tone player sounded, silences included, when it began.
  struct Tone {
    Micros at;
    int frequency;  // 0 is silence
    int units;      // of 1/400 s
    bool operator==(const Tone&) const = default;
  };
  const std::vector<Tone>& tones() const { return tones_; }
  int presents() const { return presents_; }
  const DisplayFrame& lastFrame() const { return lastFrame_; }
  std::uint8_t lockKeys() const { return lockKeys_; }
  bool finished() const { return finished_; }
  int exitCode() const { return exitCode_; }

  // --- Platform ---
  void present(const DisplayFrame& frame) override;
  void bell() override;
  std::optional<Key> takeKey() override;
  void setLockKeys(std::uint8_t shiftState) override { lockKeys_ = shiftState; }
  Micros now() override { return now_; }
  void waitForActivity(Micros deadline) override;
  void sleepUntil(Micros deadline) override;
  void finish(int exitCode) override;
  // The tone player runs on the virtual clock and is recorded.
  std::unique_ptr<AudioOutput> openAudio(TonePlayer& player) override;

  // --- For the headless player ---
  void attachAudio(HeadlessAudio* audio) { audio_ = audio; }
  void recordTone(const Tone& tone) { tones_.push_back(tone); }

 private:
  struct TimedKey {
    Micros at;
    Key key;
  };
  void moveClockTo(Micros when);

  Micros now_;
  Micros scriptTime_;
  Micros idleSince_;
  Micros idleLimit_ = seconds(3600);
  std::deque<TimedKey> keys_;
  std::function<void()> outOfKeys_;
  std::vector<Bell> bells_;
  std::vector<Tone> tones_;
  HeadlessAudio* audio_ = nullptr;
  DisplayFrame lastFrame_;
  int presents_ = 0;
  std::uint8_t lockKeys_ = 0;
  bool finished_ = false;
  int exitCode_ = -1;
};

}  // namespace console::platform
