// A headquarters map's layout: its fixed structures and walk grid, the placing rules of the
// war zones and defence grounds, the layout sent and the saved layouts of the war zones,
// the clicks on its structures, and the drawing of walls and damaged buildings, also as the
// battle screen draws the fought map.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/globals.h"
#include "battle/rules/war_structures.h"
#include "core/client_context.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "features/housing/headquarters_handlers.h"
#include "features/housing/rud_hq_draw.h"
#include "features/housing/rud_layout_rules.h"
#include "core/hq_toggle_flag.h"
#include "features/housing/rud_zonework.h"
#include "features/housing/uvo_kdraw.h"
#include "net/out_codes_147_148.h"
#include "net/qo_msgsender.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_housing_link.h"
#include "scene/scene_npc_services.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "windows/game_routing_hooks.h"
#include "world/qo_mapctrl.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

std::string HqTestLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

struct HqTestLayout {
    uint8_t placement = 0, width = 1, depth = 1;
    uint16_t picture = 0;
};

std::string HqTestLayoutFile(const std::vector<HqTestLayout>& layouts) {
    const LayoutMasks m = LayoutMasks::FromKeys();
    std::string head = HqTestLe(int64_t(layouts.size()), 2), body;
    for (const auto& l : layouts) {
        std::string r;
        r += static_cast<char>(l.placement ^ m.Placement);
        r += std::string(20, 'n');
        r += HqTestLe(0x1234 ^ m.Value1, 4) + HqTestLe(0x5678 ^ m.Value2, 4);
        r += static_cast<char>(l.width ^ m.Width);
        r += static_cast<char>(l.depth ^ m.Depth);
        r += '\0';
        r += static_cast<char>(l.picture != 0 ? 1 : 0);
        if (l.picture != 0) r += HqTestLe(l.picture, 2) + HqTestLe(0, 4) + HqTestLe(0, 4) + '\0';
        head += HqTestLe(int64_t(r.size()), 4);
        body += r;
    }
    return head + body;
}

class HqAskRecorder final : public QuestionService {
public:
    bool AskOkCancel(int32_t, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.push_back(text);
        answer = std::move(onAnswer);
        return true;
    }
    std::vector<ByteString> asked;
    Answer answer;
};

class HqStage final : public GameRoutingHooks {
public:
    Stage CurrentStage() const override { return Stage::Game; }
};

class HeadquartersLayoutTest : public ::testing::Test {
protected:
    HeadquartersLayoutTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().questions.Set(&questions_);
        std::vector<HqTestLayout> layouts(170);
        for (auto& l : layouts) l.picture = 500;
        layouts[12] = {2, 1, 1, 12};  // a wall-mounted tower
        layouts[42] = {0, 1, 1, 42};
        layouts[78] = {0, 4, 1, 78};
        layouts[100] = {0, 2, 2, 305};
        hq_.LoadFiles("", HqTestLayoutFile(layouts));
        hq_.GridW = 9600;
        hq_.GridH = 4800;
        scene_.SceneMode = 6;
        Enter(9606);
    }
    void Enter(int32_t map) {
        scene_.CurrentMapId = map;
        hq_.SetCurrentMap(map);
        hq_.ClearLayout();
        hq_.RebuildFromSlot();
        hq_.PlaceFixedStructures();
        hq_.RebuildWalkGrid();
    }
    int32_t SlotCount(int16_t kind) {
        int32_t n = 0;
        for (const PieceRecord& r : hq_.Slot(hq_.CurrentSlot()).Records) n += r.Kind == kind;
        return n;
    }
    std::vector<ByteString> Sent() const { return capture_.Normal(); }

    test::TestClient client_;
    test::NoteRecorder notes_;
    HqAskRecorder questions_;
    test::SentCapture capture_;
    Tqo_SceneCtrl scene_;
    TRud_KDraw hq_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    ScopedGlobal<TRud_KDraw*> hqGlobal_{RudKDraw(), &hq_};
    ScopedGlobal<Tqo_ManManager*> mansGlobal_{ManManager(), nullptr};
};

TEST_F(HeadquartersLayoutTest, AWarZoneTakesItsFencesAndStructuresOnceWithTheirFootprints) {
    EXPECT_EQ(SlotCount(42), 8);  // rows 87 to 122 in steps of 5 at column 148
    for (const int16_t kind : {122, 123, 124, 125, 126, 93}) EXPECT_EQ(SlotCount(kind), 1) << kind;
    const PieceSet& slot = hq_.Slot(hq_.CurrentSlot());
    const auto beast = std::find_if(slot.Records.begin(), slot.Records.end(), [](const PieceRecord& r) { return r.Kind == 93; });
    ASSERT_NE(beast, slot.Records.end());
    EXPECT_EQ(std::make_tuple(beast->X, beast->Y, beast->Width, beast->Depth, beast->Item, beast->Height),
              std::make_tuple(83, 102, 3, 2, 44003, 7));
    EXPECT_EQ(hq_.Slot(0).Count, slot.Count);
    // Entering again keeps one of each.
    hq_.RebuildFromSlot();
    hq_.PlaceFixedStructures();
    EXPECT_EQ(SlotCount(42), 8);
    EXPECT_EQ(SlotCount(126), 1);
}

