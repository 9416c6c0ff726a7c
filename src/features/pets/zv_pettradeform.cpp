/*
 * Runs the client's side of a pet trade. Button presses and drops on the choice window send
 * requests and leave the table lists and the money as they are; the free functions at the end
 * bring in the server's reports, and these change the lists, the money and the player's bags.
 * OwnRole decides which side's rules apply, and OfferUnlocked blocks the buyer's additions and
 * withdrawals once either side has confirmed. A trade starts with PetTradeOpened, goes through
 * table, money and state reports, and ends in Settle or Cancel.
 */
#include "features/pets/zv_pettradeform.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/diag.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "features/pets/pet_tables.h"
#include "features/pets/pet_window_parts.h"
#include "features/pets/pets_handlers.h"
#include "net/out_code_151.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_label.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/qo_playermanager.h"
#include "world/escort_goods.h"
#include "world/qo_role.h"
#include "world/world_utils.h"

namespace qc {

// Both slots stay null until a window is first needed. The accessors below return references to
// them so that EnsurePetWindow can fill the slot itself; other callers have to check for null.
struct FeaturesPetsZvPettradeformInstances {
    Tzv_PetTradeForm* Zv_PetTradeForm = nullptr;
    Tzv_ItemSelectForm* Zv_ItemSelectForm = nullptr;
};

Tzv_PetTradeForm*& Zv_PetTradeForm() { return Instance<FeaturesPetsZvPettradeformInstances>().Zv_PetTradeForm; }
Tzv_ItemSelectForm*& Zv_ItemSelectForm() { return Instance<FeaturesPetsZvPettradeformInstances>().Zv_ItemSelectForm; }

namespace {

// Track ends of the two thumbs in window coordinates. The page thumb travels 165 pixels and the
// list thumb 153. Placing a thumb and reading it back both use these values, so the two directions
// must change together.
constexpr int32_t kPageThumbLeft = 97, kPageThumbRight = 262;
constexpr int32_t kListThumbTop = 136, kListThumbBottom = 289;
constexpr uint16_t kNameBlue = 0x001F;

void TradeNote(const ByteString& text, uint8_t kind) { Context().MessageLog().AddNote(text, kind); }

ByteString TradePlayerName(int32_t id) {
    // Without a player manager, or for a player it does not find, the name is empty. Notes and
    // name fields then simply show no name.
    if (PlayerManager() != nullptr)
        if (const Tqo_Player* p = PlayerManager()->Find(id)) return p->Name;
    return {};
}

// The 6-byte record of 151/23: id, variant, item byte, 1.
ByteString TradeRecord(uint16_t id, uint16_t variant, uint8_t itemByte) {
    // Both 16-bit fields go out low byte first: id 300 (0x012C) becomes 2C 01.
    const char bytes[6] = {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), static_cast<char>(variant & 0xFF),
                           static_cast<char>(variant >> 8), static_cast<char>(itemByte), 1};
    // The length is given explicitly because a record may hold zero bytes, as it does for variant
    // 0.
    return ByteString(bytes, 6);
}

bool SameEntry(const PetTradeEntry& e, uint16_t id, uint16_t variant, uint8_t itemByte) {
    return e.ItemId == id && e.Variant == variant && e.ItemByte == itemByte;
}

// A negative result of PetMoodState is turned into state 0, so the value always fits the unsigned
// field it is stored in.
uint8_t TradeMoodState(uint8_t mood) {
    const int state = PetMoodState(mood);
    return state < 0 ? 0 : static_cast<uint8_t>(state);
}

}  // namespace

// ---- the trade window -------------------------------------------------------------------

