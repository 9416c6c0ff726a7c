// A press on a village or town map as the running client takes it: the client built
// through the real composition root, the world made as the game entry makes it, the map
// entered through the server's map-entry record (code 8) onto its scene map, the owned
// plots of the map from the server (188/16), and the press given to the menu handler's
// mouse router. The plot under the press (screen point plus the scene map's camera) takes
// it before the walk: a free plot asks for the own plots and opens the purchase question,
// the own empty plot opens its actions, somebody else's is refused with a note, a plot
// with a house keeps the press; off the plots the avatar walks. The walk's refusals come
// first.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "features/housing/plot_tables.h"
#include "features/pets/mercenary_windows.h"
#include "features/housing/zil_homehandle.h"
#include "features/housing/zil_housedialogs.h"
#include "platform/files.h"
#include "engine/picture/plain_pic.h"
#include "scene/qo_scenectrl.h"
#include "scene/vy_scene.h"
#include "support/archive_writer.h"
#include "ui/qo_button.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/scene_writers.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "windows/qo_okcancelform.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

std::string PlotLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// The 30-byte plot record of the plot list: owner, renter, plot, house kind, both doors,
// no signboard.
std::string PlotRecord(int32_t owner, uint8_t plot, uint8_t kind) {
    std::string s = PlotLe(owner, 4) + PlotLe(0, 4);
    for (uint8_t b : {plot, kind, uint8_t{0}, uint8_t{0}, uint8_t{0}}) s += static_cast<char>(b);
    return s + std::string(17, '\0');
}

// The client of one press: the data folder holds the scene maps of village 21000 and town
// 22000 (3200 x 2400 pixels of free 20-pixel cells), the world is built and the UI core
// with the game windows made, as the game stage makes them.
class PlotPressClient {
public:
    // `elements` (the map's four element groups) and their `pictures` (in
    // "pic\\ScenePic.mrg") stand on both maps.
    explicit PlotPressClient(const std::array<std::vector<SceneElementSpec>, 4>& elements = {},
                             const std::vector<ArchiveEntry>& pictures = {}) {
        SceneMapSpec spec;
        spec.width = 3200;
        spec.height = 2400;
        spec.columns = 160;
        spec.rows = 120;
        spec.groups = elements;
        EXPECT_TRUE(platform::CreateDirs(dir_.path() / "dat"));
        EXPECT_TRUE(WriteArchive(dir_.path() / "dat" / "WSG.dat",
                                 {{"21000", BuildSceneMap(spec)}, {"22000", BuildSceneMap(spec)}}));
        if (!pictures.empty()) {
            EXPECT_TRUE(platform::CreateDirs(dir_.path() / "pic"));
            EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "ScenePic.mrg", pictures));
        }
        SetDataRoots(dir_.path(), dir_.path());
        SetTickNow(10000);
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        client_.Context().Scene().CreateWorld();
        // The own character's id, as the game entry gives it.
        OwnRole()->CharacterId = kOwnId;
    }
    ~PlotPressClient() {
        // The house dialogs go with the world, freed at the end of the menu handler's tick.
        client_.Context().Scene().FreeWorld();
        MenuHandler()->ProcessQueues();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        ClearTickNow();
        SetDataRoots(oldData_, oldClient_);
    }

    void Dispatch(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // The map-entry record: the own avatar on `map` at (x, y), facing south.
    void Enter(uint16_t map, uint16_t x, uint16_t y) { Dispatch(8, U16(map) + U16(x) + U16(y) + B({4})); }
    // The owned plots of `map` (188/16).
    void Plots(uint16_t map, const std::string& records) { Dispatch(188, B({16}) + U16(map) + records); }
    void Press(int32_t x, int32_t y) {
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
    }
    static constexpr int32_t kOwnId = 4321;

    std::string oldData_ = DataRoot(), oldClient_ = ClientRoot();
    TempDir dir_;
    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    UiCoreScope ui_;
    InGameStageHooks stage_;
    ScopedRoutingHooks useStage_{stage_};
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
};

const ByteString kAskOwnPlots("\x9E\x18", 2);  // 158/24

