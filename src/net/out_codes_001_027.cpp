/*
 * Turns each request into bytes with OutMessage and hands them to the sender's queue; a typical
 * function here is one chain of typed fields. The walk and scene position functions also share the
 * last destination and last avatar position kept on the sender: these drop a repeated destination
 * and give the start for the next walk distance. On the race map the walk message is replaced by
 * race reports, driven by the course table in the settings. Where a message takes a sequence
 * value, that value also feeds the selector passed to Check, so the order of the calls in a chain
 * matters.
 */
#include "net/out_codes_001_027.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "engine/util/keys.h"
#include "engine/util/text_utils.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

// Half an hour of game tick between the marks of SceneJumpRequest.
constexpr uint32_t kJumpMarkInterval = 1800000;
// Stands in for a distance that cannot be given exactly, so a reported 20,000 can be either a real
// distance or this substitute.
constexpr int32_t kFarDistance = 20000;

// The walk distance since the last report; 20,000 when it does not fit the field.
int32_t WalkDistance(const Tqo_MsgSender& s, int32_t x, int32_t y) {
    // While LastDestX is -1 the stored avatar position is not used as a starting point, and the
    // distance is 0.
    if (s.LastDestX == -1) return 0;
    const int64_t dx = static_cast<int64_t>(s.LastAvatarX) - x;
    const int64_t dy = static_cast<int64_t>(s.LastAvatarY) - y;
    const int64_t sq = dx * dx + dy * dy;
    // The squares are compared in 64 bits: dx = 46340 gives 2147395600 and passes, dx = 46341
    // gives 2147488281, which is above INT32_MAX, and returns 20,000.
    if (dx * dx > INT32_MAX || dy * dy > INT32_MAX || sq > INT32_MAX) return kFarDistance;
    auto d = static_cast<int64_t>(std::sqrt(static_cast<double>(sq)));
    // Truncated square root, exact for every 31-bit sum.
    while (d * d > sq) --d;
    while ((d + 1) * (d + 1) <= sq) ++d;
    return d > 65535 ? kFarDistance : static_cast<int32_t>(d);
}

// Returns the bytes without queueing them, so that SendMove can build the report first and decide
// later whether it goes out.
ByteString RacePosition(int64_t a, int64_t b, int64_t c, int64_t d) {
    return OutMessage(155, 45).Word(a).Word(b).Word(c).Word(d).Bytes();
}

}  // namespace

// Scans the row from its start on each call and parses only the wanted entry: with "10:20:0,
// 30:40:2", point 2 gives x 30, y 40, kind 2. A course or point out of range, or a row with too
// few entries, gives a default RacePoint; an entry that does not parse throws.
RacePoint RaceCoursePoint(int32_t course, int32_t point) {
    RacePoint p;
    if (course < 1 || course > 4 || point < 1 || point > 75) return p;
    const std::string& row = Keys().Text("race_course_" + std::to_string(course));
    // "x:y:kind" entries separated by blanks or commas.
    int32_t index = 0;
    size_t pos = 0;
    while (pos < row.size()) {
        while (pos < row.size() && (row[pos] == ' ' || row[pos] == ',')) ++pos;
        size_t end = pos;
        while (end < row.size() && row[end] != ' ' && row[end] != ',') ++end;
        // Reached when only separators were left at the end of the row; without it an empty entry
        // would be counted as a point.
        if (end == pos) break;
        if (++index == point) {
            const std::string entry = row.substr(pos, end - pos);
            const size_t c1 = entry.find(':');
            const size_t c2 = c1 == std::string::npos ? c1 : entry.find(':', c1 + 1);
            int32_t x = 0, y = 0, k = 0;
            // A missing first colon also leaves c2 at npos, so this one test covers both missing
            // colons before the substr calls use the positions.
            if (c2 == std::string::npos || !TryStrToInt(entry.substr(0, c1), x) ||
                !TryStrToInt(entry.substr(c1 + 1, c2 - c1 - 1), y) || !TryStrToInt(entry.substr(c2 + 1), k)) {
                throw PlainError("bad race course entry");
            }
            p = RacePoint{x, y, k};
            return p;
        }
        pos = end;
    }
    return p;
}

// The channel takes the sub-code's place, so channel 255 would start like the message of
// SendAddressReport.
void SendChannelChat(Tqo_MsgSender& s, int64_t channel, std::string_view linkBlock, std::string_view line) {
    OutMessage(2, channel).Text(linkBlock).Text(line).Queue(s);
}

void SendAddressReport(Tqo_MsgSender& s, std::string_view localAddress) {
    OutMessage(2, 255).Text(localAddress).Queue(s);
}

void SendWhisper(Tqo_MsgSender& s, int64_t targetId, std::string_view linkBlock, std::string_view line) {
    OutMessage(3).Int(targetId).Text(linkBlock).Text(line).Queue(s);
}