Tzv_PetTradeForm::Tzv_PetTradeForm() {
    SetBounds(150, 50, 536, 425);
    Visible = true;
    Enabled = true;
    Picture = MenuPictureIndex("pad012");
    AddPetButton(this, 477, 45, 16, 16, "cls002", [this] { PressClose(); });
    AddPetButton(this, 73, 329, 21, 17, "pad013", [this] { PageBack(); });
    AddPetButton(this, 280, 329, 21, 17, "pad014", [this] { PageForward(); });
    PageThumb = new Tqo_ScrollButton(this);
    PageThumb->SetBounds(kPageThumbLeft, 330, 10, 10);
    PageThumb->Picture = MenuPictureIndex("scr003");
    PageThumb->Orientation = 0;
    PageThumb->SetMinPos(kPageThumbLeft);
    PageThumb->SetMaxPos(kPageThumbRight);
    // Dragging changes the page as the thumb moves; letting go then snaps the thumb to the exact
    // position of that page. The list thumb below works the same way.
    PageThumb->OnMove = [this] { PageThumbMoved(); };
    PageThumb->OnRelease = [this] { PlacePageThumb(); };
    PageThumb->Visible = true;
    AddPetButton(this, 145, 368, 76, 30, "pad015", [this] { PressConfirm(); });
    AddPetButton(this, 322, 367, 76, 30, "pad016", [this] { PressSecondAction(); });
    AddPetButton(this, 417, 329, 38, 23, IsSimplifiedChinese(false) ? "sil001s" : "sil001", [this] { PressMoney(); });
    AddPetButton(this, 443, 74, 24, 38, "pad23", [this] { PressAddItems(); });
    AddPetButton(this, 445, 116, 17, 20, "pad018", [this] { ListUp(); });
    AddPetButton(this, 445, 301, 17, 20, "pad019", [this] { ListDown(); });
    ListThumb = new Tqo_ScrollButton(this);
    ListThumb->SetBounds(443, kListThumbTop, 10, 10);
    ListThumb->Picture = MenuPictureIndex("scr003");
    ListThumb->Orientation = 1;
    ListThumb->SetMinPos(kListThumbTop);
    ListThumb->SetMaxPos(kListThumbBottom);
    ListThumb->OnMove = [this] { ListThumbMoved(); };
    ListThumb->OnRelease = [this] { PlaceListThumb(); };
    ListThumb->Visible = true;
    MoneyLabel = new Tqo_FixedLabel(this);
    MoneyLabel->SetBounds(313, 333, 100, 16);
    MoneyLabel->SetFontColor(0x0841);
    MoneyLabel->SetBackColor(0);
    MoneyLabel->SetAlignment(2);
    MoneyLabel->Visible = true;
    // Has to come after the label and the page thumb are created: Reset uses both without a null
    // check.
    Reset();
    for (int32_t r = 0; r < kVisibleRows; ++r)
        for (int32_t c = 0; c < 2; ++c) {
            // Twelve fixed cells, two columns by six rows, 40 pixels apart; column 1, row 2 lies
            // at 398, 156. Scrolling changes ListTop and not the cells, which ask this window for
            // their content through CellEntry.
            auto* cell = new Tzv_PetItemImage(this, *this, 2, c, r);
            cell->SetBounds(358 + 40 * c, 76 + 40 * r, Tzv_PetItemImage::kSide, Tzv_PetItemImage::kSide);
        }
}

void Tzv_PetTradeForm::Reset() {
    ListTop = 0;
    Pet = PetTradePet{};
    MoodState = HealthState = 0;
    OwnerName.clear();
    BuyerName.clear();
    Page = 1;
    PageCount = 3;
    Sprite = 0;
    FramePeriod = 150;
    LastFrameTime = TickNow();
    Frame = 0;
    Direction = 5;
    Money = 0;
    Items.fill(PetTradeEntry{});
    Pets.fill(PetTradeEntry{});
    ItemCount = PetCount = 0;
    PartnerConfirmed = 0;
    MoneyLabel->SetCaption("");
    TradePending = 1;
    OfferUnlocked = 1;
    UpdateRows();
    PlacePageThumb();
}

