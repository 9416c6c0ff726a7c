// The child visit window and the storage bag, opened by the server's messages through the
// whole client.
#include <gtest/gtest.h>

#include "features/sects/mav_childmenu.h"
#include "features/sects/mav_kidsmenu.h"
#include "features/sects/mav_simulate.h"
#include "features/sects/mav_superpili.h"
#include "features/sects/mav_viewchild.h"
#include "handlers/news_more_fixture.h"
#include "support/item_table_scope.h"
#include "ui/mav_grid.h"
#include "ui/qo_button.h"
#include "windows/mav_form.h"
#include "windows/qo_textinputform.h"
#include "world/family_window_link.h"

namespace qc::test {
namespace {

// Drives the client's child and storage windows by sending raw server messages through the news
// fixture and reading the windows' public fields, the notes, the popups and the packets sent back.
// Small builders make the byte records. Visit and Open set PurposeValue on the form first, because
// the same listing message leads to different results for kind 1 and kind 2. The windows are
// reached through global accessors that give null once closed, so the tests check closing that way
// and the fixture closes what is left. The last tests build the page browser and its example popup
// directly, without messages.
ByteString NameField(const ByteString& text) {
    ByteString f = B(static_cast<uint8_t>(text.size())) + text;
    f.resize(17, '\0');
    return f;
}

// The fields are ordered for short test literals, not as on the wire: KidRecord puts guardian
// before sex and takeBack after stage. father and mother are affections in sixteenths, so 8 is
// shown as 50 %.
struct Kid {
    uint16_t id;
    uint8_t sex, stage, father, mother;
    const char* name = "Kid";
    uint8_t guardian = 0, takeBack = 0;
};

// One record is 63 bytes: 10 bytes of id, flags and a zero number, three 17-byte names, then the
// two affections. The order must match what the client reads, since nothing in the record names
// its fields.
ByteString KidRecord(const Kid& k) {
    return U16(k.id) + B(k.guardian) + B(k.sex) + B(k.stage) + B(k.takeBack) + I32(0) + NameField(k.name) +
           NameField("Dad") + NameField("Mum") + B(k.father) + B(k.mother);
}

// The count goes out as a single byte, so a listing can hold at most 255 children.
ByteString Listing(const std::vector<Kid>& kids) {
    ByteString out = B(static_cast<uint8_t>(kids.size()));
    for (const Kid& k : kids) out += KidRecord(k);
    return out;
}

// Copies the double's eight bytes as they lie in memory. The value counts days from 1899/12/30
// with the time of day as the fraction: 45000.75 is 2023/3/15 at 18:00.
ByteString Moment(double v) {
    ByteString raw(8, '\0');
    std::memcpy(raw.data(), &v, 8);
    return raw;
}

class FamilyWindowsTest : public NewsMoreTest {
protected:
    // The windows are global and would outlive a test that leaves one open. This body runs before
    // the members and the base are destroyed, so form is still there while the windows close.
    ~FamilyWindowsTest() override {
        if (ViewChildWindow()) ViewChildWindow()->CloseWindow();
        if (StorageBagWindow()) StorageBagWindow()->CloseWindow();
        if (KidsMenuWindow()) KidsMenuWindow()->CloseMenu();
        if (ChildMenuWindow()) ChildMenuWindow()->CloseMenu();
    }
    void Visit(int32_t kind, const ByteString& payload) {
        // The purpose has to be set before the message goes in, as the listing itself does not
        // carry it: 1 visits under-age children, 2 takes grown ones back.
        form.PurposeValue = kind;
        Send(191, B(67) + payload);
    }
    TMav_Form form;
    // Declared after form so that it is destroyed first, while the form it points to still exists.
    ScopedGlobal<TMav_Form*> formGlobal{Mav_Form(), &form};
    ItemTableScope items{29100};
};

TEST_F(FamilyWindowsTest, VisitListsUnderAgeChildrenWithTheirTexts) {
    // Three stage rules in one listing: child 7 is grown but has a father's affection of 15, below
    // 16, so it stays; child 8 is grown with both at 16 and is dropped; child 9 is young and
    // stays.
    Visit(1, Listing({{7, 1, 5, 15, 16}, {8, 2, 5, 16, 16}, {9, 2, 1, 8, 16}}));
    TMav_ViewChild* w = ViewChildWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible);
    // The grown child not yet close to its father is shown as a stage-4 child.
    ASSERT_EQ(w->Children.size(), 2u);
    EXPECT_EQ(w->Children[0].Stage, 4);
    EXPECT_EQ(w->Children[1].Id, 9);
    EXPECT_EQ(w->Sprite, 10593u);
    EXPECT_EQ(w->FatherAffectionText, ByteString("94 %"));
    EXPECT_FALSE(w->PrevButton->Visible);
    EXPECT_TRUE(w->NextButton->Visible);

