// The grid's reports of code 169: grid marks and slots, traps, the stance, siege
// buildings, points and map marks, the events of a fight of kind 28, and the battle
// controller's single values; and the registration of the battle's part of code 169.
#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "battle/jq_main.h"
#include "battle/link/contest_battle_messages.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/war_structures.h"
#include "base/gbk_cut.h"
#include "core/client_context.h"
#include "engine/tables/npc_table.h"
#include "engine/texts/game_texts.h"
#include "engine/util/keys.h"
#include "net/msg_registry.h"
#include "windows/qo_commandform.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr uint16_t kGridMarker = 40941;
constexpr int32_t kMarkList = 2;

// A known player is one the player list holds, whether or not its character is in view.
const Tqo_Player* ListedPlayer(int32_t id) { return PlayerManager() ? PlayerManager()->Find(id) : nullptr; }
bool KnownPlayer(int32_t id) { return ListedPlayer(id) != nullptr; }

int32_t GridFirstPresentSide1(TJq_Fight& f, int32_t id) {
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i)
        if (f.S1(i).Present && f.S1(i).CharId == id) return i;
    return -1;
}

// A player, building or stone id: one with the top bit set ends the message.
int32_t ReadId(PayloadReader& r) {
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("a negative id");
    return id;
}

uint8_t ReadTrapCoordinate(PayloadReader& r) {
    const uint8_t v = r.Byte();
    if (v >= OwnTraps::kSize) throw RangeError("trap grid coordinate " + std::to_string(v));
    return v;
}

void FightGridMarks(TJq_Fight* f, PayloadReader& r) {
    auto& table = StageGridMarks();
    table.fill({});
    size_t n = 0;
    while (!r.AtEnd()) {
        const uint16_t column = r.UInt16();
        const uint16_t row = r.UInt16();
        if (n == table.size()) throw RangeError("a thirteenth grid mark");
        table[n++] = {kGridMarker, column, row};
    }
    if (!f) return;
    // A mark is the token object lying on its battle cell: its object word, second word and
    // tag byte, which a war token's pick-up sends, carry the mark; the tag is the mark's row
    // (the column goes into the cell's server byte beside it, which nothing reads).
    for (int32_t row = 0; row <= 150; ++row)
        for (int32_t column = 0; column <= 150; ++column) {
            GridCell& object = f->Cell(column, row);
            if (object.ObjectId != kGridMarker) continue;
            object.ObjectId = object.ObjectExtra = 0;
            object.ObjectTag = 0;
            FightServer(*f).Cell(column, row).B5 = 0;
        }
    for (size_t e = 0; e < table.size(); ++e) {
        if (table[e].Marker == 0) continue;
        ServerCell& c = FightServer(*f).Cell(table[e].Column, table[e].Row);
        GridCell& object = f->Cell(table[e].Column, table[e].Row);
        object.ObjectTag = static_cast<uint8_t>(table[e].Row);
        c.B5 = static_cast<uint8_t>(table[e].Column);
        object.ObjectId = kGridMarker;
        if (e > 0) FightServer(*f).GridChanged = 1;
    }
}

void FightGridMarkSet(TJq_Fight& f, PayloadReader& r) {
    const uint8_t op = r.Byte();
    const uint16_t column = r.UInt16();
    const uint16_t row = r.UInt16();
    if (op > 1) return;
    FightServer(f).Cell(column, row);  // the range check of the server's grid
    GridCell& object = f.Cell(column, row);
    if (op == 0) {
        object.ObjectId = object.ObjectExtra = 0;
    } else {
        object.ObjectId = kGridMarker;
        FightServer(f).GridChanged = 1;
    }
}

void FightSlotAdd(TJq_Fight& f, PayloadReader& r) {
    const uint8_t a = r.Byte(), b = r.Byte();
    const int16_t c = r.Int16();
    for (FightSlot& s : FightServer(f).Slots)
        if (s.C == 0) {
            s = {a, b, c};
            return;
        }
}

void FightSlotRemove(TJq_Fight& f, PayloadReader& r) {
    const uint8_t a = r.Byte(), b = r.Byte();
    for (FightSlot& s : FightServer(f).Slots)
        if (s.A == a && s.B == b) {
            s = {};
            return;
        }
}

