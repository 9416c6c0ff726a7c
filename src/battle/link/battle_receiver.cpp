#include "battle/link/battle_receiver.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/client_context.h"
#include "core/hero_roles.h"
#include "base/diag.h"
#include "base/errors.h"
#include "battle/ai/fight_ai.h"
#include "battle/jq_main.h"
#include "battle/formation/formations.h"
#include "battle/link/battle_packers.h"
#include "battle/link/siege_messages.h"
#include "battle/link/cell_object_messages.h"
#include "battle/link/join_messages.h"
#include "battle/link/value_messages.h"
#include "battle/move/move_messages.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/fight_result.h"
#include "battle/rules/fighters_tick.h"
#include "engine/tables/npc_table.h"
#include "net/msg_registry.h"
#include "net/qo_comm.h"
#include "scene/rud_objects.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

// ---- payload -----------------------------------------------------------------------------

uint8_t FightPayload::Byte(int64_t pos) const {
    if (pos < 1 || pos > Length()) throw RangeError("battle message byte " + std::to_string(pos) + " of " + std::to_string(Length()));
    return static_cast<uint8_t>(p_[static_cast<size_t>(pos - 1)]);
}

int32_t FightPayload::Int32(int64_t pos) const {
    if (pos < 1 || pos > Length()) return 0;
    return fightlink::UnpackInt32(p_.substr(static_cast<size_t>(pos - 1), 4));
}

uint16_t FightPayload::UInt16(int64_t pos) const {
    if (pos < 1 || pos > Length()) return 0;
    return fightlink::UnpackInt16(p_.substr(static_cast<size_t>(pos - 1), 2));
}

// ---- shared rules ------------------------------------------------------------------------

int32_t Side2SlotOfId(int32_t id) {
    const int32_t slot = id % 100000000 / 100000;
    CheckRange(slot, 0, TJq_Fight::kSideSlots - 1);
    return slot;
}

int32_t FindFighterById(TJq_Fight& f, int32_t id) {
    for (int32_t s = 0; s < f.ActiveSlots && s < TJq_Fight::kSideSlots; ++s) {
        if (id < 100000000) {
            const Human& h = f.S1(s);
            if (h.Present && h.FighterId == id) return s;
        } else {
            const int32_t slot = Side2SlotOfId(id);
            const Human& h = f.S2(slot);
            return h.Present && h.FighterId == id ? slot : -1;
        }
    }
    return -1;
}

bool StatusKindBit(uint8_t kind, int32_t word) {
    static constexpr uint16_t kBits[28] = {0,    16,   128, 512,   8,    1,   256, 4,  32, 2,  1024, 2048, 4096, 8192,
                                           32768, 0,  16384, 0,    0,    0,   0,   1,  2,  4,  8,    16,   32,   64};
    if (kind >= 28) return false;
    const uint16_t bit = kBits[kind];
    return bit != 0 && (static_cast<uint32_t>(word) & bit) != 0;
}

