// Tzil_PermitFriListForm: the players the own character has authorised for the house or
// one of its pieces of furniture ("授权名单") and whether the own organisation is. It shows
// what the server sends and sends nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_ScrollButton;

class Tzil_PermitFriListForm : public Tqo_Form {
public:
    static constexpr int32_t kRows = 12;
    static constexpr int32_t kThumbTop = 78, kThumbBottom = 300;

    Tzil_PermitFriListForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Entry count and drawn rows from the names; focused and modal.
    void ShowList();
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void PlaceThumb();

    std::vector<ByteString> Names;
    uint8_t Authorised = 0;
    int32_t First = 0, DrawnRows = 0, EntryCount = 0;
    Tqo_ScrollButton* Thumb = nullptr;
};

// The one list window (null while none is open).
Tzil_PermitFriListForm*& PermitFriListForm();

// A permission list arrived: the window (made and registered when missing) takes these
// names in place of those it listed, and the organisation flag; shown when `show`.
void ApplyPermitList(uint8_t organisation, const std::vector<ByteString>& names, bool show);
void ClosePermitList();

}  // namespace qc
