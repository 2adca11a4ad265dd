#pragma once
// What the checksum code asks of the CPU it runs on: the vector extensions it may use, read once,
// and the little-endian word that its block loops load.
#include <bit>
#include <cstdint>
#include <cstring>

namespace tf {

struct CpuFeatures {
    bool Sse2 = false;
    bool Sse41 = false;
    bool Avx2 = false;
    bool Pclmul = false;
};

// The features of this CPU; all false off x86.
inline const CpuFeatures& Cpu() {
    static const CpuFeatures features = [] {
        CpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_cpu_init();
        f.Sse2 = __builtin_cpu_supports("sse2");
        f.Sse41 = __builtin_cpu_supports("sse4.1");
        f.Avx2 = __builtin_cpu_supports("avx2");
        f.Pclmul = __builtin_cpu_supports("pclmul");
#endif
        return f;
    }();
    return features;
}

// The 32-bit little-endian word at P, on any host byte order.
inline std::uint32_t LoadLe32(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    return v;
}

}  // namespace tf
