/*
 * Holds the one installed world pointer and answers each NetWorldView call from it, falling back
 * to a shared null object while the pointer is null.
 */
#include "net/net_world.h"

namespace qc {
namespace {
NullNetWorld g_null;
NetWorld* g_world = nullptr;
}  // namespace

bool NullNetWorld::BattleRunning() {
    return false;
}

bool NullNetWorld::OwnAvatarAboard() {
    return false;
}

int64_t NullNetWorld::OwnCharacterId() {
    return -1;
}

uint64_t NullNetWorld::OwnRoleCheckValue() {
    return 0;
}

void NullNetWorld::RecordGmFunction(int32_t, int32_t, int32_t) {}

NetWorld& NetWorldView() { return g_world ? *g_world : g_null; }

void SetNetWorld(NetWorld* world) { g_world = world; }

// Scopes may nest: each puts back the pointer it found, so they must end in the reverse order of
// their creation.
ScopedNetWorld::ScopedNetWorld(NetWorld& world) : previous_(g_world) { g_world = &world; }
ScopedNetWorld::~ScopedNetWorld() { g_world = previous_; }

}  // namespace qc