TEST_F(HeadquartersLayoutTest, TheWalkGridOfAWarZoneBlocksItsStructuresAndFreesGateGaps) {
    EXPECT_FALSE(hq_.IsCellBlocked(100, 90));
    EXPECT_TRUE(hq_.IsCellBlocked(84, 103));   // the blocked square of 9606
    EXPECT_TRUE(hq_.IsCellBlocked(93, 92) == false && hq_.IsCellBlocked(94, 92));
    EXPECT_TRUE(hq_.IsCellBlocked(149, 100));  // past the column limit
    EXPECT_TRUE(hq_.IsCellBlocked(148, 92));   // a fence
    // A stone gate leaves four cells free two rows in front of its anchor.
    hq_.PlaceHouseFurniture(78, 86, 108);
    hq_.RebuildWalkGrid();
    for (int32_t x = 83; x <= 86; ++x) EXPECT_FALSE(hq_.IsCellBlocked(x, 106)) << x;
    EXPECT_TRUE(hq_.IsCellBlocked(82, 106));
    EXPECT_TRUE(hq_.IsCellBlocked(85, 108));
}

TEST_F(HeadquartersLayoutTest, PlacingFollowsTheGroundsRulesAndTheCountedLimits) {
    // War zone 9606: nothing past column 148, nor on a blocked cell.
    hq_.LoadWorkingSet();
    for (auto& g : hq_.Groups) g.Stock = 100;
    hq_.SelectLayout(100);
    EXPECT_FALSE(hq_.CanPlace(149, 100));
    EXPECT_FALSE(hq_.CanPlace(85, 104));
    EXPECT_TRUE(hq_.CanPlace(120, 90));
    for (int32_t i = 0; i < 30; ++i) ASSERT_TRUE(hq_.PlacePiece(100 + 2 * (i % 10), 82 + 2 * (i / 10))) << i;
    EXPECT_FALSE(hq_.PlacePiece(130, 82));
    EXPECT_EQ(notes_.notes.back(), ByteString("箭塔布置数量已达上限"));
    // A defence ground refuses wall-mounted pieces anywhere.
    Enter(9601);
    hq_.FloorLeft = 21, hq_.FloorTop = 45, hq_.FloorRight = 86, hq_.FloorBottom = 84;
    hq_.LoadWorkingSet();
    hq_.SelectLayout(12);
    EXPECT_FALSE(hq_.CanPlace(50, 50));
    hq_.SelectLayout(42);
    EXPECT_TRUE(hq_.CanPlace(50, 50));
    EXPECT_FALSE(hq_.CanPlace(90, 50));  // off the floor
}

TEST_F(HeadquartersLayoutTest, TheLayoutSentLeavesOutFixedStructuresAndTheBeast) {
    hq_.LoadWorkingSet();
    for (auto& g : hq_.Groups) g.Stock = 5;
    hq_.SelectLayout(100);
    ASSERT_TRUE(hq_.PlacePiece(120, 90));
    const auto sent = HeadquartersLayoutToSend(hq_);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::array<uint8_t, 3>{100, 120, 90}));
    FinishHeadquartersEditing();
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x93\x05\x86\x25\x64\x78\x5A", 7)});
    EXPECT_EQ(scene_.SceneMode, 6);
}

