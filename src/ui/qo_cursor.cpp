#include "ui/qo_cursor.h"

namespace qc {

Tqo_Cursor* GameCursor = nullptr;

bool CursorHoldsSomething() { return GameCursor != nullptr && GameCursor->Holding; }

}  // namespace qc
