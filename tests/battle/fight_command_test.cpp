// The local fighter's commands: the command check's refusals and their notes as a table,
// Ctrl + letter through the battle keys' installed rules to the message that goes out
// (or the note and nothing), the gates that keep a hot key from running, the action
// gauge's filling, and the opening of the command entry.
#include <gtest/gtest.h>

#include "battle/war/war_state.h"

#include <functional>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "battle/battle_fixture.h"
#include "battle/input/fight_input.h"
#include "battle/input/fight_input_rules.h"
#include "battle/move/fight_sender.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/command_bar.h"
#include "battle/rules/fight_command.h"
#include "battle/rules/weapon_rules.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "kungfu/vy_kfmanager.h"
#include "ui/qo_cursor.h"
#include "platform/vk.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "world/role_companions.h"

namespace qc::test {
namespace {

class FightCommandTest : public BattleFixture {
protected:
    FightCommandTest() {
        client_.Context().messageLog.Set(&notes_);
        InstallFightInputRules();
        role_.Jing = role_.JingMax = 100;
        role_.Shen = role_.ShenMax = 100;
        role_.Neili = role_.NeiliMax = 100;
    }
    ~FightCommandTest() override {
        client_.Context().messageLog.Set(nullptr);
        ClearTickNow();
    }
    // A battle in which the local fighter stands ready on cell (row 5, column 6) with the
    // command entry open.
    TJq_Fight& Ready(uint8_t kind = 1) {
        jq_.LeaveFightMode();
        TJq_Fight& f = Enter(kind, 100);
        Human& own = f.S1(0);
        own.Present = 1;
        own.FighterId = own.CharId = kOwnId;
        own.Gauge = 43;
        own.CellY = 5;
        own.CellX = 6;
        f.GridSize = 20;
        f.Command.CommandEntryState = 1;
        return f;
    }
    void CtrlKey(uint16_t key) {
        uint16_t ctrl = platform::VK_CONTROL;
        FightKeyDown(jq_, ctrl, false);
        FightKeyDown(jq_, key, false);
        FightKeyUp(jq_, ctrl);
    }
    std::vector<std::string> Sent() { return sent_.Drain(); }

    SentCapture sent_;
    ScopedGlobal<FightInputRules*> rules_{InputRules(), InputRules()};
    NoteRecorder notes_;
};

TEST_F(FightCommandTest, CheckRefusesWithTheNoteOfTheFirstRuleThatApplies) {
    struct Case {
        const char* what;
        uint8_t kind, command;
        std::function<void(TJq_Fight&)> set;
        bool accepted;
        ByteString note;  // empty: no note
    };
    const std::vector<Case> cases = {
        {"spectator, even in kind 19", 19, 7, [](TJq_Fight& f) { f.ViewMode = 6; }, false, "观战中无法使用"},
        {"kind 19 passes a paralysed attack", 19, 2, [](TJq_Fight& f) { f.S1(0).Status[3] = 1; }, true, ""},
        {"paralysed attack", 1, 2, [](TJq_Fight& f) { f.S1(0).Status[3] = 1; }, false, "麻痹状态下无法使用"},
        {"paralysed move", 1, 1, [](TJq_Fight& f) { f.S1(0).Status[3] = 1; }, true, ""},
        {"bleeding rest", 1, 9, [](TJq_Fight& f) { f.S1(0).Status[8] = 3; }, false, "流血状态无法使用"},
        {"sealed then fractured: the later text", 1, 2,
         [](TJq_Fight& f) { f.S1(0).Status[6] = 1, f.S1(0).Status[23] = 151; }, false, "骨折状态无法使用"},
        {"fracture of 150 is none", 1, 2, [](TJq_Fight& f) { f.S1(0).Status[23] = 150; }, true, ""},
        {"empty art list", 1, 3, [](TJq_Fight&) {}, false, "尚未勾选武功或手上武器不符"},
        {"empty list in a sect contest", 10, 17, [](TJq_Fight&) {}, false, "尚未学会或未勾选内功,门派比武须用限用武功"},
        {"empty formation list in a sect contest", 10, 16, [](TJq_Fight&) {}, false, "尚未学会或未勾选阵法"},
        {"role of type 6 in kind 11", 11, 3, [](TJq_Fight& f) { f.S1(0).CostumeIndex = 34; }, false,
         "只有攻击型,防御型角色可以使用"},
        {"ultimate art in kind 13", 13, 27, [](TJq_Fight& f) { f.S1(0).CostumeIndex = 1; }, false, "无法使用绝学"},
        {"clay doll", 1, 6, [](TJq_Fight& f) { f.ClayDollItem = 5; }, false, "绝学泥偶效用仍在,不得使用此指令"},
        {"sect effect running", 1, 31, [](TJq_Fight& f) { f.SectEffectRunning[1] = 1; }, false, "功效尚未结束无法使用"},
        {"automatic in kind 5", 5, 11, [](TJq_Fight&) {}, false, "无法于总坛内使用自动功能"},
        {"kind 23 hidden weapon, no note", 23, 4, [](TJq_Fight&) {}, false, ""},
        {"decided battle", 1, 7, [](TJq_Fight& f) { f.Limits[0][16] = 1, f.Result = 5, f.S1(0).Life = 1; }, false,
         "胜败已定,无法使用此功能"},
        {"defend", 1, 7, [](TJq_Fight&) {}, true, ""},
        {"no mercenary carried", 1, 21, [](TJq_Fight&) { OwnCompanions() = RoleCompanions{}; }, false, "你没有携带佣兵"},
        {"the active mercenary carried", 1, 21,
         [](TJq_Fight&) {
             OwnCompanions().ActiveMercenary = 1;
             OwnCompanions().Mercenaries[1].Id = 43001;
         },
         true, ""},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ready(c.kind);
        c.set(f);
        f.Command.PendingCommand = c.command;
        notes_.notes.clear();
        EXPECT_EQ(CheckFightCommand(f), c.accepted) << c.what;
        EXPECT_EQ(notes_.notes, c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note}) << c.what;
    }
    OwnCompanions() = RoleCompanions{};
}

// In the hero and master kinds a role outside the kind's table (none given yet, or above
// it) has no role rule: commands 3, 4 and 6 go on to the inner-force rule. (A range error
// here would end the battle's set-up, which may run the art command while it rebuilds the
// art lists.)
TEST_F(FightCommandTest, ARoleOutsideItsKindsTableHasNoRoleRule) {
    struct Case {
        uint8_t kind, role, command;
        int32_t inner;
        bool accepted;
        ByteString note;
    };
    const std::vector<Case> cases = {
        {11, 0, 3, 0, false, "内力不足,无法使用"},
        {11, 37, 4, 0, false, "内力不足,无法使用"},
        {13, 24, 6, 5, false, "内力不足,无法使用"},
        {13, 0, 7, 0, true, ""},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ready(c.kind);
        f.S1(0).CostumeIndex = c.role;
        f.S1(0).InnerForce = c.inner;
        f.Command.PendingCommand = c.command;
        notes_.notes.clear();
        EXPECT_EQ(CheckFightCommand(f), c.accepted) << int{c.kind} << " " << int{c.role};
        EXPECT_EQ(notes_.notes, c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note});
    }
}

