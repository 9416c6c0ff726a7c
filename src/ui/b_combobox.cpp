/*
 * Implements a drop-down choice: a scrolling list window, a combo box joining it to an editor and
 * a button, a modal window built around that combo box, and the click routing for the open list. A
 * click on a row stores the line and its index in the list, whose OnChange copies the text to the
 * combo box; Finish later looks that text up and reports its index through OnResult. ShowChoice
 * empties the list and hides the name controls, so SetupRecordChoice, which fills the list and
 * shows what its mode needs, has to run after it.
 */
#include "ui/b_combobox.h"

#include <cmath>

#include "base/errors.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct UiBComboboxInstances {
    TB_ChooseForm* ChooseForm = nullptr;
};

TB_ChooseForm*& ChooseForm() { return Instance<UiBComboboxInstances>().ChooseForm; }

namespace {

constexpr int32_t kSelectRowHeight = 20;
constexpr int32_t kSelectRowWidth = 130;

// Ties go to the even number in the default rounding mode: 3.5 gives 4 and 4.5 also gives 4. NaN
// and values outside 32 bits raise RangeError before the cast.
int32_t RoundEven(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= INT32_MIN && r <= INT32_MAX)) throw RangeError();
    return static_cast<int32_t>(r);
}

}  // namespace

// ---- TB_SelectForm ------------------------------------------------------------------------------

TB_SelectForm::TB_SelectForm() {
    SetBounds(0, 32, 140, 199);
    Picture = MenuPictureIndex("vuz001");
    // Nine rows of 20 pixels below an 8-pixel margin: the first spans y 8 to 28, the last 168 to
    // 188. Painting and hit testing share these rectangles.
    for (int32_t i = 0; i < 9; ++i)
        LineRects.push_back(platform::Rect{8, 8 + kSelectRowHeight * i, 8 + kSelectRowWidth, 8 + kSelectRowHeight * (i + 1)});
    Thumb = new TB_Image(this);
    Thumb->Picture = MenuPictureIndex("cwugon24");
    Thumb->SetBounds(140, 15, 13, 13);
    Thumb->OnPress = [this](int32_t, int32_t) { BeginThumbDrag(); };
    Thumb->OnRelease = [this](int32_t, int32_t) { EndThumbDrag(); };
    UpButton = new Tqo_Button(this);
    UpButton->Picture = MenuPictureIndex("cwugon22");
    UpButton->SetBounds(140, 0, 15, 15);
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton = new Tqo_Button(this);
    DownButton->Picture = MenuPictureIndex("cwugon23");
    DownButton->SetBounds(140, 185, 15, 15);
    DownButton->OnClick = [this] { ScrollDown(); };
    Track = new TB_Image(this);
    Track->Picture = MenuPictureIndex("cwugon21");
    Track->SetBounds(140, 0, 15, 200);
}

void TB_SelectForm::ClearLines() {
    Lines.clear();
    TopLine = 0;
    SelectedText.clear();
    ItemIndex = -1;
}

ByteString TB_SelectForm::GetLine(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Lines.size()) return {};
    return Lines[static_cast<std::size_t>(index)];
}

int32_t TB_SelectForm::IndexOf(const ByteString& text) const {
    for (std::size_t i = 0; i < Lines.size(); ++i)
        if (Lines[i] == text) return static_cast<int32_t>(i);
    return -1;
}

// Accepts only a line on the page now showing: with TopLine 3 and nine lines a page, 3 to 11. A
// negative index fails the first test, so the later cast to an unsigned type can't wrap.
void TB_SelectForm::SelectIndex(int32_t i) {
    if (i < TopLine || int64_t{i} > int64_t{TopLine} + PageLines - 1) return;
    if (static_cast<std::size_t>(i) >= Lines.size()) return;  // only a line can be chosen
    ItemIndex = i;
    SelectedText = Lines[static_cast<std::size_t>(i)];
    if (OnChange) OnChange();
}

