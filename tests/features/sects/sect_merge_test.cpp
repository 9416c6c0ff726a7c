// Code 188's sect merge (67-73) and festival messages (74-81) through the whole client.
#include <gtest/gtest.h>

#include "core/game_set.h"
#include "core/prize_tables.h"
#include "features/skills/zil_jewelbox.h"
#include "features/sects/sect_merge_handlers.h"
#include "handlers/news_more_fixture.h"
#include "support/item_table_scope.h"
#include "scene/scene_npc_services.h"
#include "windows/qo_messageform.h"

namespace qc::test {
namespace {

class MergeAvatar final : public RoleAvatarLink {
public:
    Tqo_Player* PlayerRecord() override { return record; }
    Tqo_Player* record = nullptr;
};

class SectMergeTest : public NewsMoreTest {
protected:
    SectMergeTest() {
        sects.FindOrAdd(400)->Name = "Lotus";
        sects.FindOrAdd(401)->Name = "Pine";
        sects.FindOrAdd(402)->Name = "Reed";
        // The address is kept while tests add more players, so it relies on player records staying
        // in place.
        avatar.record = &Player(kNewsOwnId, "Me");
        role.SetAvatarLink(&avatar);
        Player(21, "Ann");
    }
    ~SectMergeTest() override {
        // The avatar is destroyed before the role, which belongs to the base class, so the link
        // must be cut first.
        role.SetAvatarLink(nullptr);
        FreeWishLightHandler();
        // These windows live outside the fixture and would otherwise stay open for the next test.
        for (const char* window : {"Tzil_JewelBox", "Tzil_EditWishMsg"})
            if (NpcWindows().Exists(window)) NpcWindows().Open("", window, {"Close", {}, {}, {}});
    }
    void Land(uint8_t sub, const ByteString& rest) { Send(188, B(sub) + rest); }

    MergeAvatar avatar;
    Tqo_GameSet set;
    ScopedGlobal<Tqo_GameSet*> setGlobal{GameSet(), &set};
    Tqo_MessageForm box;
    ScopedGlobal<Tqo_MessageForm*> boxGlobal{MessageForm(), &box};
};

TEST_F(SectMergeTest, TheInvitationIsAskedOnlyWithTheOptionOnAndAListedInviter) {
    struct Case {
        uint8_t option;
        int32_t inviter;
        bool asked;
    };
    // The option is off, then the inviter 22 is not a known player, then both conditions hold with
    // Ann.
    const Case cases[] = {{0, 21, false}, {1, 22, false}, {1, 21, true}};
    for (const Case& k : cases) {
        questions.asked.clear();
        set.Options[87] = k.option;
        Land(67, I32(k.inviter));
        ASSERT_EQ(questions.asked.size(), k.asked ? 1u : 0u) << k.inviter;
    }
    EXPECT_EQ(questions.asked[0].text, ByteString("Ann邀你合并门派"));
    // Accepting sends 1 and refusing sends 2.
    questions.asked[0].answer(true, 0);
    questions.asked[0].answer(false, 0);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({0x9E, 0x3B, 1}), B({0x9E, 0x3B, 2})}));
}

TEST_F(SectMergeTest, TheMergeMovesTheOldSectsOwnCharacterAndRemovesTheOldSect) {
    struct Case {
        uint16_t own;
        uint16_t after;
        const char* name;
    };
    // A member of the old sect, and of a third sect.
    const Case cases[] = {{401, 400, "Lotus"}, {402, 402, "Reed"}};
    for (const Case& k : cases) {
        // The merge removes sect 401, so each round has to create it again.
        sects.FindOrAdd(401)->Name = "Pine";
        Tqo_Player& other = Player(30, "Bo");
        other.FactionId = 401;
        role.SetFactionId(k.own);
        // Set beforehand so that the merge's clearing of the vote can be seen.
        SectMergeVote() = 1;
        // The sect that remains comes first and the one that ends second. The own character moves
        // from 401 to 400, but another member of 401 is left with no sect.
        Land(70, U16(400) + U16(401));
        EXPECT_EQ(SectMergeVote(), 0) << k.own;
        EXPECT_EQ(role.GetFactionId(), k.after) << k.own;
        EXPECT_EQ(avatar.record->FactionName, ByteString(k.name)) << k.own;
        EXPECT_EQ(sects.Find(401), nullptr) << k.own;
        EXPECT_EQ(other.FactionId, 0) << k.own;
        EXPECT_NE(sects.Find(400), nullptr) << k.own;
    }
    // A sect name longer than eight bytes is cut before a character, not inside one.
    sects.FindOrAdd(403)->Name = "a天山派门";
    role.SetFactionId(403);
    // At two bytes a character the name has 1 + 4 * 2 = 9 bytes; a cut at 8 would split the last
    // character, so 7 remain. The unknown sect 999 does not keep the name from being refreshed.
    Land(70, U16(403) + U16(999));
    EXPECT_EQ(avatar.record->FactionName, ByteString("a天山派"));
}

