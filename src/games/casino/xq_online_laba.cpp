/*
 * Runs the online slot machine from the prize list to the leave message. ShowPrizes shuffles the
 * received entries into the shared prize table, which painting, tooltips and BeginSpin then read
 * by place number. A click only queues a request; the light starts when BeginSpin is called with
 * the prize and finds its place in that table, so the list has to come first. Paint moves the
 * light through RunTimers, and its arrival turns State from 1 to 2, which enables the leave area
 * and, after the first spin, another go.
 */
#include "games/casino/xq_online_laba.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/single_state.h"
#include "core/prize_tables.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/sound/sound_player.h"
#include "engine/tables/item_table.h"
#include "games/casino/casino_common.h"
#include "net/qo_comm.h"
#include "ui/menu_handler.h"
#include "windows/qo_iteminfoform.h"

namespace qc {

struct GamesOnlineLabaInstances {
    TXq_Online_Laba* Window = nullptr;
};

TXq_Online_Laba*& OnlineLaba() { return Instance<GamesOnlineLabaInstances>().Window; }

namespace {

void OnlineQueue(char sub) {
    if (Commute() != nullptr) Commute()->QueueMessage(ByteString{'\x31', sub});
}

// Places count from 1; a number outside 1 to 22 gives an empty entry instead of reading past the
// table.
PrizeEntry OnlinePlacePrize(int32_t place) {
    if (place < 1 || place > 22) return {};
    return PrizeTables().OnlineLabaPrizes[static_cast<std::size_t>(place - 1)];
}

bool InOnlineRect(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

}  // namespace

// Neighbouring cells are 41 apart. Place 8 has i = 7 and starts the right side at 571, 201; place
// 22 has i = 21 and ends at 325, 201, just below place 1. The number is not checked, so callers
// must stay within 1 to 22.
TPoint OnlineLabaCell(int32_t place) {
    // Clockwise: seven along the top, five down the right, six along the bottom
    // leftwards, four up the left.
    const int32_t i = place - 1;
    if (i < 7) return {325 + 41 * i, 160};
    if (i < 12) return {571, 201 + 41 * (i - 7)};
    if (i < 18) return {530 - 41 * (i - 12), 365};
    return {325, 324 - 41 * (i - 18)};
}

TXq_Online_Laba::TXq_Online_Laba() {
    SetBounds(310, 150, 313, 264);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("trbox03");
    SpinButton = CasinoButton(this, "trbox04", 136, 102, 24, 24, [this] { SpinClick(); });
    CasinoButton(this, "cls002", 293, 0, 16, 16, [] { Close(); });
    FramePicture = MenuPictureIndex("trbox05");
    LeavePicture = MenuPictureIndex("trbox06");
    LeaveActivePicture = MenuPictureIndex("trbox07");
}

TXq_Online_Laba::~TXq_Online_Laba() {
    if (OnlineLaba() == this) OnlineLaba() = nullptr;
}

void TXq_Online_Laba::Open() { OpenCasinoWindow(*this); }

// The leave message goes out from both the close button and the leave area, whatever State is.
void TXq_Online_Laba::Close() {
    OnlineQueue('\x82');
    CloseAndFreeLater(OnlineLaba());
}

void TXq_Online_Laba::SpinClick() {
    if (State == 0 && Target == 0) return OnlineQueue('\x80');
    // Spins rises with each BeginSpin, so after the second spin it is 2 and the button asks for
    // nothing more.
    if (State == 2 && Spins == 1) OnlineQueue('\x81');
}

void TXq_Online_Laba::MouseDown(uint32_t, int32_t x, int32_t y) {
    // The same area as the leave picture in Paint: 310 + 122 = 432 and 150 + 170 = 320, 70 wide
    // and 30 high. Moving the window or the picture means changing these numbers too.
    if (State == 2 && Target != 0 && InOnlineRect(x, y, 432, 320, 502, 350)) Close();
}

void TXq_Online_Laba::ShowPrizes(PayloadReader& r) {
    std::vector<PrizeEntry> read;
    // An entry takes 4 bytes: kind, two for the id, count. A shorter rest is left unread.
    while (read.size() < 22 && r.Remaining() >= 4) {
        PrizeEntry p;
        p.Kind = r.Byte();
        p.ItemId = r.UInt16();
        p.Count = r.Byte();
        read.push_back(p);
    }
    auto& places = PrizeTables().OnlineLabaPrizes;
    places.fill(PrizeEntry{});
    // The order covers all 22 places even for a short list. With 20 entries, the places that draw
    // 21 and 22 stay empty, so the gaps are spread at random as well.
    const std::vector<uint8_t> order = CasinoShuffledOrder(22);
    for (std::size_t k = 0; k < 22; ++k)
        if (order[k] <= read.size()) places[k] = read[order[k] - 1u];
    if (OnlineLaba() == nullptr) {
        OnlineLaba() = new TXq_Online_Laba();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(OnlineLaba());
    }
    OnlineLaba()->HoverInfo = true;
    OnlineLaba()->Open();
}

void TXq_Online_Laba::BeginSpin(uint8_t kind, uint16_t id, uint8_t count) {
    TXq_Online_Laba* w = OnlineLaba();
    if (w == nullptr) return;
    const PrizeEntry want{kind, id, count};
    for (int32_t p = 1; p <= 22; ++p) {
        // Kind, id and count are compared together, so the same item with another count is a
        // different prize. When no place matches, the function ends with State, Target and Spins
        // unchanged.
        if (!(OnlinePlacePrize(p) == want)) continue;
        w->Target = static_cast<uint8_t>(p);
        ++w->Spins;
        w->State = 1;
        w->StepStamp = w->StartStamp = UiTick();
        PlaySoundEffect("labarun", true);
        return;
    }
}

void TXq_Online_Laba::RunTimers(uint32_t now) {
    // LitPlace is not reset between spins, so the second run starts where the first one stopped.
    // The sound begun in BeginSpin is ended here and depends on the window still being painted.
    if (State == 1 && RunPrizeLight(LitPlace, StepStamp, StartStamp, now, 22, Target)) {
        State = 2;
        StopSoundEffect("labarun");
    }
}

void TXq_Online_Laba::ShowPlaceItemInfo(int32_t place) {
    if (ItemInfoForm() == nullptr) return;
    // Avoids rebuilding the tooltip on each frame while the mouse rests on one place; a tooltip
    // that was hidden is shown again.
    if (ItemInfoForm()->Visible && place == LastTooltipPlace) return;
    const PrizeEntry p = OnlinePlacePrize(place);
    if (p.ItemId == 0) return;
    uint16_t value = 0;
    uint8_t flags = 0;
    try {
        // The record's own full item byte stands for the prize's.
        flags = ItemRecordOfId(p.ItemId).MaxUses;
    } catch (const GameError&) {
        return;  // no such item: no tooltip
    }
    // For this kind of item the fixed pair replaces both values, including the one just read from
    // the record.
    if (ItemSpecialKind(p.ItemId) == 2) {
        value = 1000;
        flags = 10;
    }
    ItemInfoForm()->ShowItemInfo(p.ItemId, value, flags, Top + 200, 10, -1);
}

void TXq_Online_Laba::Paint() {
    RunTimers(UiTick());
    DrawMenuPicture(Picture, Left, Top, true);
    for (int32_t p = 1; p <= 22; ++p) {
        const TPoint c = OnlineLabaCell(p);
        const uint16_t id = OnlinePlacePrize(p).ItemId;
        if (id != 0 && ItemPictureDB() != nullptr && UiSurface() != nullptr)
            ItemPictureDB()->DrawItemIcon(*UiSurface(), c.X + 2, c.Y + 2, id, true);
    }
    // OnlineLabaCell does no range check, so the place is clamped before the frame is positioned.
    const TPoint lit = OnlineLabaCell(std::clamp<int32_t>(LitPlace, 1, 22));
    DrawMenuPicture(FramePicture, lit.X - 1, lit.Y - 1, true);
    if (State <= 1) {
        DrawMenuPicture(LeavePicture, Left + 122, Top + 170, true);
    } else if (State == 2) {
        DrawMenuPictureRect(LeaveActivePicture, Left + 122, Top + 170, platform::Rect{0, 0, 70, 30}, true);
        if (Spins == 1) CasinoText(true, 419, 235, 18, 250, 0xF800, 0, "再玩一次");
    }
    if (State == 0) CasinoText(true, 482, 258, 18, 250, 0xF800, 0, ByteString("←") + "启动");
    if (State >= 2 && Target != 0) {
        const PrizeEntry t = OnlinePlacePrize(Target);
        CasinoText(true, 414, 211, 18, 250, 0xFE04, 0, CasinoItemName(t.ItemId) + " X " + std::to_string(t.Count));
    }
}

void TXq_Online_Laba::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    Open();
    CasinoPlaceHoverTips(handler.MouseX, handler.MouseY, 22, 36, OnlineLabaCell, OnlinePlacePrize, [this](int32_t p) {
        if (!HoverInfo) return;
        ShowPlaceItemInfo(p);
        // Stored after the call on purpose: ShowPlaceItemInfo compares with the previous place,
        // and setting it earlier would keep the old tooltip when the mouse moves to another prize.
        LastTooltipPlace = static_cast<int16_t>(p);
    });
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
