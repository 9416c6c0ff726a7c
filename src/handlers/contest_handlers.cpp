/*
 * Sorts contest messages by their leading sub-code and either handles them here or passes them to
 * the handler of another group. A list of ranges is expanded once into a 256-entry table, which
 * HandleContestMessage, IsContestSubCodeOfBattle and ContestMemberName all consult, so routing and
 * naming can't disagree about a sub-code's group. The handlers kept here mostly turn a result byte
 * into a note in the message log, or hand the remaining payload to a window opened by name.
 * Malformed values such as a negative id or an impossible date raise RangeError.
 */
#include "handlers/contest_handlers.h"

#include "engine/util/locale_flag.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/client_context.h"
#include "scene/scene_npc_services.h"
#include "base/errors.h"
#include "handlers/event_bar_handlers.h"
#include "handlers/horse_race_handlers.h"
#include "handlers/list_popup_handlers.h"
#include "handlers/map_event_handlers.h"
#include "handlers/reward_service_handlers.h"
#include "handlers/sparring_handlers.h"
#include "handlers/tournament_handlers.h"
#include "windows/list_boxes.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// ---- the sub-code table ----------------------------------------------------------------

enum class ContestMember : uint8_t {
    // Must stay first: its value is zero, which is what the table holds for sub-codes that no
    // range names.
    Ignored,
    Own,              // handled here
    TeamTournament,   // team tournaments, hero roles, the team contest
    Sparring,         // sparring invitations, ring offers, summons
    FighterUpdate,    // battle fighter updates (the battle registers these)
    BattleGrid,       // grid marks, traps, siege buildings, battle values (the battle's)
    RaceStart,        // horse race and mini-game starts
    MapEvent,         // timed map events and NPC visibility
    EventBar,         // event bar values, boss notices, kill rankings
    ListPopup,        // gang ranking and list pop-ups
    HolyBeast,        // holy-beast feeding and battle discount flags
    RewardService,    // rewards, card market and small services
    StorageBox,       // storage boxes
};

// Indexed by the enumerator's value, so the order must match ContestMember entry for entry. A new
// enumerator needs its name at the same position.
constexpr const char* kContestMemberNames[] = {
    nullptr,
    "HandleContestMessage",
    "handlers: HandleTeamTournamentMessage",
    "handlers: HandleSparringMessage",
    "HandleFighterUpdate",
    "HandleBattleGridMessage",
    "handlers: HandleRaceAndMiniGameStart",
    "handlers: HandleTimedMapEvent",
    "handlers: HandleEventBarMessage",
    "handlers: HandleListPopupMessage",
    "handlers: HandleHolyBeastMessage",
    "handlers: HandleRewardAndServiceMessage",
    "handlers: HandleStorageBoxMessage",
};

// Both ends belong to the range; a single sub-code is written with first equal to last.
struct ContestRange {
    uint8_t first, last;
    ContestMember member;
};

