// Tqo_InfoForm2: the character sheet of a merchant figure. Four pages: personal data, the
// attributes with the gang rows, the cultivation points, and the three trade skills with
// one line of the character's states. It shares the character sheet's data and rules.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"
#include "windows/qo_infoform.h"

namespace qc {

class Tqo_Button;
class Tqo_CloseButton;

// What the merchant sheet shows beyond the character sheet's data.
struct MerchantSheetData {
    InfoSheetData sheet;
    uint16_t cultivationPoints = 0;
    TRoleSkill commerce;
    uint8_t alchemyLevel = 0;
    int32_t alchemyProficiency = 0;
};

class Tqo_InfoForm2 : public Tqo_Form {
public:
    static constexpr int32_t kPages = 4;

    Tqo_InfoForm2();

    void Refresh();
    void Refresh(const MerchantSheetData& d);
    void PrevPage();
    void NextPage();
    void ShowPage();
    void OnClose();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    static MerchantSheetData Gather();
    // The state list's entries written as one line: every entry, in list order, joined
    // by blanks (empty for no entry).
    static ByteString StateLine(const std::vector<int32_t>& list, const InfoSheetData& d,
                                const ByteString& ordinaryPoison, const ByteString& itemPoison);

    const SheetCell* Cell(int32_t page, const char* key) const;

    int32_t Page = 0;
    int32_t LastPage = 3;
    std::vector<int32_t> StateList;
    ByteString OrdinaryPoisonText;
    ByteString ItemPoisonText;
    Tqo_Button* PrevButton = nullptr;
    Tqo_Button* NextButton = nullptr;
    Tqo_CloseButton* CloseButton = nullptr;
    std::array<SheetPage, kPages> Pages;
    SheetCell NameCell;

private:
    void Put(int32_t page, const char* key, const SheetCell& cell);
    void Caption(int32_t page, int32_t x, int32_t y, const ByteString& text, int32_t width = 0);
    void Value(int32_t page, const char* key, int32_t x, int32_t y, const ByteString& text, int32_t width = 0,
               uint8_t align = 0, uint16_t color = 0xFFFF);

    MerchantSheetData shown_;
    int32_t background_ = -1;
    std::array<int32_t, 8> figures_{};
    Tqo_RandomPath walker_;
};

// The one merchant sheet while the game stage runs (null otherwise).
Tqo_InfoForm2*& InfoForm2();

}  // namespace qc
