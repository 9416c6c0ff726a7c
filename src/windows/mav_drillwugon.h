// The martial-art practice window, as far as the window framework and the handlers use it
// so far: its done flag, its four buttons, the art list it shows, the target it restores
// and its close; and the globals of the practice and learning windows.
// The practice window's own pages, drawing and messages join it later.
#pragma once

#include <array>
#include <cstdint>

#include "ui/qo_form.h"
#include "windows/mav_studywugon.h"

namespace qc {

class TMav_DrillWugon : public Tqo_Form {
public:
    TMav_DrillWugon();

    // Shows the art list of the given page.
    void ShowArtList(int32_t page);
    // Restores the saved target art; `refill` also refills the practice list.
    void RestoreTarget(int32_t savedTarget, bool refill);
    // Ends the practice and closes the window (queued for hiding at the end of the tick).
    void Close();

    bool Done = false;
    std::array<Tqo_Button*, 4> Buttons{};
    int32_t ShownArtList = -1;
    int32_t TargetArt = 0;
    bool RefillRequested = false;
    bool Closed = false;
    // The automatic practice and its pause (a lost connection resumes a running practice).
    bool AutoPractice = false;
    bool Paused = false;
};

// The practice window while it exists (created by the code-182 handler when a practice
// is resumed); null otherwise.
TMav_DrillWugon*& Mav_DrillWugon();
// The learning window while it exists; the learn builder sends nothing without it.
TMav_StudyWugon*& Mav_StudyWugon();

}  // namespace qc
