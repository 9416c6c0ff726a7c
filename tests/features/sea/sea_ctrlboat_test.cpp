// The ship control bar: its commands and refusals, headings against the wind, power,
// the cannon cycle, the ammunition choice, the keys and the exact ship requests.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "features/sea/mav_ctrlboat.h"
#include "features/sea/sea_handlers.h"
#include "base/byte_io.h"
#include "ui/qo_addbutton.h"
#include "platform/vk.h"
#include "scene/rud_draw.h"
#include "sea_fixture.h"
#include "ui/qo_editor.h"
#include "windows/qo_controlform.h"
#include "support/tile_map_writer.h"

namespace qc::test {
namespace {

class SeaCtrlTest : public SeaFixture {
protected:
    SeaCtrlTest() : m(EnsureBoatManager()) {
        m.OwnShipId = 7;
        m.PlaceShip(7, 3, "own", 1000, 1000, 500, 500);
        m.AtSea = true;
        c = &EnsureCtrlBoat();
    }
    ByteString LastNote() const { return log_.notes.empty() ? ByteString() : log_.notes.back(); }
    TMav_BoatManager& m;
    TMav_CtrlBoat* c = nullptr;
};

TEST_F(SeaCtrlTest, CommandsOtherThanRepairNeedTheCaptain) {
    m.OwnShipId = 8;
    for (int cmd : {1, 2, 3, 4, 5, 6, 8}) {
        log_.notes.clear();
        c->RunCommand(cmd);
        EXPECT_EQ(LastNote(), "你不是船长，无法使用") << cmd;
    }
    c->RunCommand(7);
    EXPECT_EQ(LastNote(), "你担任的工作不是修复师");
    m.OwnShipId = 7;
    c->RunCommand(7);
    EXPECT_EQ(LastNote(), "船内没有修复室或修复室已满");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SeaCtrlTest, CommandsSendTheirSwitchesAndRefuseWhatTheyMust) {
    c->RunCommand(2);
    EXPECT_EQ(LastNote(), "请先点画面，启动行驶方向");
    m.OwnShip->DestX = 1200;
    c->RunCommand(2);
    c->RunCommand(2);
    c->RunCommand(3);
    EXPECT_EQ(c->Hints[3], "收帆");
    c->RunCommand(3);
    EXPECT_EQ(c->Hints[3], "扬帆");
    c->RunCommand(6);
    EXPECT_EQ(c->Hints[6], "无水手划");
    c->RunCommand(6);
    EXPECT_EQ(c->Hints[6], "用水手划");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 40, 2}), B({156, 40, 1}), B({156, 41, 1}), B({156, 41, 2}),
                                               B({156, 42, 1}), B({156, 42, 2})}));
    ClearSent();
    m.OwnShip->VelocityX = 3;
    c->RunCommand(4);
    EXPECT_EQ(LastNote(), "请先把船停泊");
    c->RunCommand(5);
    EXPECT_EQ(LastNote(), "没有船员可以分配工作");
    m.OwnShip->Kind = 7;
    c->RunCommand(1);
    EXPECT_EQ(LastNote(), "幽灵船不能肉搏");
    c->RepairAnswered(false, 3);
    c->RepairAnswered(true, 3);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 23, 7, 0, 0, 0, 3})});
}

