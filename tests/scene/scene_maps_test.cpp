// Scene elements, scene maps and scene drawing.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "core/client_context.h"
#include "core/services/battle_service.h"
#include "core/services/control_bar_service.h"

#include "engine/picture/plain_pic.h"
#include "engine/picture/scene_ground.h"
#include "scene/scene_elm.h"
#include "scene/scene_sea_link.h"
#include "scene/vy_scene.h"
#include "support/picture_writer.h"
#include "scene/scene_fixture.h"

namespace qc::test {
namespace {

// Tests how a scene map gets from archive bytes to the screen: finding and parsing the entry,
// changing its elements by house layout or reveal flag, and listing and drawing them. Most tests
// build a map from a spec, serialize it, and load it into the shared scene holder, by name through
// archives written earlier or straight from bytes. The holder has one current map, so each load
// replaces what the previous checks saw. The strip and tint tests need no map and draw single
// elements onto a small picture, and the deck rule is tested as a plain function.
constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0;

// A 4 x 6 strip of three 4 x 2 frames: frame 0 red, frame 1 green, frame 2 blue.
std::string StripPicture() {
    // The 24 palette indices run row by row, eight to a frame: rows 0-1 hold index 1, rows 2-3
    // index 2 and rows 4-5 index 3. Index 0 is never used, so in the tests a target pixel of 0
    // means that nothing was drawn there.
    std::vector<uint8_t> idx;
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < 8; ++i) idx.push_back(static_cast<uint8_t>(f + 1));
    return RlePictureEntry(4, 6, {0x0000, kRed, kGreen, 0x001F}, PackRleRows(4, 6, idx));
}

// Makes an element whose picture is the three-frame strip, while `frames` sets only the count the
// element believes in. Tests can therefore pass 0 or 1 frames, or draw the whole 4 x 6 strip as a
// still picture with mode 0.
TElmHandle StripElement(uint8_t mode, uint8_t frames, uint16_t interval) {
    TElmHandle e;
    const std::string bytes = StripPicture();
    e.Picture->LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    e.DrawMode = mode;
    e.FrameCount = frames;
    e.FrameWidth = 4;
    e.FrameHeight = 2;
    e.FrameInterval = interval;
    return e;
}

struct ElementTest : SceneTest {
    Tqo_PlainPic target;
    ElementTest() { target.SetSize(16, 16); }
    // Relies on SetSize blanking the pixels even when the size stays the same; otherwise colours
    // from an earlier draw would pass for new ones.
    void Clear() { target.SetSize(16, 16); }
};

TEST_F(ElementTest, StripsAdvanceByTheirIntervalAndWrap) {
    TElmHandle e = StripElement(1, 3, 100);
    e.Draw(0, 0, {}, target);  // starts the interval, frame 0 shown
    EXPECT_EQ(target.PixelAt(0, 0), kRed);
    // At() changes `now` itself, so the offsets add up: this is tick 100099, one short of the
    // interval begun at 100000, and the next At(now + 1) reaches 100100, where the frame advances.
    At(now + 99);
    e.Draw(0, 0, {}, target);
    EXPECT_EQ(e.FrameIndex, 0);
    At(now + 1);
    e.Draw(0, 0, {}, target);
    EXPECT_EQ(e.FrameIndex, 1);
    // Without the clear, the red left by the earlier draws could not be told from a strip that
    // failed to show its new frame.
    Clear();
    e.Draw(0, 0, {}, target);  // the draw after an advance only starts the next interval
    EXPECT_EQ(target.PixelAt(0, 0), kGreen);
    EXPECT_EQ(e.FrameIndex, 1);

    // An interval of 0 shows a new frame at every draw.
    TElmHandle fast = StripElement(1, 3, 0);
    // The tick stands still here, so the draws alone drive the strip: after four of them the index
    // has gone 1, 2, 0, 1.
    for (int i = 1; i <= 4; ++i) {
        fast.Draw(0, 0, {}, target);
        EXPECT_EQ(fast.FrameIndex, i % 3);
    }
}

TEST_F(ElementTest, StripEdgeCases) {
    // Interval 0 would advance at each draw, but a count of 0 or 1 has no next frame, so the index
    // must stay 0. The count of 0 also covers wrapping without a usable divisor.
    for (uint8_t frames : {0, 1}) {
        TElmHandle e = StripElement(1, frames, 0);
        e.Draw(0, 0, {}, target);
        e.Draw(0, 0, {}, target);
        EXPECT_EQ(e.FrameIndex, 0) << int(frames);
    }
    // A frame index left from a previous map beyond the new strip shows frame 0.
    TElmHandle left = StripElement(1, 3, 1000);
    // Index 5 lies outside the strip's frames 0 to 2. The long interval keeps the draw from
    // advancing, so the red pixel comes from the index being brought back into range.
    left.FrameIndex = 5;
    left.Draw(0, 0, {}, target);
    EXPECT_EQ(target.PixelAt(0, 0), kRed);
    // A hidden strip is neither drawn nor advanced.
    Clear();
    TElmHandle hidden = StripElement(1, 3, 0);
    // State 5 is the hidden state; the house layout test further down sets the same value through
    // a layout code. With interval 0 a visible strip would have moved to frame 1 at this draw.
    hidden.ElementState = 5;
    hidden.Draw(0, 0, {}, target);
    EXPECT_EQ(target.PixelAt(0, 0), 0);
    EXPECT_EQ(hidden.FrameIndex, 0);
    // "21031" gets its fixed width at its first draw.
    TElmHandle named = StripElement(1, 3, 0);
    named.Name = "21031";
    named.Draw(0, 0, {}, target);
    EXPECT_EQ(named.FrameWidth, 120);
}

TEST_F(ElementTest, StillPicturesTintsPartModesAndHouseOffsets) {
    struct Case {
        const char* what;
        uint8_t rowMode, tint;
        int32_t map;
        const char* name;
        uint16_t partHeight;
        int32_t px, py;  // where the picture's first pixel lands (-1: nothing drawn)
        uint16_t colour;
    };
    // The house row lands 34 right of and 6 above the drawing point (2, 6), at pixel (36, 0). Part
    // mode 2 with a part height of 2 skips the strip's two red rows, so the first pixel at the
    // drawing point is green.
    const Case cases[] = {
        {"plain", 0, 0, 1001, "1", 0, 2, 2, kRed},
        {"tint 1", 0, 1, 1001, "1", 0, 2, 2, static_cast<uint16_t>(kRed | 0x5000)},
        {"tint 8 like 1", 0, 8, 1001, "1", 0, 2, 2, static_cast<uint16_t>(kRed | 0x5000)},
        {"tint 10 nothing", 0, 10, 1001, "1", 0, -1, -1, 0},
        {"house land ignores tint", 0, 10, 21003, "2100605", 0, 36, -4, kRed},
        {"house name not a number", 0, 0, 21003, "abc", 0, 2, 2, kRed},
        {"part mode 6 without part height", 6, 0, 1001, "1", 0, -1, -1, 0},
        {"part mode 2", 2, 0, 1001, "1", 2, 2, 2, kGreen},
        {"part mode 5", 5, 0, 1001, "1", 2, -1, -1, 0},
    };
    for (const Case& c : cases) {
        // The target is wider than in the other element tests so that the house offset still falls
        // inside it, and resizing also wipes the previous case's pixels.
        target.SetSize(48, 16);
        TElmHandle e = StripElement(0, 1, 0);
        e.Name = c.name;
        e.PartHeight = c.partHeight;
        e.Draw(2, 6, {c.rowMode, c.tint, c.map}, target);
        bool any = false;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 48; ++x) any = any || target.PixelAt(x, y) != 0;
        if (c.px < 0) {
            EXPECT_FALSE(any) << c.what;
        } else {
            // The table gives py four less than the real row: a picture drawn at y 6 has py 2, and
            // the house row's -4 means row 0.
            EXPECT_EQ(target.PixelAt(c.px, c.py + 4), c.colour) << c.what;
        }
    }
}

