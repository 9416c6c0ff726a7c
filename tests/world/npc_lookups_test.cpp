// Lookups over the NPC table, copies of an NPC and the ranking statues.
#include <gtest/gtest.h>

#include "world/npc_lookups.h"
#include "world/npcs.h"
#include "world/world_module.h"
#include "world_fixture.h"

namespace qc::test {
namespace {

// Searches, copies and restyles the NPCs of a small table and checks what the table holds
// afterwards. The fixture creates the table through the world module and puts the scene on map 7;
// each test fills it with Add, calls the free functions on it and reads the NPCs back. The lookups
// answer with a place in the table, or -1, so a removal that moves an NPC changes their answers.
class NpcLookupTest : public WorldTest {
protected:
    NpcLookupTest() {
        table = &context.AddModule<WorldModule>().CreateNpcManager();
        scene.mapId = 7;
    }
    // The result of AddNpc goes straight into At, so the table must still have a free place: a
    // full one gives -1.
    Tqo_NPC& Add(uint16_t instance, uint16_t kind, int32_t x = 0, int32_t y = 0) {
        Tqo_NPC& n = *table->At(table->AddNpc(instance, kind, "像"));
        n.X = x;
        n.Y = y;
        return n;
    }
    Tqo_NPCManager* table = nullptr;
};

TEST_F(NpcLookupTest, FindsByKindInstanceOrderAndPosition) {
    Add(1, 500);
    Add(38, kRankStatueKind, 10, 10);
    Add(2, 600, 30, 30);
    Add(37, kRankStatueKind, 20, 20);
    table->RemoveAt(0);  // the last NPC moves into the hole
    // The table now holds statue 37 at place 0, statue 38 at place 1 and kind 600 at place 2.
    // Counting in IndexOfNthNpcOfKind starts at 1, and n = 0 ignores the kind: asking for 600
    // gives place 0, where a statue stands.
    struct Case {
        const char* what;
        int32_t found, expected;
    } cases[] = {
        {"first statue, any instance", IndexOfNpc(*table, kRankStatueKind, -1), 0},
        {"statue 37", IndexOfNpc(*table, kRankStatueKind, 37), 0},
        {"statue 38", IndexOfNpc(*table, kRankStatueKind, 38), 1},
        {"no such instance", IndexOfNpc(*table, kRankStatueKind, 36), -1},
        {"n = 0: the first of any kind", IndexOfNthNpcOfKind(*table, 600, 0), 0},
        {"second statue", IndexOfNthNpcOfKind(*table, kRankStatueKind, 2), 1},
        {"third statue", IndexOfNthNpcOfKind(*table, kRankStatueKind, 3), -1},
        {"at a position", IndexOfNpcAt(*table, kRankStatueKind, 10, 10), 1},
        {"other kind at that position", IndexOfNpcAt(*table, 600, 10, 10), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
}

TEST_F(NpcLookupTest, CopiesCountEvenWhenTheTableRefusesThem) {
    Tqo_NPC& source = Add(4, 700, 5, 5);
    // Set before copying, so that equal values on the copy can only come from the source.
    source.Direction = 6;
    source.ShowFrom = {1, 2, 3, 4, 5};
    AddOrRemoveNpcCopy(*table, 700, 90, 120, 1);
    ASSERT_EQ(table->CopyCount, 1);
    const int32_t copy = IndexOfNpcAt(*table, 700, 90, 120);
    // Must stop the test on -1, because the index is used with At below.
    ASSERT_GE(copy, 0);
    EXPECT_EQ(table->At(copy)->Number, 4);
    EXPECT_EQ(table->At(copy)->HomeX, 90);
    EXPECT_EQ(table->At(copy)->Direction, 6);
    EXPECT_EQ(table->At(copy)->ShowFrom, source.ShowFrom);
    EXPECT_EQ(table->At(copy)->Shown, 1);
    // Nothing stands there: nothing goes, the count stays.
    AddOrRemoveNpcCopy(*table, 700, 91, 120, 2);
    EXPECT_EQ(table->CopyCount, 1);
    AddOrRemoveNpcCopy(*table, 700, 90, 120, 2);
    EXPECT_EQ(table->CopyCount, 0);
    EXPECT_EQ(IndexOfNpcAt(*table, 700, 90, 120), -1);
    // Without a source nothing counts; a full table refuses the copy, which still counts.
    AddOrRemoveNpcCopy(*table, 701, 1, 1, 1);
    EXPECT_EQ(table->CopyCount, 0);
    while (table->AddNpc(9, 9, "x") >= 0) {
    }
    AddOrRemoveNpcCopy(*table, 700, 60, 60, 1);
    EXPECT_EQ(table->CopyCount, 1);
    EXPECT_EQ(IndexOfNpcAt(*table, 700, 60, 60), -1);
    // Aimed at the source's own position, where a removal would show.
    AddOrRemoveNpcCopy(*table, 700, 5, 5, 3);  // other modes do nothing
    EXPECT_GE(IndexOfNpcAt(*table, 700, 5, 5), 0);
}

TEST_F(NpcLookupTest, StatuesShowTheAreaAndRankingStates) {
    Tqo_NPC& first = Add(38, kRankStatueKind);
    Tqo_NPC& second = Add(39, kRankStatueKind);
    Tqo_NPC& third = Add(36, kRankStatueKind);
    Tqo_NPC& rank = Add(37, kRankStatueKind);
    rank.Sprite = 5;
    // Each state reaches one statue here: 2 goes to 38, 1 to 39 and 0 to 36.
    UpdateAreaStatues(*table, {2, 1, 0});
    EXPECT_EQ(first.Sprite, 41388);
    EXPECT_EQ(second.Sprite, 41386);
    EXPECT_EQ(third.Sprite, 41378);
    // Carries the figure from one call to the next: state 2 stores 41390 in it, state 3 puts the
    // statue back to 41378 and clears it.
    int32_t remembered = 0;
    UpdateRankStatue(*table, 0, remembered);
    EXPECT_EQ(rank.Sprite, 5);  // nothing remembered: left as it is
    UpdateRankStatue(*table, 2, remembered);
    EXPECT_EQ(rank.Sprite, 41390);
    EXPECT_EQ(remembered, 41390);
    UpdateRankStatue(*table, 3, remembered);
    EXPECT_EQ(rank.Sprite, 41378);
    EXPECT_EQ(remembered, 0);
}

TEST_F(NpcLookupTest, TwoNpcsStayHiddenOnMap8000) {
    Tqo_NPC& a = Add(1, 39003);
    Tqo_NPC& b = Add(2, 39008);
    // SetShown looks at the current map when called: 39003 is refused here, 39008 is not, and the
    // same call for 39003 succeeds once the map is 7 again.
    scene.mapId = 8000;
    a.SetShown(true);
    b.SetShown(true);
    EXPECT_EQ(a.Shown, 0);
    EXPECT_EQ(b.Shown, 1);
    scene.mapId = 7;
    a.SetShown(true);
    EXPECT_EQ(a.Shown, 1);
}

}  // namespace
}  // namespace qc::test
