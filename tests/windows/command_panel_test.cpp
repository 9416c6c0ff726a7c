// The command panel and the control bar's hot slots: which command each button shows on
// a tab and scroll row, the run six frames after a click with the panel hidden, the
// right-button drag onto a hot slot or elsewhere, and the command and item pages.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "core/game_set.h"
#include "dialog_screen.h"
#include "ui/qo_scroll.h"
#include "windows/command_table.h"
#include "windows/qo_commandform.h"
#include "windows/qo_controlform.h"
#include "windows/qo_tagbutton.h"
#include "windows/windows_module.h"

namespace qc::test {
namespace {

// Supplies the own character's values to the panel. Despite the name, the immortal flag is off
// until a test sets it.
class ImmortalOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    // Returned by value on each call, so a change a test makes to the field shows at the next
    // query.
    HudValues Hud() override { return values; }
    int32_t OwnId() override { return 5000; }
    HudValues values;
};

// Every command picture of the table: two 36 x 36 frames, normal red, pressed blue.
std::vector<ArchiveEntry> CommandPictures() {
    // Several commands share a picture; the set makes sure each key enters the archive once.
    std::set<std::string> keys;
    for (const CommandRow& row : CommandRows()) keys.insert(row.Picture);
    std::vector<ArchiveEntry> entries;
    for (const std::string& key : keys) {
        // Both frames lie side by side in one picture 72 wide and 36 high, stored row by row:
        // pixel (40, 2) is at 2 * 72 + 40 = 184 and belongs to the blue frame.
        std::vector<uint16_t> px(72 * 36);
        for (int32_t y = 0; y < 36; ++y)
            for (int32_t x = 0; x < 72; ++x) px[static_cast<std::size_t>(y) * 72 + x] = x < 36 ? kRed : kBlue;
        entries.push_back({key, RawPicture12(72, 36, px)});
    }
    entries.push_back({"frm001", SolidPicture(523, 458, kGrey)});
    return entries;
}

std::vector<int32_t>& RanIds() {
    // A function-local static outlives each test, so the ids of one test would leak into the next
    // if SetUp did not clear them.
    static std::vector<int32_t> ids;
    return ids;
}

class CommandPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Ready());
        RanIds().clear();
        context_.ownCharacter.Set(&own_);
        // Captures nothing and writes to the static list, so it does not depend on the fixture's
        // lifetime.
        auto record = [](ClientContext&, int32_t id) { RanIds().push_back(id); };
        // One range covers the ids of all tabs and the gaps between them, so whichever command
        // runs, its id ends up in the list.
        context_.AddModule<WindowsModule>().Commands().Register(1000, 8099, record);
        bar_.SetVisible(true);
        bar_.ApplyRowLayout();
        screen_.handler_.AddForm(&bar_);
        screen_.handler_.AddForm(&panel_);
        screen_.handler_.SetFormVisible(&panel_, true);
    }
    void TearDown() override {
        // The handler was given pointers to both forms. They are declared after screen_ and so are
        // destroyed before it, which is why they must be taken out here.
        screen_.handler_.RemoveForm(&panel_);
        screen_.handler_.RemoveForm(&bar_);
    }
    Tqo_CommandButton* At(int32_t column, int32_t row) {
        // The buttons are stored column by column, while slots count along the rows, eight to a
        // row. At(3, 1) is thus slot 1 * 8 + 3 = 11 on an unscrolled tab.
        return panel_.Buttons[static_cast<std::size_t>(column * Tqo_CommandForm::kRows + row)];
    }
    void ShowTab(int32_t tab) {
        panel_.Tag = tab;
        // Setting Tag is followed by the change handler and one frame, so that the buttons show
        // the new tab before a test reads them.
        panel_.TabChanged();
        screen_.Frame();
    }
    // Drags the button with the right mouse button and lets it go at (x, y).
    void RightDrag(Tqo_GrBasic* from, int32_t x, int32_t y) {
        const TPoint p = from->ScreenPos();
        // The press has to land inside the source element, so the pointer is put 5 pixels into it
        // first.
        screen_.MoveTo(p.X + 5, p.Y + 5);
        screen_.handler_.MouseDown(1, 0, p.X + 5, p.Y + 5);
        // The pointer moves to the target while the button is still held; this makes it a drag and
        // not a click in place.
        screen_.MoveTo(x, y);
        screen_.handler_.MouseUp(1, 0, x, y);
    }

    // Members are built in this order and destroyed in reverse. The context and the settings are
    // therefore in place before the bar and the panel are constructed, and each scope ends before
    // the object it points to is gone. Keep the order when adding members.
    DialogScreen screen_{CommandPictures()};
    ClientContext context_;
    ScopedContext useContext_{context_};
    ImmortalOwn own_;
    Tqo_GameSet settings_;
    ScopedGlobal<Tqo_GameSet*> settingsScope_{GameSet(), &settings_};
    Tqo_ControlForm bar_;
    ScopedGlobal<Tqo_ControlForm*> barScope_{ControlForm(), &bar_};
    Tqo_CommandForm panel_;
    ScopedGlobal<Tqo_CommandForm*> panelScope_{CommandForm(), &panel_};
};

