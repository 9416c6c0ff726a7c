#include "windows/mav_drillwugon.h"

#include "base/single_state.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsMavDrillwugonInstances {
    TMav_DrillWugon* Mav_DrillWugon = nullptr;
    TMav_StudyWugon* Mav_StudyWugon = nullptr;
};

TMav_DrillWugon*& Mav_DrillWugon() { return Instance<WindowsMavDrillwugonInstances>().Mav_DrillWugon; }
TMav_StudyWugon*& Mav_StudyWugon() { return Instance<WindowsMavDrillwugonInstances>().Mav_StudyWugon; }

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
    if (MenuHandler() != nullptr) MenuHandler()->HideLater(this);
}

}  // namespace qc
