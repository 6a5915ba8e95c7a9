#include "replay/recorder.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/ending_signals.hpp"
#include "platform/followed_links.hpp"
#include "replay/replay_runs.hpp"

namespace console::platform::replay {

namespace {

constexpr Micros flushInterval = 1'000'000;

Micros roundedUp(Micros t) {
  Micros q = t / clockQuantum * clockQuantum;
  return q < t ? q + clockQuantum : q;
}

// Every signal whose default action ends the process, each with the action it
// had before the recording took it over, by number.
constexpr int signalSlots = 128;
struct sigaction previous[signalSlots];
bool taken[signalSlots];
Recorder* recording = nullptr;

// Passes the signal on to the handler that was there before (the terminal's,
// which hands the terminal back); false when that is the default action.
bool handOn(int signal) {
  if (signal <= 0 || signal >= signalSlots || !taken[signal]) return false;
  sigaction(signal, &previous[signal], nullptr);
  const auto handler = previous[signal].sa_handler;
  if ((previous[signal].sa_flags & SA_SIGINFO) != 0 || handler == SIG_DFL || handler == SIG_IGN) return false;
  handler(signal);
  return true;
}

void onSignal(int signal) {
  Recorder* r = recording;
  recording = nullptr;
  if (r) r->writeOnSignal(signal);
  const bool handedOn = handOn(signal);
  // Said once the terminal is back, before the signal ends the process.
  if (r && r->writeError() != 0) r->sayNotWritten();
  if (handedOn) return;
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// The reason in words, from a table that a signal handler may read.
const char* reasonOf(int error) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 32)
  if (const char* text = strerrordesc_np(error)) return text;
#endif
  return std::strerror(error);
}

// A kept file as it stands; one too large to be the program's, or a link
// that is not followed (another user's could lead to the player's own files),
// reads as something else.
KeptFile keptFileNow(const std::string& name) {
  KeptFile file{name, KeptFile::Kind::missing, {}};
  std::string refused;
  const int fd = openFollowingOwnLink(AT_FDCWD, name, O_RDONLY, refused);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0 || errno != ENOENT) file.kind = KeptFile::Kind::other;
    if (fd >= 0) ::close(fd);
    return file;
  }
  file.kind = KeptFile::Kind::other;
  bool whole = static_cast<std::size_t>(st.st_size) <= largestKeptFile;
  file.bytes.resize(whole ? largestKeptFile : 0);
  std::size_t got = 0;
  while (whole && got < file.bytes.size()) {
    const ssize_t n = ::read(fd, file.bytes.data() + got, file.bytes.size() - got);
    if (n == 0) break;
    if (n < 0 && errno != EINTR) whole = false;
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  file.bytes.resize(whole ? got : 0);
  if (whole) file.kind = KeptFile::Kind::regular;
  return file;
}

}  // namespace

Recorder::Recorder(Platform& machine, int fd, ReplayHeader header, const std::vector<std::string>& keptFiles)
    : machine_(machine),
      fd_(fd),
      program_(header.program),
      first_(roundedUp(machine.now())),
      lastFlush_(*first_),
      clock_(*first_) {
  header.start = *first_;
  append(headerBytes(header));
  for (const std::string& name : keptFiles) append(fileChunk(keptFileNow(name)));
}

Recorder::~Recorder() { close(); }

void Recorder::armSignals() {
  // Held meanwhile, so that a signal finds the recording and the handler it hands on to both in place.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  forEachEndingSignal([](int signal, bool fault) {
    struct sigaction old {};
    if (signal >= signalSlots || sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigfillset(&action.sa_mask);
    // A fault may come again inside the handler: then it ends the process at once.
    action.sa_flags = fault ? SA_NODEFER | SA_RESETHAND : 0;
    if (sigaction(signal, &action, &previous[signal]) == 0) taken[signal] = true;
  });
  recording = this;
  armed_ = true;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void Recorder::disarmSignals() {
  if (!armed_) return;
  recording = nullptr;
  forEachEndingSignal([](int signal, bool) {
    if (signal < signalSlots && taken[signal]) sigaction(signal, &previous[signal], nullptr);
    if (signal < signalSlots) taken[signal] = false;
  });
  armed_ = false;
}

void Recorder::keepWholeAt(std::string temporary, std::string path) {
  temporary_ = std::move(temporary);
  path_ = std::move(path);
}

std::string Recorder::notWrittenLine() const {
  return program_ + ": the recording could not be written to " + path_ + ": " + reasonOf(error_) + "\n";
}

