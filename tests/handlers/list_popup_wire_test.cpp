// Through the composition root: the list pop-ups of code 169 hand the list builder the
// rest of their payload after the parts a kind stores, some kinds end without a pop-up,
// and the gang event shows its ranking pop-up and notes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "windows/item_shared_lists.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

// Sends code 169 messages through a full test client and records what reaches three replaceable
// links: the list builder, the NPC list pop-up and the battle service. The doubles only store
// their arguments, so the tests compare exact text, rows and scores. One test covers the kinds
// that keep part of their payload before passing on the rest; the other covers the gang event,
// whose first payload byte selects scores, ranking or notes.
struct BuilderCalls final : ListBuilderLink {
    std::vector<std::pair<int, ByteString>> calls;
    void BuildListPopup(uint8_t kind, const ByteString& text) override { calls.push_back({kind, text}); }
};

struct PopupCalls final : NpcListPopupLinks {
    std::vector<NpcListPopup> shown;
    void Show(const NpcListPopup& popup) override { shown.push_back(popup); }
};

struct GangScoreBattle final : BattleService {
    bool InBattle() override { return false; }
    void CreateBattle() override {}
    void FreeBattle() override {}
    void LoadDisplayParts(const std::string&) override {}
    void FreeDisplayParts() override {}
    void OnActivated() override {}
    void AdvanceWithoutDrawing() override {}
    void DrawMenu() override {}
    std::vector<int32_t> scores;
    void SetGangEventScores(int32_t a, int32_t b, int32_t c) override { scores = {a, b, c}; }
};

// The recorders are declared before the client and scopes that point at them, so they are
// destroyed after them.
class ListPopupWireTest : public ::testing::Test {
protected:
    ListPopupWireTest() {
        client_.Context().messageLog.Set(&notes_);
        NpcWindows().RegisterListPopup(&popups_);
    }
    // The pop-up registration is not scoped, so it is cleared here while popups_ still exists;
    // otherwise NpcWindows() would keep a dangling pointer.
    ~ListPopupWireTest() override { NpcWindows().RegisterListPopup(nullptr); }
    void Send(uint8_t sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 169, B(sub) + rest);
    }

    NoteRecorder notes_;
    GangScoreBattle battle_;
    TestClient client_;
    BuilderCalls builder_;
    ScopedGlobal<ListBuilderLink*> builderScope_{InstalledListBuilder(), &builder_};
    PopupCalls popups_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

// Each case gives a payload whose first byte is the kind, and the calls expected at the builder.
// What is passed on differs by kind: 45 drops its index byte but keeps the word it stored, 47
// drops its word, 57 drops seven bytes, and 20 keeps even the kind byte.
TEST_F(ListPopupWireTest, PreparedKindsStoreTheirPartsAndPassTheRest) {
    struct Case {
        ByteString payload;
        std::vector<std::pair<int, ByteString>> built;  // empty: no pop-up
    };
    const std::vector<Case> cases = {
        {B(46) + B({1, 0, 0, 0, 0}), {{46, ByteString()}}},  // flags alone: the empty record list
        {B(45) + B(7) + U16(300) + "x", {{45, U16(300) + "x"}}},  // stored and still shown
        {B(45) + B(3) + U16(9), {}},                              // stored, no pop-up
        {B(49) + B(6) + B(1) + U16(2), {}},                       // not an entry: nothing
        {B(49) + B(2) + B(8) + U16(77) + "y", {{49, U16(77) + "y"}}},
        {B(20) + "abc", {{20, B(20) + "abc"}}},  // kind byte and all
        {B(47) + U16(3) + B(1) + "z", {{47, B(1) + "z"}}},
        {B(50) + B(1), {{50, B(1)}}},
        {B(56) + B(0), {{56, B(0)}}},
        {B(57) + B({1, 2, 3, 4, 5, 6, 7}) + "w", {{57, "w"}}},
        {ByteString(), {{0, ByteString()}}},
    };
    // Only the builder calls are cleared per case; stored values and notes pile up, and the checks
    // after the loop rely on that.
    for (const Case& k : cases) {
        builder_.calls.clear();
        Send(151, k.payload);
        EXPECT_EQ(builder_.calls, k.built) << int(k.payload.empty() ? 0 : static_cast<uint8_t>(k.payload[0]));
    }
    // Index 7 holds 300 from the case that showed a pop-up, index 3 holds 9 from the one that did
    // not, so storing does not depend on showing.
    EXPECT_EQ(role_.EventWords[7], 300);
    EXPECT_EQ(role_.EventWords[3], 9);
    EXPECT_TRUE(client_.Context().StageFlags().TestServerFlag(3));
    // Kind 49 with second byte 2 stored 77 under entry 8.
    EXPECT_EQ(client_.Context().StageFlags().FindServerEntry(8).value, 77);
    EXPECT_EQ(client_.Context().StageFlags().ListArea[6], 7);
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"你已经拿过了!!", "领取成功"}));

    builder_.calls.clear();
    // These sub-codes carry no kind byte: each implies its own kind, for example 114 gives 15, and
    // the whole payload is passed on.
    for (uint8_t sub : {97, 114, 153, 154}) Send(sub, "p");
    EXPECT_EQ(builder_.calls, (std::vector<std::pair<int, ByteString>>{{1, "p"}, {15, "p"}, {19, "p"}, {46, "p"}}));
}