TEST_F(CommandPanelTest, ButtonsShowTheirTabsSlotsAndTheImmortalCommandOnlyWithItsFlag) {
    screen_.Frame();
    EXPECT_EQ(At(3, 1)->CommandId, 1011) << "tab 1 slot 11";
    EXPECT_EQ(At(4, 1)->CommandId, -1) << "the thirteenth needs the immortal channel";
    EXPECT_EQ(At(4, 1)->Picture, -1);
    own_.values.hasImmortalChannel = true;
    // One frame is enough to bring the flag's change onto the button; nothing tells the panel
    // about it.
    screen_.Frame();
    EXPECT_EQ(At(4, 1)->CommandId, 1012);
    EXPECT_NE(At(4, 1)->Picture, -1);
    EXPECT_EQ(Tqo_CommandForm::NameOf(1, 12), "天外飞仙");
    // An unknown tab gives an empty name.
    EXPECT_EQ(Tqo_CommandForm::NameOf(7, 0), "");

    // Tab 2 scrolled by one row shows slots 8..39; 31..39 are empty.
    ShowTab(2);
    panel_.ScrollBar->SetPosition(1);
    panel_.ScrollChanged();
    screen_.Frame();
    // With the scroll row added, the slot is (1 + 0) * 8 + 0 = 8. The next check gives (1 + 2) * 8
    // + 6 = 30, the tab's last command, so the button beside it is empty.
    EXPECT_EQ(At(0, 0)->CommandId, 2008);
    EXPECT_EQ(At(6, 2)->CommandId, 2030);
    EXPECT_EQ(At(7, 2)->CommandId, -1);
    EXPECT_EQ(At(7, 3)->CommandId, -1);
    // Another tab keeps its own scroll row.
    ShowTab(4);
    EXPECT_EQ(At(0, 0)->CommandId, 4000);
    // Coming back without touching the scroll bar must show slot 8 again, although tab 4 was at
    // its top in between.
    ShowTab(2);
    EXPECT_EQ(At(0, 0)->CommandId, 2008);
}

TEST_F(CommandPanelTest, AClickRunsOnTheSixthFrameWithThePanelHiddenAndASecondClickRestarts) {
    ShowTab(5);
    EXPECT_EQ(At(5, 3)->Picture, -1) << "slot 29 of tab 5 is no command";
    const TPoint empty = At(5, 3)->ScreenPos();
    screen_.ClickAt(empty.X + 5, empty.Y + 5);
    EXPECT_EQ(panel_.Countdown, 0) << "an empty button takes no click";

    const TPoint p = At(4, 3)->ScreenPos();
    screen_.ClickAt(p.X + 5, p.Y + 5);
    EXPECT_EQ(panel_.PendingId, 5028);
    // Half of the first click's six frames pass, so a count that was not restarted would run out
    // after three more.
    for (int frame = 1; frame <= 3; ++frame) screen_.Frame();
    // A second click restarts the count.
    const TPoint q = At(0, 0)->ScreenPos();
    screen_.ClickAt(q.X + 5, q.Y + 5);
    EXPECT_EQ(panel_.PendingId, 5000);
    // Five frames after the second click the panel must still be open and nothing may have run;
    // the sixth does both.
    for (int frame = 1; frame <= 5; ++frame) {
        screen_.Frame();
        ASSERT_TRUE(panel_.Visible) << frame;
    }
    EXPECT_TRUE(RanIds().empty());
    screen_.Frame();
    EXPECT_FALSE(panel_.Visible);
    // The list holds 5000 alone: the second click replaced the pending 5028 and did not queue
    // behind it.
    EXPECT_EQ(RanIds(), std::vector<int32_t>{5000});
}