// ---- scene maps ------------------------------------------------------------------------

SceneMapSpec SmallMap(const std::string& ground = "1001") {
    SceneMapSpec m;
    m.ground = ground;
    // groups[0] is read back as group 2 and groups[1] as group 3, so an index here is the group
    // number minus 2. Later tests ask for "low" as Element(2, 0) and "mid" as Element(3, 0).
    m.groups[0] = {{0, "low", 4, 2, 40, 40, 2, 0, 1}};
    m.groups[1] = {{0, "mid", 4, 2, 100, 60, 10, 0, 1}};
    return m;
}

struct SceneMapTest : SceneTest {
    // Serializes each spec under its entry name and writes them as one archive. Tests call it
    // before MakeScene, following the fixture's order of archives first and scene objects after.
    void Maps(const std::string& archive, const std::vector<std::pair<std::string, SceneMapSpec>>& maps) {
        std::vector<ArchiveEntry> entries;
        for (const auto& [name, spec] : maps) entries.emplace_back(name, BuildSceneMap(spec));
        Write(archive, entries);
    }
};

TEST_F(SceneMapTest, EntryNamesAsATable) {
    struct Case {
        const char* asked;
        bool keep;
        const char* entry;
    };
    // Without `keep`, g11311 and g11314 trade places; with it the asked name stands. Several
    // numbers share another map's entry, as 68 uses 15, while a name such as g5 that has no
    // substitute comes back unchanged.
    const Case cases[] = {{"15", false, "15"},          {"17200", false, "17153"},  {"21005", false, "21000"},
                          {"68", false, "15"},          {"g11314", false, "g11311"}, {"g11311", false, "g11314"},
                          {"g11314", true, "g11314"},   {"g5", false, "g5"}};
    for (const Case& c : cases) EXPECT_EQ(TVy_SceneHandle::EntryNameOf(c.asked, c.keep), c.entry) << c.asked;
    EXPECT_THROW(TVy_SceneHandle::EntryNameOf("12a", false), PlainError);
}

