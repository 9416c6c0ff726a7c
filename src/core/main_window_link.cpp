#include "core/main_window_link.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct AppMainWindowLinkInstances {
    TPing Ping;
    TMainWindowLink MainWindowLink;
};

TPing& Ping() { return Instance<AppMainWindowLinkInstances>().Ping; }
TMainWindowLink& MainWindowLink() { return Instance<AppMainWindowLinkInstances>().MainWindowLink; }

bool TMainWindowLink::GiveFailureReason(const std::string& reason) {
    if (!FailureReason.empty()) return false;
    FailureReason = reason;
    return true;
}

void TPing::Restart(uint32_t tick) {
    LastSendTime = tick;
    LastCheckTime = tick;
    Counter = 0;
}

void CloseMainWindow() {
    MainWindowLink().CloseRequested = 1;
    if (MainWindowLink().OnClose) MainWindowLink().OnClose();
}

}  // namespace qc
