// The shipyard as the running client reaches it: the client built through the real
// composition root, the ship lists and building notices from their server records
// (code 186), and the captain's mouse and keys through the menu handler, one drawn frame
// at a time as the main loop draws them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "base/byte_io.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/sea/mav_buildship.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_doshipitem.h"
#include "features/sea/mav_selrebuildship.h"
#include "features/sects/mav_textinputform.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_commandform.h"
#include "windows/qo_controlform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kCaptain = 100;
constexpr uint8_t kSite = 5;
constexpr int32_t kLee = 300;

// One 54-byte record of the part table: id, name, durability, part kind.
std::string PartRecord(uint8_t id, const std::string& name, uint8_t durability, uint8_t kind) {
    std::string r(54, '\0');
    r[0] = static_cast<char>(id);
    r[1] = static_cast<char>(name.size());
    r.replace(2, name.size(), name);
    r[22] = static_cast<char>(durability);
    r[51] = static_cast<char>(kind);
    return r;
}

// The built client in the game stage with its user-interface core and game windows, a
// clock the test moves, the part table "dat\ShipItem.dat", the pictures of the buttons
// pressed here, and the own character (id 100) with money.
class ShipyardWires : public ::testing::Test {
protected:
    ShipyardWires() {
        clock_.SetMs(100000);
        SetElapsedStart();
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::filesystem::create_directories(dir_.path() / "dat");
        {
            std::string table(4, '\0');
            table[0] = 3;
            table += PartRecord(11, "mast", 30, 1) + PartRecord(21, "gun", 40, 2) + PartRecord(66, "hidden", 9, 6);
            std::ofstream(dir_.path() / "dat" / "ShipItem.dat", std::ios::binary) << table;
        }
        const bool written = WriteArchive(dir_.path() / "pic" / "menu.mrg",
                                          {{"seaf35", OpaqueButtonFrames(64, 28)}, {"seaf35s", OpaqueButtonFrames(64, 28)},
                                           {"seaf34", OpaqueButtonFrames(64, 28)}, {"seaf34s", OpaqueButtonFrames(64, 28)},
                                           {"yes001", OpaqueButtonFrames(48, 20)}, {"yes002", OpaqueButtonFrames(48, 20)},
                                           {"seaf27", OpaqueButtonFrames(16, 16)}, {"seaf28", OpaqueButtonFrames(16, 16)},
                                           {"seaf21", OpaqueButtonFrames(55, 26)}, {"seaf30", OpaqueButtonFrames(28, 28)},
                                           {"seaf20", OpaqueButtonFrames(23, 23)}});
        EXPECT_TRUE(written);
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = kCaptain;
        role_.Money = 50000;
        men_.AddMan(kCaptain);
        men_.OwnAvatarId = kCaptain;
        players_.GetPlayer(players_.AddPlayer(kLee))->SetName("Lee");
    }
    // Lee stands at (dx, dy) from the captain on the captain's map.
    void LeeAt(int32_t dx, int32_t dy) {
        Tqo_Man& own = *men_.Find(kCaptain);
        own.SetMapId(9855), own.X = 1000, own.Y = 1000;
        if (!men_.Find(kLee)) men_.AddMan(kLee);
        Tqo_Man& lee = *men_.Find(kLee);
        lee.SetMapId(9855), lee.X = 1000 + dx, lee.Y = 1000 + dy;
    }
    ~ShipyardWires() override {
        LeaveShipyardScreen(true);
        if (SelReBuildShip()) SelReBuildShip()->Close();
        MenuHandler()->ProcessQueues();
        client_.Context().messageLog.Set(nullptr);
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Dispatch(const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 186, payload); }
    // One main-loop tick: the scene's run (the building screen's in mode 5), then the
    // queued windows shown and hidden and every window drawn.
    void Frame() {
        clock_.AdvanceMs(20);
        scene_.RunFrame();
        Tqo_MenuHandler& h = *MenuHandler();
        h.ProcessQueues();
        h.BeginFrameHover();
        h.DrawAll();
    }
    void FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) Frame();
    }
    void MoveTo(int32_t x, int32_t y) {
        MenuHandler()->MouseMove(0, x, y);
        Frame();
        Frame();
    }
    void Drag(int32_t fx, int32_t fy, int32_t tx, int32_t ty) {
        MoveTo(fx, fy);
        MenuHandler()->MouseDown(0, 0, fx, fy);
        MoveTo(tx, ty);
        MenuHandler()->MouseUp(0, 0, tx, ty);
        Frame();
    }
    void Click(int32_t x, int32_t y) { Drag(x, y, x, y); }
    void Press(const Tqo_GrBasic& button) {
        const TPoint p = button.ScreenPos();
        Click(p.X + button.Width / 2, p.Y + button.Height / 2);
    }
    void Key(uint16_t key) {
        MenuHandler()->KeyDown(key, 0);
        MenuHandler()->KeyUp(key, 0);
        Frame();
    }
    // The rebuild list (186/14) with one ship, and a click on its row: the rebuild request
    // makes the own character the captain of the building state; 186/4 then opens the
    // building screen of a type-3 ship "Wave" with a gun on place 4.
    TMav_BuildShip& EnterAsCaptain() {
        Dispatch(B({14, 3, 4}) + "Junk" + B({0}));
        Frame();
        EXPECT_NE(SelReBuildShip(), nullptr);
        if (!SelReBuildShip()) return EnsureBuildShip();
        Click(SelReBuildShip()->Left + 40, SelReBuildShip()->Top + 85);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 10, 1})});
        EXPECT_NE(BuildShip(), nullptr);
        Dispatch(B({4, kSite, 3, 4}) + "Wave" + B({4, 21, 50}));
        Frame();
        return *BuildShip();
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    TestClient client_;
    UiCoreScope ui_;
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    SentCapture sent_;
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
};

