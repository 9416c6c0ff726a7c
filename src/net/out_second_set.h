// Outgoing messages of codes 4 to 127 built by the builder's second group: the friends
// chat, the weapon power pass-through, confessions, organisation disband and merge, the
// organisation mail, the code-87 item requests, the two map-event requests with their
// byte sum, the data checksums and a few plain requests.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qc {

class Tqo_MsgSender;

// ChatFriendsSay (4/255): the ids of the marked friends found in view (at most 255),
// the item-link block and the line; nothing when no friend is found.
void SendFriendsChat(Tqo_MsgSender& s, std::string_view linkBlock, std::string_view line);
// Queues a message the caller finished (WeaponPowerAdd 49/114, WeaponPowerUpgrade 150/201).
void SendWeaponPower(Tqo_MsgSender& s, std::string_view message);
// ConfessionBoardRequest (49/170/kind).
void SendMailReadAck(Tqo_MsgSender& s, int64_t kind);
// ConfessionPost (49/170/2/mode).
void SendConfessionPost(Tqo_MsgSender& s, int64_t mode);
// ConfessionAnswer (49/179/2): 1 accepts, 2 refuses the confession of player `id`.
void SendConfessionAnswer(Tqo_MsgSender& s, int64_t answer, int64_t id);
void SendOrgDisband(Tqo_MsgSender& s, std::string_view password);
// OrgMergeRequest (kind 4), OrgMergeAccept (5), OrgMergeRefuse (6); other kinds raise.
void SendOrgMerge(Tqo_MsgSender& s, int64_t kind, std::string_view text, int64_t id);
// OrgDissolve (79/2): the organisation's password to the end.
void SendOrgDissolve(Tqo_MsgSender& s, std::string_view password);
void SendOrgExpelConfirm(Tqo_MsgSender& s);
void SendOrgMailAllRequest(Tqo_MsgSender& s);
void SendOrgMailAllSend(Tqo_MsgSender& s, std::string_view mail);
void SendOrgBaseEnter(Tqo_MsgSender& s);
void SendInnRest(Tqo_MsgSender& s);
void SendItemUse48013(Tqo_MsgSender& s);
void SendItemUse48014(Tqo_MsgSender& s);
// EventPackRequest (107): more than 255 conditions raise.
void SendEventPackRequest(Tqo_MsgSender& s, int64_t eventIndex, const std::vector<int64_t>& conditions,
                          int64_t checkTotal, const std::vector<int64_t>& effects);
// EventEffectRequest (111).
void SendEventEffectRequest(Tqo_MsgSender& s, int64_t eventIndex, int64_t effectIndex);
// DataChecksumReport (116/mode).
void SendDataChecksums(Tqo_MsgSender& s, int64_t mode, std::string_view text);
void SendCode119Request(Tqo_MsgSender& s);
void SendMapRequest(Tqo_MsgSender& s);
// Code127Request1 (127/1) and the other kinds.
void SendStageRequest127(Tqo_MsgSender& s, int64_t kind);
// MonthlyFeeConvert: 127 and the caller's bytes (2, or 2 and 3).
void SendMonthlyFeeConvert(Tqo_MsgSender& s, std::string_view text);

}  // namespace qc
