#include "world/ground_item_handlers.h"

#include "core/client_context.h"
#include "base/bytestring.h"
#include "base/errors.h"
#include "base/payload_reader.h"
#include "engine/tables/item_table.h"
#include "engine/util/keys.h"
#include "net/msg_registry.h"
#include "net/qo_comm.h"
#include "world/ground_items.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

GroundItemKey ReadGroundKey(PayloadReader& r) {
    GroundItemKey k;
    k.ItemId = r.UInt16();
    k.Count = r.UInt16();
    k.ItemByte = r.Byte();
    return k;
}

bool IsOwnId(int32_t id) { return OwnRole() && id == OwnRole()->CharacterId; }

// Items whose advanced-skill bonus follows whether the own character still carries them.
bool IsBonusItem(uint16_t id) { return (id >= 58396 && id <= 58398) || id == 37147; }

// The server's probe hidden among the ground items, answered with a fixed message; all
// three come from keys.ini.
struct GroundProbe {
    uint16_t x, y;
    ByteString reply;
};

GroundProbe LoadGroundProbe() {
    const KeySettings& keys = Keys();
    GroundProbe p{static_cast<uint16_t>(keys.Constant("ground_probe_x", 2)),
                  static_cast<uint16_t>(keys.Constant("ground_probe_y", 2)), keys.Bytes("ground_probe_reply_hex")};
    if (p.reply.size() != 9) throw PlainError("keys.ini: ground_probe_reply_hex must hold nine bytes");
    return p;
}

// Code 61: repeated 9-byte records; the map's ground list is replaced.
void HandleGroundItems(ClientContext&, PayloadReader& r) {
    const GroundProbe probe = LoadGroundProbe();
    if (GdItemManager()) GdItemManager()->ResetForList();
    while (r.Remaining() > 0) {
        const GroundItemKey k = ReadGroundKey(r);
        const uint16_t x = r.UInt16(), y = r.UInt16();
        if (x == probe.x && y == probe.y) {
            if (Commute()) Commute()->QueueMessage(probe.reply);
            continue;
        }
        if (k.ItemId != 0 && GdItemManager()) GdItemManager()->AddItem(k, x, y);
    }
}

// Code 53: repeated 9-byte records. An odd value names remains, an even one a ground item.
void HandleGroundItemsRemoved(ClientContext&, PayloadReader& r) {
    while (r.Remaining() > 0) {
        const GroundItemKey k = ReadGroundKey(r);
        const uint16_t x = r.UInt16(), y = r.UInt16();
        if (k.ItemId == 0) continue;
        if (k.Count % 2 == 1) {
            if (BodyManager()) BodyManager()->RemoveTaken(k.ItemId, k.Count, x, y);
            continue;
        }
        // A pending copy taken this way also takes the own bag's entry with it.
        if (GdItemManager()) GdItemManager()->RemoveTaken(k, x, y);
    }
}

// The advanced-skill work's bonus of the four bonus items follows what is carried.
void AdjustBonusAfterDrop(uint16_t itemId, bool returned) {
    if (!IsBonusItem(itemId) || !OwnRole()) return;
    const int32_t carried = OwnRole()->CountItem(itemId);
    if (!returned && carried < 1) Context().CraftingWorld().AdjustItemBonus(itemId, -100);
    if (returned && carried < 2) Context().CraftingWorld().AdjustItemBonus(itemId, 100);
}

// Code 13: repeated 13-byte records int32 owner id, then the item and its point.
void HandleItemsPutDown(ClientContext&, PayloadReader& r) {
    while (r.Remaining() > 0) {
        const int32_t owner = r.Int32();
        const GroundItemKey k = ReadGroundKey(r);
        const uint16_t x = r.UInt16(), y = r.UInt16();
        if (k.ItemId == 0) continue;
        if (k.Count == 1) {
            if (BodyManager()) BodyManager()->AddRemains(owner, k.ItemId, k.Count, x, y);
            continue;
        }
        if (GdItemManager()) GdItemManager()->AddDroppedItem(owner, k, x, y);
        if (!IsOwnId(owner)) continue;
        OwnRole()->SettlePendingItem(k.ItemId, static_cast<int16_t>(k.Count), k.ItemByte, false);
        AdjustBonusAfterDrop(k.ItemId, false);
    }
}

