/*
 * Runs two linked windows, one moving items between the player's bags and the pet's, the other
 * moving money. Item moves are staged: PutItem and TakeItem change the role's bag and this
 * window's copy of the pet bag at once and note the move in Deposits or Withdrawals, and Confirm
 * sends both lists to the server. CancelAndClose undoes the noted moves on the role instead. Money
 * is not staged; the prompt sends its request directly and changes no amount here. The choice
 * between taking out and putting in lives in the item window, and the two windows hand focus and
 * modality to each other.
 */
#include "features/pets/uvo_petbankform.h"

#include <algorithm>
#include <string>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "features/pets/companion_state.h"
#include "features/pets/pet_tables.h"
#include "features/pets/pet_window_parts.h"
#include "net/out_code_151.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "ui/qo_scroll.h"
#include "world/followers.h"
#include "world/own_points.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "engine/texts/game_texts.h"

namespace qc {

struct FeaturesPetsUvoPetbankformInstances {
    Tuvo_PetBankForm* Uvo_PetBankForm = nullptr;
    Tuvo_InputEditForm* Uvo_InputEditForm = nullptr;
};

// Both accessors return a reference to the slot itself, so that the helpers that create and free a
// window can be given the slot and not just a copy of the pointer.
Tuvo_PetBankForm*& Uvo_PetBankForm() { return Instance<FeaturesPetsUvoPetbankformInstances>().Uvo_PetBankForm; }
Tuvo_InputEditForm*& Uvo_InputEditForm() { return Instance<FeaturesPetsUvoPetbankformInstances>().Uvo_InputEditForm; }

namespace {

constexpr uint16_t kBankYellow = 0xFFE0, kBankLoadColour = 0xFD55, kBankPromptBlue = 31;

void BankNote(const ByteString& text, uint8_t kind) { Context().MessageLog().AddNote(text, kind); }

Tqo_Man* BankOwnAvatar() { return ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr; }

Tzv_Pet* BankPetFollower() {
    Tqo_Man* own = BankOwnAvatar();
    return own != nullptr ? own->Pet.get() : nullptr;
}

// ActivePet indexes PetPlaces directly with 1 to 5; any other value means that no pet is active,
// and callers must expect null.
const TRolePet* BankPet() {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || role->ActivePet < 1 || role->ActivePet > 5) return nullptr;
    return &role->PetPlaces[role->ActivePet];
}

int32_t BankItemWeight(uint16_t itemId) { return ItemRecordOfId(itemId).Weight; }

bool BankInList(uint16_t id, std::initializer_list<uint16_t> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Items the pet never stores, beside those of class 10.
bool BankNeverStored(uint16_t id) {
    // Single ids, three id ranges with both ends included, and a whole trade class. An item is
    // refused as soon as one of them matches.
    return BankInList(id, {28019, 28032, 28041, 28062, 35053, 40322, 40781, 40840, 40916, 43086}) ||
           (id >= 38101 && id <= 38105) || (id >= 45018 && id <= 45027) || (id >= 48005 && id <= 48009) ||
           ItemRecordOfId(id).TradeClass == 10;
}

// The ranges leave out 57000 and 57700, so these two ids do not count as manuals; joining the
// ranges would change that.
bool BankSecretManual(uint16_t id) {
    return (id >= 33553 && id <= 33557) || (id >= 33624 && id <= 33635) || (id >= 56001 && id <= 56999) ||
           (id >= 57001 && id <= 57699) || (id >= 57701 && id <= 57999);
}

// Items that may leave the own character by storing (classes 4, 5, 8, 9 and 12 may not).
bool BankStorableClass(uint16_t id) {
    const uint8_t c = ItemRecordOfId(id).TradeClass;
    return c != 4 && c != 5 && c != 8 && c != 9 && c != 12;
}

// A bag entry the cells show and let the player drag: an item in the normal state, not
// on sale.
bool BankOfferable(const TRoleItem* e) { return e != nullptr && e->ItemId != 0 && e->State == 0; }

// All three fields must agree, since a bag can hold several variants of one item id and each is a
// different thing to the server.
bool BankSameItem(const PetBagPlace& a, const PetBagPlace& b) {
    return a.ItemId == b.ItemId && a.Variant == b.Variant && a.ItemByte == b.ItemByte;
}

// Writes five bytes per item: id and variant with the low byte first, then the item byte. Item
// 28019 (0x6D73) with variant 2 and item byte 100 becomes 73 6D 02 00 64 in hex. Entries emptied
// by CancelPairs have id 0 and are skipped, so a list whose moves all cancelled out gives an empty
// text and Confirm sends nothing for it.
ByteString BankItemText(const std::vector<PetBagPlace>& list) {
    ByteString text;
    for (const PetBagPlace& p : list) {
        if (p.ItemId == 0) continue;
        const uint8_t bytes[5] = {static_cast<uint8_t>(p.ItemId), static_cast<uint8_t>(p.ItemId >> 8),
                                  static_cast<uint8_t>(p.Variant), static_cast<uint8_t>(p.Variant >> 8), p.ItemByte};
        text.append(reinterpret_cast<const char*>(bytes), 5);
    }
    return text;
}

struct BankSpriteOffset {
    int32_t sprite, x, y;
};
constexpr BankSpriteOffset kBankPreviewOffsets[] = {
    {20500, 180, 132}, {20501, 180, 121}, {20502, 180, 137}, {20503, 173, 135}, {20504, 172, 137},
    {20505, 178, 133}, {20506, 179, 125}, {20507, 180, 125}, {20508, 185, 105}, {20509, 180, 142},
    {20510, 185, 146}, {20511, 177, 163}, {20512, 183, 115}, {20513, 178, 105}, {20514, 179, 130},
    {20515, 180, 160}, {20516, 187, 103}, {20517, 180, 143}, {20518, 180, 155},
};

bool BankAllDigits(const ByteString& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// The most money the player may hold after taking some from the pet. For the merchant figures from
// level 10 on, each full ten levels count 100000000: level 25 gives 2 * 100000000 = 200000000.
// Level 9, or any other figure, gives 6000000. The product is formed in 64 bits because from level
// 220 on it no longer fits in 32.
int64_t PetMoneyTakeCap(int32_t figure, int32_t businessLevel) {
    const bool merchant = (figure >= 11 && figure <= 18) || (figure >= 138 && figure <= 145);
    if (merchant && businessLevel >= 10) return int64_t{businessLevel / 10} * 100000000;
    return 6000000;
}

// ---- the backpack window ----------------------------------------------------------------

Tuvo_PetBankForm::Tuvo_PetBankForm() {
    SetBounds(100, 30, 549, 435);
    Visible = true;
    Enabled = true;
    Picture = MenuPictureIndex("ivt001");
    AddPetButton(this, 484, 38, 16, 20, "cls002", [this] { CancelAndClose(); });
    AddPetButton(this, 333, 342, 56, 30, "saf001", [this] { Confirm(); });
    AddPetButton(this, 405, 342, 56, 30, "saf002", [this] { CancelAndClose(); });
    Tabs = AddBagTabs(this, [this](int32_t n) { SelectTab(n); });
    BagBar = AddPetScrollBar(this, 269, 205, 26, 166, "scr001", "scr002", "scr003");
    // Each of the four tabs remembers its own top row. Tab counts from 1 and the arrays from 0,
    // hence the subtraction; Tab must therefore be set before the bar can report a change.
    BagBar->OnChange = [this] { TabRow[static_cast<size_t>(Tab - 1)] = std::clamp(BagBar->Position, 0, TabMax[static_cast<size_t>(Tab - 1)]); };
    PetBar = AddPetScrollBar(this, 480, 66, 20, 262, "seaf02", "seaf03", "seaf04");
    PetBar->OnChange = [this] { PetRow = std::clamp(PetBar->Position, 0, kRows - kShownRows); };
    // The kind and the side tell the two grids apart later: CellEntry looks for owner kind 5, and
    // Dropped treats grid side 0 as the player's bag. A pet cell passes its page as the column.
    const auto cell = [this](uint8_t kind, int32_t c, int32_t r, int32_t x, int32_t y, int32_t side) {
        AddPetCell(this, *this, kind, c, r, x, y, side, [this](const Tzv_PetItemImage& image) { Dropped(image); });
    };
    // Cells are 40 pixels apart, so column 2 of row 1 lies at 66 + 80 = 146 and 210 + 40 = 250.
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) cell(3, c, r, 66 + 40 * c, 210 + 40 * r, 0);
    for (int32_t r = 0; r < kShownRows; ++r)
        for (int32_t p = 0; p < kPages; ++p) cell(5, p, r, 320 + 40 * p, 80 + 40 * r, 1);
}

// Starts a session from the last known pet bag. It forgets all noted moves without undoing them,
// so it must not run while the window holds moves that were neither confirmed nor cancelled.
void Tuvo_PetBankForm::Reset() {
    Deposits.clear();
    Withdrawals.clear();
    const PetBag& bag = OwnPetBag();
    // The stored bag is one flat array, page after page, so row 2 of page 1 is found at kRows + 2.
    for (int32_t p = 0; p < kPages; ++p)
        for (int32_t r = 0; r < kRows; ++r) Places[p][r] = bag.Bank[static_cast<size_t>(p * kRows + r)];
    UsedPlaces = bag.ItemCount;
    PetLoad = bag.Weight;
    PlayerLoad = OwnRole() != nullptr ? OwnRole()->GetCarriedWeight() : 0;
    TakeOut = false;
    PutIn = true;
    LastFrameTime = TickNow();
    SelectTab(1);
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void Tuvo_PetBankForm::SelectTab(int32_t tab) {
    if (tab < 1 || tab > 4) return;
    Tab = tab;
    for (Tqo_TabButton* t : Tabs) t->SetSelected(t->Tag == tab);
    const size_t i = static_cast<size_t>(tab - 1);
    const int32_t length = OwnRole() != nullptr ? std::clamp(OwnRole()->Bag(tab).Length, 0, TRoleBag::kPlaces) : 0;
    // Rows hold five items, rounded up, and the last row may be scrolled to the top: a length of
    // 23 gives 27 / 5 = 5 rows and a maximum of 4. An empty bag would give -1, which is raised to
    // 0.
    TabMax[i] = std::max(0, (length + 4) / 5 - 1);
    // The remembered row may lie beyond the end when the bag has shrunk since, so it is brought
    // back into range before the bar gets it.
    TabRow[i] = std::clamp(TabRow[i], 0, TabMax[i]);
    BagBar->SetRange(0, TabMax[i], TabRow[i]);
    PetRow = 0;
    PetBar->SetRange(0, kRows - kShownRows, 0);
}

bool Tuvo_PetBankForm::HoldsBackpack() const {
    return std::any_of(Places.begin(), Places.end(), [](const auto& page) {
        return std::any_of(page.begin(), page.end(), [](const PetBagPlace& p) { return p.ItemId == kBackpack; });
    });
}

// A sixth of strength and stamina together, rounded down, plus 20 for the backpack: 60 and 63 give
// 123 / 6 = 20, or 40 with it. The backpack is looked for in this window's copy, so the limit
// follows moves that are not confirmed yet. Without an active pet it is 0.
int32_t Tuvo_PetBankForm::PetWeightLimit() const {
    const TRolePet* pet = BankPet();
    if (pet == nullptr) return 0;
    return (pet->Strength + pet->Stamina) / 6 + (HoldsBackpack() ? 20 : 0);
}

// Checks the pet first, then the item, then the room, and changes nothing until all checks have
// passed. The order decides which note the player sees when several reasons apply. A bad slot, an
// item that may not be offered, a full pet bag and an item refused by the mall service return
// false without a note from here.
bool Tuvo_PetBankForm::PutItem(int32_t bag, int32_t slot) {
    Tqo_Role* role = OwnRole();
    const TRolePet* pet = BankPet();
    if (role == nullptr || pet == nullptr || bag < 1 || bag > 4 || slot < 0 || slot >= TRoleBag::kPlaces) return false;
    const TRoleItem* e = role->EntryAt(bag, slot);
    if (!BankOfferable(e)) return false;
    const uint16_t id = e->Id();
    const auto refuse = [](const char* text, uint8_t kind) {
        BankNote(text, kind);
        return false;
    };
    if (PetLoad >= PetWeightLimit()) return refuse(PetCarryNotes[0].data(), 2);
    if (pet->Health == 1) return refuse(PetCarryNotes[1].data(), 2);
    if (pet->Fatigue > 200) return refuse(PetCarryNotes[2].data(), 2);
    if (pet->MoodState == 4) return refuse(PetCarryNotes[3].data(), 2);
    if (bag == 3) {
        if (id == kBackpack && UsedPlaces > 0) return refuse("放入宠物背包失败,请先清空宠物身上其他物品", 0);
        if (BankInList(id, {48012, 48013, 48015})) return refuse("此物品不可存放", 0);
        if (id == 40943 && role->WaistPackHasItems()) return refuse("请先卸下霹雳腰包上的东西", 0);
    }
    if (!BankStorableClass(id)) return refuse("此物品不可存放", 0);
    if (BankNeverStored(id)) return refuse("此物品不可储存", 0);
    if (UsedPlaces >= kPages * kRows) return false;
    if (BankSecretManual(id)) return refuse("秘笈手札只能存放于书柜", 0);
    // A load equal to the limit is allowed: with a limit of 20 and a load of 18, an item of weight
    // 2 fits and one of weight 3 does not. A backpack being stored does not yet raise the limit
    // for its own weight.
    if (PetWeightLimit() < BankItemWeight(id) + PetLoad) return refuse("宠物负重量不足", 2);
    if (bag == 3 && id == kBackpack && HoldsBackpack()) return refuse("宠物身上已背背包", 2);
    // The item is copied before RemoveItem, because e points into the role's bag and may no longer
    // describe this item afterwards.
    const PetBagPlace item{id, static_cast<uint16_t>(e->Variant), e->Durability};
    if (Context().Mall().RejectActivatedItem(id, e->Variant, e->Durability)) return false;
    AddToPet(item);
    role->RemoveItem(item.ItemId, static_cast<int16_t>(item.Variant), item.ItemByte, 0);
    return true;
}

// Takes the first free place going across the pages row by row, so row 0 of every page fills
// before row 1 of the first. PutItem has checked the count of used places beforehand; the search
// itself reports nothing when no place is free.
void Tuvo_PetBankForm::AddToPet(const PetBagPlace& item) {
    Deposits.push_back(item);
    for (int32_t r = 0; r < kRows; ++r)
        for (int32_t p = 0; p < kPages; ++p)
            if (Places[p][r].ItemId == 0) {
                // Setting r to its end value stops the outer loop as well. With the break alone,
                // the item would be written once more in each later row that has a free place.
                Places[p][r] = item;
                r = kRows;
                break;
            }
    const int32_t w = BankItemWeight(item.ItemId);
    PetLoad += w;
    PlayerLoad -= w;
    ++UsedPlaces;
}

// The reverse of PutItem, with the limits of the player in place of the pet's. It refuses at 300
// items or when the weight would pass the limit; reaching the limit exactly is allowed.
bool Tuvo_PetBankForm::TakeItem(int32_t page, int32_t row) {
    Tqo_Role* role = OwnRole();
    if (role == nullptr || page < 0 || page >= kPages || row < 0 || row >= kRows) return false;
    PetBagPlace& place = Places[page][row];
    if (place.ItemId == 0) return false;
    // The count includes the backpack itself, so more than 1 means that something else is still
    // stored. The refusal also ends the session: all moves made so far are undone and the window
    // closes.
    if (place.ItemId == kBackpack && UsedPlaces > 1) {
        BankNote("取下宠物背包失败,请先清空宠物身上其他物品", 2);
        CancelAndClose();
        return false;
    }
    if (role->GetItemCount() >= 300) return BankNote("空间不足", 2), false;
    const int32_t w = BankItemWeight(place.ItemId);
    if (static_cast<int32_t>(role->GetWeightLimit()) < w + PlayerLoad) return BankNote("玩家负重量不足", 2), false;
    // The count comes down before anything else changes, so if it was already 0 it is put back and
    // no item moves.
    if (--UsedPlaces < 0) {
        UsedPlaces = 0;
        return false;
    }
    PetLoad -= w;
    PlayerLoad += w;
    role->AddItem(place.ItemId, static_cast<int16_t>(place.Variant), place.ItemByte, 0);
    // place refers to the cell in the window's copy. It has to be given to the role and noted here
    // before the next line empties it.
    Withdrawals.push_back(place);
    place = PetBagPlace{};
    return true;
}

void Tuvo_PetBankForm::Dropped(const Tzv_PetItemImage& cell) {
    // A bag cell knows just its position on screen. With top row 2, the cell in row 1 and column 3
    // stands for slot (2 + 1) * 5 + 3 = 18. On the pet's side the column is the page and the
    // scroll position is added to the row.
    if (cell.GridSide == 0) PutItem(Tab, (TabRow[static_cast<size_t>(Tab - 1)] + cell.Row) * 5 + cell.Column);
    else TakeItem(cell.Column, PetRow + cell.Row);
}

// Only the same item (id, variant and item byte) cancels: comparing ids alone would send
// neither move when two variants of one item are swapped, and the server would keep the
// one the bags no longer show.
void Tuvo_PetBankForm::CancelPairs() {
    // Pairs are emptied, not erased, so the loop's references stay valid. An emptied deposit has
    // id 0 and cannot match again, so each cancels one withdrawal: two deposits of an item and one
    // withdrawal of it leave one deposit. Running it a second time changes nothing.
    for (PetBagPlace& w : Withdrawals) {
        auto d = std::find_if(Deposits.begin(), Deposits.end(), [&w](const PetBagPlace& p) { return p.ItemId != 0 && BankSameItem(p, w); });
        if (d == Deposits.end()) continue;
        *d = PetBagPlace{};
        w = PetBagPlace{};
    }
}

// Keeps the moves already made on the role's bag and tells the server about them. Pairs are
// cancelled first, so an item that was put in and taken back is neither sent nor seen by the
// backpack check. The withdrawals go out before the deposits, each list as a message of its own.
void Tuvo_PetBankForm::Confirm() {
    if (!Deposits.empty() || !Withdrawals.empty()) {
        CancelPairs();
        const ByteString take = BankItemText(Withdrawals), put = BankItemText(Deposits);
        // The own pet follower wears the backpack from the deposit on, and no longer after
        // its withdrawal.
        const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
        const auto backpack = [](const PetBagPlace& p) { return p.ItemId == kBackpack; };
        if (own != nullptr && own->Pet) {
            if (std::any_of(Withdrawals.begin(), Withdrawals.end(), backpack)) OwnPetErrandState().CarriesSpecialItem = 0;
            if (std::any_of(Deposits.begin(), Deposits.end(), backpack)) OwnPetErrandState().CarriesSpecialItem = 1;
        }
        // The replies undo these moves before applying what the server accepted.
        PetBag& bag = OwnPetBag();
        if (!take.empty()) {
            // The text is stored before the message goes out, so it is already there when the
            // reply arrives; an empty list leaves the earlier pending text alone.
            bag.PendingTake = take;
            if (MsgSender() != nullptr) SendPetBank(*MsgSender(), 29, take, 0);
        }
        if (!put.empty()) {
            bag.PendingPut = put;
            if (MsgSender() != nullptr) SendPetBank(*MsgSender(), 28, put, 0);
        }
    }
    Close();
}

// Gives the deposits back to the role and takes the withdrawals away again, skipping entries
// emptied by CancelPairs. Places and the loads are not restored, because OwnPetBag was never
// touched by the moves and Reset copies it afresh at the next opening.
void Tuvo_PetBankForm::CancelAndClose() {
    CancelPairs();
    if (Tqo_Role* role = OwnRole()) {
        for (const PetBagPlace& d : Deposits)
            if (d.ItemId != 0) role->AddItem(d.ItemId, static_cast<int16_t>(d.Variant), d.ItemByte, 0);
        for (const PetBagPlace& w : Withdrawals)
            if (w.ItemId != 0) role->RemoveItem(w.ItemId, static_cast<int16_t>(w.Variant), w.ItemByte, 0);
    }
    Deposits.clear();
    Withdrawals.clear();
    Close();
}

void Tuvo_PetBankForm::Close() {
    // The prompt goes first because its Close hands focus and modality back to this window; the
    // next line then gives the modality up for good.
    if (Uvo_InputEditForm() != nullptr) Uvo_InputEditForm()->Close();
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    CloseAndFreeLater(Uvo_PetBankForm());
}

void Tuvo_PetBankForm::OpenMoneyPrompt() {
    if (Uvo_InputEditForm() != nullptr) return;
    EnsurePetWindow(Uvo_InputEditForm());
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(Uvo_InputEditForm()->Editor);
    MenuHandler()->SetModal(true, Uvo_InputEditForm());
}

// The router gives screen points; the money icon's rectangle is the window's own.
void Tuvo_PetBankForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    // With the window at 100, 30, a click at 430, 90 becomes 330, 60, which lies on the icon and
    // opens the prompt.
    const int32_t rx = x - Left, ry = y - Top;
    const bool onMoneyIcon = rx >= 317 && rx <= 341 && ry >= 42 && ry <= 74;
    if (onMoneyIcon && Uvo_InputEditForm() == nullptr) return OpenMoneyPrompt();
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// Tells a cell what to draw for its present scroll position. An empty entry stands for a place out
// of range, a missing role or an item that may not be offered, which keeps the display in step
// with what PutItem accepts.
PetCellEntry Tuvo_PetBankForm::CellEntry(const Tzv_PetItemImage& cell) {
    if (cell.OwnerKind == 5) {
        const int32_t row = PetRow + cell.Row;
        if (cell.Column < 0 || cell.Column >= kPages || row < 0 || row >= kRows) return {};
        const PetBagPlace& p = Places[cell.Column][row];
        return PetCellEntry{p.ItemId, p.Variant, p.ItemByte, 0};
    }
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return {};
    const TRoleItem* e = role->EntryAt(Tab, (TabRow[static_cast<size_t>(Tab - 1)] + cell.Row) * 5 + cell.Column);
    if (!BankOfferable(e)) return {};
    return PetCellEntry{e->Id(), static_cast<uint16_t>(e->Variant), e->Durability, 0};
}

void Tuvo_PetBankForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tuvo_PetBankForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawMenuPicture(MenuPictureIndex("pad023"), Left + 50, Top + 40, true);
    const int32_t seaf05 = MenuPictureIndex("seaf05");
    DrawMenuPictureRect(seaf05, Left + 480, Top + 74, platform::Rect{0, 0, 17, 170}, true);
    // The track is drawn in two pieces; the first is 170 high, so this one starts at 74 + 170 =
    // 244.
    DrawMenuPictureRect(seaf05, Left + 480, Top + 244, platform::Rect{0, 125, 17, 217}, true);
    DrawMenuPictureRect(MenuPictureIndex("pad024"), Left + 315, Top + 40, platform::Rect{0, 0, 24, 32}, true);
    DrawMenuPicture(MenuPictureIndex("seaf18"), Left + 345, Top + 46, true);
    const ByteString money(std::to_string(OwnRole() != nullptr ? OwnRole()->PetMoney : 0));
    const int32_t moneyWidth = 6 * static_cast<int32_t>(money.size());
    // Counts 6 pixels per digit to line the amount up on the right at 438: seven digits take 42
    // and start at 396.
    DrawSizedText(0, Left + 438 - moneyWidth, Top + 50, 0, kBankYellow, 0, 250, 12, money, true);
    DrawSizedText(0, Left + 42, Top + 383, 0, kBankYellow, 0, 320, 12, "请点选左键将装备,及金额 存放于宠物身上", true);
    const ByteString load = ByteString("宠物负重：") + std::to_string(PetLoad) + "/" + std::to_string(PetWeightLimit());
    DrawSizedText(0, Left + 350, Top + 383, 0, kBankLoadColour, 0, 320, 12, load, true);
    // The preview walks through its frames and turns once per round.
    const Tzv_Pet* follower = BankPetFollower();
    // Kinds 20500 to 20518 are sprite numbers already, while other kinds are looked up. A negative
    // lookup result becomes 0, which like a missing follower means that no preview is drawn.
    Sprite = follower != nullptr ? (follower->Kind >= 20500 && follower->Kind <= 20518 ? follower->Kind : std::max(0, Tqo_Role::GetPetFigure(follower->Kind))) : 0;
    if (Sprite > 0) {
        const TRolePet* pet = BankPet();
        const uint8_t before = Frame;
        StepPetFrame(Frame, LastFrameTime, PetFramePeriod(pet != nullptr ? pet->Health : 0, pet != nullptr ? pet->MoodState : 0));
        // The step from frame 7 back to 0 ends a round and turns the pet by one of eight
        // directions, with direction 7 followed by 0. The old frame is needed to tell this from a
        // paint in which the frame stayed at 0.
        if (before == 7 && Frame == 0) Direction = static_cast<uint8_t>((Direction + 1) % 8);
        int32_t dx = 145, dy = 145;
        for (const BankSpriteOffset& o : kBankPreviewOffsets)
            if (o.sprite == Sprite) dx = o.x, dy = o.y;
        DrawPetPreview(this, Left + dx, Top + dy, Sprite, Direction, Frame);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// An open window is left as it is, since Reset would forget its unconfirmed moves while the role's
// bag still shows them.
void OpenPetBankWindow() {
    if (Uvo_PetBankForm() != nullptr || BankPetFollower() == nullptr) return;
    EnsurePetWindow(Uvo_PetBankForm()).Reset();
}

// ---- the money prompt -------------------------------------------------------------------

Tuvo_InputEditForm::Tuvo_InputEditForm() {
    SetBounds(300, 200, 194, 133);
    SetBorderWidth(8);
    Visible = true;
    Enabled = true;
    Picture = MenuPictureIndex("add004");
    Editor = new Tqo_Editor(this);
    Editor->SetBounds(18, 45, 140, 32);
    Editor->SetMaxLength(7);
    Editor->CaretPicture = MenuPictureIndex("yes003");
    Editor->Visible = true;
    Editor->Enabled = true;
    Editor->OnEnter = [this](uint16_t&, uint32_t) { Confirm(); };
    const bool simplified = IsSimplifiedChinese(false);
    AddPetButton(this, 30, 102, 48, 20, simplified ? "flw002s" : "flw002", [this] { Confirm(); });
    AddPetButton(this, 112, 102, 48, 20, simplified ? "flw003s" : "flw003", [this] { Close(); });
}

// Empty input brings a note and anything but digits is wiped, both with the prompt left open. A
// refused amount also leaves it open, with the field cleared for another try. An accepted amount
// closes it, and 0 closes it without a message to the server.
void Tuvo_InputEditForm::Confirm() {
    Tuvo_PetBankForm* bank = Uvo_PetBankForm();
    Tqo_Role* role = OwnRole();
    const ByteString text = Editor->Text;
    if (text.empty()) return BankNote("请输入正确数字", 2);
    if (!BankAllDigits(text)) return Editor->Clear();
    if (bank == nullptr || role == nullptr) return Close();
    const int64_t amount = std::stoll(std::string(text));  // at most 7 digits
    // Both amounts are widened to 64 bits, so adding the input cannot wrap around and slip below a
    // limit.
    const int64_t own = role->Money, pet = role->PetMoney;
    const char* refusal = nullptr;
    if (bank->TakeOut) {
        const Tqo_Man* avatar = BankOwnAvatar();
        const int64_t cap = PetMoneyTakeCap(avatar != nullptr ? avatar->GetFigure() : 0, OwnPoints().CommerceLevel);
        // The player's limit is tested before the pet's funds. With 5500000 in hand and a limit of
        // 6000000, taking 600000 would make 6100000 and is refused even if the pet has that much.
        if (own + amount > cap) refusal = "玩家金额上限已满";
        else if (pet < amount) refusal = "宠物身上无那么多金额！";
        else if (amount != 0 && MsgSender() != nullptr) SendPetBank(*MsgSender(), 32, {}, amount);
    } else {
        // The pet may hold exactly 1000000: with 400000 on it, 600000 more is accepted and 700000
        // is refused.
        if (pet + amount > 1000000) refusal = "宠物金额上限已满";
        else if (own < amount) refusal = "玩家身上无足够金额！";
        else if (amount != 0 && MsgSender() != nullptr) SendPetBank(*MsgSender(), 31, {}, amount);
    }
    if (refusal == nullptr) return Close();
    BankNote(refusal, 2);
    Editor->Clear();
}

// Gives up its own modality before the item window takes it over. When the item window is closing
// too, it calls this first and then releases that modality itself.
void Tuvo_InputEditForm::Close() {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    CloseAndFreeLater(Uvo_InputEditForm());
    if (Uvo_PetBankForm() != nullptr && MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(Uvo_PetBankForm());
        MenuHandler()->SetModal(true, Uvo_PetBankForm());
    }
}

// The choice marks' rectangles are the window's own; the router gives screen points.
void Tuvo_InputEditForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    Tuvo_PetBankForm* bank = Uvo_PetBankForm();
    const int32_t rx = x - Left, ry = y - Top;
    if (bank == nullptr || ry < 91 || ry > 100) return;
    // The two flags are set together so that they stay opposites. They belong to the item window,
    // so the choice is kept when the prompt is closed and opened again, until Reset returns it to
    // putting in.
    if (rx >= 31 && rx <= 42) bank->TakeOut = true, bank->PutIn = false;
    if (rx >= 121 && rx <= 132) bank->TakeOut = false, bank->PutIn = true;
}

void Tuvo_InputEditForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tuvo_InputEditForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const Tqo_Role* role = OwnRole();
    const auto line = [this](int32_t y, const ByteString& s) {
        DrawSizedText(0, Left + 20, Top + y, 0, kBankPromptBlue, 0, 160, 12, s, true);
    };
    line(15, ByteString("玩家身上:") + std::to_string(role != nullptr ? role->Money : 0));
    line(34, ByteString("宠物身上:") + std::to_string(role != nullptr ? role->PetMoney : 0));
    line(90, "   提领       存放");
    // Without an item window the prompt shows putting in as chosen, the same choice that Reset
    // starts with.
    const bool takeOut = Uvo_PetBankForm() != nullptr && Uvo_PetBankForm()->TakeOut;
    DrawMenuPicture(MenuPictureIndex(takeOut ? "ash008" : "ash007"), Left + 30, Top + 90, true);
    DrawMenuPicture(MenuPictureIndex(takeOut ? "ash007" : "ash008"), Left + 120, Top + 90, true);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
