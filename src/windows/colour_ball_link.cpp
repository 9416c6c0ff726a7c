#include "windows/colour_ball_link.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {
namespace {

struct WindowsColourBallInstances {
    ColourBallWindows Neutral;
    ColourBallWindows* Installed = nullptr;
    uint8_t TradeFlag = 0;
};

WindowsColourBallInstances& ColourBallState() { return Instance<WindowsColourBallInstances>(); }

void CardWindowNotBuilt(const char* operation) { LogNotBuilt("lottery windows", operation); }

}  // namespace

void ColourBallWindows::ShowGiftCounts(const ByteString&) { CardWindowNotBuilt("TB_ChangeGiftForm.LoadCounts"); }
void ColourBallWindows::ShowTradeCounts(const ByteString&) { CardWindowNotBuilt("TB_ChangeWordForm.LoadCounts"); }
void ColourBallWindows::AddStoredCard(uint8_t) { CardWindowNotBuilt("TB_ChangeGiftForm.AddStoredCard"); }
void ColourBallWindows::OpenChooseWord() { CardWindowNotBuilt("TB_ChooseWordForm.Open"); }
bool ColourBallWindows::TradeWindowExists() { return false; }
void ColourBallWindows::OpenTradeWindow() { CardWindowNotBuilt("TB_ChangeWordForm.Open"); }
void ColourBallWindows::CloseTradeWindow() {}
void ColourBallWindows::SetPartner(const ByteString&) { CardWindowNotBuilt("TB_ChangeWordForm.SetPartner"); }
void ColourBallWindows::ClearPartnerOffer() { CardWindowNotBuilt("TB_ChangeWordForm.ClearOffer"); }
void ColourBallWindows::SetPartnerOffer(uint8_t, uint16_t) { CardWindowNotBuilt("TB_ChangeWordForm.SetOffer"); }
void ColourBallWindows::MarkConfirmed(uint8_t) { CardWindowNotBuilt("TB_ChangeWordForm.MarkConfirmed"); }
void ColourBallWindows::MarkReconfirmed(uint8_t) { CardWindowNotBuilt("TB_ChangeWordForm.MarkReconfirmed"); }
void ColourBallWindows::SetPartnerAmount(uint32_t) { CardWindowNotBuilt("TB_ChangeWordForm.SetAmount"); }

ColourBallWindows& ColourBallLink() {
    WindowsColourBallInstances& s = ColourBallState();
    return s.Installed != nullptr ? *s.Installed : s.Neutral;
}

ColourBallWindows*& InstalledColourBallLink() { return ColourBallState().Installed; }

uint8_t& ColourBallTradeFlag() { return ColourBallState().TradeFlag; }

}  // namespace qc
