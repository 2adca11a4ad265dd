#pragma once
#include <cstddef>
#include <cstdint>

// The block loops behind Md5Lanes, one per instruction set; each lives in its own file, compiled
// for its instruction set, and runs only where the CPU has it.
namespace tf::md5_variants {

// State: a, b, c, d of each lane; lane I reads Blocks * 64 bytes at Data[I].
void Scalar(std::uint32_t state[4][8], const unsigned char* const data[], std::size_t blocks);
void Sse2(std::uint32_t state[4][8], const unsigned char* const data[], std::size_t blocks);  // 4 lanes
void Avx2(std::uint32_t state[4][8], const unsigned char* const data[], std::size_t blocks);  // 8 lanes

}  // namespace tf::md5_variants
