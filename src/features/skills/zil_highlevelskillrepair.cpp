/*
 * Runs both sides of a repair window around one shared value, Current, the recipe of the item
 * being repaired. A drop on the item cell sets Current, and from it come the hint, the crystal
 * check and the skill check. Drops, swaps and buttons only send requests; ConfirmItem, AddCrystal,
 * RemoveCrystal, ChangeGift and ShowAmount then bring the grids and the money field in line with
 * the server's answers. What each side may do is fixed when the window is constructed, so the
 * flags in HighLevelSkill() must be set before EnsureHighLevelSkillRepair creates it.
 */
#include "features/skills/zil_highlevelskillrepair.h"

#include <utility>
#include <stdexcept>
#include <string>

#include "base/packers.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/skills/zil_highlevelskill.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesSkillsRepairInstances {
    Tzil_HighLevelSkillRepair* Window = nullptr;
};

// Returned by reference so that creation can assign the pointer and Close can have it cleared.
Tzil_HighLevelSkillRepair*& HighLevelSkillRepair() { return Instance<FeaturesSkillsRepairInstances>().Window; }

namespace {

void RepairNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Product-id ranges [first, last].
using RepairRange = std::pair<uint16_t, uint16_t>;

// Both ends belong to a range, so 34110 matches {34101, 34110} and 34111 does not.
template <size_t N>
bool RepairInRanges(uint16_t id, const RepairRange (&ranges)[N]) {
    for (const auto& [lo, hi] : ranges)
        if (id >= lo && id <= hi) return true;
    return false;
}

// Ten ids from each first id.
constexpr RepairRange kSwordTens[] = {{34101, 34110}, {34121, 34130}, {34141, 34150},
                               {34161, 34170}, {34181, 34190}, {34201, 34210}};
// The starts lie a multiple of 20 apart; RepairIceCrystalOf relies on this to read a piece's place
// in its three from the remainder by 20.
constexpr RepairRange kSwordThrees[] = {{34361, 34363}, {34381, 34383}, {34401, 34403},
                                 {34421, 34423}, {34441, 34443}, {34461, 34463}};
constexpr RepairRange kTailorTens[] = {{34221, 34230}, {34241, 34250}, {34301, 34310}, {34321, 34330}, {34341, 34350}};
constexpr RepairRange kArtisanTens[] = {{34261, 34270}, {34281, 34290}};

// Groups of eight ids every 20 ids from `first` up to `last`.
bool RepairInGroups(uint16_t id, uint16_t first, uint16_t last) {
    // Testing id >= first before the subtraction keeps the remainder from going negative. With
    // first 34481, id 34505 gives 24 % 20 = 4 and matches, while 34489 gives 8 and falls in the
    // gap between groups.
    return id >= first && id <= last && (id - first) % 20 < 8;
}

// The second life-skill entry whose level repairs a product: 7 sword casting, 3 tailoring,
// 1 artisan; -1 for none.
int RepairSkillEntry(uint16_t product) {
    // The product ranges here must stay in step with those in RepairIceCrystalOf: a product added
    // to only one of them would get a skill without a crystal, or the reverse.
    if (RepairInRanges(product, kSwordTens) || RepairInRanges(product, kSwordThrees)) return 7;
    if (RepairInRanges(product, kTailorTens)) return 3;
    if (RepairInGroups(product, 34481, 34588) || RepairInGroups(product, 34721, 34888)) return 3;
    if (RepairInRanges(product, kArtisanTens)) return 1;
    if (RepairInGroups(product, 34601, 34708)) return 1;
    return -1;
}

// Indexed by crystal id minus 16307, so the names must stand in id order, one for each id from
// 16307 to 16318.
const auto kIceCrystalNames = TextPointers(RepairCrystalNames);

// The crystal (16307-16318) a series-25 product needs; 0 when any is accepted.
uint16_t RepairIceCrystalOf(uint16_t p) {
    if (RepairInRanges(p, kSwordTens)) return 16307;
    if (RepairInRanges(p, kTailorTens)) return 16308;
    if (RepairInRanges(p, kArtisanTens)) return 16309;
    // Each place in a group of three has its own crystal: 34382 gives 21 % 20 = 1 and so 16311.
    if (RepairInRanges(p, kSwordThrees)) return static_cast<uint16_t>(16310 + (p - 34361) % 20);
    // Dividing by 20 below numbers the group, and the remainder by 3 turns that into its crystal:
    // 34505 is in group 1 and needs 16314, while 34541 is in group 3 and is back at 16313.
    auto group = [&](uint16_t first, uint16_t last) { return RepairInGroups(p, first, last); };
    // The armour groups run sun, moon, star from 34481 and again from 34721.
    if (group(34481, 34588)) return static_cast<uint16_t>(16313 + ((p - 34481) / 20) % 3);
    if (group(34721, 34888)) return static_cast<uint16_t>(16313 + ((p - 34721) / 20) % 3);
    // Same cycle of three with crystals 16316 to 16318: 34621 is in group 1 and needs 16317.
    if (group(34601, 34708)) return static_cast<uint16_t>(16316 + ((p - 34601) / 20) % 3);
    return 0;
}

// The series is the skill id without its last four digits: 210000 to 219999 give 21. A blank
// recipe gives 0, which no series test here matches.
int32_t RepairSeriesOf(const RecipeRecord& r) { return r.SkillNeeds[0].SkillId / 10'000; }

// Null while there is no message sender; the callers test for it and then send nothing.
Tqo_MsgSender* RepairSender() { return MsgSender() ? &*MsgSender() : nullptr; }

TMav_Grid* NewRepairGrid(Tzil_HighLevelSkillRepair* w, int32_t x, int32_t y, int32_t width, int32_t height,
                   const char* picture) {
    auto* g = new TMav_Grid(w);
    g->SetBounds(x, y, width, height);
    g->SetPicture(picture);
    return g;
}

Tqo_Button* NewRepairButton(Tzil_HighLevelSkillRepair* w, const char* picture, int32_t x, int32_t y, int32_t width,
                      int32_t height) {
    auto* b = new Tqo_Button(w);
    b->SetBounds(x, y, width, height);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

}  // namespace

// Read afresh at each call, unlike the copy that the constructor's handlers capture.
bool Tzil_HighLevelSkillRepair::RepairerSide() {
    return HighLevelSkill() != nullptr && HighLevelSkill()->AwaitingRepairAnswer != 0;
}

Tzil_HighLevelSkillRepair::Tzil_HighLevelSkillRepair() {
    SetBounds(160, 30, 570, 449);
    Picture = MenuPictureIndex("lote06");
    scrollPicture_ = MenuPictureIndex("itmscrl");
    skillPicture_ = MenuPictureIndex("advskl04");
    // Both flags are captured by value in the handlers below, so a later change of them does not
    // alter what an existing window accepts.
    const bool repairer = RepairerSide();
    const bool self = HighLevelSkill() != nullptr && HighLevelSkill()->RepairingOneself != 0;

    StartButton = NewRepairButton(this, "pad015", 290, 280, 76, 30);
    StartButton->OnClick = [this] { StartRepair(); };
    CancelButton = NewRepairButton(this, "pad016", 290, 355, 76, 30);
    CancelButton->OnClick = [this] { CancelRepair(); };
    PayButton = NewRepairButton(this, "seaf46", 513, 407, 35, 17);
    PayButton->OnClick = [this] { PayMoney(); };
    PayButton->SetEnabled(!repairer);

    BagGrid = NewRepairGrid(this, 24, 248, 232, 168, "market03");
    BagGrid->Build(0, 0, 0, 0);
    // The names compared here are the captions given to the crystal grid and the gift grid further
    // down; a caption changed there must be changed here too, or dragging back to the bag sends no
    // request. Drops from other sources are accepted without one.
    BagGrid->OnDropIn = [](uint16_t code, uint16_t variant, uint8_t flags, uint8_t, int32_t, const ByteString& from) {
        if (Tqo_MsgSender* s = RepairSender()) {
            if (from == "RepairNeedItems") SendAdvancedRepairRequest14(*s, code, variant, flags);
            if (from == "GivenItems") SendAdvancedRepairRequest15(*s, 2, code, variant, flags);
        }
        return true;
    };

    ItemCell = NewRepairGrid(this, 58, 85, 44, 44, "itmcell");
    ItemCell->Build(1, 1, 0, 2);
    ItemCell->NoDragOut = true;
    // The owner puts the item in; the repairer's side may do so only when repairing for oneself.
    // The gift and money controls do not get this exception.
    ItemCell->OnCanAccept = [repairer, self](uint16_t, int32_t) { return !repairer || self; };
    ItemCell->OnDropIn = [this](uint16_t code, uint16_t variant, uint8_t flags, uint8_t, int32_t, const ByteString&) {
        return DropRepairItem(code, variant, flags);
    };

    CrystalGrid = NewRepairGrid(this, 360, 30, 126, 168, "advskl03");
    CrystalGrid->SetCaption("RepairNeedItems");
    CrystalGrid->Build(4, 3, 0, 3);
    // The bar stands at the grid's right edge, its buttons inside it.
    CrystalGrid->BuildScrollBar(TGridBounds{99, 0, 27, 168}, "scr001", TGridBounds{103, 4, 18, 20}, "scr002",
                                TGridBounds{103, 144, 18, 20}, TGridBounds{100, 27, 24, 20}, "scr003", 240, 4);
    CrystalGrid->OnDropIn = [this](uint16_t code, uint16_t variant, uint8_t flags, uint8_t, int32_t,
                                   const ByteString&) { return DropCrystal(code, variant, flags); };
    // A crystal pushed out by a swap is reported with the same request as one dragged back to the
    // bag.
    CrystalGrid->OnSwapOut = [](uint16_t code, uint16_t variant, uint8_t flags, uint8_t, int32_t, const ByteString&) {
        if (Tqo_MsgSender* s = RepairSender()) SendAdvancedRepairRequest14(*s, code, variant, flags);
        return true;
    };

    GiftGrid = NewRepairGrid(this, 410, 236, 84, 162, "advskl02");
    GiftGrid->SetCaption("GivenItems");
    GiftGrid->Build(4, 2, 0, 4);
    // The repairer sees the gifts but can neither drag them out nor, by the next rule, put any in.
    GiftGrid->NoDragOut = repairer;
    GiftGrid->OnCanAccept = [repairer](uint16_t, int32_t) { return !repairer; };
    GiftGrid->OnDropIn = [](uint16_t code, uint16_t variant, uint8_t flags, uint8_t, int32_t, const ByteString&) {
        if (Tqo_MsgSender* s = RepairSender()) SendAdvancedRepairRequest15(*s, 1, code, variant, flags);
        return true;
    };
    // Request 15 carries 1 for a gift put in and 2 for one taken out, the same codes that
    // ChangeGift reads.
    GiftGrid->OnSwapOut = [](uint16_t code, uint16_t variant, uint8_t flags, uint8_t, int32_t, const ByteString&) {
        if (Tqo_MsgSender* s = RepairSender()) SendAdvancedRepairRequest15(*s, 2, code, variant, flags);
        return true;
    };

    MoneyEditor = new Tqo_Editor(this);
    MoneyEditor->SetBounds(412, 405, 102, 23);
    MoneyEditor->Picture = MenuPictureIndex("seaf18");
    MoneyEditor->SetMaxLength(8);
    MoneyEditor->SetFontColor(0xFFE0);
    MoneyEditor->SetBackColor(0);
    MoneyEditor->InputEnabled = !repairer;

    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(543, 10, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { CancelRepair(); };
    EnsureRecipeTable();
    Visible = true;
}

void Tzil_HighLevelSkillRepair::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(scrollPicture_, Left + 484, Top + 30, true);
    DrawMenuPicture(skillPicture_, Left + 154, Top + 30, true);
}

void Tzil_HighLevelSkillRepair::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // The window takes the hover before its controls, so that the one under the mouse wins
    // it and takes the press.
    DrawWindow(handler);
    // Drawn after the window so that the text lies on top of the pictures; without a recipe the
    // hint is empty and nothing is drawn.
    const ByteString hint = RepairHint();
    if (!hint.empty()) DrawSizedText(0, Left + 170, Top + 46, 0, 31, 0, 128, 20, hint, true);
}

void Tzil_HighLevelSkillRepair::Open() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    // The cast gives both branches of the conditional one common pointer type.
    MenuHandler()->SetFocus(RepairerSide() ? static_cast<Tqo_GrBasic*>(this) : MoneyEditor);
    MenuHandler()->SetModal(true, this);
}