// The ultimate art is refused by the supreme-art cost of the chosen entry of its list:
// its level, the local fighter's inner force and the own evil aura; an own character
// without an ultimate art drops the text.
TEST_F(FightCommandTest, TheUltimateArtIsRefusedByTheCostOfItsChosenEntry) {
    role_.MartialArts[0].ArtId = 5500;
    role_.MartialArts[0].Level = 151;
    const auto check = [&](int16_t level, int32_t inner, int32_t aura) {
        role_.Attr55 = aura;
        TJq_Fight& f = Ready(1);
        f.Side1Count = 1;
        f.S1(0).InnerForce = inner;
        TableStructure& b = f.Button(27);
        b.EntryCount = 1;
        b.Arts[1] = WugonRd{"x", 5500, level};
        f.Command.PendingCommand = 27;
        notes_.notes.clear();
        return CheckFightCommand(f);
    };
    // Level 151 needs 201 inner force and 2,080 evil aura, 150 the base 200 and 2,000.
    struct Case {
        int16_t level;
        int32_t inner;
        int32_t aura;
        bool accepted;
        ByteString note;
    };
    const std::vector<Case> cases = {
        {151, 201, 2080, true, ""},
        {151, 200, 2080, false, "内力不足"},
        {151, 0, 2079, false, "煞气不足"},
        {150, 200, 2000, true, ""},  // 1-150 count as 150: the base cost
        {0, 201, 2080, false, "等级不符"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check(c.level, c.inner, c.aura), c.accepted) << c.level << " " << c.inner << " " << c.aura;
        EXPECT_EQ(notes_.notes, c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note});
    }
    role_.MartialArts[0] = TMartialArt{};
    EXPECT_TRUE(check(0, 0, 0)) << "no ultimate art: the text is dropped";
}

// The ultimate-art button (27) of a fighter holding art 5500 at level 150: its list of two
// entries, `first` and `second` (one learned at its base cost, the other not: "等级不符").
class UltimateArtListTest : public FightCommandTest {
protected:
    UltimateArtListTest() {
        KFAtrRecord atr;
        atr.ArtId = 5500;
        catalogue_.Attributes = {atr};
        role_.MartialArts[0].ArtId = 5500;
        role_.MartialArts[0].Level = 150;
        role_.Attr55 = 2000;
    }
    ~UltimateArtListTest() override { role_.MartialArts[0] = TMartialArt{}; }
    // Ctrl+F with the command menu on its first level; the list is open after it.
    TJq_Fight& Open(const WugonRd& first, const WugonRd& second) {
        TJq_Fight& f = Ready(1);
        f.Side1Count = 1;
        f.S1(0).InnerForce = 200;
        TableStructure& b = f.Button(27);
        b.Present = 1;
        b.X = b.Y = 100;
        b.EntryCount = 2;
        b.Arts[1] = first;
        b.Arts[2] = second;
        f.Command.MenuLevel = 1;
        notes_.notes.clear();
        CtrlKey('F');
        EXPECT_EQ(f.Command.MenuLevel, 2) << "the list is open";
        return f;
    }
    void Press(int row) {
        const int y = 100 + 20 * (row - 1) + 25;
        FightMouseMove(jq_, 150, y);
        FightMouseDown(jq_, 150, y, 0);
    }
    const WugonRd unlearned_{"x", 5501, 0};  // not learned: "等级不符"
    const WugonRd affordable_{"y", 5500, 150};  // the base cost, which the fighter can pay

private:
    TVy_KFManager catalogue_;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal_{KFManager(), &catalogue_};
};

// With two ultimate arts on its list, the row the player presses is the entry whose cost
// the check weighs, not the list's last one.
TEST_F(UltimateArtListTest, TheUltimateArtListWeighsTheCostOfThePressedRow) {
    TJq_Fight& first = Open(unlearned_, affordable_);
    notes_.notes.clear();
    Press(1);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"等级不符"});
    EXPECT_EQ(first.Command.PendingCommand, 0) << "refused";

    TJq_Fight& second = Open(unlearned_, affordable_);
    notes_.notes.clear();
    Press(2);
    EXPECT_TRUE(notes_.notes.empty());
    EXPECT_EQ(second.S1(0).ArtId / 100, 5500) << "the pressed row's art is prepared";
    EXPECT_EQ(second.Command.PendingCommand, 27);
    EXPECT_EQ(second.ListRowChecked, 0) << "later checks weigh the button's own entry again";
}

// With two ultimate arts on its list and the last one out of reach, the key still opens the
// list without a note: no row is chosen yet, so no entry's cost is weighed. The affordable
// row is then taken, the other refused.
TEST_F(UltimateArtListTest, TheUltimateArtListOpensWhenOnlyItsLastEntryIsOutOfReach) {
    TJq_Fight& first = Open(affordable_, unlearned_);
    EXPECT_TRUE(notes_.notes.empty());
    Press(1);
    EXPECT_TRUE(notes_.notes.empty());
    EXPECT_EQ(first.S1(0).ArtId / 100, 5500);
    EXPECT_EQ(first.Command.PendingCommand, 27);

    TJq_Fight& second = Open(affordable_, unlearned_);
    EXPECT_TRUE(notes_.notes.empty());
    Press(2);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"等级不符"});
    EXPECT_EQ(second.Command.PendingCommand, 0) << "refused";
}

// The own avatar's map, for the field presses of particular battle maps.
struct FcTestAvatar : RoleAvatarLink {
    int32_t map = 0;
    int32_t MapId() override { return map; }
};

// The weapon rules by the weapon type of the item record (byte 133): the command kind,
// the art of an ordinary attack and the skills window's hot-key index.
TEST_F(FightCommandTest, WeaponRulesFollowTheWeaponTypeOfTheItemRecord) {
    struct Case {
        uint16_t item;
        uint8_t type;  // the record's weapon type (no record for type 255)
        int kind, normalArt, hotkey;
    };
    const std::vector<Case> cases = {
        {12001, 1, 11, 800101, 0}, {12002, 2, 12, 800301, 2}, {12003, 3, 13, 800501, 4},
        {12004, 4, 14, 800201, 1}, {12005, 5, 15, 800401, 3}, {12006, 6, 0, 801201, 11},
        {12007, 255, 0, 801201, 11}, {15903, 1, 11, 800101, 1},  // an attribute weapon has its own index
        {102, 255, 0, 801201, 11},  // ids 101..105 are read as id 0
    };
    const ItemRd saved = ItemTable()[1];
    for (const Case& c : cases) {
        const uint16_t savedIndex = ItemIdIndex()[c.item];
        ItemTable()[1].Kind = c.type;
        ItemIdIndex()[c.item] = c.type == 255 ? 0 : 1;
        EXPECT_EQ(WeaponCommandKind(c.item), c.kind) << c.item;
        EXPECT_EQ(NormalAttackArt(false, c.item), c.normalArt) << c.item;
        EXPECT_EQ(WeaponHotkeyIndex(c.item), c.hotkey) << c.item;
        ItemIdIndex()[c.item] = savedIndex;
    }
    ItemTable()[1] = saved;
    // By a category number: n + 10, 0 staying 0.
    EXPECT_EQ(NormalAttackArt(true, 0), 801201);
    EXPECT_EQ(NormalAttackArt(true, 3), 800501);
    EXPECT_EQ(NormalAttackArt(true, 6), 800701);
    EXPECT_EQ(NormalAttackArt(true, 7), 801201);
}

