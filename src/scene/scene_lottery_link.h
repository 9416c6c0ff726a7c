// What the scene's map events ask of the number lottery: NPC service 99 opens the
// purchase window, service 100 the prize-claim window. The lottery installs its own form;
// the base form answers as if nothing opened.
#pragma once

namespace qc {

class LotteryLink {
public:
    virtual ~LotteryLink() = default;
    // The purchase window, shown modal; it finishes the effect when it closes. False when
    // nothing was opened (the effect then finishes at once).
    virtual bool OpenPurchaseWindow() {
        return false;
    }
    // The prize-claim window, likewise.
    virtual bool OpenPrizeClaimWindow() {
        return false;
    }
};

// The installed lottery (a logging null form until one is installed).
LotteryLink& SceneLottery();
void SetSceneLottery(LotteryLink* link);

}  // namespace qc
