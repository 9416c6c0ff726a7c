// The control bar as the per-role settings reach it: the command hot slots of the loaded
// page, the chat selector (the channel button) and the four layout bytes; and the event
// places the server's event messages leave with the bar, which the map's NPCs read.
#pragma once

#include "core/services/control_bar_service.h"

namespace qc {

class ControlBarLink final : public ControlBarService {
public:
    void SetCommandSlot(int slot, int16_t command) override;
    void SetChatSelector(uint8_t selector, const ByteString& caption) override;
    std::optional<uint8_t> ChatSelector() override;
    std::optional<std::array<uint8_t, 4>> Layout() override;
    void ApplyLayout(const std::array<uint8_t, 4>& saved) override;
    NpcEventValues NpcEvent() override;
    bool CtrlHeld() override;
    bool RevealFlag(int32_t index) override;
    void ClearRevealFlags() override;
};

// The bar's event places: the values of the 24 spots of the sea headquarters (1..24,
// [0] unused) and the map of the travelling NPC's current place (0 = none). They last the
// whole run.
struct ControlBarEventPlaces {
    std::array<int32_t, 25> SpotValues{};
    int32_t TravellerMap = 0;
};
ControlBarEventPlaces& EventPlacesOfControlBar();

}  // namespace qc
