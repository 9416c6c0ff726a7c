// The box-opening ranking (TGup_KeyKing, "宝盒风云榜"): the players who opened the most
// treasure boxes across servers, 20 places of which 14 show at a time, and the player's
// own count below them. It only shows; it sends nothing.
#pragma once

#include <cstdint>

#include "base/payload_reader.h"
#include "games/casino/casino_common.h"
#include "ui/qo_form.h"

namespace qc {

class TGup_KeyKing : public Tqo_Form {
public:
    static constexpr int32_t kRecordSize = 42;

    TGup_KeyKing();
    ~TGup_KeyKing() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open();
    static void Close();
    // 50/120: the own count, then whole 42-byte records (at most 20) into the stage's
    // ranking; makes the window with the own count when none exists, then opens it.
    static void ShowRanking(PayloadReader& r);

    int32_t PanelPicture = -1;
    CasinoScroll Scroll;
    int32_t OwnCount = 0;
};

TGup_KeyKing*& KeyKing();

}  // namespace qc