void Tzil_HighLevelSkillRepair::Close() {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    // The test makes a repeated Close harmless: once the global is cleared it no longer equals
    // this window, and a newer window held there is left alone.
    if (HighLevelSkillRepair() == this) CloseAndFreeLater(HighLevelSkillRepair());
}

uint16_t Tzil_HighLevelSkillRepair::RecipeNumberOf(uint16_t itemId) {
    uint16_t id = itemId;
    // Covers 21 groups, 34481 up to but not including 34901. Id 34505 is 4 past its group's start
    // and becomes 34501; an id in a gap, such as 34489, is looked up as it stands.
    if (itemId >= 34481 && itemId < 34481 + 21 * 20 && (itemId - 34481) % 20 < 8)
        id = static_cast<uint16_t>(itemId - (itemId - 34481) % 20);
    return EnsureRecipeTable().RecordOfProduct(id);
}

void Tzil_HighLevelSkillRepair::LoadRecipe(uint16_t itemId) {
    const RecipeRecord* r = EnsureRecipeTable().Record(RecipeNumberOf(itemId));
    // An item without a record leaves a blank recipe, which empties the hint and makes DropCrystal
    // refuse, so no requirement of an earlier item lingers.
    Current = r != nullptr ? *r : RecipeRecord{};
}

