// The card-set window and the offline study through the whole client: a card item opens
// the first, and the server's card messages write the flags it reads and answer a claim;
// the study item opens the second, which keeps the server's art table.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/stage_flag_sets.h"
#include "features/growth/card_system.h"
#include "games/lix_logoutstudy.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

ByteString CardWireBytes(std::initializer_list<int> bytes) {
    ByteString s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

TEST(CardSetWires, ACardItemOpensTheWindowAndTheServerWritesItsFlags) {
    TestClient client;
    ClientContext& c = client.Context();
    NoteRecorder notes;
    c.messageLog.Set(&notes);
    ItemTableScope items(900);
    items.Add(16101, 44, "Alpha卡");
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    ASSERT_TRUE(role.AppendItem(16101, 0, 1));

    c.ItemUse().UseItemByKind(3, 0);
    ASSERT_NE(CardSystemWindow(), nullptr);
    EXPECT_TRUE(CardSystemWindow()->Visible);
    CardSystemWindow()->Close();
    EXPECT_EQ(CardSystemWindow(), nullptr);

    c.Messages().Dispatch(c, 169, CardWireBytes({151, 53, 18, 0}));  // set 2, slot 2
    EXPECT_TRUE(c.StageFlags().TestCardFlag(CardSlotFlag(1, 2)));
    c.Messages().Dispatch(c, 169, CardWireBytes({151, 55, 2, 0}));
    EXPECT_TRUE(c.StageFlags().TestCardSetRewardFlag(CardRewardFlag(1)));
    c.Messages().Dispatch(c, 169, CardWireBytes({151, 56, 1}));
    c.Messages().Dispatch(c, 169, CardWireBytes({151, 56, 0}));
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"领取成功"});
}

// The study item opens the offline study listing the own character's arts.
TEST(LogoutStudyWires, TheStudyItemOpensTheWindow) {
    TestClient client;
    ClientContext& c = client.Context();
    ItemTableScope items(900);
    items.Add(kLogoutStudyItem, 30, "离线练功书");
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.MartialArts[2] = {0, 80, 10, 1050};
    ASSERT_TRUE(role.AppendItem(kLogoutStudyItem, 0, 1));

    EXPECT_TRUE(c.ItemUse().UseByIdFamily(3, 0));
    ASSERT_NE(LogoutStudyWindow(), nullptr);
    EXPECT_TRUE(LogoutStudyWindow()->Visible);
    ASSERT_EQ(LogoutStudyWindow()->Rows.size(), 1u);
    EXPECT_EQ(LogoutStudyWindow()->Rows[0].art, 1050);
    // Without the martial-art point window the server's art table (50/23) fills the study's.
    const ByteString table = CardWireBytes({23, 0x1A, 0x04, 200, 0, 0x10, 0x27, 0, 0, 0x1B, 0x04, 100, 0, 1, 0, 0, 0});
    c.Messages().Dispatch(c, 50, table);
    const auto& entries = LogoutStudyWindow()->ArtTable;
    EXPECT_EQ(entries[0].art, 1050);
    EXPECT_EQ(entries[0].level, 200);
    EXPECT_EQ(entries[0].value, 10000);
    EXPECT_EQ(entries[1].art, 1051);
    EXPECT_EQ(entries[1].value, 1);
    EXPECT_EQ(entries[2].art, 0);
    LogoutStudyWindow()->Close();
    EXPECT_EQ(LogoutStudyWindow(), nullptr);
    c.Messages().Dispatch(c, 50, table);  // with neither window: dropped
    EXPECT_EQ(LogoutStudyWindow(), nullptr);
}

}  // namespace
}  // namespace qc::test
