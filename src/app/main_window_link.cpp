/*
 * Keeps the shared ping and window-link state; a close request sets its flag before calling any
 * installed handler.
 */
#include "app/main_window_link.h"

namespace qc {

TPing Ping;
TMainWindowLink MainWindowLink;

void TPing::Restart(uint32_t tick) {
    LastSendTime = tick;
    LastCheckTime = tick;
    Counter = 0;
}

void CloseMainWindow() {
    MainWindowLink.CloseRequested = 1;
    if (MainWindowLink.OnClose) MainWindowLink.OnClose();
}

}  // namespace qc