namespace {

// The entry size of a roster: (payload length - header) div count. A count of 0, or an
// entry smaller than the message's smallest entry, makes the message malformed.
int64_t RosterEntrySize(const FightPayload& p, int64_t header, int64_t count, int64_t smallest, int code) {
    if (count <= 0) throw RangeError("battle message " + std::to_string(code) + ": count 0");
    const int64_t size = (p.Length() - header) / count;
    if (size < smallest)
        throw RangeError("battle message " + std::to_string(code) + ": entries of " + std::to_string(size) + " bytes");
    return size;
}

void SetStatuses(Human& h, int32_t mask) {
    for (uint8_t j = 1; j <= 27; ++j) h.Status[j] = StatusKindBit(j, mask) ? 1 : 0;
}

// The visible character with the fighter's id. A missing one gives an empty identity
// (never the own avatar's, which sits at index 0).
bool PlayerLookUp(Human& h, int32_t id) {
    const int32_t index = ManManager() ? ManManager()->IndexOfId(id) : -1;
    const Tqo_Man* man = index >= 0 && ManManager() ? ManManager()->GetMan(index) : nullptr;
    // A missing player would take the name and pictures of visible character 0, the own
    // avatar: it gets none instead.
    if (!man) {
        h.NpcIndex = 0;
        h.FigureCode = 0;
        h.NpcPictureAlt = 0;
        h.Name.clear();
        return false;
    }
    h.NpcIndex = index;
    h.FigureCode = man->GetFigure();
    h.NpcPictureAlt = man->GetBaseFigure();
    // In cross-server play a fighter's name carries its shortened realm before it.
    h.Name = CutText(man->WithRealm(man->GetName()), 20);
    return true;
}

// A player's maximum life from its visible character: the own character's for the own
// avatar, the player record's value for another (0 without the character or its record).
int32_t PlayerMaxLife(int32_t id) {
    const int32_t index = ManManager() ? ManManager()->IndexOfId(id) : -1;
    const Tqo_Man* man = index >= 0 && ManManager() ? ManManager()->GetMan(index) : nullptr;
    if (!man) return 0;
    if (id == Context().OwnCharacter().OwnId()) return OwnRole() ? OwnRole()->QiMax : 0;
    const Tqo_Player* player = man->Player();
    return player ? static_cast<int32_t>(std::min<uint32_t>(player->Value, INT32_MAX)) : 0;
}

// The organisation word of a player's record (0 without the character or its record).
uint16_t PlayerOrgId(int32_t id) {
    const int32_t index = ManManager() ? ManManager()->IndexOfId(id) : -1;
    const Tqo_Man* man = index >= 0 && ManManager() ? ManManager()->GetMan(index) : nullptr;
    const Tqo_Player* player = man ? man->Player() : nullptr;
    return player ? player->OrgId : 0;
}

// The NPC kind's row of the NPC table: pictures, maximum life and footprint code.
void NpcLookUp(TJq_Fight& f, int32_t slot, int32_t id) {
    Human& h = f.S2(slot);
    h.CharId = id % 100000;
    const size_t kind = static_cast<size_t>(h.CharId);
    const int32_t row = kind < NpcIdIndex().size() ? NpcIdIndex()[kind] : 0;
    CheckRange(row, 0, kMaxNpcs);
    h.NpcIndex = row;
    if (static_cast<size_t>(row) < NpcTable().size()) {
        const NpcRd& r = NpcTable()[static_cast<size_t>(row)];
        h.FigureCode = static_cast<int16_t>(r.Word(25));
        h.NpcPictureAlt = r.Word(23);
        h.MaxLife = r.Int(37);
        h.FootCode = r.Byte(54);
    }
    h.FootVariant = h.FootCode % 10;
    h.FootShape = h.FootCode / 10;
    SetFighterFootprintSize(f, slot);
}

ByteString NpcName(const Human& h) {
    if (static_cast<size_t>(h.NpcIndex) < NpcTable().size()) return NpcTable()[static_cast<size_t>(h.NpcIndex)].NpcName();
    return {};
}

ByteString MapObjectName(uint16_t index) {
    CheckRange<int32_t>(index, 0, 3199);
    if (!RudObjArray()) return {};
    return RudObjArray()->Item(index).Name;
}

// In fight kind 28 a fighter among the three leaders of the stage's leader table carries
// the tally: the table the server last sent, in this battle or in an earlier one.
void Kind28Tally(TJq_Fight& f, Human& h) {
    if (f.FightKind != 28) return;
    for (const LeaderEntry& e : StageKind28Leaders().Leaders)
        if (e.PlayerId != 0 && e.PlayerId == h.FighterId) h.TallyAux = 1;
}

void FinishRoster(TJq& jq, TJq_Fight& f, bool arrived, bool moved) {
    if (arrived) jq.FightersArrived = 1;
    UpdateFighterSlotCount(f);
    CountFightersByCamp(f);
    if (moved) f.LocalMoved = 1;
    f.ResultCheckDue = 1;
    f.FightersChanged = 1;
}

int32_t OwnAvatarId() { return Context().OwnCharacter().OwnId(); }

// The side-1 slot for a player: the slot that holds it already, else the first free one
// from `from`; -1 when neither exists. All three rosters use it. (Taking the first free
// slot for a player already listed, as the roster (220) and the reserves (219) once did,
// and the camp roster (221) when a free slot came before the player's, listed it twice:
// the lookups by id reach only the first copy, so the other stayed on the field, drawn,
// counted and with its footprint, after the player had left.)
int32_t PlayerSlot(TJq_Fight& f, int32_t id, int32_t from) {
    for (int32_t i = from; i < TJq_Fight::kSideSlots; ++i)
        if (f.S1(i).Present && f.S1(i).FighterId == id) return i;
    for (int32_t i = from; i < TJq_Fight::kSideSlots; ++i)
        if (!f.S1(i).Present) return i;
    return -1;
}

bool BoundToUnit38179(TJq_Fight& f, const Human& h) {
    return h.BoundIndex != -1 && f.S2(h.BoundIndex).CharId == 38179;
}

}  // namespace

