// The headquarters service menu and its attribute upgrade, and the holy-beast windows:
// which necklace and stone a hall offers, what the slots take, what each menu choice
// does, the beast's experience bar, and the two amount prompts' checks and bytes.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/holy_beast_link.h"
#include "features/growth/uvo_newholy.h"
#include "features/growth/uvo_zonecompound.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

// Lets a test choose the map by writing `map`. The fixture hands it to the role and takes it back
// in its destructor. The default 0 is not a hall map.
class HallMapLink final : public RoleAvatarLink {
public:
    int32_t MapId() override { return map; }
    int32_t map = 0;
};

// Knows the beast of a single hall. Asking for another number returns a default record, which is
// how a test gets a hall whose beast has not been upgraded.
class FixedBeasts final : public HolyBeastRecordLink {
public:
    HolyBeastHall Hall(int32_t number) override { return number == hall ? beast : HolyBeastHall{}; }
    int32_t hall = 0;
    HolyBeastHall beast;
};

// Members are declared so that each object precedes the ScopedGlobal pointing at it. Destruction
// runs in reverse, so a global gets its old value back before the object it pointed to dies. Keep
// that order when adding members.
struct HolyBeastFixture : ::testing::Test {
    HolyBeastFixture() {
        client.Context().messageLog.Set(&log);
        role.SetAvatarLink(&mapLink);
        role.CharacterId = 100;
        role.SetOrgId(12);
    }
    // Runs while the members still exist. Close only asks for closing and ProcessQueues carries it
    // out, so the queues must run after the last Close. The avatar link and the log are detached
    // after that, because closing may still use them.
    ~HolyBeastFixture() override {
        if (ZoneCompoundWindow() != nullptr) ZoneCompoundWindow()->Close();
        if (ZoneCompoundMenu() != nullptr) ZoneCompoundMenu()->Close();
        if (NewHolyWindow() != nullptr) NewHolyWindow()->CloseWindow();
        if (HolyGrowItemWindow() != nullptr) HolyGrowItemWindow()->Close();
        if (FeedAmountWindow() != nullptr) FeedAmountWindow()->Close();
        handler.ProcessQueues();
        role.SetAvatarLink(nullptr);
        client.Context().messageLog.Set(nullptr);
    }
    // Appends one item at the first free place, so Length serves as both index and count and the
    // caller must not overfill the bag. Ids above 32767 turn negative in the signed field but keep
    // their 16 bits: 44041 is stored as -21495 and reads back as 44041 when cast to uint16_t.
    void Carry(int bag, uint16_t id, int16_t variant) {
        TRoleBag& b = role.Bag(bag);
        b.Places[static_cast<size_t>(b.Length)].ItemId = static_cast<int16_t>(id);
        b.Places[static_cast<size_t>(b.Length)].Variant = variant;
        ++b.Length;
        ++b.Count;
    }
    // Opens the menu for building 95 and dereferences the global unchecked, so call it only where
    // the menu can open. The reference is good only until the menu closes.
    Tuvo_ZoneCompound_Pop& Menu() {
        OpenHeadquartersServiceMenu(95);
        return *ZoneCompoundMenu();
    }

    TestClient client;
    NoteRecorder log;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal{OrgManager(), &orgs};
    HallMapLink mapLink;
    FixedBeasts beasts;
    ScopedLinks<HolyBeastRecordLink> beastLinks{HolyBeastRecords(), beasts};
};

TEST(HolyBeastHalls, MapsPairWithHallsAndWithTheirNecklaceAndStone) {
    struct Case {
        int32_t map, hall;
        uint16_t necklace, stone;
    };
    // Two maps can share a hall (9601 and 9606), and halls 5, 7 and 8 share one pair of items.
    // Maps 9600 and 9614 lie just outside the range and must give hall 0 and no pair.
    for (const Case& c : {Case{9601, 1, 24034, 44037}, Case{9606, 1, 24034, 44037}, Case{9603, 3, 24036, 44039},
                          Case{9607, 2, 24035, 44038}, Case{9610, 5, 24038, 44041}, Case{9612, 7, 24038, 44041},
                          Case{9613, 8, 24038, 44041}, Case{9600, 0, 0, 0}, Case{9614, 0, 0, 0}}) {
        SCOPED_TRACE(c.map);
        EXPECT_EQ(HolyBeastHallOfMap(c.map), c.hall);
        // Both start at 0, so the maps without a hall also prove that a false result leaves no
        // item id behind.
        uint16_t necklace = 0, stone = 0;
        EXPECT_EQ(ZoneCompoundPair(c.map, necklace, stone), c.hall != 0);
        EXPECT_EQ(necklace, c.necklace);
        EXPECT_EQ(stone, c.stone);
    }
}