TEST_F(HeadquartersLayoutTest, SavedLayoutsKeepTheirFileFormAndLoadOnlyWithEnoughStock) {
    AltarLayouts file;
    EXPECT_EQ(file.Serialize().size(), 812970u);
    EXPECT_EQ(file.At(3, 4).Name, ByteString("清除总坛布置"));
    hq_.LoadWorkingSet();
    for (auto& g : hq_.Groups) g.Stock = 5;
    hq_.SelectLayout(100);
    for (int32_t i = 0; i < 5; ++i) ASSERT_TRUE(hq_.PlacePiece(100 + 2 * i, 82));
    file.At(0, 2).Entries.clear();
    for (const auto& t : HeadquartersLayoutToSend(hq_)) file.At(0, 2).Entries.push_back({t[0], t[1], t[2]});
    file.At(0, 2).Name = "ab";
    AltarLayouts read;
    ASSERT_TRUE(read.Parse(file.Serialize()));
    EXPECT_EQ(read.At(0, 2).Name, ByteString("ab"));
    ASSERT_EQ(read.At(0, 2).Entries.size(), 5u);
    EXPECT_EQ(read.At(0, 2).Entries[4].X, 108);
    EXPECT_FALSE(read.Parse(file.Serialize() + "x"));  // a wrong size reads as missing
    EXPECT_TRUE(read.At(0, 2).Entries.empty());

    // Two more towers than the stock and the pieces standing hold.
    AltarLayouts::Place saved = file.At(0, 2);
    saved.Entries.push_back({100, 130, 82});
    saved.Entries.push_back({100, 134, 82});
    const std::vector<int32_t> balance = SavedLayoutBalance(hq_, saved);
    EXPECT_EQ(balance[2], -2);  // "箭塔"
    EXPECT_FALSE(LoadSavedLayout(hq_, saved));
    EXPECT_EQ(notes_.notes.back(), ByteString("原料不够"));
    EXPECT_EQ(hq_.Working().Count, hq_.Slot(hq_.CurrentSlot()).Count + 5);
    EXPECT_TRUE(LoadSavedLayout(hq_, file.At(0, 2)));
}

TEST_F(HeadquartersLayoutTest, RequestsAndStructureClicks) {
    RequestHeadquartersLayoutEdit();
    scene_.CurrentMapId = 100;
    RequestHeadquartersLayoutEdit();
    EXPECT_EQ(notes_.notes.back(), ByteString("在总坛内才能布置"));
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x93\x04\x86\x25", 4)});
    scene_.CurrentMapId = 9606;
    // Beds ask first; cabinets say whether they lock.
    hq_.PlaceHouseFurniture(33, 120, 90);
    hq_.PlaceHouseFurniture(74, 124, 90);
    auto click = [&](int32_t x, int32_t y) {
        const layout_grid::Point p = hq_.CellToMapPoint(x, y);
        return ClickHeadquartersStructure(p.x, p.y + 16);
    };
    EXPECT_TRUE(click(120, 90));
    ASSERT_EQ(questions_.asked.size(), 1u);
    questions_.answer(true, 0);
    EXPECT_TRUE(click(124, 90));
    EXPECT_EQ(HqToggleFlag(), 0);  // an unlocked cabinet clears the toggle flag
    EXPECT_FALSE(click(130, 90));
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Sent()[1], ByteString("\x94\x06", 2));
    EXPECT_EQ(Sent()[2], ByteString("\x93\x09\x01", 3));
}

// A click on a locked cabinet (72 or 80) sends 147/9 with 0 and sets the layout's toggle
// flag, an unlocked one (73 or 74) sends 1 and clears it; requests 11 and 12 carry 0 while
// the flag is set, else 1.
TEST_F(HeadquartersLayoutTest, TheCabinetsSetTheToggleFlagThatRequestsElevenAndTwelveCarry) {
    scene_.CurrentMapId = 9606;
    hq_.PlaceHouseFurniture(72, 120, 90);
    hq_.PlaceHouseFurniture(74, 124, 90);
    auto click = [&](int32_t x, int32_t y) {
        const layout_grid::Point p = hq_.CellToMapPoint(x, y);
        return ClickHeadquartersStructure(p.x, p.y + 16);
    };
    ASSERT_NE(MsgSender(), nullptr);
    // No cabinet clicked yet: the flag is clear.
    SendHeadquartersRequest(*MsgSender(), 11, 0, "a");
    std::vector<ByteString> expected{ByteString("\x93\x0B\x01" "a", 4)};
    EXPECT_TRUE(click(120, 90));  // locked
    SendHeadquartersRequest(*MsgSender(), 12, 0, "a");
    expected.insert(expected.end(), {ByteString("\x93\x09\x00", 3), ByteString("\x93\x0C\x00" "a", 4)});
    EXPECT_TRUE(click(124, 90));  // unlocked
    SendHeadquartersRequest(*MsgSender(), 11, 0, "a");
    expected.insert(expected.end(), {ByteString("\x93\x09\x01", 3), ByteString("\x93\x0B\x01" "a", 4)});
    EXPECT_EQ(Sent(), expected);
}

