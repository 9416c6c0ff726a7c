#include "battle/battle_handlers.h"

#include "battle/art_settings_handlers.h"
#include "battle/battle_start_handlers.h"
#include "net/msg_registry.h"

namespace qc {

void RegisterBattleHandlers(MessageRegistry& m) {
    // One receiver serves all 44 battle codes; once it is built, each code's entry hands
    // it its own code with the reader.
    m.RegisterPending(198, "HandleFightPacket");
    for (int code = 210; code <= 251; ++code) m.RegisterPending(static_cast<uint8_t>(code), "HandleFightPacket");
    m.RegisterPending(253, "HandleFightPacket");
    m.RegisterPending(252, "HandleWarModePacket");
    RegisterBattleStartHandlers(m);
    RegisterArtSettingsHandlers(m);
}

}  // namespace qc
