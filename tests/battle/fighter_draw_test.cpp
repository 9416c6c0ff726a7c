// Drawing the fighters: where each figure lands relative to its cell, the modes and
// actions, the depth order, and the state the drawing steps (creature part frames and
// fades, the aura timer and its end notice, the start mark).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "battle/record/fight_effects.h"
#include "battle/rules/battle_grid.h"
#include "engine/archive/data_root.h"
#include "battle/view/battle_pictures.h"
#include "battle/view/figure_calls.h"
#include "battle/view/fighter_draw.h"
#include "core/debug_account.h"
#include "battle_fixture.h"
#include "engine/picture/mem8bit.h"
#include "engine/tables/npc_table.h"
#include "net/qo_comm.h"
#include "support/archive_writer.h"
#include "support/coded_font.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "support/png_reader.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "text/qo_tpu_chin.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {
namespace {

std::vector<FigureCall>* FdtCalls = nullptr;
void FdtRecord(const FigureCall& c) {
    if (FdtCalls) FdtCalls->push_back(c);
}

class FighterDrawTest : public test::BattleFixture {
protected:
    static constexpr int32_t kRowA = 5, kSpriteA = 777;
    FighterDrawTest() {
        FdtCalls = &calls_;
        npcSaved_ = NpcTable();
        NpcTable().assign(kNpcTableSize, NpcRd{});
        NpcTable()[kRowA].Bytes[25] = kSpriteA & 0xFF;
        NpcTable()[kRowA].Bytes[26] = kSpriteA >> 8;
        target_.SetSize(800, 600);
        SetTickNow(100000);
    }
    ~FighterDrawTest() override {
        FdtCalls = nullptr;
        NpcTable() = npcSaved_;
    }
    // A grid laid out as the ground load does, computed here from the geometry rule.
    TJq_Fight& Grid(uint8_t kind = 4) {
        TJq_Fight& f = Enter(kind, 107);
        f.MapWidth = 900;
        f.MapHeight = 580;
        f.GridOriginX = 900 / 2 - 96;
        f.GridOriginY = -(580 / 2);
        f.GridSize = 36;
        for (int y = 0; y <= 36; ++y)
            for (int x = 0; x <= 36; ++x) {
                f.Cell(x, y).ScreenX = f.GridOriginX + 48 * (x - y);
                f.Cell(x, y).ScreenY = f.GridOriginY + 16 * (x + y);
            }
        return f;
    }
    Human& Npc(TJq_Fight& f, int32_t slot, int32_t charId, int32_t column, int32_t row) {
        Human& h = f.S2(slot);
        h.Present = 1;
        h.FighterId = 100000000 + slot * 100000 + 1;
        h.CharId = charId;
        h.NpcIndex = kRowA;
        h.Life = 100;
        h.CellX = static_cast<uint8_t>(column);
        h.CellY = static_cast<uint8_t>(row);
        PlaceFighterOnCell(f, h);
        f.Side2Count = static_cast<uint8_t>(std::max<int>(f.Side2Count, slot + 1));
        return h;
    }
    void Draw(TJq_Fight& f) {
        BuildFighterDisplayList(f);
        calls_.clear();
        DrawFightersInDepthOrder(jq_, f, target_);
    }
    std::vector<FigureCall> calls_;
    std::vector<NpcRd> npcSaved_;
    Tqo_PlainPic target_;
    ScopedGlobal<FigureCallObserver> observer_{FigureObserver(), FdtRecord};
};

TEST_F(FighterDrawTest, NpcStandsAtItsCellLessTheSpriteOffsetPlusTheView) {
    TJq_Fight& f = Grid();
    f.Side1Count = 0;
    Npc(f, 0, 1001, 12, 9);
    const struct {
        int32_t viewX, viewY;
    } views[] = {{0, 0}, {-130, -45}, {37, 12}};
    for (const auto& v : views) {
        f.ViewX = v.viewX;
        f.ViewY = v.viewY;
        PlaceFighterOnCell(f, f.S2(0));
        EXPECT_EQ(f.S2(0).PixelX, f.Cell(12, 9).ScreenX - v.viewX - 81);
        EXPECT_EQ(f.S2(0).PixelY, f.Cell(12, 9).ScreenY - v.viewY - 91);
        Draw(f);
        ASSERT_EQ(calls_.size(), 1u);
        // The anchor: sprite position + view + (130, 100), i.e. the cell corner + (49, 9).
        const int32_t cellX = 900 / 2 - 96 + 48 * (12 - 9), cellY = -(580 / 2) + 16 * (12 + 9);
        EXPECT_EQ(calls_[0].x, cellX - 81 + 130);
        EXPECT_EQ(calls_[0].y, cellY - 91 + 100);
        EXPECT_EQ(calls_[0].kind, FigureCall::Kind::Npc);
        EXPECT_EQ(calls_[0].sprite, kSpriteA);
    }
}

TEST_F(FighterDrawTest, NpcActionsFramesJumpsAndTheLowerKind40Anchor) {
    TJq_Fight& f = Grid();
    Human& h = Npc(f, 0, 1001, 10, 10);
    h.AnimFrame = 7;
    Draw(f);
    ASSERT_EQ(calls_.size(), 1u);
    const int32_t y0 = calls_[0].y;
    EXPECT_EQ(calls_[0].action, 2);  // idle
    EXPECT_EQ(calls_[0].frame, 3);   // 7 mod 4
    EXPECT_EQ(calls_[0].shadowKind, 0);
    const struct {
        uint8_t state;
        int32_t action;
    } states[] = {{1, 1}, {2, 3}, {6, 3}, {7, 2}, {17, 2}};
    for (const auto& s : states) {
        f.S2(0).ActionState = s.state;
        Draw(f);
        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_EQ(calls_[0].action, s.action) << int(s.state);
        EXPECT_EQ(calls_[0].frame, 7);
    }
    // Jumping: the whole sprite 10 pixels low with the shadow picture; it does not rise.
    f.S2(0).JumpKind = 1;
    f.S2(0).JumpHeight = 40;
    Draw(f);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].y, y0 + 10);
    EXPECT_EQ(calls_[0].shadowKind, 1);
    f.S2(0).JumpKind = 0;
    // NPC kinds 40xxx stand 20 pixels lower, except 40022 (which also starts walking).
    f.S2(0).CharId = 40123;
    f.S2(0).ActionState = 0;
    Draw(f);
    EXPECT_EQ(calls_[0].y, y0 + 20);
    f.S2(0).CharId = 40022;
    Draw(f);
    EXPECT_EQ(calls_[0].y, y0);
    EXPECT_EQ(f.Display(0).ActionState, 1);
    EXPECT_EQ(calls_[0].action, 1);
    // A sprite number of 0 draws nothing; hidden fighters, far-off ones and a hidden
    // battle neither.
    f.S2(0).CharId = 1001;
    f.S2(0).NpcIndex = 0;
    Draw(f);
    EXPECT_TRUE(calls_.empty());
    f.S2(0).NpcIndex = kRowA;
    f.S2(0).Hidden = 1;
    Draw(f);
    EXPECT_TRUE(calls_.empty());
    f.S2(0).Hidden = 0;
    f.FightersHidden = 1;
    Draw(f);
    EXPECT_TRUE(calls_.empty());
    f.FightersHidden = 0;
    f.ViewX = 2000;
    Draw(f);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(FighterDrawTest, PlayersAreDrawnOnlyWhenTheyAreVisibleCharacters) {
    TJq_Fight& f = Grid(1);
    auto men = std::make_unique<Tqo_ManManager>();
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), men.get());
    Human& p = f.S1(1);
    p.Present = 1;
    p.FighterId = 5555;
    p.CharId = 5555;
    p.FigureCode = 3;
    p.CellX = 8, p.CellY = 8;
    PlaceFighterOnCell(f, p);
    f.Side1Count = 2;
    f.S1(0).Present = 0;
    Draw(f);
    EXPECT_TRUE(calls_.empty());
    men->AddMan(5555);
    Draw(f);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].kind, FigureCall::Kind::Role);
    EXPECT_EQ(calls_[0].sprite, 3);
    EXPECT_EQ(calls_[0].action, 7);  // idle player
    EXPECT_EQ(calls_[0].x, f.Cell(8, 8).ScreenX - 81 + 130);
    // Jumping: the shadow 10 pixels below the anchor, then the figure JumpHeight higher.
    f.S1(1).JumpKind = 1;
    f.S1(1).JumpHeight = 30;
    Draw(f);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].y - calls_[1].y, 40);
    EXPECT_EQ(calls_[0].shadowKind, 4);
    f.S1(1).JumpKind = 0;
    // Attack states take their action from the art phase; phase 2 also the frame.
    f.S1(1).ActionState = 3;
    f.S1(1).AnimCounter = 29;
    for (const auto& [phase, action] : {std::pair{1, 2}, std::pair{2, 4}, std::pair{3, 3}, std::pair{0, 7}}) {
        f.S1(1).ArtPhase = static_cast<uint8_t>(phase);
        Draw(f);
        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_EQ(calls_[0].action, action) << phase;
        if (phase == 2) {
            EXPECT_EQ(calls_[0].frame, 29 % 12);
        }
    }
}

