/*
 * Sends a typed list of prepaid cards one at a time and turns the server's result codes into text.
 * Button1Click parses the list and makes the batch ready, Tick sends one card and starts waiting,
 * and HandleCardTopUpResult logs the answer and makes it ready again. This repeats until Tick
 * passes the last card and the batch goes idle. An answer that comes while the batch is not
 * waiting is shown in a message box instead.
 */
#include "core/card_topup.h"

#include <memory>
#include <string>

#include "core/client_context.h"
#include "core/stage_session.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "engine/util/text_utils.h"
#include "net/msg_registry.h"
#include "net/out_topup.h"
#include "net/qo_msgsender.h"
#include "platform/clock.h"

namespace qc {
namespace {

struct AppCardTopUpInstances {
    std::unique_ptr<TForm4> Batch;
};

uint64_t CardTopUpNowMs() { return platform::CurrentClock().MonotonicMs(); }

// Applies to number and password alike, counted in bytes; ParseCardList silently drops a line
// where either fails.
bool CardFieldUsable(const ByteString& field) { return field.size() >= 10 && field.size() <= 20; }

}  // namespace

ByteString CardResultBoxText(uint8_t result, const ByteString& cardNumber, int32_t points) {
    switch (result) {
        case 0: return "卡片<" + cardNumber + ">充值完成！共充值了" + std::to_string(points) + "点";
        case 1:
        case 4: return "卡片资料错误，请重新输入";
        case 2: return "卡号或密码错误";
        case 3: return "卡已使用过";
        case 5: return "充值失败";
        case 6: return "非指定卡号";
        case 7: return "卡号类别错误";
        case 8: return "操作太快";
        default: return {};
    }
}

ByteString CardResultBatchText(uint8_t result) {
    switch (result) {
        case 0: return "成功";
        case 1:
        case 4: return "卡片资料错误";
        case 8: return {};
        // Codes 2, 3, 5, 6 and 7 share the message box's wording. Code 8 has no text because
        // ReportResult handles it without a log line.
        default: return result > 8 ? ByteString() : CardResultBoxText(result, {}, 0);
    }
}

TForm4::TForm4() { ResetTexts(); }

void TForm4::ResetTexts() {
    Caption = "批量冲";
    Button1Text = "冲卡";
    Button2Text = "中断";
    Label1 = "成功";
    Label2 = "每行一个，卡号与密码之间请保留空格";
    Memo1.clear();
    Memo2.clear();
}

void TForm4::AddLine(const ByteString& text) { Memo2.push_back(text); }

bool TForm4::HasCard(const ByteString& cardNumber) const {
    for (int32_t i = 0; i < Count; ++i) {
        if (Cards[static_cast<size_t>(i)].CardNumber == cardNumber) return true;
    }
    return false;
}

bool TForm4::ParseCardList() {
    Cards.fill({});
    Current = 0;
    Count = 0;
    for (const ByteString& line : Memo1) {
        ByteString number = GetDelimitedField(line, 1, ' ');
        ByteString password = GetDelimitedField(line, 2, ' ');
        // A repeated number keeps its first line, so no card is sent twice from one list and
        // repeats do not count toward the limit.
        if (!CardFieldUsable(number) || !CardFieldUsable(password) || HasCard(number)) continue;
        // Only a 51st usable card gets here. The whole list is then dropped, so no part of it is
        // sent.
        if (Count == kMaxCards) {
            Cards.fill({});
            Count = 0;
            AddLine("卡号超过50个，请分批冲卡");
            return false;
        }
        Cards[static_cast<size_t>(Count)] = {std::move(number), std::move(password)};
        ++Count;
    }
    return true;
}

void TForm4::Button1Click() {
    if (Running()) return;
    Memo2.clear();
    // A list without a usable card would leave the batch waiting for nothing: it stays
    // idle and says why.
    if (Memo1.empty() || !ParseCardList() || Count == 0) {
        // Memo2 was cleared above, so a line in it now is the parser's own reason and must not be
        // followed by a second one.
        if (Memo2.empty()) AddLine("无卡号信息");
        State = kIdle;
        return;
    }
    // The pace also applies to the first card, which goes out 300 ms after the click at the
    // earliest.
    paceStart_ = CardTopUpNowMs();
    Button1Text = "正在冲卡";
    Button1Enabled = false;
    AddLine("冲卡开始");
    State = kReady;
}

void TForm4::Button2Click() {
    AddLine("冲卡中断！");
    // The start button is enabled again by the next Tick in the idle state. An answer still on its
    // way then appears as a message box.
    State = kIdle;
}

void TForm4::Tick() {
    if (Count == 0) return;
    switch (State) {
        case kReady: {
            const uint64_t now = CardTopUpNowMs();
            if (now - paceStart_ < kPaceMs) return;
            // The sender is required before Current moves, and only while a card is left, so
            // finishing the batch does not need one.
            if (Current < Count) Required(MsgSender());
            paceStart_ = now;
            // Current is the 1-based number of the card being sent. With two cards the ready steps
            // make it 1, 2 and then 3, which is past Count and ends the batch.
            ++Current;
            if (Current > Count) {
                AddLine("冲卡完毕！");
                State = kIdle;
                return;
            }
            const TRecharge_CardInfo& card = Cards[static_cast<size_t>(Current - 1)];
            SendCardTopUp(*MsgSender(), card.CardNumber, card.CardPassword, 1);
            State = kWaiting;
            return;
        }
        case kWaiting:
            // Only the server's answer moves on; a card it never answers waits for "中断".
            return;
        default:
            if (!Button1Enabled) {
                Button1Enabled = true;
                Button1Text = "冲卡";
            }
            return;
    }
}

void TForm4::ReportResult(const ByteString& cardNumber, uint8_t result) {
    if (result == 8) {
        // Code 8 means the card was sent too fast. Stepping back makes the next ready step send
        // the same card again: 2 becomes 1, then 2.
        --Current;
        return;
    }
    AddLine(cardNumber + " " + CardResultBatchText(result));
}

TForm4& BatchTopUp() {
    std::unique_ptr<TForm4>& batch = Instance<AppCardTopUpInstances>().Batch;
    if (!batch) batch = std::make_unique<TForm4>();
    return *batch;
}

void HandleCardTopUpResult(ClientContext& context, PayloadReader& r) {
    if (CurrentSession() != nullptr && CurrentSession()->CurrentStage == StageSession::kLogin) return;
    // Missing fields read as 0 or an empty string.
    const ByteString rest = r.Rest();
    ByteReader fields(rest, ByteReader::Mode::Lenient);
    const uint8_t result = fields.Byte();
    const uint32_t points = fields.UInt32();
    // Checked before the cast below, so the value always fits an int32_t.
    if (points > 0x7FFFFFFFu) throw RangeError("card top-up points");
    const ByteString card = fields.WordString();
    TForm4& batch = BatchTopUp();
    if (!batch.IsWaiting()) {
        const ByteString text = CardResultBoxText(result, card, static_cast<int32_t>(points));
        if (!text.empty()) context.Windows().ShowBoxThen(text, nullptr);
        return;
    }
    batch.ReportResult(card, result);
    // The pace still runs from the last send, so after an answer slower than 300 ms the next tick
    // sends at once.
    batch.SetState(TForm4::kReady);
}

void RegisterCardTopUpHandlers(MessageRegistry& messages) {
    messages.Register(146, "Tqo_StageCtrl.HandleCardTopUpResult", HandleCardTopUpResult);
}

}  // namespace qc
