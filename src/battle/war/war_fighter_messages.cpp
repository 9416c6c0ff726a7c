// The war-mode sub-codes that put the heroes into the battle and take fighters out, and
// the moves, attacks and life changes the server reports on the war field.
#include <algorithm>
#include <memory>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/random.h"
#include "battle/jq_main.h"
#include "battle/record/fight_server_state.h"
#include "battle/ai/fight_ai.h"
#include "battle/record/jq_fight.h"
#include "battle/move/fighter_move.h"
#include "battle/move/move_messages.h"
#include "battle/move/paths.h"
#include "battle/move/reach.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/fight_command.h"
#include "battle/rules/fight_result.h"
#include "battle/war/war_handlers.h"
#include "battle/war/war_receiver.h"
#include "battle/war/war_screen.h"
#include "battle/war/war_state.h"
#include "battle/war/war_tables.h"
#include "core/client_context.h"
#include "core/services/message_log_service.h"
#include "engine/sound/sound_player.h"
#include "engine/tables/npc_table.h"
#include "scene/qo_scenectrl.h"
#include "scene/weather.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "engine/texts/game_texts.h"

namespace qc {
namespace {

// The war bases' side-2 slots (1..7, -1 none) are also the controller's gate fighters,
// numbered alike (kinds 60329-60332 as 2-5, 60880 and 60881 as 6 and 7): the closed
// cells and the teleport rows of the war maps follow them.
void SetWarBase(size_t base, int32_t slot) {
    // Both arrays are written with the same slot so that the war mode and the controller agree on
    // which base stands. A base number outside an array makes at() throw instead of writing
    // elsewhere.
    WarMode().WarBaseUnits.at(base) = slot;
    if (Jq() != nullptr) Jq()->GateFighters.at(base) = slot;
}


// War cells run from 0 to 250. The check comes before the narrowing, because 256 cast to a byte
// would turn into cell 0.
uint8_t WarGridCoord(uint16_t v) {
    if (v > 250) throw RangeError("war cell " + std::to_string(v) + " above 250");
    return static_cast<uint8_t>(v);
}

// Returns the value it checked, so it can wrap a read in place; a negative one throws and the rest
// of the message is not applied.
int32_t WarNotNegative(int32_t v, const char* what) {
    if (v < 0) throw RangeError(std::string("negative war ") + what);
    return v;
}

void RaiseWarChangeFlags(TJq_Fight& f) {
    f.LocalMoved = 1;
    f.ResultCheckDue = 1;
    f.FightersChanged = 1;
}

// Needed after fighters have come, gone or changed camp: it counts slots and camps anew and then
// raises the change flags. Where neither changes, as when a fighter is placed on another cell,
// RaiseWarChangeFlags alone is used.
void RecountWarFighters(TJq_Fight& f) {
    UpdateFighterSlotCount(f);
    CountFightersByCamp(f);
    RaiseWarChangeFlags(f);
}

// Steps 3, 4 and 6 of building a fighter from war-player record k.
void FillWarFighter(TJq_Fight& f, int32_t slot, int32_t k, int32_t id) {
    // The record must exist: callers get k from WarSlotOf and turn back at 0, which means no
    // record.
    const WarPlayer& p = WarPlayerAt(k);
    const int32_t figure = HeroFigure(p.HeroIndex);
    Human& h = f.S1(slot);
    // Links the fighter's slot to its war record; WarFighterRemoved sets it back to 0 when the
    // fighter leaves.
    WarMode().Side1WarSlots[static_cast<size_t>(slot)] = static_cast<uint8_t>(k);
    h.FighterId = id;
    h.CharId = id;
    h.AnimCounter = Random().Next(250);
    h.FigureCode = static_cast<int16_t>(figure);
    // The visible character of the id gives its base figure; one out of view gives none.
    const int32_t man = ManManager() ? ManManager()->IndexOfId(id) : -1;
    const Tqo_Man* visible = man >= 0 && ManManager() ? ManManager()->GetMan(man) : nullptr;
    h.NpcIndex = visible ? man : 0;
    h.NpcPictureAlt = visible ? visible->GetBaseFigure() : 0;
    h.Name = ByteString(WarHeroNames[p.HeroIndex]).substr(0, 20);
    h.Present = 1;
    h.Camp = p.Camp;
    RaiseCampCount(f, p.Camp);
    h.CellX = WarGridCoord(p.CellX);
    h.CellY = WarGridCoord(p.CellY);
    h.Facing = 0;
    h.Life = WarNotNegative(p.Life, "life");
    h.MaxLife = WarNotNegative(p.LifeMax, "maximum life");
    h.InnerForce = WarNotNegative(p.Force, "force");
    // The cell has to be written before this call, and the rest point is copied from the pixel
    // position only after it.
    PlaceFighterOnCell(f, h);
    h.RestX = h.PixelX;
    h.RestY = h.PixelY;
    h.Fallen = 0;
    MarkFighterFallen(f, slot, 1);
    // The own hero in slot 0 leaves no footprint on the grid, and neither does a hero without
    // life. The footprint calls take the row (CellY) before the column (CellX).
    if (slot != 0 && h.Life > 0) AddFighterFootprint(f, 1, h.CellY, h.CellX, h.Camp, 0);
    h.Speed = 1;
    h.GaugeRemainder = 0;
    h.SavedSpeed = 1;
    h.MoveRange = p.MoveRange;
    if (slot == 0 && h.Timer) h.Timer->Reset();
}

// A fighter for the war player of `id` (units and ids without a record get none).
void BuildWarFighter(TJq_Fight& f, int32_t id) {
    if (IsWarUnitId(id)) return;
    const int32_t k = WarSlotOf(id);
    if (k == 0) return;
    int32_t slot = -1;
    if (id == WarOwnId()) {
        // The own hero must be in slot 0, because the screen, the view and the range rules read
        // S1(0) as the own fighter. Other heroes take the first slot from 1 on whose FighterId is
        // 0.
        slot = 0;
    } else {
        for (int32_t s = 1; s < TJq_Fight::kSideSlots && slot < 0; ++s)
            if (f.S1(s).FighterId == 0) slot = s;
    }
    // With no free slot the hero gets no fighter, but its war record keeps what the message
    // brought.
    if (slot < 0) return;
    FillWarFighter(f, slot, k, id);
}

// The war screen follows the own record once the players are known.
void ShowOwnWarHero(bool teamMapLevels) {
    Tuvo_Warkind_19_Form* screen = WarkindForm();
    const int32_t k = WarSlotOf(WarOwnId());
    if (!screen || k == 0) return;
    // The slot is set before SetupSkillSlots, as it is wherever the shown hero changes.
    screen->ShownSlot = screen->OwnSlot = static_cast<uint8_t>(k);
    screen->SetupSkillSlots();
    const int32_t map = WarOwnMap();
    if (teamMapLevels && map >= 17011 && map <= 17090)
        for (int32_t s = 1; s <= 4; ++s) {
            const uint8_t level = WarPlayerAt(k).SkillLevels[static_cast<size_t>(s)];
            if (level > 1) screen->SetSkillLevel(s, level);
        }
    screen->CursorMode = 0;
}

// Enters war battle `number` and lays its ground out at once. The war's fighters come with
// these messages, never through the battle receiver, and only the receiver tells the
// ground's loader that fighters have arrived: without this a war would never load its
// ground (a black field, cells without screen points). Loading it before the heroes are
// built puts them on the laid-out grid, and units that come later are not swept away as
// unplaced by the set-up.
void EnterWarBattle(int32_t number) {
    PostLocalWarModePacket(number);
    TJq* jq = Jq();
    // The packet may leave no started battle behind; then there is no ground to load.
    if (jq == nullptr || !jq->BattleStarted) return;
    jq->FightersArrived = 1;
    jq->LoadBattleGround();
}

int32_t WarBattleNumberOfMap(int32_t map) {
    // Map 17002 gives 2 * 100 + 1700000 = 1700200, and map 17128 gives 1712800. A map outside the
    // listed ranges gives 0, on which WarReenter enters no battle.
    if (map >= 17001 && map <= 17003) return (map - 17000) * 100 + 1700000;
    if (map == 17128 || map == 17129 || (map >= 17164 && map <= 17172) || map == 17174 || map == 17175 ||
        (map >= 17316 && map <= 17333) || (map >= 17339 && map <= 17341))
        return map * 100;
    return 0;
}

// Clears a fighter's slot after it left: its points, cell, ids, name, life, figures,
// action and marks; it counts as fallen.
void ClearWarFighter(Human& h) {
    h.PixelX = h.PixelY = h.DestX = h.DestY = h.RestX = h.RestY = 0;
    h.CellX = h.CellY = 0;
    // FighterId 0 is what marks a side-1 slot as free for BuildWarFighter. Cell and id are lost
    // here, so footprints, map markers and bound units have to be dealt with before this call.
    h.CharId = h.FighterId = h.OwnerId = 0;
    h.LinkedIndex = -1;
    h.Name.clear();
    h.Life = h.MaxLife = 0;
    h.FigureCode = 0;
    h.ActionState = 0;
    h.Gauge = 0;
    h.LastDamage = 0;
    h.Status.fill(0);
    h.Buffs.fill(0);
    h.Fallen = 1;
}

// The player fighter of an id among the first `count` side-1 slots that are in use.
int32_t WarPresentFighter(TJq_Fight& f, int32_t id, int32_t first, int32_t count) {
    // The caller's count is held to the number of slots a side has. Starting at 1 instead of 0
    // leaves the own hero out.
    const int32_t n = std::min<int32_t>(count, TJq_Fight::kSideSlots);
    for (int32_t s = first; s < n; ++s)
        if (f.S1(s).Present && f.S1(s).FighterId == id) return s;
    return -1;
}

// The unit of an id, when its side-2 slot is in use and holds it; -1 otherwise.
int32_t WarPresentUnit(TJq_Fight& f, int32_t id) {
    // The slot follows from the unit's id alone, so a different unit may be in it, or none; that
    // is why both Present and the id are compared.
    const int32_t s = WarUnitSlot(id);
    return f.S2(s).Present && f.S2(s).FighterId == id ? s : -1;
}

}  // namespace

void WarStart(PayloadReader& r) {
    LoadWarModeData();
    if (!r.Holds({1})) return;
    const uint8_t mode = r.Byte();
    // Mode 1 has a fixed battle number, modes 2 to 6 take it from the own map: 17128 gives
    // 1712800. With another mode no battle is entered, but the hero records below are still read.
    if (mode == 1) {
        EnterWarBattle(1700100);
        WarMode().HeroChosenFlag = 0;
    } else if (mode >= 2 && mode <= 6) {
        EnterWarBattle(WarOwnMap() * 100);
    }
    // Asked for only after the battle was entered, since entering may be what brings the fight
    // about.
    TJq_Fight* f = WarFight();
    while (!r.AtEnd()) {
        if (!r.Holds({76})) return;  // refused; the fighters before stay built
        const ByteString entry = r.Bytes(76);
        // Each record holds 4 bytes of id, 48 of stats, 16 of life and 8 of cell, 76 in all. It
        // gets a reader of its own, so skipping an unknown hero leaves the outer reader at the
        // start of the next record.
        PayloadReader e(entry);
        const int32_t id = ReadWarId(e);
        WarPlayer* p = FindWarPlayer(id);
        if (!p) continue;
        p->SetStats(e.Bytes(48));
        p->SetLife(e.Bytes(16));
        p->SetCell(e.Bytes(8));
        if (f) BuildWarFighter(*f, id);
    }
    WarMode().WarStarted = 1;
    // Counted once after the last record instead of after each hero.
    if (f) RecountWarFighters(*f);
    ShowOwnWarHero(true);
    if (WarkindForm() && WarSlotOf(WarOwnId())) WarLoadEffectPictures();
}

void WarPlayerJoined(PayloadReader& r, bool refreshScreen) {
    const int32_t id = ReadWarId(r);
    WarPlayer* p = FindWarPlayer(id);
    // All parts are read before the record is checked, in the order the server sends them, so the
    // reader passes the whole entry even for an unknown hero.
    const ByteString stats = r.Bytes(48), life = r.Bytes(16), cell = r.Bytes(8), items = r.Bytes(18);
    if (!p) return;
    p->SetStats(stats);
    p->SetLife(life);
    p->SetCell(cell);
    p->SetItems(items);
    if (TJq_Fight* f = WarFight()) {
        // The fighter is built from the war record, so the stats, life and cell have to be in it
        // already. Without a battle the record alone is kept up to date.
        BuildWarFighter(*f, id);
        RecountWarFighters(*f);
    }
    if (!refreshScreen) return;
    Tuvo_Warkind_19_Form* screen = WarkindForm();
    const int32_t k = WarSlotOf(WarOwnId());
    if (!screen || k == 0) return;
    screen->ShownSlot = screen->OwnSlot = static_cast<uint8_t>(k);
    screen->SetupSkillSlots();
    // Another player's arrival brings the screen back to the own hero but leaves its mode and
    // skill levels alone, so a skill being aimed is not dropped.
    if (id != WarOwnId()) return;
    screen->CursorMode = 0;
    for (int32_t s = 1; s <= 4; ++s)
        screen->SetSkillLevel(s, std::max<int32_t>(1, WarPlayerAt(k).SkillLevels[static_cast<size_t>(s)]));
}

void WarPlayerJoinedLoud(PayloadReader& r) { WarPlayerJoined(r, true); }
void WarPlayerJoinedQuiet(PayloadReader& r) { WarPlayerJoined(r, false); }

void WarFighterRemoved(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    TJq_Fight* f = WarFight();
    if (!f) return;
    if (IsWarUnitId(id)) {
        const int32_t s = WarPresentUnit(*f, id);
        if (s >= 0) {
            Human& h = f->S2(s);
            h.Present = 0;
            // Uses the unit's cell, camp and foot shape, so it has to run before ClearWarFighter
            // wipes the cell.
            RemoveFighterFootprint(*f, 1, h.CellY, h.CellX, h.Camp, h.FootShape);
            if (h.CharId == 38179) ReleaseBoundUnit(*f, s);
            const int32_t map = WarOwnMap();
            const int32_t base = WarBaseOfKind(h.CharId);
            // Bases 1 to 5 count only on maps 17001 to 17003, bases 6 and 7 only on 17340. A unit
            // of such a kind leaving on another map changes no base.
            if (base != 0 && (base <= 5 ? map >= 17001 && map <= 17003 : map == 17340)) {
                SetWarBase(static_cast<size_t>(base), -1);
                WarShowStructureDamage(s, 0, base);
            }
            ClearWarFighter(h);
        }
    } else {
        const int32_t s = WarPresentFighter(*f, id, 0, f->ActiveSlots);
        if (s >= 0) {
            Human& h = f->S1(s);
            h.Present = 0;
            // Slot 0 is the own hero, so its removal means that the local player has left the
            // battle.
            if (s == 0) f->LocalLeft = 1;
            RemoveFighterFootprint(*f, 1, h.CellY, h.CellX, h.Camp, 0);
            // The marker is looked up by the hero's id, which is taken from the message and not
            // from the fighter.
            if (Tuvo_Warkind_19_Form* screen = WarkindForm()) screen->FreeMapMarker(id);
            ClearWarFighter(h);
            WarMode().Side1WarSlots[static_cast<size_t>(s)] = 0;
            // A player who left has the battle's result looked at again, as a watcher does.
            f->ResultCheckRequested = 1;
            const int32_t map = WarOwnMap();
            if (map >= 17011 && map <= 17090 && id == WarOwnId() && WarSlotOf(id) != 0)
                if (Tuvo_Warkind_19_Form* screen = WarkindForm()) screen->EffectIcons.fill(0);
        }
    }
    // Runs even when no fighter matched the id, so the counts and change flags are renewed on each
    // removal while there is a battle.
    RecountWarFighters(*f);
}

// Reads and checks the whole message first, then records the base, and only then fills the side-2
// slot. The base is recorded even without a battle, because the war mode keeps it outside the
// fight.
void WarUnitSpawned(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const uint8_t camp = r.Byte();
    const uint8_t x = WarGridCoord(r.Byte()), y = WarGridCoord(r.Byte());
    const uint8_t facing = r.Byte();
    r.Byte();
    const uint8_t moveRange = r.Byte();
    const int32_t owner = r.Int32();
    const int32_t life = WarNotNegative(r.Int32(), "unit life");
    r.Skip(4);
    const int32_t most = WarNotNegative(r.Int32(), "unit maximum life");
    // Everything that can refuse the unit is checked before its slot is written.
    const int32_t s = WarUnitSlot(id);
    const int32_t kind = WarUnitKind(id);
    if (kind > 65535) throw RangeError("war unit kind " + std::to_string(kind) + " above 65,535");
    // A kind beyond the index uses entry 0 of the NPC table. Should the table be too short for the
    // entry, npc is null and the figure, picture and foot codes become 0.
    const size_t index = NpcIdIndex().size() > static_cast<size_t>(kind) ? NpcIdIndex()[static_cast<size_t>(kind)] : 0;
    const NpcRd* npc = index < NpcTable().size() ? &NpcTable()[index] : nullptr;
    TJq_Fight* f = WarFight();

    if (const int32_t base = WarBaseOfKind(kind); base != 0) SetWarBase(static_cast<size_t>(base), s);
    const int32_t map = WarOwnMap();
    // Outside the base maps all seven bases are set to -1, including one the line before may have
    // just entered, so no gate follows a unit there.
    if (!(map >= 17001 && map <= 17003) && map != 17340)
        for (size_t base = 1; base <= 7; ++base) SetWarBase(base, -1);
    if (!f) return;

    Human& h = f->S2(s);
    h.Present = 1;
    h.FighterId = id;
    h.CharId = kind;
    h.NpcIndex = static_cast<int32_t>(index);
    h.FigureCode = npc ? static_cast<int16_t>(npc->Word(25)) : 0;
    h.NpcPictureAlt = npc ? npc->Word(23) : 0;
    h.FootCode = npc ? npc->Byte(54) : 0;
    // The foot code packs two numbers into one: 23 gives variant 3 and shape 2. The shape is what
    // the footprint calls need later.
    h.FootVariant = h.FootCode % 10;
    h.FootShape = h.FootCode / 10;
    // A unit of the same kind as the last fallen fighter takes over that fighter's name; others
    // get the NPC table's, cut to 20.
    h.Name = kind == f->LastFallen.CharId ? CutText(f->LastFallen.Name, 20)
                                          : (npc ? CutText(npc->NpcName(), 20) : ByteString{});
    SetFighterFootprintSize(*f, s);
    h.Fallen = 0;
    h.Camp = camp;
    RaiseCampCount(*f, camp);
    h.CellX = x;
    h.CellY = y;
    h.Facing = facing;
    h.Status.fill(0);
    h.Speed = 1;
    h.MoveRange = moveRange;
    h.OwnerId = owner;
    h.LinkedIndex = -1;
    h.TargetIndex = -1;
    h.TargetKind = 0;
    h.Overlay.Absent = 0;
    // Owners from 1 to 199,999,999 are looked up among the player fighters. The link has to be set
    // before BindUnitToOwner; for other owners it stays -1.
    if (owner > 0 && owner < 200000000) h.LinkedIndex = WarPlayerFighterSlot(*f, owner, f->Side1Count);
    BindUnitToOwner(*f, s);
    PlaceFighterOnCell(*f, h);
    h.RestX = h.PixelX;
    h.RestY = h.PixelY;
    h.Life = life;
    h.MaxLife = most;
    // The view jumps to a unit of this kind only when the own hero owns it, and needs the pixel
    // position that PlaceFighterOnCell has just worked out.
    if (kind == 38179 && owner == f->S1(0).FighterId) CenterFightView(*f, h.PixelX, h.PixelY);
    HandleEnemyFighterFallen(*f, h.Camp);
    InitFighterAi(*f, s);
    // Taken only after InitFighterAi has run for this slot.
    h.AiRecord = f->AiRecords[static_cast<size_t>(s)];
    UpdateFighterSlotCount(*f);
    RaiseWarChangeFlags(*f);
}

void WarWatchMode(PayloadReader&) {
    TJq_Fight* f = WarFight();
    if (!f) return;
    const int32_t s = WarPresentFighter(*f, WarOwnId(), 0, f->ActiveSlots);
    if (s < 0) return;
    Human& h = f->S1(s);
    // The fighter stays in use, out of play and undrawn, with no camp: the battle goes on
    // for the watcher as after an enemy fell (no pending command, the result wait anew).
    h.Overlay.Absent = 1;
    // Camp 0 is set before the recount at the end, so the watcher no longer counts for its old
    // side.
    h.Camp = 0;
    f->ViewMode = 6;
    f->LocalLeft = 0;
    f->Command.PendingCommand = 0;
    // The result and both timers start afresh, so that the watcher does not carry over a result
    // already reached.
    f->Result = 0;
    f->LastResult = 0;
    f->ResultTimer.Reset();
    f->BattleTimer.Reset();
    h.PixelX = h.PixelY = h.DestX = h.DestY = h.RestX = h.RestY = 0;
    h.CellX = h.CellY = 0;
    f->Command.LocalFighterState = 0;
    f->ResultCheckRequested = 1;
    RecountWarFighters(*f);
}

void WarSpeedReset(PayloadReader&) {
    TJq_Fight* f = WarFight();
    // Acts only when slot 0 really holds the own hero, for example not after it was removed and
    // its id cleared.
    if (!f || f->S1(0).FighterId != WarOwnId()) return;
    if (InWarSceneNow()) f->SpeedResetSeen = 1;
    f->S1(0).Speed = 1;
}

void WarReenter(PayloadReader& r) {
    const uint16_t x = r.UInt16();
    const uint16_t y = r.UInt16();
    const uint8_t host = r.Byte();
    const int32_t map = WarOwnMap();
    const int32_t battle = WarBattleNumberOfMap(map);
    // On a map without a war battle number nothing new is entered, and a fight that is already
    // there is used as it stands.
    if (battle != 0) EnterWarBattle(battle);
    if (map >= 17001 && map <= 17003) WarLoadEffectPictures();
    const int32_t k = WarSlotOf(WarOwnId());
    if (k == 0) return;
    // The position goes into the war record first, because FillWarFighter takes the cell from
    // there. That is also where a coordinate above 250 is refused.
    WarPlayerAt(k).CellX = x;
    WarPlayerAt(k).CellY = y;
    TJq_Fight* f = WarFight();
    if (!f) return;
    f->NpcHost = host == 1;
    for (int32_t s = 0; s < std::min<int32_t>(f->Side2Count, TJq_Fight::kSideSlots); ++s) {
        Human& u = f->S2(s);
        if (!u.Present) continue;
        // Units still in the battle lose their target and running action, so that none goes on
        // with what it was doing before the own hero came back.
        u.TargetIndex = -1;
        u.TargetKind = 0;
        u.ActionState = 0;
        u.ActionPending = 0;
    }
    // Fills slot 0 directly instead of going through BuildWarFighter; the own hero's record was
    // already found above.
    FillWarFighter(*f, 0, k, WarOwnId());
    WarMode().WarStarted = 1;
    RecountWarFighters(*f);
}

// The message carries the new life, not a difference. The flash and LastDamage come from comparing
// it with the old life: 500 to 380 is a hurt flash and 120, while 380 to 450 is a heal flash and
// -70. All comparisons therefore stand before the new life is stored.
void WarLifeChange(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const int32_t life = WarNotNegative(r.Int32(), "life");
    TJq_Fight* f = WarFight();
    if (!f) return;
    FightServerState& server = FightServer(*f);
    if (!IsWarUnitId(id)) {
        const int32_t s = WarPresentFighter(*f, id, 0, f->ActiveSlots);
        if (s < 0) return;
        Human& h = f->S1(s);
        // A fighter already at 0 is not brought back by a life message; LifeChanged is raised all
        // the same.
        if (h.Life > 0) {
            FighterServerMarks& m = server.S1(s);
            if (h.Life > life) m.HurtFlash = 1;
            if (h.Life < life) m.HealFlash = 1;
            h.LastDamage = h.Life - life;
            h.Life = life;
            // The war record is kept equal to the fighter, since FillWarFighter reads life from it
            // when the fighter is built again.
            if (WarPlayer* p = WarRecordOfFighter(*f, s)) p->Life = life;
            // Life above the known maximum raises the maximum, so life never exceeds it here.
            if (life > h.MaxLife) h.MaxLife = life;
            m.Changed = 1;
            MarkFighterFallen(*f, s, 1);
        }
        server.LifeChanged = 1;
        return;
    }
    const int32_t s = WarPresentUnit(*f, id);
    if (s < 0) return;
    Human& h = f->S2(s);
    // A unit already down is skipped, so its base and footprint are not taken away a second time.
    if (h.Life <= 0) return;
    Side2ServerMarks& m = server.S2(s);
    if (h.Life > life) m.HurtFlash = 1;
    if (h.Life < life) m.HealFlash = 1;
    const int32_t kind = h.CharId;
    const int32_t map = WarOwnMap();
    if (map >= 17001 && map <= 17003 && kind >= 60328 && kind <= 60332) {
        // The governor's office warns at most once in ten seconds.
        uint32_t& last = WarMode().LastBaseAlertTime;
        if (kind == 60328 && life < h.Life && TickNow() - last > 10000) {
            last = TickNow();
            Context().MessageLog().AddNote("「总督府」遭受攻击！", 1);
        }
        // Kinds 60328 to 60332 become bases 1 to 5 by taking off 60327. The base goes to -1 as
        // soon as life runs out, without waiting for the unit's removal.
        if (life <= 0) SetWarBase(static_cast<size_t>(kind - 60327), -1);
        WarShowStructureDamage(s, life, 0);
    } else if (map == 17340 && (kind == 60880 || kind == 60881)) {
        // Taking off 60874 gives base 6 for kind 60880 and base 7 for 60881.
        if (life <= 0) SetWarBase(static_cast<size_t>(kind - 60874), -1);
        WarShowStructureDamage(s, life, kind - 60874);
    }
    h.LastDamage = h.Life - life;
    h.Life = life;
    m.Changed = 1;
    MarkFighterFallen(*f, s, 2);
    if (h.Life <= 0) {
        // The fallen unit frees its cells at once but stays in its slot; WarFighterRemoved is what
        // clears the slot.
        h.Status.fill(0);
        h.Buffs.fill(0);
        RemoveFighterFootprint(*f, 1, h.CellY, h.CellX, h.Camp, h.FootShape);
    }
}

void WarFighterMoved(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const uint8_t fromX = WarGridCoord(r.UInt16()), fromY = WarGridCoord(r.UInt16());
    const uint8_t toX = WarGridCoord(r.UInt16()), toY = WarGridCoord(r.UInt16());
    TJq_Fight* f = WarFight();
    // Shared by both sides and used only once f is known to exist. It takes the old footprint away
    // but adds no new one; the callers do that, as the rule for it differs between heroes and
    // units.
    auto move = [&](uint8_t side, int32_t slot, uint8_t shape, uint8_t oldX, uint8_t oldY) {
        Human& h = f->Side(side, slot);
        // The reach is worked out from the old cell and before the move, while the fighter still
        // stands there.
        ComputeReachableCells(*f, oldY, oldX, h.Camp, 0, h.MoveRange);
        RemoveFighterFootprint(*f, 1, oldY, oldX, h.Camp, shape);
        // A message that names the cell the fighter already stands on leaves its gauge as it is.
        if (oldX != toX || oldY != toY) h.Gauge = 0;
        MoveFighterOnGrid(*f, 0, toY, toX, oldY, oldX, side, slot);
        const GridCell& from = f->Cell(oldX, oldY);
        const GridCell& to = f->Cell(toX, toY);
        h.Facing = GetFacingToward(to.ScreenX, to.ScreenY, from.ScreenX, from.ScreenY, h.Facing);
        h.CellX = toX;
        h.CellY = toY;
        // The drawing point lies 81 to the left of and 91 above the cell's screen point, less the
        // view's offset: screen x 500 with ViewX 100 gives 319.
        h.DestX = to.ScreenX - 81 - f->ViewX;
        h.DestY = to.ScreenY - 91 - f->ViewY;
        // State 1 from step 0 with Arrived cleared starts the walk. The cell is already the new
        // one, while the pixel position has yet to catch up with DestX and DestY.
        h.ActionStep = 0;
        h.ActionState = 1;
        h.Arrived = 0;
    };
    if (f && !IsWarUnitId(id)) {
        // The search starts at slot 1, so this message does not walk the own hero. For the own id
        // only the map marker and the shop test below apply.
        const int32_t s = WarPresentFighter(*f, id, 1, f->ActiveSlots);
        if (s >= 0) {
            move(1, s, 0, fromX, fromY);
            SyncBoundUnitToOwner(*f, s);
            Human& h = f->S1(s);
            if (!h.Fallen) AddFighterFootprint(*f, 1, h.CellY, h.CellX, h.Camp, 0);
            f->LocalMoved = 1;
        }
    } else if (f) {
        const int32_t s = WarPresentUnit(*f, id);
        if (s >= 0) {
            Human& h = f->S2(s);
            // A unit leaves from the cell this client has it on, not from the one in the message,
            // so the footprint removed is the one that was put down.
            move(2, s, h.FootShape, h.CellX, h.CellY);
            // Unlike a hero, a unit adds its footprint only where the target's occupancy for its
            // camp is 60 or less.
            if (!h.Fallen && f->Occupancy(h.CellX, h.CellY, h.Camp) <= 60)
                AddFighterFootprint(*f, 1, h.CellY, h.CellX, h.Camp, h.FootShape);
            f->Side2Moved = 1;
        }
    }
    const int32_t map = WarOwnMap();
    if (!IsWarUnitId(id) && (map < 17011 || map > 17090))
        if (Tuvo_Warkind_19_Form* screen = WarkindForm()) screen->MoveMapMarker(id, toX, toY, map);
    // Only the own hero can open a shop. Zone 0 is a real shop, so the test below is for less than
    // 0.
    const int32_t zone = id == WarOwnId() ? WarShopZone(map, toX, toY) : -1;
    if (zone < 0) return;
    // Stepping into a shop drops the command being aimed: the screen's cursor turns to
    // the shop's.
    Tuvo_Warkind_19_Form* screen = WarkindForm();
    if (screen && screen->CursorMode != 2) {
        // The right click comes first and mode 2 after it, and both are skipped when the screen
        // already has nothing armed.
        if (f) HandleFightClick(*f, 0, 0, 1);
        screen->CursorMode = 2;
    }
    WarShowShop(zone);
}

void WarAttackMissed(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    TJq_Fight* f = WarFight();
    if (!f) return;
    Human* h = nullptr;
    if (IsWarUnitId(id)) {
        const int32_t s = WarPresentUnit(*f, id);
        if (s >= 0) h = &f->S2(s);
    } else {
        const int32_t s = WarPresentFighter(*f, id, 0, f->ActiveSlots);
        if (s >= 0) h = &f->S1(s);
    }
    if (!h) return;
    // The miss label the hit results set, floated and ended by the fighters' tick.
    h->MissText = "未命中";
    h->MissShown = 1;
    // The label starts 110 to the right of the fighter's position and 12 above it.
    h->MissX = h->PixelX + 110;
    h->MissY = h->PixelY - 12;
}

int32_t WarShopZone(int32_t map, int32_t x, int32_t y) {
    struct Zone { int32_t map, x1, x2, y1, y2, kind; };
    static constexpr Zone kZones[] = {{17001, 73, 74, 43, 45, 0}, {17129, 71, 74, 72, 72, 3}, {17128, 37, 41, 51, 51, 3},
                                      {17129, 71, 75, 52, 52, 4}, {17128, 37, 41, 75, 75, 4}, {17339, 78, 82, 43, 44, 5},
                                      {17341, 80, 84, 42, 43, 6}};
    // Both edges of a zone belong to it. On map 17129, cell (72, 72) gives kind 3 and cell (72,
    // 52) gives kind 4; a cell in no zone gives -1.
    for (const Zone& z : kZones)
        if (z.map == map && x >= z.x1 && x <= z.x2 && y >= z.y1 && y <= z.y2) return z.kind;
    return -1;
}

}  // namespace qc

