// What the key router hands to the character-growth windows: the side record written
// beside every screenshot (the picture is always written first, so a failing side record
// never loses the shot) and the game master's command window (F9, and the name typed in
// it that the game-master message carries). The growth module
// installs its links; the defaults do nothing.
#pragma once

#include <filesystem>

#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

class GrowthKeyLinks {
public:
    virtual ~GrowthKeyLinks() = default;
    // Writes the side record of the picture `picture`, taken at `shotTime`.
    virtual void WriteSideRecord(const std::filesystem::path& picture, const ByteString& shotTime);
    // F9 of a game master: creates the command window when there is none and shows it.
    virtual void OpenGmWindow();
    // The name typed in the command window, which every layout-A command carries after
    // its command byte while the window lives (empty when none or without the window).
    virtual ByteString GmTypedName() { return {}; }
    // Alt+T of a game master: the jump to the player the command window last jumped to is
    // sent again, when the window exists and has one.
    virtual void RepeatGmJump() {}
    // Alt+Z's replay of the two functions that send no command text: watching the battle
    // of `playerId` (17) and the display switches (19), as the command window does them.
    virtual void ReplayGmWatch(int32_t playerId) { (void)playerId; }
    virtual void ReplayGmDisplaySwitches() {}
};

LinksSlot<GrowthKeyLinks>& GrowthKeySlot();

}  // namespace qc