TEST_F(HolyBeastFixture, TheUpgradeWindowListsTheHallsPairAndSendsBothSlots) {
    mapLink.map = 9612;
    // Bag 2 shows up on tab 1 and bag 4 on tab 3: the tab is one less than the bag number used
    // here.
    Carry(2, 24038, 3);
    Carry(2, 24034, 1);  // another hall's necklace is not listed
    Carry(4, 44041, 7);
    OpenGangHolyBeast(Menu(), 1);
    ASSERT_NE(ZoneCompoundWindow(), nullptr);
    Tuvo_ZoneCompound& w = *ZoneCompoundWindow();
    EXPECT_EQ(handler.ModalWindow, &w);
    EXPECT_EQ(ZoneCompoundMenu(), nullptr) << "every choice closes the menu";
    ASSERT_EQ(w.ItemGrid->TabEntries.size(), 4u);
    // Collects the ids on one tab and skips entries with code 0, which are empty cells.
    auto listed = [&w](size_t tab) {
        std::vector<uint16_t> codes;
        for (const TGridEntry& e : w.ItemGrid->TabEntries[tab])
            if (e.Code != 0) codes.push_back(e.Code);
        return codes;
    };
    EXPECT_EQ(listed(1), std::vector<uint16_t>{24038});
    EXPECT_EQ(listed(3), std::vector<uint16_t>{44041});
    EXPECT_TRUE(listed(0).empty());
    EXPECT_TRUE(listed(2).empty());

    // A stone is refused by the necklace slot, and the refusal writes a note. The slot itself
    // checks the kind of item, not the hall, as the next drop shows.
    EXPECT_FALSE(w.NecklaceDropped(44041, 7, 0));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"属性不合"});
    EXPECT_TRUE(w.NecklaceDropped(24034, 1, 5)) << "a necklace of another hall is taken";
    EXPECT_TRUE(w.StoneDropped(44041, 7, 9));
    // Returning the necklace by its id empties that slot while the stone stays. Apply therefore
    // meets one filled and one empty slot, sends nothing, and still closes the window once the
    // queues run.
    EXPECT_TRUE(w.ItemReturned(24034));
    EXPECT_EQ(w.Necklace.Id, 0);
    w.Apply();
    handler.ProcessQueues();
    EXPECT_TRUE(capture.Drain().empty()) << "an empty slot sends nothing";
    EXPECT_EQ(ZoneCompoundWindow(), nullptr);

    OpenGangHolyBeast(Menu(), 1);
    // The variant 0x0102 has two different bytes, so a swapped byte order would show in the
    // message.
    ZoneCompoundWindow()->NecklaceDropped(24038, 0x0102, 5);
    ZoneCompoundWindow()->StoneDropped(44041, 7, 9);
    ZoneCompoundWindow()->Apply();
    // After 150 and 200 come necklace id 24038 (0x5DE6, low byte first), its variant as 2, 1 and
    // its place 5 in one byte. The stone follows in the same layout: 44041 (0xAC09), variant 7, 0
    // and place 9.
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({150, 200, 0xE6, 0x5D, 2, 1, 5, 0x09, 0xAC, 7, 0, 9})});
}

