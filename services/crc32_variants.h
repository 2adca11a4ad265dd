#pragma once
#include <cstddef>
#include <cstdint>

// The single CRC-32 variants behind UpdateCrc32, open to the tests so that each one is checked
// on this machine, not only the one the CPU dispatch picks.
namespace tf::crc32_variants {

std::uint32_t Bytewise(std::uint32_t crc, const unsigned char* data, std::size_t size);
std::uint32_t Slicing16(std::uint32_t crc, const unsigned char* data, std::size_t size);
// True when the CPU has carry-less multiplication (PCLMULQDQ with SSE4.1).
bool ClmulAvailable();
// Only when ClmulAvailable().
std::uint32_t Clmul(std::uint32_t crc, const unsigned char* data, std::size_t size);

}  // namespace tf::crc32_variants
