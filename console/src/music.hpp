// Notes of the music texts: lengths and frequencies.
#pragma once

#include <cstdint>

namespace console {

// A note's length in 1/400 s units at the given tempo and note value.
int noteUnits(int tempo, int length);
// The frequency of note 1 to 84 (C of the lowest octave up to B of the highest).
std::uint16_t noteFrequency(int note);

}  // namespace console