void FightTrapPlaced(TJq_Fight* f, PayloadReader& r) {
    const int32_t id = ReadId(r);
    const uint8_t x = ReadTrapCoordinate(r), y = ReadTrapCoordinate(r);
    const uint8_t kind = r.Byte();
    OwnTrapGrid().At(x, y)[0] = kind;
    if (!f || !KnownPlayer(id)) return;
    const int32_t i = GridFirstPresentSide1(*f, id);
    if (i < 0) return;
    Human& h = f->S1(i);
    FighterServerMarks& m = FightServer(*f).S1(i);
    h.ActionState = 3;
    h.ActionStep = 0;
    h.ActionPending = 1;
    h.ArtId = 112901;
    m.ActionLength = 10;
    m.StartCellX = h.CellX;
    m.StartCellY = h.CellY;
    h.TargetX = x;
    h.TargetY = y;
}

void FightTrapSprung(TJq_Fight* f, PayloadReader& r) {
    const uint8_t x = ReadTrapCoordinate(r), y = ReadTrapCoordinate(r);
    auto& cell = OwnTrapGrid().At(x, y);
    if (f) FightServer(*f).Trap(x, y) = {cell[0], 1, 0};
    cell = {0, 0};
}

void FightTrapList(PayloadReader& r) {
    OwnTraps& traps = OwnTrapGrid();
    for (auto& column : traps.Cells) column.fill({0, 0});
    traps.ClearStance();
    while (!r.AtEnd()) {
        const uint8_t x = ReadTrapCoordinate(r), y = ReadTrapCoordinate(r);
        traps.At(x, y)[1] = r.Byte();
    }
}

void FightTrapRemoved(PayloadReader& r) {
    const uint8_t x = ReadTrapCoordinate(r), y = ReadTrapCoordinate(r);
    OwnTrapGrid().At(x, y) = {0, 0};
}

void FightOwnStance(TJq_Fight* f, PayloadReader& r) {
    const uint8_t k = r.Byte();
    OwnTraps& traps = OwnTrapGrid();
    traps.ClearStance();
    if (k >= 1 && k <= 12) {
        traps.Stance = k;
        traps.StanceTime = TickNow();
    }
    if (!f) return;
    if (k >= 10 && k <= 12) FightServer(*f).Stance = {static_cast<uint8_t>(k - 9), 1, 0};
    f->S1(0).MoveRange = k == 8 ? 7 : 4;
}

bool IsHeadquartersMap(int32_t map) {
    return (map >= 9601 && map <= 9613) || (map >= 9701 && map <= 9705) || (map >= 9711 && map <= 9713);
}

bool IsGuardKind(int32_t kind) { return kind >= 44003 && kind <= 44999 && kind != 44008; }

void SiegeBuildingList(TJq_Fight& f, PayloadReader& r) {
    const uint8_t side = r.Byte();
    // The record count is the whole payload's length (sub-code and side byte included) div
    // 8: a short last record ends the message before the redraw flag.
    const size_t records = r.Size() / 8;
    HeadquartersLayoutLink& layout = HeadquartersLayout();
    if (IsHeadquartersMap(f.WarMapId)) {
        FightServer(f).BuildingSet = f.WarMapId % 100 * 2;
        layout.LoadBuildingSet(FightServer(f).BuildingSet);
    }
    // The buildings are the layout's list; a building of the guard kinds is played by a
    // side-2 fighter, which is tied to it under the number of the besieged building.
    const int32_t count = layout.BuildingCount();
    CheckRange(count, 0, 1500);
    f.StructureCount = count;
    for (int32_t n = 0; n < count; ++n) {
        const HeadquartersLayoutLink::Record b = layout.Building(n);
        WarStructure& s = f.Structure(n);
        s.Used = 1;
        s.NpcId = static_cast<uint16_t>(b[0] | b[1] << 8);
        s.Piece = static_cast<uint16_t>(b[2] | b[3] << 8);
        s.UniqueId = 200000000 + n * 100000 + s.Piece;
        const int32_t npcIndex = s.NpcId < NpcIdIndex().size() ? NpcIdIndex()[s.NpcId] : 0;
        CheckRange(npcIndex, 0, kMaxNpcs);
        s.NpcIndex = npcIndex;
        s.State = b[9];
        s.Hp = 35;
        s.Camp = side;
        const bool guard = IsGuardKind(s.NpcId), tower = s.NpcId >= 41391 && s.NpcId <= 41399;
        if (!guard && !tower) continue;
        for (int32_t k = 0; k < std::min<int32_t>(f.Side2Count, TJq_Fight::kSideSlots); ++k) {
            Human& h = f.S2(k);
            if (!tower && !IsGuardKind(h.CharId)) continue;
            f.SiegeBuildingNpcId = static_cast<uint16_t>(h.CharId);
            s.UniqueId = CheckedAdd(s.Piece + 200000000, CheckedMul(f.SiegeBuildingNo, 100000));
            h.OwnerId = s.UniqueId;
            h.LinkedIndex = f.SiegeBuildingNo;
            break;
        }
    }
    for (size_t n = 0; n < records; ++n) {
        const int32_t full = ReadId(r);
        const int32_t life = r.Int32();
        const int32_t index = full % 200000000 / 100000;
        if (index > 1500) throw RangeError("building index " + std::to_string(index));
        WarStructure& s = f.Structure(index);
        if (s.UniqueId != full) continue;
        s.Hp = life;
        if (life < 1) {
            s.State = 2;
            // The fallen building's footprint: step cost 1 (plain ground) on the battle grid.
            FreeStructureFootprint(f, index);
            HeadquartersLayout().SetBuildingState(index, 2);
        }
    }
    // The fallen buildings and the fighters they tie are looked at again on the next tick.
    f.FightersChanged = 1;
}