// Reset clears the pet, the names and both lists, so anything set for the new trade must be set
// after this call. Reset leaves OwnRole alone, which is why it is assigned here, and this happens
// even when there is no menu handler to show the window.
void Tzv_PetTradeForm::Open(uint8_t role) {
    Reset();
    OwnRole = role;
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// Call it after Open, which would wipe these fields. The kind is capped at 65535 before the signed
// cast, so a huge value cannot turn negative. A negative figure becomes 0, and Draw shows no
// preview for that. A health value other than 1 counts as healthy.
void Tzv_PetTradeForm::SetPetData(const PetTradePet& pet, const ByteString& buyerName, const ByteString& ownerName) {
    Pet = pet;
    BuyerName = buyerName;
    OwnerName = ownerName;
    Sprite = std::max(0, Tqo_Role::GetPetFigure(static_cast<int32_t>(std::min<uint32_t>(pet.Kind, 65535))));
    MoodState = TradeMoodState(pet.Mood);
    HealthState = pet.Health == 1 ? 1 : 0;
}

void Tzv_PetTradeForm::UpdateRows() {
    VisibleRows = kVisibleRows;
    // Half the items rounded up, plus five spare rows, so that the last filled row can be scrolled
    // to the top. With 7 items this is 3 + 6 = 9 rows and ListTop may reach 3, the row of the
    // seventh item. An empty list gives 5 rows and ListTop stays 0.
    RowCount = ItemCount / 2 + (ItemCount % 2 == 1 ? 6 : 5);
    ListTop = std::clamp(ListTop, 0, std::max(0, RowCount - kVisibleRows));
    PlaceListThumb();
}

// The lists stay compact: a new entry goes at the end and a removed one closes its gap,
// so no later entry is ever out of reach of a count-bounded scan.
bool Tzv_PetTradeForm::AddEntry(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    // The id alone decides the list: pets and items are counted separately, and each list has its
    // own limit of kListPlaces.
    const bool pet = IsPetKind(itemId);
    auto& list = pet ? Pets : Items;
    int32_t& count = pet ? PetCount : ItemCount;
    if (count >= kListPlaces) {
        LogWarning("pet trade: the table list is full, entry dropped");
        return false;
    }
    list[static_cast<size_t>(count)] = PetTradeEntry{itemId, variant, itemByte, 0, 0};
    ++count;
    // The buyer's copy of the item leaves the bags at the moment the server reports it on the
    // table, not when it is chosen. On the owner's side nothing is taken. The member OwnRole hides
    // the function of the same name, hence the ::qc:: prefix.
    if (!pet && OwnRole == 2 && ::qc::OwnRole() != nullptr)
        ::qc::OwnRole()->RemoveItem(itemId, static_cast<int16_t>(variant), itemByte, 0);
    UpdateRows();
    return true;
}

// Searches the item list only, so a pet entry is never removed here and gives false. Of several
// equal entries the first is taken, one for each call. For the buyer the item returns to the bags,
// the reverse of AddEntry.
bool Tzv_PetTradeForm::RemoveEntry(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    const auto end = Items.begin() + ItemCount;
    const auto it = std::find_if(Items.begin(), end, [&](const PetTradeEntry& e) { return SameEntry(e, itemId, variant, itemByte); });
    if (it == end) return false;
    // Closes the gap, then blanks the freed last place. With A, B, C and B removed, C moves to
    // index 1, the count drops to 2 and index 2 becomes empty.
    std::move(it + 1, end, it);
    Items[static_cast<size_t>(--ItemCount)] = PetTradeEntry{};
    if (OwnRole == 2 && ::qc::OwnRole() != nullptr) ::qc::OwnRole()->AddItem(itemId, static_cast<int16_t>(variant), itemByte, 0);
    UpdateRows();
    return true;
}

// The amount replaces the earlier one and is not added to it. Settle later moves exactly this
// value, so the label and the settled sum agree.
void Tzv_PetTradeForm::SetMoney(uint32_t amount) {
    Money = amount;
    MoneyLabel->SetCaption(ByteString(std::to_string(amount)));
}

// Undoes the removals made by AddEntry, so it does nothing for the owner, whose bags never lost
// these items. Setting the count to 0 makes a second call harmless: there is nothing left to give
// back.
void Tzv_PetTradeForm::ReturnOfferedItems() {
    if (OwnRole != 2) return;
    for (int32_t i = 0; i < ItemCount; ++i) {
        PetTradeEntry& e = Items[static_cast<size_t>(i)];
        if (e.ItemId != 0 && ::qc::OwnRole() != nullptr)
            ::qc::OwnRole()->AddItem(e.ItemId, static_cast<int16_t>(e.Variant), e.ItemByte, 0);
        e = PetTradeEntry{};
    }
    ItemCount = 0;
    UpdateRows();
}

// Books the finished trade into the local role. The owner receives the money and the items; the
// buyer pays and receives the pets. The buyer's items need no step here because AddEntry already
// took them out of the bags. Without a role nothing is booked, but the pending flag is still set.
void Tzv_PetTradeForm::Settle() {
    Tqo_Role* role = ::qc::OwnRole();
    if (role != nullptr) {
        if (OwnRole == 1) {
            role->Money += Money;
            for (int32_t i = 0; i < ItemCount; ++i) {
                PetTradeEntry& e = Items[static_cast<size_t>(i)];
                if (e.ItemId != 0 && !IsPetKind(e.ItemId))
                    role->AddItem(e.ItemId, static_cast<int16_t>(e.Variant), e.ItemByte, e.State);
                e = PetTradeEntry{};
            }
            ItemCount = 0;
        } else {
            // The server checked the buyer's money; a short purse ends at 0, never wraps.
            role->Money = role->Money >= Money ? role->Money - Money : 0;
            for (int32_t i = 0; i < PetCount; ++i) {
                PetTradeEntry& e = Pets[static_cast<size_t>(i)];
                // AddEntry puts only pet kinds into this list; the test also passes over blank
                // entries.
                if (IsPetKind(e.ItemId)) role->AddItem(e.ItemId, static_cast<int16_t>(e.Variant), e.ItemByte, e.State);
                e = PetTradeEntry{};
            }
            PetCount = 0;
        }
    }
    TradePending = 1;
    UpdateRows();
}

// The items must go back while the list still holds them, so this has to run before any Reset. It
// does not hide the window; a caller who wants that calls Close as well.
void Tzv_PetTradeForm::Cancel() {
    ReturnOfferedItems();
    TradePending = 0;
}

void Tzv_PetTradeForm::Close() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, this);
    MenuHandler()->HideLater(this);
}

