/*
 * Runs the window that sends the active pet on one of six life-skill errands, plus the friend-list
 * pop-up that fills its name field. Opening raises a shared errand flag; building the window reads
 * it to pick the skill, loads the lists and makes the window modal. Drops then move entries
 * between the two grids on the window's own copies, keeping load, money and total in step. Confirm
 * packs the right grid into one message, while cancel and close clear the errand flags. Skills
 * count in window order but flags and messages use errand kinds, with kErrandKinds translating
 * between them.
 */
#include "features/pets/uvo_petlifeskillform.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/pets/companion_state.h"
#include "features/pets/pet_tables.h"
#include "features/pets/pet_window_parts.h"
#include "net/out_code_151.h"
#include "net/qo_msgsender.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_scroll.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesPetsUvoPetlifeskillformInstances {
    Tuvo_PetLifeSkillForm* Uvo_PetLifeSkillForm = nullptr;
    Tzil_SearchFriPop* Zil_SearchFriPop = nullptr;
};

// Returns the slot itself, so a caller can replace the pointer. A null slot means no window is
// open, which is what OpenPetLifeSkillWindow tests.
Tuvo_PetLifeSkillForm*& Uvo_PetLifeSkillForm() {
    return Instance<FeaturesPetsUvoPetlifeskillformInstances>().Uvo_PetLifeSkillForm;
}
Tzil_SearchFriPop*& Zil_SearchFriPop() { return Instance<FeaturesPetsUvoPetlifeskillformInstances>().Zil_SearchFriPop; }

namespace {

// Errand kind of each skill in window order. The first two are swapped: skill 0 (buying) is kind 2
// and skill 1 (selling) is kind 1. Flags, LifeSkillExp and Learned's source are indexed by kind -
// 1, so using Skill there directly would mix up buying and selling.
constexpr int32_t kErrandKinds[6] = {2, 1, 3, 4, 5, 6};
const auto kSkillNames = TextPointers(PetErrandNames);
constexpr uint16_t kMagenta = 0xF81F, kBlue = 31, kRed = 0xF800;

void ErrandNote(const ByteString& text) { Context().MessageLog().AddNote(text, 2); }

// Borrowed from the own avatar, which owns the pet; null without a manager, an avatar or a pet.
// Fetch it anew at each use instead of keeping it.
Tzv_Pet* Follower() {
    Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    return own != nullptr ? own->Pet.get() : nullptr;
}

// The role's record of the active pet, which can exist while no follower stands in the world.
// ActivePet is used as the index unchanged, so valid places run from 1 to 5 and 0 is refused.
const TRolePet* ErrandPet() {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || role->ActivePet < 1 || role->ActivePet > 5) return nullptr;
    const TRolePet& p = role->PetPlaces[role->ActivePet];
    return p.InUse ? &p : nullptr;
}

// The follower's errand flags; without a follower there is none to set.
std::array<uint8_t, 6>& Flags() {
    // The wipe happens at every access, so a flag written without a follower lasts only until the
    // next call.
    if (Follower() == nullptr) PetErrandFlags().fill(0);
    return PetErrandFlags();
}

int32_t ErrandWeight(uint16_t id) { return ItemRecordOfId(id).Weight; }

bool IsTradeGood(uint16_t id) {
    const uint8_t c = ItemRecordOfId(id).TradeClass;
    return c == 1 || c == 2;
}

// The pet's weight limit: its strength and stamina, and 20 more while the own pet follower
// wears the backpack (the pet bag's list and the backpack window set and clear that flag).
int32_t ErrandWeightLimit() {
    // The division drops the remainder: strength 100 and stamina 55 give 155 / 6 = 25, or 45 with
    // the backpack. Without an active pet the limit is 0, so any good that weighs something is
    // refused.
    const TRolePet* pet = ErrandPet();
    if (pet == nullptr) return 0;
    const bool backpack = OwnPetErrandState().CarriesSpecialItem != 0;
    return (pet->Strength + pet->Stamina) / 6 + (backpack ? 20 : 0);
}

// Only id, variant and item byte come from the bag place; price and name are looked up in the item
// table.
Rzv_ItemType ItemOf(uint16_t id, uint16_t variant, uint8_t itemByte) {
    const ItemRd& r = ItemRecordOfId(id);
    return Rzv_ItemType{id, variant, itemByte, r.Price, r.Name.Str()};
}

}  // namespace

