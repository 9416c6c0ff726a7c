#include "ui/ui_core.h"

#include <type_traits>

#include "features/pets/zv_textinputform.h"
#include "games/lix_selectform.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/mav_form.h"
#include "windows/qo_messageform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"

namespace qc {

std::array<Tqo_TextInputForm*, 3> GmPrompts{};

namespace {

bool created = false;

// Registers a window of the core with the menu handler. Objects of the core that are not
// window elements yet (dialogs still kept as plain records) have nothing to register.
template <typename T>
void Register(T* object) {
    if constexpr (std::is_base_of_v<Tqo_GrBasic, T>) {
        if (MenuHandler != nullptr) MenuHandler->AddForm(object);
    } else {
        (void)object;
    }
}

template <typename T>
void Free(T*& global) {
    T* p = global;
    global = nullptr;
    delete p;
}

}  // namespace

bool UiCoreCreated() { return created; }

bool CreateUiCore(const std::filesystem::path& gameFolder) {
    if (created) return false;
    created = true;
    GameCursor = new Tqo_Cursor(gameFolder);
    MessageForm = new Tqo_MessageForm();
    MenuHandler = new Tqo_MenuHandler();
    Register(MessageForm);
    TextInputForm = new Tqo_TextInputForm();
    Register(TextInputForm);
    OKCancelForm = new Tqo_OKCancelForm();
    Register(OKCancelForm);
    // The list pop-up creates and registers its own note pop-up while it is constructed.
    Mav_Form = new TMav_Form();
    Register(Mav_Form);
    Mav_OKCancelForm = new TMav_OKCancelForm();
    Register(Mav_OKCancelForm);
    Zv_TextInputForm = new Tzv_TextInputForm();
    Register(Zv_TextInputForm);
    Lix_SelectForm = new TLix_SelectForm();
    Register(Lix_SelectForm);
    return true;
}

Tqo_TextInputForm* GmPrompt(int index) {
    if (index < 0 || index > 2) return nullptr;
    if (GmPrompts[0] == nullptr) {
        GmPrompts[0] = new Tqo_TextInputForm();
        Register(GmPrompts[0]);
        GmPrompts[1] = new Tqo_TextInputForm();
        GmPrompts[2] = new Tqo_TextInputForm();
        Register(GmPrompts[1]);
        Register(GmPrompts[2]);
    }
    return GmPrompts[static_cast<size_t>(index)];
}

void FreeUiCore() {
    // Windows unregister themselves from the menu handler when they are freed, so they go
    // before it; the cursor goes last.
    Free(Lix_SelectForm);
    Free(Zv_TextInputForm);
    Free(Mav_OKCancelForm);
    Free(Mav_Form);
    Free(OKCancelForm);
    for (auto it = GmPrompts.rbegin(); it != GmPrompts.rend(); ++it) Free(*it);
    Free(TextInputForm);
    Free(MessageForm);
    Free(MenuHandler);
    Free(GameCursor);
    created = false;
}

}  // namespace qc
