/*
 * Keeps ScrollPos, the first row in view, and the scroll thumb in step: the buttons change the row
 * and then place the thumb, while a drag reads the row back from the thumb's place.
 */
#include "windows/mav_scrollform.h"

#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"

namespace qc {

TMav_ScrollForm::TMav_ScrollForm() {
    SetBorderWidth(8);
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->Picture = MenuPictureIndex("cls002");
    // Virtual at click time, so the subclass's own close runs.
    CloseButton->OnClick = [this] { CloseForm(); };
    UpButton = new Tqo_Button(this);
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton = new Tqo_Button(this);
    DownButton->OnClick = [this] { ScrollDown(); };
    Thumb = new Tqo_ScrollButton(this);
    Thumb->Orientation = 1;
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { PlaceThumb(); };
    LoadFrameSetB();
}

void TMav_ScrollForm::ScrollUp() {
    if (ScrollPos < 1) return;
    --ScrollPos;
    PlaceThumb();
}

void TMav_ScrollForm::ScrollDown() {
    // With 30 rows and a page of 10 the last first row is 20; a list shorter than its page has a
    // negative limit and stays put.
    if (ScrollPos >= RowCount - PageRows) return;
    ++ScrollPos;
    PlaceThumb();
}

void TMav_ScrollForm::ThumbMoved() {
    if (PageRows >= RowCount) return;
    const int64_t travel = int64_t{Thumb->MaxPos} - Thumb->MinPos;
    // A thumb without travel has no place to read a row from.
    if (travel <= 0) return;
    // Inverse of PlaceThumb: 30 rows, a page of 10 and a track from 50 to 150 turn a thumb at 100
    // into row 20 * 50 / 100 = 10.
    ScrollPos = static_cast<int32_t>((int64_t{RowCount} - PageRows) * (int64_t{Thumb->Top} - Thumb->MinPos) / travel);
}

void TMav_ScrollForm::PlaceThumb() {
    if (PageRows >= RowCount) {
        Thumb->Top = Thumb->MinPos;
        return;
    }
    const int64_t travel = int64_t{Thumb->MaxPos} - Thumb->MinPos;
    Thumb->Top = static_cast<int32_t>(Thumb->MinPos + travel * ScrollPos / (int64_t{RowCount} - PageRows));
}

}  // namespace qc
