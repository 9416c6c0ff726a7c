// Through the composition root: the advanced skills' bonus totals (worn gear's effect
// codes and enchantment, full sets, carried items, skills, pills, the headquarters'
// levels from the server, the ice totals), the martial-art bonus bands, the timed
// effects' expiry each frame, and the advanced gear repair window's checks and requests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "core/client_context.h"
#include "core/pill_effects.h"
#include "engine/util/stopwatch.h"
#include "features/skills/life_records.h"
#include "features/skills/rud_compos.h"
#include "features/skills/skills_fixture.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_highlevelskillrepair.h"
#include "net/qo_comm.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "platform/surface.h"
#include "support/bytes.h"
#include "support/coded_font.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "windows/command_panel_fields.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Runs the real client with stand-alone globals: an empty role, no skills object and no recipe
// table until a test asks for them, a log that collects notes and a capture that collects what is
// sent. The tick is fixed by hand, so time moves only when a test sets it. Each ScopedGlobal
// follows the object it points to, because members are destroyed in reverse order.
class BonusAndRepairTest : public ::testing::Test {
public:
    BonusAndRepairTest() {
        client.Context().messageLog.Set(&log);
        SetTickNow(100000);
        PillEffects() = PillEffectRecords{};
        LifeRecords() = LifeRecordsState{};
    }
    // The window is closed and the handler's queues run while the role, the capture and the
    // handler still exist. The skills object is made on demand and owned by no member, so it is
    // deleted here, and its global is set to null before the ScopedGlobal is destroyed.
    ~BonusAndRepairTest() override {
        if (HighLevelSkillRepair() != nullptr) HighLevelSkillRepair()->Close();
        handler.ProcessQueues();
        FreeRecipeTable();
        delete HighLevelSkill();
        HighLevelSkill() = nullptr;
        PillEffects() = PillEffectRecords{};
        ClearTickNow();
    }
    Tzil_HighLevelSkill& Skill() { return EnsureHighLevelSkill(); }
    // Writes the slot directly, with no equip message and no recomputation, so a test must call
    // Sum() or confirm the equipment before the totals follow. A variant above 0x7FFF turns
    // negative in the int16_t field but keeps its bits.
    void Wear(int slot, uint16_t id, uint16_t variant = 0) {
        OwnRole()->EquipSlots[static_cast<size_t>(slot)] = TEquipSlot{static_cast<int16_t>(id), static_cast<int16_t>(variant), 1, 0};
    }
    void Sum(uint8_t mode = 0) { client.Context().CraftingWorld().SumGearBonuses(mode); }
    std::vector<int32_t> Totals() {
        const Tzil_HighLevelSkill& s = Skill();
        return {s.SunAttack, s.MoonAttack, s.StarAttack, s.SunDefence, s.MoonDefence, s.StarDefence};
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    }
    // Hands over the notes and leaves the log empty, so each call returns just what came since the
    // last one. A bare Notes() in a test throws earlier notes away.
    std::vector<ByteString> Notes() { return std::exchange(log.notes, {}); }

    TestClient client;
    SkNotes log;
    SkItems items;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    ScopedGlobal<Tzil_HighLevelSkill*> skillGlobal{HighLevelSkill(), nullptr};
    ScopedGlobal<TRud_ComPos*> tableGlobal{ComPos(), nullptr};
    ScopedGlobal<CommandPanelFields> panelGlobal{CommandPanel(), CommandPanelFields{}};
};

// ---- the sun, moon and star totals --------------------------------------------------------

