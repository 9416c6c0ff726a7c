// The combo box of the second widget set and the shared choose window.
//
// TB_SelectForm is the drop-down list: a pop-up window of nine 20-pixel rows with its own
// scroll buttons and thumb, registered with the menu handler and drawn in screen
// coordinates. TB_ComboBox is a one-line editor with a drop button (both controls of the
// parent window) and owns its list: freeing the combo box queues the list to be freed at
// the end of the tick. TB_ChooseForm is the modal choose window (one at a time) with a
// title, a combo box and OK and Cancel buttons; it reports the chosen line once and then
// closes and is freed at the end of the tick.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/b_widgets.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"
#include "ui/qo_label.h"

namespace qc {

class TB_SelectForm : public Tqo_PopForm {
public:
    TB_SelectForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void AddLine(const ByteString& text) { Lines.push_back(text); }
    void ClearLines();
    ByteString GetLine(int32_t index) const;
    int32_t IndexOf(const ByteString& text) const;
    void SelectIndex(int32_t i);
    void SetListHeight(int32_t h);
    void ScrollUp();
    void ScrollDown();
    void ScrollFromThumb();
    void SyncThumb();
    void BeginThumbDrag();
    void EndThumbDrag() { Dragging = false; }

    std::vector<ByteString> Lines;
    uint16_t TopLine = 0;
    uint8_t PageLines = 9;
    ByteString SelectedText;
    int32_t ItemIndex = -1;
    bool Dragging = false;
    int32_t GrabOffset = 0;
    std::vector<platform::Rect> LineRects;  // relative to the window
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    TB_Image* Track = nullptr;
    TB_Image* Thumb = nullptr;
    uint16_t TextColor = 31;
    uint16_t RowBackColor = 0;
    uint16_t HoverBackColor = 0xFD55;
    Notification OnChange;
    int32_t ThumbMin = 15, ThumbMax = 172;
};

class TB_ComboBox : public Tqo_GrBasic {
public:
    explicit TB_ComboBox(Tqo_GrBasic* parent);
    // Hides the list and queues it to be freed at the end of the tick (it no longer
    // reports to this box).
    ~TB_ComboBox() override;

    void Paint() override {}
    // The list is a registered window and is drawn with the windows, once.
    void Draw(Tqo_MenuHandler& handler) override {}

    void AddItem(const ByteString& text) { List->AddLine(text); }
    void ClearItems() { List->ClearLines(); }
    ByteString GetLine(int32_t index) const { return List->GetLine(index); }
    int32_t IndexOf(const ByteString& text) const { return List->IndexOf(text); }
    ByteString GetText() const { return Editor->Text; }
    void SetText(const ByteString& text) { Editor->SetText(text); }
    void MoveBy(int32_t dx, int32_t dy);
    void SetShown(bool flag);
    void DropDown();
    void PickFromList();

    uint16_t TextColor = 31, RowBackColor = 0, HoverBackColor = 0xFD55;
    bool Shown = false;
    Tqo_Button* DropButton = nullptr;
    Tqo_Editor* Editor = nullptr;
    TB_SelectForm* List = nullptr;
};

class TB_ChooseForm : public Tqo_Form {
public:
    using ResultEvent = std::function<void(bool ok, int32_t index)>;
    using ChangeEvent = std::function<void(int32_t index)>;

    TB_ChooseForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }

    static void CreateShared();
    static void Close();
    void ShowChoice(const ByteString& title, ResultEvent onResult);
    void AddLine(const ByteString& text) { Combo->AddItem(text); }
    void SetupRecordChoice(int32_t mode, ChangeEvent onChange);
    void OKClick() { Finish(true); }
    void CancelClick() { Finish(false); }
    void ListChanged();

    TB_ComboBox* Combo = nullptr;
    Tqo_Label* TitleLabel = nullptr;
    Tqo_Button* OKButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    ResultEvent OnResult;
    int32_t ChosenIndex = -1;
    ChangeEvent OnChange;
    Tqo_Label* NoteLabel = nullptr;
    Tqo_Label* NameLabel = nullptr;
    Tqo_Editor* NameEditor = nullptr;

private:
    void Finish(bool ok);
};

// The one choose window, null while none exists.
TB_ChooseForm*& ChooseForm();

// The mouse-down router's press while the open pop-up is a selection list: a press on
// the list picks its row and closes it; a press on a button or picture control goes to
// it and the list stays open; any other press closes the list and goes nowhere.
void RouteSelectFormClick(int32_t button, uint32_t shift, int32_t x, int32_t y);

}  // namespace qc