TEST_F(SectMergeTest, VotesAndAnswersAreShown) {
    role.SetFactionId(402);
    // An unknown sect still opens the vote, but no box is shown.
    Land(72, U16(999));
    EXPECT_EQ(SectMergeVote(), 1);
    EXPECT_EQ(box.ShownCount, 0);
    Land(72, U16(400));
    EXPECT_EQ(box.Text, ByteString("Reed将并入Lotus 请去投票吧"));
    // Cut to 28 bytes, never inside a character.
    sects.FindOrAdd(404)->Name = "abc天山天山天山天山天山";
    Land(68, U16(404));
    // The name takes 3 + 10 * 2 = 23 bytes and the next two characters bring it to 27; one more
    // would end at 29, past the limit.
    EXPECT_EQ(box.Text, ByteString("abc天山天山天山天山天山同意"));
    Land(68, U16(999));
    EXPECT_EQ(box.ShownCount, 2);
    // Unlike the boxes, this note appears for an unknown sect too, with no name in it.
    Land(73, U16(999));
    Land(71, "");
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"门主同意将并入", "门派仓库的东西太多,无法被并"}));
}

TEST_F(SectMergeTest, WishLightsFollowTheFestival) {
    // Without the festival's lights the messages are dropped.
    Land(75, I32(21) + B(3) + B(2) + "hi");
    EXPECT_EQ(WishLightHandler(), nullptr);

    Land(77, B(1));
    ASSERT_NE(WishLightHandler(), nullptr);
    // Each entry holds the owner, the light counted from 1, the length of the wish and the wish,
    // so light 3 is index 2. Message 74 below carries one light, whose wish has no length byte and
    // runs to the end.
    Land(75, I32(21) + B(3) + B(2) + "hi" + I32(kNewsOwnId) + B(36) + B(0));
    Land(74, I32(77) + B(5) + "peace");
    const auto& lights = WishLightHandler()->Lights;
    int lit = 0;
    for (const auto& l : lights) lit += l.Lit ? 1 : 0;
    EXPECT_EQ(lit, 3);
    EXPECT_EQ(lights[2].Owner, ByteString("Ann"));
    EXPECT_EQ(lights[2].Wish, ByteString("hi"));
    EXPECT_EQ(lights[35].Owner, ByteString("Me"));
    // Owner 77 is no known player, so a fixed text takes the place of the name.
    EXPECT_EQ(lights[4].Owner, ByteString("不在线上"));
    EXPECT_EQ(lights[4].Wish, ByteString("peace"));
    EXPECT_TRUE(WishLightHandler()->OwnLight);
    // Light 37 stops the list there.
    Land(75, I32(21) + B(6) + B(0) + I32(21) + B(37) + B(0));
    EXPECT_TRUE(lights[5].Lit);
    Land(76, B(9));
    EXPECT_EQ(WishLightHandler()->Writing, 9);

    // Starting the lights again leaves a handler, but with the earlier lights and the own mark
    // gone.
    Land(77, B(5));
    ASSERT_NE(WishLightHandler(), nullptr);
    EXPECT_FALSE(WishLightHandler()->Lights[2].Lit);
    EXPECT_FALSE(WishLightHandler()->OwnLight);
}

TEST_F(SectMergeTest, SpecialLotteryDrawAndJewelBox) {
    Land(78, U16(12));
    EXPECT_EQ(SpecialLotteryDraw(), 12);
    // The draw is global and would carry over into other tests.
    SpecialLotteryDraw() = 0;

    ItemTableScope items{29640};
    items.Add(45600, 1, "Ruby");
    Land(79, U16(45600) + B(4));
    ASSERT_NE(JewelBoxWindow(), nullptr);
    EXPECT_EQ(JewelBoxWindow()->Listed, 1);
    EXPECT_EQ(JewelBoxWindow()->Kinds[0].Name, ByteString("Ruby"));
    // The item named twice while the box is open still takes one line.
    Land(79, U16(45600) + B(4) + U16(45600) + B(1));
    EXPECT_EQ(JewelBoxWindow()->Listed, 1);

    Land(80, U16(45600) + B(2));
    EXPECT_EQ(JewelBoxWindow(), nullptr);
    // The box was closed by the message before, yet taking jewels out is still noted.
    Land(81, U16(45600) + B(3));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"已成功放置2颗Ruby", "已成功提领3颗Ruby"}));
}

}  // namespace
}  // namespace qc::test
