// The player economy's server messages and the link through which the scene's map
// events open (and the battle start closes) the NPC shop.
#pragma once

#include "scene/scene_shop_link.h"

namespace qc {

class MessageRegistry;

// NPC shop 9, 10, 27, 52; safe trade 31-35, 172/51, 188/93; stalls 189/21-33, 189/41-60.
void RegisterEconomyHandlers(MessageRegistry& m);

class EconomyShopLink final : public NpcShopLink {
public:
    bool OpenNpcShop(int32_t serviceNumber) override;
    void OpenShopForScroll(int32_t serviceNumber) override;
    void CloseStallWindowsB() override;
    void CloseShopForBattle() override;
    void OpenRewardBag() override;
    void OpenAuctionHouse() override;
    void CloseAuctionForMapChange() override;
    void AuctionSearchList(const ByteString& records) override;
    void RewardBagMessage(uint8_t sub, const ByteString& rest) override;
};

// The link the composition root installs.
EconomyShopLink& EconomyNpcShop();

}  // namespace qc
