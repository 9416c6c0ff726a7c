/*
 * Reads card sets and bonus steps from two data files and shows them against the stage flags and
 * the cards in the role's bag. A set's position in the file selects its flags, while its id names
 * it in messages to the server; Shown maps list lines to positions, so a search can shorten the
 * list. Progress is not stored but worked out from the flags on each draw. Claiming a reward or
 * adding a card only queues a message, and the window changes once the flags or the bag do.
 */
#include "features/growth/card_system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/stage_flag_sets.h"
#include "engine/archive/data_root.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "text/qo_tpu_chin.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/rud_listbox.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_role.h"

namespace qc {

struct GrowthCardSystemInstances {
    TCard_System* Window = nullptr;
};

TCard_System*& CardSystemWindow() { return Instance<GrowthCardSystemInstances>().Window; }

namespace {

// The last cell starts at 246 with a length byte and up to 160 characters: 246 + 1 + 160 = 407.
constexpr size_t kCardSetRecord = 407;
// Two bytes that are not read, then word, byte, word, byte, word.
constexpr size_t kCardBonusRecord = 10;

// A length-prefixed cell: the length byte is bounded by the cell's capacity.
ByteString CardCellText(std::string_view record, size_t at, size_t capacity) {
    const size_t n = std::min<size_t>(static_cast<uint8_t>(record[at]), capacity);
    return ByteString(record.substr(at + 1, n));
}

// A decimal cell; what does not parse counts as 0.
int64_t CardCellNumber(std::string_view record, size_t at, size_t capacity) {
    // The copy gives strtoll the terminating zero that a view into the file lacks.
    const std::string text(CardCellText(record, at, capacity));
    if (text.empty()) return 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Text after the digits voids the whole cell: "12x" gives 0, not 12.
    if (end == text.c_str() || *end != '\0') return 0;
    return v;
}

uint16_t CardLe16(std::string_view b, size_t at) {
    // Low byte first: E9 03 gives 1001. The casts to unsigned keep a byte of 0x80 or more from
    // being sign-extended into the other half.
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

size_t CardRecordCount(std::string_view bytes, size_t recordSize) {
    if (bytes.size() < 4) return 0;
    // The count is in the third and fourth header bytes, but the file size limits it: 1000 bytes
    // hold (1000 - 4) / 407 = 2 sets, even if the header says 5.
    return std::min<size_t>(CardLe16(bytes, 2), (bytes.size() - 4) / recordSize);
}

// Lower-case ASCII letters only, leaving both bytes of a double-byte character alone
// (a trail byte may look like a capital letter).
std::string CardFoldCase(std::string_view s) {
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<uint8_t>(out[i]);
        if (c >= 0x81) ++i;
        else if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
    }
    return out;
}

const auto kCardAttributeNames = TextPointers(MaxStatLabels);

ByteString CardAttributeName(uint8_t code) {
    // Codes count from 1, so code 1 is the first label; 0 and codes past the table give an empty
    // name.
    if (code < 1 || code > std::size(kCardAttributeNames)) return ByteString();
    return kCardAttributeNames[code - 1];
}

ByteString CardItemName(uint16_t id) { return ItemRecordOfId(id).Name.Str(); }

void CardNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void CardText(int32_t x, int32_t y, int32_t colour, int32_t back, int32_t width, const ByteString& s, bool large = false) {
    // Skips drawing while the renderer or the surface does not exist, so callers need no check of
    // their own.
    if (!ChineseRenderer() || !UiSurface()) return;
    if (large) ChineseRenderer()->DrawLargeText(x, y, 1, colour, back, width, 20, s, *UiSurface(), back == 0);
    else ChineseRenderer()->DrawText(x, y, 1, colour, back, width, 20, s, *UiSurface(), back == 0);
}

// The window's pictures: their places in the constant card picture keys.
enum CardKey : int32_t {
    // These values index CardPictureKeys directly; inserting a key in the middle shifts the
    // picture of each one after it.
    kCardBackground, kCardFrame, kCardPageFrame1, kCardPageFrame2, kCardPageFrame3, kCardBonusFrame,
    kCardBox, kCardSlotOn, kCardSlotOff, kCardIcon, kCardTick, kCardRewardMark,
};

void CardPicture(CardKey key, int32_t x, int32_t y) {
    DrawMenuPicture(MenuPictureIndex(CardPictureKeys[static_cast<int32_t>(key)].data()), x, y, true);
}

void SkinCardList(TScrollListBox& list) {
    list.SetBarBackground("scr079", 27, static_cast<uint16_t>(list.Height));
    list.SetThumb("scr003", 27, 20);
    list.SetUpButton("scr078", 27, 29);
    list.SetDownButton("scr077", 27, 28);
}

}  // namespace

std::vector<CardSet> ParseCardSets(std::string_view bytes) {
    std::vector<CardSet> sets;
    const size_t n = CardRecordCount(bytes, kCardSetRecord);
    sets.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // Skips the four header bytes: record 0 starts at 4, record 1 at 411.
        const std::string_view r = bytes.substr(4 + i * kCardSetRecord, kCardSetRecord);
        CardSet s;
        s.id = static_cast<uint16_t>(CardCellNumber(r, 0, 5));
        s.name = CardCellText(r, 6, 20);
        // Each card cell is a length byte plus ten characters. Slot 14 starts at 27 + 11 * 13 =
        // 170 and ends just before the first reward cell at 181.
        for (int j = 0; j < kCardSlots; ++j)
            s.cards[static_cast<size_t>(j)] = static_cast<uint16_t>(CardCellNumber(r, 27 + 11 * static_cast<size_t>(j), 10));
        s.rewardItem1 = static_cast<uint16_t>(CardCellNumber(r, 181, 10));
        // Narrowing keeps the low byte: a cell holding 300 is stored as 44.
        s.rewardCount1 = static_cast<uint8_t>(CardCellNumber(r, 192, 10));
        s.rewardItem2 = static_cast<uint16_t>(CardCellNumber(r, 203, 10));
        s.rewardCount2 = static_cast<uint8_t>(CardCellNumber(r, 214, 10));
        s.rewardMoney = static_cast<int32_t>(CardCellNumber(r, 225, 10));
        s.description = CardCellText(r, 246, 160);
        sets.push_back(std::move(s));
    }
    return sets;
}

