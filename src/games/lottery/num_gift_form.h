// The number lottery's prize-claim window (TB_Num_Gift_Form): the last four draws with
// their results and the winning totals of all players, the player's tickets of a chosen
// draw with their hits per tier, the prize pools and what the hits are worth, and the
// start of a claim. It only shows what the server sends.
//
// One window while open: created hidden by Open, freed by Close, so every opening starts
// afresh.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/byte_io.h"
#include "ui/b_combobox.h"
#include "ui/b_listbox.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "ui/qo_label.h"

namespace qc {

class TB_Num_Gift_Form : public Tqo_Form {
public:
    // Counter positions of the tiers in every eight-count block.
    static constexpr int kFirst = 6, kSecond = 7, kThird = 5, kFourth = 4, kCommon = 3;
    static constexpr std::size_t kWinnerRecords = 10;

    struct Winner {
        ByteString Name;
        uint16_t Groups = 0;
    };

    TB_Num_Gift_Form();
    ~TB_Num_Gift_Form() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    static void Open();
    // `byEffect`: a map-event service opened it and ends when it closes.
    void Show(bool byEffect = false);
    static void Close();

    void QueryClick();
    void ClaimClick();
    void ClaimItemChosen(bool ok, int32_t index);
    // 151/36: `count` results of seven bytes, then `count` blocks of eight int32.
    void SetDrawResults(uint16_t count, ByteReader& data);
    // 151/38 (kinds 1 to 6).
    void ShowBoughtNumbers(uint8_t kind, uint16_t count, ByteReader& data);
    // 151/41: the 56-byte prize block.
    void ShowPrizes(uint16_t draw, ByteReader& data);
    void ShowDrawResult();
    void AddLine(const ByteString& text);

    Tqo_Label* DrawLabel = nullptr;
    TB_ComboBox* DrawBox = nullptr;
    TB_ListBox* List = nullptr;
    Tqo_Button* QueryButton = nullptr;
    Tqo_Button* ClaimButton = nullptr;
    Tqo_Button* CloseButton = nullptr;

    std::vector<std::array<uint8_t, 7>> DrawResults;
    std::vector<std::array<int32_t, 8>> DrawTotals;
    int32_t ChosenDraw = -1;
    std::array<uint32_t, 8> PlayerHits{};
    std::array<Winner, kWinnerRecords> Winners{};
    uint8_t ClaimItem = 0;
    bool OpenedByEffect = false;

private:
    // The combo lines and the draw slots of the last four draws; asks for the results.
    void ListDraws();
    // The draw number of the combo box's text; false when the text is none of its lines.
    bool ChosenLine(int32_t& line, uint16_t& draw) const;
};

TB_Num_Gift_Form*& NumGiftForm();

}  // namespace qc
