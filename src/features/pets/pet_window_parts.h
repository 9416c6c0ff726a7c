// What the pet windows build and draw alike: their picture buttons and close buttons, the
// animated pet sprite (eight frames, one per period of the game tick) and the creation of
// a window's single instance.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/client_context.h"
#include "ui/menu_handler.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_CloseButton;
class Tqo_ScrollBar;
class Tqo_TabButton;
class Tzv_PetItemImage;
class PetCellOwner;

// A visible, enabled picture button of `parent`.
Tqo_Button* AddPetButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                         Notification click);
// The "cls002" close button of `parent` (16 x 16), which hides the window.
Tqo_CloseButton* AddPetCloseButton(Tqo_GrBasic* parent, int32_t x, int32_t y);

// The four bag tabs "tab001"-"tab004" (the "s" pictures for the simplified display) at
// x = 16 + 50n, y 187; a press passes the tab's number 1-4 to `select`.
std::array<Tqo_TabButton*, 4> AddBagTabs(Tqo_GrBasic* parent, std::function<void(int32_t)> select);
// A visible scroll bar with the item windows' steps and geometry fitted to its size, and
// the pictures of its pressed up arrow, pressed down arrow and thumb.
Tqo_ScrollBar* AddPetScrollBar(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* up,
                               const char* down, const char* thumb);
// An item cell of `kind` on grid side `side` at (x, y); a drop of it calls `dropped`.
Tzv_PetItemImage* AddPetCell(Tqo_GrBasic* parent, PetCellOwner& owner, uint8_t kind, int32_t column, int32_t row,
                             int32_t x, int32_t y, int32_t side, std::function<void(const Tzv_PetItemImage&)> dropped);

// Advances the frame (0-7) when more than `period` ms have passed since the last change.
void StepPetFrame(uint8_t& frame, uint32_t& lastFrameTime, uint32_t period);
// Draws pet sprite `sprite` at screen point (x, y) in the preview mode (direction, frame).
void DrawPetPreview(Tqo_Element* owner, int32_t x, int32_t y, int32_t sprite, uint8_t direction, uint8_t frame);

// The window held in `slot`, created, adopted by the context and registered when missing.
template <typename T>
T& EnsurePetWindow(T*& slot) {
    if (slot == nullptr) {
        Context().Adopt(slot, new T());
        slot->BindGlobal(slot);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    }
    return *slot;
}

}  // namespace qc
