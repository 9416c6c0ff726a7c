// Tzil_PermitFriListForm: the players the own character has authorised for the house or
// one of its pieces of furniture ("授权名单") and whether the own organisation is. It shows
// what the server sends and sends nothing.
#pragma once

#include <cstddef>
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
// The most names the window keeps: every name one record can carry (a record of 65,535
// bytes holds at most 65,532 of them, each empty), so any one list is kept whole. Names
// past it are read and passed over: a server sending list after list to the open window
// cannot grow it without end.
inline constexpr size_t kPermitListMostNames = 65536;
// Whether the window keeps another name.
bool PermitListHasRoom(const Tzil_PermitFriListForm& form);
// One more name after those the window lists (nothing once it holds the most it keeps).
void AppendPermitName(Tzil_PermitFriListForm& form, ByteString name);
void ClosePermitList();

}  // namespace qc
