// The life skills' service windows as the running client reaches them: the client built
// through the real composition root with its user-interface core, the windows opened by
// their server records or by an item used from the bag, and the player's presses, clicks
// and keys through the menu handler, one drawn frame at a time as the main loop draws them.
// The repair window takes no more answers once its own start button has closed it; the
// stove started with a hired servant needs no typed count; the jewel box asks for room for
// every stored piece of a kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/skills/life_records.h"
#include "features/skills/rud_compos.h"
#include "features/skills/zil_goldstoveform.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_highlevelskillrepair.h"
#include "features/skills/zil_jewelbox.h"
#include "features/skills/zil_stonemaker.h"
#include "features/skills/zil_wishmsg.h"
#include "features/sects/sect_merge_handlers.h"
#include "engine/picture/plain_pic.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "platform/surface.h"
#include "platform/vk.h"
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
#include "support/window_wires_test.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/mav_memo.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/mav_form.h"
#include "windows/qo_textinputform.h"
#include "world/own_points.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kOwnId = 5000;

constexpr int32_t kBob = 42;

// One 55-byte recipe record: the product and its materials (item, count).
ByteString ServiceRecipe(uint16_t product, std::vector<std::pair<uint16_t, int32_t>> materials) {
    ByteString b(kRecipeRecordSize, '\0');
    b[0] = static_cast<char>(product & 0xFF);
    b[1] = static_cast<char>(product >> 8);
    for (size_t k = 0; k < materials.size() && k < 5; ++k) {
        const ByteString m = U16(materials[k].first) + I32(materials[k].second);
        b.replace(2 + 6 * k, 6, m);
    }
    b[32] = 1;
    return b;
}

