/*
 * Turns the values of a battle start into the battle's set-up: map, kind, sides, opponents and the
 * result events the map waits for. FightStartValuesOf first brings the two argument orders to one
 * form. Then either SetUpFightFromStart makes at most one opponent from the start values, or
 * SetUpFightFromWarEffect builds sides and enemy groups from a war record. Both begin by resetting
 * the shared FightSetUp, so nothing of the battle before carries over in it. What they need to
 * know of the world comes in as FightSetUpFacts, which LiveFightSetUpFacts fills from the running
 * client.
 */
#include "battle/fight_setup.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/diag.h"
#include "base/single_state.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "engine/tables/npc_table.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "scene/scene_housing_link.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

struct BattleFightSetUpInstances {
    FightSetUp SetUp;
};

FightSetUp& BattleSetUp() { return Instance<BattleFightSetUpInstances>().SetUp; }

namespace {

// Added to the opponent id in the entry of an ordinary start: opponent 20345 is entered as
// 100020345.
constexpr int32_t kOpponentIdBase = 100000000;
// The group count is stored in one byte, where 256 groups would read as 0.
constexpr int32_t kMaxOpponents = 255;

// Low byte first and signed: FF FF gives -1, which a caller's cast to uint16_t turns back into
// 65535. Neither reader checks the length, so the caller must do that first.
int32_t FsLe16(const ByteString& b, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
int32_t FsLe32(const ByteString& b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= uint32_t{static_cast<uint8_t>(b[at + i])} << (8 * i);
    return static_cast<int32_t>(v);
}

// One 15-byte entry of a war record's lists: tag, a 16-bit value and three 32-bit values.
struct FsWarListEntry {
    uint8_t Tag = 0;
    int32_t Word = 0;
    std::array<int32_t, 3> Values{};
};
// The tag is byte 0, the word bytes 1 and 2, and the three values start at 3, 7 and 11. A shorter
// entry answers false and leaves `e` untouched; bytes past the fifteenth are ignored.
bool FsReadWarListEntry(const ByteString& raw, FsWarListEntry& e) {
    if (raw.size() < 15) return false;
    e.Tag = static_cast<uint8_t>(raw[0]);
    e.Word = FsLe16(raw, 1);
    for (size_t i = 0; i < 3; ++i) e.Values[i] = FsLe32(raw, 3 + 4 * i);
    return true;
}

// A list value goes into a byte or a 16-bit field only when it fits: a war record that
// asks for more is faulty, and a cut value would start the battle with a wrong side.
bool FsFitsField(int32_t value, int32_t limit, const char* what) {
    // The limit itself is outside the range: with 256, the value 255 fits a byte and 256 is
    // refused. Negative values are refused too.
    if (value >= 0 && value < limit) return true;
    LogWarning(std::string("war record entry value ") + std::to_string(value) + " does not fit the side's " + what,
               "fight-setup");
    return false;
}

void FsClearSides(FightSetUp& s) {
    s.Sides = {};
}

// The stage's twelve preset units are its grid-mark table, which the server's grid marks
// (169/25) fill and keep between battles: each unit with a value puts it on its cell of
// the new battle's grid, and a unit after the first marks the grid as changed. A unit
// whose cell lies outside the grid is left out (the battle still starts).
void FsPlacePresetUnits(TJq_Fight& f) {
    const auto& units = StageGridMarks();
    FightServerState& grid = FightServer(f);
    for (size_t e = 0; e < units.size(); ++e) {
        const GridMarkEntry& u = units[e];
        // A marker of 0 is an empty table entry and is skipped without a warning.
        if (u.Marker == 0) continue;
        if (u.Column >= FightServerState::kGrid || u.Row >= FightServerState::kGrid || u.Marker < 0 || u.Marker > 0xFFFF) {
            LogWarning("preset unit " + std::to_string(e + 1) + " lies outside the battle grid: not placed", "fight-setup");
            continue;
        }
        grid.Cell(u.Column, u.Row);  // the range check of the server's grid
        f.Cell(u.Column, u.Row).ObjectId = static_cast<uint16_t>(u.Marker);
        if (e > 0) grid.GridChanged = 1;
    }
}

}  // namespace

FightStartValues FightStartValuesOf(bool warEffect, const int64_t (&v)[11]) {
    // Where each value stands: A, F, B7, B8, T, B10, B11, Q, R and X (first way) or W.
    static constexpr std::array<int, 10> kFirstWay{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The battle start packs its second way in another order, and these places undo it: T stands
    // at 7 and Q at 6, so BattleKind and MapValue get the same message values either way. Only the
    // last place differs in meaning, W instead of X. A change to the caller's order must be made
    // here too.
    static constexpr std::array<int, 10> kSecondWay{0, 5, 4, 10, 7, 8, 9, 6, 3, 2};
    const std::array<int, 10>& at = warEffect ? kSecondWay : kFirstWay;
    auto b = [&](int i) { return static_cast<uint8_t>(v[at[static_cast<size_t>(i)]]); };
    auto i32 = [&](int i) { return static_cast<int32_t>(v[at[static_cast<size_t>(i)]]); };
    FightStartValues r;
    r.OpponentId = i32(0);
    r.FirstParam = b(1);
    r.TimeLimit = b(2);
    r.SideMode = b(3);
    r.BattleKind = b(4);
    r.SideKind = b(5);
    r.Formation = b(6);
    r.MapValue = i32(7);
    r.EndValue = i32(8);
    r.WarRecord = static_cast<uint16_t>(v[at[9]]);
    return r;
}

// Layout of the 31 bytes: kind at 0, object number at 2, name length at 4, name at 5 to 24, the
// two extra bytes at 25 and 26, id at 27 to 30, numbers low byte first. A name over 20 bytes is
// cut, and the length byte holds the cut length; a shorter one is followed by zeros.
std::array<uint8_t, 31> OpponentEntry(int32_t id, uint16_t npcKind, uint16_t objectNumber, const ByteString& name,
                                      uint8_t byte1, uint8_t byte2) {
    std::array<uint8_t, 31> e{};
    e[0] = static_cast<uint8_t>(npcKind & 0xFF);
    e[1] = static_cast<uint8_t>(npcKind >> 8);
    e[2] = static_cast<uint8_t>(objectNumber & 0xFF);
    e[3] = static_cast<uint8_t>(objectNumber >> 8);
    const size_t n = std::min<size_t>(name.size(), 20);
    e[4] = static_cast<uint8_t>(n);
    std::memcpy(e.data() + 5, name.data(), n);
    e[25] = byte1;
    e[26] = byte2;
    for (size_t i = 0; i < 4; ++i) e[27 + i] = static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * i));
    return e;
}

