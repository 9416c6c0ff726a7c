// The battle frame: the order of its layers per fight kind through a recorder of every
// layer, scene call and depth entry; the depth list (objects before fighters on equal
// depth, the empty entry never drawn, the sort against the literal neighbour-swap sort
// on random lists); the kind-4 objects and backdrop by their pixels; the map marks' set-up;
// a siege's headquarters pieces, wrecks, gauges and acting structures through a recording
// layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/services/scene_service.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "base/random.h"
#include "battle/battle_fixture.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/war_structures.h"
#include "battle/view/battle_frame.h"
#include "battle/view/figure_calls.h"
#include "battle/view/fight_overlays.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "battle/record/fight_server_state.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/texts/game_texts.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/picture_writer.h"
#include "support/tiny_font_renderer.h"

namespace qc {
namespace {

std::vector<std::string>* BftLog = nullptr;
void BftLayer(FrameLayer layer, bool drawn) {
    if (BftLog) BftLog->push_back("layer " + std::to_string(static_cast<int>(layer)) + (drawn ? "" : " off"));
}
void BftDepth(int32_t index) {
    if (BftLog) BftLog->push_back("depth " + std::to_string(index));
}

class BftScene final : public SceneService {
public:
    void Run() override {}
    void Draw(platform::Surface&) override {}
    int32_t SceneMode() override { return 2; }
    int32_t CurrentMapId() override { return 100; }
    void DrawGroundLayer(int32_t camX, int32_t camY, Tqo_PlainPic&, std::vector<std::pair<int32_t, int32_t>>& sorted) override {
        if (BftLog) BftLog->push_back("ground " + std::to_string(camX) + "," + std::to_string(camY));
        sorted = elements;
    }
    void DrawSortedElement(int32_t, int32_t, int32_t index, Tqo_PlainPic&) override {
        if (BftLog) BftLog->push_back("element " + std::to_string(index));
    }
    void DrawTopLayer(int32_t, int32_t, Tqo_PlainPic&) override {
        if (BftLog) BftLog->push_back("top");
    }
    std::vector<std::pair<int32_t, int32_t>> elements;
};

// A one-colour 8-bit sheet as a battle picture.
std::unique_ptr<TMyImage> BftSheet(int32_t w, int32_t h, uint16_t colour) {
    PictureSearchList none{};
    auto img = std::make_unique<TMyImage>("test", none);
    const std::vector<uint8_t> idx(static_cast<size_t>(w) * static_cast<size_t>(h), 1);
    const std::string bytes = test::RlePictureEntry(w, h, {0x0000, colour}, test::PackRleRows(w, h, idx));
    img->Picture = std::make_unique<Tqo_Mem8bit>();
    img->Picture->LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return img;
}

class BattleFrame : public test::BattleFixture {
protected:
    BattleFrame() {
        BftLog = &log_;
        client_.Context().scene.Set(&scene_);
        target_.SetSize(800, 600);
    }
    ~BattleFrame() override {
        BftLog = nullptr;
        client_.Context().scene.Set(nullptr);
    }
    // A fighter on side 1 or 2 at a pixel point.
    Human& Fighter(TJq_Fight& f, int side, int32_t slot, int32_t px, int32_t py) {
        Human& h = f.Side(side, slot);
        h.Present = 1;
        h.FighterId = side == 1 ? 5000 + slot : 100000001 + slot;
        h.PixelX = px;
        h.PixelY = py;
        if (side == 1) f.Side1Count = static_cast<uint8_t>(std::max<int>(f.Side1Count, slot + 1));
        else f.Side2Count = static_cast<uint8_t>(std::max<int>(f.Side2Count, slot + 1));
        return h;
    }
    std::vector<std::string> Layers() const {
        std::vector<std::string> v;
        for (const auto& s : log_)
            if (s.rfind("layer", 0) == 0) v.push_back(s);
        return v;
    }
    std::vector<std::string> log_;
    BftScene scene_;
    Tqo_PlainPic target_;
    ScopedGlobal<FrameLayerObserver> layers_{LayerObserver(), BftLayer};
    ScopedGlobal<DepthDrawObserver> depth_{DepthObserver(), BftDepth};
};

TEST_F(BattleFrame, EighteenLayersInOrderWithTheSceneAndDepthPasses) {
    TJq_Fight& f = Enter(1, 100);
    f.ViewX = 10;
    f.ViewY = 20;
    f.SceneOffsetX = 3;
    f.SceneOffsetY = 4;
    scene_.elements = {{7, 300}, {8, 100}};
    Fighter(f, 1, 0, 50, 0);
    BuildFighterDisplayList(f);
    ComposeFightFrame(jq_, f, target_);
    const std::vector<std::string> want = {
        "layer 1", "ground -13,-24", "layer 2 off", "layer 3", "layer 4 off", "layer 5", "layer 6", "layer 7",
        "layer 8", "layer 9",
        // by y: element 8 (100 + 20 + 4), the fighter (0 + 20 + 143), element 7 (324)
        "depth 1001", "element 8", "depth 0", "depth 1000", "element 7",
        "layer 10", "layer 11", "layer 12 off", "layer 13", "top", "layer 14 off", "layer 15", "layer 16", "layer 17",
        "layer 18 off"};
    EXPECT_EQ(log_, want);
    EXPECT_EQ(f.AnimStepCount, 1);  // the animation step advances once per drawn frame
}

TEST_F(BattleFrame, LayersThatDependOnTheKind) {
    struct Row {
        const char* name;
        uint8_t kind;
        int32_t map;
        std::function<void(TJq_Fight&)> setUp;
        std::vector<int> on, off;
    };
    const std::vector<Row> rows = {
        {"kind 4 layout 2 has a backdrop and cell objects", 4, 10205, [](TJq_Fight& f) { f.ArenaLayout = 2; }, {2, 4, 13}, {12, 14}},
        {"kind 5: no top layer, building hits", 5, 500, nullptr, {12}, {2, 4, 13, 14}},
        {"kind 8: the special unit", 8, 800, nullptr, {13, 14}, {12}},
        {"kind 15: no top layer", 15, 500, nullptr, {12}, {13}},
        {"a game master holding Ctrl: no top layer, no cell objects", 4, 7,
         [](TJq_Fight& f) { f.OwnFighterId = 95, f.CtrlHeld = 1; }, {}, {4, 13}},
        {"fog last", 14, 645600, [](TJq_Fight& f) { f.Frame.FogOn = 1; }, {13, 18}, {}},
    };
    for (const Row& r : rows) {
        jq_.LeaveFightMode();
        TJq_Fight& f = Enter(r.kind, r.map);
        if (r.setUp) r.setUp(f);
        log_.clear();
        ComposeFightFrame(jq_, f, target_);
        const std::vector<std::string> layers = Layers();
        ASSERT_EQ(layers.size(), 18u) << r.name;
        for (int n : r.on) EXPECT_EQ(layers[static_cast<size_t>(n - 1)], "layer " + std::to_string(n)) << r.name;
        for (int n : r.off) EXPECT_EQ(layers[static_cast<size_t>(n - 1)], "layer " + std::to_string(n) + " off") << r.name;
    }
}

TEST_F(BattleFrame, ObjectBeforeFighterOnEqualDepthAndEmptyEntryNeverDrawn) {
    TJq_Fight& f = Enter(1, 100);
    f.SceneOffsetY = 43;
    scene_.elements = {{9, 100}};  // depth 100 + 0 + 43 = 143
    Fighter(f, 1, 0, 0, 0);         // depth 0 + 0 + 143
    Fighter(f, 2, 0, 0, 0);
    f.S2(0).Present = 1;
    BuildFighterDisplayList(f);
    jq_.DrawBattleGround(target_);
    BuildFightDepthList(f);
    ASSERT_EQ(f.Frame.ObjectCount, 1);
    ASSERT_EQ(f.Frame.DepthCount, 4);
    EXPECT_EQ(f.Frame.Depth[3].Index, -1);  // the reset entry at the end sorts first (y 0)
    log_.clear();
    DrawFightDepthList(jq_, f, target_);
    EXPECT_EQ(log_, (std::vector<std::string>{"depth 1000", "element 9", "depth 0", "depth 1"}));
}

TEST_F(BattleFrame, Kind13OnMap136SortsOnlyFighters) {
    TJq_Fight& f = Enter(13, 136);
    scene_.elements = {{1, 0}, {2, 0}};
    Fighter(f, 1, 0, 0, 0);
    BuildFighterDisplayList(f);
    jq_.DrawBattleGround(target_);
    BuildFightDepthList(f);
    EXPECT_EQ(f.Frame.ObjectCount, 0);
    EXPECT_EQ(f.Frame.Depth[0].Index, 0);
    EXPECT_EQ(f.Frame.Depth[0].Y, 90);  // kind 13's foot offset
}

TEST_F(BattleFrame, ElementListBoundsTheObjectCount) {
    // More objects counted than elements listed: only the listed elements become entries.
    TJq_Fight& f = Enter(1, 100);
    scene_.elements = {{4, 10}};
    jq_.DrawBattleGround(target_);
    f.Frame.ObjectCount = 5;
    BuildFightDepthList(f);
    EXPECT_EQ(f.Frame.ObjectCount, 1);
    EXPECT_EQ(f.Frame.DepthCount, 2);
}

TEST_F(BattleFrame, SortAgreesWithTheNeighbourSwapSort) {
    TJq_Fight& f = Enter(1, 100);
    RandomSource rnd(12345);
    for (int trial = 0; trial < 200; ++trial) {
        const int32_t n = 1 + rnd.Next(trial < 150 ? 40 : FightFrameState::kDepthCapacity);
        std::vector<DepthEntry> entries(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            entries[static_cast<size_t>(i)] = DepthEntry{i, rnd.Next(8) * 10, i};  // many equal keys
            f.Frame.Depth[static_cast<size_t>(i)] = entries[static_cast<size_t>(i)];
        }
        f.Frame.DepthCount = n;
        // The literal sort: n passes of neighbour comparisons, swapping only when the later
        // entry is strictly smaller.
        std::vector<int32_t> bubble(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) bubble[static_cast<size_t>(i)] = i;
        for (int32_t pass = 0; pass < n; ++pass)
            for (int32_t j = 0; j + 1 < n; ++j)
                if (entries[static_cast<size_t>(bubble[static_cast<size_t>(j + 1)])].Y <
                    entries[static_cast<size_t>(bubble[static_cast<size_t>(j)])].Y)
                    std::swap(bubble[static_cast<size_t>(j)], bubble[static_cast<size_t>(j + 1)]);
        ASSERT_EQ(SortFightDepthList(f), n);
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(f.Frame.Order[static_cast<size_t>(i)], bubble[static_cast<size_t>(i)]) << trial;
        if (n > 300) break;  // one long list is enough for the quadratic reference
    }
}

TEST_F(BattleFrame, Kind4ObjectsBackdropAndTreesByPixels) {
    TJq_Fight& f = Enter(4, 10200);
    f.ArenaLayout = 2;
    f.ArenaAxis = 0;
    f.MapUnit = 0;
    f.GridSize = 3;
    f.ViewX = -400;
    f.ViewY = 0;
    jq_.Pictures.B10200 = BftSheet(728, 407, 0x1111);
    jq_.Pictures.Obj0 = BftSheet(450, 850, 0x2222);
    jq_.Pictures.T010 = BftSheet(366, 353, 0x3333);
    // Cell (1, 1): a low object (type 1); cell (2, 2): a tree (type 2).
    for (auto [c, r, type] : {std::tuple{1, 1, 1}, std::tuple{2, 2, 2}}) {
        f.Flags(c, r).Passable = 1;
        GridCell& cell = f.Cell(c, r);
        cell.BaseX = 600 + 10 * c;
        cell.BaseY = 300;
        cell.ObstacleKind = static_cast<uint8_t>(type);
        cell.ObstacleVariant = 0;
    }
    DrawFightBackdrop(jq_, f, target_);
    EXPECT_EQ(target_.PixelAt(-400 + 527, 98), 0x1111);
    EXPECT_EQ(target_.PixelAt(-400 + 526, 98), 0);
    DrawFightCellObjects(jq_, f, target_);
    EXPECT_EQ(target_.PixelAt(210, 274), 0x2222);  // (x, y - 26) of cell (1, 1)
    BuildFightDepthList(f);
    ASSERT_EQ(f.Frame.ObjectCount, 1);  // only the type-2 cell is a depth object
    EXPECT_EQ(f.Frame.Depth[0].Y, 316);
    EXPECT_EQ(f.Frame.Depth[0].Index, 1000);
    DrawFightMapObject(jq_, f, target_, 1000);
    EXPECT_EQ(target_.PixelAt(220 - 133, 300 - 331 + 40), 0x3333);
    // Side 2 of layout 2 draws no backdrop.
    Tqo_PlainPic clean;
    clean.SetSize(800, 600);
    f.ArenaAxis = 2;
    DrawFightBackdrop(jq_, f, clean);
    EXPECT_EQ(clean.PixelAt(-400 + 527, 98), 0);
}

TEST_F(BattleFrame, MapMarksAreSetUpOnceAfterEntering) {
    TJq_Fight& f = Enter(14, 1739900);
    ASSERT_EQ(f.Frame.MarksSetUpPending, 1);
    RunFightFrameMarks(jq_, f);
    EXPECT_EQ(f.MarkCount(1), 36);
    for (int32_t i = 0; i < 36; ++i) {
        EXPECT_TRUE(f.Mark(1, i).MarkId >= 0 && f.Mark(1, i).MarkId <= 41);
        EXPECT_EQ(f.Mark(1, i).Column, 40 + i % 6);
        EXPECT_EQ(f.Mark(1, i).Row, 37 + i / 6);
    }
    RunFightFrameMarks(jq_, f);
    EXPECT_EQ(f.MarkCount(1), 36);
    jq_.LeaveFightMode();
    TJq_Fight& g = Enter(14, 1739700);
    RunFightFrameMarks(jq_, g);
    ASSERT_EQ(g.MarkCount(2), 4);
    EXPECT_EQ(g.Mark(2, 1).Column, 52);
    EXPECT_EQ(g.Mark(2, 1).Row, 53);
    EXPECT_EQ(g.Mark(2, 3).MarkId, 1);
}

std::vector<FigureCall>* BftFigures = nullptr;
void BftFigure(const FigureCall& c) {
    if (BftFigures) BftFigures->push_back(c);
}

// The marks of the mark maps are the objects of the depth list: on map 1739900 the 36
// marks of the set-up step through their 42 frames on the ticks whose clock is divisible
// by 3; on map 1739700 a mark the server lays (210/1) is drawn as its NPC sprite, and
// no mark is drawn as a scene element.
TEST_F(BattleFrame, TheMarksOfTheMarkMapsAnimateAndShowTheirSprites) {
    TJq_Fight& f = Enter(14, 1739900);
    f.GridSize = 60;
    for (int32_t row = 37; row <= 42; ++row)
        for (int32_t column = 40; column <= 45; ++column) {
            f.Flags(column, row).Passable = 1;
            f.Cell(column, row).BaseX = 10 * column;
            f.Cell(column, row).BaseY = 10 * row;
        }
    RunFightFrameMarks(jq_, f);
    ASSERT_EQ(f.MarkCount(1), 36);
    f.Mark(1, 0).MarkId = 41;  // the last frame starts again
    auto frames = [&] {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < 36; ++i) v.push_back(f.Mark(1, i).MarkId);
        return v;
    };
    std::vector<int32_t> before = frames();
    SetTickNow(3001);
    ComposeFightFrame(jq_, f, target_);
    EXPECT_EQ(frames(), before) << "no step on a tick not divisible by 3";
    SetTickNow(3003);
    ComposeFightFrame(jq_, f, target_);
    std::vector<int32_t> after = frames();
    for (int32_t i = 0; i < 36; ++i) EXPECT_EQ(after[size_t(i)], before[size_t(i)] == 41 ? 0 : before[size_t(i)] + 1) << i;
    for (const std::string& line : log_) EXPECT_EQ(line.rfind("element", 0), std::string::npos) << line;
    jq_.LeaveFightMode();

