// The answers of the machine itself, written to a replay file as the program
// takes them: a data chunk every second of play, everything and the end when
// the program ends, and, on an ending signal or a crash, what the program had
// been answered and an end that says so, written from the signal handler.
// A recording stops at the first write that fails and at the largest size a
// replay may have (writeError tells why); the program goes on all the same.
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

  // Once the recording is whole (at the end or on an ending signal), renames
  // the file it is written to (temporary) to path; one not written whole is
  // removed instead, and path left as it was.
  void keepWholeAt(std::string temporary, std::string path);
  // Why the recording could not be written (an errno value; EFBIG past the
  // largest replay), or 0.
  int writeError() const { return error_; }
  // The line that says so, naming the file kept at.
  std::string notWrittenLine() const;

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
  void sayNotWritten() const;

 private:
  void flush();
  // Appends to the file while the recording goes on: a failed write is cut
  // back off, so that the file ends where the last whole chunk does.
  bool append(char tag, std::span<const Piece> pieces);
  bool append(const Bytes& bytes);
  bool room(std::size_t bytes);
  void failed(int error);
  // Puts the recording in place, or removes it; safe in a signal handler.
  void finish();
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
  std::size_t written_ = 0;
  volatile sig_atomic_t error_ = 0;
  std::string program_;
  std::string temporary_;  // empty: the file descriptor is all there is
  std::string path_;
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