void TB_SelectForm::SetListHeight(int32_t h) {
    // The 30 stands for the two 15-pixel arrow buttons. With ThumbMin 15 and a height of 106 the
    // limit is 91, and the 13-pixel thumb ends at 104, just above the lower button.
    ThumbMax = CheckedSub(CheckedAdd(h, ThumbMin), 30);
    DownButton->SetBounds(140, h, 15, 15);
    Track->SetBounds(140, 0, 15, h);
}

void TB_SelectForm::ScrollUp() {
    if (TopLine > 0) {
        --TopLine;
        SyncThumb();
    }
}

void TB_SelectForm::ScrollDown() {
    // Adding the page to TopLine, rather than subtracting it from the size, keeps a list shorter
    // than a page from wrapping round. Twelve lines with nine a page stop at TopLine 3.
    if (static_cast<std::size_t>(TopLine) + PageLines < Lines.size()) {
        ++TopLine;
        SyncThumb();
    }
}

void TB_SelectForm::ScrollFromThumb() {
    const int64_t n = static_cast<int64_t>(Lines.size());
    // Equal limits would divide by zero below. Otherwise the thumb's share of its travel becomes
    // the same share of the scrollable lines: halfway down, 29 lines with nine a page give TopLine
    // 10.
    if (n < PageLines || ThumbMax == ThumbMin) return;
    const double f = static_cast<double>(int64_t{Thumb->Top} - ThumbMin) / static_cast<double>(int64_t{ThumbMax} - ThumbMin);
    const int32_t top = RoundEven(f * static_cast<double>(n - PageLines));
    TopLine = static_cast<uint16_t>(std::clamp<int64_t>(top, 0, std::min<int64_t>(n - PageLines, 0xFFFF)));
}

void TB_SelectForm::SyncThumb() {
    const int64_t n = static_cast<int64_t>(Lines.size());
    if (n < PageLines || TopLine > n - PageLines) return;
    // A list of exactly one page has no travel: the thumb stays at its top.
    if (n == PageLines) {
        Thumb->Top = ThumbMin;
        return;
    }
    // The reverse of ScrollFromThumb: TopLine 5 of 20 scrollable lines over a travel of 160 pixels
    // puts the thumb 40 below ThumbMin.
    const int32_t offset = RoundEven(static_cast<double>(TopLine) * (int64_t{ThumbMax} - ThumbMin) / static_cast<double>(n - PageLines));
    Thumb->Top = std::min<int32_t>(ThumbMax, CheckedAdd(ThumbMin, offset));
}

void TB_SelectForm::BeginThumbDrag() {
    Dragging = true;
    const int64_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY : 0;
    // Remembers where on the thumb it was grabbed, so its top doesn't jump to the pointer. With
    // the list at 100, the thumb at 50 and the mouse at 155 this is 5; moving the mouse to 175
    // then puts the thumb at 70.
    GrabOffset = Narrow<int32_t>(my - Top - Thumb->Top);
}

void TB_SelectForm::Paint() {
    // A shortened list still needs its bottom border, so the lower end of the picture is drawn
    // over the upper part, starting 20 pixels down. At height 120, picture rows 99 to 199 land at
    // 20 to 120, ending exactly at the window's edge.
    if (Height < 199) {
        DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width, Height}, true);
        DrawMenuPictureRect(Picture, Left, CheckedAdd(Top, 20), platform::Rect{0, 219 - Height, Width, 199}, true);
    } else {
        DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width, Height}, true);
    }
    // Without a handler the position lies far outside, so no row shows as hovered.
    const int64_t mx = MenuHandler() != nullptr ? MenuHandler()->MouseX : INT32_MIN;
    const int64_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY : INT32_MIN;
    for (int32_t k = 0; k < PageLines && static_cast<std::size_t>(k) < LineRects.size(); ++k) {
        const std::size_t line = std::size_t{TopLine} + static_cast<std::size_t>(k);
        if (line >= Lines.size()) break;
        const platform::Rect& r = LineRects[static_cast<std::size_t>(k)];
        const int64_t left = int64_t{Left} + r.Left, top = int64_t{Top} + r.Top;
        const bool hovered = mx >= left && mx < int64_t{Left} + r.Right && my >= top && my < int64_t{Top} + r.Bottom;
        DrawSizedText(0, Narrow<int32_t>(left), Narrow<int32_t>(top), 0, TextColor, hovered ? HoverBackColor : RowBackColor,
                      r.Right - r.Left, r.Bottom - r.Top, Lines[line], true);
    }
    // The drag is followed here, on each paint, from the handler's mouse position; no move event
    // is involved.
    if (Dragging && MenuHandler() != nullptr) {
        const int64_t t = int64_t{MenuHandler()->MouseY} - GrabOffset - Top;
        // A small list height can put ThumbMax below ThumbMin, and std::clamp is undefined for
        // reversed limits.
        Thumb->Top = Narrow<int32_t>(std::clamp<int64_t>(t, ThumbMin, std::max(ThumbMin, ThumbMax)));
        ScrollFromThumb();
    }
}

