// Arranging a house's furniture: the grant from the server, the stock of each group, the
// presses on the layout in the toolbox's modes, undo, the view's scrolling and the requests
// that end the editing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "features/housing/layout_pictures.h"
#include "features/housing/uvo_homework.h"
#include "features/housing/uvo_kdraw.h"
#include "features/housing/zil_homehandle.h"
#include "net/msg_registry.h"
#include "platform/vk.h"
#include "scene/scene_housing_link.h"
#include "scene/qo_scenectrl.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/game_routing_hooks.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"

namespace qc {
namespace {

std::string EditLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

struct EditLayout {
    uint8_t placement = 0, width = 1, depth = 1;
    std::vector<std::array<int32_t, 3>> parts;  // picture, dx, dy
};

std::string EditLayoutFile(const std::vector<EditLayout>& layouts) {
    const LayoutMasks m = LayoutMasks::FromKeys();
    std::string head = EditLe(int64_t(layouts.size()), 2), body;
    for (const auto& l : layouts) {
        std::string r;
        r += static_cast<char>(l.placement ^ m.Placement);
        r += std::string(20, 'n');
        r += EditLe(0x1234 ^ m.Value1, 4) + EditLe(0x5678 ^ m.Value2, 4);
        r += static_cast<char>(l.width ^ m.Width);
        r += static_cast<char>(l.depth ^ m.Depth);
        r += '\0';
        r += static_cast<char>(l.parts.size());
        for (const auto& p : l.parts) r += EditLe(p[0], 2) + EditLe(p[1], 4) + EditLe(p[2], 4) + '\0';
        head += EditLe(int64_t(r.size()), 4);
        body += r;
    }
    return head + body;
}

class EditOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 23001; }
    int32_t OwnId() override { return 777; }
};

class EditQuestions final : public QuestionService {
public:
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.push_back(text);
        answer = std::move(onAnswer);
        return true;
    }
    std::vector<ByteString> asked;
    Answer answer;
};

class EditStage final : public GameRoutingHooks {
public:
    Stage CurrentStage() const override { return Stage::Game; }
};

// A house on map 23001 whose layout holds a cabinet (layout 1, 2 x 3 cells) at (10, 10)
// and a carpet (layout 69, on the floor) under it.
class HouseLayoutEditingTest : public ::testing::Test {
protected:
    static constexpr int kCabinetGroup = 0, kChairGroup = 14, kCarpetGroup = 17;

    HouseLayoutEditingTest() {
        auto& c = client_.Context();
        c.messageLog.Set(&notes_);
        c.ownCharacter.Set(&own_);
        c.questions.Set(&questions_);
        scene_.CurrentMapId = 23001;
        scene_.SceneMode = 8;
        house_.Create();
        std::vector<EditLayout> layouts(80);
        layouts[1] = {0, 2, 3, {{100, 0, 0}}};
        layouts[57] = {0, 1, 1, {{130, 0, 0}}};
        layouts[58] = {0, 1, 1, {{131, 0, 0}}};
        layouts[69] = {7, 2, 2, {{140, 0, 0}}};
        house_.LoadFiles("", EditLayoutFile(layouts));
        house_.GridW = 960;
        house_.GridH = 640;
        house_.SetCurrentMap(23001);
        house_.ClearLayout();
        house_.PlaceHouseFurniture(1, 10, 10);
        house_.PlaceHouseFurniture(69, 10, 10);
        house_.SaveLayoutForMap();
        house_.RebuildFromSlot();
    }
    ~HouseLayoutEditingTest() override {
        delete HomeWorkForm();
        HomeWorkForm() = nullptr;
        HouseEditing() = HouseEditState{};
    }
    // 187/1 granted, with the store's (group, quantity) and the held (piece, x, y).
    void Grant(const std::vector<std::pair<int, int>>& stock, const std::string& held = "") {
        std::string p = "\x01" + EditLe(23001, 2) + "\x01" + static_cast<char>(stock.size());
        for (const auto& [g, q] : stock) p += static_cast<char>(g) + EditLe(q, 2);
        client_.Context().Messages().Dispatch(client_.Context(), 187, p + held);
    }
    void PointAt(int32_t x, int32_t y) {
        const layout_grid::Point p =
            layout_grid::CellToScreenPoint(house_.GridW, house_.GridH, house_.CameraX, house_.CameraY, x, y);
        HouseEditMouseMove(p.x, p.y + 16);
    }
    int32_t Count(int32_t kind) {
        int32_t n = 0;
        for (const PieceRecord& r : house_.Working().Records) n += r.Kind == kind;
        return n;
    }
    int32_t Stock(int group) const { return house_.Groups[static_cast<size_t>(group)].Stock; }
    // The toolbox's button at (left, top).
    Tqo_Button* ToolButton(int32_t left, int32_t top) {
        for (Tqo_GrBasic* child : HomeWorkForm()->Children)
            if (child->Left == left && child->Top == top) return dynamic_cast<Tqo_Button*>(child);
        return nullptr;
    }
    std::vector<ByteString> Sent() const { return capture_.Normal(); }

