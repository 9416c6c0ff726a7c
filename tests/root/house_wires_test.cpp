// The house handler's roads in the running client: the world the scene controller builds
// holds the house handler and the house layout; the server's records reach them through
// the registry, and the player's presses through the menu handler's router.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/economy/uvo_playerbox.h"
#include "features/housing/layout_pictures.h"
#include "features/housing/plot_tables.h"
#include "features/housing/uvo_homework.h"
#include "features/housing/uvo_kdraw.h"
#include "features/housing/zil_chandleryform.h"
#include "features/housing/zil_homeattform.h"
#include "features/housing/zil_homehandle.h"
#include "features/housing/zil_regraterform.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/tables/item_table.h"
#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/item_table_scope.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "features/housing/zil_housedialogs.h"
#include "features/housing/zil_tradeansform.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_housing_link.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_okcancelform.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/ui_core.h"
#include "windows/command_gates.h"
#include "windows/game_routing_hooks.h"
#include "world/qo_playermanager.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kHouseOwnId = 9;
constexpr uint16_t kVillage = 21003;
// The first floor of plot 5 of village 21003 and the floor above it.
constexpr uint16_t kHouseFloor1 = 23309;
constexpr uint16_t kHouseFloor2 = 23310;

// The 30-byte plot record of the plot messages (no renter, no sign).
ByteString PlotRecord(int32_t owner, uint8_t plot, uint8_t kind) {
    return I32(owner) + I32(0) + B({plot, kind, 0, 0, 0}) + ByteString(17, '\0');
}

std::string HouseLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// The piece catalogue: one 9-byte entry per picture, each standing on the middle of its
// cell (anchor kind 0), one frame, no bottom band.
std::string HouseCatalogue(const std::vector<uint16_t>& pictures) {
    std::string c;
    for (const uint16_t p : pictures) c += HouseLe(p, 2) + std::string(3, '\0') + HouseLe(0, 4);
    return c;
}

// The layout file of layouts 0 to n - 1: layout `pictures[k]`'s first member is a piece of
// one cell with that one picture on it, the others have no parts; the masked fields are
// masked with the settings' constants.
std::string HouseLayoutFile(const std::vector<std::pair<uint32_t, uint16_t>>& pictures) {
    const LayoutMasks m = LayoutMasks::FromKeys();
    const auto record = [&m](const std::vector<uint16_t>& parts) {
        std::string r(1, static_cast<char>(0 ^ m.Placement));
        r += std::string(20, 'n') + HouseLe(m.Value1, 4) + HouseLe(m.Value2, 4);
        r += static_cast<char>(1 ^ m.Width);
        r += static_cast<char>(1 ^ m.Depth);
        r += '\0';
        r += static_cast<char>(parts.size());
        for (const uint16_t p : parts) r += HouseLe(p, 2) + HouseLe(0, 4) + HouseLe(0, 4) + '\0';
        return r;
    };
    uint32_t n = 0;
    for (const auto& [layout, picture] : pictures) n = std::max(n, layout + 1);
    std::string head = HouseLe(n, 2), body;
    for (uint32_t layout = 0; layout < n; ++layout) {
        std::vector<uint16_t> parts;
        for (const auto& [l, picture] : pictures)
            if (l == layout) parts.push_back(picture);
        const std::string r = record(parts);
        head += HouseLe(int64_t(r.size()), 4);
        body += r;
    }
    return head + body;
}

class HouseWires : public ::testing::Test {
protected:
    HouseWires() {
        MenuPictures();
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = kHouseOwnId;
        scene_.CreateWorld();
    }
    ~HouseWires() override {
        CloseTradeAnswer();
        CloseHouseInput();
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
        scene_.FreeWorld();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // The own avatar stands on map m, which the scene shows.
    void StandOn(uint16_t m) {
        ASSERT_NE(ManManager()->OwnAvatar(), nullptr);
        ManManager()->OwnAvatar()->MapId = m;
        scene_.CurrentMapId = m;
    }
    // The data folder's menu pictures, loaded as the running client loads them before any
    // window is made: the dialogs' buttons (48 x 20, opaque in each of their three looks,
    // in both scripts' names) and the close box.
    void MenuPictures() {
        SetDataRoots(data_.path(), data_.path());
        std::filesystem::create_directories(data_.path() / "pic");
        std::vector<ArchiveEntry> menu{{"cls002", RawPicture12(48, 16, std::vector<uint16_t>(48 * 16, 0x07E0))}};
        std::vector<std::string> buttons{"flw002", "flw002s", "flw003", "flw003s", "Market14", "Market15"};
        for (int i = 1; i <= 9; ++i)
            for (const char* script : {"", "s"}) buttons.push_back("home0" + std::to_string(i) + script);
        for (const std::string& n : buttons)
            menu.push_back({n, RawPicture12(3 * 48, 20, std::vector<uint16_t>(3 * 48 * 20, 0x07E0))});
        ASSERT_TRUE(WriteArchive(data_.path() / "pic" / "menu.mrg", menu));
        pictures_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictures_->ApplyVideoMemoryClass(2);
        PictureDB() = pictures_.get();
        UiSurface() = &surface_;
    }
    // The house pieces as the running client finds them under the mouse: the data folder
    // holds the piece catalogue, the layouts (layout `kind` is the one picture `picture`,
    // 96 x 64 and opaque, in the house object pictures) and the menu pictures, and the
    // world is built again over it, as the game entry builds it.
    void HouseData(const std::vector<std::pair<uint32_t, uint16_t>>& pieces) {
        MenuPictures();
        std::vector<uint16_t> pictures;
        std::vector<ArchiveEntry> objects;
        for (const auto& [kind, picture] : pieces) {
            pictures.push_back(picture);
            objects.push_back({std::string(LayoutPictureEntryName(picture)),
                               RlePictureEntry(kPieceW, kPieceH, {0, 0x7BEF},
                                               PackRleRows(kPieceW, kPieceH,
                                                           std::vector<uint8_t>(size_t{kPieceW} * kPieceH, 1)))});
        }
        ASSERT_TRUE(platform::WriteFileReplacing(data_.path() / "pic" / "Uvo_Kbjs.pkb", HouseCatalogue(pictures)));
        ASSERT_TRUE(platform::WriteFileReplacing(data_.path() / "pic" / "Uvo_Kcbs.pkb", HouseLayoutFile(pieces)));
        ASSERT_TRUE(WriteArchive(data_.path() / "pic" / "HomeObj.mrg", objects));
        scene_.FreeWorld();
        scene_.CreateWorld();
    }
    // One frame of the main loop with the mouse at (x, y): the hover hand-over, the scene,
    // the windows.
    void Frame(int32_t x, int32_t y) {
        MenuHandler()->MouseMove(0, x, y);
        MenuHandler()->BeginFrameHover();
        scene_.DrawScene(surface_);
        MenuHandler()->DrawAll();
    }
    // The point in the middle of the piece picture on cell (x, y) of the shown house, once
    // a frame has brought the view's camera to the layout: the picture stands on the
    // cell's top corner, 96 wide around it, its last 16 rows below it.
    TPoint PiecePoint(int32_t x, int32_t y) {
        Frame(0, 0);
        const TUVO_KDraw& house = *UvoKDraw();
        const layout_grid::Point corner =
            layout_grid::CellToScreenPoint(house.GridW, house.GridH, house.CameraX, house.CameraY, x, y);
        EXPECT_TRUE(corner.x >= 0 && corner.x < 800 && corner.y >= 16 && corner.y < 616) << corner.x << "," << corner.y;
        return TPoint{corner.x, corner.y - 16};
    }
    static constexpr int32_t kPieceW = 96, kPieceH = 64;

    // A press and release of mouse button `button` at (x, y) after a frame has handed the
    // hover to what lies under the mouse, as the main loop does.
    static void ClickAt(int32_t x, int32_t y, int32_t button = 0) {
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->BeginFrameHover();
        MenuHandler()->DrawAll();
        MenuHandler()->MouseDown(button, 0, x, y);
        MenuHandler()->MouseUp(button, 0, x, y);
    }

    // A press and release of the left button in the middle of the button at (x, y) of
    // `form`, through the menu handler's mouse routing after a frame has found it under the
    // mouse.
    static void Press(Tqo_Form& form, int32_t x, int32_t y) {
        for (Tqo_GrBasic* child : form.Children)
            if (auto* b = dynamic_cast<Tqo_Button*>(child); b != nullptr && b->Left == x && b->Top == y) {
                const TPoint at = b->ScreenPos();
                const int32_t px = at.X + b->Width / 2, py = at.Y + b->Height / 2;
                MenuHandler()->SetMousePos(px, py);
                MenuHandler()->DrawAll();
                EXPECT_EQ(MenuHandler()->HoveredElement(), b) << "the button at " << x << "," << y;
                MenuHandler()->MouseDown(0, 0, px, py);
                MenuHandler()->MouseUp(0, 0, px, py);
                return;
            }
        ADD_FAILURE() << "no button at " << x << "," << y;
    }

    TestClient client_;
    SentCapture sent_;
    NoteRecorder notes_;
    UiCoreScope ui_;
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    // What HouseData sets, each put back when the test ends.
    TempDir data_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictures_;
    ScopedGlobal<Tqo_CachePicDB*> picturesGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), UiSurface()};
};