    std::vector<FigureCall> figures;
    BftFigures = &figures;
    ScopedGlobal<FigureCallObserver> observe{FigureObserver(), BftFigure};
    TJq_Fight& g = Enter(14, 1739700);
    g.GridSize = 60;
    g.Flags(7, 5).Passable = 1;
    g.Cell(7, 5).BaseX = 300;
    g.Cell(7, 5).BaseY = 200;
    Send(210, test::B({1, 5, 7}));  // sub-code 1: row 5, column 7
    ASSERT_EQ(FindFightMapMark(g, 1, 7, 5), 0);
    ComposeFightFrame(jq_, g, target_);
    std::vector<std::string> sprites;
    for (const FigureCall& c : figures)
        if (c.index == -1 && c.sprite == g.Mark(1, 0).MarkId)
            sprites.push_back(std::to_string(c.x) + "," + std::to_string(c.y) + " frame " + std::to_string(c.frame) +
                              " action " + std::to_string(c.action));
    EXPECT_EQ(sprites, (std::vector<std::string>{"348,212 frame 1 action 0"}));
    BftFigures = nullptr;
}

// A headquarters layout that records what the battle screen asks of it.
class BftLayout final : public HeadquartersLayoutLink {
public:
    int32_t PieceCount() override { return static_cast<int32_t>(pieces.size()); }
    Piece PieceAt(int32_t n) override { return n >= 0 && size_t(n) < pieces.size() ? pieces[size_t(n)] : Piece{}; }
    void DrawPiece(Tqo_PlainPic&, int32_t camX, int32_t camY, int32_t row, int32_t column, int32_t n) override {
        calls.push_back("piece " + std::to_string(n) + " tint " + std::to_string(row * 10 + column) + " at " +
                        std::to_string(camX) + "," + std::to_string(camY));
    }
    void DrawTraps(Tqo_PlainPic&, int32_t, int32_t) override { calls.push_back("traps"); }
    void DrawTrapOfBuilding(Tqo_PlainPic&, int32_t, int32_t, int32_t b, int32_t row, int32_t column, int32_t tint) override {
        calls.push_back("cell " + std::to_string(b) + " " + std::to_string(row) + "," + std::to_string(column) + " tint " +
                        std::to_string(tint));
    }
    void SetFrameCounter(uint8_t c) override { counter = c; }
    void SetBuildingState(int32_t i, uint8_t state) override {
        calls.push_back("state " + std::to_string(i) + " " + std::to_string(state));
    }
    std::vector<Piece> pieces;
    std::vector<std::string> calls;
    int32_t counter = 0;
};

std::vector<OverlayCall>* BftGauges = nullptr;
void BftOverlay(const OverlayCall& c) {
    if (BftGauges && c.kind == OverlayCall::Kind::Gauge) BftGauges->push_back(c);
}

class SiegeFrame : public BattleFrame {
protected:
    SiegeFrame() { before_ = SetHeadquartersLayout(&layout_); }
    ~SiegeFrame() override { SetHeadquartersLayout(before_ == &layout_ ? nullptr : before_); }
    // Structure i: an NPC kind on anchor (row, column), its cell on the grid at a point.
    WarStructure& Building(TJq_Fight& f, int32_t i, uint16_t npc, int32_t row, int32_t column) {
        WarStructure& s = f.Structure(i);
        s.Used = 1;
        s.NpcId = npc;
        s.Piece = 7;
        s.Row = static_cast<uint16_t>(row);
        s.Column = static_cast<uint16_t>(column);
        s.Height = s.Width = 1;
        s.Hp = 35;
        f.StructureCount = std::max(f.StructureCount, i + 1);
        f.Flags(column, row).Passable = 1;
        f.Cell(column, row).BaseX = 300;
        f.Cell(column, row).BaseY = 200;
        return s;
    }
    BftLayout layout_;
    HeadquartersLayoutLink* before_ = nullptr;
};

TEST_F(SiegeFrame, PiecesSortAmongTheFightersAndTakeTheirBuildingsTint) {
    TJq_Fight& f = Enter(5, 9606);
    f.ViewX = 5;
    f.ViewY = 7;
    layout_.pieces = {{100, 40, 0}, {0, 400, 1}, {0, 10, 2}};
    Building(f, 0, 45025, 100, 60);
    Building(f, 1, 45001, 101, 60);
    Building(f, 2, 44005, 102, 60);  // the besieged building: its side-2 fighter draws it
    Fighter(f, 1, 0, 0, 100);        // depth 100 + 7 + 90
    BuildFighterDisplayList(f);
    BuildFightDepthList(f);
    ASSERT_EQ(f.Frame.ObjectCount, 3);
    EXPECT_EQ(f.Frame.Depth[0].X, 105);
    EXPECT_EQ(f.Frame.Depth[0].Y, 47);
    EXPECT_EQ(f.Frame.Depth[1].Index, 1001);
    log_.clear();
    DrawFightDepthList(jq_, f, target_);
    EXPECT_EQ(log_, (std::vector<std::string>{"depth 1002", "depth 1000", "depth 0", "depth 1001"}));
    EXPECT_EQ(layout_.calls, (std::vector<std::string>{"piece 0 tint 0 at -5,-7", "piece 1 tint 0 at -5,-7"}));

    struct Row {
        const char* name;
        std::function<void(TJq_Fight&, WarStructure&)> set;
        int32_t tint;
    };
    const std::vector<Row> rows = {
        {"alerted: the highlight", [](TJq_Fight&, WarStructure& s) { s.Alert = 1, s.Targeted = 1; }, 8},
        {"targeted by an attack", [](TJq_Fight& f, WarStructure& s) { s.Targeted = 1, f.Command.PendingCommand = 27; }, 6},
        {"targeted while the commands are locked",
         [](TJq_Fight& f, WarStructure& s) { s.Targeted = 1, f.Command.PendingCommand = 3, f.Command.CommandLock = 1; }, 0},
        {"targeted by a move", [](TJq_Fight& f, WarStructure& s) { s.Targeted = 1, f.Command.PendingCommand = 1; }, 0},
        {"near the besieged building", [](TJq_Fight&, WarStructure& s) { s.NearSiegeBuilding = 1; }, 10},
    };
    for (const Row& r : rows) {
        WarStructure& s = f.Structure(0);
        s.Alert = s.Targeted = s.NearSiegeBuilding = 0;
        f.Command.PendingCommand = f.Command.CommandLock = 0;
        r.set(f, s);
        layout_.calls.clear();
        DrawFightMapObject(jq_, f, target_, 1000);
        EXPECT_EQ(layout_.calls, (std::vector<std::string>{"piece 0 tint " + std::to_string(r.tint) + " at -5,-7"})) << r.name;
    }
    EXPECT_THROW(DrawFightHeadquartersPiece(jq_, f, target_, 2500), RangeError);
}

TEST_F(SiegeFrame, AFallenBuildingShowsItsWreckAndAShownOneItsLife) {
    TJq_Fight& f = Enter(5, 9606);
    layout_.pieces = {{0, 0, 0}, {0, 0, 1}};
    jq_.Pictures.T00920 = BftSheet(96 * 3, 48, 0x4444);
    WarStructure& wall = Building(f, 0, 45001, 100, 60);
    wall.State = 2;
    wall.Variant = 2;
    DrawFightMapObject(jq_, f, target_, 1000);
    EXPECT_TRUE(layout_.calls.empty());
    EXPECT_EQ(target_.PixelAt(300, 180), 0x4444);  // (cell x, cell y - 20)
    EXPECT_EQ(target_.PixelAt(300 + 96, 180), 0);

    std::vector<OverlayCall> gauges;
    BftGauges = &gauges;
    ScopedGlobal<OverlayCallObserver> observe{OverlayObserver(), BftOverlay};
    WarStructure& gate = Building(f, 1, 45019, 100, 61);
    f.Cell(61, 100).BaseX = 400;
    gate.Height = 3;
    gate.Hp = 20;
    DrawFightMapObject(jq_, f, target_, 1001);
    EXPECT_TRUE(gauges.empty());  // neither hovered nor Ctrl held
    gate.Hovered = 1;
    DrawFightMapObject(jq_, f, target_, 1001);
    ASSERT_EQ(gauges.size(), 1u);
    EXPECT_EQ(gauges[0].x, 400 - 80 + 48);           // a gate's gauge sits 80 further left
    EXPECT_EQ(gauges[0].y, 200 + 20 - 16 * 3);
    EXPECT_EQ(gauges[0].a, 2);
    gauges.clear();
    gate.Piece = 120;  // a piece kind of the war grounds that shows no life
    DrawFightMapObject(jq_, f, target_, 1001);
    EXPECT_TRUE(gauges.empty());
    BftGauges = nullptr;
}

TEST_F(SiegeFrame, AnActingStructurePlaysTwentyOneFramesThenFallsWithoutLife) {
    TJq_Fight& f = Enter(5, 9606);
    f.GridSize = 150;
    layout_.pieces = {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}};
    Building(f, 0, 46001, 100, 60);  // idle
    WarStructure& trap = Building(f, 1, 46002, 100, 60);
    trap.Height = 2;
    trap.Width = 5;  // wider than the three columns drawn on each side
    trap.ActionState = 2;
    trap.Hp = 0;
    AnimateStructures(f, target_);
    std::vector<std::string> want = {"piece 0 tint 0 at 0,0"};
    for (int32_t row = 99; row <= 100; ++row)
        for (int32_t column = 57; column <= 60; ++column)
            want.push_back("cell 1 " + std::to_string(row) + "," + std::to_string(column) + " tint 0");
    EXPECT_EQ(layout_.calls, want);
    EXPECT_EQ(layout_.counter, 1);
    for (int i = 2; i <= 20; ++i) AnimateStructures(f, target_);
    EXPECT_EQ(trap.ActionState, 2);
    layout_.calls.clear();
    AnimateStructures(f, target_);
    EXPECT_EQ(layout_.counter, 21);
    EXPECT_EQ(trap.ActionState, 0);
    EXPECT_EQ(trap.State, 2);
    EXPECT_EQ(layout_.calls.back(), "state 1 2");
    // Standing structures act again from their first frame.
    WarStructure& tower = Building(f, 0, 45025, 100, 60);
    tower.ActionState = 2;
    AnimateStructures(f, target_);
    EXPECT_EQ(layout_.counter, 1);
    for (int i = 2; i <= 21; ++i) AnimateStructures(f, target_);
    EXPECT_EQ(tower.ActionState, 0);
    EXPECT_EQ(tower.State, 0);
    tower.ActionState = 2;
    AnimateStructures(f, target_);
    EXPECT_EQ(layout_.counter, 1);
}

