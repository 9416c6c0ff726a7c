#include "handlers/tournament_handlers.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "core/hero_role_figure_link.h"
#include "core/king_contest.h"
#include "core/server_stored_values.h"
#include "engine/tables/item_table.h"
#include "engine/util/locale_flag.h"
#include "handlers/contest_handlers.h"
#include "scene/scene_npc_services.h"

namespace qc {
namespace {

constexpr std::size_t kTeamRecordBytes = 179;

// A short text field of `width` bytes (length byte and up to width - 1 bytes).
ByteString FieldText(const ByteString& record, std::size_t at, std::size_t width) {
    const auto n = static_cast<uint8_t>(record[at]);
    return record.substr(at + 1, std::min<std::size_t>(n, width - 1));
}

// One 179-byte team record; a record cut short is completed with zero bytes.
KingTeam ReadTeam(PayloadReader& r) {
    ByteString rec = r.Bytes(std::min(r.Remaining(), kTeamRecordBytes));
    rec.resize(kTeamRecordBytes, '\0');
    KingTeam t;
    t.TeamPassword = FieldText(rec, 0, 9);
    for (std::size_t i = 0; i < t.MemberNames.size(); ++i) t.MemberNames[i] = FieldText(rec, 9 + 17 * i, 17);
    return t;
}

std::size_t TeamIndex(uint8_t number) {
    if (number < 1 || number > KingContestTables::kTeams) throw RangeError("team number outside 1-20");
    return number - 1u;
}

// Records of (member id, hero) fill the slots from slot 1; the count of non-zero ids.
int32_t FillSlots(TournamentState& s, PayloadReader& r) {
    int32_t named = 0;
    for (std::size_t n = 0; !r.AtEnd(); ++n) {
        const int32_t id = r.Int32();
        const uint8_t hero = r.Byte();
        if (id < 0 || n >= s.Slots.size()) throw RangeError("hero-role slot record");
        s.Slots[n] = {id, hero};
        if (id != 0) ++named;
    }
    return named;
}

// Returns the ids of the records stored (a dropped record is not among them).
std::vector<int32_t> RoleTable(TournamentState& s, PayloadReader& r) {
    std::vector<int32_t> stored;
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        uint8_t kind = r.Byte();
        const uint8_t a = r.Byte(), b = r.Byte();
        if (kind == 41) kind = 22;
        if (kind == 42) kind = 23;
        HeroRoleEntry* entry = nullptr;
        for (HeroRoleEntry& e : s.Roles)
            if (id != 0 && e.PlayerId == id) entry = &e;
        if (entry == nullptr)
            for (HeroRoleEntry& e : s.Roles)
                if (e.PlayerId == 0) {
                    entry = &e;
                    break;
                }
        if (entry == nullptr) continue;  // the table is full: the record is dropped
        *entry = {id, kind, a, b};
        stored.push_back(id);
    }
    return stored;
}

// ---- the team tournament window's lines ---------------------------------------------------

constexpr const char* kNpcRaceWindow = "Tuvo_NpcRaceForm";
constexpr const char* kHeroRoleWindow = "Tuvo_SelectNpcRole";

void AddRaceMembers(std::vector<ByteString>& lines, PayloadReader& r, const char* prefix) {
    while (!r.AtEnd()) lines.push_back(prefix + r.ShortString());
}

// 14 and 15: a team, its match time and its members. The time is there when a whole
// double follows the team name; members follow it. The time reads as the query windows'
// times do, in the system's date and time format.
void RaceSchedule(std::vector<ByteString>& lines, PayloadReader& r, const char* title, bool other) {
    lines.push_back(title);
    lines.push_back("比赛队伍" + r.ShortString());
    if (r.AtEnd()) return;
    double time = 0;
    if (r.Remaining() >= 8) {
        const int64_t bits = r.Int64();
        std::memcpy(&time, &bits, sizeof time);
    }
    if (time != 0) {
        lines.push_back("预计比赛时间");
        lines.push_back("  " + DateTimeToDisplayText(time));
        if (other) lines.push_back(" ");
    } else {
        lines.push_back("已无赛程");
    }
    AddRaceMembers(lines, r, "队员: ");
}

// The slots as (member id, hero) pairs, as the role window takes them.
std::vector<int32_t> SlotValues(const TournamentState& s) {
    std::vector<int32_t> values;
    for (const HeroRoleSlot& slot : s.Slots) {
        values.push_back(slot.MemberId);
        values.push_back(slot.Hero);
    }
    return values;
}

// The open role window draws the members' heroes from the slots: it gets every change.
void ShowSlotsToRoleWindow(const TournamentState& s) {
    if (NpcWindows().Exists(kHeroRoleWindow)) NpcWindows().Open("events", kHeroRoleWindow, {"Slots", SlotValues(s), {}, {}});
}

ByteString RaceScore(uint8_t wins, uint8_t losses) {
    return "  " + std::to_string(wins) + " 胜 " + std::to_string(losses) + " 负";
}

}  // namespace