// The avatar, group and experience values are a snapshot taken here and keep their defaults
// without an avatar or role. The name functions look into their tables only when called, and give
// an empty name for a number they cannot find.
FightSetUpFacts LiveFightSetUpFacts() {
    FightSetUpFacts facts;
    if (const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr) {
        facts.OwnAvatarId = own->Id;
        facts.InGroup = own->Group != nullptr;
        facts.GroupLeader = own->IsGroupLeader != 0;
        facts.GroupHasMembers = own->Group && !own->Group->MemberIds.empty();
    }
    if (OwnRole()) facts.OwnExperience = OwnRole()->Attr43;
    facts.ObjectName = [](int32_t number) -> ByteString {
        const TRud_objArray* objects = RudObjArray();
        if (!objects || number < 0 || number >= static_cast<int32_t>(objects->Items.size())) return {};
        return objects->Items[static_cast<size_t>(number)].Name;
    };
    facts.NpcName = [](int32_t kind) -> ByteString {
        if (kind <= 0 || kind > 0xFFFF) return {};
        // Index 0 is the answer for a kind without a record, so it must not be used as a row.
        const uint16_t at = FindNpcRecord(static_cast<uint16_t>(kind));
        return at == 0 ? ByteString() : NpcTable()[at].NpcName();
    };
    facts.LoadCells = &LoadFightCells;
    facts.SetUpHeadquarters = &SetUpHeadquartersForBattle;
    facts.PlaceFurniture = [](int32_t map, const std::vector<FightCellPiece>& pieces) {
        std::vector<std::array<uint8_t, 3>> stamped;
        stamped.reserve(pieces.size());
        for (const FightCellPiece& p : pieces) stamped.push_back({p.Kind, p.X, p.Y});
        SceneHousing().PlaceBattleFurniture(map, stamped);
    };
    return facts;
}

