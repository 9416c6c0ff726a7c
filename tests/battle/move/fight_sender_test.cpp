// The battle command sender: each command's bytes as rows of a table, the expected bytes
// written here from the command layouts (check bytes from the session's check values and
// the command's offset, masks from the settings), the refusals that send nothing, the
// battle-ready order, and the developer trace file.
#include <gtest/gtest.h>

#include "ui/key_routing.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "battle/battle_fixture.h"
#include "battle/move/fight_sender.h"
#include "battle/rules/battle_grid.h"
#include "core/debug_account.h"
#include "engine/tables/item_table.h"
#include "engine/util/keys.h"
#include "net/wire.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

std::string SB(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}
std::string SW(int64_t v) { return SB({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF)}); }
std::string SI(int64_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
// The check byte: (sum of the key fields mod 65,536 + the command's offset) mod the
// session's divisor; 0 to 11 picks that session check byte, anything else is 0.
std::string SCk(const std::string& name, int64_t keySum) {
    const int64_t r = ((keySum % 65536 + 65536) % 65536 + Keys().Int("check_offset_" + name)) % Session().checkDivisor;
    return SB({r >= 0 && r <= 11 ? SessionCheckByte(static_cast<int>(r)) : 0});
}

class BattleSender : public BattleFixture {
protected:
    BattleSender() {
        ApplyConnectionSeed(std::string("\x37\x52\x11\x09", 4));
        sent_.net.roleValue = 0x1122334455667788ull;
    }
    std::vector<std::string> TakeAll() { return sent_.DrainPriorityFirst(); }
    int Mask(const char* field, int32_t offset) {
        return static_cast<int>((Keys().Int(std::string("battle_mask_") + field) ^ static_cast<uint32_t>(kOwnId + offset)) & 0xFF);
    }
    TJq_Fight& Ready(uint8_t kind = 4) {
        TJq_Fight& f = Enter(kind, 7);
        jq_.BattleKind = 7;
        f.GridSize = 12;
        f.RandomOffset = 5;
        Human& own = f.S1(0);
        own.Present = 1, own.FighterId = own.CharId = kOwnId, own.Camp = 1, own.CellY = 4, own.CellX = 6, own.Facing = 3;
        own.Condition = 2;
        Human& npc = f.S2(3);
        npc.Present = 1, npc.FighterId = 100300007, npc.Camp = 2, npc.CellY = 9, npc.CellX = 8, npc.MoveToY = 10,
        npc.MoveToX = 11, npc.Facing = 6;
        TakeAll();
        return f;
    }

    SentCapture sent_;
};

TEST_F(BattleSender, CommandTable) {
    struct Row {
        const char* name;
        std::function<void(TJq_Fight&)> setUp;
        uint8_t code, selector;
        int32_t argument;
        std::function<std::string(BattleSender&)> want;  // empty: nothing is sent
        bool tick = false;                                 // bytes 4..7 after the check byte: the tick
    };
    const int mY = Mask("move_to_y", 5), mX = Mask("move_to_x", 5), mR = Mask("result_class", 5);
    const std::vector<Row> rows = {
        {"210", nullptr, 210, 0, 0, [](auto&) { return SB({210}) + SI(7) + SB({13}); }},
        {"211", nullptr, 211, 12, 0x10D, [](auto&) { return SB({211, 12, 13}) + SCk("BattleCommand211", 25); }, true},
        {"211 confused", [](TJq_Fight& f) { f.S1(0).Status[10] = 1; }, 211, 12, 13,
         [](auto&) { return SB({211, 4, 6}) + SCk("BattleCommand211", 10); }, true},
        {"211 jump", [](TJq_Fight& f) { f.S1(0).JumpKind = 2; }, 211, 1, 2,
         [](auto&) { return SB({211, 1, 2}) + SCk("BattleCommand211", 3); }, true},
        {"211 kind 6", [](TJq_Fight& f) { f.FightKind = 6; }, 211, 1, 2, nullptr},
        {"211 kind 19", [](TJq_Fight& f) { f.FightKind = 19; }, 211, 1, 2, nullptr},
        {"212", nullptr, 212, 1, 3,
         [&](auto&) { return SB({212}) + SI(100300007) + SB({10 ^ mY, 11 ^ mX}) + SCk("BattleCommand212", 100300007 + 9 + 8); }, true},
        {"212 kind 19", [](TJq_Fight& f) { f.FightKind = 19; }, 212, 1, 3,
         [](auto&) { return SB({209, 9}) + SI(100300007) + SW(9) + SW(8) + SB({6}); }},
        {"214", nullptr, 214, 0, 0, [](auto&) { return SB({214}) + SI(kOwnId) + SB({1}) + SCk("BattleCommand214", kOwnId + 1); }},
        {"217 no exits", nullptr, 217, 0, 0, [](auto&) { return SB({217}) + SW(7) + SCk("BattleCommand217", 7); }},
        {"217 exits column by column",
         [](TJq_Fight& f) {
             f.FightKind = 1;
             f.Flags(3, 5) = CellFlagWord{1, 0, 1, 1};
             f.Flags(2, 9) = CellFlagWord{1, 0, 1, 1};
             f.Flags(2, 1) = CellFlagWord{0, 0, 1, 1};  // not passable
             f.Flags(4, 4) = CellFlagWord{1, 0, 2, 1};  // another exit mark
         },
         217, 0, 0, [](auto&) { return SB({217}) + SW(7) + SCk("BattleCommand217", 7) + SB({9, 2, 5, 3}); }},
        {"217 kind 14 on 1739700", [](TJq_Fight& f) { f.FightKind = 14, f.WarMapId = 1739700; }, 217, 0, 0, nullptr},
        {"218 no fighters", [](TJq_Fight& f) { f.Side2Count = 0; }, 218, 0, 0,
         [](auto&) {
             const std::string body = SB({0}) + SCk("BattleCommand218", 0);
             return SB({218}) + SI(static_cast<uint8_t>(body[1])) + body;
         }},
        {"218 kind 28", [](TJq_Fight& f) { f.FightKind = 28; }, 218, 0, 0, nullptr},
        {"219", [](TJq_Fight& f) { f.LimitFlag = 3; }, 219, 0, 0, [](auto&) { return SB({219, 3}); }},
        {"219 kind 19", [](TJq_Fight& f) { f.FightKind = 19; }, 219, 0, 0, nullptr},
        {"222 local", nullptr, 222, 0, 0,
         [](auto&) { return SB({222}) + SI(kOwnId) + SB({2}) + SI(1) + SCk("BattleAttack", 1 + 2); }},
        {"222 side 2", [](TJq_Fight& f) { f.S2(3).Condition = 9; }, 222, 1, 3,
         [](auto&) { return SB({222}) + SI(100300007) + SB({9}) + SI(1) + SCk("BattleAttack", 1 + 9); }},
        {"222 NPC kind 60885", [](TJq_Fight& f) { f.S2(3).FighterId = 100360885; }, 222, 1, 3, nullptr},
        {"226", nullptr, 226, 0, 0, [](auto&) { return SB({226}); }},
        {"227 local", nullptr, 227, 0, 0,
         [](auto&) { return SB({227}) + SI(kOwnId) + SB({4, 6, 3}) + SCk("BattleCommand227", kOwnId + 4 + 6 + 3); }},
        {"227 side 2", nullptr, 227, 1, 3,
         [&](auto&) { return SB({227}) + SI(100300007) + SB({10 ^ mY, 11 ^ mX, 6}) + SCk("BattleCommand227", 100300007 + 9 + 8 + 6); }},
        {"227 spectating", [](TJq_Fight& f) { f.ViewMode = 6; }, 227, 0, 0, nullptr},
        {"227 kind 23", [](TJq_Fight& f) { f.FightKind = 23; }, 227, 0, 0, nullptr},
        {"228", nullptr, 228, 0, 0, [](auto&) { return SB({228, 4, 6}); }},
        {"228 kind 12 on 9602", [](TJq_Fight& f) { f.FightKind = 12, f.WarMapId = 9602; }, 228, 0, 0, nullptr},
        {"229 result 11", [](TJq_Fight& f) { f.Result = 11; }, 229, 0, 0,
         [&](auto&) { return SB({229, 0 ^ mR}) + SI(1) + SCk("BattleCommand229", 1); }},
        {"229 result 22", [](TJq_Fight& f) { f.Result = 22; }, 229, 0, 0,
         [&](auto&) { return SB({229, 1 ^ mR}) + SI(1) + SCk("BattleCommand229", 1); }},
        {"229 result 222", [](TJq_Fight& f) { f.Result = 222; }, 229, 0, 0,
         [&](auto&) { return SB({229, 1 ^ mR}) + SI(1) + SCk("BattleCommand229", 1); }},
        {"230 result 6", [](TJq_Fight& f) { f.Result = 6; }, 230, 0, 0,
         [&](auto&) { return SB({230, 1 ^ mR}) + SI(1) + SCk("BattleCommand230", 1); }},
        {"230 result 1 kept events", [](TJq_Fight& f) { f.Result = 1, f.Limits[0][15] = 1; }, 230, 0, 0,
         [&](auto&) { return SB({230, 0 ^ mR}) + SI(1) + SCk("BattleCommand230", 1); }},
        {"231", nullptr, 231, 0, 0, [](auto&) { return SB({231}) + SI(kOwnId) + SB({3}); }},
        {"232 leave", nullptr, 232, 0, 0, [](auto&) { return SB({232, 0}) + SCk("BattleCommand232", 0); }},
        {"232 members",
         [](TJq_Fight& f) {
             f.Side1Count = 3;
             f.S1(0).FormationGroup = 41;
             f.S1(1).FighterId = 77, f.S1(1).Camp = 1, f.S1(1).FormationGroup = 41, f.S1(1).CellX = 1, f.S1(1).CellY = 1;
             f.S1(2).FighterId = 78, f.S1(2).Camp = 1, f.S1(2).FormationGroup = 41, f.S1(2).CellX = 2, f.S1(2).CellY = 2;
             f.Cell(1, 1).PulseMark = 1;
         },
         232, 1, 0, [](auto&) { return SB({232, 1}) + SCk("BattleCommand232", 1) + SI(77); }},
        {"236", [](TJq_Fight& f) { f.S1(0).FormationValue = 412801; }, 236, 0, 0,
         [](auto&) { return SB({236}) + SI(412801) + SCk("BattleFormationState", 412801); }},
        {"237", [](TJq_Fight& f) { f.MaxSteps = 17; }, 237, 0, 0, [](auto&) { return SB({237, 17}); }},
        {"238", nullptr, 238, 0, 0, [](auto&) { return SB({238}) + SCk("BattleCommand238", kOwnId); }},
        {"244", nullptr, 244, 0, 0, nullptr},
        {"245", nullptr, 245, 1, 0, [](auto&) { return SB({245, 1}); }},
        {"249", nullptr, 249, 0, 0, [](auto&) { return SB({249}); }},
        {"249 kind 15 off row 93", [](TJq_Fight& f) { f.FightKind = 15, f.S1(0).CellY = 92; }, 249, 0, 0, nullptr},
    };
    for (const Row& r : rows) {
        TJq_Fight& f = Ready();
        f.Escaped = 1;
        if (r.setUp) r.setUp(f);
        const uint32_t before = ElapsedMs();
        SendFightCommand(r.code, r.selector, r.argument);
        const uint32_t after = ElapsedMs();
        auto got = TakeAll();
        if (!r.want) {
            EXPECT_TRUE(got.empty()) << r.name;
        } else {
            ASSERT_EQ(got.size(), 1u) << r.name;
            std::string bytes = got[0];
            const std::string want = r.want(*this);
            if (r.tick) {
                ASSERT_GE(bytes.size(), want.size() + 4) << r.name;
                uint32_t tick = 0;
                for (int i = 0; i < 4; ++i) tick |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[want.size() + i])) << (8 * i);
                EXPECT_GE(tick, before) << r.name;
                EXPECT_LE(tick, after) << r.name;
                bytes.erase(want.size(), 4);
            }
            std::string w = want;
            if (r.code == 211 && f.S1(0).JumpKind) w += SB({f.S1(0).JumpKind});
            EXPECT_EQ(bytes, w) << r.name;
        }
        if (r.code == 249) {
            EXPECT_EQ(f.Escaped, 0) << r.name;
        }
        jq_.LeaveFightMode();
        TakeAll();
    }
    // No battle: nothing.
    SendFightCommand(210, 0, 0);
    EXPECT_TRUE(TakeAll().empty());
}

