// The ship control bar's notices through the whole client: the part layout, crew joining
// and leaving, post assignments, reloads, supplies, the boarding fight and the voyage's
// departure.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/byte_io.h"
#include "core/stage_session.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/sea/mav_allotwork.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sea/mav_invitman.h"
#include "features/sea/mav_seasupply.h"
#include "features/sea/mav_workerpop.h"
#include "handlers/news_more_fixture.h"
#include "engine/picture/plain_pic.h"
#include "platform/surface.h"
#include "scene/scene_npc_services.h"
#include "scene/vy_scene.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/scene_writers.h"
#include "support/temp_dir.h"
#include "support/coded_font.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_element.h"
#include "ui/menu_handler.h"
#include "windows/command_gates.h"
#include "windows/world_map_ride.h"

namespace qc::test {
namespace {

constexpr int32_t kAnn = 61, kBo = 62;

class SeaCrewPostsTest : public NewsMoreTest {
protected:
    SeaCrewPostsTest() {
        Player(kNewsOwnId, "Cap");
        Player(kAnn, "Ann");
        Player(kBo, "Bo");
        TMav_BoatManager& m = EnsureBoatManager();
        m.OwnAboardShipId = 0;
        m.ClearOtherShips();
        m.AtSea = false;
        m.OnDeck = false;
        scene.SceneMode = 0;
    }
    ~SeaCrewPostsTest() override {
        CloseInvitManGetOnShip();
        CloseAllotWork();
        CloseSeaSupply();
        CloseCtrlBoat();
        if (BoatManager()) {
            BoatManager()->OwnAboardShipId = 0;
            BoatManager()->ClearOtherShips();
            BoatManager()->OwnShipId = 0;
            BoatManager()->AtSea = false;
        }
    }
    // 186/30 for a ship of the captain's with the part layout behind its header.
    TMav_CtrlBoat& SetSail(int32_t captain, uint8_t kind, const ByteString& layout = {}) {
        Send(186, B(30) + I32(captain) + B(kind) + B(3) + "Sea" + layout);
        EXPECT_NE(CtrlBoat(), nullptr);
        return *CtrlBoat();
    }
    // Two masts, guns 21 and 20 (numbered by ascending id: 20 is gun 1) and a repair room.
    static ByteString FullLayout() { return B({4, 10, 30, 5, 11, 30, 7, 21, 20, 8, 20, 20, 9, 50, 10}); }
};

TEST_F(SeaCrewPostsTest, AssignedPostsBecomeTablesAndFlags) {
    TMav_CtrlBoat& c = SetSail(kNewsOwnId, 3, FullLayout());
    Send(186, B(31) + I32(kAnn) + I32(kBo));
    EXPECT_EQ(c.Crew[1].Name, "Cap");
    EXPECT_EQ(c.Crew[2].Name, "Ann");
    EXPECT_EQ(c.GunParts, (std::vector<int32_t>{20, 21}));
    EXPECT_EQ(c.MaxDurabilityShown, 110);
    // The captain at mast 2 and gun 1, Bo at gun 2; Ann stays on standby.
    Send(186, B({20, 1}) + I32(kNewsOwnId) + B(2) + I32(kNewsOwnId) + B(10) + I32(kBo) + B(11));
    EXPECT_TRUE(c.AtMast && c.AtGun && !c.InRepair);
    EXPECT_EQ(c.OwnMast, 2);
    EXPECT_EQ(c.Crew[1].Post, 2);
    EXPECT_EQ(c.MastPosts[2].Id, kNewsOwnId);
    EXPECT_EQ(c.GunPosts[1].Id, kNewsOwnId);
    EXPECT_EQ(c.GunPosts[2].Id, kBo);
    EXPECT_EQ(c.GunClass, 3);  // gun 1 is part 20
    // The standby list: the captain, then every slot with post 0 in slot order (empty ones too).
    EXPECT_EQ(c.Standby[1].Id, kNewsOwnId);
    EXPECT_EQ(c.Standby[2].Id, kAnn);
    EXPECT_EQ(c.Standby[3].Id, 0);
    // A failed assignment notes it and keeps every post.
    Send(186, B({20, 2}));
    EXPECT_EQ(log.notes.back(), "分配工作失败");
    EXPECT_EQ(c.Crew[2].Post, 0);
    EXPECT_EQ(c.GunPosts[2].Id, kBo);
}

TEST_F(SeaCrewPostsTest, CrewJoinOnlyAshoreAndLeaveWithANote) {
    TMav_CtrlBoat& c = SetSail(kNewsOwnId, 3);
    Tqo_Man& ann = Man(kAnn);
    Send(186, B(18) + I32(kAnn));
    EXPECT_EQ(c.Crew[2].Id, kAnn);
    EXPECT_EQ(ann.ShipId, kNewsOwnId);
    EXPECT_EQ(log.notes.back(), "Ann已经登上船");
    BoatManager()->AtSea = true;
    Send(186, B(18) + I32(kBo));
    EXPECT_EQ(c.Crew[3].Id, 0);
    Send(186, B(19) + I32(kAnn));
    EXPECT_EQ(c.Crew[2].Id, 0);
    EXPECT_EQ(ann.ShipId, 0);
    EXPECT_EQ(log.notes.back(), "Ann已经离开船");
}

TEST_F(SeaCrewPostsTest, ReloadBarRunsOnlyForTheOwnGun) {
    TMav_CtrlBoat& c = SetSail(kNewsOwnId, 3, FullLayout());
    Send(186, B({20, 1}) + I32(kNewsOwnId) + B(10));
    const struct {
        int given, seconds;
    } cases[] = {{1, 1}, {5, 5}, {6, 3}, {0, 5}, {9, 5}};
    for (const auto& k : cases) {
        c.ReloadBar.reset();
        Send(186, B({50, 1, uint8_t(k.given)}));
        ASSERT_NE(c.ReloadBar, nullptr) << k.given;
        EXPECT_EQ(c.ReloadBar->Duration, k.seconds) << k.given;
        EXPECT_EQ(c.Charging, 1);
    }
    c.ReloadBar.reset();
    Send(186, B({50, 2, 3}));
    EXPECT_EQ(c.ReloadBar, nullptr);
}

TEST_F(SeaCrewPostsTest, BoardingFightPicksTheMapByBothKinds) {
    SetSail(kNewsOwnId, 3);
    BoatManager()->PlaceShip(kAnn, 1, "Foe", 2000, 2000, 100, 100);
    capture.Clear();
    Send(186, B(80) + I32(kNewsOwnId) + I32(kAnn));
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], B({156, 40, 2}));
    const ByteString head = B(48) + I32(kAnn) + B({1, 1, 1, 8, 0, 1}) + I32(990100);
    ASSERT_GE(sent[1].size(), head.size() + 4);
    EXPECT_EQ(sent[1].substr(0, head.size()), head);
    const ByteString seedBytes = sent[1].substr(head.size(), 4);
    ByteReader seed(seedBytes);
    EXPECT_LT(seed.UInt32(), 113465536u);
    EXPECT_EQ(CtrlBoat()->Hints[2], "起锚");
}