// The running battle as the scene-map load reads it: its fight kind and its number.
struct RunningBattle final : BattleService {
    // A kind of -1 stands for no battle, since InBattle() is derived from it. The test can thus
    // switch the battle on and off by writing this field.
    int32_t kind = -1, number = 0;
    bool InBattle() override { return kind >= 0; }
    void CreateBattle() override {}
    void FreeBattle() override {}
    void LoadDisplayParts(const std::string&) override {}
    void FreeDisplayParts() override {}
    void OnActivated() override {}
    void AdvanceWithoutDrawing() override {}
    void DrawMenu() override {}
    int32_t RunningFightKind() override { return kind; }
    int32_t WarMapNumber() override { return number; }
};

TEST_F(SceneMapTest, TheExchangedBattleGroundsKeepTheirNamesOnlyInBattlesOfKindThreeNumbered5609To5708) {
    ClientContext context;
    ScopedContext scope{context};
    RunningBattle battle;
    context.battle.Set(&battle);
    Maps("dat\\WSG.dat", {{"g11311", SmallMap("g1")}, {"g11314", SmallMap("g4")}});
    MakeScene();
    struct Case {
        int32_t kind, number;
        const char* loaded;
    };
    // Both ends of the range are included: 5609 and 5708 keep the name, 5608 and 5709 do not. The
    // last row has a number inside the range but the wrong kind, which shows that both conditions
    // are needed.
    const Case cases[] = {{-1, 0, "g11311"},   {3, 5609, "g11314"}, {3, 5708, "g11314"},
                          {3, 5709, "g11311"}, {3, 5608, "g11311"}, {6, 5650, "g11311"}};
    for (const Case& c : cases) {
        battle.kind = c.kind;
        battle.number = c.number;
        VySceneHandle()->LoadSceneMap("g11314");
        EXPECT_EQ(VySceneHandle()->LoadedName, c.loaded) << c.kind << " " << c.number;
    }
    // The context holds the address of a local that is destroyed before it, so the link is cleared
    // first.
    context.battle.Set(nullptr);
}

TEST_F(SceneMapTest, LoadsPaddedNamesFromTheFirstArchiveThatHoldsThem) {
    SceneMapSpec a = SmallMap("1001"), b = SmallMap("2002");
    a.blocked = {{0, 1}};
    Maps("dat\\WSG.dat", {{"0015", a}, {"1234", a}});
    // Entry 1234 is in both archives with different grounds. The later check for ground 2002 shows
    // that WSG99.dat is searched ahead of WSG.dat, whatever the order of writing.
    Maps("dat\\WSG99.dat", {{"1234", b}});
    MakeScene();
    VySceneHandle()->LoadSceneMap("15");
    EXPECT_EQ(VySceneHandle()->LoadedName, "0015");
    EXPECT_TRUE(VySceneHandle()->IsCellBlocked(0, 1));
    EXPECT_EQ(VySceneHandle()->ElementCount(3), 1);
    VySceneHandle()->LoadSceneMap("1234");
    EXPECT_EQ(VySceneHandle()->GroundName, "2002");
    // Loading the loaded name again does no file work: the element state stays.
    VySceneHandle()->Element(3, 0).ElementState = 5;
    VySceneHandle()->LoadSceneMap("1234");
    EXPECT_EQ(VySceneHandle()->Element(3, 0).ElementState, 5);
    // A short number is compared before padding: it loads again.
    VySceneHandle()->LoadSceneMap("15");
    VySceneHandle()->Element(3, 0).ElementState = 5;
    VySceneHandle()->LoadSceneMap("15");
    EXPECT_EQ(VySceneHandle()->Element(3, 0).ElementState, 0);
}