// Sets Current first, then refuses an item of the wrong class, an undamaged one and one whose
// recipe is not advanced, each with its own note. An accepted item is only sent for checking;
// ConfirmItem follows when the server agrees.
bool Tzil_HighLevelSkillRepair::DropRepairItem(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    const uint16_t number = RecipeNumberOf(itemId);
    if (number != 0)
        if (const RecipeRecord* r = EnsureRecipeTable().Record(number)) Current = *r;
    const bool known = ItemIndexOfId(itemId) != 0;
    // The order matters: an unknown id is turned away before its record is consulted for the
    // class.
    if (!known || ItemRecordOfId(itemId).TradeClass != 11) {
        RepairNote("此物品非进阶武器防具饰品工具 无法修复");
        return false;
    }
    // itemByte equal to the full number of uses means there is nothing to mend. Clearing Current
    // also removes the hint and blocks crystals for this item.
    if (ItemRecordOfId(itemId).MaxUses == itemByte) {
        RepairNote("此物品尚未损害 无法修复");
        Current = RecipeRecord{};
        return false;
    }
    // Skill ids from 210000 up belong to series 21 and above; lower ones count as ordinary
    // recipes.
    if (Current.SkillNeeds[0].SkillId >= 210'000) {
        if (Tqo_MsgSender* s = RepairSender()) SendAdvancedRepairCheck(*s, itemId, variant, itemByte, PackInt16(number));
        return true;
    }
    RepairNote("此物品非进阶物品 无法修复");
    return false;
}