TEST_F(SiegeFrame, TrapsAreDrawnOnlyInSieges) {
    for (auto [kind, map, drawn] : {std::tuple{5, 9606, true}, std::tuple{12, 9601, true}, std::tuple{12, 100, false},
                                    std::tuple{1, 100, false}}) {
        jq_.LeaveFightMode();
        TJq_Fight& f = Enter(static_cast<uint8_t>(kind), map);
        layout_.calls.clear();
        ComposeFightFrame(jq_, f, target_);
        EXPECT_EQ(std::count(layout_.calls.begin(), layout_.calls.end(), "traps"), drawn ? 1 : 0) << kind << " " << map;
    }
}

// What the two codes of a kind-15 cell show: the first code's bomb names, the second's
// item labels (the bomb name for 9); other codes nothing.
TEST(BattleFrameCodes, TheCellCodesNameTheirItems) {
    const struct {
        int32_t code;
        uint16_t first;
        const char* firstLabel;
        uint16_t second;
        bool secondItemLabel;
    } cases[] = {
        {0, 0, "", 0, false},         {1, 0, "", 28055, true},   {3, 0, "", 28059, true},
        {4, 58028, "", 28060, true},  {5, 58029, "特制炸弹", 28042, true}, {6, 58030, "疯狂炸弹", 28043, true},
        {7, 58031, "遥控炸弹", 28036, true}, {8, 0, "", 26022, true}, {9, 58027, "普通炸弹", 58027, false},
        {10, 0, "", 0, false},
    };
    for (const auto& c : cases) {
        const FightCellCodeItem first = FightCellFirstCode(c.code), second = FightCellSecondCode(c.code);
        EXPECT_EQ(first.item, c.first) << c.code;
        EXPECT_EQ(first.label, std::string_view(c.firstLabel)) << c.code;
        EXPECT_FALSE(first.itemLabel) << c.code;
        EXPECT_EQ(second.item, c.second) << c.code;
        EXPECT_EQ(second.itemLabel, c.secondItemLabel) << c.code;
        EXPECT_EQ(second.label, std::string_view(c.code == 9 ? "普通炸弹" : "")) << c.code;
    }
}

