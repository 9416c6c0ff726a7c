// The sea headquarters' holy beast: the beast window filled by 194/4 (layout by level,
// the experience bar, the feed button), the feeding-item chooser with its amount prompt
// (166/5), the leader's feeding-unit prompt (166/7) and the headquarters list's choices
// that open them.
#include <gtest/gtest.h>

#include <string>

#include "features/sea/hoj_feedstbeast.h"
#include "features/sea/sea_zone.h"
#include "scene/scene_npc_services.h"
#include "sea_fixture.h"
#include "support/item_table_scope.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "windows/list_orgs.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_orgforms.h"
#include "windows/qo_textinputform.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

// Plays both ends of the feeding windows: Beast puts message 194 into the dispatcher,
// ChooseSeaHeadquartersService makes the player's choice, and Sent() shows the requests that
// result. The windows sit behind the globals FeedStBeast(), FeedStBeastForm() and
// RewardFeedForm(), and handler_ runs its queues before a test reads whether a closed one is gone.
// SeaZone() and OrgBeasts() are shared state outside the fixture, so its destructor resets them.
// BeastLe writes numbers low byte first, as the message carries them: 700 in four bytes is BC 02
// 00 00.
std::string BeastLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

class HolyBeastFeedTest : public SeaFixture {
protected:
    // Windows are closed in the body because handler_ and the scoped globals are still alive
    // there; members are destroyed only after it. The queues run once all three have been closed,
    // and the shared beast values are reset last.
    ~HolyBeastFeedTest() override {
        if (FeedStBeast()) FeedStBeast()->Close();
        if (FeedStBeastForm()) FeedStBeastForm()->Close();
        if (RewardFeedForm()) RewardFeedForm()->Close();
        handler_.ProcessQueues();
        SeaZone() = SeaZoneState{};
        OrgBeasts().SeaBeastValue = -1;
        OrgBeasts().SeaBeastLevel = 0;
    }
    void Beast(uint8_t level, int32_t experience, int32_t value) {
        client_.Context().Messages().Dispatch(client_.Context(), 194,
                                              std::string("\x04") + std::string(1, static_cast<char>(level)) +
                                                  BeastLe(experience, 4) + BeastLe(value, 4));
    }
    void Carry(uint16_t id, int count) {
        TRoleBag& b = role_.Bag(4);
        for (int i = 0; i < count; ++i) {
            // Each piece takes a place of its own at index Length. Ids above 32767 turn negative
            // in the signed field, 59001 into -6535, and read as 59001 again once cast back to
            // uint16_t.
            b.Places[static_cast<size_t>(b.Length)].ItemId = static_cast<int16_t>(id);
            ++b.Length;
            ++b.Count;
        }
    }

    // Organisation 12, the own character's.
    Tqo_Organization* OwnOrganisation() {
        role_.SetOrgId(12);
        return orgs_.FindOrAdd(12);
    }

    Tqo_OrgManager orgs_;
    ScopedGlobal<Tqo_OrgManager*> orgsScope_{OrgManager(), &orgs_};
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope_{MenuHandler(), &handler_};
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_TextInputForm*> promptScope_{TextInputForm(), &prompt_};
};

TEST_F(HolyBeastFeedTest, TheBarFillsByTheLevelsThreshold) {
    struct Case {
        int32_t level;
        int64_t experience;
        int32_t fill;
    };
    // The fill is experience * 230 / threshold, rounded down. At level 1 with 1500, 1665 gives
    // 255, a little past the full 230, while 1680 would give 257 and yields 0 instead. At level 3,
    // 37500 is half of 75000 and gives 115. Negative experience and level 7 also give 0.
    for (const Case& c : {Case{0, 500, 230}, Case{1, 1500 * 111 / 100, 255}, Case{1, 1500 * 112 / 100, 0},
                          Case{3, 0, 0}, Case{3, 37500, 115}, Case{4, 375000, 230}, Case{5, 375000, 0},
                          Case{0, -10, 0}, Case{7, 100, 0}})
        EXPECT_EQ(THoj_FeedStBeast::BarFill(c.level, c.experience), c.fill) << c.level << " " << c.experience;
}