void Recorder::sayNotWritten() const {
  const char* parts[] = {
      program_.c_str(), ": the recording could not be written to ", path_.c_str(), ": ", reasonOf(error_), "\n"};
  for (const char* part : parts) {
    for (std::size_t left = std::strlen(part); left > 0;) {
      const ssize_t n = ::write(STDERR_FILENO, part, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      part += n;
      left -= static_cast<std::size_t>(n);
    }
  }
}

bool Recorder::room(std::size_t bytes) {
  if (error_ != 0) return false;
  if (bytes <= largestReplay && written_ <= largestReplay - bytes) return true;
  failed(EFBIG);
  return false;
}

void Recorder::failed(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
  if (fd_ < 0) return;
  // What a failed write left of a chunk goes, so that the recording ends at its last whole chunk.
  [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(written_));
}

bool Recorder::append(char tag, std::span<const Piece> pieces) {
  std::size_t size = chunkFraming;
  for (const Piece& p : pieces) size += p.size;
  if (fd_ < 0 || !room(size)) return false;
  if (!writeChunk(fd_, tag, pieces)) {
    failed(errno);
    return false;
  }
  written_ += size;
  return true;
}

bool Recorder::append(const Bytes& bytes) {
  if (fd_ < 0 || !room(bytes.size())) return false;
  if (!writeBytes(fd_, bytes)) {
    failed(errno);
    return false;
  }
  written_ += bytes.size();
  return true;
}

void Recorder::finish() {
  if (temporary_.empty() || fd_ < 0) return;
  if (error_ == 0 && ::fsync(fd_) != 0) failed(errno);
  if (error_ == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0) failed(errno);
  if (error_ != 0) ::unlink(temporary_.c_str());
  temporary_.clear();
}

Micros Recorder::clock() {
  Micros t;
  if (first_) {
    t = *first_;
    first_.reset();
  } else {
    t = roundedUp(machine_.now());
  }
  whileBusy([&] { clock_.add(t); });
  if (t - lastFlush_ >= flushInterval) {
    lastFlush_ = t;
    flush();
  }
  return t;
}

std::optional<Key> Recorder::key() {
  const std::optional<Key> answer = machine_.takeKey();
  whileBusy([&] { keys_.add(answer); });
  return answer;
}

PenReading Recorder::pen() {
  const PenReading answer = machine_.readPen();
  whileBusy([&] { pen_.addReading(answer); });
  return answer;
}

bool Recorder::penTriggered() {
  const bool answer = machine_.penTriggered();
  whileBusy([&] { pen_.addTriggered(answer); });
  return answer;
}

void Recorder::wait(Micros until, bool forInput) {
  if (forInput) {
    machine_.waitForActivity(until);
  } else {
    machine_.sleepUntil(until);
  }
}

void Recorder::flush() {
  if (fd_ < 0) return;
  busy_ = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  clock_.close();
  keys_.close();
  pen_.close();
  std::uint8_t sizes[12];
  const std::size_t n[3] = {clock_.bytes.size(), keys_.bytes.size(), pen_.bytes.size()};
  for (int i = 0; i < 3; ++i) {
    for (int b = 0; b < 4; ++b) sizes[4 * i + b] = static_cast<std::uint8_t>(n[i] >> (8 * b));
  }
  const Piece pieces[] = {
      {sizes, sizeof sizes}, {clock_.bytes.data(), n[0]}, {keys_.bytes.data(), n[1]}, {pen_.bytes.data(), n[2]}};
  append('D', pieces);
  clock_.bytes.clear();
  keys_.bytes.clear();
  pen_.bytes.clear();
  std::atomic_signal_fence(std::memory_order_seq_cst);
  busy_ = 0;
}

bool Recorder::keepAs(int folder, const std::string& name) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  flush();
  if (error_ != 0) {
    errno = error_;  // EFBIG when the recording reached its largest size
    return false;
  }
  const off_t size = ::lseek(fd_, 0, SEEK_END);
  if (size < 0) return false;
  Bytes bytes(static_cast<std::size_t>(size));
  if (::pread(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) return false;
  const Bytes end = endChunk({0, check_.load(std::memory_order_relaxed), false, true});
  bytes.insert(bytes.end(), end.begin(), end.end());
  // Made new and private, never through a link; the one whose writer was killed is the keeper's to remove.
  const std::string temporary = name + ".new";
  const int out = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) return false;
  bool written = writeBytes(out, bytes) && ::fsync(out) == 0;
  written = ::close(out) == 0 && written;
  if (!written || ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(folder, temporary.c_str(), 0);
    errno = error;
    return false;
  }
  return true;
}

void Recorder::ended(int exitStatus, std::uint32_t check) {
  disarmSignals();
  if (fd_ < 0) return;
  flush();
  append(endChunk({exitStatus, check, false}));
  finish();
  close();
}

void Recorder::close() {
  disarmSignals();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void Recorder::writeOnSignal(int signal) {
  // A signal that came while the streams were changing leaves the file as the
  // last flush wrote it, as a kill does: cut, at most a second short, and not
  // put in place.
  if (busy_ || fd_ < 0) return;
  std::uint8_t pending[3][maxVarint];
  const std::size_t p[3] = {clock_.pendingInto(pending[0]), keys_.pendingInto(pending[1]),
                            pen_.pendingInto(pending[2])};
  const std::size_t n[3] = {clock_.bytes.size() + p[0], keys_.bytes.size() + p[1], pen_.bytes.size() + p[2]};
  std::uint8_t sizes[12];
  for (int i = 0; i < 3; ++i) {
    for (int b = 0; b < 4; ++b) sizes[4 * i + b] = static_cast<std::uint8_t>(n[i] >> (8 * b));
  }
  const Piece data[] = {{sizes, sizeof sizes}, {clock_.bytes.data(), clock_.bytes.size()},
                        {pending[0], p[0]},    {keys_.bytes.data(), keys_.bytes.size()},
                        {pending[1], p[1]},    {pen_.bytes.data(), pen_.bytes.size()},
                        {pending[2], p[2]}};
  append('D', data);
  std::uint8_t end[9];
  const std::uint32_t status = static_cast<std::uint32_t>(128 + signal);
  const std::uint32_t check = check_.load(std::memory_order_relaxed);
  for (int b = 0; b < 4; ++b) {
    end[b] = static_cast<std::uint8_t>(status >> (8 * b));
    end[4 + b] = static_cast<std::uint8_t>(check >> (8 * b));
  }
  end[8] = 1;
  const Piece endPiece[] = {{end, sizeof end}};
  append('E', endPiece);
  finish();
  fd_ = -1;  // the process is ending; the system closes it
}

}  // namespace console::platform::replay
