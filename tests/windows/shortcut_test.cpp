// The item shortcuts: the placement test, the ways of reaching the bag entry (slot
// afterwards, entry state, what was used and sent), stale shortcuts, the frame's ends and
// refusals, and the tooltip's rest time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "core/services/own_character_service.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "engine/tables/item_table.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "support/item_icons.h"
#include "support/test_client.h"
#include "windows/item_id_families.h"
#include "windows/qo_shortcutimage.h"
#include "windows/qo_textinputform.h"
#include "base/globals.h"
#include "core/game_set.h"
#include "world/followers.h"
#include "world/parties.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "support/note_recorder.h"

namespace qc::test {
namespace {

using ShortcutNotes = NoteRecorder;

// Item records for the ids the cases use, restored afterwards.
class ShortcutItems {
public:
    ShortcutItems() : savedTable_(ItemTable()), savedIndex_(ItemIdIndex()) {}
    ~ShortcutItems() {
        ItemTable() = savedTable_;
        ItemIdIndex() = savedIndex_;
    }
    void Add(uint16_t id, uint8_t kind, uint8_t useMode = 0, int32_t useParam = 0) {
        const uint16_t index = ++next_;
        ItemTable()[index] = ItemRd{};
        ItemTable()[index].Id = id;
        ItemTable()[index].Kind = kind;
        ItemTable()[index].UseAction = useMode;
        ItemTable()[index].UseParam = useParam;
        ItemTable()[index].Name.Set("item");
        ItemIdIndex()[id] = index;
    }

private:
    std::array<ItemRd, kItemTableSize> savedTable_;
    std::array<uint16_t, 65536> savedIndex_;
    uint16_t next_ = 29000;
};

class ShortcutTest : public ::testing::Test {
protected:
    ShortcutTest() {
        client_.Context().messageLog.Set(&notes_);
        OwnRole() = &role_;
        MsgSender() = &sender_;
        SceneCtrl() = &scene_;
        image_.Tag = 3;
        role_.AdvancedSkills[0] = {6, 1, 10, 0};  // mining, series 1: the tool 45201 works
        items_.Add(20001, 18);       // a medicine: kind-based, bag 3
        items_.Add(28062, 21);       // find-take-use
        items_.Add(33618, 21);       // find-take-use, a stale slot stays
        items_.Add(45201, 30);       // take-or-clear
        items_.Add(44201, 30);       // find-then-clear
        items_.Add(28216, 21);       // send-and-take
        items_.Add(31161, 21);       // take-without-search
        items_.Add(56500, 25);       // a manual: ends silently
        items_.Add(40001, 30, 1, 9); // use mode 1
        items_.Add(28203, 22);
    }
    ~ShortcutTest() override {
        OwnRole() = nullptr;
        MsgSender() = nullptr;
        SceneCtrl() = nullptr;
    }
    // The item on quick slot 3 and, unless stale, its bag-3 entry at place 4 on the bar.
    void Put(uint16_t id, bool stale = false) {
        TQuickSlot& q = role_.QuickSlots[3];
        q = TQuickSlot{static_cast<int16_t>(id), 7, 2, 1, 0, 0, 1};
        TRoleBag& bag = role_.Bag(Tqo_Role::BagOfItem(id));
        bag.Length = 5;
        bag.Places[4] = TRoleItem{};
        if (!stale) {
            bag.Places[4].ItemId = static_cast<int16_t>(id);
            bag.Places[4].Variant = 7;
            bag.Places[4].Durability = 2;
            bag.Places[4].State = 20;
        }
    }
    std::vector<int> SentCodes() const {
        std::vector<int> codes;
        for (const auto& m : comm_.NormalQueue) codes.push_back(static_cast<uint8_t>(m[0]));
        return codes;
    }

