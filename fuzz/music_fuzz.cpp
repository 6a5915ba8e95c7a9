// Fuzz target for music texts: any text is either refused (the fatal error the
// console gives a bad music text) or played, and every tone a played text
// queues is a note's frequency or silence, for a note's length.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "console/console.hpp"
#include "platform/headless/headless_platform.hpp"

namespace {

using console::platform::HeadlessPlatform;

void check(bool condition) {
  if (!condition) std::abort();
}

// Notes 1 to 84 from the equal-tempered top octave (A = 7040 Hz), each lower
// octave halved with the last bit shifted out rounding up.
std::set<int> noteFrequencies() {
  std::set<int> out;
  for (int n = 1; n <= 84; ++n) {
    const int octave = (n - 1) / 12;
    const int semitone = (n - 1) % 12;
    const int top = static_cast<int>(std::lround(7040.0 * std::pow(2.0, (semitone - 9) / 12.0)));
    const int shift = 6 - octave;
    int f = top >> shift;
    if (shift > 0 && ((top >> (shift - 1)) & 1)) ++f;
    out.insert(f);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::set<int> notes = noteFrequencies();
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto owned = std::make_unique<HeadlessPlatform>();
  HeadlessPlatform& platform = *owned;
  platform.setIdleLimit(0);  // a refused text waits for a key that never comes
  console::Console con(std::move(owned));
  console::MusicState after;
  bool played = false;
  try {
    const int code = con.run([&](console::Console& c) {
      c.playMusic(text);
      after = c.musicState();
      c.beep();  // everything queued has played
      played = true;
    });
    check(played == (code == 0));
  } catch (const console::platform::ScriptExhausted&) {
    check(!played);
  }
  if (!played) return 0;
  check(after.tempo >= 32 && after.tempo <= 255);
  check(after.length >= 1 && after.length <= 64);
  for (const auto& tone : platform.tones()) {
    check(tone.frequency == 0 || notes.count(tone.frequency) == 1);
    // The longest note is a whole one at tempo 32: 96000 / 32 units.
    check(tone.units >= 1 && tone.units <= 3000);
  }
  return 0;
}
