// The child visit window and the storage bag as the running client reaches them: the
// client built through the real composition root, the nursery's and the bag's choice lists
// answered as the player answers them, the server's listings through the registry, and the
// windows' buttons and cells pressed with the mouse through the menu handler one drawn
// frame at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/sects/mav_superpili.h"
#include "features/sects/mav_viewchild.h"
#include "list_choice_fixture.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/mav_grid.h"
#include "ui/qo_button.h"
#include "windows/game_routing_hooks.h"
#include "world/family_window_link.h"

namespace qc::test {
namespace {

ByteString FamilyBagName(const ByteString& text) {
    ByteString f = B(static_cast<uint8_t>(text.size())) + text;
    f.resize(17, '\0');
    return f;
}

// One 63-byte child record: id, guardian, sex, stage, take-back flag, birthday, the three
// names and both affections.
ByteString FamilyBagChild(uint16_t id, uint8_t sex, uint8_t stage, uint8_t takeBack, const ByteString& name) {
    return B({id & 0xFF, id >> 8, 0, sex, stage, takeBack, 0, 0, 0, 0}) + FamilyBagName(name) +
           FamilyBagName("Dad") + FamilyBagName("Mum") + B({16, 16});
}

ByteString FamilyBagEntry(uint16_t id, uint16_t amount) {
    return B({id & 0xFF, id >> 8, amount & 0xFF, amount >> 8, 0});
}

class FamilyBagWires : public ListChoiceFixture {
protected:
    FamilyBagWires() {
        clickGapMs_ = 0;  // these clicks come right after one another
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> pictures;
        pictures.push_back({"clrball3", OpaquePicture(500, 399)});
        pictures.push_back({"cwugon3", OpaquePicture(520, 361)});
        for (const char* key : {"map011", "map012"}) pictures.push_back({key, OpaquePicture(2 * 25, 25)});
        for (const char* key : {"yes001", "yes002"}) pictures.push_back({key, OpaquePicture(2 * 48, 20)});
        pictures.push_back({"cls002", OpaquePicture(2 * 16, 16)});
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        items_.Add(58276, 0);
        items_.Add(1001, 0);
        items_.Add(1002, 0);
        EXPECT_TRUE(role_.AddItem(58276, 0, 0, 0));
        role_.Gender = 2;
        sent_.Drain();
    }
    ~FamilyBagWires() override {
        if (ViewChildWindow() != nullptr) ViewChildWindow()->CloseWindow();
        if (StorageBagWindow() != nullptr) StorageBagWindow()->CloseWindow();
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

// The nursery's first line asks for the listing and keeps the visit kind: the listing opens
// the window modal on the first child; the arrow shows the next one, a press on the figure
// makes it talk, the close button frees the window. The second line's listing closes at
// once into the take-back list of the grown children.
TEST_F(FamilyBagWires, TheNurseryListingOpensTheVisitWindowOrTheTakeBackList) {
    client_.Context().Windows().BuildClassListPopup(255, 116, {});
    ASSERT_TRUE(Mav_Form()->ListShown());
    Mav_Form()->ChooseLine(1);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({164, 6})});
    Server(191, B({67, 2}) + FamilyBagChild(7, 1, 3, 0, "Ann") + FamilyBagChild(8, 2, 1, 0, "Bo"));
    TMav_ViewChild* w = ViewChildWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, w);
    Frame();
    EXPECT_EQ(w->Sprite, 10592u);
    EXPECT_EQ(w->SpeechText, ByteString("Ma..Ma.."));  // the own character is a woman
    ASSERT_TRUE(w->NextButton->Visible);
    Click(*w->NextButton);
    EXPECT_EQ(w->CurrentIndex, 1);
    EXPECT_EQ(w->Sprite, 10590u);
    EXPECT_FALSE(w->NextButton->Visible);
    // The figure stands at (Left + X, Top + Y); the press lands on its body.
    EXPECT_EQ(w->SpeechOn, 0);
    ClickAt(w->X + 150, w->Y + 20);
    EXPECT_EQ(w->SpeechOn, 1);
    ClickAt(w->Left + 474 + 8, w->Top + 9 + 8);
    EXPECT_EQ(ViewChildWindow(), nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, nullptr);

