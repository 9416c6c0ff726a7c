// The station's coach and ferry ticket office and timetable, and a ride to a map edge, as
// the running client reaches them: the client built through the real composition root,
// the windows opened by the map's NPC services, their buttons and drop-down lists pressed
// with the mouse through the menu handler one drawn frame at a time, and the carts fed by
// the server's cart messages and moved by the main loop's cart run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/transport/mav_cartmanager.h"
#include "features/transport/mav_cartschedule.h"
#include "features/transport/mav_cartticket.h"
#include "list_choice_fixture.h"
#include "platform/surface.h"
#include "scene/rud_event.h"
#include "scene/scene_cursor_services.h"
#include "scene/scene_npc_services.h"
#include "support/archive_writer.h"
#include "support/cart_file_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_tagbuttons.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_mapctrl.h"

namespace qc::test {
namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

class CartTicketWires : public ListChoiceFixture {
protected:
    CartTicketWires() {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> pictures;
        for (const char* key : {"ctg001", "ctg001s"}) pictures.push_back({key, OpaquePicture(738, 351)});
        pictures.push_back({"Ctg002", OpaquePicture(129, 151)});
        pictures.push_back({"Ctg003", OpaquePicture(2 * 25, 25)});
        for (const char* key : {"Ctg004", "Ctg005"}) pictures.push_back({key, OpaquePicture(2 * 97, 30)});
        pictures.push_back({"add010", OpaquePicture(260, 350)});
        pictures.push_back({"zil001", OpaquePicture(140, 200)});
        for (const char* key : {"ivt005", "scr001", "scr002"}) pictures.push_back({key, OpaquePicture(2 * 17, 20)});
        pictures.push_back({"cls002", OpaquePicture(2 * 16, 16)});
        for (const char* key : {"scr007", "scr008"}) pictures.push_back({key, OpaquePicture(2 * 12, 12)});
        pictures.push_back({"scr005", OpaquePicture(10, 10)});
        // The destination list's arrows and thumb.
        for (const char* key : {"cwugon22", "cwugon23"}) pictures.push_back({key, OpaquePicture(2 * 15, 15)});
        pictures.push_back({"cwugon24", OpaquePicture(13, 13)});
        // The cart buttons' icons, two frames side by side.
        for (const char* key : {"ctg006", "ctg007"}) pictures.push_back({key, OpaquePicture(2 * 36, 36)});
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        for (uint16_t line = 1; line <= 6; ++line) items_.Add(static_cast<uint16_t>(38000 + line), 20).Price = 100 * line;
        sent_.Drain();
    }
    ~CartTicketWires() override {
        if (CartTicketWindow() != nullptr) CartTicketWindow()->Close();
        if (CartScheduleWindow() != nullptr) CartScheduleWindow()->Close();
        MenuHandler()->ProcessQueues();
    }

    // Opens a drop-down list with its button and clicks its row `row`.
    void Choose(const Tqo_GrBasic& button, const Tqo_GrBasic& pop, int32_t row) {
        Click(button);
        ASSERT_TRUE(pop.Visible);
        ClickAt(pop.Left + 30, pop.Top + 15 + 20 * row);
    }
    // The map event of the station's ticket office (kind 27, service 5, the station id).
    void TicketService(int32_t station, int32_t service = 5) {
        TRud_Effect office;
        office.Kind = 27;
        office.Param = service;
        office.Param2 = station;
        const TTouchRecord touch{};
        RunNpcService(scene_, office, touch);
        Frame();
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
};

// The office opens modal once; the line, destination and kind lists chosen with the mouse
// give the price, and the buy button sends line, boarding and alighting stops and the kind,
// then closes the office. A line the station does not sell is refused with the office open.
TEST_F(CartTicketWires, TheTicketServiceOpensTheOfficeThatSellsByMouse) {
    struct Case {
        int32_t station, lineRow, destinationRow, kindRow;
        int64_t price;
        ByteString sent;
    };
    const Case cases[] = {
        {10, 0, 2, 0, 3 * 100, B({0x99, 5, 1, 2, 5, 1})},
        {14, 1, 1, 0, 2 * 600, B({0x99, 5, 6, 1, 3, 1})},
        {4, 2, 3, 1, 28 * 300, B({0x99, 5, 3, 1, 5, 7})},
    };
    role_.Money = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        TicketService(c.station);
        TMav_CartTicket* w = CartTicketWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(MenuHandler()->ModalWindow, w);
        TicketService(c.station);  // already open: the same office
        EXPECT_EQ(CartTicketWindow(), w);
        Choose(*w->LineButton, *w->LinePop, c.lineRow);
        Choose(*w->DestinationButton, *w->DestinationPop, c.destinationRow);
        Choose(*w->KindButton, *w->KindPop, c.kindRow);
        EXPECT_EQ(w->Price, c.price);
        Click(*w->BuyButton);
        EXPECT_EQ(CartTicketWindow(), nullptr);
        EXPECT_EQ(Sent(), std::vector<ByteString>{c.sent});
        EXPECT_NE(MenuHandler()->ModalWindow, w);
    }
    EXPECT_TRUE(Notes().empty());