// The keeper's right press on a bed or the game board of the house the layout shows (the
// set of house map 23309, not the first set), with the mouse over the piece's picture,
// asks the piece's use price; OK sends it (158/32 for a bed, 158/31 for the game board).
TEST_F(HouseWires, TheKeepersRightPressOnABedOfTheShownHouseAsksAndSendsItsUsePrice) {
    HouseData({{25, 200}, {77, 603}});
    ASSERT_NE(HomeHandle(), nullptr);
    ASSERT_NE(UvoKDraw(), nullptr);
    const struct {
        uint8_t kind;
        int32_t group;
        int sub;
    } cases[] = {{25, 7, 32}, {77, 22, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.kind});
        Send(188, B({16}) + U16(kVillage) + PlotRecord(kHouseOwnId, 5, 1));
        StandOn(kHouseFloor1);
        scene_.EnterMap(kHouseFloor1);  // as the map entry of the house map runs it
        ASSERT_EQ(HomeHandle()->HouseOwnerId, kHouseOwnId);
        // The interior's layout: the piece as its first piece.
        Send(187, B({3, 1, 0, c.kind, 5, 5}));
        ASSERT_EQ(scene_.SceneMode, 8);
        TUVO_KDraw& house = *UvoKDraw();
        ASSERT_EQ(house.CurrentMap(), kHouseFloor1);
        ASSERT_NE(house.CurrentSlot(), 0);
        ASSERT_EQ(house.Slot(house.CurrentSlot()).Records[0].Kind, c.kind);
        Tqo_Element* piece = house.ShownModule(0);
        ASSERT_NE(piece, nullptr);

        // The mouse over the piece's picture makes it the hovered piece.
        const TPoint at = PiecePoint(5, 5);
        Frame(at.X, at.Y);
        ASSERT_EQ(MenuHandler()->Hovered, piece);
        sent_.Drain();
        MenuHandler()->MouseDown(1, 0, at.X, at.Y);
        MenuHandler()->MouseUp(1, 0, at.X, at.Y);
        EXPECT_EQ(HomeHandle()->FurnitureSlot, 1);
        EXPECT_EQ(HomeHandle()->FurnitureGroup, c.group);
        EXPECT_EQ(HomeHandle()->InputMode, 6);
        ASSERT_NE(HouseInPutForm(), nullptr);
        HouseInPutForm()->Editor->SetText("300");
        Press(*HouseInPutForm(), 30, 89);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9E, c.sub}) + I32(300)});
        EXPECT_EQ(HouseInPutForm(), nullptr);
        EXPECT_EQ(HomeHandle()->FurnitureSlot, 0);
        MenuHandler()->ProcessQueues();
    }
}

