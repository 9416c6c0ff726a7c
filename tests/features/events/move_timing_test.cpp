// The move timing rules: the table file, the duration formula with its fixed, capped and
// self-created cases, and the arts that keep their speed.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "features/events/event_fixture.h"
#include "features/events/events_module.h"
#include "features/events/move_timing.h"
#include "kungfu/vy_kfmanager.h"

namespace qc::test {
namespace {

ByteString TimingRow(int32_t move, int frames, int delay, int tail) {
    return EvI32(move) + EvB(frames) + EvB(delay) + EvB(tail);
}

MoveTimingTable TimingFixture() {
    ByteString file = EvI16(6);
    file += TimingRow(330306, 19, 15, 9);
    file += TimingRow(110807, 0, 40, 0);
    file += TimingRow(100601, 19, 25, 9);
    file += TimingRow(112401, 30, 15, 10);  // a fixed-duration art
    file += TimingRow(150501, 79, 200, 0);
    file += TimingRow(550001, 20, 15, 10);
    return MoveTimingTable(ParseMoveTimingFile(file));
}

TEST(MoveTimingTest, DurationsFollowTheRowThePaceAndTheFrameRate) {
    const MoveTimingTable t = TimingFixture();
    struct Case {
        int32_t move, step, rate, ms;
    };
    const Case cases[] = {
        {999999, 10, 49, 300},               // not in the table
        {110807, 10, 49, 0},                 // no frames, a delay: nothing
        {330306, 0, 49, 19 * 20},            // step 0: the frame time only
        {330306, 10, 49, 10 * 25 + 9 * 50},  // delay 15: +5 a frame; tail frames +30
        {330306, 0, 0, 19 * 1000},           // rate 0: a second a frame
        {100601, 4, 49, 10 * 22 + 9 * 32},
        {112401, 10, 49, 300},               // fixed-duration art
        {150501, 10, 0, 65500},              // capped
        {550001, 0, 50, 20 * 19},
    };
    for (const Case c : cases) EXPECT_EQ(t.MoveDuration(c.move, c.step, c.rate), c.ms) << c.move << " " << c.step;
    EXPECT_THROW(t.MoveDuration(330306, 11, 49), RangeError);
    EXPECT_EQ(t.Find(100601).tail, 9);
    EXPECT_EQ(t.Find(100602).frames, 0);
}

TEST(MoveTimingTest, SelfCreatedArtsCountTheirFramesFromTheirRecords) {
    TVy_KFManager kf;
    ScopedGlobal<TVy_KFManager*> kfScope{KFManager(), &kf};
    TVy_KFManager::OwnArt fast, slow;
    fast.ArtId = 10001;
    fast.C = ByteString(4, static_cast<char>(81));
    slow.ArtId = 10002;
    slow.C = ByteString(4, static_cast<char>(80));
    kf.OwnArts = {fast, slow};
    EXPECT_EQ(OwnArtFrameCount(10001), 48);
    EXPECT_EQ(OwnArtFrameCount(10002), 24);
    EXPECT_EQ(OwnArtFrameCount(10003), 0);
    const MoveTimingTable t;
    EXPECT_EQ(t.MoveDuration(1000105, 10, 49), 48 * 20);     // 48 frames: no extra
    EXPECT_EQ(t.MoveDuration(1000201, 10, 49), 24 * 50);     // below 25: +30 a frame
    EXPECT_EQ(t.MoveDuration(1000301, 10, 49), 0);           // no record
}

TEST(MoveTimingTest, DamagedFilesRaise) {
    struct Case {
        const char* what;
        ByteString file;
    };
    const Case cases[] = {
        {"cut row", EvI16(2) + TimingRow(100601, 19, 25, 9) + EvI32(100602)},
        {"tail beyond frames", EvI16(1) + TimingRow(100601, 5, 25, 6)},
        {"twice", EvI16(2) + TimingRow(100601, 19, 25, 9) + TimingRow(100601, 19, 25, 9)},
        {"no count", EvB(1)},
        {"bytes after the rows", EvI16(1) + TimingRow(100601, 19, 25, 9) + EvB(0)},
    };
    for (const Case& c : cases) EXPECT_THROW(ParseMoveTimingFile(c.file), GameError) << c.what;
    // Rows come in any order; the table is searched sorted.
    const MoveTimingTable t(ParseMoveTimingFile(EvI16(2) + TimingRow(900005, 13, 200, 0) + TimingRow(100601, 19, 25, 9)));
    EXPECT_EQ(t.Find(900005).delay, 200);
    EXPECT_EQ(t.Find(100601).frames, 19);
}

TEST(MoveTimingTest, FixedSpeedArtsAndTheBattlesLink) {
    for (int32_t move : {105001, 121801, 142301, 550001, 552901, 361601}) EXPECT_TRUE(IsFixedSpeedMove(move)) << move;
    for (int32_t move : {330306, 553001, 121601, 100601}) EXPECT_FALSE(IsFixedSpeedMove(move)) << move;
    ClientContext context;
    ScopedContext scope{context};
    InstallEventRuleLinks();
    EXPECT_TRUE(EventRuleSlot().Get().IsPaceFreeArt(550001));
    // Without the data file every move takes the fixed time.
    EXPECT_EQ(EventRuleSlot().Get().ArtAnimLength(330306, 10), 300);
}

}  // namespace
}  // namespace qc::test
