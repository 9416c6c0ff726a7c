// The wish lanterns' two small windows: Tzil_EditWishMsg, in which the player writes a
// wish for the lantern the server offered, and Tzil_ReadWishMsg, which shows the wish a
// lantern carries. Both are single instances, freed when they close.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class ClientContext;
class TMav_Memo;

class Tzil_EditWishMsg : public Tqo_Form {
public:
    Tzil_EditWishMsg();
    ~Tzil_EditWishMsg() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // For lantern `lantern`: the memo takes the focus, the window becomes modal.
    void Open(uint8_t lantern);
    // OK: the joined memo lines go to the server for the lantern, or the empty-wish note.
    void SendWish();
    void Close();

    uint8_t Lantern = 0;
    TMav_Memo* Memo = nullptr;
};

class Tzil_ReadWishMsg : public Tqo_Form {
public:
    Tzil_ReadWishMsg();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // Any press on the window closes it.
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Lantern `lantern` (1-36, else a range error) with its wish: focus and modal.
    void ShowWish(uint8_t lantern, const ByteString& wish);
    void Close();

    uint8_t Lantern = 0;
    ByteString Wish;
};

Tzil_EditWishMsg*& EditWishMsg();
Tzil_ReadWishMsg*& ReadWishMsg();
// Registers both windows' openers with the scene's window table: "Tzil_EditWishMsg" Open
// (values: the lantern), "Tzil_ReadWishMsg" ShowWish (values: the lantern, text: the wish);
// "Close" closes either.
void InstallWishWindows(ClientContext& context);

}  // namespace qc