void Tzv_PetTradeForm::OfferOwnPet() {
    const Tqo_Role* role = ::qc::OwnRole();
    // Pet places are numbered 1 to 5 here, so an active pet outside that range means there is
    // nothing to offer.
    if (role == nullptr || role->ActivePet < 1 || role->ActivePet > 5) return;
    const int32_t kind = role->PetPlaces[role->ActivePet].Kind;
    // The record carries a 16-bit id, so a kind above 65535 would be cut down to a different pet.
    if (kind <= 0 || kind > 65535) return;
    const uint16_t id = static_cast<uint16_t>(kind);
    if (MsgSender() != nullptr) SendPetTradeItem(*MsgSender(), 1, TradeRecord(id, 0, ItemRecordOfId(id).MaxUses));
}

void Tzv_PetTradeForm::TakeBackItem(int32_t index) {
    // Only listed entries (the count itself is one past the last), and nothing while the
    // own offer is locked.
    if (OwnRole == 1 || OfferUnlocked == 0 || index < 0 || index >= ItemCount) return;
    // The entry stays in the list after the request. It disappears when the server reports action
    // 2 and RemoveEntry runs, which is also when the item returns to the bags.
    const PetTradeEntry& e = Items[static_cast<size_t>(index)];
    if (e.ItemId == 0) return;
    if (MsgSender() != nullptr) SendPetTradeItem(*MsgSender(), 2, TradeRecord(e.ItemId, e.Variant, e.ItemByte));
}

// States 0 and 2 both give the buyer's items back, but only 0 also closes the window. States 1 and
// 3 lock and unlock the offer, 4 only leaves a note, and unknown states are ignored.
void Tzv_PetTradeForm::ApplyState(uint8_t state, int32_t characterId) {
    switch (state) {
    case 0:
        Cancel();
        Close();
        TradeNote("交易取消", 0);
        break;
    case 1:
        // The player's own confirmation needs no handling: PressConfirm has already locked the
        // offer. What remains is the partner's, which locks this side too.
        if (characterId == Context().OwnCharacter().OwnId()) break;
        OfferUnlocked = 0;
        PartnerConfirmed = 1;
        TradeNote(TradePlayerName(characterId) + "已经确认交易", 0);
        break;
    case 2:
        Cancel();
        TradeNote("Server取消交易", 0);
        break;
    case 3:
        OfferUnlocked = 1;
        PartnerConfirmed = 0;
        TradeNote(TradePlayerName(characterId) + "已经取消交易", 0);
        break;
    case 4: TradeNote("对方可拥有的Q宝数量已满,无法进行Q宝交易", 0); break;
    default: break;
    }
}

// Shared gate of the money and item buttons. The owner is refused with a note, while a buyer whose
// offer is locked is refused silently.
bool Tzv_PetTradeForm::BuyerMayOffer() {
    if (OwnRole == 1) {
        TradeNote("拥有Q宝的交易方,无法使用此按钮!", 0);
        return false;
    }
    return OfferUnlocked != 0;
}

void Tzv_PetTradeForm::PressMoney() {
    if (!BuyerMayOffer()) return;
    Required(TextInputForm());
    TextInputForm()->PromptNumber("请输入交易金额", 0, [](bool answered, int32_t number) {
        // Runs when the prompt is answered, so the sender is checked at that time. It captures
        // nothing and does not set Money; the label changes when the server's amount arrives
        // through PetTradeMoneySet.
        if (answered && number >= 0 && MsgSender() != nullptr) SendPetTradeMoney(*MsgSender(), number);
    });
}

void Tzv_PetTradeForm::PressAddItems() {
    if (!BuyerMayOffer()) return;
    EnsurePetWindow(Zv_ItemSelectForm()).Open(0);
}

void Tzv_PetTradeForm::PressConfirm() {
    // Locks the offer at once, without waiting for the server. State 3 or a Reset unlocks it
    // again.
    OfferUnlocked = 0;
    if (MsgSender() != nullptr) SendPetTradeAction(*MsgSender(), 1);
}

void Tzv_PetTradeForm::PressSecondAction() {
    if (MsgSender() != nullptr) SendPetTradeAction(*MsgSender(), 2);
}

// Only asks: the server's answer closes the window.
void Tzv_PetTradeForm::PressClose() {
    if (MsgSender() != nullptr) SendPetTradeAction(*MsgSender(), 0);
}

void Tzv_PetTradeForm::PageBack() {
    if (Page > 1) --Page;
    PlacePageThumb();
}

void Tzv_PetTradeForm::PageForward() {
    if (Page < PageCount) ++Page;
    PlacePageThumb();
}