TEST_F(SeaCrewPostsTest, SuppliesAndTheCaptainsQuestionBeforeSailing) {
    TMav_CtrlBoat& c = SetSail(kNewsOwnId, 1, B({4, 10, 30}));
    Send(186, B(33) + B(1) + U16(300) + B(2) + U16(12) + B(3) + U16(5) + B(8) + U16(7));
    EXPECT_EQ(c.Supply[1], 300);
    EXPECT_EQ(c.AmmunitionTotal, 12);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].tag, 927);
    EXPECT_EQ(questions.asked[0].text, "确定要出海吗？");
    capture.Clear();
    questions.asked[0].answer(true, 927);
    // The captain's default post (his mast) goes first, then the yes.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 15}) + I32(kNewsOwnId) + B(1), B({156, 18, 1})}));
    Send(186, B(76) + U16(1) + U16(2) + U16(3) + U16(0) + U16(0) + U16(4));
    EXPECT_EQ(c.AmmunitionTotal, 10);
}

TEST_F(SeaCrewPostsTest, DepartureAssignsTheCaptainAndTheEndClosesTheBar) {
    Man(kNewsOwnId);
    men.OwnAvatarId = kNewsOwnId;
    TMav_CtrlBoat& c = SetSail(kNewsOwnId, 3, FullLayout());
    capture.Clear();
    Send(186, B({25, 1}));
    EXPECT_TRUE(BoatManager()->AtSea);
    EXPECT_EQ(Sent().front(), B({156, 15}) + I32(kNewsOwnId) + B(1) + I32(kNewsOwnId) + B(10) + I32(kNewsOwnId) + B(20));
    EXPECT_TRUE(c.Visible);
    Send(186, B({25, 0}));
    EXPECT_FALSE(BoatManager()->AtSea);
    EXPECT_EQ(BoatManager()->OwnShipId, 0);
}

// Work from the ship saved before a re-login (kind 4 with its at-sea flag) goes on from the
// deck at the departure; without the flag the departure leaves the captain at the helm.
TEST_F(SeaCrewPostsTest, DepartureTakesSavedWorkFromTheShipOntoTheDeck) {
    for (const uint8_t atSea : {uint8_t(0), uint8_t(1)}) {
        StageSession session;
        ScopedGlobal<StageSession*> sessionScope{CurrentSession(), &session};
        session.Resume.Kind = 4;
        session.Resume.NoCursor = atSea;
        Man(kNewsOwnId);
        men.OwnAvatarId = kNewsOwnId;
        SetSail(kNewsOwnId, 3, FullLayout());
        BoatManager()->OnDeck = false;
        Send(186, B({25, 1}));
        EXPECT_EQ(BoatManager()->OnDeck, atSea != 0) << int(atSea);
        Send(186, B({25, 0}));
        BoatManager()->OnDeck = false;
    }
}

// A battle while the ship sails hides the ship control window (the control bar takes the
// screen); its end brings the window back. Not at sea, a battle leaves it alone.
TEST_F(SeaCrewPostsTest, ABattleAtSeaHandsTheScreenToTheControlBarAndBack) {
    Man(kNewsOwnId);
    men.OwnAvatarId = kNewsOwnId;
    TMav_CtrlBoat& c = SetSail(kNewsOwnId, 3, FullLayout());
    Send(186, B({25, 1}));
    ASSERT_TRUE(c.Visible);
    NpcWindows().Open("sea", "TMav_CtrlBoat", {"EnterBattle", {}, {}, {}});
    EXPECT_FALSE(c.Visible);
    NpcWindows().Open("sea", "TMav_CtrlBoat", {"LeaveBattle", {}, {}, {}});
    EXPECT_TRUE(c.Visible);
    BoatManager()->AtSea = false;
    NpcWindows().Open("sea", "TMav_CtrlBoat", {"EnterBattle", {}, {}, {}});
    EXPECT_TRUE(c.Visible);
}