// The keeper's right press on a cabinet, with the mouse over its picture, offers the
// cabinet's permissions; each row pressed sends its request with the piece's number: the
// first two ask for names and grant (157/11) or withdraw (157/12) them, each name with its
// length; the next two set the use (157/9 with 1 or 2); the last two send 157/13 and 157/10.
TEST_F(HouseWires, TheKeepersRightPressOnACabinetOffersItsPermissions) {
    HouseData({{1, 100}});
    const struct {
        int32_t row;
        const char* typed;
        ByteString sent;
    } cases[] = {
        {0, "Bo,Cy", B({0x9D, 11, 1, 2}) + "Bo" + B({2}) + "Cy"},
        {1, "Bo", B({0x9D, 12, 1, 2}) + "Bo"},
        {2, nullptr, B({0x9D, 9, 1, 1})},
        {3, nullptr, B({0x9D, 9, 1, 2})},
        {4, nullptr, B({0x9D, 13, 1})},
        {5, nullptr, B({0x9D, 10, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Send(188, B({16}) + U16(kVillage) + PlotRecord(kHouseOwnId, 5, 1));
        StandOn(kHouseFloor1);
        scene_.EnterMap(kHouseFloor1);
        Send(187, B({3, 1, 0, 1, 5, 5}));
        ASSERT_EQ(scene_.SceneMode, 8);
        const TPoint at = PiecePoint(5, 5);
        Frame(at.X, at.Y);
        ASSERT_EQ(MenuHandler()->Hovered, UvoKDraw()->ShownModule(0));
        sent_.Drain();
        MenuHandler()->MouseDown(1, 0, at.X, at.Y);
        MenuHandler()->MouseUp(1, 0, at.X, at.Y);
        MenuHandler()->ProcessQueues();
        ASSERT_NE(PickUpForm(), nullptr);
        EXPECT_EQ(HomeHandle()->ChoiceMode, 3);
        const int32_t x = PickUpForm()->Left + 30, y = PickUpForm()->Top + 47 + 23 * c.row;
        ClickAt(x, y);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(PickUpForm(), nullptr);
        if (c.typed != nullptr) {
            ASSERT_NE(HouseInPutForm(), nullptr);
            EXPECT_TRUE(sent_.Drain().empty());
            HouseInPutForm()->Editor->SetText(c.typed);
            Press(*HouseInPutForm(), 30, 89);
            MenuHandler()->ProcessQueues();
        }
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{c.sent});
    }
}

// An offered rent (188/11) agreed to sends answer 1, pays the price and makes the own
// character the renter of the house whose floor was offered; an offer above the money is
// agreed to as well but changes neither the money nor the plots.
TEST_F(HouseWires, AnAgreedRentOfferPaysAndMakesTheOwnCharacterTheRenter) {
    Send(188, B({16}) + U16(kVillage) + PlotRecord(77, 5, 1) + PlotRecord(78, 6, 1));
    role_.Money = 5000;
    Send(188, B({11}) + U16(kHouseFloor2) + I32(77) + I32(1200));
    ASSERT_NE(TradeAnsForm(), nullptr);
    EXPECT_EQ(TradeAnsForm()->Address, ByteString("剑芫村5号"));
    Press(*TradeAnsForm(), 24, 150);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9E, 12}) + U16(kHouseFloor2) + I32(77) + I32(1200) + B({1})});
    EXPECT_EQ(TradeAnsForm(), nullptr);
    EXPECT_EQ(role_.Money, 3800u);
    ASSERT_EQ(HomeHandle()->Plots.size(), 2u);
    EXPECT_EQ(HomeHandle()->Plots[0].Renter, kHouseOwnId);
    EXPECT_EQ(HomeHandle()->Plots[1].Renter, 0);

    // Plot 6's first floor is 23311: offered for more than the money carried.
    Send(188, B({11}) + U16(23311) + I32(78) + I32(3801));
    ASSERT_NE(TradeAnsForm(), nullptr);
    Press(*TradeAnsForm(), 24, 150);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9E, 12}) + U16(23311) + I32(78) + I32(3801) + B({1})});
    EXPECT_EQ(role_.Money, 3800u);
    EXPECT_EQ(HomeHandle()->Plots[1].Renter, 0);
}

// An offered plot (188/35: the plot's map, the plot, the seller, the price) opens the
// answer window with the plot's address; agreeing answers 1 and pays the price, refusing
// answers 2 (158/27: the map, the plot, the seller, the price, the answer).
TEST_F(HouseWires, AnOfferedPlotIsAnsweredWithTheAgreeOrRefuseButton) {
    constexpr int32_t kSeller = 77;
    const struct {
        int32_t buttonX;
        int answer;
        uint32_t moneyAfter;
    } cases[] = {{24, 1, 3800}, {106, 2, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        role_.Money = 5000;
        Send(188, B({35}) + U16(21000) + B({20}) + I32(kSeller) + I32(1200));
        ASSERT_NE(TradeAnsForm(), nullptr);
        EXPECT_EQ(TradeAnsForm()->Address, PlotAt(PlotPosition(21000, 20)).Name);
        sent_.Drain();
        Press(*TradeAnsForm(), c.buttonX, 150);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9E, 27}) + U16(21000) + B({20}) + I32(kSeller) +
                                                         I32(1200) + B({c.answer})});
        EXPECT_EQ(TradeAnsForm(), nullptr);
        EXPECT_EQ(role_.Money, c.moneyAfter);
    }
}

// A door opened or closed (188/10) belongs to the floor the own avatar stands on; while
// the plot list is empty the record is dropped (no note, nothing kept). With the house's
// plot listed its floor's door is kept and told, and the layout takes the upper door.
TEST_F(HouseWires, ADoorStateIsKeptAndToldOnlyWithAPlotList) {
    StandOn(kHouseFloor1);
    ASSERT_TRUE(HomeHandle()->Plots.empty());
    Send(188, B({10}) + U16(0) + B({1}));
    EXPECT_EQ(HomeHandle()->DoorState1, 0);
    EXPECT_TRUE(notes_.notes.empty());
    Send(188, B({16}) + U16(kVillage) + PlotRecord(kHouseOwnId, 5, 1));
    Send(188, B({10}) + U16(0) + B({1}));
    EXPECT_EQ(HomeHandle()->DoorState1, 1);
    EXPECT_EQ(HomeHandle()->Plots[0].Door1, 1);
    StandOn(kHouseFloor2);
    Send(188, B({10}) + U16(0) + B({2}));
    EXPECT_EQ(HomeHandle()->DoorState2, 2);
    EXPECT_EQ(UvoKDraw()->UpperDoor, 2);
    EXPECT_EQ(notes_.notes,
              (std::vector<ByteString>{ByteString("你已经把1楼房子的门打开"), ByteString("你已经把2楼房子的门关闭")}));
}

// The keeper in the own house: the command panel's house command (2029) opens the house
// attribute window, modal. Its rent button asks the renter's name; a visible player's
// name (any case) asks the rent in a new window, whose OK offers the house (158/11:
// renter, rent). Its authorise button opens the choice window; a press on the second row
// asks for names, sent as typed (158/4). Its instalment button asks, and OK with the money
// pays (158/13).
TEST_F(HouseWires, TheHouseCommandsWindowRentsAuthorisesAndPaysThroughItsDialogs) {
    Send(188, B({16}) + U16(kVillage) + PlotRecord(kHouseOwnId, 5, 1));
    StandOn(kHouseFloor1);
    SceneHousing().EnterMap(kHouseFloor1);
    ASSERT_EQ(HomeHandle()->HouseOwnerId, kHouseOwnId);
    PlayerManager()->GetPlayer(PlayerManager()->AddPlayer(55))->SetName("Ann");
    const auto open = [&] {
        ExecuteCommand(client_.Context(), 2029);
        ASSERT_NE(HomeAttForm(), nullptr);
        EXPECT_TRUE(HomeAttForm()->Visible);
        EXPECT_EQ(MenuHandler()->ModalWindow, HomeAttForm());
    };
    const auto press = [](Tqo_Form& form, int32_t x, int32_t y) {
        ClickAt(form.Left + x, form.Top + y);
        MenuHandler()->ProcessQueues();
    };
    const auto type = [](const char* text) {
        ASSERT_NE(HouseInPutForm(), nullptr);
        EXPECT_EQ(MenuHandler()->ModalWindow, HouseInPutForm());
        HouseInPutForm()->Editor->SetText(text);
        Press(*HouseInPutForm(), 30, 89);
        MenuHandler()->ProcessQueues();
    };
    open();
    Press(*HomeAttForm(), 72, 364);
    EXPECT_EQ(HomeHandle()->InputMode, 0);
    type("ANN");
    EXPECT_EQ(HomeHandle()->RenterId, 55);
    EXPECT_EQ(HomeHandle()->InputMode, 3);
    type("1200");
    EXPECT_EQ(HouseInPutForm(), nullptr);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9E, 11}) + I32(55) + I32(1200)});

    if (HomeAttForm() == nullptr) open();
    Press(*HomeAttForm(), 205, 364);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(PickUpForm(), nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, PickUpForm());
    press(*PickUpForm(), 30, 45 + 25 + 5);  // the second row: names to authorise
    EXPECT_EQ(PickUpForm(), nullptr);
    EXPECT_EQ(HomeHandle()->InputMode, 2);
    type("Bo,Cy");
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9E, 4}) + ByteString("Bo,Cy")});

    if (HomeAttForm() == nullptr) open();
    Tqo_Form& att = *HomeAttForm();
    int32_t payTop = -1;  // the pay button stands two pixels higher in the simplified script
    for (Tqo_GrBasic* child : att.Children)
        if (auto* b = dynamic_cast<Tqo_Button*>(child); b != nullptr && b->Left == 419) payTop = b->Top;
    ASSERT_GE(payTop, 0);
    Press(att, 419, payTop);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(OkCancelForm(), nullptr);
    EXPECT_EQ(HomeHandle()->ConfirmMode, 2);
    role_.Money = static_cast<uint32_t>(std::max(0, HomeHandle()->LoanInstalment));  // exactly enough
    Press(*OkCancelForm(), 30, 89);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(OkCancelForm(), nullptr);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9E, 13})});
    CloseHouseAttributeWindow();
}

