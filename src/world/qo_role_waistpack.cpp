// The waist pack (item 40943): seven places beside the bags. Each move is asked of the
// server at once and applied locally; the server confirms it later (message 184).
#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/game_tick.h"
#include "engine/tables/item_table.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Moves items between the bags and the waist pack, changing the local places right after the
// request is sent. An item put in waits in state 22, and until ConfirmWaistPackPlace sets it to 0
// it can be neither taken out nor replaced. Putting into an occupied place is a swap: the old item
// is asked out, the new one in, and the old one is added to the bags last. SetWaistPackPlace
// writes a place directly, without a request.
constexpr uint16_t kWaistPackId = 40943;
constexpr uint8_t kWaitingPlace = 22;
constexpr uint8_t kFromPack = 5;
constexpr uint32_t kMoveGateMs = 500;

bool IsUnifiedEquipment(uint16_t id) { return id >= 58404 && id <= 58406; }

// The request names the item by id, variant and item byte, not by its place; ConfirmWaistPackPlace
// matches on the same three values.
void SendPackMove(int64_t subCode, uint16_t id, int16_t variant, uint8_t itemByte) {
    if (!MsgSender()) return;
    ByteWriter w;
    w.UInt16(id);
    w.Int16(variant);
    w.Byte(itemByte);
    SendMiscRequest(*MsgSender(), subCode, w.Buffer());
}

void PackNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// A load exactly at the limit still passes.
bool OverWeight(const Tqo_Role& role, uint16_t id) {
    return int64_t{role.GetCarriedWeight()} + ItemRecordOfId(id).Weight > role.GetWeightLimit();
}

}  // namespace

bool Tqo_Role::WaistPackHasItems() const {
    return std::any_of(WaistPack.begin(), WaistPack.end(), [](const TWaistPlace& p) { return p.ItemId != 0; });
}

void Tqo_Role::PutIntoWaistPack(int place, int bag, int32_t index) {
    // The difference is unsigned, so the gate still holds when the tick counter wraps past zero.
    const uint32_t now = TickNow();
    // The gate shared with equipping: an attempt that passes it starts a new 500 ms,
    // whatever becomes of it.
    if (LastItemMoveSet && now - LastItemMoveTime < kMoveGateMs) return;
    LastItemMoveTime = now;
    // Until this is set the stored time is not compared, so the first move passes.
    LastItemMoveSet = true;
    if (place < 0 || place >= static_cast<int>(WaistPack.size())) return;
    TRoleItem* e = EntryAt(bag, index);
    // The entry must be free: one on the shortcut bar (state 20) cannot go into the pack.
    if (!e || e->ItemId == 0 || e->State != 0) return;
    const uint16_t id = e->Id();
    if (Context().Mall().RejectActivatedItem(id, e->Variant, e->Durability)) return;
    const uint8_t transfer = ItemRecordOfId(id).TradeClass;
    // Unified equipment passes whatever its trade class; the pack cannot hold itself.
    if (!IsUnifiedEquipment(id) && (transfer == 4 || transfer == 8 || transfer == 12 || id == kWaistPackId)) {
        PackNote("此物品不可存放");
        return;
    }
    TWaistPlace& p = WaistPack[static_cast<size_t>(place)];
    // Copied because the place is overwritten before the old item goes to the bags.
    const TWaistPlace old = p;
    if (old.ItemId != 0) {
        if (old.State == kWaitingPlace) return;
        // The item going in is not subtracted: with 95 carried and a limit of 100, an old item of
        // weight 10 is refused.
        if (OverWeight(*this, static_cast<uint16_t>(old.ItemId))) {
            PackNote("负重超载，无法拿霹雳腰包上的东西");
            return;
        }
        // No check that can refuse the move comes after this point, so a request is not sent for a
        // swap that is then dropped.
        SendPackMove(15, static_cast<uint16_t>(old.ItemId), old.Variant, old.Durability);
    }
    SendPackMove(14, id, e->Variant, e->Durability);
    p = TWaistPlace{e->ItemId, e->Variant, e->Durability, kWaitingPlace, static_cast<uint8_t>(bag)};
    // The entry and both counts are given up before AddItem, so the old item finds the place
    // already free.
    e->ItemId = 0;
    e->State = 0;
    --Bag(bag).Count;
    --ItemTotal;
    if (old.ItemId != 0) AddItem(static_cast<uint16_t>(old.ItemId), old.Variant, old.Durability, kFromPack);
}

void Tqo_Role::TakeFromWaistPack(int place) {
    if (place < 0 || place >= static_cast<int>(WaistPack.size())) return;
    TWaistPlace& p = WaistPack[static_cast<size_t>(place)];
    if (p.ItemId == 0 || p.State == kWaitingPlace) return;
    const uint16_t id = static_cast<uint16_t>(p.ItemId);
    // Without an avatar the map is 0 and none of the map rules below apply.
    const int32_t map = AvatarLink() ? AvatarLink()->MapId() : 0;
    if ((map == 1744 || map == 1755) && IsUnifiedEquipment(id)) {
        PackNote("特殊场景,请装备统一装备");
        return;
    }
    if (map >= 1706 && map <= 1721) {
        PackNote("特殊场景,不能取出此物品");
        return;
    }
    if (map == 1750 || map == 1751) {
        static constexpr uint16_t kHeld[] = {28055, 28056, 28168, 28173, 28170, 28202, 28171, 28172};
        if (ItemRecordOfId(id).Kind == 18 || std::find(std::begin(kHeld), std::end(kHeld), id) != std::end(kHeld)) {
            PackNote("特殊场景不能使用此物品");
            return;
        }
    }
    if (OverWeight(*this, id)) {
        PackNote("负重超载，无法拿霹雳腰包上的东西");
        return;
    }
    // 299 occupied places still pass, 300 do not.
    if (CountOccupiedPlaces(false) >= 300) {
        PackNote("空间不足，无法拿霹雳腰包上的东西");
        return;
    }
    SendPackMove(15, id, p.Variant, p.Durability);
    const TWaistPlace old = p;
    p.ItemId = 0;
    // With 515 items carried the bag refuses it; the place is emptied all the same, as
    // the server holds the item now.
    AddItem(id, old.Variant, old.Durability, kFromPack);
}

// Overwrites whatever the place held; id 0 leaves it empty. The bag recorded is LastBag, as no
// source bag is passed in.
void Tqo_Role::SetWaistPackPlace(uint16_t itemId, int16_t variant, int place, uint8_t state, uint8_t itemByte) {
    if (place < 0 || place >= static_cast<int>(WaistPack.size())) return;
    WaistPack[static_cast<size_t>(place)] =
        TWaistPlace{static_cast<int16_t>(itemId), variant, itemByte, state, LastBag};
}

void Tqo_Role::ConfirmWaistPackPlace(uint16_t itemId, int16_t variant, uint8_t itemByte) {
    for (TWaistPlace& p : WaistPack) {
        // Each call confirms one waiting place, the lowest first, so two equal items put in need
        // two confirmations.
        if (p.ItemId != 0 && static_cast<uint16_t>(p.ItemId) == itemId && p.Variant == variant &&
            p.Durability == itemByte && p.State == kWaitingPlace) {
            p.State = 0;
            return;
        }
    }
}

}  // namespace qc