// The scene's ground comes from whichever of the fourteen background archives holds the
// map's ground name, also when the first of them is missing from the data; without any
// of them the scene has no ground.
TEST_F(SceneMapTest, TheGroundIsFoundInAnyBackgroundArchive) {
    Maps("dat\\WSG.dat", {{"0015", SmallMap("2002")}});
    MakeScene();
    EXPECT_EQ(VySceneHandle()->Ground, nullptr);
    // The holder looks for the background archives when it is constructed, so an archive written
    // afterwards needs a new holder. The fixture's destructor frees whichever holder the global
    // points to at the end.
    delete VySceneHandle();
    Write("Pic\\SceneBG5.mrg", {{"2002", MakeJpegBgr(130, 64, std::vector<uint8_t>(130 * 64 * 3, 200))}});
    VySceneHandle() = new TVy_SceneHandle();
    ASSERT_NE(VySceneHandle()->Ground, nullptr);
    VySceneHandle()->LoadSceneMap("15");
    // The counts fit pieces of 64 pixels a side: 130 pixels of width need two full pieces and a
    // third for the last 2, while a height of 64 fills exactly one.
    EXPECT_EQ(VySceneHandle()->Ground->PictureColumns(), 3);
    EXPECT_EQ(VySceneHandle()->Ground->PictureRows(), 1);
}

TEST_F(SceneMapTest, AMissingOrDamagedMapKeepsThePreviousOne) {
    SceneMapSpec a = SmallMap();
    a.blocked = {{2, 3}};
    SceneMapSpec tooMany = SmallMap("3003");
    // 201 elements are one more than a group may hold, so the load must reject the count.
    tooMany.groups[2].resize(201, SceneElementSpec{0, "x", 1, 1, 0, 0, 0, 0, 1});
    std::string cut = BuildSceneMap(SmallMap("4004"));
    // Dropping three bytes makes the data end in the middle of the map, after its leading parts
    // could already have been parsed.
    cut.resize(cut.size() - 3);
    Write("dat\\WSG.dat", {{"1001", BuildSceneMap(a)}, {"3003", BuildSceneMap(tooMany)}, {"4004", cut}});
    MakeScene();
    VySceneHandle()->LoadSceneMap("1001");
    for (const char* name : {"5005", "3003", "4004"}) {
        // An entry that does not exist is skipped quietly, while one that exists but cannot be
        // read throws. In both cases name, ground, walk bits and elements must stay together as
        // they were, so a load may not replace the current map before the whole entry has parsed.
        if (std::string(name) == "5005") VySceneHandle()->LoadSceneMap(name);
        else EXPECT_THROW(VySceneHandle()->LoadSceneMap(name), GameError) << name;
        EXPECT_EQ(VySceneHandle()->LoadedName, "1001") << name;
        EXPECT_EQ(VySceneHandle()->GroundName, "1001") << name;
        EXPECT_TRUE(VySceneHandle()->IsCellBlocked(2, 3)) << name;
        EXPECT_EQ(VySceneHandle()->ElementCount(3), 1) << name;
    }
}