// Ctrl + A prepares the ordinary attack of the weapon in hand and marks its reach; a
// press on an attack-marked cell launches it there: the fighter acts, its turn ends, it
// turns toward the cell, and the art attack (215) goes out once.
TEST_F(FightCommandTest, CtrlAPreparesTheWeaponsAttackAndAPressOnAnAttackCellLaunchesIt) {
    ScopedGlobal<ArtAttackTimes> times{ArtTimes(), ArtAttackTimes{}};
    const ItemRd saved = ItemTable()[1];
    const uint16_t savedIndex = ItemIdIndex()[12002];
    ItemTable()[1].Kind = 2;
    ItemIdIndex()[12002] = 1;
    role_.EquipSlots[6].ItemId = 12002;
    TJq_Fight& f = Ready();
    Human& own = f.S1(0);
    own.Facing = 0;
    CtrlKey('A');
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(own.ArtId, 800301);
    EXPECT_EQ(own.AttackRange, 2);
    EXPECT_EQ(f.Command.PendingCommand, 2);
    EXPECT_EQ(f.Command.CommandEntryState, 0);

    // A press on a cell without a mark does nothing; on the marked cell the art goes out.
    f.MouseHeld = 1, f.ClickButton = 0;
    f.SelectedCellY = 9, f.SelectedCellX = 9;
    ActOnSelectedCell(f);
    EXPECT_TRUE(Sent().empty());
    f.Cell(7, 6).AttackMark = 1;
    f.SelectedCellY = 6, f.SelectedCellX = 7;
    ActOnSelectedCell(f);
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    const std::string& m = sent[0];
    ASSERT_EQ(m.size(), 29u);
    EXPECT_EQ(static_cast<uint8_t>(m[0]), 215);
    EXPECT_EQ(m.substr(1, 4), std::string("\xE1\x10\x00\x00", 4));  // own id 4321
    EXPECT_EQ(m.substr(5, 6), std::string("\x02\x02\x2D\x36\x0C\x00", 6));  // action 2, phase 2, art 800301
    EXPECT_EQ(static_cast<uint8_t>(m[12]), 6);  // the target cell: row, column
    EXPECT_EQ(static_cast<uint8_t>(m[13]), 7);
    EXPECT_EQ(static_cast<uint8_t>(m[16]), own.Facing);
    EXPECT_EQ(own.ActionState, 2);
    EXPECT_EQ(own.AimY, 6);
    EXPECT_EQ(own.AimX, 7);
    EXPECT_EQ(own.Gauge, 0);
    EXPECT_EQ(f.Command.PendingCommand, 0);
    // Acting, the fighter launches nothing more.
    ActOnSelectedCell(f);
    EXPECT_TRUE(Sent().empty());
    role_.EquipSlots[6].ItemId = 0;
    ItemTable()[1] = saved;
    ItemIdIndex()[12002] = savedIndex;
}

// The presses of particular battle maps: the combo switch lines of kind 26 send the combo
// toggle (49/152) and the rows beside them do nothing; the walls of the kind-19 maps take
// no press; any other cell is acted on (here: a walk to a move-marked cell, 211).
TEST_F(FightCommandTest, FieldPressesOfParticularBattleMaps) {
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t map;
        uint8_t row, column;
        int code;  // -1: nothing
    };
    const std::vector<Case> cases = {
        {"combo line", 26, 17334, 81, 40, 49},
        {"beside the combo line", 26, 17334, 80, 40, -1},
        {"combo line of 17336", 26, 17336, 20, 69, 49},
        {"beside it", 26, 17336, 21, 37, -1},
        {"another cell of 17334", 26, 17334, 60, 40, 211},
        {"the line on another map", 26, 17335, 81, 40, 211},
        {"wall of 17128", 19, 17128, 27, 60, -1},
        {"ordinary kind", 1, 17334, 81, 40, 211},
    };
    FcTestAvatar avatar;
    role_.SetAvatarLink(&avatar);
    for (const Case& c : cases) {
        avatar.map = c.map;
        TJq_Fight& f = Ready(c.kind);
        f.GridSize = 100;
        f.Cell(c.column, c.row).MoveMark = 1;
        f.MouseHeld = 1, f.ClickButton = 0;
        f.SelectedCellY = c.row, f.SelectedCellX = c.column;
        ActOnSelectedCell(f);
        const std::vector<std::string> sent = Sent();
        if (c.code < 0) {
            EXPECT_TRUE(sent.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), c.code) << c.what;
        if (c.code == 49) {
            EXPECT_EQ(sent[0], std::string("\x31\x98", 2)) << c.what;
        }
    }
    role_.SetAvatarLink(nullptr);
}

// F11 while watching sends the pending message 33 with its check value at once; later
// keys send it again only once more than 5,000 ms of the battle timer have passed.
TEST_F(FightCommandTest, F11WhileWatchingSendsThePendingMessage) {
    SetTickNow(100000);
    TJq_Fight& f = Ready();
    f.RandomOffset = 70000;
    uint16_t f11 = platform::VK_F1 + 10;
    FightKeyDown(jq_, f11, false);
    EXPECT_TRUE(Sent().empty());  // not watching
    f.ViewMode = 6;
    FightKeyDown(jq_, f11, false);
    const int check = (70000 + kOwnId + 33) % 65536;
    const std::string want = {33, static_cast<char>(check & 0xFF), static_cast<char>(check >> 8)};
    EXPECT_EQ(Sent(), std::vector<std::string>{want});
    uint16_t q = 'Q';
    SetTickNow(105000);
    FightKeyDown(jq_, q, false);
    EXPECT_TRUE(Sent().empty());
    SetTickNow(105001);
    FightKeyDown(jq_, q, false);
    EXPECT_EQ(Sent(), std::vector<std::string>{want});
}

// Ctrl + letter runs the command: what goes out (its code, and for the commands acted
// in place the choice byte after the fighter id), the note, and whether the turn ended.
TEST_F(FightCommandTest, HotKeyCommandsSendTheirMessageOrSayWhyNot) {
    struct Case {
        const char* what;
        uint16_t key;
        std::function<void(TJq_Fight&)> set;
        int code;        // -1: nothing sent
        int condition;   // the choice byte of 222
        ByteString note;
        bool turnEnded;
        int pending = 0;  // the refusals of rest keep the command chosen
    };
    const std::vector<Case> cases = {
        {"defend", 'G', [](TJq_Fight&) {}, 222, 7, "", true},
        {"rest", 'R', [](TJq_Fight&) {}, 222, 9, "", true},
        {"rest, tired", 'R', [this](TJq_Fight&) { role_.Shen = 19; }, -1, 0, "精或神不足无法休息", false, 9},
        {"rest, no spirit maximum", 'R', [this](TJq_Fight&) { role_.ShenMax = 0; }, -1, 0, "精或神不足无法休息", false, 9},
        {"escape from an exit cell", 'E', [](TJq_Fight& f) { f.Flags(6, 5).ExitCell = 1; }, 249, 0, "", true},
        {"escape elsewhere", 'E', [](TJq_Fight&) {}, -1, 0, "此处非逃离点", true},
        {"escape anywhere with item 26029 worn", 'E', [this](TJq_Fight&) { role_.EquipSlots[4].ItemId = 26029; }, 249, 0, "", true},
        {"special attack without arts", 'S', [](TJq_Fight&) {}, -1, 0, "尚未勾选武功或手上武器不符", false},
    };
    for (const Case& c : cases) {
        role_.Shen = role_.ShenMax = 100;
        role_.EquipSlots[4] = TEquipSlot{};
        TJq_Fight& f = Ready();
        c.set(f);
        notes_.notes.clear();
        CtrlKey(c.key);
        const std::vector<std::string> sent = Sent();
        if (c.code < 0) {
            EXPECT_TRUE(sent.empty()) << c.what;
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.what;
            EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), c.code) << c.what;
            if (c.code == 222) {
                EXPECT_EQ(static_cast<uint8_t>(sent[0][5]), c.condition) << c.what;
            }
        }
        EXPECT_EQ(notes_.notes, c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note}) << c.what;
        EXPECT_EQ(f.S1(0).Gauge == 0, c.turnEnded) << c.what;
        EXPECT_EQ(f.Command.PendingCommand, c.pending) << c.what;
    }
}

