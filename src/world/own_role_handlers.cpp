#include "world/own_role_handlers.h"

#include "app/client_context.h"
#include "base/errors.h"
#include "base/payload_reader.h"
#include "net/msg_registry.h"
#include "world/ground_items.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr size_t kAvatarBlock = 50;

// Code 29: int32 id, the remains it leaves (kind and three values; kind 0 leaves none),
// then the item list, the avatar's 50-byte record and the attribute block. The own
// character's bags are refilled from the list and the avatar stops walking; another
// character leaves the view.
void HandleCharacterDied(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint16_t kind = r.UInt16(), a = r.UInt16(), b = r.UInt16(), c = r.UInt16();
    if (kind != 0 && BodyManager) BodyManager->AddRemains(id, kind, a, b, c);
    ByteString record = r.Rest();
    if (!OwnRole || id != OwnRole->CharacterId) {
        if (ManManager && id != ManManager->OwnAvatarId && ManManager->Find(id)) ManManager->RemoveMan(id);
        return;
    }
    if (record.size() < 2) throw RangeError("character record without its item list");
    const size_t n = static_cast<uint8_t>(record[0]) | (size_t{static_cast<uint8_t>(record[1])} << 8);
    const size_t at = 2 + 5 * n;
    if (at > record.size() || record.size() - at < kAvatarBlock) throw RangeError("character record cut short");
    const ByteString block = record.substr(at, kAvatarBlock);
    record.erase(at, kAvatarBlock);
    if (RoleAvatarLink* link = OwnRole->AvatarLink()) link->ApplyEnterBlock(block);
    OwnRole->ClearBags();
    OwnRole->ReadCharacterRecord(record);
    if (ManManager) {
        if (Tqo_Man* avatar = ManManager->OwnAvatar()) avatar->StopWalking();
    }
}

// Code 159: the avatar's 50-byte record, then the attribute block up to offset 878.
void HandleOwnCharacterUpdate(ClientContext&, PayloadReader& r) {
    const ByteString block = r.Bytes(kAvatarBlock);
    const ByteString record = r.Rest();
    if (!OwnRole) return;
    if (RoleAvatarLink* link = OwnRole->AvatarLink()) link->ApplyEnterBlock(block);
    OwnRole->ReadAttributeRecord(record);
}

}  // namespace

void RegisterOwnRoleHandlers(MessageRegistry& m) {
    m.Register(29, "Tqo_StageCtrl.HandleCharacterDied", HandleCharacterDied);
    m.Register(159, "Tqo_StageCtrl.HandleOwnCharacterUpdate", HandleOwnCharacterUpdate);
}

}  // namespace qc