void SendNearbyChat(Tqo_MsgSender& s, std::string_view linkBlock, std::string_view line) {
    OutMessage(4).Text(linkBlock).Text(line).Queue(s);
}

void SendCode5Request(Tqo_MsgSender& s) { OutMessage(5).Queue(s); }

void SendMove(Tqo_MsgSender& s, int64_t fromX, int64_t fromY, int64_t toX, int64_t toY) {
    // A repeated destination ends here, before the race checks and the move counter, so a
    // checkpoint is tested only on a call with a new destination.
    if (toX == s.LastDestX && toY == s.LastDestY) return;
    OutgoingWorld& w = OutgoingWorldView();
    int32_t x = 0, y = 0;
    w.OwnAvatarPosition(x, y);
    const int32_t distance = WalkDistance(s, x, y);
    // Every field is checked before any state changes.
    OutMessage m(6);
    m.Word(fromX).Word(fromY).Word(toX).Word(toY).Word(distance).Check(s, "MoveRequest", toX + toY);
    const ByteString racePosition = RacePosition(fromX, fromY, toX, toY);
    // Must follow WalkDistance, which still needs the previous avatar position.
    s.LastAvatarX = x;
    s.LastAvatarY = y;
    s.LastDestX = static_cast<int32_t>(toX);
    s.LastDestY = static_cast<int32_t>(toY);
    // Starting from 0, three moves count 1, 2, 3; the fourth resets the counter and gets the extra
    // byte 2 behind its checked fields. The counter also runs on the race map, where m itself is
    // not queued.
    if (++s.MoveCounter > 3) {
        s.MoveCounter = 0;
        m.Byte(2);
    }
    if (w.OwnMapNumber() != kRaceMap) {
        m.Queue(s);
        return;
    }
    s.Queue(racePosition);
    const int32_t course = w.RaceCourse();
    const int32_t next = w.RaceNextPoint();
    if (course < 1 || course > 4 || next < 1 || next > 75) return;
    const RacePoint p = RaceCoursePoint(course, next);
    if (p.kind == 0) {
        // The box is tested against the avatar's position, not the destination, and reaches
        // further right and down: a point at 1000, 1000 accepts x 920 to 1242 and y 940 to 1155.
        // RaceRunning is cleared below, so the finish is reported once per run.
        if (x >= p.x - 80 && x <= p.x + 242 && y >= p.y - 60 && y <= p.y + 155 && w.RaceRunning()) {
            s.Queue(RacePosition(x, y, toX, toY));
            s.Queue(OutMessage(155, 43).Bytes());
            w.SetRaceRunning(false);
            w.AddNote("已到达终点");
        }
    } else if (p.kind >= 1 && p.kind <= 12) {
        // Narrower than the finish box: a point at 1000, 1000 accepts x 920 to 1182 and y 940 to
        // 1128.
        if (x >= p.x - 80 && x <= p.x + 182 && y >= p.y - 60 && y <= p.y + 128) {
            s.Queue(RacePosition(x, y, toX, toY));
            s.Queue(OutMessage(155, 44).Word(next).Bytes());
            w.AddNote("请前往下一点");
            // Moving on keeps this checkpoint from being reported again; the message above carries
            // the number before the step. After point 75 the value 76 fails the range test above.
            w.SetRaceNextPoint(next + 1);
        }
    }
}

void SendScenePosition(Tqo_MsgSender& s, int64_t x, int64_t y, int64_t facing) {
    if (x == s.LastDestX && y == s.LastDestY) return;
    OutMessage m(7, 1);
    m.Word(x).Word(y).Byte(facing).Check(s, "ScenePositionReport", x + y);
    OutgoingWorldView().CancelPendingMove();
    // Destination and avatar position become the same place, so the next walk distance is measured
    // from here. This waits until Check has gone through.
    s.LastDestX = s.LastAvatarX = static_cast<int32_t>(x);
    s.LastDestY = s.LastAvatarY = static_cast<int32_t>(y);
    m.Queue(s);
}

void SendSceneObjectReport(Tqo_MsgSender& s, int64_t x, int64_t y, int64_t facing,
                           const std::vector<PlaceRecord>& members) {
    OutMessage m(7, 2);
    m.Word(x).Word(y).Byte(facing);
    // No member count is written; an empty list leaves just the place and facing.
    for (const PlaceRecord& r : members) m.Int(r.id).Word(r.x).Word(r.y);
    m.Queue(s);
}