// Ctrl + T takes its hidden weapon from the bags: an art with a weapon of its own takes
// that item where the own skill and arts allow it (one, with the record's tag byte); any
// other art the first general hidden weapon within the skill, as many as level and skill
// give. Without a weapon the command is dropped, with the shortage note only for an
// ordinary art.
TEST_F(FightCommandTest, TheHiddenWeaponCommandTakesItsWeaponFromTheBags) {
    TVy_KFManager catalogue;  // the art's move gives the range style
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    struct Item {
        uint16_t id, needSkill, needArt, needLevel;
        uint8_t tag;
    };
    const std::vector<Item> records = {
        {16002, 30, 0, 0, 0}, {16003, 10, 0, 0, 0}, {16050, 90, 0, 0, 0},
        {33814, 0, 1331, 50, 7}, {16016, 40, 0, 0, 0}, {16033, 0, 0, 0, 0},
    };
    std::vector<ItemRd> savedRecords;
    std::vector<uint16_t> savedIndex;
    for (size_t i = 0; i < records.size(); ++i) {
        savedRecords.push_back(ItemTable()[i + 1]);
        savedIndex.push_back(ItemIdIndex()[records[i].id]);
        ItemRd& rd = ItemTable()[i + 1];
        rd.Kind = 6;
        rd.NeedValue = records[i].needSkill;
        rd.NeedArtId = records[i].needArt;
        rd.NeedArtLevel = records[i].needLevel;
        rd.MaxUses = records[i].tag;
        ItemIdIndex()[records[i].id] = static_cast<uint16_t>(i + 1);
    }
    struct Case {
        const char* what;
        int32_t art;
        std::vector<uint16_t> bag;  // item ids, variant 100 + place, durability 50 + place
        bool taken;
        uint16_t item = 0, word = 0;
        uint8_t itemByte = 0, count = 0;
        ByteString note = {};
    };
    // Own hidden-weapon skill 25; art 1200 at level 30, art 1337 at level 60.
    const std::vector<Case> cases = {
        {"a general weapon within the skill", 1200, {16003}, true, 16003, 100, 50, 6},
        {"the first weapon needs more skill", 1200, {16002, 16033, 16003}, true, 16003, 102, 52, 6},
        {"no weapon for an ordinary art", 1200, {16002}, false, 0, 0, 0, 0, "暗器数量不足"},
        {"an unlearned art throws skill / 10 + 1", 1500, {16003}, true, 16003, 100, 50, 3},
        {"art 3941 takes one of its own whatever the skill", 3941, {16003, 16050}, true, 16050, 101, 51, 1},
        {"art 3942 without its weapon", 3942, {16003}, false},
        {"art 1337 stands in for the art its weapon asks", 1337, {33814}, true, 33814, 100, 7, 1},
        {"an own weapon beyond the skill", 2509, {16016}, false, 0, 0, 0, 0, "暗器数量不足"},
        {"arts from 8000 on say nothing", 8100, {}, false},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ready();
        role_.Skills[14].Level = 25;
        role_.MartialArtCount = 2;
        role_.MartialArts[0].ArtId = 1200, role_.MartialArts[0].Level = 30;
        role_.MartialArts[1].ArtId = 1337, role_.MartialArts[1].Level = 60;
        role_.Bags = {};
        for (size_t i = 0; i < c.bag.size(); ++i) {
            TRoleItem& e = role_.Bags[0].Places[i];
            e.ItemId = static_cast<int16_t>(c.bag[i]);
            e.Variant = static_cast<int16_t>(100 + i);
            e.Durability = static_cast<uint8_t>(50 + i);
            e.Present = 1;
        }
        role_.Bags[0].Count = role_.Bags[0].Length = static_cast<int32_t>(c.bag.size());
        f.Button(4).Present = 1;
        f.Button(4).EntryCount = 1;
        f.Button(4).Arts[1].ArtId = c.art;
        notes_.notes.clear();
        CtrlKey('T');
        const Human& own = f.S1(0);
        EXPECT_EQ(notes_.notes, c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note}) << c.what;
        EXPECT_EQ(f.Command.PendingCommand, c.taken ? 4 : 0) << c.what;
        if (!c.taken) continue;
        EXPECT_EQ(own.UseItemId, c.item) << c.what;
        EXPECT_EQ(own.UseItemArg, c.word) << c.what;
        EXPECT_EQ(own.UseItemByte, c.itemByte) << c.what;
        EXPECT_EQ(own.UseItemCount, c.count) << c.what;
        EXPECT_EQ(own.UseItemClass, 6) << c.what;
        EXPECT_EQ(own.UseItemIndex, ItemIdIndex()[c.item]) << c.what;
        EXPECT_EQ(own.ArtId / 100, c.art) << c.what;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        ItemTable()[i + 1] = savedRecords[i];
        ItemIdIndex()[records[i].id] = savedIndex[i];
    }
}

// In a war scene a command waits for the server's grant of the turn (198): defend sends
// nothing before it and goes out after it; outside a war scene it goes at once.
TEST_F(FightCommandTest, InAWarSceneACommandWaitsForTheServersTurn) {
    TJq_Fight& f = Ready(3);
    role_.WarSceneFlags[0] = 1;
    CtrlKey('G');
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(f.S1(0).Gauge, 43) << "the turn is not spent";
    Send(198, {});
    ASSERT_EQ(f.S1(0).WarTurnReady, 1);
    CtrlKey('G');
    const std::vector<std::string> sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 222);

    role_.WarSceneFlags[0] = 0;
    TJq_Fight& plain = Ready(3);
    CtrlKey('G');
    EXPECT_FALSE(Sent().empty());
    EXPECT_EQ(plain.S1(0).Gauge, 0);
}

// Ctrl + D lays the formation of the button's only entry: the formation request (231)
// and the formation (236) go out, the fighter holds the formation and its turn ends.
TEST_F(FightCommandTest, TheFormationCommandLaysItsFormation) {
    TJq_Fight& f = Ready();
    f.Button(16).Present = 1;
    f.Button(16).EntryCount = 1;
    f.Button(16).Arts[1].ArtId = 4101;
    CtrlKey('D');
    std::vector<int> codes;
    for (const std::string& m : Sent()) codes.push_back(static_cast<uint8_t>(m[0]));
    EXPECT_EQ(codes, (std::vector<int>{231, 236}));
    EXPECT_EQ(f.S1(0).FormationValue, 410101);
    EXPECT_EQ(f.S1(0).Gauge, 0);
    notes_.notes.clear();
    f.S1(0).Gauge = 43;
    f.Command.CommandEntryState = 1;
    CtrlKey('D');
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"布阵己经完成"});
}

