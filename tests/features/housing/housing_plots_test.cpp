#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/globals.h"
#include "base/not_built.h"
#include "features/housing/housing_handlers.h"
#include "features/housing/plot_tables.h"
#include "features/housing/uvo_kdraw.h"
#include "features/housing/zil_homehandle.h"
#include "features/housing/zil_housedialogs.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "support/log_lines.h"
#include "support/test_client.h"
#include "support/note_recorder.h"
#include "ui/mouse_routing.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "scene/vy_scene.h"
#include "support/scene_writers.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "windows/command_panel_fields.h"
#include "windows/house_tax_command.h"
#include "ui/input_layers.h"

namespace qc {
namespace {

class HousingPlotScene final : public SceneService {
public:
    void Run() override {}
    void Draw(platform::Surface&) override {}
    int32_t CurrentMapId() override { return map; }
    int32_t SceneMode() override { return mode; }
    void FinishEffect() override { ++finished; }
    int32_t map = 21000;
    int32_t mode = 0;
    // Counts FinishEffect calls, which is how a test sees that the purchase page was opened.
    int finished = 0;
};

using HousingPlotLog = test::NoteRecorder;

// Fixes the own id at 777. A plot record with owner 777 is therefore the player's own plot, and
// any other non-zero owner is somebody else's.
class HousingPlotOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    int32_t OwnId() override { return 777; }
};

// Writes the low width bytes of v, lowest byte first: HousingLe(21000, 2) gives 08 52, as 21000 is
// 0x5208. The cast to unsigned keeps the shift well defined for negative values. Width must not
// exceed 8, or the shift would reach the size of the type.
std::string HousingLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// The 30-byte plot record of the plot messages.
std::string HousingPlotRecord(int32_t owner, uint8_t plot, uint8_t kind, const std::string& sign = "",
                              uint8_t door1 = 0, uint8_t door2 = 0) {
    // Bytes 0 to 3 hold the owner and 4 to 7 stay zero. Plot, kind, the two doors and the sign
    // flag follow at 8 to 12, so the sign's length byte lands at index 13.
    std::string s = HousingLe(owner, 4) + HousingLe(0, 4);
    s += static_cast<char>(plot);
    s += static_cast<char>(kind);
    s += static_cast<char>(door1);
    s += static_cast<char>(door2);
    s += static_cast<char>(sign.empty() ? 0 : 1);
    // One length byte plus 16 text bytes, padded with zeros. The sign may have at most 16 bytes
    // here; a longer one would make replace grow the string and push the record past 30 bytes,
    // shifting every record behind it.
    std::string text(17, '\0');
    text[0] = static_cast<char>(sign.size());
    text.replace(1, sign.size(), sign);
    return s + text;
}

// Gives each test a fresh client, link and house handle. Members are destroyed in reverse order of
// declaration, so the handle goes before the link, log and scene it works with.
class HousingPlotTest : public ::testing::Test {
protected:
    HousingPlotTest() {
        client_.Context().scene.Set(&scene_);
        client_.Context().messageLog.Set(&log_);
        client_.Context().ownCharacter.Set(&own_);
        MsgSender() = &sender_;
        Commute() = &link_;
        handle_ = std::make_unique<Tzil_homeHandle>();
        // Runs after all member initializers, so it overrides the null that handleGlobal_ was
        // given and makes handle_ the instance that the message handlers find.
        HomeHandle() = handle_.get();
        ResetNotBuiltLog();
    }
    ~HousingPlotTest() override {
        HomeHandle() = nullptr;
        // The command panel outlives the fixture. Without this reset, a land flag set by the
        // house-tax item would leak into the next test.
        CommandPanel().LandFlag = 0;
    }
    // Payload starts with the sub-code byte, the code itself being passed apart: Dispatch(188,
    // "\x10...") is message 188/16.
    void Dispatch(uint8_t code, const std::string& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // Copies the whole queue, so a comparison also fails on an extra message or a wrong order.
    // Tests that run several cases have to empty the queue between them.
    std::vector<ByteString> Sent() const { return {link_.NormalQueue.begin(), link_.NormalQueue.end()}; }

    test::TestClient client_;
    HousingPlotScene scene_;
    HousingPlotLog log_;
    HousingPlotOwn own_;
    Tqo_Commute link_;
    Tqo_MsgSender sender_{&link_};
    std::unique_ptr<Tzil_homeHandle> handle_;
    // Declared last and so destroyed first, while handle_ still exists.
    ScopedGlobal<Tzil_homeHandle*> handleGlobal_{HomeHandle(), nullptr};
};

// Positions count from 1 and run in blocks: eight villages of 23 plots (1 to 184), four towns of
// 22 (185 to 272), two more villages (273 to 318) and three more towns (319 to 384). The cases are
// the first and last plot of each block, where a wrong block size or order would show.
TEST(HousingPlotTable, HoldsTheMapsInTableOrderWithNamesPricesAndAreas) {
    const auto& t = PlotTable();
    ASSERT_EQ(t.size(), 384u);
    struct Case {
        int32_t position, map, plot;
    };
    for (const Case& c : std::vector<Case>{{1, 21000, 1},   {184, 21007, 23}, {185, 22000, 1}, {272, 22003, 22},
                                           {273, 21008, 1}, {318, 21009, 23}, {319, 22004, 1}, {384, 22006, 22}}) {
        EXPECT_EQ(PlotAt(c.position).Map, c.map) << c.position;
        EXPECT_EQ(PlotAt(c.position).Plot, c.plot) << c.position;
        // The reverse lookup must give back the same position, so both directions are tied to one
        // table order.
        EXPECT_EQ(PlotPosition(c.map, c.plot), c.position);
    }
    EXPECT_EQ(PlotAt(1).Name, ByteString("百花村1号"));
    EXPECT_EQ(PlotAt(384).Name, ByteString("莞香镇22号"));
    EXPECT_EQ(PlotAt(1).Price, 1000000);
    EXPECT_EQ(PlotAt(1).LandTax, 800000);
    EXPECT_EQ(PlotAt(185).Price, 3000000);
    EXPECT_EQ(PlotAt(185).LandTax, 1600000);
    // Every village shares the same areas, every town the same.
    for (int32_t p = 1; p <= 23; ++p)
        EXPECT_EQ(PlotAt(PlotPosition(21009, p)).Area, PlotAt(p).Area) << p;
    // An area is left, top, right, bottom in map pixels.
    EXPECT_EQ(PlotAt(23).Area, (std::array<int32_t, 4>{140, 1250, 340, 1310}));
    EXPECT_EQ(PlotAt(PlotPosition(22005, 15)).Area, (std::array<int32_t, 4>{20, 500, 220, 580}));
    EXPECT_EQ(PlotAt(PlotPosition(22001, 22)).Area, (std::array<int32_t, 4>{2065, 2000, 2245, 2080}));
    // Positions outside 1 to 384 throw, whereas the reverse lookup answers 0 for a map without
    // plots. Callers can thus use 0 as "no plot", but must not pass it on to PlotAt.
    EXPECT_THROW(PlotAt(0), RangeError);
    EXPECT_THROW(PlotAt(385), RangeError);
    EXPECT_EQ(PlotPosition(21010, 1), 0);
}

// Town areas are shared by plot number, so there are 22 of them, and 19 being placeholders leaves
// three that are given, plot 1 among them.
TEST(HousingPlotTable, TownAreasNotGivenArePlaceholdersThatADataFileReplaces) {
    int placeholders = 0;
    for (int32_t p = 1; p <= 22; ++p) placeholders += IsTownAreaPlaceholder(p);
    EXPECT_EQ(placeholders, 19);
    EXPECT_FALSE(IsTownAreaPlaceholder(1));
    // Taken by value, as the table entry is overwritten below and the old numbers are needed to
    // put it back.
    const auto saved = PlotAt(PlotPosition(22000, 2)).Area;
    // Bad lines (plot out of range, an empty rectangle, missing numbers) are skipped.
    EXPECT_EQ(ApplyTownPlotAreas("2 = 100,200,300,260\n23 = 1,2,3,4\n3 = 5,5,5,5\n4 = 1,2,3\nx\n"), 1);
    // Read through town 22006 although the saved area came from 22000: one line changes that plot
    // in every town.
    EXPECT_EQ(PlotAt(PlotPosition(22006, 2)).Area, (std::array<int32_t, 4>{100, 200, 300, 260}));
    EXPECT_FALSE(IsTownAreaPlaceholder(2));
    EXPECT_TRUE(IsTownAreaPlaceholder(3));
    // Restore the placeholder for the other tests.
    ApplyTownPlotAreas("2 = " + std::to_string(saved[0]) + "," + std::to_string(saved[1]) + "," +
                       std::to_string(saved[2]) + "," + std::to_string(saved[3]) + "\n");
}

// A village house map is 23000 + 100 * village + 2 * plot - 1, and towns do the same from 24000.
// Village 3, plot 5 gives 23000 + 300 + 9 = 23309. The first floor is odd and the second floor is
// the even number after it.
TEST(HousingPlotTable, PlotAndHouseMapAreInverseForEveryVillageAndTown) {
    EXPECT_EQ(HouseMapOfPlot(21003, 5), 23309);
    EXPECT_EQ(HouseMapOfPlot(22006, 22), 24643);
    // A plot number outside the map's range, here 0 and 24, falls back to plot 1 and does not
    // throw.
    EXPECT_EQ(HouseMapOfPlot(21000, 0), HouseMapOfPlot(21000, 1));
    EXPECT_EQ(HouseMapOfPlot(21000, 24), HouseMapOfPlot(21000, 1));
    for (int32_t k = 0; k <= 9; ++k)
        for (int32_t p = 1; p <= 23; ++p) {
            const uint16_t m = HouseMapOfPlot(21000 + k, p);
            EXPECT_EQ(m, 23000 + 100 * k + 2 * p - 1);
            for (int32_t floor = 0; floor < 2; ++floor) {
                uint16_t map = 0;
                uint8_t plot = 0;
                // Both floors must lead back to the same plot: 23309 and 23310 each give village
                // 21003, plot 5.
                PlotOfHouseMap(m + floor, map, plot);
                EXPECT_EQ(map, 21000 + k);
                EXPECT_EQ(plot, p);
            }
        }
    for (int32_t k = 0; k <= 6; ++k)
        for (int32_t p = 1; p <= 22; ++p) {
            const uint16_t m = HouseMapOfPlot(22000 + k, p);
            EXPECT_EQ(m, 24000 + 100 * k + 2 * p - 1);
            uint16_t map = 0;
            uint8_t plot = 0;
            PlotOfHouseMap(m, map, plot);
            EXPECT_EQ(map, 22000 + k);
            EXPECT_EQ(plot, p);
        }
    // A local handle is enough here, since the plot is derived from the map number alone and no
    // message or window takes part.
    Tzil_homeHandle h;
    h.SetPlotFromHouseMap(24643);
    EXPECT_EQ(h.HousePlotMap, 22006);
    EXPECT_EQ(h.HousePlotNo, 22);
    h.SetPlotFromHouseMap(23001);
    EXPECT_EQ(h.HousePlotMap, 21000);
    EXPECT_EQ(h.HousePlotNo, 1);
}

TEST(HousingPlotTable, HouseKindsSizeClassesAndInteriors) {
    // Kinds run from 1 to 20, and a kind outside that range yields null, so callers have to test
    // the pointer before reading a price.
    ASSERT_NE(HouseKindOf(8), nullptr);
    EXPECT_EQ(HouseKindOf(8)->Name, ByteString("村庄大房子"));
    EXPECT_EQ(HouseKindOf(11)->TotalPrice, 6000000);
    EXPECT_EQ(HouseKindOf(18)->LoanInstalment, 2600000);
    EXPECT_EQ(HouseKindOf(20)->HouseTax, 25000);
    EXPECT_EQ(HouseKindOf(0), nullptr);
    EXPECT_EQ(HouseKindOf(21), nullptr);
    // Indexed by house kind, with entry 0 standing for an empty plot. That entry and the unknown
    // kind 99 both give class 1.
    const int32_t sizes[21] = {1, 3, 3, 2, 2, 2, 2, 3, 3, 2, 2, 2, 5, 5, 4, 4, 4, 5, 5, 4, 4};
    for (int32_t k = 0; k <= 20; ++k) EXPECT_EQ(HouseSizeClass(k), sizes[k]) << k;
    EXPECT_EQ(HouseSizeClass(99), 1);
    uint8_t c = 0, v = 0;
    // Interior class and size class are separate values: kind 9 has size class 2 but interior
    // class 4. Kind 0 has no interior, and the function reports that by returning false.
    ASSERT_TRUE(InteriorOfKind(9, c, v));
    EXPECT_EQ(c, 4);
    EXPECT_EQ(v, 2);
    ASSERT_TRUE(InteriorOfKind(17, c, v));
    EXPECT_EQ(c, 5);
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(InteriorOfKind(0, c, v));
}

TEST_F(HousingPlotTest, OwnedPlotListFillsFloorsAnchorsAndSignPositions) {
    // Sub-code 0x10 carries a whole map's list: two bytes of map number, then 30-byte records up
    // to the end of the payload. The two stray bytes at the end are too short for a record.
    Dispatch(188, std::string("\x10", 1) + HousingLe(21000, 2) + HousingPlotRecord(500, 8, 0, "AB") +
                      HousingPlotRecord(501, 2, 3) + "\x01\x02");  // a cut third record is dropped
    ASSERT_EQ(handle_->Plots.size(), 2u);
    const HousePlot& a = handle_->Plots[0];
    EXPECT_EQ(a.Map, 21000);
    EXPECT_EQ(a.Owner, 500);
    // Plot 8 of village 21000 gives 23000 + 2 * 8 - 1 = 23015 for the first floor and 23016 for
    // the second.
    EXPECT_EQ(a.FloorMaps[0], 23015);
    EXPECT_EQ(a.FloorMaps[1], 23016);
    EXPECT_EQ(a.SignText, ByteString("AB"));
    EXPECT_EQ(a.AnchorX, 890);
    EXPECT_EQ(a.AnchorY, 783);
    EXPECT_EQ(a.SignX, 656 + 25);
    EXPECT_EQ(a.SignY, 843 - 218);
    EXPECT_EQ(handle_->Plots[1].HouseKind, 3);
    // Being listed is not enough: plot 2 (23003) has house kind 3, while plot 8 (23015) has an
    // owner but kind 0, so no house stands there.
    EXPECT_TRUE(handle_->HasHouseAtMap(23003));
    EXPECT_FALSE(handle_->HasHouseAtMap(23015));

    // One plot changed: replaced, appended, removed; a new plot without owner is not added.
    Dispatch(188, std::string("\x22", 1) + HousingLe(21000, 2) + HousingPlotRecord(600, 8, 5));
    // A record for a plot already listed overwrites it in place, so plot 8 keeps index 0.
    EXPECT_EQ(handle_->Plots[0].Owner, 600);
    Dispatch(188, std::string("\x22", 1) + HousingLe(21000, 2) + HousingPlotRecord(0, 9, 0));
    EXPECT_EQ(handle_->Plots.size(), 2u);
    Dispatch(188, std::string("\x22", 1) + HousingLe(21000, 2) + HousingPlotRecord(700, 23, 0));
    ASSERT_EQ(handle_->Plots.size(), 3u);
    // The anchor's x is the left edge of the plot's area, 140 for plot 23.
    EXPECT_EQ(handle_->Plots[2].AnchorX, 140);
    // Owner 0 for a listed plot removes it, and plot 2 moves up to index 0.
    Dispatch(188, std::string("\x22", 1) + HousingLe(21000, 2) + HousingPlotRecord(0, 8, 0));
    ASSERT_EQ(handle_->Plots.size(), 2u);
    EXPECT_EQ(handle_->Plots[0].Plot, 2);
    // A sign text longer than 16 bytes is cut at 16.
    std::string longSign = HousingPlotRecord(1, 4, 0);
    // Index 13 is the length byte. It now claims 40 bytes although only 16 follow in the record,
    // so the handler must limit the length itself and not read into what comes after.
    longSign[13] = static_cast<char>(40);
    Dispatch(188, std::string("\x10", 1) + HousingLe(21000, 2) + longSign);
    // The list had two plots before, so a size of 1 also shows that sub-code 0x10 replaces the
    // list and does not add to it.
    ASSERT_EQ(handle_->Plots.size(), 1u);
    EXPECT_EQ(handle_->Plots[0].SignText.size(), 16u);
}

TEST_F(HousingPlotTest, DoorLoanAndInteriorMessagesUpdateTheHouseAndSpeak) {
    Dispatch(188, std::string("\x10", 1) + HousingLe(21003, 2) + HousingPlotRecord(777, 5, 1, "", 2, 2));
    // The door message names no floor. The current map decides which door changes: 23309 is plot
    // 5's first floor and sets door 1, and 23310 below sets door 2.
    scene_.map = 23309;
    Dispatch(188, std::string("\x0a", 1) + HousingLe(0, 2) + "\x01");
    EXPECT_EQ(handle_->DoorState1, 1);
    // The listed plot started with door 1 at state 2, so this shows that the new state reaches the
    // list entry as well as the handle.
    EXPECT_EQ(handle_->Plots[0].Door1, 1);
    EXPECT_EQ(handle_->HouseKindName, ByteString("村庄大房子"));
    EXPECT_EQ(handle_->PlotName, ByteString("剑芫村5号"));
    scene_.map = 23310;
    Dispatch(188, std::string("\x0a", 1) + HousingLe(0, 2) + "\x02");
    EXPECT_EQ(handle_->DoorState2, 2);
    EXPECT_EQ(handle_->GetUpperDoorState(23309), 2);
    EXPECT_EQ(handle_->GetUpperDoorState(23310), 0);  // floor-1 maps only
    ASSERT_EQ(log_.notes.size(), 2u);
    EXPECT_EQ(log_.notes[0], ByteString("你已经把1楼房子的门打开"));
    EXPECT_EQ(log_.notes[1], ByteString("你已经把2楼房子的门关闭"));

    log_.notes.clear();
    // The last two bytes are the result and the instalments left: result 0 reports 7 left, 2
    // reports too little money and 4 reports the loan as paid off. The explicit length is needed
    // because a plain literal would end at the zero byte.
    Dispatch(188, std::string("\x0e", 1) + HousingLe(0, 2) + std::string("\x00\x07", 2));
    Dispatch(188, std::string("\x0e", 1) + HousingLe(0, 2) + "\x02\x07");
    Dispatch(188, std::string("\x0e", 1) + HousingLe(0, 2) + std::string("\x04\x00", 2));
    EXPECT_EQ(handle_->LoansLeft, 0);
    ASSERT_EQ(log_.notes.size(), 3u);
    EXPECT_EQ(log_.notes[0], ByteString("你的房税贷已成功缴纳贷款期数剩7期"));
    EXPECT_EQ(log_.notes[1], ByteString("你的金钱不足, 缴税失败"));
    EXPECT_EQ(log_.notes[2], ByteString("已经付清"));

    test::LogLines lines;
    Dispatch(187, std::string("\x03\x01\x05\x09", 4));
    // The value comes from the third payload byte, the only one that is 5.
    EXPECT_EQ(handle_->LoansLeft, 5);
    EXPECT_EQ(lines.Count("not built"), 0);
}

TEST_F(HousingPlotTest, CurrentHouseAndHouseKindFollowTheListedPlots) {
    Dispatch(188, std::string("\x10", 1) + HousingLe(22006, 2) + HousingPlotRecord(9, 22, 17, "S", 1, 2));
    scene_.map = 24644;  // the second floor
    // Set on the handle before the house is selected, because SelectCurrentHouse copies it into
    // the matching list entry.
    handle_->LoansLeft = 3;
    // Finds the plot by either floor: 24644 is the second floor of town 22006, plot 22, whose
    // first floor is 24000 + 600 + 43 = 24643.
    handle_->SelectCurrentHouse();
    EXPECT_EQ(handle_->HouseOwnerId, 9);
    EXPECT_EQ(handle_->HouseFloors, 2);
    EXPECT_EQ(handle_->HousePrice, 20000000);
    EXPECT_EQ(handle_->Plots[0].LoansLeft, 3);
    EXPECT_EQ(handle_->SignText, ByteString("S"));
    // No listed plot at the current map: the previous values stay.
    scene_.map = 24001;
    handle_->SelectCurrentHouse();
    EXPECT_EQ(handle_->HouseOwnerId, 9);

    handle_->LoadHouseKind(24644);  // a second floor changes nothing
    EXPECT_EQ(handle_->InteriorClass, 0);
    handle_->LoadHouseKind(24643);
    // Class 5 and variant 2 are the interior of house kind 17, the kind listed for this plot.
    EXPECT_EQ(handle_->InteriorClass, 5);
    EXPECT_EQ(handle_->InteriorVariant, 2);
    EXPECT_EQ(handle_->DoorX, 2456);
    EXPECT_EQ(handle_->DoorY, 2069);
}

TEST_F(HousingPlotTest, MapClicksHitPlotsOfTheCurrentMapOnly) {
    // Plot 2 of every village: (870, 120) to (1030, 180), left and top inside.
    struct Case {
        int32_t map, x, y, plot;
    };
    // The right and bottom edges lie outside: x 1029 still hits and 1030 misses, y 179 hits and
    // 180 misses. The last case uses a hit point of the villages in a town, where areas differ.
    for (const Case& c : std::vector<Case>{{21000, 870, 120, 2},
                                           {21000, 1029, 179, 2},
                                           {21000, 1030, 150, 0},
                                           {21000, 900, 180, 0},
                                           {21005, 870, 120, 2},
                                           {22000, 870, 120, 0}}) {
        scene_.map = c.map;
        // Only this flag is reset between cases. ClickedPlot keeps its value from the hit before,
        // so the miss that follows proves that ClickMap writes 0 itself.
        handle_->PlotClicked = 0;
        handle_->ClickMap(c.x, c.y);
        EXPECT_EQ(handle_->ClickedPlot, c.plot) << c.map << " " << c.x << "," << c.y;
        EXPECT_EQ(handle_->PlotClicked, c.plot ? 1 : 0);
        if (c.plot) {
            // The stored index is the position in the full table, counted from 1: village 21005,
            // plot 2 gives 5 * 23 + 2 = 117.
            EXPECT_EQ(handle_->PlotIndex, PlotPosition(c.map, c.plot));
        }
    }
}

TEST_F(HousingPlotTest, TheSceneLinksMapClickReportsAPlotHitOnceAndClearsTheFlag) {
    // The scene's walk hands the map point (screen point plus camera) to the link; the
    // link answers whether a plot took the press and leaves the plot-clicked flag clear.
    struct Case {
        int32_t map, x, y;
        bool hit;
    };
    for (const Case& c : std::vector<Case>{{21000, 870, 120, true},
                                           {21000, 1030, 120, false},
                                           {21005, 870, 120, true},
                                           {22000, 870, 120, false}}) {
        scene_.map = c.map;
        scene_.mode = 1;
        handle_->ClickedPlot = 0;
        EXPECT_EQ(HousingLinkInstance().ClickMap(c.x, c.y), c.hit) << c.map << " " << c.x;
        EXPECT_EQ(handle_->ClickedPlot, c.hit ? 2 : 0) << c.map;
        // After a hit the flag must already be clear, otherwise the same press could be taken for
        // a plot click again later. The return value is what tells the scene about the hit.
        EXPECT_EQ(handle_->PlotClicked, 0);
    }
}

// The order of clicks matters: window and message counters add up through the test, so each later
// check relies on what the earlier clicks left.
TEST_F(HousingPlotTest, PlotClicksAskToBuyOfferActionsOrRefuse) {
    test::LogLines lines;
    // No plot list has arrived yet, so plot 2 at (900, 150) counts as free.
    scene_.map = 21000;
    // A free plot: the own plots are asked for (158/24) and the confirmation opens.
    handle_->ClickMap(900, 150);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x9E\x18", 2)});
    EXPECT_TRUE(handle_->ConfirmWindow.Registered);
    EXPECT_EQ(handle_->ConfirmWindow.Shows, 1);
    ASSERT_NE(OkCancelForm(), nullptr);
    EXPECT_EQ(OkCancelForm()->LayoutMode, 0);
    EXPECT_EQ(lines.Count("not built: house confirmation window: show modal"), 0);
    // Somebody else's plot without a house.
    Dispatch(188, std::string("\x10", 1) + HousingLe(21000, 2) + HousingPlotRecord(123, 2, 0) +
                      HousingPlotRecord(777, 1, 0) + HousingPlotRecord(777, 3, 4));
    handle_->ClickMap(900, 150);
    EXPECT_EQ(log_.notes, std::vector<ByteString>{ByteString("此空地不属于你的")});
    // The own plot: the plot actions in the choice window.
    handle_->ClickMap(2900, 120);
    EXPECT_EQ(handle_->ChoiceMode, 5);
    EXPECT_EQ(handle_->ChoiceWindow.Shows, 1);
    // A plot with a house: nothing.
    handle_->ClickMap(1300, 260);
    EXPECT_EQ(handle_->ChoiceWindow.Shows, 1);
    // Still the one request from the free plot: neither the refusal nor the own-plot actions ask
    // the server for anything.
    EXPECT_EQ(Sent().size(), 1u);

    // The house kinds offered first for the clicked plot and its cell in "home07".
    struct Case {
        int16_t map, plot;
        uint8_t kind;
        std::array<int32_t, 4> rect;
    };
    // The four rectangles fit cells of 170 by 113 pixels, seven to a row, in order of kind. Kind
    // 17 has index 16, so row 2 and column 2, giving left 340 and top 226.
    for (const Case& c : std::vector<Case>{{21000, 18, 1, {0, 0, 170, 113}},
                                           {21000, 19, 7, {1020, 0, 1190, 113}},
                                           {22000, 12, 12, {680, 113, 850, 226}},
                                           {22000, 13, 17, {340, 226, 510, 339}}}) {
        handle_->ClickedMap = c.map;
        handle_->ClickedPlot = c.plot;
        handle_->OfferHouseKinds();
        EXPECT_EQ(handle_->OfferedKind, c.kind);
        EXPECT_EQ(handle_->OfferedRect, c.rect);
    }
    // The purchase page opened each time and finished the effect.
    EXPECT_EQ(scene_.finished, 4);
    EXPECT_EQ(lines.Count("Tzv_MercenaryForm"), 0);
}

// A choice window that the own-plot message prepared without registering it is
// registered when it is shown, and only once however often it is shown.
TEST_F(HousingPlotTest, APreparedChoiceWindowIsRegisteredExactlyOnceWhenShown) {
    scene_.map = 21000;
    Dispatch(188, std::string("\x10", 1) + HousingLe(21000, 2) + HousingPlotRecord(777, 1, 0));
    // The own plots arrive after a free plot was clicked (no tax list wanted).
    Dispatch(188, std::string("\x1f", 1) + HousingLe(21000, 2) + std::string("\x01\x00", 2) + HousingLe(21002, 2) + "\x05\x07");
    EXPECT_EQ(handle_->ChoiceMode, 4);
    EXPECT_EQ(handle_->ChoiceUsed, 2);
    EXPECT_EQ(handle_->ChoiceWithHouse, 1);
    // 23000 + 200 + 2 * 5 - 1 = 23209.
    EXPECT_EQ(handle_->OwnPlots[1].FloorMaps[0], 23209);
    EXPECT_TRUE(handle_->ChoiceWindow.Exists);
    EXPECT_FALSE(handle_->ChoiceWindow.Registered);
    EXPECT_EQ(handle_->ChoiceWindow.Shows, 0);
    // A furniture opener (a cabinet) finds the prepared window and registers it.
    TUVO_KDraw engine;
    ScopedGlobal<TUVO_KDraw*> engineGlobal(UvoKDraw(), &engine);
    // UseFurniture takes the record index from 0, while FurnitureSlot keeps it counted from 1, so
    // record 4 becomes slot 5.
    engine.Slot(0).Records[4].Kind = 3;
    handle_->UseFurniture(4);
    EXPECT_EQ(handle_->FurnitureSlot, 5);
    EXPECT_EQ(handle_->FurnitureGroup, 1);
    EXPECT_EQ(handle_->ChoiceMode, 3);
    // Exists and Registered are separate states. Code that shows the window has to check the
    // second, since the message above left it created but not registered.
    EXPECT_EQ(handle_->ChoiceWindow.Registrations, 1);
    // Shown again by the plot click: not registered a second time.
    handle_->ClickMap(2900, 150);
    EXPECT_EQ(handle_->ChoiceWindow.Shows, 2);
    EXPECT_EQ(handle_->ChoiceWindow.Registrations, 1);
}

TEST_F(HousingPlotTest, OwnPlotsWithTheTaxListWantedOpenOrRefuse) {
    // This flag decides what the answer does: with it set, the answer opens the list or refuses,
    // and without it the window is only prepared.
    handle_->OpenTaxList = 1;
    Dispatch(188, std::string("\x1f", 1) + HousingLe(21000, 2) + std::string("\x01\x00", 2));
    EXPECT_EQ(log_.notes, std::vector<ByteString>{ByteString("目前你没有任何房子 无法使用此指令")});
    EXPECT_FALSE(handle_->ChoiceWindow.Exists);
    EXPECT_EQ(handle_->OpenTaxList, 0);
    handle_->OpenTaxList = 1;
    std::string seven;
    // Each entry is four bytes, so seven make 28 and the first 24 used further down are exactly
    // six entries. All have kind 2, so a missing house cannot be why nothing opens.
    for (int i = 0; i < 7; ++i) seven += HousingLe(21000, 2) + static_cast<char>(i + 1) + "\x02";
    // A seventh plot stops the message: the six entries stay, no choice follows.
    Dispatch(188, std::string("\x1f", 1) + seven);
    EXPECT_EQ(handle_->OwnPlots[5].Plot, 6);
    EXPECT_EQ(handle_->ChoiceWindow.Shows, 0);
    // The flag survives the stopped message, which is why the next answer opens the list without
    // it being set again.
    EXPECT_EQ(handle_->OpenTaxList, 1);
    Dispatch(188, std::string("\x1f", 1) + seven.substr(0, 24));
    EXPECT_EQ(handle_->ChoiceUsed, 6);
    EXPECT_TRUE(handle_->HasThreePlots());
    EXPECT_TRUE(handle_->ChoiceWindow.Registered);
    EXPECT_EQ(handle_->ChoiceWindow.Shows, 1);
    EXPECT_EQ(handle_->ChoiceWindow.Registrations, 1);
}

// The house-tax list from its two starts: the house-tax item used from bag 3 (through
// the item use of the context) and the command panel's house-tax command. Each asks for
// the own plots (158/24) and wants the list; the answer (188/31) opens the registered
// choice window when a plot carries a house, and otherwise refuses and clears the land
// flag that only the item sets.
TEST_F(HousingPlotTest, TheHouseTaxItemAndCommandAskForTheOwnPlotsThatOpenTheList) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    // The item id field is a signed 16-bit number, so 63063 is stored as 63063 - 65536 = -2473.
    // Code comparing ids must allow for that.
    role.Bag(3).Places[2].ItemId = static_cast<int16_t>(63063);
    struct Case {
        bool item;
        uint8_t houseKind;
    };
    for (const Case& c : std::vector<Case>{{true, 0}, {true, 3}, {false, 0}, {false, 3}}) {
        SCOPED_TRACE(testing::Message() << (c.item ? "item" : "command") << ", house kind " << int(c.houseKind));
        CommandPanel().LandFlag = 0;
        handle_ = std::make_unique<Tzil_homeHandle>();
        // The assignment above destroyed the previous handle, so the global has to be pointed at
        // the new one before anything is used or dispatched.
        HomeHandle() = handle_.get();
        link_.NormalQueue.clear();
        log_.notes.clear();
        if (c.item) {
            // Bag 3, place 2, the same place that was filled above.
            EXPECT_TRUE(client_.Context().ItemUse().UseByIdFamily(3, 2));
        }
        else RunHouseTaxCommand();
        EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x9E\x18", 2)});
        EXPECT_EQ(handle_->OpenTaxList, 1);
        EXPECT_EQ(CommandPanel().LandFlag, c.item ? 1 : 0);
        // The house kind is appended as a char, so a kind of 0 is kept as a real byte. The plot is
        // 21 (0x15).
        Dispatch(188, std::string("\x1f", 1) + HousingLe(21000, 2) + "\x15" + static_cast<char>(c.houseKind));
        EXPECT_EQ(handle_->OpenTaxList, 0);
        if (c.houseKind == 0) {
            EXPECT_EQ(log_.notes, std::vector<ByteString>{ByteString("目前你没有任何房子 无法使用此指令")});
            EXPECT_EQ(CommandPanel().LandFlag, 0);
            EXPECT_FALSE(handle_->ChoiceWindow.Exists);
        } else {
            EXPECT_TRUE(log_.notes.empty());
            EXPECT_EQ(handle_->ChoiceMode, 4);
            EXPECT_TRUE(handle_->ChoiceWindow.Registered);
            EXPECT_EQ(handle_->ChoiceWindow.Registrations, 1);
            EXPECT_EQ(handle_->ChoiceWindow.Shows, 1);
            // Only the close of the list's window clears it then.
            EXPECT_EQ(CommandPanel().LandFlag, c.item ? 1 : 0);
        }
    }
}

TEST_F(HousingPlotTest, FurnitureGroupsOpenTheirDialogs) {
    TUVO_KDraw engine;
    ScopedGlobal<TUVO_KDraw*> engineGlobal(UvoKDraw(), &engine);
    struct Case {
        int16_t kind;
        int32_t group;
        bool choice, input;
    };
    for (const Case& c : std::vector<Case>{{16, 4, true, false},   {25, 7, false, true}, {32, 8, false, true},
                                           {73, 19, false, false}, {77, 22, false, true}, {76, 21, false, false}}) {
        // Both windows are shared by all cases, so their state and counters are cleared to let
        // each case expect exactly 0 or 1 shows.
        for (HouseDialogSlot* slot : {&handle_->ChoiceWindow, &handle_->InputWindow}) {
            slot->Free();
            slot->Shows = 0;
        }
        engine.Slot(0).Records[0].Kind = c.kind;
        handle_->UseFurniture(0);
        EXPECT_EQ(handle_->FurnitureGroup, c.group) << c.kind;
        EXPECT_EQ(handle_->ChoiceWindow.Shows, c.choice ? 1 : 0) << c.kind;
        EXPECT_EQ(handle_->InputWindow.Shows, c.input ? 1 : 0) << c.kind;
    }
    // Kind 0 keeps the group.
    engine.Slot(0).Records[0].Kind = 0;
    handle_->UseFurniture(0);
    // 21 is the group of kind 76, the last case in the table. Adding a case after it changes this
    // expected value.
    EXPECT_EQ(handle_->FurnitureGroup, 21);
    // Index 120 is already out of range and throws, so the record is not read.
    EXPECT_THROW(handle_->UseFurniture(120), RangeError);
}


TEST_F(HousingPlotTest, AVillageDoorAreaNamesItsHouseAndCountsOnlyWithAHouseBehindIt) {
    // Village 21003: plot 5 (first floor 23309) has a house, plot 6 (23311) is listed
    // without one, plot 7 (23313) is not listed.
    Dispatch(188, std::string("\x10", 1) + HousingLe(21003, 2) + HousingPlotRecord(9, 5, 3) +
                      HousingPlotRecord(9, 6, 0));
    struct Case {
        const char* what;
        uint16_t avatarMap;
        uint8_t effectKind;
        int32_t target;
        bool counted;
        int16_t doorMap;  // -1: the door is not noted
    };
    const std::vector<Case> cases = {
        {"into a house", 21003, 3, 23309, true, 23309},
        {"into a listed plot without a house", 21003, 3, 23311, false, 23311},
        {"into a plot not listed", 21003, 3, 23313, false, 23313},
        {"to another village", 21003, 3, 21004, true, 21004},
        {"to a map whose id ends in 00", 21003, 3, 24000, true, 24000},
        {"an area whose first effect does not move", 21003, 1, 23313, true, 0},
        {"in a town", 22001, 3, 23313, false, 23313},
        {"outside villages and towns", 7001, 3, 23313, true, -1},
    };
    for (const Case& c : cases) {
        // A new manager for each case, because the own man's map decides whether the house check
        // runs at all: in villages and towns it does, on map 7001 it does not.
        Tqo_ManManager men;
        ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
        men.AddMan(777);
        men.OwnAvatarId = 777;
        Tqo_Man& own = *men.Find(777);
        own.MapId = c.avatarMap;
        own.PlaceAt(500, 500, 4);
        TRud_EventPack pack(false);
        pack.IsSceneMap = true;  // the house doors stand on the scene maps of villages and towns
        pack.EffectCount = 1;
        pack.Effects[0].Kind = c.effectKind;
        // Area, event and effect are linked by index: the area lists event 0, event 0 lists effect
        // 0, and that effect holds the target map the door test looks at.
        pack.Effects[0].MapId = c.target;
        pack.EventCount = 1;
        pack.Events[0].EffectIndices = {0};
        TRud_objArray objects(false);
        TRud_Object& area = objects.Item(0);
        area.Id = 1;
        area.X = 24;  // cells of 20 pixels: the area holds (480..579, 480..579)
        area.Y = 24;
        area.Width = area.Height = 100;
        area.Events = {0};
        handle_->DoorTested = 0;
        // -1 marks "not written", which has to differ from 0, the value noted when the first
        // effect does not move the player.
        handle_->DoorMap = -1;
        std::vector<int32_t> touched;
        // The man stands at (500, 500), inside the area, and the -1 pair means that no mouse
        // position is tested.
        pack.ObjectsAt(objects, 500, 500, touched, -1, -1);
        EXPECT_EQ(touched.size(), c.counted ? 1u : 0u) << c.what;
        EXPECT_EQ(handle_->DoorTested, c.doorMap == -1 ? 0 : 1) << c.what;
        EXPECT_EQ(handle_->DoorMap, c.doorMap) << c.what;
        // The mouse over the door shows the pointer only where the door counts.
        TVy_SceneHandle scene(false);
        ScopedGlobal<TVy_SceneHandle*> sceneGlobal{VySceneHandle(), &scene};
        test::SceneMapSpec walkable;
        // 800 pixels over 40 columns gives the same 20-pixel cells the area is placed in.
        walkable.width = walkable.height = 800;
        walkable.rows = walkable.columns = 40;
        scene.LoadFromBytes("21003", test::BuildSceneMap(walkable));
        // The walking point (0, 0) is outside the area, so only the mouse point can hit. The
        // result is 1 over a door that counts and 255 where no pointer is shown.
        EXPECT_EQ(pack.ObjectsAt(objects, 0, 0, touched, 500, 500), c.counted ? 1 : 255) << c.what;
        // In the counted cases the vector still held one entry from the first call, so ObjectsAt
        // has to empty it before it starts.
        EXPECT_TRUE(touched.empty()) << c.what;
        // On a tile map the area is an ordinary one and asks the house handler nothing.
        pack.IsSceneMap = false;
        // In 20-pixel cells an area at 10 would begin at 200 and miss the man at (500, 500). Tile
        // maps count in larger cells, so the position is changed to keep him inside.
        area.X = area.Y = 10;
        handle_->DoorTested = 0;
        pack.ObjectsAt(objects, 500, 500, touched, -1, -1);
        EXPECT_EQ(touched.size(), 1u) << c.what;
        EXPECT_EQ(handle_->DoorTested, 0) << c.what;
    }
}

}  // namespace
}  // namespace qc