// A battle with a ship casts anchor (156/40 with 2): the player on deck returns to the sea
// view, and the ship is no longer under way.
TEST_F(SeaCrewPostsTest, AShipBattleCastsAnchorAndLeavesTheDeck) {
    Man(kNewsOwnId);
    men.OwnAvatarId = kNewsOwnId;
    TMav_CtrlBoat& c = SetSail(kNewsOwnId, 3, FullLayout());
    Send(186, B({25, 1}));
    BoatManager()->OnDeck = true;
    c.UnderWay = 1;
    capture.Clear();
    NpcWindows().Open("sea", "TMav_CtrlBoat", {"WeighAnchorForFight", {}, {}, {}});
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 40, 2})}));
    EXPECT_FALSE(BoatManager()->OnDeck);
    EXPECT_EQ(c.UnderWay, 0);
    // Without a control window the anchor is still cast.
    CloseCtrlBoat();
    capture.Clear();
    NpcWindows().Open("sea", "TMav_CtrlBoat", {"WeighAnchorForFight", {}, {}, {}});
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 40, 2})}));
}

// The chat commands' channels go to the shown ship control window, else (where the
// command allows) to the building panel, else to the control bar; the fight command reads
// the kind of the ship the player is on.
TEST_F(SeaCrewPostsTest, CommandsChooseChannelsOnTheShipBarsAndReadTheShipKind) {
    const CommandProbes& probes = ProbesOf(client.Context());
    EXPECT_FALSE(probes.SelectShipChannel(3, true));  // no ship window: the control bar's
    EXPECT_EQ(probes.CurrentShipKind(), 0);
    Man(kNewsOwnId);
    men.OwnAvatarId = kNewsOwnId;
    TMav_CtrlBoat& c = SetSail(kNewsOwnId, 7, FullLayout());
    Send(186, B({25, 1}));
    ASSERT_TRUE(c.Visible);
    ASSERT_NE(c.ChannelButton, nullptr);
    EXPECT_TRUE(probes.SelectShipChannel(3, true));
    EXPECT_EQ(c.ChannelButton->Channel, 3);
    EXPECT_TRUE(probes.SelectShipChannel(8, false));
    EXPECT_EQ(c.ChannelButton->Channel, 8);
    c.Visible = false;
    EXPECT_FALSE(probes.SelectShipChannel(4, false));
    TMav_BuildStock& panel = OpenBuildStock();
    ASSERT_NE(panel.ChannelButton, nullptr);
    EXPECT_FALSE(probes.SelectShipChannel(4, false));  // 1012 leaves the panel out
    EXPECT_TRUE(probes.SelectShipChannel(4, true));
    EXPECT_EQ(panel.ChannelButton->Channel, 4);
    CloseBuildStock();
    BoatManager()->OwnShipId = kNewsOwnId;
    BoatManager()->PlaceShip(kNewsOwnId, 7, "Own", 2000, 2000, 100, 100);
    ASSERT_NE(BoatManager()->OwnShip, nullptr);
    EXPECT_EQ(probes.CurrentShipKind(), 7);  // a ghost ship
}

TEST_F(SeaCrewPostsTest, ThePostPopupListsHoldersInPlaceAndOpensAfter400Ms) {
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    TMav_CtrlBoat& c = SetSail(kNewsOwnId, 3, FullLayout());
    Send(186, B(31) + I32(kAnn) + I32(kBo));
    Send(186, B({20, 1}) + I32(kAnn) + B(3) + I32(kBo) + B(14));
    const auto masts = TMav_WorkerPop::RowsOf(c, 1);
    ASSERT_EQ(masts.size(), 1u);  // masts 1 and 2 are empty: no rows, mast 3 keeps its place
    EXPECT_EQ(masts[0].Text, "第三桅杆_Ann");
    EXPECT_EQ(masts[0].Box.Top, 80);
    const auto guns = TMav_WorkerPop::RowsOf(c, 2);
    ASSERT_EQ(guns.size(), 1u);  // gun 5: the right column's top row
    EXPECT_EQ(guns[0].Box.Left, 230);
    EXPECT_EQ(guns[0].Box.Top, 15);
    const auto standby = TMav_WorkerPop::RowsOf(c, 4);
    ASSERT_FALSE(standby.empty());
    EXPECT_EQ(standby[0].Text, "待命一:Cap");
    // Resting on the gun icon: closed at 399 ms, open with kind 2 past 400 ms.
    c.SetVisible(true);
    MenuHandler()->MouseX = c.Left + 270;
    MenuHandler()->MouseY = c.Top + 40;
    const uint32_t start = 800000;
    for (uint32_t t : {start, start + 399}) {
        SetTickNow(t);
        c.Draw(*MenuHandler());
    }
    ASSERT_NE(c.WorkerPop, nullptr);
    EXPECT_FALSE(c.WorkerPop->IsOpen());
    SetTickNow(start + 401);
    c.Draw(*MenuHandler());
    EXPECT_TRUE(c.WorkerPop->IsOpen());
    EXPECT_EQ(c.WorkerPop->Kind, 2);
}