TEST_F(BattleSender, FightersReportSumCountAndProofs) {
    TJq_Fight& f = Ready();
    f.Side2Count = 4;
    f.ReportValue = 12345.75;
    SendFightCommand(218, 0, 0);
    auto got = TakeAll();
    ASSERT_EQ(got.size(), 1u);
    const std::string& m = got[0];
    ASSERT_EQ(m.size(), 1u + 4 + 2 + 10);
    uint32_t sum = 0;
    for (size_t i = 5; i < m.size(); ++i) sum += static_cast<uint8_t>(m[i]);
    EXPECT_EQ(m.substr(1, 4), SI(sum));
    EXPECT_EQ(static_cast<uint8_t>(m[5]), 1);
    EXPECT_EQ(m.substr(6, 1), SCk("BattleCommand218", 1));
    EXPECT_EQ(m.substr(7, 4), SI(100300007));
    EXPECT_EQ(static_cast<uint8_t>(m[12]), 10 ^ Mask("move_to_y", 5));
    // Slot 3 of four can carry the first proof value, or a random byte.
    EXPECT_LT(static_cast<uint8_t>(m[14]), 128);
    // One fighter in one slot: slot 0 carries the first proof value.
    jq_.LeaveFightMode();
    TJq_Fight& g = Ready();
    g.S2(3) = Human{};
    Human& only = g.S2(0);
    only.Present = 1, only.FighterId = 100000009, only.CellY = 2, only.CellX = 3;
    g.Side2Count = 1;
    g.ReportValue = 12345.75;
    SendFightCommand(218, 0, 0);
    got = TakeAll();
    ASSERT_EQ(got.size(), 1u);
    const int64_t proof = (12345 + kOwnId + (2 * 256 + 3) + Keys().Int("battle_proof_key1")) % 128;
    EXPECT_EQ(static_cast<uint8_t>(got[0][14]), proof);
}