// The house commands window's other buttons in the keeper's house: selling the house asks
// first and OK sends 158/3; the two request buttons send 158/10 with 1 and 2; the
// authorise choice's organisation row authorises the own organisation (158/8, 1) and needs
// one, its list row asks for the list (158/7); the withdraw choice withdraws the organisation (158/8, 2), typed names
// (158/5), everyone (158/6) or asks for the list (158/7); the sign choice's last row takes
// the sign down (158/9, 0) and another row sets the typed sign (158/9: the row + 1, the
// name).
TEST_F(HouseWires, TheHouseCommandsWindowsButtonsAndChoicesSendTheirRequests) {
    Send(188, B({16}) + U16(kVillage) + PlotRecord(kHouseOwnId, 5, 1));
    StandOn(kHouseFloor1);
    SceneHousing().EnterMap(kHouseFloor1);
    ASSERT_TRUE(HomeHandle()->IsHouseKeeper());
    const struct {
        const char* what;
        int32_t buttonX, buttonY;
        int32_t row;         // the choice's row pressed, -1 for none
        const char* typed;   // typed into the input window, or null
        bool asks;           // a question answered with OK
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    } cases[] = {
        {"sell the house", 138, 364, -1, nullptr, true, {B({0x9E, 3})}, {}},
        {"request 1", 172, 390, -1, nullptr, false, {B({0x9E, 10, 1})}, {}},
        {"request 2", 314, 390, -1, nullptr, false, {B({0x9E, 10, 2})}, {}},
        {"authorise no organisation", 205, 364, 0, nullptr, false, {}, {"你并无任何组织 无法使用此指令"}},
        {"authorise the organisation", 205, 364, 0, nullptr, false, {B({0x9E, 8, 1})}, {}},
        {"authorised list", 205, 364, 2, nullptr, false, {B({0x9E, 7})}, {}},
        {"withdraw the organisation", 280, 364, 0, nullptr, false, {B({0x9E, 8, 2})}, {}},
        {"withdraw names", 280, 364, 1, "Bo,Cy", false, {B({0x9E, 5}) + "Bo,Cy"}, {}},
        {"withdraw everyone", 280, 364, 2, nullptr, false, {B({0x9E, 6})}, {}},
        {"withdrawn list", 280, 364, 3, nullptr, false, {B({0x9E, 7})}, {}},
        {"take the sign down", 351, 362, 6, nullptr, false, {B({0x9E, 9, 0})}, {}},
        {"set a sign", 351, 362, 0, "Inn", false, {B({0x9E, 9, 1}) + "Inn"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The organisation the own character belongs to (its player record's, as the
        // organisation records set it).
        const bool inOrganisation = c.sent == std::vector<ByteString>{B({0x9E, 8, 1})};
        Tqo_Player* own = PlayerManager()->GetPlayer(PlayerManager()->IndexOrAdd(kHouseOwnId));
        ASSERT_NE(own, nullptr);
        own->OrgId = inOrganisation ? 5 : 0;
        ASSERT_EQ(role_.GetOrgId(), own->OrgId);
        SetTickNow(TickNow() + 1001);  // a command a while after the last one
        ExecuteCommand(client_.Context(), 2029);
        ASSERT_NE(HomeAttForm(), nullptr);
        sent_.Drain();
        notes_.notes.clear();
        Press(*HomeAttForm(), c.buttonX, c.buttonY);
        MenuHandler()->ProcessQueues();
        if (c.row >= 0) {
            ASSERT_NE(PickUpForm(), nullptr);
            const int32_t step = HomeHandle()->ChoiceMode == 2 ? 23 : 25;
            const int32_t x = PickUpForm()->Left + 30, y = PickUpForm()->Top + 47 + step * c.row;
            ClickAt(x, y);
            MenuHandler()->ProcessQueues();
            EXPECT_EQ(PickUpForm(), nullptr);
        }
        if (c.typed != nullptr) {
            ASSERT_NE(HouseInPutForm(), nullptr);
            EXPECT_TRUE(sent_.Drain().empty());
            HouseInPutForm()->Editor->SetText(c.typed);
            Press(*HouseInPutForm(), 30, 89);
            MenuHandler()->ProcessQueues();
        }
        if (c.asks) {
            EXPECT_TRUE(sent_.Drain().empty());
            ASSERT_NE(OKCancelForm(), nullptr);
            ASSERT_TRUE(OKCancelForm()->Visible);
            OKCancelForm()->Ok();
            MenuHandler()->ProcessQueues();
        }
        EXPECT_EQ(sent_.Drain(), c.sent);
        EXPECT_EQ(notes_.notes, c.notes);
        if (HomeAttForm() != nullptr) CloseHouseAttributeWindow();
        MenuHandler()->ProcessQueues();
    }
    ClearTickNow();
}

// The keeper's buy-order stall: the server's order list (188/17) opens the window over the
// item table's buyable items; a press on a row asks for the count and the amount, and the
// order goes out in the first free slot (158/17); the close button tells the server the
// stall was left (158/29) and closes it.
TEST_F(HouseWires, TheKeepersBuyOrderStallPostsAnOrderAndTellsTheServerWhenItCloses) {
    TempDir dir;
    ScopedGlobal<std::string> dataRoot(DataRoot(), DataRoot());
    ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
    ScopedGlobal<int32_t> pictureMemory(PictureMemorySize(), 1000000);
    SetDataRoots(dir.path(), dir.path());
    std::filesystem::create_directories(dir.path() / "pic");
    ASSERT_TRUE(WriteArchive(dir.path() / "pic" / "menu.mrg",
                             {{"cls002", RawPicture12(48, 16, std::vector<uint16_t>(48 * 16, 0x07E0))}}));
    Tqo_CachePicDB pictures("pic\\menu.mrg");
    pictures.ApplyVideoMemoryClass(2);
    ScopedGlobal<Tqo_CachePicDB*> picturesGlobal(PictureDB(), &pictures);
    platform::Surface surface(800, 600);
    ScopedGlobal<platform::Surface*> uiSurface(UiSurface(), &surface);
    constexpr uint16_t kIndex = 29650, kGoods = 11001;
    ItemTableScope items(kIndex);
    ItemRd& goods = items.Add(kGoods, 1, "item0");
    goods.TradeClass = 1;
    goods.MaxUses = 9;
    ItemCount() = std::max<uint16_t>(ItemCount(), kIndex);

    Send(188, B({16}) + U16(kVillage) + PlotRecord(kHouseOwnId, 5, 1));
    StandOn(kHouseFloor1);
    SceneHousing().EnterMap(kHouseFloor1);
    ASSERT_TRUE(HomeHandle()->IsHouseKeeper());
    role_.Money = 1000;
    Send(188, B({17}));
    ASSERT_NE(RegraterForm(), nullptr);
    Tzil_RegraterForm& w = *RegraterForm();
    ASSERT_TRUE(w.Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    const auto press = [](int32_t x, int32_t y) {
        ClickAt(x, y);
        MenuHandler()->ProcessQueues();
    };
    sent_.Drain();
    press(w.Left + 150, w.Top + 92);
    ASSERT_NE(InPutQForm(), nullptr);
    ASSERT_TRUE(InPutQForm()->Visible);
    InPutQForm()->CountEditor->SetText("5");
    InPutQForm()->AmountEditor->SetText("300");
    MenuHandler()->SetFocus(InPutQForm()->AmountEditor);
    uint16_t enter = 13;
    MenuHandler()->KeyDown(enter, 0);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9E, 17, 1}) + U16(kGoods) + U16(5) + I32(300)});
    EXPECT_EQ(InPutQForm(), nullptr);

    const Tqo_GrBasic* close = nullptr;
    for (const Tqo_GrBasic* child : w.Children)
        if (child->Left == 463 && child->Top == 36) close = child;
    ASSERT_NE(close, nullptr);
    press(close->ScreenPos().X + 8, close->ScreenPos().Y + 8);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9E, 29})});
    EXPECT_EQ(RegraterForm(), nullptr);
}