// Code 16: the own drop came back.
void HandleItemDropReturned(ClientContext&, PayloadReader& r) {
    const GroundItemKey k = ReadGroundKey(r);
    const uint16_t x = r.UInt16(), y = r.UInt16();
    if (GdItemManager()) GdItemManager()->RemovePickedUp(k, x, y);
    if (!OwnRole()) return;
    OwnRole()->SettleDroppedItem(k.ItemId, static_cast<int16_t>(k.Count), k.ItemByte, true);
    AdjustBonusAfterDrop(k.ItemId, true);
}

// Code 168: the own drop lies on the ground for good.
void HandleItemDropConfirmed(ClientContext&, PayloadReader& r) {
    const GroundItemKey k = ReadGroundKey(r);
    const uint16_t x = r.UInt16(), y = r.UInt16();
    if (GdItemManager()) GdItemManager()->UnmarkPicked(k, x, y);
    if (OwnRole()) OwnRole()->RemoveItem(k.ItemId, static_cast<int16_t>(k.Count), k.ItemByte, entry_state::kPuttingDown);
}

// Code 17: int32 id (not used), then the item and its point.
void HandlePickUpGone(ClientContext&, PayloadReader& r) {
    r.Int32();
    const GroundItemKey k = ReadGroundKey(r);
    const uint16_t x = r.UInt16(), y = r.UInt16();
    if (k.Count == 1) {
        if (BodyManager()) BodyManager()->RemoveGone(k.ItemId, k.Count, x, y);
        return;
    }
    if (GdItemManager()) GdItemManager()->RemoveGone(k, x, y);
}

// Repeated 12-byte remains records: int32 owner, then kind and three values.
template <typename Add>
void ReadRemainsRecords(PayloadReader& r, Add add) {
    while (r.Remaining() > 0) {
        const int32_t owner = r.Int32();
        const uint16_t kind = r.UInt16(), a = r.UInt16(), b = r.UInt16(), c = r.UInt16();
        if (kind != 0) add(owner, kind, a, b, c);
    }
}

// Code 66: the map's remains are replaced.
void HandleRemainsList(ClientContext&, PayloadReader& r) {
    if (BodyManager()) BodyManager()->Clear();
    ReadRemainsRecords(r, [](int32_t owner, uint16_t kind, uint16_t a, uint16_t b, uint16_t c) {
        if (BodyManager()) BodyManager()->AddRemains(owner, kind, a, b, c);
    });
}

// Code 131.
void HandleRemainsAdded(ClientContext&, PayloadReader& r) {
    ReadRemainsRecords(r, [](int32_t owner, uint16_t kind, uint16_t a, uint16_t b, uint16_t c) {
        if (BodyManager()) BodyManager()->AddRemains(owner, kind, a, b, c);
    });
}

// Code 132: int16 key 1, int16 key 2.
void HandleRemainsPickUpRefused(ClientContext&, PayloadReader& r) {
    const uint16_t key1 = r.UInt16(), key2 = r.UInt16();
    if (BodyManager()) BodyManager()->RefusePickUp(key1, key2);
}

// Code 11: the item, then a byte count of entries used up.
void HandleItemsUsedUp(ClientContext&, PayloadReader& r) {
    const GroundItemKey k = ReadGroundKey(r);
    const uint8_t count = r.Byte();
    if (!OwnRole() || k.ItemId == 0) return;
    const uint8_t kind = ItemRecordOfId(k.ItemId).Kind;
    const int16_t value = static_cast<int16_t>(k.Count);
    if (kind == 18 && count == 0) OwnRole()->AddItem(k.ItemId, value, k.ItemByte, entry_state::kFree);
    for (int i = 0; i < count; ++i) {
        if (!OwnRole()->RemoveItem(k.ItemId, value, k.ItemByte, entry_state::kInUse))
            OwnRole()->RemoveItem(k.ItemId, value, k.ItemByte, entry_state::kFree);
    }
    Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    // An item of kind 27 starts its timed aura on the own avatar.
    if (kind == 27 && own) own->StartItemAura(k.ItemId);
    // While the porter serves the automatic work, a used-up consumable or work tool has him
    // bring more when it runs short.
    if (own && own->ActionState >= 3 && own->ActionState <= 5 && Context().CraftingWorld().AdvancedAutomationOn()) {
        static constexpr uint16_t kTools[] = {45001, 45007, 45010, 45401, 45403, 45421, 45423};
        bool tool = false;
        for (uint16_t t : kTools) tool = tool || t == k.ItemId;
        if (k.ItemId == 28007 || tool) Context().CraftingWorld().SupplyAutomaticWork(own->ActionState, k.ItemId == 28007, tool);
    }
}

