/*
 * Takes one offer of a house or a plot from its arrival to the answer. OpenTradeAnswer makes or
 * reuses the single window, sets the mode, fills in the offer and makes the window modal; the mode
 * then decides the address lookup, the lines painted and the message sent. Both buttons send the
 * answer from the form's fields and then close the window, and only agreeing goes on to change
 * money and plot records. A battle closes the window without sending an answer.
 */
#include "features/housing/zil_tradeansform.h"

#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "features/housing/plot_tables.h"
#include "features/housing/zil_homehandle.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "engine/texts/game_texts.h"

namespace qc {

struct FeaturesHousingTradeAnsInstances {
    Tzil_TradeAnsForm* TradeAnsForm = nullptr;
};

Tzil_TradeAnsForm*& TradeAnsForm() { return Instance<FeaturesHousingTradeAnsInstances>().TradeAnsForm; }

namespace {

void TradeAnsText(int32_t x, int32_t y, uint16_t colour, const ByteString& text, int32_t width = 200) {
    DrawSizedText(0, x, y, 0, colour, 0, width, 16, text, true);
}

}  // namespace

// An id or price with the top bit set must not turn negative when widened: -1 passes through
// uint32_t and becomes 4294967295 in the 64-bit value.
void SendTradeAnswer(uint8_t mode, int32_t map, uint8_t plot, int32_t ownerId, int32_t price, uint8_t answer) {
    if (MsgSender() == nullptr) return;
    // The owner and the price go out as the unsigned 32-bit values the server sent.
    const int64_t owner = static_cast<uint32_t>(ownerId), asked = static_cast<uint32_t>(price);
    const int16_t entry = static_cast<int16_t>(map);
    // Every mode but 0 takes the plot path below, and only that path sends the plot number.
    if (mode == 0) return SendTradeAnswerSet(*MsgSender(), entry, owner, asked, answer);
    // The plot's answer carries the price where its builder takes a text.
    SendTradeAnswerSet27(*MsgSender(), entry, plot, owner, Tqo_MsgSender::PackInt(static_cast<uint32_t>(asked)), answer);
}

Tzil_TradeAnsForm::Tzil_TradeAnsForm() {
    SetBounds(300, 200, 194, 133);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add001");
    const bool simplified = IsSimplifiedChinese(false);
    const auto button = [this](int32_t x, const char* picture, Notification click) {
        auto* b = new Tqo_Button(this);
        b->SetBounds(x, 150, 48, 20);
        b->Picture = MenuPictureIndex(picture);
        b->OnClick = std::move(click);
        b->Visible = true;
    };
    button(24, simplified ? "flw002s" : "flw002", [this] { Accept(); });
    button(106, simplified ? "flw003s" : "flw003", [this] { Refuse(); });
    Visible = true;
}

// TradeMode must be set before this call, since it decides how the address is found. A house offer
// brings only the house's map, so the home handle first turns it into a plot map and number; a
// plot offer brings both.
void Tzil_TradeAnsForm::Open(int32_t houseMap, int32_t ownerId, uint8_t plot, int32_t price) {
    int32_t position = 0;
    if (TradeMode == 0) {
        if (Tzil_homeHandle* home = HomeHandle()) {
            home->SetPlotFromHouseMap(houseMap);
            position = PlotPosition(home->HousePlotMap, home->HousePlotNo);
        }
    } else {
        position = PlotPosition(houseMap, plot);
        Plot = plot;
    }
    // 0 counts as no position, so PlotAt is not asked for it.
    if (position != 0) Address = PlotAt(position).Name;
    // Map 40000 is stored here as -25536, which is why Accept casts it back to unsigned before
    // comparing maps.
    HouseMap = static_cast<int16_t>(houseMap);
    OwnerId = ownerId;
    Price = price;
    if (PlayerManager() != nullptr)
        if (const Tqo_Player* p = PlayerManager()->Find(ownerId)) OwnerName = p->GetName();
}

// The values needed after the close are copied first, since CloseTradeAnswer gives the form up to
// be freed.
void Tzil_TradeAnsForm::Accept() {
    const uint8_t mode = TradeMode;
    const uint16_t houseMap = static_cast<uint16_t>(HouseMap);
    const int32_t price = Price;
    SendTradeAnswer(mode, HouseMap, Plot, OwnerId, price, 1);
    CloseTradeAnswer();
    // The answer has gone out; an offer above the money carried changes nothing here.
    Tqo_Role* role = OwnRole();
    // With a price of 500 and 300 carried the method stops here, and neither money nor plots
    // change; with 500 carried it goes on and leaves 0.
    if (role == nullptr || (price > 0 && static_cast<uint32_t>(price) > role->Money)) return;
    role->Money -= static_cast<uint32_t>(price);
    if (mode != 0 || HomeHandle() == nullptr) return;
    const int32_t own = Tzil_homeHandle::OwnAvatarId();
    // A match on either floor map counts, and there is no break, so every matching record gets the
    // new renter.
    for (HousePlot& r : HomeHandle()->Plots)
        if (r.FloorMaps[0] == houseMap || r.FloorMaps[1] == houseMap) {
            r.Renter = own;
            r.LoansLeft = 0;
        }
}

void Tzil_TradeAnsForm::Refuse() {
    SendTradeAnswer(TradeMode, HouseMap, Plot, OwnerId, Price, 2);
    CloseTradeAnswer();
}

void Tzil_TradeAnsForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    constexpr uint16_t kBlue = 0x001F;
    TradeAnsText(Left + 22, Top + 18, kBlue, "~房屋租卖确定表格~", 216);
    TradeAnsText(Left + 15, Top + 39, kBlue, "房主");
    TradeAnsText(Left + 85, Top + 39, kBlue, OwnerName);
    const ByteString price = std::to_string(Price) + " 两";
    // Only a house offer shows the address; for a plot the price label moves up into its line.
    if (TradeMode == 0) {
        TradeAnsText(Left + 15, Top + 64, kBlue, "地址");
        TradeAnsText(Left + 20, Top + 85, 0xF800, Address);
        TradeAnsText(Left + 15, Top + 108, kBlue, "租卖价钱");
        TradeAnsText(Left + 85, Top + 108, kBlue, price);
        TradeAnsText(Left + 33, Top + 136, kBlue, ByteString(HouseConfirmPrompts[0]));
    } else {
        TradeAnsText(Left + 15, Top + 64, kBlue, "租卖价钱");
        TradeAnsText(Left + 85, Top + 85, kBlue, price);
        TradeAnsText(Left + 28, Top + 136, kBlue, ByteString(HouseConfirmPrompts[1]));
    }
}

// Returning right after the close keeps a form already given up from being drawn.
void Tzil_TradeAnsForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // A battle that begins while the offer is open takes it away.
    if (Context().Battle().InBattle()) return CloseTradeAnswer();
    DrawWindow(handler);
}

// An offer that arrives while the window is open reuses it and overwrites the mode, map, owner id
// and price.
void OpenTradeAnswer(uint8_t mode, int32_t map, int32_t ownerId, uint8_t plot, int32_t price) {
    if (HomeHandle() != nullptr) HomeHandle()->OfferKind = mode;
    Tzil_TradeAnsForm* form = TradeAnsForm();
    if (form == nullptr) {
        form = new Tzil_TradeAnsForm();
        TradeAnsForm() = form;
        form->BindGlobal(TradeAnsForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
    }
    form->TradeMode = mode;
    form->Open(map, ownerId, plot, price);
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(form, true);
    form->SetFocused(true);
    MenuHandler()->SetModal(true, form);
}

void CloseTradeAnswer() {
    if (TradeAnsForm() == nullptr) return;
    // Modality is lifted first, while the pointer still names a live form.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, TradeAnsForm());
    CloseAndFreeLater(TradeAnsForm());
}

}  // namespace qc
