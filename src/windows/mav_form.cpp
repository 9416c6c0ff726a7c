#include "windows/mav_form.h"

#include "base/diag.h"
#include "ui/menu_handler.h"

namespace qc {

TMav_Form* Mav_Form = nullptr;

TMav_Form::TMav_Form() {
    NotePopup = new Tqo_PopForm();
    if (MenuHandler != nullptr)
        MenuHandler->AddForm(NotePopup);
    else
        LogError("list pop-up created before the menu handler");
}

TMav_Form::~TMav_Form() {
    if (MenuHandler != nullptr) MenuHandler->RemoveForm(NotePopup);
    delete NotePopup;
}

}  // namespace qc
