// The shipyard's and harbours' menus as the running client reaches them: the client built
// through the real composition root, the menus opened by their map events, the ship lists
// by their server records (code 186) through the message registry, and the player's
// clicks through the menu handler's mouse router, one drawn frame at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/sea/mav_buildship.h"
#include "features/sea/mav_donewboat.h"
#include "features/sea/mav_mainselform.h"
#include "features/sea/mav_selrebuildship.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/mav_form.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_commandform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kOwn = 5000;  // not one of the reserved ids 71 to 400
constexpr uint8_t kSite = 5;
constexpr uint16_t kPine = 44155, kFir = 44154;  // the woods of a small boat and a fast boat

// The built client in the game stage with its user-interface core and game windows, a
// clock the test moves, the pictures of the buttons pressed here, the part table
// "dat\ShipItem.dat", and the own character (id 5000) standing on map 12.
class ShipMenuWires : public ::testing::Test {
protected:
    ShipMenuWires() {
        clock_.SetMs(100000);
        SetElapsedStart();
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::filesystem::create_directories(dir_.path() / "dat");
        {
            std::string table(4, '\0');
            table[0] = 1;
            std::string gun(54, '\0');
            gun[0] = 21, gun[1] = 3, gun.replace(2, 3, "gun"), gun[22] = 40, gun[51] = 2;
            table += gun;
            std::ofstream(dir_.path() / "dat" / "ShipItem.dat", std::ios::binary) << table;
        }
        const bool written = WriteArchive(dir_.path() / "pic" / "menu.mrg",
                                          {{"yes001", OpaqueButtonFrames(48, 20)}, {"yes002", OpaqueButtonFrames(48, 20)},
                                           {"seaf08", OpaqueButtonFrames(23, 23)}, {"seaf20", OpaqueButtonFrames(23, 23)},
                                           {"cls002", OpaqueButtonFrames(16, 16)}});
        EXPECT_TRUE(written);
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = kOwn;
        role_.Money = 50000;
        men_.AddMan(kOwn);
        men_.OwnAvatarId = kOwn;
        men_.Find(kOwn)->SetMapId(12);
        items_.Add(kPine, 1, "Pine");
        items_.Add(kFir, 1, "Fir");
        if (ItemCount() < 950) ItemCount() = 950;
    }
    ~ShipMenuWires() override {
        LeaveShipyardScreen(true);
        if (SelReBuildShip()) SelReBuildShip()->Close();
        if (DoNewBoat()) DoNewBoat()->Close();
        if (MainSelForm()) MainSelForm()->Close();
        MenuHandler()->ProcessQueues();
        client_.Context().messageLog.Set(nullptr);
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Dispatch(const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 186, payload); }
    // The map event of service `service` (63 shipyard, 64 harbour, 69 second harbour).
    void MapEvent(int32_t service) {
        TRud_Effect& e = scene_.QueueEffect({TTouchRecord::MapObject, 1, 1, "event"});
        e.Kind = 19;
        e.Param = service;
        scene_.RunEffect();
        Frame();
    }
    // One main-loop tick: the scene's run, then the queued windows shown and hidden and
    // every window drawn.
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
    // A press some time after the last one (the router takes no second press sooner).
    void Drag(int32_t fx, int32_t fy, int32_t tx, int32_t ty) {
        clock_.AdvanceMs(300);
        MoveTo(fx, fy);
        MenuHandler()->MouseDown(0, 0, fx, fy);
        MoveTo(tx, ty);
        MenuHandler()->MouseUp(0, 0, tx, ty);
        Frame();
    }
    void Click(int32_t x, int32_t y) { Drag(x, y, x, y); }
    void Press(const Tqo_GrBasic& button) {
        FramesUntil([&button] {
            const auto* b = dynamic_cast<const Tqo_Button*>(&button);
            return b == nullptr || b->State == 0;
        });
        const TPoint p = button.ScreenPos();
        Click(p.X + button.Width / 2, p.Y + button.Height / 2);
    }
    // A click on line `line` (0-based) of the shipyard or harbour menu.
    void ChooseMenuLine(int32_t line) {
        TMav_MainSelForm& m = *MainSelForm();
        Click(m.Left + 140, m.Top + m.FirstLineY + line * m.Pitch + 5);
    }
    // A click in the middle of line `line` (0-based) of the shared list pop-up.
    void ChooseListLine(int32_t line) {
        TMav_Form& f = *Mav_Form();
        int32_t n = 0, sx = 0, sy = 0;
        for (int32_t y = f.Top; y < f.Top + f.Height; ++y)
            for (int32_t x = f.Left; x < f.Left + f.Width; ++x)
                if (f.LineAt(x, y) == line) ++n, sx += x, sy += y;
        ASSERT_GT(n, 0) << "no point of line " << line;
        Click(sx / n, sy / n);
    }
    void ClickShipRow(int32_t row) { Click(SelReBuildShip()->Left + 40, SelReBuildShip()->Top + 80 + 25 * row + 5); }
    // Types `text` into the shown prompt and presses its button.
    void Answer(const ByteString& text, bool ok = true) {
        ASSERT_NE(TextInputForm(), nullptr);
        ASSERT_TRUE(TextInputForm()->Visible);
        TextInputForm()->TextEditor->SetText(text);
        Press(ok ? *TextInputForm()->OkButton : *TextInputForm()->CancelButton);
        Frame();
    }
    std::vector<ByteString> Notes() {
        std::vector<ByteString> n = notes_.notes;
        notes_.notes.clear();
        return n;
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
    // The list pop-up's menus queue on the link itself.
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    NoteRecorder notes_;
    ItemTableScope items_{950};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
};

// The menus' plain choices: each line sends its request without fields and closes the
// menu; the shipyard's first line opens the new-ship window instead of sending, and that
// window's close button closes it.
TEST_F(ShipMenuWires, EachMenuLineSendsItsRequestAndClosesTheMenu) {
    struct Case {
        const char* what;
        int32_t service;
        int32_t line;
        std::vector<ByteString> sent;
    };
    const Case cases[] = {
        {"shipyard: new ship", 63, 0, {}},
        {"shipyard: rebuild", 63, 1, {B({156, 9})}},
        {"shipyard: repair", 63, 2, {B({156, 22})}},
        {"harbour: sell", 64, 2, {B({156, 27})}},
        {"harbour: supply", 64, 3, {B({156, 24})}},
        {"second harbour without a ship control: supply", 69, 0, {B({156, 24})}},
        {"second harbour: repair", 69, 1, {B({156, 22})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapEvent(c.service);
        ASSERT_NE(MainSelForm(), nullptr);
        EXPECT_EQ(MenuHandler()->ModalWindow, MainSelForm());
        sent_.Drain();
        ChooseMenuLine(c.line);
        EXPECT_EQ(sent_.Drain(), c.sent);
        FramesUntil([] { return MainSelForm() == nullptr; });
        EXPECT_EQ(MainSelForm(), nullptr);
        EXPECT_EQ(DoNewBoat() != nullptr, c.sent.empty());
        if (DoNewBoat() == nullptr) continue;
        // The new-ship window's close button takes it away again.
        EXPECT_EQ(MenuHandler()->ModalWindow, DoNewBoat());
        Press(*DoNewBoat()->CloseButton);
        FramesUntil([] { return DoNewBoat() == nullptr; });
        EXPECT_EQ(DoNewBoat(), nullptr);
        EXPECT_FALSE(MenuHandler()->ModalFlag);
    }
}

// The harbour's "买    船": too little money or too little fishing skill is refused with
// its note; otherwise the name prompt asks, a refused name is noted and an accepted one is
// sent as the bought ship's name (156/51).
TEST_F(ShipMenuWires, TheHarbourBuysAShipUnderTheTypedName) {
    struct Case {
        const char* what;
        uint32_t money;
        int32_t fishing;
        const char* typed;  // null: no prompt
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {"money one short", 199999, 5, nullptr, {}, {"钱不够"}},
        {"fishing one short", 200000, 4, nullptr, {}, {"捕鱼技能不足"}},
        {"a name with a blank", 200000, 5, "Ki te", {}, {"请输入适当的文字"}},
        {"a good name", 200000, 5, "Kite", {B({156, 51}) + "Kite"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role_.Money = c.money;
        role_.TrainedSkills[9].Level = static_cast<uint8_t>(c.fishing);
        MapEvent(64);
        ASSERT_NE(MainSelForm(), nullptr);
        sent_.Drain();
        Notes();
        ChooseMenuLine(1);
        FramesUntil([] { return MainSelForm() == nullptr; });
        EXPECT_EQ(MainSelForm(), nullptr) << "the menu closes with the choice";
        if (c.typed != nullptr) {
            ASSERT_TRUE(TextInputForm()->Visible);
            EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入船名"));
            Answer(c.typed);
        } else {
            EXPECT_FALSE(TextInputForm()->Visible);
        }
        EXPECT_EQ(sent_.Drain(), c.sent);
        EXPECT_EQ(Notes(), c.notes);
    }
}

// The new-ship window from the shipyard's first line: a kind the player cannot afford is
// noted and leaves nothing chosen; an affordable one asks for its name, a cancel lets the
// player choose again, a refused name is noted and keeps the window, and a name sends the
// kind and the name (156/1), closes the window and makes the building state.
TEST_F(ShipMenuWires, TheNewShipWindowSendsTheChosenKindUnderItsName) {
    MapEvent(63);
    ChooseMenuLine(0);
    FramesUntil([] { return DoNewBoat() != nullptr && DoNewBoat()->Visible; });
    ASSERT_NE(DoNewBoat(), nullptr);
    TMav_DoNewBoat& w = *DoNewBoat();
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    const auto clickKind = [&](int32_t kind) {
        const int32_t i = kind - 1;
        Click(w.Left + w.Offsets[size_t(i)] + 2, w.Top + 90 + 26 * i + 5);
    };
    // A small boat: 50,000 money, ten pine and fishing level 20.
    role_.TrainedSkills[9].Level = 20;
    for (int i = 0; i < 9; ++i) role_.AppendItem(kPine, 0, 1);
    struct Refusal {
        int32_t kind;
        uint32_t money;
        const char* note;
    } const refusals[] = {
        {1, 49999, "钱不够"},
        {1, 50000, "Pine数量不够"},
        {2, 80000, "Fir数量不够"},
    };
    for (const Refusal& r : refusals) {
        role_.Money = r.money;
        Notes();
        clickKind(r.kind);
        EXPECT_EQ(Notes(), std::vector<ByteString>{r.note}) << r.note;
        EXPECT_EQ(w.Chosen, -1);
        EXPECT_FALSE(TextInputForm()->Visible);
    }
    role_.AppendItem(kPine, 0, 1);
    role_.Money = 50000;
    clickKind(1);
    ASSERT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请为你的「小艇」命名"));
    Answer("", false);
    EXPECT_EQ(w.Chosen, -1);
    EXPECT_EQ(MenuHandler()->ModalWindow, &w) << "the window is modal again after the cancel";
    EXPECT_TRUE(sent_.Drain().empty());

    // A name with a blank is refused; the window stays for another try.
    clickKind(1);
    ASSERT_TRUE(TextInputForm()->Visible);
    Answer("Ki te");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"请输入适当的文字"});
    EXPECT_TRUE(sent_.Drain().empty());
    ASSERT_EQ(DoNewBoat(), &w);
    EXPECT_TRUE(w.Visible);

    clickKind(1);
    ASSERT_TRUE(TextInputForm()->Visible);
    Answer("Kite");
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 1, 1}) + "Kite"});
    EXPECT_EQ(CommandForm()->LastTargetValue, 1);
    EXPECT_NE(BuildShip(), nullptr);
    FramesUntil([] { return DoNewBoat() == nullptr; });
    EXPECT_EQ(DoNewBoat(), nullptr);
    EXPECT_FALSE(MenuHandler()->ModalFlag);
}