// The bar as the frame draws it, by what the notices made of it: a ship without durability
// (an empty part layout) draws no durability bar, one with parts a full one; a crew member
// at neither a mast nor a gun sees the compass cover, the gun-control cover and the covers
// of the four steering buttons; at a mast, wind sector 8 draws no wind frame and furled
// sails no heading frame, while the wind of sector 0 and unfurled sails draw theirs.
TEST_F(SeaCrewPostsTest, TheBarDrawsItsGaugesAndCompassByWhatTheNoticesSay) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "pic");
    const auto plain = [](int32_t w, int32_t h, uint16_t colour) {
        return RawPicture12(w, h, std::vector<uint16_t>(size_t(w * h), colour));
    };
    // The wind sheet has a ninth row, so that a frame drawn for sector 8 would show.
    ASSERT_TRUE(WriteArchive(dir.path() / "pic" / "menu.mrg",
                             {{"seaf45", plain(200, 240, 0xF800)}, {"seaf40", plain(608, 152, 0x001F)},
                              {"seaf42", plain(304, 684, 0x07E0)}, {"seaf75", plain(19, 19, 0xFFE0)},
                              {"seaf71", plain(19, 19, 0x07FF)}}));
    const std::string oldData = DataRoot(), oldClient = ClientRoot();
    SetDataRoots(dir.path(), dir.path());
    Tqo_CachePicDB pictures("pic\\menu.mrg");
    pictures.ApplyVideoMemoryClass(2);
    ScopedGlobal<Tqo_CachePicDB*> picturesGlobal{PictureDB(), &pictures};
    platform::Surface screen{800, 600};
    ScopedGlobal<platform::Surface*> screenGlobal{UiSurface(), &screen};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    uint32_t now = 900000;
    const auto frame = [&] {
        now += 20;
        SetTickNow(now);
        screen.Fill(0);
        ASSERT_NE(CtrlBoat(), nullptr);
        CtrlBoat()->SetVisible(true);
        CtrlBoat()->Draw(handler);
    };
    const auto pixel = [&screen](int32_t x, int32_t y) { return screen.PixelAt(x, y); };
    // The bar stands at (0, 442): the compass at (358, 33), the durability bar at (712, 142),
    // the gun controls' cover at (0, 65), the left turn at (309, 88), the confirm at (284, 109).
    constexpr int32_t kCompassX = 358 + 10, kCompassY = 442 + 33 + 10;

    SetSail(kNewsOwnId, 3);
    frame();
    EXPECT_EQ(pixel(713, 585), 0) << "no durability bar without a maximum";
    EXPECT_EQ(pixel(kCompassX, kCompassY), 0xF800) << "the compass cover";
    EXPECT_EQ(pixel(5, 442 + 70), 0xF800) << "the gun-control cover";
    EXPECT_EQ(pixel(309 + 2, 442 + 88 + 2), 0xFFE0) << "the steering cover";
    EXPECT_EQ(pixel(284 + 2, 442 + 109 + 2), 0x07FF) << "the confirm cover";

    SetSail(kNewsOwnId, 3, FullLayout());
    Send(186, B({20, 1}) + I32(kNewsOwnId) + B(2) + I32(kNewsOwnId) + B(10));  // mast 2 and gun 1
    Send(186, B(61) + B({0x69, 0x01}));  // 361 degrees: sector 8
    frame();
    EXPECT_EQ(pixel(713, 585), 0xF800) << "the full durability bar";
    EXPECT_EQ(pixel(712 + 68, 585), 0xF800);
    EXPECT_EQ(pixel(5, 442 + 70), 0) << "no gun-control cover at a gun";
    EXPECT_EQ(pixel(309 + 2, 442 + 88 + 2), 0) << "no steering cover at a mast";
    EXPECT_EQ(pixel(kCompassX, kCompassY), 0) << "furled, sector 8: neither heading nor wind";
    Send(186, B({71, 1}));  // the sails set
    frame();
    EXPECT_EQ(pixel(kCompassX, kCompassY), 0x001F) << "the heading frame";
    Send(186, B(61) + B({0, 0}));  // sector 0
    frame();
    EXPECT_EQ(pixel(kCompassX, kCompassY), 0x07E0) << "the wind frame over the heading";
    SetDataRoots(oldData, oldClient);
}

// The texts of the crew allotment and the invitation in their colour pairs (background,
// text): a crew member's name in blue on no background (the screen shows between the
// glyphs), and a hovered invited name in white on a blue box.
TEST_F(SeaCrewPostsTest, TheAllotmentAndInvitationNamesAreBlueTextOrAWhiteNameOnBlue) {
    InitGbBig5Tables();
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    platform::Surface screen{800, 600};
    ScopedGlobal<platform::Surface*> screenGlobal{UiSurface(), &screen};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    constexpr uint16_t kScreen = 0x1234;
    // How many pixels of each colour the 24 x 15 cells of a three-letter name hold.
    const auto count = [&screen](int32_t x, int32_t y, uint16_t colour) {
        int n = 0;
        for (int32_t dy = 0; dy < 15; ++dy)
            for (int32_t dx = 0; dx < 24; ++dx) n += screen.PixelAt(x + dx, y + dy) == colour ? 1 : 0;
        return n;
    };
    TMav_CtrlBoat& c = SetSail(kNewsOwnId, 3, FullLayout());
    Send(186, B(31) + I32(kAnn) + I32(kBo));
    c.RunCommand(5);
    ASSERT_NE(AllotWork(), nullptr);
    TMav_AllotWork& allot = *AllotWork();
    screen.Fill(kScreen);
    allot.Draw(handler);
    const int32_t annX = allot.Left + 55, annY = allot.Top + 40 * 2 + 25;
    EXPECT_GT(count(annX, annY, 0x001F), 0);
    EXPECT_GT(count(annX, annY, kScreen), count(annX, annY, 0x001F));
    EXPECT_EQ(count(annX, annY, 0), 0);
    CloseAllotWork();

    SetSail(kNewsOwnId, 3);
    Send(186, B(33) + B(1) + U16(100));
    ASSERT_NE(InvitManGetOnShip(), nullptr);
    TMav_InvitManGetOnShip& invit = *InvitManGetOnShip();
    Send(186, B(16) + I32(kAnn) + B(1));
    const int32_t x = invit.Left + 45, y = invit.Top + 80;
    screen.Fill(kScreen);
    invit.Draw(handler);
    EXPECT_GT(count(x, y, 0x001F), 0);
    EXPECT_GT(count(x, y, kScreen), count(x, y, 0x001F));
    handler.MouseX = x + 4, handler.MouseY = y + 4;
    screen.Fill(kScreen);
    invit.Draw(handler);
    EXPECT_EQ(count(x, y, kScreen), 0) << "the hovered name's box is filled";
    EXPECT_GT(count(x, y, 0xFFFF), 0);
    EXPECT_GT(count(x, y, 0x001F), count(x, y, 0xFFFF));
}