// The items lying on the battle cells, from the server's records: in kind 15 the own
// character's two codes per cell (169/58 the second codes, 169/55 a first code), on the
// existing cells on screen; in kind 13 the record's item slots (169/48). While Ctrl is
// held each item's label is drawn under it in yellow.
class BattleGroundItems : public BattleFrame {
protected:
    BattleGroundItems() {
        items_.Add(28056, 20, "A");
        items_.Add(41001, 20, "A");
    }
    ~BattleGroundItems() override { Send(169, ByteString(1, '\x3a')); }  // 58 without records: the codes cleared
    // Cell (column, row) exists at screen point (x, y).
    void PlaceCell(TJq_Fight& f, int32_t column, int32_t row, int32_t x, int32_t y) {
        f.Flags(column, row).Passable = 1;
        f.Cell(column, row).BaseX = x;
        f.Cell(column, row).BaseY = y;
    }
    // Whether the label box under the cell at (x, y) holds a yellow pixel.
    bool LabelAt(int32_t x, int32_t y) const {
        for (int32_t py = y; py < y + 16; ++py)
            for (int32_t px = x + 40; px < x + 56; ++px)
                if (target_.PixelAt(px, py) == 0xFFE0) return true;
        return false;
    }
    // The slots of the ground cache after a frame, in the order the items were drawn.
    std::vector<int32_t> Slots(std::initializer_list<uint16_t> ids) const {
        std::vector<int32_t> v;
        for (uint16_t id : ids) v.push_back(ground_.FindGroundSlot(id));
        return v;
    }