void SiegeBuildingLife(TJq_Fight& f, PayloadReader& r) {
    const size_t records = r.Size() / 8;  // the whole payload's length, sub-code included
    for (size_t n = 0; n < records; ++n) {
        const int32_t full = ReadId(r);
        const int32_t life = r.Int32();
        for (int32_t i = 0; i < std::min<int32_t>(f.StructureCount, 1500); ++i) {
            WarStructure& s = f.Structure(i);
            if (!s.Used || s.UniqueId != full) continue;
            s.Hp = life;
            const bool trap = s.NpcId >= 46001 && s.NpcId <= 46999;
            if (trap) {
                // A trap that is hit shows: its own shown byte and the layout painter's go
                // out, and its action byte becomes 2.
                s.TrapShown = 0;
                HeadquartersLayout().SetTrapShown(0);
                s.ActionState = 2;
            }
            if (life < 1 && !trap) {
                s.State = 2;
                // The towers of kinds 45006 and 45007 count down the battle's standing towers.
                if ((s.NpcId == 45006 || s.NpcId == 45007) && f.LiveTowerCount > 0) --f.LiveTowerCount;
                FreeStructureFootprint(f, i);
                HeadquartersLayout().SetBuildingState(i, 2);
                f.FightersChanged = 1;
            }
            break;
        }
    }
}

void SiegeGateAction(TJq_Fight& f, PayloadReader& r) {
    static const int32_t kEffects[] = {383701, 383601, 383501, 383801, 383401, 424801, 424901, 425001};
    const int32_t id = ReadId(r);
    const uint8_t action = r.Byte();
    if (action != 2 || !KnownPlayer(id)) return;
    Human& h = f.S2(0);
    h.ActionState = 3;
    h.ActionStep = 0;
    h.ActionPending = 1;
    if (f.WarMapId >= 1 && f.WarMapId <= 8) h.ArtId = kEffects[f.WarMapId - 1];
    FightServer(f).S2(0).ActionLength = 1;
    FightServer(f).S2(0).StartCellX = action;
    FightServer(f).S2(0).StartCellY = 0;
    h.TargetX = action;
    h.TargetY = 0;
}

// The mode byte goes to the command panel; with a battle, modes 0-2 pick one of the three
// 8-byte mode values of the settings file, another mode leaves the value.
void FightRefreshMode(TJq_Fight* f, PayloadReader& r) {
    const uint8_t mode = r.Byte();
    if (CommandForm()) CommandForm()->AttackMode = mode;
    // The contest handler's attack mode is what button 34 of a running battle names.
    if (f) SetModeButtonCaption(*f, mode);
    if (!f || mode > 2) return;
    const std::string modes = Keys().Bytes("fight_refresh_modes_hex");
    if (modes.size() != 24) throw PlainError("bad length of setting fight_refresh_modes_hex");
    FightServer(*f).RefreshMode = static_cast<uint64_t>(ByteReader(modes, ByteReader::Mode::Strict, size_t{mode} * 8).Int64());
}

