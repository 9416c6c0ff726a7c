/*
 * Keeps the war screen's link slot in a shared instance, with base operations that do nothing or
 * answer false.
 */
#include "core/war_screen_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreWarScreenLinkInstances {
    LinksSlot<WarScreenLinks> Screen;
};

LinksSlot<WarScreenLinks>& WarScreen() { return Instance<CoreWarScreenLinkInstances>().Screen; }

void WarScreenLinks::ShowWarScreen() {}
void WarScreenLinks::LeaveWarScreen() {}
void WarScreenLinks::ToggleHud() {}
bool WarScreenLinks::TakeTalkerName(const ByteString&) {
    return false;
}
bool WarScreenLinks::TakeTalkerId(int32_t) {
    return false;
}
bool WarScreenLinks::TakeChannel(int32_t) {
    return false;
}
// The output line is left untouched, so the caller's text stands when this answers false.
bool WarScreenLinks::WarChatLine(int32_t, int32_t, const ByteString&, ByteString&) {
    return false;
}

}  // namespace qc
