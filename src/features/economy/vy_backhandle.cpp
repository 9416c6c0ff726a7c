/*
 * Keeps the client's copy of a reward bag and the modal window that lists it. Refresh tells the
 * server how many places are free, ReceiveClaims replaces the copy with the answer, and a click on
 * a line sends a claim. The record stays until ReceiveClaimResult confirms it. The window is built
 * once, then shown and hidden, and finds the bag through the BackHandle slot at each use. List
 * lines and records share one order, so the records must stay packed from the front.
 */
#include "features/economy/vy_backhandle.h"

#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/net_message.h"
#include "base/single_state.h"
#include "features/economy/economy_items.h"
#include "features/economy/service_results.h"
#include "features/economy/vy_bankform.h"
#include "features/economy/vy_banklist.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "windows/qo_iteminfoform.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyVyBackhandleInstances {
    TVy_BackHandle* BackHandle = nullptr;
};

TVy_BackHandle*& BackHandle() { return Instance<FeaturesEconomyVyBackhandleInstances>().BackHandle; }

namespace {

// With room for 50 records a refresh is allowed while up to 30 are held; 31 leave 19 places and
// are refused.
constexpr int32_t kRewardMinFreePlaces = 20;
// Limits clicks on the refresh button alone; the bag has its own waiting time between requests.
constexpr uint32_t kRewardButtonGateMs = 2000;
constexpr uint16_t kRewardTextColour = 0x07E0;

void RewardNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

Tqo_Button* RewardButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

void CloseRewardBag() {
    if (BackHandle() != nullptr) BackHandle()->CloseWindow();
}

}  // namespace

// ---- window ---------------------------------------------------------------------------

TVy_BackFormReciveObj::TVy_BackFormReciveObj() {
    SetBounds(230, 80, 232, 278);
    SetBorderWidth(4);
    Picture = MenuPictureIndex("get003");
    List = new TVy_BankListBox(this, BankListKind::RewardBag, UiTick());
    List->SetBounds(38, 44, 320, 280);
    // Looks the bag up at the click and does nothing when there is none. The line goes on
    // unchanged, and Claim counts lines from 1.
    List->OnLineClick = [](int32_t line) {
        if (BackHandle() != nullptr) BackHandle()->Claim(line);
    };
    // Here the line is used directly as an index, so it counts from 0. An id that is not positive
    // or does not fit in 16 bits shows no tooltip.
    List->OnTooltip = [](int32_t line, int32_t x, int32_t y) {
        const TVy_BackHandle* bag = BackHandle();
        if (bag == nullptr || line < 0 || line >= TVy_BackHandle::kClaims) return;
        const int32_t id = bag->Claims[static_cast<size_t>(line)].ItemId;
        if (id > 0 && id <= 0xFFFF) ShowItemTooltip(static_cast<uint16_t>(id), 0, 0, x, y);
    };
    RewardButton(this, 357, 34, 18, 20, "Scr001")->OnClick = [this] { List->PageUp(); };
    RewardButton(this, 357, 313, 18, 20, "Scr002")->OnClick = [this] { List->PageDown(); };
    RewardButton(this, 140, 329, 48, 20, "yes001")->OnClick = [this] { RefreshClicked(); };
    RewardButton(this, 210, 329, 48, 20, "yes002")->OnClick = CloseRewardBag;
    RewardButton(this, 370, 20, 16, 16, "cls002")->OnClick = CloseRewardBag;
    Visible = true;
}

// A click that comes too early returns before the gate is started again, so repeated clicking does
// not lengthen the wait. An accepted click starts the gate even if the bag then refuses the
// refresh.
void TVy_BackFormReciveObj::RefreshClicked() {
    const uint32_t now = UiTick();
    if (RefreshGate.Started && RefreshGate.Elapsed(now) < kRewardButtonGateMs) return RewardNote("还未到刷新时间");
    if (BackHandle() != nullptr) BackHandle()->Refresh();
    RefreshGate.Begin(now);
}