    // After the count come an id, the father's last visit and the mother's. The shown child 7 gets
    // its texts at once; those of child 9 are seen only after ShowNext. A father's moment of 0.5
    // reads as never visited, while 1.0 is already printed as a date.
    Send(191, B(84) + B(2) + U16(7) + Moment(0.5) + Moment(45000.75) + U16(9) + Moment(1.0) + Moment(0));
    EXPECT_EQ(w->FatherVisitText, ByteString("没有探视过"));
    EXPECT_EQ(w->MotherVisitText, ByteString("2023/3/15,18:00"));

    w->ShowNext();
    EXPECT_EQ(w->Sprite, 10590u);
    EXPECT_EQ(w->FatherAffectionText, ByteString("50 %"));
    EXPECT_EQ(w->MotherAffectionText, ByteString("100 %"));
    EXPECT_EQ(w->FatherVisitText, ByteString("1899/12/31,00:00"));
    EXPECT_TRUE(w->PrevButton->Visible);
    EXPECT_FALSE(w->NextButton->Visible);

    Visit(1, Listing({{10, 1, 1, 16, 16}}));
    EXPECT_EQ(ViewChildWindow(), w);  // a second listing while open is ignored
    EXPECT_EQ(w->Children.size(), 2u);
}

TEST_F(FamilyWindowsTest, AffectionIsTheNearestPercentWithHalvesToEven) {
    // The exact halves settle the rounding: 2/16 is 12.5 and gives 12, 6/16 is 37.5 and gives 38,
    // 10/16 is 62.5 and gives 62, 14/16 is 87.5 and gives 88. Plain rounding up would fail the
    // first and the third.
    const std::pair<uint8_t, const char*> cases[] = {{0, "0 %"},  {1, "6 %"},  {2, "12 %"},  {6, "38 %"},
                                                    {8, "50 %"}, {10, "62 %"}, {14, "88 %"}, {16, "100 %"}};
    for (const auto& [sixteenths, text] : cases) {
        SCOPED_TRACE(text);
        Visit(1, Listing({{7, 1, 2, sixteenths, 16}}));
        ASSERT_NE(ViewChildWindow(), nullptr);
        EXPECT_EQ(ViewChildWindow()->FatherAffectionText, ByteString(text));
        // Needed before the next case, because a listing that arrives while the window is open is
        // ignored and the old text would be compared.
        ViewChildWindow()->CloseWindow();
    }
}

TEST_F(FamilyWindowsTest, ListingsThatShowNoChildCloseTheWindow) {
    struct Case {
        const char* what;
        int32_t kind;
        ByteString payload;
        const char* note;       // empty: none
        ByteString takeBack;    // the 255/117 list, empty: none
    };
    // One record makes a listing of 64 bytes, so cutting it to 40 ends inside the father's name.
    // In the take-back list a child adds its takeBack flag, id and name, with "@#@" before each:
    // child 7 gives 1, 7, Ann. Child 8 is only stage 2 and is left out; child 300 shows that ids
    // above one byte come through whole.
    const Case cases[] = {
        {"no child", 1, Listing({}), "目前没有未成年小孩可以探视", {}},
        {"only grown children", 1, Listing({{7, 1, 5, 16, 16}}), "目前没有未成年小孩可以探视", {}},
        {"a cut listing", 1, Listing({{7, 1, 1, 16, 16}}).substr(0, 40), "", {}},
        {"take back: none grown", 2, Listing({{7, 1, 3, 16, 16}}), "目前没有成年小孩可以领回", {}},
        {"take back, whatever the affection", 2, Listing({{7, 1, 5, 3, 16, "Ann", 0, 1}, {8, 2, 2, 16, 16}, {300, 2, 5, 16, 16, "Bo"}}),
         "", ByteString("@#@1@#@7@#@Ann@#@0@#@300@#@Bo")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so notes and popups of the case before must go or the exact
        // comparisons below would count them too.
        log.notes.clear();
        windows.popups.clear();
        Visit(c.kind, c.payload);
        EXPECT_EQ(ViewChildWindow(), nullptr);
        EXPECT_EQ(log.notes, c.note[0] ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
        if (c.takeBack.empty()) {
            EXPECT_TRUE(windows.popups.empty());
        } else {
            ASSERT_EQ(windows.popups.size(), 1u);
            EXPECT_EQ(windows.popups[0].subCode, 117);
            EXPECT_EQ(windows.popups[0].data, c.takeBack);
        }
    }
}

TEST_F(FamilyWindowsTest, OneChildHidesBothArrowsAndTheFigureTalksWhenClicked) {
    Visit(1, Listing({{7, 1, 4, 16, 16}}));
    TMav_ViewChild* w = ViewChildWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->PrevButton->Visible);
    EXPECT_FALSE(w->NextButton->Visible);
    EXPECT_EQ(w->SpeechText, ByteString("我要做一位大侠"));
    // The speech rectangle is the screen rectangle (X + 130, Y)-(X + 198, Y + 45): with the
    // window at (180, 70) it covers the figure drawn at (Left + X, Top + Y); a point that
    // far beside the figure says nothing.
    w->MouseDown(0, w->Left + w->X + 140, w->Top + w->Y + 10);
    EXPECT_EQ(w->SpeechOn, 0);
    // With the window at (180, 70) this is the point (X + 170, Y + 30), inside the speech
    // rectangle; the click before it was at X + 320, well to the right of it.
    w->MouseDown(0, w->Left + w->X - 10, w->Top + w->Y - 40);
    EXPECT_EQ(w->SpeechOn, 1);
    // A stage-4 child spins without end.
    uint32_t now = 1000;
    for (int i = 0; i < 40; ++i) w->Animate(now += 801);
    EXPECT_EQ(w->State, 1);
}

TEST_F(FamilyWindowsTest, TheBabyRunsOffHidesAndComesBack) {
    Visit(1, Listing({{7, 1, 1, 16, 16}}));
    TMav_ViewChild* w = ViewChildWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Sprite, 10590u);
    uint32_t now = 5000;
    // The route is a fixed sequence of calls: five wander points, five free walks, three legs of
    // running off, then hiding. Dropping or adding a call shifts all the later checks.
    for (int i = 0; i < 5; ++i) w->NextTarget(now);  // the wander points
    for (int i = 0; i < 5; ++i) {
        w->NextTarget(now);  // free walks inside the window
        EXPECT_GE(w->ToX, 11);
        EXPECT_LE(w->ToY, 61 + 378);
    }
    EXPECT_EQ(w->RunMode, 1);
    const std::array<uint16_t, 3> speeds = {100, 100, 1500};
    // The running legs use waypoints 7, 8 and 9, with the target 50 below the waypoint's own
    // height. Only the last leg is fast, at 1500.
    for (size_t leg = 0; leg < 3; ++leg) {
        w->NextTarget(now);
        EXPECT_EQ(w->Speed, speeds[leg]);
        EXPECT_EQ(w->ToY, w->Waypoints[7 + leg][1] + 50);
    }
    w->NextTarget(now);
    EXPECT_EQ(w->Hidden, 1);
    EXPECT_EQ(w->State, 4);
    // The hiding time is counted from the now given to the last NextTarget and must be exceeded:
    // at exactly 5000 later the child is still hidden, at 5001 it is back at its fixed place.
    w->Animate(now + 5000);
    EXPECT_EQ(w->State, 4);
    w->Animate(now + 5001);
    EXPECT_EQ(w->Hidden, 0);
    EXPECT_EQ(w->State, 3);
    EXPECT_EQ(std::make_pair(w->X, w->Y), std::make_pair(120, 260));
    EXPECT_EQ(w->SpeechText, ByteString("好好玩..."));
}

// ---- the child command menu ----------------------------------------------------------------

TEST_F(FamilyWindowsTest, KidsMenuChecksTheChildBeforeEachCommand) {
    const int32_t place = ChildManager()->EnsureChild(kNewsOwnId + 30000000);
    ASSERT_GE(place, 0);
    TMav_ChildMan* child = ChildManager()->GetChild(place);
    // The menu's commands act on OwnChild, so the state and the cart set on this object in the
    // loop are what they check.
    ChildManager()->OwnChild = child;
    ASSERT_NE(child, nullptr);
    struct Case {
        const char* what;
        uint8_t state;
        int32_t cart;
        int32_t command;
        const char* note;  // empty: none
        ByteString sent;   // empty: nothing
        int32_t popup;     // sub-code of class 255, 0: none
    };
    // The same command can pass or fail by state. In state 7 the skill list (7) is still asked for
    // and the status page (1) opens, but buying (8) is refused with its own text. On a cart,
    // command 4 is refused while 7 still goes out. Commands 4 and 9 send nothing and open a popup
    // instead.
    const Case cases[] = {
        {"skill list while working", 7, 0, 7, "", B({164, 13}), 0},
        {"status while working", 7, 0, 1, "", {}, 0},
        {"buying while working", 7, 0, 8, "请先停止小孩做技能状态", {}, 0},
        {"giving while busy", 3, 0, 5, "目前状态，无法使用此指令", {}, 0},
        {"skills on a cart", 0, 101, 4, "目前状态，无法使用此指令", {}, 0},
        {"skill list on a cart", 0, 101, 7, "", B({164, 13}), 0},
        {"skills", 0, 0, 4, "", {}, 112},
        {"battle assist", 0, 0, 9, "", {}, 113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.notes.clear();
        windows.popups.clear();
        capture.Clear();
        child->State = c.state;
        child->RidingCart = c.cart;
        // Opened anew for each case, since RunCommand closes the menu even when it refuses the
        // command.
        OpenKidsMenu();
        TMav_KidsMenu* menu = KidsMenuWindow();
        ASSERT_NE(menu, nullptr);
        // CommandAt takes screen coordinates, hence the window's corner added to the offset. It
        // only looks the command up; nothing runs here.
        EXPECT_EQ(menu->CommandAt(menu->Left + 45 + 130, menu->Top + 80 + 50), 8);
        menu->RunCommand(c.command);
        EXPECT_EQ(KidsMenuWindow(), nullptr);
        EXPECT_EQ(log.notes, c.note[0] ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
        EXPECT_EQ(Sent(), c.sent.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.sent});
        EXPECT_EQ(windows.popups.size(), c.popup != 0 ? 1u : 0u);
        if (c.popup != 0 && !windows.popups.empty()) {
            EXPECT_EQ(windows.popups[0].subCode, c.popup);
        }
        // The status command leaves its page open, and modal.
        if (ChildMenuWindow()) ChildMenuWindow()->CloseMenu();
    }

    // Renaming works while the child works; the menu waits for the answer.
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
    child->State = 7;
    child->RidingCart = 0;
    OpenKidsMenu();
    // Command 6 is the exception to closing at once: the menu stays until the prompt is answered,
    // and Ok both sends the name and closes it. The name follows the two code bytes bare, without
    // a length byte or padding.
    KidsMenuWindow()->RunCommand(6);
    ASSERT_NE(KidsMenuWindow(), nullptr);
    ASSERT_EQ(prompt.Caption, ByteString("请输入小孩的名字"));
    prompt.TextEditor->SetText("Bo");
    prompt.Ok();
    EXPECT_EQ(Sent().back(), B({164, 12}) + "Bo");
    EXPECT_EQ(KidsMenuWindow(), nullptr);
}

// The reach includes 150 itself and ends at 151. A near target is still refused when the two ids
// differ, as 6 and 5 do at distance 10.
TEST(NannyPickTest, OnlyTheSpouseWithinReach) {
    EXPECT_EQ(NannyPickRefusal(5, 5, 150), ByteString());
    EXPECT_EQ(NannyPickRefusal(5, 5, 151), ByteString("距离太远"));
    EXPECT_EQ(NannyPickRefusal(6, 5, 10), ByteString("对方不是你的配偶"));
}

// ---- the storage bag ----------------------------------------------------------------------

class StorageBagTest : public FamilyWindowsTest {
protected:
    // Item 58276 is put into the player's bag because the window does not open without it.
    // EXPECT_TRUE is used as gtest's fatal assertions return from the function, which a
    // constructor does not allow. Items 1004 and 58404 share TradeClass 8, yet only 1004 is
    // refused for storing.
    StorageBagTest() {
        items.Add(58276, 0);
        EXPECT_TRUE(role.AddItem(58276, 0, 0, 0));
        items.Add(1001, 0);
        items.Add(1002, 0);
        items.Add(1003, 0);
        items.Add(1004, 0).TradeClass = 8;
        items.Add(58404, 0).TradeClass = 8;
    }
    // Kind 1 stores items, kind 2 takes them out. The stored entries follow the sub-code without a
    // count, five bytes each.
    void Open(int32_t kind, const ByteString& stored) {
        form.PurposeValue = kind;
        Send(184, B(177) + stored);
    }
    static ByteString Entry(uint16_t id, uint16_t amount, uint8_t flags) { return U16(id) + U16(amount) + B(flags); }
};

TEST_F(StorageBagTest, StoringCountsTheBagsEntriesAndSendsTheChosenOnes) {
    ByteString stored;
    // The entries differ only in their amount, and all 98 are kept apart, so amounts 0 to 97 of
    // one id take 98 places and leave 2.
    for (uint16_t i = 0; i < 98; ++i) stored += Entry(2000, i, 0);
    Open(1, stored);
    TMav_SuperPiLi* w = StorageBagWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Kind, 1);
    EXPECT_EQ(w->StoredKeys.size(), 98u);
    // The key is the id in five digits, the amount in five and the flags in three: 02000, 00005,
    // 000.
    EXPECT_EQ(w->StoredKeys[5], ByteString("0200000005000"));
    EXPECT_EQ(w->Remaining, 2);

    w->ChooseItem(1004, 0, 0, 0);
    EXPECT_EQ(log.notes.back(), ByteString("此物品不可存放"));
    // Three pieces in one entry use up one place, not three, so this and the next entry bring
    // Remaining from 2 to 0.
    w->ChooseItem(1001, 3, 7, 0);
    w->ChooseItem(58404, 1, 0, 0);  // storable whatever its kind
    EXPECT_EQ(w->ChosenCount(), 2);
    EXPECT_EQ(w->Remaining, 0);
    w->ChooseItem(1002, 0, 0, 0);
    EXPECT_EQ(log.notes.back(), ByteString("数量过多"));
    EXPECT_EQ(w->ChosenCount(), 2);
    EXPECT_FALSE(w->AcceptsDragged(1002));

    w->Confirm();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], B({152, 173}) + Entry(1001, 3, 7) + Entry(58404, 1, 0));
    EXPECT_EQ(StorageBagWindow(), nullptr);

    // The server's answer: the items leave the bags.
    role.AddItem(1001, 3, 7, 0);
    Send(184, B(178) + Entry(1001, 3, 7));
    EXPECT_EQ(role.CountItem(1001), 0);
    EXPECT_EQ(StorageBagHoldsItems(), 1);
    EXPECT_EQ(log.notes.back(), ByteString("放置物品成功"));
}