// The built client with its user-interface core made as the main window makes it, a clock
// the test moves, the pictures of the buttons pressed here, the own character with its
// avatar, Bob in the player list, and the notes and sent messages caught.
class ServiceWindowsWires : public WindowWiresTest {
protected:
    ServiceWindowsWires() {
        clock_.SetMs(100000);
        SetElapsedStart();
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        const bool written = WriteArchive(dir_.path() / "pic" / "menu.mrg",
                                          {{"pad015", OpaqueButtonFrames(76, 30)},
                                           {"pad016", OpaqueButtonFrames(76, 30)},
                                           {"flw002", OpaqueButtonFrames(48, 20)},
                                           {"flw002s", OpaqueButtonFrames(48, 20)},
                                           {"gstove4", OpaqueButtonFrames(90, 40)},
                                           {"gstove4s", OpaqueButtonFrames(90, 40)},
                                           {"MDanB", OpaqueButtonFrames(112, 36)},
                                           {"MDanB_s", OpaqueButtonFrames(112, 36)},
                                           {"org007", OpaqueButtonFrames(48, 20)},
                                           {"org007s", OpaqueButtonFrames(48, 20)},
                                           {"yes001", OpaqueButtonFrames(48, 20)},
                                           {"yes002", OpaqueButtonFrames(48, 20)},
                                           {"glt002", OpaquePicture(95, 1020)}});
        EXPECT_TRUE(written);
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        client_.Context().messageLog.Set(&notes_);
        players_.GetPlayer(players_.AddPlayer(kBob))->SetName("Bob");
        men_.GetMan(men_.AddMan(kOwnId));
        men_.OwnAvatarId = kOwnId;
        role_.CharacterId = kOwnId;
        role_.Attr30 = 100;  // room for the test's loads
    }
    ~ServiceWindowsWires() override {
        client_.Context().messageLog.Set(nullptr);
        Tqo_Form* const windows[] = {HighLevelSkillRepair(), GoldStoveForm(), ExplainForm(), JewelBoxWindow(),
                                     StoneMaker(),           EditWishMsg()};
        for (Tqo_Form* w : windows)
            if (w != nullptr) MenuHandler()->CloseAndFreeLater(w);
        MenuHandler()->ProcessQueues();
        LifeRecords().Stove = {};
        LifeRecords().Repair = {};
        LifeRecords().Role.StoveKind = 0;
        OwnPoints().AlchemyLevel = 0;
        FreeRecipeTable();
        FreeWishLightHandler();
        delete HighLevelSkill();
        HighLevelSkill() = nullptr;
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // Typed into the focused editor, then Enter.
    void TypeAndEnter(const std::string& text) {
        for (char ch : text) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
        uint16_t enter = platform::VK_RETURN;
        MenuHandler()->KeyDown(enter, 0);
        for (int i = 0; i < 20; ++i) Frame();
    }
    std::vector<ByteString> Notes() { return std::exchange(notes_.notes, {}); }
    std::vector<ByteString> Sent() { return sent_.Drain(); }
    // Bag and place of the first bag entry holding `id`.
    std::pair<int32_t, int32_t> PlaceOf(uint16_t id) const {
        for (int b = 1; b <= Tqo_Role::kBagCount; ++b)
            for (size_t i = 0; i < role_.Bag(b).Places.size(); ++i)
                if (role_.Bag(b).Places[i].Id() == id) return {b, static_cast<int32_t>(i)};
        return {0, -1};
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    TestClient client_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    UiCoreScope ui_;
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    ScopedGlobal<Tzil_HighLevelSkill*> skillGlobal_{HighLevelSkill(), nullptr};
    ScopedGlobal<TRud_ComPos*> tableGlobal_{ComPos(), nullptr};
    ItemTableScope items_{29500};
};

// Bob's invitation (189/11) opens the repair window on the owner's side, modal with the
// money editor focused; the server's confirmation (189/12) fills the item cell. The owner's
// start button sends the agreement and closes the window; answers about the closed window
// (a refused crystal, the fee) then change nothing and say nothing, while the partner's
// cancel (189/17 kind 2) is still told.
TEST_F(ServiceWindowsWires, TheRepairWindowTakesNoAnswersAfterItsOwnStartClosedIt) {
    Dispatch(189, B({11}) + I32(kBob) + I32(0));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"Bob要修复你的物品"}));
    ASSERT_NE(HighLevelSkillRepair(), nullptr);
    Tzil_HighLevelSkillRepair& w = *HighLevelSkillRepair();
    Frame();
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    EXPECT_EQ(MenuHandler()->Focused, w.MoneyEditor);

    Dispatch(189, B({12}) + U16(34101) + U16(5) + B({3, 1}));
    ASSERT_FALSE(w.ItemCell->TabEntries.empty());
    ASSERT_FALSE(w.ItemCell->TabEntries[0].empty());
    EXPECT_EQ(w.ItemCell->TabEntries[0][0].Code, 34101);

    Press(*w.StartButton);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({160, 17, 1})}));
    EXPECT_EQ(HighLevelSkillRepair(), nullptr);
    EXPECT_NE(MenuHandler()->ModalWindow, &w);

    Dispatch(189, B({13}) + U16(61003) + U16(0) + B({0, 2}));
    Dispatch(189, B({15}) + B({1}) + U16(700) + U16(0) + B({0, 2}));
    Dispatch(189, B({16}) + I32(500));
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(HighLevelSkillRepair(), nullptr);

    Dispatch(189, B({17}) + I32(kBob) + B({2}));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"对方已取消要修复"}));
}