void FightSidePairs(TJq_Fight& f, PayloadReader& r) {
    const uint8_t op = r.Byte();
    if (op > 1) return;
    auto& table = op == 0 ? FightServer(f).PairsA : FightServer(f).PairsB;
    table = {};
    for (auto& e : table) e = {r.Byte(), r.Byte()};
}

void FightPointList(TJq_Fight& f, PayloadReader& r) {
    while (!r.AtEnd()) {
        const uint8_t p = r.Byte(), q = r.Byte();
        if (FightServer(f).PointCount >= FightServerState::kPoints) throw RangeError("a 101st point");
        FightServer(f).Points[static_cast<size_t>(FightServer(f).PointCount++)] = {1, q, p};
    }
}

void FightMarkEdit(TJq_Fight& f, PayloadReader& r) {
    if (f.WarMapId != 1736603) return;
    const uint8_t op = r.Byte(), y = r.Byte(), x = r.Byte();
    // An add appends (the list's capacity is checked); a removal moves the last mark into
    // the freed place.
    if (op == 0 && f.MarkCount(kMarkList) >= TJq_Fight::kMarks) throw RangeError("a 101st map mark");
    UpdateFightMapMark(f, x, y, kMarkList, 37283, op);
    FightServer(f).GridChanged = 1;
}

const auto kEffectNames = TextPointers(TrapNames);

void FightKind28Event(ClientContext& c, TJq_Fight* f, PayloadReader& r) {
    const uint8_t op = r.Byte();
    if (op == 7) {
        MarkPlayer(ReadId(r));
        return;
    }
    if (op < 1 || op > 6 || !f || f->FightKind != 28) return;
    FightServerState& s = FightServer(*f);
    Kind28LeaderTable& table = StageKind28Leaders();
    switch (op) {
        case 1: {
            table.Leaders = {};
            int32_t j = 0;
            while (!r.AtEnd()) {
                const int32_t id = ReadId(r);
                const uint16_t value = r.UInt16();
                if (j == 4) throw RangeError("a fifth leader");
                if (const Tqo_Player* player = ListedPlayer(id)) {
                    LeaderEntry& e = j < 3 ? table.Leaders[static_cast<size_t>(j)] : table.Own;
                    e.PlayerId = id;
                    e.Name = CutGbk(player->GetName(), 16);
                    e.Value = value;
                }
                ++j;
                const int32_t i = GridFirstPresentSide1(*f, id);
                if (i >= 0) s.S1(i).LeaderMark = 1;
            }
            return;
        }
        case 2: {
            const uint16_t value = r.UInt16();
            Tqo_Man* avatar = ManManager() ? ManManager()->OwnAvatar() : nullptr;
            table.Own.PlayerId = OwnRole() ? OwnRole()->CharacterId : 0;
            table.Own.Name = avatar ? CutGbk(avatar->GetName(), 16) : ByteString();
            table.Own.Value = value;
            return;
        }
        case 3:
            while (!r.AtEnd()) {
                const uint8_t mop = r.Byte(), y = r.Byte(), x = r.Byte();
                if (mop == 0 && f->MarkCount(kMarkList) >= TJq_Fight::kMarks) throw RangeError("a 101st map mark");
                UpdateFightMapMark(*f, x, y, kMarkList, 58987, mop);
            }
            return;
        case 4: {
            const uint8_t e = r.Byte();
            if (e < 1 || e > 19) return;
            c.MessageLog().AddNote(ByteString("效果:") + kEffectNames[e - 1], 0);
            static const uint8_t kTimed[] = {5, 6, 7, 8, 11, 12};
            for (size_t t = 0; t < 6; ++t)
                if (kTimed[t] == e) BattleContestValues().EffectTimers[t] = TickNow();
            return;
        }
        case 5: {
            const uint8_t e = r.Byte();
            if (e >= 15 && e <= 19) c.MessageLog().AddNote(ByteString("大战神施展") + kEffectNames[e - 1], 0);
            return;
        }
        case 6:
            for (int32_t i = 0; i < TJq_Fight::kMarks; ++i) f->Mark(kMarkList, i) = {};
            f->MarkCount(kMarkList) = 0;
            return;
        default: return;
    }
}

int32_t ReadStone(PayloadReader& r) {
    const int32_t stone = ReadId(r);
    return stone >= 60720 && stone <= 60723 ? stone - 60720 : -1;
}

