#include "kungfu/kungfu_module.h"

#include "kungfu/kungfu_cursor_actions.h"
#include "kungfu/study_handlers.h"
#include "ui/cursor_actions.h"

namespace qc {

void KungfuModule::RegisterMessages(MessageRegistry& messages) {
    RegisterStudyHandlers(messages);
}

void KungfuModule::Install(ClientContext&) {
    RegisterKungfuCursorActions(CursorActionTable());
}

}  // namespace qc
