#include "app/app_module.h"

#include "core/card_topup.h"
#include "app/own_value_handlers.h"
#include "app/player_inspection.h"
#include "app/qo_darkcodeform.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"
#include "app/stage_handlers.h"
#include "core/client_context.h"
#include "core/core_module.h"
#include "engine/picture/ijl_jpg.h"
#include "engine/util/locale_flag.h"

namespace qc {

namespace {

// A JPEG entry whose data fail to decode is told as the other data notices are: the
// picture stays empty and play goes on (ShowConvertedMessage keeps it in the warning log
// rather than a modal box that would stop drawing until clicked).
class JpegErrorNotice final : public JpegErrorLinks {
public:
    void ShowError(const ByteString& text) override { ShowConvertedMessage(text); }
};

}  // namespace

void AppModule::RegisterMessages(MessageRegistry& messages) {
    RegisterStageHandlers(messages);
    RegisterOwnValueHandlers(messages);
    RegisterCardTopUpHandlers(messages);
    RegisterPlayerInspectionHandlers(messages);
}

void AppModule::Install(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    windows.Add<Tqo_LoginForm>("Tqo_LoginForm");
    windows.Add<Tqo_DarkCodeForm>("Tqo_DarkCodeForm");
    windows.Add<Tqo_NewRoleForm>("Tqo_NewRoleForm");
    // Holds no state, so one serves every context.
    static JpegErrorNotice jpegErrors;
    JpegErrorSlot().Set(&jpegErrors);
}

}  // namespace qc
