/*
 * Drives the cart and ferry windows from mouse clicks and server messages to the bytes queued for
 * sending, the notes logged and the questions asked. Two fixtures build a small world: the first
 * has a role, its bag and an avatar, the second adds a map and a cart manager with one coach
 * standing by that avatar. Tests pick rows in the real windows or click the cart, then compare the
 * captured queue and recorded texts with exact values. Windows and managers are reached through
 * scoped globals. Opening and closing goes through the menu handler's queues, so tests run
 * ProcessQueues between one window and the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>
#include <memory>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/transport/cart_routes.h"
#include "features/transport/mav_cartgoal.h"
#include "features/transport/mav_cartmanager.h"
#include "features/transport/mav_cartschedule.h"
#include "features/transport/mav_cartticket.h"
#include "features/sea/mav_boatmenutemp.h"
#include "net/qo_comm.h"
#include "scene/scene_npc_services.h"
#include "platform/surface.h"
#include "scene/cart_label_link.h"
#include "support/bytes.h"
#include "support/cart_file_writer.h"
#include "support/coded_font.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "ui/input_layers.h"
#include "ui/menu_handler.h"
#include "world/children.h"
#include "engine/picture/plain_pic.h"
#include "windows/qo_controlform.h"
#include "windows/qo_tagbuttons.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc {
namespace {

using test::B;

// Id of the player's own character. It reappears in the expected packets, for example as the bytes
// 7, 0, 0, 0 that head the team boarding list.
constexpr int32_t kOwn = 7;

// A ticket's variant: boarding stop, kind code and alighting stop.
int16_t Trip(int board, int kind, int alight) { return static_cast<int16_t>(board << 3 | kind << 8 | alight << 11); }

// World for the ticket, boarding and timetable windows. Members are destroyed in reverse order, so
// each scoped global ends before the object it points at; keep every such pair in this order when
// adding one.
struct CartWindowFixture : ::testing::Test {
    CartWindowFixture() {
        client.Context().messageLog.Set(&log);
        client.Context().questions.Set(&questions);
        // A fixed start tick keeps timing repeatable; the countdown test advances from it by hand.
        SetTickNow(100000);
        role.CharacterId = kOwn;
        // Enough for the dearest purchase tested, 28 * 300 = 8400, so a lack of money arises just
        // where a test lowers this value.
        role.Money = 1000000;
        // The avatar is added before its id is named as the own one, because Own() dereferences
        // the manager's own avatar without a null check.
        men->AddMan(kOwn);
        men->OwnAvatarId = kOwn;
        // Tickets and passes are bag-3 items (kind 20).
        for (uint16_t line = 1; line <= 6; ++line) items.Add(static_cast<uint16_t>(38000 + line), 20).Price = 100 * line;
        // The five passes have item ids of their own above the six line tickets 38001 to 38006, so
        // a ticket's line can be read from its id while a pass names no line.
        for (uint16_t pass = 38101; pass <= 38105; ++pass) items.Add(pass, 20);
    }
    // Runs while the handler and the globals are still alive, since members go after this body. A
    // test that stopped early at an ASSERT may have left a window open, and this keeps it from
    // reaching the next test.
    ~CartWindowFixture() override {
        if (CartTicketWindow()) CartTicketWindow()->Close();
        if (CartGoalWindow()) CartGoalWindow()->Close();
        handler.ProcessQueues();
    }
    std::vector<ByteString> Sent() const { return capture.Normal(); }
    // A click inside row `row` of a drop-down list.
    static void Pick(Tqo_GrBasic& pop, int32_t row) { pop.MouseDown(0, pop.Left + 30, pop.Top + 15 + 20 * row); }
    // Appends at the bag's current length, so the order of calls is the order of places. The byte
    // argument travels with the item and comes back in the boarding packet after the variant,
    // which lets a test tell two tickets of the same line apart.
    void Carry(uint16_t item, int16_t variant = 0, uint8_t byte = 0) {
        TRoleBag& bag = role.Bag(3);
        bag.Places[static_cast<size_t>(bag.Length)] = TRoleItem{static_cast<int16_t>(item), variant, byte, 1, 0, 0};
        ++bag.Length;
        ++bag.Count;
    }
    Tqo_Man& Own() { return *men->OwnAvatar(); }
    // The own avatar leads a team of `members` other characters.
    void Lead(int32_t members) {
        // MemberIds leaves the leader out, so Lead(4) makes a team of five: id 7 plus 100 to 103.
        // Each member is also added to the character manager, not just listed by id.
        auto group = std::make_shared<Tqo_Group>();
        group->LeaderId = kOwn;
        for (int32_t i = 0; i < members; ++i) {
            men->AddMan(100 + i);
            group->MemberIds.push_back(100 + i);
        }
        Own().Group = group;
        Own().IsGroupLeader = 1;
    }

    test::TestClient client;
    test::NoteRecorder log;
    test::QuestionRecorder questions;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    // Held by pointer so that the global on the next line can take its address through get(); the
    // object must outlive that global.
    std::unique_ptr<Tqo_ManManager> men = std::make_unique<Tqo_ManManager>();
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), men.get()};
    test::ItemTableScope items{29900};
};

TEST(CartRoutes, PositionsMatchTheStopNamesOfEveryLine) {
    // Every station a line stops at sits at a stop of that line bearing its name (the
    // spaced coach names and the short cave names aside).
    for (int32_t line = 1; line <= 6; ++line)
        for (int32_t station = 1; station <= 19; ++station) {
            // Position 0 means the line does not serve the station, so stops count from 1. A match
            // must also lie below the stop count: on a round trip whose first and last stops share
            // a name, the earlier one is meant.
            const int32_t p = carts::StationPosition(line, station);
            if (p == 0) continue;
            SCOPED_TRACE(::testing::Message() << "line " << line << " station " << station);
            ASSERT_LT(p, carts::StopCount(line));
            ByteString stop = carts::StopName(line, p), name = carts::StationName(station);
            // Stop names may be spaced out, as in "京 城 站", while station names are not. With the
            // blanks gone, comparing the first four bytes ignores the differing endings.
            std::erase(stop, ' ');
            EXPECT_EQ(stop.substr(0, 4), name.substr(0, 4));
        }
    EXPECT_EQ(carts::StationPosition(1, 10), 2);
    EXPECT_EQ(carts::StationPosition(3, 17), 0);
}

TEST_F(CartWindowFixture, TicketPurchasesSendLineStopsAndKind) {
    struct Case {
        int32_t station, lineRow, destinationRow, kindRow;
        size_t destinations;
        int64_t price;
        ByteString sent;
    };
    const Case cases[] = {
        {10, 0, 2, 0, 8, 3 * 100, B({0x99, 5, 1, 2, 5, 1})},
        {14, 1, 1, 0, 2, 2 * 600, B({0x99, 5, 6, 1, 3, 1})},
        {16, 0, 0, 0, 1, 1 * 500, B({0x99, 5, 5, 2, 3, 1})},
        // A group ticket over four stops costs 28 unit prices.
        {4, 2, 3, 1, 11, 28 * 300, B({0x99, 5, 3, 1, 5, 7})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        // The queue is compared as a whole, so the packet of the previous case has to go first.
        capture.comm.NormalQueue.clear();
        OpenCartTicketWindow(c.station);
        TMav_CartTicket& w = *CartTicketWindow();
        // The picks follow the window's own dependency: the line fills the destination list, and
        // the price needs line, destination and kind together.
        Pick(*w.LinePop, c.lineRow);
        EXPECT_EQ(w.Destinations.size(), c.destinations);
        Pick(*w.DestinationPop, c.destinationRow);
        Pick(*w.KindPop, c.kindRow);
        EXPECT_EQ(w.Price, c.price);
        w.Buy();
        // Buying closes the window at once, but the handler still has queued work, which the
        // ProcessQueues below finishes before the next case opens a new window.
        EXPECT_EQ(CartTicketWindow(), nullptr);
        EXPECT_EQ(Sent(), std::vector<ByteString>{c.sent});
        handler.ProcessQueues();
    }
    EXPECT_TRUE(log.notes.empty());
}

TEST_F(CartWindowFixture, TicketRefusalsAreNotes) {
    // Station 7 sells neither of the first two lines: the window stays.
    OpenCartTicketWindow(7);
    // This refusal comes from the pick itself, before any Buy, and therefore leaves the window
    // open for another choice. The refusals in the table below come from Buy and close it.
    for (int32_t row : {0, 1}) Pick(*CartTicketWindow()->LinePop, row);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"本站无售此路线的票", "本站无售此路线的票"}));
    ASSERT_NE(CartTicketWindow(), nullptr);
    CartTicketWindow()->Close();
    handler.ProcessQueues();

    struct Case {
        int32_t station;
        std::function<void(TMav_CartTicket&)> choose;
        const char* note;
    };
    // The choices are checked in the order line, destination, number of people, money. Each case
    // completes one step more than the one before, so a single note shows where Buy stopped. In
    // the money case destination row 0 is one stop away and costs 100, so 99 is short by one.
    const Case cases[] = {
        {10, [](TMav_CartTicket&) {}, "请选择路线"},
        {10, [](TMav_CartTicket& w) { Pick(*w.LinePop, 0); }, "请选择讫站"},
        {10, [](TMav_CartTicket& w) { Pick(*w.LinePop, 0), Pick(*w.DestinationPop, 0); }, "请选择人数"},
        {10,
         [this](TMav_CartTicket& w) {
             role.Money = 99;
             Pick(*w.LinePop, 0), Pick(*w.DestinationPop, 0), Pick(*w.KindPop, 0);
         },
         "钱不够"},
        // A line that does not stop at the station lists nothing to buy.
        {17, [](TMav_CartTicket& w) { Pick(*w.LinePop, 2), Pick(*w.DestinationPop, 0), Pick(*w.KindPop, 0); },
         "请选择讫站"},
    };
    // Each case must log exactly one note and close the window. The sent queue is checked once
    // after the loop, as no case may add to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        log.notes.clear();
        OpenCartTicketWindow(c.station);
        c.choose(*CartTicketWindow());
        CartTicketWindow()->Buy();
        EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
        EXPECT_EQ(CartTicketWindow(), nullptr);
        handler.ProcessQueues();
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CartWindowFixture, BoardingPicksTheCheapestFittingTicketOrAPass) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        ByteString sent;  // empty: the note instead
    };
    // A lone rider sends 0x99, 1, cart id, station, item, variant, byte. Of the two singles the
    // one from 1 to 5 spans four stops against seven for 2 to 9, so variant 0x2908 with byte 3
    // goes out. In the pass case the ticket ends at stop 4, short of 5, so pass 38105 (0x94D9) is
    // sent and the chosen stop 5 is added, which a pass does not hold itself. The team sends 3
    // instead of 1 and appends five four-byte ids, leader first.
    const Case cases[] = {
        {"two singles", [this] { Carry(38001, Trip(2, 1, 9), 4), Carry(38001, Trip(1, 1, 5), 3); },
         B({0x99, 1, 105, 0, 10, 0x71, 0x94, 0x08, 0x29, 3})},
        {"passes", [this] { Carry(38001, Trip(1, 1, 4)), Carry(38103), Carry(38105, 0, 2); },
         B({0x99, 1, 105, 0, 10, 0xD9, 0x94, 0, 0, 2, 5})},
        {"group tickets alone", [this] { Carry(38001, Trip(1, 7, 9)); }, ""},
        // A leader of four boards the team with the group ticket (a single does not fit).
        {"a team of five", [this] { Lead(4), Carry(38001, Trip(1, 1, 9)), Carry(38001, Trip(2, 7, 6), 1); },
         B({0x99, 3, 105, 0, 10, 0x71, 0x94, 0x10, 0x37, 1, 7, 0, 0, 0, 100, 0, 0, 0, 101, 0, 0, 0, 102, 0, 0, 0, 103,
            0, 0, 0})},
        // A member who does not lead boards alone, with any kind of fitting ticket.
        {"a member, not the leader",
         [this] {
             auto group = std::make_shared<Tqo_Group>();
             group->LeaderId = 100;
             men->AddMan(100);
             group->MemberIds = {kOwn};
             Own().Group = group;
             // Cleared here because an earlier case made the own avatar a leader and the loop
             // resets just the group. Under leader 100 the rider counts as one person, yet the
             // group ticket 0x4F08 is accepted.
             Own().IsGroupLeader = 0;
             Carry(38001, Trip(1, 7, 9));
         },
         B({0x99, 1, 105, 0, 10, 0x71, 0x94, 0x08, 0x4F, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bag, group, notes and queue are emptied before setUp fills them again; a ticket left
        // from an earlier case could win the choice.
        role.Bag(3) = TRoleBag{};
        Own().Group.reset();
        log.notes.clear();
        capture.comm.NormalQueue.clear();
        c.setUp();
        OpenCartGoalWindow(105, 1, 10);
        TMav_CartGoal& w = *CartGoalWindow();
        // The list starts after the boarding stop: stops 3 to 10 give eight names, and row 2 is
        // therefore 3 + 2 = 5.
        EXPECT_EQ(w.DestinationNames.size(), 8u);
        EXPECT_EQ(w.DestinationNames.front(), "衡 山 站");
        Pick(*w.DestinationPop, 2);  // stop 5
        w.Confirm();
        EXPECT_EQ(CartGoalWindow(), nullptr);
        // An empty packet stands for a refusal: nothing is queued and one note says no ticket
        // fits. The window closes either way.
        if (c.sent.empty()) {
            EXPECT_TRUE(Sent().empty());
            EXPECT_EQ(log.notes, std::vector<ByteString>{"身上无符合的票"});
        } else {
            EXPECT_EQ(Sent(), std::vector<ByteString>{c.sent});
        }
        handler.ProcessQueues();
    }
}

struct CartRideFixture : CartWindowFixture {
    CartRideFixture() {
        // SetUpCart returns the manager's slot, not the cart id. Click and GetCart take this slot,
        // while packets and RideId carry the id.
        slot = manager.SetUpCart(105);
        cart().Line = 1;
        cart().StationId = 10;
        cart().X = 300;
        cart().Y = 300;
        Own().X = 320;
        Own().Y = 310;
    }
    // Looks the cart up on each call instead of keeping a pointer, so it follows whatever the
    // manager holds in that slot.
    TMav_Cart& cart() { return *manager.GetCart(slot); }
    // The own character rides the moving cart with `passenger` in seat 3, and its click
    // starts the interior view.
    void RideWith(int32_t passenger) {
        // Seats, ride id and moving state must be in place before the click, as the click decides
        // from them whether the rider gets the interior view. A passenger of 0 leaves seat 3
        // empty.
        cart().Seats[1] = kOwn;
        cart().Seats[3] = passenger;
        role.RideId = 105;
        cart().Moving = 1;
        cart().AtStation = 0;
        manager.Click(slot);
    }
    std::unique_ptr<Tqo_MapCtrl> map = std::make_unique<Tqo_MapCtrl>();
    ScopedGlobal<Tqo_MapCtrl*> mapGlobal{MapCtrl(), map.get()};
    TMav_CartManager manager{ByteString(), ByteString(), ByteString()};
    ScopedGlobal<TMav_CartManager*> managerGlobal{CartManager(), &manager};
    int32_t slot = -1;
};

TEST_F(CartRideFixture, ClickRulesEndInOneNoteEachAndSendNothing) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* note;  // "" none
    };
    const Case cases[] = {
        {"between stations", [this] { cart().AtStation = 0; }, "还未靠站请稍候"},
        {"moving, not riding", [this] { cart().Moving = 1; }, "龙马公车，绝对安全"},
        {"too far", [this] { Own().X = 1000; }, "距离太远无法上车"},
        {"riding another, moving", [this] { role.RideId = 106, cart().Moving = 1; }, ""},
        {"end of the run", [this] { cart().InService = 0; }, "此班车已到终点站，请搭下一班"},
        {"boat at the end", [this] { cart().InService = 0, cart().Line = 5; }, "此艘船已到终点站，请搭下一班"},
        {"riding another, standing", [this] { role.RideId = 106; }, ""},
        {"horse", [this] { Own().Horse = std::make_unique<Tqo_Horse>(&Own()); }, "带马不能上马车"},
        {"full", [this] { cart().Seats.fill(9); }, "座位已满"},
        {"team too large", [this] { Lead(3), cart().Seats.fill(9), cart().Seats[1] = cart().Seats[2] = cart().Seats[3] = 0; },
         "座位已满"},
        {"pending", [this] { manager.BoardingPending = 1, Carry(38001); }, ""},
        {"no ticket", [] {}, "身上无此路线的车票"},
        {"another line's ticket", [this] { Carry(38002); }, "身上无此路线的车票"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        role.Bag(3) = TRoleBag{};
        role.RideId = 0;
        manager.BoardingPending = 0;
        Own().Group.reset();
        Own().Horse.reset();
        Own().X = 320;
        // A default cart stands at a station, in service and not moving, with free seats, which is
        // why a case can set a single field and reach its own rule.
        cart() = TMav_Cart{};
        cart().Id = 105, cart().Line = 1, cart().StationId = 10, cart().X = 300, cart().Y = 300;
        log.notes.clear();
        c.setUp();
        manager.Click(slot);
        // An empty note text means the log must stay empty, which is stricter than not comparing
        // it.
        EXPECT_EQ(log.notes, *c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
        EXPECT_EQ(CartGoalWindow(), nullptr);
        EXPECT_TRUE(questions.texts.empty());
    }
    EXPECT_TRUE(Sent().empty());
    // A ticket of the line or a pass opens the destination window.
    for (uint16_t ticket : {38001, 38105}) {
        // The last case changed nothing but the bag, so cart and avatar are still ready for
        // boarding and the ticket is the one thing that differs.
        role.Bag(3) = TRoleBag{};
        Carry(ticket);
        manager.Click(slot);
        ASSERT_NE(CartGoalWindow(), nullptr) << ticket;
        CartGoalWindow()->Close();
        handler.ProcessQueues();
    }
}

// In the interior view people are drawn at seat places instead of map positions: seat 3 is at
// (610, 354) and the own seat 1 at X 491.
TEST_F(CartRideFixture, RidersSeeTheInteriorAndGetOffAfterTheQuestion) {
    men->AddMan(50);
    RideWith(50);
    EXPECT_EQ(manager.InteriorView, 1);
    EXPECT_TRUE(client.Context().Carts().RideViewActive());
    EXPECT_EQ(men->Find(50)->X, 610);
    EXPECT_EQ(men->Find(50)->Y, 354);
    EXPECT_EQ(Own().X, 491);
    handler.ProcessQueues();
    EXPECT_TRUE(log.notes.empty());

    // At the next station a click asks before getting off; OK sends the leave request.
    cart().Moving = 0;
    cart().AtStation = 1;
    cart().StationId = 2;
    // The same click that opened the view while moving now asks a question, because the cart
    // stands at a station.
    manager.Click(slot);
    ASSERT_EQ(questions.texts, std::vector<ByteString>{"确定要在此站下车？"});
    // The recorded answer can be called more than once, so refusing is tried first and must send
    // nothing before accepting sends the request.
    questions.answers[0](false, 0);
    EXPECT_TRUE(Sent().empty());
    questions.answers[0](true, 0);
    // The leave request names cart 105 and station 2, the station the cart has reached, not the
    // one where the ride began.
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({0x99, 2, 105, 0, 2, 1})});
    EXPECT_EQ(manager.InteriorView, 0);
    // Leaving puts the avatar back on the map at the cart's X of 300, not at the 320 it had before
    // boarding.
    EXPECT_EQ(Own().X, 300);
}

// The ride view's frame holds the passengers of the own cart and the child with one of
// them (seated beside it), and no one else: the map's other characters stay outside the
// cart.
TEST_F(CartRideFixture, TheRideViewDrawsThePassengersAndTheChildWithThem) {
    // Ties the child world to this scope, so it is freed even when an ASSERT returns early, and
    // before the fixture's members go.
    struct ChildWorld {
        ChildWorld() { CreateChildWorld(); }
        ~ChildWorld() { FreeChildWorld(); }
    } children;
    men->AddMan(50);
    // Stands close to the cart on purpose: its absence from the frame must come from the ride
    // view's choice of people, not from being out of sight.
    men->GetMan(men->AddMan(77))->PlaceAt(320, 300, 4);  // on the map, not aboard
    // Passenger 50's child with it (state 0), from the server's child list.
    using test::B, test::I32, test::U16;
    // A child's id is its parent's id plus 30000000, here 30000050. The name takes a length byte
    // and a fixed 16 bytes: 3 letters and 13 zeros.
    const ByteString entry = I32(50 + 30000000) + B({1, 2}) + U16(0) + U16(0) + U16(0) + B(3) + "Kid" +
                             ByteString(13, '\0') + B(0) + U16(0) + B(0) + U16(600) + U16(360) + U16(0);
    client.Context().Messages().Dispatch(client.Context(), 191, B(82) + U16(0) + entry);
    // The link between passenger and child has to exist before the boarding message below, since
    // boarding is what hands the cart on to the child.
    ASSERT_EQ(men->Find(50)->HasChildCompanion, 1);
    // 185/4: passenger 50 boards coach 105 on seat 3; the child with it takes the coach as
    // its ride.
    client.Context().Messages().Dispatch(client.Context(), 185, B(4) + U16(105) + B(0) + I32(50) + B(3));
    EXPECT_EQ(men->Find(50)->CartRideId, 105);
    EXPECT_EQ(ChildManager()->Find(50 + 30000000)->RidingCart, 105);
    RideWith(50);
    ASSERT_TRUE(client.Context().Carts().RideViewActive());
    // The child took a place beside its parent's seat 3 (610, 354), riding this cart.
    const TMav_ChildMan* child = ChildManager()->Find(50 + 30000000);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->RidingCart, cart().Id);
    // The child's place is checked within 60 pixels of the parent's seat, as the rule is that it
    // sits beside the parent, not on an exact spot.
    EXPECT_LE(std::abs(child->GetX() - 610), 60);
    EXPECT_LE(std::abs(child->GetY() - 354), 60);
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    map->DrawMapObjects(frame);
    std::vector<std::pair<DrawObjectKind, int32_t>> listed;
    // Just the first DrawCount entries belong to this frame. Scenery elements are skipped, leaving
    // characters and children as pairs of kind and id.
    for (int32_t i = 0; i < map->DrawCount; ++i) {
        const DrawEntry& e = map->DrawEntries[size_t(i)];
        if (e.Kind != DrawObjectKind::Element) listed.emplace_back(e.Kind, e.Id);
    }
    // Sorting takes the drawing order out of the comparison, so the test fixes who is drawn and
    // not who is in front.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::pair<DrawObjectKind, int32_t>>{
                          {DrawObjectKind::Man, kOwn}, {DrawObjectKind::Man, 50}, {DrawObjectKind::Child, 50 + 30000000}}));
}

// The limits fit an 800 by 600 view: 3000 - 800 = 2200 and 2000 - 600 = 1400. On the deck the map
// is 1555 by 1023, so MaxLeft becomes 1555 - 800 = 755. Going back must restore the size and both
// limits.
TEST_F(CartRideFixture, BoatDeckViewChangesAndRestoresTheMapSize) {
    MapCtrl()->SetMapSize(3000, 2000);
    MapCtrl()->MaxLeft = 2200;
    MapCtrl()->MaxTop = 1400;
    // Restoring without a saved size has to leave the map as it is, or leaving a boat never
    // entered would wipe the size.
    manager.SetBoatView(2);  // nothing saved yet
    EXPECT_EQ(MapCtrl()->MapWidth, 3000);
    cart().Line = 5;
    cart().Id = 501;
    role.RideId = 501;
    cart().Moving = 1;
    cart().AtStation = 0;
    manager.Click(slot);
    EXPECT_EQ(MapCtrl()->MapWidth, 1555);
    EXPECT_EQ(MapCtrl()->MapHeight, 1023);
    EXPECT_EQ(MapCtrl()->MaxLeft, 755);
    manager.SetBoatView(2);
    EXPECT_EQ(MapCtrl()->MapWidth, 3000);
    EXPECT_EQ(MapCtrl()->MaxTop, 1400);
}

// The four lines are run, next stop, people and departure. One occupied seat gives one person, and
// a station not on the route counts as position 0, so the next stop is 1. Out of service, the
// departure line stays empty.
TEST_F(CartRideFixture, LabelNamesTheNextStopAndTheCountdown) {
    cart().RunNo = 5;
    cart().Countdown = 30;
    cart().Seats[2] = 9;
    cart().StationId = 99;  // not on the line: the next stop is stop 1
    auto lines = manager.LabelLines(cart());
    EXPECT_EQ(lines[0], "京华上行线  第 5 班");
    EXPECT_EQ(lines[1], "下一站：京 城 站");
    EXPECT_EQ(lines[2], "车内人数： 1 人");
    EXPECT_EQ(lines[3], "约 30 秒过后出发");
    cart().InService = 0;
    EXPECT_TRUE(manager.LabelLines(cart())[3].empty());
}

// The countdown of a standing cart runs with its drawing, so only while the cart is near
// the camera; far away it keeps its value.
TEST_F(CartRideFixture, TheDepartureCountdownRunsOnlyNearTheCamera) {
    cart().Moving = 0;
    cart().AtStation = 1;
    cart().InService = 1;
    cart().Countdown = 30;
    // Starts the second at the current tick, so the steps below measure from here.
    cart().CountdownTick = TickNow();
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    struct Step {
        const char* what;
        uint32_t ms;
        int32_t cameraLeft;
        int32_t countdown;
    };
    // Ticks add up over the steps. After 1001 ms the count falls to 29, and at 1501 ms the next
    // second is not yet over. Five seconds far away change nothing, and on return the count drops
    // by one to 28, not by five: time spent out of view is not caught up.
    const Step steps[] = {
        {"a second and a little later", 1001, 0, 29}, {"half a second more", 500, 0, 29},
        {"far from the camera", 5000, 3000, 29},      {"near again", 1, 0, 28},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        SetTickNow(TickNow() + s.ms);
        map->CameraLeft = s.cameraLeft;
        map->CameraTop = 0;
        // Drawing the map is what moves the countdown; there is no separate timer call in this
        // test.
        map->DrawMapObjects(frame);
        EXPECT_EQ(cart().Countdown, s.countdown);
    }
}

// The next stop follows the cart's station on its route; at the line's last stop the
// line is left empty.
TEST_F(CartRideFixture, LabelNextStopFollowsTheRouteAndEndsAtTheLastStop) {
    // Builds a route of ten stations, 31 to 40, whose numbers are outside the 1 to 19 of the
    // station table, so the next stop must come from the route data handed to this manager.
    test::CartRouteSpec line1;
    for (uint16_t k = 1; k <= 10; ++k) line1.stops.push_back({static_cast<uint16_t>(30 + k), 10 * k, 10 * k + 5});
    TMav_CartManager routed(ByteString(), test::BuildCartRoutes({line1}), ByteString());
    const int32_t at = routed.SetUpCart(106);
    TMav_Cart& c = *routed.GetCart(at);
    c.Line = 1;
    struct Case {
        int32_t station;
        ByteString next;
    };
    // Station 33 is the third stop, so stop 4 is named; station 40 is the tenth and last, and
    // nothing follows it.
    for (const Case& k : {Case{33, ByteString("下一站：") + carts::StopName(1, 4)}, Case{40, ByteString()}}) {
        SCOPED_TRACE(k.station);
        c.StationId = static_cast<uint8_t>(k.station);
        EXPECT_EQ(routed.LabelLines(c)[1], k.next);
    }
}

// The stage controller's leave button asks only at a station; a boat control bar still up
// while the cart moves goes when the rider leaves.
TEST_F(CartRideFixture, TheLeaveButtonAsksOnlyAtAStation) {
    RideWith(0);
    ASSERT_EQ(manager.InteriorView, 1);
    // Windows created by the click reach the handler's list through its queues, so the search
    // below needs this call first.
    handler.ProcessQueues();
    // The button is found by type and caption, as the manager gives no direct access to it here.
    // The cast yields null for other windows, which the condition skips.
    TMav_CartButton* leave = nullptr;
    for (int32_t i = 0; i < handler.Windows.Count(); ++i)
        if (auto* b = dynamic_cast<TMav_CartButton*>(handler.Windows.Items(i)); b && b->Caption == ByteString("下车"))
            leave = b;
    ASSERT_NE(leave, nullptr);
    EXPECT_TRUE(leave->Visible);
    ASSERT_TRUE(leave->OnClick);
    // The same button gives a note while the cart moves and a question once it stands; the state
    // is read at the click, not when the button was made.
    leave->OnClick();  // between stations
    EXPECT_EQ(log.notes, std::vector<ByteString>{"还未靠站请稍候"});
    EXPECT_TRUE(questions.texts.empty());
    cart().Moving = 0;
    cart().AtStation = 1;
    leave->OnClick();
    ASSERT_EQ(questions.texts, std::vector<ByteString>{"确定要在此站下车？"});
    questions.answers[0](true, 0);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(manager.InteriorView, 0);
    handler.ProcessQueues();
    // Leaving hides the button once the queues have run. It is not destroyed, so the pointer found
    // earlier may still be read.
    EXPECT_FALSE(leave->Visible);
}

// A boat that sets off while the leave question is open: OK still sends the request, and
// the boat control bar goes.
TEST_F(CartRideFixture, LeavingABoatThatSetOffClosesItsControlBar) {
    cart().Line = 5;
    cart().Id = 501;
    cart().StationId = 14;
    cart().Seats[1] = kOwn;
    role.RideId = 501;
    cart().AtStation = 1;
    // Opened by name through the window service, so it is up before the question and the test can
    // see it go.
    NpcWindows().Open("sea", "TMav_BoatMenuTemp", {"Open", {}, {}, {}});
    handler.ProcessQueues();
    ASSERT_TRUE(NpcWindows().Exists("TMav_BoatMenuTemp"));
    // The boat still stands at the station here, so the question appears, in its boat wording.
    manager.Click(slot);
    ASSERT_EQ(questions.texts, std::vector<ByteString>{"确定要在此站下船？"});
    // The boat sets off between question and answer. The answer does not test the station again:
    // the request goes out with id 501, sent as 0xF5, 1, and station 14.
    cart().Moving = 1;
    cart().AtStation = 0;
    questions.answers[0](true, 0);
    handler.ProcessQueues();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({0x99, 2, 0xF5, 1, 14, 1})});
    EXPECT_FALSE(NpcWindows().Exists("TMav_BoatMenuTemp"));
}

// A boat ride as the server tells it (185): boarding the boat of line 5 puts the passenger
// bar in place of the control bar, with the focus; landing at a station (185/2 with the own
// character among those getting off) closes it and brings the control bar back.
TEST_F(CartRideFixture, ABoatRideShowsThePassengerBarInPlaceOfTheControlBarUntilTheLanding) {
    using test::I32, test::U16;
    // A local form that the handler knows by pointer, so it is taken out again at the end, before
    // it goes out of scope while the handler lives on.
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barGlobal{ControlForm(), &bar};
    handler.AddForm(&bar);
    handler.SetFormVisible(&bar, true);
    carts::StationRecord landing{};
    // Station 14 must be known to the manager, since the landing message below names it.
    landing.id = 14;
    manager.Stations.push_back(landing);
    // Runs the queues after each message, because the bars open, close and change visibility
    // through them.
    const auto server = [this](const ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), 185, payload);
        handler.ProcessQueues();
    };
    server(B(1) + U16(501) + B({0, 0}));  // boat 501 (line 5), no passengers
    server(B(4) + U16(105) + B(0) + I32(kOwn) + B(2));  // a coach ride opens no bar
    EXPECT_EQ(BoatMenuTemp(), nullptr);
    // Clears the coach ride so that boarding the boat starts from no ride at all.
    role.RideId = 0;
    server(B(4) + U16(501) + B(0) + I32(kOwn) + B(1));
    ASSERT_NE(BoatMenuTemp(), nullptr);
    EXPECT_TRUE(BoatMenuTemp()->Visible);
    EXPECT_EQ(handler.Focused, BoatMenuTemp());
    EXPECT_FALSE(bar.Visible);
    // The landing carries the boat, station 14 and the own id, so this rider is the one getting
    // off, and the two bars change places again.
    server(B(2) + U16(501) + B(14) + I32(kOwn) + B(1));
    EXPECT_EQ(BoatMenuTemp(), nullptr);
    EXPECT_TRUE(bar.Visible);
    handler.RemoveForm(&bar);
}

TEST_F(CartRideFixture, TheSceneOverlayLabelsOnlyTheCartUnderTheMouse) {
    // The conversion tables, the font and the renderer have to be ready before any label is drawn,
    // since the test looks for real glyphs on the surface.
    InitGbBig5Tables();
    test::LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    platform::Surface screen(800, 600);
    ScopedGlobal<platform::Surface*> screenGlobal{UiSurface(), &screen};
    cart().RunNo = 5;
    cart().StationId = 99;
    // The cart stands at (300, 300), the camera at (100, 50): its label starts at (150, 130).
    struct Case {
        const char* name;
        int32_t mouseX, mouseY;
        bool shown;
    };
    // On screen the cart is at (300 - 100, 300 - 50) = (200, 250). A mouse 10 to the right and 30
    // above is on it; 60 to the right, or 110 above, is off it.
    for (const Case& c : {Case{"on the cart", 210, 220, true}, Case{"beside it", 260, 220, false},
                          Case{"above it", 200, 140, false}}) {
        SCOPED_TRACE(c.name);
        // Wiped for each case, or the label drawn in the first would still be found in the next
        // two.
        screen.Fill(0);
        CartLabelSlot().Get().DrawHoveredLabel(c.mouseX, c.mouseY, 100, 50);
        EXPECT_EQ(test::TextShownAt(screen, 150, 130, "京华上行线  第 5 班", 0xFFE0), c.shown);
        EXPECT_EQ(test::TextShownAt(screen, 150, 150, "下一站：京 城 站", 0xFFE0), c.shown);
    }
}

// An entry is one departure of one line, and eight quarters make a double hour. Entry 0 leaves at
// 丑时 0 and reaches stop 10 at 卯时 1, 17 quarters later; entry 8 leaves eight double hours after it,
// at 酉时, and so arrives at 亥时 1. Entry 18 depends on the present hour: in hour 5 the run from 辰时 2
// to 巳时 7 is still under way and is shown, while hour 0 shows the one from 丑时.
TEST_F(CartWindowFixture, TimetableRowsByLineAndHour) {
    struct Case {
        int32_t station, hour, entry;  // entry -1: what the opening shows
        std::vector<std::pair<ByteString, ByteString>> rows;  // (stop, time) of the rows checked, by index
        std::vector<size_t> at;
        uint8_t red;
    };
    const Case cases[] = {
        {10, 0, 0, {{"1.京 城 站", "约 丑时 0 刻"}, {"2.扬 州 站", "约 丑时 1 刻"}, {"10.京 城 站", "约 卯时 1 刻"}}, {0, 1, 9}, 2},
        {10, 0, 8, {{"10.京 城 站", "约 亥时 1 刻"}}, {9}, 2},
        {10, 0, 9, {{"5.西 夏 站", "约 寅时 1 刻"}}, {4}, 9},
        {3, 5, 18, {{"1.西夏站", "约 辰时 2 刻"}, {"5.扬州站", "约 辰时 7 刻"}, {"6.扬州山洞站", "约 巳时 0 刻"},
                    {"12.西夏站", "约 巳时 7 刻"}}, {0, 4, 5, 11}, 9},
        {3, 0, 18, {{"1.西夏站", "约 丑时 2 刻"}}, {0}, 9},
        {3, 11, 18, {{"1.西夏站", "约 戌时 2 刻"}}, {0}, 9},
        {14, 10, -1, {{"1.扬州港", "约 戌时0刻"}, {"2.艋舯港", "约 戌时3刻"}, {"", ""}}, {0, 1, 2}, 1},
        {14, 1, 1, {{"1.扬州港", "约 丑时0,4刻"}, {"2.赤嵌港", "约 丑时3,7刻"}}, {0, 1}, 1},
        {16, 11, -1, {{"1.扬州港", "约 丑时0,4刻"}, {"2.艋舯港", "约 丑时3,6刻"}}, {0, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.station << " in " << c.hour << " entry " << c.entry);
        // Built by hand instead of through the usual opening call, because the hour must be set
        // before Open works out which run to show.
        auto* w = new TMav_CartSchedule();
        CartScheduleWindow() = w;
        w->BindGlobal(CartScheduleWindow());
        handler.AddForm(w);
        w->HourOverride = c.hour;
        w->Open(c.station);
        // With -1 nothing is chosen, and the rows show what Open picked by itself for the station.
        if (c.entry >= 0) w->Choose(c.entry);
        for (size_t i = 0; i < c.at.size(); ++i) {
            ASSERT_LT(c.at[i], w->StopRows.size());
            EXPECT_EQ(w->StopRows[c.at[i]], c.rows[i].first);
            EXPECT_EQ(w->TimeRows[c.at[i]], c.rows[i].second);
        }
        EXPECT_EQ(w->Highlight, c.red);
        w->Close();
        handler.ProcessQueues();
    }
}

// The popup pages its 20 entries by ten. The second press of the down button has no third page to
// go to, so Page stays 1.
TEST_F(CartWindowFixture, TimetablePopupPagesAndScrolling) {
    OpenCartScheduleWindow(10);
    TMav_CartSchedule& w = *CartScheduleWindow();
    TMav_CartSchedulePop& pop = *w.LinePop;
    ASSERT_EQ(pop.Choices.size(), 20u);
    EXPECT_EQ(pop.Choices[0], "京华上行线(丑)");
    EXPECT_EQ(pop.Choices[17], "京衡下行线(酉)");
    pop.DownButton->OnClick();
    pop.DownButton->OnClick();
    EXPECT_EQ(pop.Page, 1);
    // RowAt returns the row within the page, so row 8 on page 1 is entry 10 + 8 = 18. Rows are 18
    // pixels high and start 15 below the top.
    EXPECT_EQ(pop.RowAt(pop.Left + 20, pop.Top + 15 + 18 * 8), 8);  // entry 18: "西高上行线"
    pop.MouseDown(0, pop.Left + 20, pop.Top + 15 + 18 * 8);
    EXPECT_EQ(w.Shown, 4);
    ASSERT_EQ(w.RowCount, 12);
    // Twelve rows scroll no further than top row 5, so the presses beyond the fifth change
    // nothing, and the thumb rests at the end of its track.
    for (int i = 0; i < 9; ++i) w.DownButton->OnClick();
    EXPECT_EQ(w.TopRow, 5);
    EXPECT_EQ(w.Thumb->Top, 300);
    // The window and its popup are finished with before the next one opens; w and pop are not used
    // after this point.
    w.Close();
    handler.ProcessQueues();
    // At a port the second page has no entries: a click there chooses nothing.
    OpenCartScheduleWindow(15);
    TMav_CartSchedulePop& ferry = *CartScheduleWindow()->LinePop;
    EXPECT_EQ(ferry.RowAt(ferry.Left + 20, ferry.Top + 15 + 18 * 2), -1);
    CartScheduleWindow()->Close();
}

}  // namespace
}  // namespace qc