    test::TestClient client_;
    test::NoteRecorder notes_;
    EditOwn own_;
    EditQuestions questions_;
    test::SentCapture capture_;
    Tqo_SceneCtrl scene_;
    TUVO_KDraw house_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    ScopedGlobal<TUVO_KDraw*> houseGlobal_{UvoKDraw(), &house_};
    ScopedGlobal<Tqo_ManManager*> mansGlobal_{ManManager(), nullptr};
};

TEST_F(HouseLayoutEditingTest, AGrantOpensTheToolboxWithTheStockNotPlaced) {
    Grant({{kCabinetGroup + 1, 2}, {kChairGroup + 1, 5}});
    ASSERT_NE(HomeWorkForm(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 9);
    EXPECT_EQ(notes_.notes.back(), "警告!重新布置或搬移,家俱授权使用名单需重新设定");
    // The house's own pieces are counted in and placed again from the stock.
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(Count(69), 1);
    EXPECT_EQ(Stock(kCabinetGroup), 2);
    EXPECT_EQ(Stock(kChairGroup), 5);
    EXPECT_EQ(Stock(kCarpetGroup), 0);
    EXPECT_EQ(house_.CurrentLayout(), 0u);
    const std::vector<ByteString>& rows = HomeWorkForm()->Rows;
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(rows[kChairGroup], ByteString(HouseGroupName(kChairGroup)) +
                                     std::string(12 - std::string(HouseGroupName(kChairGroup)).size(), ' ') + "5");
    // A grant for another map is not this house's.
    delete HomeWorkForm();
    HomeWorkForm() = nullptr;
    client_.Context().Messages().Dispatch(client_.Context(), 187, "\x01" + EditLe(23003, 2) + "\x01\x00");
    EXPECT_EQ(HomeWorkForm(), nullptr);
}

// The held pieces fill the toolbox's list up to 120 entries and a full list ignores
// further ones; a piece number outside 1..120 or a piece whose kind the list cannot hold
// stops the grant at that entry: the entries before it stay listed, the editing does not
// start.
TEST_F(HouseLayoutEditingTest, TheHeldListIgnoresA121stEntryAndStopsAtABadNumberOrAWideKind) {
    const std::string cabinet("\x01\x0a\x0a", 3);
    std::string full;
    for (int i = 0; i < 120; ++i) full += cabinet;
    struct Case {
        const char* name;
        std::string held;
        int16_t thirdKind;  // the kind of piece 3 in the house
        size_t listed;
        bool granted;
    };
    const Case cases[] = {
        {"120 entries", full, 0, 120, true},
        {"a 121st entry", full + std::string("\x02\x01\x01", 3), 0, 120, true},
        {"piece 0", cabinet + cabinet + std::string("\x00\x01\x01", 3) + cabinet, 0, 2, false},
        {"piece 121", cabinet + std::string("\x79\x01\x01", 3) + cabinet, 0, 1, false},
        {"a kind above 255", cabinet + std::string("\x03\x01\x01", 3) + cabinet, 300, 1, false},
        {"a kind of 255", cabinet + std::string("\x03\x01\x01", 3) + cabinet, 255, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete HomeWorkForm();
        HomeWorkForm() = nullptr;
        scene_.SceneMode = 8;
        notes_.notes.clear();
        house_.Slot(house_.CurrentSlot()).Records[2].Kind = c.thirdKind;
        const uint64_t dropped = client_.Context().Messages().DroppedRecords();
        Grant({{kChairGroup + 1, 5}}, c.held);
        ASSERT_NE(HomeWorkForm(), nullptr);
        EXPECT_EQ(HomeWorkForm()->Held.size(), c.listed);
        // The store's stock was counted before the list either way.
        EXPECT_EQ(Stock(kChairGroup), 5);
        EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + (c.granted ? 0 : 1));
        EXPECT_EQ(scene_.SceneMode, c.granted ? 9 : 8);
        EXPECT_EQ(notes_.notes.empty(), !c.granted);
    }
    house_.Slot(house_.CurrentSlot()).Records[2].Kind = 0;
}

// A held cabinet over a free carpet: the press notes the cabinet once and takes the carpet;
// the release that ends the press does not put it down, the next press does.
TEST_F(HouseLayoutEditingTest, APickUpTakesTheFreePieceUnderAHeldOneAndTheNextPressPutsItDown) {
    Grant({}, std::string("\x01\x0a\x0a", 3));
    TUVO_HomeWorkForm& form = *HomeWorkForm();
    form.Mode = 2;
    HouseEditing().Active = true;
    notes_.notes.clear();
    PointAt(10, 10);
    HouseEditPress();
    HouseEditStep();
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"此家俱内尚有物品,不能编辑"});
    EXPECT_EQ(form.Mode, 3);
    EXPECT_EQ(Count(69), 0);
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(house_.CurrentLayout(), 69u);
    HouseEditStep();
    HouseEditRelease();
    HouseEditStep();
    EXPECT_EQ(Count(69), 0);

    PointAt(20, 20);
    HouseEditPress();
    HouseEditStep();
    EXPECT_EQ(Count(69), 0);
    HouseEditRelease();
    HouseEditStep();
    EXPECT_EQ(Count(69), 1);
    EXPECT_EQ(house_.CurrentLayout(), 0u);
    EXPECT_EQ(Stock(kCarpetGroup), 0);
}

