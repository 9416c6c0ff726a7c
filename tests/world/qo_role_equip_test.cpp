// Equipping and unequipping by the own character's rules, and the server's answers (23
// shown, 24 state marks, 107 lost items) through the real message registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "engine/texts/code_tables.h"
#include "support/item_table_scope.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/own_role_service.h"
#include "world/qo_role.h"

namespace qc::equip_test {
namespace {

// Kind 1 goes to bag 1, kind 10 to bag 2.
constexpr uint16_t kSword = 11001, kOldSword = 11002, kGun = 14901, kHat = 12501, kBoots = 12502, kShirt = 12503;
constexpr uint16_t kBannedBlade = 11023, kContestBlade = 11128, kHoe = 11003;
// In row 4 of the contest-banned equipment table that start-up fills.
constexpr uint16_t kBannedRowItem = 24127;
constexpr int32_t kEquipOwnId = 7001;

// Low byte first, as the messages carry their 16-bit values: 11001 is 0x2AF9 and becomes F9 2A.
// The braces build a two-character string, so a zero byte is kept.
std::string EqWord(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// The low word comes first, so 7001 (0x1B59) becomes 59 1B 00 00.
std::string EqInt32(int32_t v) { return EqWord(static_cast<uint16_t>(v & 0xFFFF)) + EqWord(static_cast<uint16_t>(v >> 16)); }
// The length comes from the std::string, so zero bytes inside it count. A bare literal passed here
// ends at its first zero byte; a payload with a zero in it must be built with an explicit length
// or from EqWord.
ByteString EqBytes(const std::string& s) { return ByteString(s); }

// Keeps the notes in order and ignores their second argument. Tests compare the whole list, so a
// repeated or extra note fails as well as a missing one.
class EquipNotes final : public MessageLogService {
public:
    void AddNote(const ByteString& text, uint8_t) override { notes.push_back(text); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    bool NoteQueued(const ByteString&) override { return false; }
    std::vector<ByteString> notes;
};

// A battle whose kind a test chooses (-1: no battle record).
class EquipKindBattle final : public BattleService {
public:
    // Derived from kind so that the two answers cannot disagree. Kind 0 would count as a battle;
    // -1 does not.
    bool InBattle() override { return kind >= 0; }
    void CreateBattle() override {}
    void FreeBattle() override {}
    void LoadDisplayParts(const std::string&) override {}
    void FreeDisplayParts() override {}
    void OnActivated() override {}
    void AdvanceWithoutDrawing() override {}
    void DrawMenu() override {}
    int32_t RunningFightKind() override { return kind; }
    bool PuppetActive() override { return puppet; }
    // Only counts the calls, so a test can tell that a weapon change in battle asked for the
    // rebuild exactly once.
    void RebuildCommandArtLists() override { ++rebuilt; }
    int32_t kind = -1;
    bool puppet = false;
    int rebuilt = 0;
};

// Gives each test a fresh role, a small item table, a clock that stands still and a capture of
// what is sent. Tests call the role or the character service, then compare the drained messages,
// the slots and bags, and the notes.
class RoleEquipTest : public ::testing::Test {
protected:
    RoleEquipTest() {
        // Each tuple is item id, item kind and equip slot. The kind decides the bag an item lands
        // in, the slot the one place it may be worn: 6 for the weapons, 1, 3 and 5 for the
        // clothes.
        for (auto [id, kind, slot] : {std::tuple{kSword, 1, 6}, std::tuple{kOldSword, 1, 6}, std::tuple{kGun, 1, 6},
                                      std::tuple{kHat, 10, 1}, std::tuple{kBoots, 10, 5}, std::tuple{kShirt, 10, 3},
                                      std::tuple{kBannedBlade, 1, 6}, std::tuple{kContestBlade, 1, 6},
                                      std::tuple{kHoe, 1, 6}, std::tuple{kBannedRowItem, 1, 6}}) {
            ItemRd& rd = items_.Add(id, static_cast<uint8_t>(kind));
            rd.EquipSlot = static_cast<uint8_t>(slot);
        }
        context_.Context().messageLog.Set(&log_);
        context_.Context().battle.Set(&battle_);
        // No role is handed over here. Calls through this service reach role_ by way of the global
        // that roleScope_ sets.
        context_.Context().ownCharacter.Own(std::make_unique<RoleCharacterService>());
        role_.CharacterId = kEquipOwnId;
        role_.ItemTotal = 0;
        // Time moves only when a test moves it. The first Equip of a test runs at this tick
        // without Later() and has to pass the 500 ms gate.
        SetTickNow(100000);
        // As the program's start-up does before the main window exists.
        FillContestBannedEquipment();
    }
    // The tick override is global, so it must not outlast the test.
    ~RoleEquipTest() override { ClearTickNow(); }

    TRoleItem& At(int bag, int i) { return role_.Bag(bag).Places[static_cast<size_t>(i)]; }
    // Draining empties the capture, so each check sees just the messages since the previous one. A
    // bare Sent() call throws away those of a setup step.
    std::vector<ByteString> Sent() { return sent_.Drain(); }
    void Receive(uint8_t code, const std::string& payload) {
        context_.Context().Messages().Dispatch(context_.Context(), code, EqBytes(payload));
    }
    // Writes the slot directly, past Equip: nothing is sent, no gate applies and ItemTotal stays
    // as it was, since worn items are not part of that count.
    void Wear(int slot, uint16_t id, int16_t variant = 0, uint8_t durability = 50) {
        role_.EquipSlots[static_cast<size_t>(slot)] = TEquipSlot{static_cast<int16_t>(id), variant, durability, 0};
    }
    // The next equip attempt passes the 500 ms gate.
    void Later() { SetTickNow(TickNow() + 500); }

    // The order of these members matters. They are destroyed from the bottom up, so log_ and
    // battle_ outlive the context that holds pointers to them.
    test::ItemTableScope items_{29200};
    EquipNotes log_;
    EquipKindBattle battle_;
    test::TestClient context_;
    test::SentCapture sent_;
    Tqo_Role role_;
    // Must stay below role_, whose address it takes, so that it is gone before the role is.
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

TEST_F(RoleEquipTest, IntoAnOccupiedSlotTheOldItemTakesTheVeryBagPlace) {
    // The hat lies in bag 2 to show that ItemTotal spans both bags: it is 2 before the swap and 2
    // after, as one sword replaces the other.
    role_.AddItem(kHat, 0, 9, 0);
    role_.AddItem(kSword, 3, 90, 0);  // bag 1, place 0
    Wear(6, kOldSword, 1, 40);
    context_.Context().OwnCharacter().EquipFromBag(6, 1, 0);
    // The take-off first, then the equip: slot, item id, variant, durability.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{EqBytes("\x16\x06"), EqBytes(std::string("\x15\x06\xF9\x2A\x03\x00\x5A", 7))}));
    EXPECT_EQ(role_.EquipSlots[6].ItemId, kSword);
    // 18 marks an equip still waiting for message 23, which either settles it to 0 or sends the
    // item back.
    EXPECT_EQ(role_.EquipSlots[6].State, 18);
    EXPECT_EQ(At(1, 0).ItemId, kOldSword);
    EXPECT_EQ(At(1, 0).Variant, 1);
    EXPECT_EQ(At(1, 0).Durability, 40);
    // 2 marks a taken-off item waiting for message 24 with its slot number; until then the entry
    // is not free.
    EXPECT_EQ(At(1, 0).State, 2);
    EXPECT_EQ(role_.Bag(1).Count, 1);
    EXPECT_EQ(role_.ItemTotal, 2);
    EXPECT_TRUE(log_.notes.empty());
}

TEST_F(RoleEquipTest, IntoAnEmptySlotThePlaceEmptiesAndTheCountsFall) {
    role_.AddItem(kHat, 0, 9, 0);
    role_.AddItem(kSword, 0, 90, 0);
    role_.Equip(6, 1, 0);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(At(1, 0).ItemId, 0);
    EXPECT_EQ(At(1, 0).State, 0);
    EXPECT_EQ(role_.Bag(1).Count, 0);
    EXPECT_EQ(role_.ItemTotal, 1);

    // A second try within 500 ms is silent: the hat stays in bag 2.
    SetTickNow(TickNow() + 499);
    role_.Equip(1, 2, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(At(2, 0).ItemId, kHat);
    // The ticks are 100000, 100499 and now 100999. That is exactly 500 after the refused try, so
    // the hat goes on whether or not a refusal restarts the wait.
    Later();
    role_.Equip(1, 2, 0);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(role_.EquipSlots[1].ItemId, kHat);
}

TEST_F(RoleEquipTest, RefusalsChangeNothingAndNoteOnlyWhereTheRuleSays) {
    struct Case {
        const char* name;
        uint16_t item;
        int16_t variant;
        uint8_t state;
        int slot;
        int32_t fightKind;
        uint16_t sect;
        const char* note;  // null: silent
    };
    // The state column is the bag entry's mark, 0 being free. Fight kinds 6 and 18 both give the
    // tournament note, 10 the sect contest one. Sect 19 is refused an ordinary sword there but may
    // use a contest weapon.
    const Case cases[] = {
        // The unloaded gun is refused before every other check, even a busy entry's.
        {"unloaded gun", kGun, 0x0003, 4, 6, -1, 0, "这把枪尚未装填子弹 无法装备"},
        {"busy entry", kSword, 0, 4, 6, -1, 0, nullptr},
        {"wrong slot", kSword, 0, 0, 1, -1, 0, nullptr},
        {"tournament", kBannedBlade, 0, 0, 6, 6, 0, "武林大会中无法使用此装备"},
        {"sect contest ban", kBannedBlade, 0, 0, 6, 10, 0, "门派竞技中无法使用此装备"},
        {"banned-equipment row at the tournament", kBannedRowItem, 0, 0, 6, 18, 0, "武林大会中无法使用此装备"},
        {"banned-equipment row in a sect contest", kBannedRowItem, 0, 0, 6, 10, 0, "门派竞技中无法使用此装备"},
        {"restricted sect", kSword, 0, 0, 6, 10, 19, "门派竞技中无法使用此装备"},
        {"contest weapon of a restricted sect", kContestBlade, 0, 0, 6, 10, 19, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        role_.ClearBags();
        role_.ItemTotal = 0;
        log_.notes.clear();
        battle_.kind = c.fightKind;
        role_.SetFactionId(c.sect);
        role_.AddItem(c.item, c.variant, 50, c.state);
        // Without this step a silent row could pass because of the 500 ms gate instead of the rule
        // it names.
        Later();
        role_.Equip(c.slot, 1, 0);
        // A null note alone does not mean success, as the busy entry and the wrong slot are
        // refused silently. Just the last row passes.
        const bool passes = c.note == nullptr && c.state == 0 && c.slot == 6;
        EXPECT_EQ(Sent().size(), passes ? 1u : 0u);
        if (passes) continue;
        EXPECT_EQ(At(1, 0).ItemId, c.item);
        EXPECT_EQ(role_.EquipSlots[static_cast<size_t>(c.slot)].ItemId, 0);
        if (c.note) EXPECT_EQ(log_.notes, std::vector<ByteString>{ByteString(c.note)});
        else EXPECT_TRUE(log_.notes.empty());
    }
    // A loaded gun (load bits set) goes on.
    role_.ClearBags();
    // 0x0004 counts as loaded while 0x0003 in the first row does not, so the two lowest bits say
    // nothing about the load.
    role_.AddItem(kGun, 0x0004, 50, 0);
    // The role still belongs to sect 19 from the last row; outside a battle that must not stop the
    // gun.
    battle_.kind = -1;
    Later();
    role_.Equip(6, 1, 0);
    EXPECT_EQ(role_.EquipSlots[6].ItemId, kGun);
}

TEST_F(RoleEquipTest, ALockedSlotTakesNoSecondItem) {
    role_.AddItem(kSword, 0, 90, 0);
    role_.AddItem(kOldSword, 0, 90, 0);
    role_.Equip(6, 1, 0);
    Sent();
    // With the time gate passed, the refusal below can come only from the slot, still at state 18.
    Later();
    role_.Equip(6, 1, 1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(role_.EquipSlots[6].ItemId, kSword);
    EXPECT_EQ(At(1, 1).ItemId, kOldSword);
}

TEST_F(RoleEquipTest, TheServersAnswersSettleTheSlot) {
    // Variant 3 and durability 90 come back in the answer as 03 00 and 5A. Its payload is
    // character id, slot, item id, variant and durability, ten bytes in all.
    role_.AddItem(kSword, 3, 90, 0);
    role_.Equip(6, 1, 0);
    Sent();
    // 23 with the same item: worn.
    Receive(23, EqInt32(kEquipOwnId) + "\x06" + EqWord(kSword) + EqWord(3) + "\x5A");
    EXPECT_EQ(role_.EquipSlots[6].State, 0);

    // Slot 255: the refused item goes back to its bag, free.
    role_.AddItem(kHat, 2, 9, 0);
    Later();
    role_.Equip(1, 2, 0);
    Sent();
    ASSERT_EQ(role_.EquipSlots[1].State, 18);
    // 255 is no real slot, so the answer does not say where the hat sits. Slot 1 is the one still
    // pending; the settled sword in slot 6 must stay.
    Receive(23, EqInt32(kEquipOwnId) + "\xFF" + EqWord(kHat) + EqWord(2) + "\x09");
    EXPECT_EQ(role_.EquipSlots[1].ItemId, 0);
    EXPECT_EQ(At(2, 0).ItemId, kHat);
    EXPECT_EQ(At(2, 0).State, 0);
    // The hat alone is counted, because the sword is worn.
    EXPECT_EQ(role_.ItemTotal, 1);

    // Another character's 23 leaves the own slots alone.
    Receive(23, EqInt32(kEquipOwnId + 1) + "\x06" + EqWord(kOldSword) + EqWord(0) + "\x01");
    EXPECT_EQ(role_.EquipSlots[6].ItemId, kSword);

    // A sect-contest weapon put on by the server leaves its bag.
    role_.AddItem(kContestBlade, 0, 80, 0);
    // No Equip call came before this: the server's word replaces the worn sword, and the bag copy
    // must go or the blade would exist twice.
    Receive(23, EqInt32(kEquipOwnId) + "\x06" + EqWord(kContestBlade) + EqWord(0) + "\x50");
    EXPECT_EQ(role_.EquipSlots[6].ItemId, kContestBlade);
    EXPECT_EQ(role_.CountItem(kContestBlade), 0) << "no bag holds it any more";
}

TEST_F(RoleEquipTest, TakingOffWaitsInTheBagUntilTheMarkFreesIt) {
    Wear(6, kSword, 3, 90);
    context_.Context().OwnCharacter().Unequip(6);
    EXPECT_EQ(Sent(), std::vector<ByteString>{EqBytes("\x16\x06")});
    EXPECT_EQ(role_.EquipSlots[6].ItemId, 0);
    ASSERT_EQ(At(1, 0).ItemId, kSword);
    EXPECT_EQ(At(1, 0).State, 2);
    // The mark 6 is the slot number the item came from, and it frees the waiting bag entry.
    Receive(24, EqInt32(kEquipOwnId) + "\x06");
    EXPECT_EQ(At(1, 0).State, 0);
    // An empty slot sends nothing.
    role_.Unequip(6);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(RoleEquipTest, AFullCarrySendsNoTakeOffAndKeepsTheItem) {
    Wear(6, kSword, 3, 90);
    // Only the counter is raised; the bags themselves are empty. The refusal therefore comes from
    // ItemTotal, not from a missing free place.
    role_.ItemTotal = 515;
    role_.Unequip(6);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(role_.EquipSlots[6].ItemId, kSword);
}

TEST_F(RoleEquipTest, SectContestTakeOffAndPuppetRules) {
    role_.SetFactionId(19);
    battle_.kind = 10;
    Wear(6, kSword);
    Wear(1, kHat);
    role_.Unequip(1);
    EXPECT_EQ(log_.notes, std::vector<ByteString>{ByteString("门派竞技中无法卸下此装备")});
    EXPECT_EQ(role_.EquipSlots[1].ItemId, kHat);
    // In the same contest the weapon slot may still be emptied, unlike the hat's slot.
    role_.Unequip(6);
    EXPECT_EQ(Sent(), std::vector<ByteString>{EqBytes("\x16\x06")});
    EXPECT_EQ(battle_.rebuilt, 1) << "the weapon changed during a battle";

    // Leaving kind 10 takes the sect contest rule out of play, so the note below must come from
    // the puppet.
    battle_.kind = 3;
    battle_.puppet = true;
    log_.notes.clear();
    role_.Unequip(1);
    EXPECT_EQ(log_.notes, std::vector<ByteString>{ByteString("绝学泥偶效用仍在,不得使用此指令")});
    EXPECT_TRUE(Sent().empty());
}

// Here message 24 itself moves worn items into the bags, in contrast to its use as the answer to a
// take-off.
TEST_F(RoleEquipTest, StateMarksReturnEquipmentToTheBags) {
    struct Case {
        uint8_t mark;
        std::vector<int> emptied;  // slots emptied into the bags
    };
    const Case cases[] = {
        {10, {1, 3}},  // every slot but 5 and 6
        {13, {6}},
        {21, {1}},
        {26, {6}},
        {25, {5}},
        {15, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mark));
        role_.ClearBags();
        role_.ItemTotal = 0;
        Wear(1, kHat);
        Wear(3, kShirt);
        Wear(5, kBoots);
        Wear(6, kSword);
        // Adding a char appends the mark as one raw byte; an uncast uint8_t would be less plain to
        // read here.
        Receive(24, EqInt32(kEquipOwnId) + static_cast<char>(c.mark));
        for (int slot : {1, 3, 5, 6}) {
            const bool out = std::find(c.emptied.begin(), c.emptied.end(), slot) != c.emptied.end();
            EXPECT_EQ(role_.EquipSlots[static_cast<size_t>(slot)].ItemId == 0, out) << slot;
        }
        // Each emptied slot adds one carried item: mark 10 gives 2, mark 15 gives 0.
        EXPECT_EQ(role_.ItemTotal, static_cast<int32_t>(c.emptied.size()));
        // The server started these moves, so the entries are free at once instead of waiting at
        // state 2.
        for (int b : {1, 2})
            for (int32_t i = 0; i < role_.Bag(b).Length; ++i) EXPECT_EQ(At(b, i).State, 0);
    }
    // Checked once after the loop, this covers all the marks: none may make the client send a
    // take-off.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(RoleEquipTest, AWornItemTheServerTookComesOffWithoutABagEntry) {
    Wear(6, kSword, 3, 90);
    // 107: item id, variant, item byte, count.
    Receive(107, EqWord(kSword) + EqWord(3) + "\x5A\x01");
    // The take-off is still sent although the item is gone, but no bag entry is made for it.
    EXPECT_EQ(Sent(), std::vector<ByteString>{EqBytes("\x16\x06")});
    EXPECT_EQ(role_.EquipSlots[6].ItemId, 0);
    EXPECT_EQ(role_.ItemTotal, 0);
    EXPECT_EQ(role_.CountItem(kSword), 0);
}

TEST_F(RoleEquipTest, TournamentAndSectContestLists) {
    // The ids sit on both sides of the range ends, such as 24129 and 24130, or 33776 in the gap
    // before 33778.
    struct Case {
        uint16_t id;
        bool tournament, contestWeapon;
    };
    // The contest-banned equipment rows 1 to 16: 24060-24070, 24108-24129 (24127 the third
    // id of row 4), and the conference's own pairs 33746-33775, 33778 and 33779; nothing
    // else of the neighbourhood.
    for (const Case& c : {Case{12020, true, false}, Case{12847, true, false}, Case{24060, true, false},
                          Case{24127, true, false}, Case{24129, true, false}, Case{24071, false, false},
                          Case{24130, false, false}, Case{33746, true, false}, Case{33778, true, false},
                          Case{33776, false, false}, Case{33780, false, false},
                          Case{58406, true, false}, Case{11128, false, true}, Case{27123, false, true},
                          Case{11001, false, false}}) {
        EXPECT_EQ(Tqo_Role::IsTournamentBannedItem(c.id), c.tournament) << c.id;
        EXPECT_EQ(Tqo_Role::IsSectContestWeapon(c.id), c.contestWeapon) << c.id;
    }
    role_.SetFactionId(23);
    // battle_.kind is still -1, so the answer rests on sect and item alone; the caller has to
    // check the fight kind. Sect 23 is restricted, sect 11 is not.
    EXPECT_TRUE(role_.IsBannedInSectContest(11001));
    EXPECT_FALSE(role_.IsBannedInSectContest(27123));
    role_.SetFactionId(11);
    EXPECT_FALSE(role_.IsBannedInSectContest(11001));
}

}  // namespace
}  // namespace qc::equip_test