TEST_F(ListPopupWireTest, GangRankingPopupAndNotes) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersScope{PlayerManager(), &players};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsScope{OrgManager(), &orgs};
    orgs.FindOrAdd(4)->Name = "Red";
    men.OwnAvatarId = 9;
    men.AddMan(9);
    players.AddPlayer(9);  // in no organisation

    // After the selector 1 comes the own organisation's value, 12, then rows of place, value and
    // length-prefixed name. A zero length shows as "-", as does the own name while the player has
    // no organisation. Values are padded to eight columns, so 500 is followed by five spaces and
    // 40 by six.
    Send(149, B(1) + I32(12) + B(1) + I32(500) + B(3) + "Red" + B(2) + I32(40) + B(0) + B(3) + I32(7) + B(1) + "Z");
    ASSERT_EQ(popups_.shown.size(), 1u);
    const NpcListPopup& p = popups_.shown[0];
    EXPECT_EQ(p.picture, "amuse21");
    EXPECT_EQ(p.title, "天下第一帮 - 举荐值排名");
    EXPECT_EQ(p.lines, (std::vector<ByteString>{"   名次      举荐值  组织名称", "", "   1         500     Red",
                                                "   2         40      -", "   3         7       Z",
                                                "   所属组织  12      -"}));
    players.Find(9)->OrgId = 4;
    // Here rows are pairs of organisation id and value with no place or name: places follow the
    // order sent, and names come from the organisation table. Id 4 gives Red and id 0 gives "-".
    // The last number, 33, is the own value, now shown beside Red because OrgId was set above.
    Send(215, B(1) + I32(4) + I32(9) + I32(0) + I32(8) + I32(5) + I32(1) + I32(33));
    ASSERT_EQ(popups_.shown.size(), 2u);
    EXPECT_EQ(popups_.shown[1].lines[2], "   1         9       Red");
    EXPECT_EQ(popups_.shown[1].lines[3], "   2         8       -");
    EXPECT_EQ(popups_.shown[1].lines[5], "   所属组织  33      Red");

    // Four messages but three notes: result 11 under selector 3 adds none, which the exact
    // comparison below proves.
    Send(215, B(2) + B(1) + B(40));
    Send(215, B(3) + B(10));
    Send(215, B(3) + B(11));  // no text
    Send(215, B(4) + B(2));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"使用成功，当前组织举荐值为：40", "参战失败！",
                                                     "战斗结束，接下来发送获胜组织的奖励"}));
    // With selector 0, both sub-codes hand three numbers to the battle service in wire order. The
    // second send uses different numbers so that scores left from the first cannot satisfy it.
    client_.Context().battle.Set(&battle_);
    Send(149, B(0) + I32(1) + I32(2) + I32(3));
    EXPECT_EQ(battle_.scores, (std::vector<int32_t>{1, 2, 3}));
    Send(215, B(0) + I32(4) + I32(5) + I32(6));
    EXPECT_EQ(battle_.scores, (std::vector<int32_t>{4, 5, 6}));
}

}  // namespace
}  // namespace qc::test
