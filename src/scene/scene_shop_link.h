// What the scene's map events, the battle start, the command panel and the other
// features' messages ask of the player economy: its NPC shop, stall windows, reward bag
// and auction house.
// The economy installs its own form; until it does, each call logs once that it is
// missing and answers as if no shop could open.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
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
    // The economy's own form also closes the bank windows, the reward bag and the auction.
    virtual void CloseShopForBattle() { LogNotBuilt("scene", "NPC shop CloseShopForBattle"); }
    // Entering the stall map or ending the own activities: the b stall's own-stall, price
    // list, price input and buy windows close (the k windows stay).
    virtual void CloseStallWindowsB() { LogNotBuilt("economy", "stall windows"); }
    // The command panel's auction command: the auction house opens.
    virtual void OpenAuctionHouse() { LogNotBuilt("economy", "auction handle (TVy_SellsHandle)"); }
    // A map entry or the end of the own activities: the auction window closes while an
    // own batch may still run.
    virtual void CloseAuctionForMapChange() { LogNotBuilt("economy", "TVy_SellsMainForm"); }
    // 181/32, the ranking of the own batches: `records` after the sub-code.
    virtual void AuctionSearchList(const ByteString& records) {
        (void)records;
        LogNotBuilt("economy", "auction window search lists (TVy_SellsMainForm)");
    }
    // The command panel's system bag: the reward bag's window.
    virtual void OpenRewardBag() { LogNotBuilt("economy", "system bag (TVy_BackHandle)"); }
    // The item-effect message's reward-bag group: `sub` 1 the claims, 3 a claim's result,
    // `rest` the payload after the sub-code.
    virtual void RewardBagMessage(uint8_t sub, const ByteString& rest) {
        (void)sub, (void)rest;
        LogNotBuilt("economy", "TVy_BackHandle (the reward bag)");
    }
};

// The installed NPC shop (a logging null form until one is installed).
NpcShopLink& SceneNpcShop();
void SetSceneNpcShop(NpcShopLink* link);

}  // namespace qc
