// What the scene's map events, the battle start, the command panel and the other
// features' messages ask of the player economy: its NPC shop, stall windows, reward bag
// and auction house.
// The economy installs its own form; the base form answers as if no shop could open.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class NpcShopLink {
public:
    virtual ~NpcShopLink() = default;
    // A map-event effect of kind 10 opens the NPC shop of `serviceNumber`. False when
    // nothing was opened (the effect then finishes at once); true leaves the effect
    // waiting until the shop window closes.
    virtual bool OpenNpcShop(int32_t serviceNumber) {
        (void)serviceNumber;
        return false;
    }
    // The pet merchant's call scroll buys supplies: a new goods table becomes the current
    // shop and the shop of `serviceNumber` is asked for, for any character (the map
    // events' refusals do not apply to the scroll).
    virtual void OpenShopForScroll(int32_t serviceNumber) { (void)serviceNumber; }
    // A battle starts: the open shop goes without a message to the server.
    // The economy's own form also closes the bank windows, the reward bag and the auction.
    virtual void CloseShopForBattle() {}
    // Entering the stall map or ending the own activities: the b stall's own-stall, price
    // list, price input and buy windows close (the k windows stay).
    virtual void CloseStallWindowsB() {}
    // The command panel's auction command: the auction house opens.
    virtual void OpenAuctionHouse() {}
    // A map entry or the end of the own activities: the auction window closes while an
    // own batch may still run.
    virtual void CloseAuctionForMapChange() {}
    // 181/32, the ranking of the own batches: `records` after the sub-code.
    virtual void AuctionSearchList(const ByteString& records) {
        (void)records;
    }
    // The command panel's system bag: the reward bag's window.
    virtual void OpenRewardBag() {}
    // The item-effect message's reward-bag group: `sub` 1 the claims, 3 a claim's result,
    // `rest` the payload after the sub-code.
    virtual void RewardBagMessage(uint8_t sub, const ByteString& rest) {
        (void)sub, (void)rest;
    }
};

// The installed NPC shop (a logging null form until one is installed).
NpcShopLink& SceneNpcShop();
void SetSceneNpcShop(NpcShopLink* link);

}  // namespace qc