TEST_F(SeaCtrlTest, PickedTargetsForBoardingAidAndLanding) {
    m.PlaceShip(300, 2, "far", 1101, 1000, 0, 0);
    m.PlaceShip(301, 4, "near", 1100, 900, 0, 0);
    c->MeleePicked(300);
    EXPECT_EQ(LastNote(), "船只太远，无法肉搏");
    c->MeleePicked(301);
    c->MeleePicked(7);  // the own ship: nothing
    m.GetBoat(m.FindBoatById(300))->VelocityY = -1;
    c->AidPicked(300);
    EXPECT_EQ(LastNote(), "对方船要在停泊状态");
    EXPECT_EQ(c->LastTarget, 300);
    c->AidPicked(301);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({156, 33, 0x2D, 1, 0, 0}), B({156, 43, 0x2D, 1, 0, 0})}));
    ClearSent();

    TRud_Draw ground;
    ScopedGlobal<TRud_Draw*> groundScope(RudDraw(), &ground);
    ASSERT_TRUE(ground.ApplyGroundEntry(TileMapEntry(TileMap(40, 40)), "9801", SeaGrid({{22, 20}})));
    c->LandPicked(1201, 1000);
    EXPECT_EQ(LastNote(), "距离太远，无法登陆");
    c->LandPicked(1000, 1000);  // the sea: nothing
    c->LandPicked(1060, 970);   // land cell (22, 20)
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 52, 0x24, 0x04, 0xCA, 0x03})});
    EXPECT_EQ(LastNote(), "登岸后，可利用〔指令〕->〔行动〕->〔出海〕按钮出海");
}

TEST_F(SeaCtrlTest, HeadingsTurnWrapAndAreReversedAgainstTheWind) {
    c->AtMast = 1;
    c->SailsFurled = 0;
    c->WantedHeading = 1;
    c->TurnLeft();
    EXPECT_EQ(c->WantedHeading, 16);
    c->TurnRight();
    EXPECT_EQ(c->WantedHeading, 1);
    c->SetWindAngle(270);  // sector 2
    EXPECT_EQ(c->WindSector, 2);
    for (uint8_t h = 1; h <= 16; ++h) EXPECT_EQ(c->HeadingForWind(h), h <= 8 ? h + 8 : h) << int(h);
    struct Closed {
        uint8_t sector;
        uint8_t up1, up2, down1, down2;  // reversed ranges (0 = none)
    } table[] = {{0, 6, 8, 9, 13}, {1, 4, 8, 9, 11}, {2, 1, 8, 0, 0}, {3, 1, 7, 16, 16}, {4, 1, 4, 13, 16},
                 {5, 1, 2, 11, 16}, {6, 0, 0, 9, 16}, {7, 7, 8, 9, 14}, {8, 0, 0, 0, 0}};
    const uint16_t angles[] = {0, 300, 270, 210, 180, 120, 90, 30, 0xFFFF};
    for (const Closed& t : table) {
        c->SetWindAngle(angles[t.sector]);
        ASSERT_EQ(c->WindSector, t.sector);
        for (uint8_t h = 1; h <= 16; ++h) {
            uint8_t want = h;
            if (t.up1 && h >= t.up1 && h <= t.up2) want = h + 8;
            if (t.down1 && h >= t.down1 && h <= t.down2) want = h - 8;
            EXPECT_EQ(c->HeadingForWind(h), want) << int(t.sector) << " " << int(h);
        }
    }
    EXPECT_EQ(TMav_CtrlBoat::WindSectorOf(23), 0);
    EXPECT_EQ(TMav_CtrlBoat::WindSectorOf(339), 0);
    EXPECT_EQ(TMav_CtrlBoat::WindSectorOf(338), 1);
    EXPECT_EQ(TMav_CtrlBoat::WindSectorOf(361), 8);

    // Sector 2: heading 3 is sent as 11 (angle 315).
    c->SetWindAngle(270);
    c->WantedHeading = 4;
    c->TurnLeft();
    ASSERT_EQ(c->AdjustedHeading, 11);
    c->Crew[1] = {7, "own", 2};  // the own post: mast 2
    c->ConfirmHeading();
    EXPECT_EQ(c->CurrentHeading, 11);
    EXPECT_EQ(c->HeadingPending, 0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 17, 7, 0, 0, 0, 2, 0x3B, 0x01})});
    ClearSent();
    c->ConfirmHeading();  // nothing pending
    c->TurnRight();
    c->SailsFurled = 1;
    c->ConfirmHeading();
    EXPECT_EQ(LastNote(), "现在是收帆状态");
    EXPECT_TRUE(Sent().empty());
    c->SailsFurled = 0;
    c->CancelHeading();
    EXPECT_EQ(c->WantedHeading, c->CurrentHeading);
}