std::vector<CardSetBonus> ParseCardSetBonuses(std::string_view bytes) {
    std::vector<CardSetBonus> bonuses;
    const size_t n = CardRecordCount(bytes, kCardBonusRecord);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = 4 + i * kCardBonusRecord;
        bonuses.push_back({CardLe16(bytes, at + 2), static_cast<uint8_t>(bytes[at + 4]), CardLe16(bytes, at + 5),
                           static_cast<uint8_t>(bytes[at + 7]), CardLe16(bytes, at + 8)});
    }
    return bonuses;
}

// Counts used slots and those whose flag is set. A set without cards comes out as 0 of 0, for
// which Complete() is true.
CardSetProgress CardProgress(const CardSet& set, size_t position, const StageFlagSets& flags) {
    CardSetProgress p;
    for (int j = 1; j <= kCardSlots; ++j) {
        // An unused slot is passed over but keeps its number, so later slots still test their own
        // flags.
        if (set.cards[static_cast<size_t>(j - 1)] == 0) continue;
        ++p.cards;
        // Sixteen flag numbers are set aside per set: slot 5 at position 3 is flag 3 * 16 + 5 =
        // 53.
        if (flags.TestCardFlag(CardSlotFlag(position, j))) ++p.collected;
    }
    return p;
}

int CompleteCardSets(const std::vector<CardSet>& sets, const StageFlagSets& flags) {
    int n = 0;
    for (size_t i = 0; i < sets.size(); ++i)
        if (CardProgress(sets[i], i, flags).Complete()) ++n;
    return n;
}