void Tzv_PetTradeForm::PlacePageThumb() {
    // Spreads three pages over the track, with 2 as the number of steps between them: page 1 lies
    // at 97, page 2 at 97 + 165 / 2 = 179 and page 3 at 262. The 2 is fixed, so another PageCount
    // needs a change here, in PageThumbMoved and in the page branches of Draw.
    PageThumb->SetBounds(kPageThumbLeft + (kPageThumbRight - kPageThumbLeft) * (Page - 1) / 2, PageThumb->Top,
                         PageThumb->Width, PageThumb->Height);
}

void Tzv_PetTradeForm::PageThumbMoved() {
    // Turns the thumb position back into a page. Left 220 gives 123 * 2 / 165 + 1 = 2, and the
    // right end 262 gives 3. The clamp keeps the page within the three that Draw knows.
    Page = static_cast<uint8_t>(std::clamp((PageThumb->Left - kPageThumbLeft) * 2 / (kPageThumbRight - kPageThumbLeft) + 1, 1, 3));
}

void Tzv_PetTradeForm::ListUp() {
    if (ListTop >= 1) --ListTop;
    PlaceListThumb();
}

void Tzv_PetTradeForm::ListDown() {
    // With few items the limit is zero or negative (an empty list gives 5 - 6 = -1), so the list
    // does not move.
    if (ListTop < RowCount - kVisibleRows) ++ListTop;
    PlaceListThumb();
}

void Tzv_PetTradeForm::PlaceListThumb() {
    // The return also keeps the divisor below above zero. For 9 rows and ListTop 1 the thumb goes
    // to 136 + 153 * 1 / 3 = 187.
    if (ListThumb == nullptr || RowCount <= kVisibleRows) return;  // nothing moves on a list of six rows
    ListThumb->SetBounds(ListThumb->Left, kListThumbTop + (kListThumbBottom - kListThumbTop) * ListTop / (RowCount - kVisibleRows),
                         ListThumb->Width, ListThumb->Height);
}

void Tzv_PetTradeForm::ListThumbMoved() {
    // Without this return the upper bound of the clamp could be negative and lie below its lower
    // bound, which std::clamp does not allow. For 9 rows a thumb at 200 gives 64 * 3 / 153 = 1.
    if (RowCount <= kVisibleRows) return;
    ListTop = std::clamp((ListThumb->Top - kListThumbTop) * (RowCount - kVisibleRows) / (kListThumbBottom - kListThumbTop), 0,
                         RowCount - kVisibleRows);
}

PetCellEntry Tzv_PetTradeForm::CellEntry(const Tzv_PetItemImage& cell) {
    const int32_t i = cell.ListIndex();
    // Cells beyond the last item are normal, since the list always has spare rows; they get an
    // empty entry.
    if (i < 0 || i >= ItemCount) return {};
    const PetTradeEntry& e = Items[static_cast<size_t>(i)];
    return PetCellEntry{e.ItemId, e.Variant, e.ItemByte, e.Value};
}

void Tzv_PetTradeForm::CellRightPressed(const Tzv_PetItemImage&, int32_t index) { TakeBackItem(index); }

// Clears the mark that ChooseBagEntry set. It changes one entry per call, so two equal chosen
// items need two calls, which the callers make by going place by place.
int32_t Tzv_PetTradeForm::ReleaseBagEntry(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    Tqo_Role* role = ::qc::OwnRole();
    const int bag = Tqo_Role::BagOfItem(itemId);
    if (role == nullptr || bag < 1 || bag > 4) return -1;
    TRoleBag& b = role->Bag(bag);
    for (int32_t i = 0; i < std::min(b.Length, TRoleBag::kPlaces); ++i) {
        TRoleItem& e = b.Places[static_cast<size_t>(i)];
        // The state is part of the match: an equal item that was not chosen must keep its state.
        // Variant is cast because the bag value is compared with an unsigned one.
        if (e.Id() == itemId && static_cast<uint16_t>(e.Variant) == variant && e.Durability == itemByte &&
            e.EntryState() == entry_state::kLeftByUse) {
            // Only the sale bit survives; the rest of the state byte goes to zero.
            e.State = static_cast<uint8_t>(e.State & entry_state::kOnSaleBit);
            return i;
        }
    }
    return -1;
}

void Tzv_PetTradeForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    const int32_t track = MenuPictureIndex("scr004");
    DrawMenuPictureRect(track, Left + 449, Top + 136, platform::Rect{0, 0, 10, 100}, true);
    DrawMenuPictureRect(track, Left + 449, Top + 206, platform::Rect{0, 200, 10, 300}, true);
}

