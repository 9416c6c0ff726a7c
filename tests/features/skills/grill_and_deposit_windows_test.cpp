// Through the composition root: the grill list opens the campfire's roasting window over
// the bag's food, single items come and go, a drop on the fire or a grill place asks for a
// roast, a grill item is taken back within the carrying limit, and the window closes with
// its campfire. The safe-box and storage-box deposit windows store one entry after the fee
// question, lay a typed number over the item's groups one request each, keep a porter to
// three items, and drop a fee answer with no window open.
#include <gtest/gtest.h>

#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "features/skills/mav_barbecue.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_savestuffform.h"
#include "net/qo_comm.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_closebutton.h"
#include "windows/safe_box_link.h"
#include "world/mav_itemnpc.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kFire = 0x01020304;
constexpr uint16_t kMeat = 44051, kFish = 44252, kStone = 700, kHerb = 701;

class GrillAndDepositTest : public ::testing::Test {
protected:
    GrillAndDepositTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().questions.Set(&questions_);
        items_.Add(kMeat, 34, "Meat").Weight = 4;
        items_.Add(kFish, 34, "Fish");
        items_.Add(kStone, 20, "Stone");
        items_.Add(kHerb, 20, "Herb");
        items_.Add(45000, 20, "Roast").Weight = 10;
    }
    ~GrillAndDepositTest() override {
        handler_.ProcessQueues();
        FreeNow(Barbecue());
        FreeNow(SaveStuffForm());
        FreeNow(StorageBoxStuffForm());
        FreeItemNpcManager();
        delete HighLevelSkill();
        HighLevelSkill() = nullptr;
    }
    template <typename T>
    void FreeNow(T*& slot) {
        T* const w = slot;
        slot = nullptr;
        if (w == nullptr) return;
        handler_.RemoveForm(w);
        delete w;
    }
    void Record(uint8_t code, uint8_t sub, const ByteString& rest = {}) {
        client_.Context().Messages().Dispatch(client_.Context(), code, B(sub) + rest);
    }
    void Put(int bag, int32_t index, uint16_t id, uint8_t itemByte = 0, uint8_t state = 0, int16_t variant = 0) {
        TRoleItem& e = role_.Bag(bag).Places[static_cast<std::size_t>(index)];
        e.ItemId = static_cast<int16_t>(id);
        e.Variant = variant;
        e.Durability = itemByte;
        e.State = state;
        role_.Bag(bag).Length = std::max(role_.Bag(bag).Length, index + 1);
    }
    std::vector<ByteString> Notes() { return std::exchange(notes_.notes, {}); }
    TMav_Barbecue& OpenGrill(const ByteString& ids = {}) {
        EnsureItemNpcManager().AddCampfire(kFire, 100, 100);
        CommandPanel().SelectedObjectId = kFire;
        Record(184, 26, ids);
        EXPECT_NE(Barbecue(), nullptr);
        return *Barbecue();
    }
    // A frame: the world objects' step (which closes the window when its campfire has
    // gone), then the windows.
    void Frame() {
        if (ItemNpcManager() != nullptr) ItemNpcManager()->Tick(TickNow());
        handler_.DrawAll();
        handler_.ProcessQueues();
    }

    NoteRecorder notes_;
    QuestionRecorder questions_;
    TestClient client_;
    ItemTableScope items_{29000};
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope_{MenuHandler(), &handler_};
    SentCapture capture_;
    ScopedGlobal<Tqo_Commute*> commScope_{Commute(), &capture_.comm};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    ScopedGlobal<CommandPanelFields> panelScope_{CommandPanel(), CommandPanelFields{}};
    ScopedGlobal<Tzil_HighLevelSkill*> skillScope_{HighLevelSkill(), nullptr};
};

// ---- the grill window ---------------------------------------------------------------------

