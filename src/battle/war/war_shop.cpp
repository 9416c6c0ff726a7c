/*
 * Runs the shop of a war battle: it loads a goods table chosen by the map, lists the goods and the
 * own hero's six items in two grids, and turns cell clicks into messages under code 209. Zone,
 * switched by the two tabs, decides which grid may act, 0 for buying and 1 for selling. A click
 * changes neither gold nor items here; DropSellEntry and AddSellEntry bring the sell grid up to
 * date separately. OpenDotaStore makes the window when there is none, and CloseStore gives it up,
 * so the lists are built afresh at the next opening.
 */
#include "battle/war/war_shop.h"

#include <algorithm>

#include "base/errors.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/fight_command.h"
#include "battle/war/war_screen.h"
#include "battle/war/war_state.h"
#include "core/client_context.h"
#include "core/services/battle_service.h"
#include "core/services/message_log_service.h"
#include "engine/archive/data_root.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "text/locale_flag.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/mav_scrollbar.h"

namespace qc {

namespace {

// The goods table is kept beside the window pointer, not inside the window, so it outlives a
// closed shop until the next load replaces it.
struct BattleWarShopInstances {
    TUvo_DotaStore* store = nullptr;
    std::array<WarGoodsRecord, kWarGoodsRecords> goods{};
};

bool WsIn(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

void WsNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// Without a message sender the payload is dropped silently.
void WsSend(std::string_view payload) {
    if (MsgSender()) MsgSender()->SendWithCode(209, payload);
}

// The count byte a war item is listed with in the sell grid.
uint8_t WsListedCount(uint8_t count) { return count == 200 ? 199 : count; }

// Looks the hero up by the own player id; slot 0 means the player is not in the war list, and
// callers get null.
WarPlayer* WsOwnHero() {
    const int32_t slot = WarSlotOf(WarOwnId());
    return slot ? &WarPlayerAt(slot) : nullptr;
}

}  // namespace

std::array<WarGoodsRecord, kWarGoodsRecords>& WarStoreGoods() { return Instance<BattleWarShopInstances>().goods; }
// Null while no shop exists; the war screen also tests this to decide whether to draw the item
// slots.
TUvo_DotaStore*& DotaStore() { return Instance<BattleWarShopInstances>().store; }

// The kind matters only on maps of family 'C'. Maps matched by no test use the last name, among
// them 17001-17003 and also 17340, which lies between the two tested by number.
std::string WarGoodsFileName(int32_t ownMap, int32_t kind) {
    if (WsIn(ownMap, 17011, 17090)) return "dat\\dthing2.tbl";
    if (WarMapFamily(ownMap) == 'C') return kind == 3 ? "dat\\dthing4.tbl" : "dat\\dthing3.tbl";
    if (ownMap == 17339) return "dat\\dthing5.tbl";
    if (ownMap == 17341) return "dat\\dthing6.tbl";
    return "dat\\dthing.tbl";
}

// A missing file gives false, while one that cannot be read or is too short throws. Records are
// parsed into a local table that replaces the shared one at the end, so a failure keeps the old
// goods.
bool LoadWarGoods(const std::string& fileName) {
    const auto host = DataPath(fileName);
    if (!host || !platform::FileExists(*host)) return false;
    const auto bytes = platform::ReadWholeFile(*host);
    if (!bytes) throw ReadError("cannot read " + fileName);
    // The size is checked before anything is copied: a short file leaves the table whole.
    if (bytes->size() < kWarGoodsFileSize)
        throw ReadError(fileName + " has " + std::to_string(bytes->size()) + " bytes, " +
                        std::to_string(kWarGoodsFileSize) + " needed");
    std::array<WarGoodsRecord, kWarGoodsRecords> table{};
    for (size_t i = 0; i < kWarGoodsRecords; ++i) {
        // Each record gets its own reader at i * kWarGoodsRecordSize, so fields left unread cannot
        // shift the next record. Bytes after the last record are ignored.
        PayloadReader r(std::string_view(*bytes).substr(i * kWarGoodsRecordSize, kWarGoodsRecordSize));
        WarGoodsRecord& g = table[i];
        g.ItemId = r.UInt16();
        // The byte between the item id and Shown is not used, but has to be stepped over for Shown
        // and Price to be read from the right place.
        r.Skip(1);
        g.Shown = r.Byte();
        g.Price = r.Int32();
    }
    WarStoreGoods() = table;
    return true;
}

TUvo_DotaStore::TUvo_DotaStore(uint8_t kind) {
    SetBounds(277, 24, 383, 460);
    Visible = true;
    Background = MenuPictureIndex("psn001");
    LoadFrameSetB();
    ScrollPicture = MenuPictureIndex("scr004");
    CloseButton = new Tqo_Button(this);
    CloseButton->SetBounds(320, 30, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { CloseStore(); };
    GoodsGrid = new TMav_Grid(this);
    GoodsGrid->SetBounds(64, 88, 232, 168);
    GoodsGrid->SetPicture("market03");
    // A single list without tab buttons.
    GoodsGrid->Build(4, 5, 0, 0);
    GoodsGrid->BuildScrollBar(TGridBounds{0, 0, 27, 168}, "scr001", TGridBounds{209, 5, 18, 20}, "scr002",
                              TGridBounds{209, 144, 18, 20}, TGridBounds{206, 28, 24, 20}, "scr003", 120, 4);
    SellGrid = new TMav_Grid(this);
    SellGrid->SetBounds(64, 260, 120, 80);
    SellGrid->SetPicture("Dota115");
    // Two by three cells, one for each of the hero's six item slots.
    SellGrid->Build(2, 3, 0, 0);
    const bool simplified = IsSimplifiedChinese(false);
    BuyTab = new Tqo_TabButton(this);
    BuyTab->SetBounds(195, 285, 56, 30);
    BuyTab->Picture = MenuPictureIndex(simplified ? "Buy004s" : "Buy004");
    BuyTab->OnClick = [this] { BuyTabClick(); };
    BuyTab->SetSelected(true);
    SellTab = new Tqo_TabButton(this);
    SellTab->SetBounds(260, 285, 56, 30);
    SellTab->Picture = MenuPictureIndex(simplified ? "Buy005s" : "Buy005");
    SellTab->OnClick = [this] { SellTabClick(); };

    // When the goods file is missing the window still opens, with both grids empty and without
    // click handlers.
    if (!LoadWarGoods(WarGoodsFileName(WarOwnMap(), kind))) return;
    // Every non-empty record is listed, gaps or not; a byte counts them, so at most 255.
    int32_t n = 0;
    for (const WarGoodsRecord& g : WarStoreGoods()) {
        if (g.ItemId == 0) continue;
        if (++n > 255) throw RangeError("the war shop lists at most 255 goods");
        GoodsGrid->AppendItem(1, g.ItemId, 0, g.Shown, 0);
    }
    EntryCount = static_cast<uint8_t>(n);
    GoodsGrid->OnCellClick = [this](uint16_t code, uint16_t, uint8_t, uint8_t, uint16_t, int32_t) { BuyItem(code); };
    // Without the war screen the goods are listed, but the sell grid stays empty.
    if (!WarkindForm()) return;
    if (const WarPlayer* own = WsOwnHero())
        for (size_t j = 1; j <= 6; ++j) {
            const WarItemEntry& it = own->Items[j];
            // Empty slots are appended too, so the grid's entries line up with item slots 1..6.
            // The count goes into the flag byte that the click handler below hands to SellItem.
            SellGrid->AppendItem(1, it.ItemId, 0, WsListedCount(it.Count), 0);
        }
    EntryCount = 6;
    SellGrid->OnCellClick = [this](uint16_t code, uint16_t, uint8_t flags, uint8_t, uint16_t, int32_t) {
        SellItem(code, flags);
    };
}

TUvo_DotaStore::~TUvo_DotaStore() {
    // The pointer is cleared only if it still names this window, so destroying one shop cannot
    // make another vanish from DotaStore.
    if (DotaStore() == this) DotaStore() = nullptr;
}

void TUvo_DotaStore::Paint() {
    const int32_t l = Left, t = Top;
    // The window is shorter than its picture. Rows 0 to 280 are drawn first, then rows 360 to 483
    // from 270 down, overlapping by 10; the third piece covers most of that seam.
    DrawMenuPictureRect(Background, l, t, platform::Rect{0, 0, 363, 280}, true);
    DrawMenuPictureRect(Background, l, t + 270, platform::Rect{0, 360, 363, 483}, true);
    DrawMenuPictureRect(Background, l + 64, t + 250, platform::Rect{50, 72, 285, 130}, true);
    DrawMenuPictureRect(Background, 374, 284, platform::Rect{100, 34, 260, 110}, true);
}

void TUvo_DotaStore::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawWindow(handler);
    DrawSizedText(2, Left + 142, Top + 58, 0, 0xFE04, 0, 180, 24, "商  店", true);
}

// Focus and modal state both belong to the menu handler, so without one nothing happens. An
// already open shop can be shown again this way.
void TUvo_DotaStore::ShowStore() {
    if (!MenuHandler()) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TUvo_DotaStore::CloseStore() {
    TUvo_DotaStore* self = this;
    // The last branch deletes the object at once, so nothing after this chain may touch a member;
    // the lines below use only global state.
    if (DotaStore() == this) CloseAndFreeLater(DotaStore());
    else if (MenuHandler()) MenuHandler()->CloseAndFreeLater(self);
    else delete self;
    // On these maps closing ends here. On others the battle field gets a click of its own and the
    // war screen's CursorMode goes to 0.
    if (WsIn(WarOwnMap(), 17011, 17090)) return;
    if (TJq_Fight* f = Context().Battle().FightRecord()) {
        HandleFightClick(*f, 0, 0, 1);
        if (WarkindForm()) WarkindForm()->CursorMode = 0;
    }
}

void TUvo_DotaStore::BuyTabClick() {
    Zone = 0;
    BuyTab->SetSelected(true);
    SellTab->SetSelected(false);
}

void TUvo_DotaStore::SellTabClick() {
    Zone = 1;
    SellTab->SetSelected(true);
    BuyTab->SetSelected(false);
}

// Checks zone, gold and room, then asks for the item. The payload is 3 and the item id with its
// low byte first: id 0x0102 is sent as 03 02 01.
void TUvo_DotaStore::BuyItem(uint16_t itemId) {
    if (Zone == 1) return WsNote("次区只许「买」！");
    if (!WarkindForm()) return;
    WarPlayer* own = WsOwnHero();
    if (!own) return;
    for (const WarGoodsRecord& g : WarStoreGoods())
        if (g.ItemId == itemId) {
            // Gold equal to the price is enough. A negative price skips the test, which also keeps
            // it from turning into a huge unsigned number.
            if (g.Price >= 0 && static_cast<uint32_t>(own->Gold) < static_cast<uint32_t>(g.Price))
                return WsNote("玩家身上无足够金额！");
            break;
        }
    // One free slot is enough and the slot itself is not sent. With all six taken the loop ends
    // without a message or a note.
    for (size_t j = 1; j <= 6; ++j)
        if (own->Items[j].ItemId == 0) {
            const char payload[] = {0x03, static_cast<char>(itemId & 0xFF), static_cast<char>(itemId >> 8)};
            return WsSend(std::string_view(payload, 3));
        }
}

// Finds the slot by item id and listed count together, so that of two stacks of one item the
// clicked one is sold. If both are equal, the lower slot is taken. The payload is 13, the slot and
// the item id, low byte first.
void TUvo_DotaStore::SellItem(uint16_t itemId, uint8_t shown) {
    if (Zone == 0) return WsNote("次区只许「卖」！");
    if (!WarkindForm()) return;
    WarPlayer* own = WsOwnHero();
    if (!own) return;
    for (size_t j = 1; j <= 6; ++j) {
        const WarItemEntry& it = own->Items[j];
        // A count of 200 is listed as 199: the listed byte still names its slot.
        if (it.ItemId == itemId && WsListedCount(it.Count) == shown) {
            const char payload[] = {0x0D, static_cast<char>(j), static_cast<char>(itemId & 0xFF),
                                    static_cast<char>(itemId >> 8)};
            return WsSend(std::string_view(payload, 4));
        }
    }
}

// The count is kept in the entry's first flag byte both ways, where the listing at
// creation puts it and where the sell click reads it: matching or adding it as the
// amount would leave a sold item listed and make an added one unsellable.
void TUvo_DotaStore::DropSellEntry(uint16_t itemId, uint8_t count) {
    // A grid without any tab has no entry to remove.
    if (SellGrid->TabEntries.empty()) return;
    std::vector<TGridEntry>& entries = SellGrid->TabEntries[0];
    const uint8_t listed = WsListedCount(count);
    for (size_t i = 0; i < entries.size() && i < 6; ++i) {
        TGridEntry& e = entries[i];
        if (e.Code == itemId && e.Flags == listed) {
            // The entry is blanked, not erased, so the others keep their places in the grid.
            e.Code = 0;
            e.Amount = 0;
            return;
        }
    }
}

void TUvo_DotaStore::AddSellEntry(uint16_t itemId, uint8_t count) {
    // The count passes through the same mapping as at creation, so a stack of 200 is stored as
    // 199, the value that SellItem and DropSellEntry compare with.
    SellGrid->AddItem(1, itemId, 0, WsListedCount(count), 0);
}

// The kind counts only when the window is made; a shop that is already open keeps its goods and is
// just brought up again.
void OpenDotaStore(uint8_t kind) {
    TUvo_DotaStore*& store = DotaStore();
    if (!store) {
        store = new TUvo_DotaStore(kind);
        if (MenuHandler()) MenuHandler()->AddForm(store);
    }
    store->ShowStore();
}

}  // namespace qc