// The shipyard's rebuild line asks for the own ships (156/9); the server's rebuild list
// (186/14) takes a click, the building screen (186/4) opens, and the captain's drag of a
// placed part onto the stock bar takes it back into the stock (156/20: site, place).
TEST_F(ShipMenuWires, TheRebuildLineLeadsToTheScreenWhereAPlacedPartGoesBackToTheStock) {
    MapEvent(63);
    ChooseMenuLine(1);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 9})});
    Dispatch(B({14}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你没有任何船只"});
    Dispatch(B({14, 7, 4}) + "Gost" + B({0}) + B({3, 4}) + "Wave" + B({1}) + B({3, 4}) + "Junk" + B({0}));
    Frame();
    ASSERT_NE(SelReBuildShip(), nullptr);
    EXPECT_EQ(SelReBuildShip()->Title, ByteString("请选择要改造的船只"));
    // A ghost ship and a ship waiting for repair are refused; the list stays for another choice.
    ClickShipRow(0);
    ClickShipRow(1);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"幽灵船不能改造", "待修复，修理好才能改造"}));
    EXPECT_TRUE(sent_.Drain().empty());
    ASSERT_NE(SelReBuildShip(), nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, SelReBuildShip());
    ClickShipRow(2);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 10, 3})});
    ASSERT_NE(BuildShip(), nullptr);
    Dispatch(B({4, kSite, 3, 4}) + "Junk" + B({4, 21, 50}));
    Frame();
    TMav_BuildShip& s = *BuildShip();
    ASSERT_EQ(scene_.SceneMode, 5);
    ASSERT_EQ(s.Place(4).PartId, 21);
    Drag(108 + 30, 202 + 30, 77 + 30, 529 + 30);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 20, kSite, 4})});
    EXPECT_EQ(s.Selection, 0);
}