    test::TinyFontRenderer font_;
    ScopedGlobal<int32_t> groundSlots_{GroundSlotCount(), 40};
    Tqo_DXSurItemDB ground_{false};
    ScopedGlobal<Tqo_DXSurItemDB*> groundGlobal_{ItemPictureDB(), &ground_};
    test::ItemTableScope items_{900};
};

TEST_F(BattleGroundItems, TheOwnCellCodesOfKindFifteenLieOnTheExistingCells) {
    TJq_Fight& f = Enter(15, 500);
    f.GridSize = 20;
    PlaceCell(f, 3, 4, 100, 200);
    PlaceCell(f, 5, 5, 300, 200);
    // Cell (6, 6) has codes but does not exist; cell (7, 7) lies off the screen.
    f.Cell(7, 7).BaseX = 2000;
    f.Flags(7, 7).Passable = 1;
    Send(169, ByteString("\x3a\x03\x04\x02\x05\x05\x09\x06\x06\x01\x07\x07\x03", 13));
    Send(169, ByteString("\x37\x01\x00\x00\x00\x03\x04\x06", 8));  // first code 6 on (3, 4)
    ComposeFightFrame(jq_, f, target_);
    // Row by row: (3, 4) its first code's item, then its second's; then (5, 5).
    // An item never drawn finds the first free cache slot.
    EXPECT_EQ(Slots({58030, 28056, 58027, 28055, 28059, 99}), (std::vector<int32_t>{0, 1, 2, 3, 3, 3}));
    EXPECT_FALSE(LabelAt(100, 200));

    f.CtrlHeld = 1;
    target_.SetSize(800, 600);
    ComposeFightFrame(jq_, f, target_);
    EXPECT_TRUE(LabelAt(100, 200));  // item 28056's name "A"
}