    // Station 7 does not sell the first two lines: a note, the office stays.
    TicketService(7);
    TMav_CartTicket* w = CartTicketWindow();
    ASSERT_NE(w, nullptr);
    Choose(*w->LineButton, *w->LinePop, 1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"本站无售此路线的票"});
    EXPECT_EQ(CartTicketWindow(), w);
    // Cancel closes it and sends nothing.
    Click(*w->CancelButton);
    EXPECT_EQ(CartTicketWindow(), nullptr);
    EXPECT_TRUE(Sent().empty());

    // Too little money: the note, and the office is gone.
    role_.Money = 299;
    TicketService(10);
    w = CartTicketWindow();
    ASSERT_NE(w, nullptr);
    Choose(*w->LineButton, *w->LinePop, 0);
    Choose(*w->DestinationButton, *w->DestinationPop, 2);
    Choose(*w->KindButton, *w->KindPop, 0);
    Click(*w->BuyButton);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"钱不够"});
    EXPECT_EQ(CartTicketWindow(), nullptr);
    EXPECT_TRUE(Sent().empty());
}

// Line 3 from station 4 has eleven stops ahead, more than the destination list's six rows:
// its down arrow scrolls the list a row at a time up to the last page and moves the thumb
// down its track in steps; the up arrow comes back. A row clicked on a scrolled page is the
// destination of that row of the list, and the price follows it.
TEST_F(CartTicketWires, TheDestinationListScrollsItsRowsWithItsArrows) {
    TicketService(4);
    TMav_CartTicket* w = CartTicketWindow();
    ASSERT_NE(w, nullptr);
    Choose(*w->LineButton, *w->LinePop, 2);
    ASSERT_EQ(w->Destinations.size(), 11u);
    TMav_PopForm& pop = *w->DestinationPop;
    Click(*w->DestinationButton);
    ASSERT_TRUE(pop.Visible);
    EXPECT_EQ(pop.RowsPerPage, 6);
    EXPECT_EQ(pop.ShownRows, 6);
    const int32_t low = pop.Thumb->MinPos, high = pop.Thumb->MaxPos;
    EXPECT_EQ(pop.Thumb->Top, low);
    for (int32_t row = 1; row <= 6; ++row) {
        Click(*pop.DownButton);
        ASSERT_TRUE(pop.Visible);
        const int32_t top = std::min(row, 5);  // five rows of scrolling: 11 - 6
        EXPECT_EQ(pop.TopRow, top) << row;
        EXPECT_EQ(pop.Thumb->Top, low + (high - low) * top / 5) << row;
    }
    Click(*pop.UpButton);
    EXPECT_EQ(pop.TopRow, 4);
    ClickAt(pop.Left + 30, pop.Top + 15 + 20 * 1);
    EXPECT_EQ(pop.Tag, 5);
    Choose(*w->KindButton, *w->KindPop, 0);
    EXPECT_EQ(w->Price, 6 * 300);
    Click(*w->CancelButton);
    EXPECT_EQ(CartTicketWindow(), nullptr);
}

