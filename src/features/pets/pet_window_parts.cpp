/*
 * Builds the controls that the pet windows have in common and steps and draws their animated pet.
 * A builder creates its control under the given parent, sets place, pictures and handlers, and
 * returns the pointer so that the window can adjust it further. Nothing is remembered here: the
 * animation's frame and time live in the caller's variables, so two windows can animate
 * independently.
 */
#include "features/pets/pet_window_parts.h"

#include <algorithm>
#include <string>

#include "base/game_tick.h"
#include "engine/sprite/mainrole.h"
#include "features/pets/zv_petitemimage.h"
#include "text/locale_flag.h"
#include "ui/mav_scrollbar.h"
#include "ui/picture_button.h"
#include "ui/qo_button.h"
#include "windows/qo_closebutton.h"

namespace qc {

Tqo_Button* AddPetButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                         Notification click) {
    Tqo_Button* b = NewPictureButton(parent, x, y, w, h, picture, std::move(click));
    b->Enabled = true;
    return b;
}

// No click handler is set, so a press does what Tqo_CloseButton itself provides.
Tqo_CloseButton* AddPetCloseButton(Tqo_GrBasic* parent, int32_t x, int32_t y) {
    auto* close = new Tqo_CloseButton(parent);
    close->SetBounds(x, y, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->Enabled = true;
    return close;
}

std::array<Tqo_TabButton*, 4> AddBagTabs(Tqo_GrBasic* parent, std::function<void(int32_t)> select) {
    std::array<Tqo_TabButton*, 4> tabs{};
    const bool simplified = IsSimplifiedChinese(false);
    for (int32_t n = 1; n <= 4; ++n) {
        auto* tab = new Tqo_TabButton(parent);
        // Tab 1 starts at x 66 and tab 4 at 216. The tabs are 56 wide on a step of 50, so
        // neighbours overlap by 6 pixels.
        tab->SetBounds(16 + 50 * n, 187, 56, 20);
        tab->Picture = MenuPictureIndex(("tab00" + std::to_string(n) + (simplified ? "s" : "")).c_str());
        tab->Tag = n;
        tab->Visible = true;
        // Copies select and n, because both the parameter and the loop variable are gone when a
        // tab is pressed.
        tab->OnClick = [select, n] { select(n); };
        tabs[static_cast<size_t>(n - 1)] = tab;
    }
    return tabs;
}

Tqo_ScrollBar* AddPetScrollBar(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* up,
                               const char* down, const char* thumb) {
    auto* b = new Tqo_ScrollBar(parent);
    b->SetBounds(x, y, w, h);
    // The item windows' bar look: steps 1 and 4, arrows 18 x 20, track 10 x 110, thumb 24 x 20.
    b->UseItemBarLook();
    b->UpPressedPicture = MenuPictureIndex(up);
    b->DownPressedPicture = MenuPictureIndex(down);
    b->ThumbPicture = MenuPictureIndex(thumb);
    // Bars of another size keep that look fitted to their own bounds: the track fills the
    // height between the two 28-pixel arrow ends, arrows and thumb no wider than the bar.
    b->TrackLength = std::max(h - 56, b->ThumbLength + 1);
    b->ArrowWidth = std::min(b->ArrowWidth, std::max(w - 8, 1));
    b->ThumbWidth = std::min(b->ThumbWidth, w);
    b->Visible = true;
    return b;
}

// The cell's bounds are kSide square whatever `side` is; that value goes to GridSide alone.
Tzv_PetItemImage* AddPetCell(Tqo_GrBasic* parent, PetCellOwner& owner, uint8_t kind, int32_t column, int32_t row,
                             int32_t x, int32_t y, int32_t side, std::function<void(const Tzv_PetItemImage&)> dropped) {
    auto* image = new Tzv_PetItemImage(parent, owner, kind, column, row);
    image->SetBounds(x, y, Tzv_PetItemImage::kSide, Tzv_PetItemImage::kSide);
    image->GridSide = side;
    // The handler is stored in the cell it points to. `dropped` is called without a test, so it
    // must not be an empty function.
    image->OnDrop = [image, dropped](Tqo_GrBasic*, Tqo_Element*) { dropped(*image); };
    return image;
}

// The new start time is now, not the old time plus the period, so after a pause the animation
// moves one frame instead of racing to catch up.
void StepPetFrame(uint8_t& frame, uint32_t& lastFrameTime, uint32_t period) {
    const uint32_t now = TickNow();
    if (!TickPassed(now, lastFrameTime, period)) return;
    frame = frame >= 7 ? 0 : static_cast<uint8_t>(frame + 1);
    lastFrameTime = now;
}

void DrawPetPreview(Tqo_Element* owner, int32_t x, int32_t y, int32_t sprite, uint8_t direction, uint8_t frame) {
    if (MainRole() == nullptr || UiSurface() == nullptr) return;
    MainRole()->DrawNpcPreview(x, y, owner, sprite, 2, direction, frame, *UiSurface(), platform::Rect{}, 0);
}

}  // namespace qc
