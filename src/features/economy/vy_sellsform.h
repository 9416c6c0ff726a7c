// The auction house's windows: the auction window (TVy_SellsMainForm) shows the four
// channels side by side with a bid and a put-up button under each and a label that asks
// for the ranking of the own batches (shown in TMav_MySellPop); the item-selection window
// (TVy_SellsSelectObjForm) gathers identical items from bags 1 to 4 into a batch of up to
// 24 and puts it up at a price. TVy_SellsItemImage is their item picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "windows/vy_bagtabs.h"
#include "windows/vy_itemcell.h"
#include "ui/qo_form.h"

namespace qc {

class ClientContext;
class Tqo_ScrollBar;
class Tqo_TabButton;
struct TAuctionChannel;

// The ranking of the own batches: one list per channel of lines "%-22s%3s" (name,
// position) and the combined list with a header line before each channel that has lines.
struct AuctionRanking {
    std::array<std::vector<ByteString>, 4> Channels;  // channel c at [c - 1]
    std::vector<ByteString> Combined;
    std::array<int32_t, 4> Header{-1, -1, -1, -1};  // the header's line in Combined, -1 none

    // 181/32: records of channel byte, LE16 item id and position byte to the end.
    void Fill(const ByteString& payload);
    void Rebuild();
    // The channel's batch went: every position drops by one (a line at 2-6 whose name
    // exactly one queue entry holds takes that entry's index), lines below 0 go. False
    // when nothing changed (no lines, or no header).
    bool Advance(int channel, const TAuctionChannel& queue);
    // The own batch `name` comes next on the channel: its first line takes position 1
    // unless it is at 0. False when nothing changed.
    bool MarkNext(int channel, const ByteString& name);
};

ByteString AuctionRankingLine(const ByteString& name, int32_t position);
// Characters 1-22 without blanks at both ends, and the position of 23-25.
ByteString AuctionRankingName(const ByteString& line);
int32_t AuctionRankingPosition(const ByteString& line);

class TVy_SellsSelectObjForm;

class TVy_SellsItemImage : public TVy_ItemCell {
public:
    enum Kind : uint8_t { kBagCell = 0, kSelectionCell = 1, kChannelBatch = 2 };
    TVy_SellsItemImage(Tqo_GrBasic* parent, uint8_t kind, int32_t column, int32_t row);

    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    Shown What() const override;

    uint8_t ImageKind;
};

class TMav_MySellPop : public TMav_PopForm {
public:
    TMav_MySellPop();
    void BuildScrollButtons() override;
    void Draw(Tqo_MenuHandler& handler) override;

    const std::vector<ByteString>* Lines = nullptr;   // the combined ranking
    const std::array<int32_t, 4>* Headers = nullptr;  // which of them are headers
};

class TVy_SellsMainForm : public Tqo_Form {
public:
    TVy_SellsMainForm();
    ~TVy_SellsMainForm() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The label: asks the server for the ranking at most once every 3,000 ms.
    void QueryRanking();
    void ShowRanking();
    void AdvanceRanking(int channel);
    void MarkRankingNext(int channel, const ByteString& name);
    bool RankingVisible() const;

    AuctionRanking Ranking;
    TMav_MySellPop* Pop = nullptr;
    bool QueryStarted = false;
    uint32_t QueryStamp = 0;
};

class TVy_SellsSelectObjForm : public TVy_BagTabsForm {
public:
    TVy_SellsSelectObjForm();

    void Draw(Tqo_MenuHandler& handler) override;

    // A click on a bag cell (nothing when 24 cells are filled).
    void BagCellClicked(int32_t index);
    // The tests of the bag, then into the selection (state 21); false when refused.
    bool PutOne(int32_t bag, int32_t index);
    // A right click on a bag cell: how many of the identical entries to put in.
    void PromptQuantity(int32_t bag, int32_t index);
    void QuantityAnswered(bool ok, int32_t amount);
    // The OK button: asks the price and hides the window.
    void PromptPrice();

    // The pending quantity prompt's item and the identical entries found for it.
    int32_t QuantityBag = 0;
    int32_t QuantityMax = 0;
    std::vector<int32_t> QuantityIndices;
};

TVy_SellsMainForm*& SellsMainForm();
TVy_SellsSelectObjForm*& SellsSelectObjForm();

// The command: opens the auction house (nothing while it is open).
void OpenAuctionHouse(ClientContext& context);
// The close button, or a forced close (map change, battle): the close notice goes out,
// the selection comes back and the state goes. A forced close sets the forced-close flag.
void CloseAuctionWindow(ClientContext& context, bool forced);
// The bid button of channel 0-3: the amount prompt, when the channel shows a batch.
void PromptAuctionBid(ClientContext& context, int32_t channel);
// The bid prompt's answer: a bid not above the channel's price is refused.
void AuctionBidAnswered(ClientContext& context, bool ok, int32_t amount);
// The put-up button of channel 0-3.
void OpenAuctionPutUp(ClientContext& context, int32_t channel);
// The price prompt's answer: the selection goes up as one batch, or comes back.
void AuctionPriceAnswered(ClientContext& context, bool ok, int32_t price);
// Every filled cell back to its bag entry, the selection emptied.
void CancelAuctionSelection(ClientContext& context);
// 181/32, while the auction window exists.
void AuctionSearchList(const ByteString& payload);

}  // namespace qc
