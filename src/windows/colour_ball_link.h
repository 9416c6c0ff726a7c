// The colour-ball card windows as the server's card messages reach them: the exchange
// for gifts, the card trade between two players and the choose-a-character window. They
// belong to the lottery's windows; until those install their link every call logs "not
// built". The trade flag says where a card list goes (0 the gift window, 1 the trade).
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class ColourBallWindows {
public:
    virtual ~ColourBallWindows() = default;
    // The card counts (3-byte entries) into the gift window, opened modal.
    virtual void ShowGiftCounts(const ByteString& entries);
    // The card counts into the trade window, opened modal.
    virtual void ShowTradeCounts(const ByteString& entries);
    // Creates the gift window, hidden, when there is none.
    virtual void OpenGiftWindow();
    // A card stored into the account (0-16).
    virtual void AddStoredCard(uint8_t index);
    virtual void OpenChooseWord();
    virtual bool TradeWindowExists();
    // Creates and shows the trade window when there is none.
    virtual void OpenTradeWindow();
    // Creates the trade window, hidden, when there is none (the card list shows it).
    virtual void CreateTradeWindow();
    virtual void CloseTradeWindow();
    virtual void SetPartner(const ByteString& name);
    // The partner's offer: cleared, then word `index` (0-21) set to `count`.
    virtual void ClearPartnerOffer();
    virtual void SetPartnerOffer(uint8_t index, uint16_t count);
    // Side 0 the own, 1 the partner.
    virtual void MarkConfirmed(uint8_t side);
    virtual void MarkReconfirmed(uint8_t side);
    virtual void SetPartnerAmount(uint32_t amount);
};

ColourBallWindows& ColourBallLink();
ColourBallWindows*& InstalledColourBallLink();
// 0: card lists go to the gift window; 1: to the trade window.
uint8_t& ColourBallTradeFlag();

}  // namespace qc
