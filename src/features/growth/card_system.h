// TCard_System: the card-set collection window. Card items (16101-16500) are collected
// into numbered sets of up to fourteen slots; a complete set's reward is claimed from the
// server, and the number of complete sets grants the bonuses of the bonus table. The sets
// and bonuses come from two data files; which cards are in and which rewards were claimed
// are the stage flag sets the server fills.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class StageFlagSets;
class Tqo_Editor;
class TScrollListBox;
class TMav_ScrollBar;
class Tqo_Button;

inline constexpr int kCardSlots = 14;
inline constexpr uint16_t kFirstCardItem = 16101;
inline constexpr uint16_t kLastCardItem = 16500;

struct CardSet {
    uint16_t id = 0;
    ByteString name;
    std::array<uint16_t, kCardSlots> cards{};
    uint16_t rewardItem1 = 0;
    uint8_t rewardCount1 = 0;
    uint16_t rewardItem2 = 0;
    uint8_t rewardCount2 = 0;
    int32_t rewardMoney = 0;
    ByteString description;
};

struct CardSetBonus {
    uint16_t setsNeeded = 0;
    uint8_t code1 = 0;
    uint16_t amount1 = 0;
    uint8_t code2 = 0;
    uint16_t amount2 = 0;
};

// Whole records only: a count larger than the file holds reads what is there.
std::vector<CardSet> ParseCardSets(std::string_view bytes);
std::vector<CardSetBonus> ParseCardSetBonuses(std::string_view bytes);

// Flag numbers: slot s (1-14) of the set at position p (from 0), and that set's reward.
inline int CardSlotFlag(size_t position, int slot) { return static_cast<int>(position) * 16 + slot; }
inline int CardRewardFlag(size_t position) { return static_cast<int>(position) + 1; }

struct CardSetProgress {
    int cards = 0;
    int collected = 0;
    bool Complete() const { return cards == collected; }
};
CardSetProgress CardProgress(const CardSet& set, size_t position, const StageFlagSets& flags);
int CompleteCardSets(const std::vector<CardSet>& sets, const StageFlagSets& flags);

// The set list's line: the name alone when complete, else name padded to 24, "n/m".
ByteString CardSetLine(const CardSet& set, size_t position, const StageFlagSets& flags);
ByteString CardBonusLine(const CardSetBonus& bonus);
// The slot (1-14) holding the card; the last one when several do; 0 when none.
int FindCardSlot(const CardSet& set, uint16_t itemId);
// Positions of the sets with a card whose item name holds `text` (ASCII letters compared
// without case), in file order.
std::vector<size_t> SearchCardSets(const std::vector<CardSet>& sets, const ByteString& text);

void SendCardSetRewardClaim(uint16_t setId);
void SendCardSetExchange(uint16_t setId, uint8_t slot);

// A card picture: a bag card (double click offers it to the current set) or a slot or
// reward picture.
class TCard_ItemImage final : public Tqo_GrBasic {
public:
    TCard_ItemImage(Tqo_GrBasic* parent, bool bagCard);
    void Draw(Tqo_MenuHandler& handler) override;
    void DblClick() override;
    // The mouse entering asks for the tooltip; Draw shows it (once) while the request is
    // at most 400 ms old; an older request stays and shows nothing.
    void MouseEnter() override;
    void MouseLeave() override;
    void Hold(int32_t entry, uint16_t itemId, uint16_t variant, uint8_t itemByte);
    void Empty() { Hold(-1, 0, 0, 0); }

    const bool BagCard;
    int32_t Entry = -1;
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    bool TooltipAsked = false;
    uint32_t TooltipAskedAt = 0;
};

class TCard_System final : public Tqo_Form {
public:
    static constexpr int kBagImages = 300;

    TCard_System();

    void Draw(Tqo_MenuHandler& handler) override;

    void LoadData();
    void Show();
    void Close();
    void FillSetList();
    ByteString SetLine(size_t position) const;
    // The position of the selected line's set (line 0 when nothing valid is selected);
    // nullptr without sets.
    const CardSet* CurrentSet() const;
    size_t CurrentPosition() const;
    void Search();
    void ShowDetailsPage();
    void ShowBonusPage();
    void ClaimReward();
    void FillBagCards();
    void SortBagCards();
    // A bag card's double click: refused with its note, or asked and sent on OK.
    void OfferCard(const TCard_ItemImage& card);

    std::vector<CardSet> Sets;
    std::vector<CardSetBonus> Bonuses;
    std::vector<size_t> Shown;
    int Page = 2;
    TScrollListBox* SetList = nullptr;
    TScrollListBox* BonusList = nullptr;
    TMav_ScrollBar* BagBar = nullptr;
    Tqo_Editor* SearchEditor = nullptr;
    Tqo_Button* ClaimButton = nullptr;
    Tqo_Button* SortButton = nullptr;
    std::vector<TCard_ItemImage*> BagImages;
    std::array<TCard_ItemImage*, kCardSlots> SlotImages{};
    std::array<TCard_ItemImage*, 2> RewardImages{};
    int BagCardCount = 0;
    bool BagCardsSorted = false;

private:
    void OrderBagCards();
    void DrawPageTwo();
    void DrawBonusPage();
};

TCard_System*& CardSystemWindow();
// Creates the window (reading the data files) when none is open, registers and shows it.
void OpenCardSystem();

}  // namespace qc
