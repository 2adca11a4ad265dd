/*
 * Checks how restore points are begun and ended through an interface to the system, using the
 * platform's empty implementation and a fake that records requests. BeginRestorePoint returns a
 * result whose Sequence has to be handed to EndRestorePoint to close the same point. Failures of
 * several kinds must all come out as Ok false and Sequence 0, so that a caller cannot mistake an
 * error for a usable number.
 */
#include <gtest/gtest.h>

#include "platform/no_system_restore.h"
#include "services/restore_points.h"
#include "support/fake_system_restore.h"

namespace tf {
namespace {

TEST(RestorePoints, ThisPlatformOffersNone) {
    NoSystemRestore none;
    EXPECT_FALSE(RestorePointsAvailable(none));
    EXPECT_FALSE(RestorePointsAvailable(AppSystemRestore()));
    // End is given 57 and must still answer with 0, not echo the number it received.
    for (const RestorePointResult& r :
         {BeginRestorePoint(none, RestorePointDescription, false), EndRestorePoint(none, RestorePointDescription, true, 57)}) {
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Sequence, 0);
    }
}

// The flag of each call picks its type by itself: false sends the modify-settings type at the
// start, true the application-install type at the end. Begin sends sequence 0, since no number
// exists yet, and End sends the 57 that Begin returned.
TEST(RestorePoints, BeginThenEndPassTheSequenceAndTheTypeRule) {
    test::FakeSystemRestore fake;
    const RestorePointResult begun = BeginRestorePoint(fake, RestorePointDescription, false);
    ASSERT_TRUE(begun.Ok);
    EXPECT_EQ(begun.Sequence, 57);
    EXPECT_TRUE(EndRestorePoint(fake, RestorePointDescription, true, begun.Sequence).Ok);

    ASSERT_EQ(fake.requests.size(), 2u);
    const RestorePointInfo& b = fake.requests[0];
    EXPECT_EQ(b.EventType, RestoreEventBegin);
    EXPECT_EQ(b.RestorePointType, RestoreTypeModifySettings);
    EXPECT_EQ(b.SequenceNumber, 0);
    EXPECT_EQ(b.Description, "Checkpoint Tandriflex Prevalux");
    const RestorePointInfo& e = fake.requests[1];
    EXPECT_EQ(e.EventType, RestoreEventEnd);
    EXPECT_EQ(e.RestorePointType, RestoreTypeApplicationInstall);
    EXPECT_EQ(e.SequenceNumber, 57);
}

TEST(RestorePoints, AFailedBeginNeverPassesAsASequenceNumber) {
    struct Case {
        const char* name;
        bool available, accepts, throws;
        // Status first, then sequence number. Failing rows keep 57 here so that a number leaking
        // through would be noticed.
        RestorePointStatus answer;
        size_t requests;
    };
    const Case cases[] = {
        {"no restore points", false, true, false, {0, 57}, 0},
        {"the call returns false", true, false, false, {0, 57}, 1},
        // an error status of 1058 (service disabled) must not be taken for restore point 1058
        {"the system reports an error", true, true, false, {1058, 0}, 1},
        {"the call throws", true, true, true, {0, 57}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeSystemRestore fake;
        fake.available = c.available;
        fake.accepts = c.accepts;
        fake.throws = c.throws;
        fake.answer = c.answer;
        const RestorePointResult r = BeginRestorePoint(fake, RestorePointDescription, false);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Sequence, 0);
        // Compared before End is called, as End may add a request of its own. Without restore
        // points the system must not be asked at all.
        EXPECT_EQ(fake.requests.size(), c.requests);
        EXPECT_FALSE(EndRestorePoint(fake, RestorePointDescription, false, 57).Ok);
    }
}

// The limit is 63 bytes. Here 62 x are followed by a two-byte letter at bytes 63 and 64, so a
// plain cut would leave half of it; the whole letter is dropped and 62 bytes remain. Exactly 63
// bytes pass unchanged.
TEST(RestorePoints, ALongDescriptionIsCutToTheFieldAtACharacterBoundary) {
    test::FakeSystemRestore fake;
    const std::string longText = std::string(62, 'x') + "\xC3\xA4" + "yyy";  // "ä" would straddle byte 63
    BeginRestorePoint(fake, longText, false);
    BeginRestorePoint(fake, std::string(63, 'z'), false);
    ASSERT_EQ(fake.requests.size(), 2u);
    EXPECT_EQ(fake.requests[0].Description, std::string(62, 'x'));
    EXPECT_EQ(fake.requests[1].Description, std::string(63, 'z'));
}

}  // namespace
}  // namespace tf