// The internal-art list: Ctrl + I opens it, and a press on a row asks that action of the
// list's first art. The art's action mask decides which rows act; the fourth needs 250
// maximum inner force, sealed acupoints stop every row but the second; an acting row
// prepares the art and marks its reach. A row at the list's end cancels the command.
TEST_F(FightCommandTest, TheInternalArtListActsByTheArtsActionMask) {
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    KFAtrRecord atr;
    atr.ArtId = 1500;
    atr.BattleWord = 0b101011;  // rows 1, 2, 4 and 6
    catalogue.Attributes = {atr};
    struct Case {
        const char* what;
        int row;
        bool sealed;
        int neiliMax;
        bool prepared;
        ByteString note = {};
    };
    const std::vector<Case> cases = {
        {"row 1", 1, false, 100, true},
        {"row 3 is not in the mask", 3, false, 100, false},
        {"row 4 below 250 inner force", 4, false, 249, false, "最大内力须大于250"},
        {"row 4", 4, false, 250, true},
        {"row 2 while sealed", 2, true, 100, true},
        {"row 6 while sealed", 6, true, 100, false, "封穴状态下无法使用"},
    };
    auto open = [&](int neiliMax) -> TJq_Fight& {
        role_.NeiliMax = neiliMax;
        TJq_Fight& f = Ready();
        TableStructure& b = f.Button(17);
        b.Present = 1;
        b.X = b.Y = 100;
        b.EntryCount = 7;
        b.Arts[1].ArtId = 1500;
        f.Command.MenuLevel = 1;  // the bar is up, as the per-tick entry opens it
        CtrlKey('I');
        EXPECT_EQ(f.Command.MenuLevel, 2) << "the list is open";
        return f;
    };
    auto press = [&](TJq_Fight& f, int row) {
        const int y = 100 + 20 * (row - 1) + 25;
        FightMouseMove(jq_, 150, y);
        FightMouseDown(jq_, 150, y, 0);
    };
    for (const Case& c : cases) {
        TJq_Fight& f = open(c.neiliMax);
        f.S1(0).Status[6] = c.sealed ? 1 : 0;
        notes_.notes.clear();
        press(f, c.row);
        EXPECT_EQ(notes_.notes, c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note}) << c.what;
        EXPECT_EQ(f.S1(0).ArtId / 100 == 1500, c.prepared) << c.what;
        EXPECT_EQ(f.Command.CommandEntryState == 0, c.prepared) << c.what;
        EXPECT_EQ(f.InternalArtChoice, c.row) << c.what;
        EXPECT_EQ(f.Command.PendingCommand, 17) << c.what;
    }
    TJq_Fight& f = open(100);
    press(f, 7);
    EXPECT_EQ(f.Command.PendingCommand, 0) << "the row at the list's end cancels";
    EXPECT_EQ(f.Command.MenuLevel, 0);
}

// The server's confusion state (message 114, state word 10) turns a ready local fighter to
// camp 3 at the next battle tick: the camp change (214) and the automatic attack (222)
// go out and the fighter plays by itself. A fighter not ready yet waits for its turn.
TEST_F(FightCommandTest, ConfusionTurnsTheReadyLocalFighterToCampThree) {
    TJq_Fight& f = Ready();
    Human& own = f.S1(0);
    own.Camp = 1;
    own.Arrived = 1;
    own.Gauge = 0;
    f.StatusChanged = 0;
    Send(114, ByteString{62, 10, 0, 1, 0, 0, 0});
    RunBattleFrame(jq_, f);
    EXPECT_EQ(own.Camp, 1) << "not ready: nothing yet";
    EXPECT_EQ(f.StatusChanged, 1) << "tried again on the next tick";
    EXPECT_TRUE(Sent().empty());

    own.Gauge = 43;
    RunBattleFrame(jq_, f);
    EXPECT_EQ(own.Camp, 3);
    EXPECT_EQ(own.SavedCamp, 1);
    EXPECT_EQ(own.Condition, 11);
    EXPECT_EQ(f.AutoMode, 1);
    EXPECT_EQ(own.Gauge, 0);
    std::vector<int> codes;
    for (const std::string& m : Sent()) codes.push_back(static_cast<uint8_t>(m[0]));
    EXPECT_EQ(codes, (std::vector<int>{214, 222}));
    RunBattleFrame(jq_, f);
    EXPECT_TRUE(Sent().empty()) << "once";
}

// The local fighter arriving on a cell with an object picks it up (228) by the rules of
// the battle: the war kinds take their tallies, kind 5 only while the battle is open and
// the bags have room, the others what the carried weight allows; a reserved item or a war
// kind's other object stays where it lies.
TEST_F(FightCommandTest, ArrivingOnAnObjectPicksItUpByTheBattlesRules) {
    const ItemRd saved = ItemTable()[1];
    const uint16_t savedIndex = ItemIdIndex()[20001];
    ItemTable()[1].Weight = 30;
    ItemIdIndex()[20001] = 1;
    struct Case {
        const char* what;
        uint8_t kind;
        uint16_t object;
        int strength;  // the weight limit is five times this
        bool fallen;
        int pickUps;
        ByteString note = {};
    };
    const std::vector<Case> cases = {
        {"an item within the weight", 1, 20001, 6, false, 1},
        {"an item beyond the weight", 1, 20001, 5, false, 0, "负重不足,无法捡拾"},
        {"a reserved item", 1, 58028, 6, false, 0},
        {"a tally in kind 11", 11, 40421, 0, false, 1},
        {"another object in kind 11", 11, 20001, 6, false, 0},
        {"kind 23 takes anything", 23, 20001, 0, false, 1},
        {"a tally in kind 5", 5, 33731, 0, false, 1},
        {"a tally in kind 5 after the fall", 5, 33731, 0, true, 0, "胜败已定,无法捡拾虎符"},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ready(c.kind);
        role_.Attr30 = c.strength;
        role_.Attr36 = 0;
        f.BuildingFallen = c.fallen ? 1 : 0;
        Human& own = f.S1(0);
        own.Arrived = 0;
        own.DestX = own.PixelX;
        own.DestY = own.PixelY;
        f.Cell(own.CellX, own.CellY).ObjectId = c.object;
        notes_.notes.clear();
        Sent();
        RunBattleFrame(jq_, f);
        EXPECT_EQ(own.Arrived, 1) << c.what;
        int pickUps = 0;
        for (const std::string& m : Sent()) pickUps += static_cast<uint8_t>(m[0]) == 228;
        EXPECT_EQ(pickUps, c.pickUps) << c.what;
        EXPECT_EQ(notes_.notes, c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note}) << c.what;
    }
    ItemTable()[1] = saved;
    ItemIdIndex()[20001] = savedIndex;
}

// In fight kind 19 the object on the arrival cell is asked for as a token (209/4: the object,
// the row, the column and the cell's tag byte) while the own war player has an empty one of
// its six token slots (the war-mode item message fills them); with all six held, or with no
// own war player, nothing is asked.
TEST_F(FightCommandTest, AKind19ArrivalAsksForTheTokenWhileATokenSlotIsFree) {
    struct Case {
        const char* what;
        bool warPlayer;
        int held;  // token slots filled, in order
        bool asked;
    };
    for (const Case& c : {Case{"a free slot", true, 5, true}, Case{"all six held", true, 6, false},
                          Case{"no own war player", false, 0, false}}) {
        WarClearPlayers();
        if (c.warPlayer) WarPlayerAt(3).PlayerId = kOwnId;
        ByteString items;
        for (int i = 0; i < 6; ++i) items += i < c.held ? U16(static_cast<uint16_t>(900 + i)) + B(1) : U16(0) + B(0);
        Send(252, B(11) + I32(kOwnId) + items);  // WarPlayerItems
        TJq_Fight& f = Ready(19);
        Human& own = f.S1(0);
        own.Arrived = 0;
        own.DestX = own.PixelX;
        own.DestY = own.PixelY;
        f.Cell(own.CellX, own.CellY).ObjectId = 40123;
        f.Cell(own.CellX, own.CellY).ObjectTag = 7;
        Sent();
        RunBattleFrame(jq_, f);
        ASSERT_EQ(own.Arrived, 1) << c.what;
        const std::string ask = std::string{static_cast<char>(209), 4} + U16(40123) + U16(static_cast<uint16_t>(own.CellY)) +
                                U16(static_cast<uint16_t>(own.CellX)) + B(7);
        const std::vector<std::string> out = Sent();
        EXPECT_EQ(std::count(out.begin(), out.end(), ask), c.asked ? 1 : 0) << c.what;
    }
    WarClearPlayers();
}

