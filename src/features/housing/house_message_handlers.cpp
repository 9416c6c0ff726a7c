/*
 * Turns the server's house messages (code 187) into notes in the message log, changes of the house
 * state and calls to windows. RegisterHouseMessageHandlers binds the sub codes to handlers; those
 * that read fields discard the leading byte first, then read in wire order and write to the home
 * handle, the house drawing (UvoKDraw) or NpcWindows. The home handle and the drawing may be
 * absent and are tested before use. Furniture is addressed by a number counted from 1, whose kind
 * FurnitureKind looks up in the current layout, so the layout must already be loaded for a storage
 * message to open a window.
 */
#include "features/housing/house_message_handlers.h"

#include <string>
#include <utility>
#include <vector>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/gbk_cut.h"
#include "features/housing/house_entry.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/util/keys.h"
#include "features/housing/land_handlers.h"
#include "features/housing/uvo_homework.h"
#include "features/housing/uvo_kdraw.h"
#include "features/housing/zil_homehandle.h"
#include "net/msg_registry.h"
#include "net/qo_comm.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_objects.h"
#include "scene/scene_npc_services.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {
namespace {

constexpr int32_t kFurniturePerHouse = 120;
constexpr size_t kNoteLimit = 78;

void HouseNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// The own avatar's map comes first; the character data answers only while there is no manager or
// no avatar yet.
int32_t HouseOwnMap() {
    if (ManManager() != nullptr)
        if (const Tqo_Man* own = ManManager()->OwnAvatar()) return own->MapId;
    return Context().OwnCharacter().MapId();
}

// An unknown player gives an empty name, so a note built from it still appears, just without the
// name in front.
ByteString HousePlayerName(int32_t id) {
    if (PlayerManager() == nullptr) return {};
    const Tqo_Player* p = PlayerManager()->Find(id);
    return p != nullptr ? p->GetName() : ByteString();
}

// A furniture number 1..120 and the kind of that furniture in the current house.
uint8_t ReadFurniture(PayloadReader& r) {
    // Rejecting 0 here matters to FurnitureKind, which subtracts 1 and casts to an unsigned index.
    const uint8_t f = r.Byte();
    if (f == 0 || f > kFurniturePerHouse) throw RangeError("furniture number");
    return f;
}

// Furniture 1 is Records[0]. The result 0, for no drawing or a number past the placed pieces, is
// neither a cabinet nor a bookcase, so callers open no storage window for it.
int32_t FurnitureKind(uint8_t f) {
    if (UvoKDraw() == nullptr) return 0;
    PieceSet& slot = UvoKDraw()->Slot(UvoKDraw()->CurrentSlot());
    const size_t i = static_cast<size_t>(f - 1);
    return i < slot.Records.size() ? slot.Records[i].Kind : 0;
}

bool IsCabinet(int32_t kind) { return kind >= 1 && kind <= 8; }
bool IsBookcase(int32_t kind) { return kind >= 9 && kind <= 16; }
// The storage handle (economy) that the furniture's messages reach.
const char* StorageHandleName(int32_t kind) { return IsBookcase(kind) ? "UVO_PlayerBookHandle" : "UVO_PlayerBoxHandle"; }

// A note cut to 78 bytes without splitting a two-byte character.
ByteString CutNote(const ByteString& text) { return CutGbk(text, kNoteLimit); }

// 1: house map id, result, then by result.
void HandleArrangeStart(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint16_t map = r.UInt16();
    // A reply for a house the player is no longer in must not open the editor in another map.
    if (map != HouseOwnMap()) return;
    const uint8_t result = r.Byte();
    if (result == 1) {
        // The store's pieces by group, then the pieces that still hold items.
        std::vector<std::pair<uint8_t, uint16_t>> stock;
        const uint8_t n = r.Byte();
        for (uint8_t i = 0; i < n; ++i) {
            // The group is read in a statement of its own: two reads among the arguments of one
            // call would have no fixed order, and the bytes could be swapped.
            const uint8_t group = r.Byte();
            stock.emplace_back(group, r.UInt16());
        }
        std::vector<HeldPiece> held;
        // The held pieces carry no count and run to the end of the message; one or two bytes left
        // over are not read.
        while (r.Remaining() >= 3) {
            HeldPiece h;
            h.Kind = r.Byte();
            h.X = r.Byte();
            h.Y = r.Byte();
            held.push_back(h);
        }
        GrantHouseLayoutEditing(stock, held);
    } else if (result == 2) {
        const int32_t id = r.Int32();
        HouseNote(c, HousePlayerName(id) + "正在布置家");
        // Scene mode 8 is the one in which clicks on furniture use it, so a refused editor leaves
        // the player in the ordinary house view.
        if (SceneCtrl() != nullptr) SceneCtrl()->SceneMode = 8;
    } else if (result == 3) {
        HouseNote(c, "您并非屋主及租主,无权布置");
    }
}

// 2: result.
void HandleArrangeResult(ClientContext&, PayloadReader& r) {
    r.Byte();
    ApplyHouseLayoutResult(r.Byte());
}

// 3: house kind, a byte the home handle keeps, then 3-byte furniture records.
void HandleHouseLayout(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint8_t kind = r.Byte();
    const uint8_t kept = r.Byte();
    if (HomeHandle()) HomeHandle()->LoansLeft = kept;
    const int32_t map = HouseOwnMap();
    TUVO_KDraw* house = UvoKDraw();
    if (house != nullptr) {
        house->SetCurrentMap(map);
        house->ClearLayout();
    }
    // The records are read even without a house drawing; only the placing is skipped.
    while (r.Remaining() >= 3) {
        const uint8_t layout = r.Byte();
        const uint8_t x = r.Byte();
        const uint8_t y = r.Byte();
        if (house != nullptr) house->PlaceHouseFurniture(layout, x, y);
    }
    if (house != nullptr) house->RefreshModuleFlags();
    // The number of the last layout goes in as the fallback and the result is stored back. Kind 5
    // on an odd map such as 23001 gives 23004; kind 0 keeps the number as it was.
    const int32_t objectMap = HouseObjectMap(kind, map, HouseObjectMapNumber());
    HouseObjectMapNumber() = objectMap;
    if (RudObjArray() != nullptr) RudObjArray()->LoadMapObjects(objectMap);
    if (house != nullptr) {
        SetupInterior(*house, map);
        house->SaveLayoutForMap();
        // The kind goes in the high part and the size class in the low byte: kind 5 has class 4,
        // so the value is 5 * 256 + 4 = 1284.
        house->HouseValue = kind * 256 + HouseDrawingSizeClass(kind);
        // The walk grid is rebuilt last, when the furniture, the interior and HouseValue all
        // belong to the new layout.
        house->RebuildWalkGrid();
    }
}

// 4: the house map, then (furniture kind, amount) to the end: the stock of the house the
// player stands in. A store window already open keeps its stock and is only refreshed.
void HandleHouseStore(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint16_t map = r.UInt16();
    Tzil_homeHandle* home = HomeHandle();
    // A stock for another map is dropped whole, so that it cannot fill the store window of the
    // current house.
    if (home == nullptr || map != c.OwnCharacter().MapId()) return;
    if (!home->StoreWindow.Exists) {
        home->StoreWindow.Exists = true;
        home->StoreEntries.clear();
        // The store holds 77 entries: further pairs (and a cut last one) are left out, and
        // the window is made all the same.
        while (r.Remaining() >= 3 && home->StoreEntries.size() < 77) {
            Tzil_homeHandle::StoreEntry e;
            e.Kind = r.Byte();
            e.Amount = r.UInt16();
            home->StoreEntries.push_back(e);
        }
        home->StoreWindow.Make();
    }
    if (HomeStoreForm() != nullptr) HomeStoreForm()->RefreshList();
}

// 5: furniture, result, the user's id (result 2).
void HandleFurnitureOpen(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t f = ReadFurniture(r);
    const uint8_t result = r.Byte();
    if (result == 1) {
        // The number is kept for a granted piece of any kind, while a window opens only for
        // cabinets and bookcases.
        if (HomeHandle()) HomeHandle()->FurnitureInUse = f;
        const int32_t kind = FurnitureKind(f);
        if (IsCabinet(kind) || IsBookcase(kind))
            NpcWindows().Open("economy", StorageHandleName(kind), NpcWindowCall{"Open", {f, kind}, {}, {}});
    } else if (result == 2) {
        // The user's id is in the message only with result 2, so it is read inside this branch.
        HouseNote(c, HousePlayerName(r.Int32()) + "正在使用此家俱");
    } else if (result == 3) {
        HouseNote(c, "您无权使用此柜");
    }
}

// 6: furniture, 5-byte item entries into five rows of eight.
void HandleFurnitureContents(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint8_t f = ReadFurniture(r);
    const int32_t kind = FurnitureKind(f);
    // Leaves before the store is reset: a message for another kind of furniture does not wipe the
    // contents shown now.
    if (!IsCabinet(kind) && !IsBookcase(kind)) return;
    NpcWindowCall call{"Contents", {f, kind}, {}, {}};
    // Without a home handle the entries go to a local store that ends with this call; the window
    // still receives them through call.values.
    FurnitureStore local;
    FurnitureStore& store = HomeHandle() ? HomeHandle()->Furniture : local;
    store = FurnitureStore{};
    store.Bookcase = IsBookcase(kind);
    int32_t n = 0;
    while (r.Remaining() >= 5) {
        // One entry more than the places throws. By then the earlier entries are in the store, but
        // the window has not been opened with them.
        if (n >= FurnitureStore::kRows * FurnitureStore::kColumns) throw RangeError("furniture entries");
        FurnitureStore::Entry e;
        e.ItemId = r.UInt16();
        e.Value = r.UInt16();
        // The fifth byte is the item byte; the place's own flag byte starts cleared.
        const uint8_t itemByte = r.Byte();
        // Fills column by column: with five rows, entry 7 goes to row 7 % 5 = 2 and column 7 / 5 =
        // 1, both counted from 0.
        store.Places[static_cast<size_t>(n % FurnitureStore::kRows)][static_cast<size_t>(n / FurnitureStore::kRows)] = e;
        ++store.Count;
        ++n;
        // Three values per entry, in this order. The item byte travels only here, since the
        // store's entry does not receive it.
        call.values.insert(call.values.end(), {e.ItemId, e.Value, itemByte});
    }
    NpcWindows().Open("economy", StorageHandleName(kind), call);
}

// 7 and 8: the item stored or taken.
void HandleFurnitureStored(ClientContext& c, PayloadReader& r) {
    r.Byte();
    // Read for its range check and to move on to the item; the number itself is not needed for the
    // note.
    ReadFurniture(r);
    const uint16_t item = r.UInt16();
    r.UInt16();
    HouseNote(c, CutNote("您已经成功存入" + ByteString(ItemRecordOfId(item).Name.Str())));
}

void HandleFurnitureTaken(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t f = ReadFurniture(r);
    const uint16_t item = r.UInt16();
    const uint16_t variant = r.UInt16();
    const uint8_t itemByte = r.Byte();
    // The test keeps the count from falling below zero when an item is taken without a contents
    // message before it.
    if (HomeHandle() && HomeHandle()->Furniture.Count > 0) --HomeHandle()->Furniture.Count;
    const int32_t kind = FurnitureKind(f);
    if (IsCabinet(kind) || IsBookcase(kind))
        NpcWindows().Open("economy", StorageHandleName(kind), NpcWindowCall{"Taken", {f, kind, item, variant, itemByte}, {}, {}});
    HouseNote(c, CutNote("您已经成功提出" + ByteString(ItemRecordOfId(item).Name.Str())));
}

// 9: furniture, flag, names (length byte and bytes) into the permitted-friends list.
void HandleFurniturePermitList(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint8_t f = ReadFurniture(r);
    // The list of a piece that is not a cabinet, bookcase or stall stays unshown.
    const int32_t kind = FurnitureKind(f);
    // The names are handed to the reader of permitted friends in either case; the flag only
    // decides whether the list is shown, so kind 0 also stays unshown.
    ReadPermittedFriends(r, kind >= 1 && kind <= 24);
}

// 10 and 11: furniture, a byte not used, names read as 9 reads them, joined.
void FurniturePermitChange(ClientContext& c, PayloadReader& r, const char* head) {
    r.Byte();
    ReadFurniture(r);
    r.Byte();
    ByteString names;
    for (int n = 0; !r.AtEnd(); ++n) {
        // Up to 101 names are accepted; a further one throws before the note is written, so no
        // partial list is reported.
        if (n >= 101) throw RangeError("furniture permit names");
        // The names are joined without a separator, in message order.
        names += r.ShortString();
    }
    HouseNote(c, head + names + "成功");
}

void HandleFurniturePermitGranted(ClientContext& c, PayloadReader& r) { FurniturePermitChange(c, r, "授权给"); }
void HandleFurniturePermitRevoked(ClientContext& c, PayloadReader& r) { FurniturePermitChange(c, r, "取消授权给"); }

void HandleFurnitureOrgPermit(ClientContext& c, PayloadReader& r) {
    r.Byte();
    ReadFurniture(r);
    const uint8_t result = r.Byte();
    if (result == 1) HouseNote(c, "授权给组织使用此家俱成功");
    else if (result == 2) HouseNote(c, "授权给组织使用此家俱失败");
}

void HandleFurnitureOrgPermitRevoked(ClientContext& c, PayloadReader& r) {
    r.Byte();
    ReadFurniture(r);
    HouseNote(c, "取消授权给组织使用此家俱成功");
}

// 14-19: village, plot (and days for the reminders).
void Reminder(ClientContext& c, PayloadReader& r, const char* what) {
    // Shared by the three reminders, which differ only in their text. Plot and days are bytes, and
    // std::to_string widens them to int, so plot 7 prints as the digit 7 and not as a control
    // character.
    r.Byte();
    const uint16_t village = r.UInt16();
    const uint8_t plot = r.Byte();
    const uint8_t days = r.Byte();
    HouseNote(c, VillageName(village) + std::to_string(plot) + " \xB8\xB9" + what + " 还剩" + std::to_string(days) +
                     " 天到期");
}

// Reads one byte less than Reminder, as there are no days left to tell. The separator is a
// parameter because the land note puts extra bytes between plot and text and the two house notes
// put none.
void Confiscation(ClientContext& c, PayloadReader& r, const char* separator, const char* what) {
    r.Byte();
    const uint16_t village = r.UInt16();
    const uint8_t plot = r.Byte();
    HouseNote(c, VillageName(village) + std::to_string(plot) + separator + what);
}

void HandleLandTaxDue(ClientContext& c, PayloadReader& r) { Reminder(c, r, "  此地请赶快缴交地税,"); }
void HandleHouseTaxDue(ClientContext& c, PayloadReader& r) { Reminder(c, r, "  此屋请赶快缴交房税,"); }
void HandleHouseLoanDue(ClientContext& c, PayloadReader& r) { Reminder(c, r, "  此屋请赶快缴交房贷,"); }
void HandleLandConfiscated(ClientContext& c, PayloadReader& r) {
    Confiscation(c, r, " \xB8\xB9", "  因为地税没缴,地被没收");
}
void HandleHouseConfiscatedForTax(ClientContext& c, PayloadReader& r) {
    Confiscation(c, r, "", "  因为房税没缴,地和房子被没收");
}
void HandleHouseConfiscatedForLoan(ClientContext& c, PayloadReader& r) {
    Confiscation(c, r, "", "  因为房贷没缴,地和房子被没收");
}

// 20: the server's probe, answered with a trade invitation of the installation's id.
void HandleHouseProbe(ClientContext&, PayloadReader&) {
    const int64_t id = Keys().Int("probe_187_20_id");
    // The setting is read as 64 bits so that the full unsigned range 0 to 4294967295 can be
    // checked; after this the cast below loses nothing.
    if (id < 0 || id > 0xFFFFFFFFLL) throw PlainError("keys.ini: probe_187_20_id must be a 32-bit id");
    ByteWriter w;
    // The answer is seven bytes: 28, 1, 1 and the four bytes of the id. It is only queued here,
    // and dropped when there is no connection object.
    w.Byte(28);
    w.Byte(1);
    w.Byte(1);
    w.UInt32(static_cast<uint32_t>(id));
    if (Commute() != nullptr) Commute()->QueueMessage(w.Take());
}

// Gives sub codes without an action a registered handler that leaves the payload unread.
void IgnoreHouseSubCode(ClientContext&, PayloadReader&) {}

}  // namespace

