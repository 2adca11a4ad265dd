/*
 * Computes CRC-32 checksums of buffers, whole files and file heads. UpdateCrc32 picks one of the
 * variants on its first use and advances a raw register with it; the file functions start that
 * register at all ones and invert it at the end. They share two routines, WholeCrc and HeadCrc,
 * which take the reading step as a function, so that a file given by name and one found by the
 * walk go through the same code. The longer variants pass their leftover bytes down: Clmul to
 * Slicing16, and that to Bytewise.
 */
#include "services/crc32.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "services/cpu_features.h"
#include "services/crc32_variants.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TF_CRC32_CLMUL 1
#endif

namespace tf {
namespace {

using Tables = std::array<std::array<std::uint32_t, 256>, 16>;

// Table K gives the CRC register of byte I followed by K zero bytes; table 0 is the plain table.
constexpr Tables MakeTables() {
    Tables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][i] = c;
    }
    // Moves the register of table K-1 over one more zero byte, so each table depends on the one
    // before it and the order of the outer loop matters.
    for (std::size_t k = 1; k < t.size(); ++k)
        for (std::size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr Tables kTables = MakeTables();
static_assert(kTables[0][1] == 0x77073096u);

using UpdateFn = std::uint32_t (*)(std::uint32_t, const unsigned char*, std::size_t);

UpdateFn ChooseUpdate() {
    return crc32_variants::ClmulAvailable() ? crc32_variants::Clmul : crc32_variants::Slicing16;
}

}  // namespace

// constinit makes the table ready before any dynamic initializer runs, so code in other files may
// use it during start-up.
constinit const std::array<std::uint32_t, 256> Crc32Table = kTables[0];

namespace crc32_variants {

std::uint32_t Bytewise(std::uint32_t crc, const unsigned char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        crc = kTables[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

std::uint32_t Slicing16(std::uint32_t crc, const unsigned char* data, std::size_t size) {
    const auto& t = kTables;
    while (size >= 16) {
        // The register covers the first four bytes only. LoadLe32 puts the first byte in the low
        // bits on any host, as the reflected register needs. That byte has 15 more behind it in
        // the block and so uses table 15, while the last one uses table 0.
        const std::uint32_t a = LoadLe32(data) ^ crc;
        const std::uint32_t b = LoadLe32(data + 4);
        const std::uint32_t c = LoadLe32(data + 8);
        const std::uint32_t d = LoadLe32(data + 12);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
              t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
              t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
              t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
        data += 16;
        size -= 16;
    }
    return Bytewise(crc, data, size);
}

#ifdef TF_CRC32_CLMUL

// SSE4.1 is needed as well, for the extract instruction at the end of ClmulBlocks.
bool ClmulAvailable() { return Cpu().Pclmul && Cpu().Sse41; }

namespace {

// Allows these instructions in the marked functions alone, so the rest of the file still runs on a
// CPU without them.
#define TF_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

// The unaligned load lets the caller's data start at any address.
TF_CLMUL_TARGET inline __m128i Load128(const unsigned char* q) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

// One lane carried 128 (K3K4) or 512 (K1K2) bits ahead and added to the lane found there.
TF_CLMUL_TARGET inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    // 0x00 multiplies the two low halves and 0x11 the two high ones; XOR is the addition of this
    // arithmetic.
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// Folds 16-byte lanes with carry-less multiplication and reduces the last 128 bits by Barrett
// reduction (the method of Gopal et al., "Fast CRC Computation for Generic Polynomials Using
// PCLMULQDQ"), with the constants of the reflected polynomial 1DB710641. Size: 64 or more, a
// multiple of 16.
TF_CLMUL_TARGET
std::uint32_t ClmulBlocks(std::uint32_t crc, const unsigned char* p, std::size_t size) {
    alignas(16) static const std::uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};  // fold 4 lanes ahead
    alignas(16) static const std::uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};  // fold 1 lane ahead
    alignas(16) static const std::uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};  // 64 bits to 32
    alignas(16) static const std::uint64_t poly[] = {0x01db710641, 0x01f7011641};  // P and its Barrett quotient

    // The incoming register joins the first 4 bytes, as in the table variants. The four loads are
    // why at least 64 bytes are required: with fewer, the size below would wrap around.
    __m128i x1 = _mm_xor_si128(Load128(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = Load128(p + 16);
    __m128i x3 = Load128(p + 32);
    __m128i x4 = Load128(p + 48);
    p += 64;
    size -= 64;

    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    // Each lane moves on 64 bytes per round, independently of the other three.
    while (size >= 64) {
        x1 = Fold(x1, k, Load128(p));
        x2 = Fold(x2, k, Load128(p + 16));
        x3 = Fold(x3, k, Load128(p + 32));
        x4 = Fold(x4, k, Load128(p + 48));
        p += 64;
        size -= 64;
    }

    k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    // The lanes lie 16 bytes apart, so x1 is carried over x2, x3 and x4 in that order, now with
    // the constants for one lane.
    x1 = Fold(x1, k, x2);
    x1 = Fold(x1, k, x3);
    x1 = Fold(x1, k, x4);
    // At most 48 bytes remain here, and as the size is a multiple of 16 none are left over.
    while (size >= 16) {
        x1 = Fold(x1, k, Load128(p));
        p += 16;
        size -= 16;
    }

    // 128 bits to 64.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    // This step still needs the second constant of k3k4, so it must precede the reload of k. It
    // leaves 96 bits, which the next fold brings to 64.
    __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k, 0x10));
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x = _mm_xor_si128(_mm_srli_si128(x, 4), _mm_clmulepi64_si128(_mm_and_si128(x, low32), k, 0x00));

    // Barrett reduction to 32 bits.
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    // The low 32 bits times the quotient constant, cut to 32 bits and multiplied by P, give the
    // multiple of P that clears the low word of x. The remainder is then in the second word, which
    // is the one extracted.
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), k, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), k, 0x00);
    x = _mm_xor_si128(x, t);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x, 1));
}

}  // namespace

