// The user-interface core's single instances, each put back as it was when the scope ends:
// a test that builds the core (CreateUiCore) holds one, so that the next test starts
// without the windows this one made.
#pragma once

#include <array>

#include "base/globals.h"
#include "features/pets/zv_textinputform.h"
#include "games/lix_selectform.h"
#include "root/services_root.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/mav_form.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"

namespace qc::test {

struct UiCoreScope {
    ScopedGlobal<Tqo_Cursor*> cursor{GameCursor(), nullptr};
    ScopedGlobal<Tqo_MenuHandler*> handler{MenuHandler(), nullptr};
    ScopedGlobal<Tqo_TextInputForm*> prompt{TextInputForm(), nullptr};
    ScopedGlobal<Tqo_OKCancelForm*> question{OKCancelForm(), nullptr};
    ScopedGlobal<TMav_Form*> list{Mav_Form(), nullptr};
    ScopedGlobal<TMav_OKCancelForm*> countdown{Mav_OKCancelForm(), nullptr};
    ScopedGlobal<Tzv_TextInputForm*> name{Zv_TextInputForm(), nullptr};
    ScopedGlobal<TLix_SelectForm*> select{Lix_SelectForm(), nullptr};
    ScopedGlobal<std::array<Tqo_TextInputForm*, 3>> gm{GmPrompts(), {}};
};

}  // namespace qc::test