TEST_F(FighterDrawTest, CreaturePartsStoreTheirFrameAndFallenOnesFadeOut) {
    TJq_Fight& f = Grid(8);
    f.Side1Count = 1;
    f.S1(0).Present = 0;
    Human& body = Npc(f, 0, 50002, 20, 20);
    body.ActionState = 2;
    body.AnimCounter = 9;  // part 0: (9 div 2) mod 3 + 1 = 2
    Human& arm = Npc(f, 3, 50002, 22, 20);
    arm.ActionState = 2;
    arm.AnimCounter = 9;  // parts 3, 5, 8: (9 div 2) mod 3 + 2 = 3
    // Creatures are drawn even far off the screen.
    f.ViewX = -5000;
    Draw(f);
    EXPECT_EQ(f.S2(0).PartFrame, 2);
    EXPECT_EQ(f.S2(3).PartFrame, 3);
    EXPECT_EQ(f.Side2Moved, 1);
    EXPECT_EQ(f.CreatureFrame, 2);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].kind, FigureCall::Kind::Creature);
    f.ViewX = 0;
    f.Side2Moved = 0;
    Draw(f);
    EXPECT_EQ(f.Side2Moved, 0);  // unchanged frames
    // Idle: the counter mod 8.
    f.S2(0).ActionState = 0;
    f.S2(0).AnimCounter = 13;
    Draw(f);
    EXPECT_EQ(f.S2(0).PartFrame, 5);

    // Fallen: 250 on the first frame, then 5 less per drawn frame; not drawn at 10 or less.
    f.S2(3).Present = 0;
    f.S2(0).Fallen = 1;
    f.S2(0).ActionState = 4;
    std::vector<int> alphas;
    for (int i = 0; i < 60; ++i) {
        Draw(f);
        if (!calls_.empty()) alphas.push_back(calls_[0].colour);
    }
    EXPECT_EQ(f.S2(0).ActionState, 0);
    ASSERT_FALSE(alphas.empty());
    EXPECT_EQ(alphas.front(), 250);
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_EQ(alphas[i], alphas[i - 1] - 5);
    EXPECT_EQ(alphas.back(), 15);
    EXPECT_EQ(f.S2(0).FadeAlpha, 10);
}