// The local art attack (215): 28 bytes, the aimed cell masked, the check byte over the
// action, phase, art and the two aimed bytes as sent; the rules of the moment of attacking
// change what goes out, or keep it back.
TEST_F(BattleSender, ArtAttackBytesAndTheRulesOfTheMomentOfAttacking) {
    struct Row {
        const char* name;
        std::function<void(TJq_Fight&)> setUp;
        int action = -1, art = 0, power = 0;  // action -1: nothing is sent
        int actionAfter = 2;                 // the fighter's own action state afterwards
        int artAfter = 0;
        uint8_t refused = 0;
        int style = 7;  // the low byte of the art's style
    };
    const uint32_t now = 900000;
    // An art of a run's first attack; the same art as the last finished one within its
    // move's time (300 ms for a move the timing table lacks) and 500 ms after the last
    // sent art; and the same art once those have passed.
    const std::vector<Row> rows = {
        {"ordinary attack", nullptr, 2, 801201, 7, 2, 801201},
        {"special art sent as action 16", [](TJq_Fight& f) { f.S1(0).ArtId = 101901; }, 16, 101901, 7, 2, 101901},
        {"action 27 sent as 3", [](TJq_Fight& f) { f.S1(0).ActionState = 27; }, 3, 801201, 7, 27, 801201},
        {"a whole hundred: the weapon's default art", [](TJq_Fight& f) { f.S1(0).ArtId = 390100; }, 2, 800301, 7, 2,
         800301},
        {"art 1: becomes 390201, nothing sent", [](TJq_Fight& f) { f.S1(0).ArtId = 1; }, -1, 0, 0, 2, 390201},
        {"same art too soon", [now](TJq_Fight& f) {
             f.LastArtId = 801201;
             ArtTimes().SentOnce = true, ArtTimes().LastArtSendTime = now - 799;
         }, -1, 0, 0, 2, 801201, 1},
        {"same art after 800 ms", [now](TJq_Fight& f) {
             f.LastArtId = 801201;
             ArtTimes().SentOnce = true, ArtTimes().LastArtSendTime = now - 800;
         }, 2, 801201, 7},
        {"another art soon after", [now](TJq_Fight& f) {
             f.LastArtId = 800101;
             ArtTimes().SentOnce = true, ArtTimes().LastArtSendTime = now - 1;
         }, 2, 801201, 7},
        {"kind 5, form 1, action 3", [](TJq_Fight& f) {
             f.FightKind = 5, f.S1(0).FormIndex = 1, f.S1(0).ActionState = 3;
         }, 2, 801201, 0, 3, 0, 0, 0},
        {"item 30004: art 801001 with action 6", [](TJq_Fight& f) { f.S1(0).UseItemId = 30004; }, 6, 801001, 7, 2, 801001},
        {"item 58179 with another art is cleared", [](TJq_Fight& f) {
             f.S1(0).UseItemId = 58179, f.S1(0).UseItemArg = 9, f.CommandItemId = 58179;
         }, 2, 801201, 7},
    };
    const int mY = Mask("aim_y", 5), mX = Mask("aim_x", 5);
    const uint16_t savedIndex = ItemIdIndex()[12001];
    const ItemRd savedRecord = ItemTable()[1];
    ItemIdIndex()[12001] = 1;
    ItemTable()[1].Kind = 2;  // a weapon of type 2: default art 800301
    role_.EquipSlots[6].ItemId = 12001;
    for (const Row& r : rows) {
        ScopedGlobal<ArtAttackTimes> times{ArtTimes(), ArtAttackTimes{}};
        SetTickNow(now);
        TJq_Fight& f = Ready();
        Human& own = f.S1(0);
        own.ActionState = 2, own.ArtPhase = 2, own.ArtId = 801201, own.ArtStyle = 0x107, own.ArtPower = 7;
        own.TargetY = 5, own.TargetX = 7, own.AimY = 5, own.AimX = 7;
        if (r.setUp) r.setUp(f);
        SendFightCommand(215, 0, 0);
        const auto got = TakeAll();
        if (r.action < 0) {
            EXPECT_TRUE(got.empty()) << r.name;
        } else {
            ASSERT_EQ(got.size(), 1u) << r.name;
            const int aimY = 5 ^ mY, aimX = 7 ^ mX;
            const bool item = own.UseItemId != 0;
            const std::string want = SB({215}) + SI(kOwnId) + SB({r.action, 2}) + SI(r.art) + SB({r.style, 5, 7, aimY, aimX, 3}) +
                                     SW(item ? 30004 : 0) + SW(0) + SB({0}) + SI(1) + SW(r.power) +
                                     SCk("BattleArtAttack", r.action + 2 + r.art + aimY + aimX);
            EXPECT_EQ(got[0], want) << r.name;
            EXPECT_EQ(got[0].size(), 29u) << r.name;
            EXPECT_EQ(ArtTimes().LastArtSendTime, now) << r.name;
        }
        EXPECT_EQ(own.ActionState, r.actionAfter) << r.name;
        if (r.artAfter) {
            EXPECT_EQ(own.ArtId, r.artAfter) << r.name;
        }
        EXPECT_EQ(ArtTimes().ArtRefused, r.refused) << r.name;
        EXPECT_EQ(ArtTimes().LastArtStartTime, r.art || r.refused ? now : 0u) << r.name;
        jq_.LeaveFightMode();
    }
    role_.EquipSlots[6].ItemId = 0;
    ItemTable()[1] = savedRecord;
    ItemIdIndex()[12001] = savedIndex;
    ClearTickNow();
}