TEST_F(HolyBeastFeedTest, TheBeastMessageFillsTheOpenWindowOrIsKept) {
    // Without the window the level and value are kept.
    Beast(2, 700, 55);
    EXPECT_EQ(SeaZone().BeastLevel, 2);
    EXPECT_EQ(SeaZone().BeastFeeding, 55);
    EXPECT_EQ(OrgBeasts().SeaBeastValue, 55);

    // The headquarters list's third choice opens the window and asks for the state.
    ChooseSeaHeadquartersService(3);
    ASSERT_NE(FeedStBeast(), nullptr);
    // Opening only sends the request; the state arrives with the next Beast call, which is played
    // by hand below.
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({166, 4})});
    THoj_FeedStBeast& w = *FeedStBeast();
    EXPECT_EQ(w.Left, 185);
    EXPECT_EQ(w.Width, 489);
    Beast(4, 375000, 9);
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(handler_.ModalWindow, &w);
    EXPECT_EQ(w.Level, 4);
    EXPECT_EQ(w.Fill, 230);
    // The window's values are kept as well.
    EXPECT_EQ(SeaZone().BeastLevel, 4);
    EXPECT_EQ(OrgBeasts().SeaBeastValue, 9);
    EXPECT_EQ(OrgBeasts().SeaBeastLevel, 4);
    EXPECT_EQ(w.Left, 180);
    EXPECT_EQ(w.Height, 397);
    EXPECT_EQ(w.CloseButton->Left, 490);
    EXPECT_TRUE(w.OnFeedButton(405, 243));
    // The button moves with the layout: this spot misses at level 4, while the click at 340, 220
    // further down hits once level 1 has brought its layout back.
    EXPECT_FALSE(w.OnFeedButton(335, 215));
    // The button's right and bottom edges lie outside it.
    EXPECT_TRUE(w.OnFeedButton(490, 272));
    EXPECT_FALSE(w.OnFeedButton(491, 250));
    EXPECT_FALSE(w.OnFeedButton(450, 273));
    // Level 5 has no feed button; a level above 5 keeps the layout.
    Beast(5, 375000, 9);
    EXPECT_FALSE(w.OnFeedButton(405, 243));
    // The same 375000 filled the bar at level 4, so the fill follows the new level and not the
    // previous result.
    EXPECT_EQ(w.Fill, 0);
    Beast(9, 10, 9);
    EXPECT_EQ(w.Left, 180);
    Beast(1, 10, 9);
    EXPECT_EQ(w.Left, 185);
    // The feed button opens the chooser and closes the beast window.
    w.MouseDown(0, 185 + 340, 105 + 220);
    handler_.ProcessQueues();
    EXPECT_EQ(FeedStBeast(), nullptr);
    ASSERT_NE(FeedStBeastForm(), nullptr);
    EXPECT_TRUE(FeedStBeastForm()->Visible);
}

TEST_F(HolyBeastFeedTest, TheChooserListsFeedAndChecksTheAmount) {
    ItemTableScope items(29000);
    items.Add(59001, 34, "Fish");
    items.Add(40002, 34, "Grain").Bonus1Code = 8003;
    items.Add(40003, 34, "Stone").Bonus1Code = 8005;
    Carry(59001, 3);
    Carry(40002, 1);
    Carry(40003, 1);
    THoj_FeedStBeastForm* w = new THoj_FeedStBeastForm();
    FeedStBeastForm() = w;
    handler_.AddForm(w);
    w->FillGrid();
    std::vector<uint16_t> listed;
    for (const TGridEntry& e : w->Grid->TabEntries[3])
        if (e.Code != 0) listed.push_back(e.Code);
    // Entries are listed per bag place, so 59001 appears three times. It needs no Bonus1Code,
    // 40002 is listed with 8003, and 40003 with 8005 is left out although its kind is also 34.
    EXPECT_EQ(listed, (std::vector<uint16_t>{59001, 59001, 59001, 40002}));

    auto answer = [&](const char* typed) {
        w->ItemChosen(59001);
        EXPECT_FALSE(w->Visible);
        // Held adds up the three places of 59001 and is the upper limit for the typed amount: 4 is
        // refused, 3 is accepted.
        EXPECT_EQ(w->Held, 3);
        if (typed == nullptr) {
            prompt_.Cancel();
        } else {
            prompt_.TextEditor->SetText(typed);
            prompt_.Ok();
        }
    };
    // Too many, none, and a cancelled prompt: the note and the chooser again.
    for (const char* typed : {"4", "0", static_cast<const char*>(nullptr)}) {
        log_.notes.clear();
        answer(typed);
        EXPECT_EQ(log_.notes, std::vector<ByteString>{"请输入正确数量"}) << (typed ? typed : "cancel");
        EXPECT_TRUE(w->Visible);
    }
    EXPECT_TRUE(Sent().empty());
    answer("3");
    // 59001 is 0xE679, sent as 79 E6, and the amount follows in two bytes, also low byte first.
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({166, 5, 0x79, 0xE6, 3, 0})});
    handler_.ProcessQueues();
    EXPECT_EQ(FeedStBeastForm(), nullptr);
}

