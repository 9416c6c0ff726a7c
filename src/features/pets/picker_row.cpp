/*
 * Builds the controls shared by the look pickers from positions and callbacks that the caller
 * supplies. The row structure receives the pointers and the track limits, so the picker can later
 * move or read the thumb.
 */
#include "features/pets/picker_row.h"

#include <utility>

#include "ui/qo_element.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "ui/qo_scroll.h"

namespace qc {

void BuildPickerRow(Tqo_Form* owner, PickerRowControls& row, int32_t previousX, int32_t nextX, int32_t thumbLeft,
                    int32_t y, int32_t nextHeight, PickerRowActions actions) {
    row.ThumbLeft = thumbLeft;
    // The right limit is derived from the left one: thumbLeft 200 gives a track from 200 to 251.
    row.ThumbRight = thumbLeft + 51;
    row.Previous = new Tqo_Button(owner);
    // One pixel down and 18 high centres the arrow on the thumb, which is 20 high and starts at y.
    row.Previous->SetBounds(previousX, y + 1, 20, 18);
    row.Previous->Picture = MenuPictureIndex("new007");
    row.Previous->OnClick = std::move(actions.Previous);
    row.Next = new Tqo_Button(owner);
    row.Next->SetBounds(nextX, y + 1, 20, nextHeight);
    row.Next->Picture = MenuPictureIndex("new008");
    row.Next->OnClick = std::move(actions.Next);
    row.Thumb = new Tqo_ScrollButton(owner);
    row.Thumb->SetBounds(thumbLeft, y, 24, 20);
    row.Thumb->Picture = MenuPictureIndex("new009");
    row.Thumb->SetMinPos(row.ThumbLeft);
    row.Thumb->SetMaxPos(row.ThumbRight);
    row.Thumb->OnMove = std::move(actions.ThumbMoved);
    row.Thumb->OnRelease = std::move(actions.ThumbReleased);
}

void BuildPickerOkCancel(Tqo_Form* owner, std::function<void()> ok, std::function<void()> cancel) {
    auto* okButton = new Tqo_Button(owner);
    // Both positions are fixed, so the owner needs room at these coordinates.
    okButton->SetBounds(100, 376, 56, 30);
    okButton->Picture = MenuPictureIndex("Saf001");
    okButton->OnClick = std::move(ok);
    auto* cancelButton = new Tqo_Button(owner);
    cancelButton->SetBounds(251, 376, 56, 30);
    cancelButton->Picture = MenuPictureIndex("Saf002");
    cancelButton->OnClick = std::move(cancel);
}

}  // namespace qc