std::vector<ByteString> NpcRaceLines(uint8_t sub, PayloadReader& r) {
    std::vector<ByteString> lines;
    switch (sub) {
        case 14: RaceSchedule(lines, r, "个人预定赛程", false); break;
        case 15: RaceSchedule(lines, r, "其他玩家赛程", true); break;
        case 16:
            lines.push_back("前八强名单");
            AddRaceMembers(lines, r, "  ");
            break;
        case 17: {
            const ByteString team = r.ShortString();
            const bool withFinal = r.Remaining() == 4;
            const uint8_t wins = r.Byte(), losses = r.Byte();
            lines = {"比赛成绩", "队伍名称" + team, "初赛", RaceScore(wins, losses)};
            if (withFinal) {
                const uint8_t finalWins = r.Byte(), finalLosses = r.Byte();
                lines.push_back("决赛");
                lines.push_back(RaceScore(finalWins, finalLosses));
            }
            break;
        }
        case 18:
            lines.push_back("团队的成员");
            AddRaceMembers(lines, r, "队员: ");
            break;
        case 19:
            lines.push_back("队伍名称");
            AddRaceMembers(lines, r, "队员: ");
            break;
        case 20: {
            const uint16_t held = r.UInt16();
            const uint16_t second = r.UInt16();
            lines.push_back("已经办 " + std::to_string(held) + "几届");
            // "第" in GBK, as in the lottery's "第N期" lines; its Big5 spelling (B2 C4) read
            // as GBK would show as "材".
            lines.push_back("  第" + std::to_string(second) + "几届");
            if (r.AtEnd()) break;
            lines.push_back("前八强名单");
            AddRaceMembers(lines, r, "队员: ");
            break;
        }
        default: break;
    }
    return lines;
}

void HandleTournamentMessage(ClientContext& c, uint8_t sub, PayloadReader& r) {
    TournamentState& s = Tournament();
    switch (sub) {
        case 14: case 15: case 16: case 17: case 18: case 19: case 20: {
            // The player's query opens the window before the server answers; an answer
            // without it is dropped.
            if (!NpcWindows().Exists(kNpcRaceWindow)) return;
            NpcWindowCall call{"ShowLines", {sub}, {}, NpcRaceLines(sub, r)};
            return NpcWindows().Open("events", kNpcRaceWindow, call);
        }
        case 21: {
            const int32_t named = FillSlots(s, r);
            if (NpcWindows().Exists(kHeroRoleWindow)) return ShowSlotsToRoleWindow(s);
            std::vector<int32_t> values{named == 1 ? 1 : 0};
            const std::vector<int32_t> slots = SlotValues(s);
            values.insert(values.end(), slots.begin(), slots.end());
            return NpcWindows().Open("events", kHeroRoleWindow, {"ShowSelection", values, {}, {}});
        }
        case 22:
            while (!r.AtEnd()) {
                const int32_t id = r.Int32();
                const uint8_t hero = r.Byte();
                for (HeroRoleSlot& slot : s.Slots)
                    if (slot.MemberId >= 0 && slot.MemberId == id) {
                        slot.Hero = hero;
                        break;
                    }
            }
            return ShowSlotsToRoleWindow(s);
        case 23: {
            const uint8_t hero = r.Byte();
            if (hero < 1 || hero > 36) throw RangeError("hero number outside 1-36");
            // The role window's owner holds the heroes' names and notes the refusal.
            return NpcWindows().Open("events", kHeroRoleWindow, {"RoleTaken", {hero}, {}, {}});
        }
        case 24:
            r.Byte();
            s.Slots = {};
            FillSlots(s, r);
            return ShowSlotsToRoleWindow(s);
        case 37: {
            const std::vector<int32_t> stored = RoleTable(s, r);
            // In a hero-role battle the players' display entries take the own role figure.
            if (c.Battle().RunningFightKind() != 13) return;
            for (const int32_t id : stored)
                HeroRoleFigureLinks().Get().SetDisplayFigures(id, StoredValues().RoleFigureWord);
            return;
        }
        case 38: {
            const uint16_t figure = r.UInt16();
            const int32_t own = c.OwnCharacter().OwnId();
            for (const HeroRoleEntry& e : s.Roles)
                if (e.PlayerId != 0 && e.PlayerId == own) {
                    StoredValues().RoleFigureWord = figure;
                    return;
                }
            return;
        }
        case 170: {
            KingContestTables& k = KingContest();
            for (KingTeam& t : k.Teams) t = KingTeam{};
            for (std::size_t n = 0; n < k.Teams.size(); ++n) {
                if (r.AtEnd()) throw RangeError("team list shorter than 20 teams");
                k.Teams[n] = ReadTeam(r);
            }
            return KingContestLinks().Get().ShowTeams();
        }
        case 171: {
            const std::size_t i = TeamIndex(r.Byte());
            KingContest().Teams[i] = ReadTeam(r);
            return KingContestLinks().Get().TeamsChanged();
        }
        case 172:
            KingContest().Teams[TeamIndex(r.Byte())] = KingTeam{};
            return KingContestLinks().Get().TeamsChanged();
        case 175: {
            KingContestTables& k = KingContest();
            k.Prizes.clear();
            int32_t records = 0;
            while (!r.AtEnd()) {
                KingPrize p;
                p.ItemId = r.UInt16();
                p.ItemCount = r.UInt16();
                ++records;
                if (k.Prizes.size() >= KingContestTables::kPrizesMax) continue;
                if (ItemIndexOfId(p.ItemId) != 0) p.ItemName = ByteString(ItemRecordOfId(p.ItemId).Name.Str()).substr(0, 20);
                k.Prizes.push_back(std::move(p));
            }
            if (records == 0) return;
            k.PrizeRecords = records;
            return KingContestLinks().Get().ShowPrizes(records);
        }
        case 176: return KingContestLinks().Get().ClosePrizeBox();
        default: return;
    }
}

}  // namespace qc