TEST_F(SceneMapTest, WalkBitsAreLsbFirstWithOneSpareByteARow) {
    MakeScene();
    for (uint16_t columns : {16, 17, 343}) {
        SceneMapSpec m = SmallMap();
        m.columns = columns;
        m.rows = 3;
        // Cells are given as row, column. Column 9 is bit 1 of its row's second byte when counted
        // from the lowest bit, and the free neighbour at column 8 catches a reader that is off by
        // one or counts from the other end.
        m.blocked = {{0, 0}, {1, 9}, {2, columns - 1}};
        const std::string bytes = BuildSceneMap(m);
        VySceneHandle()->LoadFromBytes("x", bytes);
        EXPECT_TRUE(VySceneHandle()->IsCellBlocked(1, 9)) << columns;
        EXPECT_FALSE(VySceneHandle()->IsCellBlocked(1, 8)) << columns;
        EXPECT_TRUE(VySceneHandle()->IsCellBlocked(2, columns - 1)) << columns;
        // Cells outside the map count as blocked on every side, so callers may probe past an edge
        // without checking the range first.
        EXPECT_TRUE(VySceneHandle()->IsCellBlocked(-1, 0));
        EXPECT_TRUE(VySceneHandle()->IsCellBlocked(3, 0));
        EXPECT_TRUE(VySceneHandle()->IsCellBlocked(0, columns));
    }
    // 16 columns take 3 bytes a row: the element count after 3 rows x 3 bytes is read right.
    SceneMapSpec m = SmallMap();
    // Sixteen columns would fit in 2 bytes. A reader without the spare byte would start on the
    // element count 3 bytes too early and get the wrong count and names.
    m.columns = 16;
    m.rows = 3;
    VySceneHandle()->LoadFromBytes("y", BuildSceneMap(m));
    EXPECT_EQ(VySceneHandle()->ElementCount(2), 1);
    EXPECT_EQ(VySceneHandle()->Element(2, 0).Name, "low");
}

TEST_F(SceneMapTest, PlaceOnFreeCellIsBoundedAndNeverNegative) {
    MakeScene();
    SceneMapSpec m = SmallMap();
    m.width = 400;
    m.height = 300;
    m.blocked = {{5, 5}};
    VySceneHandle()->LoadFromBytes("a", BuildSceneMap(m));
    int32_t x = 399, y = 50;
    VySceneHandle()->PlaceOnFreeCell(x, y);
    EXPECT_EQ(x, 200);  // x = MapWidth - 1
    // Cells are 20 pixels wide, so x 110 is column 5. One step of a cell to the left gives 90,
    // column 4, and y stays.
    x = 110, y = 110;   // cell (5, 5) blocked, the cell left of it free
    VySceneHandle()->PlaceOnFreeCell(x, y);
    EXPECT_EQ(x, 90);
    EXPECT_EQ(y, 110);

    // Column 0 blocked wherever a probe could land left of the map: never a negative x.
    SceneMapSpec edge = SmallMap();
    for (int r = 0; r < 15; ++r) edge.blocked.push_back({r, 0});
    VySceneHandle()->LoadFromBytes("b", BuildSceneMap(edge));
    // One step of 20 to the left would give x = -10, which integer division by 20 still turns into
    // column 0. The sign of x therefore has to be checked apart from the cell lookup.
    x = 10, y = 110;
    VySceneHandle()->PlaceOnFreeCell(x, y);
    EXPECT_GE(x, 0);
    EXPECT_FALSE(VySceneHandle()->IsCellBlocked(y / 20, x / 20));

    // A map blocked everywhere ends the search and keeps the point.
    SceneMapSpec full = SmallMap();
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 20; ++c) full.blocked.push_back({r, c});
    VySceneHandle()->LoadFromBytes("c", BuildSceneMap(full));
    x = 100, y = 100;
    VySceneHandle()->PlaceOnFreeCell(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
}

