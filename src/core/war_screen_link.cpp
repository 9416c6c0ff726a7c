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

}  // namespace qc
