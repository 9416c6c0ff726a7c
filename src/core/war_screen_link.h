// How the map change and the game keys reach the war screen, which the battle's war mode
// builds: shown on entering a war map, freed with the war roster on entering another, and
// its panels toggled by Escape during a war battle. Until the war mode installs its form,
// each operation logs once that it is missing.
#pragma once

#include "base/links.h"

namespace qc {

class WarScreenLinks {
public:
    virtual ~WarScreenLinks() = default;
    // Entering a war map: the war screen is made on first use and shown.
    virtual void ShowWarScreen();
    // Entering any other map: the war roster is cleared and the war screen, when there is
    // one, is unregistered and freed.
    virtual void LeaveWarScreen();
    // Escape during a war battle: the war screen's panels hide or show.
    virtual void ToggleHud();
};

LinksSlot<WarScreenLinks>& WarScreen();

}  // namespace qc