// ---- code 220 ----------------------------------------------------------------------------

void HandleBattleRoster(TJq& jq, TJq_Fight& f, const FightPayload& p) {
    // The chat text of the battle's place goes in first: a roster that holds no entry
    // fails its entry size after it.
    SwapChatTextForBattle(f);
    const int64_t n = p.UInt16(1);
    const int64_t size = RosterEntrySize(p, 2, n, 20, 220);
    const int64_t F = size == 20 ? 0 : 1;
    const int32_t ownId = OwnAvatarId();
    for (int64_t k = 0; k < n; ++k) {
        const int64_t b = 3 + k * size;
        const int32_t id = p.Int32(b);
        const uint8_t camp = p.Byte(b + 4), row = p.Byte(b + 5), column = p.Byte(b + 6), facing = p.Byte(b + 7);
        const int32_t life = p.Int32(b + 8);
        const uint16_t object = p.UInt16(b + 12);
        const int32_t mask = F ? p.UInt16(b + 14) : p.Byte(b + 14);
        const uint8_t hidden = p.Byte(b + 15 + F);
        const int32_t owner = p.Int32(b + 16 + F);
        const uint8_t maxFlag = F ? p.Byte(b + 21) : 0;
        const int32_t maxLife = F ? p.Int32(b + 22) : 0;
        // The cell is checked before the entry writes anything.
        const uint8_t cellY = hidden ? 0 : row, cellX = hidden ? 0 : column;
        f.Cell(cellX, cellY);

        if (id == ownId && id != 0) {
            Human& h = f.S1(0);
            h.FighterId = h.CharId = id;
            h.JoinOrder = static_cast<uint8_t>(Context().Random().Next(250));
            PlayerLookUp(h, id);
            h.Present = 1;
            h.Camp = camp;
            RaiseCampCount(f, camp);
            h.CellY = cellY, h.CellX = cellX, h.Facing = facing;
            h.Life = life;
            h.MapObjectIndex = object;
            h.Hidden = hidden;
            if (BoundToUnit38179(f, h)) h.Hidden = 1;
            h.OwnerId = owner;
            PlaceFighterOnCell(f, h);
            Kind28Tally(f, h);
            h.MaskKind = jq.SavedMaskKind;
            h.MaskBlink = jq.SavedMaskBlink;
            h.Fallen = 0;
            MarkFighterFallen(f, 0, 1);
        } else if (id < 100000000) {
            const int32_t slot = PlayerSlot(f, id, 1);
            if (slot < 0) continue;
            Human& h = f.S1(slot);
            // A second roster with the same player refreshes its slot: its old footprint
            // goes before the new one is laid.
            if (h.Present && h.Life > 0 && h.Hidden == 0) RemoveFighterFootprint(f, 1, h.CellY, h.CellX, h.Camp, 0);
            h.FighterId = h.CharId = id;
            h.JoinOrder = static_cast<uint8_t>(k);
            const bool found = PlayerLookUp(h, id);
            h.Present = 1;
            h.Camp = camp;
            RaiseCampCount(f, camp);
            h.CellY = cellY, h.CellX = cellX, h.Facing = facing;
            h.Life = found || f.FightKind == 12 ? life : 0;
            h.MaxLife = std::max(PlayerMaxLife(id), h.Life);
            h.MapObjectIndex = object;
            if (f.FightKind == 13) {
                if (const HeroRoleEntry* duel = HeroRoleEntryOf(id)) {
                    h.CostumeIndex = static_cast<uint8_t>(duel->Kind & 0xFF);
                    h.MaxLife = Kind13MasterRow(h.CostumeIndex).life;
                    h.ClassValue = duel->A;
                }
            }
            if (f.FightKind == 11) {
                if (const HeroRoleSlot* hired = HeroRoleSlotOf(id)) h.CostumeIndex = static_cast<uint8_t>(hired->Hero & 0xFF);
                h.InnerForce = 1000;
                const int32_t l = Kind11HeroLife(h.CostumeIndex);
                if (l >= 0) h.Life = h.MaxLife = l;
            }
            SetStatuses(h, mask);
            CopyAvatarStatusToFighter(f, slot);
            h.Hidden = hidden;
            if (BoundToUnit38179(f, h)) h.Hidden = 0;
            h.OwnerId = owner;
            h.Fallen = 0;
            PlaceFighterOnCell(f, h);
            if (maxFlag == 1) h.MaxLife = maxLife;
            MarkFighterFallen(f, slot, 1);
            if (h.Life > 0) AddFighterFootprint(f, 1, h.CellY, h.CellX, camp, 0);
        } else {
            const int32_t slot = Side2SlotOfId(id);
            Human& h = f.S2(slot);
            if (h.Present) continue;
            h.FighterId = id;
            NpcLookUp(f, slot, id);
            h.Present = 1;
            h.Camp = camp;
            RaiseCampCount(f, camp);
            h.CellY = row, h.CellX = column, h.Facing = facing;
            if ((h.CharId == 60236 || h.CharId == 60237) && facing == 255) {
                h.MirrorsLocalFacing = 1;
                h.Facing = f.S1(0).Facing;
            }
            if (f.FightKind == 7 && h.CharId >= 22074 && h.CharId <= 22108 && facing == 0) h.Facing = 3;
            PlaceFighterOnCell(f, h);
            h.Life = life;
            h.MapObjectIndex = object;
            SetStatuses(h, mask);
            h.Hidden = hidden;
            h.OwnerId = owner;
            if (maxFlag == 1) h.MaxLife = maxLife;
            if (owner > 0 && owner < 200000000)
                for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i)
                    if (f.S1(i).FighterId == owner) {
                        h.LinkedIndex = i;
                        break;
                    }
            if (h.CharId == 38179) h.Hidden = owner != f.S1(0).FighterId ? 1 : 0;
            if (h.CharId == 38520) h.MaxLife = f.S1(h.LinkedIndex).MaxLife;
            // Units 60236 and 60237 would take the life of their owner's pair in the control
            // bar's list, which no server message fills: no pair matches, the life stays.
            h.Fallen = 0;
            h.Name = CutText(object == 0 ? NpcName(h) : MapObjectName(object), 20);
            MarkFighterFallen(f, slot, 2);
            const ByteString& group = f.EnemyGroupNames[static_cast<size_t>(slot)];
            if (!group.empty()) h.Name = CutText(group, 20);
            if (h.Life > 0) AddFighterFootprint(f, 1, h.CellY, h.CellX, camp, h.FootShape);
            InitFighterAi(f, slot);
            h.AiRecord = f.AiRecords[static_cast<size_t>(slot)];
        }
    }
    FinishRoster(jq, f, true, true);
}