// The rebuild choice makes the captain, the screen replaces the map and the control bar
// by the building panel, and the end notice brings both back.
TEST_F(ShipyardWires, TheRebuildChoiceOpensTheBuildingScreenAndTheEndNoticeLeavesIt) {
    TMav_BuildShip& s = EnterAsCaptain();
    EXPECT_EQ(s.CaptainId, kCaptain);
    EXPECT_EQ(CommandForm()->LastTargetValue, 0);
    EXPECT_EQ(scene_.SceneMode, 5);
    ASSERT_NE(BuildStock(), nullptr);
    EXPECT_TRUE(BuildStock()->Visible);
    EXPECT_FALSE(ControlForm()->Visible);
    EXPECT_EQ(s.Place(4).PartId, 21);
    EXPECT_EQ(s.Place(13).Key, ByteString("B070"));
    // The end button sends the end of the construction.
    Press(*BuildStock()->EndButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 7, kSite})});
    Dispatch(B({13, 2}));
    Frame();
    EXPECT_EQ(BuildShip(), nullptr);
    EXPECT_EQ(BuildStock(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 1);
    EXPECT_TRUE(ControlForm()->Visible);
    EXPECT_EQ(notes_.notes.back(), ByteString("建造「Wave」号，尚未完成，加油！"));
}

// A maximal stock list (32,767 parts) fills the stock in the order of the parts' texts as
// a short one does, up to the part that finds no place: the last entries sent ("100#1"
// to "111#1") sort before the 32,755 of part 99, so they take pages 1 and 2, part 99 the
// 50 places of page 3 ("99#0" before "99#1"), and the 51st of them ends the list.
TEST_F(ShipyardWires, AMaximalStockListFillsThePagesInTextOrderUpToTheFirstPartWithoutAPlace) {
    TMav_BuildShip& s = EnterAsCaptain();
    ByteString list = B(6);
    for (int i = 0; i < 32755; ++i) list += B({99, static_cast<uint8_t>(i % 256 == 0 ? 1 : i % 256 == 1 ? 0 : i % 256)});
    for (int k = 0; k < 12; ++k) list += B({static_cast<uint8_t>(100 + k), 1});
    ASSERT_EQ(list.size(), 65535u);
    Dispatch(list);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(s.Stock(1, k + 1).PartId, 100 + k);
    EXPECT_EQ(s.Stock(2, 1).PartId, 110);
    EXPECT_EQ(s.Stock(2, 2).PartId, 111);
    for (int slot = 1; slot <= 50; ++slot) {
        EXPECT_EQ(s.Stock(3, slot).PartId, 99);
        EXPECT_EQ(s.Stock(3, slot).Durability, 0) << "the 128 entries of \"99#0\" come first";
    }
    EXPECT_EQ(s.Stock(4, 1).PartId, 0);
    // A short list afterwards is the same as ever: "105#9" before "20#1".
    Dispatch(B({6, 20, 1, 105, 9, 21, 4}));
    EXPECT_EQ(s.Stock(1, 1).PartId, 105);
    EXPECT_EQ(s.Stock(2, 1).PartId, 20);
    EXPECT_EQ(s.Stock(2, 2).PartId, 21);
    EXPECT_EQ(s.Stock(3, 1).PartId, 0);
}

