#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace tf {

using Md5Digest = std::array<unsigned char, 16>;

// MD5 (RFC 1321) of several independent messages at once, one in each lane of the CPU's vector
// registers: 8 lanes with AVX2, 4 with SSE2, 1 without them, chosen at run time. Every lane gives
// exactly the digest of its own message.
//
// The caller owns the bytes: Blocks() runs whole 64-byte blocks in every lane, Finish() a lane's
// last bytes (fewer than 64) with the padding, so that a reader can hash straight from its buffers.
class Md5Lanes {
public:
    static constexpr int kMaxLanes = 8;
    enum class Variant { Scalar, Sse2, Avx2 };

    Md5Lanes();  // the fastest variant this CPU has
    explicit Md5Lanes(Variant variant);

    int Width() const { return width_; }
    Variant Kind() const { return variant_; }

    // Lane starts a new message.
    void Start(int lane);
    // Runs Blocks 64-byte blocks in every lane; lane I reads Blocks * 64 bytes at Data[I]. A lane
    // without a message of its own may point anywhere readable; its state is thrown away by Start.
    void Blocks(const unsigned char* const data[], std::size_t blocks);
    // The digest of Lane's message: the blocks run so far, then Tail (fewer than 64 bytes), its
    // total length being Total bytes.
    Md5Digest Finish(int lane, const unsigned char* tail, std::size_t tailSize, std::uint64_t total);

    // The variants this CPU can run.
    static bool Available(Variant variant);
    // One message in one go, with the scalar code.
    static Md5Digest Of(const void* data, std::size_t size);

private:
    Variant variant_;
    int width_;
    alignas(32) std::uint32_t state_[4][kMaxLanes];  // a, b, c, d of every lane
};

}  // namespace tf