TEST_F(HolyBeastFixture, MenuChoicesCheckTheLeaderAndTheUpgradedBeast) {
    Tuvo_ZoneCompound_Pop& menu = Menu();
    EXPECT_EQ(menu.BuildingKind, 95);
    // ChoiceAt returns the choice number under a point, or -1 where there is none. The second
    // point is only 5 pixels from the left edge and so misses the choices.
    EXPECT_EQ(menu.ChoiceAt(menu.Left + 18, menu.Top + 42 + 25), 1);
    EXPECT_EQ(menu.ChoiceAt(menu.Left + 5, menu.Top + 45), -1);
    menu.MouseDown(0, menu.Left + 5, menu.Top + 45);
    handler.ProcessQueues();
    EXPECT_EQ(ZoneCompoundMenu(), nullptr) << "a press off the choices closes the menu";
    EXPECT_TRUE(capture.Drain().empty());

    // Organization 12 has no officers yet, so the role is refused with a note. The next step makes
    // character 100, the role's own id, its first officer, and the same choice then sends the
    // request.
    OpenGangHolyBeast(Menu(), 2);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"您不是帮主,无法使用此指令"});
    orgs.FindOrAdd(12)->Officers[0] = {100, 1};
    OpenGangHolyBeast(Menu(), 2);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({155, 31, 3})});
    handler.ProcessQueues();
    ASSERT_NE(ZoneCompoundMenu(), nullptr) << "the leader's upgrade request leaves the menu open";
    // Off the hall maps the beast choice does nothing, and the menu stays open.
    OpenGangHolyBeast(*ZoneCompoundMenu(), 3);
    handler.ProcessQueues();
    ASSERT_NE(ZoneCompoundMenu(), nullptr);
    EXPECT_TRUE(capture.Drain().empty());

    log.notes.clear();
    // Map 9607 is hall 2, but `beasts.hall` is still 0, so the lookup returns a default record.
    // The choice writes a note and opens no window until the record is filled in below.
    mapLink.map = 9607;
    OpenGangHolyBeast(Menu(), 3);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"圣兽尚未升级"});
    EXPECT_EQ(NewHolyWindow(), nullptr);
    beasts.hall = 2;
    beasts.beast = {3, 2, 7500, 44005};
    OpenGangHolyBeast(Menu(), 3);
    // Opening the beast window also sends a two-byte request, with no hall number in it.
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({155, 33})});
    ASSERT_NE(NewHolyWindow(), nullptr);
    EXPECT_EQ(NewHolyWindow()->Hall, 2);
    EXPECT_EQ(handler.ModalWindow, NewHolyWindow());

    // The feeding window is put in its global and given to the handler by hand, as its opener
    // would do. The fixture's destructor closes it.
    HolyGrowItemWindow() = new Tuvo_HolyGrowItem();
    handler.AddForm(HolyGrowItemWindow());
    OpenHeadquartersServiceMenu(93);
    EXPECT_EQ(ZoneCompoundMenu(), nullptr) << "no menu over the feeding window";
}

TEST_F(HolyBeastFixture, TheBarFollowsLevelAndExperienceAndTheFeedButtonOpensFeeding) {
    struct Case {
        uint8_t level;
        int32_t experience, width, shown;
    };
    // Level 2 with 7500 fills the bar at 229. Experience of 0 or below draws nothing, yet -5 is
    // kept as it is, and level 6 has no bar at all. Level 5 is always full: 12 is replaced by
    // 375000.
    for (const Case& c : {Case{2, 7500, 229, 7500}, Case{1, 26, 4, 26}, Case{4, 3260, 2, 3260}, Case{1, 0, 0, 0},
                          Case{3, -5, 0, -5}, Case{6, 9000, 0, 9000}, Case{5, 12, 229, 375000}}) {
        SCOPED_TRACE(c.level);
        Tuvo_NewHoly w(2);
        w.Level = c.level;
        w.Experience = c.experience;
        // BarWidth must be called before Experience is read, since the level 5 row expects the
        // value to have changed by then.
        EXPECT_EQ(w.BarWidth(), c.width);
        EXPECT_EQ(w.Experience, c.shown);
    }
    // Hall 8 is the highest in the map table, so 9 is out of range.
    EXPECT_THROW(Tuvo_NewHoly(9), RangeError);

    mapLink.map = 9612;
    // The record's hall must match the map, and 9612 is hall 7. Otherwise the lookup would give an
    // empty record.
    beasts.hall = 7;
    beasts.beast = {1, 1, 10, 44031};
    OpenNewHoly();
    HolyBeastWindow().Get().FeedingTotal(900);
    EXPECT_EQ(NewHolyWindow()->Experience, 900) << "the server's feeding total reaches the open window";
    // The first press misses the feed button and leaves the window open. The second hits it, which
    // closes this window when the queues run and opens the feeding window.
    NewHolyWindow()->MouseDown(0, 300, 300);
    EXPECT_NE(NewHolyWindow(), nullptr);
    NewHolyWindow()->MouseDown(0, 450, 410);
    handler.ProcessQueues();
    EXPECT_EQ(NewHolyWindow(), nullptr);
    ASSERT_NE(HolyGrowItemWindow(), nullptr);
    EXPECT_TRUE(HolyGrowItemWindow()->Visible);
}