TEST_F(CommandPanelTest, ADropOnAHotSlotStoresTheIdAndAnyWhereElseAddsIt) {
    ShowTab(3);
    Tqo_TagButton* slot = bar_.CommandSlots[3];
    const TPoint target = slot->ScreenPos();
    RightDrag(At(2, 1), target.X + 10, target.Y + 10);  // slot 10: 解玄冰生死符
    EXPECT_EQ(slot->CommandId, 3010);
    EXPECT_EQ(slot->SlotEmpty, 0);
    EXPECT_EQ(slot->Picture, MenuPictureIndex("btn156"));
    // Page and slot indexes start at 0 here, so this is the fourth slot of the first page. The
    // drop must reach the settings as well as the button.
    EXPECT_EQ(settings_.CommandPages[0][3], 3010);
    // The drop must also end the drag, leaving neither a source in the handler nor a picture held
    // by the cursor.
    EXPECT_EQ(MenuHandler()->DragSource, nullptr);
    EXPECT_FALSE(GameCursor()->Holding);

    // On the game surface: the first free slot of the current page.
    settings_.CommandPages[0] = {1000, 1001, 1002, 3010, -1, -1, -1, -1};
    RightDrag(At(0, 0), 50, 10);
    // -1 marks a free slot. The first four are taken, so 3000 goes to index 4.
    EXPECT_EQ(settings_.CommandPages[0][4], 3000);
    EXPECT_EQ(bar_.CommandSlots[4]->CommandId, 3000);
}

TEST_F(CommandPanelTest, HotSlotsSwapEmptyAndKeepTheirPagesAcrossPaging) {
    settings_.CommandPages[0] = {2008, 4000, 2000, 2021, -1, -1, -1, -1};
    settings_.CommandPages[1] = {1000, -1, -1, -1, -1, -1, -1, -1};
    // The pages were written directly into the settings, so the bar has to read them again before
    // its slots can be dragged.
    bar_.ReloadCommandSlots();
    screen_.Frame();
    const TPoint to = bar_.CommandSlots[4]->ScreenPos();
    RightDrag(bar_.CommandSlots[0], to.X + 10, to.Y + 10);  // onto an empty slot: a swap
    EXPECT_EQ(settings_.CommandPages[0][0], -1);
    EXPECT_EQ(settings_.CommandPages[0][4], 2008);
    const TPoint onto = bar_.CommandSlots[1]->ScreenPos();
    // Both slots are filled this time, and they trade places: 2000 goes to index 1 and 4000 to
    // index 2.
    RightDrag(bar_.CommandSlots[2], onto.X + 10, onto.Y + 10);
    EXPECT_EQ(settings_.CommandPages[0][1], 2000);
    EXPECT_EQ(settings_.CommandPages[0][2], 4000);
    bar_.NextCommandPage();
    EXPECT_EQ(bar_.CommandSlots[0]->CommandId, 1000);
    EXPECT_EQ(bar_.CommandSlots[1]->SlotEmpty, 1);
    bar_.PrevCommandPage();
    // Read after paging away and back, so the order shows that both swaps were kept in the page
    // and not just on the buttons.
    std::vector<int32_t> shown;
    for (Tqo_TagButton* s : bar_.CommandSlots) shown.push_back(s->CommandId);
    EXPECT_EQ(shown, (std::vector<int32_t>{-1, 2000, 4000, 2021, 2008, -1, -1, -1}));

    // Dropped outside every element: the slot empties.
    bar_.DropCommandSlot(bar_.CommandSlots[3], nullptr);
    EXPECT_EQ(settings_.CommandPages[0][3], -1);
    EXPECT_EQ(bar_.CommandSlots[3]->SlotEmpty, 1);
    // A click on a slot runs its command through the one entry.
    const TPoint run = bar_.CommandSlots[1]->ScreenPos();
    screen_.ClickAt(run.X + 10, run.Y + 10);
    // Checked right after the click: a hot slot does not wait six frames as a panel button does.
    EXPECT_EQ(RanIds(), std::vector<int32_t>{2000});
}