TEST(SeaCtrlSine, TableIsTheGamesOwnAndStaysWithinOneOfTheSine) {
    const auto& t = TMav_CtrlBoat::SineTable();
    const int expected[91] = {0,  2,  3,  5,  7,  9,  10, 12, 14, 16, 17, 19, 21, 22, 24, 26, 28, 29, 31,
                              33, 34, 36, 37, 39, 41, 42, 44, 45, 47, 48, 50, 52, 53, 54, 56, 57, 59, 60,
                              62, 63, 64, 66, 67, 68, 69, 71, 72, 73, 74, 75, 77, 78, 79, 80, 81, 82, 83,
                              84, 85, 86, 87, 87, 88, 89, 90, 91, 91, 92, 93, 93, 94, 96, 96, 96, 96, 97,
                              97, 97, 98, 98, 98, 99, 99, 99, 99, 99, 99, 99, 99, 99, 100};
    std::vector<int> differs;
    for (int a = 0; a <= 90; ++a) {
        EXPECT_EQ(t[size_t(a)], expected[a]) << a;
        const double s = 100.0 * std::sin(a * std::numbers::pi / 180.0);
        // Within one of the sine everywhere but at 71 degrees, where the game's table holds
        // 96 for 94.55.
        EXPECT_LE(std::fabs(t[size_t(a)] - s), a == 71 ? 1.5 : 1.0) << a;
        if (t[size_t(a)] != std::lround(s)) differs.push_back(a);
    }
    EXPECT_EQ(differs, (std::vector<int>{71, 72, 85, 86, 87, 88, 89}));
    EXPECT_DOUBLE_EQ(TMav_CtrlBoat::SineOf(150), 0.50);
    EXPECT_DOUBLE_EQ(TMav_CtrlBoat::SineOf(200), -0.34);
    EXPECT_DOUBLE_EQ(TMav_CtrlBoat::SineOf(300), -0.87);
    EXPECT_DOUBLE_EQ(TMav_CtrlBoat::SineOf(360), 0);
    EXPECT_DOUBLE_EQ(TMav_CtrlBoat::SineOf(400), 0);
}

TEST_F(SeaCtrlTest, PowerFromSailsOarsAndKind) {
    c->ShipKind = 3;  // base 60
    c->SailsFurled = 0;
    c->WindAngle = 90;
    c->MannedMasts = 2;
    c->Masts[1] = {1, 0, 10};   // sin 90 x 10 = 10
    c->Masts[2] = {2, 60, 5};   // sin 30 x 5 = 2.5 -> 2
    EXPECT_EQ(c->ComputePower(), 10 + 2 + 30);  // no sailors: half the base
    c->Supply[2] = 25;
    c->Rowing = 1;
    EXPECT_EQ(c->ComputePower(), 12 + 2 + 60);  // 25 x 0.1 = 2.5 -> 2
    EXPECT_EQ(c->ComputeMaxPower(), 15 + 2 + 60);
    c->WindAngle = 0xFFFF;
    EXPECT_EQ(c->ComputePower(), 2 + 60);
    c->PartBonus = -100;
    EXPECT_EQ(c->ComputePower(), 0);
}