TEST_F(BattleGroundItems, TheItemSlotsOfKindThirteenLieOnTheirCells) {
    TJq_Fight& f = Enter(13, 500);
    f.GridSize = 20;
    PlaceCell(f, 2, 3, 150, 250);
    f.Cell(9, 9).BaseX = 400;  // on screen, not an existing cell
    f.Cell(9, 9).BaseY = 250;
    f.CtrlHeld = 1;
    Send(169, ByteString("\x30\x02\x03\x29\xa0", 5));  // a slot: (2, 3) item 41001
    Send(169, ByteString("\x30\x09\x09\xe9\xa0", 5));  // (9, 9) item 41193
    Send(169, ByteString("\x30\x04\x04\xf0\xa0", 5));  // (4, 4) item 41200 ...
    Send(169, ByteString("\x31\x04\x04", 3));            // ... removed again
    Send(169, ByteString("\x30\xf0\x01\x01\x01", 5));  // off the grid
    ComposeFightFrame(jq_, f, target_);
    // Drawn in slot order; an item never drawn finds the first free cache slot.
    EXPECT_EQ(Slots({41001, 41193, 41200, 257, 99}), (std::vector<int32_t>{0, 1, 2, 2, 2}));
    EXPECT_TRUE(LabelAt(150, 250));  // item 41001's name "A"
    EXPECT_FALSE(LabelAt(400, 250));  // item 41193 has no name in the table
}