TEST_F(BonusAndRepairTest, GearBonusTotalsFollowEachSource) {
    // Totals in the order sun, moon, star attack, then sun, moon, star defence.
    struct Case {
        const char* name;
        std::function<void(BonusAndRepairTest&)> setup;
        uint8_t mode;
        std::vector<int32_t> totals;
    };
    // Returns a setup step rather than running it, hence the second call in gear(...)(t). The item
    // table outlives a case, unlike the role, so the step writes the class and both bonus pairs
    // anew: 11001 is used with different codes in several cases.
    auto gear = [](uint16_t id, uint8_t kind, uint8_t cls, int32_t code, int32_t value) {
        return [=](BonusAndRepairTest& t) {
            t.items.Add(id, "gear", kind);
            ItemRd& r = t.items.Record(id);
            r.TradeClass = cls;
            r.Bonus1Code = code, r.Bonus1Value = value;
            r.Bonus2Code = 9999, r.Bonus2Value = 50;  // an unknown code is ignored
        };
    };
    // The variant words fit this layout: quality in bits 2-3, x in bits 4-7, y in bits 8-11, z in
    // bits 12-15. So 0x7C is quality 3 with x = 7, and 0x5208 is quality 2 with y = 2 and z = 5.
    // 0x5070 has x = 7 and z = 5 but quality 0, which cancels the whole enchantment. In mode 1 the
    // same 0x7C leaves moon attack and moon defence at 0, while code 2102 still gives its 30.
    const std::vector<Case> cases = {
        {"effect codes", [&](BonusAndRepairTest& t) { gear(20001, 10, 0, 2402, 7)(t), t.Wear(2, 20001); }, 0,
         {0, 0, 0, 7, 7, 7}},
        {"all attacks", [&](BonusAndRepairTest& t) { gear(20001, 10, 0, 2601, 4)(t), t.Wear(2, 20001); }, 0,
         {4, 4, 4, 0, 0, 0}},
        {"a sealed item counts nothing",
         [&](BonusAndRepairTest& t) { gear(11178, 1, 11, 2101, 99)(t), t.Wear(6, 11178, 0x7C); }, 0, {0, 0, 0, 0, 0, 0}},
        // Quality 3, x = 7 on an attack-side item: moon attack 20 and moon defence 100.
        {"attack-side enchant", [&](BonusAndRepairTest& t) { gear(11001, 1, 11, 0, 0)(t), t.Wear(6, 11001, 0x7C); }, 0,
         {0, 20, 0, 0, 100, 0}},
        // Quality 2, y = 2 and z = 5 on a defence-side item: moon defence 5 + 15.
        {"defence-side enchant", [&](BonusAndRepairTest& t) { gear(22001, 12, 11, 0, 0)(t), t.Wear(2, 22001, 0x5208); },
         0, {0, 0, 0, 0, 20, 0}},
        {"quality 0", [&](BonusAndRepairTest& t) { gear(11001, 1, 11, 0, 0)(t), t.Wear(6, 11001, 0x5070); }, 0,
         {0, 0, 0, 0, 0, 0}},
        {"a mode-1 sum never goes below 0",
         [&](BonusAndRepairTest& t) { gear(11001, 1, 11, 2102, 30)(t), t.Wear(6, 11001, 0x7C); }, 1,
         {0, 0, 0, 30, 0, 0}},
        {"full set 1", [](BonusAndRepairTest& t) {
             const uint16_t ids[7] = {20056, 22065, 23042, 24039, 25054, 26069, 27133};
             for (int k = 0; k < 7; ++k) t.Wear(k + 1, ids[k]);
         }, 0, {0, 0, 0, 400, 400, 400}},
        {"carried stones", [](BonusAndRepairTest& t) {
             t.items.Add(58405, "stone", 20);
             t.items.Add(58397, "stone", 20);
             OwnRole()->AppendItem(58405, 0, 0);
             OwnRole()->AppendItem(58397, 0, 0);
         }, 0, {0, 0, 0, 250, 350, 250}},
        {"first current skill", [](BonusAndRepairTest& t) {
             // The current art is found in MartialArts by its id, not by position: current slot 0
             // holds 4010, whose entry sits at index 3. In the entry the second value is the level
             // and the last is the art's id.
             OwnRole()->EquippedArts[0] = 4010;
             OwnRole()->MartialArts[3] = TMartialArt{0, 121, 0, 4010};
         }, 0, {0, 0, 0, 11, 11, 11}},
        {"second current skill", [](BonusAndRepairTest& t) {
             OwnRole()->EquippedArts[1] = 4025;
             OwnRole()->MartialArts[0] = TMartialArt{0, 40, 0, 4025};
         }, 0, {0, 0, 0, 40, 40, 40}},
        {"sun pill running", [](BonusAndRepairTest&) { PillEffects().defenceTicks[1] = 5; }, 0, {0, 0, 0, 200, 0, 0}},
        {"headquarters levels", [](BonusAndRepairTest& t) {
             // 194/6: pairs (index, level); index 9 is skipped.
             t.Dispatch(194, B({6, 1, 2, 9, 9, 3, 1}));
         }, 0, {0, 0, 0, 200, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new role, new pill records and a new skills object keep one case's gear, bag and
        // headquarters levels out of the next. Skill() comes before the setup, because the
        // headquarters message stores its levels in that object.
        Tqo_Role fresh;
        ScopedGlobal<Tqo_Role*> freshGlobal{OwnRole(), &fresh};
        PillEffects() = PillEffectRecords{};
        delete HighLevelSkill();
        HighLevelSkill() = nullptr;
        Skill();
        c.setup(*this);
        Sum(c.mode);
        EXPECT_EQ(Totals(), c.totals);
    }
}

TEST_F(BonusAndRepairTest, IceTotalsAndTheWeaponsThatEndTheirCount) {
    // attack and defence are the expected ice totals. headquarters4 is the level at index 4, the
    // one that counts towards ice.
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::pair<uint16_t, uint16_t>>> worn;  // slot, (id, variant)
        bool carriesStone, pill4;
        uint8_t headquarters4;
        int32_t attack, defence;
    };
    items.Add(20002, "ice", 10);
    items.Add(37147, "ice stone", 20);
    items.Record(20002).Bonus1Code = 2501, items.Record(20002).Bonus1Value = 7;
    items.Record(20002).Bonus2Code = 2602, items.Record(20002).Bonus2Value = 3;
    // The stone gives 100, pill 4 gives 200 and headquarters level 2 gives 100, which makes the
    // 400 of the second case. In the last case the headquarters' 100 falls away, and the 3 from
    // code 2602 is added to the other 300: effect codes still count after the weapon that ends the
    // rest. Unlike the sun, moon and star enchantment, these variants count although their quality
    // bits are 0. In the weapon slot 0xBCB0 gives attack alone, while an x of 12 also brings 100
    // defence.
    const std::vector<Case> cases = {
        {"effect codes", {{2, {20002, 0}}}, false, false, 0, 7, 3},
        {"stone, pill and headquarters", {}, true, true, 2, 0, 400},
        {"variant in the weapon slot", {{6, {11001, 0xB000 | 0x0C00 | 0x00B0}}}, false, false, 0, 15, 0},
        {"variant elsewhere", {{2, {22001, 0xC000 | 0x0C00}}}, false, false, 0, 0, 20},
        {"x = 12 in the weapon slot", {{6, {11001, 0x00C0}}}, false, false, 0, 20, 100},
        // 11179 in slot 1 ends the count: slot 2's variant and the headquarters add nothing.
        {"an ice weapon ends the count", {{1, {11179, 0}}, {2, {20002, 0xC000}}}, true, true, 2, 7, 303},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tqo_Role fresh;
        ScopedGlobal<Tqo_Role*> freshGlobal{OwnRole(), &fresh};
        PillEffects() = PillEffectRecords{};
        // The same skills object serves all the cases, so this overwrites the last case's levels,
        // and Sum() has to start its ice totals from 0: the third case expects no defence right
        // after one of 400.
        Skill().HeadquartersLevels = {0, 0, 0, 0, c.headquarters4};
        for (const auto& [slot, item] : c.worn) Wear(slot, item.first, item.second);
        if (c.carriesStone) fresh.AppendItem(37147, 0, 0);
        // Makes sure the stone reached the role that is now the own one, so a wrong total cannot
        // come from an empty bag.
        ASSERT_EQ(fresh.CountItem(37147), c.carriesStone ? 1 : 0);
        if (c.pill4) PillEffects().defenceTicks[4] = 5;
        Sum();
        EXPECT_EQ(Skill().IceAttack, c.attack);
        EXPECT_EQ(Skill().IceDefence, c.defence);
    }
}

TEST_F(BonusAndRepairTest, EquippingAndTheHeadquartersMessageReachTheTotals) {
    items.Add(20001, "gear", 10);
    items.Record(20001).Bonus1Code = 2102, items.Record(20001).Bonus1Value = 9;
    // Makes the skills object first, so that the confirmation and the messages have totals to
    // change. Sum() is not called in this test: the new values must come from the events
    // themselves.
    Skill();
    // The equipment's confirmation recomputes through the own character.
    Wear(2, 20001);
    role.ConfirmEquip(2, 20001, 0, 1);
    EXPECT_EQ(Skill().SunDefence, 9);
    // Pair (4, 3) is complete and sets index 4 to level 3. The closing 2 has no level after it, so
    // index 2 keeps its 0.
    Dispatch(194, B({6, 4, 3, 2}));  // a cut last pair is left alone
    EXPECT_EQ(Skill().HeadquartersLevels[4], 3);
    EXPECT_EQ(Skill().HeadquartersLevels[2], 0);
    // A defence pill's start raises its total at once.
    Dispatch(188, B({91, 3, 1}));
    // The middle byte 3 of message 188 picks the star pill, worth 200 like the sun pill at index 1
    // in the totals test.
    EXPECT_EQ(Skill().StarDefence, 200);
}

// The ground records of an own drop move a bonus item's share through the real skills.
TEST_F(BonusAndRepairTest, AnOwnDropOfABonusItemTakesItsShareAndItsReturnGivesItBack) {
    items.Add(37147, "ice stone", 20);
    role.SetCharacterId(7);
    // 100 is exactly one such stone's share, set by hand, so losing the stone must bring the total
    // to 0 and regaining it must bring 100 back.
    Skill().IceDefence = 100;
    role.AddItem(37147, 0, 1, entry_state::kHandingOver);
    const ByteString record = U16(37147) + U16(0) + B({1}) + U16(40) + U16(40);
    // Message 13 starts with the dropping character's id, here the own id 7, followed by the
    // ground record: item id, variant, one byte and the two coordinates. Message 16 below carries
    // the same record without a character id. Before each of them the bag entry is put in the
    // matching state, handing over for the drop and putting down for the return.
    Dispatch(13, I32(7) + record);
    EXPECT_EQ(role.CountItem(37147), 0);
    EXPECT_EQ(Skill().IceDefence, 0);
    role.AddItem(37147, 0, 1, entry_state::kPuttingDown);
    Dispatch(16, record);
    EXPECT_EQ(Skill().IceDefence, 100);
}

// The panel in a battle: the local fighter's array-art formation, once the server's
// progress message (226) has established it, raises the line or cells of its kind by the
// art's bonus and the server's second formation byte; a formation still being built, or
// no battle, leaves the plain values.
TEST_F(BonusAndRepairTest, AnEstablishedFormationRaisesThePanelsLinesInABattle) {
    // The panel check compares real pixels, so the text tables, the font, the renderer and a
    // surface must all be in place before the first drawing.
    InitGbBig5Tables();
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    platform::Surface screen(800, 600);
    ScopedGlobal<platform::Surface*> screenGlobal{UiSurface(), &screen};
    role.Attr47 = 40, role.Attr48 = 100;  // attack and defence
    role.MartialArtCount = 3;
    role.MartialArts[0] = TMartialArt{0, 130, 0, 4127};  // 210
    role.MartialArts[1] = TMartialArt{0, 70, 0, 4128};   // 50
    role.MartialArts[2] = TMartialArt{0, 200, 0, 4130};  // 300
    Skill().SunDefence = 7;
    constexpr int kLeft = 100, kTop = 50;  // page 1: cells' defence row at +103, lines at +316
    // Clears the surface and draws page 1 again on each call, so text left by an earlier drawing
    // cannot satisfy the check.
    auto shows = [&](int x, int y, uint16_t colour, const ByteString& text) {
        screen.Fill(0);
        Skill().DrawBonusPanel(kLeft, kTop, 0, 1);
        return TextShownAt(screen, kLeft + x, kTop + y, text, colour);
    };
    // The number is padded to five characters on the attack and defence lines, and to four in the
    // cells, as in the 62 below.
    const ByteString plainDefence = ByteString("防") + "  100", plainAttack = ByteString("攻") + "   40";
    EXPECT_TRUE(shows(387, 316, 0xFFE0, plainDefence));

    client.Context().Battle().CreateBattle();
    ASSERT_NE(Jq(), nullptr);
    Jq()->EnterFightMode();
    TJq_Fight* f = client.Context().Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    f->ActiveSlots = 1;
    // Slot 0 holds fighter 1001, the id that each 226 message below names. The formation belongs
    // to that fighter, so without this entry the messages would have nobody to act on.
    f->S1(0).Present = 1, f->S1(0).FighterId = 1001, f->S1(0).Camp = 1;
    // The payload is the fighter's id, then the action, the step and the formation byte. In the
    // cases action 1 goes with art 4127, action 2 with 4128 and action 4 with 4130. Step 8 is
    // still building, step 9 is established.
    auto progress = [](int action, int step, int place) { return I32(1001) + B({action, step, place}); };
    struct Case {
        const char* name;
        int action, step;
        int x, y;
        uint16_t colour;
        ByteString text;
    };
    // The formation byte is 5 in every case. It counts three times on the attack and defence lines
    // and once in a cell: 100 + 210 + 15 = 325 for defence, 7 + 50 + 5 = 62 for the sun defence
    // cell, and 40 + 300 + 15 = 355 for attack.
    const Case cases[] = {
        {"being built", 1, 8, 387, 316, 0xFFE0, plainDefence},
        {"412701: defence + 210 + 3 x 5", 1, 9, 387, 316, 0xFFE0, ByteString("防") + "  325"},
        {"412801: each defence cell + 50 + 5", 2, 9, 82, 103, 31, ByteString("日防") + "  62"},
        {"413001: attack + 300 + 3 x 5", 4, 9, 320, 316, 0xF800, ByteString("攻") + "  355"},
    };
    for (const Case& c : cases) {
        Dispatch(226, progress(0, 0, 0));  // the last formation cancelled
        Dispatch(226, progress(c.action, c.step, 5));
        EXPECT_TRUE(shows(c.x, c.y, c.colour, c.text)) << c.name;
    }
    // The last case's formation is still standing here, so the plain 40 after FreeBattle can only
    // come from the battle's end.
    EXPECT_TRUE(shows(320, 316, 0xF800, ByteString("攻") + "  355"));
    client.Context().Battle().FreeBattle();
    EXPECT_TRUE(shows(320, 316, 0xF800, plainAttack));
}

TEST(MartialArtBonus, BandsByLevelAndTheArrayArts) {
    TestClient client;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    role.MartialArtCount = 2;
    struct Case {
        uint16_t art, level;
        int32_t bonus;
    };
    // The levels sit on the edges of the bands: 69 gives nothing, 70 to 100 give 50, 101 opens the
    // next band, and 201 is past the last one and falls back to 0. The array arts have larger
    // values of their own: level 200 is worth 300 for 4130 but 100 for 3000.
    const Case cases[] = {{3000, 69, 0},  {3000, 70, 50},  {3000, 100, 50}, {3000, 101, 70}, {3000, 160, 80},
                          {3000, 199, 90}, {3000, 200, 100}, {3000, 201, 0}, {4127, 130, 210}, {4130, 200, 300}};
    for (const Case& c : cases) {
        // The entry goes to index 1 with index 0 left blank, so the art must be found by its id.
        // MartialArtCount is 2, which just covers it.
        role.MartialArts[1] = TMartialArt{0, c.level, 0, c.art};
        EXPECT_EQ(Tzil_HighLevelSkill::MartialArtBonus(c.art), c.bonus) << c.art << " at " << c.level;
    }
}

// ---- the timed effects' expiry -----------------------------------------------------------

TEST_F(BonusAndRepairTest, TimedEffectsRunOutEachOnItsOwnWay) {
    struct Case {
        int slot;
        uint32_t elapsed;
        bool cleared;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    // The request ends in five zero bytes, although the entry that ran out held 58514, 3 and 1.
    const ByteString zeros = U16(0) + U16(0) + B({0});
    // Every effect starts at tick 1000, and elapsed is the time since then in milliseconds:
    // 600,000 is ten minutes, 1,200,000 twenty minutes and 43,200,000 twelve hours. The limit
    // itself already ends the effect, one millisecond less does not. Slots 2 and 12 tell the
    // server, slots 14 and 16 do not.
    const std::vector<Case> cases = {
        {2, 599'999, false, {}, {}},
        {2, 600'000, true, {B({158, 80, 2, 2}) + zeros}, {"海洋之心药效结束"}},
        {12, 43'200'000, true, {B({158, 80, 12, 2}) + zeros}, {"无敌幸运之星药效结束"}},
        {14, 600'000, true, {}, {}},
        {16, 1'200'000, true, {}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        PillEffects() = PillEffectRecords{};
        PillEffects().effects[static_cast<size_t>(c.slot)] = PillEffectEntry{58514, 3, 1, 1000};
        SetTickNow(1000 + c.elapsed);
        Skill().Tick();
        EXPECT_EQ(PillEffects().Runs(c.slot), !c.cleared);
        EXPECT_EQ(capture.Drain(), c.sent);
        EXPECT_EQ(Notes(), c.notes);
    }
    // The large pill ends on its date, with a note and no request.
    PillEffects() = PillEffectRecords{};
    PillEffects().effects[13].startTick = 1000;
    // practiceExpiry counts in days on the NowMs64 clock, not in ticks: 86,400,000 ms make one
    // day. It is set to one day ahead, and taking 2.0 off then puts it one day in the past. The
    // start tick only has to be nonzero for slot 13 to run.
    PillEffects().practiceExpiry = static_cast<double>(NowMs64()) / 86'400'000.0 + 1.0;
    Skill().Tick();
    EXPECT_TRUE(PillEffects().Runs(13));
    PillEffects().practiceExpiry -= 2.0;
    Skill().Tick();
    EXPECT_FALSE(PillEffects().Runs(13));
    EXPECT_EQ(PillEffects().practiceExpiry, 0);
    EXPECT_TRUE(capture.Drain().empty());
    EXPECT_EQ(Notes(), std::vector<ByteString>{"自修加倍丹(大)药效结束"});
}

TEST_F(BonusAndRepairTest, ADefencePillPastTwentyMinutesAsksEveryFrameAndTheInUseItemReminds) {
    PillEffects().defenceTicks[1] = 1000;
    Skill().ItemInUseName = "Lamp";
    Skill().ItemInUseTick = 1000;
    // One millisecond short of twenty minutes, so the pill asks nothing yet, while the item in use
    // is already past its ten minutes and gives its reminder.
    SetTickNow(1000 + 1'199'999);
    Skill().Tick();
    EXPECT_TRUE(capture.Drain().empty());
    SetTickNow(1000 + 1'200'000);
    // Two frames at the same tick send two requests: asking does not stop the pill's clock, so the
    // request is repeated as long as the start tick stands.
    Skill().Tick();
    Skill().Tick();
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{B({158, 74, 1, 2}), B({158, 74, 1, 2})}));
    // The reminder came once, at the first frame past ten minutes, and its time was renewed.
    EXPECT_EQ(Notes(), std::vector<ByteString>{"Lamp 使用中"});
    EXPECT_EQ(Skill().ItemInUseTick, 1000u + 1'199'999u);
}

// ---- the advanced gear repair window ------------------------------------------------------

class RepairWindowTest : public BonusAndRepairTest {
protected:
    // Only 34101, 34481, 34601 and 20500 have recipes. 34485 is left without one on purpose, to be
    // judged by 34481, and 30000 gets no trade class, so it fails the class check. The base
    // destructor frees the table made here.
    RepairWindowTest() {
        // 34101: sword series 21, grade 3, level 50 of sword casting; 34481: series 25;
        // 34601: a grade-0 sun series accessory; 20500: a plain recipe.
        FreeRecipeTable();
        ComPos() = new TRud_ComPos();
        ComPos()->LoadFromBytes(SkRecipeFile({SkRecipe{34101, {}, 3, {{210001, 50}}},
                                              SkRecipe{34481, {}, 2, {{250001, 10}}},
                                              SkRecipe{34601, {}, 0, {{210002, 10}}}, SkRecipe{20500, {}, 1, {{1, 1}}}}));
        for (uint16_t id : {34101, 34481, 34485, 34601, 20500}) {
            items.Add(id, "gear", 1, 100);
            items.Record(id).TradeClass = 11;
        }
        items.Add(30000, "plain", 1, 100);
    }
    // Message 189/11 opens the window for either side; 42 is the other side's id, which the
    // refusal 189/17 names again. With no answer awaited, the player is the item's owner. EXPECT
    // is used because gtest's ASSERT macros cannot stand in a function that returns a value.
    Tzil_HighLevelSkillRepair& OpenAsOwner() {
        Dispatch(189, B({11}) + I32(42) + I32(0));
        EXPECT_NE(HighLevelSkillRepair(), nullptr);
        return *HighLevelSkillRepair();
    }
    // The same message makes the player the repairer once AwaitingRepairAnswer is set, so both
    // flags must be written before the dispatch.
    Tzil_HighLevelSkillRepair& OpenAsRepairer(bool self) {
        Skill().AwaitingRepairAnswer = 1;
        Skill().RepairingOneself = self ? 1 : 0;
        Dispatch(189, B({11}) + I32(42) + I32(0));
        EXPECT_NE(HighLevelSkillRepair(), nullptr);
        return *HighLevelSkillRepair();
    }
};

TEST_F(RepairWindowTest, TheServersInvitationOpensTheWindowModalWithTheFocusBySide) {
    Tzil_HighLevelSkillRepair& w = OpenAsOwner();
    EXPECT_EQ(handler.ModalWindow, &w);
    EXPECT_EQ(handler.Focused, w.MoneyEditor);
    EXPECT_TRUE(w.PayButton->Enabled);
    EXPECT_EQ(Notes().size(), 1u);  // the invitation's note
    // The other side's confirmations fill the grids and the amount.
    Dispatch(189, B({12}) + U16(34485) + U16(7) + B({40, 1}));
    EXPECT_EQ(w.ItemCell->TabEntries[0][0].Code, 34485);
    EXPECT_EQ(w.Current.ProductId, 34481);  // the group's first id
    Dispatch(189, B({12}) + U16(34485) + U16(7) + B({40, 1}));
    EXPECT_EQ(w.ItemCell->TabEntries[0].size(), 1u);  // an equal entry is not added twice
    Dispatch(189, B({13}) + U16(16313) + U16(0) + B({0, 1}));
    EXPECT_EQ(w.CrystalCount(), 1);
    Dispatch(189, B({14}) + U16(16313) + U16(0) + B({0}));
    EXPECT_EQ(w.CrystalCount(), 0);
    Dispatch(189, B({16}) + I32(1500));
    EXPECT_EQ(w.MoneyEditor->Text, "1500");
    // The other side's refusal closes it.
    Dispatch(189, B({17}) + I32(42) + B({2}));
    EXPECT_EQ(HighLevelSkillRepair(), nullptr);
    EXPECT_EQ(handler.ModalWindow, nullptr);

    Tzil_HighLevelSkillRepair& r = OpenAsRepairer(false);
    EXPECT_EQ(handler.Focused, &r);
    EXPECT_FALSE(r.PayButton->Enabled);
    EXPECT_FALSE(r.MoneyEditor->InputEnabled);
    EXPECT_TRUE(r.GiftGrid->NoDragOut);
}

TEST_F(RepairWindowTest, TheItemCellChecksClassDamageAndSeries) {
    Tzil_HighLevelSkillRepair& w = OpenAsOwner();
    Notes();
    struct Case {
        uint16_t id;
        uint8_t itemByte;
        bool accepted;
        const char* note;
        std::vector<ByteString> sent;
    };
    // The checks run in the order class, damage, recipe: 34101 with item byte 100 passes the first
    // and fails the second, 20500 passes both and fails on its plain recipe. The request's last
    // word is 1 for 34101 and 2 for 34485, matching the places of 34101 and 34481 in the fixture's
    // table, counted from 1.
    const std::vector<Case> cases = {
        {30000, 40, false, "此物品非进阶武器防具饰品工具 无法修复", {}},
        {34101, 100, false, "此物品尚未损害 无法修复", {}},
        {20500, 40, false, "此物品非进阶物品 无法修复", {}},
        {34101, 40, true, nullptr, {B({160, 12}) + U16(34101) + U16(5) + B({40}) + U16(1)}},
        // Judged by the recipe of its group's first id.
        {34485, 40, true, nullptr, {B({160, 12}) + U16(34485) + U16(5) + B({40}) + U16(2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        w.Current = RecipeRecord{};
        EXPECT_EQ(w.DropRepairItem(c.id, 5, c.itemByte), c.accepted);
        EXPECT_EQ(Notes(), c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
        EXPECT_EQ(capture.Drain(), c.sent);
    }
    // A full item clears the recipe, so a crystal next is refused for want of an item.
    w.DropRepairItem(34101, 40, 40);
    w.DropRepairItem(34101, 5, 100);
    capture.Drain();
    Notes();
    EXPECT_FALSE(w.DropCrystal(61003, 0, 0));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"尚未放入所要修的物品"});
    // The repairer's cell refuses every item unless he repairs himself.
    w.CancelRepair();
    EXPECT_FALSE(OpenAsRepairer(false).ItemCell->OnCanAccept(34101, 0));
    HighLevelSkillRepair()->CancelRepair();
    EXPECT_TRUE(OpenAsRepairer(true).ItemCell->OnCanAccept(34101, 0));
}

TEST_F(RepairWindowTest, CrystalsByTheRecipesSeriesAndAtMostThirteen) {
    Tzil_HighLevelSkillRepair& w = OpenAsOwner();
    struct Case {
        uint16_t product, crystal;
        bool accepted;
    };
    // 34101 needs grade 3 of its series, so 61003 fits and 61002 does not. 34481 belongs to series
    // 25 and takes 16313, but not its neighbour 16314.
    const Case cases[] = {
        {34101, 61003, true}, {34101, 61002, false}, {34601, 12345, true},  // grade 0: any item
        {34481, 16313, true}, {34481, 16314, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crystal);
        // Sets the recipe directly, without the item cell, so only the crystal check can refuse.
        w.LoadRecipe(c.product);
        Notes();
        EXPECT_EQ(w.DropCrystal(c.crystal, 2, 3), c.accepted);
        EXPECT_EQ(capture.Drain(), c.accepted ? std::vector<ByteString>{B({160, 13}) + U16(c.crystal) + U16(2) + B({3})}
                                              : std::vector<ByteString>{});
        EXPECT_EQ(Notes(), c.accepted ? std::vector<ByteString>{} : std::vector<ByteString>{"修复所需物品不符"});
    }
    w.LoadRecipe(34101);
    EXPECT_EQ(w.RepairHint(), "每一颗修复晶能修复1成 修复此物品需日系3级修复晶");
    w.LoadRecipe(34481);
    EXPECT_EQ(w.RepairHint(), "每一颗修复晶能修复2% 修复此物品需日冰防具修复晶");
    w.LoadRecipe(34101);
    // With twelve held, one more drop is let through. AddCrystal then puts a crystal in, so the
    // drop after it meets a full count and is refused even though 61003 fits the recipe.
    for (int k = 0; k < 12; ++k) w.AddCrystal({61003, 0, 0});
    EXPECT_TRUE(w.DropCrystal(61003, 0, 0));  // the 13th
    w.AddCrystal({61003, 0, 0});
    capture.Drain();
    Notes();
    EXPECT_FALSE(w.DropCrystal(61003, 0, 0));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"修复晶已经足够"});
}

TEST_F(RepairWindowTest, GridsTellTheServerWhatCameAndWent) {
    Tzil_HighLevelSkillRepair& w = OpenAsOwner();
    // The last argument names the grid the item came from and decides the request: RepairNeedItems
    // takes a crystal back with 160/14, GivenItems takes a gift back with 160/15/2. A drop with an
    // empty name sends nothing, so the six calls leave five requests.
    EXPECT_TRUE(w.BagGrid->OnDropIn(16313, 1, 2, 0, 0, "RepairNeedItems"));
    EXPECT_TRUE(w.BagGrid->OnDropIn(500, 3, 4, 0, 0, "GivenItems"));
    EXPECT_TRUE(w.BagGrid->OnDropIn(600, 0, 0, 0, 0, ""));
    EXPECT_TRUE(w.GiftGrid->OnDropIn(700, 5, 6, 0, 0, ""));
    EXPECT_TRUE(w.GiftGrid->OnSwapOut(701, 5, 6, 1, 0, ""));
    EXPECT_TRUE(w.CrystalGrid->OnSwapOut(61003, 0, 9, 1, 0, ""));
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{
                                   B({160, 14}) + U16(16313) + U16(1) + B({2}),
                                   B({160, 15, 2}) + U16(500) + U16(3) + B({4}),
                                   B({160, 15, 1}) + U16(700) + U16(5) + B({6}),
                                   B({160, 15, 2}) + U16(701) + U16(5) + B({6}),
                                   B({160, 14}) + U16(61003) + U16(0) + B({9}),
                               }));
    EXPECT_TRUE(w.GiftGrid->OnCanAccept(700, 0));
}

TEST_F(RepairWindowTest, PayingChecksTheMoneyCarried) {
    Tzil_HighLevelSkillRepair& w = OpenAsOwner();
    role.Money = 500;
    struct Case {
        const char* text;
        std::vector<ByteString> sent;
        bool short_;
    };
    // The whole purse may be paid: 500 of 500 goes out, and 501 gives the note and resets the
    // field to 0. Negative, malformed and empty text is dropped without a request or a note.
    const std::vector<Case> cases = {
        {"500", {B({160, 16}) + I32(500)}, false},
        {"501", {}, true},
        {"-5", {}, false},  // a negative amount is never paid
        {"12ab", {}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Notes();
        w.MoneyEditor->SetText(c.text);
        w.PayMoney();
        EXPECT_EQ(capture.Drain(), c.sent);
        EXPECT_EQ(Notes(), c.short_ ? std::vector<ByteString>{"你身上钱不够"} : std::vector<ByteString>{});
        if (c.short_) {
            EXPECT_EQ(w.MoneyEditor->Text, "0");
        }
    }
}

TEST_F(RepairWindowTest, StartNeedsAnItemAndTheSkillWhenRepairingOneselfWithTheTool) {
    Tzil_HighLevelSkillRepair& w = OpenAsRepairer(true);
    Notes();
    w.StartRepair();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你尚未放入要修复的物品"});
    w.ConfirmItem({34101, 5, 40});
    // TrainedSkills[7] is measured against the level in the recipe of 34101, which is 50, so 49 is
    // one short. The check applies only while RepairToolFlag is set, as the second start shows.
    role.TrainedSkills[7].Level = 49;
    CommandPanel().RepairToolFlag = 1;
    w.StartRepair();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"技能等级不足.."});
    EXPECT_TRUE(capture.Drain().empty());
    // Without the tool flag the start goes out whatever the level; the window closes.
    CommandPanel().RepairToolFlag = 0;
    w.StartRepair();
    // 160/17 ends the window either way: 1 starts the repair, 2 below cancels it.
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({160, 17, 1})});
    EXPECT_EQ(HighLevelSkillRepair(), nullptr);
    EXPECT_EQ(handler.ModalWindow, nullptr);

    // At the level the tool's start goes out too.
    Tzil_HighLevelSkillRepair& again = OpenAsRepairer(true);
    again.ConfirmItem({34101, 5, 40});
    role.TrainedSkills[7].Level = 50;
    CommandPanel().RepairToolFlag = 1;
    EXPECT_TRUE(again.HasRepairSkill());
    again.StartRepair();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({160, 17, 1})});

    // Cancel: the tool flag and both invitation flags cleared, the server told.
    Tzil_HighLevelSkillRepair& third = OpenAsRepairer(true);
    third.CancelRepair();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({160, 17, 2})});
    EXPECT_EQ(CommandPanel().RepairToolFlag, 0);
    EXPECT_EQ(Skill().AwaitingRepairAnswer, 0);
    EXPECT_EQ(Skill().RepairingOneself, 0);
    EXPECT_EQ(HighLevelSkillRepair(), nullptr);
}

}  // namespace
}  // namespace qc::test