namespace {
// Holds the object map number between messages; it starts at 0, which HouseObjectMap returns for
// an unknown kind until a first layout has set it.
struct HouseMessageInstances {
    int32_t ObjectMap = 0;
};
}  // namespace

// Returns a reference on purpose: HandleHouseLayout both reads the last number and assigns the new
// one through it.
int32_t& HouseObjectMapNumber() { return Instance<HouseMessageInstances>().ObjectMap; }

ByteString VillageName(int32_t number) {
    static const char* const kVillages[] = {"百花村", "雁阳村", "绿柳村", "剑芫村", "怀湘村",
                                            "天禄村", "梅村",   "欣合村", "沁扬村", "青郎村"};
    static const char* const kTowns[] = {"大理镇",   "京城小镇", "西夏镇", "扬州小镇",
                                         "艋□小镇", "打狗小镇", "莞香镇"};
    // The position in the table is the id's offset, so the order of the names must not change:
    // 21003 gives the fourth village, 22000 the first town. The upper bounds have to follow the
    // table lengths.
    if (number >= 21000 && number <= 21009) return kVillages[number - 21000];
    if (number >= 22000 && number <= 22006) return kTowns[number - 22000];
    return {};
}

// Unlike InteriorSizeClass, an unknown kind gives 0 here and does not keep an earlier class.
int32_t HouseDrawingSizeClass(int32_t kind) {
    switch (kind) {
        case 1: case 2: case 7: case 8: return 1;
        case 3: case 4: case 5: case 6: case 9: case 10: case 11: return 4;
        case 12: case 13: case 17: case 18: return 5;
        case 14: case 15: case 16: case 19: case 20: return 7;
        default: return 0;
    }
}

