#include "windows/world_object_link.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {
namespace {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsWorldObjectLinkInstances {
    WorldObjectLink Neutral;
    WorldObjectLink* Installed = nullptr;
};

}  // namespace

int32_t WorldObjectLink::FindObject(int32_t, int32_t) {
    LogNotBuilt("world objects", "FindObject");
    return -1;
}

bool WorldObjectLink::IsAreaTaken(int32_t, int32_t, int32_t) {
    LogNotBuilt("world objects", "IsAreaTaken");
    return false;
}

WorldObjectLink*& InstalledWorldObjects() { return Instance<WindowsWorldObjectLinkInstances>().Installed; }

WorldObjectLink& WorldObjects() {
    WindowsWorldObjectLinkInstances& i = Instance<WindowsWorldObjectLinkInstances>();
    return i.Installed != nullptr ? *i.Installed : i.Neutral;
}

}  // namespace qc