int32_t ErrandKindOfSkill(int32_t skill) { return skill >= 0 && skill < 6 ? kErrandKinds[skill] : 0; }

// Adds a tenth to the price and rounds to a whole number. In the default rounding mode a half goes
// to the even neighbour: 15 gives 16.5 and then 16, 5 gives 5.5 and then 6. The 64-bit product
// keeps a high price from overflowing.
int32_t ErrandCost(int32_t price) { return static_cast<int32_t>(std::nearbyint(int64_t{price} * 11 / 10.0)); }
// Seven tenths of the price with the same rounding: 100 gives 70, 15 gives 10.5 and then 10.
// Dropping and taking back must both use this function, or Total would drift.
int32_t ErrandProceeds(int32_t price) { return static_cast<int32_t>(std::nearbyint(int64_t{price} * 7 / 10.0)); }

// The heading reads "让 <pet> <skill>": the player sends the pet on the errand.
ByteString ErrandHeading(const ByteString& petName, const ByteString& skillName) {
    // The cut covers the leading word and the pet name together, so a long name is shortened while
    // the skill name stays whole.
    return CutGbk("让 " + petName, 13) + " " + skillName;
}

// ---- the window -------------------------------------------------------------------------

Tuvo_PetLifeSkillForm::Tuvo_PetLifeSkillForm() {
    SetBounds(130, 10, 469, 465);
    Visible = true;
    Enabled = true;
    Picture = MenuPictureIndex("pad027");
    AddPetButton(this, 430, 36, 16, 20, "cls002", [this] { CloseAndForget(); });
    AddPetButton(this, 110, 396, 77, 34, "pad020", [this] { Confirm(); });
    AddPetButton(this, 312, 396, 77, 34, "pad021", [this] { CloseAndForget(); });
    AddPetButton(this, 226, 150, 35, 20, "arr201", [this] { ChangeSkill(-1); });
    AddPetButton(this, 226, 176, 35, 20, "arr202", [this] { ChangeSkill(1); });
    FriendButton = AddPetButton(this, 411, 67, 17, 20, "ivt005", [this] { OpenFriendList(); });
    NameEditor = new Tqo_Editor(this);
    NameEditor->SetBounds(280, 61, 140, 32);
    NameEditor->SetMaxLength(16);
    NameEditor->SetFontColor(0xFFE0);
    NameEditor->SetBackColor(0);
    NameEditor->OnEnter = [this](uint16_t&, uint32_t) { Confirm(); };
    // One handler serves both grids; Dropped tells them apart by the cell's GridSide. Owner kinds
    // 6 (left) and 7 (right) are what CellEntry uses to choose the list.
    const auto dropped = [this](const Tzv_PetItemImage& image) { Dropped(image); };
    for (int32_t r = 0; r < kShownRows; ++r)
        for (int32_t c = 0; c < kColumns; ++c) {
            AddPetCell(this, *this, 6, c, r, 68 + 40 * c, 106 + 40 * r, 0, dropped);
            AddPetCell(this, *this, 7, c, r, 276 + 40 * c, 106 + 40 * r, 1, dropped);
        }
    // The callback keeps a reference to the LeftTop or RightTop member, not to a local, so it
    // stays valid for as long as the window lives.
    const auto bar = [this](int32_t x, int32_t& top) {
        Tqo_ScrollBar* b = AddPetScrollBar(this, x, 101, 26, 237, "scr001", "scr002", "seaf04");
        b->OnChange = [b, &top] { top = std::max(0, b->Position); };
        return b;
    };
    LeftBar = bar(195, LeftTop);
    RightBar = bar(400, RightTop);
    // The right grid has the same rows for every skill, so its range is set once. The left range
    // depends on the skill and is set in Draw.
    RightBar->SetRange(0, kPetRows - kShownRows, 0);
    // Must come after the controls are made: Reset reaches LayNameControls, which uses
    // FriendButton and NameEditor without a null check.
    Reset();
}

// Has to run before each load, because LoadPetItems adds to Load and PetCount instead of setting
// them. Learned and the scroll positions are left alone.
void Tuvo_PetLifeSkillForm::ClearLists() {
    for (auto& column : Goods) column.fill(Rzv_ItemType{});
    for (auto& column : PetItems) column.fill(Rzv_ItemType{});
    for (auto& column : Chosen) column.fill(Rzv_ItemType{});
    PetCount = ChosenCount = Load = Money = Total = 0;
}

