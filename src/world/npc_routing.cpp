#include "world/npc_routing.h"

#include "core/client_context.h"
#include "world/npcs.h"
#include "world/qo_role.h"

namespace qc {

bool PressNpc(Tqo_Element* hovered) {
    Tqo_NPCManager* table = NpcManager();
    Tqo_NPC* npc = table ? table->AsHeldNpc(hovered) : nullptr;
    if (!npc || !npc->Shown) return false;
    // A busy scene takes the click and does nothing with it.
    if (Context().Scene().IsBusy()) return true;
    if (OwnRole() && OwnRole()->StatusSlots[9] > 70) {
        Context().MessageLog().AddNote("昏迷中......", 0);
        return true;
    }
    npc->DoSelect();
    return true;
}

}  // namespace qc