// The stove item used from the bag opens the instructions; their button opens the stove for
// the alchemy mode the server set (189/34). With a servant hired, line 1 of the make list
// asks whether to combine automatically, and Enter on the empty answer starts the run of
// 144 steps: the first combine step goes out.
TEST_F(ServiceWindowsWires, AServantsStoveRunStartsOnAnEmptyAnswer) {
    items_.Add(58256, 34, "炼金炉");
    items_.Add(700, 20, "Ore");
    items_.Add(61538, 20, "Gem1");
    ComPos() = new TRud_ComPos();
    ComPos()->LoadFromBytes(ServiceRecipe(61538, {{700, 1}}));
    ASSERT_TRUE(role_.AppendItem(58256, 0, 1));
    ASSERT_TRUE(role_.AppendItem(700, 0, 0));
    role_.Money = 1000;
    Dispatch(189, B({34, 1}) + U16(25) + I32(0));

    const auto [bag, index] = PlaceOf(58256);
    ASSERT_GE(index, 0);
    client_.Context().ItemUse().UseByIdFamily(bag, index);
    Frame();
    ASSERT_NE(ExplainForm(), nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, ExplainForm());
    // Its one button, at (126, 392) of the window's client area.
    Press(*ExplainForm()->Children.front());
    EXPECT_EQ(ExplainForm(), nullptr);
    ASSERT_NE(GoldStoveForm(), nullptr);
    EXPECT_EQ(GoldStoveForm()->ModeTitle, ByteString("<<炼工具>> "));

    EnsureHighLevelSkill().ServantHired = 1;  // the command panel's hire-a-servant command
    Press(*GoldStoveForm()->MakeButton);
    ASSERT_NE(Mav_Form(), nullptr);
    ASSERT_TRUE(Mav_Form()->ListShown());
    Mav_Form()->ChooseLine(1);
    Frame();
    ASSERT_NE(TextInputForm(), nullptr);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("你要系统自动帮你合成吗？"));
    EXPECT_TRUE(Sent().empty());
    TypeAndEnter("");
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(HighLevelSkill()->SynthesisLeft, 144);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({160, 29}) + U16(1)}));
}

// The stored list (188/79) opens the jewel box; a click on a stored kind's row asks how
// many to take out. The load must leave room for every stored piece of the kind (3 of
// weight 3) over what is carried (two pieces: 6), even when one is taken.
TEST_F(ServiceWindowsWires, TakingJewelsOutNeedsRoomForTheWholeStoredKind) {
    items_.Add(59201, 34, "Pearl").Weight = 3;
    ASSERT_TRUE(role_.AppendItem(59201, 0, 0));
    ASSERT_TRUE(role_.AppendItem(59201, 0, 0));
    role_.Attr30 = 0;
    role_.Attr36 = 4;  // limit 12, below 3 x 3 + 6
    Dispatch(188, B({79}) + U16(59201) + B({3}));
    ASSERT_NE(JewelBoxWindow(), nullptr);
    Frame();
    const int32_t rowX = 277 + 110 + 20, rowY = 24 + 292 + 8;

    Click(rowX, rowY);
    ASSERT_NE(TextInputForm(), nullptr);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("您将提领Pearl  请输入数量 1..3"));
    TypeAndEnter("1");
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"负重不足"}));
    EXPECT_TRUE(Sent().empty());

    role_.Attr36 = 5;  // limit 15: room for all three
    Click(rowX, rowY);
    TypeAndEnter("1");
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({158, 66}) + U16(59201) + B({1})}));

    // The server's answer closes the box.
    Dispatch(188, B({81}) + U16(59201) + B({1}));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"已成功提领1颗Pearl"}));
    EXPECT_EQ(JewelBoxWindow(), nullptr);
}


