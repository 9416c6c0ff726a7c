// The station's coach and ferry ticket office and timetable, and a ride to a map edge, as
// the running client reaches them: the client built through the real composition root,
// the windows opened by the map's NPC services, their buttons and drop-down lists pressed
// with the mouse through the menu handler one drawn frame at a time, and the carts fed by
// the server's cart messages and moved by the main loop's cart run.
#include <gtest/gtest.h>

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
#include "scene/scene_npc_services.h"
#include "support/archive_writer.h"
#include "support/cart_file_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "windows/game_routing_hooks.h"

namespace qc::test {
namespace {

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

}  // namespace
}  // namespace qc::test
