// The item mall's server messages and its service: the catalogue (93, sub-codes 9 and 2)
// and the featured goods (172, sub-code 52) reach the mall through the mall service, and
// the real service is the one the composition root installs.
#pragma once

#include <array>
#include <cstdint>

#include "core/services/mall_service.h"

namespace qc {

class MessageRegistry;

// Routes 93/9 and 172/52 to the mall service, each only where no other subsystem has
// claimed that code (the owners of codes 93 and 172 call the service themselves).
void RegisterMallHandlers(MessageRegistry& m);

class StoreMallService final : public MallService {
public:
    void InstallCatalogue(const ByteString& payload) override;
    void SetFeaturedGoods(const std::array<uint16_t, 3>& itemIds) override;
    void OpenMall() override;
    void OpenMallWindow() override;
    bool MallShown() override;
    bool RejectActivatedItem(uint16_t itemId, int16_t variant, uint8_t itemByte) override;
    void RemoveGushItem(uint16_t itemId, uint16_t value, uint8_t itemByte, uint16_t x, uint16_t y) override;
};

}  // namespace qc
