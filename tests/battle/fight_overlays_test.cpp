// The fighter overlays: the ordered elements of one fighter through a recorder, the
// target-id filter, stealth and masking, the number slots' clean-up, the result marks as
// a table, the gauge and state-timer widths, and the name and life bar by their pixels
// (tiny font, one-colour gauge sheet).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "battle/battle_fixture.h"
#include "battle/rules/battle_grid.h"
#include "battle/view/battle_pictures.h"
#include "core/services/scene_service.h"
#include "battle/view/fight_numbers.h"
#include "battle/view/fight_overlays.h"
#include "battle/view/fighter_labels.h"
#include "engine/archive/data_root.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/tables/npc_table.h"
#include "platform/surface.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "support/tiny_font.h"
#include "support/tiny_font_renderer.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/sect_gang_tables.h"

namespace qc {
namespace {

std::vector<OverlayCall>* FotCalls = nullptr;
void FotRecord(const OverlayCall& c) {
    if (FotCalls) FotCalls->push_back(c);
}

std::string FotKind(OverlayCall::Kind k) {
    switch (k) {
        case OverlayCall::Kind::Label: return "label";
        case OverlayCall::Kind::Gauge: return "gauge";
        case OverlayCall::Kind::Sheet: return "sheet";
        case OverlayCall::Kind::Number: return "number";
    }
    return "?";
}

class FightOverlays : public test::BattleFixture {
protected:
    static constexpr int32_t kX = 330, kLY = 400;  // anchor of a fighter at pixel (200, 300)
    FightOverlays() {
        FotCalls = &calls_;
        target_.SetSize(800, 600);
    }
    ~FightOverlays() override { FotCalls = nullptr; }
    Human& Fighter(TJq_Fight& f, int side, int32_t slot, int32_t id, const char* name) {
        Human& h = f.Side(side, slot);
        h.Present = 1;
        h.FighterId = id;
        h.CharId = side == 1 ? id : 20000 + slot;
        h.Name = name;
        h.Camp = static_cast<uint8_t>(side);
        h.Life = 50;
        h.MaxLife = 100;
        h.Gauge = 43;
        h.PixelX = 200;
        h.PixelY = 300;
        if (side == 1) f.Side1Count = static_cast<uint8_t>(std::max<int>(f.Side1Count, slot + 1));
        else f.Side2Count = static_cast<uint8_t>(std::max<int>(f.Side2Count, slot + 1));
        return h;
    }
    void Draw(TJq_Fight& f) {
        BuildFighterDisplayList(f);
        calls_.clear();
        DrawFighterOverlays(jq_, f, target_);
    }
    std::vector<std::string> Summary() const {
        std::vector<std::string> v;
        for (const OverlayCall& c : calls_) {
            std::string s = FotKind(c.kind) + " " + std::to_string(c.x) + "," + std::to_string(c.y);
            if (c.kind == OverlayCall::Kind::Gauge) s += " style " + std::to_string(c.a) + " len " + std::to_string(c.b);
            else if (!c.text.empty()) s += " " + c.text;
            v.push_back(s);
        }
        return v;
    }
    bool HasLabel(const ByteString& text) const {
        for (const OverlayCall& c : calls_)
            if (c.kind == OverlayCall::Kind::Label && c.text == text) return true;
        return false;
    }
    int Count(OverlayCall::Kind k) const {
        int n = 0;
        for (const OverlayCall& c : calls_) n += c.kind == k;
        return n;
    }
    std::vector<OverlayCall> calls_;
    ScopedGlobal<OverlayCallObserver> observer_{OverlayObserver(), FotRecord};
    Tqo_PlainPic target_;
};

TEST_F(FightOverlays, ElementsOfOneFighterInOrder) {
    role_.CharacterId = 100;  // a game master
    TJq_Fight& f = Enter(1, 100);
    f.OwnFighterId = 100;
    Human& h = Fighter(f, 1, 0, 100, "AB");
    h.MissText = "未命中";
    h.MissShown = 1;
    h.MissX = 240;
    h.MissY = 260;
    h.Overlay.NumberSlots[0] = {3, 12};
    h.Overlay.NumberShown = 1;
    h.Overlay.Numbers[2] = -7;
    f.Command.ResultMode = 1;
    f.Command.ResultCode = 1;
    Draw(f);
    const std::vector<std::string> want = {
        "label 306,327 ID:100",          // centred at X on LY - 73
        "label 322,269 AB",              // the name centred on LY - 131
        "gauge 330,400 style 0 len 35",  // action gauge full
        "gauge 330,400 style 1 len 16",  // life 50 of 100: 50 / 3
        "number 240,240",                // the miss mark 20 higher
        "number 300,346 12",             // slot 1 at step 3: LY - 9 - 45
        "number 300,329",                // entry 2 of the list: the sign ...
        "number 300,329 -7",             // ... then the number
        "label 322,285 负",              // result code 1 and the own fighter
    };
    EXPECT_EQ(Summary(), want);
}

// The sect and gang over a fighter: the sect table's name of its player record's sect
// (else the record's sect name; for an NPC the sect byte of its NPC record) 147 above the
// anchor, the gang's name 108 above it (the own character's gang for the local fighter),
// both centred; nothing for a player out of view, a gang the gang list lacks, or in the
// kinds without the labels.
TEST_F(FightOverlays, SectAndGangLabelsComeFromThePlayerRecords) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersScope(PlayerManager(), &players);
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsScope(OrgManager(), &orgs);
    orgs.FindOrAdd(55)->Name = "青龙帮";
    orgs.FindOrAdd(56)->Name = "白虎帮";
    auto men = std::make_unique<Tqo_ManManager>();
    ScopedGlobal<Tqo_ManManager*> menScope(ManManager(), men.get());
    men->AddMan(777);
    men->AddMan(kOwnId);
    Tqo_Player& mate = *players.GetPlayer(players.IndexOrAdd(777));
    mate.FactionId = 10;
    mate.OrgId = 55;
    Tqo_Player& own = *players.GetPlayer(players.IndexOrAdd(kOwnId));
    own.FactionId = 99;  // not in the sect table: the record's sect name
    own.SetFactionName("自创门");
    own.OrgId = 55;
    role_.SetOrgId(56);
    const auto labels = [this](TJq_Fight& f, int32_t index) {
        calls_.clear();
        DrawFighterInfoLines(jq_, f, target_, index, kX, kLY);
        std::vector<std::string> v;
        for (const OverlayCall& c : calls_)
            if (c.kind == OverlayCall::Kind::Label && c.y < kLY - 100)
                v.push_back(std::to_string(c.x) + "," + std::to_string(c.y) + " " + c.text + " " + std::to_string(c.colour));
        return v;
    };
    TJq_Fight& f = Enter(1, 100);
    Fighter(f, 1, 0, kOwnId, "Me");
    Fighter(f, 1, 1, 777, "Mate");
    Fighter(f, 1, 2, 778, "Away");
    BuildFighterDisplayList(f);
    EXPECT_EQ(labels(f, 1), (std::vector<std::string>{"306,253 少林派 2016", "306,292 青龙帮 63519"}));
    EXPECT_EQ(labels(f, 0), (std::vector<std::string>{"306,253 自创门 2016", "306,292 白虎帮 63519"}))
        << "the local fighter's gang is the own character's";
    EXPECT_TRUE(labels(f, 2).empty()) << "out of view";
    mate.OrgId = 57;
    EXPECT_EQ(labels(f, 1), (std::vector<std::string>{"306,253 少林派 2016"})) << "a gang the list lacks";
    // An NPC fighter: the sect byte of its NPC record, and no gang.
    const std::vector<NpcRd> savedNpcs = NpcTable();
    NpcTable().assign(10, NpcRd{});
    NpcTable()[4].Bytes[82] = 26;
    Human& npc = Fighter(f, 2, 0, 100000000 + 1234, "Npc");
    npc.NpcIndex = 4;
    BuildFighterDisplayList(f);
    EXPECT_EQ(labels(f, f.Side1Count), (std::vector<std::string>{"314,253 丐帮 2016"}));
    NpcTable() = savedNpcs;
    jq_.LeaveFightMode();
    TJq_Fight& g = Enter(26, 100);
    Fighter(g, 1, 1, 777, "Mate");
    BuildFighterDisplayList(g);
    EXPECT_TRUE(labels(g, 1).empty()) << "kind 26";
}

TEST_F(FightOverlays, TargetFilterKeepsOnlyOneFightersNamesAndBars) {
    TJq_Fight& f = Enter(1, 100);
    Fighter(f, 1, 0, 5000, "A").Overlay.NumberSlots[0] = {1, 5};
    Fighter(f, 1, 1, 777, "B").Overlay.NumberSlots[0] = {1, 6};
    f.Command.TargetIdFilter = 777;
    Draw(f);
    EXPECT_FALSE(HasLabel("A"));
    EXPECT_TRUE(HasLabel("B"));
    EXPECT_EQ(Count(OverlayCall::Kind::Gauge), 2);   // only fighter 777's gauge and life bar
    EXPECT_EQ(Count(OverlayCall::Kind::Number), 2);  // numbers of both are still drawn
    f.Command.TargetIdFilter = 1;  // the prompt is open: no filter
    Draw(f);
    EXPECT_TRUE(HasLabel("A"));
    EXPECT_EQ(Count(OverlayCall::Kind::Gauge), 4);
}

TEST_F(FightOverlays, StealthAndMasking) {
    TJq_Fight& f = Enter(1, 100);
    Human& own = Fighter(f, 1, 0, kOwnId, "O");
    own.Hidden = 1;
    own.Overlay.Ready1 = 1;
    Human& enemy = Fighter(f, 2, 0, 100000001, "E");
    enemy.Hidden = 1;
    enemy.Overlay.Ready1 = 1;
    Draw(f);
    EXPECT_TRUE(HasLabel("O"));
    EXPECT_TRUE(HasLabel("隐身中"));
    EXPECT_FALSE(HasLabel("E"));
    EXPECT_EQ(Count(OverlayCall::Kind::Gauge), 2);  // the own gauge and life bar only
    EXPECT_EQ(Count(OverlayCall::Kind::Sheet), 1);  // the own ready arrow only
    // A masked NPC: no name and no bars, unless masks are shown.
    enemy.Hidden = 0;
    enemy.MaskFlag = 1;
    Draw(f);
    EXPECT_FALSE(HasLabel("E"));
    EXPECT_EQ(Count(OverlayCall::Kind::Gauge), 2);
    f.Command.ShowMasked = 1;
    Draw(f);
    EXPECT_TRUE(HasLabel("E"));
    EXPECT_EQ(Count(OverlayCall::Kind::Gauge), 4);
}

// In fight kind 19, with Ctrl held, a fighter's effect flags are labelled by the constant
// effect names, one line each in flag order; an invisible fighter shows none to a side
// that does not see invisible ones.
TEST_F(FightOverlays, TheWarKindLabelsTheEffectFlagsByTheirNames) {
    TJq_Fight& f = Enter(19, 100);
    f.CtrlHeld = 1;
    Human& own = Fighter(f, 1, 0, kOwnId, "O");
    for (const int flag : {47, 7, 12}) own.Buffs[static_cast<size_t>(flag)] = 1;
    Draw(f);
    std::vector<ByteString> labels;
    for (const OverlayCall& c : calls_)
        if (c.kind == OverlayCall::Kind::Label && c.text != "O" && c.text != "50/100") labels.push_back(c.text);
    EXPECT_EQ(labels, (std::vector<ByteString>{"无敌", "内力盾", "中毒后持续扣内力"}));
    own.Buffs[36] = 1;
    Human& enemy = Fighter(f, 2, 0, 100000001, "E");
    enemy.Buffs[36] = 1;
    enemy.Buffs[8] = 1;
    Draw(f);
    EXPECT_FALSE(HasLabel("中毒"));
    EXPECT_FALSE(HasLabel("本身隐形"));
}

TEST_F(FightOverlays, OwnedUnitShowsItsOwnersName) {
    TJq_Fight& f = Enter(1, 100);
    Fighter(f, 1, 0, kOwnId, "Own");
    Human& unit = Fighter(f, 2, 0, 100000009, "Imp");
    unit.CharId = 45030;
    unit.OwnerId = kOwnId;
    Draw(f);
    EXPECT_TRUE(HasLabel("Own的小鬼"));
    unit.CharId = 44001;
    Draw(f);
    EXPECT_TRUE(HasLabel("Own的Imp"));
}

// The gain label waits 200 ms at step 0, then rises one step a frame and ends after 24;
// only a player fighter whose kind is the target shows it.
TEST_F(FightOverlays, TheGainLabelHoldsThenRisesAboveItsPlayerAndEnds) {
    TJq_Fight& f = Enter(1, 100);
    Fighter(f, 1, 0, 5000, "A");
    Fighter(f, 2, 0, 100000001, "N").CharId = 5000;  // an NPC of that kind never shows it
    SetTickNow(10000);
    StartGainRise(5000, "25", 10000);
    auto riseY = [this]() -> int32_t {
        for (const OverlayCall& c : calls_)
            if (c.kind == OverlayCall::Kind::Label && c.text == ByteString("+25")) return c.y;
        return -1;
    };
    Draw(f);
    EXPECT_EQ(riseY(), kLY - 50);
    int labels = 0;
    for (const OverlayCall& c : calls_) labels += c.text == ByteString("+25");
    EXPECT_EQ(labels, 1);
    SetTickNow(10199);
    Draw(f);
    EXPECT_EQ(GainRise().Step, 0);
    SetTickNow(10200);
    Draw(f);  // drawn at step 0, then it steps
    EXPECT_EQ(riseY(), kLY - 50);
    Draw(f);
    EXPECT_EQ(riseY(), kLY - 55);
    while (GainRise().Active && GainRise().Step < 30) Draw(f);
    EXPECT_FALSE(GainRise().Active);
    EXPECT_EQ(GainRise().Step, 25);
    Draw(f);
    EXPECT_EQ(riseY(), -1);
    // A new rise starts again at step 0; a target below 0 shows nowhere.
    StartGainRise(-1, "25", 10200);
    Draw(f);
    EXPECT_EQ(riseY(), -1);
    GainRise() = {};
    ClearTickNow();
}

TEST_F(FightOverlays, NumberSlotDisappearsAtStep28) {
    TJq_Fight& f = Enter(1, 100);
    Fighter(f, 1, 0, 5000, "A").Overlay.NumberSlots[1] = {28, 99};
    f.S1(0).Overlay.NumberSlots[2] = {27, 98};
    Draw(f);
    EXPECT_EQ(Count(OverlayCall::Kind::Number), 1);
    EXPECT_EQ(f.Display(0).Overlay.NumberSlots[1].Value, 0);
    EXPECT_EQ(f.S1(0).Overlay.NumberSlots[1].Step, 0);  // the fighter it was copied from too
    EXPECT_EQ(f.S1(0).Overlay.NumberSlots[2].Value, 98);
    // A split number: two halves 25 pixels apart.
    f.S1(0).Overlay = {};
    f.S1(0).Overlay.NumberShown = 1;
    f.S1(0).Overlay.SplitNumbers = 20;
    f.S1(0).Overlay.Numbers[0] = 9;
    Draw(f);
    ASSERT_EQ(Count(OverlayCall::Kind::Number), 2);
    EXPECT_EQ(calls_[calls_.size() - 2].text, ByteString("4"));
    EXPECT_EQ(calls_.back().text, ByteString("5"));
    EXPECT_EQ(calls_.back().y - calls_[calls_.size() - 2].y, 25);
}

TEST_F(FightOverlays, ResultMarks) {
    struct Row {
        int32_t life;
        uint16_t code;
        uint8_t camp;
        bool own;
        const char* want;  // null: no mark
    };
    const std::vector<Row> rows = {
        {1, 0, 1, false, "负"},   {0, 5, 2, false, "负"},    {50, 1, 1, true, "负"},    {50, 1, 1, false, nullptr},
        {50, 11, 1, false, "负"}, {50, 111, 2, false, "胜"}, {50, 22, 2, false, "负"},  {50, 222, 1, false, "胜"},
        {50, 5, 1, false, nullptr},
    };
    for (const Row& r : rows) {
        jq_.LeaveFightMode();
        TJq_Fight& f = Enter(1, 100);
        Fighter(f, 1, 0, kOwnId, "O").Camp = 1;
        Human& h = Fighter(f, 1, 1, r.own ? kOwnId : 6000, "X");
        h.Life = r.life;
        h.Camp = r.camp;
        f.Command.ResultMode = 1;
        f.Command.ResultCode = r.code;
        Draw(f);
        bool lose = false, win = false;
        for (const OverlayCall& c : calls_)
            if (c.entry == 1 && c.kind == OverlayCall::Kind::Label) lose |= c.text == "负", win |= c.text == "胜";
        EXPECT_EQ(lose, r.want && std::string(r.want) == "负") << r.code << " " << r.life;
        EXPECT_EQ(win, r.want && std::string(r.want) == "胜") << r.code << " " << r.life;
        // The marks blink: frames 5 and 6 of every 7 show none.
        f.AnimStepCount = 5;
        Draw(f);
        for (const OverlayCall& c : calls_) EXPECT_FALSE(c.text == "负" || c.text == "胜");
    }
}

TEST(FightOverlayRules, GaugeAndStateTimerWidths) {
    EXPECT_EQ(GaugeBarLength(10, 1, 100), 35);  // 10 / 35 rounds to 0: divisor 1
    EXPECT_EQ(GaugeBarLength(100, 1, 50), 16);
    EXPECT_EQ(GaugeBarLength(43, 0, 43), 35);
    EXPECT_EQ(GaugeBarLength(100, 1, -5), 0);
    EXPECT_EQ(GaugeBarLength(3500, 2, 3500), 36);
    EXPECT_EQ(GaugeBarLength(52, 1, 52), 35);    // 52 / 35 = 1.49 rounds to 1
    EXPECT_EQ(GaugeBarLength(53, 1, 53), 26);    // 1.51 rounds to 2
    EXPECT_EQ(StateTimerBarWidth(0), 5);
    EXPECT_EQ(StateTimerBarWidth(5), 40);
    EXPECT_EQ(StateTimerBarWidth(4), 33);
    EXPECT_EQ(StateTimerBarWidth(100000), 40);
}

// Pixels: the tiny font draws the name, a one-colour "Chip2" sheet the life bar.
class FightOverlayPixels : public FightOverlays {
protected:
    ScopedGlobal<bool> display15_{Display15Bit(), false};
    test::TinyFontRenderer font_;
};

TEST_F(FightOverlayPixels, NameAndLifeBar) {
    TJq_Fight& f = Enter(1, 100);
    Fighter(f, 1, 0, kOwnId, "A").Camp = 1;  // camp 1: yellow
    PictureSearchList none{};
    jq_.Pictures.Chip2 = std::make_unique<TMyImage>("Chip2", none);
    const std::vector<uint8_t> idx(840 * 20, 1);
    const std::string sheet = test::RlePictureEntry(840, 20, {0x0000, 0x4321}, test::PackRleRows(840, 20, idx));
    jq_.Pictures.Chip2->Picture = std::make_unique<Tqo_Mem8bit>();
    jq_.Pictures.Chip2->Picture->LoadFromBytes(reinterpret_cast<const uint8_t*>(sheet.data()), sheet.size());
    Draw(f);
    // 'A' centred at X on LY - 131: its ink pixel (0, 0) at (X - 4, LY - 131).
    EXPECT_EQ(target_.PixelAt(kX - 4, kLY - 131), 0xFFE0);
    EXPECT_EQ(target_.PixelAt(kX - 4 + 1, kLY - 131 + 2), 0xFFE0);
    EXPECT_EQ(target_.PixelAt(kX - 4 + 1, kLY - 131), 0);
    // The life bar: 16 pixels of 3 rows at (X - 18, LY - 112); the action gauge 35 at LY - 116.
    EXPECT_EQ(target_.PixelAt(kX - 18, kLY - 112), 0x4321);
    EXPECT_EQ(target_.PixelAt(kX - 18 + 15, kLY - 110), 0x4321);
    EXPECT_EQ(target_.PixelAt(kX - 18 + 16, kLY - 112), 0);
    EXPECT_EQ(target_.PixelAt(kX - 18 + 34, kLY - 116), 0x4321);
    EXPECT_EQ(target_.PixelAt(kX - 18 + 35, kLY - 116), 0);
}

// A scene on a given map, for the overlays that depend on the scene map.
class FotScene final : public SceneService {
public:
    void Run() override {}
    void Draw(platform::Surface&) override {}
    int32_t SceneMode() override { return 2; }
    int32_t CurrentMapId() override { return map; }
    int32_t map = 100;
};

// The "Beast1" icons over a fighter at (X - 18, LY - 75): on the scene maps 1750 and
// 1751 the camp's icon (0 camp 1, 1 camp 2, 2 any other non-zero camp, none for camp 0);
// in kind 5 the tally icon over the camp-1 players and NPCs that are no buildings.
TEST_F(FightOverlays, TheBeastIconsShowTheCampAndTheKindFiveTally) {
    FotScene scene;
    client_.Context().scene.Set(&scene);
    auto icons = [&] {
        std::vector<std::string> v;
        for (const OverlayCall& c : calls_)
            if (c.kind == OverlayCall::Kind::Sheet && c.text == "Beast1")
                v.push_back(std::to_string(c.entry) + ": " + std::to_string(c.b) + " at " + std::to_string(c.x) + "," +
                            std::to_string(c.y));
        return v;
    };
    const struct {
        int32_t map;
        uint8_t camp;
        std::vector<std::string> want;
    } maps[] = {{1750, 1, {"0: 0 at 312,325"}}, {1751, 2, {"0: 1 at 312,325"}}, {1750, 5, {"0: 2 at 312,325"}},
                {1750, 0, {}},                  {1752, 1, {}}};
    for (const auto& m : maps) {
        SCOPED_TRACE(testing::Message() << "map " << m.map << " camp " << int{m.camp});
        scene.map = m.map;
        TJq_Fight& f = Enter(1, 100);
        Fighter(f, 1, 0, 5000, "A").Camp = m.camp;
        Draw(f);
        EXPECT_EQ(icons(), m.want);
        jq_.LeaveFightMode();
    }

    scene.map = 100;
    TJq_Fight& f = Enter(5, 100);
    Fighter(f, 1, 0, 5000, "A");                       // a camp-1 player
    Fighter(f, 2, 0, 100000001, "B").Camp = 1;         // a camp-1 NPC
    Fighter(f, 2, 1, 100000002, "C").CharId = 44003;   // a building: no icon
    f.S2(1).Camp = 1;
    Fighter(f, 2, 2, 100000003, "D");                  // camp 2: no icon
    Fighter(f, 1, 1, 5001, "E").Fallen = 1;            // fallen: no icon
    Draw(f);
    EXPECT_EQ(icons(), (std::vector<std::string>{"0: 0 at 312,325", "2: 0 at 312,325"}));
    client_.Context().scene.Set(nullptr);
}

}  // namespace
}  // namespace qc