void TB_SelectForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// Ignores x and y and tests the handler's mouse position, as Paint does, so the row picked is the
// one highlighted. Text and index are both set before OnChange, because its handlers read them
// from the list.
void TB_SelectForm::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (MenuHandler() == nullptr) return;
    const int64_t mx = MenuHandler()->MouseX, my = MenuHandler()->MouseY;
    for (int32_t k = 0; k < PageLines && static_cast<std::size_t>(k) < LineRects.size(); ++k) {
        const std::size_t line = std::size_t{TopLine} + static_cast<std::size_t>(k);
        if (line >= Lines.size()) break;
        const platform::Rect& r = LineRects[static_cast<std::size_t>(k)];
        if (mx >= int64_t{Left} + r.Left && mx < int64_t{Left} + r.Right && my >= int64_t{Top} + r.Top &&
            my < int64_t{Top} + r.Bottom) {
            SelectedText = Lines[line];
            ItemIndex = static_cast<int32_t>(line);
            if (OnChange) OnChange();
            return;
        }
    }
}

// ---- TB_ComboBox --------------------------------------------------------------------------------

TB_ComboBox::TB_ComboBox(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    // The button and the editor are children of the parent, not of this element, so MoveBy and
    // SetShown have to pass each change on to them.
    DropButton = new Tqo_Button(parent);
    Editor = new Tqo_Editor(parent);
    Editor->SetBounds(5, 0, 150, 32);
    Editor->FontColor = 0xFFE0;
    Editor->SetMaxLength(16);
    Editor->CaretPicture = MenuPictureIndex("crt007");
    Editor->Picture = MenuPictureIndex("yes003");
    DropButton->SetBounds(136, 6, 17, 20);
    DropButton->Picture = MenuPictureIndex("ivt005");
    DropButton->OnClick = [this] { DropDown(); };
    List = new TB_SelectForm();
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(List);
    List->SetLeft(0);
    List->SetTop(32);
    List->OnChange = [this] { PickFromList(); };
}

TB_ComboBox::~TB_ComboBox() {
    if (List == nullptr) return;
    // The callback captures this combo box, while a list given to FreeLater can outlive it, so it
    // is cut first.
    List->OnChange = nullptr;
    if (List->Visible) List->SetVisible(false);
    if (MenuHandler() != nullptr) {
        if (MenuHandler()->Popup == List) MenuHandler()->SetPopup(nullptr);
        MenuHandler()->FreeLater(List);
    } else {
        delete List;
    }
    List = nullptr;
}

void TB_ComboBox::MoveBy(int32_t dx, int32_t dy) {
    DropButton->SetLeft(CheckedAdd(DropButton->Left, dx));
    DropButton->SetTop(CheckedAdd(DropButton->Top, dy));
    Editor->SetLeft(CheckedAdd(Editor->Left, dx));
    Editor->SetTop(CheckedAdd(Editor->Top, dy));
    // The list is a window: it follows in screen terms, from the parent's client origin
    // where the editor and the button are drawn.
    const TPoint o = ParentOrigin();
    List->SetLeft(CheckedAdd(CheckedAdd(List->Left, dx), o.X));
    List->SetTop(CheckedAdd(CheckedAdd(List->Top, dy), o.Y));
}