TEST_F(GrillAndDepositTest, GrillListOpensOverTheBagsFood) {
    // Six food entries (one in state 16, one at 128) among other items: two rows.
    for (int32_t i = 0; i < 6; ++i) Put(4, i, i % 2 ? kMeat : kFish, 0, i == 2 ? 16 : (i == 3 ? 128 : 0));
    Put(4, 6, kStone);
    TMav_Barbecue& w = OpenGrill(U16(kMeat) + U16(kFish));
    EXPECT_EQ(w.CampfireId, kFire);
    EXPECT_EQ(CommandPanel().SelectedObjectId, 0);
    EXPECT_EQ(w.Grill, (std::vector<uint16_t>{kMeat, kFish}));
    EXPECT_EQ(w.GrillNames, (std::vector<ByteString>{"Meat", "Fish"}));
    EXPECT_EQ(w.EntryCount, 6);
    EXPECT_EQ(w.ScrollMax, 1);
    EXPECT_EQ(w.Entries[2].Mark, 3);
    EXPECT_EQ(w.Entries[3].Mark, 1);

    // A second list only replaces the grill; single items come and go.
    Record(184, 26, U16(kFish));
    EXPECT_EQ(Barbecue(), &w);
    Record(184, 27, U16(kMeat));
    Record(184, 28, U16(kFish));
    Record(184, 28, U16(kStone));  // not on the grill: ignored
    EXPECT_EQ(w.Grill, (std::vector<uint16_t>{kMeat}));
    EXPECT_EQ(w.GrillNames, (std::vector<ByteString>{"Meat"}));

    // No food: no rows.
    role_.Bag(4).Length = 0;
    w.FillBagCells();
    EXPECT_EQ(w.ScrollMax, 0);
}

TEST_F(GrillAndDepositTest, DropsOnTheFireOrAPlaceAskForARoast) {
    Put(4, 0, kMeat, 3, 0, 9);
    TMav_Barbecue& w = OpenGrill();
    struct Case {
        int32_t x, y;
        bool roast;
    };
    // The fire square's edges, with the grill places moved out of its way (at the
    // window's own place grill place 3 starts at (347, 186)).
    w.Left = 450, w.Top = 400;
    const Case fire[] = {{241, 186, true}, {347, 186, false}, {346, 328, true}, {300, 329, false}, {240, 200, false}};
    for (const Case& c : fire) EXPECT_EQ(w.IsRoastDrop(c.x, c.y), c.roast) << c.x << "," << c.y;
    w.Left = 110, w.Top = 50;
    const Case places[] = {{w.Left + 132, w.Top + 92, true}, {w.Left + 131, w.Top + 92, false},
                           {w.Left + 87 + 43, w.Top + 136 + 43, true}, {w.Left + 70 - 1, w.Top + 186, false}};
    for (const Case& c : places) EXPECT_EQ(w.IsRoastDrop(c.x, c.y), c.roast) << c.x << "," << c.y;

    w.PutOnGrill(0);
    EXPECT_EQ(w.Entries[0].Mark, 2);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x98, 0x14}) + I32(kFire) + U16(kMeat) + U16(9) + B(3)}));
    // Something that is not food is refused; a full grill takes nothing.
    TMav_ItemNpcManager::RoastItem(kFire, kStone, 0, 0);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"此物品不能烤"}));
    w.SetGrill(std::vector<uint16_t>(12, kFish));
    EXPECT_EQ(w.Grill.size(), 10u);
    w.Entries[0].Mark = 1;
    w.PutOnGrill(0);
    EXPECT_EQ(w.Entries[0].Mark, 1);
    EXPECT_TRUE(capture_.Drain().empty());
}