void TVy_BackFormReciveObj::Paint() {
    if (!Visible) return;
    DrawMenuPicture(Picture, Left, Top, true);
    const TVy_BackHandle* bag = BackHandle();
    const int32_t count = bag != nullptr ? bag->Count : 0;
    DrawSizedText(0, Left + 270, Top + 337, 0, kRewardTextColour, 0, 180, 18, "已存放" + std::to_string(count), true);
    DrawSizedText(0, Left + 340, Top + 337, 0, kRewardTextColour, 0, 180, 18, "种物品", true);
    ByteString when = "刷新时间:可刷新";
    if (bag != nullptr && bag->RefreshTimer.Started) {
        const uint32_t elapsed = bag->RefreshTimer.Elapsed(UiTick());
        // The test also keeps the unsigned subtraction from wrapping around. Seconds are rounded
        // down but stay at least 1: 2500 ms left shows 2, and 400 ms left shows 1.
        if (elapsed <= TVy_BackHandle::kRefreshMs)
            when = "刷新时间:" + std::to_string(std::max<uint32_t>(1, (TVy_BackHandle::kRefreshMs - elapsed) / 1000)) + "秒";
    }
    DrawSizedText(0, Left + 20, Top + 337, 0, kRewardTextColour, 0, 180, 18, when, true);
}

void TVy_BackFormReciveObj::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// ---- handle ---------------------------------------------------------------------------

TVy_BackHandle::TVy_BackHandle() {
    Reset();
    Window = new TVy_BackFormReciveObj();
    // Registered hidden; Open and CloseWindow later change only its visibility and modal state.
    Window->SetVisible(false);
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(Window);
}

// The menu handler must let go of the window completely before the delete: its modal state, a hide
// still pending from CloseWindow, and its place among the forms.
TVy_BackHandle::~TVy_BackHandle() {
    if (Window == nullptr) return;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, Window);
        MenuHandler()->CancelHide(Window);
        MenuHandler()->RemoveForm(Window);
    }
    delete Window;
}

void TVy_BackHandle::Reset() {
    // A timer that is not running passes the test in Refresh, so the next request need not wait.
    RefreshTimer.Clear();
    Count = 0;
    Claims.fill(TRewardClaim{});
}

void TVy_BackHandle::Open() {
    HideNpcDialogue();
    if (MenuHandler() != nullptr) {
        // A close earlier in the same tick may have left a hide pending, which would make the
        // window vanish again right after opening.
        MenuHandler()->CancelHide(Window);
        MenuHandler()->SetFormVisible(Window, true);
        MenuHandler()->SetModal(true, Window);
    } else {
        Window->SetVisible(true);
    }
    // The first opening asks the server for the claims; later ones list the records already held.
    if (FirstOpen) {
        FirstOpen = false;
        Refresh();
    } else {
        ShowClaims();
    }
}

void TVy_BackHandle::CloseWindow() {
    if (MenuHandler() != nullptr) {
        // The hide is delayed because the window's own buttons call this from their handlers. The
        // modal state ends at once.
        MenuHandler()->HideLater(Window);
        MenuHandler()->SetModal(false, Window);
    }
    HideNpcDialogue();
}

// Both refusals leave the timer as it is. The waiting time runs from the request and not from the
// answer, and a wait of exactly kRefreshMs is enough.
void TVy_BackHandle::Refresh() {
    const int32_t free = kClaims - Count;
    if (free < kRewardMinFreePlaces) return RewardNote("背包已有物品,暂时无法刷新");
    const uint32_t now = UiTick();
    if (RefreshTimer.Started && RefreshTimer.Elapsed(now) < kRefreshMs) return RewardNote("还未到刷新时间");
    if (MsgSender() != nullptr) OutMessage(193, 1).Byte(3).Byte(free).Queue(*MsgSender());
    RefreshTimer.Begin(now);
}