TEST_F(FighterDrawTest, DepthOrderSortsByFootAndKeepsTheListOrderOnTies) {
    TJq_Fight& f = Grid();
    f.Side1Count = 0;
    Npc(f, 0, 1001, 10, 12);  // lowest on the screen
    Npc(f, 1, 1001, 10, 6);
    Npc(f, 2, 1001, 8, 10);   // same depth as slot 3
    Npc(f, 3, 1001, 12, 6);
    Draw(f);
    ASSERT_EQ(calls_.size(), 4u);
    EXPECT_EQ(calls_[0].index, 1);
    EXPECT_EQ(calls_[1].index, 2);
    EXPECT_EQ(calls_[2].index, 3);
    EXPECT_EQ(calls_[3].index, 0);
    EXPECT_EQ(FighterDepthOffset(f), 100);
    f.FightKind = 11;
    EXPECT_EQ(FighterDepthOffset(f), 90);
    f.FightKind = 1;
    EXPECT_EQ(FighterDepthOffset(f), 143);
}

// The running aura is drawn from the fighter's aura picture: the 150-pixel frame of the
// timer's count, added onto what lies beneath (the frames here are blue and red on black).
TEST_F(FighterDrawTest, TheRunningAuraDrawsTheFrameOfItsCount) {
    TJq_Fight& f = Grid(1);
    Human& me = f.S1(0);
    me.Present = 1;
    me.FighterId = kOwnId;
    me.CharId = kOwnId;
    me.CellX = me.CellY = 18;  // on screen with the aura above the figure
    PlaceFighterOnCell(f, me);
    f.Side1Count = 1;
    TKImage& image = f.AttachAuraPicture(0, "014");
    ASSERT_EQ(image.Picture, nullptr) << "no catalogue: no picture";
    std::vector<uint8_t> idx(150 * 300, 1);
    for (size_t i = 150 * 150; i < idx.size(); ++i) idx[i] = 2;
    const std::string entry = test::RlePictureEntry(150, 300, {0x0000, 0x001F, 0xF800}, test::PackRleRows(150, 300, idx));
    image.Picture = std::make_unique<Tqo_Mem8bit>();
    image.Picture->LoadFromBytes(reinterpret_cast<const uint8_t*>(entry.data()), entry.size());
    KTime& aura = f.AttachAuraTimer(0);
    aura.Running = 1;
    aura.TimerStart = TickNow();
    aura.Duration = 60;
    auto count = [this](uint16_t colour) {
        int n = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x) n += target_.PixelAt(x, y) == colour;
        return n;
    };
    for (const uint8_t frame : {1, 0}) {
        SCOPED_TRACE(int{frame});
        target_.SetSize(800, 600);
        aura.Count = frame;
        aura.Armed = 0;  // no step in this frame
        Draw(f);
        ASSERT_EQ(aura.Count, frame);
        EXPECT_GT(count(frame == 1 ? 0xF800 : 0x001F), 0);
        EXPECT_EQ(count(frame == 1 ? 0x001F : 0xF800), 0);
    }
}