TEST_F(SeaCrewPostsTest, InvitationRefusalsComeInTheirOrder) {
    Player(kNewsOwnId, "Cap");
    Tqo_Man& own = Man(kNewsOwnId);
    const struct {
        const char* note;
        void (*set)(Tqo_Man&);
    } cases[] = {
        {"此人在组队状态不能上船", [](Tqo_Man& m) { m.GroupId = 3, m.MountHorse(1); }},
        {"宠物不能带上船", [](Tqo_Man& m) { m.AttachPet(2, "pet"); }},
        {"佣兵不能带上船", [](Tqo_Man& m) { m.AttachBodyguard(1, "guard"); }},
        {"运镖不能上船", [](Tqo_Man& m) { m.AttachEscortCart(1); }},
        {"带马不能上船", [](Tqo_Man& m) { m.MountHorse(1); }},
        {"不能邀请商人", [](Tqo_Man& m) { m.SetFigure(12); }},
        {"", [](Tqo_Man&) {}},
    };
    int32_t id = 100;
    for (const auto& k : cases) {
        Player(++id, "p");
        Tqo_Man& m = Man(id);
        k.set(m);
        EXPECT_EQ(TMav_InvitManGetOnShip::RefusalOf(m, &own), k.note) << k.note;
    }
    own.SetFigure(140);
    Player(300, "plain");
    EXPECT_EQ(TMav_InvitManGetOnShip::RefusalOf(Man(300), &own), "只能邀请商人");
}

TEST_F(SeaCrewPostsTest, InvitationListFollowsTheNoticesAndCancelAsksEveryoneOff) {
    SetSail(kNewsOwnId, 3);
    Player(63, "Cy");
    Send(186, B(33) + B(1) + U16(100));  // the captain may sail: the invitation opens
    ASSERT_NE(InvitManGetOnShip(), nullptr);
    TMav_InvitManGetOnShip& w = *InvitManGetOnShip();
    EXPECT_EQ(w.Places, 3);
    Send(186, B(16) + I32(kAnn) + B(1));
    Send(186, B(18) + I32(kBo));
    Send(186, B(16) + I32(63) + B(1));
    Send(186, B(18) + I32(kAnn));  // Ann, who accepted, boards: listed once
    EXPECT_EQ(w.Names, (std::vector<ByteString>{"Ann", "Bo", "Cy"}));
    Send(186, B(19) + I32(kBo));
    EXPECT_EQ(w.Names, (std::vector<ByteString>{"Ann", "Cy"}));
    w.Names.push_back("Bo");
    capture.Clear();
    w.AskAllOff();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 29}) + I32(kAnn), B({156, 29}) + I32(63),
                                               B({156, 29}) + I32(kBo)}));
    EXPECT_TRUE(w.Names.empty());
    EXPECT_EQ(w.Places, 3);
    // With nobody listed OK asks the sailing question.
    w.OkButton->OnClick();
    ASSERT_FALSE(questions.asked.empty());
    EXPECT_EQ(questions.asked.back().text, "确定要出海吗？");
}

// The pick cursor's click invites the player whose figure lies under the mouse; the own
// avatar and an empty spot send nothing. The window shows again each time.
TEST_F(SeaCrewPostsTest, ThePickInvitesOnlyAnotherPlayerUnderTheMouse) {
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    Man(kNewsOwnId, 200, 300);
    men.OwnAvatarId = kNewsOwnId;
    Man(kAnn, 400, 300);
    SetSail(kNewsOwnId, 3);
    Send(186, B(33) + B(1) + U16(100));
    ASSERT_NE(InvitManGetOnShip(), nullptr);
    TMav_InvitManGetOnShip& w = *InvitManGetOnShip();
    const struct {
        int32_t x, y;
        bool invited;
    } cases[] = {{400, 280, true}, {419, 211, true}, {200, 280, false}, {650, 100, false}, {400, 300, false}};
    for (const auto& k : cases) {
        capture.Clear();
        handler.SetFormVisible(&w, false);
        handler.MouseX = k.x;
        handler.MouseY = k.y;
        w.PickTarget();
        EXPECT_EQ(Sent(), k.invited ? std::vector<ByteString>{B({156, 13}) + I32(kAnn)} : std::vector<ByteString>{})
            << k.x << "," << k.y;
        EXPECT_TRUE(w.Visible) << k.x << "," << k.y;
    }
}

// The passenger card (kind 7) shows the boat's ride position, as the cart manager keeps
// it, plus the map's coordinate offset; without a ride it shows no position.
TEST_F(SeaCrewPostsTest, ThePassengerCardShowsTheRidePositionWithTheMapOffset) {
    InitGbBig5Tables();
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    platform::Surface screen(800, 600);
    ScopedGlobal<platform::Surface*> screenGlobal{UiSurface(), &screen};
    Tqo_MenuHandler handler;
    handler.MouseX = handler.MouseY = 0;
    struct Riding final : WorldMapRideLinks {
        std::optional<Position> RidePosition() override { return Position{1234, 567}; }
    } riding;
    scene.MapOriginX = 10;
    scene.MapOriginY = 20;
    TMav_WorkerPop card;
    card.Kind = 7;
    card.PlaceText = "Ferry";
    card.Visible = true;
    screen.Fill(0);
    card.Draw(handler);
    EXPECT_TRUE(TextShownAt(screen, card.Left + 25, card.Top + 15, "Ferry", 0xFFFF));
    EXPECT_FALSE(TextShownAt(screen, card.Left + 25, card.Top + 35, "座标：1244_587", 0xFFFF));  // no ride
    {
        ScopedLinks<WorldMapRideLinks> ride(WorldMapRideSlot(), riding);
        screen.Fill(0);
        card.Draw(handler);
        EXPECT_TRUE(TextShownAt(screen, card.Left + 25, card.Top + 35, "座标：1244_587", 0xFFFF));
    }
    scene.MapOriginX = scene.MapOriginY = 0;
}