// The station's timetable service (kind 27, service 6) opens the timetable modal once; a
// departure chosen in its line list with the mouse shows the line's stops with their times
// and the station in red; the close button frees it. A ferry port shows the ferry at once,
// timed from the scene's double-hour.
TEST_F(CartTicketWires, TheTimetableServiceOpensTheTimetableThatShowsTheChosenLine) {
    TicketService(10, 6);
    TMav_CartSchedule* w = CartScheduleWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, w);
    TicketService(10, 6);
    EXPECT_EQ(CartScheduleWindow(), w);
    EXPECT_EQ(w->Shown, 0);
    Click(*w->LookUpButton);
    ASSERT_TRUE(w->LinePop->Visible);
    ClickAt(w->LinePop->Left + 20, w->LinePop->Top + 10 + 18 * 1 + 8);  // 京华上行线(寅)
    EXPECT_EQ(w->LineCaption, ByteString("京华上行(寅)"));
    ASSERT_EQ(w->StopRows.size(), 10u);
    EXPECT_EQ(w->StopRows[0], ByteString("1.京 城 站"));
    EXPECT_EQ(w->TimeRows[0], ByteString("约 寅时 0 刻"));
    EXPECT_EQ(w->TimeRows[9], ByteString("约 辰时 1 刻"));
    EXPECT_EQ(w->Highlight, 2);
    Click(*w->CloseButton);
    EXPECT_EQ(CartScheduleWindow(), nullptr);
    EXPECT_NE(MenuHandler()->ModalWindow, w);

    scene_.DoubleHour = 10;
    TicketService(14, 6);
    w = CartScheduleWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->StopRows.size(), 3u);  // the third row stays empty
    EXPECT_EQ(w->StopRows[1], ByteString("2.艋舯港"));
    EXPECT_EQ(w->StopRows[2], ByteString());
    EXPECT_EQ(w->TimeRows[0], ByteString("约 戌时0刻"));
    EXPECT_EQ(w->Highlight, 1);
}

// Line 4's twelve stops at a coach station: the second page of the line list picks it;
// the thumb beside the rows is dragged down its track to the last of the six first rows
// (0 to 5) and stays in its column; the up button steps one row back and moves it up.
TEST_F(CartTicketWires, TheTimetablesThumbScrollsTheRowsUpAndDown) {
    TicketService(3, 6);
    TMav_CartSchedule* w = CartScheduleWindow();
    ASSERT_NE(w, nullptr);
    Click(*w->LookUpButton);
    ASSERT_TRUE(w->LinePop->Visible);
    Click(*w->LinePop->DownButton);
    ASSERT_EQ(w->LinePop->Page, 1);
    ClickAt(w->LinePop->Left + 20, w->LinePop->Top + 10 + 18 * 8 + 8);  // entry 18: line 4
    ASSERT_EQ(w->RowCount, 12);
    EXPECT_EQ(w->VisibleRows, 7);
    const TPoint t = w->Thumb->ScreenPos();
    EXPECT_EQ(w->Thumb->Top, 158);
    clock_.AdvanceMs(clickGapMs_);
    MenuHandler()->MouseMove(0, t.X + 5, t.Y + 5);
    Frame();
    Frame();
    MenuHandler()->MouseDown(0, 0, t.X + 5, t.Y + 5);
    Frame();
    for (int dy = 30; dy <= 180; dy += 30) {
        MenuHandler()->MouseMove(0, t.X + 5, t.Y + 5 + dy);
        Frame();
    }
    EXPECT_EQ(w->TopRow, 5);
    EXPECT_EQ(w->Thumb->Left, 231);
    MenuHandler()->MouseUp(0, 0, t.X + 5, t.Y + 185);
    Frame();
    EXPECT_EQ(w->Thumb->Top, 300);
    Click(*w->UpButton);
    EXPECT_EQ(w->TopRow, 4);
    EXPECT_EQ(w->Thumb->Top, 158 + 142 * 4 / 5);
}