// The player's press on a food cell and its release on the fire, through the menu
// handler as the main window hands them on: the roast request goes out and the cell
// empties; a release beside the grill and the fire sends nothing. The close button's
// press tells the server (152/19) and frees the window.
TEST_F(GrillAndDepositTest, AFoodCellDraggedOntoTheFireAsksForTheRoast) {
    InGameStageHooks hooks;
    ScopedRoutingHooks useHooks{hooks};
    Put(4, 0, kMeat, 3, 0, 9);
    Put(4, 1, kFish, 1, 0, 2);
    TMav_Barbecue& w = OpenGrill();
    const auto cellAt = [&w](int32_t index) -> Tqo_GrBasic& {
        int32_t k = 0;
        for (Tqo_GrBasic* child : w.Children)
            if (dynamic_cast<TMav_BarbeImage*>(child) != nullptr && k++ == index) return *child;
        ADD_FAILURE() << "no cell " << index;
        return w;
    };
    const auto drag = [&](Tqo_GrBasic& cell, int32_t toX, int32_t toY) {
        const TPoint p = cell.ScreenPos();
        handler_.SetMousePos(p.X + 5, p.Y + 5);
        handler_.DrawAll();
        handler_.MouseDown(0, 0, p.X + 5, p.Y + 5);
        handler_.SetMousePos(toX, toY);
        handler_.MouseUp(0, 0, toX, toY);
    };
    drag(cellAt(1), 600, 500);  // beside the grill and the fire
    EXPECT_TRUE(capture_.Drain().empty());
    EXPECT_EQ(w.Entries[1].Mark, 1);
    drag(cellAt(1), 250, 200);  // inside the fire square
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x98, 0x14}) + I32(kFire) + U16(kFish) + U16(2) + B(1)}));
    EXPECT_EQ(w.Entries[1].Mark, 2);

    for (Tqo_GrBasic* child : w.Children)
        if (auto* close = dynamic_cast<Tqo_CloseButton*>(child)) {
            close->State = 0;
            close->MouseDown(0, 0, 0);
            break;
        }
    handler_.ProcessQueues();
    EXPECT_EQ(Barbecue(), nullptr);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x98, 0x13})}));
}

TEST_F(GrillAndDepositTest, GrillItemIsTakenBackWithinTheCarryingLimit) {
    TMav_Barbecue& w = OpenGrill(U16(45000));
    const int32_t x = w.Left + 132 + 5, y = w.Top + 92 + 5;
    role_.WeightBase = 9;
    w.MouseDown(0, x, y);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"负重不足"}));
    EXPECT_TRUE(capture_.Drain().empty());
    role_.WeightBase = 10;  // the load ends exactly at the limit
    w.MouseDown(0, x, y);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x98, 0x15}) + I32(kFire) + U16(45000)}));
    w.MouseDown(0, w.Left + 192 + 5, y);  // an empty place
    EXPECT_TRUE(capture_.Drain().empty());
}

TEST_F(GrillAndDepositTest, WindowClosesWithItsCampfire) {
    OpenGrill();
    Frame();
    ASSERT_NE(Barbecue(), nullptr);
    EXPECT_TRUE(capture_.Drain().empty());
    CommandPanel().WorkItemId = 45;
    Record(184, 25, I32(kFire));
    Frame();
    EXPECT_EQ(Barbecue(), nullptr);
    EXPECT_EQ(CommandPanel().WorkItemId, 0);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x98, 0x13})}));
    // With no window, single items are ignored.
    Record(184, 27, U16(kMeat));
    EXPECT_EQ(Barbecue(), nullptr);
}

TEST_F(GrillAndDepositTest, TheWindowShowsItsCampfiresFireAndFoodFrames) {
    TempDir dir;
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    SetDataRoots(dir.path(), dir.path());
    // A big fire of four 96 x 96 frames (green, see-through top-left corner) and fish of six
    // 144 x 144 frames inked only in a 10 x 10 block at each frame's top-left (blue).
    std::vector<uint8_t> fire(384 * 96, 1), fish(864 * 144, 0);
    fire[0] = 0;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 864; ++x) fish[static_cast<size_t>(y * 864 + x)] = x % 144 < 10 ? 1 : 0;
    std::filesystem::create_directories(dir.path() / "pic");
    ASSERT_TRUE(WriteArchive(dir.path() / "pic" / "ItemNpc1.mrg",
                             {{"bfire", RlePictureEntry(384, 96, {0, 0x07E0}, PackRleRows(384, 96, fire))},
                              {"gfish", RlePictureEntry(864, 144, {0, 0x001F}, PackRleRows(864, 144, fish))}}));
    TMav_Barbecue& w = OpenGrill();
    ItemNpcManager()->LoadKindPictures(item_npc_kind::kCampfire);
    ItemNpcManager()->SetCampfireFood(kFire, 3);
    Frame();
    Tqo_PlainPic view;
    view.SetSize(800, 600);
    w.DrawFire(view);
    EXPECT_EQ(view.PixelAt(250, 210), 0) << "colour 0 is left out";
    EXPECT_EQ(view.PixelAt(250 + 60, 210 + 60), 0x07E0);
    EXPECT_EQ(view.PixelAt(230 + 5, 180 + 5), 0x001F);
    EXPECT_EQ(view.PixelAt(230 + 20, 180 + 5), 0);
}

