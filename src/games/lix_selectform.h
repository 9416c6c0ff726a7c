// TLix_SelectForm: the small selection window of the item mall, as far as the
// user-interface core needs it: constructed without a parent, neither shown nor
// registered by its construction. The window itself joins it with its subsystem.
#pragma once

#include "ui/qo_form.h"

namespace qc {

class TLix_SelectForm : public Tqo_Form {
public:
    TLix_SelectForm() = default;
};

// Created by the user-interface core (null before).
extern TLix_SelectForm* Lix_SelectForm;

}  // namespace qc
