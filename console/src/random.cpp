// The random generator: a linear congruential generator on 24 bits,
//   state' = (a * state + c) mod 2^24,
// returning state' / 2^24. With c odd and a - 1 a multiple of 4 the generator
// has full period (Hull-Dobell): it visits each of the 2^24 states exactly once
// before repeating, so over a period every multiple of 2^-24 in [0, 1) comes
// out exactly once, which is what makes the values uniform. State 0 gives 0;
// state 1 gives the smallest positive value; no state gives 1.
#include <cstring>

#include "console_state.hpp"

namespace console {

namespace {
constexpr std::uint32_t stateMask = 0xFFFFFF;
constexpr std::uint32_t multiplier = 0x9E3779;  // = 1 mod 4
constexpr std::uint32_t increment = 0x2B7E15;   // odd

// Spreads the 64 bits of the seed over the 24-bit state, so that seeds that
// differ a little (clock readings a tick apart) start far apart.
std::uint32_t stateFromSeed(double seed) {
  // The seed's bits (memcpy rather than std::bit_cast, which emscripten's libc++ lacks).
  std::uint64_t x = 0;
  std::memcpy(&x, &seed, sizeof x);
  x ^= x >> 31;
  x *= 0x9E3779B97F4A7C15ULL;
  x ^= x >> 29;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 32;
  return static_cast<std::uint32_t>(x >> 40) & stateMask;
}
}  // namespace

void Console::randomize(double seed) {
  noteWork(*s_);
  s_->random.state = stateFromSeed(seed);
}

float Console::randomUnit() {
  noteWork(*s_);
  std::uint32_t& state = s_->random.state;
  state = (multiplier * state + increment) & stateMask;
  return static_cast<float>(state) * 0x1p-24f;  // exact: 24 bits fit a float
}

}  // namespace console
