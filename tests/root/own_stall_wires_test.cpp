// The own stall as the running client reaches it: the stall item used from the inventory
// opens the stall window, the player's presses go through the menu handler (a bag cell,
// the stall list's scroll track and lines, the stall menu), and the server's answers
// arrive through the client's registry; what goes to the server is checked after each.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/economy/stall_ctrl.h"
#include "features/economy/stall_form.h"
#include "list_choice_fixture.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "text/game_setting.h"
#include "ui/b_listbox.h"
#include "windows/game_routing_hooks.h"
#include "world/own_points.h"

namespace qc::test {
namespace {

constexpr uint16_t kStallGoods = 23011, kStallItem = 58257;
constexpr uint8_t kStallFresh = 5;  // the goods' item byte as they come new

ByteString StallLe(int64_t v, int width) {
    ByteString s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// An opaque picture, so that the mouse finds what draws it.
std::string StallPicture(int32_t width, int32_t height) {
    return RawPicture12(width, height, std::vector<uint16_t>(static_cast<size_t>(width * height), 0x07E0));
}

class OwnStallWires : public ListChoiceFixture {
protected:
    OwnStallWires() {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        // The stall list's skin: ground, track, the two buttons and the thumb.
        const std::vector<ArchiveEntry> pictures = {
            {"clrball4", StallPicture(181, 201)}, {"cwugon21", StallPicture(15, 200)},
            {"cwugon22", StallPicture(30, 15)},   {"cwugon23", StallPicture(30, 15)},
            {"cwugon24", StallPicture(13, 13)},
        };
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        StallState() = TStallState{};
        items_.Add(kStallItem, 1, "随身摊");
        for (uint16_t i = 0; i < 30; ++i) {
            ItemRd& r = items_.Add(static_cast<uint16_t>(kStallGoods + i), 1, "货");
            r.TradeClass = 1;
            r.MaxUses = kStallFresh;
        }
        OwnPoints().CommerceLevel = 1;
    }
    ~OwnStallWires() override {
        CloseOwnStallWindow(StallVariant::B);
        MenuHandler()->ProcessQueues();
        StallState() = TStallState{};
    }
    // The left press and release at (x, y) after the mouse rested there.
    void PressAt(int32_t x, int32_t y) { ClickAt(x, y); }
    static ByteString PutOne(uint16_t id) {
        return B({160, 20}) + StallLe(id, 2) + StallLe(0, 2) + B(kStallFresh) + StallLe(1, 2);
    }
    static ByteString TakeOne(uint16_t id) { return B({160, 21}) + StallLe(id, 2) + StallLe(0, 2) + StallLe(1, 2); }
    // The server's answer that `count` pieces of `id` lie on the stall now.
    void PutAnswer(uint16_t id, uint16_t count) {
        Server(189, B(22) + StallLe(id, 2) + StallLe(0, 2) + B(kStallFresh) + StallLe(count, 2));
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    ScopedGlobal<int32_t> chineseType_{ChineseType(), 1};
    ScopedGlobal<TOwnPoints> points_{OwnPoints(), TOwnPoints{}};
    InGameStageHooks stage_;
    ScopedRoutingHooks hooks_{stage_};
};

// The window stands at (200, 70): the bag grid's first cell at (239, 184); the stall list
// at (470, 150) with rows 16 high from (480, 160); its scroll track at x 650 to 665 from
// y 150, the thumb 13 high below the up button (y 165 at the top of the list). The stall
// menu's entries stand at (230, 370), (230, 400), (380, 370) and (380, 400).
constexpr int32_t kGridCellX = 239, kGridCellY = 184;
constexpr int32_t kRowX = 500, kFirstRowY = 164;
constexpr int32_t kTrackX = 657;

TEST_F(OwnStallWires, TheStallListPagesByItsTrackAndTheMenuClosesTheStandingStall) {
    Put(3, 0, kStallItem);
    Put(1, 0, kStallGoods, 0, kStallFresh);
    Use(0);
    ASSERT_NE(OwnStallFormB(), nullptr);
    TStallInOutItemForm& w = *OwnStallFormB();
    ASSERT_TRUE(w.Visible);
    TB_ListBox& list = *w.StallList;
    EXPECT_EQ(list.RowRects.size(), 11u);  // (201 - 2 x 10) div 16

    // A bag cell puts one piece on the stall; the server's answer shows it as a line.
    Sent();
    PressAt(kGridCellX, kGridCellY);
    EXPECT_EQ(Sent(), std::vector<ByteString>{PutOne(kStallGoods)});
    for (uint16_t i = 0; i < 30; ++i) PutAnswer(static_cast<uint16_t>(kStallGoods + i), 1);
    ASSERT_EQ(list.Count, 30);
    EXPECT_EQ(list.TopIndex, 0u);

    // Presses on the track below the thumb page down by the 11 rows, at most to the last
    // full page (19); presses above it page back, the second to the first line.
    struct Page {
        int32_t y;
        uint32_t top;
    };
    const Page pages[] = {{300, 11}, {300, 19}, {200, 8}, {200, 0}, {300, 11}};
    for (const Page& p : pages) {
        SCOPED_TRACE(p.y);
        PressAt(kTrackX, p.y);
        EXPECT_EQ(list.TopIndex, p.top);
        EXPECT_TRUE(Sent().empty());
    }
    // The thumb stands at y 256 for line 11 (150 + 15 + round(11 x 157 / 19)); dragged up
    // by 50 pixels it shows line 5 first (round(19 x 41 / 157)), and after the release the
    // mouse moves it no more.
    const int32_t thumbY = 262;
    clock_.AdvanceMs(300);
    MenuHandler()->MouseMove(0, kTrackX, thumbY);
    Frame();
    MenuHandler()->MouseDown(0, 0, kTrackX, thumbY);
    MenuHandler()->MouseMove(1, kTrackX, thumbY - 50);
    Frame();
    EXPECT_EQ(list.TopIndex, 5u);
    MenuHandler()->MouseUp(0, 0, kTrackX, thumbY - 50);
    MenuHandler()->MouseMove(0, kTrackX, thumbY + 40);
    Frame();
    EXPECT_EQ(list.TopIndex, 5u);
    EXPECT_TRUE(Sent().empty());
    PressAt(kTrackX, 300);
    EXPECT_EQ(list.TopIndex, 16u);
    PressAt(kTrackX, 200);
    EXPECT_EQ(list.TopIndex, 5u);
    PressAt(kTrackX, 200);
    EXPECT_EQ(list.TopIndex, 0u);
    PressAt(kTrackX, 300);
    EXPECT_EQ(list.TopIndex, 11u);

    // The first row now shows line 11 and the fourth line 14: a press takes one of its
    // pieces back.
    PressAt(kRowX, kFirstRowY);
    EXPECT_EQ(Sent(), std::vector<ByteString>{TakeOne(kStallGoods + 11)});
    PressAt(kRowX, kFirstRowY + 3 * 16);
    EXPECT_EQ(Sent(), std::vector<ByteString>{TakeOne(kStallGoods + 14)});

    // Without the stall standing the fourth entry is not there; once the server marks the
    // own avatar with the stall sign, only it answers, and it closes the stall.
    PressAt(385, 405);
    EXPECT_TRUE(Sent().empty());
    Server(130, U32(kListOwnId) + B({0, 0x08}));
    PressAt(235, 375);  // the first entry is gone while the stall stands
    EXPECT_TRUE(Sent().empty());
    PressAt(385, 405);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({160, 25})});
    Frame();
    EXPECT_EQ(OwnStallFormB(), nullptr);
}

}  // namespace
}  // namespace qc::test
