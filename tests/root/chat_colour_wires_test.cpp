// The chat colour windows as the running client reaches them: the client built through the
// real composition root, the channel list opened as the message log's pop-up opens it, and
// its rows, the picker's swatches and buttons pressed with the mouse through the menu
// handler one drawn frame at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_set.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/sects/mav_setnotecolor.h"
#include "list_choice_fixture.h"
#include "platform/surface.h"
#include "scene/scene_npc_services.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/game_routing_hooks.h"

namespace qc::test {
namespace {

std::string ChatColourFill(int32_t width, int32_t height, uint16_t colour = 0x07E0) {
    return RawPicture12(width, height, std::vector<uint16_t>(static_cast<size_t>(width * height), colour));
}

constexpr uint16_t kChartColour = 0x2104;   // red 4, green 8, blue 4
constexpr uint16_t kSwatchColour = 0x8A4B;  // red 17, green 18, blue 11

// The picker's background: the chart in one colour, the swatch of column 1, row 2 in another.
std::string ChatColourPicker() {
    std::vector<uint16_t> pixels(577 * 412, 0x0841);
    for (int y = 71; y <= 230; ++y)
        for (int x = 75; x <= 277; ++x) pixels[static_cast<size_t>(y * 577 + x)] = kChartColour;
    for (int y = 150; y < 183; ++y)
        for (int x = 350; x < 383; ++x) pixels[static_cast<size_t>(y * 577 + x)] = kSwatchColour;
    return RawPicture12(577, 412, pixels);
}

class ChatColourWires : public ListChoiceFixture {
protected:
    ChatColourWires() {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> pictures;
        pictures.push_back({"add011", ChatColourFill(260, 350)});
        pictures.push_back({"clr001", ChatColourPicker()});
        for (const char* key : {"clr002", "clr003"}) pictures.push_back({key, ChatColourFill(2 * 97, 30)});
        pictures.push_back({"cls002", ChatColourFill(2 * 16, 16)});
        pictures.push_back({"crt005", ChatColourFill(2, 16)});
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
    }
    ~ChatColourWires() override {
        if (SelectColorWindow() != nullptr) SelectColorWindow()->Close();
        if (NoteColorWindow() != nullptr) NoteColorWindow()->Close();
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
    Tqo_GameSet settings_;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal_{GameSet(), &settings_};
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
};

// A swatch and the chart give the colour of the picture's pixel under the press, shown in
// the three editors; OK stores it for the channel and hands the modal state back to the
// channel list; Cancel keeps the colour; the close button frees the list.
TEST_F(ChatColourWires, SwatchesAndTheChartPickTheColourOfTheirPixel) {
    NpcWindows().Open("sects", "TMav_SetNoteColor", NpcWindowCall{"Open", {}, {}, {}});
    Frame();
    TMav_SetNoteColor* list = NoteColorWindow();
    ASSERT_NE(list, nullptr);
    const uint16_t before = settings_.ChannelColours[2];
    ClickAt(list->Left + 150, list->Top + 72 + 20 * 2 + 8);  // "轻声细语"
    TMav_SelectColor* picker = SelectColorWindow();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Channel, 2);
    EXPECT_EQ(MenuHandler()->ModalWindow, picker);
    ClickAt(picker->Left + 350 + 16, picker->Top + 150 + 16);  // the swatch of column 1, row 2
    EXPECT_EQ(picker->Colour, kSwatchColour);
    EXPECT_EQ(picker->RedEditor->Text, "17");
    EXPECT_EQ(picker->GreenEditor->Text, "18");
    EXPECT_EQ(picker->BlueEditor->Text, "11");
    Click(*picker->CancelButton);
    EXPECT_EQ(SelectColorWindow(), nullptr);
    EXPECT_EQ(settings_.ChannelColours[2], before);
    EXPECT_EQ(MenuHandler()->ModalWindow, list);

    ClickAt(list->Left + 150, list->Top + 72 + 20 * 2 + 8);
    picker = SelectColorWindow();
    ASSERT_NE(picker, nullptr);
    ClickAt(picker->Left + 100, picker->Top + 100);  // the chart
    EXPECT_EQ(picker->Colour, kChartColour);
    EXPECT_EQ(picker->GreenEditor->Text, "8");
    Click(*picker->OkButton);
    EXPECT_EQ(SelectColorWindow(), nullptr);
    EXPECT_EQ(settings_.ChannelColours[2], kChartColour);
    EXPECT_EQ(MenuHandler()->ModalWindow, list);
    Click(*list->CloseButton);
    for (int i = 0; i < 20 && NoteColorWindow() != nullptr; ++i) {
        clock_.AdvanceMs(100);
        Frame();
    }
    EXPECT_EQ(NoteColorWindow(), nullptr);
}

}  // namespace
}  // namespace qc::test
