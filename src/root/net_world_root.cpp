#include "root/net_world_root.h"

#include "base/byte_io.h"
#include "core/client_context.h"
#include "ui/menu_handler.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {
const Tqo_Man* OwnAvatar() { return ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr; }
}  // namespace

bool RootNetWorld::BattleRunning() { return Context().Battle().InBattle(); }

// The flag that the deck list (186/82) sets on the characters in view.
bool RootNetWorld::OwnAvatarAboard() {
    const Tqo_Man* own = OwnAvatar();
    return own != nullptr && own->Aboard != 0;
}

// Entry 0 of the character table is the own avatar.
int64_t RootNetWorld::OwnCharacterId() {
    const Tqo_Man* own = OwnAvatar();
    return own != nullptr ? own->Id : -1;
}

// The 8-byte real at the end of the own character's game-entry record (offset 882 of its
// attribute block), which the own character keeps for nothing else: its raw bytes as a
// little-endian 64-bit value, whose high four bytes the check bytes take in. 0 before the
// record arrives or without an own character.
uint64_t RootNetWorld::OwnRoleCheckValue() {
    return OwnRole() != nullptr ? LoadLE64(OwnRole()->TailDouble882.data()) : 0;
}

void RootNetWorld::RecordGmFunction(int32_t target, int32_t code, int32_t value) {
    if (MenuHandler() == nullptr) return;
    Tqo_MenuHandler::LastGmFunctionRec& r = MenuHandler()->LastGmFunction;
    r = {};
    r.Number1 = target;
    r.Number2 = value;
    r.Code = static_cast<uint8_t>(code);
}

}  // namespace qc