TEST_F(StorageBagTest, TakingOutStopsAtThreeHundredPlaces) {
    // Each entry gets its own amount and so its own place; with the storage bag item itself that
    // makes 298 of 300.
    for (int i = 0; i < 297; ++i) ASSERT_TRUE(role.AddItem(1003, static_cast<int16_t>(i), 0, 0));
    ASSERT_EQ(role.CountOccupiedPlaces(false), 298);
    Open(2, Entry(1001, 1, 0) + Entry(1002, 2, 0) + Entry(1001, 5, 0));
    TMav_SuperPiLi* w = StorageBagWindow();
    ASSERT_NE(w, nullptr);
    w->ChooseItem(1001, 1, 0, 0);
    w->ChooseItem(1002, 2, 0, 1);  // 299 + 1: the last place
    EXPECT_EQ(w->ChosenCount(), 2);
    w->ChooseItem(1001, 5, 0, 2);
    EXPECT_EQ(log.notes.back(), ByteString("空间不足"));
    EXPECT_EQ(w->ChosenCount(), 2);

    // Cancel brings every chosen entry back to the list.
    w->Cancel();
    EXPECT_EQ(w->ChosenCount(), 0);
    int32_t listed = 0;
    // Empty cells have code 0, so this counts the entries in the list wherever Cancel has put them
    // back.
    for (const TGridEntry& e : w->LeftGrid->TabEntries[0]) listed += e.Code != 0;
    EXPECT_EQ(listed, 3);

    w->ChooseItem(1001, 1, 0, 0);
    w->Confirm();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], B({152, 174}) + Entry(1001, 1, 0));
    EXPECT_EQ(StorageBagHoldsItems(), 1);  // two entries stay in the bag
}

