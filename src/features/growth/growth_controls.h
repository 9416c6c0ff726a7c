// The picture button that the growth windows place on themselves: visible at once, with
// its picture and click procedure.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/qo_button.h"
#include "ui/qo_element.h"

namespace qc {

inline Tqo_Button* GrowthButton(Tqo_GrBasic* owner, const char* picture, int32_t x, int32_t y, int32_t w, int32_t h,
                                std::function<void()> onClick) {
    auto* b = new Tqo_Button(owner);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    b->OnClick = std::move(onClick);
    return b;
}

}  // namespace qc