// An order of the buy stall (188/17) pressed in its cells: the keeper's right press asks
// to withdraw it and OK sends its slot (158/18); a visitor's left press asks to sell to it
// and OK sends its slot (158/19) and closes the stall, which tells the server it was left
// (158/29).
TEST_F(HouseWires, ABuyStallOrderPressedInItsCellIsWithdrawnOrSoldTo) {
    const struct {
        const char* what;
        int32_t owner;
        int32_t button;
        std::vector<ByteString> sent;
        bool stallCloses;
    } cases[] = {
        {"the keeper withdraws", kHouseOwnId, 1, {B({0x9E, 18, 3})}, false},
        {"a visitor sells", 77, 0, {B({0x9E, 19, 3}), B({0x9E, 29})}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Send(188, B({16}) + U16(kVillage) + PlotRecord(c.owner, 5, 1));
        StandOn(kHouseFloor1);
        SceneHousing().EnterMap(kHouseFloor1);
        ASSERT_EQ(HomeHandle()->IsHouseKeeper(), c.owner == kHouseOwnId);
        // One order in slot 3: item 11001, five pieces at 300.
        Send(188, B({17, 3}) + U16(11001) + U16(5) + I32(300));
        ASSERT_NE(RegraterForm(), nullptr);
        Tzil_RegraterForm& w = *RegraterForm();
        ASSERT_TRUE(w.Visible);
        sent_.Drain();
        const int32_t x = w.Left + 403 + 16, y = w.Top + 88 + 16;  // the first cell
        ClickAt(x, y, c.button);
        MenuHandler()->ProcessQueues();
        EXPECT_TRUE(sent_.Drain().empty());
        ASSERT_NE(OkCancelForm(), nullptr);
        Press(*OkCancelForm(), 30, 89);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(sent_.Drain(), c.sent);
        EXPECT_EQ(OkCancelForm(), nullptr);
        EXPECT_EQ(RegraterForm() == nullptr, c.stallCloses);
        if (RegraterForm() != nullptr) CloseBuyStall();
        MenuHandler()->ProcessQueues();
        sent_.Drain();
    }
}

// The keeper's sell stall: a press on its piece asks for the stall (158/20) and manages
// it; the server's sales (188/24) list in the keeper's window, and a sale pressed there
// asks to take it back: OK takes it (158/22 with its place) when the own character can
// carry it, and says so otherwise, the question staying open.
TEST_F(HouseWires, TheKeepersSellStallTakesBackAPressedSaleThatCanBeCarried) {
    HouseData({{21, 601}});
    ItemTableScope items(29700);
    items.Add(23100, 2, "Sword").Weight = 3;
    const struct {
        const char* what;
        uint16_t strength;  // the carrying limit is five times it
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    } cases[] = {
        {"carried", 100, {B({0x9E, 22, 1})}, {}},
        {"too heavy", 0, {}, {"空间或负重不足"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        role_.Attr30 = c.strength;
        role_.Attr36 = 0;
        Send(188, B({16}) + U16(kVillage) + PlotRecord(kHouseOwnId, 5, 1));
        StandOn(kHouseFloor1);
        scene_.EnterMap(kHouseFloor1);
        Send(187, B({3, 1, 0, 21, 5, 5}));
        ASSERT_EQ(scene_.SceneMode, 8);
        const TPoint at = PiecePoint(5, 5);
        Frame(at.X, at.Y);
        ASSERT_EQ(MenuHandler()->Hovered, UvoKDraw()->ShownModule(0));
        sent_.Drain();
        MenuHandler()->MouseDown(0, 0, at.X, at.Y);
        MenuHandler()->MouseUp(0, 0, at.X, at.Y);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9E, 20})});
        EXPECT_EQ(HomeHandle()->InputMode, 5);
        Send(188, B({24}) + U16(23100) + U16(1) + B({2}) + I32(300));
        ASSERT_NE(ChandleryForm(), nullptr);
        MenuHandler()->ProcessQueues();
        Tzil_ChandleryForm& w = *ChandleryForm();
        ASSERT_TRUE(w.Visible);
        const int32_t x = w.Left + 400, y = w.Top + 87 + 8;  // the first sale's name
        Frame(x, y);
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
        ASSERT_NE(OkCancelForm(), nullptr);
        EXPECT_EQ(HomeHandle()->ConfirmMode, 5);
        notes_.notes.clear();
        Press(*OkCancelForm(), 30, 89);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(sent_.Drain(), c.sent);
        EXPECT_EQ(notes_.notes, c.notes);
        EXPECT_EQ(OkCancelForm() == nullptr, !c.sent.empty());
        CloseHouseConfirm();
        CloseKeeperStall();
        MenuHandler()->ProcessQueues();
        sent_.Drain();
    }
}