// The player's right-clicks reach the window through the grids' cells.
TEST_F(StorageBagTest, RightClicksOnTheCellsMoveEntriesBetweenTheGrids) {
    Open(2, Entry(1001, 1, 0) + Entry(1002, 2, 0));
    TMav_SuperPiLi* w = StorageBagWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->LeftGrid->CellAt(1, 0), nullptr);
    w->LeftGrid->CellAt(0, 0)->RightMouseDown(0, 0, 0);
    // The second entry is still at column 1 although the first has just left column 0: the stored
    // list does not close up when an entry is chosen.
    w->LeftGrid->CellAt(1, 0)->RightMouseDown(0, 0, 0);
    ASSERT_EQ(w->ChosenCount(), 2);
    EXPECT_EQ(w->RightGrid->TabEntries[0][0].Code, 1001);
    EXPECT_EQ(w->RightGrid->TabEntries[0][1].Code, 1002);
    // The first goes back into the stored list's one tab.
    w->RightGrid->CellAt(0, 0)->RightMouseDown(0, 0, 0);
    EXPECT_EQ(w->ChosenCount(), 1);
    int32_t listed = 0;
    for (const TGridEntry& e : w->LeftGrid->TabEntries[0]) listed += e.Code == 1001;
    EXPECT_EQ(listed, 1);
    w->Confirm();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], B({152, 174}) + Entry(1002, 2, 0));
    EXPECT_EQ(StorageBagHoldsItems(), 1);

    // A take-out that empties the list clears the mark.
    Open(2, Entry(1001, 1, 0));
    ASSERT_NE(StorageBagWindow(), nullptr);
    StorageBagWindow()->LeftGrid->CellAt(0, 0)->RightMouseDown(0, 0, 0);
    StorageBagWindow()->Confirm();
    // The capture was not cleared, so the request from the first half of the test still counts and
    // the new one is at index 1.
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1], B({152, 174}) + Entry(1001, 1, 0));
    EXPECT_EQ(StorageBagHoldsItems(), 0);
}

