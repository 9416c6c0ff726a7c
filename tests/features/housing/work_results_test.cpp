// The work answers: each attempt's result by the kind of work, sowing, plot stages and
// values, and which spots can be worked.
#include <gtest/gtest.h>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/globals.h"
#include "features/housing/housing_module.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "ui/qo_cursor.h"
#include "world/own_status.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Messages go in through the real dispatcher, and what they did is read back from the housing
// module's work zone, the note recorder and the own status. The own character id is 4321, which is
// how a test tells its own sowing from another player's.
class WorkResultTest : public ::testing::Test {
protected:
    WorkResultTest() {
        client_.Context().messageLog.Set(&notes_);
        role_.SetCharacterId(4321);
        items_.Add(12001, 0, "鲤鱼");
        items_.Add(44300, 0, "白菜种子");
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    TRud_Work& Zone() { return client_.Context().Module<HousingModule>().Work(); }
    // Layout of a 100 answer: item (2 bytes), count, skill index 3, level 7, then the work value,
    // which is stored as Experience. A count of 0 makes the attempt a failure.
    static ByteString Result(uint16_t item, uint8_t count, int32_t workValue) {
        return U16(item) + B(count) + B(3) + B(7) + I32(workValue);
    }

    ItemTableScope items_{29500};
    NoteRecorder notes_;
    TestClient client_;
    Tqo_Role role_;
    // Holds the address of role_, so it must stay declared after it: members are destroyed in
    // reverse order, and the scope ends while the role still exists.
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

TEST_F(WorkResultTest, AFailedAttemptIsToldByTheKindOfWorkAndStillPassesItsValues) {
    // Kinds 0 and 9 have no text of their own and share the general one.
    const struct {
        uint8_t kind;
        const char* note;
    } cases[] = {{1, "好硬的木头,手都长水泡了..."}, {2, "鱼都不吃饵,等到快睡着..."}, {3, "好难挖,手都长水泡了..."},
                 {4, "耕种失败"},                   {0, "工作失败"},                   {9, "工作失败"}};
    for (const auto& c : cases) {
        notes_.notes.clear();
        Zone().WorkKind = c.kind;
        // Without the reset, the result of the previous kind could satisfy has_value() below.
        Zone().LastResult.reset();
        // The value differs by kind (301 for kind 1, 309 for kind 9), so a stale result would
        // show. The item sent is 12001, yet a failure stores item 0.
        Send(100, Result(12001, 0, 300 + c.kind));
        EXPECT_EQ(notes_.notes, (std::vector<ByteString>{c.note})) << int(c.kind);
        ASSERT_TRUE(Zone().LastResult.has_value()) << int(c.kind);
        EXPECT_EQ(Zone().LastResult->ItemId, 0);
        EXPECT_EQ(Zone().LastResult->Experience, 300 + c.kind);
        EXPECT_EQ(Zone().LastResult->Level, 7);
        EXPECT_EQ(Zone().LastResult->SkillIndex, 3);
    }
}

TEST_F(WorkResultTest, GainsAreNamedAndAdvancedWorkItemsChangeNothing) {
    Zone().WorkKind = 2;
    // Items 12183 and 18124 leave no note and no result, whether the count is 1 or 0.
    Send(100, Result(12183, 1, 5));
    Send(100, Result(12183, 0, 5));
    Send(100, Result(18124, 1, 5));
    EXPECT_TRUE(notes_.notes.empty());
    EXPECT_FALSE(Zone().LastResult.has_value());
    Send(100, Result(12001, 2, 40));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"得到 鲤鱼"}));
    EXPECT_EQ(Zone().LastResult->ItemId, 12001);
    EXPECT_EQ(Zone().LastResult->Count, 2);
    EXPECT_EQ(Zone().LastResult->Experience, 40);
}

TEST_F(WorkResultTest, SowingTendingAndPlots) {
    // A 102 record is character id, plot, seed and outcome: 1 sown, 2 failed, 3 growth begins. The
    // failure is noted even though it comes with id 77.
    Send(102, I32(4321) + B(5) + U16(44300) + B(1));
    Send(102, I32(77) + B(6) + U16(44300) + B(1) + I32(0));  // another player: no note
    Send(102, I32(77) + B(6) + U16(44300) + B(3));
    Send(102, I32(77) + B(7) + U16(44300) + B(2));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"种下白菜种子", "播种失败!"}));
    EXPECT_EQ(Zone().Plots[5].Seed, 44300);
    EXPECT_EQ(Zone().Plots[5].Owner, 4321);
    EXPECT_EQ(Zone().Plots[5].Stage, 1);
    EXPECT_EQ(Zone().Plots[6].GrowthTime, 1u);  // plot 6 starts growing
    // Pairs of plot and stage: 5 to stage 3, 6 to stage 2. The trailing "x" is half a pair.
    Send(103, B({5, 3, 6, 2, 30, 1}) + "x");  // plot 30 is none of the zone's
    EXPECT_EQ(Zone().Plots[5].Stage, 3);
    EXPECT_EQ(Zone().Plots[6].Stage, 2);
    // Stage 0 empties the plot, so its seed goes too.
    Send(103, B({6, 0}));
    EXPECT_EQ(Zone().Plots[6].Seed, 0);
    // Plot stage, seed and growth seconds in record order; a 21st record ends the handler.
    ByteString values;
    // The record's position picks the plot; its first byte is the stage. Record 20 gives plot 20
    // seed 120 and a growth of 2 seconds, kept as 2000.
    for (int i = 1; i <= 21; ++i) values += B(static_cast<uint8_t>(i)) + U16(static_cast<uint16_t>(100 + i)) + B(2);
    Send(108, values);
    EXPECT_EQ(Zone().Plots[1].Stage, 1);
    EXPECT_EQ(Zone().Plots[20].Seed, 120);
    EXPECT_EQ(Zone().Plots[20].GrowthTime, 2000u);
}

TEST_F(WorkResultTest, SpotAvailabilityIsStoredAsAFlagAndAnOversizedOneStops) {
    // A group is the work kind, a number of pairs, then spot and value. Kind 2 has two pairs, (4,
    // 0x2c) and (5, 0); a nonzero value sets the flag.
    Send(109, B({2, 2, 4, 0x2c, 5, 0}) + B({3, 1, 1, 9}));
    EXPECT_TRUE(Zone().SpotFlag(2, 4));
    EXPECT_FALSE(Zone().SpotFlag(2, 5));
    EXPECT_TRUE(Zone().SpotFlag(3, 1));
    OwnStatus().WorkState = 3;
    Send(101, B({1, 1}) + I32(300) + B({1, 2}) + I32(65536) + B({1, 3}) + I32(1));
    EXPECT_TRUE(Zone().SpotFlag(1, 1));
    EXPECT_FALSE(Zone().SpotFlag(1, 2));
    EXPECT_FALSE(Zone().SpotFlag(1, 3));  // after the oversized record: never reached
    EXPECT_EQ(OwnStatus().WorkState, 3);
    // A value of 0 clears the flag and also puts WorkState back from 3 to 0.
    Send(101, B({1, 1}) + I32(0));
    EXPECT_FALSE(Zone().SpotFlag(1, 1));
    EXPECT_EQ(OwnStatus().WorkState, 0);
}

}  // namespace
}  // namespace qc::test
