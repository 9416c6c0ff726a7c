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
    uint32_t MapTimerStart() override;
    void SetMapTimerStart(uint32_t tick) override;
    void PrepareMessage(const ByteString& message) override;
    void SendPreparedMessage() override;
    bool RevealFlag(int32_t index) override;
    void ClearRevealFlags() override;
};

// The bar's event places: the values of the 24 spots of the sea headquarters (1..24,
// [0] unused) and the map of the travelling NPC's current place (0 = none); and the map
// timer's start. They last the whole run.
struct ControlBarEventPlaces {
    std::array<int32_t, 25> SpotValues{};
    int32_t TravellerMap = 0;
    uint32_t MapTimerStart = 0;
};
ControlBarEventPlaces& EventPlacesOfControlBar();

// One of the own k-variant stall's two term timers that the bar keeps: the stored
// seconds, the tick at which they were stored and the state (1 frozen, 2 running). The
// first is the stall's term; the item tooltip of the stall item shows one of them.
struct StallTermTimer {
    int32_t Seconds = 0;
    uint32_t Start = 0;
    uint8_t State = 0;
    bool Frozen() const { return State == 1; }
    // The seconds left at `now`: the stored seconds while frozen, else less the whole
    // seconds since Start (negative once the term has run out).
    int32_t LeftAt(uint32_t now) const;
};
struct ControlBarStallTimers {
    StallTermTimer First;
    StallTermTimer Second;
};
// The timers last the whole run.
ControlBarStallTimers& StallTimersOfControlBar();

}  // namespace qc
