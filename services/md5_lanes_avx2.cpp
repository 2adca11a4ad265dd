// Eight MD5 lanes in AVX2 registers.
#if defined(__x86_64__) || defined(__i386__)
#pragma GCC target("avx2")
#include <immintrin.h>
#endif

#include "services/md5_lanes_body.h"
#include "services/md5_lanes_variants.h"

namespace tf::md5_variants {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// Gives md5_body::Block its arithmetic on eight independent 32-bit lanes. Add wraps modulo 2^32
// inside each lane and carries nothing into its neighbour, which is what MD5's additions need.
struct Avx2Ops {
    using V = __m256i;
    static V Add(V a, V b) { return _mm256_add_epi32(a, b); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
    // AVX2 has no NOT instruction, so XOR with all ones flips the bits.
    static V Not(V a) { return _mm256_xor_si256(a, _mm256_set1_epi32(-1)); }
    static V Set1(std::uint32_t k) { return _mm256_set1_epi32(static_cast<int>(k)); }
    template <int S>
    static V Rotl(V a) {
        // AVX2 has no 32-bit rotate either. For S = 7 the left shift by 7 and the right shift by
        // 25 fill complementary bits, so OR joins them without overlap.
        return _mm256_or_si256(_mm256_slli_epi32(a, S), _mm256_srli_epi32(a, 32 - S));
    }
};

// Words 8H .. 8H + 7 of the eight lanes' blocks, as eight vectors of one word each.
inline void Transpose(const unsigned char* const p[], std::size_t offset, __m256i* w) {
    __m256i r[8];
    // Each lane gives 32 bytes from any alignment. x86 is little-endian, as MD5's message words
    // are, so no byte swap is needed.
    for (int i = 0; i < 8; ++i)
        r[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p[i] + offset));
    // The unpacks work within each 128-bit half: t0 holds words 0 and 1 of lanes 0 and 1 in its
    // low half, words 4 and 5 in its high half.
    const __m256i t0 = _mm256_unpacklo_epi32(r[0], r[1]), t1 = _mm256_unpackhi_epi32(r[0], r[1]);
    const __m256i t2 = _mm256_unpacklo_epi32(r[2], r[3]), t3 = _mm256_unpackhi_epi32(r[2], r[3]);
    const __m256i t4 = _mm256_unpacklo_epi32(r[4], r[5]), t5 = _mm256_unpackhi_epi32(r[4], r[5]);
    const __m256i t6 = _mm256_unpacklo_epi32(r[6], r[7]), t7 = _mm256_unpackhi_epi32(r[6], r[7]);
    // Now u0 holds word 0 of lanes 0 to 3 low and word 4 of the same lanes high; u4 holds the same
    // for lanes 4 to 7.
    const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
    const __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
    const __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
    const __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
    // 0x20 joins the two low halves, giving words 0 to 3 across all eight lanes; 0x31 below joins
    // the high halves for words 4 to 7.
    w[0] = _mm256_permute2x128_si256(u0, u4, 0x20);
    w[1] = _mm256_permute2x128_si256(u1, u5, 0x20);
    w[2] = _mm256_permute2x128_si256(u2, u6, 0x20);
    w[3] = _mm256_permute2x128_si256(u3, u7, 0x20);
    w[4] = _mm256_permute2x128_si256(u0, u4, 0x31);
    w[5] = _mm256_permute2x128_si256(u1, u5, 0x31);
    w[6] = _mm256_permute2x128_si256(u2, u6, 0x31);
    w[7] = _mm256_permute2x128_si256(u3, u7, 0x31);
}

}  // namespace

// Each row of state is one MD5 state word across the lanes, so it loads straight into a vector.
// Padding is the caller's task, since only whole 64-byte blocks are read; with blocks 0 the state
// is stored back unchanged.
void Avx2(std::uint32_t state[4][8], const unsigned char* const data[], std::size_t blocks) {
    __m256i st[4];
    for (int i = 0; i < 4; ++i)
        st[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(state[i]));
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t base = b * 64;
        __m256i w[16];
        Transpose(data, base, w);
        Transpose(data, base + 32, w + 8);
        md5_body::Block<Avx2Ops>(st, w);
    }
    for (int i = 0; i < 4; ++i)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(state[i]), st[i]);
}

#else

// Keeps the same entry point on processors without these registers by handing the work to Scalar.
void Avx2(std::uint32_t state[4][8], const unsigned char* const data[], std::size_t blocks) {
    Scalar(state, data, blocks);
}

#endif

}  // namespace tf::md5_variants