// A local fighter with a bound unit (38179) gets no command bar; while it stands and does
// not play by itself, every tick with the unit idle reports it (226).
TEST_F(FightCommandTest, ABoundUnitKeepsTheBarShutAndIsReportedIdle) {
    struct Case {
        const char* what;
        bool autoMode;
        uint8_t unitState;
        int reports;
    };
    for (const Case& c : {Case{"idle unit", false, 0, 1}, Case{"acting unit", false, 3, 0}, Case{"automatic play", true, 0, 0}}) {
        TJq_Fight& f = Ready();
        Human& own = f.S1(0);
        own.Arrived = 1;
        own.BoundIndex = 2;
        f.Command.CommandEntryState = 0;
        Human& unit = f.S2(2);
        unit.Present = 1;
        unit.CharId = 38179;
        unit.ActionState = c.unitState;
        unit.Arrived = 1;
        f.AutoMode = c.autoMode ? 1 : 0;
        Sent();
        RunBattleFrame(jq_, f);
        int reports = 0;
        for (const std::string& m : Sent()) reports += static_cast<uint8_t>(m[0]) == 226;
        EXPECT_EQ(reports, c.reports) << c.what;
        EXPECT_EQ(f.Command.CommandEntryState, 0) << c.what << ": the bar stays shut";
    }
}

// Once the local fighter stands, the first tick brings the mouse to the screen centre and
// the view onto the fighter, the second computes its reachable cells; then nothing more.
// A spectator of a war kind is followed for the first 3 s of the battle, then let go.
TEST_F(FightCommandTest, TheViewTakesUpTheLocalFighterOnceItStands) {
    TJq_Fight& f = Ready();
    Human& own = f.S1(0);
    own.Arrived = 1;
    own.MoveRange = 3;
    own.PixelX = 519, own.PixelY = 409;
    f.MouseX = f.MouseY = 10;
    const int32_t viewX = f.ViewX, viewY = f.ViewY;
    RunBattleFrame(jq_, f);
    EXPECT_EQ(f.ViewState, 1);
    EXPECT_EQ(f.MouseX, 400);
    EXPECT_EQ(f.MouseY, 300);
    EXPECT_TRUE(f.ViewX != viewX || f.ViewY != viewY || f.ViewTargetX != 0 || f.ViewTargetY != 0)
        << "the view goes to the fighter";
    RunBattleFrame(jq_, f);
    EXPECT_EQ(f.ViewState, 2);
    f.MouseX = 10;
    RunBattleFrame(jq_, f);
    EXPECT_EQ(f.MouseX, 10) << "done for the battle";

    TJq_Fight& war = Ready(11);
    war.ViewMode = 6;
    war.S1(0).Arrived = 1;
    war.ViewState = 2;
    RunBattleFrame(jq_, war);
    EXPECT_EQ(war.ViewReleased, 0) << "followed in the first 3 s";
    war.BattleTimer.StartTime = TickNow() - 3000;
    RunBattleFrame(jq_, war);
    EXPECT_EQ(war.ViewReleased, 1);
}

// Nothing runs while a gate forbids the hot keys; only the hot-key block says so.
TEST_F(FightCommandTest, GatesKeepTheHotKeysFromSending) {
    struct Case {
        const char* what;
        std::function<void(TJq_Fight&)> set;
        ByteString note;
    };
    const std::vector<Case> cases = {
        {"gauge not full", [](TJq_Fight& f) { f.S1(0).Gauge = 42; }, ""},
        {"entry closed", [](TJq_Fight& f) { f.Command.CommandEntryState = 0; }, ""},
        {"command lock", [](TJq_Fight& f) { f.Command.CommandLock = 1; }, ""},
        {"watching", [](TJq_Fight& f) { f.ViewMode = 6; }, ""},
        {"hot-key block", [](TJq_Fight& f) { f.Command.HotkeyBlock = 1; }, "此状态下无法使用热键"},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ready();
        c.set(f);
        notes_.notes.clear();
        CtrlKey('G');
        EXPECT_TRUE(Sent().empty()) << c.what;
        EXPECT_EQ(notes_.notes, c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note}) << c.what;
    }
    // Without Ctrl the letter chooses nothing.
    Ready();
    uint16_t g = 'G';
    FightKeyDown(jq_, g, false);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FightCommandTest, TheGaugeFillsByElapsedTimeOverDelayAndSpeed) {
    struct Case {
        const char* what;
        int32_t speed;
        std::function<void(Human&)> set;
        uint32_t elapsed;
        bool online;
        int gauge;
    };
    const std::vector<Case> cases = {
        {"plain: 100 ms over 10 + 1", 1, [](Human&) {}, 100, true, 9},
        {"no speed", 0, [](Human&) {}, 100, true, 0},
        {"link down", 1, [](Human&) {}, 100, false, 0},
        {"sealed: 1,400 + 1 not passed", 1, [](Human& h) { h.Status[6] = 1; }, 1000, true, 0},
        {"coma: 2,000 over 800 + 200", 200, [](Human& h) { h.Status[9] = 1; }, 2000, true, 2},
        {"acting stays below ready", 1, [](Human& h) { h.ActionState = 1, h.Gauge = 40; }, 1000, true, 42},
        {"acting, even past the top", 1, [](Human& h) { h.ActionState = 1, h.Gauge = 250; }, 1000, true, 42},
        {"past the top", 1, [](Human& h) { h.Gauge = 250; }, 1000, true, 255},
        {"fallen", 1, [](Human& h) { h.Fallen = 1; }, 1000, true, 0},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ready();
        Human& own = f.S1(0);
        own.Gauge = 0;
        own.Speed = c.speed;
        c.set(own);
        SetTickNow(500000);
        own.Timer->Reset();
        SetTickNow(500000 + c.elapsed);
        FillLocalActionGauge(f, c.online, false);
        EXPECT_EQ(own.Gauge, c.gauge) << c.what;
    }
}

TEST_F(FightCommandTest, TheCommandEntryOpensForAReadyFighterWithNothingPending) {
    struct Case {
        const char* what;
        std::function<void(TJq_Fight&)> set;
        bool story;
        int entry;
    };
    const std::vector<Case> cases = {
        {"ready", [](TJq_Fight&) {}, false, 1},
        {"not ready", [](TJq_Fight& f) { f.S1(0).Gauge = 42; }, false, 0},
        {"a command pending", [](TJq_Fight& f) { f.Command.PendingCommand = 1; }, false, 0},
        {"watching", [](TJq_Fight& f) { f.ViewMode = 6; }, false, 0},
        {"a story text shows", [](TJq_Fight&) {}, true, 0},
        {"a cancelled command reopens it", [](TJq_Fight& f) { f.Command.PendingCommand = 1, f.ReopenBarWhenReady = 1; },
         false, 1},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ready();
        f.Command.CommandEntryState = 0;
        f.CtrlHeld = 1;
        c.set(f);
        RefreshCommandEntry(f, c.story);
        EXPECT_EQ(f.Command.CommandEntryState, c.entry) << c.what;
        EXPECT_EQ(f.CtrlHeld, c.entry ? 0 : 1) << c.what;  // the entry opens with Ctrl released
    }
}

// In the kind-15 battle a walk never ends on a cell holding one of the own character's two
// cell codes, which the server's trap messages write (169/55 the first code of a cell,
// 169/58 the second codes, emptying the table first); other kinds walk there.
TEST_F(FightCommandTest, Kind15WalksAvoidTheCellsOfTheOwnCellCodes) {
    Send(169, B({58, 8, 7, 3}));                       // column 8, row 7: second code 3
    Send(169, B(55) + I32(999) + B({9, 7, 2}));         // column 9, row 7: first code 2
    struct Case {
        const char* what;
        uint8_t kind, column;
        bool walks;
    } cases[] = {
        {"second code", 15, 8, false},
        {"first code", 15, 9, false},
        {"no code", 15, 10, true},
        {"another kind", 1, 8, true},
    };
    const auto press = [&](uint8_t kind, uint8_t column) {
        TJq_Fight& f = Ready(kind);
        f.GridSize = 100;
        f.Cell(column, 7).MoveMark = 1;
        f.MouseHeld = 1, f.ClickButton = 0;
        f.SelectedCellY = 7, f.SelectedCellX = column;
        ActOnSelectedCell(f);
        const std::vector<std::string> sent = Sent();
        return sent.size() == 1 && static_cast<uint8_t>(sent[0][0]) == 211;
    };
    for (const Case& c : cases) EXPECT_EQ(press(c.kind, c.column), c.walks) << c.what;
    Send(169, B({58}));
    EXPECT_TRUE(press(15, 8)) << "the list emptied the table";
}

