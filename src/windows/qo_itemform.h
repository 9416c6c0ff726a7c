// The inventory window (Tqo_ItemForm) and the item tooltip window (Tqo_ItemInfoForm):
// created (hidden) on entering the game stage and freed on leaving it. This first share
// is their life cycle only.
#pragma once

namespace qc {

class Tqo_ItemForm {
public:
    bool Visible = false;
};

class Tqo_ItemInfoForm {
public:
    bool Visible = false;
};

extern Tqo_ItemForm* ItemForm;
extern Tqo_ItemInfoForm* ItemInfoForm;

}  // namespace qc
