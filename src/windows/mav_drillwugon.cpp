#include "windows/mav_drillwugon.h"

#include "ui/menu_handler.h"
#include "ui/qo_button.h"

namespace qc {

TMav_DrillWugon* Mav_DrillWugon = nullptr;
TMav_StudyWugon* Mav_StudyWugon = nullptr;

TMav_DrillWugon::TMav_DrillWugon() {
    for (Tqo_Button*& b : Buttons) b = new Tqo_Button(this);
}

void TMav_DrillWugon::ShowArtList(int32_t page) { ShownArtList = page; }

void TMav_DrillWugon::RestoreTarget(int32_t savedTarget, bool refill) {
    TargetArt = savedTarget;
    RefillRequested = refill;
}

void TMav_DrillWugon::Close() {
    Done = true;
    Closed = true;
    if (MenuHandler != nullptr) MenuHandler->HideLater(this);
}

}  // namespace qc