TEST_F(SeaCtrlTest, CannonCycleAndAmmunitionChoice) {
    c->AtGun = 1;
    c->OwnGunPost = 12;
    c->LoadCannon();
    EXPECT_EQ(LastNote(), "弹药用尽了");
    c->Supply[4] = 1;  // kind 2
    c->Supply[7] = 3;  // kind 5
    c->SelectFirstAmmunition();
    EXPECT_EQ(c->AmmunitionKind, 2);
    EXPECT_EQ(c->AmmunitionIcon, (std::array<int32_t, 4>{96, 26, 122, 52}));
    c->NextAmmunition();
    EXPECT_EQ(c->AmmunitionKind, 5);
    c->NextAmmunition();
    EXPECT_EQ(c->AmmunitionKind, 5);
    c->PreviousAmmunition();
    EXPECT_EQ(c->AmmunitionKind, 2);
    c->LoadCannon();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 30, 7, 0, 0, 0, 3, 2})});
    ClearSent();
    // The reload notice starts the bar; aiming waits for it to finish.
    c->Charging = 1;
    c->ReloadBar = std::make_unique<TMav_TimeBar>();
    c->ReloadBar->Start(4, {0, 0, 100, 10}, 2, 0, 0, {0, 0, 100, 10}, 10000);
    c->LoadCannon();  // charging: nothing
    c->SetAngleText("99");
    c->BeginAim();
    EXPECT_NE(c->ReloadBar, nullptr);
    SetTickNow(12000);
    c->BeginAim();
    EXPECT_EQ(c->ReloadBar, nullptr);
    EXPECT_EQ(c->AngleText(), "45");
    EXPECT_EQ(c->FiringAngle, 45);
    c->GunClass = 2;
    c->AimClicked(3000, 2500);
    EXPECT_EQ(c->Charging, 0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 31, 7, 0, 0, 0, 3, 0xB8, 0x0B, 0xC4, 0x09, 45, 2})});

    c->UseAmmunition(2);
    EXPECT_EQ(c->AmmunitionKind, 5);
    c->UseAmmunition(9);
    c->UseAmmunition(5);
    c->UseAmmunition(5);
    c->UseAmmunition(5);
    EXPECT_EQ(c->AmmunitionAvailable, 0);
    EXPECT_EQ(c->AmmunitionIcon, (std::array<int32_t, 4>{}));
    log_.notes.clear();
    c->PreviousAmmunition();
    c->BeginAim();
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"弹药用尽了", "弹药用尽了"}));
}

TEST_F(SeaCtrlTest, KeysRouteToCommandsHeadingsCannonAndChat) {
    m.OwnShip->VelocityX = 1;
    EXPECT_FALSE(c->RouteKey(platform::VK_F1 + 3, true, false));  // F4: aid
    EXPECT_EQ(LastNote(), "请先把船停泊");
    c->RouteKey(platform::VK_F1 + 1, true, false);  // F2: anchor, no destination
    EXPECT_EQ(LastNote(), "请先点画面，启动行驶方向");
    c->RouteKey(platform::VK_F1 + 2, true, false);  // F3: sails
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({156, 41, 1})});
    // A and D only while the bar has the focus; no mast needed.
    c->WantedHeading = 16;
    EXPECT_TRUE(c->RouteKey('D', false, true));
    EXPECT_EQ(c->WantedHeading, 16);
    EXPECT_FALSE(c->RouteKey('D', true, false));
    EXPECT_EQ(c->WantedHeading, 1);
    EXPECT_EQ(c->HeadingPending, 1);
    // Enter confirms (needs the mast).
    c->AtMast = 1;
    c->SailsFurled = 0;
    ClearSent();
    c->RouteKey(platform::VK_RETURN, true, false);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(0, 2), B({156, 17}));
    // W and S bound the angle.
    c->SetAngleText("84");
    for (int i = 0; i < 3; ++i) c->RouteKey('W', false, false);
    EXPECT_EQ(c->AngleText(), "85");
    c->SetAngleText("16");
    for (int i = 0; i < 3; ++i) c->RouteKey('S', false, false);
    EXPECT_EQ(c->AngleText(), "15");
    c->SetAngleText("");
    c->RouteKey('W', false, false);
    EXPECT_EQ(c->AngleText(), "");
    // C loads, Space aims (both refuse without ammunition).
    c->AtGun = 1;
    log_.notes.clear();
    c->RouteKey('C', true, false);
    c->RouteKey(platform::VK_SPACE, true, false);
    EXPECT_EQ(log_.notes.size(), 2u);
    // Any other key: the chat line takes the focus when the bar has it or in chat mode.
    EXPECT_TRUE(c->RouteKey('K', true, false));
    EXPECT_TRUE(c->RouteKey('K', false, true));
    EXPECT_FALSE(c->RouteKey('K', false, false));
}