ByteString CardSetLine(const CardSet& set, size_t position, const StageFlagSets& flags) {
    const CardSetProgress p = CardProgress(set, position, flags);
    if (p.Complete()) return set.name;
    char line[64];
    // The padding counts bytes, so a double-byte character takes two of the 24. Parsed names have
    // at most 20 bytes, which leaves a gap before the counts.
    std::snprintf(line, sizeof line, "%-24s%d/%d", set.name.c_str(), p.collected, p.cards);
    return line;
}

ByteString CardBonusLine(const CardSetBonus& b) {
    ByteString line = "完成";
    // Pads the number to three places so that the lines align: 5 gets two spaces, 50 one and 500
    // none.
    if (b.setsNeeded < 10) line += " ";
    if (b.setsNeeded < 100) line += " ";
    line += std::to_string(b.setsNeeded) + "套　" + CardAttributeName(b.code1) + "+" + std::to_string(b.amount1);
    if (b.code2 != 0) line += "_" + CardAttributeName(b.code2) + "+" + std::to_string(b.amount2);
    return line;
}

// An itemId of 0 would match an unused slot, so callers must rule it out first, as OfferCard does.
int FindCardSlot(const CardSet& set, uint16_t itemId) {
    int slot = 0;
    for (int j = 1; j <= kCardSlots; ++j)
        if (set.cards[static_cast<size_t>(j - 1)] == itemId) slot = j;
    return slot;
}

std::vector<size_t> SearchCardSets(const std::vector<CardSet>& sets, const ByteString& text) {
    std::vector<size_t> found;
    // Needle and names go through the same folding, or capitals in either would prevent a match.
    // An empty needle would match each set that has a card; Search returns before that.
    const std::string needle = CardFoldCase(text);
    for (size_t i = 0; i < sets.size(); ++i) {
        for (uint16_t card : sets[i].cards) {
            if (card != 0 && CardFoldCase(CardItemName(card)).find(needle) != std::string::npos) {
                found.push_back(i);
                // One matching card is enough; going on could list the same set twice.
                break;
            }
        }
    }
    return found;
}

// Takes the set's id, not its position. Without a sender the request is dropped silently.
void SendCardSetRewardClaim(uint16_t setId) {
    if (MsgSender()) OutMessage(12, 4).Word(setId).Queue(*MsgSender());
}

// The slot is the 1 to 14 number that FindCardSlot returns.
void SendCardSetExchange(uint16_t setId, uint8_t slot) {
    if (MsgSender()) OutMessage(12, 5).Word(setId).Byte(slot).Queue(*MsgSender());
}

// ---- the card picture ----------------------------------------------------------------

TCard_ItemImage::TCard_ItemImage(Tqo_GrBasic* parent, bool bagCard) : Tqo_GrBasic(parent), BagCard(bagCard) {
    Width = 36;
    Height = 36;
}

// Entry is the card's place in the bag, or -1 for slot and reward pictures. An ItemId of 0 marks
// the picture as empty, and Draw then skips it.
void TCard_ItemImage::Hold(int32_t entry, uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    Entry = entry;
    ItemId = itemId;
    Variant = variant;
    ItemByte = itemByte;
}

void TCard_ItemImage::Draw(Tqo_MenuHandler& handler) {
    if (!Visible || ItemId == 0) return;
    // Worked out on each draw because the window moves its pictures as the grid scrolls.
    TPoint at = ScreenPos();
    // Card pictures sit a little inside their frame.
    if (ItemId >= kFirstCardItem && ItemId <= kLastCardItem) {
        // Shifted before the hover test and the tooltip, so both follow the icon as drawn and not
        // the frame around it.
        at.X += 3;
        at.Y += 2;
    }
    ItemIconSlot().Get().DrawItemIcon(ItemRecordOfId(ItemId).PictureNo, at.X, at.Y);
    if (handler.MouseX >= at.X && handler.MouseX < at.X + 36 && handler.MouseY >= at.Y && handler.MouseY < at.Y + 36)
        handler.SetHovered(this);
    if (TooltipAsked && TickNow() - TooltipAskedAt <= 400) {
        TooltipAsked = false;
        if (ItemInfoForm() != nullptr) ItemInfoForm()->ShowItemInfo(ItemId, Variant, ItemByte, at.X, at.Y, -1);
    }
}

