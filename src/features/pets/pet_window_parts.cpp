#include "features/pets/pet_window_parts.h"

#include "base/game_tick.h"
#include "engine/sprite/mainrole.h"
#include "ui/qo_button.h"
#include "windows/qo_closebutton.h"

namespace qc {

Tqo_Button* AddPetButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                         Notification click) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->OnClick = std::move(click);
    b->Visible = true;
    b->Enabled = true;
    return b;
}

Tqo_CloseButton* AddPetCloseButton(Tqo_GrBasic* parent, int32_t x, int32_t y) {
    auto* close = new Tqo_CloseButton(parent);
    close->SetBounds(x, y, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->Enabled = true;
    return close;
}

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
