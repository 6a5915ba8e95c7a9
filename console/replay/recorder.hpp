// The answers of the machine itself, written to a replay file as the program
// takes them: a data chunk every second of play, everything and the end when
// the program ends, and, on an ending signal or a crash, what the program had
// been answered and an end that says so, written from the signal handler.
#pragma once

#include <signal.h>

#include <atomic>
#include <string>
#include <vector>

#include "replay/answer_streams.hpp"
#include "replay/replay_file.hpp"
#include "replay/replay_platform.hpp"

namespace console::platform::replay {

class Recorder : public Answers {
 public:
  // Records into the open file descriptor, which it owns. Call armSignals once
  // the backend has installed its own handlers, which ours then hand on to.
  // keptFiles: the files of the current directory the program reads, recorded
  // as they are now, so that a replay reads them as they were.
  Recorder(Platform& machine, int fd, ReplayHeader header, const std::vector<std::string>& keptFiles = {});
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void armSignals();

  Micros clock() override;
  std::optional<Key> key() override;
  PenReading pen() override;
  bool penTriggered() override;
  void wait(Micros until, bool forInput) override;
  void shown(std::uint32_t check) override { check_.store(check, std::memory_order_relaxed); }
  void ended(int exitStatus, std::uint32_t check) override;

  // Writes the recording so far, ended here, to a new file renamed to name in
  // the folder open as folder (false with errno set when it could not).
  bool keepAs(int folder, const std::string& name);

  // From the signal handler.
  void writeOnSignal(int signal);

 private:
  void flush();
  // Changes the streams with busy_ set, so that a signal handler leaves them alone.
  template <typename Change>
  void whileBusy(Change change) {
    busy_ = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    change();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    busy_ = 0;
  }
  void disarmSignals();
  void close();

  Platform& machine_;
  int fd_;
  std::optional<Micros> first_;  // the first reading, taken for the header
  Micros lastFlush_ = 0;
  ClockWriter clock_;
  KeyWriter keys_;
  PenWriter pen_;
  // Set while the streams change, so that a signal handler leaves them alone.
  volatile sig_atomic_t busy_ = 0;
  std::atomic<std::uint32_t> check_{0};
  bool armed_ = false;
};

}  // namespace console::platform::replay