void Tuvo_PetLifeSkillForm::Reset() {
    ClearLists();
    const TRolePet* pet = ErrandPet();
    // The skills window numbers the life skills by kind (1-6 as 0-5).
    for (int32_t s = 0; s < 6; ++s)
        Learned[static_cast<size_t>(s)] = pet != nullptr && pet->LifeSkillExp[static_cast<size_t>(kErrandKinds[s] - 1)] > 0;
    // Buying is the fallback when no flag is set. Otherwise the first flag in window order wins,
    // so with kinds 1 and 2 both raised the window opens on kind 2.
    Skill = 0;
    for (int32_t s = 0; s < 6; ++s)
        if (Flags()[static_cast<size_t>(kErrandKinds[s] - 1)] != 0) {
            Skill = s;
            break;
        }
    ShowSkill();
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void Tuvo_PetLifeSkillForm::ChangeSkill(int32_t delta) {
    // Adding 6 keeps the remainder from going negative: from skill 0, -1 gives 5, and from skill
    // 5, +1 gives 12 % 6 = 0.
    Skill = (Skill + delta + 6) % 6;
    // Drops so far changed only the window's copies, so clearing them abandons the selection and
    // ShowSkill reloads the pet's items from the bag.
    ClearLists();
    NameEditor->Clear();
    LeftTop = 0;
    ShowSkill();
}

int32_t Tuvo_PetLifeSkillForm::LeftMaximum() const {
    if (Skill == 0) return kGoodsRows - kShownRows;
    // Skill 5 has no list on the left, so its range is a token one that scrolls nothing.
    return Skill == 5 ? 1 : kPetRows - kShownRows;
}

// The goods are the trade goods of the shared list set, in item-table order.
void Tuvo_PetLifeSkillForm::LoadGoods() {
    std::vector<uint16_t> ids;
    if (GameSet() != nullptr) GameSet()->CollectListItems(ids);
    int32_t place = 0;
    for (uint16_t id : ids) {
        // Places fill row by row: with three columns, place 7 lands in row 2, column 1.
        const int32_t row = place / kColumns, column = place % kColumns;
        // Row 79 keeps only its first place: 238 goods at most, the rest dropped.
        if (row > kGoodsRows - 1 || (row == kGoodsRows - 1 && column > 0)) break;
        const ItemRd& r = ItemRecordOfId(id);
        Goods[static_cast<size_t>(column)][static_cast<size_t>(row)] = Rzv_ItemType{id, 0, r.MaxUses, r.Price, r.Name.Str()};
        ++place;
    }
}

void Tuvo_PetLifeSkillForm::LoadPetItems() {
    const PetBag& bag = OwnPetBag();
    for (int32_t row = 0; row < kPetRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column) {
            // Each item keeps its bag position, so gaps in the bag stay gaps in the grid. Skill 0
            // loads these too, although its left grid shows goods, because the purchase checks
            // need the pet's current load and money.
            const PetBagPlace& p = bag.LifeSkill[static_cast<size_t>(row * kColumns + column)];
            if (p.ItemId == 0) continue;
            PetItems[static_cast<size_t>(column)][static_cast<size_t>(row)] = ItemOf(p.ItemId, p.Variant, p.ItemByte);
            Load += ErrandWeight(p.ItemId);
            ++PetCount;
        }
    Money = OwnRole() != nullptr ? OwnRole()->PetMoney : 0;
}

void Tuvo_PetLifeSkillForm::LayNameControls() {
    // Only skills 4 and 5 name a player, and an unlearned one keeps its field and friend button
    // hidden and disabled.
    const bool named = Learned[static_cast<size_t>(Skill)] && Skill >= 4;
    FriendButton->Enabled = FriendButton->Visible = named;
    NameEditor->Enabled = NameEditor->Visible = named;
}

void Tuvo_PetLifeSkillForm::ShowSkill() {
    LayNameControls();
    // An unlearned skill leaves the lists as the caller cleared them, so both grids stay empty and
    // nothing can be dropped.
    if (!Learned[static_cast<size_t>(Skill)]) return;
    switch (Skill) {
    case 0:
        LoadGoods();
        LoadPetItems();
        Total = 0;
        break;
    case 1: LoadPetItems(); break;
    case 2:
    case 3:
        LoadPetItems();
        ErrandNote("提醒！请确认宠物身上有足够的金额于钱庄 寄放&修复");
        break;
    case 4:
        LoadPetItems();
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(NameEditor);
        break;
    default:
        break;
    }
}

// Searches row by row from the left and copies the item into the first empty place; false means
// the list is full and unchanged. The source is not touched, so a caller that moves an item must
// empty it afterwards.
bool Tuvo_PetLifeSkillForm::ToFirstFree(std::array<std::array<Rzv_ItemType, kPetRows>, kColumns>& list,
                                        const Rzv_ItemType& item) {
    for (int32_t row = 0; row < kPetRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column) {
            Rzv_ItemType& p = list[static_cast<size_t>(column)][static_cast<size_t>(row)];
            if (p.ItemId != 0) continue;
            p = item;
            return true;
        }
    return false;
}

void Tuvo_PetLifeSkillForm::LeftDropped(int32_t column, int32_t row) {
    if (column < 0 || column >= kColumns || row < 0 || Skill == 5) return;
    if (Skill == 0) {
        if (row >= kGoodsRows) return;
        // Buying copies the good and leaves it in the list, so the same one can be chosen
        // repeatedly.
        const Rzv_ItemType good = Goods[static_cast<size_t>(column)][static_cast<size_t>(row)];
        if (good.ItemId == 0) return;
        const int32_t c = ErrandCost(good.Price), w = ErrandWeight(good.ItemId);
        if (ChosenCount >= 100) return ErrandNote("已超过物品上限");
        // The price is checked with the added tenth: a good priced 100 needs 110, so 109 is
        // refused and 110 leaves 0.
        if (Money == 0 || Money - c < 0) return ErrandNote("宠物身上无足够的金额");
        // Load already counts the pet's items and the goods chosen so far. With a limit of 45 and
        // a load of 40, a weight of 5 fits and 6 is refused.
        if (ErrandWeightLimit() < w + Load) return ErrandNote("欲购买物已超过宠物负重");
        if (!ToFirstFree(Chosen, good)) return;
        // The totals change only once a place was found, so a refused drop leaves every figure as
        // it was.
        Load += w, Money -= c, Total += c, ++ChosenCount;
        return;
    }
    if (row >= kPetRows) return;
    Rzv_ItemType& item = PetItems[static_cast<size_t>(column)][static_cast<size_t>(row)];
    if (item.ItemId == 0) return;
    const int32_t w = ErrandWeight(item.ItemId);
    if (Skill == 1) {
        if (!IsTradeGood(item.ItemId)) return ErrandNote("此物品不能贩卖");
        const int32_t r = ErrandProceeds(item.Price);
        // Money stays unchanged while selling; the expected proceeds gather in Total, so both
        // count against the cap. Reaching exactly 1,000,000 is allowed: 990,000 + 9,930 + 70
        // passes, one more is refused. The sum is taken in 64 bits.
        if (int64_t{r} + Money + Total > 1000000) return ErrandNote("宠物金额上限已满,请先提领出宠物身上金额");
        if (!ToFirstFree(Chosen, item)) return;
        Total += r;
    } else if (!ToFirstFree(Chosen, item)) {
        return;
    }
    Load -= w;
    ++ChosenCount;
    // `item` refers to the place in PetItems, so it may be emptied only after its weight and price
    // were read and its copy stored.
    item = Rzv_ItemType{};
    PetCount = std::max(0, PetCount - 1);
}

void Tuvo_PetLifeSkillForm::RightDropped(int32_t column, int32_t row) {
    if (column < 0 || column >= kColumns || row < 0 || row >= kPetRows || Skill == 5) return;
    Rzv_ItemType& item = Chosen[static_cast<size_t>(column)][static_cast<size_t>(row)];
    if (item.ItemId == 0) return;
    const int32_t w = ErrandWeight(item.ItemId);
    if (Skill == 0) {
        if (ChosenCount <= 0 || Total == 0) return ErrandNote("您未点选欲购买物");
        // Refunds exactly what LeftDropped charged, so choosing and returning a good leaves money
        // and total unchanged. Nothing goes back to the left list, since the good never left it.
        const int32_t c = ErrandCost(item.Price);
        Load -= w, Money += c, Total -= c;
    } else {
        // The item returns to the first free place, which need not be the one it came from. If
        // there is none, it stays chosen and no figure changes.
        if (PetCount >= 100 || !ToFirstFree(PetItems, item)) return;
        Load += w;
        if (Skill == 1) Total -= ErrandProceeds(item.Price);
        ++PetCount;
    }
    ChosenCount = std::max(0, ChosenCount - 1);
    item = Rzv_ItemType{};
}

void Tuvo_PetLifeSkillForm::Dropped(const Tzv_PetItemImage& cell) {
    // A cell knows only its row on screen; the scroll position turns it into the list row. With
    // LeftTop 10, screen row 2 is list row 12.
    if (cell.GridSide == 0) LeftDropped(cell.Column, LeftTop + cell.Row);
    else RightDropped(cell.Column, RightTop + cell.Row);
}

// Returns the id of the player named in the editor, or 0 after a note. Failure also empties the
// editor, so the name has to be entered again.
int32_t Tuvo_PetLifeSkillForm::NamedPlayer() {
    const ByteString& name = NameEditor->Text;
    const Tqo_Player* p = nullptr;
    if (!name.empty() && PlayerManager() != nullptr) p = PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name));
    if (p != nullptr) return p->Id;
    ErrandNote("名称输入错误，或此人不在线上，请重新输入！");
    NameEditor->Clear();
    return 0;
}