// Selling: the harbour's sale list (the answer 186/47 to its "卖    船") asks before it
// sells; a cancel keeps the list, OK sends the ship's id (156/28). The consignment menu's
// sale gets the same list as a consignment: a warship of class 4 is refused, a price is
// asked for the others, a price over 12,000,000 is noted, and a price in range is sent
// with the row (156/65). A later plain sale is a sale again.
TEST_F(ShipMenuWires, TheSaleListAsksBeforeSellingAndTheConsignmentListTakesAPrice) {
    const ByteString ships = B({9, 2, 4}) + "Junk" + I32(5000) + B({8, 4, 4}) + "Drag" + I32(90000);
    const auto openSale = [&] {
        MapEvent(64);
        ChooseMenuLine(2);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 27})});
        Dispatch(B({47}) + ships);
        Frame();
        ASSERT_NE(SelReBuildShip(), nullptr);
    };
    openSale();
    EXPECT_EQ(SelReBuildShip()->Purpose, TMav_SelReBuildShip::Sell);
    ClickShipRow(0);
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("你的船价值:5000 两，确定要卖吗？"));
    Press(*OKCancelForm()->CancelButton);
    FramesUntil([] { return !OKCancelForm()->Visible; });
    EXPECT_EQ(MenuHandler()->ModalWindow, SelReBuildShip());
    EXPECT_TRUE(sent_.Drain().empty());
    ClickShipRow(0);
    Press(*OKCancelForm()->OkButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 28, 9})});
    FramesUntil([] { return SelReBuildShip() == nullptr; });
    EXPECT_EQ(SelReBuildShip(), nullptr);

    // The harbour of map 66: "寄卖船只", then the consignment menu's sale.
    men_.Find(kOwn)->SetMapId(66);
    MapEvent(64);
    ChooseMenuLine(4);
    Frame();
    ASSERT_TRUE(Mav_Form()->ListShown());
    ChooseListLine(0);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 27})});
    Dispatch(B({47}) + ships);
    Frame();
    ASSERT_NE(SelReBuildShip(), nullptr);
    EXPECT_EQ(SelReBuildShip()->Purpose, TMav_SelReBuildShip::Consign);
    EXPECT_EQ(SelReBuildShip()->Title, ByteString("请选择要变卖的船只"));
    ClickShipRow(1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"此等级的船不能寄卖"});
    EXPECT_FALSE(TextInputForm()->Visible);
    struct Price {
        const char* typed;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    } const prices[] = {
        {"12000001", {}, {"金额不正确"}},
        {"12000000", {B({156, 65, 1}) + I32(12000000)}, {}},
    };
    for (const Price& p : prices) {
        SCOPED_TRACE(p.typed);
        ASSERT_NE(SelReBuildShip(), nullptr);
        ClickShipRow(0);
        ASSERT_TRUE(TextInputForm()->Visible);
        EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入要卖快艇_Junk」号的价钱"));
        EXPECT_EQ(TextInputForm()->TextEditor->MaxLength, 8);
        Answer(p.typed);
        EXPECT_EQ(TextInputForm()->TextEditor->MaxLength, 16);
        EXPECT_EQ(sent_.Drain(), p.sent);
        EXPECT_EQ(Notes(), p.notes);
        if (p.sent.empty()) {
            EXPECT_EQ(MenuHandler()->ModalWindow, SelReBuildShip());
        }
    }
    FramesUntil([] { return SelReBuildShip() == nullptr; });
    EXPECT_EQ(SelReBuildShip(), nullptr);

    men_.Find(kOwn)->SetMapId(12);
    openSale();
    EXPECT_EQ(SelReBuildShip()->Purpose, TMav_SelReBuildShip::Sell);
}

// The consignment list (186/104): a click on a ship asks for its equipment (156/68) and
// keeps the list; its close button leaves the list (156/69).
TEST_F(ShipMenuWires, TheConsignmentListsCloseButtonLeavesTheList) {
    Dispatch(B({104, 7, 3}) + I32(900000) + B({4}) + "Swan" + B({8, 1}) + I32(0) + B({3}) + "Eel");
    Frame();
    ASSERT_NE(MainSelForm(), nullptr);
    TMav_MainSelForm& list = *MainSelForm();
    ASSERT_EQ(list.Lines.size(), 2u);
    EXPECT_EQ(MenuHandler()->ModalWindow, &list);
    Click(list.Left + 140, list.Top + 100 + 21 + 5);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 68, 8})});
    EXPECT_EQ(MainSelForm(), &list);
    Press(*list.CloseButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({156, 69})});
    FramesUntil([] { return MainSelForm() == nullptr; });
    EXPECT_EQ(MainSelForm(), nullptr);
    EXPECT_FALSE(MenuHandler()->ModalFlag);
}

}  // namespace
}  // namespace qc::test