std::vector<OverlayCall>* BftMarks = nullptr;
void BftMark(const OverlayCall& c) {
    if (BftMarks && c.kind == OverlayCall::Kind::Sheet && c.entry == -1) BftMarks->push_back(c);
}

// Kinds 5 and 7: the flag that the server lays on a cell (228: a flag token in kind 5,
// item 24025 in kind 7) is drawn on its cell, and after the fighters the "Tiger" mark
// stands over that cell. An item on another cell is not drawn in these kinds.
TEST_F(BattleGroundItems, TheFlagCellOfKindsFiveAndSevenShowsItsItemAndItsMark) {
    std::vector<OverlayCall> marks;
    BftMarks = &marks;
    ScopedGlobal<OverlayCallObserver> observe{OverlayObserver(), BftMark};
    const struct {
        uint8_t kind;
        uint16_t flag;
    } cases[] = {{5, 40421}, {5, 33732}, {7, 24025}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << " flag " << c.flag);
        marks.clear();
        Tqo_DXSurItemDB ground{false};  // a fresh cache per case
        ScopedGlobal<Tqo_DXSurItemDB*> groundGlobal{ItemPictureDB(), &ground};
        TJq_Fight& f = Enter(c.kind, 500);
        f.GridSize = 20;
        PlaceCell(f, 3, 4, 100, 200);
        PlaceCell(f, 6, 6, 300, 200);
        // Entries of row, column, item: an ordinary item on (6, 6), the flag on (3, 4).
        Send(228, test::B({6, 6}) + test::U16(700) + test::B({4, 3}) + test::U16(c.flag));
        ComposeFightFrame(jq_, f, target_);
        EXPECT_EQ(ground.FindGroundSlot(c.flag), 0);
        EXPECT_EQ(ground.FindGroundSlot(700), 1) << "only the flag was drawn";
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].text, "Tiger");
        EXPECT_EQ(marks[0].x, 100 + 33);
        EXPECT_EQ(marks[0].y, 200 - 50);
        jq_.LeaveFightMode();
    }
    BftMarks = nullptr;
}

