// A platform with no display and a virtual clock: keys and pen touches arrive
// from a script at given virtual times, every wait jumps straight to the next
// event, and what the program showed and sounded is kept for tests to read.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_buffer.hpp"
#include "platform/platform.hpp"

namespace console::platform {

// The program waited for input after the script had run out.
struct ScriptExhausted : std::runtime_error, RunStopped {
  ScriptExhausted() : std::runtime_error("the key script ran out while the program waited") {}
};

// The program kept waiting while keys it did not take ended every wait at once
// and the clock stood still: on this clock such a loop would never end.
struct ClockStandsStill : std::runtime_error, RunStopped {
  ClockStandsStill()
      : std::runtime_error(
            "the program spins: keys in the buffer ended its waits at once, again and again, "
            "none taken and the clock standing still") {}
};

inline constexpr Micros seconds(double s) { return static_cast<Micros>(s * 1'000'000.0); }

class HeadlessAudio;
class HeadlessClockHook;

class HeadlessPlatform : public Platform {
 public:
  // The virtual clock starts at the given local time (09:00:00 unless told).
  explicit HeadlessPlatform(Micros start = seconds(9 * 3600));

  // --- The script ---
  // Keys reach the keyboard at the script's time, which starts at the clock's
  // start and moves on with after(). The first key of a moment that finds the
  // keyboard's buffer full is lost, as on the PC; the keys after it at the same
  // moment are typed one after another as the buffer has room, as by a quick
  // typist, so that a script can type a whole entry at once.
  HeadlessPlatform& type(std::string_view text);  // ordinary keys, one per byte
  // Text that arrives at once (a paste, an input method's word), one key per
  // byte: typed in full as the buffer has room, line breaks as Enter.
  HeadlessPlatform& paste(std::string_view text);
  HeadlessPlatform& press(Key key);
  HeadlessPlatform& extended(std::uint8_t scan) { return press(Key{0, scan}); }
  HeadlessPlatform& after(Micros delay);
  HeadlessPlatform& at(Micros when);
  // The light pen, at the script's time: put on the screen at a cell (1-based
  // row and column; the pixel is the cell's centre), moved there while held,
  // or lifted.
  HeadlessPlatform& penDown(int row, int column);
  HeadlessPlatform& penUp();
  // A touch: the pen down at the cell for the hold time, then lifted; the
  // script's time moves on by twice the hold, to a pause after the lifting.
  HeadlessPlatform& touch(int row, int column, Micros hold = seconds(0.2));
  // How long the program may wait with nothing left in the script before the run is stopped.
  void setIdleLimit(Micros limit) { idleLimit_ = limit; }
  // Keys not taken yet: in the keyboard's buffer or still to come.
  std::size_t keysLeft() const { return keys_.size() + buffer_.waiting(); }
  // Pen events (down, moved, up) still to come on the virtual clock.
  std::size_t touchesLeft() const;
  // Called when the program waits and no scripted key or touch is left, so that
  // a test can read the screen and type or touch what a player would next.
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
  // How often the program slept waiting for input or a deadline: its wake-ups.
  int waits() const { return waits_; }
  const DisplayFrame& lastFrame() const { return lastFrame_; }
  // The character codes of a row (1-25) of the last frame shown: text cells as
  // written in either screen mode, blanks where graphics were drawn over them.
  std::string shownRow(int row) const;
  std::uint8_t lockKeys() const { return lockKeys_; }
  bool finished() const { return finished_; }
  // The console samples the pen (between its penOn and penOff).
  bool penTracked() const { return penTracked_; }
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
  std::unique_ptr<AudioOutput> openAudio(ToneSource& player) override;
  void trackPen(bool on) override { penTracked_ = on; }
  // The pen as the script has it at the virtual time.
  PenReading readPen() override;
  // The hooked routine runs at every tick the virtual clock passes, on its own
  // thread, while the clock waits for it.
  std::unique_ptr<ClockHook> hookClockTick(std::function<void()> onTick) override;

  // --- For the headless player and clock hook ---
  void attachClockHook(HeadlessClockHook* hook) { clockHook_ = hook; }
  void attachAudio(HeadlessAudio* audio) { audio_ = audio; }
  void recordTone(const Tone& tone) { tones_.push_back(tone); }

 private:
  struct TimedKey {
    Micros at;
    Key key;
    bool sameMomentAsBefore;  // waits for room rather than being lost
    bool text = false;        // pasted
  };
  void addKey(Key key, bool text = false);
  struct TimedPen {
    Micros at;
    PenReading reading;
  };
  void moveClockTo(Micros when);
  // The scripted keys due by now go into the keyboard's buffer.
  void keysArrive();
  void addPen(const PenReading& reading);
  bool scriptRunOut() const;
  // When the latest pen event up to now happened, if one has.
  std::optional<Micros> lastPenEvent() const;

  Micros now_;
  Micros scriptTime_;
  Micros idleSince_;
  Micros idleLimit_ = seconds(3600);
  std::deque<TimedKey> keys_;
  std::optional<Micros> lastKeyAt_;
  KeyBuffer buffer_;
  std::vector<TimedPen> pen_;  // in order of time
  std::function<void()> outOfKeys_;
  std::vector<Bell> bells_;
  std::vector<Tone> tones_;
  HeadlessAudio* audio_ = nullptr;
  HeadlessClockHook* clockHook_ = nullptr;
  int waits_ = 0;
  // Waits in a row that keys in the buffer ended with the clock at stillAt_.
  int stillWaits_ = 0;
  Micros stillAt_ = -1;
  bool penTracked_ = false;
  DisplayFrame lastFrame_;
  std::vector<std::string> shownRows_;
  int presents_ = 0;
  std::uint8_t lockKeys_ = 0;
  bool finished_ = false;
  int exitCode_ = -1;
};

}  // namespace console::platform