TEST_F(HouseLayoutEditingTest, DeletingSkipsHeldPiecesAndReturnsTheFreeOneToStock) {
    Grant({}, std::string("\x01\x0a\x0a", 3));
    TUVO_HomeWorkForm& form = *HomeWorkForm();
    form.Mode = 1;
    HouseEditing().Active = true;
    notes_.notes.clear();
    PointAt(10, 10);
    HouseEditPress();
    HouseEditStep();
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"此家俱内尚有物品,不能删除"});
    EXPECT_EQ(Count(69), 0);
    EXPECT_EQ(Stock(kCarpetGroup), 1);
    // Only the held cabinet is left there: each press notes it and deletes nothing.
    HouseEditStep();
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(form.Mode, 1);
}

// Holding the button places a piece on every frame the cell allows; undo takes back the
// whole press and the stock comes back with the pieces.
TEST_F(HouseLayoutEditingTest, UndoAfterADragRemovesItsPiecesAndRestoresTheStock) {
    Grant({{kChairGroup + 1, 3}});
    TUVO_HomeWorkForm& form = *HomeWorkForm();
    form.SelectGroup(kChairGroup);
    EXPECT_EQ(house_.CurrentLayout(), 57u);
    PointAt(30, 30);
    HouseEditPress();
    HouseEditStep();
    HouseEditStep();  // the same cell: taken
    PointAt(31, 33);
    HouseEditStep();
    HouseEditRelease();
    HouseEditStep();
    EXPECT_EQ(Count(57), 2);
    EXPECT_EQ(Stock(kChairGroup), 1);
    form.Undo();
    EXPECT_EQ(Count(57), 0);
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(Stock(kChairGroup), 3);
    EXPECT_EQ(form.Rows[kChairGroup].back(), '3');
}

TEST_F(HouseLayoutEditingTest, AGroupWithoutStockSelectsNothingAndAPressPlacesNothing) {
    Grant({});
    TUVO_HomeWorkForm& form = *HomeWorkForm();
    form.SelectGroup(kChairGroup);
    EXPECT_EQ(house_.CurrentLayout(), 0u);
    EXPECT_FALSE(HouseEditing().Active);
    HouseEditing().Active = true;
    PointAt(40, 40);
    HouseEditPress();
    HouseEditStep();
    EXPECT_EQ(Count(57), 0);
}

TEST_F(HouseLayoutEditingTest, ARightPressStepsThroughTheGroupsVariants) {
    Grant({{kChairGroup + 1, 1}});
    HomeWorkForm()->SelectGroup(kChairGroup);
    std::vector<uint32_t> seen;
    for (int i = 0; i < 4; ++i) {
        HouseEditRightPress();
        seen.push_back(house_.CurrentLayout());
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{58, 59, 60, 57}));
}

