// What the scene's map events (and the battle start) ask of the player economy's NPC shop
// and its stall windows.
// The economy installs its own form; until it does, each call logs once that it is
// missing and answers as if no shop could open.
#pragma once

#include <cstdint>

#include "base/not_built.h"

namespace qc {

class NpcShopLink {
public:
    virtual ~NpcShopLink() = default;
    // A map-event effect of kind 10 opens the NPC shop of `serviceNumber`. False when
    // nothing was opened (the effect then finishes at once); true leaves the effect
    // waiting until the shop window closes.
    virtual bool OpenNpcShop(int32_t serviceNumber) {
        (void)serviceNumber;
        LogNotBuilt("scene", "NPC shop OpenNpcShop");
        return false;
    }
    // A battle starts: the open shop goes without a message to the server.
    virtual void CloseShopForBattle() { LogNotBuilt("scene", "NPC shop CloseShopForBattle"); }
    // Entering the stall map or ending the own activities: the b stall's own-stall, price
    // list, price input and buy windows close (the k windows stay).
    virtual void CloseStallWindowsB() { LogNotBuilt("economy", "stall windows"); }
};

// The installed NPC shop (a logging null form until one is installed).
NpcShopLink& SceneNpcShop();
void SetSceneNpcShop(NpcShopLink* link);

}  // namespace qc