// The keeper's sell stall, managed from its piece, sells a bag item pressed in its window
// for the typed price (158/21: the next sale's number, the item's two words and its byte,
// the price); a price above 6,000,000 is told and sends the request without fields.
TEST_F(HouseWires, TheKeepersSellStallSellsAPressedBagItemForTheTypedPrice) {
    HouseData({{21, 601}});
    ItemTableScope items(29700);
    items.Add(23100, 2, "Sword");
    const struct {
        const char* price;
        ByteString sent;
        std::vector<ByteString> notes;
    } cases[] = {
        {"500", B({0x9E, 21, 1}) + U16(23100) + U16(5) + B({7}) + I32(500), {}},
        {"7000000", B({0x9E, 21}), {"贩卖摊单一物品最多卖6百万"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        Send(188, B({16}) + U16(kVillage) + PlotRecord(kHouseOwnId, 5, 1));
        StandOn(kHouseFloor1);
        scene_.EnterMap(kHouseFloor1);
        Send(187, B({3, 1, 0, 21, 5, 5}));
        ASSERT_EQ(scene_.SceneMode, 8);
        const TPoint at = PiecePoint(5, 5);
        Frame(at.X, at.Y);
        MenuHandler()->MouseDown(0, 0, at.X, at.Y);
        MenuHandler()->MouseUp(0, 0, at.X, at.Y);
        ASSERT_EQ(HomeHandle()->InputMode, 5);
        Send(188, B({24}));  // no sales yet
        ASSERT_NE(ChandleryForm(), nullptr);
        MenuHandler()->ProcessQueues();
        Tzil_ChandleryForm& w = *ChandleryForm();
        // The item at the first place of the bag the window shows.
        TRoleBag& bag = role_.Bag(w.CurrentTab);
        bag.Places[0].ItemId = 23100;
        bag.Places[0].Variant = 5;
        bag.Places[0].Durability = 7;
        bag.Length = std::max(bag.Length, 1);
        bag.Count = std::max(bag.Count, 1);
        const Tqo_GrBasic* first = nullptr;
        for (const Tqo_GrBasic* child : w.Children)
            if (dynamic_cast<const Tzil_ItemImage*>(child) != nullptr && first == nullptr) first = child;
        ASSERT_NE(first, nullptr);
        sent_.Drain();
        const int32_t x = first->ScreenPos().X + first->Width / 2, y = first->ScreenPos().Y + first->Height / 2;
        Frame(x, y);
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
        ASSERT_NE(HouseInPutForm(), nullptr);
        EXPECT_EQ(HomeHandle()->InputMode, 5);
        HouseInPutForm()->Editor->SetText(c.price);
        notes_.notes.clear();
        Press(*HouseInPutForm(), 30, 89);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{c.sent});
        EXPECT_EQ(notes_.notes, c.notes);
        EXPECT_EQ(HouseInPutForm(), nullptr);
        bag.Places[0] = TRoleItem{};
        CloseKeeperStall();
        MenuHandler()->ProcessQueues();
        sent_.Drain();
    }
}

// A press on a cabinet of the house the player stands in asks the server to use it (157/5
// with the piece's number); the server's yes opens the storage box, which asks for its
// contents (157/6); its close button puts it away and tells the server (157/14). The
// cabinet is found as the running client finds it: the data folder holds the piece
// catalogue, the layouts (layout 1, the cabinet, is picture 100) and the house object
// pictures, the world is built over them, and the frame drawn with the mouse over the
// cabinet's picture makes it the hovered element; a press beside it asks nothing.
TEST_F(HouseWires, ACabinetPressedInTheHouseOpensTheStorageBoxAndItsCloseTellsTheServer) {
    HouseData({{1, 100}});
    Send(188, B({16}) + U16(kVillage) + PlotRecord(kHouseOwnId, 5, 1));
    StandOn(kHouseFloor1);
    scene_.EnterMap(kHouseFloor1);  // as the map entry of the house map runs it
    // The interior's layout: a cabinet (kind 1) as its first piece, on cell (5, 5), inside
    // the view.
    Send(187, B({3, 1, 0, 1, 5, 5}));
    ASSERT_EQ(scene_.SceneMode, 8);
    Tqo_Element* cabinet = UvoKDraw()->ShownModule(0);
    ASSERT_NE(cabinet, nullptr);
    const TPoint at = PiecePoint(5, 5);
    sent_.Drain();
    Frame(at.X + kPieceW, at.Y);
    EXPECT_NE(MenuHandler()->Hovered, cabinet);
    MenuHandler()->MouseDown(0, 0, at.X + kPieceW, at.Y);
    MenuHandler()->MouseUp(0, 0, at.X + kPieceW, at.Y);
    for (const ByteString& m : sent_.Drain()) EXPECT_NE(m.substr(0, 2), B({0x9D, 5}));
    Frame(at.X, at.Y);
    EXPECT_EQ(MenuHandler()->Hovered, cabinet);
    MenuHandler()->MouseDown(0, 0, at.X, at.Y);
    MenuHandler()->MouseUp(0, 0, at.X, at.Y);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9D, 5, 1})});

    Send(187, B({5, 1, 1}));
    ASSERT_NE(PlayerBoxItemForm(), nullptr);
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(PlayerBoxItemForm()->Visible);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9D, 6, 1})});
    const Tqo_GrBasic* close = nullptr;
    for (const Tqo_GrBasic* child : PlayerBoxItemForm()->Children)
        if (dynamic_cast<const Tqo_CloseButton*>(child) != nullptr) close = child;
    ASSERT_NE(close, nullptr);
    const int32_t x = close->ScreenPos().X + 8, y = close->ScreenPos().Y + 8;
    ClickAt(x, y);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9D, 14, 1})});
    EXPECT_EQ(PlayerBoxItemForm(), nullptr);
    EXPECT_EQ(PlayerBoxHandle(), nullptr);
}