void Tuvo_PetLifeSkillForm::Confirm() {
    ByteString items;
    for (int32_t row = 0; row < kPetRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column) {
            const Rzv_ItemType& p = Chosen[static_cast<size_t>(column)][static_cast<size_t>(row)];
            if (p.ItemId == 0) continue;
            // Five bytes per item: id and variant with the low byte first, then the item byte. Id
            // 0x1234, variant 1 and item byte 5 become 34 12 01 00 05.
            const char bytes[5] = {static_cast<char>(p.ItemId & 0xFF), static_cast<char>(p.ItemId >> 8),
                                   static_cast<char>(p.Variant & 0xFF), static_cast<char>(p.Variant >> 8),
                                   static_cast<char>(p.ItemByte)};
            items.append(bytes, 5);
        }
    const int32_t kind = kErrandKinds[Skill];
    bool sent = false;
    // Delivering and finding always look the name up: an unlearned skill has no editor, so
    // its OK only notes the missing name.
    if (Skill >= 4) {
        const int32_t player = NamedPlayer();
        // Returning here keeps the window and the chosen items, so the player can correct the
        // name. For skills 0 to 3 an empty selection sends nothing but still closes the window.
        if (player == 0) return;
        if (Skill == 4 && items.empty()) return ErrandNote("你没点选物品");
        // Skill 5 sends the player alone with an empty item list.
        if (MsgSender() != nullptr) SendPetLifeSkillGive(*MsgSender(), kind, player, Skill == 4 ? items : ByteString());
        sent = true;
    } else if (Skill < 4 && !items.empty()) {
        if (MsgSender() != nullptr) SendPetLifeSkillGive(*MsgSender(), kind, 0, items);
        sent = true;
    }
    if (sent) {
        ErrandNote(PetErrandText(kind, 0));
        Context().Scene().SetPetErrandStart(TickNow());
        if (Tzv_Pet* f = Follower()) {
            // The flag is raised by kind and ErrandTime restarts at 0, but only when a follower
            // exists to carry out the errand.
            Flags()[static_cast<size_t>(kind - 1)] = 1;
            f->ErrandTime = 0;
        }
    }
    Finish();
}