// The weapons 14909 to 14911 take no ammunition: a shot while their reload clock runs
// ends the turn and restarts the reload (art 398001 in style 4 at power 1); with the
// clock stopped, or another weapon, nothing of that happens. The art is sent either way.
TEST_F(BattleSender, AShotOfTheWeaponsWithoutAmmunitionRestartsTheReload) {
    const uint32_t now = 600000;
    struct Case {
        uint16_t face;
        bool running;
        bool restarts;
    } cases[] = {{14909, true, true}, {14911, true, true}, {14910, false, false}, {14912, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << "/" << c.running);
        ScopedGlobal<ArtAttackTimes> times{ArtTimes(), ArtAttackTimes{}};
        SetTickNow(now);
        TJq_Fight& f = Ready();
        Human& own = f.S1(0);
        own.ActionState = 2, own.ArtId = 398001, own.ArtStyle = 7, own.ArtPower = 9, own.FaceCode = c.face;
        KTime& clock = f.AttachStatusClock(0);
        clock.Running = c.running ? 1 : 0;
        clock.TimerStart = 5;
        ArtTimes().ReloadCount = 3;
        SendFightCommand(215, 0, 0);
        EXPECT_EQ(TakeAll().size(), 1u);
        EXPECT_EQ(own.ArtStyle, c.restarts ? 4 : 7);
        EXPECT_EQ(own.ArtPower, c.restarts ? 1 : 9);
        EXPECT_EQ(clock.Running, c.running && !c.restarts ? 1 : 0);
        EXPECT_EQ(clock.TimerStart, c.restarts ? now : 5u);
        EXPECT_EQ(ArtTimes().ReloadCount, c.restarts ? 0 : 3);
        jq_.LeaveFightMode();
    }
    ClearTickNow();
}