    client_.Context().Windows().BuildClassListPopup(255, 116, {});
    Mav_Form()->ChooseLine(2);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({164, 6})});
    Server(191, B({67, 2}) + FamilyBagChild(7, 1, 3, 0, "Ann") + FamilyBagChild(300, 2, 5, 0, "Cy"));
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(ViewChildWindow(), nullptr);
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, ByteString("接回小孩"));
    ASSERT_EQ(Mav_Form()->Lines.size(), 1u);
    Mav_Form()->ChooseLine(1);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({164, 7, 44, 1})});
}

// The inventory's bag button asks which way; the take-out listing opens the bag modal,
// right presses on the cells move the stored entries over and OK sends them and closes.
TEST_F(FamilyBagWires, TheBagButtonsTakeOutSendsTheEntriesMovedByRightPresses) {
    inventory_.PatchBagButton->OnClick();
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, ByteString("百纳袋"));
    Mav_Form()->ChooseLine(2);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({152, 175})});
    Server(184, B(177) + FamilyBagEntry(1001, 3) + FamilyBagEntry(1002, 4));
    TMav_SuperPiLi* w = StorageBagWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Kind, 2);
    EXPECT_EQ(MenuHandler()->ModalWindow, w);
    Frame();
    ASSERT_NE(w->LeftGrid->CellAt(1, 0), nullptr);
    // A cell is drawn at its own place in the window (the grid's offset is in it).
    const TPoint cell = w->LeftGrid->CellAt(1, 0)->CellScreenPos();
    ClickAt(cell.X + 18, cell.Y + 18, 1);
    EXPECT_EQ(w->ChosenCount(), 1);
    Click(*w->OkButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({152, 174}) + FamilyBagEntry(1002, 4)});
    EXPECT_EQ(StorageBagWindow(), nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, nullptr);
    EXPECT_EQ(StorageBagHoldsItems(), 1);
}

// A take-out with 300 places occupied (the bag itself among them) is refused with "空间不足"
// and opens nothing; one place fewer and the listing opens the window.
TEST_F(FamilyBagWires, ATakeOutWithThreeHundredPlacesTakenIsRefused) {
    const int other = role_.BagOfItem(58276) == 1 ? 2 : 1;
    for (int i = 0; i < 299; ++i) Put(other, i, 1001);
    ASSERT_EQ(role_.CountOccupiedPlaces(false), 300);
    inventory_.PatchBagButton->OnClick();
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(Mav_Form()->ListShown());
    Mav_Form()->ChooseLine(2);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({152, 175})});
    notes_.notes.clear();
    Server(184, B(177) + FamilyBagEntry(1002, 4));
    EXPECT_EQ(StorageBagWindow(), nullptr);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"空间不足"});
    role_.Bag(other).Places[0].ItemId = 0;
    Server(184, B(177) + FamilyBagEntry(1002, 4));
    ASSERT_NE(StorageBagWindow(), nullptr);
    EXPECT_EQ(StorageBagWindow()->Kind, 2);
}

// Storing: the left grid holds the own bags; a right press on the item's cell chooses it
// (one place less is left), OK sends it and closes.
TEST_F(FamilyBagWires, TheBagsStoreSendsTheItemChosenFromTheOwnBags) {
    ASSERT_TRUE(role_.AddItem(1001, 5, 2, 0));
    inventory_.PatchBagButton->OnClick();
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(Mav_Form()->ListShown());
    Mav_Form()->ChooseLine(1);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({152, 175})});
    Server(184, B(177) + FamilyBagEntry(1002, 1));
    TMav_SuperPiLi* w = StorageBagWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Kind, 1);
    EXPECT_EQ(w->Remaining, 99);
    Frame();
    TMav_GridImage* shown = nullptr;
    for (const auto& column : w->LeftGrid->Cells)
        for (TMav_GridImage* cell : column)
            if (!cell->Empty && cell->Picture == 1001) shown = cell;
    ASSERT_NE(shown, nullptr);
    const TPoint at = shown->CellScreenPos();
    ClickAt(at.X + 18, at.Y + 18, 1);
    EXPECT_EQ(w->ChosenCount(), 1);
    EXPECT_EQ(w->Remaining, 98);
    Click(*w->OkButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({152, 173}) + B({0xE9, 0x03, 5, 0, 2})});
    EXPECT_EQ(StorageBagWindow(), nullptr);
}

}  // namespace
}  // namespace qc::test
