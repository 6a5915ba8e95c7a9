// Music settings, the tone queue and its background player.
#pragma once

#include <functional>
#include <memory>

#include "console/console.hpp"
#include "platform/audio_output.hpp"
#include "tone_queue.hpp"

namespace console {

struct ConsoleState;

struct SoundState {
  MusicState music;
  TonePlayer player;
  // Opened on the first tone; declared after the player, so it stops first.
  std::unique_ptr<platform::AudioOutput> output;
};

// Appends one entry to the tone queue, starting the player if it is idle;
// while the queue is full, waits until the player has taken its head entry.
void queueTone(ConsoleState& s, ToneEntry entry);
// Waits (sleeping, the lock not held) until the player has stopped.
void waitForSilence(ConsoleState& s);

}  // namespace console