// The rows are applied from top to bottom, so if two rows named the same sub-code the later one
// would win. Moving a sub-code to another group means taking it out of its old row as well as
// adding it to the new one.
constexpr ContestRange kContestRanges[] = {
    {3, 10, ContestMember::Own}, {12, 13, ContestMember::Own}, {39, 39, ContestMember::Own},
    {71, 71, ContestMember::Own}, {80, 80, ContestMember::Own},
    {14, 24, ContestMember::TeamTournament}, {37, 38, ContestMember::TeamTournament},
    {170, 172, ContestMember::TeamTournament}, {175, 176, ContestMember::TeamTournament},
    {33, 36, ContestMember::Sparring}, {90, 93, ContestMember::Sparring},
    {27, 31, ContestMember::FighterUpdate}, {40, 43, ContestMember::FighterUpdate},
    {45, 45, ContestMember::FighterUpdate}, {118, 119, ContestMember::FighterUpdate},
    {191, 191, ContestMember::FighterUpdate}, {196, 197, ContestMember::FighterUpdate},
    {25, 26, ContestMember::BattleGrid}, {32, 32, ContestMember::BattleGrid},
    {130, 132, ContestMember::BattleGrid}, {152, 152, ContestMember::BattleGrid},
    {200, 200, ContestMember::BattleGrid}, {48, 49, ContestMember::BattleGrid},
    {55, 55, ContestMember::BattleGrid}, {57, 58, ContestMember::BattleGrid},
    {60, 60, ContestMember::BattleGrid}, {70, 70, ContestMember::BattleGrid},
    {72, 73, ContestMember::BattleGrid}, {75, 75, ContestMember::BattleGrid},
    {189, 190, ContestMember::BattleGrid}, {201, 202, ContestMember::BattleGrid},
    {207, 207, ContestMember::BattleGrid},
    {81, 86, ContestMember::RaceStart}, {180, 180, ContestMember::RaceStart},
    {184, 184, ContestMember::RaceStart},
    {99, 104, ContestMember::MapEvent}, {112, 113, ContestMember::MapEvent},
    {173, 174, ContestMember::MapEvent}, {183, 183, ContestMember::MapEvent},
    {185, 185, ContestMember::MapEvent}, {198, 198, ContestMember::MapEvent},
    {203, 203, ContestMember::MapEvent}, {205, 205, ContestMember::MapEvent},
    {213, 213, ContestMember::MapEvent},
    {98, 98, ContestMember::EventBar}, {110, 111, ContestMember::EventBar},
    {116, 117, ContestMember::EventBar}, {121, 129, ContestMember::EventBar},
    {133, 138, ContestMember::EventBar}, {140, 148, ContestMember::EventBar},
    {181, 182, ContestMember::EventBar}, {194, 194, ContestMember::EventBar},
    {204, 204, ContestMember::EventBar}, {214, 214, ContestMember::EventBar},
    {97, 97, ContestMember::ListPopup}, {114, 114, ContestMember::ListPopup},
    {153, 154, ContestMember::ListPopup}, {149, 149, ContestMember::ListPopup},
    {215, 215, ContestMember::ListPopup}, {151, 151, ContestMember::ListPopup},
    {47, 47, ContestMember::HolyBeast}, {51, 54, ContestMember::HolyBeast},
    {44, 44, ContestMember::RewardService}, {46, 46, ContestMember::RewardService},
    {56, 56, ContestMember::RewardService}, {59, 59, ContestMember::RewardService},
    {94, 94, ContestMember::RewardService}, {105, 109, ContestMember::RewardService},
    {115, 115, ContestMember::RewardService}, {120, 120, ContestMember::RewardService},
    {150, 150, ContestMember::RewardService}, {192, 193, ContestMember::RewardService},
    {195, 195, ContestMember::RewardService}, {186, 188, ContestMember::RewardService},
    {206, 206, ContestMember::RewardService}, {208, 212, ContestMember::RewardService},
    {177, 179, ContestMember::StorageBox},
};

// Built on the first call and constant afterwards. With 256 entries, any uint8_t is a valid index
// and callers need no bounds check.
const std::array<ContestMember, 256>& ContestTable() {
    static const std::array<ContestMember, 256> table = [] {
        std::array<ContestMember, 256> t{};
        for (const ContestRange& r : kContestRanges) {
            // The counter is an int because a uint8_t would wrap from 255 to 0, and a row ending
            // at 255 would then never finish.
            for (int s = r.first; s <= r.last; ++s) t[s] = r.member;
        }
        return t;
    }();
    return table;
}

// ---- shared helpers --------------------------------------------------------------------

void ContestNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// Takes the eight bytes as an integer and copies the bits into a double, so 0x3FF0000000000000
// becomes 1.0. memcpy does this without breaking the aliasing rules. Nothing is checked here: NaN
// and infinity pass through, and FormatStartTime rejects them.
double ReadContestDouble(PayloadReader& r) {
    const int64_t bits = r.Int64();
    double d = 0;
    static_assert(sizeof d == sizeof bits);
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// ---- the martial-arts tournament and the sect contest ------------------------------------

void ContestSignUpResult(ClientContext& c, PayloadReader& r) {
    r.Byte();  // not used
    // The second byte carries the result. Values above 4 show nothing.
    switch (r.Byte()) {
        case 0: ContestNote(c, "您的实战不满足要求, 报名失败"); break;
        case 1: ContestNote(c, "目前未办比赛或报名结束"); break;
        case 2: ContestNote(c, "报名成功"); break;
        case 3: ContestNote(c, "参赛名额已满"); break;
        case 4: ContestNote(c, "已经报名过"); break;
        default: break;
    }
}

void ContestCancelResult(ClientContext& c, PayloadReader& r) {
    // Skipped, as in the sign-up reply. The result codes differ from that reply, though: success
    // is 1 higher there in meaning but shares the value 2, and 0 shows nothing here.
    r.Byte();
    switch (r.Byte()) {
        case 1: ContestNote(c, "目前未办比赛或报名结束"); break;
        case 2: ContestNote(c, "取消报名成功"); break;
        case 3: ContestNote(c, "你未参加比赛"); break;
        default: break;
    }
}

void ContestQueryResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t query = r.Byte();
    if (query == 0) return ContestNote(c, "目前未办比赛或报名结束");
    // Queries 1 to 4 go to the window with the unread rest of the payload, which the window
    // interprets itself. Higher numbers are dropped.
    if (query <= 4) NpcWindows().Open("pets", "Tqo_WugonRaceForm", NpcWindowCall{"ShowReply", {query}, r.Rest(), {}});
}

// Editions held, then edition asked; false when one of the two refusals was shown.
bool ContestEditionAvailable(ClientContext& c, uint16_t held, uint16_t asked) {
    // Zero is tested first, because with no edition held any asked number from 1 up would also
    // pass the next test and show the wrong note. With 5 held, asking for 5 is accepted and asking
    // for 7 is refused.
    if (held == 0) {
        ContestNote(c, "目前未办比赛或报名结束");
        return false;
    }
    if (held < asked) {
        ContestNote(c, "欲查询届数尚未举办");
        return false;
    }
    return true;
}

// Both edition numbers must be read before Rest, which then holds just the edition's own data.
void ContestHistory(ClientContext& c, PayloadReader& r) {
    const uint16_t held = r.UInt16();
    const uint16_t asked = r.UInt16();
    if (ContestEditionAvailable(c, held, asked))
        NpcWindows().Open("pets", "Tqo_WugonHistoryForm", NpcWindowCall{"ShowEdition", {held, asked}, r.Rest(), {}});
}

void ContestPrizeChoice(ClientContext& c, PayloadReader& r) {
    const uint8_t place = r.Byte();
    const uint8_t result = r.Byte();
    // Results 9 and 10 end in a note and leave the rest unread; any other result goes on to offer
    // the prizes.
    if (result == 9) return ContestNote(c, "选择奖品之时限已过");
    if (result == 10) return ContestNote(c, "你不是前三名");
    // The place, then the ids already chosen.
    std::vector<int32_t> values{place};
    while (!r.AtEnd()) {
        // The place sits in front, so nine entries mean eight ids. The check comes before the
        // read, so exactly eight ids pass and a further one throws before the window is opened.
        if (values.size() == 9) throw RangeError("a ninth prize id");
        values.push_back(r.UInt16());
    }
    NpcWindows().Open("pets", "Tqo_PrizeForm", NpcWindowCall{"Offer", std::move(values), {}, {}});
}

void ContestSectQuery(ClientContext& c, PayloadReader& r) {
    const uint16_t sect = r.UInt16();  // the sect window shows the result only for its own sect
    const uint8_t query = r.Byte();
    if (query == 0) return ContestNote(c, "未有比赛或查无此人");
    // The sect contest has queries 1 to 3, one fewer than the tournament above. The sect number
    // follows the query in the values, so the window can compare it with its own.
    if (query <= 3)
        NpcWindows().Open("pets", "Tqo_FactionRaceForm", NpcWindowCall{"ShowReply", {query, sect}, r.Rest(), {}});
}

// The sect number comes first in the message but is passed last, which keeps held and asked in the
// same positions as in ContestHistory.
void ContestSectHistory(ClientContext& c, PayloadReader& r) {
    const uint16_t sect = r.UInt16();
    const uint16_t held = r.UInt16();
    const uint16_t asked = r.UInt16();
    if (ContestEditionAvailable(c, held, asked))
        NpcWindows().Open("pets", "Tqo_FactionHistoryForm",
                          NpcWindowCall{"ShowEdition", {held, asked, sect}, r.Rest(), {}});
}