// Finishing asks first, then sends every used working-set entry and leaves the editor.
TEST_F(HouseLayoutEditingTest, FinishingSendsTheLayoutAfterTheQuestionAndCancelSendsNone) {
    Grant({});
    TUVO_HomeWorkForm* form = HomeWorkForm();
    Tqo_Button* finish = nullptr;
    for (Tqo_GrBasic* child : form->Children)
        if (child->Left == 5 && child->Top == 200) finish = dynamic_cast<Tqo_Button*>(child);
    ASSERT_NE(finish, nullptr);
    finish->MouseDown(0, 0, 0);
    ASSERT_EQ(questions_.asked.size(), 1u);
    EXPECT_EQ(questions_.asked[0], "警告!重新布置或搬移,家俱授权使用名单需重新设定,是否确定？");
    EXPECT_TRUE(Sent().empty());
    questions_.answer(true, 0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x9D\x02\x01\x0a\x0a\x45\x0a\x0a", 8)});
    EXPECT_EQ(HomeWorkForm(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 8);

    capture_.Clear();
    scene_.SceneMode = 8;
    Grant({});
    HomeWorkForm()->CancelEditing();
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x9D\x03", 2)});
    EXPECT_EQ(scene_.SceneMode, 8);
}

// A refused layout is drawn again from the house's slot; an accepted one becomes the slot.
TEST_F(HouseLayoutEditingTest, ARefusedLayoutIsDrawnFromTheSlotAgain) {
    const auto drawnCabinets = [this] {
        int n = 0;
        for (const LayoutDrawEntry& e : house_.Layer(1)) n += e.Picture == 100;
        return n;
    };
    Grant({}, "");
    TUVO_HomeWorkForm& form = *HomeWorkForm();
    form.Mode = 1;
    HouseEditing().Active = true;
    PointAt(9, 8);  // only the cabinet covers this cell
    HouseEditPress();
    HouseEditStep();
    EXPECT_EQ(Count(1), 0);
    EXPECT_EQ(drawnCabinets(), 0);
    client_.Context().Messages().Dispatch(client_.Context(), 187, std::string("\x02\x02", 2));
    EXPECT_EQ(notes_.notes.back(), "布置玩家的家失败");
    EXPECT_EQ(drawnCabinets(), 1);
    client_.Context().Messages().Dispatch(client_.Context(), 187, std::string("\x02\x01", 2));
    EXPECT_EQ(notes_.notes.back(), "布置玩家的家成功");
    EXPECT_EQ(house_.Slot(house_.CurrentSlot()).Count, 1);
}

TEST_F(HouseLayoutEditingTest, TheViewScrollsAtTheEdgesAndByKeysWithinTheGrid) {
    Tqo_MapCtrl camera;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal(MapCtrl(), &camera);
    camera.CameraLeft = 0;
    camera.CameraTop = 0;
    struct Case {
        int32_t direction, left, top;
    } const keys[] = {{4, 96, 0}, {4, 160, 0}, {2, 160, 32}, {1, 160, 0}, {1, 160, 0}, {3, 64, 0}, {9, 64, 0}};
    for (const Case& k : keys) {
        ScrollByKey(k.direction);
        EXPECT_EQ(camera.CameraLeft, k.left) << k.direction;
        EXPECT_EQ(camera.CameraTop, k.top) << k.direction;
    }
    HouseEditMouseMove(400, 600);
    ScrollEditView();
    EXPECT_EQ(camera.CameraTop, 32);
    HouseEditMouseMove(0, 300);
    ScrollEditView();
    EXPECT_EQ(camera.CameraLeft, 0);
    HouseEditMouseMove(400, 300);
    ScrollEditView();
    EXPECT_EQ(camera.CameraLeft, 0);
    EXPECT_EQ(camera.CameraTop, 32);
}

// Viewing the house (scene mode 8): the scene's ground pass draws the carpet and hands the
// cabinet to the camera with its depth key; the camera's sorted draw draws it.
TEST_F(HouseLayoutEditingTest, ViewingTheHouseDrawsTheFloorAndHandsStandingPiecesToTheCamera) {
    LayoutPainter painter(house_, [](int32_t, Tqo_Mem8bit& into) {
        const std::vector<uint8_t> idx(16 * 8, 1);
        const std::string bytes = test::RlePictureEntry(16, 8, {0x0000, 0x001F}, test::PackRleRows(16, 8, idx));
        into.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return true;
    });
    ScopedGlobal<LayoutPainter*> painterGlobal(HousePainter(), &painter);
    Tqo_PlainPic target;
    target.SetSize(800, 600);
    const auto blue = [&target] {
        int n = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x) n += target.PixelAt(x, y) == 0x001F;
        return n;
    };
    std::vector<std::pair<int32_t, int32_t>> sorted;
    client_.Context().Scene().DrawGroundLayer(0, 0, target, sorted);
    EXPECT_EQ(blue(), 16 * 8);  // the carpet
    ASSERT_EQ(sorted.size(), house_.Layer(1).size());
    ASSERT_FALSE(sorted.empty());
    EXPECT_EQ(sorted[0].second, house_.Layer(1)[0].YKey);
    target.SetSize(800, 600);  // cleared: the cabinet stands on the carpet's cell
    client_.Context().Scene().DrawSortedElement(0, 0, sorted[0].first, target);
    EXPECT_EQ(blue(), 16 * 8);
}

// The menu handler's routers in scene mode 9: a move sets the mouse point, a press on the
// map and its release place a chair there on the scene's editing step, and the arrow keys
// move the view by a cell within the grid; outside the editor they do not.
TEST_F(HouseLayoutEditingTest, TheRoutersPressesMovesAndArrowKeysReachTheEditor) {
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal(MenuHandler(), &handler);
    EditStage stage;
    ScopedRoutingHooks hooks(stage);
    Tqo_MapCtrl camera;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal(MapCtrl(), &camera);
    handler.BattleEndTime = UiTick() - 1000;  // no battle just ended
    Grant({{kChairGroup + 1, 3}});
    HomeWorkForm()->SelectGroup(kChairGroup);
    const layout_grid::Point p =
        layout_grid::CellToScreenPoint(house_.GridW, house_.GridH, house_.CameraX, house_.CameraY, 12, 12);
    ASSERT_TRUE(p.x >= 0 && p.x < 660 && p.y >= 0 && p.y + 16 < 600) << "on the map, off the toolbox";
    handler.MouseMove(0, p.x, p.y + 16);
    EXPECT_EQ(HouseEditing().MouseX, p.x);
    handler.MouseDown(0, 0, p.x, p.y + 16);
    EXPECT_TRUE(HouseEditing().Pressed);
    SceneHousing().LayoutEditStep(false);
    handler.MouseUp(0, 0, p.x, p.y + 16);
    SceneHousing().LayoutEditStep(false);
    EXPECT_EQ(Count(57), 1);
    EXPECT_EQ(Stock(kChairGroup), 2);

    struct Key {
        uint16_t key;
        int32_t left, top;
    } const keys[] = {{platform::VK_RIGHT, 96, 0}, {platform::VK_RIGHT, 160, 0}, {platform::VK_DOWN, 160, 32},
                      {platform::VK_UP, 160, 0},   {platform::VK_LEFT, 64, 0}};
    for (const Key& k : keys) {
        uint16_t key = k.key;
        handler.KeyDown(key, 0);
        handler.KeyUp(key, 0);
        EXPECT_EQ(camera.CameraLeft, k.left) << k.key;
        EXPECT_EQ(camera.CameraTop, k.top) << k.key;
    }
    scene_.SceneMode = 8;
    uint16_t key = platform::VK_RIGHT;
    handler.KeyDown(key, 0);
    EXPECT_EQ(camera.CameraLeft, 64) << "only the editor moves the view by the keys";
}

// After the delete button a chosen group places again; once its stock is gone the held
// button places nothing and counts no empty entry into the layout.
TEST_F(HouseLayoutEditingTest, AChosenGroupPlacesAgainAfterDeletingAndNothingOnceItsStockIsGone) {
    Grant({{kChairGroup + 1, 2}});
    Tqo_Button* remove = ToolButton(5, 220);
    ASSERT_NE(remove, nullptr);
    remove->MouseDown(0, 0, 0);
    EXPECT_EQ(HomeWorkForm()->Mode, 1);
    HomeWorkForm()->SelectGroup(kChairGroup);
    EXPECT_EQ(HomeWorkForm()->Mode, 0);
    const int32_t before = house_.Working().Count;
    notes_.notes.clear();
    PointAt(30, 30);
    HouseEditPress();
    HouseEditStep();
    PointAt(32, 30);
    HouseEditStep();
    EXPECT_EQ(Count(57), 2);
    EXPECT_EQ(house_.CurrentLayout(), 57u);
    for (int i = 0; i < 4; ++i) {
        PointAt(34 + 2 * i, 30);
        HouseEditStep();
    }
    HouseEditRelease();
    HouseEditStep();
    EXPECT_EQ(house_.CurrentLayout(), 0u);
    EXPECT_EQ(Count(57), 2);
    EXPECT_EQ(Count(1), 1) << "the cabinet was not deleted";
    EXPECT_EQ(house_.Working().Count, before + 2);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{});
}

