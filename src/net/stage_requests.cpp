/*
 * Assembles the stage's outgoing messages byte by byte and queues them through the sender. Move
 * and position reports share the last destination and last avatar position kept in the sender:
 * these suppress repeats and give the distance field, so a report of one kind affects the next of
 * the other. The remaining requests depend on their arguments alone.
 */
#include "net/stage_requests.h"

#include <cmath>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/packers.h"
#include "engine/util/keys.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

constexpr int32_t kRaceMap = 6457;
constexpr int32_t kFarDistance = 20000;

ByteString Code(uint8_t code) { return ByteString(1, static_cast<char>(code)); }
ByteString Code(uint8_t code, uint8_t sub) {
    ByteString m = Code(code);
    m.push_back(static_cast<char>(sub));
    return m;
}

uint16_t Coordinate(int32_t v) {
    // The test comes before the narrowing, since 65536 would otherwise wrap to 0 and name a
    // different place.
    if (v < 0 || v > 0xFFFF) throw RangeError("coordinate " + std::to_string(v) + " outside 0..65535");
    return static_cast<uint16_t>(v);
}

// The per-message offsets of the check-byte selectors are settings of the installation.
int32_t CheckOffset(const char* name) { return static_cast<int32_t>(Keys().Constant(name, 4)); }

// The distance from the last reported avatar position, truncated; 20,000 when it cannot
// be told (the squares leave 32 bits) or is wider than the field.
int32_t DistanceFromLast(const Tqo_MsgSender& s, int32_t x, int32_t y) {
    // A last destination of -1 means there is no earlier report to measure from. Coordinate
    // refuses -1, so a destination that was sent cannot be mistaken for this mark.
    if (s.LastDestX == -1) return 0;
    const int64_t dx = static_cast<int64_t>(s.LastAvatarX) - x;
    const int64_t dy = static_cast<int64_t>(s.LastAvatarY) - y;
    const int64_t sum = dx * dx + dy * dy;
    // From (100, 100) to (103, 104) the sum is 9 + 16 = 25 and the distance 5. A difference of
    // 50,000 on one axis squares to 2,500,000,000, above 2^31 - 1, and gives 20,000.
    if (dx * dx > INT32_MAX || dy * dy > INT32_MAX || sum > INT32_MAX) return kFarDistance;
    const auto d = static_cast<int64_t>(std::sqrt(static_cast<double>(sum)));
    return d > 0xFFFF ? kFarDistance : static_cast<int32_t>(d);
}

}  // namespace

bool SendMove(Tqo_MsgSender& sender, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t avatarX,
              int32_t avatarY, int32_t mapId) {
    // All four coordinates are checked before any state changes, so a range error leaves the
    // sender's last positions as they were.
    const uint16_t fx = Coordinate(fromX), fy = Coordinate(fromY), tx = Coordinate(toX), ty = Coordinate(toY);
    if (toX == sender.LastDestX && toY == sender.LastDestY) return false;
    // The distance must be taken before the avatar fields are overwritten below, or it would be
    // measured from the new position to itself.
    const int32_t distance = DistanceFromLast(sender, avatarX, avatarY);
    const uint8_t check = sender.CheckByteFor(static_cast<int64_t>(tx) + ty, CheckOffset("check_offset_MoveRequest"));
    sender.LastAvatarX = avatarX;
    sender.LastAvatarY = avatarY;
    sender.LastDestX = toX;
    sender.LastDestY = toY;
    ByteString m = Code(6) + PackInt16(fx) + PackInt16(fy) + PackInt16(tx) + PackInt16(ty) +
                   PackInt16(static_cast<uint16_t>(distance));
    m.push_back(static_cast<char>(check));
    // With the counter at 3, the increment gives 4: it restarts at 0 and the message grows from 12
    // to 13 bytes.
    if (++sender.MoveCounter > 3) {
        sender.MoveCounter = 0;
        m.push_back(2);
    }
    if (mapId != kRaceMap) {
        sender.Queue(m);
        return true;
    }
    // The race report has the four coordinates after its two code bytes, without distance, check
    // byte or counter byte.
    sender.Queue(Code(155, 45) + PackInt16(fx) + PackInt16(fy) + PackInt16(tx) + PackInt16(ty));
    LogNotBuilt("race: course checkpoints of the move report");
    return true;
}

bool SendScenePosition(Tqo_MsgSender& sender, int32_t x, int32_t y, uint8_t facing) {
    // Unlike in SendMove, the repeat test precedes the range check, so a repeated position returns
    // false without being checked.
    if (x == sender.LastDestX && y == sender.LastDestY) return false;
    const uint16_t px = Coordinate(x), py = Coordinate(y);
    const uint8_t check =
        sender.CheckByteFor(static_cast<int64_t>(px) + py, CheckOffset("check_offset_ScenePositionReport"));
    sender.LastDestX = sender.LastAvatarX = x;
    sender.LastDestY = sender.LastAvatarY = y;
    ByteString m = Code(7, 1) + PackInt16(px) + PackInt16(py);
    m.push_back(static_cast<char>(facing));
    m.push_back(static_cast<char>(check));
    sender.Queue(m);
    return true;
}

void SendSceneLoaded(Tqo_MsgSender& sender, uint8_t subCode) { sender.Queue(Code(18, subCode)); }

void SendNicknameChange(Tqo_MsgSender& sender, const ByteString& nickname) { sender.Queue(Code(19) + nickname); }

void SendServerValueEcho(Tqo_MsgSender& sender, int32_t value) {
    // The cast keeps the bit pattern: -1 travels as four bytes of FF.
    sender.Queue(Code(26) + PackInt32(static_cast<uint32_t>(value)));
}

void SendWindowNotice(Tqo_MsgSender& sender, uint8_t option) {
    ByteString m = Code(36, 5);
    m.push_back(static_cast<char>(option));
    sender.Queue(m);
}

void SendStageOptions(Tqo_MsgSender& sender, const ByteString& text) { sender.Queue(Code(109) + text); }

void SendPartyInviteReply(Tqo_MsgSender& sender, uint8_t answer, int32_t inviterId) {
    // An id of 0 passes; a negative one throws before anything is queued.
    if (inviterId < 0) throw RangeError("negative inviter id");
    sender.Queue(Code(45, answer) + PackInt32(static_cast<uint32_t>(inviterId)));
}

void SendStageRequest39(Tqo_MsgSender& sender, uint8_t kind) {
    ByteString m = Code(158, 39);
    m.push_back(static_cast<char>(kind));
    sender.Queue(m);
}

}  // namespace qc
