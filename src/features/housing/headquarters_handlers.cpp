/*
 * Decodes message 180, whose first byte selects one of twelve sub-messages, and turns it into a
 * note in the message log, a window or a change of scene state. The handlers read their fields
 * from one shared PayloadReader in wire order, so a read can't be moved or left out. Several
 * windows are opened by name through NpcWindows, while the store list and the cabinet contents are
 * kept in the shared HeadquartersState that Headquarters180 returns. Numbers out of range and
 * impossible records throw RangeError, which ends the handling of that message.
 */
#include "features/housing/headquarters_handlers.h"

#include <string>
#include <utility>
#include <vector>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "features/housing/rud_zonework.h"
#include "features/housing/uvo_kdraw.h"
#include "net/msg_registry.h"
#include "scene/scene_npc_services.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesHousingHeadquartersInstances {
    HeadquartersState State;
};

HeadquartersState& Headquarters180() { return Instance<FeaturesHousingHeadquartersInstances>().State; }

// Numbers count from 1 and index the table from 0, so 8 reads entry 7. The check comes before the
// read, which lets HqBidWindow call this purely to validate.
ByteString HeadquartersCityName(int32_t n) {
    if (n < 1 || n > 8) throw RangeError("headquarters number " + std::to_string(n));
    return ByteString(FortressCityNames[n - 1]);
}