void SendSceneJumpRequest(Tqo_MsgSender& s, int64_t map, int64_t x, int64_t y, int64_t facing) {
    OutMessage m(8);
    const int32_t seq = m.Sequence(s);
    m.Word(map).Word(x).Word(y).Byte(facing).Check(s, "SceneJumpRequest", x + y + seq);
    const uint32_t now = ElapsedMs();
    // The unsigned difference survives a wrap of the tick: mark 4294967000 and now 1000 give 1296.
    // Exactly 1800000 is not yet due.
    if (now - s.JumpMark > kJumpMarkInterval) {
        s.JumpMark = now;
        m.Byte(1);
    }
    m.Queue(s);
}

void SendNpcService(Tqo_MsgSender& s, int64_t storeNumber) {
    OutMessage m(9);
    m.Word(storeNumber);
    // Taken after the store number is in, so a number that does not fit fails before a sequence
    // value is used up.
    const int32_t seq = m.Sequence(s);
    m.Check(s, "NpcServiceRequest", seq - storeNumber).Queue(s);
}

void SendShopTextRequest(Tqo_MsgSender& s, std::string_view text) { OutMessage(10).Text(text).Queue(s); }

void SendItemUse(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t slot, int64_t option, int64_t value) {
    OutMessage m(11);
    m.Word(itemId).Word(itemWord).Byte(slot).Byte(option);
    // The value is checked before the sequence value is taken.
    OutMessage(0).Int(value);
    const int32_t seq = m.Sequence(s);
    // The value follows the check and is not part of the selector: option 1, item 200 and sequence
    // value 5 give 206.
    m.Check(s, "ItemUseRequest", option + itemId + seq).Int(value).Queue(s);
}

void SendItemDrop(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t slot, int64_t x, int64_t y) {
    OutMessage(13).Word(itemId).Word(itemWord).Byte(slot).Word(x).Word(y).Queue(s);
}

// Shares code 13 with the single drop, but the records are passed on as they are, so the caller
// must have laid out their fields.
void SendItemDropList(Tqo_MsgSender& s, std::string_view records) { OutMessage(13).Text(records).Queue(s); }

void SendGroundItemPickUp(Tqo_MsgSender& s, int64_t x, int64_t y, int64_t option, int64_t itemId, int64_t itemWord) {
    OutMessage(15)
        .Word(x)
        .Word(y)
        .Byte(option)
        .Word(itemId)
        .Word(itemWord)
        .Check(s, "GroundItemPickUp", x + itemId + itemWord)
        .Queue(s);
}

void SendTargetTextCommand(Tqo_MsgSender& s, int64_t targetId, int64_t action, const std::vector<int64_t>& ids) {
    OutMessage m(17);
    m.Int(targetId).Byte(action);
    for (int64_t id : ids) m.Int(id);
    m.Queue(s);
}

void SendSceneLoaded(Tqo_MsgSender& s, int64_t subCode) { OutMessage(18, subCode).Queue(s); }

void SendNicknameChange(Tqo_MsgSender& s, std::string_view nickname) { OutMessage(19).Text(nickname).Queue(s); }

void SendChangePassword(Tqo_MsgSender& s, std::string_view current, std::string_view newPassword,
                        std::string_view secondary) {
    OutMessage m(20);
    m.String(RemoveSpacesLower(ByteString(current)))
        .String(RemoveSpacesLower(ByteString(newPassword)))
        .String(RemoveSpacesLower(ByteString(secondary)));
    m.Queue(s);
}

void SendEquipItem(Tqo_MsgSender& s, int64_t slot, int64_t itemId, int64_t itemWord, int64_t place) {
    OutMessage(21).Byte(slot).Word(itemId).Word(itemWord).Byte(place).Queue(s);
}

void SendUnequipItem(Tqo_MsgSender& s, int64_t place) { OutMessage(22).Byte(place).Queue(s); }

void SendEnterGame(Tqo_MsgSender& s, int64_t slot, std::string_view roleText) {
    OutMessage(25).Byte(slot).Text(roleText).Queue(s);
}

void SendServerValueEcho(Tqo_MsgSender& s, int64_t value) { OutMessage(26).Int(value).Queue(s); }

void SendSkillWork(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t value, int64_t kind) {
    OutMessage m(27);
    m.Word(itemId);
    OutMessage(0).Word(itemWord).Word(value).Byte(kind);  // checked before the sequence value
    const int32_t seq = m.Sequence(s);
    // The last three fields follow the check, and only the item id and sequence value enter the
    // selector: item 100 with sequence value 5 gives 1105.
    m.Check(s, "SkillWorkRequest", 11 * itemId + seq).Word(itemWord).Word(value).Byte(kind).Queue(s);
}

void ShowPointsNote(Tqo_MsgSender&) {
    OutgoingWorld& w = OutgoingWorldView();
    ByteString line = "系统讯息: 剩下点数:";
    line += std::to_string(w.RemainingPoints());
    line += "    可玩期限：永久免费";
    w.AddSystemChatLine(line);
}

void SendSeedReply(Tqo_MsgSender&) {}

}  // namespace qc
