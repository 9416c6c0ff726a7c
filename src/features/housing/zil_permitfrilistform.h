// Tzil_PermitFriListForm: the players the own character has authorised for the house or
// one of its pieces of furniture ("授权名单") and whether the own organisation is. It shows
// what the server sends and sends nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "features/housing/house_list_thumb.h"

namespace qc {

class Tzil_PermitFriListForm : public HouseNameListForm {
public:
    Tzil_PermitFriListForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Entry count and drawn rows from the names; focused and modal.
    void ShowList();

    uint8_t Authorised = 0;
};

// The one list window (null while none is open).
Tzil_PermitFriListForm*& PermitFriListForm();

// The permitted-friends window, made and registered when missing (a new one lists nothing
// and has the organisation flag clear).
Tzil_PermitFriListForm& EnsurePermitList();
// One more name after those the window lists.
void AppendPermitName(Tzil_PermitFriListForm& form, ByteString name);
void ClosePermitList();

}  // namespace qc