// The carts of the map as the running client has them: the manager made with the world
// (here with the files of the test's data folder), the server's cart messages through the
// registry, the main loop's scene run moving them and timing the cursor.
class CartRideWires : public CartTicketWires {
protected:
    CartRideWires() {
        GameCursor()->Services = &GameCursorServices();
        GameCursor()->SetActionMode(false);
        scene_.SceneMode = 0;
    }
    ~CartRideWires() override {
        GameCursor()->SetActionMode(false);
        GameCursor()->Services = savedServices_;
        if (CartManager() != nullptr) client_.Context().Carts().FreeManager();
    }
    void WriteCartFiles(const std::vector<CartStationSpec>& stations, const std::vector<CartRouteSpec>& routes,
                        const std::vector<CartPathSpec>& paths) {
        std::filesystem::create_directories(dir_.path() / "dat");
        ASSERT_TRUE(WriteFile(dir_.path() / "dat" / "CartSta.dat", BuildCartStations(stations)));
        ASSERT_TRUE(WriteFile(dir_.path() / "dat" / "CartRoot.dat", BuildCartRoutes(routes)));
        ASSERT_TRUE(WriteFile(dir_.path() / "dat" / "CartPath.dat", BuildCartPaths(paths)));
    }
    void MakeCarts() {
        client_.Context().Carts().CreateManager();
        ASSERT_NE(CartManager(), nullptr);
    }
    const TMav_Cart* Cart(int32_t id) const { return CartManager()->GetCart(CartManager()->FindCartById(id)); }
    // One main-loop tick `ms` after the last: the scene's run (carts, the cursor's timed
    // action), then the windows' frame.
    void Tick(uint32_t ms = 20) {
        clock_.AdvanceMs(ms - 20);
        Frame();
        scene_.RunFrame();
    }
    // Ticks until the cart stops (at most 200).
    void RunUntilStopped(const TMav_Cart& cart) {
        for (int i = 0; i < 200 && cart.Moving; ++i) {
            EXPECT_FALSE(GameCursor()->ActionMode) << "tick " << i;
            Tick();
        }
        EXPECT_EQ(cart.Moving, 0);
    }

    CursorServices* savedServices_ = GameCursor()->Services;
    Tqo_MapCtrl map_;
    ScopedGlobal<Tqo_MapCtrl*> mapGlobal_{MapCtrl(), &map_};
    ScopedGlobal<TMav_CartManager*> carts_{CartManager(), nullptr};
};

// A coach that carries the own character into the map (185/6) runs its segment with the
// scene's run. It ends on node 4, which is no station of line 1: a map edge, where the
// rider keeps the ride and the busy cursor 55 takes every press (a click on the coach
// gives none of its notes) for 15 s, then the arrow is back and the scene is no longer
// busy. A line 3 coach whose segment ends on node 2, a station of that line, leaves the
// cursor alone.
TEST_F(CartRideWires, ARideToAMapEdgeHoldsTheBusyCursorForFifteenSeconds) {
    CartRouteSpec line1, line3;
    line1.stops = {{1, 0, 10}};
    line1.entries = {{1000, 0, 500, 500}};
    line3.stops = {{4, 0, 10}, {6, 20, 30}};
    // Map entry 1 of line 1 follows nodes 3 to 4 (slot 2); line 3 leaves stop 1 on nodes 1
    // to 2 (slot 1), from its fixed stop point (550, 0).
    WriteCartFiles({{1, 100, 200, 110, 210, 0, 0, 0, 0}, {4, 0, 0, 0, 0, 0, 0, 0, 0}}, {line1, {}, line3},
                   {{1, 2, {{500, 600}}}, {3, 1, {{550, 100}}}});
    MakeCarts();
    Tqo_Cursor& cursor = *GameCursor();

    // Line 3: the own character boards the standing coach (185/4) and rides to the next
    // station.
    Server(185, B({1, 0x2D, 0x01, 1, 0}));
    Server(185, B({4, 0x2D, 0x01, 0, kListOwnId, 0, 0, 0, 2}));
    ASSERT_EQ(role_.RideId, 301);
    Server(185, B({3, 0x2D, 0x01, 4}));
    const TMav_Cart* coach = Cart(301);
    ASSERT_NE(coach, nullptr);
    RunUntilStopped(*coach);
    EXPECT_EQ(coach->Y, 100);
    EXPECT_FALSE(cursor.ActionMode);
    EXPECT_NE(cursor.CursorNumber, kMapEdgeCursor);
    Server(185, B({5, 0x2D, 0x01, kListOwnId, 0, 0, 0}));
    EXPECT_EQ(role_.RideId, 0);

    // Line 1 into the map with the own character on seat 1.
    Server(185, B({6, 101, 0, 1, kListOwnId, 0, 0, 0, 1}));
    ASSERT_EQ(role_.RideId, 101);
    const TMav_Cart* cart = Cart(101);
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->Moving, 1);
    RunUntilStopped(*cart);
    EXPECT_EQ(cart->X, 500);
    EXPECT_EQ(cart->Y, 600);
    EXPECT_EQ(cursor.CursorNumber, kMapEdgeCursor);
    EXPECT_TRUE(cursor.ActionMode);
    EXPECT_TRUE(scene_.CursorTimerOn);
    EXPECT_EQ(role_.RideId, 101) << "the rider keeps its ride across the map edge";
    const uint32_t edge = TickNow();
    EXPECT_TRUE(Notes().empty());

    // A press on the standing coach goes to the busy cursor.
    ClickAt(cart->X - map_.CameraLeft, cart->Y - map_.CameraTop - 40);
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(cursor.ActionMode);

    // 15 s after the edge it still runs; the next tick ends it.
    Tick(edge + 15000 - TickNow());
    EXPECT_TRUE(cursor.ActionMode);
    EXPECT_EQ(cursor.CursorNumber, kMapEdgeCursor);
    Tick();
    EXPECT_FALSE(cursor.ActionMode);
    EXPECT_EQ(cursor.CursorNumber, 0);
    EXPECT_FALSE(scene_.CursorTimerOn);
    EXPECT_EQ(role_.RideId, 101);

    // Now the click reaches the coach, which stands between stations.
    ClickAt(cart->X - map_.CameraLeft, cart->Y - map_.CameraTop - 40);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"还未靠站请稍候"});
}

