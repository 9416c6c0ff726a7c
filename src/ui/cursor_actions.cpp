#include "ui/cursor_actions.h"

#include <string>

#include "base/errors.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct UiCursorActionsInstances {
    CursorActions CursorActionTable;
};

CursorActions& CursorActionTable() { return Instance<UiCursorActionsInstances>().CursorActionTable; }

bool CursorAction::Pick(Tqo_Cursor&) { return false; }
void CursorAction::PickCancel(Tqo_Cursor&) {}
void CursorAction::Finish(Tqo_Cursor&) {}

void CursorActions::Register(int32_t cursor, CursorAction& action) {
    auto [at, added] = actions_.emplace(cursor, &action);
    if (!added && at->second != &action) throw GameError("cursor action registered twice: " + std::to_string(cursor));
}

CursorAction* CursorActions::Find(int32_t cursor) const {
    const auto at = actions_.find(cursor);
    return at == actions_.end() ? nullptr : at->second;
}

// A number nobody registered has nothing of its own to do on a click, a cancel or the end
// of its timed action: the cursor's common steps are all there is.
bool CursorActions::Pick(Tqo_Cursor& cursor, int32_t number) const {
    if (CursorAction* a = Find(number)) return a->Pick(cursor);
    return false;
}

void CursorActions::PickCancel(Tqo_Cursor& cursor, int32_t number) const {
    if (CursorAction* a = Find(number)) a->PickCancel(cursor);
}

void CursorActions::Finish(Tqo_Cursor& cursor, int32_t number) const {
    if (CursorAction* a = Find(number)) a->Finish(cursor);
}

}  // namespace qc
