// Use by item kind against a recording world: which kind action runs, what it refuses
// with which note, and what it sends or deletes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "windows/item_kind_use.h"

namespace qc::test {
namespace {

// Kept an aggregate so the tests can write an item as {kind, use mode, use parameter}. {6, 1, 0}
// is kind 6 with use mode 1 and parameter 0.
struct KindItem {
    uint8_t kind = 0, useMode = 0;
    int32_t useParam = 0;
};

// Queries answer from the public fields and actions append a word to calls, so a test sets fields,
// uses an item and compares the list. The comparison covers order as well as content.
class KindWorld final : public KindUseWorld {
public:
    // Succeeds for whatever place is asked and echoes it back. The id comes from entryId, while
    // the last two values stay fixed at 5 and 9.
    bool EntryAt(int bag, int index, KindUseEntry& e) override {
        e = KindUseEntry{bag, index, entryId, 5, 9};
        return true;
    }
    bool InBattle() override { return battle; }
    int FightKind() override { return fightKind; }
    int32_t WarMap() override { return warMap; }
    int ZonePosition() override { return zone; }
    // Records the attempt before answering, so a use the battle turns down still leaves "battle
    // use" in calls.
    bool BattleUseItem(const KindUseEntry&) override {
        calls.push_back("battle use");
        return battleAccepts;
    }
    void CancelFightCommand() override { calls.push_back("cancel command"); }
    void MarkSummon(uint16_t) override { calls.push_back("summon"); }
    void UseEntry(const KindUseEntry&) override { calls.push_back("use"); }
    void ClearEntryAt(int, int) override { calls.push_back("delete"); }
    void HideInventory() override { calls.push_back("hide"); }
    void AddNote(const ByteString& text) override { notes.push_back(text); }
    uint32_t GameTick() override { return tick; }
    void ReadBookItem(const KindUseEntry&) override { calls.push_back("read"); }
    bool CheckSpecialItemUse(const KindUseEntry&) override { return special; }
    void LaunchFireworks() override { calls.push_back("fireworks"); }
    int32_t Blood() override { return blood; }
    int32_t InnerForce() override { return inner; }
    int32_t MaxInnerForce() override { return innerMax; }
    int32_t LearnPoints() override { return learn; }
    bool AttributeAtLeast100(int) override { return false; }
    uint8_t CharacterState() override { return 1; }
    void OpenSlotMachine(uint16_t) override { calls.push_back("slot machine"); }
    void OpenExchangeList(uint16_t) override { calls.push_back("exchange"); }
    // Uses count so that asking does not add the id. The lookups below use operator[], which would
    // insert a zeroed item for an unregistered id and make it known from then on.
    bool ItemKnown(uint16_t id) override { return items.count(id) == 1; }
    uint8_t Kind(uint16_t id) override { return items[id].kind; }
    uint8_t UseMode(uint16_t id) override { return items[id].useMode; }
    int32_t UseParam(uint16_t id) override { return items[id].useParam; }
    // Hands out a pointer into the fixture's own array, so a test can read what the use wrote.
    // at() throws for an index outside 0 to 2.
    KindUsePillTimer* PillTimer(int timer) override { return timersPresent ? &timers.at(timer) : nullptr; }
    void ClearTrainingPillFlag(uint16_t id) override { calls.push_back("clear flag " + std::to_string(id)); }
    double PresentDateTime() override { return now; }
    // The amount doubles as the running flag: zero means not running, and StartQuickPoints with a
    // non-zero amount turns it on.
    bool QuickPointsRunning() override { return quickAmount != 0; }
    void StartQuickPoints(uint16_t, int32_t amount) override { quickAmount = amount; }
    void StartMapFireworks() override { calls.push_back("map fireworks"); }