    TestClient client_;
    ShortcutNotes notes_;
    ShortcutItems items_;
    Tqo_Role role_;
    Tqo_Commute comm_;
    Tqo_MsgSender sender_{&comm_};
    Tqo_SceneCtrl scene_;
    Tqo_ShortCutImage image_{nullptr};
    std::vector<std::string> actions_;
    // The actions are listed in actions_ (run for real with `realActions`); the tooltips
    // are counted with `countTooltips` (shown for real otherwise).
    struct Links : ShortcutItemLinks {
        explicit Links(std::vector<std::string>& actions) : actions(actions) {}
        void IdAction(uint16_t id, int bag, int index) override {
            if (realActions) return ShortcutItemLinks::IdAction(id, bag, index);
            actions.push_back(std::to_string(id) + "@" + std::to_string(bag) + ":" + std::to_string(index));
        }
        void ShowTooltip(uint16_t id, int16_t variant, uint8_t itemByte, int32_t x, int32_t y) override {
            if (!countTooltips) return ShortcutItemLinks::ShowTooltip(id, variant, itemByte, x, y);
            ++tooltips;
        }
        std::vector<std::string>& actions;
        bool realActions = false, countTooltips = false;
        int tooltips = 0;
    } links_{actions_};
    ScopedLinks<ShortcutItemLinks> linksScope_{ShortcutItemSlot(), links_};
};

TEST_F(ShortcutTest, WaysOfReachingTheBagEntry) {
    struct Case {
        uint16_t id;
        bool stale;
        uint16_t slotAfter;    // quick slot 3's item id afterwards
        uint8_t barPageAfter;  // kept by an in-place empty and a take (id, link and place go), 0 after a whole clear
        const char* action;    // the id action (null: none)
        bool sentUse;          // an item use request (code 11) went out
    };
    const Case cases[] = {
        {20001, false, 0, 1, nullptr, true},         // kind-based: find-take-use
        {20001, true, 0, 0, nullptr, false},         // stale: cleared, nothing sent
        {28062, false, 0, 1, "28062@3:4", false},    // find-take-use
        {28062, true, 0, 1, nullptr, false},         // stale: emptied in place
        {33618, true, 33618, 1, nullptr, false},     // stale slot stays
        {45201, false, 0, 1, "45201@0:0", false},    // take-or-clear, acts either way
        {45201, true, 0, 1, "45201@0:0", false},
        {44201, false, 0, 1, "44201@3:4", false},    // find-then-clear
        {44201, true, 0, 1, nullptr, false},
        {28216, true, 28216, 1, "28216@0:0", false}, // send-and-take: sent, slot as it was
        {28216, false, 0, 1, "28216@0:0", false},
        {31161, true, 0, 1, "31161@0:0", false},     // take-without-search
        {56500, false, 56500, 1, nullptr, false},    // manuals end silently
        {40001, false, 0, 1, nullptr, true},         // use mode 1: find-take-use
    };
    for (const Case& c : cases) {
        actions_.clear();
        comm_.NormalQueue.clear();
        Put(c.id, c.stale);
        image_.UseShortcut(0, 0, 0);
        const TQuickSlot& q = role_.QuickSlots[3];
        EXPECT_EQ(static_cast<uint16_t>(q.ItemId), c.slotAfter) << c.id << " stale " << c.stale;
        EXPECT_EQ(q.BarPage, c.barPageAfter) << c.id << " stale " << c.stale;
        EXPECT_EQ(actions_.empty() ? std::string() : actions_[0], c.action ? c.action : "") << c.id;
        EXPECT_EQ(SentCodes() == std::vector<int>{11}, c.sentUse) << c.id << " stale " << c.stale;
        if (!c.stale && c.slotAfter == 0 && q.EntryIndex == 0 && q.Present == 1) {
            // Taken off the bar: the bag entry is free again.
            EXPECT_EQ(role_.Bag(Tqo_Role::BagOfItem(c.id)).Places[4].EntryState(), 0) << c.id;
        }
    }
}

// The actions that run without a searched bag place reach the id families on the item's
// own bag entry, or on the slot's item when the bags hold none: the costume item sends its
// request with the slot's item byte either way.
TEST_F(ShortcutTest, AnActionWithoutASearchedPlaceStillRunsTheItemsFamily) {
    links_.realActions = true;
    for (const bool stale : {false, true}) {
        comm_.NormalQueue.clear();
        Put(31161, stale);
        image_.UseShortcut(0, 0, 0);
        // BabyInfoCut (152/150): costume code 10, 0, the item byte.
        ASSERT_EQ(comm_.NormalQueue.size(), 1u) << "stale " << stale;
        EXPECT_EQ(comm_.NormalQueue[0], ByteString("\x98\x96\x0a\x00\x02", 5)) << "stale " << stale;
        EXPECT_EQ(role_.QuickSlots[3].ItemId, 0) << "stale " << stale;
    }
}

// The restore doll asked from shortcut slot 3: OK takes it off the slot and uses the
// bags' doll; a doll no longer in the bags clears the slot; Cancel leaves the slot.
TEST_F(ShortcutTest, TheRestoreDollsAnswerWorksOnTheSlotThatAsked) {
    struct Uses final : OwnCharacterService {
        std::vector<std::string> used;
        void ApplyEnterInfo(const ByteString&) override {}
        void LoadOwnRole(const ByteString&) override {}
        int32_t MapId() override { return 0; }
        void UseItemAt(int bag, int index, int32_t) override {
            used.push_back(std::to_string(bag) + ":" + std::to_string(index));
        }
    } uses;
    client_.Context().ownCharacter.Set(&uses);
    items_.Add(37114, 21);
    TRoleBag& bag = role_.Bag(Tqo_Role::BagOfItem(37114));
    bag.Length = 2;
    constexpr auto kDoll = static_cast<int16_t>(37114);
    bag.Places[1] = TRoleItem{kDoll, 0, 200, 0, 20};  // linked to the bar
    role_.QuickSlots[3] = TQuickSlot{kDoll, 0, 200, 1, 0, 0, 1};
    ConfirmShortcutRestoreDoll(false, 3);
    EXPECT_EQ(role_.QuickSlots[3].ItemId, kDoll);
    ConfirmShortcutRestoreDoll(true, 3);
    EXPECT_EQ(role_.QuickSlots[3].ItemId, 0);
    EXPECT_EQ(uses.used, std::vector<std::string>{std::to_string(Tqo_Role::BagOfItem(37114)) + ":1"});
    uses.used.clear();
    bag.Places[1] = TRoleItem{};
    role_.QuickSlots[5] = TQuickSlot{kDoll, 0, 200, 1, 0, 0, 1};
    ConfirmShortcutRestoreDoll(true, 5);
    EXPECT_EQ(role_.QuickSlots[5].ItemId, 0);
    EXPECT_EQ(role_.QuickSlots[5].Present, 0);
    EXPECT_TRUE(uses.used.empty());
    ConfirmShortcutRestoreDoll(true, 8);  // no such slot: nothing, no fault
    EXPECT_EQ(ItemIdFamilyState().shortcutSlot, 255);
    client_.Context().ownCharacter.Set(nullptr);
}

// A double click asks how many places of the slot's item to take off the bar, offering the
// entries on the bar; a larger answer takes them all, 0 or Cancel none; some maps refuse.
TEST_F(ShortcutTest, ADoubleClickTakesTheAskedNumberOfPlacesOffTheBar) {
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
    const int herbs = Tqo_Role::BagOfItem(20001);
    struct Case {
        int32_t map;
        const char* answer;  // nullptr: cancelled
        int left;            // herbs still on the bar
    };
    for (const Case& c : {Case{0, "2", 1}, Case{0, "9", 0}, Case{0, "0", 3}, Case{0, nullptr, 3}, Case{6457, "3", 3}}) {
        Tqo_GameSet set;
        ScopedGlobal<Tqo_GameSet*> setGlobal{GameSet(), &set};
        role_.Bag(herbs) = TRoleBag{};
        for (int i = 0; i < 3; ++i) role_.AddItem(20001, 0, 9, 0);
        // One herb on page 1, two on page 2; the player looks at page 1.
        set.CurrentBarPage = 2;
        role_.LoadShortcutPage();
        role_.PlaceInQuickSlot(3, herbs, 1);
        role_.PlaceInQuickSlot(5, herbs, 2);
        role_.ShowShortcutPage(1);
        role_.PlaceInQuickSlot(3, herbs, 0);
        scene_.CurrentMapId = c.map;
        prompt.Caption.clear();
        image_.DblClick();
        if (c.map == 6457) {
            EXPECT_TRUE(prompt.Caption.empty());
        } else {
            EXPECT_EQ(prompt.Caption, ByteString("请输入要放置「item」的物品到装备栏的数量(1..3)")) << c.answer;
            if (c.answer != nullptr) prompt.TextEditor->SetText(c.answer), prompt.Ok();
            else prompt.Cancel();
        }
        int left = 0;
        for (int i = 0; i < 3; ++i) left += role_.Bag(herbs).Places[static_cast<size_t>(i)].EntryState() == 20;
        EXPECT_EQ(left, c.left) << (c.answer ? c.answer : "cancel") << " on map " << c.map;
        EXPECT_EQ(set.CurrentBarPage, 1);
    }
}

TEST_F(ShortcutTest, TheUseRequestCarriesTheEntrysValues) {
    Put(20001);
    image_.UseShortcut(0, 0, 0);
    ASSERT_EQ(comm_.NormalQueue.size(), 1u);
    const ByteString& m = comm_.NormalQueue[0];
    // The own character's use of the bag entry: id, value word, item byte, count 1, no target.
    EXPECT_EQ(m.substr(0, 7), ByteString("\x0b\x21\x4e\x07\x00\x02\x01", 7));
    EXPECT_EQ(m.substr(m.size() - 4), ByteString("\x00\x00\x00\x00", 4));
}

TEST_F(ShortcutTest, FrameEndsAndRefusals) {
    scene_.CurrentMapId = 1742;
    Put(20001);
    image_.UseShortcut(0, 0, 0);
    EXPECT_EQ(notes_.notes.back(), ByteString("特殊场景不能使用此指令"));
    scene_.CurrentMapId = 1750;  // not refused by the frame
    image_.UseShortcut(0, 0, 0);
    EXPECT_EQ(SentCodes(), std::vector<int>{11});

    notes_.notes.clear();
    scene_.CurrentMapId = 12999;
    Put(28203);
    image_.UseShortcut(0, 0, 0);
    EXPECT_EQ(notes_.notes.back(), ByteString("此场景不能使用「练功丹」"));
    EXPECT_EQ(role_.QuickSlots[3].ItemId, 28203);  // a refusal leaves the slot
    scene_.CurrentMapId = 13000;
    image_.UseShortcut(0, 0, 0);
    EXPECT_EQ(role_.QuickSlots[3].ItemId, 0);
    // The pill's effect started with this use: its automatic re-use in the caves is on.
    EXPECT_TRUE(role_.PillTimers[1].Active);
    EXPECT_EQ(role_.TrainingPill28203, 1);
    EXPECT_EQ(notes_.notes.back(), ByteString("开始,自动使用「练功丹」"));

    role_.StatusSlots[9] = 31;
    Put(20001);
    image_.UseShortcut(0, 0, 0);
    EXPECT_EQ(notes_.notes.back(), ByteString("昏迷状态下无法使用"));
    EXPECT_EQ(role_.QuickSlots[3].ItemId, 20001);
}

// The frame's further refusals: each leaves the slot as it was and sends nothing; the
// restricted mode and the stun-bound pills end without a note.
TEST_F(ShortcutTest, TheFramesOtherRefusalsLeaveTheSlot) {
    items_.Add(31701, 21);
    items_.Add(48013, 21);
    items_.Add(37122, 21);
    items_.Add(45202, 30);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    men.AddMan(7);
    men.OwnAvatarId = 7;
    Tqo_GroupManager groups;
    ScopedGlobal<Tqo_GroupManager*> groupsGlobal{GroupManager(), &groups};
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &comm_};
    struct Case {
        const char* what;
        uint16_t id;
        std::function<void()> set, reset;
        ByteString note;
    };
    const std::vector<Case> cases{
        {"quiz event on a town map", 20001, [&] { scene_.CurrentMapId = 2800, role_.QuizEventMark = 1; },
         [&] { scene_.CurrentMapId = 0, role_.QuizEventMark = 0; }, "「智力大挑战活动尚未结束」"},
        {"event item without its flag", 31701, [] {}, [] {}, "使用条件不符"},
        {"party item of a member", 48013, [&] { men.Find(7)->Group = std::make_shared<Tqo_Group>(); },
         [&] { men.Find(7)->Group = nullptr; }, "队员无法使用此物品"},
        {"advanced tool in a team", 45202, [&] { groups.OwnGroup = std::make_shared<Tqo_Group>(); },
         [&] { groups.OwnGroup = nullptr; }, "组队中 不能工作"},
        {"advanced tool without its skill", 45202, [] {}, [] {}, "无此进阶技能 无法使用此工具"},
        {"restricted mode", 37122, [&] { comm_.EventModeFlag = 1; }, [&] { comm_.EventModeFlag = 0; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notes_.notes.clear();
        Put(c.id);
        c.set();
        image_.UseShortcut(0, 0, 0);
        c.reset();
        EXPECT_EQ(notes_.notes, c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note});
        EXPECT_EQ(static_cast<uint16_t>(role_.QuickSlots[3].ItemId), c.id);
        EXPECT_TRUE(comm_.NormalQueue.empty());
        EXPECT_TRUE(actions_.empty());
    }
}

TEST_F(ShortcutTest, PlacementTest) {
    items_.Add(50001, 44);
    items_.Add(50002, 30, 1, 3);
    items_.Add(50003, 30, 1, 4);
    items_.Add(50004, 30, 1, 5);
    items_.Add(23045, 30);
    items_.Add(28290, 30);
    EXPECT_FALSE(CanPutOnShortcut(50001));
    EXPECT_FALSE(CanPutOnShortcut(50002));
    EXPECT_FALSE(CanPutOnShortcut(50003));
    EXPECT_EQ(notes_.notes.size(), 3u);
    EXPECT_TRUE(CanPutOnShortcut(50004));
    EXPECT_FALSE(CanPutOnShortcut(23045));
    EXPECT_EQ(notes_.notes.size(), 3u);  // no note for 23045
    EXPECT_FALSE(CanPutOnShortcut(28290));
    EXPECT_EQ(notes_.notes.back(), ByteString("此物品不能放置快捷列上"));
}

TEST_F(ShortcutTest, TagOutsideItsRangeRaisesBeforeDrawing) {
    int drawn = 0;
    test::ItemIconsTo draw([&](uint16_t, int32_t, int32_t) { ++drawn; });
    Put(20001);
    image_.Tag = 8;
    EXPECT_THROW(image_.Paint(), RangeError);
    EXPECT_THROW(image_.UseShortcut(0, 0, 0), RangeError);
    image_.Tag = -1;
    EXPECT_THROW(image_.Paint(), RangeError);
    EXPECT_EQ(drawn, 0);
    image_.Tag = 3;
    image_.Paint();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(image_.PictureKey, 20001);
}

TEST_F(ShortcutTest, TooltipAfterMoreThan400MsOncePerEntry) {
    links_.countTooltips = true;
    const int& shown = links_.tooltips;
    Put(20001);
    SetTickNow(500000);
    image_.MouseEnter();
    SetTickNow(500400);
    image_.Paint();
    EXPECT_EQ(shown, 0);
    SetTickNow(500401);
    image_.Paint();
    image_.Paint();
    EXPECT_EQ(shown, 1);
    image_.MouseLeave();
    image_.MouseEnter();  // leaving and entering restarts the wait
    image_.Paint();
    EXPECT_EQ(shown, 1);
    SetTickNow(500802);
    image_.Paint();
    EXPECT_EQ(shown, 2);
    ClearTickNow();
}

}  // namespace
}  // namespace qc::test
