/*
 * Ends the pressed look while painting and, at that moment, queues the parent window for hiding
 * unless its type is one of two exceptions; the button's frame is drawn in either case.
 */
#include "windows/qo_closebutton.h"

#include "ui/menu_handler.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_form.h"

namespace qc {

Tqo_CloseButton::Tqo_CloseButton(Tqo_GrBasic* parent) : Tqo_Button(parent) { SetCursor(9); }

void Tqo_CloseButton::Paint() {
    if (EndPressedLook() && Parent != nullptr && MenuHandler() != nullptr) {
        // The shared list pop-up and the learn-martial-arts window close themselves.
        const bool closesItself =
            dynamic_cast<TMav_Form*>(Parent) != nullptr || dynamic_cast<TMav_StudyWugon*>(Parent) != nullptr;
        if (!closesItself) MenuHandler()->HideLater(Parent);
    }
    DrawFrame(true);
}

}  // namespace qc