void TB_ComboBox::SetShown(bool flag) {
    Shown = flag;
    // The qualified call runs the base version of SetVisible and bypasses any override in the
    // control's own class.
    DropButton->Tqo_GrBasic::SetVisible(flag);
    Editor->Tqo_GrBasic::SetVisible(flag);
    if (!flag && List->Visible && MenuHandler() != nullptr) MenuHandler()->HideLater(List);
}

void TB_ComboBox::DropDown() {
    // RouteSelectFormClick leaves the popup open when a button is clicked, so a second press finds
    // the list visible and hides it here.
    if (List->Visible) {
        if (MenuHandler() != nullptr) MenuHandler()->HideLater(List);
    } else {
        List->Popup(Left, Top);
    }
}

void TB_ComboBox::PickFromList() { Editor->SetText(List->SelectedText); }

// ---- TB_ChooseForm ------------------------------------------------------------------------------

TB_ChooseForm::TB_ChooseForm() {
    SetBounds(300, 170, 254, 240);
    Picture = MenuPictureIndex("ash002");
    Combo = new TB_ComboBox(this);
    TitleLabel = new Tqo_Label(this);
    // ShowChoice sets the width itself, from the title's length.
    TitleLabel->SetAutoSize(false);
    OKButton = new Tqo_Button(this);
    CancelButton = new Tqo_Button(this);
    NameEditor = new Tqo_Editor(this);
    NameLabel = new Tqo_Label(this);
    NoteLabel = new Tqo_Label(this);
    Combo->MoveBy(50, 70);
    // The 21 one-character default entries: the capital letters A to U.
    for (std::size_t i = 0; i < 21; ++i) Combo->AddItem(ByteString(LetterKeys[i]));
    TitleLabel->SetBackColor(0);
    TitleLabel->SetFontColor(31);
    OKButton->SetBounds(50, 149, 48, 20);
    OKButton->Picture = MenuPictureIndex("yes001");
    OKButton->OnClick = [this] { OKClick(); };
    CancelButton->SetBounds(150, 149, 48, 20);
    CancelButton->Picture = MenuPictureIndex("yes002");
    CancelButton->OnClick = [this] { CancelClick(); };
    NameEditor->FontColor = 0xFFE0;
    NameEditor->SetMaxLength(16);
    NameEditor->CaretPicture = MenuPictureIndex("crt007");
    NameEditor->Picture = MenuPictureIndex("yes003");
    NoteLabel->SetBackColor(31);
    NoteLabel->SetFontColor(0xF800);
    NameLabel->SetBackColor(0);
    NameLabel->SetFontColor(31);
    BindGlobal(ChooseForm());
}

void TB_ChooseForm::CreateShared() {
    if (ChooseForm() != nullptr) return;
    ChooseForm() = new TB_ChooseForm();
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(ChooseForm());
}

void TB_ChooseForm::Close() {
    // Freed at the end of the tick: OK and Cancel close the window from inside their own
    // click, which goes on running on the button after this returns.
    CloseAndFreeLater(ChooseForm());
}

void TB_ChooseForm::ShowChoice(const ByteString& title, ResultEvent onResult) {
    Combo->ClearItems();
    OnResult = std::move(onResult);
    TitleLabel->SetCaption(title.empty() ? ByteString() : "《" + title + "》");
    // Eight pixels a byte fit both half-width and double-byte characters, and 32 more hold the two
    // title brackets. A title of 8 bytes gets 96 pixels and, in a window 254 wide, starts at x 79.
    const int32_t w = CheckedAdd(CheckedMul(Narrow<int32_t>(title.size()), 8), 32);
    TitleLabel->SetBounds((Width - w) / 2, 25, w, 20);
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    NameEditor->Tqo_GrBasic::SetVisible(false);
    NoteLabel->SetVisible(false);
    NameLabel->SetVisible(false);
    Combo->SetShown(true);
}

