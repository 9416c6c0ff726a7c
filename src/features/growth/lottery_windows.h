// The lottery-character windows: the gift window (the owned characters, their
// allocation for an exchange and the 19 gifts with their recipes), the king-card chooser
// and the character trade between two players. The colour-ball card messages reach them
// through the windows' link, which this unit installs.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class TB_ComboBox;
class TB_Image;
class TB_Label;
class TB_ListBox;

constexpr int32_t kLotteryRows = 22;
using LotteryCounts = std::array<int32_t, kLotteryRows>;

extern const std::array<const char*, kLotteryRows> kLotteryCharacters;

// Whether the allocation meets gift `gift`'s recipe (0..18).
bool CanExchangeGift(const LotteryCounts& allocated, int32_t gift);
// The exchange body for a confirmed tag (gift 0..18, or 100 + tool for the golden tools):
// the kind byte, then (row number, LE16 count) entries; every entry lowers its
// allocation. False (nothing to send) when a counted recipe cannot be completed.
bool BuildExchangeBody(int32_t tag, LotteryCounts& allocated, ByteString& body);

class TB_ChangeGiftForm : public Tqo_Form {
public:
    static constexpr int32_t kPageCount = 4, kRowsPerPage = 7;
    TB_ChangeGiftForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Show();
    void Hide();
    void FillCounts(const ByteString& records);
    void AddTopUpCharacter(int32_t i);
    void DecreaseCount(int32_t i);
    void Allocate(int32_t i);
    void Unallocate(int32_t i);
    void Reset();
    void ShowPage(int32_t p);
    void GiftClicked(int32_t gift);
    void ExchangeConfirmed(bool ok, int32_t tag);
    void ToolChosen(bool ok, const ByteString& text);
    int32_t GiftAt(int32_t x, int32_t y) const;

    LotteryCounts Counts{}, AllocatedCounts{};
    int32_t Page = 0;
    std::array<Tqo_Button*, kLotteryRows> PlusButtons{}, MinusButtons{};
    Tqo_Button* ResetButton = nullptr;
};

class TB_ChooseWordForm : public Tqo_Form {
public:
    TB_ChooseWordForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void ChooseClick();
    void Close();
    TB_ComboBox* Combo = nullptr;
};

class TB_ChangeWordForm : public Tqo_Form {
public:
    TB_ChangeWordForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Show();
    void Close();
    void FillOwnedCounts(const ByteString& records);
    void ClearOfferLines(int32_t side);
    void SetPartnerName(const ByteString& name);
    void SetPartnerOffer(int32_t i, uint16_t n);
    void SetPartnerMoney(uint32_t n);
    void OfferClick(int32_t i);
    void OfferEntered(bool ok, int32_t n);
    void MoneyClick();
    void MoneyEntered(bool ok, int32_t n);
    void ConfirmClick(int32_t side);
    void TradeClick(int32_t side);
    void CancelClick();

    std::array<uint16_t, kLotteryRows> OwnedCounts{}, OfferedCounts{};
    int32_t SelectedLine = -1;
    std::array<ByteString, 2> Names, Money;
    std::array<bool, 2> ConfirmPressed{}, TradePressed{};
    // The confirm and trade pictures show their pressed frame (the right half) once
    // pressed; the money caption asks for the money offered.
    std::array<TB_Image*, 2> ConfirmButtons{}, TradeButtons{};
    std::array<TB_Label*, 2> MoneyCaptions{};
    std::array<TB_ListBox*, 2> Lists{};
};

TB_ChangeGiftForm*& ChangeGiftForm();
TB_ChooseWordForm*& ChooseWordForm();
TB_ChangeWordForm*& ChangeWordForm();
// Creates and registers the gift window when missing (hidden).
TB_ChangeGiftForm& OpenChangeGiftForm();
void OpenChooseWordForm();
TB_ChangeWordForm& OpenChangeWordForm();
void InstallLotteryWindowLinks();

}  // namespace qc
