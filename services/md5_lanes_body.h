#pragma once
// The 64 steps of the MD5 block function over any lane type, shared by the scalar and the vector
// variants. Each variant's file includes it after choosing its instruction set, and everything
// here has internal linkage, so no variant's code is ever taken for another's.
#include <cstdint>
#include <utility>

namespace tf::md5_body {
namespace {

constexpr std::uint32_t kK[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kS[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr int Word(int i) {
    return i < 16 ? i : i < 32 ? (5 * i + 1) % 16 : i < 48 ? (3 * i + 5) % 16 : (7 * i) % 16;
}

// A = B + ((A + f(B, C, D) + W + K) <<< S), with f by round.
template <class O, int I>
inline __attribute__((always_inline)) void Step(typename O::V& a, const typename O::V& b, const typename O::V& c,
                                                const typename O::V& d, const typename O::V* w) {
    using V = typename O::V;
    V f;
    if constexpr (I < 16)
        f = O::Xor(d, O::And(b, O::Xor(c, d)));
    else if constexpr (I < 32)
        f = O::Xor(c, O::And(d, O::Xor(b, c)));
    else if constexpr (I < 48)
        f = O::Xor(O::Xor(b, c), d);
    else
        f = O::Xor(c, O::Or(b, O::Not(d)));
    const V t = O::Add(O::Add(a, f), O::Add(w[Word(I)], O::Set1(kK[I])));
    a = O::Add(b, O::template Rotl<kS[I]>(t));
}

template <class O, int... Q>
inline __attribute__((always_inline)) void Steps(typename O::V& a, typename O::V& b, typename O::V& c,
                                                 typename O::V& d, const typename O::V* w,
                                                 std::integer_sequence<int, Q...>) {
    ((Step<O, 4 * Q>(a, b, c, d, w), Step<O, 4 * Q + 1>(d, a, b, c, w), Step<O, 4 * Q + 2>(c, d, a, b, w),
      Step<O, 4 * Q + 3>(b, c, d, a, w)),
     ...);
}

// One block: State (a, b, c, d) from the 16 message words W.
template <class O>
inline __attribute__((always_inline)) void Block(typename O::V* state, const typename O::V* w) {
    typename O::V a = state[0], b = state[1], c = state[2], d = state[3];
    Steps<O>(a, b, c, d, w, std::make_integer_sequence<int, 16>{});
    state[0] = O::Add(state[0], a);
    state[1] = O::Add(state[1], b);
    state[2] = O::Add(state[2], c);
    state[3] = O::Add(state[3], d);
}

}  // namespace
}  // namespace tf::md5_body
