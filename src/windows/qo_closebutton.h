// Tqo_CloseButton: the close button that most windows carry. The press reports the click
// at once; 250 ms later the pressed look ends and the window is queued for hiding,
// unless it is one of the windows that close themselves.
#pragma once

#include "ui/qo_button.h"

namespace qc {

class Tqo_CloseButton : public Tqo_Button {
public:
    explicit Tqo_CloseButton(Tqo_GrBasic* parent);
    void Paint() override;
};

}  // namespace qc