// Works on a copy of the start values, because headquarters and furnished battles replace the map
// and the opponent id before the values are stored.
void SetUpFightFromStart(TJq_Fight& f, FightSetUp& s, const FightStartValues& in, const FightSetUpFacts& facts) {
    s = FightSetUp{};
    FightStartValues v = in;
    s.FirstParamFlag = v.FirstParam != 0;

    // Headquarters battles are fought on the headquarters map their value stands for, with
    // the own avatar as the opponent id.
    const int32_t hq = HeadquartersFightMap(v.MapValue);
    // The headquarters map was looked up from the original value above, since MapValue is
    // overwritten here.
    if (v.BattleKind == 13 && v.MapValue >= 999901 && v.MapValue <= 999903) {
        v.MapValue = hq;
        v.OpponentId = facts.OwnAvatarId;
        s.HeadquartersMap = hq;
        if (facts.SetUpHeadquarters) facts.SetUpHeadquarters(hq);
    } else if (v.BattleKind == 13 && v.MapValue == 13600) {
        v.MapValue = 136;
    }
    const bool furnished = v.BattleKind == 11 || v.BattleKind == 15 ||
                           (v.BattleKind == 12 && v.MapValue >= 999901 && v.MapValue <= 999903);
    if (furnished) {
        // A value that stands for no headquarters map is kept as the map itself.
        if (hq != 0) v.MapValue = hq;
        v.OpponentId = facts.OwnAvatarId;
        s.HeadquartersMap = v.MapValue;
        // The loader gets the remainder, so a map value of 9603 asks for cells 3. Kind 15 is told
        // apart by the flag.
        if (facts.LoadCells) s.Pieces = facts.LoadCells(v.BattleKind == 15, v.MapValue % 9600);
        // A missing cell file leaves the layout as it is.
        if (!s.Pieces.empty() && facts.PlaceFurniture) facts.PlaceFurniture(v.MapValue, s.Pieces);
        FsPlacePresetUnits(f);
    }

    FsClearSides(s);
    s.StartFlag1 = s.StartFlag2 = 1;
    // Stored after the replacements: Start holds the map and opponent id actually used, not those
    // of the message.
    s.Start = v;

    const bool ordinaryKind = v.SideKind != 5 && v.SideKind != 6 && v.SideKind != 8;
    if (ordinaryKind && (v.SideMode == 0 || v.SideMode == 2)) {
        // The last five digits are the NPC kind: opponent 120345 has kind 20345, while its entry
        // keeps the full number as id 100120345.
        const int32_t kind = v.OpponentId % 100000;
        ByteString name;
        // A number other than 0 names the opponent after that map object; otherwise the name comes
        // from the NPC table.
        if (v.WarRecord != 0) name = facts.ObjectName ? facts.ObjectName(v.WarRecord) : ByteString();
        else name = facts.NpcName ? facts.NpcName(kind) : ByteString();
        s.Opponents.push_back(OpponentEntry(kOpponentIdBase + v.OpponentId, static_cast<uint16_t>(kind), v.WarRecord,
                                            name, 0, 1));
        s.OpponentCount = 1;
        s.OpponentTotal = 1;
    }
    f.WarMapId = v.MapValue;
    f.FightKind = v.BattleKind;
    f.BattleStartByte9 = v.SideMode;
}