TEST_F(StorageBagTest, OpeningNeedsTheBagAndRoomForATakeOut) {
    // With the storage bag item these fill all 300 places. That stops a take-out from opening, but
    // not storing, which needs no free place.
    for (int i = 0; i < 299; ++i) ASSERT_TRUE(role.AddItem(1003, static_cast<int16_t>(i), 0, 0));
    Open(2, Entry(1001, 1, 0));
    EXPECT_EQ(StorageBagWindow(), nullptr);
    EXPECT_EQ(log.notes.back(), ByteString("空间不足"));
    Open(1, Entry(1001, 1, 0));
    EXPECT_NE(StorageBagWindow(), nullptr);
    StorageBagWindow()->CloseWindow();

    ASSERT_TRUE(role.RemoveItem(58276, 0, 0, 0));
    Open(1, Entry(1001, 1, 0));
    EXPECT_EQ(StorageBagWindow(), nullptr);
    // This message carries the mark itself, so it takes effect even with no window open and the
    // bag item gone.
    Send(184, B(180) + B(1));
    EXPECT_EQ(StorageBagHoldsItems(), 1);
}

// ---- the sect rank browser ----------------------------------------------------------------

ByteString PageField(const ByteString& text, size_t width) {
    // The width includes the length byte: a field of 256 holds up to 255 bytes of text, as many as
    // that byte can count. A longer text would be cut by the resize.
    ByteString f = B(static_cast<uint8_t>(text.size())) + text;
    f.resize(width, '\0');
    return f;
}

