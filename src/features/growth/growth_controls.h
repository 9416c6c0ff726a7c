// The picture button that the growth windows place on themselves: visible at once, with
// its picture and click procedure.
#pragma once

#include <cstdint>
#include <utility>

#include "ui/picture_button.h"
#include "ui/qo_button.h"
#include "ui/qo_element.h"

namespace qc {

// The growth windows name the picture before the place.
inline Tqo_Button* GrowthButton(Tqo_GrBasic* owner, const char* picture, int32_t x, int32_t y, int32_t w, int32_t h,
                                Notification onClick) {
    return NewPictureButton(owner, x, y, w, h, picture, std::move(onClick));
}

}  // namespace qc