// The storage box open at cabinet 1: an item of the shown bag pressed with the mouse goes
// into the box (157/7: the place, the item's two words and its byte), a bag place holding
// nothing sends nothing; the server's contents (187/6) fill the box's side, and a press
// on a place there takes that item out (157/8).
TEST_F(HouseWires, TheStorageBoxTakesAPressedBagItemAndGivesBackAPressedStoredOne) {
    TempDir dir;
    ScopedGlobal<std::string> dataRoot(DataRoot(), DataRoot());
    ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path(), dir.path());
    platform::Surface surface(800, 600);
    ScopedGlobal<platform::Surface*> uiSurface(UiSurface(), &surface);
    ItemTableScope items(29700);
    constexpr uint16_t kSword = 23100, kFan = 23101;
    items.Add(kSword, 2, "Sword");
    items.Add(kFan, 2, "Fan");
    TRoleBag& bag = role_.Bag(1);
    bag.Places[0].ItemId = static_cast<int16_t>(kSword);
    bag.Places[0].Variant = 5;
    bag.Places[0].Durability = 7;
    bag.Length = 1;
    bag.Count = 1;

    Send(188, B({16}) + U16(kVillage) + PlotRecord(kHouseOwnId, 5, 1));
    StandOn(kHouseFloor1);
    scene_.EnterMap(kHouseFloor1);
    Send(187, B({3, 1, 0, 1, 20, 20}));
    Send(187, B({5, 1, 1}));
    ASSERT_NE(PlayerBoxItemForm(), nullptr);
    MenuHandler()->ProcessQueues();
    UVO_PlayerBoxItemForm& box = *PlayerBoxItemForm();
    sent_.Drain();
    // The box's place of side `side` at column 0, row `row`, pressed and released there.
    const auto press = [&](uint32_t side, int32_t row) {
        const Tqo_GrBasic* place = nullptr;
        for (const Tqo_GrBasic* child : box.Children)
            if (const auto* cell = dynamic_cast<const UVO_PlayerBoxItemImage*>(child);
                cell != nullptr && cell->Side == side && cell->Column == 0 && cell->Row == row)
                place = cell;
        ASSERT_NE(place, nullptr);
        const int32_t x = place->ScreenPos().X + 18, y = place->ScreenPos().Y + 18;
        MenuHandler()->MouseMove(0, x, y);
        MenuHandler()->BeginFrameHover();
        MenuHandler()->DrawAll();
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
    };
    press(0, 1);  // an empty bag place
    EXPECT_TRUE(sent_.Drain().empty());
    press(0, 0);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9D, 7, 1}) + U16(kSword) + U16(5) + B({7})});
    EXPECT_EQ(PlayerBoxHandle()->ItemCount, 1);

    Send(187, B({6, 1}) + U16(kFan) + U16(3) + B({4}));
    press(1, 0);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9D, 8, 1}) + U16(kFan) + U16(3) + B({4})});
    press(1, 0);  // taken already: the place waits for the server
    EXPECT_TRUE(sent_.Drain().empty());
    ClosePlayerBox();
    MenuHandler()->ProcessQueues();
}


// A visitor at the keeper's sell stall: the server's listing (188/24) opens the buyer's
// window; a press on a sale's name marks it and adds its price, a sale beyond the money on
// hand is left out with its note; the buy button sends the marked sales (158/23: the
// earlier ones as text of sequence, item words and item byte, the last one as its fields),
// and a second press sends nothing until sales are marked again; the leave button closes
// the window and tells the server (158/28).
TEST_F(HouseWires, AVisitorMarksSalesOfTheSellStallAndBuysThemWithTheBuyButton) {
    platform::ManualClock clock;
    clock.SetMs(100000);
    platform::ScopedClock useClock(clock);
    TempDir dir;
    ScopedGlobal<std::string> dataRoot(DataRoot(), DataRoot());
    ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
    ScopedGlobal<int32_t> pictureMemory(PictureMemorySize(), 1000000);
    SetDataRoots(dir.path(), dir.path());
    std::filesystem::create_directories(dir.path() / "pic");
    ASSERT_TRUE(WriteArchive(dir.path() / "pic" / "menu.mrg",
                             {{"pad015", OpaqueButtonFrames(76, 30)}, {"pad016", OpaqueButtonFrames(76, 30)}}));
    Tqo_CachePicDB pictures("pic\\menu.mrg");
    pictures.ApplyVideoMemoryClass(2);
    ScopedGlobal<Tqo_CachePicDB*> picturesGlobal(PictureDB(), &pictures);
    platform::Surface surface(800, 600);
    ScopedGlobal<platform::Surface*> uiSurface(UiSurface(), &surface);
    ItemTableScope items(29700);
    items.Add(23100, 2, "Sword");
    items.Add(23101, 2, "Fan");
    items.Add(23102, 2, "Jade");
    constexpr int32_t kKeeper = 77;
    Send(188, B({16}) + U16(kVillage) + PlotRecord(kKeeper, 5, 1));
    StandOn(kHouseFloor1);
    SceneHousing().EnterMap(kHouseFloor1);
    role_.Money = 1000;
    const auto sale = [](uint16_t item, uint16_t variant, uint8_t itemByte, int32_t price) {
        return U16(item) + U16(variant) + B({itemByte}) + I32(price);
    };
    Send(188, B({24}) + sale(23100, 1, 2, 300) + sale(23101, 3, 4, 900) + sale(23102, 5, 6, 500));
    ASSERT_NE(ChandleryBuyerForm(), nullptr);
    MenuHandler()->ProcessQueues();
    Tzil_Chandlery_BuyerForm& w = *ChandleryBuyerForm();
    ASSERT_TRUE(w.Visible);
    const auto press = [](int32_t x, int32_t y) {
        ClickAt(x, y);
        MenuHandler()->ProcessQueues();
    };
    // The name of sale k lies at (135 .. 224, 79 + 27k .. 95 + 27k) of the window.
    const auto pressSale = [&](int32_t k) { press(w.Left + 150, w.Top + 85 + 27 * k); };
    sent_.Drain();
    pressSale(0);
    pressSale(1);  // 300 + 900 is more than the 1,000 on hand
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你的金钱不足或购买金额超过6百万  此物品将不被列入"});
    pressSale(2);
    EXPECT_TRUE(sent_.Drain().empty());
    // The buy button at (339, 359) of the window; its click comes once its pressed look ends.
    const auto pressBuy = [&] {
        press(w.Left + 339 + 38, w.Top + 359 + 15);
        for (int i = 0; i < 20; ++i) {
            clock.AdvanceMs(20);
            MenuHandler()->DrawAll();
            MenuHandler()->ProcessQueues();
        }
    };
    pressBuy();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9E, 23, 1}) + U16(23100) + U16(1) + B({2, 3}) + U16(23102) +
                                                     U16(5) + B({6})});
    pressBuy();
    EXPECT_TRUE(sent_.Drain().empty());
    // The leave button at (451, 359) closes the window and tells the server (158/28).
    press(w.Left + 451 + 38, w.Top + 359 + 15);
    for (int i = 0; i < 20 && ChandleryBuyerForm() != nullptr; ++i) {
        clock.AdvanceMs(20);
        MenuHandler()->DrawAll();
        MenuHandler()->ProcessQueues();
    }
    EXPECT_EQ(ChandleryBuyerForm(), nullptr);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9E, 28})});
}


