/*
 * Builds the frame shared by the furniture store windows and draws a view of kShownRows rows of
 * Rows, starting at FirstRow. A derived window fills Rows with StoreRow and then calls
 * ClampFirstRow, so that a list that got shorter is still shown from a valid row.
 */
#include "features/housing/store_list_form.h"

#include <algorithm>
#include <string>

#include "ui/picture_button.h"
#include "windows/qo_closebutton.h"

namespace qc {
namespace {

ByteString PaddedStoreField(ByteString text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

TFurnitureStoreForm::TFurnitureStoreForm() {
    SetBounds(67, 68, 580, 330);
    Picture = MenuPictureIndex("alf001");
    NewPictureButton(this, 516, 85, 17, 20, "Scr001", [this] {
        if (FirstRow > 0) --FirstRow;
    });
    NewPictureButton(this, 516, 305, 17, 20, "Scr002", [this] {
        // Stops once the last row is at the bottom: with 7 rows FirstRow ends at 2, since 2 + 5 is
        // no longer less than 7.
        if (FirstRow + kShownRows < static_cast<int32_t>(Rows.size())) ++FirstRow;
    });
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(559, 25, 17, 17);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { Close(); };
    close->Visible = true;
    Visible = true;
}

void TFurnitureStoreForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    for (int32_t k = 0; k < kShownRows; ++k) {
        const int32_t row = FirstRow + k;
        if (row < 0 || static_cast<size_t>(row) >= Rows.size()) break;
        DrawSizedText(0, Left + 120, Top + 100 + kRowHeight * k, 0, 0xFFFF, 0, 350, kRowHeight,
                      Rows[static_cast<size_t>(row)], true);
    }
}

void TFurnitureStoreForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

ByteString TFurnitureStoreForm::StoreRow(const ByteString& name, int32_t quantity, int32_t used) {
    return PaddedStoreField(name, 20) + PaddedStoreField(std::to_string(quantity), 14) +
           PaddedStoreField(std::to_string(quantity - used), 14);
}

void TFurnitureStoreForm::ClampFirstRow() {
    // The inner max keeps the upper bound at 0 for lists shorter than the view; std::clamp needs
    // its low bound not above its high one.
    FirstRow = std::clamp(FirstRow, 0, std::max(0, static_cast<int32_t>(Rows.size()) - kShownRows));
}

}  // namespace qc
