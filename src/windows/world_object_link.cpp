#include "windows/world_object_link.h"

#include "base/single_state.h"
#include "world/mav_itemnpc.h"

namespace qc {
namespace {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsWorldObjectLinkInstances {
    WorldObjectLink Neutral;
    WorldObjectLink* Installed = nullptr;
};

}  // namespace

// The world model's object table; without one the map holds no objects.
int32_t WorldObjectLink::FindObject(int32_t ownerId, int32_t kind) {
    if (ItemNpcManager() == nullptr || kind < 0 || kind > 255) return -1;
    return ItemNpcManager()->FindObject(ownerId, static_cast<uint8_t>(kind));
}

bool WorldObjectLink::IsAreaTaken(int32_t x, int32_t y, int32_t) {
    return ItemNpcManager() != nullptr && ItemNpcManager()->IsAreaTaken(x, y);
}

WorldObjectLink*& InstalledWorldObjects() { return Instance<WindowsWorldObjectLinkInstances>().Installed; }

WorldObjectLink& WorldObjects() {
    WindowsWorldObjectLinkInstances& i = Instance<WindowsWorldObjectLinkInstances>();
    return i.Installed != nullptr ? *i.Installed : i.Neutral;
}

}  // namespace qc