namespace {

constexpr int32_t kLayoutSceneMode = 6;

void HqNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// The headquarters maps proper (not their approaches).
bool IsHeadquartersMap(int32_t map) { return map >= 9606 && map <= 9613; }

int32_t HqCurrentMap() { return SceneCtrl() ? SceneCtrl()->CurrentMapId : 0; }

// Item kinds a headquarters' own store never lists.
bool SkippedInHeadquartersStore(uint8_t kind) {
    switch (kind) {
    case 2: case 12: case 13: case 42: case 75: case 76: case 79: return true;
    default: return kind >= 81 && kind <= 90;
    }
}

// A 64-bit amount as the server sends it: eight raw bytes, little-endian.
ByteString HqAmountText(PayloadReader& r) { return std::to_string(r.Int64()); }

void HqBidWindow(PayloadReader& r) {
    const uint8_t headquarters = r.Byte();
    HeadquartersCityName(headquarters);  // only headquarters 1-8 have a board
    NpcWindows().Open("transport", "TMav_OrgCompetePrice", {"ShowBids", {headquarters}, r.Rest(), {}});
}

void HqBidResult(ClientContext& c, PayloadReader& r) {
    // The fields get their own statements because the operands of one long concatenation have no
    // fixed evaluation order, and the reads must follow the wire.
    const ByteString name = HeadquartersCityName(r.Byte());
    const uint8_t result = r.Byte();
    const ByteString bid = HqAmountText(r);
    HqNote(c, "竞标「" + name + "」" + (result == 1 ? "成功" : "失败") + "，目前最高标价：" + bid);
}

void HqOutbid(ClientContext& c, PayloadReader& r) {
    const ByteString name = HeadquartersCityName(r.Byte());
    const ByteString refund = HqAmountText(r);
    HqNote(c, "组织竞标「" + name + "」" + "被取代，退回标价钱：" + refund);
}

void HqWorkZone(ClientContext& c, PayloadReader& r) {
    const uint8_t kind = r.Byte();
    if (kind == 1) {
        std::vector<std::pair<uint8_t, uint16_t>> stock;
        // Records are three bytes, a layout number and a 16-bit value; a shorter tail is ignored.
        // The byte is read into a local first, as the order of two reads inside one argument list
        // would be unspecified.
        while (r.Remaining() >= 3) {
            const uint8_t layout = r.Byte();
            stock.emplace_back(layout, r.UInt16());
        }
        return GrantHeadquartersLayoutEditing(stock);
    }
    if (kind != 2) return;
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("negative player id");
    // The player laying out the headquarters must be in the directory.
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(id) : nullptr;
    // The lookup comes first, so an unknown player causes neither the note nor the change of scene
    // mode. A missing player manager counts as unknown too.
    if (p == nullptr) throw RangeError("headquarters layout by a player not in the directory");
    HqNote(c, p->Name + "正在布置总坛");
    if (SceneCtrl()) SceneCtrl()->SceneMode = kLayoutSceneMode;
}

void HqLayoutResult(ClientContext& c, PayloadReader& r) {
    const uint8_t result = r.Byte();
    if (result == 1) HqNote(c, "布置总坛成功");
    // Result 2 reports the failure and requests editing again; any other value ends here, so 1
    // leaves just its note.
    if (result != 2) return;
    HqNote(c, "布置总坛失败");
    RequestHeadquartersLayoutEdit();
}

// 180/7: the store of the headquarters the own avatar stands in.
void HqStore(PayloadReader& r) {
    const uint16_t map = r.UInt16();
    // A store for any map but the current one is dropped unread.
    if (map != HqCurrentMap()) return;
    r.Skip(std::min<size_t>(r.Remaining(), 4));
    HeadquartersState& s = Headquarters180();
    // While StoreOpen is set, the list already held is kept and the new records are not read; the
    // window is simply shown again.
    if (!s.StoreOpen) {
        s.StoreOpen = true;
        s.Store.clear();
        while (r.Remaining() >= 5) {
            HeadquartersStoreEntry e;
            e.Kind = r.Byte();
            e.ItemId = r.UInt16();
            e.Count = r.UInt16();
            // The kind filter applies on maps 9606 to 9613 alone; elsewhere kinds such as 12 or 85
            // are listed. Entries past the 71st are read but dropped.
            if (IsHeadquartersMap(map) && SkippedInHeadquartersStore(e.Kind)) continue;
            if (s.Store.size() < HeadquartersState::kStoreEntries) s.Store.push_back(e);
        }
    }
    ShowHeadquartersStore();
}

void HqLayoutData(PayloadReader& r) {
    TRud_KDraw* draw = RudKDraw();
    if (draw) draw->ClearLayout();
    // The bytes are consumed even without a drawing engine. With one, the walk grid is rebuilt
    // last, after the furniture and the fixed structures are in place.
    while (r.Remaining() >= 3) {
        const uint8_t layout = r.Byte();
        const uint8_t x = r.Byte();
        const uint8_t y = r.Byte();
        if (draw) draw->PlaceHouseFurniture(layout, x, y);
    }
    if (draw) draw->PlaceFixedStructures();
    if (draw) draw->RebuildWalkGrid();
}

void HqCabinetAccess(ClientContext& c, PayloadReader& r) {
    r.Byte();
    if (r.Byte() == 1) return HqNote(c, "你无权使用此柜");
    Headquarters180().CabinetMenuOpen = true;
    TRud_BoxSelectMenu::OpenAt(MenuHandler() ? MenuHandler()->MouseX : 0, MenuHandler() ? MenuHandler()->MouseY : 0);
}

void HqCabinetContents(ClientContext& c, PayloadReader& r) {
    r.Byte();
    if (r.Byte() == 1) HqNote(c, "你无权使用此柜");
    HeadquartersState& s = Headquarters180();
    s.CabinetRecords.clear();
    s.CabinetItems.clear();
    while (r.Remaining() >= 6) {
        // The check runs before the record is added, so 1001 records pass and a 1002nd throws.
        if (s.CabinetRecords.size() >= HeadquartersState::kCabinetRecords)
            throw RangeError("more than 1001 cabinet records");
        CabinetRecord rec;
        rec.ItemId = r.UInt16();
        rec.Variant = r.UInt16();
        rec.ItemByte = r.Byte();
        rec.Count = r.Byte();
        s.CabinetRecords.push_back(rec);
    }
    // A record of count 0 refuses the message before the bank's handle and its take-out
    // window change: a half-applied list would leave the handle's records and the emptied
    // window apart.
    for (const CabinetRecord& rec : s.CabinetRecords) {
        if (rec.Count == 0) throw RangeError("cabinet record with count 0");
        // A record with count 3 becomes three equal single items.
        s.CabinetItems.insert(s.CabinetItems.end(), rec.Count, CabinetItem{rec.ItemId, rec.Variant, rec.ItemByte});
    }
    // The records go to the bank's handle, whose take-out window lists them.
    NpcWindowCall contents{"CabinetContents", {}, {}, {}};
    // Four values go out per record, in the order id, count, variant, item byte, which differs
    // from the wire order of id, variant, item byte, count.
    for (const CabinetRecord& rec : s.CabinetRecords)
        contents.values.insert(contents.values.end(), {rec.ItemId, rec.Count, rec.Variant, rec.ItemByte});
    s.ReceiveListShown = !s.CabinetItems.empty();
    if (!s.ReceiveListShown) HqNote(c, "您没有任何物品");
    NpcWindows().Open("economy", "TVy_BankHandle", contents);
}

void HandleHeadquarters(ClientContext& c, PayloadReader& r) {
    switch (r.Byte()) {
    case 1: return HqBidWindow(r);
    case 2: return HqBidResult(c, r);
    case 3: return HqOutbid(c, r);
    case 4: return NpcWindows().Open("transport", "TMav_ItemForm", {"ShowWithAmounts", {1}, r.Rest(), {}});
    case 5: return HqWorkZone(c, r);
    case 6: return HqLayoutResult(c, r);
    case 7: return HqStore(r);
    case 8: return HqLayoutData(r);
    case 9: return HqCabinetAccess(c, r);
    case 10: return HqCabinetContents(c, r);
    // The bank's handle holds the item the cabinet's store click chose.
    case 11: return NpcWindows().Open("economy", "TVy_BankHandle", {"CabinetStored", {}, {}, {}});
    case 12: return HqNote(c, "您已经成功提出");
    default: return;
    }
}

}  // namespace

void RegisterHeadquartersHandlers(MessageRegistry& m) {
    m.Register(180, "Tqo_StageCtrl.OnHeadquarters", HandleHeadquarters, RecordShape{1});
}

}  // namespace qc
