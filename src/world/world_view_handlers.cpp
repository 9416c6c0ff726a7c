#include "world/world_view_handlers.h"

#include <string>

#include "core/client_context.h"
#include "core/game_set.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/payload_reader.h"
#include "net/msg_registry.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/own_status.h"
#include "world/role_actions.h"
#include "world/role_work.h"
#include "ui/qo_cursor.h"

namespace qc {
namespace {

constexpr size_t kNicknameMax = 16;

Tqo_Man* ViewFind(int32_t id) { return ManManager() ? ManManager()->Find(id) : nullptr; }
Tqo_Player* DirectoryFind(int32_t id) { return PlayerManager() ? PlayerManager()->Find(id) : nullptr; }
bool ViewIsOwn(int32_t id) { return ManManager() && ManManager()->OwnAvatarId != 0 && ManManager()->OwnAvatarId == id; }

bool IsSetBonusItem(uint16_t item) {
    for (uint16_t first : {18120, 11180, 14095, 12181, 15119, 13105})
        if (item >= first && item <= first + 4) return true;
    return false;
}

// Code 23: int32 id, then 6-byte records: slot, int16 item, int16 variant, byte
// durability. For the own character a record settles the slot: slot 255 is a refused
// equip, a sect-contest weapon was put on by the server, any other item confirms.
void HandleEquipmentShown(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    Tqo_Role* role = OwnRole() != nullptr && OwnRole()->CharacterId == id ? OwnRole() : nullptr;
    while (r.Remaining() > 0) {
        const uint8_t slot = r.Byte();
        const uint16_t item = r.UInt16();
        const auto value = static_cast<int16_t>(r.UInt16());
        const uint8_t state = r.Byte();
        if (slot == 255) {
            if (role) role->ReleaseLockedEquipment(item, value, state);
            continue;
        }
        Tqo_Man* man = ViewFind(id);
        if (role) {
            if (Tqo_Role::IsSectContestWeapon(item)) role->WearItemFromBag(item, value, state, slot);
            else role->ConfirmEquip(slot, item, value, state);
            if (IsSetBonusItem(item)) OfferWeaponArtChoice(*role);
        }
        if (man) man->SetWornItem(slot, static_cast<int16_t>(item), value, state);
    }
}

// Code 24: int32 id, then mark bytes. For the own character a mark below 10 confirms the
// take-off of that slot; 10 and above send equipment back to the bags.
void HandleEquipmentRemoved(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    Tqo_Role* role = OwnRole() != nullptr && OwnRole()->CharacterId == id ? OwnRole() : nullptr;
    const bool own = role != nullptr || ViewIsOwn(id);
    while (r.Remaining() > 0) {
        const uint8_t s = r.Byte();
        Tqo_Man* man = ViewFind(id);
        if (own) {
            if (s < 10) {
                if (role) role->ConfirmUnequip(s);
                if (man) man->ClearWornItem(s);
            } else {
                // The own character clears its avatar's worn items itself.
                if (role) role->ReturnEquipment(s);
                else if (s == 10 && man) man->ClearWornItems();
            }
            continue;
        }
        if (!man) continue;
        if (s == 10) man->ClearWornItems();
        else if (s <= 20) man->ClearWornItem(s);
        else man->ClearWornItem(static_cast<uint8_t>(s - 20));
    }
}

// Code 19: int32 id, int32 target id, byte gesture; shown only with role option 66 on.
void HandleCharacterGesture(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const int32_t target = r.Int32();
    const uint8_t gesture = r.Byte();
    if (GameSet() == nullptr || GameSet()->Options[66] == 0) return;
    if (Tqo_Man* man = ViewFind(id)) man->ShowEmote(gesture, target);
}

// Code 134: int32 id, int16 cart kind (0 none).
void HandleCharacterBadge(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint16_t kind = r.UInt16();
    Tqo_Man* man = ViewFind(id);
    if (!man) return;
    if (kind != 0) man->AttachEscortCart(kind);
    else man->RemoveEscortCart();
}

// Code 135: int32 id, byte emblem (0 none). The emblem is the timed aura under the feet
// of another character (codes 1 to 5 each give an aura kind for 1,000,000 ms; 0 clears
// it). The own avatar's aura follows its own items and is left alone.
void HandleCharacterEmblem(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint8_t emblem = r.Byte();
    Tqo_Man* man = ViewFind(id);
    if (!man || man->IsOwnAvatar()) return;
    if (emblem == 0) man->ClearAura();
    else man->SetAura(emblem);
}

// Code 167: int32 id, byte kind (1 or 2), byte value.
void HandleCharacterMark(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint8_t kind = r.Byte();
    const uint8_t value = r.Byte();
    Tqo_Man* man = ViewFind(id);
    if (!man) return;
    if (kind == 1) man->MarkA = value;
    else if (kind == 2) man->MarkB = value;
}

// The own avatar's action drives the work at the spots. A work action (3-6) takes the
// cursor's started work on to continuing; the end of an action (0) starts that work again,
// or the next step of automatic work, or ends the automatic work. The own character's
// work value is its automatic work's kind (the first of the values a resume restores).
void OwnActionChanged(ClientContext& context, const Tqo_Man& own, uint8_t action) {
    Tqo_Cursor* cursor = GameCursor();
    if (action >= 3 && action <= 6) {
        if (cursor != nullptr && cursor->WorkState == 1) cursor->WorkState = 2;
    } else if (action == 0) {
        if (OwnStatus().AutoWorkKind == 0 && cursor != nullptr && cursor->WorkState == 2) {
            cursor->StartWork(true);
        } else if (own.PreviousAction != 6 && !StartAutoWork(2)) {
            // The stop clears the automation values with the automatic work; the life-work
            // object's busy marker is read by nothing, so it is not kept.
            ContinueAutoWork(false);
            if (cursor != nullptr) cursor->SetCursor(0);
        }
    }
    // The porter of the advanced work keeps chopping, fishing and mining supplied.
    if (action >= 3 && action <= 5 && context.CraftingWorld().AdvancedAutomationOn())
        context.CraftingWorld().SupplyAutomaticWork(action, true, true);
}

// Code 130: int32 id, byte action, byte flags.
void HandleCharacterActionState(ClientContext& context, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint8_t action = r.Byte();
    const uint8_t flags = r.Byte();
    Tqo_Man* man = ViewFind(id);
    if (!man) return;
    man->PreviousAction = man->ActionState;
    man->ActionState = action;
    man->StatusFlags = flags;
    if (ViewIsOwn(id)) OwnActionChanged(context, *man, action);
}

// Repeated int32 player id and player record (the record consumes its own length).
void ReadPlayerRecords(PayloadReader& r, bool announce, ClientContext& context) {
    // One reader over the records: each starts where the one before it ended.
    const ByteString rest = r.Rest();
    PayloadReader in(rest);
    while (!in.AtEnd()) {
        const int32_t id = in.Int32();
        const int32_t index = PlayerManager() ? PlayerManager()->IndexOrAdd(id) : -1;
        if (index >= 0) {
            PlayerManager()->ReadRecordAt(index, in);
        } else {
            Tqo_Player scratch(id);  // a full directory: the record is still consumed
            scratch.ReadFromMessage(in);
        }
        if (announce) context.MessageLog().AnnounceFriendOnline(id, 1);
    }
}

// Code 96.
void HandlePlayerRecordsNoted(ClientContext& context, PayloadReader& r) { ReadPlayerRecords(r, true, context); }

// Code 150: int32 player id, int16 value.
void HandlePlayerValue(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint16_t value = r.UInt16();
    if (Tqo_Player* p = DirectoryFind(id)) p->Value = value;
}

// Code 21: int32 player id, text nickname.
void HandleNicknameChanged(ClientContext& context, PayloadReader& r) {
    const int32_t id = r.Int32();
    const ByteString nickname = r.Rest().substr(0, kNicknameMax);
    Tqo_Player* p = DirectoryFind(id);
    if (!p) return;
    p->SetNickname(nickname);
    if (id == context.OwnCharacter().OwnId()) context.MessageLog().AddNote("外号更改为 " + nickname, 0);
}

}  // namespace

void RegisterWorldViewHandlers(MessageRegistry& m) {
    m.Register(19, "Tqo_StageCtrl.HandleCharacterGesture", HandleCharacterGesture, RecordShape{9});
    m.Register(21, "Tqo_StageCtrl.HandleNicknameChanged", HandleNicknameChanged, RecordShape{4});
    m.Register(23, "Tqo_StageCtrl.HandleEquipmentShown", HandleEquipmentShown, RecordShape{4, 6});
    m.Register(24, "Tqo_StageCtrl.HandleEquipmentRemoved", HandleEquipmentRemoved, RecordShape{4});
    // The records are of different lengths: the unit is the first one's id, read before the
    // directory takes it.
    m.Register(96, "Tqo_StageCtrl.HandlePlayerRecordsNoted", HandlePlayerRecordsNoted, RecordShape{0, 4});
    m.Register(130, "Tqo_StageCtrl.HandleCharacterActionState", HandleCharacterActionState, RecordShape{6});
    m.Register(134, "Tqo_StageCtrl.HandleCharacterBadge", HandleCharacterBadge, RecordShape{6});
    m.Register(135, "Tqo_StageCtrl.HandleCharacterEmblem", HandleCharacterEmblem, RecordShape{5});
    m.Register(150, "Tqo_StageCtrl.HandlePlayerValue", HandlePlayerValue, RecordShape{6});
    m.Register(167, "Tqo_StageCtrl.HandleCharacterMark", HandleCharacterMark, RecordShape{6});
}

}  // namespace qc