// ---- code 221 ----------------------------------------------------------------------------

void HandleCampRoster(TJq& jq, TJq_Fight& f, const FightPayload& p) {
    const int64_t n = p.Byte(1);
    const uint8_t camp = p.Byte(2);
    const int64_t size = RosterEntrySize(p, 2, n, 10, 221);
    const int32_t ownId = OwnAvatarId();
    for (int64_t k = 0; k < n; ++k) {
        const int64_t b = 3 + k * size;
        const int32_t id = p.Int32(b);
        const int32_t life = p.Int32(b + 4);
        const uint16_t object = p.UInt16(b + 8);
        const int32_t mask = size == 11 ? p.Byte(b + 10) : p.UInt16(b + 10);
        if (id == ownId && id != 0) {
            Human& h = f.S1(0);
            h.Present = 1;
            h.JoinOrder = static_cast<uint8_t>(k);
            h.FighterId = id;
            PlayerLookUp(h, id);
            h.Life = life;
            h.MapObjectIndex = object;
            h.Fallen = 0;
            h.Camp = camp;
            RaiseCampCount(f, camp);
        } else if (id < 100000000) {
            const int32_t slot = PlayerSlot(f, id, 1);
            if (slot < 0) continue;
            Human& h = f.S1(slot);
            h.Present = 1;
            h.JoinOrder = static_cast<uint8_t>(k);
            h.FighterId = id;
            const bool found = PlayerLookUp(h, id);
            h.Life = found ? life : 0;
            h.MaxLife = std::max(PlayerMaxLife(id), h.Life);
            h.MapObjectIndex = object;
            SetStatuses(h, mask);
            CopyAvatarStatusToFighter(f, slot);
            h.Fallen = 0;
            h.Camp = camp;
            RaiseCampCount(f, camp);
        } else {
            const int32_t slot = Side2SlotOfId(id);
            Human& h = f.S2(slot);
            if (h.Present) continue;
            const ByteString name = MapObjectName(object);  // checked before anything is written
            h.Present = 1;
            h.JoinOrder = static_cast<uint8_t>(k);
            h.FighterId = id;
            NpcLookUp(f, slot, id);
            h.Life = life;
            h.MapObjectIndex = object;
            h.Name = CutText(name, 20);
            SetStatuses(h, mask);
            // Units 60236 and 60237 would take the life of their owner's pair in the control
            // bar's list, which no server message fills: no pair matches, the life stays.
            h.Fallen = 0;
            h.Camp = camp;
            RaiseCampCount(f, camp);
        }
    }
    FinishRoster(jq, f, true, false);
}

