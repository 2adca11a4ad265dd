/*
 * Checks that a pool taking work by index hands back each item's value, its lack of a value, or
 * its exception to the thread that calls Take.
 */
#include "app/search/parallel_checksums.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tf {
namespace {

TEST(ParallelChecksums, AFailureReachesTheSearchThreadInsteadOfPassingAsNoChecksum) {
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        const std::atomic<bool> abort{false};
        ParallelPass<std::string> pool(
            100,
            [](size_t i) -> std::optional<std::string> {
                // Item 70 alone throws, so Take(98) shows that one failure leaves later items
                // obtainable, with one thread and with four.
                if (i == 70)
                    throw std::runtime_error("checksum failed");
                return i % 2 ? std::nullopt : std::optional<std::string>(std::to_string(i));
            },
            threads, abort);
        EXPECT_EQ(pool.Take(0, {}), "0");
        EXPECT_EQ(pool.Take(69, {}), std::nullopt);  // no checksum is an answer, not a failure
        EXPECT_THROW(pool.Take(70, {}), std::runtime_error);
        EXPECT_EQ(pool.Take(98, {}), "98");
    }
}

}  // namespace
}  // namespace tf