void Tzv_PetTradeForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (Sprite > 0) {
        // The period is worked out anew for each drawing, so the animation speed follows the pet's
        // current health and mood.
        FramePeriod = PetFramePeriod(HealthState, MoodState);
        StepPetFrame(Frame, LastFrameTime, FramePeriod);
        const PetSpriteOffset d = TradeSpriteOffset(Sprite);
        DrawPetPreview(this, Left + 182 + d.dx, Top + 149 + d.dy, Sprite, Direction, Frame);
    }
    const auto text = [this](int32_t x, int32_t y, uint16_t colour, const ByteString& s) {
        DrawSizedText(0, Left + x, Top + y, 0, colour, 0, 12 * static_cast<int32_t>(s.size()), 12, s, true);
    };
    const auto number = [](int64_t v) { return ByteString(std::to_string(v)); };
    struct Row {
        const char* label;
        ByteString value;
        uint16_t colour;
    };
    Row rows[5];
    int32_t shown = 5, valueX = 146;
    if (Page == 1) {
        rows[0] = {"驯服度", number(Pet.Tameness), kPetWhite};
        rows[1] = {"成长值", number(Pet.Growth), kPetWhite};
        rows[2] = {"饱食度", number(Pet.Satiety), kPetWhite};
        rows[3] = {"疲劳值", number(Pet.Fatigue), kPetWhite};
        rows[4] = {"学习力", number(Pet.Learning), kPetWhite};
    } else if (Page == 2) {
        const char* mood = "";
        uint16_t moodColour = kPetWhite;
        MoodText(MoodState, mood, moodColour);
        rows[0] = {"力量", number(Pet.Strength), kPetWhite};
        rows[1] = {"体能", number(Pet.Stamina), kPetWhite};
        rows[2] = {"速度", number(Pet.Speed), kPetWhite};
        rows[3] = {"情绪", mood, moodColour};
        rows[4] = {"状态", HealthState == 1 ? "生病" : "正常", HealthState == 1 ? kPetRed : kPetWhite};
    } else {
        rows[0] = {"成长点数", number(Pet.GrowthPoints), kPetWhite};
        // The last page has a single row, so the loop below must not reach the other four, which
        // are left unfilled.
        shown = 1;
        valueX = 166;
    }
    for (int32_t k = 0; k < shown; ++k) {
        text(86, 210 + 20 * k, kPetYellow, rows[k].label);
        text(valueX, 210 + 20 * k, rows[k].colour, rows[k].value);
    }
    const int32_t ownerLength = static_cast<int32_t>(OwnerName.size()), buyerLength = static_cast<int32_t>(BuyerName.size());
    // Centres the name in a field 154 pixels wide, counting 9 pixels per byte: 8 bytes start at
    // 112 + 41 = 153. A name longer than 17 bytes starts left of the field. The buyer's field is
    // 119 wide and works alike.
    text(112 + (154 - 9 * ownerLength) / 2, 47, kNameBlue, OwnerName);
    text(333 + (119 - 9 * buyerLength) / 2, 47, kNameBlue, BuyerName);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- the item choice --------------------------------------------------------------------

Tzv_ItemSelectForm::Tzv_ItemSelectForm() {
    SetBounds(100, 30, 549, 435);
    Visible = true;
    Enabled = true;
    Picture = MenuPictureIndex("ivt001");
    AddPetButton(this, 405, 342, 56, 30, "saf002", [this] { CancelAndClose(); });
    AddPetButton(this, 333, 342, 56, 30, "saf001", [this] { Confirm(); });
    Tabs = AddBagTabs(this, [this](int32_t n) { SelectTab(n); });
    const auto dropped = [this](const Tzv_PetItemImage& image) { Dropped(image); };
    // The bag page on the left has 5 columns by 4 rows, the chosen places on the right 4 by 6. The
    // kind and side numbers given here matter later: CellEntry tells the grids apart by kind 4,
    // and Dropped by side 1.
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) AddPetCell(this, *this, 3, c, r, 66 + 40 * c, 210 + 40 * r, 0, dropped);
    for (int32_t l = 0; l < kRows; ++l)
        for (int32_t k = 0; k < kColumns; ++k) AddPetCell(this, *this, 4, k, l, 320 + 40 * k, 80 + 40 * l, 1, dropped);
    Bar = AddPetScrollBar(this, 269, 205, 26, 166, "scr001", "scr002", "scr003");
    // Each tab keeps its own top row, so switching away and back returns to the same place in the
    // bag. The tab number runs from 1 to 4, the arrays from 0.
    Bar->OnChange = [this] {
        const size_t i = static_cast<size_t>(std::clamp(Tag, 1, 4) - 1);
        BagTop[i] = std::clamp(Bar->Position, 0, BagMax[i]);
    };
    auto* close = AddPetCloseButton(this, 484, 38);
    close->SetBounds(484, 38, 16, 20);
    close->OnClick = [this] {
        ReleaseChosen();
        if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    };
    // Must be set before UpdateBagRows, which reads it to choose the range of the bar.
    Tag = 1;
    Tabs[0]->SetSelected(true);
    UpdateBagRows();
    ClearChosen();
}