// ---- code 219 ----------------------------------------------------------------------------

void HandleReservesJoin(TJq& jq, TJq_Fight& f, const FightPayload& p) {
    const int64_t n = p.Byte(1);
    const int64_t size = RosterEntrySize(p, 1, n, 11, 219);
    for (int64_t k = 0; k < n; ++k) {
        const int64_t b = 2 + k * size;
        const int32_t id = p.Int32(b);
        const uint8_t camp = p.Byte(b + 4);
        const int32_t life = p.Int32(b + 5);
        const uint16_t object = p.UInt16(b + 9);
        const int32_t mask = size == 12 ? p.Byte(b + 11) : p.UInt16(b + 11);
        if (id >= 100000000) continue;
        const int32_t slot = PlayerSlot(f, id, 0);
        if (slot < 0) continue;
        Human& h = f.S1(slot);
        h.FighterId = h.CharId = id;
        h.JoinOrder = static_cast<uint8_t>(k);
        const bool found = PlayerLookUp(h, id);
        h.OrgId = PlayerOrgId(id);
        h.Present = 1;
        h.Camp = camp;
        RaiseCampCount(f, camp);
        h.Life = found ? life : 0;
        h.DestX = h.DestY = h.PixelX = h.PixelY = 0;
        h.CellX = h.CellY = 0;
        h.Hidden = 2;
        h.MaxLife = std::max(PlayerMaxLife(id), h.Life);
        h.MapObjectIndex = object;
        if (slot != 0) SetStatuses(h, mask);
        CopyAvatarStatusToFighter(f, slot);
        h.Fallen = 0;
        Kind28Tally(f, h);
        MarkFighterFallen(f, slot, 1);
        HandleEnemyFighterFallen(f, h.Camp);
    }
    FinishRoster(jq, f, false, true);
}

