// The item giving window as the running client reaches it: the client built through the
// real composition root, the window opened by the opener its list lines and item uses
// call, its tabs, scroll bar and cells pressed and dragged with the mouse through the menu
// handler one drawn frame at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/transport/mav_itemform.h"
#include "list_choice_fixture.h"
#include "platform/surface.h"
#include "scene/scene_npc_services.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/qo_scroll.h"
#include "windows/game_routing_hooks.h"

namespace qc::test {
namespace {

constexpr uint16_t kUpPressed = 0xF800, kDownPressed = 0x001F;

class ItemFormWires : public ListChoiceFixture {
protected:
    ItemFormWires() {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> pictures;
        for (const char* key : {"ivt001", "psn001"}) pictures.push_back({key, OpaquePicture(549, 482)});
        for (const char* key : {"tab001", "tab002", "tab003", "tab004", "tab001s", "tab002s", "tab003s", "tab004s",
                                "psn003", "psn004", "psn005", "psn006", "psn003s", "psn004s", "psn005s", "psn006s"})
            pictures.push_back({key, OpaquePicture(2 * 56, 20)});
        // The arrows' pictures: a normal frame, then a pressed frame of the arrow's own colour.
        for (const auto& [key, pressed] : {std::pair{"scr001", kUpPressed}, std::pair{"scr002", kDownPressed}}) {
            std::vector<uint16_t> px(2 * 18 * 20, 0x07E0);
            for (int32_t y = 0; y < 20; ++y)
                for (int32_t x = 18; x < 36; ++x) px[static_cast<size_t>(y) * 36 + x] = pressed;
            pictures.push_back({key, RawPicture12(36, 20, px)});
        }
        pictures.push_back({"scr003", OpaquePicture(24, 20)});
        for (const char* key : {"saf001", "saf002"}) pictures.push_back({key, OpaquePicture(2 * 56, 30)});
        pictures.push_back({"cls002", OpaquePicture(2 * 16, 16)});
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        sent_.Drain();
    }
    ~ItemFormWires() override {
        if (ItemFormWindow() != nullptr) ItemFormWindow()->CloseForm();
        MenuHandler()->ProcessQueues();
    }
    // The window of a mode as its openers open it.
    TMav_ItemForm& Open(int32_t mode) {
        NpcWindows().Open("transport", "TMav_ItemForm", NpcWindowCall{"ShowWithAmounts", {mode}, {}, {}});
        Frame();
        EXPECT_NE(ItemFormWindow(), nullptr);
        return *ItemFormWindow();
    }
    // A press on element `from`, the mouse dragged to element `to` over two frames, and
    // the release there.
    void Drag(const Tqo_GrBasic& from, const Tqo_GrBasic& to) {
        const TPoint a = from.ScreenPos(), b = to.ScreenPos();
        clock_.AdvanceMs(clickGapMs_);
        MenuHandler()->MouseMove(0, a.X + 18, a.Y + 18);
        Frame();
        Frame();
        MenuHandler()->MouseDown(0, 0, a.X + 18, a.Y + 18);
        Frame();
        MenuHandler()->MouseMove(0, b.X + 18, b.Y + 18);
        Frame();
        Frame();
        MenuHandler()->MouseUp(0, 0, b.X + 18, b.Y + 18);
        Frame();
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
};

// The sect store's four tabs overlap by six pixels: the current tab lies over its
// neighbours and takes a press where they overlap. The bar's down arrow scrolls the
// current tab's grid by one row of five, up to the tab's last row.
TEST_F(ItemFormWires, TabsAndTheScrollBarWorkWithTheMouse) {
    for (int i = 0; i < 12; ++i) {
        items_.Add(static_cast<uint16_t>(11001 + i), 1);
        Put(1, i, static_cast<uint16_t>(11001 + i));
    }
    items_.Add(31001, 20);
    Put(2, 0, 31001);
    TMav_ItemForm& w = Open(4);
    ASSERT_EQ(w.Tabs.size(), 4u);
    EXPECT_EQ(w.CurrentTab, 1);
    EXPECT_EQ(w.GridCells[0]->What().itemId, 11001);

    // Tab 1 spans x 66-121 of the window, tab 2 x 116-171.
    const int32_t overlapX = w.Left + 118, tabY = w.Top + 197;
    Click(*w.Tabs[1]);
    EXPECT_EQ(w.CurrentTab, 2);
    EXPECT_EQ(w.GridCells[0]->What().itemId, 31001);
    ClickAt(overlapX, tabY);
    EXPECT_EQ(w.CurrentTab, 2) << "the current tab lies on top";
    ClickAt(w.Left + 80, tabY);
    EXPECT_EQ(w.CurrentTab, 1);
    ClickAt(overlapX, tabY);
    EXPECT_EQ(w.CurrentTab, 1);

    // Twelve entries: rows 0 to 2, so the bar goes down twice and stops.
    const Tqo_ScrollBar& bar = *w.ScrollBar;
    const TPoint b = bar.ScreenPos();
    // Each arrow shows its own pressed frame for the frame after the press.
    const auto pressedColourAfter = [&](int32_t y, int32_t pixelY) {
        clock_.AdvanceMs(clickGapMs_);
        MenuHandler()->MouseMove(0, b.X + 10, y);
        Frame();
        MenuHandler()->MouseDown(0, 0, b.X + 10, y);
        MenuHandler()->MouseUp(0, 0, b.X + 10, y);
        Frame();
        return surface_.PixelAt(b.X + 4 + 9, pixelY);
    };
    EXPECT_EQ(pressedColourAfter(b.Y + bar.Height - 14, b.Y + bar.Height - bar.ArrowHeight - 4 + 10), kDownPressed);
    EXPECT_EQ(pressedColourAfter(b.Y + 14, b.Y + 4 + 10), kUpPressed);
    ASSERT_EQ(w.TabScroll[0], 0);
    for (int press = 1; press <= 3; ++press) {
        ClickAt(b.X + 10, b.Y + bar.Height - 14);
        EXPECT_EQ(w.TabScroll[0], std::min(press, 2)) << press;
    }
    EXPECT_EQ(w.GridCells[0]->What().itemId, 11011);  // entry 10: row 2, column 0
    EXPECT_EQ(w.GridCells[1]->What().itemId, 0);       // column 0, row 1: past the list
    ClickAt(b.X + 10, b.Y + 14);
    EXPECT_EQ(w.TabScroll[0], 1);
    EXPECT_EQ(w.GridCells[0]->What().itemId, 11006);
}

// The poison window: a weapon (tab 1) dragged onto the poison's slot 1 still goes into
// its own slot 0; a poison (tab 2) dragged onto slot 1 goes there, and OK sends the pair.
TEST_F(ItemFormWires, APoisonPairIsPutIntoItsSlotsByDragging) {
    role_.Skills[8].Level = 20;
    items_.Add(11001, 1).Category = 1;
    items_.Add(46001, 20);
    Put(1, 0, 11001);
    Put(3, 0, 46001);
    TMav_ItemForm& w = Open(2);
    ASSERT_EQ(w.PutOnSlots.size(), 2u);
    Drag(*w.GridCells[0], *w.PutOnSlots[1]);
    EXPECT_TRUE(w.PutOnSlots[0]->Filled);
    EXPECT_EQ(w.PutOnSlots[0]->ItemId, 11001);
    EXPECT_FALSE(w.PutOnSlots[1]->Filled);
    Click(*w.Tabs[1]);
    ASSERT_EQ(w.CurrentTab, 2);
    Drag(*w.GridCells[0], *w.PutOnSlots[1]);
    EXPECT_EQ(w.PutOnSlots[1]->ItemId, 46001);
    clock_.AdvanceMs(1000);
    Click(*w.OkButton);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 2, 0xF9, 0x2A, 0, 0, 0, 0xB1, 0xB3, 0, 0, 0})});
    EXPECT_EQ(ItemFormWindow(), nullptr);
}

}  // namespace
}  // namespace qc::test