// The message carries nothing that is read here. Without an own role it has no effect.
void ContestRoleRestore() {
    if (OwnRole()) OwnRole()->RestoreAll();
}

void ContestTeamSignUp(ClientContext& c, PayloadReader& r) {
    // Entry 0 is a null placeholder so that the result byte can be the index directly: 2 picks the
    // success text. The test below must keep to 1 through 6, since a null text must never reach
    // the note.
    static const char* const kTexts[] = {nullptr,      "非报名时间",       "报名成功",          "报名额满",
                                         "有队友已报过名", "资格不符小队非五人", "小队名字已有人使用"};
    const uint8_t v = r.Byte();
    if (v >= 1 && v <= 6) ContestNote(c, kTexts[v]);
}

void ContestTeamDelete(ClientContext& c, PayloadReader& r) {
    // Same scheme as the team sign-up, with valid results 1 to 4. A new text needs the upper limit
    // raised too.
    static const char* const kTexts[] = {nullptr, "非报名时间", "删除成功", "找不到", "人数不对"};
    const uint8_t v = r.Byte();
    if (v >= 1 && v <= 4) ContestNote(c, kTexts[v]);
}

void ContestStartTimeRefused(ClientContext& c, uint8_t sub, PayloadReader& r) {
    const double next = ReadContestDouble(r);
    // The time is formatted before anything is shown, so that a bad one shows nothing.
    const ByteString when = FormatStartTime(next);
    ContestNote(c, "启动与加入时间不对");
    // Sub-codes 39, 71 and 80 share this handler, and only 80 puts the extra words about the
    // resting horses before the time.
    const ByteString prefix = sub == 80 ? "马匹正在休息中.." : "";
    ContestNote(c, prefix + "下次开启时间为: " + when);
}

// The cases must cover the sub-codes that the range list gives to Own. One added there without a
// case here is ignored without any error.
void ContestOwn(ClientContext& c, uint8_t sub, PayloadReader& r) {
    switch (sub) {
        case 3: ContestSignUpResult(c, r); break;
        case 4: ContestCancelResult(c, r); break;
        case 5: ContestQueryResult(c, r); break;
        case 6: ContestHistory(c, r); break;
        case 7: ContestPrizeChoice(c, r); break;
        case 8: ContestSectQuery(c, r); break;
        case 9: ContestSectHistory(c, r); break;
        case 10: ContestRoleRestore(); break;
        case 12: ContestTeamSignUp(c, r); break;
        case 13: ContestTeamDelete(c, r); break;
        case 39:
        case 71:
        case 80: ContestStartTimeRefused(c, sub, r); break;
        default: break;
    }
}

// ---- the flag-set writers ---------------------------------------------------------------

int32_t ReadContestId(PayloadReader& r) {
    // The id is read as signed, so a set top bit shows up as a negative number.
    const int32_t v = r.Int32();
    if (v < 0) throw RangeError("an id with its top bit set");
    return v;
}

// The message is a plain run of ids up to its end, and an empty one adds nothing. Each id is
// stored as soon as it is read, so those before a bad id remain when ReadContestId throws.
void ContestHiddenTitles(ClientContext& c, PayloadReader& r) {
    while (!r.AtEnd()) c.StageFlags().AppendHiddenTitle(ReadContestId(r));
}

}  // namespace

// A prize that arrives while the slot machine window doesn't exist is dropped; the Exists test
// keeps this message from opening one.
void SpinSlotMachine(uint16_t prize) {
    if (NpcWindows().Exists("TMav_Laba")) NpcWindows().Open("events", "TMav_Laba", {"SpinToPrize", {prize}, {}, {}});
}

// Tells which sub-codes the battle must register for itself: 27 and 70 give true, 3 gives false.
// HandleContestMessage returns without action for the same two groups, so the two places must
// agree.
bool IsContestSubCodeOfBattle(uint8_t subCode) {
    const ContestMember m = ContestTable()[subCode];
    return m == ContestMember::FighterUpdate || m == ContestMember::BattleGrid;
}

