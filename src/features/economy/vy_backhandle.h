// TVy_BackHandle: the reward bag. It keeps up to 50 claims the server prepared (an item
// and a count each), shows them in its window, asks the server for a refill at most once
// a minute, sends a claim when a line is clicked and removes a claim when the server
// confirms it. Made when the game windows are made, with its window, and kept to the end
// of the session: closing the window keeps the claims.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class TVy_BankListBox;

// A timer that counts as long passed until it is first started.
struct RewardBagTimer {
    bool Started = false;
    uint32_t Start = 0;
    void Begin(uint32_t now) {
        Started = true;
        Start = now;
    }
    void Clear() { Started = false; }
    uint32_t Elapsed(uint32_t now) const { return now - Start; }
};

struct TRewardClaim {
    int32_t Key = 0;
    int32_t Second = 0;  // carried, not used
    int32_t ItemId = 0;
    int32_t Count = 0;
    bool Free() const { return Key == 0 || ItemId == 0; }
};

class TVy_BackFormReciveObj : public Tqo_Form {
public:
    TVy_BackFormReciveObj();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // The refresh button: at most one refresh every 2,000 ms.
    void RefreshClicked();

    TVy_BankListBox* List = nullptr;
    RewardBagTimer RefreshGate;
};

class TVy_BackHandle {
public:
    static constexpr int32_t kClaims = 50;
    static constexpr uint32_t kRefreshMs = 60000;

    TVy_BackHandle();
    ~TVy_BackHandle();
    TVy_BackHandle(const TVy_BackHandle&) = delete;
    TVy_BackHandle& operator=(const TVy_BackHandle&) = delete;

    void Reset();
    // The command: shows the window modal; the first opening asks for a refill.
    void Open();
    void CloseWindow();
    // Asks for a refill with the free places, when at least 20 are free and a minute has
    // passed since the last request.
    void Refresh();
    // The list shows one line per claim ("%-15s X count"), or the note of an empty bag.
    void ShowClaims();
    // 93/1/1: the flag byte, LE16 n, n blocks of a 16-bit length and its bytes.
    void ReceiveClaims(const ByteString& payload);
    // 93/1/3: LE32 claim key, one byte.
    void ReceiveClaimResult(const ByteString& payload);
    // A click on line k (from 1): claims record k.
    void Claim(int32_t line);

    int32_t Count = 0;
    std::array<TRewardClaim, kClaims> Claims{};  // records 1-50 at [0]-[49]
    RewardBagTimer RefreshTimer;
    bool FirstOpen = true;
    TVy_BackFormReciveObj* Window = nullptr;
};

TVy_BackHandle*& BackHandle();

}  // namespace qc
