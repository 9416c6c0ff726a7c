// The headquarters boards: the bids for one headquarters (TMav_OrgCompetePrice) and the
// gangs' headquarters points ranking (TMav_IntegrationRankOrg). Both only show.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_ScrollButton;

class TMav_OrgCompetePrice : public Tqo_Form {
public:
    static constexpr int32_t kRows = 11;
    TMav_OrgCompetePrice();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void ShowBids(int32_t headquarters, const ByteString& text);
    void ScrollUp();
    void ScrollDown();
    void OnThumbMove();
    void PlaceThumb();
    void CloseForm();

    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
    Tqo_Button* CloseButton = nullptr;
    int32_t RowCount = 0;
    int32_t SelectedRow = -1;
    int32_t FirstVisible = 0;
    int32_t VisibleRows = 0;
    int32_t TopRow = 0;
    ByteString Title;
    std::vector<ByteString> BidderNames, BidAmounts;
};

class TMav_IntegrationRankOrg : public Tqo_Form {
public:
    static constexpr int32_t kRanks = 700;
    struct RankEntry {
        int32_t GangId = 0;
        int32_t Points = 0;
    };
    TMav_IntegrationRankOrg();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void ShowRanking(const ByteString& text);
    // The number of ranks that hold a record.
    int32_t FilledRanks() const;

    std::array<RankEntry, kRanks> RankEntries{};
    Tqo_Button* CloseButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;  // drawn only: the board does not scroll
};

TMav_OrgCompetePrice*& OrgCompetePriceWindow();
TMav_IntegrationRankOrg*& IntegrationRankWindow();
// The bid list of a headquarters; ignored while a board is open.
void OpenOrgCompetePrice(int32_t headquarters, const ByteString& text);
// The ranking: one board, made on the first message and refilled by the later ones.
void OpenIntegrationRank(const ByteString& text);

}  // namespace qc