TEST_F(SceneMapTest, FightAreasFixUpsAndHouseLayouts) {
    MakeScene();
    // Without areas the answer is 0, which is also the index of the first area, so FightAreaCount
    // is what tells the two apart.
    EXPECT_EQ(VySceneHandle()->NearestFightArea(0, 0), 0);
    SceneMapSpec m = SmallMap("9901");
    // The two rectangles mirror each other across the diagonal, so they are equally far from (0,
    // 0) and the tie rule alone decides.
    m.areas = {{100, 0, 200, 100, 2}, {0, 100, 100, 200, 1}};
    // These two follow "mid" and become elements 1 and 2 of group 3. They differ only in name,
    // ground 9901 plus two digits, so the different part heights of 2 and 4 come from the name.
    m.groups[1].push_back({0, "990101", 4, 8, 0, 0, 0, 0, 1});
    m.groups[1].push_back({0, "990107", 4, 8, 0, 0, 0, 0, 1});
    VySceneHandle()->LoadFromBytes("a", BuildSceneMap(m));
    EXPECT_EQ(VySceneHandle()->FightAreaCount, 2);
    EXPECT_EQ(VySceneHandle()->NearestFightArea(0, 0), 1);  // equal distance: the later one
    EXPECT_EQ(VySceneHandle()->FightAreas[0].Cells.size(), 16u);
    EXPECT_EQ(VySceneHandle()->Element(3, 1).PartHeight, 2);
    EXPECT_EQ(VySceneHandle()->Element(3, 2).PartHeight, 4);

    std::vector<int32_t> codes(3, 2);
    codes[1] = 5;
    // The count of 2 covers codes[0] and codes[1]. Code 5 becomes the hidden state, while codes[2]
    // lies past the count and leaves its element alone.
    VySceneHandle()->ApplyHouseLayout(codes, 2);  // a short list: no fixed places read
    EXPECT_EQ(VySceneHandle()->Element(3, 1).ElementState, 5);
    EXPECT_EQ(VySceneHandle()->Element(3, 2).ElementState, 0);  // past the count
    std::vector<int32_t> longList(250, 5);
    // A large code is a picture number instead of a state: it becomes the element's name, and the
    // element is shown with state 1.
    longList[0] = 2100605;
    VySceneHandle()->ApplyHouseLayout(longList, 249);  // entries past 200 have no element
    EXPECT_EQ(VySceneHandle()->Element(3, 0).Name, "2100605");
    EXPECT_EQ(VySceneHandle()->Element(3, 0).ElementState, 1);
}

// ---- drawing -----------------------------------------------------------------------------

TEST_F(SceneMapTest, GroupThreeIsListedByItsTopLeftCorner) {
    MakeScene();
    SceneMapSpec m = SmallMap();
    // With the camera at 0, a corner at (810, 610) is the last one listed and x 811 is already too
    // far. The size of the element plays no part on that side.
    m.groups[1] = {{0, "a", 1, 1, 810, 610, 10, 0, 1}, {0, "b", 1, 1, 811, 0, 0, 0, 1}, {0, "c", 1, 1, 0, 0, 0, 0, 1}};
    VySceneHandle()->LoadFromBytes("a", BuildSceneMap(m));
    Tqo_PlainPic target;
    target.SetSize(8, 8);
    TVy_SceneHandle::SortList list;
    VySceneHandle()->DrawGroundLayer(0, 0, target, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], std::make_pair(0, 220));  // depth row 10 sorts at y 220
    // The list is refilled by each call, not added to: three entries here, not five. The call with
    // the layers off empties it as well.
    VySceneHandle()->DrawGroundLayer(1000, 0, target, list);
    EXPECT_EQ(list.size(), 3u);  // x = camera - 1000 is still listed
    VySceneHandle()->ShowAllLayers = false;
    VySceneHandle()->DrawGroundLayer(0, 0, target, list);
    EXPECT_TRUE(list.empty());
}

TEST_F(SceneMapTest, ElementsSortAfterFiguresOnTheirLine) {
    // This local camera hides the fixture's member of the same name, so the draw list starts
    // empty.
    Tqo_MapCtrl camera;
    camera.AddToDrawList(DrawObjectKind::Man, 1, 0, 100, 221);
    camera.AddToDrawList(DrawObjectKind::Man, 2, 0, 100, 220);
    // Depth row 10 gives key 220, the same y as figure 2. The tie is settled by x, where kElementX
    // sorts behind the figure's 100, so the element is drawn over a figure on its line and under
    // one standing a pixel lower.
    camera.AddToDrawList(DrawObjectKind::Element, 0, 7, Tqo_MapCtrl::kElementX, TVy_SceneHandle::DepthKey([] {
                             TElmHandle e;
                             e.DepthRow = 10;
                             return e;
                         }()));
    camera.SortDrawList();
    ASSERT_EQ(camera.DrawCount, 3);
    EXPECT_EQ(camera.DrawEntries[0].Id, 2);
    EXPECT_EQ(camera.DrawEntries[1].Kind, DrawObjectKind::Element);
    EXPECT_EQ(camera.DrawEntries[2].Id, 1);
}