std::uint32_t Clmul(std::uint32_t crc, const unsigned char* data, std::size_t size) {
    if (size >= 64) {
        // Rounds down to whole lanes: of 100 bytes, 96 are folded and 4 go to Slicing16. Below 64
        // bytes nothing is folded.
        const std::size_t blocks = size & ~static_cast<std::size_t>(15);
        crc = ClmulBlocks(crc, data, blocks);
        data += blocks;
        size -= blocks;
    }
    return Slicing16(crc, data, size);
}

#else

bool ClmulAvailable() { return false; }

std::uint32_t Clmul(std::uint32_t crc, const unsigned char* data, std::size_t size) {
    return Slicing16(crc, data, size);
}

#endif

}  // namespace crc32_variants

std::uint32_t UpdateCrc32(std::uint32_t crc, const void* buffer, std::int64_t count) {
    if (count <= 0 || !buffer)
        return crc;
    // The choice is made once, at the first call with data; initialization of a local static is
    // thread-safe.
    static const UpdateFn update = ChooseUpdate();
    return update(crc, static_cast<const unsigned char*>(buffer), static_cast<std::size_t>(count));
}

namespace {

// Read hands bytes up to a limit to a consumer, as FileReader::ReadFile does for one file.
using ReadFn = std::function<bool(std::uint64_t maxBytes, const FileReader::Consumer& consume)>;

// The register carries over from one chunk to the next, so the chunk sizes do not affect the
// result. An incomplete read or an exception discards the partial value. With no bytes, the two
// inversions cancel out to 0.
std::optional<std::uint32_t> WholeCrc(const ReadFn& read) {
    try {
        std::uint32_t crc = 0xFFFFFFFFu;
        const bool complete = read(FileReader::kWholeFile, [&crc](const unsigned char* data, std::size_t size) {
            crc = UpdateCrc32(crc, data, static_cast<std::int64_t>(size));
        });
        if (!complete)
            return std::nullopt;
        return crc ^ 0xFFFFFFFFu;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::uint32_t> HeadCrc(const ReadFn& read) {
    try {
        std::array<unsigned char, kCrc32HeadSize> head{};  // zeros stand for the bytes past the end
        std::size_t filled = 0;
        const bool complete = read(head.size(), [&](const unsigned char* data, std::size_t size) {
            // The limit keeps the copy inside the array; once the head is full, further chunks
            // copy 0 bytes.
            const std::size_t n = std::min(size, head.size() - filled);  // a reader that overruns
            std::memcpy(head.data() + filled, data, n);
            filled += n;
        });
        if (!complete)
            return std::nullopt;
        // The full 1,024 bytes are always fed in, so a file of 10 bytes is summed together with
        // 1,014 zeros.
        return UpdateCrc32(0xFFFFFFFFu, head.data(), kCrc32HeadSize) ^ 0xFFFFFFFFu;
    } catch (...) {
        return std::nullopt;
    }
}

// The returned function holds references to both arguments and must not outlive them; the callers
// here use it up within one expression.
ReadFn ReadPath(const std::string& fileName, FileReader& reader) {
    return [&](std::uint64_t maxBytes, const FileReader::Consumer& consume) {
        return reader.ReadFile(fileName, maxBytes, consume);
    };
}

ReadFn ReadFound(const FoundFile& file, FileReader& reader) {
    return [&](std::uint64_t maxBytes, const FileReader::Consumer& consume) {
        return reader.ReadFoundFile(file, maxBytes, consume);
    };
}

}  // namespace

std::optional<std::uint32_t> FileCrc32(const std::string& fileName, FileReader& reader) {
    return WholeCrc(ReadPath(fileName, reader));
}

std::optional<std::uint32_t> FileCrc32(const FoundFile& file, FileReader& reader) {
    return WholeCrc(ReadFound(file, reader));
}

std::optional<std::uint32_t> FileHeadCrc32(const std::string& fileName, FileReader& reader) {
    return HeadCrc(ReadPath(fileName, reader));
}

std::optional<std::uint32_t> FileHeadCrc32(const FoundFile& file, FileReader& reader) {
    return HeadCrc(ReadFound(file, reader));
}

std::string Crc32Text(std::uint32_t crc) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(8, '0');
    // Fills from the right, taking the lowest 4 bits each time: 1A hexadecimal becomes "0000001A".
    for (int i = 7; i >= 0; --i, crc >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[crc & 0xF];
    return text;
}

}  // namespace tf