// On the own ship's deck the scene draws each sorted element in the variant the ship's
// kind gives it, or not at all; off the deck the same elements draw plainly. (The variant
// is the scene handle's frame row mode of the element last drawn.)
TEST_F(SeaCrewPostsTest, DeckElementsTakeTheirVariantFromTheShipOnlyOnTheDeck) {
    TVy_SceneHandle handle;
    ScopedGlobal<TVy_SceneHandle*> handleScope{VySceneHandle(), &handle};
    SceneMapSpec map;
    for (const char* name : {"9902006", "9902107", "9902150"})
        map.groups[1].push_back(SceneElementSpec{0, name, 1, 1, 5, 5, 1, 0, 1});
    handle.LoadFromBytes("a", BuildSceneMap(map));
    SetSail(kNewsOwnId, 4);
    Tqo_PlainPic target;
    target.SetSize(800, 600);
    const auto variantOf = [&](int32_t index) {
        handle.FrameRowMode = 99;
        client.Context().Scene().DrawSortedElement(0, 0, index, target);
        return int(handle.FrameRowMode);
    };
    BoatManager()->OnDeck = true;
    EXPECT_EQ(variantOf(0), 99);  // fitting 6 is the kind-3 ship's
    EXPECT_EQ(variantOf(1), 6);
    EXPECT_EQ(variantOf(2), 1);
    CtrlBoat()->ShipKind = 3;
    EXPECT_EQ(variantOf(0), 0);
    BoatManager()->OnDeck = false;
    CtrlBoat()->ShipKind = 4;
    EXPECT_EQ(variantOf(0), 0);
    EXPECT_EQ(variantOf(1), 0);
}

// A kind-8 ship (the fire ship) sails alone: its invitation shows "请独自前往战场" where
// other ships show the pick link "点选玩家". Which text stands there is told by drawing
// each candidate on its own below the window and comparing the pixels.
TEST_F(SeaCrewPostsTest, AFireShipsInvitationTellsTheCaptainToSailAlone) {
    InitGbBig5Tables();
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    platform::Surface screen(800, 600);
    ScopedGlobal<platform::Surface*> screenGlobal{UiSurface(), &screen};
    Tqo_MenuHandler handler;  // only the mouse point for drawing: the window is not registered
    const auto sameInk = [&screen](int32_t x, int32_t y, const ByteString& text) {
        DrawSizedText(0, 10, 580, 0, 0x0015, 0, 200, 16, text, true);  // 0x0015 on no background
        bool same = true, inked = false;
        for (int32_t dy = 0; dy < 16; ++dy)
            for (int32_t dx = 0; dx < 8 * int32_t(text.size()); ++dx) {
                inked = inked || screen.PixelAt(10 + dx, 580 + dy) != 0xFFFF;
                same = same && screen.PixelAt(x + dx, y + dy) == screen.PixelAt(10 + dx, 580 + dy);
            }
        screen.FillRect(platform::Rect{0, 570, 800, 600}, 0xFFFF);
        return same && inked;
    };
    struct Case {
        uint8_t kind;
        bool alone;
    };
    for (const Case c : {Case{8, true}, Case{3, false}}) {
        SCOPED_TRACE(int(c.kind));
        SetSail(kNewsOwnId, c.kind);
        Send(186, B(33) + B(1) + U16(100));
        ASSERT_NE(InvitManGetOnShip(), nullptr);
        TMav_InvitManGetOnShip& w = *InvitManGetOnShip();
        ASSERT_LT(w.Top + 80, 570);
        handler.MouseX = handler.MouseY = 0;  // away from the window
        screen.Fill(0xFFFF);
        w.Draw(handler);
        EXPECT_EQ(sameInk(w.Left + 25, w.Top + 55, "请独自前往战场"), c.alone);
        EXPECT_EQ(sameInk(w.Left + 25, w.Top + 55, "点选玩家"), !c.alone);
        // Ashore again, the ship freed.
        CloseInvitManGetOnShip();
        CloseCtrlBoat();
        BoatManager()->ClearOtherShips();
        BoatManager()->OwnShipId = 0;
    }
}

