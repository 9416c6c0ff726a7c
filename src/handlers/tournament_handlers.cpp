#include "handlers/tournament_handlers.h"

#include "base/errors.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/king_contest.h"
#include "engine/tables/item_table.h"

namespace qc {
namespace {

struct HandlersTournamentInstances {
    TournamentState State;
};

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

void RoleTable(TournamentState& s, PayloadReader& r) {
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
    }
}

}  // namespace

TournamentState& Tournament() { return Instance<HandlersTournamentInstances>().State; }

void HandleTournamentMessage(ClientContext&, uint8_t sub, PayloadReader& r) {
    TournamentState& s = Tournament();
    switch (sub) {
        case 14: case 15: case 16: case 17: case 18: case 19: case 20:
            // The query window is opened by the player's query and fills these lines;
            // without it the answer is dropped.
            return LogNotBuilt("events", "Tuvo_NpcRaceForm (team tournament lines)");
        case 21: {
            const int32_t named = FillSlots(s, r);
            if (s.SelectionOpen) return;
            (void)named;
            return LogNotBuilt("events", "Tuvo_SelectNpcRole.ShowSelection");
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
            return;
        case 23: {
            const uint8_t hero = r.Byte();
            if (hero < 1 || hero > 36) throw RangeError("hero number outside 1-36");
            return LogNotBuilt("data tables", "hero table (hero role taken note)");
        }
        case 24:
            r.Byte();
            s.Slots = {};
            FillSlots(s, r);
            return;
        case 37: return RoleTable(s, r);
        case 38: return LogNotBuilt("own character", "role-figure word");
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