// Shared ending of Confirm and CloseAndForget. It leaves the errand flags alone, so the flag of a
// sent errand survives the window. It runs inside handlers of this window's own controls, so
// deleting the window directly here would destroy the handler that is still running.
void Tuvo_PetLifeSkillForm::Finish() {
    ClearLists();
    if (Zil_SearchFriPop() != nullptr) CloseAndFreeLater(Zil_SearchFriPop());
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    CloseAndFreeLater(Uvo_PetLifeSkillForm());
}

void Tuvo_PetLifeSkillForm::CloseAndForget() {
    Learned.fill(0);
    PetErrandFlags().fill(0);
    Finish();
}

// Leaves at most one flag set, the first in window order. A second can appear because
// OpenPetLifeSkillWindow raises its flag even when the window is already open.
void Tuvo_PetLifeSkillForm::NormaliseErrandFlags() {
    bool kept = false;
    for (int32_t s = 0; s < 6; ++s) {
        uint8_t& flag = Flags()[static_cast<size_t>(kErrandKinds[s] - 1)];
        if (flag == 0) continue;
        if (kept) flag = 0;
        kept = true;
    }
}

void Tuvo_PetLifeSkillForm::FriendChosen(int32_t row) {
    // The pop-up can report a row past the last name when its list is short; such a click is
    // ignored.
    if (GameSet() == nullptr || row < 0 || row >= static_cast<int32_t>(GameSet()->FriendNames.size())) return;
    const ByteString& name = GameSet()->FriendNames[static_cast<size_t>(row)];
    // NamedPlayer looks up the editor's text as it stands, so any conversion has to happen before
    // the name is put there.
    NameEditor->SetText(IsSimplifiedChinese(false) ? ConvertBig5ToGb(name) : name);
}