// The bar as a window: setting sail (186/30) builds it hidden for the captain and shown for
// a crew member; the departure (186/25, state 1) shows it to the captain with the gun
// buttons hidden for a player without a gun post; any other state closes it.
// Page up and page down in the bar's chat line browse the control bar's 20-line history,
// wrapping at both ends, and the line takes the control bar's text.
TEST_F(SeaCtrlTest, PageKeysBrowseTheControlBarsChatHistory) {
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barGlobal{ControlForm(), &bar};
    bar.ChatHistory[0] = "first";
    bar.ChatHistory[1] = "second";
    bar.ChatHistory[19] = "last";
    struct Step {
        uint16_t key;
        const char* line;
    };
    const Step steps[] = {{platform::VK_PRIOR, "last"}, {platform::VK_PRIOR, ""}, {platform::VK_NEXT, "last"},
                          {platform::VK_NEXT, "first"}, {platform::VK_NEXT, "second"}};
    for (const Step& s : steps) {
        uint16_t key = s.key;
        c->ChatLine->KeyDown(key, 0);
        EXPECT_EQ(c->ChatLine->Text, ByteString(s.line)) << s.key;
        EXPECT_EQ(bar.ChatEditor->Text, ByteString(s.line));
    }
}

TEST_F(SeaFixture, TheBarShowsForTheVoyageAndItsButtonsRunTheCommands) {
    struct Case {
        int32_t shipId;
        bool shownAtSail;
    };
    for (const Case& k : {Case{7, false}, Case{9, true}}) {
        ByteWriter sail;
        sail.Byte(30);
        sail.Int32(k.shipId);
        sail.Byte(3);
        sail.Byte(0);
        Receive(sail.Take());
        ASSERT_NE(CtrlBoat(), nullptr);
        EXPECT_EQ(CtrlBoat()->Visible, k.shownAtSail) << k.shipId;
        EXPECT_EQ(CtrlBoat()->Left, 0);
        EXPECT_EQ(CtrlBoat()->Top, 442);
        EXPECT_EQ(CtrlBoat()->ShipKind, 3);
        Receive(B({25, 1}));
        ASSERT_NE(CtrlBoat(), nullptr);
        EXPECT_TRUE(BoatManager()->AtSea);
        EXPECT_TRUE(CtrlBoat()->Visible) << k.shipId;
        EXPECT_TRUE(CtrlBoat()->CommandButtons[3]->Visible);
        EXPECT_FALSE(CtrlBoat()->GunButtons[1]->Visible);
        EXPECT_TRUE(CtrlBoat()->ChatLine->Visible);
        // The captain's click on the sails button sends; a crew member is refused.
        ClearSent();
        CtrlBoat()->CommandButtons[3]->MouseDown(0, 1, 1);
        EXPECT_EQ(Sent(), k.shipId == 7 ? std::vector<ByteString>{B({156, 41, 1})} : std::vector<ByteString>{});
        Receive(B({25, 2}));
        EXPECT_EQ(CtrlBoat(), nullptr);
        EXPECT_FALSE(BoatManager()->AtSea);
    }
}

// The server's sea-building switch (182/20) reaches the sea through the client context:
// byte 1 sets the sea battle flag, any other byte clears it.
TEST_F(SeaCtrlTest, TheSeaBuildingSwitchSetsTheSeaBattleFlagOnlyForOne) {
    ScopedGlobal<bool> flag{SeaBattleFlag(), false};
    InstallSeaServices(client_.Context());
    for (const auto& [value, on] : {std::pair{1, true}, std::pair{2, false}, std::pair{1, true}, std::pair{0, false}}) {
        client_.Context().Messages().Dispatch(client_.Context(), 182, ByteString{20, static_cast<char>(value)});
        EXPECT_EQ(SeaBattleFlag(), on) << value;
    }
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace qc::test
