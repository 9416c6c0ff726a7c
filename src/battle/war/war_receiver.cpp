#include "battle/war/war_receiver.h"

#include <array>
#include <string>

#include "base/errors.h"
#include "battle/war/war_handlers.h"
#include "net/msg_registry.h"

namespace qc {
namespace {

// One row per sub-code 2..54 (0, 1 and the codes above 54 do nothing). Entry sizes count
// the id.
constexpr std::array<WarSubCode, 53> kWarSubCodes = {{
    {2, "WarHeroChosen", 6, false, WarHeroChosen},
    {3, "WarTeams", 0, false, WarTeams},
    {4, "WarStart", 0, false, WarStart},
    {5, "WarPlayerStats", 52, true, WarPlayerStats},
    {6, "WarPlayerEffects", 76, true, WarPlayerEffects},
    {7, "WarPlayerLife", 20, true, WarPlayerLife},
    {8, "WarLifeChange", 8, true, WarLifeChange},
    {9, "WarPlayerForce", 8, true, WarPlayerForce},
    {10, "WarPlayerGold", 8, true, WarPlayerGold},
    {11, "WarPlayerItems", 22, true, WarPlayerItems},
    {12, "WarDamageBonus", 8, true, WarDamageBonus},
    {13, "WarArmourBonus", 8, true, WarArmourBonus},
    {14, "WarStrengthBonus", 8, true, WarStrengthBonus},
    {15, "WarAgilityBonus", 8, true, WarAgilityBonus},
    {16, "WarWisdomBonus", 8, true, WarWisdomBonus},
    {17, "WarPlayerExp", 8, true, WarPlayerExp},
    {18, "WarPlayerExpNext", 8, true, WarPlayerExpNext},
    {19, "WarMoveRange", 5, true, WarMoveRange},
    {20, "WarSpeedSetting", 6, true, WarSpeedSetting},
    {21, "WarSkillLevel", 7, true, WarSkillLevel},
    {22, "WarFighterMoved", 12, true, WarFighterMoved},
    {23, "WarItemCheck", 7, false, WarItemCheck},
    {24, "WarFighterAttack", 14, false, WarFighterAttack},
    {25, "WarIgnoredValues", 10, false, WarIgnoredValues},
    {26, "WarItemSlot", 8, false, WarItemSlot},
    {27, "WarGroundItems", 7, true, WarGroundItems},
    {28, "WarItemPickedUp", 10, false, WarItemPickedUp},
    {29, "WarHostFlag", 1, false, WarHostFlag},
    {30, "WarFighterRemoved", 4, false, WarFighterRemoved},
    {31, "WarEffectPlaced", 7, false, WarEffectPlaced},
    {32, "WarEffectCleared", 6, false, WarEffectCleared},
    {33, "WarFighterCast", 9, false, WarFighterCast},
    {34, "WarFighterPlaced", 8, false, WarFighterPlaced},
    {35, "WarUnitSpawned", 34, false, WarUnitSpawned},
    {36, "WarPlayerJoined", 94, true, WarPlayerJoinedLoud},
    {37, "WarPlayerJoinedQuiet", 94, true, WarPlayerJoinedQuiet},
    {38, "WarUnitLives", 0, false, WarUnitLives},
    {39, "WarEffectList", 0, false, WarEffectList},
    {40, "WarSpeedReset", 0, false, WarSpeedReset},
    {41, "WarPlayerLevel", 6, true, WarPlayerLevel},
    {42, "WarReenter", 5, false, WarReenter},
    {43, "WarUnitStates", 0, false, WarUnitStates},
    {44, "WarTeammatePositions", 9, true, WarTeammatePositions},
    {45, "WarAttackMissed", 4, false, WarAttackMissed},
    {46, "WarTeamRecords", 0, false, WarTeamRecords},
    {47, "WarClearPlayers", 0, false, WarClearPlayersMessage},
    {48, "WarWatchMode", 0, false, WarWatchMode},
    {49, "WarSkillCooldown", 1, false, WarSkillCooldown},
    {50, "WarStrengthBonusShift", 8, true, WarBonusShift},
    {51, "WarAgilityBonusShift", 8, true, WarBonusShift},
    {52, "WarWisdomBonusShift", 8, true, WarBonusShift},
    {53, "WarDamageBonusShift", 8, true, WarBonusShift},
    {54, "WarArmourBonusShift", 8, true, WarBonusShift},
}};

// The sub-codes whose handlers read a war id before anything else (their entries hold
// one): an entry whose id is negative is refused before its handler runs, where the
// handler would raise at that first read.
constexpr uint8_t kEntriesStartingWithId[] = {2,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                              23, 24, 26, 28, 30, 33, 34, 35, 36, 37, 41, 44, 45, 50, 51, 52, 53, 54};

constexpr bool StartsWithWarId(uint8_t code) {
    for (const uint8_t c : kEntriesStartingWithId)
        if (c == code) return true;
    return false;
}

constexpr bool IdsFitTheirEntries() {
    for (const WarSubCode& row : kWarSubCodes)
        if (StartsWithWarId(row.code) && row.entrySize < 4) return false;
    return true;
}
static_assert(IdsFitTheirEntries());

constexpr const char* kNegativeWarId = "negative war id -#";  // ReadWarId's text

// One entry of a fixed size, read through a reader of its own so that a handler never
// reads into the next entry. False when the entry is refused on `record` (cut short, its
// id negative, or by its handler): the message ends there, as it did when they raised.
bool RunWarEntry(const WarSubCode& row, PayloadReader& r, PayloadReader& record) {
    if (r.Remaining() < row.entrySize) {
        record.Refuse(kPayloadTooShort);
        return false;
    }
    const ByteString entry = r.Bytes(row.entrySize);
    if (StartsWithWarId(row.code)) {
        const int32_t id = LoadLEInt32(entry.data());
        if (id < 0) {
            record.Refuse(kNegativeWarId, {static_cast<uint64_t>(-static_cast<int64_t>(id))});
            return false;
        }
    }
    PayloadReader e(entry);
    row.handler(e);
    if (!e.Refused()) return true;
    record.RefuseAs(e);
    return false;
}

}  // namespace

const WarSubCode* FindWarSubCode(uint8_t code) {
    if (code < 2 || code > 54) return nullptr;
    return &kWarSubCodes[static_cast<size_t>(code - 2)];
}

int32_t ReadWarId(PayloadReader& r) {
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("negative war id " + std::to_string(id));
    return id;
}

void RunWarModePacket(std::string_view payload, PayloadReader& record) {
    if (payload.empty()) throw RangeError("empty war-mode message");
    const WarSubCode* row = FindWarSubCode(static_cast<uint8_t>(payload[0]));
    if (!row) return;
    PayloadReader r(payload.substr(1));
    if (row->entrySize == 0) {
        row->handler(r);
        if (r.Refused()) record.RefuseAs(r);
    } else if (!row->repeated) {
        RunWarEntry(*row, r, record);
    } else {
        while (!r.AtEnd() && RunWarEntry(*row, r, record)) {
        }
    }
}

void HandleWarModePacket(std::string_view payload) {
    PayloadReader record(payload);
    RunWarModePacket(payload, record);
    if (record.Refused()) throw RangeError(record.Refusal().Text());
}

void RegisterWarModeHandlers(MessageRegistry& registry) {
    // The whole rest is the message; a refusal is the registry's reader's, read to its end
    // (as when the message raised).
    registry.Register(
        252, "HandleWarModePacket",
        [](ClientContext&, PayloadReader& r) {
            const ByteString payload = r.Rest();
            RunWarModePacket(payload, r);
        },
        RecordShape{1});
}

}  // namespace qc