// A gun's shot while its reload clock runs: the clock stops and restarts at the shot, and
// an empty gun (no shots in bits 2..7 of its variant) only notes it: the art still goes
// out. The item byte decides the reload marking, which drops the pending command.
TEST_F(BattleSender, AGunsShotRestartsTheReloadAndAnEmptyGunIsStillSent) {
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    const uint32_t now = 700000;
    struct Case {
        uint16_t face;
        int16_t variant;
        uint8_t itemByte;
        bool empty, marks;
    } cases[] = {{14901, 0x0003, 5, true, false}, {14908, 0x0004, 1, false, true},
                 {14905, 0x0008, 2, false, true}, {14905, 0x0004, 2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << "/" << c.variant << "/" << int{c.itemByte});
        ScopedGlobal<ArtAttackTimes> times{ArtTimes(), ArtAttackTimes{}};
        notes.notes.clear();
        SetTickNow(now);
        role_.EquipSlots[6] = TEquipSlot{static_cast<int16_t>(c.face), c.variant, c.itemByte, 0};
        TJq_Fight& f = Ready();
        Human& own = f.S1(0);
        own.ActionState = 3, own.ArtId = 398001, own.FaceCode = c.face;
        f.Command.PendingCommand = 3;
        KTime& clock = f.AttachStatusClock(0);
        clock.Running = 1;
        clock.TimerStart = 5;
        SendFightCommand(215, 0, 0);
        EXPECT_EQ(TakeAll().size(), 1u);
        EXPECT_EQ(notes.notes, c.empty ? std::vector<ByteString>{"已无弹药,请装填.."} : std::vector<ByteString>{});
        EXPECT_EQ(clock.Running, 0);
        EXPECT_EQ(clock.TimerStart, now);
        EXPECT_EQ(ArtTimes().ReloadCount, c.marks ? 1 : 0);
        EXPECT_EQ(f.Command.PendingCommand, c.marks ? 0 : 3);
        EXPECT_EQ(own.ArtStyle, 4);
        jq_.LeaveFightMode();
    }
    role_.EquipSlots[6] = TEquipSlot{};
    ClearTickNow();
}

