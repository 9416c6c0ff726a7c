// A visible button showing one menu picture and running one action: what most windows
// place for their OK, close and page buttons.
#pragma once

#include <cstdint>

#include "ui/qo_element.h"

namespace qc {

class Tqo_Button;

Tqo_Button* NewPictureButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                             Notification click);

// The picture of the simplified-Chinese build, or of the others.
const char* LocalePicture(const char* simplified, const char* plain);

}  // namespace qc