void Tuvo_PetLifeSkillForm::OpenFriendList() {
    if (Zil_SearchFriPop() != nullptr) CloseAndFreeLater(Zil_SearchFriPop());
    Tzil_SearchFriPop& pop = EnsurePetWindow(Zil_SearchFriPop());
    pop.SetRowCount(GameSet() != nullptr ? static_cast<int32_t>(GameSet()->FriendNames.size()) : 0);
    pop.Popup(405, 100);
}

// Tells a cell what to show at the current scroll position. Kind 7 reads the chosen items; any
// other reads goods for skill 0, nothing for skill 5 and pet items otherwise. Empty places and
// rows beyond the list give an empty entry.
PetCellEntry Tuvo_PetLifeSkillForm::CellEntry(const Tzv_PetItemImage& cell) {
    const Rzv_ItemType* p = nullptr;
    const size_t column = static_cast<size_t>(std::clamp(cell.Column, 0, kColumns - 1));
    if (cell.OwnerKind == 7) {
        const int32_t row = RightTop + cell.Row;
        if (row >= 0 && row < kPetRows) p = &Chosen[column][static_cast<size_t>(row)];
    } else if (Skill == 0) {
        const int32_t row = LeftTop + cell.Row;
        if (row >= 0 && row < kGoodsRows) p = &Goods[column][static_cast<size_t>(row)];
    } else if (Skill != 5) {
        const int32_t row = LeftTop + cell.Row;
        if (row >= 0 && row < kPetRows) p = &PetItems[column][static_cast<size_t>(row)];
    }
    if (p == nullptr || p->ItemId == 0) return {};
    return PetCellEntry{p->ItemId, p->Variant, p->ItemByte, 0};
}

void Tuvo_PetLifeSkillForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tuvo_PetLifeSkillForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    NormaliseErrandFlags();
    const int32_t maximum = LeftMaximum();
    // The maximum changes with the skill, so the bar is given a new range when it no longer
    // matches. LeftTop is then read back from the bar, clamped so the grid can't run past the
    // list.
    if (LeftBar->Position > maximum || LeftBar->Max != maximum) LeftBar->SetRange(0, maximum, std::min(LeftTop, maximum));
    LeftTop = std::clamp(LeftBar->Position, 0, maximum);
    Paint();
    const int32_t iconRow = IsSimplifiedChinese(false) ? 22 : 0;
    // The icons lie 22 pixels apart in one strip, with a second row for simplified Chinese: skill
    // 3 uses x 66 to 88.
    DrawMenuPictureRect(MenuPictureIndex("pad026"), Left + 234, Top + 110,
                        platform::Rect{Skill * 22, iconRow, Skill * 22 + 22, iconRow + 22}, true);
    const TRolePet* pet = ErrandPet();
    if (pet != nullptr) {
        const auto text = [this](int32_t x, int32_t y, uint16_t colour, const ByteString& s) {
            DrawSizedText(0, Left + x, Top + y, 0, colour, 0, 250, 12, s, true);
        };
        text(118, 362, kBlue, ErrandHeading(pet->Name, kSkillNames[Skill]));
        if (!Learned[static_cast<size_t>(Skill)]) {
            DrawSizedText(2, Left + 188, Top + 42, 0, kRed, 0, 200, 24, "<<尚未学会>>", true);
        } else if (Skill == 0) {
            text(72, 71, kMagenta, "宠物:" + std::to_string(Money) + " 两");
            text(308, 71, kBlue, "所需:" + std::to_string(Total));
        } else if (Skill <= 4) {
            text(80, 71, kMagenta, "宠物装备:");
            if (Skill == 1) text(308, 71, kBlue, "所得:" + std::to_string(Total));
        }
        // Delivering and finding ask for the friend's name.
        if (Skill >= 4) {
            text(270, 43, kMagenta, "<<请输入朋友姓名>>");
            DrawMenuPicture(MenuPictureIndex("yes003"), Left + 270, Top + 61, true);
        }
    }
    // The window takes the hover before its controls, so that the one under the mouse wins
    // it; without an active pet the controls are not drawn and the window takes every
    // press inside it.
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    if (pet != nullptr) Tqo_Form::Draw(handler);
}

