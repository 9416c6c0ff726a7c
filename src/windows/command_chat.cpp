/*
 * Turns command numbers 1000-1012 into chat channel changes and list windows. RegisterChatCommands
 * hands the range to RunChatCommand, whose plain channel commands go through SelectChannel: the
 * ship windows are asked first, and the visible control bar gets the channel when they decline.
 * Stepping reads the current channel from whichever control is shown and lets NextCycledChannel
 * pick the next one from the option flags.
 */
#include "windows/command_chat.h"

#include "core/client_context.h"
#include "core/game_set.h"
#include "scene/scene_npc_services.h"
#include "base/not_built.h"
#include "net/qo_comm.h"
#include "windows/command_gates.h"
#include "windows/mav_stoplisten.h"
#include "windows/qo_controlform.h"

namespace qc {

namespace {

// Where the channel cycle flags of channels 0..7 sit among the option bytes.
constexpr int kCycleFlagOption = 29;

bool CrossServerFlag() { return Commute() != nullptr && Commute()->CrossServerLink != 0; }

Tqo_ControlForm* ShownBar() { return ControlForm() != nullptr && ControlForm()->Visible ? ControlForm() : nullptr; }

// A true result from the ship probe means the channel is taken, so the bar stays untouched; with
// no visible bar either, the command has no effect.
void SelectChannel(ClientContext& context, int32_t channel) {
    if (ProbesOf(context).SelectShipChannel(channel, true)) return;
    if (Tqo_ControlForm* bar = ShownBar()) bar->SelectChannel(channel);
}

// Without a game set the flags stay zero, which makes NextCycledChannel return the current channel
// and the step do nothing.
std::array<uint8_t, 8> CycleFlags() {
    std::array<uint8_t, 8> flags{};
    if (GameSet() == nullptr) return flags;
    for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = GameSet()->Options[kCycleFlagOption + i];
    return flags;
}

void StepChannel(ClientContext& context) {
    if (CrossServerMode()) {
        // Cross-server mode ignores the option flags and turns through channels 0, 1 and 2: from
        // 2, (2 + 1) % 3 gives 0.
        if (ControlForm() != nullptr) ControlForm()->SetChannelButton((ControlForm()->ChannelButton->Channel + 1) % 3);
        return;
    }
    // The shown ship control window steps its own channel button before the bar.
    const CommandProbes& probes = ProbesOf(context);
    // A negative channel means no ship control answers, and the bar is stepped instead.
    if (const int32_t current = probes.ShipControlChannel(); current >= 0) {
        const int32_t next = NextCycledChannel(current, CycleFlags());
        if (next != current) probes.ShowShipControlChannel(next);
        return;
    }
    Tqo_ControlForm* bar = ShownBar();
    if (bar == nullptr) return;
    const int32_t current = bar->ChannelButton->Channel;
    const int32_t next = NextCycledChannel(current, CycleFlags());
    if (next != current) bar->SetChannelButton(next);
}

void RunChatCommand(ClientContext& context, int32_t id) {
    switch (id) {
    case 1001:
    case 1002:
        if (!CrossServerFlag()) SelectChannel(context, id - 1000);
        break;
    case 1005:
        if (CrossServerMode()) {
            if (ControlForm() != nullptr) ControlForm()->SelectChannel(2);
        } else {
            SelectChannel(context, 5);
        }
        break;
    case 1007:
        OpenPlayerList(1);
        break;
    case 1008:
        OpenPlayerList(2);
        break;
    case 1009:
        context.Windows().BuildClassListPopup(255, 101, {});
        break;
    case 1010:
        StepChannel(context);
        break;
    case 1011:
        NpcWindows().Open("transport", "TMav_ChannelHotKey", NpcWindowCall{"ShowSettings", {}, {}, {}});
        break;
    case 1012:
        if (context.OwnCharacter().OwnId() >= 1100) break;
        if (ProbesOf(context).SelectShipChannel(8, false)) break;
        if (Tqo_ControlForm* bar = ShownBar()) bar->SelectChannel(8);
        break;
    default:  // 1000, 1003, 1004, 1006
        SelectChannel(context, id - 1000);
        break;
    }
}

}  // namespace

int32_t NextCycledChannel(int32_t current, const std::array<uint8_t, 8>& cycleFlags) {
    if (current < 0 || current > 7) return current;
    // Seven steps visit the other channels once. From 6 with just flag 1 set, the loop tries 7 and
    // 0, then returns 1.
    for (int32_t step = 1; step < 8; ++step) {
        const int32_t c = (current + step) % 8;
        if (cycleFlags[static_cast<std::size_t>(c)] != 0) return c;
    }
    return current;
}

void RegisterChatCommands(CommandFamilies& families) { families.Register(1000, 1012, RunChatCommand); }

}  // namespace qc