// The cabinet menu: storing opens the bank's item window, taking out asks the server
// (147/10, whether the cabinet clicked last is an unlocked one); every row closes it.
TEST_F(HeadquartersLayoutTest, TheCabinetMenuStoresThroughTheBankAndTakesOut) {
    std::vector<std::string> bank;
    NpcWindows().Register("TVy_BankHandle", {[] { return false; }, [&bank](const NpcWindowCall& c) { bank.push_back(c.operation); }});
    TRud_BoxSelectMenu::OpenAt(10, 10);
    ASSERT_NE(BoxSelectMenu(), nullptr);
    BoxSelectMenu()->ChooseRow(0);
    EXPECT_EQ(bank, (std::vector<std::string>{"OpenItemWindow"}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(BoxSelectMenu(), nullptr) << "the menu lives for one showing";
    HqToggleFlag() = 1;  // as a cabinet of kind 72 or 80 leaves it
    TRud_BoxSelectMenu::OpenAt(10, 10);
    ASSERT_NE(BoxSelectMenu(), nullptr);
    BoxSelectMenu()->ChooseRow(1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x93\x0A\x01", 3)});
    EXPECT_EQ(BoxSelectMenu(), nullptr);
    TRud_BoxSelectMenu::OpenAt(10, 10);
    ASSERT_NE(BoxSelectMenu(), nullptr);
    BoxSelectMenu()->ChooseRow(2);
    EXPECT_EQ(BoxSelectMenu(), nullptr);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(bank.size(), 1u);
    HqToggleFlag() = 0;
    NpcWindows().Unregister("TVy_BankHandle");
}

// 180/5 grants the editing: the toolbox lists table C with the granted stock, presses place
// and delete pieces, and the close button cancels (147/7) and redraws from the slot.
TEST_F(HeadquartersLayoutTest, AGrantOpensTheToolboxWherePressesPlaceAndDelete) {
    client_.Context().Messages().Dispatch(client_.Context(), 180,
                                          std::string("\x05\x01\x64\x03\x00\x4D\x02\x00", 8));
    ASSERT_NE(ZoneWorkForm(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 7);
    EXPECT_EQ(hq_.Groups[2].Stock, 3);  // "箭塔"
    EXPECT_EQ(hq_.Groups[7].Stock, 2);  // 77 counts as the stone gate 78
    EXPECT_EQ(ZoneWorkForm()->Rows[2], ByteString("箭塔        3"));
    EXPECT_EQ(hq_.Working().Count, hq_.Slot(hq_.CurrentSlot()).Count);
    const auto pressAt = [&](int32_t x, int32_t y) {
        const layout_grid::Point p = layout_grid::CellToScreenPoint(hq_.GridW, hq_.GridH, hq_.CameraX, hq_.CameraY, x, y);
        HeadquartersEditMouseMove(p.x, p.y + 16);
        HeadquartersEditPress();
        HeadquartersEditStep();
        HeadquartersEditRelease();
        HeadquartersEditStep();
    };
    ZoneWorkForm()->SelectGroup(2);
    pressAt(120, 90);
    EXPECT_EQ(hq_.Groups[2].Stock, 2);
    EXPECT_EQ(ZoneWorkForm()->Rows[2], ByteString("箭塔        2"));
    ZoneWorkForm()->Mode = 1;
    pressAt(120, 90);
    EXPECT_EQ(hq_.Groups[2].Stock, 3);
    EXPECT_EQ(hq_.Working().Count, hq_.Slot(hq_.CurrentSlot()).Count);
    CancelHeadquartersEditing();
    EXPECT_EQ(ZoneWorkForm(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 6);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x93\x07", 2)});
}

// The battle reads a war zone's buildings from the map's slot and writes their states back.
TEST_F(HeadquartersLayoutTest, TheBattleReadsTheBuildingsOfASlotAndSetsTheirStates) {
    HeadquartersLayoutLink& battle = HeadquartersLayout();
    hq_.Slot(0) = PieceSet{std::vector<PieceRecord>(1500), 0};
    battle.LoadBuildingSet(12);
    ASSERT_EQ(battle.BuildingCount(), 14);
    int32_t beast = -1;
    for (int32_t i = 0; i < 14; ++i)
        if (hq_.Slot(0).Records[size_t(i)].Kind == 93) beast = i;
    ASSERT_GE(beast, 0);
    const HeadquartersLayoutLink::Record r = battle.Building(beast);
    const HeadquartersLayoutLink::Record expected{0xE3, 0xAB, 93, 0, 83, 0, 102, 0, 1, 0, 3, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(r, expected);
    battle.SetBuildingState(beast, 4);
    EXPECT_EQ(hq_.Slot(hq_.CurrentSlot()).Records[size_t(beast)].State, 4);
    EXPECT_EQ(hq_.Slot(0).Records[size_t(beast)].State, 4);
    battle.SetTrapShown(1);
    EXPECT_EQ(hq_.TrapShown, 1);
}

// The battle draws the fought map's set, also away from that map: standing pieces, the ruin
// for a fallen one, walls that lose a fallen neighbour, the traps whose building stands.
TEST_F(HeadquartersLayoutTest, TheBattleDrawsTheFoughtMapsPiecesRuinsAndTraps) {
    std::vector<HqTestLayout> layouts(170);
    for (auto& l : layouts) l.picture = 500;
    layouts[1] = {0, 1, 1, 1};   // a stone wall
    layouts[60] = {4, 1, 1, 60};  // traps
    layouts[62] = {4, 1, 1, 62};
    layouts[61] = {0, 1, 1, 304};
    hq_.LoadFiles("", HqTestLayoutFile(layouts));
    PieceSet& fought = hq_.Slot(14);  // map 9607's
    const std::tuple<int16_t, uint16_t, uint16_t, uint8_t> pieces[] = {
        {1, 50, 50, 0}, {1, 51, 50, 0}, {60, 52, 52, 0}, {61, 53, 53, 0}, {62, 54, 54, 2}};
    for (size_t i = 0; i < std::size(pieces); ++i) {
        PieceRecord& r = fought.Records[i];
        std::tie(r.Kind, r.X, r.Y, r.State) = pieces[i];
    }
    // Each picture a fresh painter loads is a 4 x 4 square of the picture's number.
    std::vector<int32_t> loaded;
    const auto loader = [&](int32_t n, Tqo_Mem8bit& into) {
        loaded.push_back(n);
        const std::vector<uint8_t> idx(16, 1);
        const std::string bytes = test::RlePictureEntry(4, 4, {0x0000, static_cast<uint16_t>(n)}, test::PackRleRows(4, 4, idx));
        into.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return true;
    };
    auto painter = std::make_unique<HeadquartersLayoutPainter>(hq_, loader);
    ScopedGlobal<LayoutPainter*> painterGlobal{HeadquartersPainter(), painter.get()};
    HeadquartersLayoutLink& battle = HeadquartersLayout();
    battle.LoadBuildingSet(14);
    ASSERT_EQ(battle.PieceCount(), 3);  // the walls and the tower base; traps are layer 2
    Tqo_PlainPic target;
    target.SetSize(800, 600);
    const int32_t wall = hq_.CellPicture(50, 50, 1);
    ASSERT_TRUE(wall >= 1 && wall <= 3);
    const auto drawAll = [&] {
        loaded.clear();
        painter = std::make_unique<HeadquartersLayoutPainter>(hq_, loader);
        HeadquartersPainter() = painter.get();
        for (int32_t n = 0; n < battle.PieceCount(); ++n) battle.DrawPiece(target, 0, 0, 0, 0, n);
        battle.DrawTraps(target, 0, 0);
        std::sort(loaded.begin(), loaded.end());
        return loaded;
    };
    EXPECT_EQ(drawAll(), (std::vector<int32_t>{wall, 7, wall + 7, 60, 303}));
    // The east wall falls: its ruin, and its neighbour stands alone.
    battle.SetBuildingState(1, 2);
    EXPECT_EQ(hq_.Slot(14).Records[1].State, 2);
    EXPECT_EQ(hq_.Slot(12).Records[1].State, 0);  // the current map's slot is not the fought one
    EXPECT_EQ(drawAll(), (std::vector<int32_t>{7, 60, 303, 916}));
    // A building's trap picture on a cell of the battle's choosing, tinted as asked.
    const layout_grid::Point cell = layout_grid::CellToScreenPoint(9600, 4800, 4400, -2400, 10, 12);
    const layout_grid::Point at = PiecePictureOrigin(cell, 4, 4, 0);
    Tqo_PlainPic cells;
    cells.SetSize(800, 600);
    battle.DrawTrapOfBuilding(cells, 4400, -2400, 3, 10, 12, 0);  // building 3 has no trap
    EXPECT_EQ(cells.PixelAt(at.x, at.y), 0);
    battle.DrawTrapOfBuilding(cells, 4400, -2400, 2, 10, 12, 0);
    EXPECT_EQ(cells.PixelAt(at.x, at.y), 60);
    EXPECT_EQ(cells.PixelAt(at.x + 3, at.y + 3), 60);
    // Entering a map ends the siege's set.
    hq_.SetCurrentMap(9606);
    battle.SetBuildingState(0, 3);
    EXPECT_EQ(hq_.Slot(12).Records[0].State, 3);
    EXPECT_EQ(hq_.Slot(14).Records[0].State, 0);
}

// A beast picture is its record's sprite at the cell, never a stored picture; the painter
// remembers where and which beast it drew last, and its label follows the record.
TEST_F(HeadquartersLayoutTest, GuardianBeastsAreTheirRecordsSpritesWithTheirLabels) {
    std::vector<int32_t> loaded;
    HeadquartersLayoutPainter painter(hq_, [&](int32_t n, Tqo_Mem8bit&) {
        loaded.push_back(n);
        return false;
    });
    Tqo_PlainPic target;
    target.SetSize(800, 600);
    LayoutDrawEntry e;
    e.Picture = 1004;
    e.CellX = 20;
    e.CellY = 22;
    ASSERT_TRUE(painter.DrawTinted(target, e, 1, 0));
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(painter.LastBeastKind, 95);
    EXPECT_EQ(painter.LastBeastPoint, layout_grid::CellToScreenPoint(9600, 4800, hq_.CameraX, hq_.CameraY, 20, 22));
    EXPECT_TRUE(painter.Store().BeastDrawn);
    EXPECT_EQ(std::make_pair(painter.Store().BeastCellX, painter.Store().BeastCellY), std::make_pair(20, 22));
    e.Picture = 1009;  // past the beasts: an ordinary picture
    painter.DrawTinted(target, e, 1, 0);
    EXPECT_EQ(loaded, std::vector<int32_t>{1009});

    const std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t> beasts[] = {
        {1001, 93, 1, 0, 0}, {1002, 96, 5, 0, 0}, {1005, 97, 4, 0, 0}, {1008, 162, 8, 0, 0}, {1000, 0, 0, 0, 0}};
    for (const auto& [picture, kind, record, dx, dy] : beasts) {
        const HqBeast b = HqBeastOfPicture(picture);
        EXPECT_EQ(std::make_pair(b.Kind, b.Record), std::make_pair(kind, record)) << picture;
    }
    const std::tuple<int32_t, int32_t, const char*, int32_t, int32_t> labels[] = {
        {93, 1, "玄武", -60, -160}, {93, 0, "玄武", -47, -121}, {94, 3, "朱雀", -70, -331}, {161, 4, "战狼", -60, -290},
        {160, 6, "圣鼎", -42, -244}, {162, 5, "灵蛇", -115, -281}, {98, 1, "", 0, 0}};
    for (const auto& [kind, level, name, dx, dy] : labels) {
        const HqBeastLabel l = HqBeastLabelOf(kind, level);
        EXPECT_EQ(std::make_tuple(ByteString(l.Name), l.Dx, l.Dy), std::make_tuple(ByteString(name), dx, dy))
            << kind << " level " << level;
    }
}

TEST(HeadquartersDrawing, BattlePictures) {
    const std::tuple<int32_t, int32_t, int32_t, int32_t> cases[] = {
        {304, 0, 303, 0}, {705, 0, 701, 0}, {708, 3, 704, 0}, {709, 0, 709, 0}, {912, 0, 912, -180}, {912, 21, 912, 30}};
    for (const auto& [picture, counter, shown, dy] : cases) {
        const HqDrawPart p = HqBattlePicture(picture, counter);
        EXPECT_EQ(std::make_tuple(p.Picture, p.Dy), std::make_tuple(shown, dy)) << picture << " " << counter;
    }
}

// 180/7: the store lists its groups by name with quantity and what is free; wooden walls
// never show on a war zone.
TEST_F(HeadquartersLayoutTest, TheStoreWindowListsNamedGroupsWithWhatIsFree) {
    const std::string entries = std::string("\x64\x05\x00\x02\x00", 5) + std::string("\x02\x09\x00\x00\x00", 5) +
                                std::string("\x4D\x03\x00\x00\x00", 5) + std::string("\xC8\x01\x00\x00\x00", 5);
    client_.Context().Messages().Dispatch(client_.Context(), 180,
                                          std::string("\x07\x86\x25\x00\x00\x00\x00", 7) + entries);
    ASSERT_NE(ZoneStoreForm(), nullptr);
    const auto row = [](const char* name, const char* quantity, const char* free) {
        auto pad = [](std::string t, size_t w) { return t.append(w - t.size(), ' '); };
        return pad(name, 20) + pad(quantity, 14) + pad(free, 14);
    };
    EXPECT_EQ(ZoneStoreForm()->Rows, (std::vector<ByteString>{row("箭塔", "5", "3"), row("石门", "3", "3")}));
    ZoneStoreForm()->Close();
    EXPECT_EQ(ZoneStoreForm(), nullptr);
    EXPECT_FALSE(Headquarters180().StoreOpen);
}

TEST(HeadquartersDrawing, WallsJoinTheirNeighbours) {
    using Parts = std::vector<std::tuple<int32_t, int32_t, int32_t>>;
    struct Case {
        int32_t picture;
        std::vector<std::array<int32_t, 3>> walls;  // dx, dy, picture
        Parts drawn;
    };
    const Case cases[] = {
        {2, {}, {{7, 0, 0}}},
        {2, {{1, 0, 3}, {0, 1, 1}}, {{9, 0, -160}}},
        {2, {{1, 0, 3}}, {{2, 0, 0}, {9, 0, -160}}},
        {2, {{0, 1, 3}}, {{5, 0, 0}, {9, 0, -160}}},
        {2, {{1, 0, 5}}, {{7, 0, 0}}},  // a wooden neighbour does not join stone
        {5, {}, {{17, 0, 0}}},
        {5, {{1, 0, 4}, {-1, 0, 6}}, {{12, 0, 0}}},
        {5, {{0, 1, 4}, {0, -1, 6}}, {{15, 0, 0}}},
        {5, {{1, 0, 4}, {0, 1, 4}}, {{17, 0, 0}}},
        {300, {}, {{300, 0, 0}}},
    };
    for (const Case& c : cases) {
        const auto at = [&](int32_t dx, int32_t dy) {
            for (const auto& w : c.walls)
                if (w[0] == dx && w[1] == dy) return w[2];
            return 0;
        };
        Parts got;
        for (const HqDrawPart& p : HqWallParts(c.picture, at)) got.emplace_back(p.Picture, p.Dx, p.Dy);
        EXPECT_EQ(got, c.drawn) << c.picture << " with " << c.walls.size();
    }
}

TEST(HeadquartersDrawing, DamagedBuildingsFollowTheirState) {
    using Parts = std::vector<std::tuple<int32_t, int32_t, int32_t>>;
    const std::tuple<uint16_t, int32_t, uint8_t, Parts> cases[] = {
        {45025, 309, 0, {{309, 0, 0}}},   {45025, 309, 2, {{916, 0, 0}}},  {45025, 309, 3, {{316, 48, 0}}},
        {45025, 309, 4, {{323, 48, 16}}}, {45025, 310, 4, {{324, 48, 0}}}, {45025, 305, 3, {{312, 0, 0}}},
        {45025, 313, 3, {}},              {45025, 313, 4, {{320, 0, 0}}},  {45029, 27, 4, {}},
        {45023, 357, 4, {{363, 0, 0}}},   {45026, 400, 3, {}},             {45026, 326, 5, {}},
    };
    for (const auto& [item, picture, state, drawn] : cases) {
        Parts got;
        for (const HqDrawPart& p : HqBuildingStateParts(item, picture, state)) got.emplace_back(p.Picture, p.Dx, p.Dy);
        EXPECT_EQ(got, drawn) << item << " " << picture << " state " << int(state);
    }
    EXPECT_EQ(HeadquartersFineOffset(929), (layout_grid::Point{-113, 58}));
    EXPECT_EQ(HeadquartersFineOffset(917), (layout_grid::Point{28, 20}));
    EXPECT_EQ(HeadquartersFineOffset(927), (layout_grid::Point{0, 0}));
}

// Entering a defence ground or an inner hall (as the scene does on entering the map): the
// pieces stand on the floor rectangle, characters walk a wider one; a war zone has neither.
TEST_F(HeadquartersLayoutTest, DefenceGroundsAndHallsWalkWiderThanTheirFloor) {
    struct Case {
        int32_t map, row;
        int32_t firstWalk, lastWalk;  // the walkable columns of the row
        int32_t lastFloor;            // the last column a piece may stand on
    } const cases[] = {{9601, 52, 20, 93, 86}, {9701, 70, 62, 79, 77}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.map);
        scene_.CurrentMapId = k.map;
        SceneHousing().EnterHeadquarters(k.map);
        ASSERT_EQ(hq_.CurrentMap(), k.map);
        EXPECT_TRUE(hq_.IsCellBlocked(k.firstWalk - 1, k.row));
        EXPECT_FALSE(hq_.IsCellBlocked(k.firstWalk, k.row));
        EXPECT_FALSE(hq_.IsCellBlocked(k.lastWalk, k.row));
        EXPECT_TRUE(hq_.IsCellBlocked(k.lastWalk + 1, k.row));
        hq_.LoadWorkingSet();
        EXPECT_FALSE(hq_.IsCellBlocked(k.lastWalk, k.row)) << "the editing walk grid";
        EXPECT_TRUE(hq_.IsCellBlocked(k.lastWalk + 1, k.row));
        hq_.SelectLayout(42);
        if (k.map < 9606) {
            EXPECT_TRUE(hq_.CanPlace(k.lastFloor, k.row));
            EXPECT_FALSE(hq_.CanPlace(k.lastFloor + 1, k.row));
        }
    }
    scene_.CurrentMapId = 9606;
    SceneHousing().EnterHeadquarters(9606);
    EXPECT_TRUE(hq_.IsCellBlocked(20, 52));
    EXPECT_FALSE(hq_.WalkRect.has_value());
}

// The menu handler's key router in scene mode 7: the arrow keys move the view by a cell
// within the headquarters' grid.
TEST_F(HeadquartersLayoutTest, TheArrowKeysMoveTheEditorsView) {
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal(MenuHandler(), &handler);
    HqStage stage;
    ScopedRoutingHooks hooks(stage);
    Tqo_MapCtrl camera;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal(MapCtrl(), &camera);
    scene_.SceneMode = 7;
    camera.CameraLeft = 8750;
    struct Key {
        uint16_t key;
        int32_t left, top;
    } const keys[] = {{platform::VK_RIGHT, 8800, 0}, {platform::VK_DOWN, 8800, 32}, {platform::VK_LEFT, 8704, 32},
                      {platform::VK_UP, 8704, 0},    {platform::VK_UP, 8704, 0}};
    for (const Key& k : keys) {
        uint16_t key = k.key;
        handler.KeyDown(key, 0);
        handler.KeyUp(key, 0);
        EXPECT_EQ(camera.CameraLeft, k.left) << k.key;
        EXPECT_EQ(camera.CameraTop, k.top) << k.key;
    }
}

// A carried piece put down leaves no layout chosen: the presses after it place nothing and
// count no empty entry into the working set.
TEST_F(HeadquartersLayoutTest, AfterACarryThePressesPlaceNothing) {
    client_.Context().Messages().Dispatch(client_.Context(), 180, std::string("\x05\x01\x64\x03\x00", 5));
    ASSERT_NE(ZoneWorkForm(), nullptr);
    const auto pressAt = [&](int32_t x, int32_t y) {
        const layout_grid::Point p = layout_grid::CellToScreenPoint(hq_.GridW, hq_.GridH, hq_.CameraX, hq_.CameraY, x, y);
        HeadquartersEditMouseMove(p.x, p.y + 16);
        HeadquartersEditPress();
        HeadquartersEditStep();
        HeadquartersEditStep();
        HeadquartersEditRelease();
        HeadquartersEditStep();
    };
    ZoneWorkForm()->SelectGroup(2);
    pressAt(120, 90);
    const int32_t placed = hq_.Working().Count;
    ZoneWorkForm()->Mode = 2;
    pressAt(120, 90);
    EXPECT_EQ(ZoneWorkForm()->Mode, 3);
    EXPECT_EQ(hq_.CurrentLayout(), 100u);
    pressAt(124, 90);
    EXPECT_EQ(hq_.CurrentLayout(), 0u);
    EXPECT_EQ(hq_.Working().Count, placed);
    pressAt(128, 90);
    pressAt(132, 90);
    EXPECT_EQ(hq_.Working().Count, placed);
    EXPECT_EQ(hq_.Groups[2].Stock, 2);
    CancelHeadquartersEditing();
}

// A press on a guardian beast's sprite (its module hovered) opens the beast's growth
// window with its kind, however far above its cells the sprite stands; not while editing.
TEST_F(HeadquartersLayoutTest, APressOnABeastsSpriteOpensItsGrowthWindow) {
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal(MenuHandler(), &handler);
    HqStage stage;
    ScopedRoutingHooks hooks(stage);
    std::vector<int32_t> opened;
    NpcWindows().Register("Tuvo_ZoneCompound_Pop",
                          {[] { return false; }, [&opened](const NpcWindowCall& c) { opened.push_back(c.values.at(0)); }});
    const PieceSet& slot = hq_.Slot(hq_.CurrentSlot());
    int32_t beast = -1;
    for (size_t i = 0; i < slot.Records.size(); ++i)
        if (slot.Records[i].Kind == 93) beast = static_cast<int32_t>(i);
    ASSERT_GE(beast, 0);
    TLayoutModule* module = hq_.ShownModule(beast);
    ASSERT_NE(module, nullptr);
    const auto press = [&] {
        handler.Hovered = module;
        handler.MouseDown(0, 0, 5, 5);
        handler.MouseUp(0, 0, 5, 5);
    };
    press();
    EXPECT_EQ(opened, std::vector<int32_t>{93});
    scene_.SceneMode = 7;
    press();
    EXPECT_EQ(opened, std::vector<int32_t>{93}) << "not while editing";
    handler.Hovered = nullptr;
    NpcWindows().Unregister("Tuvo_ZoneCompound_Pop");
}

}  // namespace
}  // namespace qc