// 187/3, the house data of the interior just entered: the slot takes the pieces and set 0
// mirrors them, the carpet is no hover target, the loans left go to the house handler, and
// the walk grid is the floor of map 23001 (columns 17-23, rows 18-25) with its fixed cell
// (24, 22) freed and the standing cabinet (2 x 3 at (20, 22)) blocked. Entering the map
// again (as the scene does) rebuilds the same from the slot.
TEST_F(HouseLayoutEditingTest, TheHouseDataFurnishesTheInteriorAndEnteringAgainRebuildsIt) {
    Tzil_homeHandle home;
    ScopedGlobal<Tzil_homeHandle*> homeGlobal(HomeHandle(), &home);
    client_.Context().Messages().Dispatch(client_.Context(), 187, std::string("\x03\x03\x04\x01\x14\x16\x45\x15\x18", 9));
    EXPECT_EQ(home.LoansLeft, 4);
    const auto check = [this](const char* when) {
        SCOPED_TRACE(when);
        const PieceSet& slot = house_.Slot(house_.CurrentSlot());
        EXPECT_EQ(slot.Count, 2);
        EXPECT_EQ(house_.Slot(0).Count, 2);
        EXPECT_EQ(slot.Records[0].Kind, 1);
        EXPECT_EQ(house_.Slot(0).Records[1].Kind, 69);
        EXPECT_NE(house_.ShownModule(0), nullptr);
        EXPECT_EQ(house_.ShownModule(1), nullptr) << "a carpet is never hovered";
        EXPECT_EQ((std::vector<int32_t>{house_.FloorLeft, house_.FloorRight, house_.FloorTop, house_.FloorBottom}),
                  (std::vector<int32_t>{17, 23, 18, 25}));
        struct Cell {
            int32_t x, y;
            bool blocked;
        } const cells[] = {{19, 20, true}, {20, 22, true}, {21, 22, false}, {18, 20, false}, {21, 24, false},
                           {16, 20, true}, {24, 22, false}, {24, 23, true}};
        for (const Cell& c : cells) EXPECT_EQ(house_.IsCellBlocked(c.x, c.y), c.blocked) << c.x << "," << c.y;
    };
    check("the house data");
    int32_t width = 0, height = 0;
    ASSERT_TRUE(SceneHousing().EnterHouseInterior(23001, width, height, false));
    check("entering again");
    EXPECT_EQ(width, house_.GridW);
    EXPECT_EQ(height, house_.GridH);
}