int32_t Tzil_HighLevelSkillRepair::CrystalCount() const {
    int32_t n = 0;
    // Counts filled cells over all tabs; a zero code marks an empty place.
    for (const auto& tab : CrystalGrid->TabEntries)
        for (const TGridEntry& e : tab) n += e.Code != 0 ? 1 : 0;
    return n;
}

// Three rules, by series: 21 to 23 go by series and grade, 25 goes by product id, and for the rest
// any item passes, so this test alone does not prove that an item is a crystal.
bool Tzil_HighLevelSkillRepair::IsRequiredCrystal(uint16_t itemId) const {
    const int32_t series = RepairSeriesOf(Current);
    const int32_t grade = Current.Grade;
    if (series >= 21 && series <= 23) {
        if (grade < 1 || grade > 5) return true;
        // Series 22 with grade 3 needs 61000 + 10 + 3 = 61013. A grade outside 1 to 5 has no such
        // id and was let through above.
        return itemId == 61000 + 10 * (series - 21) + grade;
    }
    if (series == 25) {
        const uint16_t crystal = RepairIceCrystalOf(Current.ProductId);
        return crystal == 0 || itemId == crystal;
    }
    return true;
}

ByteString Tzil_HighLevelSkillRepair::RepairHint() const {
    const int32_t series = RepairSeriesOf(Current);
    if (series >= 21 && series <= 23) {
        // Holds one name for each of the series 21 to 23, hence the range test before the index.
        static const auto kSides = TextPointers(SeriesShortNames);
        return ByteString("每一颗修复晶能修复1成") + " 修复此物品需" + kSides[series - 21] + "系" +
               std::to_string(Current.Grade) + "级修复晶";
    }
    if (series == 25) {
        const uint16_t crystal = RepairIceCrystalOf(Current.ProductId);
        ByteString hint = ByteString("每一颗修复晶能修复2%") + " 修复此物品需";
        // The crystal lies in 16307 to 16318 here, so the index runs from 0 to 11; with 0 the hint
        // stops before the name.
        if (crystal != 0) hint += kIceCrystalNames[crystal - 16307];
        return hint;
    }
    return {};
}