int32_t HouseObjectMap(int32_t kind, int32_t mapId, int32_t previous) {
    struct Row {
        int32_t first, last, odd, even;
    };
    // The rows cover kinds 1 to 20 without gap or overlap. Each has one object map for odd house
    // maps and one for even ones, and neighbouring rows may share the even one.
    static constexpr Row kRows[] = {{1, 2, 23001, 23002},   {3, 6, 23004, 23002},   {7, 8, 23037, 23038},
                                    {9, 11, 23006, 23038},  {12, 13, 24001, 24002}, {14, 16, 24003, 24002},
                                    {17, 18, 24025, 24026}, {19, 20, 24007, 24026}};
    for (const Row& row : kRows)
        if (kind >= row.first && kind <= row.last) return mapId % 2 != 0 ? row.odd : row.even;
    return previous;
}

// The ranges cover sub codes 0 to 255 except 180, which another handler registers; a new message
// between 21 and 179 means splitting that range.
void RegisterHouseMessageHandlers(MessageRegistry& m) {
    m.Register(187, 0, 0, "HouseMessage.None", IgnoreHouseSubCode);
    m.Register(187, 1, 1, "HouseMessage.HouseArrangeStart", HandleArrangeStart, RecordShape{3});
    m.Register(187, 2, 2, "HouseMessage.HouseArrangeResult", HandleArrangeResult, RecordShape{2});
    m.Register(187, 3, 3, "HouseMessage.HouseLayout", HandleHouseLayout, RecordShape{3});
    m.Register(187, 4, 4, "HouseMessage.HouseStoreContents", HandleHouseStore, RecordShape{3});
    m.Register(187, 5, 5, "HouseMessage.FurnitureOpenResult", HandleFurnitureOpen, RecordShape{3});
    m.Register(187, 6, 6, "HouseMessage.FurnitureContents", HandleFurnitureContents, RecordShape{2});
    m.Register(187, 7, 7, "HouseMessage.FurnitureItemStored", HandleFurnitureStored, RecordShape{6});
    m.Register(187, 8, 8, "HouseMessage.FurnitureItemTaken", HandleFurnitureTaken, RecordShape{7});
    m.Register(187, 9, 9, "HouseMessage.FurniturePermitList", HandleFurniturePermitList, RecordShape{3});
    m.Register(187, 10, 10, "HouseMessage.FurniturePermitGranted", HandleFurniturePermitGranted, RecordShape{3});
    m.Register(187, 11, 11, "HouseMessage.FurniturePermitRevoked", HandleFurniturePermitRevoked, RecordShape{3});
    m.Register(187, 12, 12, "HouseMessage.FurnitureOrgPermitResult", HandleFurnitureOrgPermit, RecordShape{3});
    m.Register(187, 13, 13, "HouseMessage.FurnitureOrgPermitRevoked", HandleFurnitureOrgPermitRevoked, RecordShape{2});
    // Five is what Reminder reads: the leading byte, two for the village, one for the plot and one
    // for the days. The confiscations have no days and need four.
    m.Register(187, 14, 14, "HouseMessage.LandTaxDue", HandleLandTaxDue, RecordShape{5});
    m.Register(187, 15, 15, "HouseMessage.HouseTaxDue", HandleHouseTaxDue, RecordShape{5});
    m.Register(187, 16, 16, "HouseMessage.HouseLoanDue", HandleHouseLoanDue, RecordShape{5});
    m.Register(187, 17, 17, "HouseMessage.LandConfiscated", HandleLandConfiscated, RecordShape{4});
    m.Register(187, 18, 18, "HouseMessage.HouseConfiscatedForTax", HandleHouseConfiscatedForTax, RecordShape{4});
    m.Register(187, 19, 19, "HouseMessage.HouseConfiscatedForLoan", HandleHouseConfiscatedForLoan, RecordShape{4});
    m.Register(187, 20, 20, "HouseMessage.HouseProbe", HandleHouseProbe);
    m.Register(187, 21, 179, "HouseMessage.None", IgnoreHouseSubCode);
    // 180 is the sea headquarters' gate switch (the sea's handlers).
    m.Register(187, 181, 255, "HouseMessage.None", IgnoreHouseSubCode);
}

}  // namespace qc
