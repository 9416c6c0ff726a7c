// The two question dialogs of the user-interface core, as far as its creation needs them:
// the OK/cancel question (Tqo_OKCancelForm) and the OK/cancel question with a countdown
// (TMav_OKCancelForm). Both are windows without a parent, neither shown nor registered
// by their construction; their questions, buttons and answers join them later.
#pragma once

#include "ui/qo_form.h"

namespace qc {

class Tqo_OKCancelForm : public Tqo_Form {
public:
    Tqo_OKCancelForm() = default;
};

class TMav_OKCancelForm : public Tqo_Form {
public:
    TMav_OKCancelForm() = default;
};

// Created by the user-interface core (null before).
extern Tqo_OKCancelForm* OKCancelForm;
extern TMav_OKCancelForm* Mav_OKCancelForm;

}  // namespace qc