// Returns the window notice that the caller sends to the server, 0 for none. Besides filling the
// battle, it sets in the event pack which events follow a win or a loss and whether the map waits
// for them.
int32_t SetUpFightFromWarEffect(TJq_Fight& f, FightSetUp& s, const FightStartValues& v, const TRud_War& w,
                                TRud_EventPack& pack, const FightSetUpFacts& facts) {
    s = FightSetUp{};
    s.Start = v;
    s.FirstParamFlag = v.FirstParam == 1;
    f.WarMapId = v.MapValue;
    f.FightKind = v.BattleKind;
    f.BattleStartByte9 = v.SideMode;

    // The player's side from the second list, the opponents' from the first.
    FightSideRecord& own = s.Sides[0];
    own.SideNumber = 0;
    own.OpponentFlag = 1;
    // In both lists an entry that is too short or has an unknown tag is skipped, and a repeated
    // tag overwrites the earlier value.
    for (const ByteString& raw : w.Entries2) {
        FsWarListEntry e;
        if (!FsReadWarListEntry(raw, e)) continue;
        if (e.Tag == 1) own.Values[0] = static_cast<uint16_t>(e.Word);
        else if (e.Tag == 2 && FsFitsField(e.Values[0], 65536, "second value")) own.Values[1] = static_cast<uint16_t>(e.Values[0]);
    }
    FightSideRecord& other = s.Sides[1];
    other.SideNumber = 1;
    other.OpponentFlag = 0;
    for (const ByteString& raw : w.Entries1) {
        FsWarListEntry e;
        if (!FsReadWarListEntry(raw, e)) continue;
        switch (e.Tag) {
            case 1: other.Values[0] = static_cast<uint16_t>(e.Word); break;
            case 2:
                if (FsFitsField(e.Values[0], 256, "first byte")) other.Bytes[0] = static_cast<uint8_t>(e.Values[0]);
                break;
            case 3:
                if (FsFitsField(e.Values[0], 65536, "second value")) other.Values[1] = static_cast<uint16_t>(e.Values[0]);
                break;
            case 4:
                // Both values must fit before either is written, so the side never gets half of
                // the pair.
                if (FsFitsField(e.Values[1], 256, "second byte") && FsFitsField(e.Values[2], 256, "third byte")) {
                    other.Bytes[1] = static_cast<uint8_t>(e.Values[1]);
                    other.Bytes[2] = static_cast<uint8_t>(e.Values[2]);
                }
                break;
            case 5:
                other.Values[2] = static_cast<uint16_t>(e.Word);
                other.Value = e.Values[0];
                break;
            default: break;
        }
    }

    f.EnemyGroups.clear();
    f.EnemyGroupCount = 0;
    f.EnemyCount = 0;
    const uint8_t k = v.BattleKind;
    // For other kinds the enemy list and both counts stay empty, as cleared just above.
    if (k == 1 || k == 4 || k == 8 || k == 12) {
        s.WarByte1 = w.Setting2;
        s.WarByte2 = w.Setting3 == 1 ? w.Setting4 : 0;
        if (v.SideMode == 0 || v.SideMode == 2) {
            int32_t total = 0;
            for (const ByteString& m : w.Members) {
                if (static_cast<int32_t>(f.EnemyGroups.size()) >= kMaxOpponents) break;
                // A member needs 26 bytes: kind at 0, name length at 2, name from 3, and the two
                // extra bytes at 24 and 25. The length is capped at 20 so that the name stops
                // short of those two.
                if (m.size() < 26) continue;
                const size_t nameLength = std::min<size_t>(static_cast<uint8_t>(m[2]), 20);
                const ByteString name = m.substr(3, nameLength);
                const auto b1 = static_cast<uint8_t>(m[24]);
                const auto b2 = static_cast<uint8_t>(m[25]);
                auto entry = OpponentEntry(0, static_cast<uint16_t>(FsLe16(m, 0)), 0, name, b1, b2);
                // The id is not part of a member: the entry keeps none.
                std::fill(entry.begin() + 27, entry.end(), uint8_t{0});
                f.EnemyGroups.push_back(entry);
                // The last byte counts the fighters of a group: members with 2, 3 and 1 make three
                // groups and an EnemyCount of 6. A sum of 300 is stored as 255.
                total += b2;
            }
            f.EnemyGroupCount = static_cast<uint8_t>(f.EnemyGroups.size());
            f.EnemyCount = static_cast<uint8_t>(std::min(total, 255));
            // A beginner alone meets one opponent.
            if (facts.OwnExperience <= 500 && !(facts.InGroup && facts.GroupHasMembers) && !f.EnemyGroups.empty()) {
                // Only the counts drop to one; the group list keeps its entries.
                f.EnemyGroupCount = 1;
                f.EnemyCount = 1;
            }
        }
    }

    // Whether the map waits for the battle's result to run its success or failure event.
    const int32_t sk = v.SideKind;
    if (sk == 5 || sk == 6 || sk == 8) {
        // Outside maps 5601 to 5708 both events are cleared, and the checks at the end then give 0
        // to a group follower and 1 to anyone else.
        if (v.MapValue < 5601 || v.MapValue > 5708) {
            pack.BattleWinEvent = pack.BattleLoseEvent = -1;
            pack.FWaitResult = false;
        } else if ((pack.BattleWinEvent == -1 && pack.BattleLoseEvent == -1) || sk == 6) {
            pack.FWaitResult = false;
            return 1;
        } else {
            pack.BattleLoseEvent = w.FailureEvent;
            pack.BattleWinEvent = w.SuccessEvent;
            pack.FWaitResult = true;
            return 2;
        }
    } else {
        pack.BattleWinEvent = w.SuccessEvent;
        pack.BattleLoseEvent = w.FailureEvent;
    }
    // A follower keeps the events just stored but does not wait for the result, and no notice is
    // sent.
    if (facts.InGroup && !facts.GroupLeader) {
        pack.FWaitResult = false;
        return 0;
    }
    // An event of -1 means none. One real event, for a win or a loss, is enough to make the map
    // wait.
    if (pack.BattleWinEvent == -1 && pack.BattleLoseEvent == -1) {
        pack.FWaitResult = false;
        return 1;
    }
    pack.FWaitResult = true;
    return 2;
}

}  // namespace qc