void TCard_ItemImage::MouseEnter() {
    TooltipAsked = true;
    TooltipAskedAt = TickNow();
}

void TCard_ItemImage::MouseLeave() {
    // Drops a request not yet shown, so a mouse that merely passes over leaves no tooltip behind.
    TooltipAsked = false;
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
}

void TCard_ItemImage::DblClick() {
    if (BagCard && CardSystemWindow() != nullptr) CardSystemWindow()->OfferCard(*this);
}

// ---- the window ----------------------------------------------------------------------

TCard_System::TCard_System() {
    Left = 65;
    Top = 37;
    Width = 700;
    Height = 500;
    // Comes before the lists are built: the bonus lines are added from Bonuses below, and
    // FillSetList at the end reads Sets.
    LoadData();
    SetList = new TScrollListBox(this);
    SetList->AutoSize = false;
    SetList->SetBounds(5, 120, 288, 270);
    SkinCardList(*SetList);
    BonusList = new TScrollListBox(this);
    BonusList->AutoSize = false;
    BonusList->SetBounds(301, 120, 379, 325);
    SkinCardList(*BonusList);
    for (const CardSetBonus& b : Bonuses) BonusList->AddItem(CardBonusLine(b));
    BonusList->SetVisible(false);

    BagBar = new TMav_ScrollBar(this);
    BagBar->SetBounds(510, 352, 27, 70);
    BagBar->SetBackgroundPicture("scr079");
    BagBar->SetTrackPicture("scr079");
    BagBar->SetThumbPicture("scr003");
    BagBar->SetThumbBounds(510, 352, 27, 20);
    BagBar->SetUpButtonPicture("scr078");
    BagBar->SetUpButtonBounds(510, 332, 27, 29);
    BagBar->SetDownButtonPicture("scr077");
    BagBar->SetDownButtonBounds(510, 455, 27, 28);

    SearchEditor = new Tqo_Editor(this);
    SearchEditor->SetBounds(27, 405, 248, 34);
    SearchEditor->Picture = MenuPictureIndex("Card_Br2");
    SearchEditor->SetMaxLength(16);
    SearchEditor->SetFontColor(0xFFE0);
    SearchEditor->SetBackColor(0);

    // Builds a child button. Only the claim and sort buttons are kept in members, since those two
    // are hidden and shown with the pages.
    auto button = [this](const char* picture, int32_t x, int32_t y, int32_t w, int32_t h, Notification click) {
        auto* b = new Tqo_Button(this);
        b->SetBounds(x, y, w, h);
        b->Picture = MenuPictureIndex(picture);
        b->OnClick = std::move(click);
        return b;
    };
    button("cls002", 670, 14, 16, 16, [this] { Close(); });
    button("Card_b3", 40, 445, 114, 35, [this] { ShowDetailsPage(); });
    button("Card_b4", 163, 445, 114, 35, [this] { ShowBonusPage(); });
    ClaimButton = button("Card_b5", 554, 445, 126, 35, [this] { ClaimReward(); });
    button("Card_b1", 266, 405, 34, 34, [this] { Search(); });
    SortButton = button("scr009", 515, 317, 12, 12, [this] { SortBagCards(); });
    SortButton->SetCaption("s");

    BagImages.reserve(kBagImages);
    // One picture for each bag place that is scanned, made once; filling the grid later only
    // changes what the pictures hold.
    for (int i = 0; i < kBagImages; ++i) BagImages.push_back(new TCard_ItemImage(this, true));
    for (auto& s : SlotImages) s = new TCard_ItemImage(this, false);
    for (auto& r : RewardImages) r = new TCard_ItemImage(this, false);
    FillSetList();
}