// The captain's drags: a stock part onto a place of another kind is refused here, onto
// the occupied place of its kind it asks the server (the old part comes back to the stock
// with the answer), and a placed part dropped on the discard area is offered for discard.
TEST_F(ShipyardWires, TheCaptainDragsStockPartsOntoPlacesAndIntoTheDiscardArea) {
    TMav_BuildShip& s = EnterAsCaptain();
    Dispatch(B({6, 11, 8, 21, 7}));  // page 1: the mast (kind 1); page 2: a gun (kind 2)
    Frame();
    const int32_t barY = 529 + 30, place4X = 108 + 30, place4Y = 202 + 30;
    Drag(77 + 30, barY, place4X, place4Y);
    EXPECT_EQ(notes_.notes.back(), ByteString("装错位置"));
    EXPECT_TRUE(sent_.Drain().empty());
    Drag(77 + 83 + 30, barY, place4X, place4Y);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 6, kSite, 4, 21, 7})});
    Dispatch(B({11, 4, 21, 7}));
    EXPECT_EQ(s.Place(4).Durability, 7);
    EXPECT_EQ(s.Stock(2, 1).Durability, 50) << "the part taken off place 4 went back to its page";
    EXPECT_EQ(s.Selection, 0);
    Drag(place4X, place4Y, 720, 560);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 5, kSite, 4, 21, 7})});
}

// A press on an empty builder slot opens the part order window (without the hidden part
// 66); choosing a part and the build button orders it for the captain himself.
TEST_F(ShipyardWires, AnEmptyBuilderSlotOpensThePartOrderWindowWhoseBuildButtonOrders) {
    TMav_BuildShip& s = EnterAsCaptain();
    Click(760, 100);
    ASSERT_NE(DoShipItem(), nullptr);
    EXPECT_TRUE(s.OrderWindowOpen);
    EXPECT_EQ(DoShipItem()->Parts.size(), 2u);
    EXPECT_FALSE(BuildStock()->ChatLine->Visible);
    // The second row: the gun.
    Click(DoShipItem()->Left + 60, DoShipItem()->Top + 80 + 22 + 5);
    EXPECT_EQ(DoShipItem()->ChosenIndex, 1);
    EXPECT_EQ(s.OrderPictureKey, ByteString("m021"));
    Press(*DoShipItem()->BuildButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 2}) + I32(kCaptain) + B({kSite, 21}) + I32(0)});
    Frame();
    EXPECT_EQ(DoShipItem(), nullptr);
    EXPECT_FALSE(s.OrderWindowOpen);
    EXPECT_TRUE(BuildStock()->ChatLine->Visible);
}

// The building screen takes its presses after the windows had theirs, with either button,
// and none while a window is modal: a right press on the empty builder slot opens the part
// order as a left one does; under an open question the slot stays shut.
TEST_F(ShipyardWires, TheBuildingScreenTakesEitherButtonButNothingUnderAModalQuestion) {
    TMav_BuildShip& s = EnterAsCaptain();
    ASSERT_NE(OKCancelForm(), nullptr);
    OKCancelForm()->AskOkCancel(1, "q", nullptr);
    Frame();
    ASSERT_TRUE(MenuHandler()->ModalFlag);
    Click(760, 100);
    EXPECT_EQ(DoShipItem(), nullptr);
    EXPECT_FALSE(s.OrderWindowOpen);
    Press(*OKCancelForm()->CancelButton);
    Frame();
    ASSERT_FALSE(MenuHandler()->ModalFlag);
    MoveTo(760, 100);
    MenuHandler()->MouseDown(1, 0, 760, 100);
    MenuHandler()->MouseUp(1, 0, 760, 100);
    Frame();
    ASSERT_NE(DoShipItem(), nullptr);
    EXPECT_TRUE(s.OrderWindowOpen);
}

