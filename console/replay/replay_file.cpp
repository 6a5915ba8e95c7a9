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

void le32Into(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t getLe(const std::uint8_t* in, int size) {
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i) v |= std::uint64_t{in[i]} << (8 * i);
  return v;
}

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

Bytes chunkBytes(char tag, const Bytes& payload) {
  Bytes out;
  out.push_back(static_cast<std::uint8_t>(tag));
  putLe(out, payload.size(), 4);
  out.insert(out.end(), payload.begin(), payload.end());
  putLe(out, crc32(0, out.data(), out.size()), 4);
  return out;
}

void putText(Bytes& out, const std::string& text) {
  const std::size_t n = text.size() < 255 ? text.size() : 255;
  out.push_back(static_cast<std::uint8_t>(n));
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

struct Chunk {
  char tag;
  std::span<const std::uint8_t> payload;
};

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
  if (header.start % clockQuantum != 0) return "its header is damaged";
  return std::nullopt;
}

}  // namespace

bool writeChunk(int fd, char tag, std::span<const Piece> pieces) {
  std::size_t size = 0;
  for (const Piece& p : pieces) size += p.size;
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

bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

Bytes fileChunk(const KeptFile& file) {
  Bytes payload;
  putText(payload, file.name);
  payload.push_back(static_cast<std::uint8_t>(file.kind));
  payload.insert(payload.end(), file.bytes.begin(), file.bytes.end());
  return chunkBytes('F', payload);
}

Bytes endChunk(const ReplayEnd& end) {
  Bytes payload;
  putLe(payload, static_cast<std::uint32_t>(end.exitStatus), 4);
  putLe(payload, end.check, 4);
  payload.push_back(static_cast<std::uint8_t>((end.bySignal ? 1 : 0) | (end.endsHere ? 2 : 0)));
  return chunkBytes('E', payload);
}

std::optional<std::string> readReplay(std::span<const std::uint8_t> bytes, Replay& out) {
  if (bytes.size() < sizeof magic || std::memcmp(bytes.data(), magic, sizeof magic) != 0) return "it is not a replay";
  if (bytes.size() == sizeof magic) return "it is cut short";
  if (bytes[sizeof magic] != formatVersion) {
    return "it is in replay format " + std::to_string(bytes[sizeof magic]) + ", this program reads format " +
           std::to_string(formatVersion);
  }
  std::span<const std::uint8_t> in = bytes.subspan(sizeof magic + 1);
  Bytes clock, keys, pen;
  bool sawHeader = false, sawEnd = false, sawData = false;
  while (!in.empty()) {
    if (sawEnd) return "bytes follow its end";
    if (in.size() < 9) return "it is cut short";
    const std::uint64_t size = getLe(in.data() + 1, 4);
    if (in.size() - 9 < size) return "it is cut short";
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
        if (sawData || !readText(p, file.name) || !isPlainName(file.name) || p.empty() || p[0] > 2 ||
            p.size() - 1 > largestKeptFile || (p[0] != 1 && p.size() != 1)) {
          return "it is damaged (a kept file)";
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
        if (n[0] + n[1] + n[2] != p.size() - 12) return "it is damaged (a data chunk's sizes do not add up)";
        const std::uint8_t* at = p.data() + 12;
        for (int i = 0; i < 3; ++i) {
          Bytes& stream = i == 0 ? clock : i == 1 ? keys : pen;
          stream.insert(stream.end(), at, at + n[i]);
          at += n[i];
        }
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
      default:
        return "it is damaged (a chunk of an unknown kind)";
    }
  }
  if (!sawHeader || !sawEnd) return "it is cut short (it has no end)";
  if (auto error = decodeClock(clock, out.header.start, out.clock)) return "its clock readings are damaged: " + *error;
  if (out.clock.empty()) return "it is damaged (no clock readings)";
  if (auto error = decodeKeys(keys, out.keys)) return "its keys are damaged: " + *error;
  if (auto error = decodePen(pen, out.pen)) return "its pen readings are damaged: " + *error;
  return std::nullopt;
}

}  // namespace console::platform::replay
