/*
 * Scrolls lists of names with two arrows and a draggable thumb. First, the top shown row, is the
 * state the rest follows: the arrows change it and then place the thumb from it, while dragging
 * derives it from the thumb's Top, and releasing the thumb snaps it to that row's exact place.
 * AddScrollControls has to run before ShowNames or any scrolling, since PlaceThumb writes through
 * Thumb.
 */
#include "features/housing/house_list_thumb.h"

#include <algorithm>

#include "ui/menu_handler.h"
#include "ui/picture_button.h"
#include "ui/qo_scroll.h"

namespace qc {

Tqo_ScrollButton* MakeHouseListThumb(Tqo_GrBasic* parent, int32_t left, int32_t top, int32_t bottom,
                                     const char* picture, Notification moved, Notification released) {
    auto* thumb = new Tqo_ScrollButton(parent);
    thumb->SetBounds(left, top, 10, 10);
    thumb->Picture = MenuPictureIndex(picture);
    thumb->Orientation = 1;
    thumb->SetMinPos(top);
    thumb->SetMaxPos(bottom);
    thumb->OnMove = std::move(moved);
    thumb->OnRelease = std::move(released);
    thumb->Visible = true;
    return thumb;
}

int32_t HouseListFirstRow(int32_t first, int32_t thumbTop, int32_t top, int32_t bottom, int32_t count, int32_t rows) {
    // Keeps the divisor above zero and the clamp range valid.
    if (count <= rows || bottom <= top) return first;
    // 34 entries, 12 rows and a thumb at 189 between 78 and 300 give 22 * 111 / 222 = row 11.
    return std::clamp((count - rows) * (thumbTop - top) / (bottom - top), 0, count - rows);
}

int32_t HouseListThumbTop(int32_t first, int32_t top, int32_t bottom, int32_t count, int32_t rows) {
    if (count <= rows) return top;
    // The inverse: row 11 of that list gives 78 + 222 * 11 / 22 = 189.
    return std::clamp(top + (bottom - top) * first / (count - rows), top, bottom);
}

void HouseNameListForm::ShowNames() {
    EntryCount = static_cast<int32_t>(Names.size());
    // A list shorter than the last one may leave First past its end.
    First = std::clamp(First, 0, std::max(0, EntryCount - kRows));
    DrawnRows = EntryCount < First + kRows ? EntryCount - First : kRows;
    PlaceThumb();
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    SetFocused(true);
    MenuHandler()->SetModal(true, this);
}

void HouseNameListForm::ScrollUp() {
    if (First >= 1) --First;
    PlaceThumb();
}

void HouseNameListForm::ScrollDown() {
    if (First < EntryCount - kRows) ++First;
    PlaceThumb();
}

void HouseNameListForm::ThumbMoved() {
    First = HouseListFirstRow(First, Thumb->Top, kThumbTop, kThumbBottom, EntryCount, kRows);
}

void HouseNameListForm::PlaceThumb() {
    Thumb->Top = HouseListThumbTop(First, kThumbTop, kThumbBottom, EntryCount, kRows);
}

void HouseNameListForm::AddScrollControls() {
    NewPictureButton(this, 230, 60, 12, 12, "scr007", [this] { ScrollUp(); });
    NewPictureButton(this, 230, 318, 12, 12, "scr008", [this] { ScrollDown(); });
    Thumb = MakeHouseListThumb(this, 231, kThumbTop, kThumbBottom, "scr005", [this] { ThumbMoved(); },
                               [this] { PlaceThumb(); });
}

}  // namespace qc
