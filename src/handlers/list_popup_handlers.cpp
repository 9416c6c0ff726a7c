/*
 * Turns server list messages into pop-ups, log notes and stored state. From HandleListPopupMessage
 * some sub-codes hand the payload straight to the shared list builder under a fixed kind, sub-code
 * 151 goes through PreparedList, which stores a kind's fields and passes on what is left, and the
 * gang event fills its own ranking window through ShowGangRanking. What is stored goes to the
 * stage flags, the own role, the battle state or the server clock. The reading position matters,
 * because in PreparedList the bytes already consumed decide what the builder receives.
 */
#include "handlers/list_popup_handlers.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/payload_reader.h"
#include "core/client_context.h"
#include "core/server_clock.h"
#include "handlers/contest_handlers.h"
#include "scene/scene_npc_services.h"
#include "windows/item_shared_lists.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {
namespace {

void ListNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

void ToBuilder(uint8_t kind, const ByteString& text) { ListBuilder().BuildListPopup(kind, text); }

// The payload from `from` on (the kind's own fields removed before it).
ByteString ListRest(const ByteString& payload, size_t from) {
    return from < payload.size() ? payload.substr(from) : ByteString();
}

// Sub-code 151: the kind byte, then what the kind stores before the list builder gets the
// rest; some kinds end the message without a pop-up.
void PreparedList(ClientContext& c, PayloadReader& r) {
    const ByteString payload = r.Rest();
    // An empty message has no kind byte to read, so the builder is called with kind 0 and the
    // empty text.
    if (payload.empty()) return ToBuilder(0, payload);
    PayloadReader p(payload);
    const uint8_t kind = p.Byte();
    StageFlagSets& flags = c.StageFlags();
    switch (kind) {
        case 45: {
            const uint8_t slot = p.Byte();
            if (slot >= 1 && slot <= 7) {
                // A second strict reader starts at the current position, so the word is looked at
                // without moving p and stays in the text for the builder. Several kinds below peek
                // in the same way. For slot 7 the word goes to EventWords[7] and the builder gets
                // the payload from byte 2, the word included.
                const uint16_t word = PayloadReader(payload, ByteReader::Mode::Strict, p.Position()).UInt16();
                if (OwnRole()) OwnRole()->EventWords[slot] = word;
            }
            // Slots 1 to 6 end after storing their word and slot 0 stores nothing; 7 and above go
            // on to the builder.
            if (slot <= 6) return;
            return ToBuilder(kind, ListRest(payload, p.Position()));
        }
        case 46: flags.ReplaceServerFlags(p.Bytes(5)); break;
        case 47: {
            const uint16_t n = p.UInt16();
            // The flag number is consumed but the value is only peeked, so the builder's text
            // begins with the value byte.
            const uint8_t v = PayloadReader(payload, ByteReader::Mode::Strict, p.Position()).Byte();
            flags.SetServerFlag(n, v != 0);
            break;
        }
        case 48: flags.ReplaceEntries(p.Bytes(15)); break;
        case 49: {
            const uint8_t slot = p.Byte();
            // An entry number outside 1 to kEntries ends the message before SetEntry, without a
            // pop-up.
            if (slot < 1 || slot > StageFlagSets::kEntries) return;
            const uint8_t v = p.Byte();
            flags.SetEntry(slot, v, PayloadReader(payload, ByteReader::Mode::Strict, p.Position()).UInt16());
            break;
        }
        case 50:
            if (PayloadReader(payload, ByteReader::Mode::Strict, p.Position()).Byte() == 1) ListNote(c, "你已经拿过了!!");
            break;
        case 51:
            flags.ClearServerFlagRun();
            // Passes the whole payload with its kind byte, as the default branch does; the kinds
            // that break pass only what follows their consumed fields.
            return ToBuilder(kind, payload);
        case 52: flags.ReplaceCardFlags(p.Bytes(800)); break;
        case 53: flags.SetCardFlag(p.UInt16(), true); break;
        case 54: flags.ReplaceCardSetRewardFlags(p.Bytes(50)); break;
        case 55: flags.SetCardSetRewardFlag(p.UInt16(), true); break;
        case 56:
            if (PayloadReader(payload, ByteReader::Mode::Strict, p.Position()).Byte() == 0) ListNote(c, "领取成功");
            break;
        case 57: {
            const ByteString area = p.Bytes(7);
            // The copy below takes its length from the message, so the two sizes must agree before
            // it writes into ListArea.
            if (area.size() != flags.ListArea.size()) throw RangeError("a short seven-byte area");
            std::memcpy(flags.ListArea.data(), area.data(), area.size());
            break;
        }
        case 58: SpinSlotMachine(PayloadReader(payload, ByteReader::Mode::Strict, p.Position()).UInt16()); break;
        case 59:
            if (PayloadReader(payload, ByteReader::Mode::Strict, p.Position()).Byte() == 0) ListNote(c, "使用成功");
            break;
        case 60: {
            const int64_t bits = PayloadReader(payload, ByteReader::Mode::Strict, p.Position()).Int64();
            double moment = 0;
            // The eight bytes are the double's own bits; a cast would convert the integer's value
            // instead.
            std::memcpy(&moment, &bits, sizeof moment);
            // The local tick is stored together with the server's moment, so the two form a pair
            // and time passed since can be counted from this tick.
            ServerTimeBase() = TickNow();
            ServerDateTime() = moment;
            break;
        }
        default: return ToBuilder(kind, payload);
    }
    // The list builder gets what the kind left, also when that is nothing: the claim record
    // of kind 46 then shows empty, and the builder has no list for the other kinds.
    ToBuilder(kind, ListRest(payload, p.Position()));
}

// The width counts bytes, not characters, and longer text comes back uncut, which pushes the
// following columns to the right.
ByteString PadTo(const ByteString& text, size_t width) {
    return text.size() >= width ? text : text + ByteString(width - text.size(), ' ');
}

// Rank "1" with value 250 gives three spaces, "1" and nine spaces, "250" and five spaces, then the
// name after 21 bytes.
ByteString GangLine(const ByteString& rank, int32_t value, const ByteString& name) {
    return "   " + PadTo(rank, 10) + PadTo(std::to_string(value), 8) + name;
}

ByteString GangName(int32_t id) {
    // Find takes a 16-bit id, so larger ids are refused before the cast; 65537 would otherwise
    // turn into organization 1.
    const Tqo_Organization* org =
        OrgManager() && id > 0 && id <= INT16_MAX ? OrgManager()->Find(static_cast<int16_t>(id)) : nullptr;
    return org ? org->Name : ByteString("-");
}

ByteString OwnGangName() {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    const Tqo_Player* p = own ? own->Player() : nullptr;
    // Without an avatar or a player record the id is 0, which GangName shows as "-".
    return GangName(p ? p->OrgId : 0);
}

// The ranking pop-up of the gang event: the header, the caller's lines, the own line.
void ShowGangRanking(std::vector<ByteString> lines, int32_t ownValue) {
    NpcListPopup popup;
    popup.picture = "amuse21";
    popup.left = 280;
    popup.top = 150;
    popup.width = 217;
    popup.height = 353;
    popup.title = "天下第一帮 - 举荐值排名";
    popup.titleColour = 0xF800;
    popup.lineColour = 2113;
    popup.lines.push_back("   名次      举荐值  组织名称");
    popup.lines.insert(popup.lines.end(), lines.begin(), lines.end());
    popup.lines.push_back(GangLine("所属组织", ownValue, OwnGangName()));
    popup.mode = 1;
    popup.spacing = 20;
    popup.listTop = 20;
    NpcWindows().ShowListPopup(popup);
}

void GangScores(ClientContext& c, PayloadReader& r) {
    // Separate declarations fix the reading order; as call arguments the three reads could run in
    // any order and swap the scores.
    const int32_t a = r.Int32(), b = r.Int32(), cc = r.Int32();
    c.Battle().SetGangEventScores(a, b, cc);
}

void TopGangRanking(ClientContext& c, PayloadReader& r) {
    const uint8_t op = r.Byte();
    if (op == 0) return GangScores(c, r);
    if (op != 1) return;
    // Here the own value comes before the three rows and the names travel in the message; op 1 of
    // TopGangEvent sends organization ids and puts the own value last.
    const int32_t own = r.Int32();
    // The empty first line leaves a gap between the column header and the rows.
    std::vector<ByteString> lines{ByteString()};
    for (int n = 0; n < 3; ++n) {
        const uint8_t rank = r.Byte();
        const int32_t value = r.Int32();
        const ByteString name = r.ShortString();
        lines.push_back(GangLine(std::to_string(rank), value, name.empty() ? ByteString("-") : name));
    }
    ShowGangRanking(std::move(lines), own);
}

void TopGangEvent(ClientContext& c, PayloadReader& r) {
    static const char* const kJoin[] = {"不是排名前三的组织", "天下第一帮活动尚未开启", "天下第一帮开始时间未到",
                                        "实战经验不足",       "金钱不足",               "不能组队",
                                        "没有组织",           "不能参加战斗",           "没有帮派参与，活动结束",
                                        "参战时间已过",       "参战失败！"};
    static const char* const kTime[] = {"战斗还有10分钟结束", "战斗还有5分钟结束", "战斗结束，接下来发送获胜组织的奖励"};
    const uint8_t op = r.Byte();
    switch (op) {
        case 0: return GangScores(c, r);
        case 1: {
            // Read as the message protocol reads: missing fields are zero.
            const ByteString rest = r.Rest();
            PayloadReader m(rest, ByteReader::Mode::Lenient);
            std::vector<ByteString> lines{ByteString()};
            for (int n = 1; n <= 3; ++n) {
                // A field missing from a short message reads as 0, so its row shows value 0 and
                // the name "-".
                const int32_t id = m.Int32();
                const int32_t value = m.Int32();
                lines.push_back(GangLine(std::to_string(n), value, GangName(id)));
            }
            return ShowGangRanking(std::move(lines), m.Int32());
        }
        case 2: {
            const uint8_t result = r.Byte();
            if (result == 0) ListNote(c, "没有组织不能使用");
            // The value byte is read only for result 1; the other results end after the result
            // byte.
            if (result == 1) ListNote(c, "使用成功，当前组织举荐值为：" + std::to_string(r.Byte()));
            if (result == 2) ListNote(c, "不是投票时间");
            return;
        }
        case 3: {
            const uint8_t result = r.Byte();
            // The result is the index into kJoin, 0 to 10; a higher one gives no note.
            if (result < std::size(kJoin)) ListNote(c, kJoin[result]);
            return;
        }
        case 4: {
            const uint8_t result = r.Byte();
            if (result < std::size(kTime)) ListNote(c, kTime[result]);
            return;
        }
        default: return;
    }
}

}  // namespace

void HandleListPopupMessage(ClientContext& context, uint8_t subCode, PayloadReader& payload) {
    switch (subCode) {
        case 97: return ToBuilder(1, payload.Rest());
        case 114: return ToBuilder(15, payload.Rest());
        case 153: return ToBuilder(19, payload.Rest());
        // Uses the same builder kind as kind 46 of sub-code 151, but passes all bytes and leaves
        // the server flags alone.
        case 154: return ToBuilder(46, payload.Rest());
        case 151: return PreparedList(context, payload);
        case 149: return TopGangRanking(context, payload);
        case 215: return TopGangEvent(context, payload);
        default: return;
    }
}

}  // namespace qc
