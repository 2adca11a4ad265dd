/*
 * Checks table, update function, text form and file checksums of CRC-32 against a bitwise
 * computation that shares no code with them. BitwiseRegister is the reference for raw registers,
 * and OracleCrc adds the start value and the final inversion for whole strings. The file tests
 * build their contents in memory, write them to a temporary folder or hand them to a fake reader,
 * and compare the result with the reference. The fake can also fail at a chosen byte, which shows
 * that a partly read file gives no value at all.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/fake_file_reader.h"
#include "services/crc32.h"
#include "services/crc32_variants.h"
#include "support/test_env.h"

namespace tf {
namespace {

// Bit by bit, without any table: the oracle every variant must match.
std::uint32_t BitwiseRegister(std::uint32_t crc, const unsigned char* data, std::size_t size) {
    // Works on the raw register, with no start value and no final inversion, so a result can be
    // passed back in to continue with more data. A size of 0 returns the register unchanged.
    for (std::size_t i = 0; i < size; ++i) {
        // The reflected form shifts right, so each byte enters at the low end and its lowest bit
        // is processed first.
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc;
}

// The empty string gives 0, because FFFFFFFF xor FFFFFFFF cancels out.
std::uint32_t OracleCrc(const std::string& s) {
    return BitwiseRegister(0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(s.data()), s.size()) ^ 0xFFFFFFFFu;
}

// Draws from the caller's generator, one number per byte, so two calls in a row differ while a
// fixed seed repeats the whole sequence.
std::string RandomBytes(std::mt19937& rng, std::size_t size) {
    std::string s(size, '\0');
    for (auto& c : s)
        c = static_cast<char>(rng() & 0xFF);
    return s;
}

// Four bytes that, appended to Data, make its CRC-32 exactly 00000000 (the register runs
// backwards from FFFFFFFF through the table, whose top bytes are all different).
std::string ForgeZeroCrc(const std::string& data) {
    int idx[4];
    // The target is FFFFFFFF because the final inversion turns exactly that register into 0.
    std::uint32_t t = 0xFFFFFFFFu;
    // A forward step is Table[i] ^ (r >> 8), and r >> 8 has a zero top byte, so the top byte of
    // the result alone tells which entry was used. Hence the search compares only the top bytes.
    for (int k = 3; k >= 0; --k) {
        for (int i = 0; i < 256; ++i)
            if ((Crc32Table[static_cast<std::size_t>(i)] >> 24) == (t >> 24))
                idx[k] = i;
        // Undoes one step; the low byte of the earlier register stays unknown and is left 0. After
        // three steps back one known byte remains at the top, just enough to find idx[0].
        t = (t ^ Crc32Table[static_cast<std::size_t>(idx[k])]) << 8;
    }
    std::uint32_t r = BitwiseRegister(0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    std::string out = data;
    for (int k = 0; k < 4; ++k) {
        // A forward step looks up (r ^ byte) & 0xFF, so the byte that selects entry idx[k] is the
        // low byte of r xor idx[k].
        out.push_back(static_cast<char>((r ^ static_cast<std::uint32_t>(idx[k])) & 0xFF));
        r = Crc32Table[static_cast<std::size_t>(idx[k])] ^ (r >> 8);
    }
    return out;
}

TEST(Crc32Table, IsTheReflectedTableOfEDB88320) {
    EXPECT_EQ(Crc32Table[0], 0u);
    EXPECT_EQ(Crc32Table[1], 0x77073096u);
    EXPECT_EQ(Crc32Table[255], 0x2D02EF8Du);
    for (std::uint32_t i = 0; i < 256; ++i) {
        const unsigned char b = static_cast<unsigned char>(i);
        // Entry i is the register that byte i leaves when it starts from 0, so no inversion is
        // involved here.
        ASSERT_EQ(Crc32Table[i], BitwiseRegister(0, &b, 1)) << i;
    }
}

TEST(UpdateCrc32, KnownValuesAndCountsOfZeroOrBelow) {
    const std::string check = "123456789";
    EXPECT_EQ(UpdateCrc32(0xFFFFFFFFu, check.data(), 9) ^ 0xFFFFFFFFu, 0xCBF43926u);
    // The string holds nine characters; the result must depend on the count passed, not on where
    // the text ends.
    EXPECT_EQ(UpdateCrc32(0xFFFFFFFFu, check.data(), 8) ^ 0xFFFFFFFFu, OracleCrc("12345678"));
    for (std::int64_t count : {0, -1, -1024}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(UpdateCrc32(0x12345678u, check.data(), count), 0x12345678u);
    }
    // A null pointer leaves the register alone even with a positive count.
    EXPECT_EQ(UpdateCrc32(0x12345678u, nullptr, 5), 0x12345678u);
}

// Each variant, and the one the dispatch picks, must give the bytewise table loop's register for
// every length, alignment and start value; the fast ones have separate paths for the tail.
TEST(UpdateCrc32, EveryVariantMatchesTheBitwiseOracle) {
    using Fn = std::uint32_t (*)(std::uint32_t, const unsigned char*, std::size_t);
    struct Variant { const char* name; Fn fn; };
    std::vector<Variant> variants = {
        {"bytewise", crc32_variants::Bytewise},
        {"slicing16", crc32_variants::Slicing16},
        {"dispatch", [](std::uint32_t c, const unsigned char* d, std::size_t n) {
             // The dispatch takes a signed count, so a lambda without captures adapts it to the
             // shared function pointer type.
             return UpdateCrc32(c, d, static_cast<std::int64_t>(n));
         }},
    };
    if (crc32_variants::ClmulAvailable())
        variants.push_back({"clmul", crc32_variants::Clmul});
    else
        std::printf("carry-less multiplication not available; that variant is not checked here\n");

    // The fixed seed repeats bytes, lengths and start values from run to run. The pool covers the
    // worst case: the longest length is 68999, plus an offset of 15 makes 69014, below 70000.
    std::mt19937 rng(20240611);
    const std::string pool = RandomBytes(rng, 70000);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 300; ++n)
        lengths.push_back(n);
    for (std::size_t n : {511u, 512u, 1023u, 1024u, 1025u, 4095u, 4111u, 65536u, 65599u})
        lengths.push_back(n);
    for (int i = 0; i < 40; ++i)
        lengths.push_back(rng() % 69000);

    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        for (std::size_t n : lengths) {
            // Lengths up to 4096 are tried at all 16 offsets, longer ones only at 0, 5, 10 and 15
            // to keep the slow reference affordable.
            for (std::size_t align = 0; align < 16; align += (n > 4096 ? 5 : 1)) {
                const auto* data = reinterpret_cast<const unsigned char*>(pool.data()) + align;
                // Random start values cover registers carried over from earlier data, not just the
                // usual first one.
                const std::uint32_t start = (n % 3 == 0) ? 0xFFFFFFFFu : static_cast<std::uint32_t>(rng());
                ASSERT_EQ(v.fn(start, data, n), BitwiseRegister(start, data, n)) << "length " << n << " offset " << align;
            }
        }
        // Fed in pieces, the register is the same as in one go.
        const auto* data = reinterpret_cast<const unsigned char*>(pool.data());
        std::uint32_t crc = 0xFFFFFFFFu;
        std::size_t pos = 0;
        while (pos < pool.size()) {
            // A draw of 0 feeds an empty piece, which must leave the register as it is; the cap
            // makes the last piece end exactly at the end of the pool.
            const std::size_t n = std::min<std::size_t>(rng() % 3000, pool.size() - pos);
            crc = v.fn(crc, data + pos, n);
            pos += n;
        }
        EXPECT_EQ(crc, BitwiseRegister(0xFFFFFFFFu, data, pool.size()));
    }
}

TEST(Crc32Text, EightUpperCaseDigitsMostSignificantFirst) {
    EXPECT_EQ(Crc32Text(0xCBF43926u), "CBF43926");
    EXPECT_EQ(Crc32Text(0), "00000000");
    EXPECT_EQ(Crc32Text(0x0000ABCDu), "0000ABCD");
    EXPECT_EQ(Crc32Text(0xFFFFFFFFu), "FFFFFFFF");
}

TEST(FileCrc32, RealFiles) {
    test::TempDir dir;
    std::mt19937 rng(7);
    const std::string big = RandomBytes(rng, 3 * PosixFileReader::kBlockSize + 17);  // several blocks and a tail
    const std::string zero = ForgeZeroCrc("duplicate");
    // Checks the forged bytes with the reference first, so a failure further down points at
    // FileCrc32 and not at the helper.
    ASSERT_EQ(OracleCrc(zero), 0u);
    struct Case { const char* name; std::string content; std::uint32_t crc; } cases[] = {
        {"check", "123456789", 0xCBF43926u},
        {"empty", "", 0},
        {"big", big, OracleCrc(big)},
        {"real zero", zero, 0},  // a real CRC of 00000000 is still a checksum
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto crc = FileCrc32(dir.write(c.name, c.content));
        // Presence is checked apart from the value, since the empty file and the forged one both
        // have a valid checksum of 0.
        ASSERT_TRUE(crc.has_value());
        EXPECT_EQ(*crc, c.crc);
    }
}

TEST(FileCrc32, NoChecksumWhenTheFileCannotBeReadToItsEnd) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    EXPECT_FALSE(FileCrc32(dir.folder() + "missing").has_value());
    EXPECT_FALSE(FileCrc32(dir.folder() + "folder").has_value());
    EXPECT_FALSE(FileHeadCrc32(dir.folder() + "missing").has_value());
    EXPECT_FALSE(FileHeadCrc32(dir.folder() + "folder").has_value());

    // Failing at the first byte, inside a block, at a block border and after the last byte:
    // never the CRC of a prefix, never FFFFFFFF or 00000000 as if it were real.
    std::mt19937 rng(11);
    test::FakeFileReader fake;
    fake.BlockSize = 1000;
    fake.Files["/f"] = RandomBytes(rng, 5000);
    for (auto kind : {test::FakeFileReader::Failure::ReadError, test::FakeFileReader::Failure::Exception}) {
        // The file has 5000 bytes in blocks of 1000. At 5000 every byte has been delivered, yet
        // the end is not confirmed, so even then there must be no checksum.
        for (std::uint64_t at : {0u, 1u, 999u, 1000u, 4999u, 5000u}) {
            SCOPED_TRACE(at);
            fake.FailAfter = at;
            fake.FailureKind = kind;
            EXPECT_FALSE(FileCrc32("/f", fake).has_value());
        }
    }
    // With the fault removed the same reader gives the full CRC, so the empty results above came
    // from the fault alone.
    fake.FailAfter.reset();
    EXPECT_EQ(FileCrc32("/f", fake).value_or(0), OracleCrc(fake.Files["/f"]));
}

// The head checksum covers 1024 bytes whatever the file size: ten bytes are followed by 1014
// zeros, and an empty file counts as 1024 zeros instead of giving 0.
TEST(FileHeadCrc32, FirstKilobyteZeroPadded) {
    test::TempDir dir;
    std::mt19937 rng(3);
    const std::string ten = RandomBytes(rng, 10);
    const std::string kilo = RandomBytes(rng, 1024);
    const std::string longer = RandomBytes(rng, 5000);
    struct Case { const char* name; std::string content; std::string covered; } cases[] = {
        {"ten", ten, ten + std::string(1014, '\0')},
        {"empty", "", std::string(1024, '\0')},
        {"exactly", kilo, kilo},
        {"longer", longer, longer.substr(0, 1024)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.content);
        EXPECT_EQ(FileHeadCrc32(path).value_or(0), OracleCrc(c.covered));
        test::FakeFileReader fake;
        // Small blocks force the head to be put together from several reads, ten whole blocks and
        // 24 bytes of the eleventh.
        fake.BlockSize = 100;
        fake.Files[path] = c.content;
        EXPECT_EQ(FileHeadCrc32(path, fake).value_or(0), OracleCrc(c.covered));
    }
    EXPECT_NE(FileHeadCrc32(dir.folder() + "ten").value_or(0), OracleCrc(ten));

    test::FakeFileReader fake;
    fake.Files["/f"] = longer;
    // At 1023 a single byte of the head is lacking; a failed read must not be padded with zeros as
    // a short file is.
    for (std::uint64_t at : {0u, 5u, 1023u}) {
        SCOPED_TRACE(at);
        fake.FailAfter = at;
        EXPECT_FALSE(FileHeadCrc32("/f", fake).has_value());
    }
    fake.FailAfter = 1500;  // a fault past the head does not touch it
    EXPECT_EQ(FileHeadCrc32("/f", fake).value_or(0), OracleCrc(longer.substr(0, 1024)));
}

}  // namespace
}  // namespace tf
