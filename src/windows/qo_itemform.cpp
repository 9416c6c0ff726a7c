#include "windows/qo_itemform.h"

namespace qc {

Tqo_ItemForm* ItemForm = nullptr;
Tqo_ItemInfoForm* ItemInfoForm = nullptr;

}  // namespace qc
