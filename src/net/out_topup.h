// The top-up and extension requests of code 193 whose first byte after the code picks
// the feature: play-time card, QR refresh, daily-login reward, the auto-play helper's
// composing, the duel-ticket sparring; and the prepaid card (120) of the card window and
// the batch top-up. Strings are 2-byte length strings.
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class Tqo_MsgSender;

// PrepaidCardRecharge (120): card number, card password, byte kind (0 the card window,
// 1 the batch top-up).
void SendCardTopUp(Tqo_MsgSender& s, std::string_view cardNumber, std::string_view cardPassword, int64_t kind);
// MonthCardTopUp (193/8): card number, card password, byte kind.
void SendMonthCardTopUp(Tqo_MsgSender& s, std::string_view cardNumber, std::string_view cardPassword, int64_t kind);
// QrRefreshRequest (193/5).
void SendQrRefreshRequest(Tqo_MsgSender& s);
// DayLoginRewardClaim (193/4/2).
void SendDayLoginRewardClaim(Tqo_MsgSender& s);
// HelperComposeRequest (193/3/3): the marker (keys.ini "helper_compose_marker"), the
// recipe number, the sequence value and the check byte. Kind 3 takes the next sequence
// value and the check byte its selector (recipe x "helper_compose_factor" + sequence)
// picks; any other kind sends sequence 0 and check byte 0. A negative sequence value
// raises before anything is queued.
void SendHelperCompose(Tqo_MsgSender& s, int64_t kind, int64_t recipe);
// DuelTicketInvite (193/7/1): the target id; id 0 sends nothing, a negative one raises.
void SendDuelTicketInvite(Tqo_MsgSender& s, int64_t targetId);
// DuelTicketAnswer (193/7/2): the id and the answer byte; id 0 sends nothing, a negative
// one raises.
void SendDuelTicketAnswer(Tqo_MsgSender& s, int64_t id, int64_t answer);

}  // namespace qc