TEST_F(FighterDrawTest, AuraTimerEndsWithItsNoticeAndStepsItsFrameEvery50Ms) {
    test::SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commuteGlobal(Commute(), &capture.comm);
    TJq_Fight& f = Grid(1);
    Human& me = f.S1(0);
    me.Present = 1;
    me.FighterId = kOwnId;
    me.CharId = kOwnId;
    me.CellX = me.CellY = 6;
    PlaceFighterOnCell(f, me);
    f.Side1Count = 1;
    KTime& aura = f.AttachAuraTimer(0);
    aura.Running = 1;
    aura.TimerStart = TickNow();
    aura.Duration = 2;
    aura.Count = 14;  // above 13: back to 0 first
    Draw(f);
    EXPECT_EQ(aura.Count, 0);
    SetTickNow(TickNow() + 30);
    Draw(f);
    EXPECT_EQ(aura.Count, 0);
    SetTickNow(TickNow() + 25);  // 55 ms after the lap: one step
    Draw(f);
    EXPECT_EQ(aura.Count, 1);
    for (int i = 0; i < 13; ++i) {
        SetTickNow(TickNow() + 60);
        Draw(f);
    }
    EXPECT_LE(aura.Count, 12);
    EXPECT_TRUE(capture.comm.NormalQueue.empty());
    EXPECT_EQ(aura.Running, 1);
    // Two whole seconds are not "more than" the duration; three are.
    aura.TimerStart = TickNow() - 2999;
    Draw(f);
    EXPECT_EQ(aura.Running, 1);
    aura.TimerStart = TickNow() - 3000;
    Draw(f);
    EXPECT_EQ(aura.Running, 0);
    ASSERT_EQ(capture.comm.NormalQueue.size(), 1u);
    EXPECT_EQ(capture.comm.NormalQueue.front(), ByteString("\x31\x04", 2));
    Draw(f);
    EXPECT_EQ(capture.comm.NormalQueue.size(), 1u);
}

