// When a caller waiting on the player looks again: shared by every audio output.
#include "platform/audio_output.hpp"

#include "platform/tone_source.hpp"

namespace console::platform {

Micros AudioOutput::nextChangeAt(Micros now, const PlayerPoint& at) {
  Micros left = (at.samplesLeft * 1'000'000 + sampleRate - 1) / sampleRate;
  if (left < 1000) left = 1000;
  return now + left;
}

}  // namespace console::platform