void TB_ChooseForm::SetupRecordChoice(int32_t mode, ChangeEvent onChange) {
    constexpr int32_t d = 30;
    OnChange = std::move(onChange);
    TB_SelectForm& list = *Combo->List;
    // Replaces the combo box's own PickFromList callback, which is why ListChanged has to set the
    // editor text itself.
    list.OnChange = [this] { ListChanged(); };
    for (std::string_view name : ShipHoldNames) Combo->AddItem(ByteString(name));
    TitleLabel->SetTop(5);
    NameLabel->SetCaption("纪录名称");
    NameLabel->SetVisible(true);
    if (mode == 1 || mode == 2) {
        Combo->MoveBy(0, mode == 1 ? d - 40 : d + 20);
        // MoveBy has shifted the list as well, so its final screen position is set only
        // afterwards.
        list.SetLeft(CheckedAdd(Left, 50));
        list.SetTop(CheckedAdd(Top, mode == 1 ? 30 + d : 90 + d));
        list.SetHeight(120);
        list.SetListHeight(106);
        // The thumb can't be dragged in this layout, but still follows the arrow buttons through
        // SyncThumb.
        list.Thumb->OnPress = nullptr;
        list.Thumb->OnRelease = nullptr;
        if (mode == 1) {
            NameLabel->SetBounds(95, 103, 256, 24);
            NameEditor->SetBounds(55, 125, 150, 32);
            NameEditor->Tqo_GrBasic::SetVisible(true);
        } else {
            NameLabel->SetBounds(95, 63, 256, 24);
            NoteLabel->SetBounds(57, 90, 150, 32);
            NoteLabel->SetVisible(true);
        }
        // Runs ListChanged, and through it onChange, before this method returns, so the caller's
        // handler must be ready for use by then.
        list.SelectIndex(0);
    }
    OKButton->SetBounds(50, 149 + d, 48, 20);
    CancelButton->SetBounds(150, 149 + d, 48, 20);
    TitleLabel->SetTop(CheckedAdd(TitleLabel->Top, d));
}

void TB_ChooseForm::ListChanged() {
    const TB_SelectForm& list = *Combo->List;
    if (list.ItemIndex == -1) return;
    ByteString line = list.GetLine(list.ItemIndex);
    // GetLine returned a copy, so the list keeps its unconverted line; the handler below gets the
    // index, which the conversion doesn't affect.
    if (IsSimplifiedChinese(false)) line = ConvertBig5ToGb(line);
    Combo->SetText(line);
    if (OnChange) OnChange(list.ItemIndex);
}

void TB_ChooseForm::Finish(bool ok) {
    // Taken from the text in the combo box rather than the list's ItemIndex, and set whether or
    // not ok is true.
    ChosenIndex = Combo->IndexOf(Combo->GetText());
    // The result is reported once: the handler is taken before it runs.
    ResultEvent result = std::move(OnResult);
    OnResult = nullptr;
    if (result) result(ok, ChosenIndex);
    // Closing comes last, so the result handler runs while the window and its ChosenIndex still
    // exist.
    Close();
}

void TB_ChooseForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

// ---- routing ------------------------------------------------------------------------------------

void RouteSelectFormClick(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    if (MenuHandler() == nullptr) return;
    Tqo_MenuHandler& h = *MenuHandler();
    Tqo_GrBasic* const hovered = h.HoveredElement();
    auto close = [&h] {
        if (h.Popup != nullptr) {
            h.Popup->SetVisible(false);
            h.CancelShow(h.Popup);
        }
        h.Popup = nullptr;
    };
    // The row has to be picked before the list is hidden. Every mouse button closes the list, but
    // only button 0 picks.
    if (dynamic_cast<TB_SelectForm*>(hovered) != nullptr) {
        if (button == 0) hovered->MouseDown(shift, x, y);
        close();
        return;
    }
    // The popup stays open here, so that the arrows and the thumb can be used repeatedly.
    if (dynamic_cast<Tqo_Button*>(hovered) != nullptr || dynamic_cast<TB_Image*>(hovered) != nullptr) {
        if (button != 0) return;
        // A picture control (the list's thumb) gets the release too, so that a drag it
        // starts also ends.
        if (dynamic_cast<TB_Image*>(hovered) != nullptr) {
            h.SetFocus(hovered);
            h.ButtonState |= 1 | 2;
        }
        hovered->MouseDown(shift, x, y);
        return;
    }
    // Reached for any other element, and for none at all, since dynamic_cast of a null pointer
    // gives null: a click elsewhere dismisses the list.
    close();
}

}  // namespace qc