TEST_F(HolyBeastFeedTest, TheFeedingUnitPromptIsTheLeadersAndChecksItsText) {
    Tqo_Organization* org = OwnOrganisation();
    ASSERT_NE(org, nullptr);
    org->Officers[1].Id = 7;
    org->Officers[1].Grade = 2;
    ChooseSeaHeadquartersService(4);
    EXPECT_EQ(log_.notes.back(), ByteString("您不是帮主,无法使用此指令"));
    EXPECT_EQ(RewardFeedForm(), nullptr);
    // Place 0 with grade 1 opens the prompt; place 1 with grade 2 was refused above. The older
    // entry stays in place and does not get in the way.
    org->Officers[0].Id = 7;
    org->Officers[0].Grade = 1;

    struct Case {
        const char* typed;
        std::vector<ByteString> sent;
        const char* note;
        bool open;
    };
    const Case cases[] = {
        {"", {}, "别闹了！", false},
        {"12a", {}, "别闹了！", false},
        {"0", {}, nullptr, true},
        {"10001", {}, "喂养单位值不可大于 1 万", true},
        {"10000", {B({166, 7, 0x10, 0x27, 0, 0})}, nullptr, false},
        {"00012", {B({166, 7, 12, 0, 0, 0})}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        log_.notes.clear();
        ClearSent();
        // The rows "0" and "10001" leave their prompt open, so the pass after each makes this
        // choice with one already there.
        ChooseSeaHeadquartersService(4);
        ASSERT_NE(RewardFeedForm(), nullptr);
        EXPECT_EQ(handler_.ModalWindow, RewardFeedForm());
        RewardFeedForm()->Editor->SetText(c.typed);
        RewardFeedForm()->Confirm();
        handler_.ProcessQueues();
        // 10000 is the highest value accepted and goes out as 10 27 00 00. Leading zeros are
        // dropped, so "00012" is sent as 12.
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(log_.notes, c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
        EXPECT_EQ(RewardFeedForm() != nullptr, c.open);
        // Of the two rows that keep the prompt open, only "10001" is checked for an emptied
        // editor.
        if (c.open && std::string(c.typed) != "0") {
            EXPECT_TRUE(RewardFeedForm()->Editor->Text.empty());
        }
    }
}

TEST_F(HolyBeastFeedTest, LayingOutNeedsAnOfficerOfTheOwningOrganisation) {
    Tqo_Organization* org = OwnOrganisation();
    ASSERT_NE(org, nullptr);
    org->Officers[8].Id = 7;  // place 9: no officer of the layout
    ChooseSeaHeadquartersService(1);
    EXPECT_TRUE(log_.notes.empty());  // not the owner: nothing
    // Ranking entry 9 makes organisation 12 the owner. Ownership is tested before rank: without it
    // the choice ends silently, with it the officer in place 9 gets the note.
    orgs_.OrgRanking[9] = 12;
    ChooseSeaHeadquartersService(1);
    EXPECT_EQ(log_.notes.back(), ByteString("组织位阶不够"));
    EXPECT_TRUE(Sent().empty());
    // Index 6 is place 7, which is enough for the request even though the same id still stands at
    // index 8.
    org->Officers[6].Id = 7;
    ChooseSeaHeadquartersService(1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({166, 2})});
}

}  // namespace
}  // namespace qc::test