// Kinds 5 and 7: the camp flags the server lays on cells (183/52: flag, row, column) show
// to their own camp only, and go when the server lifts them (183/54); any other item laid
// that way is not drawn. (The cache gives an item never drawn the first free slot.)
TEST_F(BattleGroundItems, TheCampFlagsLaidOnCellsShowToTheirOwnCamp) {
    for (const uint8_t kind : {uint8_t{5}, uint8_t{7}}) {
        SCOPED_TRACE(testing::Message() << "kind " << int{kind});
        Tqo_DXSurItemDB ground{false};  // a fresh cache per case
        ScopedGlobal<Tqo_DXSurItemDB*> groundGlobal{ItemPictureDB(), &ground};
        TJq_Fight& f = Enter(kind, 500);
        f.GridSize = 20;
        f.S1(0).Camp = 2;
        PlaceCell(f, 3, 4, 100, 200);
        PlaceCell(f, 5, 5, 300, 200);
        const auto laid = [](uint16_t item, uint8_t row, uint8_t column) { return test::U16(item) + test::B({row, column}); };
        Send(183, test::B(52) + laid(58028, 4, 3) + laid(700, 5, 5) + laid(58029, 9, 9));  // (9, 9): no cell
        ComposeFightFrame(jq_, f, target_);
        EXPECT_EQ(ground.FindGroundSlot(58028), 0);
        EXPECT_EQ(ground.FindGroundSlot(700), 1) << "only the flag was drawn";

        Tqo_DXSurItemDB other{false};
        ScopedGlobal<Tqo_DXSurItemDB*> otherGlobal{ItemPictureDB(), &other};
        f.S1(0).Camp = 1;  // the flag was laid for camp 2
        ComposeFightFrame(jq_, f, target_);
        EXPECT_EQ(other.FindGroundSlot(700), 0) << "nothing was drawn";

        f.S1(0).Camp = 2;
        Send(183, test::B(54) + laid(0, 4, 3));
        ComposeFightFrame(jq_, f, target_);
        EXPECT_EQ(other.FindGroundSlot(700), 0) << "the lifted flag is not drawn";
        jq_.LeaveFightMode();
    }
}

// Other kinds draw the items on the cells once the war map's items (252/27) raised the
// display switch: the cell records' items and the war map's, row by row; a camp flag
// (58027..58030) only for its own camp; a cell that does not exist draws nothing.
TEST_F(BattleGroundItems, TheWarMapItemsShowOnceTheirMessageArrived) {
    TJq_Fight& f = Enter(19, 500);
    f.GridSize = 20;
    f.S1(0).Camp = 1;
    PlaceCell(f, 2, 2, 200, 300);
    PlaceCell(f, 3, 4, 100, 200);
    PlaceCell(f, 5, 5, 300, 200);
    Send(228, test::B({2, 2}) + test::U16(702));
    ComposeFightFrame(jq_, f, target_);
    EXPECT_EQ(Slots({702, 99}), (std::vector<int32_t>{0, 0})) << "nothing is drawn before the switch";

    // Entries of item, x, y, count: (6, 6) is no cell of the battle.
    auto item = [](uint16_t id, uint16_t x, uint16_t y) { return test::U16(id) + test::U16(x) + test::U16(y) + test::B(1); };
    Send(252, test::B(27) + item(700, 3, 4) + item(58028, 5, 5) + item(701, 6, 6));
    ASSERT_EQ(f.Command.ShowGroundItems, 1);
    ComposeFightFrame(jq_, f, target_);
    EXPECT_EQ(Slots({702, 700, 58028, 701, 99}), (std::vector<int32_t>{0, 1, 2, 2, 2}));

    f.S1(0).Camp = 0;  // the war map's flag carries no camp: camp 0's
    ComposeFightFrame(jq_, f, target_);
    EXPECT_EQ(ground_.FindGroundSlot(58028), 2);
}

}  // namespace
}  // namespace qc