// A firearm of the own avatar with its reload clock: while not ready, a press on the
// field clears every range and area mark and shoots nothing; ready, the four near cells
// up-left, up-right, down-left and straight below take the shot as well (not the cell
// down-right). A right press while not ready clears the marks and the combo too.
TEST_F(FightCommandTest, TheFirearmShotTakesItsNearCellsOnlyWhenReady) {
    TVy_KFManager catalogue;  // the range preparation asks it for the move's style
    ScopedGlobal<TVy_KFManager*> catalogueScope{KFManager(), &catalogue};
    const auto armed = [&](bool ready) -> TJq_Fight& {
        TJq_Fight& f = Ready();
        Human& own = f.S1(0);
        own.FaceCode = 14901;
        f.AttachStatusClock(0).Running = ready ? 1 : 0;
        f.Command.PendingCommand = 3;
        f.Command.HoverButton = 3;
        f.MouseHeld = 1, f.ClickButton = 0;
        return f;
    };
    {
        TJq_Fight& f = armed(false);
        f.S1(0).ComboMode = 1;
        f.Cell(5, 4).AttackMark = 1;
        f.Cell(7, 7).AreaMark = 1;
        f.SelectedCellY = 4, f.SelectedCellX = 5;
        ActOnSelectedCell(f);
        EXPECT_EQ(f.Cell(5, 4).AttackMark, 0);
        EXPECT_EQ(f.Cell(7, 7).AreaMark, 0);
        EXPECT_EQ(f.S1(0).ComboMode, 0);
        EXPECT_EQ(f.S1(0).ActionState, 0) << "nothing is launched";
    }
    struct Case {
        int dr, dc;
        bool shot;
    } cases[] = {{-1, -1, true}, {-1, 1, true}, {1, -1, true}, {1, 0, true}, {1, 1, false}, {-1, 0, false}, {0, 1, false}};
    for (const Case& c : cases) {
        TJq_Fight& f = armed(true);
        const uint8_t row = static_cast<uint8_t>(5 + c.dr), column = static_cast<uint8_t>(6 + c.dc);
        f.SelectedCellY = row, f.SelectedCellX = column;
        ActOnSelectedCell(f);
        const GridCell& cell = f.Cell(column, row);
        EXPECT_EQ(cell.AttackMark == 1 && cell.AreaMark == 1, c.shot) << c.dr << "," << c.dc;
        EXPECT_EQ(f.S1(0).ActionState == 3, c.shot) << c.dr << "," << c.dc;
        EXPECT_EQ(f.S1(0).ComboMode, 1);
        Sent();
    }
    for (const bool ready : {false, true}) {
        TJq_Fight& f = armed(ready);
        f.S1(0).ComboMode = 1;
        HandleFightClick(f, 400, 300, 1);
        EXPECT_EQ(f.S1(0).ComboMode, ready ? 1 : 0) << ready;
    }
}

// The items launched at a cell leave the quick slot the cursor holds (58027-58030, sent
// as the combo action 151/45), or leave the bags (58031 and 58179, with the art attack).
TEST_F(FightCommandTest, LaunchedItemsLeaveTheCursorsQuickSlotOrTheBags) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    ItemTableScope items(1);
    items.Add(58028, 20);
    items.Add(58031, 20);
    const auto launch = [&](uint16_t item) -> TJq_Fight& {
        TJq_Fight& f = Ready();
        Human& own = f.S1(0);
        own.UseItemId = item;
        f.Command.PendingCommand = 5;
        f.Cell(7, 6).AttackMark = 1;
        f.MouseHeld = 1, f.ClickButton = 0;
        f.SelectedCellY = 6, f.SelectedCellX = 7;
        ActOnSelectedCell(f);
        return f;
    };
    cursor.QuickSlot = 2;
    role_.QuickSlots[2] = TQuickSlot{static_cast<int16_t>(58028), 0, 1, 1, 0, 0, 0};
    TJq_Fight& f = launch(58028);
    EXPECT_EQ(role_.QuickSlots[2].ItemId, 0);
    EXPECT_EQ(f.InstantArtFlag, 1);
    std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 2), std::string("\x97\x2D", 2));
    // Without a held quick slot the message still goes out.
    cursor.QuickSlot = 255;
    role_.QuickSlots[2] = TQuickSlot{static_cast<int16_t>(58028), 0, 1, 1, 0, 0, 0};
    launch(58028);
    EXPECT_EQ(role_.QuickSlots[2].ItemId, static_cast<int16_t>(58028));
    EXPECT_EQ(Sent().size(), 1u);

    ASSERT_TRUE(role_.AppendItem(58031, 0, 0));
    ASSERT_TRUE(role_.AppendItem(58031, 0, 0));
    launch(58031);
    EXPECT_EQ(role_.CountItem(58031), 1) << "one of the two leaves the bags";
    sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 215);
    role_.ClearBags();
}

// With the role's battle-shortcut option on, the command that ended the local turn is
// remembered and runs again as soon as the fighter may choose once more (here the move:
// its cells are marked without a press on the bar, and the bar is not drawn meanwhile);
// a right press forgets it, and with the option off nothing is remembered.
TEST_F(FightCommandTest, TheBattleShortcutOptionRepeatsTheLastCommand) {
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
    const auto walkThenReady = [&](bool option) -> TJq_Fight& {
        settings.Options[69] = option ? 1 : 0;
        TJq_Fight& f = Ready();
        f.GridSize = 20;
        for (int32_t y = 0; y <= 20; ++y)
            for (int32_t x = 0; x <= 20; ++x) f.Flags(x, y) = CellFlagWord{1, 0, 0, 1};
        Human& own = f.S1(0);
        own.MoveRange = 3;
        own.Arrived = 1;
        f.Command.MenuLevel = 1;
        CtrlKey('W');
        EXPECT_EQ(f.Cell(7, 5).MoveMark, 1);
        f.MouseHeld = 1, f.ClickButton = 0;
        f.SelectedCellY = 5, f.SelectedCellX = 7;
        ActOnSelectedCell(f);
        EXPECT_EQ(own.Gauge, 0);
        EXPECT_EQ(f.Command.RepeatPending, option ? 1 : 0);
        Sent();
        // The walk ends and the gauge is full again.
        own.Arrived = 1, own.ActionState = 0, own.Gauge = 43;
        MarkRangeCells(f, 3, 0);
        return f;
    };
    {
        TJq_Fight& f = walkThenReady(true);
        EXPECT_EQ(f.Command.RepeatCommand, 1);
        EXPECT_EQ(f.Command.RepeatLevel, 1);
        RunBattleFrame(jq_, f);
        EXPECT_EQ(f.Command.PendingCommand, 1) << "the move is chosen again";
        EXPECT_EQ(f.Command.CommandEntryState, 0);
        EXPECT_EQ(f.Cell(8, 5).MoveMark, 1);
        HandleFightClick(f, 400, 300, 1);
        EXPECT_EQ(f.Command.RepeatPending, 0);
    }
    {
        TJq_Fight& f = walkThenReady(false);
        RunBattleFrame(jq_, f);
        EXPECT_EQ(f.Command.PendingCommand, 0);
        EXPECT_EQ(f.Command.CommandEntryState, 1) << "the bar waits for a choice";
        EXPECT_EQ(f.Cell(8, 5).MoveMark, 0);
    }
}

