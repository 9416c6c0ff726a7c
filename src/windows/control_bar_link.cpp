#include "windows/control_bar_link.h"

#include <algorithm>

#include "base/single_state.h"
#include "core/client_context.h"
#include "net/qo_msgsender.h"
#include "windows/qo_controlform.h"
#include "windows/windows_module.h"

namespace qc {

void ControlBarLink::SetCommandSlot(int slot, int16_t command) {
    // Without a bar the ids stay in the settings; the bar shows them when it is made.
    if (ControlForm() == nullptr || slot < 0 || slot >= static_cast<int>(ControlForm()->CommandSlots.size())) return;
    ControlForm()->CommandSlots[static_cast<std::size_t>(slot)]->SetCommand(command);
}

void ControlBarLink::SetChatSelector(uint8_t selector, const ByteString& caption) {
    if (ControlForm() == nullptr) return;
    ControlForm()->ChannelButton->ShowChannel(selector);
    ControlForm()->ChannelButton->SetCaption(caption);
}

std::optional<uint8_t> ControlBarLink::ChatSelector() {
    if (ControlForm() == nullptr) return std::nullopt;
    return static_cast<uint8_t>(ControlForm()->ChannelButton->Channel);
}

std::optional<std::array<uint8_t, 4>> ControlBarLink::Layout() {
    Tqo_ControlForm* bar = ControlForm();
    if (bar == nullptr) return std::nullopt;
    uint8_t sysBar = 0;
    if (WindowsModule* windows = Context().FindModule<WindowsModule>()) sysBar = windows->SysBar().SlideOut().value_or(0);
    return std::array<uint8_t, 4>{bar->PanelCompact, bar->RowsHidden, sysBar, bar->LogMode};
}

void ControlBarLink::ApplyLayout(const std::array<uint8_t, 4>& saved) {
    Tqo_ControlForm* bar = ControlForm();
    if (bar == nullptr) return;
    // Each toggle flips the value, so the opposite of the saved one comes back as saved.
    bar->PanelCompact = saved[0] != 0 ? 0 : 1;
    bar->ToggleGaugePanel();
    bar->RowsHidden = saved[1] != 0 ? 0 : 1;
    bar->ToggleShortcutRows();
    // A saved 0 comes back shown, a saved 1 or 2 as 1; any other value leaves the state
    // as it is before the one step.
    if (saved[3] == 0) bar->LogMode = 2;
    else if (saved[3] <= 2) bar->LogMode = 0;
    bar->CycleSecondLog();
}

struct WindowsControlBarEventPlaceInstances {
    ControlBarEventPlaces Places;
    ControlBarStallTimers StallTimers;
};

ControlBarEventPlaces& EventPlacesOfControlBar() { return Instance<WindowsControlBarEventPlaceInstances>().Places; }
ControlBarStallTimers& StallTimersOfControlBar() { return Instance<WindowsControlBarEventPlaceInstances>().StallTimers; }

int32_t StallTermTimer::LeftAt(uint32_t now) const {
    if (Frozen()) return Seconds;
    return static_cast<int32_t>(int64_t{Seconds} - (now - Start) / 1000);
}

// The bar keeps the timed event's running flag and kind; its region, display mode, stage
// number and slot switches are not kept by the bar yet: they stay off.
ControlBarService::NpcEventValues ControlBarLink::NpcEvent() {
    NpcEventValues v;
    v.placeCounter = EventPlacesOfControlBar().SpotValues;
    v.eventMap = EventPlacesOfControlBar().TravellerMap;
    if (const Tqo_ControlForm* bar = ControlForm()) {
        v.running = bar->Counters.EventRunning != 0;
        v.kind = bar->Counters.EventKind;
    }
    return v;
}

void ControlBarLink::PrepareMessage(const ByteString& message) {
    if (ControlForm() != nullptr) ControlForm()->PreparedMessage = message;
}

void ControlBarLink::SendPreparedMessage() {
    const Tqo_ControlForm* bar = ControlForm();
    if (bar == nullptr || bar->PreparedMessage.empty() || MsgSender() == nullptr) return;
    MsgSender()->Queue(bar->PreparedMessage);
}

bool ControlBarLink::CtrlHeld() { return ControlForm() != nullptr && ControlForm()->CtrlHeld != 0; }

uint32_t ControlBarLink::MapTimerStart() { return EventPlacesOfControlBar().MapTimerStart; }
void ControlBarLink::SetMapTimerStart(uint32_t tick) { EventPlacesOfControlBar().MapTimerStart = tick; }

// The reveal flags are the team contest's first mark set (code 169/173).
bool ControlBarLink::RevealFlag(int32_t index) {
    if (ControlForm() == nullptr || index < 1 || index > 22) return false;
    return ControlForm()->Counters.KingMarksA[static_cast<size_t>(index)] != 0;
}

void ControlBarLink::ClearRevealFlags() {
    if (ControlForm() == nullptr) return;
    auto& marks = ControlForm()->Counters.KingMarksA;
    std::fill(marks.begin() + 1, marks.begin() + 23, uint8_t{0});
}

}  // namespace qc
