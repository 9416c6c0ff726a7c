// The siege booking window as the running client reaches it: the client built through the
// real composition root, the window opened by the server's booking message, its drop-down,
// list lines and buttons pressed with the mouse through the menu handler one drawn frame at
// a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/transport/mav_orgfightday.h"
#include "list_choice_fixture.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/coded_font.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_button.h"
#include "windows/game_routing_hooks.h"

namespace qc::test {
namespace {

class SiegeBookingWires : public ListChoiceFixture {
protected:
    SiegeBookingWires() {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> pictures;
        pictures.push_back({"add007", OpaquePicture(238, 150)});
        pictures.push_back({"yes003", OpaquePicture(106, 32)});
        pictures.push_back({"org009", OpaquePicture(105, 109)});
        for (const char* key : {"yes001", "yes002"}) pictures.push_back({key, OpaquePicture(2 * 48, 20)});
        pictures.push_back({"ivt005", OpaquePicture(2 * 17, 20)});
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        sent_.Drain();
    }
    ~SiegeBookingWires() override {
        if (SetOrgFightDay() != nullptr) SetOrgFightDay()->CloseForm();
        MenuHandler()->ProcessQueues();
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

// The buttons stand below the window's 150-pixel height, over the background's boxes, and
// still take the mouse: the day-1 drop-down opens the list, a booked line is refused, a
// free one is taken and OK sends it; Cancel closes without sending.
TEST_F(SiegeBookingWires, TheBookingWindowIsWorkedWithTheMouse) {
    // Day 45000, headquarters 2 holds slot 3.
    Server(181, B({11, 0xC8, 0xAF, 3, 2}));
    Frame();
    ASSERT_NE(SetOrgFightDay(), nullptr);
    TMav_SetOrgFightDay& w = *SetOrgFightDay();
    EXPECT_GT(w.OkButton->Top + w.OkButton->Height, w.Height);
    EXPECT_FALSE(w.Day2Button->Visible);
    Click(*w.Day1Button);
    TMav_OrgFightTimePop& list = *w.TimeList;
    ASSERT_TRUE(list.Visible);
    EXPECT_EQ(list.Top, 280);
    EXPECT_EQ(list.Texts[0], ByteString("14:00～15:30"));
    ClickAt(list.Left + 30, list.Top + 10 + 18 * 2 + 5);  // slot 3: booked
    EXPECT_EQ(list.Tag, -1);
    EXPECT_FALSE(list.Visible) << "a press on a line closes the list";
    Click(*w.Day1Button);
    ClickAt(list.Left + 30, list.Top + 10 + 18 * 0 + 5);  // slot 1
    EXPECT_EQ(list.Tag, 1);
    EXPECT_EQ(w.ChosenDay1, ByteString("14:00～15:30"));
    Click(*w.OkButton);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({148, 10, 1})});
    EXPECT_EQ(SetOrgFightDay(), nullptr);

    Server(181, B({11, 0xC8, 0xAF}));
    Frame();
    ASSERT_NE(SetOrgFightDay(), nullptr);
    Click(*SetOrgFightDay()->CancelButton);
    EXPECT_EQ(SetOrgFightDay(), nullptr);
    EXPECT_TRUE(Sent().empty());
}

// With the list open, a booked line is drawn in red and the mouse resting on it shows who
// booked it beside the pointer; a free line is drawn in dark grey, green while hovered.
TEST_F(SiegeBookingWires, TheListNamesWhoBookedTheLineUnderTheMouse) {
    test::LoadCodedFont();
    struct SiegeRendererScope {
        std::unique_ptr<Tqo_Chinese> held = std::make_unique<Tqo_Chinese>(0);
        SiegeRendererScope() { ChineseRenderer().swap(held); }
        ~SiegeRendererScope() {
            ChineseRenderer().swap(held);
            FreeFontFiles();
        }
    } rendererScope;
    // Headquarters 2 and 5 hold slot 3, headquarters 4 slot 7 (the second day's slot 2).
    Server(181, B({11, 0xC8, 0xAF, 3, 2, 7, 4, 3, 5}));
    Frame();
    ASSERT_NE(SetOrgFightDay(), nullptr);
    TMav_SetOrgFightDay& w = *SetOrgFightDay();
    Click(*w.Day1Button);
    const TMav_OrgFightTimePop& list = *w.TimeList;
    ASSERT_TRUE(list.Visible);
    const int32_t mx = list.Left + 30, my = list.Top + 10 + 18 * 2 + 5;
    MenuHandler()->MouseMove(0, mx, my);
    Frame();
    // The line's start, left of the hint that covers the rest of it.
    EXPECT_TRUE(test::TextShownAt(surface_, list.Left + 4, list.Top + 10 + 18 * 2, "18:00", 0xF800));
    EXPECT_TRUE(test::TextShownAt(surface_, mx + 15, my, "贪狼城已预定", 0xFFFF));
    EXPECT_TRUE(test::TextShownAt(surface_, mx + 15, my + 15, "巽风城已预定", 0xFFFF))
        << "the second booker's part wraps onto the next 15-pixel line, over the lines below";
    EXPECT_TRUE(test::TextShownAt(surface_, list.Left + 4, list.Top + 10 + 18, "16:00～17:30", 0x0841));
    MenuHandler()->MouseMove(0, mx, list.Top + 10 + 18 + 5);
    Frame();
    EXPECT_TRUE(test::TextShownAt(surface_, list.Left + 4, list.Top + 10 + 18, "16:00～17:30", 0x07E0));
}

}  // namespace
}  // namespace qc::test
