#include "services/md5_lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <openssl/evp.h>
#include <random>
#include <string>
#include <vector>

namespace tf {
namespace {

Md5Digest OpenSslMd5(const std::string& message) {
    Md5Digest digest{};
    unsigned int length = 0;
    EVP_Digest(message.data(), message.size(), digest.data(), &length, EVP_md5(), nullptr);
    return digest;
}

std::string RandomBytes(std::mt19937& rng, std::size_t size) {
    std::string s(size, '\0');
    for (auto& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Hashes the messages as a reader does: every lane holds a message of its own, the lanes run the
// blocks they all have, and a lane whose message is used up finishes it and takes the next one.
std::vector<Md5Digest> HashInLanes(Md5Lanes& md5, const std::vector<std::string>& messages) {
    struct Lane {
        int message = -1;
        std::size_t done = 0;
    };
    std::vector<Md5Digest> out(messages.size());
    std::vector<Lane> lanes(static_cast<std::size_t>(md5.Width()));
    std::size_t next = 0;
    static const unsigned char idle[3 * 64] = {};  // as many blocks as one step runs
    for (;;) {
        for (int l = 0; l < md5.Width(); ++l) {
            Lane& lane = lanes[static_cast<std::size_t>(l)];
            // Finish every message with less than a block left, then take the next.
            while (lane.message >= 0 && messages[static_cast<std::size_t>(lane.message)].size() - lane.done < 64) {
                const std::string& m = messages[static_cast<std::size_t>(lane.message)];
                out[static_cast<std::size_t>(lane.message)] =
                    md5.Finish(l, reinterpret_cast<const unsigned char*>(m.data()) + lane.done, m.size() - lane.done,
                               m.size());
                lane.message = -1;
                if (next < messages.size()) {
                    lane.message = static_cast<int>(next++);
                    lane.done = 0;
                    md5.Start(l);
                }
            }
            if (lane.message < 0 && next < messages.size()) {
                lane.message = static_cast<int>(next++);
                lane.done = 0;
                md5.Start(l);
                --l;  // look at it again: it may be shorter than a block
            }
        }
        std::size_t blocks = SIZE_MAX;
        const unsigned char* data[Md5Lanes::kMaxLanes];
        for (int l = 0; l < md5.Width(); ++l) {
            const Lane& lane = lanes[static_cast<std::size_t>(l)];
            if (lane.message < 0) {
                data[l] = idle;
                continue;
            }
            const std::string& m = messages[static_cast<std::size_t>(lane.message)];
            data[l] = reinterpret_cast<const unsigned char*>(m.data()) + lane.done;
            blocks = std::min(blocks, (m.size() - lane.done) / 64);
        }
        if (blocks == SIZE_MAX)
            return out;  // no lane holds a message
        blocks = std::min<std::size_t>(blocks, 1 + data[0][0] % 3);  // uneven steps, as reads give them
        md5.Blocks(data, blocks);
        for (auto& lane : lanes)
            if (lane.message >= 0)
                lane.done += blocks * 64;
    }
}

TEST(Md5Lanes, EveryVariantEqualsOpenSslOnEveryLengthUpToAFewBlocks) {
    std::mt19937 rng(19);
    std::vector<std::string> messages;
    for (std::size_t size = 0; size <= 5 * 64 + 1; ++size)
        messages.push_back(RandomBytes(rng, size));
    for (int i = 0; i < 200; ++i)  // lengths mixed, so that lanes finish at different times
        messages.push_back(RandomBytes(rng, rng() % 2000));
    messages.push_back(std::string(100000, 'a'));
    for (const auto variant : {Md5Lanes::Variant::Scalar, Md5Lanes::Variant::Sse2, Md5Lanes::Variant::Avx2}) {
        if (!Md5Lanes::Available(variant))
            continue;
        Md5Lanes md5(variant);
        SCOPED_TRACE(md5.Width());
        const auto digests = HashInLanes(md5, messages);
        for (std::size_t i = 0; i < messages.size(); ++i)
            ASSERT_EQ(digests[i], OpenSslMd5(messages[i])) << "message " << i << " of " << messages[i].size() << " bytes";
    }
    for (const auto& m : messages)
        ASSERT_EQ(Md5Lanes::Of(m.data(), m.size()), OpenSslMd5(m));
}

TEST(Md5Lanes, KnownDigestsAndTheFastestVariantOfThisCpu) {
    const Md5Digest empty = Md5Lanes::Of("", 0);
    EXPECT_EQ(empty, OpenSslMd5(""));
    EXPECT_EQ(empty[0], 0xd4);  // d41d8cd98f00b204e9800998ecf8427e
    EXPECT_EQ(empty[15], 0x7e);
    Md5Lanes best;
    EXPECT_EQ(best.Width(), Md5Lanes::Available(Md5Lanes::Variant::Avx2)   ? 8
                            : Md5Lanes::Available(Md5Lanes::Variant::Sse2) ? 4
                                                                           : 1);
}

}  // namespace
}  // namespace tf
