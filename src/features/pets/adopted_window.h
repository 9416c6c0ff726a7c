// The windows of this subsystem that live from their first use to the end of the run: made
// when their single instance is empty, owned by the client context (which clears the
// instance when it frees them) and registered with the menu handler.
#pragma once

#include "core/client_context.h"
#include "ui/menu_handler.h"

namespace qc {

template <class T>
T& AdoptedWindow(T*& slot) {
    if (slot == nullptr) {
        Context().Adopt(slot, new T());
        slot->BindGlobal(slot);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    }
    return *slot;
}

}  // namespace qc
