#include "features/events/gm_views.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "net/msg_registry.h"
#include "windows/growth_window_links.h"

namespace qc {
namespace {

struct GmViewInstances {
    LockedAccountsView Locked;
};

const char* const kLockReasons[] = {"没有login",   "太多命令", "档头错误",   "发送一样的封包", "gm",     "加速器",
                                    "偷修改资料", "check_byte", "使用外挂", "Local 锁",     "gm锁人", "吃公家饭"};

// Writes the decimal digits of v at `at` and returns their end (the line below has room
// for the longest line and 24 bytes to spare).
char* PutNumber(char* at, int64_t v) { return std::to_chars(at, at + 24, v).ptr; }

// 7-byte records: LE32 account, byte reason, LE16 minutes left.
void HandleLockedAccounts(ClientContext&, PayloadReader& r) {
    LockedAccountsView& view = LockedAccounts();
    std::vector<ByteString>& lines = view.Lines;
    lines.reserve(r.Remaining() / 7);
    // Each line laid out on the stack and written over a line of the list before, in the
    // memory that line holds (a list fills a whole maximal message, 9,362 lines, and the
    // next one would otherwise free and make as many); the lines past the new list's end
    // go at the end.
    std::size_t held = 0;
    char text[64];
    while (r.Remaining() >= 7) {
        const int32_t account = r.Int32();
        const uint8_t reason = r.Byte();
        const uint16_t minutes = r.UInt16();
        char* at = PutNumber(text, account);
        at = std::copy_n("    ", 4, at);
        if (reason >= 1 && reason <= 12) {
            const std::string_view why = kLockReasons[reason - 1];
            at = std::copy(why.begin(), why.end(), at);
        } else {
            // A reason the list does not know shows its number.
            *at++ = '(';
            at = PutNumber(at, reason);
            *at++ = ')';
        }
        at = std::copy_n("   ", 3, at);
        at = PutNumber(at, minutes);
        const auto length = static_cast<size_t>(at - text);
        if (held < lines.size()) lines[held].assign(text, length);
        else lines.emplace_back(text, length);
        ++held;
    }
    lines.resize(held);
    view.LineCount = static_cast<int32_t>(lines.size());
    GrowthWindowSlot().Get().ShowGmLockList(view.Lines);
}

// 154/4: the locked accounts with the server's own reason texts: a count of at most 41
// reasons (each a length byte and its bytes, numbered from 1), then 9-byte records to the
// end: LE32 account (at least 0), byte reason number (1..41), LE16 time left, 2 bytes
// unused. A bad record ends the list where it stands.
void HandleLockedAccountsWithReasons(ClientContext&, PayloadReader& r) {
    constexpr uint8_t kMostReasons = 41;
    r.Byte();  // the sub-code
    LockedAccountsView& view = LockedAccounts();
    view.Lines.clear();
    view.LineCount = 0;
    const uint8_t count = r.Byte();
    if (count > kMostReasons) throw RangeError();
    std::vector<ByteString> reasons;
    for (uint8_t i = 0; i < count; ++i) reasons.push_back(r.ShortString());
    const ByteString none;
    // Up to 7,281 lines a record: each is laid out with one allocation at most.
    view.Lines.reserve(r.Remaining() / 9);
    char number[16];
    while (r.Remaining() > 0) {
        const int32_t account = r.Int32();
        const uint8_t reason = r.Byte();
        const uint16_t left = r.UInt16();
        r.Skip(2);
        if (account < 0 || reason < 1 || reason > kMostReasons) throw RangeError();
        const ByteString& text = static_cast<size_t>(reason) <= reasons.size() ? reasons[static_cast<size_t>(reason) - 1] : none;
        char* accountEnd = std::to_chars(number, number + 10, account).ptr;
        char* leftEnd = std::to_chars(number + 10, number + 16, left).ptr;
        ByteString line;
        line.reserve(static_cast<size_t>(accountEnd - number) + text.size() + 2 + static_cast<size_t>(leftEnd - (number + 10)));
        line.append(number, accountEnd);
        line += ' ';
        line += text;
        line += ' ';
        line.append(number + 10, leftEnd);
        view.Lines.push_back(std::move(line));
        view.LineCount = static_cast<int32_t>(view.Lines.size());
    }
    GrowthWindowSlot().Get().ShowGmLockList(view.Lines);
}

// LE32 player id, the address to the end.
void HandlePlayerAddress(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    Context().MessageLog().AddNote(std::to_string(id) + " IP: " + r.Rest(), 0);
}

}  // namespace

ByteString FormatLifeSkillLine(uint8_t group, uint8_t skill, uint16_t level, int32_t experience) {
    static const char* const kGroups[] = {"", "(日)", "(月)", "(星)"};
    static const char* const kSkills[] = {"",      "_伐木", "_木匠", "_织布", "_裁缝", "_猎人",
                                          "_采矿", "_打铁", "_铸剑", "_农夫", "_捕鱼", "_厨师"};
    ByteString text = ByteString(group <= 3 ? kGroups[group] : "") + (skill <= 11 ? kSkills[skill] : "");
    if (text.empty()) return {};
    const int64_t span = int64_t{level + 4} * (level + 4) * 10;
    const int64_t percent = int64_t{experience} * 100 / span;
    return text + " 等级:" + std::to_string(level) + "/" + std::to_string(percent) + "%";
}

LockedAccountsView& LockedAccounts() { return Instance<GmViewInstances>().Locked; }

void RegisterGmViewHandlers(MessageRegistry& m) {
    m.Register(141, "Tqo_StageCtrl.OnPlayerAddressInfo", HandlePlayerAddress, RecordShape{4});
    m.Register(156, "Tqo_StageCtrl.OnLockedAccountsList", HandleLockedAccounts);
    m.Register(154, 4, 4, "Tqo_StageCtrl.OnLockedAccountsListed", HandleLockedAccountsWithReasons);
}

}  // namespace qc
