// The carts as the scene and the map camera reach them (the real CartService): it makes
// and frees the one cart manager with the world.
#pragma once

#include "core/services/cart_service.h"

namespace qc {

class TransportCartService final : public CartService {
public:
    ~TransportCartService() override;
    void CreateManager() override;
    void FreeManager() override;
    void RunCarts() override;
    void ClearCarts() override;
    void CollectVisibleCarts(int32_t cameraX, int32_t cameraY, std::vector<VisibleCart>& out) override;
    void DrawCart(int32_t id, int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) override;
    bool RideViewActive() override;
    bool RiddenCartSeats(int32_t& cartId, std::array<int32_t, 20>& seats) override;
    bool RideSceneryShown() override;
    std::optional<ByteString> FellowPassengers() override;
};

}  // namespace qc