// ---- a fighter leaves (230) ---------------------------------------------------------------

// Any byte after the id keeps the local fighter on the field as a spectator (ViewMode 6).
void HandleFighterLeft(TJq& jq, TJq_Fight& f, const FightPayload& p) {
    const int32_t id = p.Int32(1);
    const int32_t slot = FindFighterById(f, id);
    if (slot >= 0 && id < 100000000) {
        Human& h = f.S1(slot);
        if (id == OwnAvatarId()) {
            // The copy keeps the values; the handles stay with the record that owns them.
            jq.LastOwnFighter = h;
            jq.LastOwnFighter.StatusClock = nullptr;
            jq.LastOwnFighter.AuraTimer = nullptr;
            jq.LastOwnFighter.AuraPicture = nullptr;
            jq.LastOwnFighter.Timer = nullptr;
        }
        if (h.FormationValue != 0) ClearFormation(f, slot);
        if (h.Camp == f.S1(0).Camp && !h.Fallen) ClearArrayArtCells(f, slot);
        h.Present = 0;
        if (slot == 0) f.LocalLeft = 1;
        // The footprint goes with the camp it was laid with, before a spectator's camp
        // becomes 0 (taking it off camp 0 would leave the old camp's cells counted).
        RemoveFighterFootprint(f, 1, h.CellY, h.CellX, h.Camp, 0);
        if (p.Length() > 4 && slot == 0) {
            h.Present = 1;
            f.LocalLeft = 0;
            h.Hidden = 1;
            h.Camp = 0;
            f.ViewMode = 6;
            f.Result = 0;
            f.LastResult = 0;
            f.ResultTimer.Reset();
        }
        h.HoldsTally = 0;
        h.TallyAux = 0;
        h.DestX = h.DestY = 0;
        h.CellY = h.CellX = 0;
        h.PixelX = h.PixelY = 0;
        h.FormIndex = 0;
        f.ResultCheckRequested = 1;
        const uint8_t k = f.FightKind;
        if (Context().OwnCharacter().OwnId() == id && f.ViewMode == 6 && (k == 6 || k == 10 || k == 18 || k == 32))
            Context().Scene().ReenterSceneAfterFight();
    } else if (slot >= 0) {
        Human& h = f.S2(slot);
        h.Present = 0;
        RemoveFighterFootprint(f, 1, h.CellY, h.CellX, h.Camp, h.FootShape);
        if (h.CharId == 38179) ReleaseBoundUnit(f, slot);
        h.DestX = h.DestY = 0;
        h.CellY = h.CellX = 0;
        h.PixelX = h.PixelY = 0;
    }
    FinishRoster(jq, f, false, true);
}

// ---- the frame ---------------------------------------------------------------------------

