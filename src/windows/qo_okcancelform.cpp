#include "windows/qo_okcancelform.h"

namespace qc {

Tqo_OKCancelForm* OKCancelForm = nullptr;
TMav_OKCancelForm* Mav_OKCancelForm = nullptr;

}  // namespace qc
