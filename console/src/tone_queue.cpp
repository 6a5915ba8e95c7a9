// The game's side of the tone queue: appending, waiting for room or for the
// player to stop, and the tone call.
#include <cmath>

#include "console_state.hpp"

namespace console {

namespace {
// Waits, without holding the player's lock, until done(position) holds: each
// sleep ends when the player's output says the sounding tone ends. The sleep
// is not cut short by keys: they stay waiting for the game.
template <class Done>
void waitForPlayer(ConsoleState& s, Done done) {
  for (;;) {
    if (s.sound.output) s.sound.output->catchUp();
    const TonePlayer::Position at = s.sound.player.position();
    if (done(at)) return;
    sleepUntil(s, s.sound.output->nextChangeAt(s.platform->now(), {at.runSamples, at.samplesLeft, at.run}));
  }
}
}  // namespace

void queueTone(ConsoleState& s, ToneEntry entry) {
  if (!s.sound.output) s.sound.output = s.platform->openAudio(s.sound.player);
  for (;;) {
    switch (s.sound.player.append(entry)) {
      case TonePlayer::Append::started: s.sound.output->started(); return;
      case TonePlayer::Append::queued: s.sound.output->queued(entry); return;
      case TonePlayer::Append::full:
        waitForPlayer(s, [](const TonePlayer::Position& at) { return at.waiting < ToneQueue::capacity; });
        break;
    }
  }
}

void waitForSilence(ConsoleState& s) {
  waitForPlayer(s, [](const TonePlayer::Position& at) { return !at.running; });
}

void Console::soundTone(int frequency, float ticks) {
  noteWork(*s_);
  ConsoleState& s = *s_;
  if (frequency < 0 || (frequency >= 1 && frequency <= 36) || frequency > 32767) fatalError(5, "sound");
  if (!(ticks >= 0.0f) || std::nearbyint(ticks) > 65535.0f) fatalError(5, "sound");
  if (ticks == 0.0f) {
    s.sound.player.silence();
    return;
  }
  // 22 units a tick (2.5 ms against 54.9 ms), to the nearest unit, halves to even.
  const double units = std::nearbyint(22.0 * static_cast<double>(ticks));
  if (units == 0.0) return;  // too short to sound: nothing to queue, nothing to wait for
  const ToneEntry entry{static_cast<std::uint16_t>(frequency),
                        static_cast<std::uint16_t>(units > 65535.0 ? 65535.0 : units)};
  if (s.sound.music.mode == MusicMode::foreground) waitForSilence(s);
  queueTone(s, entry);
}

}  // namespace console