TEST_F(SeaCrewPostsTest, AllotmentSendsChosenPostsAndLeavesTheRestToTheCaptain) {
    TMav_CtrlBoat& c = SetSail(kNewsOwnId, 3, FullLayout());
    Send(186, B(31) + I32(kAnn) + I32(kBo));
    c.RunCommand(5);  // the bar's allotment: kind 2, with a close button
    ASSERT_NE(AllotWork(), nullptr);
    TMav_AllotWork& w = *AllotWork();
    EXPECT_NE(w.CloseButton, nullptr);
    EXPECT_NE(w.PlusButtons[2], nullptr);
    EXPECT_EQ(w.PlusButtons[4], nullptr);
    EXPECT_EQ(w.AllPosts, (std::vector<ByteString>{"第一桅杆", "第二桅杆", "第一炮舱", "第二炮舱", "第一修复室", "待命"}));
    // Ann takes the first mast by a click on its line; it leaves the list, so Bo's first
    // line is the second mast. The line's right and bottom edges lie outside it.
    w.OpenPostList(2);
    ASSERT_NE(w.Pop, nullptr);
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    const TMav_AllotWorkPop& pop = *w.Pop;
    for (const auto& [x, y] : {std::pair{pop.Left + 85, pop.Top + 30}, std::pair{pop.Left + 40, pop.Top + 38}}) {
        handler.MouseX = x, handler.MouseY = y;
        w.Pop->MouseDown(0, x, y);
        EXPECT_TRUE(w.SlotPosts[2].empty());
    }
    handler.MouseX = pop.Left + 84, handler.MouseY = pop.Top + 22;
    w.Pop->MouseDown(0, handler.MouseX, handler.MouseY);
    EXPECT_EQ(w.SlotPosts[2], "第一桅杆");
    EXPECT_EQ(w.Available.front(), "第二桅杆");
    w.OpenPostList(3);
    w.ChoosePost(0);
    EXPECT_EQ(w.Available.front(), "第一炮舱");
    capture.Clear();
    w.OkButton->OnClick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 15}) + I32(kAnn) + B(1) + I32(kBo) + B(2) +
                                               I32(kNewsOwnId) + B(10) + I32(kNewsOwnId) + B(20)}));
    EXPECT_EQ(AllotWork(), nullptr);
}

TEST_F(SeaCrewPostsTest, AllotmentOnStandbySendsOnlyTheCaptainsShareAndAsksToSail) {
    const struct {
        ByteString layout;
        ByteString captain;
    } cases[] = {
        {FullLayout(), I32(kNewsOwnId) + B(1) + I32(kNewsOwnId) + B(10) + I32(kNewsOwnId) + B(20)},
        {B({4, 10, 30, 9, 50, 10}), I32(kNewsOwnId) + B(1) + I32(kNewsOwnId) + B(20)},  // no gun part
    };
    for (const auto& k : cases) {
        CloseCtrlBoat();
        SetSail(kNewsOwnId, 3, k.layout);
        Send(186, B(31) + I32(kAnn) + I32(kBo));
        OpenAllotWork(1);
        ASSERT_NE(AllotWork(), nullptr);
        TMav_AllotWork& w = *AllotWork();
        w.OpenPostList(2);
        w.ChoosePost(0);
        w.ResetPosts();  // cancel only empties the choices
        capture.Clear();
        questions.asked.clear();
        w.SendAssignments();
        EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 15}) + k.captain}));
        EXPECT_EQ(w.SlotPosts[2], "待命");
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_EQ(questions.asked[0].text, "确定要出海吗？");
        capture.Clear();
        questions.asked[0].answer(false, 0);
        EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 18, 2})}));
        EXPECT_EQ(AllotWork(), nullptr);
    }
}

TEST_F(SeaCrewPostsTest, AllotmentReadsHeldPostsAndInvitationOkOpensIt) {
    TMav_CtrlBoat& c = SetSail(kNewsOwnId, 3, FullLayout());
    Send(186, B(31) + I32(kAnn) + I32(kBo));
    Send(186, B({20, 1}) + I32(kBo) + B(11));  // Bo at gun 2; Ann on standby
    Send(186, B(33) + B(1) + U16(100));
    ASSERT_NE(InvitManGetOnShip(), nullptr);
    InvitManGetOnShip()->Proceed();
    ASSERT_NE(AllotWork(), nullptr);
    EXPECT_EQ(AllotWork()->Kind, 1);
    EXPECT_EQ(AllotWork()->CloseButton, nullptr);
    EXPECT_EQ(AllotWork()->SlotPosts[3], "第二炮舱");
    EXPECT_TRUE(AllotWork()->SlotPosts[2].empty());
    EXPECT_EQ(c.Crew[3].Post, 11);
    const struct {
        int32_t code;
        const char* name;
    } names[] = {{1, "第一桅杆"}, {5, "第五桅杆"}, {6, ""}, {10, "第一炮舱"}, {16, "第七炮舱"}, {17, ""}, {26, "第七修复室"}, {0, ""}};
    for (const auto& k : names) {
        EXPECT_EQ(TMav_AllotWork::SlotPostName(k.code), k.name) << k.code;
        if (*k.name) {
            EXPECT_EQ(TMav_AllotWork::PostCode(k.name), k.code);
        }
    }
    EXPECT_EQ(TMav_AllotWork::PostCode("第十桅杆"), 10);
    EXPECT_EQ(TMav_AllotWork::PostCode("待命"), 0);
}

class SeaSupplyTest : public SeaCrewPostsTest {
protected:
    // The departure supply of a kind-3 ship (food 500, sailors 200, ammunition room 60):
    // 100 food and 60 sailors on board.
    TMav_SeaSupply& Departure(uint32_t money) {
        role.Money = money;
        TMav_CtrlBoat& c = SetSail(kNewsOwnId, 3);
        c.ValueSums = {500, 200, 60};
        scene.SceneMode = 1;
        Send(186, B(33) + B(1) + U16(100) + B(2) + U16(60));
        EXPECT_NE(SeaSupply(), nullptr);
        return *SeaSupply();
    }
};

