// The account messages of the login stage that the secondary-password and new-character
// windows send: the first password set-up, the starting-attribute re-roll and the
// character creation request. Each builds the message and queues it through the builder.
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class Tqo_MsgSender;

// SecondPasswordRequest (code 88, no sub-code): string login password, string secondary
// password, both lower-cased with every blank removed. The first field's place is the
// account's in the message's layout; the secondary-password window names what it sends
// there (the new login password), and that is what goes.
void SendSecondPassword(Tqo_MsgSender& sender, std::string_view loginPassword, std::string_view secondPassword);
// NewRoleOption (code 118): the option byte (3 re-roll, 1 and 2 the command panel's), no fields.
void SendNewRoleOption(Tqo_MsgSender& sender, uint8_t option);
// CreateRoleRequest (code 32, no sub-code): the slot byte, then the role data as text.
void SendCreateRole(Tqo_MsgSender& sender, uint8_t slot, std::string_view roleText);

}  // namespace qc