// The resting pieces and the game board pressed with the mouse over their pictures: a
// visitor's press asks the server for the piece's use (158/16 for kinds 17 to 20, 158/20
// for 21 to 24, 158/34 for 25 to 32, 158/33 for the game board); the keeper's press on a
// bed of kinds 25 to 32 asks first, and OK rests (158/35).
TEST_F(HouseWires, ARestingPieceOrTheGameBoardPressedAsksTheServerForItsUse) {
    HouseData({{17, 600}, {21, 601}, {25, 602}, {77, 603}});
    constexpr int32_t kVisitorsHost = 77;
    const struct {
        const char* what;
        uint8_t kind;
        int32_t owner;
        bool asks;
        ByteString sent;
    } cases[] = {
        {"a visitor's rest of kind 17", 17, kVisitorsHost, false, B({0x9E, 16})},
        {"a visitor's rest of kind 21", 21, kVisitorsHost, false, B({0x9E, 20})},
        {"a visitor's bed", 25, kVisitorsHost, false, B({0x9E, 34})},
        {"a visitor's game board", 77, kVisitorsHost, false, B({0x9E, 33})},
        {"the keeper's bed", 25, kHouseOwnId, true, B({0x9E, 35})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Send(188, B({16}) + U16(kVillage) + PlotRecord(c.owner, 5, 1));
        StandOn(kHouseFloor1);
        scene_.EnterMap(kHouseFloor1);
        Send(187, B({3, 1, 0, c.kind, 5, 5}));
        ASSERT_EQ(scene_.SceneMode, 8);
        ASSERT_EQ(HomeHandle()->IsHouseKeeper(), c.owner == kHouseOwnId);
        Tqo_Element* piece = UvoKDraw()->ShownModule(0);
        ASSERT_NE(piece, nullptr);
        const TPoint at = PiecePoint(5, 5);
        Frame(at.X, at.Y);
        ASSERT_EQ(MenuHandler()->Hovered, piece);
        sent_.Drain();
        MenuHandler()->MouseDown(0, 0, at.X, at.Y);
        MenuHandler()->MouseUp(0, 0, at.X, at.Y);
        if (c.asks) {
            EXPECT_TRUE(sent_.Drain().empty());
            ASSERT_NE(OKCancelForm(), nullptr);
            ASSERT_TRUE(OKCancelForm()->Visible);
            EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("是否要休息？"));
            OKCancelForm()->Ok();
        }
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{c.sent});
        MenuHandler()->ProcessQueues();
    }
}

// Decorating the house as the owner works it: the house commands (2029) list the carried
// furniture, a press on a piece asks to decorate (157/1); the server's grant (187/1) opens
// the toolbox, whose close button gives the editing up (157/3); after a second grant the
// finish button asks first and OK sends the layout (157/2).
TEST_F(HouseWires, APressedFurniturePieceAsksToDecorateAndTheToolboxFinishesOrGivesUp) {
    platform::ManualClock clock;
    clock.SetMs(100000);
    platform::ScopedClock useClock(clock);
    TempDir dir;
    ScopedGlobal<std::string> dataRoot(DataRoot(), DataRoot());
    ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
    ScopedGlobal<int32_t> pictureMemory(PictureMemorySize(), 1000000);
    SetDataRoots(dir.path(), dir.path());
    std::filesystem::create_directories(dir.path() / "pic");
    ASSERT_TRUE(WriteArchive(dir.path() / "pic" / "menu.mrg", {{"cls002", OpaqueButtonFrames(17, 17)},
                                                                {"Zil002", OpaqueButtonFrames(57, 20)},
                                                                {"Zil002s", OpaqueButtonFrames(57, 20)}}));
    Tqo_CachePicDB pictures("pic\\menu.mrg");
    pictures.ApplyVideoMemoryClass(2);
    ScopedGlobal<Tqo_CachePicDB*> picturesGlobal(PictureDB(), &pictures);
    platform::Surface surface(800, 600);
    ScopedGlobal<platform::Surface*> uiSurface(UiSurface(), &surface);
    ItemTableScope items(29700);
    constexpr uint16_t kTable = 49501;  // furniture group 1
    items.Add(kTable, 2, "Table");
    TRoleBag& bag = role_.Bag(3);
    bag.Places[0].ItemId = static_cast<int16_t>(kTable);
    bag.Length = 1;
    bag.Count = 1;

    Send(188, B({16}) + U16(kVillage) + PlotRecord(kHouseOwnId, 5, 1));
    StandOn(kHouseFloor1);
    scene_.EnterMap(kHouseFloor1);  // as the map entry of the house map runs it
    Send(187, B({3, 1, 0, 1, 20, 20}));
    ASSERT_NE(UvoKDraw(), nullptr);
    // A press and release at (x, y) through the menu handler, then the frames that let a
    // button's pressed look end.
    const auto press = [&](int32_t x, int32_t y) {
        ClickAt(x, y);
        for (int i = 0; i < 20; ++i) {
            clock.AdvanceMs(20);
            MenuHandler()->ProcessQueues();
            MenuHandler()->DrawAll();
        }
        MenuHandler()->ProcessQueues();
    };
    const auto decorate = [&] {
        ExecuteCommand(client_.Context(), 2029);
        ASSERT_NE(HomeAttForm(), nullptr);
        sent_.Drain();
        // The first furniture place at (58, 225) of the window, 36 x 36.
        press(HomeAttForm()->Left + 58 + 18, HomeAttForm()->Top + 225 + 18);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9D, 1})});
        EXPECT_EQ(HomeAttForm(), nullptr) << "the command window closes";
        Send(187, B({1}) + U16(kHouseFloor1) + B({1, 1, 1}) + U16(1));  // one table in the store
        MenuHandler()->ProcessQueues();
        ASSERT_NE(HomeWorkForm(), nullptr);
        EXPECT_TRUE(HomeWorkForm()->Visible);
    };
    decorate();
    ASSERT_NE(HomeWorkForm(), nullptr);
    // The toolbox's close button at (123, 0).
    press(HomeWorkForm()->Left + 123 + 8, HomeWorkForm()->Top + 8);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x9D, 3})});

    decorate();
    ASSERT_NE(HomeWorkForm(), nullptr);
    press(HomeWorkForm()->Left + 5 + 28, HomeWorkForm()->Top + 200 + 10);
    EXPECT_TRUE(sent_.Drain().empty()) << "the finish button asks first";
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("警告!重新布置或搬移,家俱授权使用名单需重新设定,是否确定？"));
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 2), B({0x9D, 2}));
}

}  // namespace
}  // namespace qc::test
