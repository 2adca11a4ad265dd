/*
 * Computes MD5 over one or several messages side by side. The constructor settles on a code path
 * the CPU supports, Blocks advances the lanes together, and Finish pads and closes one lane with
 * scalar code, then resets it for the next message. The shared state is laid out word first and
 * lane second, so state_[1][3] is word b of lane 3.
 */
#include "services/md5_lanes.h"

#include <bit>
#include <cstring>

#include "services/cpu_features.h"
#include "services/md5_lanes_body.h"
#include "services/md5_lanes_variants.h"

namespace tf {
namespace {

// Unsigned 32-bit arithmetic wraps modulo 2^32, which is the addition MD5 requires.
struct ScalarOps {
    using V = std::uint32_t;
    static V Add(V a, V b) { return a + b; }
    static V And(V a, V b) { return a & b; }
    static V Or(V a, V b) { return a | b; }
    static V Xor(V a, V b) { return a ^ b; }
    static V Not(V a) { return ~a; }
    static V Set1(std::uint32_t k) { return k; }
    template <int S>
    static V Rotl(V a) {
        return std::rotl(a, S);
    }
};

constexpr std::uint32_t kInit[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

void ScalarBlocks(std::uint32_t s[4], const unsigned char* p, std::size_t blocks) {
    for (std::size_t b = 0; b < blocks; ++b, p += 64) {
        std::uint32_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = LoadLe32(p + 4 * i);
        md5_body::Block<ScalarOps>(s, w);
    }
}

}  // namespace

namespace md5_variants {

// This variant is one lane wide, so it touches column 0 alone and reads data[0].
void Scalar(std::uint32_t state[4][8], const unsigned char* const data[], std::size_t blocks) {
    std::uint32_t s[4] = {state[0][0], state[1][0], state[2][0], state[3][0]};
    ScalarBlocks(s, data[0], blocks);
    for (int i = 0; i < 4; ++i)
        state[i][0] = s[i];
}

}  // namespace md5_variants

bool Md5Lanes::Available(Variant variant) {
    switch (variant) {
    case Variant::Scalar:
        return true;
    case Variant::Sse2:
        return Cpu().Sse2;
    case Variant::Avx2:
        return Cpu().Avx2;
    }
    return false;
}

namespace {
Md5Lanes::Variant Best() {
    using V = Md5Lanes::Variant;
    return Md5Lanes::Available(V::Avx2) ? V::Avx2 : Md5Lanes::Available(V::Sse2) ? V::Sse2 : V::Scalar;
}
}  // namespace

Md5Lanes::Md5Lanes() : Md5Lanes(Best()) {}

// A variant the CPU lacks becomes Scalar, so callers must take the lane count from Width(). width_
// is computed from variant_, which must therefore stay declared before it.
Md5Lanes::Md5Lanes(Variant variant)
    : variant_(Available(variant) ? variant : Variant::Scalar),
      width_(variant_ == Variant::Avx2 ? 8 : variant_ == Variant::Sse2 ? 4 : 1) {
    for (int lane = 0; lane < kMaxLanes; ++lane)
        Start(lane);
}

void Md5Lanes::Start(int lane) {
    for (int i = 0; i < 4; ++i)
        state_[i][lane] = kInit[i];
}

void Md5Lanes::Blocks(const unsigned char* const data[], std::size_t blocks) {
    if (blocks == 0)
        return;
    switch (variant_) {
    case Variant::Avx2:
        md5_variants::Avx2(state_, data, blocks);
        break;
    case Variant::Sse2:
        md5_variants::Sse2(state_, data, blocks);
        break;
    case Variant::Scalar:
        md5_variants::Scalar(state_, data, blocks);
        break;
    }
}

Md5Digest Md5Lanes::Finish(int lane, const unsigned char* tail, std::size_t tailSize, std::uint64_t total) {
    std::uint32_t s[4] = {state_[0][lane], state_[1][lane], state_[2][lane], state_[3][lane]};
    unsigned char last[128] = {};
    if (tailSize > 63)
        tailSize = 63;  // a caller's slip must not write past the block
    if (tailSize)
        std::memcpy(last, tail, tailSize);
    last[tailSize] = 0x80;
    // The 0x80 byte and the 8-byte length must fit after the tail. A 55-byte tail puts 0x80 at 55
    // and the length at 56 to 63, in one block; a 56-byte tail needs a second block, with the
    // length at 120 to 127.
    const std::size_t blocks = tailSize < 56 ? 1 : 2;
    const std::uint64_t bits = total * 8;
    for (int i = 0; i < 8; ++i)
        last[blocks * 64 - 8 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits >> (8 * i));
    ScalarBlocks(s, last, blocks);
    Md5Digest digest{};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            digest[static_cast<std::size_t>(4 * i + b)] = static_cast<unsigned char>(s[i] >> (8 * b));
    Start(lane);
    return digest;
}

// For 150 bytes, two blocks cover 128 and Finish gets the last 22 from offset 128. Size 0 reads
// nothing from data.
Md5Digest Md5Lanes::Of(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint32_t s[4] = {kInit[0], kInit[1], kInit[2], kInit[3]};
    ScalarBlocks(s, p, size / 64);
    Md5Lanes one(Variant::Scalar);
    for (int i = 0; i < 4; ++i)
        one.state_[i][0] = s[i];
    return one.Finish(0, p + size / 64 * 64, size % 64, size);
}

}  // namespace tf