TEST(PlotPressWires, APressOnAVillageOrTownMapReachesThePlotUnderItBeforeTheWalk) {
    // The avatar at (1600, 1000) of the village: the camera's top-left is (1200, 700), so
    // screen (400, 100) is map (1600, 800), inside plot 20 (1560, 770)-(1780, 825);
    // screen (-50 .. 130, 185 .. 270) holds plot 21.
    enum class Then { AsksToBuy, Actions, NotYours, Kept, Walks, Refused };
    struct Case {
        const char* what;
        uint16_t map, avatarX, avatarY;
        int32_t x, y;  // the press on the screen
        std::string records;  // the plots the server lists (owner 0: the own avatar)
        bool paralysed;
        Then then;
    };
    const Case cases[] = {
        {"a free plot", 21000, 1600, 1000, 400, 100, "", false, Then::AsksToBuy},
        // Map (1559, 800): the walk's point takes an even sum first, (1560, 800) is the
        // plot's left edge.
        {"the left edge of a free plot", 21000, 1600, 1000, 359, 100, "", false, Then::AsksToBuy},
        {"somebody else's empty plot", 21000, 1600, 1000, 100, 200, PlotRecord(501, 21, 0), false, Then::NotYours},
        {"the own empty plot", 21000, 1600, 1000, 100, 200, "own:21", false, Then::Actions},
        {"a plot with a house", 21000, 1600, 1000, 100, 200, PlotRecord(501, 21, 3), false, Then::Kept},
        {"beside the plots", 21000, 1600, 1000, 700, 500, PlotRecord(501, 21, 3), false, Then::Walks},
        // Every village has the same plots; the scene map is the first village's.
        {"a free plot of another village", 21005, 1600, 1000, 400, 100, "", false, Then::AsksToBuy},
        // Town plot 1 (2115, 199)-(2315, 259): the camera at (1800, 200).
        {"a free town plot", 22000, 2200, 500, 400, 30, "", false, Then::AsksToBuy},
        {"a paralysed character on a free plot", 21000, 1600, 1000, 400, 100, "", true, Then::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = std::make_unique<PlotPressClient>();
        client->Enter(c.map, c.avatarX, c.avatarY);
        ASSERT_EQ(SceneCtrl()->CurrentMapId, c.map);
        ASSERT_EQ(SceneCtrl()->SceneMode, 1);  // the scene map
        ASSERT_NE(HomeHandle(), nullptr);
        const int32_t camX = c.avatarX - 400, camY = c.avatarY - 300;
        ASSERT_EQ(MapCtrl()->CameraLeft, camX);
        ASSERT_EQ(MapCtrl()->CameraTop, camY);
        const std::string records = c.records == "own:21" ? PlotRecord(PlotPressClient::kOwnId, 21, 0) : c.records;
        if (!records.empty()) client->Plots(c.map, records);
        if (c.paralysed) OwnRole()->StatusSlots[3] = 1;
        Tqo_Man* own = ManManager()->OwnAvatar();
        ASSERT_NE(own, nullptr);
        const int32_t targetX = own->TargetX, targetY = own->TargetY;
        client->sent_.Drain();
        client->notes_.notes.clear();

        client->Press(c.x, c.y);

        const std::vector<ByteString> sent = client->sent_.Drain();
        const size_t asks = static_cast<size_t>(std::count(sent.begin(), sent.end(), kAskOwnPlots));
        EXPECT_EQ(asks, c.then == Then::AsksToBuy ? 1u : 0u);
        Tqo_GrBasic* const modal = MenuHandler()->ModalFlag ? MenuHandler()->ModalWindow : nullptr;
        const bool walked = own->TargetX != targetX || own->TargetY != targetY;
        EXPECT_EQ(walked, c.then == Then::Walks);
        if (c.then == Then::Walks) {
            EXPECT_EQ(own->TargetX, camX + c.x);
            EXPECT_EQ(own->TargetY, camY + c.y);
        }
        switch (c.then) {
            case Then::AsksToBuy:
                ASSERT_NE(OkCancelForm(), nullptr);
                EXPECT_EQ(modal, OkCancelForm());
                EXPECT_EQ(HomeHandle()->ClickedMap, c.map);
                EXPECT_EQ(HomeHandle()->ClickedPlot, c.map == 22000 ? 1 : 20);
                EXPECT_TRUE(client->notes_.notes.empty());
                break;
            case Then::Actions:
                ASSERT_NE(PickUpForm(), nullptr);
                EXPECT_EQ(modal, PickUpForm());
                EXPECT_EQ(HomeHandle()->ChoiceMode, 5);
                break;
            case Then::NotYours:
                EXPECT_EQ(client->notes_.notes, std::vector<ByteString>{"此空地不属于你的"});
                EXPECT_EQ(modal, nullptr);
                break;
            case Then::Kept:
            case Then::Walks:
                EXPECT_TRUE(client->notes_.notes.empty());
                EXPECT_EQ(modal, nullptr);
                break;
            case Then::Refused:
                EXPECT_EQ(client->notes_.notes, std::vector<ByteString>{"麻痹中......"});
                EXPECT_EQ(modal, nullptr);
                break;
        }
        EXPECT_EQ(HomeHandle()->PlotClicked, 0);  // the router's hit flag is cleared again
    }
}

// A free plot pressed on the village map asks to buy it; the question's OK buys it (158/1:
// the plot's map, the plot) when the money reaches the plot's price, and tells the player
// otherwise. The question closes either way.
TEST(PlotPressWires, AFreePlotsPurchaseConfirmedBuysItWithTheMoneyForItsPrice) {
    const int32_t price = PlotAt(PlotPosition(21000, 20)).Price;
    ASSERT_GT(price, 0);
    const struct {
        const char* what;
        uint32_t money;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    } cases[] = {
        {"the price held", static_cast<uint32_t>(price), {B({158, 1}) + U16(21000) + B({20})}, {}},
        {"short of the price", static_cast<uint32_t>(price - 1), {}, {"你的金钱不足, 购买失败"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = std::make_unique<PlotPressClient>();
        client->Enter(21000, 1600, 1000);
        OwnRole()->Money = c.money;
        client->Press(400, 100);  // inside plot 20
        ASSERT_NE(OkCancelForm(), nullptr);
        client->sent_.Drain();
        client->notes_.notes.clear();
        Tqo_Button* ok = nullptr;
        for (Tqo_GrBasic* child : OkCancelForm()->Children)
            if (auto* b = dynamic_cast<Tqo_Button*>(child); b != nullptr && b->Left == 36 && b->Top == 96) ok = b;  // the plot question's OK
        ASSERT_NE(ok, nullptr);
        ok->MouseDown(0, 0, 0);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(client->sent_.Drain(), c.sent);
        EXPECT_EQ(client->notes_.notes, c.notes);
        EXPECT_EQ(OkCancelForm(), nullptr);
    }
}

// The own empty plot pressed on the village map opens its actions; the first row pressed
// asks whether to sell, and OK sells the plot (158/25: the plot's map, the plot); the third
// pays the plot's land tax (158/30: the same fields) with the money for it, and tells the
// player without.
TEST(PlotPressWires, TheOwnEmptyPlotsActionsSellItOrPayItsLandTax) {
    const int32_t tax = PlotAt(PlotPosition(21000, 21)).LandTax;
    ASSERT_GT(tax, 0);
    const ByteString fields = U16(21000) + B({21});
    const struct {
        const char* what;
        int32_t row;
        uint32_t money;
        bool asks;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    } cases[] = {
        {"sold", 0, 0, true, {B({158, 25}) + fields}, {}},
        {"the tax paid", 2, static_cast<uint32_t>(tax), false, {B({158, 30}) + fields}, {}},
        {"short of the tax", 2, static_cast<uint32_t>(tax - 1), false, {}, {"你的金钱不足, 缴税失败"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = std::make_unique<PlotPressClient>();
        client->Enter(21000, 1600, 1000);
        client->Plots(21000, PlotRecord(PlotPressClient::kOwnId, 21, 0));
        OwnRole()->Money = c.money;
        client->Press(100, 200);  // inside plot 21
        ASSERT_NE(PickUpForm(), nullptr);
        ASSERT_EQ(HomeHandle()->ChoiceMode, 5);
        client->sent_.Drain();
        client->notes_.notes.clear();
        const int32_t x = PickUpForm()->Left + 30, y = PickUpForm()->Top + 45 + 25 * c.row + 5;
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->DrawAll();  // the frame finds the window under the mouse
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(PickUpForm(), nullptr);
        if (c.asks) {
            EXPECT_TRUE(client->sent_.Drain().empty());
            ASSERT_NE(OKCancelForm(), nullptr);
            ASSERT_TRUE(OKCancelForm()->Visible);
            EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("你确定要卖掉此空地吗?"));
            OKCancelForm()->Ok();
            MenuHandler()->ProcessQueues();
        }
        EXPECT_EQ(client->sent_.Drain(), c.sent);
        EXPECT_EQ(client->notes_.notes, c.notes);
    }
}

// The own empty plot's fourth action sells it to a named player: the buyer's name typed
// and OK ask the price, whose OK offers the plot (158/26: the plot's map, the plot, the
// buyer, the price). The own name is refused.
TEST(PlotPressWires, TheOwnEmptyPlotIsOfferedToANamedBuyerForTheTypedPrice) {
    constexpr int32_t kBuyer = 501;
    const struct {
        const char* what;
        const char* name;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    } cases[] = {
        {"to a player", "Ann", {B({158, 26}) + U16(21000) + B({21}) + I32(kBuyer) + I32(5000)}, {}},
        {"to oneself", "Me", {}, {"输入错误 不能卖地给自己"}},
    };
    const auto confirm = [] {
        Tqo_Button* ok = nullptr;
        for (Tqo_GrBasic* child : HouseInPutForm()->Children)
            if (auto* b = dynamic_cast<Tqo_Button*>(child); b != nullptr && b->Left == 30 && b->Top == 89) ok = b;
        ASSERT_NE(ok, nullptr);
        ok->MouseDown(0, 0, 0);
        MenuHandler()->ProcessQueues();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = std::make_unique<PlotPressClient>();
        client->Enter(21000, 1600, 1000);
        PlayerManager()->GetPlayer(PlayerManager()->IndexOrAdd(kBuyer))->SetName("Ann");
        PlayerManager()->GetPlayer(PlayerManager()->IndexOrAdd(PlotPressClient::kOwnId))->SetName("Me");
        client->Plots(21000, PlotRecord(PlotPressClient::kOwnId, 21, 0));
        client->Press(100, 200);  // inside plot 21
        ASSERT_NE(PickUpForm(), nullptr);
        client->sent_.Drain();
        const int32_t x = PickUpForm()->Left + 30, y = PickUpForm()->Top + 45 + 25 * 3 + 5;
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->DrawAll();
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
        ASSERT_NE(HouseInPutForm(), nullptr);
        EXPECT_EQ(HomeHandle()->InputMode, 7);
        HouseInPutForm()->Editor->SetText(c.name);
        confirm();
        if (c.sent.empty()) {
            EXPECT_EQ(HouseInPutForm(), nullptr);
        } else {
            ASSERT_NE(HouseInPutForm(), nullptr);
            EXPECT_EQ(HomeHandle()->InputMode, 8);
            HouseInPutForm()->Editor->SetText("5000");
            confirm();
        }
        EXPECT_EQ(client->sent_.Drain(), c.sent);
        EXPECT_EQ(client->notes_.notes, c.notes);
    }
}

// The own empty plot's second action opens the house styles on the first style of the
// plot's group; its confirm button builds that style on the plot (158/2: the map, the
// plot, the style) when the money reaches the style's down payment, and tells the player
// otherwise.
TEST(PlotPressWires, TheOwnEmptyPlotsHouseStyleConfirmedBuildsItWithTheMoneyForIt) {
    const struct {
        const char* what;
        uint32_t money;
        bool sent;
        std::vector<ByteString> notes;
    } cases[] = {
        {"with the money", 100'000'000, true, {}},
        {"without money", 0, false, {"你的金钱不足, 购买失败"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = std::make_unique<PlotPressClient>();
        client->Enter(21000, 1600, 1000);
        client->Plots(21000, PlotRecord(PlotPressClient::kOwnId, 21, 0));
        OwnRole()->Money = c.money;
        client->Press(100, 200);  // inside plot 21
        ASSERT_NE(PickUpForm(), nullptr);
        const int32_t x = PickUpForm()->Left + 30, y = PickUpForm()->Top + 45 + 25 * 1 + 5;
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->DrawAll();
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
        ASSERT_NE(Zv_MercenaryForm(), nullptr);
        Tzv_MercenaryForm& styles = *Zv_MercenaryForm();
        ASSERT_TRUE(styles.Visible);
        const int32_t style = styles.CurrentPage;
        ASSERT_GE(style, 1);
        client->sent_.Drain();
        client->notes_.notes.clear();
        styles.ConfirmButton->MouseDown(0, 0, 0);
        MenuHandler()->ProcessQueues();
        const std::vector<ByteString> sent = client->sent_.Drain();
        if (c.sent)
            EXPECT_EQ(sent, std::vector<ByteString>{B({158, 2}) + U16(21000) + B({21, style})});
        else
            EXPECT_TRUE(sent.empty());
        EXPECT_EQ(client->notes_.notes, c.notes);
    }
}

// The elements of a house land's scene map as the map painter draws them: a still picture
// numbered 2100605 is drawn 34 pixels right of and 6 above its place, one whose name is no
// number at its place (the name's number gives the offset, none gives none), and a strip
// named 21031 takes its fixed frame width of 120 at its first draw and, with a frame
// interval of 0, shows its next frame at every draw.
TEST(SceneElementWires, AHouseLandsElementsTakeTheirOffsetsAndAStripStepsAtEveryDraw) {
    constexpr uint16_t kStill = 0x0821, kPlain = 0x1042, kFrame0 = 0x1863, kFrame1 = 0x2084;
    auto flat = [](int32_t w, int32_t h, uint16_t colour) {
        return RlePictureEntry(w, h, {0, colour}, PackRleRows(w, h, std::vector<uint8_t>(size_t(w * h), 1)));
    };
    std::vector<uint8_t> strip(8 * 4, 1);
    strip.insert(strip.end(), 8 * 4, 2);
    std::array<std::vector<SceneElementSpec>, 4> elements;
    elements[0] = {{0, "2100605", 8, 8, 1600, 900, 0, 0, 0},
                   {0, "Boat", 8, 8, 1700, 900, 0, 0, 0},
                   {0, "21031", 8, 4, 1800, 900, 0, 1, 2}};
    PlotPressClient c(elements, {{"2100605", flat(8, 8, kStill)},
                                 {"Boat", flat(8, 8, kPlain)},
                                 {"21031", RlePictureEntry(8, 8, {0, kFrame0, kFrame1}, PackRleRows(8, 8, strip))}});
    c.Enter(21000, 1600, 1000);  // the camera's top-left at (1200, 700)
    ASSERT_EQ(SceneCtrl()->SceneMode, 1);
    ASSERT_EQ(MapCtrl()->CameraLeft, 1200);
    ASSERT_EQ(MapCtrl()->CameraTop, 700);
    TElmHandle* animated = nullptr;
    for (TElmHandle& e : VySceneHandle()->ElementGroups[0])
        if (e.Name == "21031") animated = &e;
    ASSERT_NE(animated, nullptr);
    ASSERT_EQ(animated->FrameWidth, 8);
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    MapCtrl()->DrawMapObjects(frame);
    EXPECT_EQ(frame.PixelAt(400 + 34, 200 - 6), kStill);
    EXPECT_EQ(frame.PixelAt(400 + 34 + 7, 200 - 6 + 7), kStill);
    EXPECT_NE(frame.PixelAt(400 + 33, 200 - 6), kStill);
    EXPECT_EQ(frame.PixelAt(500, 200), kPlain);
    EXPECT_EQ(frame.PixelAt(600, 200), kFrame0);
    EXPECT_EQ(animated->FrameWidth, 120);
    for (const uint16_t shown : {kFrame1, kFrame0, kFrame1}) {
        MapCtrl()->DrawMapObjects(frame);
        EXPECT_EQ(frame.PixelAt(600, 200), shown);
        EXPECT_EQ(frame.PixelAt(600, 203), shown);
    }
}

}  // namespace
}  // namespace qc::test