TEST_F(SeaSupplyTest, StepsStayAboveTheFloorAndBelowTheLoads) {
    TMav_SeaSupply& w = Departure(0);
    EXPECT_EQ(w.Type, 1);
    EXPECT_EQ(w.Value(1), 100);
    w.Minus(1);  // at the floor: nothing
    EXPECT_EQ(w.Value(1), 100);
    w.SetValue(1, 105);
    w.Minus(1);  // a step of 10 would pass below the floor
    EXPECT_EQ(w.Value(1), 104);
    w.Plus(1);
    EXPECT_EQ(w.Value(1), 204);
    w.Plus(3);
    EXPECT_EQ(w.Value(3), 10);
    // The other kinds count against the common ammunition room.
    w.SetValue(4, 55);
    w.Plus(3);
    EXPECT_EQ(w.Value(3), 5);
    EXPECT_EQ(log.notes.back(), "雷火弹已超载，弹药室总置入量是60");
    w.SetValue(1, 450);
    w.Plus(1);
    EXPECT_EQ(w.Value(1), 500);
    EXPECT_EQ(log.notes.back(), "粮食已超载，上限是500");
    const size_t notes = log.notes.size();
    w.Plus(1);  // the same item's overload is noted once
    EXPECT_EQ(log.notes.size(), notes);
    w.Editors[2]->SetText("");
    w.Plus(2);  // a text that is not a number becomes "0"
    EXPECT_EQ(w.Editors[2]->Text, "0");
    w.Reset();
    EXPECT_EQ(w.Value(2), 60);
}

TEST_F(SeaSupplyTest, DepartureOrderRefusalsAndTheInvitation) {
    // Money short: the note, 156/18 with 2, no order.
    Departure(999).Plus(1);
    capture.Clear();
    SeaSupply()->Confirm();
    EXPECT_EQ(log.notes.back(), "钱不够");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 18, 2})}));
    EXPECT_EQ(SeaSupply(), nullptr);
    // Enough money: exactly the food added, then the invitation (kind 3 takes crew).
    CloseCtrlBoat();
    TMav_SeaSupply& w = Departure(1000);
    w.Plus(1);
    capture.Clear();
    w.Confirm();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 21, 1, 100, 0})}));
    EXPECT_EQ(SeaSupply(), nullptr);
    EXPECT_NE(InvitManGetOnShip(), nullptr);
    // The sailors' minimum by ship kind.
    const int32_t minimum[] = {10, 20, 50, 70, 140, 180, 20, 10};
    for (int32_t kind = 1; kind <= 8; ++kind) {
        CtrlBoat()->ShipKind = uint8_t(kind);
        OpenSeaSupply(4, {});
        EXPECT_TRUE(SeaSupply()->HasTooFewSailors(minimum[kind - 1] - 1)) << kind;
        EXPECT_EQ(log.notes.back(), "水手数不足(或水手室不够)，最小需要" + std::to_string(minimum[kind - 1]));
        EXPECT_FALSE(SeaSupply()->HasTooFewSailors(minimum[kind - 1])) << kind;
    }
}

TEST_F(SeaSupplyTest, AidAndHarbourOrders) {
    TMav_CtrlBoat& c = SetSail(kNewsOwnId, 3);
    c.Supply[1] = 100;
    c.LastTarget = 77;
    // The other ship holds 250 of 300 food; the ammunition room takes 40.
    Send(186, B(73) + B(1) + U16(300) + U16(250) + B(3) + U16(40) + U16(0));
    ASSERT_NE(SeaSupply(), nullptr);
    TMav_SeaSupply& w = *SeaSupply();
    EXPECT_EQ(w.ItemCount, 8);
    w.SetValue(1, 60);  // more than the other ship can take
    w.CheckLimits(1);
    EXPECT_EQ(w.Value(1), 0);
    EXPECT_EQ(log.notes.back(), "援助粮食，已超载对方能容纳的最大量");
    w.SetValue(1, 40);
    w.CheckLimits(1);
    EXPECT_EQ(w.Remaining[1], 60);
    capture.Clear();
    w.Confirm();  // no money check; the aided ship's id in front
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 44}) + I32(77) + B({1, 40, 0})}));
    EXPECT_EQ(c.LastTarget, 0);
    // The harbour supply: the server's ceiling bounds the food.
    role.Money = 100000;
    Send(186, B(45) + B(1) + U16(400) + U16(100) + B(3) + U16(50) + U16(0));
    ASSERT_NE(SeaSupply(), nullptr);
    EXPECT_EQ(SeaSupply()->AmmunitionLoad, 50);
    for (int k = 0; k < 4; ++k) SeaSupply()->Plus(1);
    EXPECT_EQ(SeaSupply()->Value(1), 400);
    capture.Clear();
    SeaSupply()->Confirm();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 26, 1}) + U16(300)}));
    EXPECT_EQ(SeaSupply(), nullptr);
}

TEST(SeaWorkerPop, GameTimeLinesTheDaysUp) {
    EXPECT_EQ(TMav_WorkerPop::GameTimeText(0, 8, 0, 2), " 1月  9日 子时 2刻");
    EXPECT_EQ(TMav_WorkerPop::GameTimeText(11, 9, 11, 0), "12月 10日 亥时 0刻");
}

TEST(SeaSailFrame, AnglesGiveTheirSailFrames) {
    const struct {
        int angle, frame;
    } cases[] = {{90, 1}, {112, 1}, {113, 2}, {337, 11}, {338, 12}, {359, 12}, {0, 13},
                 {44, 14}, {45, 15}, {67, 15}, {68, 16}, {89, 16}, {360, 16}, {450, 1}, {-5, 5}};
    for (const auto& k : cases) EXPECT_EQ(TMav_CtrlBoat::SailFrameOfAngle(k.angle), k.frame) << k.angle;
    EXPECT_EQ(TMav_CtrlBoat::LandingMap(9804), 66);
    EXPECT_EQ(TMav_CtrlBoat::LandingMap(9802), 0);
}

}  // namespace
}  // namespace qc::test
