// Four MD5 lanes in SSE2 registers.
#if defined(__x86_64__) || defined(__i386__)
#pragma GCC target("sse2")
#include <emmintrin.h>
#endif

#include "services/md5_lanes_body.h"
#include "services/md5_lanes_variants.h"

namespace tf::md5_variants {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// The same set of operations as Block expects from any lane type, here on four 32-bit lanes, with
// additions wrapping separately in each.
struct Sse2Ops {
    using V = __m128i;
    static V Add(V a, V b) { return _mm_add_epi32(a, b); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
    // SSE2 has no NOT instruction; XOR with all ones does its work.
    static V Not(V a) { return _mm_xor_si128(a, _mm_set1_epi32(-1)); }
    static V Set1(std::uint32_t k) { return _mm_set1_epi32(static_cast<int>(k)); }
    template <int S>
    static V Rotl(V a) {
        // A rotate built from two shifts. The counts in kS run from 4 to 23, so both shifts stay
        // between 1 and 31.
        return _mm_or_si128(_mm_slli_epi32(a, S), _mm_srli_epi32(a, 32 - S));
    }
};

// Words 4Q .. 4Q + 3 of the four lanes' blocks, as four vectors of one word each.
inline void Transpose(const unsigned char* const p[], std::size_t offset, __m128i* w) {
    // Sixteen bytes, or four message words, from each lane; the unaligned load puts no demand on
    // the caller's pointers.
    const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p[0] + offset));
    const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p[1] + offset));
    const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p[2] + offset));
    const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p[3] + offset));
    // Interleaves lanes in pairs: t0 becomes word 0 of lanes 0 and 1, then word 1 of lanes 0 and
    // 1.
    const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpackhi_epi32(r0, r1);
    const __m128i t2 = _mm_unpacklo_epi32(r2, r3), t3 = _mm_unpackhi_epi32(r2, r3);
    // Joining 64-bit halves completes the transpose: w[0] is word 0 of lanes 0, 1, 2 and 3, in
    // that order, matching the columns of state.
    w[0] = _mm_unpacklo_epi64(t0, t2);
    w[1] = _mm_unpackhi_epi64(t0, t2);
    w[2] = _mm_unpacklo_epi64(t1, t3);
    w[3] = _mm_unpackhi_epi64(t1, t3);
}

}  // namespace

// Rows of state have eight columns, but a 128-bit load or store covers just the first four, so
// columns 4 to 7 stay untouched and only data[0] to data[3] are read.
void Sse2(std::uint32_t state[4][8], const unsigned char* const data[], std::size_t blocks) {
    __m128i st[4];
    for (int i = 0; i < 4; ++i)
        st[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state[i]));
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t base = b * 64;
        __m128i w[16];
        // Four passes of 16 bytes fill the 16 words of a block; q = 2 reads from byte 32 into w[8]
        // to w[11].
        for (int q = 0; q < 4; ++q)
            Transpose(data, base + 16 * static_cast<std::size_t>(q), w + 4 * q);
        md5_body::Block<Sse2Ops>(st, w);
    }
    for (int i = 0; i < 4; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(state[i]), st[i]);
}

#else

// Other processors get the same function, carried out by Scalar.
void Sse2(std::uint32_t state[4][8], const unsigned char* const data[], std::size_t blocks) {
    Scalar(state, data, blocks);
}

#endif

}  // namespace tf::md5_variants
