/*
 * Creates buttons whose picture name, which callers can first choose by locale, is resolved once
 * to an index.
 */
#include "ui/picture_button.h"

#include <utility>

#include "text/locale_flag.h"
#include "ui/qo_button.h"

namespace qc {

Tqo_Button* NewPictureButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                             Notification click) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->OnClick = std::move(click);
    b->Visible = true;
    return b;
}

const char* LocalePicture(const char* simplified, const char* plain) {
    // Hands back one of the caller's own pointers, uncopied, so that string must outlive the
    // result.
    return IsSimplifiedChinese(false) ? simplified : plain;
}

}  // namespace qc
