/*
 * Turns bytes or a path into a checked Replay, then runs the program on it and judges how the run
 * compares with the recording. The path form of whyRefused only gets the bytes and leaves the
 * verdict to the other form. playBack stacks pacer, answers, layer and console, and runReplayed
 * reads the result from those same answers and that layer, so they must be the ones the console
 * runs on.
 */
#include "replay/replay_runs.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "replay/live_playback.hpp"

#ifndef GAMES_VERSION
// A build that sets no version accepts only recordings whose header says "0".
#define GAMES_VERSION "0"
#endif

namespace console::platform::replay {

const char* programVersion() { return GAMES_VERSION; }

std::optional<std::string> whyRefused(std::span<const std::uint8_t> bytes, const std::string& program, Replay& out) {
  if (bytes.size() > largestReplay) return "it is too large to be a replay";
  if (auto why = readReplay(bytes, out)) return why;
  // The program is compared before the version, so another program's replay is named as such
  // whatever its version.
  if (out.header.program != program) return "it is a replay of " + out.header.program + ", not of " + program;
  if (out.header.version != GAMES_VERSION) {
    return "it was recorded by version " + out.header.version + ", this is " + GAMES_VERSION;
  }
  return std::nullopt;
}

std::optional<std::string> whyRefused(const char* path, const std::string& program, Replay& out) {
  // Without O_NONBLOCK, opening a FIFO would wait here for a writer, before its kind can be
  // checked.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  struct Closing {
    int fd;
    ~Closing() { ::close(fd); }
  } closing{fd};
  struct stat st {};
  // Asks the open descriptor, not the path, so the file checked is the file read even if the path
  // is replaced meanwhile.
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) {
    const char* kind = S_ISFIFO(st.st_mode)                         ? "a FIFO"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISDIR(st.st_mode)                        ? "a folder"
                                                                    : "something else";
    return std::string("it is ") + kind + ", not a regular file";
  }
  if (static_cast<std::uint64_t>(st.st_size) > largestReplay) return "it is too large to be a replay";
  // One byte more than it says, to see a file that grew while read.
  Bytes bytes(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::string("it cannot be read: ") + std::strerror(errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // For a size of 100 the buffer holds 101: a file that grew gives 101, one that shrank gives
  // fewer, and both are refused.
  if (got != static_cast<std::size_t>(st.st_size)) return "it changed while it was read";
  bytes.resize(got);
  return whyRefused(bytes, program, out);
}

std::string secondsIn(const Replay& replay, Micros at) {
  // Cut to milliseconds, not rounded: 1,234,567 microseconds from the start give "1.234".
  const Micros from = at - replay.header.start;
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(from / 1'000'000),
                static_cast<long long>(from / 1000 % 1000));
  return text;
}

Outcome runReplayed(Console& con, const std::function<void(Console&)>& program, const Replay& replay,
                    const RecordedAnswers& answers, const ReplayPlatform& layer) {
  Outcome out;
  const auto differs = [&](const char* why) {
    out.why = why;
    return out;
  };
  try {
    out.exitStatus = con.run(program);
  } catch (const RecordingOver&) {
    // The source's own reason comes first, being more exact than the general ones below.
    if (const char* why = answers.whyLeft()) return differs(why);
    if (!answers.allAnswered()) return differs("it went past its recording's last clock reading, answers left over");
    // A recording that a signal ended stops where the signal came.
    // So does one the program kept of itself while it went on.
    if (!replay.cut && !replay.end.bySignal && !replay.end.endsHere) return differs("it went past its recording");
    // The program returned no status here, so the recorded one stands in and the comparison below
    // rests on the last screen alone. For a cut recording it stays empty.
    if (!replay.cut) out.exitStatus = replay.end.exitStatus;
  }
  // The cut case must be chosen first: exitStatus may be empty there, and end means nothing.
  if (replay.cut ? !answers.allAnswered()
                 : *out.exitStatus != replay.end.exitStatus || layer.shownCheck() != replay.end.check) {
    return differs("it ended otherwise than recorded");
  }
  if (!answers.allAnswered()) return differs("it ended with answers of its recording left over");
  out.kind = replay.cut ? Outcome::Kind::cut : Outcome::Kind::fits;
  return out;
}

std::string outcomeLine(const Outcome& outcome, const Replay& replay) {
  if (outcome.kind == Outcome::Kind::cut) {
    return "the recording is cut short (no end was written, as after a crash): played to where it stops, at " +
           secondsIn(replay, replay.lastReading) + " s, unchecked";
  }
  return "the replay does not fit this program: " + outcome.why;
}

PlayedBack playBack(const Replay& replay, std::unique_ptr<Platform> machine,
                    const std::function<void(Console&)>& program, const std::function<void()>& atEnd) {
  // The pacer borrows the machine, so it is made before the machine is moved into the layer.
  // Declared before the console, it is also destroyed after it.
  auto pacer = std::make_unique<LivePacer>(*machine, replay.header.start);
  auto owned = std::make_unique<RecordedAnswers>(replay, pacer.get());
  RecordedAnswers& answers = *owned;
  PlayedBack result;
  auto layer = std::make_unique<ReplayPlatform>(std::move(machine), std::move(owned), true, false);
  ReplayPlatform& shown = *layer;
  Console con(std::move(layer));
  try {
    result.outcome = runReplayed(con, program, replay, answers, shown);
  } catch (const PlaybackStopped&) {
    // The outcome keeps its default, differs with no reason, so look at stopped first.
    result.stopped = true;
  }
  if (atEnd) atEnd();
  return result;
}

}  // namespace console::platform::replay