TEST_F(CommandPanelTest, AddCommandTurnsPagesAndStaysOnTheLastWhenAllAreFull) {
    for (auto& page : settings_.CommandPages) page.fill(1000);
    // Leaves a single gap in all the pages, so the command can only land there after the pages
    // have been turned.
    settings_.CommandPages[2][6] = -1;
    bar_.AddCommand(4001);
    // CommandPage counts from 1 while the array counts from 0, so page 3 is index 2.
    EXPECT_EQ(settings_.CommandPage, 3);
    EXPECT_EQ(settings_.CommandPages[2][6], 4001);
    EXPECT_EQ(bar_.CommandSlots[6]->CommandId, 4001);
    const auto before = settings_.CommandPages;
    bar_.AddCommand(4002);
    // With no free slot anywhere the search stops on page 9 and drops the command without
    // overwriting a slot.
    EXPECT_EQ(settings_.CommandPage, 9);
    EXPECT_EQ(settings_.CommandPages, before);
    // Command pages do not wrap: page 9 has no next and page 1 no previous, unlike the item pages
    // in the next test.
    bar_.NextCommandPage();
    EXPECT_EQ(settings_.CommandPage, 9);
    settings_.CommandPage = 1;
    bar_.PrevCommandPage();
    EXPECT_EQ(settings_.CommandPage, 1);
}

TEST_F(CommandPanelTest, ItemPagesWrapAndTheEndKeysFindTheUsedPages) {
    struct Step {
        // A pointer to a member function lets each row name the step it takes.
        void (Tqo_ControlForm::*step)();
        uint16_t from, to;
    } steps[] = {
        {&Tqo_ControlForm::PrevShortcutPage, 1, 50},   {&Tqo_ControlForm::NextShortcutPage, 50, 1},
        {&Tqo_ControlForm::NextShortcutPage, 7, 8},    {&Tqo_ControlForm::FirstShortcutPage, 9, 1},
        {&Tqo_ControlForm::FirstShortcutPage, 1, 1},   {&Tqo_ControlForm::LastShortcutPage, 3, 50},
        {&Tqo_ControlForm::LastShortcutPage, 50, 1},
    };
    for (const Step& s : steps) {
        // Set anew for each row, so no step depends on the one before. The item bar is still empty
        // here: the first-page key goes to 1, and the last-page key goes to 50, or to 1 when
        // already there.
        settings_.CurrentBarPage = s.from;
        (bar_.*s.step)();
        EXPECT_EQ(settings_.CurrentBarPage, s.to) << s.from;
    }
    // Index 6 is page 7 and index 40 is page 41. A nonzero item id makes a page count as used, so
    // the end keys now stop at these two and not at 1 and 50.
    settings_.ShortcutBar[6][2].ItemId = 5;
    settings_.ShortcutBar[40][0].ItemId = 9;
    settings_.CurrentBarPage = 1;
    bar_.FirstShortcutPage();
    EXPECT_EQ(settings_.CurrentBarPage, 7);
    settings_.CurrentBarPage = 50;
    bar_.LastShortcutPage();
    EXPECT_EQ(settings_.CurrentBarPage, 41);
}

}  // namespace
}  // namespace qc::test
