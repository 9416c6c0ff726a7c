#include "battle/battle_handlers.h"

#include "battle/art_settings_handlers.h"
#include "battle/battle_start_handlers.h"
#include "battle/link/contest_battle_messages.h"
#include "battle/link/battle_receiver.h"
#include "battle/war/war_module.h"
#include "net/msg_registry.h"

namespace qc {

void RegisterBattleHandlers(MessageRegistry& m) {
    // One receiver serves all 44 battle codes; each code's entry hands it its own code.
    RegisterFightPacketHandlers(m);
    RegisterWarMode(m);
    RegisterBattleStartHandlers(m);
    RegisterArtSettingsHandlers(m);
    RegisterContestBattleHandlers(m);
}

}  // namespace qc
