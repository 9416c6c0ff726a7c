// The shared list pop-up, as far as the window framework and the cursor use it so far:
// its pending item and its own note pop-up, which it creates and registers with the menu
// handler while it is constructed (so the menu handler must exist first). The list pop-up
// itself is created without a parent and is neither shown nor registered.
#pragma once

#include <cstdint>

#include "ui/qo_form.h"

namespace qc {

class TMav_Form : public TMav_PopForm {
public:
    TMav_Form();
    ~TMav_Form() override;

    void ClearPendingItem() { PendingItem = 0; }

    int32_t PendingItem = 0;
    Tqo_PopForm* NotePopup = nullptr;  // owned; registered with the menu handler
};

extern TMav_Form* Mav_Form;

}  // namespace qc
