// The background player's state machine, shared by every way of running it:
// the audio device's callback, the silent timed thread, the virtual clock.
#include "tone_queue.hpp"

namespace console {

// The caller must have checked full(), as append does. The slot wraps round: head 36 with 4
// waiting puts the entry at 40 % 38 = 2.
void ToneQueue::push(ToneEntry entry) {
  ring_[(head_ + size_) % capacity] = entry;
  ++size_;
}

// The queue must not be empty; play checks this before it calls.
ToneEntry ToneQueue::pop() {
  const ToneEntry entry = ring_[head_];
  head_ = (head_ + 1) % capacity;
  --size_;
  return entry;
}

// An idle player sounds the entry directly, so the queue holds only entries behind the sounding
// one. Each start gets a new run number and counts its samples from 0.
TonePlayer::Append TonePlayer::append(ToneEntry entry) {
  if (entry.units == 0) return Append::queued;  // nothing to play
  std::lock_guard lock(mutex_);
  if (!running_) {
    running_ = true;
    runSamples_ = 0;
    ++run_;
    sound(entry);
    return Append::started;
  }
  if (queue_.full()) return Append::full;
  queue_.push(entry);
  return Append::queued;
}

// The run number and its sample count stay; the next append that starts the player renews both.
void TonePlayer::silence() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  running_ = false;
  samplesLeft_ = 0;
  sounding_ = {};
}

TonePlayer::Position TonePlayer::position() const {
  std::lock_guard lock(mutex_);
  return positionLocked();
}

// The caller must hold mutex_, which is not recursive, so calling position() from inside a locked
// method would lock it twice.
TonePlayer::Position TonePlayer::positionLocked() const {
  return {running_, queue_.size(), runSamples_, samplesLeft_, sounding_, run_};
}

void TonePlayer::sound(ToneEntry entry) {
  sounding_ = entry;
  samplesLeft_ = std::int64_t{entry.units} * samplesPerUnit;
  phase_ = 0;
  // Above the highest frequency 48 kHz can carry the tone would only alias: keep it silent.
  const bool audible = entry.frequency > 0 && entry.frequency < sampleRate / 2;
  // A step of 0 marks silence; the entry still takes its full time.
  phaseStep_ = audible ? entry.frequency : 0;
}

template <class Sink>
void TonePlayer::play(std::int64_t samples, Sink&& sink, const ToneStart* onStart) {
  // One request may span several tones. With 120 samples left, one waiting entry of 1 unit and 300
  // samples asked for, the sink gets 120, 120 and then a rest of 60.
  while (samples > 0 && running_) {
    const std::int64_t n = samples < samplesLeft_ ? samples : samplesLeft_;
    sink(n);
    samples -= n;
    samplesLeft_ -= n;
    runSamples_ += n;
    if (samplesLeft_ > 0) break;
    if (queue_.empty()) {
      running_ = false;  // speaker off; the next append starts the player again
      sounding_ = {};
      break;
    }
    sound(queue_.pop());
    // Runs with mutex_ held, so the callback must not call the player's locking methods.
    if (onStart && *onStart) (*onStart)(sounding_, runSamples_);
  }
  if (samples > 0) sink.rest(samples);
}

TonePlayer::Position TonePlayer::advance(std::int64_t samples, const ToneStart& onStart, std::uint64_t run) {
  struct Skip {
    void operator()(std::int64_t) {}
    void rest(std::int64_t) {}
  };
  std::lock_guard lock(mutex_);
  // A caller naming an earlier run moves nothing and just gets the current position.
  if (run == anyRun || run == run_) play(samples, Skip{}, &onStart);
  return positionLocked();
}

// Fills all count samples, with zeros once the player stops. One Wave serves the whole call, so
// its out pointer carries on from tone to tone.
void TonePlayer::render(std::int16_t* out, std::size_t count) {
  struct Wave {
    TonePlayer& player;
    std::int16_t* out;
    void operator()(std::int64_t n) {
      const std::uint32_t step = player.phaseStep_;
      if (step == 0) return rest(n);
      for (std::int64_t i = 0; i < n; ++i) {
        *out++ = player.phase_ < sampleRate / 2 ? amplitude : -amplitude;
        player.phase_ += step;
        // One subtraction is enough, since the step is below half of sampleRate. At 12000 Hz the
        // phase goes 0, 12000, 24000, 36000, giving two high samples and two low.
        if (player.phase_ >= sampleRate) player.phase_ -= sampleRate;
      }
    }
    void rest(std::int64_t n) {
      for (std::int64_t i = 0; i < n; ++i) *out++ = 0;
    }
  };
  std::lock_guard lock(mutex_);
  play(static_cast<std::int64_t>(count), Wave{*this, out}, nullptr);
}

}  // namespace console
