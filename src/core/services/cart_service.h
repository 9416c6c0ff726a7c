// The carts and boats of the current map as the scene and the map camera reach them: the
// per-frame motion, the clearing on a map change, and the visible carts for the frame's
// draw list. The transport subsystem installs the real service.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tqo_PlainPic;

class CartService {
public:
    virtual ~CartService() = default;
    // The manager is made with the world and freed with it.
    virtual void CreateManager() {}
    virtual void FreeManager() {}
    // Moves every cart one frame.
    virtual void RunCarts() {}
    // Frees every cart (entering another map).
    virtual void ClearCarts() {}
    struct VisibleCart {
        int32_t id = 0, x = 0, y = 0;
    };
    // The carts around the camera whose foot point joins the frame's draw list.
    virtual void CollectVisibleCarts(int32_t cameraX, int32_t cameraY, std::vector<VisibleCart>& out) {
        (void)cameraX, (void)cameraY, (void)out;
    }
    // Draws the cart with that id relative to the camera.
    virtual void DrawCart(int32_t id, int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
        (void)id, (void)cameraX, (void)cameraY, (void)target;
    }
    // The scheduled-cart ride view (the own character rides a scheduled cart and the
    // cart's inside is shown).
    virtual bool RideViewActive() {
        return false;
    }
    // The cart the own character rides (its id) and the passengers of its seats 1-20 (0 for
    // an empty seat); false while it rides none the manager holds.
    virtual bool RiddenCartSeats(int32_t& cartId, std::array<int32_t, 20>& seats) {
        (void)cartId, (void)seats;
        return false;
    }
    // The ride view's scenery switch: while it is on, the ride scene's map elements are
    // drawn.
    virtual bool RideSceneryShown() { return false; }
    // While the own character rides a cart, the recipients of its nearby chat: a count
    // byte and the ids of the other passengers in the scene; nothing while it rides none.
    virtual std::optional<ByteString> FellowPassengers() {
        return std::nullopt;
    }
};

class NullCartService final : public CartService {
public:
    void ClearCarts() override {}
};

}  // namespace qc
