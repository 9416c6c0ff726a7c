// Prepaid card top-up: the server's answer to a card (146) and the batch top-up, which
// sends a list of cards one by one, each only after the server has answered the one
// before. The batch's state lives here; the helper's window shows it and drives its tick.
// Its texts are GBK, as the game's bitmap font draws them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

class ClientContext;
class MessageRegistry;

// The message box of a card result when no batch waits for it (empty: nothing shown);
// result 0 names the card and the points.
ByteString CardResultBoxText(uint8_t result, const ByteString& cardNumber, int32_t points);
// The batch line's text after the card number and one blank (empty above 8).
ByteString CardResultBatchText(uint8_t result);

class TForm4 {
public:
    struct TRecharge_CardInfo {
        ByteString CardNumber;
        ByteString CardPassword;
    };
    static constexpr int32_t kMaxCards = 50;
    // Two sends are at least this far apart.
    static constexpr uint32_t kPaceMs = 300;
    enum State : uint8_t { kReady = 1, kWaiting = 2, kIdle = 3 };

    TForm4();
    // Captions and buttons as at creation; both memos emptied.
    void ResetTexts();
    // "冲卡": parses the list and starts the batch. An empty list, or one without a
    // usable line, says "无卡号信息" and stays idle; more than 50 usable lines are refused.
    void Button1Click();
    // "中断": ends the batch.
    void Button2Click();
    // Fills Cards from Memo1; false (and a line in Memo2) when there are more than 50.
    bool ParseCardList();
    bool HasCard(const ByteString& cardNumber) const;
    // One step of the batch (the helper's tick).
    void Tick();
    // The server's answer to the card last sent.
    void ReportResult(const ByteString& cardNumber, uint8_t result);
    bool IsWaiting() const { return State == kWaiting; }
    void SetState(uint8_t state) { State = state; }
    bool Running() const { return State != kIdle; }

    bool Visible = false;
    ByteString Caption, Label1, Label2, Button1Text, Button2Text;
    bool Button1Enabled = true;
    // The card list as typed, one card a line; the result log.
    std::vector<ByteString> Memo1;
    std::vector<ByteString> Memo2;

    uint8_t State = kIdle;
    std::array<TRecharge_CardInfo, kMaxCards> Cards{};
    int32_t Count = 0;
    int32_t Current = 0;

private:
    void AddLine(const ByteString& text);
    uint64_t paceStart_ = 0;
};

// The batch top-up of this client (made on first use).
TForm4& BatchTopUp();

// CardTopUpResult (146): ignored in the login stage; otherwise a message box, or the
// waiting batch's line. A points value with the top bit set is a range error.
void HandleCardTopUpResult(ClientContext& context, PayloadReader& r);
void RegisterCardTopUpHandlers(MessageRegistry& messages);

}  // namespace qc
