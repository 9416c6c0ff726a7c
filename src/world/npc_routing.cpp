#include "world/npc_routing.h"

#include "core/client_context.h"
#include "net/qo_comm.h"
#include "ui/menu_handler.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

void CrossServerNpcLinks::ClickCrossServerNpc(uint16_t) {
}

LinksSlot<CrossServerNpcLinks>& CrossServerNpcSlot() {
    static LinksSlot<CrossServerNpcLinks> slot;
    return slot;
}

bool IsCrossServerNpcMap(int32_t mapId) {
    if (Commute() == nullptr || Commute()->CrossServerLink == 0) return false;
    return mapId == 15044 || mapId == 15049;
}

bool PressNpc(Tqo_Element* hovered) {
    Tqo_NPCManager* table = NpcManager();
    Tqo_NPC* npc = table ? table->AsHeldNpc(hovered) : nullptr;
    if (!npc || !npc->Shown) return false;
    // A busy scene, or map events holding the input, takes the click and does nothing
    // with it.
    if (Context().Scene().IsBusy() || Context().Scene().EventsHoldInput()) return true;
    if (OwnRole() && OwnRole()->StatusSlots[9] > 70) {
        Context().MessageLog().AddNote("昏迷中......", 0);
        return true;
    }
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (own != nullptr && IsCrossServerNpcMap(own->MapId)) {
        CrossServerNpcSlot().Get().ClickCrossServerNpc(npc->NpcId);
        return true;
    }
    // A modal window keeps the NPC from answering; the press is taken all the same.
    if (MenuHandler() != nullptr && MenuHandler()->ModalFlag) return true;
    npc->DoSelect();
    return true;
}

}  // namespace qc