namespace qc {
namespace {

// The animation fields of an attack or cast: the move, its shape and its cells.
template <typename Marks>
void StartWarAction(Human& h, Marks& m, uint8_t action, int32_t move, int32_t area, uint8_t fromX, uint8_t fromY,
                    uint8_t toX, uint8_t toY) {
    h.ActionState = action;
    h.ActionPending = 1;
    h.ArtId = move;
    h.ArtStyle = area;
    // The start cell is kept in the marks and not in the fighter. Each side has its own type of
    // marks, which is why this function is a template.
    m.StartCellX = fromX;
    m.StartCellY = fromY;
    h.TargetX = toX;
    h.TargetY = toY;
}

// A hidden hero that attacks or casts is marked as revealed; its stealth flags stay as
// they are.
void RevealWarAttacker(Human& h) {
    if (h.Hidden) h.Overlay.Revealed = 1;
}

// An attack cell (a byte of the attack, so below 256).
uint8_t WarAttackCoord(uint16_t v) {
    if (v > 255) throw RangeError("war attack cell " + std::to_string(v) + " above 255");
    return static_cast<uint8_t>(v);
}

// The weather some skills bring over the war field, at density 2.
void StartWarWeather(uint8_t kind) {
    // The weather manager is created on first use and then kept for later skills.
    if (!SceneWeather()) SceneWeather() = std::make_unique<TB_WeatherManager>();
    if (Tqo_SceneCtrl* scene = SceneCtrl()) scene->WeatherOn = true;
    WarMode().WarWeatherTime = TickNow();
    SceneWeather()->SetWeather(kind, 2);
}

// What some skills do beside their attack.
void WarSkillEffect(TJq_Fight& f, uint16_t skill, bool ownAttacker) {
    switch (skill) {
        case 4083: case 4100: case 4117:
            StartWarWeather(8);
            PlaySoundEffect("sound004");
            break;
        case 4093: case 4109:
            StartWarWeather(7);
            PlaySoundEffect("lighten");
            break;
        case 4118:
            StartWarWeather(9);
            if (Tqo_SceneCtrl* scene = SceneCtrl()) scene->SetLightning(true, TickNow());
            // The animation tick ends the flash from this time (its counter 122).
            if (TJq* jq = Jq()) jq->AnimationCounters.FrameCounters[122] = static_cast<int32_t>(TickNow());
            PlaySoundEffect("sound002");
            break;
        case 4090:
            ++WarMode().WarShotCount;
            PlaySoundEffect("Ammu08");
            break;
        case 4098:
            WarMode().WarMarkFlag = 1;
            WarMode().WarMarkTime = TickNow();
            // The animation tick puts the mark out 20 seconds from this time (its counter 123).
            if (TJq* jq = Jq()) jq->AnimationCounters.FrameCounters[123] = static_cast<int32_t>(WarMode().WarMarkTime);
            ++WarMode().WarBaseUnits[0];
            break;
        case 4089: case 4091: case 4157: case 4253:
            // These skills end the aiming only for the player who used them. The command is
            // dropped first and the mode then goes to 0, so the next refresh offers a move again.
            if (!ownAttacker) break;
            HandleFightClick(f, 0, 0, 1);
            if (Tuvo_Warkind_19_Form* screen = WarkindForm()) screen->CursorMode = 0;
            break;
        default: break;
    }
}

}  // namespace

void WarFighterAttack(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const uint16_t skill = r.UInt16();
    const uint8_t fromX = WarAttackCoord(r.UInt16()), fromY = WarAttackCoord(r.UInt16());
    const uint8_t toX = WarAttackCoord(r.UInt16()), toY = WarAttackCoord(r.UInt16());
    TJq_Fight* f = WarFight();
    if (!f) return;
    // The same coding as in RefreshFieldCommand: skill 4090 becomes 409001.
    const int32_t move = int32_t{skill} * 100 + 1;
    if (!IsWarUnitId(id)) {
        const int32_t s = WarPresentFighter(*f, id, 0, f->ActiveSlots);
        if (s < 0) return;
        Human& h = f->S1(s);
        RevealWarAttacker(h);
        // Other heroes start the animation from its first step; the own hero's step is left as it
        // is.
        if (s != 0) h.ActionStep = 0;
        StartWarAction(h, FightServer(*f).S1(s), 3, move, 4, fromX, fromY, toX, toY);
        const bool own = id == WarOwnId();
        if (own)
            if (Tuvo_Warkind_19_Form* screen = WarkindForm()) screen->SkillUsed(skill);
        // Weather, sounds and the other side effects come only with a hero's attack; the unit
        // branch below never calls this.
        WarSkillEffect(*f, skill, own);
        return;
    }
    const int32_t s = WarPresentUnit(*f, id);
    if (s < 0) return;
    Human& u = f->S2(s);
    u.ActionStep = 0;
    StartWarAction(u, FightServer(*f).S2(s), 3, move, 4, fromX, fromY, toX, toY);
    // A unit's gauge empties when it acts, while a hero's is not touched here.
    u.Gauge = 0;
}

void WarFighterCast(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const uint8_t x = WarAttackCoord(r.UInt16()), y = WarAttackCoord(r.UInt16());
    const uint8_t facing = r.Byte();
    TJq_Fight* f = WarFight();
    if (!f) return;
    if (!IsWarUnitId(id)) {
        const int32_t s = WarPresentFighter(*f, id, 0, f->ActiveSlots);
        if (s < 0) return;
        Human& h = f->S1(s);
        RevealWarAttacker(h);
        if (s != 0) h.ActionStep = 0;
        // Start and target are the same cell, which gives no direction to turn to, so the facing
        // comes with the message and is set afterwards.
        StartWarAction(h, FightServer(*f).S1(s), 3, 801201, 8, x, y, x, y);
        h.Facing = facing;
        return;
    }
    const int32_t s = WarPresentUnit(*f, id);
    if (s < 0) return;
    Human& u = f->S2(s);
    u.ActionStep = 0;
    // Units run the same move code as heroes but with action 2 and style 5 instead of 3 and 8.
    StartWarAction(u, FightServer(*f).S2(s), 2, 801201, 5, x, y, x, y);
    u.Facing = facing;
    u.Gauge = 0;
}

void WarFighterPlaced(PayloadReader& r) {
    const int32_t id = ReadWarId(r);
    const uint8_t x = WarGridCoord(r.UInt16()), y = WarGridCoord(r.UInt16());
    TJq_Fight* f = WarFight();
    if (!f) return;
    if (!IsWarUnitId(id)) {
        const int32_t s = WarPresentFighter(*f, id, 0, f->ActiveSlots);
        if (s < 0) return;
        Human& h = f->S1(s);
        // Brings a fighter back into view that WarWatchMode had taken out of play.
        h.Overlay.Absent = 0;
        // Has to come before the new cell is stored, or the old cell would stay occupied.
        RemoveFighterFootprint(*f, 1, h.CellY, h.CellX, h.Camp, 0);
        h.CellX = x;
        h.CellY = y;
        PlaceFighterOnCell(*f, h);
        h.RestX = h.PixelX;
        h.RestY = h.PixelY;
        // A fallen fighter is moved as well but does not occupy its new cell.
        if (!h.Fallen) AddFighterFootprint(*f, 1, y, x, h.Camp, 0);
        if (id == WarOwnId()) {
            // Marks worked out from the old position no longer fit after the jump, so they go
            // before the view is centred on the new one.
            if (Tuvo_Warkind_19_Form* screen = WarkindForm()) screen->ClearFieldMarks();
            CenterFightView(*f, h.PixelX, h.PixelY);
        }
    } else {
        const int32_t s = WarPresentUnit(*f, id);
        if (s < 0) return;
        Human& u = f->S2(s);
        RemoveFighterFootprint(*f, 1, u.CellY, u.CellX, u.Camp, u.FootShape);
        u.CellX = x;
        u.CellY = y;
        PlaceFighterOnCell(*f, u);
        u.RestX = u.PixelX;
        u.RestY = u.PixelY;
        u.Present = 1;
        if (!u.Fallen) AddFighterFootprint(*f, 1, y, x, u.Camp, u.FootShape);
    }
    RaiseWarChangeFlags(*f);
}

}  // namespace qc