// The refining item used from the bag opens the refining window; two base crystals go
// from its bag grid into cells A and B; the refine button sends the start and hides
// itself, and the frames the main loop draws run the fire until 5,001 ms have passed:
// then the three ids go out (C empty: 0) and the window is idle again.
TEST_F(ServiceWindowsWires, TheRefiningRunsOnTheDrawnFramesAndSendsTheIdsAfterFiveSeconds) {
    items_.Add(45032, 34, "晶炼炉");
    items_.Add(36035, 34, "CrystalA");
    items_.Add(36051, 34, "CrystalB");
    ASSERT_TRUE(role_.AppendItem(45032, 0, 1));
    ASSERT_TRUE(role_.AppendItem(36035, 0, 0));
    ASSERT_TRUE(role_.AppendItem(36051, 0, 0));
    const auto [bag, index] = PlaceOf(45032);
    ASSERT_GE(index, 0);
    client_.Context().ItemUse().UseByIdFamily(bag, index);
    Frame();
    ASSERT_NE(StoneMaker(), nullptr);
    Tzil_StoneMaker& w = *StoneMaker();
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);

    Press(*w.RefineButton);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"晶炼资料不足喔"}));
    EXPECT_TRUE(Sent().empty());

    // The crystals' tab of the bag grid, each dropped on its cell.
    w.BagGrid->Tag = bag - 1;
    const auto dropOn = [&](uint16_t id, int32_t cell) {
        for (int32_t col = 0; col < 5; ++col) {
            TMav_GridImage* place = w.BagGrid->CellAt(col, 0);
            const TGridEntry* e = w.BagGrid->EntryAt(w.BagGrid->PlaceOf(*place));
            if (e != nullptr && e->Code == id) return w.BagGrid->CellDropped(place, w.Cells[cell]->CellAt(0, 0));
        }
        ADD_FAILURE() << id << " not in the bag grid";
    };
    dropOn(36035, 0);
    dropOn(36051, 1);
    ASSERT_EQ(w.Slots[0].ItemId, 36035);
    ASSERT_EQ(w.Slots[1].ItemId, 36051);

    Press(*w.RefineButton);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({158, 77})}));
    EXPECT_FALSE(w.RefineButton->Visible);
    ASSERT_NE(GameCursor(), nullptr);
    EXPECT_EQ(GameCursor()->CursorNumber, Tzil_StoneMaker::kRefineCursor);
    const uint32_t started = w.AnimationStart;
    ASSERT_NE(started, 0u);
    std::vector<ByteString> sent;
    for (int i = 0; i < 400 && sent.empty(); ++i) {
        Frame();
        sent = Sent();
        if (sent.empty()) {
            EXPECT_LT(TickNow() - started, 5001u);
        }
    }
    EXPECT_EQ(sent, (std::vector<ByteString>{B({158, 78}) + U16(36035) + U16(36051) + U16(0)}));
    EXPECT_GE(TickNow() - started, 5001u);
    EXPECT_TRUE(w.RefineButton->Visible);
    EXPECT_FALSE(GameCursor()->ActionMode);
    EXPECT_EQ(w.Slots[0].ItemId, 0);
    EXPECT_EQ(w.Cells[0]->EntryAt(0)->Code, 0);
}

// The wish lights started (188/77 1), the server offers lantern 7 (188/76): the writing
// window opens modal with its memo focused. OK on an empty memo keeps it with the note;
// the typed wish goes out for lantern 7 and the window closes.
TEST_F(ServiceWindowsWires, TheOfferedLanternsWishIsWrittenAndSent) {
    Dispatch(188, B({77, 1}));
    Dispatch(188, B({76, 7}));
    Frame();
    ASSERT_NE(EditWishMsg(), nullptr);
    Tzil_EditWishMsg& w = *EditWishMsg();
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    EXPECT_EQ(MenuHandler()->Focused, w.Memo);
    Tqo_GrBasic* ok = nullptr;
    for (Tqo_GrBasic* child : w.Children)
        if (dynamic_cast<Tqo_Button*>(child) != nullptr) ok = child;
    ASSERT_NE(ok, nullptr);

    Press(*ok);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你还没许愿啊"}));
    ASSERT_EQ(EditWishMsg(), &w);

    Press(*w.Memo);  // the player clicks into the memo again
    EXPECT_EQ(MenuHandler()->Focused, w.Memo);
    for (char ch : std::string("peace")) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
    Press(*ok);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({158, 62, 7}) + "peace"}));
    EXPECT_EQ(EditWishMsg(), nullptr);
}

