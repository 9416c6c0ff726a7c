/*
 * Passes the cart service's calls on to the one cart manager, which is reached through
 * CartManager() and is made and deleted here. While there is none, calls do nothing or answer
 * false or an empty result, so callers need no test of their own.
 */
#include "features/transport/transport_service.h"

#include "features/transport/mav_cartmanager.h"

namespace qc {

TransportCartService::~TransportCartService() { FreeManager(); }

void TransportCartService::CreateManager() {
    // Calling this again replaces the old manager; deleting null does nothing, so the first call
    // needs no test.
    delete CartManager();
    CartManager() = new TMav_CartManager();
}

void TransportCartService::FreeManager() {
    delete CartManager();
    // Clearing the pointer keeps the null tests below valid and makes a second free, such as the
    // destructor's, harmless.
    CartManager() = nullptr;
}

void TransportCartService::RunCarts() {
    if (CartManager()) CartManager()->RunCarts();
}

void TransportCartService::ClearCarts() {
    if (CartManager()) CartManager()->ClearCarts();
}

void TransportCartService::CollectVisibleCarts(int32_t cameraX, int32_t cameraY, std::vector<VisibleCart>& out) {
    if (CartManager()) CartManager()->CollectVisibleCarts(cameraX, cameraY, out);
}

void TransportCartService::DrawCart(int32_t id, int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    if (CartManager()) CartManager()->DrawCart(id, cameraX, cameraY, target);
}

bool TransportCartService::RideViewActive() {
    const TMav_CartManager* m = CartManager();
    // Slot 0 is a valid ridden cart; only a negative slot means none.
    return m != nullptr && m->InteriorView != 0 && m->RiddenSlot() >= 0;
}

bool TransportCartService::RiddenCartSeats(int32_t& cartId, std::array<int32_t, 20>& seats) {
    const TMav_CartManager* m = CartManager();
    const TMav_Cart* cart = m ? m->GetCart(m->RiddenSlot()) : nullptr;
    // On false both outputs are left as the caller had them.
    if (cart == nullptr) return false;
    cartId = cart->Id;
    // The cart's seats are read from index 1, so seat 1 goes to seats[0] and seat 20 to seats[19].
    for (size_t seat = 1; seat <= seats.size(); ++seat) seats[seat - 1] = cart->Seats[seat];
    return true;
}

bool TransportCartService::RideSceneryShown() { return CartManager() != nullptr && CartManager()->SceneryMoving != 0; }

std::optional<ByteString> TransportCartService::FellowPassengers() {
    const TMav_CartManager* m = CartManager();
    if (m == nullptr || m->RiddenSlot() < 0) return std::nullopt;
    return m->PackFellowPassengers();
}

}  // namespace qc
