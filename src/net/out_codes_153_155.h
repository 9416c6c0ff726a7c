// Outgoing messages of codes 153 (masters and apprentices, teaching, the safe box, carts,
// prepared faction commands and the teleport memory), 154 (an NPC picked for a command)
// and 155 (contests, duels, races and team registrations).
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class Tqo_MsgSender;

// FactionCommand: 153 followed by the caller's text, whose first byte is the sub-code.
void SendFactionCommand(Tqo_MsgSender& s, std::string_view text);
void SendMasterQuery(Tqo_MsgSender& s, int64_t playerId);
void SendBecomeApprentice(Tqo_MsgSender& s, int64_t masterId);
void SendTakeApprentice(Tqo_MsgSender& s, int64_t apprenticeId);
void SendMasterListChoice(Tqo_MsgSender& s, int64_t entryId);
void SendMasterListName10(Tqo_MsgSender& s, std::string_view name);
void SendMasterListName11(Tqo_MsgSender& s, std::string_view name);
void SendWugonTeachSet(Tqo_MsgSender& s, std::string_view pairs);
void SendWugonTeachLevel(Tqo_MsgSender& s, std::string_view pairs);
void SendLearnRestrictionSet(Tqo_MsgSender& s, std::string_view values);
void SendMasterRequest15(Tqo_MsgSender& s);
void SendMasterAnswer(Tqo_MsgSender& s, int64_t askingId, int64_t answer);
void SendWugonTrainInfo(Tqo_MsgSender& s, std::string_view text);
// WugonLearn (153/18); nothing while the learning window does not exist.
void SendWugonLearn(Tqo_MsgSender& s, int64_t martialArt, int64_t w1, int64_t w2);
// MasterLeaveConfirm (153/19): two short strings, given upper-cased by the window.
void SendMasterLeaveConfirm(Tqo_MsgSender& s, std::string_view password, std::string_view secondaryCode);
void SendMasterQuery20(Tqo_MsgSender& s, int64_t playerId);
// The teleport memory (153/30 to 34, 43), by the own character's pending slot.
void SendTeleportMemory(Tqo_MsgSender& s, int64_t subCode, int64_t value);
// InnerForceUse43 (153/43, no fields): the light-foot use of art 1305.
void SendInnerForceUse43(Tqo_MsgSender& s);
void SendStrongBoxApply(Tqo_MsgSender& s, std::string_view entered);
void SendStrongBoxText37(Tqo_MsgSender& s, std::string_view text);
// StrongBoxTake (153/38): the entered text, then the chosen entry's bytes.
void SendStrongBoxTake(Tqo_MsgSender& s, std::string_view entered, std::string_view entry);
void SendStrongBoxPut(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t count);
void SendStrongBoxRequest40(Tqo_MsgSender& s);
void SendStrongBoxRequest44(Tqo_MsgSender& s, std::string_view entered);
void SendNpcPick154(Tqo_MsgSender& s, int64_t npcNumber);
// ContestRequest: 155, the sub-code and the caller's text.
void SendContestRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view text);

}  // namespace qc
