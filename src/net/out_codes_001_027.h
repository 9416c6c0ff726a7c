// Outgoing messages of codes 1 to 27: chat, movement and scene reports, the NPC store,
// item use, drop and pick-up, the social action, equipment and the game entry. The login
// message and the client check report are operations of Tqo_MsgSender itself.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "net/out_message.h"

namespace qc {

class Tqo_MsgSender;

// The race map, on which the walk is reported as race positions instead.
inline constexpr int32_t kRaceMap = 6457;

// Code 2 with the channel as sub-code: the editor's item-link block, then the line.
void SendChannelChat(Tqo_MsgSender& s, int64_t channel, std::string_view linkBlock, std::string_view line);
// ClientAddressReport (2/255): the local address of the game connection.
void SendAddressReport(Tqo_MsgSender& s, std::string_view localAddress);
// WhisperSay (3): target id, item-link block, line.
void SendWhisper(Tqo_MsgSender& s, int64_t targetId, std::string_view linkBlock, std::string_view line);
// ChatNearbySay (4): item-link block, line.
void SendNearbyChat(Tqo_MsgSender& s, std::string_view linkBlock, std::string_view line);
void SendCode5Request(Tqo_MsgSender& s);
// MoveRequest (6), or on the race map the race position, checkpoint and finish reports.
void SendMove(Tqo_MsgSender& s, int64_t fromX, int64_t fromY, int64_t toX, int64_t toY);
// ScenePositionReport (7/1).
void SendScenePosition(Tqo_MsgSender& s, int64_t x, int64_t y, int64_t facing);
// SceneObjectReport (7/2): the group's place and one record per member.
void SendSceneObjectReport(Tqo_MsgSender& s, int64_t x, int64_t y, int64_t facing,
                           const std::vector<PlaceRecord>& members);
// SceneJumpRequest (8); a trailing byte 1 when the half-hour mark is due.
void SendSceneJumpRequest(Tqo_MsgSender& s, int64_t map, int64_t x, int64_t y, int64_t facing);
// NpcServiceRequest (9).
void SendNpcService(Tqo_MsgSender& s, int64_t storeNumber);
// ShopTextRequest (10).
void SendShopTextRequest(Tqo_MsgSender& s, std::string_view text);
// ItemUseRequest (11): the value always goes, 0 included.
void SendItemUse(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t slot, int64_t option, int64_t value);
// ItemDropRequest (13), one item.
void SendItemDrop(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t slot, int64_t x, int64_t y);
// ItemDropRequest (13), records the bonus window prepared.
void SendItemDropList(Tqo_MsgSender& s, std::string_view records);
// GroundItemPickUp (15).
void SendGroundItemPickUp(Tqo_MsgSender& s, int64_t x, int64_t y, int64_t option, int64_t itemId, int64_t itemWord);
// TargetTextCommand (17): target, action, the ids of the characters in view.
void SendTargetTextCommand(Tqo_MsgSender& s, int64_t targetId, int64_t action, const std::vector<int64_t>& ids);
// SceneLoadedNotice (18, every caller gives 3).
void SendSceneLoaded(Tqo_MsgSender& s, int64_t subCode);
void SendNicknameChange(Tqo_MsgSender& s, std::string_view nickname);
// ChangePasswordRequest (20): three strings, lower-cased without blanks.
void SendChangePassword(Tqo_MsgSender& s, std::string_view current, std::string_view newPassword,
                        std::string_view secondary);
void SendEquipItem(Tqo_MsgSender& s, int64_t slot, int64_t itemId, int64_t itemWord, int64_t place);
void SendUnequipItem(Tqo_MsgSender& s, int64_t place);
// EnterGameRequest (25): role slot, role record.
void SendEnterGame(Tqo_MsgSender& s, int64_t slot, std::string_view roleText);
// ServerValueEcho (26).
void SendServerValueEcho(Tqo_MsgSender& s, int64_t value);
// SkillWorkRequest (27).
void SendSkillWork(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t value, int64_t kind);
// Sends nothing: a system chat line with the remaining points.
void ShowPointsNote(Tqo_MsgSender& s);
// Sends nothing (the seed message's answer needs no message).
void SendSeedReply(Tqo_MsgSender& s);

// The race course table (course 1 to 4, point 1 to 75), from the settings file.
RacePoint RaceCoursePoint(int32_t course, int32_t point);

}  // namespace qc
