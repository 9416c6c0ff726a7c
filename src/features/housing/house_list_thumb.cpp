#include "features/housing/house_list_thumb.h"

#include <algorithm>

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
    if (count <= rows || bottom <= top) return first;
    return std::clamp((count - rows) * (thumbTop - top) / (bottom - top), 0, count - rows);
}

int32_t HouseListThumbTop(int32_t first, int32_t top, int32_t bottom, int32_t count, int32_t rows) {
    if (count <= rows) return top;
    return std::clamp(top + (bottom - top) * first / (count - rows), top, bottom);
}

}  // namespace qc
