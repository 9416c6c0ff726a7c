#include "games/lottery_handlers.h"

#include <array>
#include <string>

#include "base/errors.h"
#include "core/client_context.h"
#include "base/diag.h"
#include "core/game_set.h"
#include "games/lottery/lottery_anim.h"
#include "games/lottery/num_gift_form.h"
#include "games/lottery/uvo_lotto2.h"
#include "games/lottery_window.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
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
    if (!r.Holds({1, 4})) return;
    const uint8_t result = r.Byte();
    const uint32_t money = r.UInt32();
    if (result == 1)
        LotteryAddNote(success);
    else if (result == 2)
        LotteryAddNote(failure);
    LotterySetMoney(money);
}

// The draw's result: the announcement with its rolling balls, or, with animations off or
// during a battle, only its two lines.
void LotteryAnnounce(uint16_t draw, const std::array<uint8_t, 7>& numbers) {
    const bool animate = GameSet() == nullptr || GameSet()->Options[82] != 0;
    if (!animate || Context().Battle().InBattle()) return WriteDrawResultLines(draw, numbers);
    if (LotteryAnim() == nullptr) TB_LotteryAnim::Open();
    LotteryAnim()->Start();
    SendNumberGiftBuy(Required(MsgSender()), draw);
    LotteryAnim()->SetResult(draw, numbers);
}

// 36, 38 and 41: the prize-claim window's draws, tickets and prizes; 38 goes to the
// announcement's list while the announcement shows.
void LotteryPrizeRecords(uint8_t sub, PayloadReader& r) {
    if (sub == 36) {
        r.UInt16();  // the first draw; the window knows its draws
        const uint16_t count = r.UInt16();
        TB_Num_Gift_Form::Open();
        return NumGiftForm()->SetDrawResults(count, r);
    }
    const uint16_t draw = r.UInt16();
    if (sub == 41) {
        TB_Num_Gift_Form::Open();
        return NumGiftForm()->ShowPrizes(draw, r);
    }
    const uint8_t kind = r.Byte();
    const uint16_t count = r.UInt16();
    if (LotteryAnim() != nullptr && LotteryAnim()->Visible && DataForm() != nullptr)
        return DataForm()->ShowBoughtNumbers(kind, count, r);
    TB_Num_Gift_Form::Open();
    NumGiftForm()->ShowBoughtNumbers(kind, count, r);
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
        std::array<uint8_t, 7> numbers{};
        for (uint8_t& n : numbers) n = r.Byte();  // six drawn numbers, then the special number
        if (period == w.CurrentPeriod) {
            w.SaleClosed = true;
            TB_Num_Gift_Form::Close();
            w.Close();
        }
        LotteryAnnounce(period, numbers);
        return;
    }
    case 5: {
        const uint8_t flag = r.Byte();
        if (flag == 0) w.SaleClosed = false;
        if (flag == 1) w.SaleClosed = true;
        return;
    }
    case 2:
        Context().MessageLog().AddChatLine("乐透讯息:第" + std::to_string(r.UInt16()) + "期乐透彩即将开奖", 12);
        return;
    case 3: {
        const uint8_t index = r.Byte();
        const uint8_t number = r.Byte();
        Context().MessageLog().AddChatLine("第" + std::to_string(index) + "个号码为：" + std::to_string(number), 12);
        return;
    }
    default:
        return;  // other kinds carry nothing the client shows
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
    if (sub == 36 || sub == 38 || sub == 41) return LotteryPrizeRecords(sub, r);
    if (sub == 42) {
        std::array<int32_t, 4> amounts{};
        for (int32_t& a : amounts) a = r.Int32();
        LottoAmounts() = amounts;
        return TUvo_Lotto2::ShowChoices();
    }
    if (sub == 39) return LotteryPrizesClaimed(r);
    if (sub == 40) {
        const uint16_t issue = r.UInt16();
        return LotteryAddNote("第" + std::to_string(issue) + "期的奖已经兑过了");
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
        if (!r.Holds({2, 4, 6})) return;  // refused once the window is open, as before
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
        if (!r.Holds({2, 4, 2})) return;
        const uint16_t held = r.UInt16();
        const uint32_t money = r.UInt32();
        r.UInt16();  // not used
        w.ComputerGroupsBought = held;
        LotterySetMoney(money);
        LotteryAddNote("购买电脑选号成功");
        LotteryAddNote("您的电脑选号已有" + std::to_string(held) + "组");
        // Up to 10,922 groups: added together, the list and the totals brought up once.
        w.AddGroups(r.BytesView(r.Remaining() / 6 * 6));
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
    // What each sub-code reads before it acts, the sub-code byte counted (none: what
    // there is, or the number window opens first).
    struct Row {
        uint8_t first, last;
        RecordShape shape;
    };
    static constexpr Row kRows[] = {
        {31, 35, {}}, {36, 36, RecordShape{5}}, {37, 37, {}},
        {38, 38, RecordShape{6}}, {39, 39, RecordShape{7, 33}}, {40, 41, RecordShape{3}},
        {42, 42, RecordShape{17}}, {43, 50, {}},
    };
    for (const Row& row : kRows)
        m.Register(151, row.first, row.last, "HandleNumberLotteryMessage", HandleNumberLotteryMessage, row.shape);
}

bool NumberLotteryLink::OpenPrizeClaimWindow() {
    TB_Num_Gift_Form::Open();
    NumGiftForm()->Show(true);
    return true;
}

bool NumberLotteryLink::OpenPurchaseWindow() {
    TB_SelectNumForm::Open();
    SelectNumForm()->Show(true);
    return true;
}

void FreeNumberLotteryWindows() {
    TB_DataForm::Close();
    for (Tqo_Form* w : {static_cast<Tqo_Form*>(SelectNumForm()), static_cast<Tqo_Form*>(SelectNumPop()),
                        static_cast<Tqo_Form*>(NumGiftForm()), static_cast<Tqo_Form*>(LotteryAnim()),
                        static_cast<Tqo_Form*>(Lotto2())}) {
        if (w == nullptr) continue;
        if (MenuHandler() != nullptr && MenuHandler()->IsRegistered(w)) MenuHandler()->RemoveForm(w);
    }
    delete SelectNumForm();
    SelectNumForm() = nullptr;
    delete SelectNumPop();
    SelectNumPop() = nullptr;
    delete NumGiftForm();
    NumGiftForm() = nullptr;
    delete LotteryAnim();
    LotteryAnim() = nullptr;
    delete Lotto2();
    Lotto2() = nullptr;
}

}  // namespace qc
