/*
 * Gives the card messages one shared link: the installed windows, or a neutral object whose calls
 * do nothing and whose trade-window test says false. Callers therefore need no null check.
 */
#include "windows/colour_ball_link.h"

#include "base/single_state.h"

namespace qc {
namespace {

struct WindowsColourBallInstances {
    ColourBallWindows Neutral;
    // Not owned and not deleted here, so an installed object must be taken out again before it is
    // destroyed.
    ColourBallWindows* Installed = nullptr;
    uint8_t TradeFlag = 0;
};

WindowsColourBallInstances& ColourBallState() { return Instance<WindowsColourBallInstances>(); }

}  // namespace

void ColourBallWindows::ShowGiftCounts(const ByteString&) {}
void ColourBallWindows::ShowTradeCounts(const ByteString&) {}
void ColourBallWindows::OpenGiftWindow() {}
void ColourBallWindows::AddStoredCard(uint8_t) {}
void ColourBallWindows::OpenChooseWord() {}
bool ColourBallWindows::TradeWindowExists() { return false; }
void ColourBallWindows::OpenTradeWindow() {}
void ColourBallWindows::CreateTradeWindow() {}
void ColourBallWindows::CloseTradeWindow() {}
void ColourBallWindows::SetPartner(const ByteString&) {}
void ColourBallWindows::ClearPartnerOffer() {}
void ColourBallWindows::SetPartnerOffer(uint8_t, uint16_t) {}
void ColourBallWindows::MarkConfirmed(uint8_t) {}
void ColourBallWindows::MarkReconfirmed(uint8_t) {}
void ColourBallWindows::SetPartnerAmount(uint32_t) {}

ColourBallWindows& ColourBallLink() {
    WindowsColourBallInstances& s = ColourBallState();
    return s.Installed != nullptr ? *s.Installed : s.Neutral;
}

// Returns the pointer itself by reference: assigning installs a link, assigning null brings the
// neutral one back.
ColourBallWindows*& InstalledColourBallLink() { return ColourBallState().Installed; }

uint8_t& ColourBallTradeFlag() { return ColourBallState().TradeFlag; }

}  // namespace qc