void Tzv_ItemSelectForm::Open(int32_t) {
    ClearChosen();
    UpdateBagRows();
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// Forgets the places without touching the bags. Use ReleaseChosen while the bag entries are still
// marked, otherwise they keep their chosen state.
void Tzv_ItemSelectForm::ClearChosen() {
    for (auto& row : Chosen) row.fill(PetTradeEntry{});
    ChosenCount = 0;
}

void Tzv_ItemSelectForm::UpdateBagRows() {
    for (int32_t b = 1; b <= 4; ++b) {
        const int32_t length = OwnRole() != nullptr ? std::clamp(OwnRole()->Bag(b).Length, 0, TRoleBag::kPlaces) : 0;
        const size_t i = static_cast<size_t>(b - 1);
        // Number of rows of five, less one, so the last row can be scrolled to the top. 23 entries
        // fill 5 rows and give 4; an empty bag would give -1 and is raised to 0.
        BagMax[i] = std::max((length + 4) / 5 - 1, 0);
        BagTop[i] = std::clamp(BagTop[i], 0, BagMax[i]);
    }
    const size_t i = static_cast<size_t>(std::clamp(Tag, 1, 4) - 1);
    Bar->SetRange(0, BagMax[i], BagTop[i]);
}

void Tzv_ItemSelectForm::SelectTab(int32_t tab) {
    if (tab < 1 || tab > 4) return;
    Tag = tab;
    for (Tqo_TabButton* t : Tabs) t->SetSelected(t->Tag == tab);
    // The tabs overlap: the unselected ones are drawn from tab 4 down to tab 1 and the
    // selected one last, on top (children are drawn from the last to the first).
    std::vector<size_t> slots;
    // Collects the positions the tabs hold among the children. Only these are refilled, so the
    // other children keep their drawing order.
    for (size_t i = 0; i < Children.size(); ++i)
        if (std::find(Tabs.begin(), Tabs.end(), Children[i]) != Tabs.end()) slots.push_back(i);
    if (slots.size() == Tabs.size()) {
        size_t next = 0;
        // The selected tab takes the first slot and the others follow in rising order. For tab 3
        // the slots hold 3, 1, 2, 4, which are drawn as 4, 2, 1, 3.
        Children[slots[next++]] = Tabs[static_cast<size_t>(tab - 1)];
        for (Tqo_TabButton* t : Tabs)
            if (t->Tag != tab) Children[slots[next++]] = t;
    }
    UpdateBagRows();
}

void Tzv_ItemSelectForm::Close() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, this);
    MenuHandler()->HideLater(this);
}

void Tzv_ItemSelectForm::ReleaseChosen() {
    for (auto& row : Chosen)
        for (PetTradeEntry& p : row) {
            if (p.ItemId != 0) Tzv_PetTradeForm::ReleaseBagEntry(p.ItemId, p.Variant, p.ItemByte);
            p = PetTradeEntry{};
        }
    ChosenCount = 0;
}

bool Tzv_ItemSelectForm::ChooseBagEntry(int32_t bag, int32_t index) {
    Tqo_Role* role = OwnRole();
    if (role == nullptr || bag < 1 || bag > 4) return false;
    // Only what the bag grid shows: an item below the reserved states, never the escort
    // agency's goods.
    if (!RoleIsEntryUsable(*role, bag, index)) return false;
    TRoleItem* e = role->EntryAt(bag, index);
    if (e == nullptr) return false;
    const uint16_t id = e->Id();
    if (!CanTransferItem(id, 0)) {
        TradeNote("此物品不可拍卖", 0);
        return false;
    }
    // A negative price also bars an item from the trade, here without a note.
    if (ItemRecordOfId(id).Price < 0) return false;
    // Takes the first free place, row by row. A place freed by ReleasePlace is therefore used
    // again before later ones.
    for (auto& row : Chosen)
        for (PetTradeEntry& p : row) {
            if (p.ItemId != 0) continue;
            p = PetTradeEntry{id, static_cast<uint16_t>(e->Variant), e->Durability, 0, 0};
            ++ChosenCount;
            // Marked only once a place is found, so a refused item keeps its state. The sale bit
            // is preserved, and ReleaseBagEntry finds the entry again by this state.
            e->State = static_cast<uint8_t>((e->State & entry_state::kOnSaleBit) | entry_state::kLeftByUse);
            return true;
        }
    return false;  // all 24 places taken
}

void Tzv_ItemSelectForm::ReleasePlace(int32_t column, int32_t row) {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
    PetTradeEntry& p = Chosen[static_cast<size_t>(row)][static_cast<size_t>(column)];
    // An empty place must end here; otherwise the count would fall without an item having been
    // removed.
    if (p.ItemId == 0) return;
    Tzv_PetTradeForm::ReleaseBagEntry(p.ItemId, p.Variant, p.ItemByte);
    p = PetTradeEntry{};
    --ChosenCount;
}