// ---- the deposit windows ------------------------------------------------------------------

TEST_F(GrillAndDepositTest, BagLengthsGiveTheLargestFirstRow) {
    Record(185, 40);
    ASSERT_NE(SaveStuffForm(), nullptr);
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {5, 0}, {6, 1}, {515, 102}};
    for (const auto& [length, last] : cases) {
        role_.Bag(1).Length = length;
        SaveStuffForm()->SelectTab(1);
        EXPECT_EQ(SaveStuffForm()->ScrollMax[0], last) << length;
    }
}

TEST_F(GrillAndDepositTest, SafeBoxStoresOneEntryAfterTheFeeQuestion) {
    role_.Money = 1000;
    Put(1, 0, kStone, 4, 0, 2);
    Put(1, 1, kHerb, 0, 20);  // held by a quick slot
    Record(185, 40);
    ASSERT_NE(SaveStuffForm(), nullptr);
    Tzil_SaveStuffForm& w = *SaveStuffForm();
    w.LeftClick(1);
    w.LeftClick(2);  // no item
    EXPECT_TRUE(capture_.Drain().empty());
    w.LeftClick(0);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x99, 0x27}) + U16(kStone) + U16(2) + B(4)}));
    Record(185, 37, U16(kStone) + I32(30));
    ASSERT_EQ(questions_.texts.size(), 1u);
    EXPECT_EQ(questions_.texts[0], "Stone 此物品储存的费用共要30元请问您愿意储存吗");
    questions_.answers[0](true, questions_.tags[0]);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x99, 0x25}) + U16(kStone) + U16(2) + B({4, 1})}));
    EXPECT_EQ(SaveStuffForm(), &w);  // stays open after OK
    // Money below the fee closes the window with a note.
    role_.Money = 29;
    questions_.answers[0](true, 1);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"您的钱不够喔"}));
    EXPECT_TRUE(capture_.Drain().empty());
    handler_.ProcessQueues();
    EXPECT_EQ(SaveStuffForm(), nullptr);
    // A fee answer with no window is dropped.
    EXPECT_FALSE(SafeBoxLink().PorterFee(kStone, 30));
}

TEST_F(GrillAndDepositTest, TypedNumberIsLaidOverTheItemsGroups) {
    role_.Money = 100000;
    // Three of item byte 5 and two of item byte 3.
    for (int32_t i = 0; i < 5; ++i) Put(1, i, kStone, i < 3 ? 5 : 3, 0, 7);
    Put(1, 5, kHerb, 9);
    Record(185, 40);
    Tzil_SaveStuffForm& w = *SaveStuffForm();
    w.RightClick(0);
    EXPECT_EQ(w.PendingCount, 5);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x99, 0x27}) + U16(kStone) + U16(7) + B(3)}));
    Record(185, 37, U16(kStone) + I32(2));
    EXPECT_TRUE(questions_.texts.empty());  // the number prompt comes first
    struct Case {
        int32_t number;
        std::vector<ByteString> notes;
        std::size_t questions;
    };
    const Case cases[] = {{0, {}, 0}, {-1, {}, 0}, {6, {"您没有那么多 Stone 请重新输入"}, 0}, {4, {}, 1}};
    for (const Case& c : cases) {
        w.AmountTyped(true, c.number);
        EXPECT_EQ(Notes(), c.notes) << c.number;
        EXPECT_EQ(questions_.texts.size(), c.questions) << c.number;
    }
    EXPECT_EQ(questions_.texts[0], "Stone 此物品储存的费用共要8元请问您愿意储存吗");
    questions_.answers[0](true, questions_.tags[0]);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x99, 0x25}) + U16(kStone) + U16(7) + B({5, 3}),
                                                         B({0x99, 0x25}) + U16(kStone) + U16(7) + B({3, 1})}));
    // Another item is counted afresh.
    w.RightClick(5);
    EXPECT_EQ(w.PendingCount, 1);
    ASSERT_EQ(w.Groups.size(), 1u);
    EXPECT_EQ(w.Groups[0].ItemByte, 9);
}