// In fight kinds 11, 13 and 15 the gauge takes status word 5 from the poison value of the
// server's poison states (169/31): poisoned, each point waits 40 ms more, whatever the
// copied state words of the own character put into word 5; cured (state 0), none.
TEST_F(FightCommandTest, InTheHeroKindsThePoisonValueSetsTheGaugeDelay) {
    for (const uint8_t state : {28, 0}) {
        TJq_Fight& f = Ready(11);
        Human& own = f.S1(0);
        own.Gauge = 0;
        own.Speed = 1;
        Send(169, B(31) + I32(kOwnId) + B(state));
        own.Status[5] = state ? 0 : 200;  // as the own character's words copied over it
        SetTickNow(500000);
        own.Timer->Reset();
        SetTickNow(500100);
        FillLocalActionGauge(f, true, false);
        EXPECT_EQ(own.Status[5], state ? 200 : 0) << int{state};
        EXPECT_EQ(own.Gauge, state ? 100 / 41 : 100) << int{state};
    }
}

// Continuous action, once asked for (no key of the battle's hot keys is given for it: the
// request is set here), starts with the next launched art: the note, and the command and
// cell it repeats. At the fighter's next turn the command runs again on that cell without a
// press; a right press ends it with its note.
TEST_F(FightCommandTest, ContinuousActionRepeatsTheLaunchedArtOnItsCellUntilARightPress) {
    const ItemRd saved = ItemTable()[1];
    const uint16_t savedIndex = ItemIdIndex()[12002];
    ItemTable()[1].Kind = 2;
    ItemIdIndex()[12002] = 1;
    role_.EquipSlots[6].ItemId = 12002;
    TJq_Fight& f = Ready();
    Human& own = f.S1(0);
    own.Arrived = 1;
    f.Command.MenuLevel = 1;
    f.ContinuousRequested = 1;
    CtrlKey('A');
    f.Cell(7, 6).AttackMark = 1;
    f.MouseHeld = 1, f.ClickButton = 0;
    f.SelectedCellY = 6, f.SelectedCellX = 7;
    notes_.notes.clear();
    ActOnSelectedCell(f);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"连续动作开启"});
    EXPECT_EQ(f.ContinuousAction, 1);
    EXPECT_EQ(f.ContinuousRequested, 0);
    EXPECT_EQ(f.ContinuousSavedLevel, 1);
    EXPECT_EQ(f.ContinuousSavedCommand[1], 2);
    EXPECT_EQ(f.ContinuousCellY, 6);
    EXPECT_EQ(f.ContinuousCellX, 7);
    std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 215);

    // The action is over, the gauge full again, the mouse released and elsewhere.
    own.ActionState = 0, own.ArtPhase = 0, own.Gauge = 43;
    HandleFightMouseUp(f);
    f.SelectedCellY = 12, f.SelectedCellX = 12;
    // The attack marks the command sets again are the rules' (here the cell is marked
    // for it beforehand, as the grid of this fixture has no passable cells).
    f.Cell(7, 6).AttackMark = 1;
    f.Command.CommandEntryState = 1, f.Command.MenuLevel = 1;
    RefreshCommandEntry(f, false);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u) << "the art goes out again";
    EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 215);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][12]), 6);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][13]), 7);

    notes_.notes.clear();
    HandleFightClick(f, 400, 300, 1);
    EXPECT_EQ(f.ContinuousAction, 0);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"取消连续动作"});
    HandleFightClick(f, 400, 300, 1);
    EXPECT_EQ(notes_.notes.size(), 1u) << "nothing to end the second time";
    role_.EquipSlots[6].ItemId = 0;
    ItemTable()[1] = saved;
    ItemIdIndex()[12002] = savedIndex;
}

// The exit item (48007) starts its animation through the battle service; once the drawing
// has taken it past its seventh frame, the next tick ends the battle with result 6 and
// reports it; the animation does not start again while it runs.
TEST_F(FightCommandTest, TheExitItemsAnimationEndsTheBattleWithResultSix) {
    TJq_Fight& f = Ready();
    client_.Context().Battle().MarkSummon(48007);
    EXPECT_EQ(f.StartMarkFrame, 1);
    f.StartMarkFrame = 7;  // as seven drawn frames leave it
    client_.Context().Battle().MarkSummon(48007);
    EXPECT_EQ(f.StartMarkFrame, 7);
    Sent();
    RunBattleFrame(jq_, f);
    EXPECT_EQ(f.Result, 0) << "the seventh frame is still drawn";
    f.StartMarkFrame = 8;
    RunBattleFrame(jq_, f);
    EXPECT_EQ(f.StartMarkFrame, 0);
    EXPECT_EQ(f.Result % 1000, 6);
    EXPECT_GE(f.Result, 1000) << "reported";
    EXPECT_FALSE(Sent().empty());
}

// A press on the result banner (300 < x < 500, 5 < y < 22) acknowledges the result, but
// not while a command button lies under the mouse there, unless the local fighter is down.
TEST_F(FightCommandTest, TheResultBannerIsAcknowledgedUnlessAButtonIsHovered) {
    struct Case {
        const char* what;
        bool buttonThere, fallen, acknowledged;
    } cases[] = {
        {"plain banner", false, false, true},
        {"a button over it", true, false, false},
        {"a button over it, fighter down", true, true, true},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ready();
        f.Result = 3;
        f.S1(0).Fallen = c.fallen ? 1 : 0;
        TableStructure& b = f.Button(5);
        b.Present = 1;
        b.X = c.buttonThere ? 390 : 0, b.Y = c.buttonThere ? -10 : 500;
        f.MouseX = 400, f.MouseY = 10;
        HandleFightClick(f, 400, 10, 0);
        EXPECT_EQ(f.ResultAcknowledged, c.acknowledged ? 1 : 0) << c.what;
    }
}

// In the war setting a fitting target on an attack-marked cell (not the local fighter)
// makes the marks alert the structures, which are then alerted again (an attack-marked
// cell on a tower's watch diagonal); a fighter standing for a siege building is in the
// area when its structure is. Elsewhere neither holds.
TEST_F(FightCommandTest, AttackMarkedTargetsAlertTheWarStructures) {
    for (const uint8_t kind : {5, 1}) {
        TJq_Fight& f = Ready(kind);
        f.Command.PendingCommand = 2;
        Human& mate = f.S1(1);
        mate.Present = 1, mate.Camp = 1, mate.CellX = 10, mate.CellY = 10;
        f.Cell(10, 10).AttackMark = 1;
        f.StructureCount = 2;
        WarStructure& tower = f.Structure(0);
        tower.Piece = 1, tower.NpcId = 45001, tower.Row = 15, tower.Column = 15, tower.WatchRange = 0;
        f.Cell(15, 15).AttackMark = 1;
        f.Structure(1).InArea = 1;
        Human& gate = f.S2(2);
        gate.Present = 1, gate.Camp = 2, gate.CharId = 44005, gate.LinkedIndex = 1, gate.CellX = 3, gate.CellY = 3;
        UpdateTargetFlags(f);
        const bool war = kind == 5;
        EXPECT_EQ(f.AlertByMarks, war ? 1 : 0) << int{kind};
        EXPECT_EQ(tower.Alert, war ? 1 : 0) << int{kind};
        EXPECT_EQ(gate.InTargetArea, war ? 1 : 0) << int{kind};
        // The local fighter on a marked cell alerts nothing.
        f.Cell(10, 10).AttackMark = 0;
        f.Cell(6, 5).AttackMark = 1;
        UpdateTargetFlags(f);
        EXPECT_EQ(f.AlertByMarks, 0) << int{kind};
        EXPECT_EQ(tower.Alert, 0) << int{kind};
    }
}

}  // namespace
}  // namespace qc::test
