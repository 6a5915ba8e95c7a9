// Reading back what the headless player sounded.
#pragma once

#include <ostream>
#include <vector>

#include "support/headless_console.hpp"

namespace sound_testing {

struct Entry {
  int frequency;
  int units;
  bool operator==(const Entry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "{" << e.frequency << " Hz, " << e.units << "}";
}

inline std::vector<Entry> entriesPlayed(const console::platform::HeadlessPlatform& platform) {
  std::vector<Entry> out;
  for (const auto& tone : platform.tones()) out.push_back({tone.frequency, tone.units});
  return out;
}

// Lets everything queued play out, so that the record is complete.
inline void playOut(console::Console& con) { con.beep(); }

inline constexpr console::platform::Micros unitMicros = 2500;

}  // namespace sound_testing