TEST_F(FighterDrawTest, StartMarkAdvancesToEightOverTheLocalFighter) {
    TJq_Fight& f = Grid(1);
    Human& me = f.S1(0);
    me.Present = 1;
    me.FighterId = kOwnId;
    me.CellX = me.CellY = 6;
    PlaceFighterOnCell(f, me);
    f.Side1Count = 1;
    f.StartMarkFrame = 1;
    for (int i = 0; i < 12; ++i) Draw(f);
    EXPECT_EQ(f.StartMarkFrame, 8);
    f.StartMarkFrame = 0;
    Draw(f);
    EXPECT_EQ(f.StartMarkFrame, 0);
}

// The texts at a figure (coded font): a sleeping banner's "『ZZZzzz…』" in the large
// glyphs, an invisible kind-19 fighter's "隐身中" seen by a local fighter that sees the
// invisible, another player's jump label in the blinking colour above its raised figure,
// and, for a developer character with the debug display on, a player's camp and cell.
TEST_F(FighterDrawTest, TheTextsAtSleepingInvisibleAndJumpingFighters) {
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    test::LoadCodedFont();
    const auto frame = [this] {
        test::PngImage img;
        img.width = 800, img.height = 600;
        img.rgb.resize(800 * 600 * 3);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const size_t at = (static_cast<size_t>(y) * 800 + x) * 3;
                test::Rgb565ToRgb8(target_.PixelAt(x, y), img.rgb[at], img.rgb[at + 1], img.rgb[at + 2]);
            }
        return img;
    };
    // Cell (18, 18) lies low on the screen: the anchor is (403, 295) for side 2 and players.
    const int32_t ax = 354 - 81 + 130, ay = 286 - 91 + 100;
    {
        TJq_Fight& f = Grid(4);
        Npc(f, 0, 44009, 18, 18);
        f.SleepShown = 1;
        Draw(f);
        EXPECT_TRUE(test::FindShownLargeText(frame(), "『ZZZzzz…』", 2016, ax - 80, ay - 250, ax - 80, ay - 250));
    }
    jq_.LeaveFightMode();
    {
        TJq_Fight& f = Grid(19);
        Npc(f, 0, 1234, 18, 18).Buffs[36] = 1;
        Draw(f);
        EXPECT_FALSE(test::FindShownText(frame(), "隐身中", 31, 0, 0, 799, 599)) << "not seen";
        f.S1(0).Buffs[35] = 1;
        Draw(f);
        EXPECT_TRUE(test::FindShownText(frame(), "隐身中", 31, ax - 20, ay - 35, ax - 20, ay - 35));
    }
    jq_.LeaveFightMode();
    {
        TJq_Fight& f = Grid(1);
        auto men = std::make_unique<Tqo_ManManager>();
        ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), men.get());
        men->AddMan(5555);
        Human& p = f.S1(1);
        p.Present = 1;
        p.FighterId = p.CharId = 5555;
        p.FigureCode = 3;
        p.CellX = p.CellY = 18;
        PlaceFighterOnCell(f, p);
        p.JumpKind = 1;
        p.JumpHeight = 30;
        f.Side1Count = 2;
        f.S1(0).Present = 0;
        f.AnimStepCount = 2;  // yellow
        Draw(f);
        EXPECT_TRUE(test::FindShownText(frame(), "轻功跳跃", 0xFFE0, ax - 30, ay - 90, ax - 30, ay - 90));
        EXPECT_FALSE(test::FindShownText(frame(), "阵营:1", 0xFFFF, 0, 0, 799, 599));

        // A developer character (id 2) with the debug display on sees the camp and the cell.
        p.JumpKind = 0;
        p.Camp = 1;
        role_.CharacterId = 2;
        ScopedGlobal<uint8_t> debug(DebugDisplayFlag(), 1);
        Draw(f);
        EXPECT_TRUE(test::FindShownText(frame(), "阵营:1", 0xFFFF, ax - 30, ay - 160, ax - 30, ay - 160));
        EXPECT_TRUE(test::FindShownText(frame(), "18,18", 0xFFFF, ax - 30, ay - 180, ax - 30, ay - 180));
        role_.CharacterId = kOwnId;
    }
}