TEST_F(HolyBeastFixture, TheFeedingWindowListsFeedAndChecksTheAmount) {
    ItemTableScope items(29000);
    // Only items with bonus code 8001 or 8004 count as feed here. Stone has 8002 and must be
    // missing from the grid.
    items.Add(40001, 1, "Meat").Bonus1Code = 8001;
    items.Add(40002, 1, "Grain").Bonus1Code = 8004;
    items.Add(40003, 1, "Stone").Bonus1Code = 8002;
    mapLink.map = 9606;
    beasts.hall = 1;
    beasts.beast = {1, 1, 0, 0};
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
    // Three places hold the same id. The grid shows each place separately, while a click on one
    // counts all three as the available amount.
    for (int i = 0; i < 3; ++i) Carry(4, 40001, 0);
    Carry(4, 40002, 0);
    Carry(4, 40003, 0);
    auto* w = new Tuvo_HolyGrowItem();
    HolyGrowItemWindow() = w;
    handler.AddForm(w);
    w->FillGrid();
    std::vector<uint16_t> listed;
    for (const TGridEntry& e : w->Grid->TabEntries[3])
        if (e.Code != 0) listed.push_back(e.Code);
    EXPECT_EQ(listed, (std::vector<uint16_t>{40001, 40001, 40001, 40002}));

    // Clicks the meat and answers the shared amount prompt, with nullptr standing for Cancel.
    // PromptOpen must be true while the prompt is up and false after either way of ending it.
    auto answer = [&](const char* typed) {
        w->ItemClicked(40001, 0);
        EXPECT_EQ(w->FeedCount, 3);
        EXPECT_TRUE(w->PromptOpen);
        if (typed == nullptr) {
            prompt.Cancel();
        } else {
            prompt.TextEditor->SetText(typed);
            prompt.Ok();
        }
        EXPECT_FALSE(w->PromptOpen);
    };
    // With 3 carried, 4 is too many and 0 too few, and cancelling gives the same note. None of
    // them sends anything, and the window stays usable for the next answer.
    answer("4");
    answer("0");
    answer(nullptr);
    EXPECT_EQ(log.notes, std::vector<ByteString>(3, "请输入正确数量"));
    EXPECT_TRUE(capture.Drain().empty());
    answer("3");
    // Id 40001 is 0x9C41, sent low byte first, followed by the amount 3 in two bytes.
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({155, 34, 0x41, 0x9C, 3, 0})});
    handler.ProcessQueues();
    EXPECT_EQ(HolyGrowItemWindow(), nullptr);
}

TEST_F(HolyBeastFixture, TheFeedingUnitPromptChecksItsTextInOrder) {
    struct Case {
        const char* typed;
        std::vector<ByteString> sent;
        const char* note;
        const char* left;  // the editor's text afterwards; nullptr: the prompt closed
    };
    // Each row stops at a different check. Empty text gets a note, a non-digit is cleared
    // silently, 0 is ignored with its text kept, and 10001 is one over the limit. The limit
    // itself, 10000 (0x2710), goes out in four bytes.
    const Case cases[] = {
        {"", {}, "请输入正确数字", ""},
        {"12a", {}, nullptr, ""},
        {"0", {}, nullptr, "0"},
        {"10001", {}, "喂养单位值不可大于 1 万", ""},
        {"10000", {B({155, 32, 0x10, 0x27, 0, 0})}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        log.notes.clear();
        OpenFeedAmountPrompt();
        ASSERT_NE(FeedAmountWindow(), nullptr);
        FeedAmountWindow()->Editor->SetText(c.typed);
        FeedAmountWindow()->Confirm();
        // Closing is queued, so the queues must run before the checks below can tell a closed
        // prompt from an open one.
        handler.ProcessQueues();
        EXPECT_EQ(capture.Drain(), c.sent);
        EXPECT_EQ(log.notes, c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
        if (c.left == nullptr) {
            EXPECT_EQ(FeedAmountWindow(), nullptr);
        } else {
            ASSERT_NE(FeedAmountWindow(), nullptr);
            EXPECT_EQ(FeedAmountWindow()->Editor->Text, c.left);
        }
    }
}

}  // namespace
}  // namespace qc::test