bool Tzil_HighLevelSkillRepair::DropCrystal(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    // A zero skill id marks a blank recipe: without an item it is unknown which crystal fits.
    if (Current.SkillNeeds[0].SkillId == 0) {
        RepairNote("尚未放入所要修的物品");
        return false;
    }
    if (!IsRequiredCrystal(itemId)) {
        RepairNote("修复所需物品不符");
        return false;
    }
    if (CrystalCount() > 12) {
        RepairNote("修复晶已经足够");
        return false;
    }
    if (Tqo_MsgSender* s = RepairSender()) SendAdvancedRepairItems(*s, itemId, variant, itemByte);
    return true;
}

// Compares the role's level in the matching trained skill with the level of the recipe's first
// need. A product outside the tables, or no own role, counts as lacking the skill.
bool Tzil_HighLevelSkillRepair::HasRepairSkill() const {
    const int entry = RepairSkillEntry(Current.ProductId);
    if (entry < 0 || OwnRole() == nullptr) return false;
    return OwnRole()->TrainedSkills[static_cast<size_t>(entry)].Level >= Current.SkillNeeds[0].Level;
}

void Tzil_HighLevelSkillRepair::PayMoney() {
    int64_t amount = 0;
    try {
        size_t used = 0;
        amount = std::stoll(MoneyEditor->Text, &used);
        // stoll stops at the first character that is no digit: "12a" yields 12 with used at 2 of 3
        // characters, and is dropped here. Empty text and a number too large throw and end below.
        if (used != MoneyEditor->Text.size()) return;
    } catch (const std::exception&) {
        // Not a whole number: nothing goes out.
        return;
    }
    // A negative amount would pay money the wrong way; the message cannot carry it either.
    if (amount < 0) return;
    // Without a role the carried money counts as 0, so any positive amount is refused.
    const int64_t carried = OwnRole() != nullptr ? OwnRole()->Money : 0;
    if (carried >= amount) {
        if (Tqo_MsgSender* s = RepairSender()) SendAdvancedRepairPay(*s, amount);
        return;
    }
    RepairNote("你身上钱不够");
    MoneyEditor->SetText("0");
}