void TVy_BackHandle::ShowClaims() {
    Window->List->Clear();
    if (Count == 0) return RewardNote("您没有任何物品");
    for (int32_t i = 0; i < Count && i < kClaims; ++i) {
        const TRewardClaim& c = Claims[static_cast<size_t>(i)];
        const uint16_t id = c.ItemId > 0 && c.ItemId <= 0xFFFF ? static_cast<uint16_t>(c.ItemId) : 0;
        Window->List->AddLine(BankStoredLine(id, c.Count));
    }
}

void TVy_BackHandle::ReceiveClaims(const ByteString& payload) {
    Window->List->Clear();
    TNetCommon_Read r;
    r.SetBuffer(payload, 1);
    const uint8_t flag = r.ReadByte();
    // With a flag of 0 the held records stay and are just listed again.
    if (flag != 0) {
        const uint16_t n = r.ReadWord();
        // The answer replaces the old records instead of adding to them, so a claim sent twice is
        // not counted twice.
        Claims.fill(TRewardClaim{});
        Count = 0;
        for (uint16_t b = 0; b < n; ++b) {
            // Each block comes as a string, its first 16 bytes zero-padded. A block that
            // is not there (the message ended) adds nothing.
            char block[16] = {};
            if (!r.ReadBlock(block, 16)) continue;
            // Blocks past the 50th record are read and dropped.
            if (Count >= kClaims) continue;
            TRewardClaim c;
            // A block is four little-endian 32-bit numbers at offsets 0, 4, 8 and 12.
            c.Key = static_cast<int32_t>(LoadLE32(block));
            c.Second = static_cast<int32_t>(LoadLE32(block + 4));
            c.ItemId = static_cast<int32_t>(LoadLE32(block + 8));
            c.Count = static_cast<int32_t>(LoadLE32(block + 12));
            // The first free record takes it: records are packed from the front.
            Claims[static_cast<size_t>(Count)] = c;
            ++Count;
        }
        // ShowClaims below writes the empty bag's note.
    }
    ShowClaims();
}

// Removes the confirmed claim and names it in a note. A key that is not positive or matches no
// held record changes nothing.
void TVy_BackHandle::ReceiveClaimResult(const ByteString& payload) {
    ByteReader r(payload);
    const int32_t key = r.Int32();
    if (key <= 0) return;
    const auto held = std::find_if(Claims.begin(), Claims.end(),
                                   [key](const TRewardClaim& c) { return c.Key == key && c.ItemId != 0; });
    if (held == Claims.end()) return;
    // Copied before the loop, which clears the very record that held points to.
    const int32_t itemId = held->ItemId;
    const int32_t count = held->Count;
    int32_t removed = 0;
    // Clears each record with this key, not just the first: if two of 5 share it, the count
    // becomes 3.
    for (TRewardClaim& c : Claims)
        if (c.Key == key) {
            if (!c.Free()) ++removed;
            c = TRewardClaim{};
        }
    Count = std::max(0, Count - removed);
    // The claims keep their order without gaps.
    std::stable_partition(Claims.begin(), Claims.end(), [](const TRewardClaim& c) { return !c.Free(); });
    const uint16_t id = itemId > 0 && itemId <= 0xFFFF ? static_cast<uint16_t>(itemId) : 0;
    RewardNote("恭喜您领取了" + EconomyItemName(id) + "*" + std::to_string(count));
    ShowClaims();
}

// Sends both the record's key and its line. Nothing is removed yet, so an unanswered claim stays
// listed and can be clicked again.
void TVy_BackHandle::Claim(int32_t line) {
    if (line < 1 || line > kClaims) return;
    const TRewardClaim& c = Claims[static_cast<size_t>(line - 1)];
    if (MsgSender() != nullptr) OutMessage(193, 1).Byte(2).SignedInt(c.Key).Byte(line).Queue(*MsgSender());
}

}  // namespace qc