// The wish lanterns as the map frame draws them on the wish map (2808): the mouse on
// lantern 1's picture makes it the hovered object, and a press asks for its wish (158/63,
// lantern 1). A lantern with a wish opens its reading window instead. Once the own wish
// of the day came, a press on a free lantern only says so. On another map no lantern is
// drawn or hit.
TEST_F(ServiceWindowsWires, AWishLanternUnderTheMouseIsAskedForOrReadByAPress) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    Tqo_MapCtrl camera;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal{MapCtrl(), &camera};
    camera.CameraLeft = 0;
    camera.CameraTop = 300;
    scene.CurrentMapId = 2808;
    men_.OwnAvatar()->MapId = 2808;
    Dispatch(188, B({77, 1}));
    ASSERT_NE(WishLightHandler(), nullptr);
    // Lantern 1 stands at (103, 720): on the screen from (103, 420).
    const auto pressAt = [&](int32_t x, int32_t y) {
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->BeginFrameHover();
        Tqo_PlainPic frame;
        frame.SetSize(800, 600);
        camera.DrawMapObjects(frame);
        MenuHandler()->DrawAll();
        const Tqo_Element* hovered = MenuHandler()->Hovered;
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
        return hovered;
    };
    EXPECT_EQ(pressAt(143, 520), &WishLightHandler()->Lights[0]);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({158, 63, 1})}));

    Dispatch(188, B({74}) + I32(kBob) + B({1}) + "luck");
    pressAt(143, 520);
    ASSERT_NE(ReadWishMsg(), nullptr);
    EXPECT_EQ(ReadWishMsg()->Wish, ByteString("luck"));
    EXPECT_TRUE(Sent().empty());
    ReadWishMsg()->MouseDown(0, 0, 0);
    MenuHandler()->ProcessQueues();

    Dispatch(188, B({74}) + I32(kOwnId) + B({2}) + "mine");
    EXPECT_EQ(pressAt(323, 400), &WishLightHandler()->Lights[2]);  // lantern 3 at (323, 637)
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你今天许过愿了"}));

    scene.CurrentMapId = 2807;
    EXPECT_EQ(pressAt(323, 400), nullptr);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Notes().empty());
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The wish memo keeps lines of at most 30 bytes: the 29th byte typed into a line opens the
// next line; Backspace at the start of that line joins it to the one above when that one
// is shorter than 30 bytes; Enter opens lines only up to the fourth of its five rows, and
// on that last line a byte past the 28th is not taken. OK sends the lines joined.
TEST_F(ServiceWindowsWires, TheWishMemoBreaksItsLinesAtThirtyBytes) {
    Dispatch(188, B({77, 1}));
    Dispatch(188, B({76, 7}));
    Frame();
    ASSERT_NE(EditWishMsg(), nullptr);
    Tzil_EditWishMsg& w = *EditWishMsg();
    TMav_Memo& memo = *w.Memo;
    ASSERT_EQ(MenuHandler()->Focused, &memo);
    auto type = [](const std::string& text) {
        for (char ch : text) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
    };
    auto key = [](uint16_t k) { MenuHandler()->KeyDown(k, 0); };

    type(std::string(29, 'a'));
    EXPECT_EQ(memo.Lines, (std::vector<ByteString>{std::string(29, 'a'), ""}));
    EXPECT_EQ(memo.LineIndex, 1);
    type("b");
    key(platform::VK_HOME);
    key(platform::VK_BACK);
    EXPECT_EQ(memo.Lines, (std::vector<ByteString>{std::string(29, 'a') + "b"}));
    EXPECT_EQ(memo.LineIndex, 0);
    EXPECT_EQ(memo.CaretColumn, 29);

    key(platform::VK_END);
    for (int i = 0; i < 4; ++i) key(platform::VK_RETURN);
    EXPECT_EQ(memo.Lines.size(), 4u);  // rows 0 to 3: the fourth Enter opens nothing
    EXPECT_EQ(memo.LineIndex, 3);
    type(std::string(30, 'c'));
    EXPECT_EQ(memo.Lines.back(), std::string(28, 'c'));

    Tqo_GrBasic* ok = nullptr;
    for (Tqo_GrBasic* child : w.Children)
        if (dynamic_cast<Tqo_Button*>(child) != nullptr) ok = child;
    ASSERT_NE(ok, nullptr);
    Press(*ok);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({158, 62, 7}) + std::string(29, 'a') + "b" + std::string(28, 'c')}));
}

}  // namespace
}  // namespace qc::test
