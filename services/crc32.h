#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_reader.h"

namespace tf {

// The reflected CRC-32 table of polynomial EDB88320 (IEEE 802.3, zlib); entry 1 is 77073096.
extern const std::array<std::uint32_t, 256> Crc32Table;

// The head CRC covers this many bytes; shorter files count as followed by zero bytes.
constexpr int kCrc32HeadSize = 1024;

// Feeds the first Count bytes of Buffer into the CRC register Crc and gives the new register.
// No inversion inside: start with FFFFFFFF and invert the end value for the usual CRC-32.
// Count of 0 or below gives Crc unchanged. Uses the fastest variant the CPU allows; every
// variant gives exactly what the bytewise table loop gives.
std::uint32_t UpdateCrc32(std::uint32_t crc, const void* buffer, std::int64_t count);

// The CRC-32 of the whole file, or nothing when it could not be read to its end.
// An empty file has the CRC 00000000, which is a real checksum here.
std::optional<std::uint32_t> FileCrc32(const std::string& fileName, FileReader& reader = SystemFileReader());
// The same for a file the walk found; nothing when it is no longer that file.
std::optional<std::uint32_t> FileCrc32(const FoundFile& file, FileReader& reader = SystemFileReader());

// The CRC-32 of the file's first 1,024 bytes padded with zero bytes to 1,024, or nothing when
// those bytes could not be read.
std::optional<std::uint32_t> FileHeadCrc32(const std::string& fileName, FileReader& reader = SystemFileReader());
std::optional<std::uint32_t> FileHeadCrc32(const FoundFile& file, FileReader& reader = SystemFileReader());

// 8 upper-case hexadecimal digits, the most significant first.
std::string Crc32Text(std::uint32_t crc);

}  // namespace tf