TEST_F(GrillAndDepositTest, OneByteShareAbove255IsRefused) {
    role_.Money = 100000;
    for (int32_t i = 0; i < 256; ++i) Put(1, i, kStone, 1);
    Record(185, 40);
    Tzil_SaveStuffForm& w = *SaveStuffForm();
    w.RightClick(0);
    Record(185, 37, U16(kStone) + I32(0));
    w.AmountTyped(true, 256);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"请输入正确数字"}));
    EXPECT_TRUE(questions_.texts.empty());
    w.AmountTyped(true, 255);
    EXPECT_EQ(questions_.texts.size(), 1u);
}

TEST_F(GrillAndDepositTest, PorterTakesAtMostThreeItems) {
    role_.Money = 100000;
    Put(1, 0, kStone);
    Tzil_HighLevelSkill& porter = EnsureHighLevelSkill();
    porter.PorterTarget = 2;
    OpenSaveStuffForm(1);
    Tzil_SaveStuffForm& w = *SaveStuffForm();
    for (int k = 0; k < 3; ++k) {
        w.LeftClick(0);
        Record(185, 37, U16(kStone) + I32(1));
        ASSERT_EQ(questions_.texts.size(), static_cast<std::size_t>(k + 1));
        EXPECT_EQ(questions_.texts[k], "Stone请问您愿意储存吗");
        questions_.answers[k](true, questions_.tags[k]);
    }
    capture_.Drain();
    EXPECT_EQ(porter.PorterItems[2].ItemId, kStone);
    w.LeftClick(0);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"脚夫要送物品已超过上限3个物品"}));
    EXPECT_TRUE(capture_.Drain().empty());
    // Closing with the porter loaded keeps it hired.
    w.Close();
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"脚夫运送物品设定完成 雇用成功"}));
    EXPECT_EQ(porter.PorterTarget, 2);
}

TEST_F(GrillAndDepositTest, StorageBoxAsksAtOnceAndSendsTheBoxIndex) {
    Put(1, 0, kStone, 5, 0, 7);
    Put(1, 1, kStone, 3, 0, 7);
    Put(1, 2, kStone, 3, 0, 7);
    SafeBoxLink().OpenStorageBoxWindow(2);
    ASSERT_NE(StorageBoxStuffForm(), nullptr);
    Tuvo_SaveStuffForm& w = *StorageBoxStuffForm();
    w.LeftClick(0);
    ASSERT_EQ(questions_.texts.size(), 1u);
    EXPECT_EQ(questions_.texts[0], "Stone请问您愿意储存吗");
    questions_.answers[0](true, questions_.tags[0]);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x31, 0x79, 2}) + U16(kStone) + U16(7) + B(5) + U16(1)}));
    // A typed number: each group its share, one request each.
    w.RightClick(1);
    w.AmountTyped(true, 2);
    ASSERT_EQ(questions_.texts.size(), 2u);
    EXPECT_EQ(questions_.texts[1], "Stone 请问您愿意储存吗");
    questions_.answers[1](true, questions_.tags[1]);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({0x31, 0x79, 2}) + U16(kStone) + U16(7) + B(5) + U16(1),
                                                         B({0x31, 0x79, 2}) + U16(kStone) + U16(7) + B(3) + U16(1)}));
    // Cancel leaves the window open.
    questions_.answers[1](false, 2);
    EXPECT_EQ(StorageBoxStuffForm(), &w);
}

}  // namespace
}  // namespace qc::test