// A page is always 1799 bytes: a zero byte, the title, five entries, five target bytes, another
// zero byte and the example. Entries or targets not given are filled with empty texts and zeros,
// so the fixed layout holds.
ByteString SimPage(const ByteString& title, const std::vector<ByteString>& entries, const std::vector<uint8_t>& targets,
                   const ByteString& example = {}) {
    ByteString p = B(0) + PageField(title, 256);
    for (size_t i = 0; i < 5; ++i) p += PageField(i < entries.size() ? entries[i] : ByteString(), 256);
    for (size_t i = 0; i < 5; ++i) p += B(i < targets.size() ? targets[i] : 0);
    return p + B(0) + PageField(example, 256);
}

TEST(SimulateBrowserTest, PagesLayOutAndRetraceTheirHistory) {
    const ByteString file = I32(3) + SimPage(ByteString(54, 'a'), {ByteString(108, 'b'), "to 3", "end"}, {3, 3, 0}) +
                            SimPage(ByteString(55, 'c'), {"x"}, {1}) + SimPage("", {"back", "", "after"}, {2, 0, 0}) +
                            ByteString(100, '\0');  // a cut fourth page is not read
    const std::vector<SimulatePage> pages = ReadSimulatePages(file);
    ASSERT_EQ(pages.size(), 3u);
    TMav_Simulate w(1);
    // The pages are handed over directly, so LayoutPage must be called by hand before the
    // positions can be read.
    w.Pages = pages;
    w.LayoutPage();
    // A line holds 54 bytes and is 20 px high, starting from 50. The 54-byte title takes one line,
    // so entries begin at 70; the 108-byte entry takes two and puts the next at 110. On the other
    // pages an empty title gives 50 and one of 55 bytes gives 90.
    EXPECT_EQ(w.EntryTop[0], 70);
    EXPECT_EQ(w.EntryLines[0], 2);
    EXPECT_EQ(w.EntryTop[1], 110);
    w.GoBack();  // on page 0 it stays
    EXPECT_EQ(w.Page, 0);

    w.MouseDown(0, w.Left + 20, w.Top + 115);  // "to 3"
    // Target bytes count pages from 1, so 3 leads to Page 2.
    EXPECT_EQ(w.Page, 2);
    EXPECT_EQ(w.EntryTop[0], 50);
    EXPECT_EQ(w.EntryTop[2], 70);  // after an empty entry: its place
    w.MouseDown(0, w.Left + 20, w.Top + 55);  // "back" to page 2
    EXPECT_EQ(w.Page, 1);
    EXPECT_EQ(w.EntryTop[0], 90);
    w.MouseDown(0, w.Left + 20, w.Top + 95);  // target byte 1: nothing
    EXPECT_EQ(w.Page, 1);
    // The history ends with the page on show. GoBack drops that last entry and shows the one
    // before it, which gives page 2 and then page 0.
    EXPECT_EQ(w.History, (std::vector<int16_t>{0, 2, 1}));
    w.GoBack();
    EXPECT_EQ(w.Page, 2);
    w.GoBack();
    EXPECT_EQ(w.Page, 0);
}

TEST(SimulateBrowserTest, ExamplesSplitAtTheirFirstThreeMarks) {
    TMav_SimulatePop pop;
    // The last part takes whatever follows the final mark used, so a text without marks lands
    // there whole and the three before it stay empty. From the fourth mark on, "@" is ordinary
    // text, as in "d@e".
    pop.ParseExample("no marks");
    EXPECT_EQ(pop.ExampleParts, (std::array<ByteString, 4>{"", "", "", "no marks"}));
    pop.ParseExample("one@rest");
    EXPECT_EQ(pop.ExampleParts, (std::array<ByteString, 4>{"one", "", "", "rest"}));
    pop.ParseExample(ByteString(28, 'a') + "@b@c@d@e");
    EXPECT_EQ(pop.ExampleParts[3], ByteString("d@e"));
    EXPECT_EQ(pop.ExampleTop[1], 15 + 40);  // 22 bytes after the head and 6 more: two lines
}

}  // namespace
}  // namespace qc::test
