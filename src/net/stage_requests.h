// The outgoing messages that the stage controller's map, walk and chat operations and its
// handlers send: walk and position reports, the map-ready answers, the server counter's
// echo and a few plain requests. Each builds its bytes and queues them through the
// message builder.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class Tqo_MsgSender;

// MoveRequest (code 6): from, to, the distance from the last reported avatar position, a
// check byte (selector: to x + to y), and byte 2 on every fourth message. A destination
// equal to the last one sends nothing. (avatarX, avatarY) is the own avatar's map
// position now; on the race map (`mapId` 6457) a RacePositionReport goes instead.
// Returns true when something was queued.
bool SendMove(Tqo_MsgSender& sender, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t avatarX,
              int32_t avatarY, int32_t mapId);
// ScenePositionReport (code 7, sub-code 1): x, y, facing, check byte (selector: x + y).
// Nothing when (x, y) is the last destination; otherwise it becomes the last destination
// and the last avatar position. Returns true when queued.
bool SendScenePosition(Tqo_MsgSender& sender, int32_t x, int32_t y, uint8_t facing);
// SceneLoadedNotice (code 18 with the caller's sub-code, 3 everywhere).
void SendSceneLoaded(Tqo_MsgSender& sender, uint8_t subCode);
// NicknameChange (code 19): the text.
void SendNicknameChange(Tqo_MsgSender& sender, const ByteString& nickname);
// ServerValueEcho (code 26): the counter as int32.
void SendServerValueEcho(Tqo_MsgSender& sender, int32_t value);
// WindowOpenNotice (code 36, kind 5): the option byte.
void SendWindowNotice(Tqo_MsgSender& sender, uint8_t option);
// StageOptions (code 109): the prepared text (count byte and values).
void SendStageOptions(Tqo_MsgSender& sender, const ByteString& text);
// PartyInviteRefuse / PartyInviteAccept (code 45): the answer byte, the inviter id.
void SendPartyInviteReply(Tqo_MsgSender& sender, uint8_t answer, int32_t inviterId);
// StageRequest39 (code 158, sub-code 39): the kind byte 1 to 4.
void SendStageRequest39(Tqo_MsgSender& sender, uint8_t kind);

}  // namespace qc
