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

// What the merchant sheet shows beyond the character sheet's data.
struct MerchantSheetData {
    InfoSheetData sheet;
    uint16_t cultivationPoints = 0;
    TRoleSkill commerce;
    uint8_t alchemyLevel = 0;
    uint32_t alchemyProficiency = 0;
};

class Tqo_InfoForm2 : public Tqo_SheetFrame {
public:
    static constexpr int32_t kPages = 4;

    Tqo_InfoForm2();

    void Refresh();
    void Refresh(const MerchantSheetData& d);
    void Paint() override;

    static MerchantSheetData Gather();
    // The state list's entries written as one line: every entry, in list order, joined
    // by blanks (empty for no entry).
    static ByteString StateLine(const std::vector<int32_t>& list, const InfoSheetData& d,
                                const ByteString& ordinaryPoison, const ByteString& itemPoison);

    std::vector<int32_t> StateList;
    ByteString OrdinaryPoisonText;
    ByteString ItemPoisonText;

private:
    MerchantSheetData shown_;
};

// The one merchant sheet while the game stage runs (null otherwise).
Tqo_InfoForm2*& InfoForm2();

}  // namespace qc