void OpenPetLifeSkillWindow(int32_t lifeSkill) {
    if (lifeSkill < 0 || lifeSkill >= 6) return;
    // Takes kind - 1, not the window's skill number: 0 opens selling and 1 opens buying. The flag
    // must be raised before the window is made, because the constructor's Reset picks the skill
    // from it. An open window keeps its current skill.
    Flags()[static_cast<size_t>(lifeSkill)] = 1;
    if (Uvo_PetLifeSkillForm() != nullptr) return;
    Tuvo_PetLifeSkillForm& form = EnsurePetWindow(Uvo_PetLifeSkillForm());
    if (MenuHandler() != nullptr) MenuHandler()->SetFormVisible(&form, true);
    // Done last, so the name controls match the chosen skill whatever SetFormVisible did to them.
    form.LayNameControls();
}

// ---- the friend-list pop-up -------------------------------------------------------------

Tzil_SearchFriPop::Tzil_SearchFriPop() {
    SetBounds(90, 50, 140, 199);
    Picture = MenuPictureIndex("zil001");
    // Eight rows of 20 fit between the title and the bottom edge.
    RowsPerPage = 8;
    BuildScrollButtons();
    Visible = true;
}

void Tzil_SearchFriPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, 140, 199}, true);
    // The track is drawn in two pieces that meet: at height 199 the upper one covers y 20 to 170
    // and the 10-pixel end piece covers 170 to 180.
    DrawMenuPictureRect(TrackPicture, Left + Width - 15, Top + 20, platform::Rect{0, 0, 10, Height - 49}, true);
    DrawMenuPictureRect(TrackPicture, Left + Width - 15, Top + Height - 29, platform::Rect{0, 286, 10, 296}, true);
    const std::vector<ByteString>* names = GameSet() != nullptr ? &GameSet()->FriendNames : nullptr;
    for (int32_t r = 0; r < ShownRows && names != nullptr; ++r) {
        const int64_t at = int64_t{r} + TopRow;
        // The names are read afresh at each draw, so a list that shrank since the pop-up opened
        // ends the loop instead of being read past its end.
        if (at < 0 || at >= static_cast<int64_t>(names->size())) break;
        const int32_t y = Top + 22 + 20 * r;
        const bool hover = handler.MouseX >= Left + 5 && handler.MouseX < Left + 132 && handler.MouseY >= y && handler.MouseY < y + 16;
        DrawSizedText(0, Left + 5, y, 0, hover ? 2016 : 31, hover ? 0xF800 : 0, 128, 15, (*names)[static_cast<size_t>(at)], !hover);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tzil_SearchFriPop::MouseDown(uint32_t, int32_t, int32_t) {
    if (MenuHandler() == nullptr || Uvo_PetLifeSkillForm() == nullptr) return;
    // Uses the handler's mouse position and the same row layout as Draw. Rows are 20 apart but
    // only 16 high, so row 2 takes y 62 to 77 below the top and a press in the gap chooses
    // nothing.
    const int32_t mx = MenuHandler()->MouseX, my = MenuHandler()->MouseY;
    for (int32_t r = 0; r < ShownRows; ++r) {
        const int32_t y = Top + 22 + 20 * r;
        if (mx >= Left + 4 && mx < Left + 132 && my >= y && my < y + 16) return Uvo_PetLifeSkillForm()->FriendChosen(r + TopRow);
    }
}

}  // namespace qc
