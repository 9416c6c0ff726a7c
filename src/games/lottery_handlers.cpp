#include "games/lottery_handlers.h"

#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/not_built.h"
#include "games/lottery_window.h"
#include "net/msg_registry.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace qc {

namespace {

void LotterySetMoney(uint32_t money) {
    if (OwnRole() != nullptr) OwnRole()->SetAttribute(60, money);
}

void LotteryAddNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// 33 to 35: the result of a bundle purchase.
void LotteryBundleResult(PayloadReader& r, const char* success, const char* failure) {
    const uint8_t result = r.Byte();
    const uint32_t money = r.UInt32();
    if (result == 1)
        LotteryAddNote(success);
    else if (result == 2)
        LotteryAddNote(failure);
    LotterySetMoney(money);
}

void LotterySaleState(PayloadReader& r) {
    TB_SelectNumForm& w = *SelectNumForm();
    const uint8_t kind = r.Byte();
    switch (kind) {
    case 1:
        w.CurrentPeriod = r.UInt16();
        return;
    case 4: {
        const uint16_t period = r.UInt16();
        r.Bytes(7);  // six drawn numbers and the special number
        // The draw announcement and the prize-claim window (which would be closed here)
        // belong to the lottery's later windows.
        LogNotBuilt("number lottery", "draw announcement");
        if (period == w.CurrentPeriod) {
            w.SaleClosed = true;
            w.Close();
        }
        return;
    }
    case 5: {
        const uint8_t flag = r.Byte();
        if (flag == 0) w.SaleClosed = false;
        if (flag == 1) w.SaleClosed = true;
        return;
    }
    default:
        LogNotBuilt("number lottery", "server message 151/37/" + std::to_string(kind));
        return;
    }
}

// 39: the claimed prizes, one note per 33-byte entry by its kind byte; an entry of an
// unknown kind repeats the note before it.
void LotteryPrizesClaimed(PayloadReader& r) {
    static constexpr const char* kClaimNotes[] = {"自选号码兑奖成功", "电脑号码兑奖成功", "连碰包牌兑奖成功",
                                                  "聪明包牌兑奖成功", "组合包牌兑奖成功"};
    r.UInt16();
    r.Skip(4);
    ByteString note;
    while (!r.AtEnd()) {
        const uint8_t kind = r.Byte();
        r.Skip(32);
        if (kind >= 1 && kind <= 5) note = kClaimNotes[kind - 1];
        LotteryAddNote(note);
    }
}

}  // namespace

void HandleNumberLotteryMessage(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    if (sub == 36 || sub == 38 || sub == 41 || sub == 42) {
        // Prize claims, the draw announcement and the lotto exchange are later windows.
        LogNotBuilt("number lottery", "server message 151/" + std::to_string(sub));
        return;
    }
    if (sub == 39) return LotteryPrizesClaimed(r);
    if (sub == 40) {
        const uint16_t issue = r.UInt16();
        return LotteryAddNote("材" + std::to_string(issue) + "期的奖已经兑过了");
    }
    // 43 to 50 are the lottery's but carry nothing the client uses.
    if (sub >= 43 && sub <= 50) return;
    if ((sub < 31 || sub > 35) && sub != 37) {
        LogWarning("number lottery: unknown server message 151/" + std::to_string(sub) + ", dropped", "lottery");
        return;
    }
    TB_SelectNumForm::Open();
    TB_SelectNumForm& w = *SelectNumForm();
    switch (sub) {
    case 31: {
        const uint16_t held = r.UInt16();
        const uint32_t money = r.UInt32();
        const ByteString six = r.Bytes(6);
        w.OwnGroupsBought = held;
        LotterySetMoney(money);
        LotteryAddNote("购买玩家选号成功");
        LotteryAddNote("您的玩家选号已有" + std::to_string(held) + "组");
        w.AddGroup(reinterpret_cast<const uint8_t*>(six.data()));
        return;
    }
    case 32: {
        const uint16_t held = r.UInt16();
        const uint32_t money = r.UInt32();
        r.UInt16();  // not used
        w.ComputerGroupsBought = held;
        LotterySetMoney(money);
        LotteryAddNote("购买电脑选号成功");
        LotteryAddNote("您的电脑选号已有" + std::to_string(held) + "组");
        while (r.Remaining() >= 6) {
            const ByteString six = r.Bytes(6);
            w.AddGroup(reinterpret_cast<const uint8_t*>(six.data()));
        }
        // A ragged end is no group.
        if (r.Remaining() != 0) LogWarning("number lottery: 151/32 ends in part of a group", "lottery");
        return;
    }
    case 33:
        LotteryBundleResult(r, "购买连碰包牌成功", "购买连碰包牌失败");
        return;
    case 34:
        LotteryBundleResult(r, "购买聪明包牌成功", "购买聪明包牌失败");
        return;
    case 35:
        LotteryBundleResult(r, "购买组合包牌成功", "购买组合包牌失败");
        return;
    case 37:
        LotterySaleState(r);
        return;
    default:
        return;
    }
}

void RegisterNumberLotteryHandlers(MessageRegistry& m) {
    m.Register(151, 31, 50, "HandleNumberLotteryMessage", HandleNumberLotteryMessage);
}

bool NumberLotteryLink::OpenPurchaseWindow() {
    TB_SelectNumForm::Open();
    SelectNumForm()->Show(true);
    return true;
}

void FreeNumberLotteryWindows() {
    for (Tqo_Form* w : {static_cast<Tqo_Form*>(SelectNumForm()), static_cast<Tqo_Form*>(SelectNumPop())}) {
        if (w == nullptr) continue;
        if (MenuHandler() != nullptr && MenuHandler()->IsRegistered(w)) MenuHandler()->RemoveForm(w);
    }
    delete SelectNumForm();
    SelectNumForm() = nullptr;
    delete SelectNumPop();
    SelectNumPop() = nullptr;
}

}  // namespace qc