// The cart's leave button: the own character boards the coach standing at its station
// (185/4), the coach sets off (185/3), a click on it shows its inside with the two cart
// buttons, and it arrives at the next station (185/2). A click on the leave button asks
// "确定要在此站下车？"; OK sends the leave request (153/2: the coach id, the station, the own
// seat) and puts the cart buttons away.
TEST_F(CartRideWires, TheLeaveButtonAtAStationAsksAndSendsTheLeaveRequest) {
    CartRouteSpec line3;
    line3.stops = {{4, 0, 10}, {6, 20, 30}};
    WriteCartFiles({{4, 0, 0, 0, 0, 0, 0, 0, 0}, {6, 0, 0, 0, 0, 0, 0, 0, 0}}, {{}, {}, line3},
                   {{3, 1, {{550, 100}}}});
    MakeCarts();
    Server(185, B({1, 0x2D, 0x01, 1, 0}));
    Server(185, B({4, 0x2D, 0x01, 0, kListOwnId, 0, 0, 0, 2}));
    ASSERT_EQ(role_.RideId, 301);
    Server(185, B({3, 0x2D, 0x01, 4}));
    const TMav_Cart* coach = Cart(301);
    ASSERT_NE(coach, nullptr);
    ASSERT_EQ(coach->Moving, 1);
    // The own avatar stands by the coach (7), whose place the camera shows.
    Server(7, I32(kListOwnId) + U16(static_cast<uint16_t>(coach->X)) + U16(static_cast<uint16_t>(coach->Y + 100)) + B({4}));
    map_.CameraLeft = coach->X - 400;
    map_.CameraTop = coach->Y - 300;
    ClickAt(400, 260);  // on the coach
    ASSERT_EQ(CartManager()->InteriorView, 1) << "the inside of the moving coach";
    Server(185, B({2, 0x2D, 0x01, 6}));
    ASSERT_EQ(coach->AtStation, 1);
    TMav_CartButton* leave = nullptr;
    for (int32_t i = 0; i < MenuHandler()->Windows.Count(); ++i)
        if (auto* b = dynamic_cast<TMav_CartButton*>(MenuHandler()->Windows.Items(i)); b && b->Caption == "下车")
            leave = b;
    ASSERT_NE(leave, nullptr);
    Frame();
    ASSERT_TRUE(leave->Visible);
    sent_.Drain();
    Click(*leave);
    ASSERT_NE(OKCancelForm(), nullptr);
    ASSERT_TRUE(OKCancelForm()->Visible) << ::testing::PrintToString(Notes());
    EXPECT_EQ(OKCancelForm()->QuestionText, "确定要在此站下车？");
    EXPECT_TRUE(sent_.Drain().empty()) << "nothing before the answer";
    OKCancelForm()->Ok();
    Frame();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({153, 2, 0x2D, 0x01, 6, 2})});
    EXPECT_FALSE(leave->Visible);
}