// The player list's marked player, as the server's title messages make it (code 47: the
// marked ids, then its special state on and off): while the state runs, its attack action
// 3 shows as 5 and its figure takes the body code saved at the start (131 for 128 and
// more); once the state ends it is drawn as any player.
TEST_F(FighterDrawTest, TheMarkedPlayerAttacksWithAction5InItsSavedBody) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    players.GetPlayer(players.IndexOrAdd(5555))->ShownFigure = 140;
    auto men = std::make_unique<Tqo_ManManager>();
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), men.get());
    men->AddMan(5555);
    TJq_Fight& f = Grid(1);
    Human& p = f.S1(1);
    p.Present = 1;
    p.FighterId = p.CharId = 5555;
    p.FigureCode = 3;
    p.CellX = p.CellY = 8;
    p.ActionState = 3;
    p.ArtPhase = 3;
    PlaceFighterOnCell(f, p);
    f.Side1Count = 2;
    f.S1(0).Present = 0;
    struct Step {
        const char* name;
        std::string message;  // code 47
        int32_t action, body;
    };
    const Step steps[] = {{"not marked", "", 3, 3},
                          {"marked ids only", std::string("\x04\xb3\x15\x00\x00", 5), 3, 3},
                          {"state on", std::string("\x08\x01", 2), 5, 131},
                          {"state off", std::string("\x08\x00", 2), 3, 3}};
    for (const Step& st : steps) {
        if (!st.message.empty()) Send(47, ByteString(st.message));
        Draw(f);
        ASSERT_EQ(calls_.size(), 1u) << st.name;
        EXPECT_EQ(calls_[0].action, st.action) << st.name;
        EXPECT_EQ(calls_[0].sprite, st.body) << st.name;
    }
}

// NPC 60443 of fight kind 21 unrolls its scroll once the twelve_9 effect runs (its join
// starts it): it is drawn as sprite 10694 and the sheet's 250-pixel column of the effect's
// step is added over it at (x - 130, y - 330).
TEST_F(FighterDrawTest, TheScrollNpcUnrollsTheTwelveNineSheet) {
    test::TempDir dir;
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    SetDataRoots(dir.path(), dir.path());
    std::filesystem::create_directories(dir.path() / "pic");
    // Column 0 of the sheet in one colour, column 1 in another.
    std::vector<uint8_t> idx(static_cast<size_t>(500) * 390, 1);
    for (size_t y = 0; y < 390; ++y)
        for (size_t x = 250; x < 500; ++x) idx[y * 500 + x] = 2;
    ASSERT_TRUE(test::WriteArchive(dir.path() / "pic" / "twelve2.mrg",
                                   {{"twelve_9", test::RlePictureEntry(500, 390, {0, 0x0841, 0x1082},
                                                                       test::PackRleRows(500, 390, idx))}}));
    FightEffects() = FightEffectSlots{};
    TJq_Fight& f = Grid(21);
    Npc(f, 0, 60443, 18, 18);
    const int32_t ax = 354 - 81 + 130, ay = 286 - 91 + 100;
    Draw(f);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].sprite, kSpriteA) << "no effect: the NPC's own sprite";
    EXPECT_EQ(target_.PixelAt(ax - 130 + 10, ay - 330 + 100), 0);
    StartTwelveNineEffect();
    Draw(f);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].sprite, 10694);
    EXPECT_EQ(target_.PixelAt(ax - 130 + 10, ay - 330 + 100), 0x0841) << "step 1: the first column";
    EXPECT_EQ(target_.PixelAt(ax - 130 + 250, ay - 330 + 100), 0) << "250 pixels wide";
    FightEffects().Counters[kTwelveNineStepSlot] = 22;  // step 2 of the next round
    Draw(f);
    EXPECT_EQ(target_.PixelAt(ax - 130 + 10, ay - 330 + 100), 0x0841 + 0x1082) << "the second column added";
    FightEffects() = FightEffectSlots{};
}