// Null for a sub-code in no range, such as 11, so callers must be ready for it. The name is that
// of the group: 184 gets the race and mini-game name although HandleContestMessage deals with it
// directly.
const char* ContestMemberName(uint8_t subCode) {
    return kContestMemberNames[static_cast<int>(ContestTable()[subCode])];
}

// The whole part of the moment is a day number and the fraction is the time of day, so a moment
// ending in .75 gives 64800000 ms, or 18:00:00. The finite test is needed because NaN fails both
// range comparisons and would slip past them. The upper bound is excluded, being the first day
// after the year 9999.
ByteString FormatStartTime(double moment) {
    if (!std::isfinite(moment) || moment < -693593.0 || moment >= 2958466.0)
        throw RangeError("date-time outside the years 1 to 9999");
    const double whole = std::trunc(moment);
    // The distance from the whole day is taken without its sign, so for negative moments the time
    // still counts forward: -1.25 means day -1 at 06:00:00.
    int64_t ms = std::llround(std::fabs(moment - whole) * 86400000.0);
    // A fraction just below 1 can round up to a full day and would print as 24:00:00. The cap
    // makes it 23:59:59 and leaves the date alone.
    if (ms >= 86400000) ms = 86399999;
    int64_t y = 0;
    unsigned mo = 0, d = 0;
    CivilDateOfDayNumber(static_cast<int64_t>(whole), y, mo, d);
    char buf[64];
    // Month and day are printed without padding, the time with two digits each. For 32820000 ms
    // the hours are 9, the minutes 547 % 60 = 7 and the seconds 0, giving 09:07:00.
    std::snprintf(buf, sizeof buf, "%lld/%u/%u , %02lld:%02lld:%02lld", static_cast<long long>(y), mo, d,
                  static_cast<long long>(ms / 3600000), static_cast<long long>(ms / 60000 % 60),
                  static_cast<long long>(ms / 1000 % 60));
    return buf;
}

// Reads the sub-code itself and leaves the reader just after it, which is where the group handlers
// start.
void HandleContestMessage(ClientContext& context, PayloadReader& payload) {
    const uint8_t sub = payload.Byte();
    const ContestMember member = ContestTable()[sub];
    // Taken before the switch because the table files 184 under RaceStart; without this line it
    // would go to the race handler instead.
    if (sub == 184) return SpinSlotMachine(payload.UInt16());
    switch (member) {
        case ContestMember::Ignored: return;
        case ContestMember::Own: return ContestOwn(context, sub, payload);
        // The battle registers its own sub-codes; they never reach this handler.
        case ContestMember::FighterUpdate:
        case ContestMember::BattleGrid: return;
        case ContestMember::ListPopup: return HandleListPopupMessage(context, sub, payload);
        case ContestMember::EventBar: return HandleEventBarMessage(context, sub, payload);
        case ContestMember::RaceStart: return HandleRaceAndMiniGameStart(context, sub, payload);
        case ContestMember::MapEvent: return HandleTimedMapEvent(context, sub, payload);
        case ContestMember::TeamTournament: return HandleTournamentMessage(context, sub, payload);
        case ContestMember::Sparring: return HandleSparringMessage(context, sub, payload);
        case ContestMember::RewardService:
            // 208 belongs to the reward group in the table but only fills the stage flags, so it
            // is taken out before the reward handler is asked. That handler returns false for a
            // sub-code it doesn't handle, which leads to the throw at the end.
            if (sub == 208) return ContestHiddenTitles(context, payload);
            if (HandleRewardServiceMessage(context, sub, payload)) return;
            break;
        case ContestMember::StorageBox:
            if (sub == 177) return ShowStorageBoxContents(payload.Rest());
            if (sub == 178) return StorageBoxWithdrawn(payload.Rest());
            // The range list gives this group 177 to 179, so what is left here is 179. A sub-code
            // added to the group would also land here unless it gets its own test.
            return StorageBoxStored(payload.Rest());
        default: break;
    }
    // The holy-beast sub-codes are registered by the life skills and never come here; each
    // reward sub-code has its case.
    throw RangeError("contest sub-code " + std::to_string(sub));
}

}  // namespace qc