void TCard_System::LoadData() {
    // Cleared first, so a missing file leaves empty lists, which the rest of the window accepts,
    // and not old data.
    Sets.clear();
    Bonuses.clear();
    const auto read = [](const char* name) -> std::optional<std::string> {
        const auto path = DataPath(name);
        if (!path || !platform::FileExists(*path)) return std::nullopt;
        return platform::ReadWholeFile(*path);
    };
    const auto sets = read("\\dat\\Qvcard1.dat");
    if (!sets) return;  // without sets the bonus file is not read either
    Sets = ParseCardSets(*sets);
    if (const auto bonuses = read("\\dat\\Qvcard2.dat")) Bonuses = ParseCardSetBonuses(*bonuses);
}

void TCard_System::Show() {
    SetVisible(true);
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

void TCard_System::Close() {
    // Cleared before anything else, so that a pending confirmation or a double click no longer
    // finds this window while it waits to be freed.
    if (CardSystemWindow() == this) CardSystemWindow() = nullptr;
    if (MenuHandler() && MenuHandler()->IsRegistered(this)) {
        MenuHandler()->SetModal(false, this);
        // The close button calls this from inside its own click: freed at the end of the tick.
        MenuHandler()->CloseAndFreeLater(this);
    } else {
        // A window the handler does not know would be freed by nobody else. No member may be
        // touched after this.
        delete this;
    }
}

// Lists each set in file order and selects the first. SetList and Shown are rebuilt together,
// because line n of one must belong to entry n of the other.
void TCard_System::FillSetList() {
    SetList->Clear();
    Shown.clear();
    for (size_t i = 0; i < Sets.size(); ++i) {
        Shown.push_back(i);
        SetList->AddItem(SetLine(i));
    }
    SetList->ItemIndex = 0;
}

ByteString TCard_System::SetLine(size_t position) const {
    return CardSetLine(Sets[position], position, Context().StageFlags());
}

size_t TCard_System::CurrentPosition() const {
    const int32_t line = SetList->ItemIndex;
    if (line >= 0 && static_cast<size_t>(line) < Shown.size()) return Shown[static_cast<size_t>(line)];
    return Shown.empty() ? 0 : Shown[0];
}

const CardSet* TCard_System::CurrentSet() const {
    // This check must come first: with no sets CurrentPosition still returns 0, which would index
    // an empty vector.
    if (Sets.empty()) return nullptr;
    return &Sets[CurrentPosition()];
}

void TCard_System::Search() {
    const ByteString text = SearchEditor->Text;
    if (text.empty()) return;
    std::vector<size_t> found = SearchCardSets(Sets, text);
    if (found.empty()) {
        char note[96];
        std::snprintf(note, sizeof note, "找不到需要%s的套组", text.c_str());
        CardNote(note);
        // A search without a hit returns to the full list, while an empty search text leaves the
        // list as it is.
        FillSetList();
        return;
    }
    SetList->Clear();
    Shown = std::move(found);
    for (size_t p : Shown) SetList->AddItem(SetLine(p));
    SetList->ItemIndex = 0;
}

void TCard_System::ShowDetailsPage() {
    Page = 2;
    // Saved because FillSetList resets the selection to the first line.
    const int32_t line = SetList->ItemIndex;
    FillSetList();
    if (line >= 0 && static_cast<size_t>(line) < Shown.size()) SetList->ItemIndex = line;
    SearchEditor->Clear();
    for (TCard_ItemImage* b : BagImages) b->SetVisible(true);
    for (TCard_ItemImage* r : RewardImages) r->SetVisible(true);
    ClaimButton->SetVisible(true);
    BagBar->SetVisible(true);
    SortButton->SetVisible(true);
    // Only hidden here; the next draw shows the ones the selected set uses.
    for (TCard_ItemImage* s : SlotImages) s->SetVisible(false);
    BonusList->SetVisible(false);
}

void TCard_System::ShowBonusPage() {
    Page = 1;
    // The bag, slot and reward pictures are children that draw themselves while visible, so they
    // must be hidden or they would appear over the bonus list.
    for (TCard_ItemImage* b : BagImages) b->SetVisible(false);
    for (TCard_ItemImage* s : SlotImages) s->SetVisible(false);
    for (TCard_ItemImage* r : RewardImages) r->SetVisible(false);
    ClaimButton->SetVisible(false);
    BagBar->SetVisible(false);
    SortButton->SetVisible(false);
    BonusList->SetVisible(true);
}

// Both refusals are decided locally from the flags, the claimed one first, so a finished and
// claimed set reports the claim. Nothing is marked here after sending.
void TCard_System::ClaimReward() {
    const CardSet* set = CurrentSet();
    if (set == nullptr) return;
    const size_t position = CurrentPosition();
    const StageFlagSets& flags = Context().StageFlags();
    if (flags.TestCardSetRewardFlag(CardRewardFlag(position))) return CardNote("奖励已经领过了");
    if (!CardProgress(*set, position, flags).Complete()) return CardNote("套卡尚未搜集完成");
    SendCardSetRewardClaim(set->id);
}

void TCard_System::FillBagCards() {
    // Emptied first, so a card that has left the bag does not stay in the grid.
    for (TCard_ItemImage* b : BagImages) b->Empty();
    BagCardCount = 0;
    if (Tqo_Role* role = OwnRole()) {
        const TRoleBag& bag = role->Bag(3);
        for (int32_t i = 0; i < kBagImages && BagCardCount < kBagImages; ++i) {
            const TRoleItem& item = bag.Places[static_cast<size_t>(i)];
            if (item.Id() < kFirstCardItem || item.Id() > kLastCardItem) continue;
            // Packs the cards to the front: cards at bag places 4 and 9 go into pictures 0 and 1,
            // with Entry keeping 4 and 9.
            BagImages[static_cast<size_t>(BagCardCount++)]->Hold(i, item.Id(), static_cast<uint16_t>(item.Variant),
                                                                  item.Durability);
        }
    }
    // Full rows plus three: 12 cards give 12 / 5 + 3 = 5.
    BagBar->SetRowCount(BagCardCount / 5 + 3);
    // The grid is filled again every frame: once sorted it stays sorted.
    if (BagCardsSorted) OrderBagCards();
}

void TCard_System::OrderBagCards() {
    // Highest item id first, so empty pictures, with id 0, sink to the end and the cards stay
    // packed in front. The stable sort keeps equal cards in their previous order.
    std::stable_sort(BagImages.begin(), BagImages.end(),
                     [](const TCard_ItemImage* a, const TCard_ItemImage* b) { return a->ItemId > b->ItemId; });
}

void TCard_System::SortBagCards() {
    BagCardsSorted = true;
    OrderBagCards();
}

// Checks in turn that the card belongs to the selected set and that its slot is still open; each
// refusal leaves a note and sends nothing.
void TCard_System::OfferCard(const TCard_ItemImage& card) {
    const CardSet* set = CurrentSet();
    if (set == nullptr || card.ItemId == 0) return;
    const size_t position = CurrentPosition();
    const ByteString item = CardItemName(card.ItemId);
    char text[160];
    const int slot = FindCardSlot(*set, card.ItemId);
    if (slot == 0) {
        std::snprintf(text, sizeof text, "%s不属于%s", item.c_str(), set->name.c_str());
        return CardNote(text);
    }
    if (Context().StageFlags().TestCardFlag(CardSlotFlag(position, slot))) {
        std::snprintf(text, sizeof text, "%s已经存在于%s中", item.c_str(), set->name.c_str());
        return CardNote(text);
    }
    if (OKCancelForm() == nullptr) return;
    std::snprintf(text, sizeof text, "你确定要把[%s]加入[%s]", item.c_str(), set->name.c_str());
    // Copied because the answer may come after the window and its Sets are gone.
    const uint16_t setId = set->id;
    // Only compared with the open window's pictures, never dereferenced, so it may outlive what it
    // points to.
    const TCard_ItemImage* asked = &card;
    // The slot travels as the tag and comes back to the handler as the byte to send.
    OKCancelForm()->AskOkCancel(slot, text, [setId, asked](bool ok, int32_t tag) {
        // Sent only while the picture is still one of the open window's bag cards.
        TCard_System* w = CardSystemWindow();
        if (!ok || w == nullptr || std::find(w->BagImages.begin(), w->BagImages.end(), asked) == w->BagImages.end()) return;
        SendCardSetExchange(setId, static_cast<uint8_t>(tag));
    });
}

void TCard_System::DrawBonusPage() {
    const int complete = CompleteCardSets(Sets, Context().StageFlags());
    static const ByteString kGold = "[[[fontcolor=Gold]]]";
    for (size_t i = 0; i < Bonuses.size() && i < BonusList->Items.size(); ++i) {
        // Stops at the first step not yet reached, so this relies on the table being in ascending
        // order of setsNeeded.
        if (Bonuses[i].setsNeeded > complete) break;
        ByteString& line = BonusList->Items[i];
        // The lines persist between draws; without the prefix test each frame would add another
        // colour tag.
        if (line.rfind(kGold, 0) != 0) line = kGold + line;
    }
    BonusList->SetVisible(true);
    CardPicture(kCardPageFrame3, 371, 123);
    CardText(386, 133, 0xFFE0, 0, 100, "完成套组");
    CardText(477, 133, 0xFFE0, 0, 100, "附加效果");
    char done[64];
    std::snprintf(done, sizeof done, "已完成套组：%d/%zu", complete, Sets.size());
    CardText(530, 487, 0xFFE0, 0, 170, done, true);
    if (MenuHandler()) {
        const int32_t mx = MenuHandler()->MouseX, my = MenuHandler()->MouseY;
        // Hovering over the count draws a longer hint in its place.
        if (mx >= 530 && mx <= 700 && my >= 487 && my <= 511) CardText(530, 487, 0x07E0, 0xF800, 300, "完成套组以领取奖励成功为基准");
    }
}

void TCard_System::DrawPageTwo() {
    BonusList->SetVisible(false);
    CardPicture(kCardPageFrame2, 371, 123);
    CardText(391, 133, 0xFFE0, 0, 200, "套组介绍与内容");
    CardPicture(kCardBonusFrame, 620, 357);
    CardText(625, 387, 0xFFE0, 0, 20, "奖　励");
    const CardSet* set = CurrentSet();
    if (set != nullptr) CardText(391, 163, 0xFFFF, 0, 350, set->description);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) CardPicture(kCardBox, 370 + 40 * c, 355 + 40 * r);
    // Refilled before the scroll position is used, so the grid shows the bag as it is in this
    // frame.
    FillBagCards();
    // Hides all of them, and the loop below shows just the twenty in view; otherwise pictures
    // scrolled out would stay at their old places.
    for (TCard_ItemImage* b : BagImages) b->SetVisible(false);
    const TPoint origin = GetClientOrigin();
    const auto place = [&origin](TCard_ItemImage& image, int32_t x, int32_t y) {
        // The page's coordinates are screen positions, while a child's are relative to the client
        // origin.
        image.SetLeft(x - origin.X);
        image.SetTop(y - origin.Y);
        image.SetVisible(true);
    };
    // Scrolled down two rows, the grid starts at picture 10 and shows 10 to 29.
    const int first = BagBar->FirstRow * 5;
    for (int j = 0; j < 20 && first + j < kBagImages; ++j) {
        TCard_ItemImage& image = *BagImages[static_cast<size_t>(first + j)];
        // Five columns, 40 apart: j = 7 is column 2, row 1, at 450, 395.
        if (image.ItemId != 0) place(image, 370 + 40 * (j % 5), 355 + 40 * (j / 5));
    }
    for (TCard_ItemImage* s : SlotImages) s->SetVisible(false);
    if (set == nullptr) return;
    const StageFlagSets& flags = Context().StageFlags();
    const size_t position = CurrentPosition();
    for (int j = 1; j <= kCardSlots; ++j) {
        const uint16_t card = set->cards[static_cast<size_t>(j - 1)];
        if (card == 0) continue;
        // Two rows of seven: slot 9 is column 1, row 1, at 441, 281.
        const int32_t x = 391 + 50 * ((j - 1) % 7), y = 231 + 50 * ((j - 1) / 7);
        CardPicture(flags.TestCardFlag(CardSlotFlag(position, j)) ? kCardSlotOn : kCardSlotOff, x, y);
        TCard_ItemImage& image = *SlotImages[static_cast<size_t>(j - 1)];
        // Entry -1, since this picture shows what the set needs and not something lying in the
        // bag.
        image.Hold(-1, card, 0, 0);
        place(image, x, y);
    }
    const std::pair<uint16_t, uint8_t> rewards[] = {{set->rewardItem1, set->rewardCount1}, {set->rewardItem2, set->rewardCount2}};
    for (size_t i = 0; i < 2; ++i) {
        // Done before the check for 0, so a set without this reward clears what the previously
        // selected set left in the picture.
        RewardImages[i]->Hold(-1, rewards[i].first, 0, 0);
        if (rewards[i].first == 0) continue;
        const int32_t dy = 40 * static_cast<int32_t>(i);
        CardPicture(kCardBox, 646, 356 + dy);
        place(*RewardImages[i], 648, 358 + dy);
        CardText(688, 368 + dy, 0xFFE0, 0, 60, "x" + std::to_string(rewards[i].second));
    }
    // Money is not an item, so it gets a fixed icon and no reward picture.
    if (set->rewardMoney != 0) {
        CardPicture(kCardBox, 646, 436);
        CardPicture(kCardIcon, 648, 438);
        CardText(688, 448, 0xFFE0, 0, 100, "x" + std::to_string(set->rewardMoney));
    }
}