// The hire button asks for one of the characters near the dock, from the prompt's list
// (typing is off), then for the salary; the order names the hired character.
TEST_F(ShipyardWires, TheHireButtonAsksForANearbyCharacterAndASalary) {
    EnterAsCaptain();
    Click(760, 100);
    ASSERT_NE(DoShipItem(), nullptr);
    Click(DoShipItem()->Left + 60, DoShipItem()->Top + 80 + 5);  // the mast
    LeeAt(401, 0);
    Press(*DoShipItem()->HireButton);
    FramesUntil([this] { return !notes_.notes.empty(); });
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"码头附近无人可邀请"});
    EXPECT_EQ(SharedTextPrompt(), nullptr);
    LeeAt(-400, 300);
    FramesUntil([] { return DoShipItem()->HireButton->State == 0; });  // its pressed look ended
    Press(*DoShipItem()->HireButton);
    FramesUntil([] { return SharedTextPrompt() != nullptr; });
    TMav_TextInputForm* names = SharedTextPrompt();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->CaptionText, ByteString("请选择要帮你做「mast」物件的人？"));
    EXPECT_EQ(names->LookUpList, std::vector<ByteString>{"Lee"});
    EXPECT_FALSE(names->Editor->InputEnabled) << "the name comes from the list";
    names->Editor->SetText("Lee");  // as a choice in the look-up list puts it
    names->PressOk();
    Frame();
    ASSERT_NE(TextInputForm(), nullptr);
    ASSERT_TRUE(TextInputForm()->TextEditor->Visible);
    TextInputForm()->TextEditor->SetText("800");
    TextInputForm()->PressOk();
    Frame();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 2}) + I32(kLee) + B({kSite, 11}) + I32(800)});
    FramesUntil([] { return DoShipItem() == nullptr; });
    EXPECT_EQ(DoShipItem(), nullptr);
}

// A click on a row of the other ship lists sends the request of the list's purpose with
// the row's ship id (or row number), or notes the local refusal; the list closes.
TEST_F(ShipyardWires, AClickOnAShipListRowSendsThePurposesRequest) {
    struct Case {
        const char* what;
        ByteString list;
        std::vector<ByteString> sent;
        const char* note;
    };
    const Case cases[] = {
        {"set sail", B({15, 9, 2, 4}) + "Junk", {B({156, 12, 9})}, ""},
        {"supply", B({44, 9, 2, 4}) + "Junk", {B({156, 25, 9})}, ""},
        {"repair at the fee", B({49, 9, 2, 4}) + "Junk" + I32(50000), {B({156, 45, 9})}, ""},
        {"repair above the money", B({49, 9, 2, 4}) + "Junk" + I32(50001), {}, "修理费要50001"},
        {"repair a ghost ship", B({49, 9, 7, 4}) + "Junk" + I32(1), {}, "幽灵船不能修复"},
        {"bombs", B({83, 3, 4}) + "Junk" + B({0}), {B({156, 53, 1})}, ""},
        {"bombs on an explosive ship", B({83, 8, 4}) + "Junk" + B({0}), {}, "爆炸船不能补给弹药"},
    };
    for (const Case& c : cases) {
        notes_.notes.clear();
        Dispatch(c.list);
        Frame();
        ASSERT_NE(SelReBuildShip(), nullptr) << c.what;
        EXPECT_EQ(MenuHandler()->ModalWindow, SelReBuildShip()) << c.what;
        Click(SelReBuildShip()->Left + 40, SelReBuildShip()->Top + 85);
        EXPECT_EQ(sent_.Drain(), c.sent) << c.what;
        EXPECT_EQ(notes_.notes, c.note[0] ? std::vector<ByteString>{c.note} : std::vector<ByteString>{}) << c.what;
        FramesUntil([] { return SelReBuildShip() == nullptr; });
        EXPECT_EQ(SelReBuildShip(), nullptr) << c.what;
    }
    EXPECT_EQ(CommandForm()->LastTargetValue, 2) << "set sail and supply leave the class for the harbour";
}

// A supply list of 40 ships (the window has no scroll bar): the rows whose top lies in the
// window are listed and the last of them (the seventh, at 230 of 240) takes a click; the
// ships past the window are read and checked but make no row drawn below it. A bad entry
// past the shown rows still refuses the rest, with the rows read so far shown.
TEST_F(ShipyardWires, AShipListLongerThanTheWindowKeepsTheRowsThatFitInIt) {
    ByteString list = B({44});
    for (uint8_t id = 1; id <= 40; ++id) list += B({id, 2, 4}) + "Ship";
    Dispatch(list);
    Frame();
    ASSERT_NE(SelReBuildShip(), nullptr);
    EXPECT_EQ(SelReBuildShip()->Rows.size(), 7u);
    Click(SelReBuildShip()->Left + 40, SelReBuildShip()->Top + 80 + 25 * 6 + 5);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 25, 7})});
    FramesUntil([] { return SelReBuildShip() == nullptr; });

    ByteString bad = B({44});
    for (uint8_t id = 1; id <= 20; ++id) bad += B({id, 2, 4}) + "Ship";
    bad += B({21, 9, 4}) + "Ship";  // class 9: no such ship
    Dispatch(bad);
    Frame();
    ASSERT_NE(SelReBuildShip(), nullptr);
    EXPECT_EQ(SelReBuildShip()->Rows.size(), 7u);
    EXPECT_EQ(MenuHandler()->ModalWindow, SelReBuildShip());
}

