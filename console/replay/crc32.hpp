// The CRC-32 of zip, gzip and PNG (reflected, polynomial 0xEDB88320), which
// replay files and screen checks use, in every edition alike.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console::platform::replay {

// Goes on from crc, the value of the bytes before (0 for none).
std::uint32_t crc32(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace console::platform::replay