void TCard_System::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    CardPicture(kCardBackground, 65, 37);
    CardPicture(kCardFrame, 75, 47);
    CardPicture(kCardPageFrame1, 82, 123);
    CardText(90, 133, 0xFFE0, 0, 280, "套组名称　　　　　　　　状态");
    // Rewritten each frame, so the counts follow the flags as soon as they change.
    for (size_t i = 0; i < Shown.size() && i < SetList->Items.size(); ++i) SetList->Items[i] = SetLine(Shown[i]);
    if (Page == 1) DrawBonusPage();
    else DrawPageTwo();
    // Draws the children, so it comes after the page code that places them and before the marks
    // below, which must lie on top.
    Tqo_Form::Draw(handler);
    const StageFlagSets& flags = Context().StageFlags();
    if (Page == 2 && CurrentSet() != nullptr && flags.TestCardSetRewardFlag(CardRewardFlag(CurrentPosition())))
        CardPicture(kCardRewardMark, 670, 367);
    const int32_t first = SetList->FirstRow();
    // Ten lines are in view; the second condition ends the loop early when the list is shorter.
    for (int32_t line = first; line < first + 10 && line < static_cast<int32_t>(Shown.size()); ++line) {
        const size_t p = Shown[static_cast<size_t>(line)];
        const CardSetProgress progress = CardProgress(Sets[p], p, flags);
        // The collected test leaves out sets without cards, which count as complete at 0 of 0.
        // Ticks are 23 apart: the third line in view gets its tick at 162 + 46 = 208.
        if (progress.collected > 0 && progress.Complete()) CardPicture(kCardTick, 282, 162 + 23 * (line - first));
    }
}

void OpenCardSystem() {
    // A new window each time, reading the data files again; an open one closes first.
    if (CardSystemWindow() != nullptr) CardSystemWindow()->Close();
    auto* w = new TCard_System();
    // Set after the old window's Close, which clears the same pointer, and before Show.
    CardSystemWindow() = w;
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->Show();
}

}  // namespace qc