void FightStoneScore(TJq_Fight& f, PayloadReader& r) {
    const int32_t player = ReadId(r);
    const int32_t stone = ReadStone(r);
    const int32_t amount = r.Int32();
    if (stone < 0) return;
    auto& table = FightServer(f).StoneScores[static_cast<size_t>(stone)];
    auto it = std::find_if(table.begin(), table.end(), [&](const StoneEntry& e) { return e.PlayerId == player; });
    if (it == table.end()) it = std::find_if(table.begin(), table.end(), [](const StoneEntry& e) { return e.PlayerId == 0; });
    if (it == table.end()) return;
    if (it->PlayerId == 0) it->PlayerId = player, it->Sum = 0;
    it->Sum += amount;
    // The leader is the entry with the greatest sum (the first of equal ones); nobody leads
    // before someone has scored. The entries stand in the order of first reports, so a
    // walk that only compares neighbours would crown a later rise over a greater sum.
    const StoneEntry* best = nullptr;
    for (const StoneEntry& e : table)
        if (e.PlayerId != 0 && e.Sum > 0 && (!best || e.Sum > best->Sum)) best = &e;
    if (best) table[0].Spare = best->PlayerId;
}

void BattleValue(TJq& jq, TJq_Fight* f, uint8_t sub, PayloadReader& r) {
    switch (sub) {
        case 32: {
            const int32_t a = r.Int32(), b = r.Int32();
            if (a < 0 || b < 0) throw RangeError("a negative camp value");
            jq.Camp1Score = a;
            jq.Camp2Score = b;
            return;
        }
        case 130:
            jq.BarBytes[0] = r.Byte();
            jq.BarBytes[1] = r.Byte();
            return;
        case 131: {
            const int32_t stone = ReadStone(r);
            const uint8_t state = r.Byte();
            if (stone < 0) throw RangeError("an unknown stone");
            if (f) FightServer(*f).StoneStates[static_cast<size_t>(stone)] = state;
            return;
        }
        case 132:
            if (f) FightStoneScore(*f, r);
            return;
        case 152: BattleContestValues().KillCount = r.UInt16(); return;
        case 200: jq.BarWord = r.UInt16(); return;
        default: return;
    }
}

}  // namespace

bool IsBattleGridSubCode(uint8_t sub) {
    switch (sub) {
        case 25: case 26: case 32: case 48: case 49: case 55: case 57: case 58: case 60: case 70:
        case 72: case 73: case 75: case 130: case 131: case 132: case 152: case 189: case 190:
        case 200: case 201: case 202: case 207: return true;
        default: return false;
    }
}

void HandleBattleGridMessage(ClientContext& context, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    TJq_Fight* f = Jq() ? Jq()->Fight() : nullptr;
    // Messages that keep the own character's or the stage's state act without a battle.
    switch (sub) {
        case 25: return FightGridMarks(f, r);
        case 55: return FightTrapPlaced(f, r);
        case 57: return FightTrapSprung(f, r);
        case 58: return FightTrapList(r);
        case 60: return FightTrapRemoved(r);
        case 70: return FightOwnStance(f, r);
        case 189: return FightRefreshMode(f, r);
        case 207: return FightKind28Event(context, f, r);
        case 32:
        case 130:
        case 152:
        case 200:
            if (Jq()) BattleValue(*Jq(), f, sub, r);
            return;
        default: break;
    }
    if (!f) return;
    switch (sub) {
        case 26: return FightGridMarkSet(*f, r);
        case 48: return FightSlotAdd(*f, r);
        case 49: return FightSlotRemove(*f, r);
        case 72: return SiegeBuildingList(*f, r);
        case 73: return SiegeBuildingLife(*f, r);
        case 75: return SiegeGateAction(*f, r);
        case 190: return FightSidePairs(*f, r);
        case 201: return FightPointList(*f, r);
        case 202: return FightMarkEdit(*f, r);
        default: return BattleValue(*Jq(), f, sub, r);
    }
}

void RegisterContestBattleHandlers(MessageRegistry& m) {
    for (int s = 0; s < 256; ++s) {
        const auto sub = static_cast<uint8_t>(s);
        if (IsFighterUpdateSubCode(sub)) m.Register(169, sub, sub, "HandleFighterUpdate", HandleFighterUpdate);
        if (IsBattleGridSubCode(sub)) m.Register(169, sub, sub, "HandleBattleGridMessage", HandleBattleGridMessage);
    }
}

}  // namespace qc