// A training pill sent with an art starts its timer; with the pill's automatic re-use on,
// the start also says that the re-use goes on, and the re-use stays on. With it off only
// the timer starts.
TEST_F(BattleSender, ATrainingPillWithAnArtNotesItsAutomaticReuse) {
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    struct Case {
        uint16_t item;
        uint8_t autoUse;
        std::vector<ByteString> notes;
    } cases[] = {
        {28203, 1, {"「练功丹」药效开始", "开始,自动使用「练功丹」"}},
        {28204, 1, {"「内力练功丹」药效开始", "开始,自动使用「内力练功丹」"}},
        {28203, 0, {"「练功丹」药效开始"}},
    };
    for (const Case& c : cases) {
        ScopedGlobal<ArtAttackTimes> times{ArtTimes(), ArtAttackTimes{}};
        notes.notes.clear();
        role_.PillTimers = {};
        role_.TrainingPill28203 = role_.TrainingPill28204 = c.autoUse;
        TJq_Fight& f = Ready();
        Human& own = f.S1(0);
        own.ActionState = 2, own.ArtId = 801201, own.UseItemId = c.item;
        SendFightCommand(215, 0, 0);
        EXPECT_EQ(notes.notes, c.notes) << c.item << "/" << int{c.autoUse};
        EXPECT_TRUE(role_.PillTimers[c.item - 28202].Active);
        EXPECT_EQ(role_.PillTimers[c.item - 28202].Duration, 7200);
        EXPECT_EQ(c.item == 28203 ? role_.TrainingPill28203 : role_.TrainingPill28204, c.autoUse);
        jq_.LeaveFightMode();
    }
    role_.TrainingPill28203 = role_.TrainingPill28204 = 0;
    client_.Context().messageLog.Set(nullptr);
}