TEST_F(FighterDrawTest, ColourCodesAndActionsFollowTheirTables) {
    TJq_Fight& f = Grid(1);
    Human& h = f.Display(3);
    h.CharId = 1001;
    EXPECT_EQ(FighterColour(f, 0, 3), 0);
    const std::pair<int, int> statuses[] = {{21, 28}, {22, 24}, {23, 7}, {24, 1}, {25, 26}, {26, 27}, {27, 25},
                                            {5, 2},   {11, 4},  {16, 4}, {9, 7},  {3, 7},   {7, 3},   {4, 5},
                                            {2, 6},   {10, 9},  {8, 1},  {15, 21}, {19, 22}, {1, 0}};
    for (const auto& [status, code] : statuses) {
        h.Status.fill(0);
        h.Status[static_cast<size_t>(status)] = 1;
        EXPECT_EQ(FighterColour(f, 0, 3), code) << status;
    }
    h.Status.fill(0);
    h.Status[21] = h.Status[5] = 1;  // the first row wins
    EXPECT_EQ(FighterColour(f, 0, 3), 28);
    h.UnderCursor = 1;
    EXPECT_EQ(FighterColour(f, 0, 3), 8);
    EXPECT_EQ(FighterColour(f, 1, 3), 8);
    h.CharId = 50003;  // creatures are not greyed under the cursor (kind 0)
    EXPECT_EQ(FighterColour(f, 0, 3), 28);
    h.Condition = 8;
    EXPECT_EQ(FighterColour(f, 0, 3), 10);
    EXPECT_EQ(FighterColour(f, 1, 3), 8);
    EXPECT_EQ(FighterAction(f, 3, 3), 1);
    h.Condition = 0;
    f.FightKind = 5;
    h.FormIndex = 2;
    EXPECT_EQ(FighterAction(f, 4, 3), 3);
    EXPECT_EQ(FighterAction(f, 7, 3), 1);
    f.FightKind = 13;
    EXPECT_EQ(FighterAction(f, 7, 3), 7);
    EXPECT_EQ(Kind11CostumeSprite(1), 10178);
    EXPECT_EQ(Kind11CostumeSprite(36), 10358);
    EXPECT_EQ(Kind13MasterSprite(23), 10368);
    EXPECT_THROW(Kind11CostumeSprite(37), RangeError);
    EXPECT_THROW(Kind13MasterSprite(0), RangeError);
}

TEST_F(FighterDrawTest, GroundLoadsOnceBothStartFlagsAreSetAndAFailedLoadLeavesTheBattle) {
    TJq_Fight& f = Enter(0, 0);  // kind 0 keeps its ground: nothing to load
    (void)f;
    jq_.BattleStarted = true;
    jq_.RunFightTick();
    EXPECT_TRUE(jq_.BattleStarted);  // the fighters have not arrived
    jq_.BattleStarted = false;
    jq_.FightersArrived = 1;
    jq_.RunFightTick();
    EXPECT_EQ(jq_.FightersArrived, 1);
    jq_.BattleStarted = true;
    jq_.RunFightTick();
    EXPECT_FALSE(jq_.BattleStarted);
    EXPECT_EQ(jq_.FightersArrived, 0);
    ASSERT_TRUE(jq_.BattleRunning());
    jq_.LeaveFightMode();

    // Kind 1 on battle number 1010: scene slot 10 is out of range; the battle is left
    // with a logged error instead of staying without ground.
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    Enter(1, 1010);
    jq_.BattleStarted = true;
    jq_.FightersArrived = 1;
    jq_.RunFightTick();
    EXPECT_FALSE(jq_.BattleRunning());
    EXPECT_FALSE(jq_.BattleStarted);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("battle ground"), std::string::npos);
}

}  // namespace
}  // namespace qc
