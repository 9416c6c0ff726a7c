// Tzv_TextInputForm: the name prompt with a drop-down of friends, as far as the
// user-interface core needs it: constructed without a parent, neither shown nor
// registered by its construction. The prompt itself joins it with its subsystem.
#pragma once

#include "ui/qo_form.h"

namespace qc {

class Tzv_TextInputForm : public Tqo_Form {
public:
    Tzv_TextInputForm() = default;
};

// Created by the user-interface core (null before).
Tzv_TextInputForm*& Zv_TextInputForm();

}  // namespace qc