// While the own character's test flag is set, the art sent and its style are noted; the
// art goes either way.
TEST_F(BattleSender, TheTestFlagNotesTheArtSent) {
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    for (const uint8_t flag : {1, 0}) {
        ScopedGlobal<uint8_t> testFlag{DebugDisplayFlag(), flag};
        ScopedGlobal<ArtAttackTimes> times{ArtTimes(), ArtAttackTimes{}};
        notes.notes.clear();
        TJq_Fight& f = Ready();
        Human& own = f.S1(0);
        own.ActionState = 2, own.ArtId = 801201, own.ArtStyle = 0x107;
        SendFightCommand(215, 0, 0);
        EXPECT_EQ(TakeAll().size(), 1u) << int{flag};
        EXPECT_EQ(notes.notes, flag ? std::vector<ByteString>{" ID: 801201 Style: 263"} : std::vector<ByteString>{});
        jq_.LeaveFightMode();
    }
    client_.Context().messageLog.Set(nullptr);
}

// Item 28172 used on the own cell clears the own character's effect words but word 17;
// aimed at another cell it leaves them.
TEST_F(BattleSender, TheCleansingItemOnTheOwnCellClearsTheEffectWordsButOne) {
    struct Row {
        const char* name;
        int targetY, targetX;
        bool cleared;
    };
    for (const Row& r : {Row{"own cell", 4, 6, true}, Row{"another cell", 5, 7, false}}) {
        ScopedGlobal<ArtAttackTimes> times{ArtTimes(), ArtAttackTimes{}};
        TJq_Fight& f = Ready();
        Human& own = f.S1(0);
        own.ActionState = 2, own.ArtId = 801201, own.UseItemId = 28172;
        own.TargetY = static_cast<uint8_t>(r.targetY), own.TargetX = static_cast<uint8_t>(r.targetX);
        for (size_t w = 0; w < role_.StatusSlots.size(); ++w) role_.StatusSlots[w] = static_cast<int16_t>(w + 1);
        SendFightCommand(215, 0, 0);
        EXPECT_EQ(TakeAll().size(), 1u) << r.name;
        for (size_t w = 0; w < role_.StatusSlots.size(); ++w)
            EXPECT_EQ(role_.StatusSlots[w], r.cleared && w != 17 ? 0 : static_cast<int16_t>(w + 1)) << r.name << " word " << w;
        jq_.LeaveFightMode();
    }
}

