/*
 * Drives the drop-down list, the combo box and the shared choose window, both by direct calls and
 * by simulated mouse input through the handler of the test fixture. A pick in the list sets the
 * combo's text, and closing the choose window turns that text back into a line index for the
 * callback. Opening, closing and freeing windows partly wait in the handler's queues, so a check
 * made before ProcessQueues sees a different state from one made after it.
 */
#include <gtest/gtest.h>

#include "ui/b_combobox.h"
#include "ui/qo_form.h"
#include "widget_fixture.h"

namespace qc {
namespace {

using ComboTest = test::WidgetTest;

TEST_F(ComboTest, SelectListScrollsByLinesAndKeepsTheThumbInStep) {
    TB_SelectForm list;
    for (int i = 0; i < 5; ++i) list.AddLine("l" + std::to_string(i));
    // Five lines fit on one page of nine, so there is nothing to scroll and the thumb stays at its
    // upper limit, 15.
    list.ScrollDown();
    EXPECT_EQ(list.TopLine, 0);
    EXPECT_EQ(list.Thumb->Top, 15);
    for (int i = 5; i < 12; ++i) list.AddLine("l" + std::to_string(i));
    // Twelve lines less a page of nine allow a TopLine of at most 3. Three steps reach it and put
    // the thumb at the end of its travel, 15 + 157 = 172; a fourth step changes nothing.
    for (int i = 0; i < 3; ++i) list.ScrollDown();
    EXPECT_EQ(list.TopLine, 3);
    EXPECT_EQ(list.Thumb->Top, 172);
    list.ScrollDown();
    EXPECT_EQ(list.TopLine, 3);
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.SelectIndex(2);   // above the page
    list.SelectIndex(12);  // below it
    EXPECT_EQ(changes, 0);
    list.SelectIndex(11);
    EXPECT_EQ(list.SelectedText, "l11");
    EXPECT_EQ(changes, 1);
    // The thumb dragged to its middle shows the middle of the list.
    list.Thumb->Top = 15 + 157 / 2;
    list.ScrollFromThumb();
    EXPECT_EQ(list.TopLine, 1);
    // A list of exactly one page keeps its thumb at the top.
    TB_SelectForm page;
    for (int i = 0; i < 9; ++i) page.AddLine("p");
    page.SyncThumb();
    EXPECT_EQ(page.Thumb->Top, 15);
}

TEST_F(ComboTest, ShortListShowsTheTopAndBottomOfItsPicture) {
    TB_SelectForm list;
    list.SetBounds(0, 0, 140, 120);
    list.Paint();
    EXPECT_EQ(surface_.PixelAt(5, 10), 0x0100 + 10);
    // From here on the rows come from 79 further down the picture: 20 shows 99 and the last row,
    // 119, shows 198. Row 10 above still shows its own row.
    EXPECT_EQ(surface_.PixelAt(5, 20), 0x0100 + 99);
    EXPECT_EQ(surface_.PixelAt(5, 119), 0x0100 + 198);
}

TEST_F(ComboTest, ChoosingARowFillsTheEditorAndOkReportsItsIndexOnce) {
    TB_ChooseForm::CreateShared();
    ASSERT_NE(ChooseForm(), nullptr);
    TB_ChooseForm* form = ChooseForm();
    // A second call while the window exists keeps it, so pointers taken earlier stay valid.
    TB_ChooseForm::CreateShared();
    EXPECT_EQ(ChooseForm(), form);
    std::vector<std::pair<bool, int32_t>> results;
    form->ShowChoice("abcdefgh", [&](bool ok, int32_t index) { results.emplace_back(ok, index); });
    EXPECT_EQ(form->TitleLabel->Width, 96);
    EXPECT_EQ(form->TitleLabel->Left, 79);
    EXPECT_EQ(handler_.ModalWindow, form);
    for (const char* line : {"one", "two", "three", "four"}) form->AddLine(line);
    TB_SelectForm* list = form->Combo->List;
    EXPECT_EQ(list->Left, 350);
    EXPECT_EQ(list->Top, 272);
    // The drop button opens the list as the pop-up; a press on its row 3 picks it.
    form->Combo->DropDown();
    handler_.ProcessQueues();
    EXPECT_TRUE(list->Visible);
    EXPECT_EQ(handler_.Popup, list);
    // Rows start 8 pixels below the list's top and are 20 high. Counting from 0, row 3 begins at
    // 68, and the extra 5 lands inside it.
    MoveTo(list->Left + 20, list->Top + 8 + 20 * 3 + 5);
    ASSERT_EQ(handler_.Hovered, list);
    handler_.MouseDown(0, 0, handler_.MouseX, handler_.MouseY);
    EXPECT_EQ(form->Combo->GetText(), "four");
    EXPECT_FALSE(list->Visible);
    EXPECT_EQ(handler_.Popup, nullptr);
    form->OKClick();
    // The repeated click must not report again. The form can still be called here because it is
    // freed only when the queues run, although ChooseForm() is already null.
    form->OKClick();
    EXPECT_EQ(results, (std::vector<std::pair<bool, int32_t>>{{true, 3}}));
    EXPECT_EQ(ChooseForm(), nullptr);
    EXPECT_TRUE(handler_.IsRegistered(form));
    handler_.ProcessQueues();
    EXPECT_FALSE(handler_.IsRegistered(form));
    EXPECT_FALSE(handler_.IsRegistered(list));
    EXPECT_EQ(handler_.ModalWindow, nullptr);
}

TEST_F(ComboTest, AnEditedTextThatMatchesNoLineReportsMinusOne) {
    TB_ChooseForm::CreateShared();
    TB_ChooseForm* form = ChooseForm();
    std::vector<std::pair<bool, int32_t>> results;
    form->ShowChoice("", [&](bool ok, int32_t index) { results.emplace_back(ok, index); });
    EXPECT_TRUE(form->TitleLabel->Caption.empty());
    form->AddLine("one");
    // The index is looked up from the editor's text, so a text equal to no line gives -1; Cancel
    // reports it too, with false.
    form->Combo->SetText("none");
    form->CancelClick();
    EXPECT_EQ(results, (std::vector<std::pair<bool, int32_t>>{{false, -1}}));
    handler_.ProcessQueues();
    EXPECT_TRUE(handler_.Windows.Count() == 0);
}

TEST_F(ComboTest, TheOkButtonClosesTheWindowThroughTheEndOfTickQueue) {
    TB_ChooseForm::CreateShared();
    TB_ChooseForm* form = ChooseForm();
    int results = 0;
    form->ShowChoice("t", [&](bool, int32_t) { ++results; });
    handler_.ProcessQueues();
    // The OK button lies at (350, 319) on the screen; its click runs on after the close.
    MoveTo(300 + 50 + 10, 170 + 149 + 5);
    ASSERT_EQ(handler_.Hovered, form->OKButton);
    handler_.MouseDown(0, 0, handler_.MouseX, handler_.MouseY);
    handler_.MouseUp(0, 0, handler_.MouseX, handler_.MouseY);
    EXPECT_EQ(results, 1);
    handler_.ProcessQueues();
    EXPECT_TRUE(handler_.Windows.Count() == 0);
}

TEST_F(ComboTest, AFreedComboBoxTakesItsListAlong) {
    Tqo_Form w;
    auto* combo = new TB_ComboBox(&w);
    // Kept in a local because the list outlives the combo box until the queues run, when
    // combo->List can no longer be read.
    TB_SelectForm* list = combo->List;
    EXPECT_TRUE(handler_.IsRegistered(list));
    combo->DropDown();
    handler_.ProcessQueues();
    delete combo;
    EXPECT_EQ(handler_.Popup, nullptr);
    EXPECT_TRUE(handler_.IsRegistered(list));
    handler_.ProcessQueues();
    EXPECT_FALSE(handler_.IsRegistered(list));
}

TEST_F(ComboTest, SelectionPopupRouting) {
    Tqo_Form w;
    w.SetBounds(0, 0, 200, 150);
    auto* combo = new TB_ComboBox(&w);
    combo->AddItem("a");
    combo->AddItem("b");
    Show(w);
    TB_SelectForm* list = combo->List;
    // A press on the drop button while the list is open goes to the button: it closes the
    // list at the end of the tick instead of opening it again.
    ClickAt(140, 10);
    handler_.ProcessQueues();
    ASSERT_TRUE(list->Visible);
    Advance(300);  // the button's pressed look ends
    Frame();
    ClickAt(140, 10);
    // The press on the button leaves the list as the pop-up until the queues run, whereas the
    // press on empty screen further down closes it at once.
    EXPECT_EQ(handler_.Popup, list);
    handler_.ProcessQueues();
    EXPECT_FALSE(list->Visible);
    // A press on empty screen closes the open list and goes nowhere.
    combo->DropDown();
    handler_.ProcessQueues();
    ClickAt(190, 145);
    EXPECT_FALSE(list->Visible);
    EXPECT_EQ(handler_.Popup, nullptr);
    EXPECT_EQ(combo->GetText(), "");
    // The window is a local of this test, so the handler has to let go of it before it is
    // destroyed.
    handler_.RemoveForm(&w);
}

TEST_F(ComboTest, RecordChoiceFillsFiveHoldNames) {
    TB_ChooseForm::CreateShared();
    TB_ChooseForm* form = ChooseForm();
    form->ShowChoice("t", nullptr);
    std::vector<int32_t> changes;
    form->SetupRecordChoice(1, [&](int32_t i) { changes.push_back(i); });
    EXPECT_EQ(form->Combo->List->Lines.size(), 5u);
    // Filling the list selects its first entry at once, so the callback has already received index
    // 0 before any click.
    EXPECT_EQ(changes, (std::vector<int32_t>{0}));
    EXPECT_EQ(form->Combo->List->Height, 120);
    EXPECT_EQ(form->Combo->List->ThumbMax, 106 + 15 - 30);
    EXPECT_EQ(form->OKButton->Top, 179);
    EXPECT_EQ(form->TitleLabel->Top, 35);
    EXPECT_TRUE(form->NameEditor->Visible);
    TB_ChooseForm::Close();
    handler_.ProcessQueues();
    EXPECT_TRUE(handler_.Windows.Count() == 0);
}

}  // namespace
}  // namespace qc