// Code 36: 9 bytes not used, then repeated 5-byte items.
void HandleItemsReceived(ClientContext&, PayloadReader& r) {
    r.Bytes(9);
    while (r.Remaining() > 0) {
        const GroundItemKey k = ReadGroundKey(r);
        if (OwnRole()) OwnRole()->AddItem(k.ItemId, static_cast<int16_t>(k.Count), k.ItemByte, entry_state::kFree);
    }
}

// Code 119: repeated 6-byte records, the item and a byte count.
void HandleItemsGiven(ClientContext& context, PayloadReader& r) {
    // A refused piece leaves the bags as they were, so the record's later pieces would be
    // refused as well: the record stops at the first. The warning letter's note is made
    // once per message, however many records carry a letter.
    bool letterNoted = false;
    while (r.Remaining() > 0) {
        const GroundItemKey k = ReadGroundKey(r);
        const uint8_t count = r.Byte();
        for (int i = 0; i < count && OwnRole(); ++i)
            if (!OwnRole()->AddItem(k.ItemId, static_cast<int16_t>(k.Count), k.ItemByte, entry_state::kFree)) break;
        if (k.ItemId == 58119 && !letterNoted) {
            letterNoted = true;
            context.MessageLog().AddNote(ByteString("你的师父寄警告函给你  "), 0);
        }
    }
}

// Code 147: uint16 item id, uint16 variant, byte old durability, byte new durability
// (the same order as the tool wear of code 105): an equipped or carried item wore in a
// fight.
void HandleOwnItemState(ClientContext&, PayloadReader& r) {
    const uint16_t id = r.UInt16();
    const int16_t variant = r.Int16();
    const uint8_t oldDurability = r.Byte();
    const uint8_t newDurability = r.Byte();
    if (OwnRole()) OwnRole()->ApplyEquipmentWear(id, variant, newDurability, oldDurability);
}

}  // namespace

void RegisterGroundItemHandlers(MessageRegistry& m) {
    m.Register(61, "Tqo_StageCtrl.HandleGroundItems", HandleGroundItems);
    m.Register(53, "Tqo_StageCtrl.HandleGroundItemsRemoved", HandleGroundItemsRemoved, RecordShape{0, 9});
    m.Register(13, "Tqo_StageCtrl.HandleItemsPutDown", HandleItemsPutDown, RecordShape{0, 13});
    m.Register(16, "Tqo_StageCtrl.HandleItemDropReturned", HandleItemDropReturned, RecordShape{9});
    m.Register(168, "Tqo_StageCtrl.HandleItemDropConfirmed", HandleItemDropConfirmed, RecordShape{9});
    m.Register(17, "Tqo_StageCtrl.HandlePickUpGone", HandlePickUpGone, RecordShape{13});
    m.Register(66, "Tqo_StageCtrl.HandleRemainsList", HandleRemainsList);
    m.Register(131, "Tqo_StageCtrl.HandleRemainsAdded", HandleRemainsAdded, RecordShape{0, 12});
    m.Register(132, "Tqo_StageCtrl.HandleRemainsPickUpRefused", HandleRemainsPickUpRefused, RecordShape{4});
    m.Register(11, "Tqo_StageCtrl.HandleItemsUsedUp", HandleItemsUsedUp, RecordShape{6});
    m.Register(36, "Tqo_StageCtrl.HandleItemsReceived", HandleItemsReceived, RecordShape{9, 5});
    m.Register(119, "Tqo_StageCtrl.HandleItemsGiven", HandleItemsGiven, RecordShape{0, 6});
    m.Register(147, "Tqo_StageCtrl.HandleOwnItemState", HandleOwnItemState, RecordShape{6});
}

}  // namespace qc
