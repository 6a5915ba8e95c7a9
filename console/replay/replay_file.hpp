// The replay file: "PCREPLAY", a format version byte, then chunks, each a tag
// byte, a 32-bit little-endian payload length, the payload and a CRC-32 of
// tag, length and payload:
//   'H' once, first: program name, program version, edition (each a length
//       byte and the text), the first clock answer (64-bit microseconds);
//   'F' any number, before the first 'D': a file of the current directory that
//       the program keeps (mazechase's hiscore.mc) as it was at the start: its
//       name (a length byte and the text), its kind (0 missing, 1 a regular
//       file, 2 something else), and its bytes; each name once, at most 16;
//   'D' any number: three 32-bit lengths, then that many bytes of the clock,
//       key and pen streams (answer_streams.hpp), to be appended to each;
//   'E' once, last: the exit status (32-bit), the check value of the last
//       screen shown (32-bit), flags (bit 0: ended by a signal; bit 1: kept
//       while the program went on, a replay that ends where it was kept).
// Nothing may follow 'E'. A recording flushes a 'D' chunk every second, so a
// crash leaves a file without 'E', perhaps with its last chunk cut short: it
// reads as cut, and plays to the end of its last whole chunk, unchecked.
//
// Bounds, for any file however made. A reader keeps the streams' bytes and
// unpacks them as they are answered: at most twice the file while it reads,
// the file's size while it plays, plus a fixed base. Streams of n bytes may
// hold at most answersPerByte * n + freeAnswers answers in all (clock
// readings, key polls, pen readings; recordings hold about 16 a byte, since
// the console's polling loops wait for the next tick after a few dozen
// answers, and each tick costs the clock a byte or two); a file that holds
// more is refused. A replayed run is given no more answers than that, and
// stops where its clock stands still through a few sleeps in a row (a
// machine's sleep ends at its deadline or later), so a run's time is at most
// the budget times the program's work between two answers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "replay/answer_streams.hpp"

namespace console::platform::replay {

inline constexpr char magic[8] = {'P', 'C', 'R', 'E', 'P', 'L', 'A', 'Y'};
inline constexpr std::uint8_t formatVersion = 1;

struct ReplayHeader {
  std::string program;
  std::string version;
  std::string edition;
  Micros start = 0;
};

struct ReplayEnd {
  std::int32_t exitStatus = 0;
  std::uint32_t check = 0;
  bool bySignal = false;
  bool endsHere = false;
};

// Kept files are plain names in the current directory, at most this long, and
// at most this many.
inline constexpr std::size_t largestKeptFile = 1 << 20;
inline constexpr std::size_t mostKeptFiles = 16;

struct KeptFile {
  enum class Kind : std::uint8_t { missing, regular, other };
  std::string name;
  Kind kind = Kind::missing;
  Bytes bytes;
};

inline constexpr std::uint64_t answersPerByte = 64;
inline constexpr std::uint64_t freeAnswers = 1 << 20;
constexpr std::uint64_t answerBudget(std::uint64_t streamBytes) { return answersPerByte * streamBytes + freeAnswers; }

struct Replay {
  ReplayHeader header;
  std::vector<KeptFile> files;
  ReplayEnd end;
  // No end was written (the recording was cut by a crash): end means nothing.
  bool cut = false;
  // The streams' bytes, read with the readers of answer_streams.hpp.
  Bytes clock, keys, pen;
  // How many answers the streams hold, and the most a replayed run is given.
  std::uint64_t answers = 0;
  std::uint64_t budget = 0;
  // The last clock reading: where the recording stops.
  Micros lastReading = 0;
};

// Reads a replay file's bytes, whole or cut by a crash after its first data
// chunk; returns why it is not a readable replay, or nothing.
std::optional<std::string> readReplay(std::span<const std::uint8_t> bytes, Replay& out);

// The file's first bytes: the magic, the version and the 'H' chunk.
Bytes headerBytes(const ReplayHeader& header);
Bytes endChunk(const ReplayEnd& end);
Bytes fileChunk(const KeptFile& file);
Bytes dataChunk(const Bytes& clock, const Bytes& keys, const Bytes& pen);
// Whether a kept file's name names a file in the current directory and nothing else.
bool isPlainName(const std::string& name);

// Writes one chunk of the given tag made of the pieces, in order, to a file
// descriptor. Allocates nothing and uses only write(), so a signal handler can.
struct Piece {
  const std::uint8_t* data;
  std::size_t size;
};
bool writeChunk(int fd, char tag, std::span<const Piece> pieces);
inline constexpr std::size_t chunkFraming = 9;  // what writeChunk adds: tag, length and CRC
bool writeBytes(int fd, const Bytes& bytes);

}  // namespace console::platform::replay
