/*
 * Checks that malformed UTF-8 decodes to one U+FFFD per invalid byte and that valid sequences are
 * kept.
 */
#include "services/utf8.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(Utf8, DecodingReplacesEveryInvalidByte) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xBC"), U"a\u00FC");
    EXPECT_EQ(DecodeUtf8("\xC3"), U"\uFFFD");              // cut short
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");    // overlong
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
    EXPECT_EQ(DecodeUtf8("\xF4\x90\x80\x80"), U"\uFFFD\uFFFD\uFFFD\uFFFD");  // past U+10FFFF
    // The four-byte character stays as it is; only FF turns into the three bytes EF BF BD.
    EXPECT_EQ(ValidUtf8("\xF0\x9F\x98\x80 \xFF"), "\xF0\x9F\x98\x80 \xEF\xBF\xBD");
}

}  // namespace
}  // namespace tf
