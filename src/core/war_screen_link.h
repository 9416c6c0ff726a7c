// How the map change and the game keys reach the war screen, which the battle's war mode
// builds: shown on entering a war map, freed with the war roster on entering another, and
// its panels toggled by Escape during a war battle. Until the war mode installs its form,
// each operation does nothing.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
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
    // Escape during a battle: the war screen leaves its learning panel, and in a war
    // battle its panels hide or show.
    virtual void ToggleHud();
    // While the control bar is hidden, the war screen's chat line takes the windows'
    // chat choices: the partner typed into the partner window, the speaker clicked in the
    // message log and the row of the channel pop-up. Each is taken (true) only while the
    // screen exists and is shown.
    virtual bool TakeTalkerName(const ByteString& name);
    virtual bool TakeTalkerId(int32_t playerId);
    virtual bool TakeChannel(int32_t channel);
    // A chat line spoken on a war map names its speaker as the war knows him: the line
    // (added as kind 6) when the war screen's members, the battle's combatants or the war
    // roster hold the sender; false leaves the line as its channel made it.
    virtual bool WarChatLine(int32_t map, int32_t sender, const ByteString& text, ByteString& line);
};

LinksSlot<WarScreenLinks>& WarScreen();

}  // namespace qc