void HandleFightPacket(uint8_t code, std::string_view payload) {
    TJq_Fight* f = Context().Battle().FightRecord();
    if (!f || !Jq()) return;
    // The change flags accumulate over the messages of a tick; the per-tick update
    // consumes and clears them. (Clearing them before every message, as each message once
    // did, let a later message of the same tick wipe a roster's or a fall's pending
    // fighter update and result check.)
    f->DisplayListDirty = 1;
    const int index = int{code} - 198;
    if (index < 0 || index > 53) return;
    const FightPayload p(payload);
    try {
        switch (code) {
            case 198: HandleOwnFighterReady(*Jq(), *f, p); break;
            case 211: HandleSide1FighterMoved(*Jq(), *f, p); break;
            case 212: HandleSide2FighterMoved(*Jq(), *f, p); break;
            case 213: HandleFighterSpeeds(*Jq(), *f, p); break;
            case 219: HandleReservesJoin(*Jq(), *f, p); break;
            case 220: HandleBattleRoster(*Jq(), *f, p); break;
            case 221: HandleCampRoster(*Jq(), *f, p); break;
            case 230: HandleFighterLeft(*Jq(), *f, p); break;
            case 214: HandleFighterCamps(*f, p); break;
            case 215: HandleFighterAction(*f, p); break;
            case 216: HandleFighterLives(*f, p); break;
            case 217: HandleFighterValues(*f, p); break;
            case 222: HandleFighterCondition(*f, p); break;
            case 223: HandleOwnGaugeFull(*f, p); break;
            case 224: HandleFighterScores(*f, p); break;
            case 225: HandleFighterStatus(*f, p); break;
            case 231: HandleFighterFacings(*f, p); break;
            case 238: HandleFighterGroupValues(*f, p); break;
            case 245: HandleTallyHolder(*f, p); break;
            case 247: HandleNpcAiKind(*f, p); break;
            case 248: HandleFollowerLevels(*f, p); break;
            case 239: HandleHitResults(*f, p); break;
            case 240: HandleSiegeStructures(*f, p); break;
            case 241: HandleBesiegedBuilding(*f, p); break;
            case 242: HandleStructureHits(*f, p); break;
            case 243: HandleStructureAction(*f, p); break;
            case 250: HandleWarObjectStates(*f, p); break;
            case 251: HandleWarObjectDamage(*f, p); break;
            case 210: HandleMapMarks(*f, p); break;
            case 226: HandleFormationProgress(*f, p); break;
            case 227: HandleFighterPlaced(*f, p); break;
            case 228: HandleCellObjects(*f, p); break;
            case 229: HandleComboMove(*f, p); break;
            case 232: HandleObjectPickedUp(*f, p); break;
            case 233: HandleNpcJoined(*f, p); break;
            case 234: HandleFollowerJoined(*f, p); break;
            case 235: HandleNpcHostSwitch(*f, p); break;
            case 236: HandleFormationValues(*f, p); break;
            case 237: HandleEchoRequest(*f, p); break;
            case 244: HandleEndCountdown(*f, p); break;
            case 246: HandleUseRefused(*f, p); break;
            case 249: HandleEscapeResult(*f, p); break;
            case 218: break;
            default: break;  // codes 199-209 and any code without a handler have no effect
        }
    } catch (const GameError& e) {
        LogWarning("battle message " + std::to_string(code) + " dropped (" + std::to_string(payload.size()) +
                       " bytes): " + e.what(),
                   "battle message " + std::to_string(code));
    } catch (const std::out_of_range& e) {
        LogWarning("battle message " + std::to_string(code) + " dropped: " + e.what(), "battle message " + std::to_string(code));
    }
}

void RegisterFightPacketHandlers(MessageRegistry& m) {
    auto bind = [](uint8_t code) {
        return [code](ClientContext&, PayloadReader& r) { HandleFightPacket(code, r.Rest()); };
    };
    m.Register(198, "HandleFightPacket", bind(198));
    for (int code = 210; code <= 251; ++code) m.Register(static_cast<uint8_t>(code), "HandleFightPacket", bind(static_cast<uint8_t>(code)));
    m.Register(253, "HandleFightPacket", bind(253));
}

}  // namespace qc
