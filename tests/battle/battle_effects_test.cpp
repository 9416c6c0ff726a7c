// The battle effects: the explosion cross and its lifetime, the cell marker table, the
// war gate markers, the snake's run to its end, the effect pictures from their archives
// (loaded once, missing entries not searched again), and the typed effect slots.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "battle/record/fight_effects.h"
#include "battle/view/battle_effects.h"
#include "battle/view/figure_calls.h"
#include "battle/war/war_fixture.h"
#include "engine/picture/plain_pic.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"

namespace qc {
namespace {

// BetRecord receives nothing but the figure call, so this pointer leads it to the running test's
// list. It is null between tests, and calls are then ignored.
std::vector<FigureCall>* BetCalls = nullptr;
void BetRecord(const FigureCall& c) {
    if (BetCalls) BetCalls->push_back(c);
}

// A one-colour 8-bit picture entry.
std::string BetPicture(int32_t w, int32_t h, uint16_t colour) {
    // Every pixel has index 1, which is the given colour in the two-entry palette; index 0 is not
    // used.
    const std::vector<uint8_t> idx(static_cast<size_t>(w) * static_cast<size_t>(h), 1);
    return test::RlePictureEntry(w, h, {0x0000, colour}, test::PackRleRows(w, h, idx));
}

// Collects the figure calls that the drawing code reports, so tests check sprite numbers and
// positions instead of pixels.
class BattleEffects : public test::WarFixture {
protected:
    BattleEffects() {
        BetCalls = &calls_;
        // The effect slots outlive a test, so they are reset here and again in the destructor;
        // otherwise a counter or picture left by one test would change the next.
        FightEffects() = FightEffectSlots{};
        target_.SetSize(800, 600);
    }
    ~BattleEffects() override {
        BetCalls = nullptr;
        FightEffects() = FightEffectSlots{};
    }
    // Every cell 0..size a plain cell at screen (0, 0).
    TJq_Fight& Grid(uint8_t kind, int32_t map, uint8_t size) {
        TJq_Fight& f = NewFight(kind, map);
        // GridSize is the last index, not the count: size 20 means 21 columns and 21 rows, hence
        // the <= in the loops.
        f.GridSize = size;
        for (int32_t r = 0; r <= size; ++r)
            for (int32_t c = 0; c <= size; ++c) f.Flags(c, r).Passable = 1;
        return f;
    }
    // Works back from a sprite's position to its cell, as these sprites are drawn 50 right of and
    // 50 below the cell's base point. Cells sharing a base point would all be reported, so the
    // test must first give them distinct points.
    std::set<std::pair<int, int>> CellsOf(TJq_Fight& f, int32_t sprite) {
        std::set<std::pair<int, int>> cells;
        for (const FigureCall& c : calls_)
            if (c.sprite == sprite)
                for (int32_t r = 0; r <= f.GridSize; ++r)
                    for (int32_t col = 0; col <= f.GridSize; ++col)
                        if (f.Cell(col, r).BaseX + 50 == c.x && f.Cell(col, r).BaseY + 50 == c.y) cells.insert({col, r});
        return cells;
    }
    std::vector<FigureCall> calls_;
    Tqo_PlainPic target_;
    // Declared after calls_ and therefore destroyed before it, so the list outlives the observer's
    // scope.
    ScopedGlobal<FigureCallObserver> observer_{FigureObserver(), BetRecord};
};

TEST_F(BattleEffects, ExplosionCrossStopsAtRow89AndOffGridCells) {
    TJq_Fight& f = Grid(15, 1500, 100);
    // Distinct cell points so that each drawn sprite names its cell.
    for (int32_t r = 0; r <= 100; ++r)
        for (int32_t c = 0; c <= 100; ++c) f.Cell(c, r).BaseX = c * 7, f.Cell(c, r).BaseY = r * 5 - 400;
    f.Flags(22, 88).ExitCell = 1;  // presence word other than 1: not drawn
    // The arms reach four cells from column 20, row 88. Rows would run to 92 but stop at 89, and
    // the marked cell at column 22 is left out while columns 23 and 24 beyond it are still drawn.
    DrawExplosionCross(f, target_, 7, 88, 20);
    std::set<std::pair<int, int>> want;
    for (int r = 84; r <= 89; ++r) want.insert({20, r});
    for (int c = 16; c <= 24; ++c)
        if (c != 22) want.insert({c, 88});
    EXPECT_EQ(CellsOf(f, 42007), want);

    calls_.clear();
    DrawExplosionCross(f, target_, 6, 85, 1);  // by the left edge: cells left of column 0 skipped
    const auto diamond = CellsOf(f, 42007);
    // Code 6 draws a filled diamond rather than a cross: (9, 85) is at its full distance of 8. (2,
    // 90) is just 6 away, so its absence below comes from the row limit and not from the distance.
    for (const auto& [c, r] : diamond) EXPECT_LE(std::abs(c - 1) + std::abs(r - 85), 8);
    EXPECT_TRUE(diamond.count({0, 84}) && diamond.count({2, 89}) && diamond.count({9, 85}));
    EXPECT_FALSE(diamond.count({2, 90}));
    calls_.clear();
    // Code 8 draws nothing at all here, even in the middle of the grid.
    DrawExplosionCross(f, target_, 8, 50, 50);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(BattleEffects, ExplosionLastsFor101FramesAndNeighboursAgeTogether) {
    TJq_Fight& f = Grid(15, 1500, 20);
    StartFightExplosion(5, 10, 7);
    int frames = 0;
    // 200 turns cover both lifetimes: the second explosion starts at turn 50 and is over by turn
    // 151.
    for (int i = 0; i < 200; ++i) {
        if (i == 50) StartFightExplosion(9, 10, 9);
        calls_.clear();
        DrawFightExplosions(f, target_);
        // From turn 50 the second explosion draws too, so a non-empty list alone would not show
        // that the first one is alive.
        if (ExplosionAt(5, 10).Active && !calls_.empty()) ++frames;
        if (i == 101) {
            EXPECT_EQ(ExplosionAt(5, 10).Active, 0);
            // Started before the draw of turn 50, it has aged once on each of the turns 50 to 101,
            // which makes 52. A loop that skipped an entry when its neighbour ended would give 51.
            EXPECT_EQ(ExplosionAt(9, 10).Age, 52);  // aged on the frame its neighbour ended
        }
    }
    EXPECT_EQ(frames, 101);
    EXPECT_EQ(ExplosionAt(9, 10).Active, 0);
}

TEST_F(BattleEffects, CellMarkerTable) {
    struct Row {
        uint8_t kind;
        int32_t column, map, row, ownMap, sprite;
    };
    // A sprite of 0 means no marker. Several rows differ from another in one value to show that it
    // counts: map 1713400 against 1713401 at (53, 24), own map 17128 against 17129 at (76, 41),
    // and kind 12 against 14 at (51, 53).
    const Row rows[] = {
        {14, 51, 1713400, 53, 0, 41146},  // the later list wins over 41133
        {14, 53, 1713400, 24, 0, 41133},  {14, 53, 1713401, 24, 0, 0},     {13, 57, 9602, 27, 0, 41128},
        {13, 84, 9603, 77, 0, 41130},     {13, 57, 9604, 27, 0, 0},        {20, 73, 0, 90, 0, 41131},
        {20, 55, 0, 77, 0, 41087},        {19, 76, 0, 41, 17128, 10763},   {19, 76, 0, 41, 17129, 0},
        {19, 73, 0, 70, 17129, 10763},    {12, 51, 1713400, 53, 0, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FightCellMarkerPicture(r.kind, r.column, r.map, r.row, r.ownMap), r.sprite)
            << int(r.kind) << " " << r.column << "," << r.row;
}

TEST_F(BattleEffects, WarGateMarkersAndCellMarkersOfTheOwnMap) {
    // The own map must be set before drawing, since kind 19 picks its cell markers by it.
    own_.map = 17128;
    TJq_Fight& f = Grid(19, 1712800, 80);
    DrawWarGateMarkers(f, target_);
    DrawFightCellMarkers(f, target_);
    int gates = 0, marks = 0;
    for (const FigureCall& c : calls_) {
        // Grid leaves the cells at screen (0, 0), so the position checked is the markers' own
        // offset of 40 and 24, and the counts tell how many cells were marked.
        if (c.sprite == 10762 && c.x == 40 && c.y == 24) ++gates;
        if (c.sprite == 10763 && c.x == 40 && c.y == 24) ++marks;
    }
    EXPECT_EQ(gates, 4);
    EXPECT_EQ(marks, 5);
    calls_.clear();
    f.FightKind = 18;
    DrawWarGateMarkers(f, target_);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(BattleEffects, SnakeEndsAfterStep41WithoutPictures) {
    StartSnakeAnimation();
    // A missing archive entry leaves an empty picture here, not null, so the run can proceed
    // without any files.
    ASSERT_NE(EffectPicture(1), nullptr);  // an empty picture for the missing entry
    TJq_Fight& f = Grid(3, 300, 1);
    uint32_t now = 1000;
    int lastY = -1;
    // The frame limit keeps a snake that does not end from hanging the test; 200 frames of 20 ms
    // are four seconds.
    for (int frame = 0; frame < 200 && FightEffects().SnakeRunning; ++frame, now += 20) {
        StepFightEffects(f, now);
        calls_.clear();
        DrawSnakeAnimation(target_);
        // Holds for the last frame too: the one on which the run ends still draws the snake once.
        ASSERT_EQ(calls_.size(), 1u);
        lastY = calls_[0].y;
    }
    EXPECT_EQ(FightEffects().SnakeRunning, 0);
    // The last drawn height must be at least 7 * 41 + 70 = 357, so the run cannot have ended
    // before step 41. Its end also resets the step counter and releases the picture.
    EXPECT_GE(lastY, 7 * 41 + 70);
    EXPECT_EQ(EffectCounter(kSnakeStepSlot), 0);
    EXPECT_EQ(EffectPicture(1), nullptr);
}

TEST_F(BattleEffects, PicturesLoadFromTheirArchivesOnce) {
    std::filesystem::create_directories(dir_.path() / "pic");
    ASSERT_TRUE(test::WriteArchive(dir_.path() / "pic" / "twelve2.mrg", {{"twelve_9", BetPicture(4, 2, 0xF800)}}));
    ASSERT_TRUE(test::WriteArchive(dir_.path() / "pic" / "twelve.mrg",
                                   {{"twelve31", BetPicture(3, 3, 0x07E0)}, {"dotazub4", BetPicture(2, 2, 0x001F)}}));
    StartTwelveNineEffect();
    ASSERT_NE(FightEffects().TwelveNine, nullptr);
    Tqo_Mem8bit* first = FightEffects().TwelveNine.get();
    // A value other than the starting one, so that the second start can be seen to set the counter
    // back to 1 while it keeps the loaded picture.
    EffectCounter(kTwelveNineStepSlot) = 7;
    StartTwelveNineEffect();
    EXPECT_EQ(FightEffects().TwelveNine.get(), first);  // not loaded again
    EXPECT_EQ(EffectCounter(kTwelveNineStepSlot), 1);

    TJq_Fight& f = Grid(12, 1739900, 1);
    LoadWarEffectPictures(f);
    ASSERT_NE(EffectPicture(7), nullptr);
    // Width 3 identifies the entry twelve31; the other picture in that archive is 2 wide.
    EXPECT_EQ(EffectPicture(7)->Width(), 3);
    EXPECT_NE(EffectPicture(51), nullptr);
    EXPECT_EQ(EffectPicture(8), nullptr);
    // Slot 8 has no entry in the archives: the picture stays null, and this mark records that the
    // search was made.
    EXPECT_EQ(FightEffects().Searched[8], 1);

    EXPECT_THROW(EffectPicture(70), RangeError);
    EXPECT_THROW(EffectCounter(7), RangeError);
    EXPECT_STREQ(EffectEntryName(47), "twelve_9");
    EXPECT_STREQ(EffectEntryName(131), "Thirteen7s");
}

TEST_F(BattleEffects, WarCountersStepOncePerFrame) {
    TJq_Fight& f = Grid(19, 1700100, 1);
    // Both counters start at 19 but wrap differently, the flash to 0 and the burst to 1. The own
    // flash, at 3, simply steps to 4.
    EffectCounter(kWarFlashSlot) = 19;
    EffectCounter(kWarBurstSlot) = 19;
    EffectCounter(kWarOwnFlashSlot) = 3;
    StepFightEffects(f, 5000);
    EXPECT_EQ(EffectCounter(kWarFlashSlot), 0);
    EXPECT_EQ(EffectCounter(kWarBurstSlot), 1);
    EXPECT_EQ(EffectCounter(kWarOwnFlashSlot), 4);
    EXPECT_EQ(EffectCounter(kWarOverlayFrameSlot), 1);
    // The overlay frame goes by time and not by calls: 100 ms after the last step it does not
    // move.
    StepFightEffects(f, 5100);  // within the beat
    EXPECT_EQ(EffectCounter(kWarOverlayFrameSlot), 1);
}

TEST_F(BattleEffects, WarFighterFigureFollowsItsEffects) {
    test::WarFixture::Players({{kOwnId, 3}, {77, 4}});
    auto effect = [](int32_t slot, int i, uint16_t id) {
        WarEffectEntry& e = WarPlayerAt(slot).Effects[static_cast<size_t>(i)];
        // The id is stored low byte first after a leading 1: 4110 is 0x100E, so the bytes are 1,
        // 0x0E, 0x10.
        e.Bytes = {1, static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8), 0, 0, 0};
    };
    std::vector<std::pair<int, int>> drawn;
    const WarFigureDraw record = [&](int32_t sprite, int32_t style) { drawn.push_back({sprite, style}); };
    WarFighterPoint other{100, 200, 77, false, 6};
    effect(2, 3, 4110);
    DrawWarModeFighter(target_, other, 17001, record);
    // A single recorded pair shows that the effect's figure replaces the plain one; a second pair
    // would mean both were drawn.
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{10686, 0}})) << "in place of the plain figure";

    drawn.clear();
    WarFighterPoint own{100, 200, kOwnId, true, 6};
    effect(1, 1, 4222);
    DrawWarModeFighter(target_, own, 17001, record);
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{0, 10}})) << "the own hero shows through its stealth";

    drawn.clear();
    // The effect must go first, or its style 10 could still be what is drawn. Without it, map
    // 17050 gives style 6, the last value of the fighter point.
    WarPlayerAt(1).Effects[1] = WarEffectEntry{};
    DrawWarModeFighter(target_, own, 17050, record);
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{0, 6}})) << "the controller's style on maps 17011..17090";
}

}  // namespace
}  // namespace qc