// A boat entering the map at its route's seventh map entry: the boat lines have six entry
// segments, so the boat is not placed (it keeps its place and stands), while one entering
// at the sixth sets off on that entry's segment.
TEST_F(CartRideWires, AMapEntryPastTheLinesEntrySegmentsIsNotPlaced) {
    CartRouteSpec boats;
    boats.stops = {{14, 0, 10}};
    for (int j = 1; j <= 6; ++j) boats.entries.push_back({2000, 0, 100, 100});
    boats.entries.push_back({1000, 0, 700, 700});
    CartRouteSpec sixth = boats;
    sixth.entries[5] = {1000, 0, 600, 600};
    sixth.entries.pop_back();
    WriteCartFiles({{14, 0, 0, 0, 0, 0, 0, 0, 0}}, {{}, {}, {}, {}, boats, sixth}, {});
    MakeCarts();
    Server(185, B({6, 0xF5, 0x01, 0}));  // boat 501 (line 5)
    const TMav_Cart* boat = Cart(501);
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->X, 0);
    EXPECT_EQ(boat->Y, 0);
    EXPECT_EQ(boat->Moving, 0);
    Server(185, B({6, 0x59, 0x02, 0}));  // boat 601 (line 6)
    const TMav_Cart* other = Cart(601);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->X, 600);
    EXPECT_EQ(other->Moving, 1);
    EXPECT_EQ(other->FromNode, 14);
    EXPECT_EQ(other->ToNode, 15);
}

// The cart state (185/1) and a cart entering the map (185/6) seat their listed passengers:
// a visible one rides the cart and sits at its seat of the line group's interior. The own
// avatar sits there only while it looks at that cart's interior: listed in a cart state it
// stays where it stands, and an entering cart takes it in as its rider at the cart. A
// passengers-gone message (185/5) lets a passenger off: no ride, its seat free, and it may
// be a target again.
TEST_F(CartRideWires, ListedPassengersSitAtTheirInteriorSeats) {
    MakeCarts();
    struct Row {
        int sub, cartId, seat, x, y;
    };
    const Row rows[] = {{1, 101, 1, 491, 314}, {1, 305, 2, 431, 374}, {6, 402, 20, 276, 451},
                        {6, 601, 20, 530, 550}};
    Tqo_Man* other = men_.Find(kListOtherId);
    Tqo_Man* own = men_.OwnAvatar();
    ASSERT_TRUE(other != nullptr && own != nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cartId);
        other->X = other->Y = 5;
        other->CartRideId = 0;
        const int lo = row.cartId & 0xFF, hi = row.cartId >> 8;
        ByteString msg = row.sub == 1 ? B({1, lo, hi, 3, 1}) : B({6, lo, hi, 3});
        msg += B({kListOtherId, 0, 0, 0, row.seat});
        Server(185, msg);
        EXPECT_EQ(other->CartRideId, row.cartId);
        EXPECT_EQ(other->X, row.x);
        EXPECT_EQ(other->Y, row.y);
        const TMav_Cart* cart = Cart(row.cartId);
        ASSERT_NE(cart, nullptr);
        EXPECT_EQ(cart->Seats[static_cast<size_t>(row.seat)], kListOtherId);
    }

    // The own character in a cart state: seated, riding nothing yet, standing where it was.
    own->X = 1200;
    own->Y = 900;
    Server(185, B({1, 0x65, 0, 3, 1, kListOwnId, 0, 0, 0, 4}));
    EXPECT_EQ(Cart(101)->Seats[4], kListOwnId);
    EXPECT_EQ(own->X, 1200);
    EXPECT_EQ(own->Y, 900);
    // An entering cart makes it the rider, at the cart.
    Server(185, B({6, 0x95, 0x01, 3, kListOwnId, 0, 0, 0, 4}));
    const TMav_Cart* cart = Cart(405);
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(role_.RideId, 405);
    EXPECT_EQ(CartManager()->InteriorView, 0);
    EXPECT_EQ(CartManager()->SceneryMoving, 1);
    EXPECT_EQ(own->X, cart->X);
    EXPECT_EQ(own->Y, cart->Y);

    // Gone from cart 601: seat 20 free, no ride, the action state that kept it out of the
    // targets cleared.
    other->ActionState = 7;
    EXPECT_EQ(other->GetRequestTargetId(), -1);
    Server(185, B({5, 0x59, 0x02, kListOtherId, 0, 0, 0}));
    EXPECT_EQ(other->CartRideId, 0);
    EXPECT_EQ(Cart(601)->Seats[20], 0);
    EXPECT_EQ(other->ActionState, 0);
    EXPECT_EQ(other->GetRequestTargetId(), kListOtherId);
}

}  // namespace
}  // namespace qc::test