// The captain building a part himself: the scene's frames show the build stages and, when
// the slot's 120-second time bar is full, report the finished part once.
TEST_F(ShipyardWires, TheCaptainsFullTimeBarReportsTheFinishedPartOnce) {
    TMav_BuildShip& s = EnterAsCaptain();
    Dispatch(B({7}) + I32(kCaptain) + B({1, 21}));
    EXPECT_EQ(s.OwnBuilderSlot, 1);
    Frame();
    EXPECT_EQ(s.ProgressFrame[0], 1);
    clock_.AdvanceMs(10000);
    Frame();
    EXPECT_EQ(s.ProgressFrame[0], 2);
    clock_.AdvanceMs(100000);
    Frame();
    EXPECT_TRUE(sent_.Drain().empty());
    FramesUntil([this] { return !sent_.Peek().empty(); });
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 4, kSite, 1})});
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(s.TimeBars[0], nullptr);
    EXPECT_EQ(s.OwnBuilderSlot, 0);
    Dispatch(B({9}) + I32(kCaptain) + B({1, 66}));
    EXPECT_EQ(s.Stock(1, 1).PartId, 21);
    EXPECT_EQ(s.Stock(1, 1).Durability, 66);
    EXPECT_EQ(s.Builder(1).PartId, 0);
}

// On the hired character's client: Lee's hire request asks the question, OK answers yes
// (the part needs nothing); on the building screen this builder only watches, and the
// captain's end notice 12 takes him off it.
TEST_F(ShipyardWires, TheHiredCharacterAnswersWatchesAndLeavesWithTheEndNotice) {
    Dispatch(B({2}) + I32(kLee) + B({21}) + I32(5000) + B({kSite, 8}));
    Frame();
    ASSERT_NE(BuildShip(), nullptr);
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("Lee愿意出价 5000元聘雇你帮他制造gun，你是否答应？"));
    Press(*OKCancelForm()->OkButton);
    FramesUntil([this] { return !sent_.Peek().empty(); });
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 3}) + I32(kLee) + B({kSite, 1, 8})});
    EXPECT_EQ(BuildShip()->CaptainId, kLee);
    Dispatch(B({4, kSite, 1, 4}) + "Wave");
    Frame();
    EXPECT_EQ(scene_.SceneMode, 5);
    EXPECT_FALSE(BuildStock()->LowerLeft->Visible) << "a type-1 ship has no lower row";
    Click(760, 100);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你不是船长，无法使用"});
    EXPECT_EQ(DoShipItem(), nullptr);
    Dispatch(B({12}));
    Frame();
    EXPECT_EQ(BuildShip(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 1);
    EXPECT_TRUE(ControlForm()->Visible);
}

// The middle row's arrows above the panel move the row's window over the ship's places
// 14 to 19 of a type-3 ship and stop where the places end.
TEST_F(ShipyardWires, TheMiddleRowArrowsScrollWithinTheShipsPlaces) {
    TMav_BuildShip& s = EnterAsCaptain();
    for (int32_t expected : {14, 15, 15}) {
        FramesUntil([] { return BuildStock()->MiddleRight->State == 0; });
        Press(*BuildStock()->MiddleRight);
        FramesUntil([&s, expected] { return s.FirstMiddle == expected; });
        EXPECT_EQ(s.FirstMiddle, expected);
    }
    EXPECT_FALSE(BuildStock()->MiddleRight->Visible) << "place 21 is not on this ship";
    FramesUntil([] { return BuildStock()->MiddleLeft->State == 0; });
    Press(*BuildStock()->MiddleLeft);
    FramesUntil([&s] { return s.FirstMiddle == 14; });
    EXPECT_EQ(s.FirstMiddle, 14);
}

// The arrow keys scroll the panel's stock bar while the building screen shows, also while
// its chat line holds the focus.
TEST_F(ShipyardWires, TheArrowKeysScrollTheStockBar) {
    TMav_BuildShip& s = EnterAsCaptain();
    EXPECT_EQ(MenuHandler()->Focused, BuildStock()->ChatLine) << "the screen focuses the panel's chat line";
    Key(platform::VK_RIGHT);
    EXPECT_EQ(s.FirstPage, 2);
    Key(platform::VK_LEFT);
    Key(platform::VK_LEFT);
    EXPECT_EQ(s.FirstPage, 1);
}

}  // namespace
}  // namespace qc::test
