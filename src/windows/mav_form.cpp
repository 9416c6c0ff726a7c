#include "windows/mav_form.h"

#include "base/diag.h"
#include "ui/menu_handler.h"

namespace qc {

TMav_Form* Mav_Form = nullptr;

TMav_Form::TMav_Form() {
    NotePopup = new Tqo_PopForm();
    if (MenuHandler != nullptr)
        MenuHandler->AddForm(NotePopup);
    else
        LogError("list pop-up created before the menu handler");
}

TMav_Form::~TMav_Form() {
    if (MenuHandler != nullptr) MenuHandler->RemoveForm(NotePopup);
    delete NotePopup;
}

}  // namespace qc

// ---- the list pop-up's settings, lines and choice ------------------------------------

namespace qc {

void TMav_Form::SetListBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (listShown_) return;
    SetBounds(left, top, width, height);
    const uint16_t headerColor = HeaderColor;
    const int32_t headerLeft = HeaderLeft;
    BackPicture.clear();
    Title.clear();
    TitleColor = 31;
    BigTitle = false;
    TitleTop = 30;
    Header.clear();
    HeaderColor = headerColor;
    HeaderLeft = headerLeft;
    HeaderTop = 65;
    LineColor = 31;
    LineLeft = 0;
    CloseOnChoose = true;
    OnChoose = nullptr;
    OnHover = nullptr;
    Param = 0;
    ExtraTexts.clear();
    Extra1.clear();
    Extra2.clear();
    Extra3.clear();
    DisableLines = false;
    LineDisabled.fill(false);
    DisplayMode = 0;
    TabIndex = 0;
    StoredPayload.clear();
    Lines.clear();
}

void TMav_Form::AddListLine(const ByteString& text) { Lines.push_back(text); }

void TMav_Form::ShowListPopup(uint8_t mode) {
    if (listShown_) return;
    ShowMode = mode == 2 ? 2 : 1;
    DisplayMode = 0;
    backIndex_ = MenuPictureIndex(BackPicture.c_str());
    listShown_ = true;
    if (MenuHandler != nullptr) {
        MenuHandler->AddForm(this);
        MenuHandler->SetModal(true, this);
    }
    SetVisible(true);
}

void TMav_Form::ClosePopup() {
    if (!listShown_) return;
    listShown_ = false;
    if (MenuHandler != nullptr) {
        if (MenuHandler->ModalWindow == this) MenuHandler->SetModal(false, this);
        MenuHandler->RemoveForm(this);
    }
    SetVisible(false);
}

int32_t TMav_Form::LineTop(int32_t line) const {
    const int32_t n = static_cast<int32_t>(Lines.size());
    if (line < 1 || line > n) return -1;
    const int32_t first = Top + HeaderTop + 20;
    if (ShowMode == 2) return first + (line - 1) * 20;
    // Plain: the lines spread evenly over the height below the header.
    const int32_t room = Height - (HeaderTop + 20) - 20;
    const int32_t step = n > 0 ? room / n : 0;
    return first + (line - 1) * (step > 16 ? step : 16);
}

int32_t TMav_Form::LineAt(int32_t x, int32_t y) const {
    if (!listShown_ || x < Left || x >= Left + Width) return 0;
    for (int32_t i = 1; i <= static_cast<int32_t>(Lines.size()); ++i) {
        const int32_t t = LineTop(i);
        if (y >= t && y < t + 16) return i;
    }
    return 0;
}

void TMav_Form::ChooseLine(int32_t line) {
    if (line < 1 || line > static_cast<int32_t>(Lines.size())) return;
    if (DisableLines && line <= 10 && LineDisabled[static_cast<size_t>(line)]) return;
    // A copy: the procedure may build the next list, which replaces the stored one.
    const std::function<void(int32_t)> choose = OnChoose;
    if (CloseOnChoose) ClosePopup();
    if (choose) choose(line);
}

void TMav_Form::Paint() {
    if (!listShown_) return;
    DrawMenuPicture(backIndex_, Left, Top, true);
    int32_t w = 0;
    const int32_t size = BigTitle ? 2 : 0;
    if (!MeasureSizedText(size, Title, 0, w)) w = static_cast<int32_t>(Title.size()) * (BigTitle ? 12 : 8);
    DrawSizedText(size, Left + (Width - w) / 2, Top + TitleTop, 0, TitleColor, 0, Width, 18, Title, true);
    if (!Header.empty()) DrawSizedText(0, Left + HeaderLeft, Top + HeaderTop, 0, HeaderColor, 0, Width, 18, Header, true);
    for (int32_t i = 1; i <= static_cast<int32_t>(Lines.size()); ++i) {
        const ByteString& line = Lines[static_cast<size_t>(i - 1)];
        const int32_t x = LineLeft != 0 ? LineLeft : (Width - static_cast<int32_t>(line.size()) * 8) / 2;
        DrawSizedText(0, Left + x, LineTop(i), 0, LineColor, 0, Width, 18, line, true);
    }
}

void TMav_Form::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void TMav_Form::MouseDown(uint32_t, int32_t x, int32_t y) { ChooseLine(LineAt(x, y)); }

}  // namespace qc