// The menu handler's presses on a hovered piece in scene mode 8: a left press uses it (a
// cabinet asks the server to open it), the keeper's right press manages it (the cabinet's
// choice window); in the editor a press on a piece uses nothing.
TEST_F(HouseLayoutEditingTest, PressesOnAHoveredPieceUseItAndTheKeepersRightPressManagesIt) {
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal(MenuHandler(), &handler);
    EditStage stage;
    ScopedRoutingHooks hooks(stage);
    Tzil_homeHandle home;
    ScopedGlobal<Tzil_homeHandle*> homeGlobal(HomeHandle(), &home);
    house_.RefreshModuleFlags();
    TLayoutModule* cabinet = house_.ShownModule(0);
    ASSERT_NE(cabinet, nullptr);
    const auto press = [&](int32_t button) {
        handler.Hovered = cabinet;
        handler.MouseDown(button, 0, 5, 5);
        handler.MouseUp(button, 0, 5, 5);
    };
    home.HouseOwnerId = 5;  // a visitor
    press(0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x9D\x05\x01", 3)});
    press(1);
    EXPECT_EQ(home.ChoiceMode, 0) << "only the keeper manages a piece";
    home.HouseOwnerId = 777;
    press(1);
    EXPECT_EQ(home.FurnitureSlot, 1);
    EXPECT_EQ(home.ChoiceMode, 3);
    capture_.Clear();
    scene_.SceneMode = 9;
    press(0);
    EXPECT_TRUE(Sent().empty());
    handler.Hovered = nullptr;
}

}  // namespace
}  // namespace qc