void Tzv_ItemSelectForm::Confirm() {
    // Without a trade window nothing is sent and nothing is released, so the choice stays as it
    // was.
    if (Zv_PetTradeForm() == nullptr) return;
    ByteString records;
    for (const auto& row : Chosen)
        for (const PetTradeEntry& p : row) {
            if (p.ItemId == 0) {
                records.append(6, '\0');  // an empty place is an all-zero record
                continue;
            }
            records += TradeRecord(p.ItemId, p.Variant, p.ItemByte);
            // The mark is taken off before the server answers. The item itself leaves the bag
            // later, when the table report reaches AddEntry. Chosen stays filled after this and is
            // emptied by the next Open.
            Tzv_PetTradeForm::ReleaseBagEntry(p.ItemId, p.Variant, p.ItemByte);
        }
    // The places go out in row order as 24 records of 6 bytes, 144 bytes in all, however few are
    // filled.
    if (MsgSender() != nullptr) SendPetTradeItem(*MsgSender(), 1, records);
    Close();
}

void Tzv_ItemSelectForm::CancelAndClose() {
    ReleaseChosen();
    Close();
}

void Tzv_ItemSelectForm::Dropped(const Tzv_PetItemImage& cell) {
    if (cell.GridSide == 1) return ReleasePlace(cell.Column, cell.Row);
    const size_t i = static_cast<size_t>(std::clamp(Tag, 1, 4) - 1);
    // Turns the cell into a bag index: with top row 2, a cell in row 1, column 3 means (2 + 1) * 5
    // + 3 = 18. CellEntry uses the same formula, so the item dropped is the one shown.
    ChooseBagEntry(static_cast<int32_t>(i) + 1, (BagTop[i] + cell.Row) * 5 + cell.Column);
}

PetCellEntry Tzv_ItemSelectForm::CellEntry(const Tzv_PetItemImage& cell) {
    if (cell.OwnerKind == 4) {
        if (cell.Column < 0 || cell.Column >= kColumns || cell.Row < 0 || cell.Row >= kRows) return {};
        const PetTradeEntry& p = Chosen[static_cast<size_t>(cell.Row)][static_cast<size_t>(cell.Column)];
        return PetCellEntry{p.ItemId, p.Variant, p.ItemByte, 0};
    }
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return {};
    const int32_t tab = std::clamp(Tag, 1, 4);
    const int32_t index = (BagTop[static_cast<size_t>(tab - 1)] + cell.Row) * 5 + cell.Column;
    const TRoleItem* e = role->EntryAt(tab, index);
    // The same test as in ChooseBagEntry, so the grid does not show an entry that would be refused
    // for being unusable.
    if (e == nullptr || !RoleIsEntryUsable(*role, tab, index)) return {};
    return PetCellEntry{e->Id(), static_cast<uint16_t>(e->Variant), e->Durability, 0};
}

void Tzv_ItemSelectForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tzv_ItemSelectForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- the server's trade messages --------------------------------------------------------

void PetTradeOpened(int32_t ownerId, int32_t buyerId, const PetTradePet& pet) {
    Tzv_PetTradeForm& form = EnsurePetWindow(Zv_PetTradeForm());
    if (ownerId == Context().OwnCharacter().OwnId()) {
        // The pet is offered straight away, without a button press. This reads only the role and
        // sends a request, so the Reset inside Open does not undo it.
        form.OfferOwnPet();
        form.Open(1);
    } else {
        form.Open(2);
    }
    // Has to follow Open, whose Reset clears the pet and the names. The buyer's name comes first
    // here, unlike in this function's own parameters.
    form.SetPetData(pet, TradePlayerName(buyerId), TradePlayerName(ownerId));
}

void PetTradeTable(uint8_t action, uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    if (Zv_PetTradeForm() == nullptr) return;
    // Action 1 adds and 2 removes, the same numbers the requests use. Other actions are ignored,
    // and so are reports that arrive before a window exists.
    if (action == 1) Zv_PetTradeForm()->AddEntry(itemId, variant, itemByte);
    else if (action == 2) Zv_PetTradeForm()->RemoveEntry(itemId, variant, itemByte);
}

void PetTradeMoneySet(uint32_t amount) {
    if (Zv_PetTradeForm() != nullptr) Zv_PetTradeForm()->SetMoney(amount);
}

void PetTradeSettled() {
    if (Zv_PetTradeForm() == nullptr) return;
    Zv_PetTradeForm()->Settle();
    Zv_PetTradeForm()->Close();
}

// The flag can be taken once: a second call gives false until Reset or Settle sets it again. After
// Cancel it is already 0, so a cancelled trade gives false at once.
bool TakePetTradePending() {
    if (Zv_PetTradeForm() == nullptr || Zv_PetTradeForm()->TradePending == 0) return false;
    Zv_PetTradeForm()->TradePending = 0;
    return true;
}

}  // namespace qc
