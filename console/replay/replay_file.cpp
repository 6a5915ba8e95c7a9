/*
 * Writes and reads the replay format: magic, a version byte, then chunks that carry a tag, a
 * length, a payload and a CRC. The builders return whole chunks in memory, while writeChunk sends
 * the same layout straight to a descriptor from separate pieces. readReplay goes over the chunks
 * twice, first to check their framing and order, then to join the parts of the three answer
 * streams, which checkStreams finally decodes once. Failures come back as words to show, and a
 * recording cut off after its first data chunk is still accepted, marked as cut.
 */
#include "replay/replay_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "replay/crc32.hpp"

namespace console::platform::replay {

namespace {

void putLe(Bytes& out, std::uint64_t v, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Fills a caller's buffer and so allocates nothing, unlike putLe; writeChunk needs that, as
// Recorder::writeOnSignal reaches it from a signal handler.
void le32Into(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t getLe(const std::uint8_t* in, int size) {
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i) v |= std::uint64_t{in[i]} << (8 * i);
  return v;
}

// A write may take only part of the data, so the loop goes on from where it stopped. On failure an
// unknown part may already be in the file; Recorder::failed cuts it back off.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The CRC covers the tag and the length as well as the payload. Framing adds 1 + 4 + 4 = 9 bytes,
// so the 9-byte payload of an end makes an 18-byte chunk.
Bytes chunkBytes(char tag, const Bytes& payload) {
  Bytes out;
  out.push_back(static_cast<std::uint8_t>(tag));
  putLe(out, payload.size(), 4);
  out.insert(out.end(), payload.begin(), payload.end());
  putLe(out, crc32(0, out.data(), out.size()), 4);
  return out;
}

// The length has one byte, so text past 255 bytes is cut without notice.
void putText(Bytes& out, const std::string& text) {
  const std::size_t n = text.size() < 255 ? text.size() : 255;
  out.push_back(static_cast<std::uint8_t>(n));
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

struct Chunk {
  char tag;
  std::span<const std::uint8_t> payload;
};

// Takes the text off the front of in, so that calls in a row read successive fields: a length byte
// of 3 consumes 4 bytes. On failure both arguments stay as they were.
bool readText(std::span<const std::uint8_t>& in, std::string& text) {
  if (in.empty() || in.size() < 1u + in[0]) return false;
  text.assign(reinterpret_cast<const char*>(in.data() + 1), in[0]);
  in = in.subspan(1u + in[0]);
  return true;
}

std::optional<std::string> readHeader(std::span<const std::uint8_t> in, ReplayHeader& header) {
  if (!readText(in, header.program) || !readText(in, header.version) || !readText(in, header.edition) ||
      in.size() != 8) {
    return "its header is damaged";
  }
  header.start = static_cast<Micros>(getLe(in.data(), 8));
  // Recorder rounds its readings up to whole quanta, so a start between two quanta cannot come
  // from it.
  if (header.start % clockQuantum != 0 || !readingInRange(header.start)) return "its header is damaged";
  return std::nullopt;
}

// Whether the bytes left, fewer than their chunk says, are the start of a data
// chunk or an end as the recorder writes them (a length changed by damage
// no longer fits the sizes that follow it).
bool couldBeCut(std::span<const std::uint8_t> in) {
  if (in[0] != 'D' && in[0] != 'E') return false;
  // The length itself is incomplete, so only the tag can speak for the chunk.
  if (in.size() < 5) return true;
  const std::uint64_t size = getLe(in.data() + 1, 4);
  if (in[0] == 'E') return size == 9;
  if (size < 12) return false;
  if (in.size() < 5 + 12) return true;
  // With stream sizes of 10, 4 and 6 the chunk must say 32: 12 bytes of sizes and 20 of streams. A
  // damaged length that merely points past the end of the file fails this sum, and is reported as
  // damage, not as a cut.
  return getLe(in.data() + 5, 4) + getLe(in.data() + 9, 4) + getLe(in.data() + 13, 4) == size - 12;
}

// Reads every item once: the streams must be whole and hold no more answers
// than a recording of their size could.
std::optional<std::string> checkStreams(Replay& out) {
  std::uint64_t answers = 0;
  bool tooMany = false;
  // Once a sum has overflowed, tooMany stays set and the addition is skipped, since answers no
  // longer holds a true total.
  const auto count = [&](std::uint64_t n) { tooMany = tooMany || __builtin_add_overflow(answers, n, &answers); };
  ClockReader clock(out.clock, out.header.start);
  bool anyReading = false;
  // The loop leaves the value of the last run in lastReading. Errors are looked at after it,
  // because next() ending does not tell a finished stream from a damaged one.
  while (const std::optional<ClockRun> run = clock.next()) {
    count(run->count);
    out.lastReading = run->value;
    anyReading = true;
  }
  if (clock.error()) return std::string("its clock readings are damaged: ") + clock.error();
  if (!anyReading) return out.cut ? "it is cut short before its first second" : "it is damaged (no clock readings)";
  KeyReader keys(out.keys);
  while (const std::optional<KeyItem> item = keys.next()) {
    count(item->emptyPolls);
    if (item->key) count(1);
  }
  if (keys.error()) return std::string("its keys are damaged: ") + keys.error();
  PenReader pen(out.pen);
  while (const std::optional<PenItem> item = pen.next()) count(item->kind == PenItem::Kind::reading ? item->count : 1);
  if (pen.error()) return std::string("its pen readings are damaged: ") + pen.error();
  // The budget is reckoned from the encoded size, because a few bytes can stand for a run with a
  // huge count.
  out.budget = answerBudget(out.clock.size() + out.keys.size() + out.pen.size());
  if (tooMany || answers > out.budget) {
    return "it holds more answers than a recording of its size could (" +
           (tooMany ? "too many" : std::to_string(answers)) + " in " +
           std::to_string(out.clock.size() + out.keys.size() + out.pen.size()) + " bytes of answers)";
  }
  out.answers = answers;
  return std::nullopt;
}

}  // namespace

// Gives the same bytes as chunkBytes without joining the pieces: the CRC is carried from one piece
// to the next. The pieces are read twice, for the CRC and for the write, so they must not change
// in between.
bool writeChunk(int fd, char tag, std::span<const Piece> pieces) {
  std::size_t size = 0;
  for (const Piece& p : pieces) size += p.size;
  // The length field has four bytes; a larger size would lose its high bits.
  if (size > 0xffffffffu) return false;
  std::uint8_t head[5];
  head[0] = static_cast<std::uint8_t>(tag);
  le32Into(head + 1, static_cast<std::uint32_t>(size));
  std::uint32_t crc = crc32(0, head, sizeof head);
  for (const Piece& p : pieces) crc = crc32(crc, p.data, p.size);
  std::uint8_t tail[4];
  le32Into(tail, crc);
  if (!writeAll(fd, head, sizeof head)) return false;
  for (const Piece& p : pieces) {
    if (!writeAll(fd, p.data, p.size)) return false;
  }
  return writeAll(fd, tail, sizeof tail);
}

bool writeBytes(int fd, const Bytes& bytes) { return writeAll(fd, bytes.data(), bytes.size()); }

// The magic and version stand outside the chunks, so readReplay can name a foreign format before
// it relies on any chunk layout.
Bytes headerBytes(const ReplayHeader& header) {
  Bytes out(magic, magic + sizeof magic);
  out.push_back(formatVersion);
  Bytes payload;
  putText(payload, header.program);
  putText(payload, header.version);
  putText(payload, header.edition);
  putLe(payload, static_cast<std::uint64_t>(header.start), 8);
  const Bytes chunk = chunkBytes('H', payload);
  out.insert(out.end(), chunk.begin(), chunk.end());
  return out;
}

// Keeps a name read from a replay to a single entry of a folder. A null is refused because
// std::string can hold one, while a C call would take the name to end there.
bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The contents need no length of their own: they run from the kind byte to the end of the payload.
Bytes fileChunk(const KeptFile& file) {
  Bytes payload;
  putText(payload, file.name);
  payload.push_back(static_cast<std::uint8_t>(file.kind));
  payload.insert(payload.end(), file.bytes.begin(), file.bytes.end());
  return chunkBytes('F', payload);
}

Bytes dataChunk(const Bytes& clock, const Bytes& keys, const Bytes& pen) {
  Bytes payload;
  for (const Bytes* stream : {&clock, &keys, &pen}) putLe(payload, stream->size(), 4);
  for (const Bytes* stream : {&clock, &keys, &pen}) payload.insert(payload.end(), stream->begin(), stream->end());
  return chunkBytes('D', payload);
}

// A negative status survives through its 32-bit pattern: -1 is stored as four 0xff bytes, and
// readReplay turns them back into -1. Recorder::writeOnSignal lays out the same 9 bytes by hand,
// so a change here must be made there too.
Bytes endChunk(const ReplayEnd& end) {
  Bytes payload;
  putLe(payload, static_cast<std::uint32_t>(end.exitStatus), 4);
  putLe(payload, end.check, 4);
  payload.push_back(static_cast<std::uint8_t>((end.bySignal ? 1 : 0) | (end.endsHere ? 2 : 0)));
  return chunkBytes('E', payload);
}

// Adds to out and never clears it, so out must start empty; after an error it may be partly
// filled.
std::optional<std::string> readReplay(std::span<const std::uint8_t> bytes, Replay& out) {
  if (bytes.size() < sizeof magic || std::memcmp(bytes.data(), magic, sizeof magic) != 0) return "it is not a replay";
  if (bytes.size() == sizeof magic) return "it is cut short";
  if (bytes[sizeof magic] != formatVersion) {
    return "it is in replay format " + std::to_string(bytes[sizeof magic]) + ", this program reads format " +
           std::to_string(formatVersion);
  }
  const std::span<const std::uint8_t> chunks = bytes.subspan(sizeof magic + 1);
  std::span<const std::uint8_t> in = chunks;
  std::size_t streamBytes[3] = {0, 0, 0};
  bool sawHeader = false, sawEnd = false, sawData = false;
  while (!in.empty()) {
    if (sawEnd) return "bytes follow its end";
    // A chunk cut short ends a recording that a crash cut; the chunks before it stand.
    if (in.size() < 9 || in.size() - 9 < getLe(in.data() + 1, 4)) {
      // A cut before the first whole data chunk leaves no answers to replay, so it is refused
      // outright.
      if (!sawData) return "it is cut short";
      if (!couldBeCut(in)) return "it is damaged (a chunk runs past the end of the file)";
      out.cut = true;
      break;
    }
    const std::uint64_t size = getLe(in.data() + 1, 4);
    // The check comes before the payload is looked at; the cases below then guard against
    // well-formed chunks with wrong contents.
    const std::uint32_t crc = crc32(0, in.data(), static_cast<std::size_t>(5 + size));
    if (crc != getLe(in.data() + 5 + size, 4)) return "it is damaged (a chunk fails its check)";
    const Chunk chunk{static_cast<char>(in[0]), in.subspan(5, static_cast<std::size_t>(size))};
    in = in.subspan(static_cast<std::size_t>(9 + size));
    if (!sawHeader && chunk.tag != 'H') return "it is damaged (no header)";
    switch (chunk.tag) {
      case 'H':
        if (sawHeader) return "it is damaged (two headers)";
        sawHeader = true;
        if (auto error = readHeader(chunk.payload, out.header)) return error;
        break;
      case 'F': {
        std::span<const std::uint8_t> p = chunk.payload;
        KeptFile file;
        // Kept files must precede the data. Only kind 1 may carry contents; the others must end
        // right after the kind byte.
        if (sawData || !readText(p, file.name) || !isPlainName(file.name) || p.empty() || p[0] > 2 ||
            p.size() - 1 > largestKeptFile || (p[0] != 1 && p.size() != 1)) {
          return "it is damaged (a kept file)";
        }
        if (out.files.size() == mostKeptFiles) return "it is damaged (too many kept files)";
        for (const KeptFile& kept : out.files) {
          if (kept.name == file.name) return "it is damaged (a kept file twice)";
        }
        file.kind = static_cast<KeptFile::Kind>(p[0]);
        file.bytes.assign(p.begin() + 1, p.end());
        out.files.push_back(std::move(file));
        break;
      }
      case 'D': {
        sawData = true;
        const std::span<const std::uint8_t> p = chunk.payload;
        if (p.size() < 12) return "it is damaged (a data chunk is too short)";
        const std::uint64_t n[3] = {getLe(p.data(), 4), getLe(p.data() + 4, 4), getLe(p.data() + 8, 4)};
        // The sizes are added in 64 bits, so three 32-bit values cannot wrap round to a sum that
        // happens to fit.
        if (n[0] + n[1] + n[2] != p.size() - 12) return "it is damaged (a data chunk's sizes do not add up)";
        for (int i = 0; i < 3; ++i) streamBytes[i] += static_cast<std::size_t>(n[i]);
        break;
      }
      case 'E':
        if (chunk.payload.size() != 9 || chunk.payload[8] > 3) return "it is damaged (its end)";
        out.end.exitStatus = static_cast<std::int32_t>(static_cast<std::uint32_t>(getLe(chunk.payload.data(), 4)));
        out.end.check = static_cast<std::uint32_t>(getLe(chunk.payload.data() + 4, 4));
        out.end.bySignal = (chunk.payload[8] & 1) != 0;
        out.end.endsHere = (chunk.payload[8] & 2) != 0;
        sawEnd = true;
        break;
      default: return "it is damaged (a chunk of an unknown kind)";
    }
  }
  // A file that stops exactly between two chunks has no broken tail, only a missing end.
  if (!sawEnd) out.cut = true;

  // The chunks again, now known whole, for the streams' bytes.
  Bytes* stream[3] = {&out.clock, &out.keys, &out.pen};
  for (int i = 0; i < 3; ++i) stream[i]->reserve(streamBytes[i]);
  // The length test is the one that stopped the first pass, so a tail cut short is left out here
  // as well.
  for (std::span<const std::uint8_t> at = chunks; at.size() >= 9 && at.size() - 9 >= getLe(at.data() + 1, 4);) {
    const std::size_t size = static_cast<std::size_t>(getLe(at.data() + 1, 4));
    if (at[0] == 'D') {
      // Skips the tag and length (5 bytes) and the three sizes (12) to the first clock byte.
      const std::uint8_t* from = at.data() + 5 + 12;
      for (int i = 0; i < 3; ++i) {
        const std::size_t n = static_cast<std::size_t>(getLe(at.data() + 5 + 4 * i, 4));
        stream[i]->insert(stream[i]->end(), from, from + n);
        from += n;
      }
    }
    at = at.subspan(9 + size);
  }
  return checkStreams(out);
}

}  // namespace console::platform::replay
