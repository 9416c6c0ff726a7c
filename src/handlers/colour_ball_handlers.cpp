#include "handlers/colour_ball_handlers.h"

#include <array>

#include "base/payload_reader.h"
#include "core/client_context.h"
#include "net/msg_registry.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "windows/colour_ball_link.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

constexpr uint8_t kOwnSide = 0, kPartnerSide = 1;

void CardNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// Null also where the id has its top bit set: the record is then refused (every caller
// returns on null).
Tqo_Man* VisibleCharacter(uint32_t id, PayloadReader& r) {
    if ((id & 0x80000000u) != 0) {
        r.Refuse("character id with its top bit set");
        return nullptr;
    }
    return ManManager() != nullptr ? ManManager()->Find(static_cast<int32_t>(id)) : nullptr;
}

void RequestCards() {
    if (MsgSender() != nullptr) SendColourBallCardRequest(*MsgSender());
}

// Each sub-code checks that its fields are there before it reads them: a record cut short
// is refused.
void HandleColourBallMessage(ClientContext& c, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    ColourBallWindows& w = ColourBallLink();
    switch (sub) {
        case 11:
            if (ColourBallTradeFlag() == 1)
                w.ShowTradeCounts(r.Rest());
            else
                w.ShowGiftCounts(r.Rest());
            return;
        case 12: {
            if (!r.Holds({1, 1})) return;
            const uint8_t result = r.Byte();
            const uint8_t card = r.Byte();
            if (result == 1) {
                // A stored card makes the gift window (hidden) whatever the character.
                w.OpenGiftWindow();
                if (card >= 1 && card <= 17) w.AddStoredCard(static_cast<uint8_t>(card - 1));
                if (card == 18) w.OpenChooseWord();
            } else if (result == 2) {
                CardNote(c, "彩球卡储值失败");
            }
            return;
        }
        case 14: {
            if (!r.Holds({1})) return;
            const uint8_t result = r.Byte();
            if (result == 1) CardNote(c, "兑奖成功");
            if (result == 2) CardNote(c, "兑奖失败");
            return;
        }
        case 15: {
            if (!r.Holds({4})) return;
            const uint32_t id = r.UInt32();
            const Tqo_Man* man = VisibleCharacter(id, r);
            if (man == nullptr) return;
            c.Questions().AskOkCancel(static_cast<int32_t>(id), man->GetName() + "想与你换彩球卡，是否同意？",
                                      AnswerColourBallTrade);
            return;
        }
        case 16: {
            if (!r.Holds({4, 1})) return;
            const uint32_t id = r.UInt32();
            const uint8_t answer = r.Byte();
            const Tqo_Man* man = VisibleCharacter(id, r);
            if (man == nullptr) return;
            if (answer == 1) {
                ColourBallTradeFlag() = 1;
                w.CreateTradeWindow();
                w.SetPartner(man->GetName());
                RequestCards();
            } else if (answer == 2) {
                CardNote(c, "拒绝与你换彩球卡");
            }
            return;
        }
        case 17: {
            if (!w.TradeWindowExists()) w.OpenTradeWindow();
            w.ClearPartnerOffer();
            // A word number outside the 22 characters (0 among them) ends the record; the
            // words before it stay offered. A word's line shows the last count the record
            // gives it: the counts are gathered and each line set once (a record may name
            // the same words thousands of times).
            constexpr uint8_t kWords = 22;
            std::array<int32_t, kWords> counts;
            counts.fill(-1);
            const auto offer = [&] {
                for (uint8_t i = 0; i < kWords; ++i)
                    if (counts[i] >= 0) w.SetPartnerOffer(i, static_cast<uint16_t>(counts[i]));
            };
            while (!r.AtEnd()) {
                const uint8_t word = r.Byte();
                if (word == 0 || word > kWords) {
                    offer();
                    return r.Refuse("word number # outside 1-22", {word});
                }
                if (!r.Holds({2})) return offer();  // the words before stay offered
                counts[word - 1] = r.UInt16();
            }
            return offer();
        }
        case 18:
            if (!w.TradeWindowExists()) return;
            CardNote(c, "对方已经再度确认了");
            w.MarkReconfirmed(kPartnerSide);
            return;
        case 19: {
            if (!r.Holds({1})) return;
            const uint8_t result = r.Byte();
            if (w.TradeWindowExists()) w.CloseTradeWindow();
            if (result == 1) CardNote(c, "交易成功");
            if (result == 0 || result == 2) CardNote(c, "交易取消");
            return;
        }
        case 20: {
            if (!r.Holds({4})) return;
            const uint32_t id = r.UInt32();
            if (!w.TradeWindowExists() || VisibleCharacter(id, r) == nullptr) return;
            w.MarkConfirmed(static_cast<int32_t>(id) == c.OwnCharacter().OwnId() ? kOwnSide : kPartnerSide);
            CardNote(c, "对方已经确认了");
            return;
        }
        case 22: {
            if (!r.Holds({4})) return;
            const uint32_t amount = r.UInt32();
            if (!w.TradeWindowExists()) w.OpenTradeWindow();
            w.SetPartnerAmount(amount);
            return;
        }
        default: return;  // 13, 21 and 23-30 carry nothing the client uses
    }
}

}  // namespace

void AnswerColourBallTrade(bool yes, int32_t playerId) {
    if (MsgSender() != nullptr) SendColourBallCardAnswer(*MsgSender(), yes ? 1 : 2, playerId);
    if (!yes) return;
    ColourBallTradeFlag() = 1;
    RequestCards();
}

void RegisterColourBallHandlers(MessageRegistry& m) {
    m.Register(151, 11, 30, "HandleColourBallCardMessage", HandleColourBallMessage);
}

}  // namespace qc
