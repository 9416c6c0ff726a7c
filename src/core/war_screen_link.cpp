#include "core/war_screen_link.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {

struct CoreWarScreenLinkInstances {
    LinksSlot<WarScreenLinks> Screen;
};

LinksSlot<WarScreenLinks>& WarScreen() { return Instance<CoreWarScreenLinkInstances>().Screen; }

void WarScreenLinks::ShowWarScreen() { LogNotBuilt("war mode", "war-mode screen"); }
void WarScreenLinks::LeaveWarScreen() { LogNotBuilt("war mode", "leave the war-mode screen"); }
void WarScreenLinks::ToggleHud() { LogNotBuilt("war window", "ToggleHud"); }
bool WarScreenLinks::TakeTalkerName(const ByteString&) {
    LogNotBuilt("war mode", "the war screen's chat partner by name");
    return false;
}
bool WarScreenLinks::TakeTalkerId(int32_t) {
    LogNotBuilt("war mode", "the war screen's chat partner by id");
    return false;
}
bool WarScreenLinks::TakeChannel(int32_t) {
    LogNotBuilt("war mode", "the war screen's chat channel");
    return false;
}

}  // namespace qc