// The control bar's reveal flags as the server's marks leave them.
struct RevealFlagsBar final : ControlBarService {
    // Flags are numbered 1 to 22, so slot 0 stays unused. RevealFlag() answers false for a number
    // outside that range and never reads past the array.
    std::array<bool, 23> flags{};
    void SetCommandSlot(int, int16_t) override {}
    void SetChatSelector(uint8_t, const ByteString&) override {}
    std::optional<uint8_t> ChatSelector() override { return std::nullopt; }
    std::optional<std::array<uint8_t, 4>> Layout() override { return std::nullopt; }
    void ApplyLayout(const std::array<uint8_t, 4>&) override {}
    bool RevealFlag(int32_t i) override { return i >= 1 && i <= 22 && flags[static_cast<size_t>(i)]; }
    void ClearRevealFlags() override { flags.fill(false); }
};

TEST_F(SceneMapTest, FlagMapElementsMoveAndShowByTheirRevealFlag) {
    ClientContext context;
    ScopedContext scope{context};
    RevealFlagsBar bar;
    context.controlBar.Set(&bar);
    MakeScene();
    SceneMapSpec m = SmallMap();
    // In 17152052 the digits 05 pick reveal flag 5 and the final 2 picks the place. The second
    // name shares the flag but ends in 7, and the third is an ordinary element.
    m.groups[1] = {{0, "17152052", 1, 1, 5, 5, 1, 0, 1}, {0, "17152057", 1, 1, 5, 5, 1, 0, 1},
                   {0, "99999", 1, 1, 5, 5, 1, 0, 1}};
    VySceneHandle()->LoadFromBytes("a", BuildSceneMap(m));
    VySceneHandle()->OwnMapId = 17180;
    // The query also moves the element: position and depth row are set although the answer is
    // still false.
    EXPECT_FALSE(VySceneHandle()->IsFlagElementShown(0, 17152052));
    EXPECT_EQ(VySceneHandle()->Element(3, 0).X, 766);
    EXPECT_EQ(VySceneHandle()->Element(3, 0).Y, 1059);
    EXPECT_EQ(VySceneHandle()->Element(3, 0).DepthRow, 80);
    bar.flags[5] = true;
    EXPECT_TRUE(VySceneHandle()->IsFlagElementShown(0, 17152052));
    EXPECT_TRUE(VySceneHandle()->IsFlagElementShown(1, 17152057));
    EXPECT_EQ(VySceneHandle()->Element(3, 1).X, 5);  // no place for the last digit 7
    EXPECT_TRUE(VySceneHandle()->IsFlagElementShown(2, 99999));
    EXPECT_EQ(VySceneHandle()->Element(3, 2).DepthRow, 1);
    // Every load clears the flags, also one that finds nothing to load.
    VySceneHandle()->LoadSceneMap("77");
    EXPECT_FALSE(bar.flags[5]);
    EXPECT_FALSE(VySceneHandle()->IsFlagElementShown(0, 17152052));
    context.controlBar.Set(nullptr);
}


// On a ship's deck the elements' numbers (modulo 1000) choose their variant, and the
// ship's sailing state which of the fittings below 100 show.
TEST(SceneDeckElements, VariantsFollowTheNumberAndTheSailingState) {
    struct Case {
        const char* name;
        int32_t sailState, variant;
    };
    // A variant of -1 means not shown. 9903025 counts as 25, and 1107 as 107. Below 100 some
    // numbers are tied to one sailing state, such as 6 to state 3 and 7 to state 4, while 5 and 99
    // show here in states with no tie. From 300 up nothing shows.
    const Case cases[] = {
        {"9903025", 2, 0}, {"25", 3, -1}, {"25", 4, -1}, {"25", 5, 0},  // the fitting hidden on kinds 3, 4
        {"1107", 0, 6},    {"100", 0, 1}, {"199", 4, 1}, {"200", 0, 0}, {"299", 0, 0},
        {"300", 0, -1},    {"999", 3, -1},
        {"6", 3, 0},       {"6", 4, -1},  {"7", 4, 0},   {"7", 3, -1},  {"18", 5, 0}, {"18", 6, -1},
        {"19", 6, 0},      {"19", 2, -1}, {"1", 2, 0},   {"2", 2, 0},   {"1", 3, -1}, {"2", 0, -1},
        {"5", 0, 0},       {"99", 6, 0},  {"mast", 3, 0},  // a name that is no number shows plainly
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeckElementVariant(c.name, c.sailState), c.variant) << c.name << " s " << c.sailState;
}

}  // namespace
}  // namespace qc::test