    uint16_t entryId = 0;
    bool battle = false, battleAccepts = true, special = false;
    int fightKind = 0, zone = 0;
    int32_t warMap = 0, blood = 20000, inner = 0, innerMax = 0, learn = 0, quickAmount = 0;
    uint32_t tick = 100000;
    bool timersPresent = false;
    std::array<KindUsePillTimer, 3> timers{};
    double now = 0;
    std::map<uint16_t, KindItem> items;
    std::vector<std::string> calls;
    std::vector<ByteString> notes;
};

class ItemKindUseTest : public ::testing::Test {
protected:
    // Registers the item anew on each call, so one test can use the same id with different kinds.
    // The place (3, 7) is arbitrary, since EntryAt accepts any.
    void Use(uint16_t id, KindItem item) {
        world_.entryId = id;
        world_.items[id] = item;
        use_.UseItemByKind(3, 7);
    }
    // Must stay declared before use_, which is constructed from it. GoogleTest builds a new
    // fixture for each test, so timers and running effects do not carry over between tests.
    KindWorld world_;
    ItemKindUse use_{world_};
};

using KindCalls = std::vector<std::string>;

TEST_F(ItemKindUseTest, ThrownWeaponsActOnlyInBattle) {
    Use(16001, {6, 0, 0});
    EXPECT_TRUE(world_.calls.empty());
    Use(16002, {6, 1, 0});  // outside a battle only the tail can use it
    EXPECT_EQ(world_.calls, KindCalls{"use"});
    world_.calls.clear();
    world_.battle = true;
    world_.fightKind = 5;
    // Position 90 is refused as the safe zone; 89, set further down, lets the same weapon through,
    // which pins the boundary.
    world_.zone = 90;
    Use(16001, {6, 0, 0});
    EXPECT_EQ(world_.notes, std::vector<ByteString>{"安全区内无法使用暗器"});
    EXPECT_TRUE(world_.calls.empty());
    world_.zone = 89;
    // The id counts as well as the kind: at position 89 this one does nothing, while 16001 reaches
    // the battle.
    Use(16013, {6, 0, 0});
    EXPECT_TRUE(world_.calls.empty());
    Use(16001, {6, 0, 0});
    // No "delete" here although the battle accepted the use, unlike the medicine kinds in the next
    // test.
    EXPECT_EQ(world_.calls, (KindCalls{"battle use", "hide"}));
}

TEST_F(ItemKindUseTest, BattleMedicineDeletesTheEntryOnlyWhenTheBattleTookIt) {
    world_.battle = true;
    for (uint8_t kind : {18, 19, 20, 32}) {
        world_.calls.clear();
        world_.battleAccepts = false;
        Use(20001, {kind, 0, 0});
        EXPECT_EQ(world_.calls, (KindCalls{"battle use", "hide"})) << int(kind);
        world_.calls.clear();
        world_.battleAccepts = true;
        Use(20001, {kind, 0, 0});
        EXPECT_EQ(world_.calls, (KindCalls{"battle use", "delete", "hide"})) << int(kind);
    }
}

TEST_F(ItemKindUseTest, BattlePillTests) {
    world_.battle = true;
    struct Case {
        uint16_t id;
        int32_t blood, inner, innerMax;
        int fightKind;
        const char* note;  // null: used
    };
    // Rows sit on both sides of each limit. 28252 passes with 10000 blood and fails with 9999;
    // 28253 passes with 50 inner force of 100 and fails with 49. The other refusals depend on the
    // fight kind or on the id itself.
    const Case cases[] = {
        {28252, 10000, 0, 0, 0, nullptr},
        {28252, 9999, 0, 0, 0, "你的血量太低了, 先治疗一下吧!"},
        {28252, 10000, 0, 0, 6, "武林大会,无法食用此丹药"},
        {28252, 10000, 0, 0, 10, "门派比武,无法食用此丹药"},
        {28252, 10000, 0, 0, 19, "名门之战,无法食用此丹药"},
        {28253, 0, 50, 100, 0, nullptr},
        {28253, 0, 49, 100, 0, "你的内力太少了, 先补充一下吧!"},
        {28253, 0, 50, 100, 32, "模拟比武,无法食用此丹药"},
        {28190, 0, 0, 0, 0, "战斗中不能使用此物品"},
    };
    for (const Case& c : cases) {
        world_.calls.clear();
        world_.notes.clear();
        world_.blood = c.blood;
        world_.inner = c.inner;
        world_.innerMax = c.innerMax;
        world_.fightKind = c.fightKind;
        Use(c.id, {18, 0, 0});
        if (c.note) {
            EXPECT_EQ(world_.notes, std::vector<ByteString>{c.note}) << c.id << " " << c.fightKind;
            // Checks only that the battle was not asked, so a refusal may still record other
            // calls, such as hiding the inventory.
            EXPECT_EQ(std::count(world_.calls.begin(), world_.calls.end(), "battle use"), 0) << c.id;
        } else {
            EXPECT_TRUE(world_.notes.empty()) << c.id;
            EXPECT_EQ(world_.calls, (KindCalls{"battle use", "delete", "hide"})) << c.id;
        }
    }
    // A team sparring fight on the war maps refuses kinds 18-20, not 32.
    world_.fightKind = 12;
    // Fight kind 12 is set together with this map for the refusal; kind 19 is the one tried.
    world_.warMap = 9602;
    world_.notes.clear();
    Use(20002, {19, 0, 0});
    EXPECT_EQ(world_.notes, std::vector<ByteString>{"团体切磋模式不可使用"});
}

TEST_F(ItemKindUseTest, DoublingKindsAndOutOfBattleRefusals) {
    struct Case {
        uint16_t id;
        uint8_t doubling;
    };
    // 28195 and 28196 are neighbouring ids on either side of the change from doubling kind 3 to 4.
    for (const Case& c : {Case{28176, 1}, Case{48025, 2}, Case{28185, 3}, Case{28195, 3}, Case{28196, 4},
                          Case{28275, 4}}) {
        // Cleared for each case, because a doubling kind still set would refuse the next item.
        world_.SetDoublingKind(0);
        world_.calls.clear();
        Use(c.id, {21, 0, 0});
        EXPECT_EQ(world_.DoublingKind(), c.doubling) << c.id;
        EXPECT_EQ(world_.calls, KindCalls{"use"}) << c.id;
    }
    // Clears only the recorded lists. The doubling kind left by the loop's last case must survive
    // for the refusal below.
    world_.notes.clear();
    world_.calls.clear();
    Use(28185, {21, 0, 0});  // kind 4 still running
    EXPECT_EQ(world_.notes, std::vector<ByteString>{"药效尚未消除 无法使用此物品"});
    EXPECT_TRUE(world_.calls.empty());
    world_.notes.clear();
    Use(28252, {18, 0, 0});
    EXPECT_EQ(world_.notes, std::vector<ByteString>{"此物品只能在战斗中使用..."});
    world_.notes.clear();
    world_.learn = 999;
    Use(63555, {18, 0, 0});
    EXPECT_EQ(world_.notes, std::vector<ByteString>{"学点不够 至少要1000点"});
    // The minimum is inclusive: 999 points were refused and 1000 start the quick points.
    // StartQuickPoints stores what it is given, so the 2500 checked below is the amount the item
    // passed.
    world_.learn = 1000;
    Use(63555, {18, 0, 0});
    EXPECT_EQ(world_.quickAmount, 2500);
}

TEST_F(ItemKindUseTest, PillTimersStartOnceAndAbsentTimersAreSkipped) {
    // timersPresent is still false, so PillTimer returns null; the pill must then be used without
    // a start note.
    Use(28203, {22, 0, 0});
    EXPECT_EQ(world_.calls, KindCalls{"use"});
    EXPECT_TRUE(world_.notes.empty());
    world_.timersPresent = true;
    world_.now = 46000.5;
    world_.calls.clear();
    Use(28203, {22, 0, 0});
    EXPECT_TRUE(world_.timers[1].Active);
    EXPECT_EQ(world_.timers[1].Duration, 7200);
    // Exact comparison of doubles is sound here, as the start is the clock value itself and
    // 46000.5 has an exact binary form.
    EXPECT_EQ(world_.timers[1].Start, 46000.5);
    EXPECT_EQ(world_.notes, std::vector<ByteString>{"「练功丹」药效开始"});
    world_.calls.clear();
    // The clock has not moved, so the timer started above is still running and the pill must not
    // be used up.
    Use(28203, {22, 0, 0});
    EXPECT_TRUE(world_.calls.empty());
    // Looks at the last note because the start note is still in the list.
    EXPECT_EQ(world_.notes.back(), ByteString("「练功丹」药效时间未过，不能使用此物品"));
}

TEST_F(ItemKindUseTest, ReadingItemsActOncePer5000Ms) {
    world_.tick = 100000;
    Use(30001, {25, 0, 0});
    world_.tick = 105000;  // exactly 5,000 ms later
    Use(30001, {25, 0, 0});
    // The wait must exceed 5,000 ms, so the use at 105000 was ignored. It must not restart the
    // wait either: counted from there, this use would be only 1 ms later and there would be one
    // "read", not two.
    world_.tick = 105001;
    Use(30001, {25, 0, 0});
    EXPECT_EQ(world_.calls, (KindCalls{"read", "read"}));
}

TEST_F(ItemKindUseTest, TailByUseModeAndCards) {
    struct Case {
        KindItem item;
        KindCalls calls;
    };
    const Case cases[] = {
        // Every use asks for the machine: its opener makes one only while none is open, so a
        // ticket used after the machine was closed opens it again.
        {{0, 1, 3}, {"slot machine"}}, {{0, 1, 3}, {"slot machine"}},
        {{0, 1, 4}, {"exchange"}},     {{0, 1, 9}, {"use"}},
        {{0, 2, 9}, {}},               {{44, 0, 0}, {}},
    };
    // All rows share one world and one ItemKindUse, so the repeated slot machine row really is a
    // second use.
    for (const Case& c : cases) {
        world_.calls.clear();
        Use(40001, c.item);
        EXPECT_EQ(world_.calls, c.calls) << int(c.item.useMode) << " " << c.item.useParam;
    }
    world_.notes.clear();
    // With mode 1 and parameter 9 an item of kind 0 was simply used above; this card gets a note
    // instead.
    Use(54001, {44, 1, 9});
    EXPECT_EQ(world_.notes, std::vector<ByteString>{"Q宝专用物品，请在Q宝页面使用"});
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

TEST_F(ItemKindUseTest, SkyFireworksPassTheSpecialCheckAndStillBurst) {
    // The fake passes every item, so the different results below come from the ids, both items
    // being of kind 30.
    world_.special = true;
    Use(58424, {30, 0, 0});
    EXPECT_EQ(world_.calls, (KindCalls{"use", "fireworks", "hide"}));
    // Another item that passes the check is only used.
    world_.calls.clear();
    Use(58133, {30, 0, 0});
    EXPECT_EQ(world_.calls, KindCalls{"use"});
}

}  // namespace
}  // namespace qc::test
