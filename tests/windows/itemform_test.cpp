// The inventory window: its geometry in both layouts, the rows of the bags, what the bag
// slots draw, the tooltip after a rest of more than 400 ms, the Ctrl-click link, the
// summon item's press, a discard against the ground-item bound, the quick-action text's
// cut and the system button that opens the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "inventory_fixture.h"
#include "net/qo_comm.h"
#include "support/fake_windows.h"
#include "support/sent_capture.h"
#include "ui/qo_editor.h"
#include "ui/qo_scroll.h"
#include "ui/mav_scrollbar.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_controlform.h"
#include "windows/qo_sysbutton.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc::test {
namespace {

class InventoryFormTest : public InventoryFixture {
protected:
    InventoryFormTest() {
        items_.Add(40943, 40, "霹雳腰包");  // bag 5
        items_.Add(28001, 20, "药");        // bag 3
        items_.Add(23045, 20, "召唤令");
    }
    static std::tuple<int32_t, int32_t, int32_t, int32_t> Bounds(const Tqo_GrBasic* e) {
        return {e->Left, e->Top, e->Width, e->Height};
    }
    Tqo_ItemForm form_;
    ScopedGlobal<Tqo_ItemForm*> formHere_{ItemForm(), &form_};
};

TEST_F(InventoryFormTest, GeometryFollowsTheLayoutTable) {
    using B = std::tuple<int32_t, int32_t, int32_t, int32_t>;
    struct Case {
        bool pack;
        B tab2, slot7, equip1, equip9, scroll, sort, pack3, patch;
        int32_t tabRowTop;
    } cases[] = {
        {false, {128, 139, 56, 20}, {161, 203, 36, 36}, {322, 129, 36, 36}, {392, 300, 36, 36}, {281, 159, 26, 166},
         {288, 143, 12, 12}, {0, 0, 0, 0}, {260, 345, 36, 36}, 139},
        {true, {128, 126, 56, 20}, {161, 190, 36, 36}, {322, 94, 36, 36}, {392, 265, 36, 36}, {281, 146, 26, 166},
         {288, 130, 12, 12}, {239, 335, 36, 36}, {410, 337, 36, 36}, 126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        role_.ClearBags();
        if (c.pack) role_.AppendItem(40943, 0, 0);
        form_.ApplyPackLayout();
        form_.Paint();
        EXPECT_EQ(form_.Layout, c.pack ? 1 : 2);
        EXPECT_EQ(form_.TabRowTop, c.tabRowTop);
        EXPECT_EQ(Bounds(form_.Tabs[1]), c.tab2);
        EXPECT_EQ(Bounds(form_.Slots[7]), c.slot7);
        EXPECT_EQ(Bounds(form_.EquipPlaces[0]), c.equip1);
        EXPECT_EQ(Bounds(form_.EquipPlaces[7]), c.equip9);
        EXPECT_EQ(form_.EquipPlaces[7]->Tag, 9);
        EXPECT_EQ(Bounds(form_.ScrollBar), c.scroll);
        EXPECT_EQ(Bounds(form_.SortButton), c.sort);
        EXPECT_EQ(Bounds(form_.PackPlaces[3]), c.pack3);
        EXPECT_EQ(Bounds(form_.PatchBagButton), c.patch);
    }
    EXPECT_EQ(Bounds(&form_), B(150, 30, 523, 458));
    EXPECT_EQ(Bounds(form_.CloseButton), B(432, 70, 16, 16));
}

TEST_F(InventoryFormTest, LastRowsAndFirstRowsFollowTheBagLengths) {
    for (auto [length, last] : {std::pair{0, 0}, {1, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {515, 102}})
        EXPECT_EQ(Tqo_ItemForm::LastRowOf(length), last) << length;
    role_.Bag(3).Length = 12;  // last row 2
    form_.Tag = 3;
    form_.FirstRow[2] = 7;
    form_.RefreshScrollRanges();
    EXPECT_EQ(form_.FirstRow[2], 2);
    EXPECT_EQ(form_.ScrollBar->Min, 0);
    EXPECT_EQ(form_.ScrollBar->Max, 2);
    // Maps 1750 and 1751 do not keep tabs 3 and 4.
    scene_.map = 1751;
    form_.RefreshScrollRanges();
    EXPECT_EQ(form_.CurrentTab(), 1);
}

TEST_F(InventoryFormTest, SlotsDrawUsableEntriesOnlyAndRowsShiftTheEntries) {
    form_.Tag = 3;
    Put(3, 0, 28001);
    Put(3, 1, 28001, 0, 0, 16);  // state 16: not shown
    Put(3, 2, 28001, 0, 0, 4);
    Put(3, 7, 28001, 0, 0, 0x80 | 19);
    Put(3, 12, 23045);
    Put(3, 3, 47040);  // escort goods: never shown in bag 3
    form_.SetVisible(true);
    form_.Draw(screen_.handler_);
    const TPoint o = form_.GetClientOrigin();
    std::vector<std::tuple<uint16_t, int32_t, int32_t>> want{{28001, o.X + 81, o.Y + 163},
                                                              {28001, o.X + 161, o.Y + 163},
                                                              {23045, o.X + 161, o.Y + 243}};
    std::sort(icons_.begin(), icons_.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<2>(a), std::get<1>(a)) < std::tie(std::get<2>(b), std::get<1>(b));
    });
    EXPECT_EQ(icons_, want);
    EXPECT_TRUE(form_.Slots[1]->Empty);
    EXPECT_EQ(form_.Slots[1]->ShownItemId, 28001);
    EXPECT_TRUE(form_.Slots[3]->Empty);
    // The second row first: entry 12 moves to slot 7.
    icons_.clear();
    form_.FirstRow[2] = 1;
    form_.Draw(screen_.handler_);
    ASSERT_EQ(icons_.size(), 1u);
    EXPECT_EQ(icons_[0], std::make_tuple(uint16_t{23045}, o.X + 161, o.Y + 203));
}

TEST_F(InventoryFormTest, TheTooltipComesAfterMoreThan400MsOncePerEntry) {
    Tqo_ItemInfoForm tip;
    ScopedGlobal<Tqo_ItemInfoForm*> tipHere{ItemInfoForm(), &tip};
    form_.Tag = 3;
    Put(3, 0, 28001);
    screen_.handler_.AddForm(&form_);
    form_.SetVisible(true);
    const TPoint p = form_.Slots[0]->ScreenPos();
    screen_.MoveTo(p.X + 5, p.Y + 5);
    screen_.Frame();  // the hover step enters the slot
    ASSERT_TRUE(form_.Slots[0]->Hovering.Hover);
    Advance(400);
    screen_.Frame();
    EXPECT_EQ(screen_.handler_.Popup, nullptr);
    Advance(1);
    screen_.Frame();
    EXPECT_EQ(screen_.handler_.Popup, &tip);
    EXPECT_EQ(tip.ShownItemId, 28001);
    // Once per entry: closing the pop-up and resting on shows nothing more.
    screen_.handler_.SetPopup(nullptr);
    Advance(1000);
    screen_.Frame();
    EXPECT_EQ(screen_.handler_.Popup, nullptr);
    // Out and in again restarts the wait.
    screen_.MoveTo(5, 5);
    screen_.Frame();
    screen_.MoveTo(p.X + 5, p.Y + 5);
    screen_.Frame();
    Advance(401);
    screen_.Frame();
    EXPECT_EQ(screen_.handler_.Popup, &tip);
    screen_.handler_.RemoveForm(&form_);
}

TEST_F(InventoryFormTest, CtrlClickLinksTheItemUnlessTheChatHoldsFiveLinks) {
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barGlobal{ControlForm(), &bar};
    ASSERT_NE(bar.ChatEditor, nullptr);
    Tqo_Editor& chat = *bar.ChatEditor;
    form_.Tag = 3;
    Put(3, 0, 28001, 0x0102, 7);
    form_.Draw(screen_.handler_);
    form_.Slots[0]->MouseDown(4, 0, 0);
    EXPECT_EQ(chat.Text, ByteString("\x00\x61\x6D\x02\x01\x07", 6));
    chat.SetText("");
    chat.LinkCount = 5;
    form_.Slots[0]->Dragging = false;
    form_.Slots[0]->MouseDown(4, 0, 0);
    EXPECT_TRUE(chat.Text.empty());
    EXPECT_TRUE(log_.notes.empty());
}

// A double click prepares the quick action only while the control bar shows and the own
// character rides neither a coach nor a boat and is not aboard a ship.
TEST_F(InventoryFormTest, ADoubleClickPreparesTheQuickActionOnlyWhenNotRiding) {
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barGlobal{ControlForm(), &bar};
    bar.Visible = true;
    form_.Tag = 3;
    Put(3, 0, 28001);
    form_.Draw(screen_.handler_);
    for (uint16_t ride : {uint16_t{103}, uint16_t{502}}) {
        role_.RideId = ride;
        form_.PromptItemId = 0;
        form_.Slots[0]->DblClick();
        EXPECT_EQ(form_.PromptItemId, 0) << ride;
    }
    role_.RideId = 0;
    // Aboard a ship neither.
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    men.AddMan(7);
    men.OwnAvatarId = 7;
    men.Find(7)->ShipId = 12;
    form_.Slots[0]->DblClick();
    EXPECT_EQ(form_.PromptItemId, 0);
    men.Find(7)->ShipId = 0;
    form_.Slots[0]->DblClick();
    EXPECT_EQ(form_.PromptItemId, 28001);
}

TEST_F(InventoryFormTest, ASummonItemWithoutTargetStartsThePickAndWithOneSendsAtOnce) {
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    form_.Tag = 3;
    Put(3, 0, 23045, 0, 200);
    Put(3, 1, 23045, 0, 199);
    form_.Draw(screen_.handler_);
    form_.Slots[0]->MouseDown(0, 0, 0);
    EXPECT_TRUE(screen_.cursor_.PickArmed);
    EXPECT_EQ(screen_.cursor_.CursorNumber, 101);
    EXPECT_TRUE(capture.comm.NormalQueue.empty());
    ASSERT_EQ(log_.notes.size(), 1u);
    EXPECT_EQ(log_.notes[0], std::make_pair(ByteString("请选择要赠与的对象"), uint8_t{2}));
    form_.Slots[1]->MouseDown(0, 0, 0);
    ASSERT_EQ(capture.comm.NormalQueue.size(), 1u);
    EXPECT_EQ(capture.comm.NormalQueue.front(), ByteString("\x9B\x35\x05\x5A\x00\x00\xC7", 7));
    EXPECT_EQ(log_.notes.back(), std::make_pair(ByteString("要求召唤询问讯息已送出"), uint8_t{2}));
}

TEST_F(InventoryFormTest, ADiscardNeedsRoomOnTheGround) {
    form_.Tag = 3;
    Put(3, 0, 28001);
    form_.Draw(screen_.handler_);
    world_.ground = 699;
    form_.SlotDragDrop(form_.Slots[0], nullptr);
    EXPECT_TRUE(own_.calls.empty());
    ASSERT_EQ(log_.notes.size(), 1u);
    EXPECT_EQ(log_.notes[0].first, "地上物太多，暂时无法丢弃");
    world_.ground = 698;
    form_.SlotDragDrop(form_.Slots[0], nullptr);
    EXPECT_EQ(own_.calls, std::vector<std::string>{"drop 3,0,0"});
    EXPECT_EQ(log_.notes.size(), 1u);
    // Scene mode 1: 360 on maps that are multiples of 100, else 80.
    scene_.mode = 1;
    scene_.map = 1201;
    world_.ground = 79;
    EXPECT_FALSE(form_.HasGroundRoom(1));
    scene_.map = 1200;
    EXPECT_TRUE(form_.HasGroundRoom(1));
    scene_.mode = 3;
    world_.ground = 100000;
    EXPECT_TRUE(form_.HasGroundRoom(1));
}

// The summon tokens dropped from the second bag onto the map stay, without a word; the
// same token in another bag, or another item in the second bag, goes to the ground.
TEST_F(InventoryFormTest, TheSummonTokensOfTheSecondBagAreNotDiscarded) {
    const struct {
        int bag;
        uint16_t id;
        bool dropped;
    } cases[] = {{2, 23045, false}, {2, 23046, false}, {3, 23045, true}, {2, 28001, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        role_.ClearBags();
        Put(c.bag, 0, c.id);
        form_.Tag = c.bag;
        own_.calls.clear();
        log_.notes.clear();
        form_.SlotDragDrop(form_.Slots[0], nullptr);
        EXPECT_EQ(own_.calls, c.dropped ? std::vector<std::string>{"drop " + InvOwn::Args(c.bag, 0, 0)}
                                        : std::vector<std::string>{});
        EXPECT_TRUE(log_.notes.empty());
    }
}

// The windows as the patch-bag button reaches them: the list pop-ups asked for.
class PatchBagWindows final : public FakeWindows {
public:
    void BuildClassListPopup(int32_t packetClass, int32_t subCode, const ByteString& data) override {
        lists.push_back(std::to_string(packetClass) + "/" + std::to_string(subCode) + ":" + data);
    }
    std::vector<std::string> lists;
};

TEST_F(InventoryFormTest, ThePatchBagButtonListsThePracticeItemsOnlyWithItsBag) {
    PatchBagWindows windows;
    context_.windows.Set(&windows);
    items_.Add(58276, 20, "补丁袋");
    struct Case {
        const char* what;
        bool carries;
        int32_t map;
        std::vector<std::string> lists;
        std::vector<ByteString> notes;
    } cases[] = {
        {"without the bag", false, 1000, {}, {}},
        {"on map 1744", true, 1744, {}, {"特殊场景不能使用此物品"}},
        {"on map 1755", true, 1755, {}, {"特殊场景不能使用此物品"}},
        {"elsewhere", true, 1756, {"255/121:"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role_.ClearBags();
        if (c.carries) Put(3, 0, 58276);
        scene_.map = c.map;
        windows.lists.clear();
        log_.notes.clear();
        screen_.handler_.HideQueue.clear();
        form_.PatchBagButton->OnClick();
        EXPECT_EQ(windows.lists, c.lists);
        std::vector<ByteString> notes;
        for (const auto& [text, kind] : log_.notes) notes.push_back(text);
        EXPECT_EQ(notes, c.notes);
        const auto& q = screen_.handler_.HideQueue;
        EXPECT_EQ(std::find(q.begin(), q.end(), &form_) != q.end(), !c.lists.empty());
    }
}

TEST_F(InventoryFormTest, QuickActionTextCutsOnCharacterBoundaries) {
    EXPECT_EQ(QuickActionText("药", 12), "药#@#(1..12)");
    // 34 two-byte characters (68 bytes) and "#@#": the cut at 67 keeps 33 characters; a
    // byte cut would have kept half of the 34th.
    ByteString name;
    for (int i = 0; i < 34; ++i) name += "药";
    const ByteString text = QuickActionText(name, 3);
    ByteString want;
    for (int i = 0; i < 33; ++i) want += "药";
    EXPECT_EQ(text, want + "(1..3)");
    // An odd start: one plain byte, then characters; no half character survives.
    const ByteString odd = QuickActionText("a" + name, 1);
    EXPECT_EQ(odd.substr(0, 1 + 66), "a" + want.substr(0, 66));
    EXPECT_EQ(odd.substr(67), "(1..1)");
}

TEST_F(InventoryFormTest, SystemButtonTwoOpensTheInventory) {
    Tqo_SysButton button(2);
    screen_.handler_.AddForm(&form_);
    EXPECT_EQ(Bounds(&button), std::make_tuple(756, 122, 44, 61));
    role_.AppendItem(40943, 0, 0);
    form_.Tag = 3;
    button.MouseDown(0, 0, 0);
    EXPECT_TRUE(form_.Visible);
    EXPECT_EQ(form_.Layout, 1);
    // A special scene refuses with a note.
    form_.SetVisible(false);
    scene_.map = 1742;
    button.MouseDown(0, 0, 0);
    EXPECT_FALSE(form_.Visible);
    ASSERT_EQ(log_.notes.size(), 1u);
    EXPECT_EQ(log_.notes[0].first, "特殊场景不能使用此指令");
    screen_.handler_.RemoveForm(&form_);
}

}  // namespace
}  // namespace qc::test