void Tzil_HighLevelSkillRepair::StartRepair() {
    // The tab list and its first tab may both be empty, so each is tested before the first place
    // is read.
    const bool empty = ItemCell->TabEntries.empty() || ItemCell->TabEntries[0].empty() ||
                       ItemCell->TabEntries[0][0].Code == 0;
    if (empty) {
        RepairNote("你尚未放入要修复的物品");
        return;
    }
    const bool self = HighLevelSkill() != nullptr && HighLevelSkill()->RepairingOneself != 0;
    // The level is checked here only when one repairs for oneself with the tool flag set; in other
    // cases the request goes out without this check.
    if (CommandPanel().RepairToolFlag != 0 && self && !HasRepairSkill()) {
        RepairNote("技能等级不足..");
        return;
    }
    // The same request starts and cancels: 1 starts, 2 in CancelRepair cancels.
    if (Tqo_MsgSender* s = RepairSender()) SendAdvancedRepairStart(*s, 1);
    Close();
}

void Tzil_HighLevelSkillRepair::CancelRepair() {
    CommandPanel().RepairToolFlag = 0;
    // The window is given up here, so what follows works on shared state only and touches none of
    // its members.
    Close();
    if (Tqo_MsgSender* s = RepairSender()) SendAdvancedRepairStart(*s, 2);
    if (HighLevelSkill() != nullptr) {
        HighLevelSkill()->AwaitingRepairAnswer = 0;
        HighLevelSkill()->RepairingOneself = 0;
    }
    // Clears the stored repair together with both flags, so that the next window does not begin
    // with this one's side or items.
    LifeRecords().Repair = LifeRepair{};
}

void Tzil_HighLevelSkillRepair::ConfirmItem(const LifeRepairItem& item) {
    auto& cell = ItemCell->TabEntries;
    // The dropping side may already show the item, so it is added only when the cell does not hold
    // the same code, amount and flags.
    const bool there = !cell.empty() && !cell[0].empty() && cell[0][0].Code == item.ItemId &&
                       cell[0][0].Amount == item.Amount && cell[0][0].Flags == item.ItemByte;
    if (!there) ItemCell->AppendItem(1, item.ItemId, item.Amount, item.ItemByte, 0);
    // The other side's cell takes the same recipe as the dropping side's (the group rule).
    LoadRecipe(item.ItemId);
}

void Tzil_HighLevelSkillRepair::AddCrystal(const LifeRepairItem& item) {
    CrystalGrid->AppendItem(1, item.ItemId, item.Amount, item.ItemByte, 1);
}

void Tzil_HighLevelSkillRepair::RemoveCrystal(const LifeRepairItem& item) {
    CrystalGrid->RemoveItem(item.ItemId, item.Amount, item.ItemByte, 1, -1);
}

// Operations other than 1 and 2 leave the grid unchanged.
void Tzil_HighLevelSkillRepair::ChangeGift(uint8_t operation, const LifeRepairItem& item) {
    if (operation == 1) GiftGrid->AppendItem(1, item.ItemId, item.Amount, item.ItemByte, RepairerSide() ? 0 : 1);
    if (operation == 2) GiftGrid->RemoveItem(item.ItemId, item.Amount, item.ItemByte, 1, -1);
}

void Tzil_HighLevelSkillRepair::ShowAmount(uint32_t amount) { MoneyEditor->SetText(std::to_string(amount)); }

Tzil_HighLevelSkillRepair& EnsureHighLevelSkillRepair() {
    // An existing window is only opened again and keeps its contents and the permissions it was
    // built with.
    if (HighLevelSkillRepair() == nullptr) {
        auto* w = new Tzil_HighLevelSkillRepair();
        // The global must hold the window before BindGlobal and Open, since Close gives up the
        // window only if the global points to it.
        HighLevelSkillRepair() = w;
        w->BindGlobal(HighLevelSkillRepair());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    }
    HighLevelSkillRepair()->Open();
    return *HighLevelSkillRepair();
}

}  // namespace qc