// The art attack of fight kind 15 is the contest's request (155/38) toward the target
// cell, once per war turn; side-2 and war-battle arts are not sent.
TEST_F(BattleSender, ArtAttackOfKind15AndTheArtsNotSent) {
    ScopedGlobal<ArtAttackTimes> times{ArtTimes(), ArtAttackTimes{}};
    TJq_Fight& f = Ready(15);
    Human& own = f.S1(0);
    own.ArtId = 800901, own.TargetY = 32, own.TargetX = 64, own.WarTurnReady = 1;
    SendFightCommand(215, 0, 0);
    EXPECT_EQ(TakeAll(), std::vector<std::string>{SB({155, 38, 32, 64})});
    EXPECT_EQ(own.WarTurnReady, 0);
    SendFightCommand(215, 0, 0);
    EXPECT_TRUE(TakeAll().empty());
    jq_.LeaveFightMode();
    // The local art of a war battle is not sent from here (a side-2 fighter's art is: the
    // hit report tests hold its bytes).
    TJq_Fight& g = Ready(19);
    g.S1(0).ArtId = 801201;
    SendFightCommand(215, 0, 3);
    EXPECT_TRUE(TakeAll().empty());
    jq_.LeaveFightMode();
}

TEST_F(BattleSender, BattleReadyOrder) {
    struct Case {
        uint8_t kind, host, view;
        std::vector<int> codes;
    } cases[] = {{4, 1, 0, {217, 210, 218, 219}}, {4, 0, 0, {}},          {4, 1, 6, {238}},
                 {4, 1, 14, {}},                   {13, 1, 0, {217, 210, 218, 219, 227}},
                 {19, 1, 0, {217, 210, 218}},      {4, 0, 5, {238}}};
    for (const Case& c : cases) {
        TJq_Fight& f = Ready(c.kind);
        f.NpcHost = c.host;
        f.ViewMode = c.view;
        SendBattleReady(f);
        std::vector<int> codes;
        for (const auto& m : TakeAll()) codes.push_back(static_cast<uint8_t>(m[0]));
        EXPECT_EQ(codes, c.codes) << int{c.kind} << " " << int{c.view};
        jq_.LeaveFightMode();
    }
}

// The trace is written only for a developer's local fighter while the own character's
// test flag and the main window's inspection switch are set.
TEST_F(BattleSender, TraceFileOnlyForDeveloperIds) {
    TempDir dir;
    const std::string path = (dir.path() / "ab198.txt").string();
    TJq_Fight& f = Ready();
    ScopedGlobal<uint8_t> testFlag{DebugDisplayFlag(), 1};
    ScopedGlobal<uint8_t> inspection{BattleInspectionFlag(), 1};
    WriteFightTrace("hit 216", path);
    EXPECT_FALSE(std::ifstream(path).good());
    const KeySettings saved = Keys();
    KeySettings k = saved;
    k.Set("battle_developer_ids", "17," + std::to_string(kOwnId));
    SetKeys(k);
    DebugDisplayFlag() = 0;
    WriteFightTrace("without the test flag", path);
    EXPECT_FALSE(std::ifstream(path).good());
    DebugDisplayFlag() = 1;
    BattleInspectionFlag() = 0;
    WriteFightTrace("without the inspection switch", path);
    EXPECT_FALSE(std::ifstream(path).good());
    BattleInspectionFlag() = 1;
    WriteFightTrace("hit 216", path);
    WriteFightTrace("join 233", path);
    SetKeys(saved);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("hit 216 "), 0u);
    EXPECT_NE(text.str().find("\r\njoin 233 "), std::string::npos);
    (void)f;
}

}  // namespace
}  // namespace qc::test
