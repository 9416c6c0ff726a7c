/*
 * Applies the server's timed map events to the NPCs of the current map and to the counters that
 * track the events. HandleTimedMapEvent picks a handler by sub-code; the handler reads its fields,
 * stores the state on the control form, the command form, the player list or in this module's
 * instance, and shows, hides, moves or marks the NPCs concerned. Several states are stored
 * whatever map the own avatar is on, while the matching NPC changes only on its own map. Hidden
 * places come from the settings and are loaded once, on first use.
 */
#include "handlers/map_event_handlers.h"

#include <algorithm>
#include <vector>

#include "base/errors.h"
#include "base/not_built.h"
#include "base/random.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/util/keys.h"
#include "scene/qo_scenectrl.h"
#include "windows/qo_commandform.h"
#include "windows/qo_controlform.h"
#include "world/hunters.h"
#include "world/npc_lookups.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {
namespace {

// Both gates of a pair carry this id, so they are told apart by their coordinates alone.
constexpr uint16_t kGateNpc = 60007;

// The own avatar's guard flag: only the guard NPC of map 15000 follows it, so it is kept
// with the map events rather than on the avatar.
struct HiddenPlace {
    // Messages name a place by x and y only; the map is taken from this table.
    int32_t map, x, y;
};

struct HandlersMapEventInstances {
    // Kept on whatever map the message arrives, and applied to the guard NPC only on map 15000.
    uint8_t OwnGuard = 0;
    // The hidden places of this run, unmasked from the settings file on first use.
    bool PlacesLoaded = false;
    std::vector<HiddenPlace> Places;
};

int32_t EventOwnMap() {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    // Without an avatar the result is 0, which matches none of the map numbers written in this
    // code.
    return own ? own->MapId : 0;
}

// The NPCs of the table in place order.
template <typename F>
void ForEachMapNpc(F&& f) {
    Tqo_NPCManager* npcs = NpcManager();
    if (!npcs) return;
    // Empty places in the table are skipped. The walk can't be stopped early, so callers that want
    // the first match keep a found pointer and ignore later ones.
    for (int32_t i = 0; i < npcs->Top; ++i)
        if (Tqo_NPC* n = npcs->At(i)) f(*n);
}

// The nth (1-based) NPC with the id, null for none.
Tqo_NPC* NthMapNpc(uint16_t id, int nth) {
    Tqo_NPCManager* npcs = NpcManager();
    return npcs ? npcs->At(IndexOfNthNpcOfKind(*npcs, id, nth)) : nullptr;
}

void ShowNpcAt(uint16_t id, int32_t x, int32_t y, bool shown) {
    ForEachMapNpc([&](Tqo_NPC& n) {
        if (n.NpcId == id && n.X == x && n.Y == y) n.SetShown(shown);
    });
}

// Without a control form there are no counters to test, and the answer is false.
bool InEventMaps() { return ControlForm() && IsInEventMaps(ControlForm()->Counters, EventOwnMap()); }

// Phase 1-4 of the gate event: the gate that closes and the one that opens.
void SwitchGates(uint8_t phase) {
    struct Gate {
        int32_t hideX, hideY, showX, showY;
    };
    static constexpr Gate kGates[] = {{920, 520, 1000, 480}, {140, 460, 320, 400}, {420, 1400, 540, 1420}, {780, 460, 920, 400}};
    if (phase < 1 || phase > 4) return;
    // Phase 1 takes entry 0: the gate at (920, 520) is hidden and the one at (1000, 480) shown.
    // The phase alone chooses the coordinates, so on a map with no gate NPC there nothing changes.
    const Gate& g = kGates[phase - 1];
    ShowNpcAt(kGateNpc, g.hideX, g.hideY, false);
    ShowNpcAt(kGateNpc, g.showX, g.showY, true);
}

void Disguise() {
    auto figure = [] { return static_cast<uint16_t>(10664 + Random().Next(4)); };
    // Sprites 41000 to 41999 and ids 55001 to 55004 keep their look; the integer division makes
    // 41999 / 1000 equal 41. A figure changed before, such as 10665, passes the test again and
    // gets a new draw.
    auto disguised = [](uint16_t sprite, uint16_t id) { return sprite / 1000 != 41 && (id < 55001 || id > 55004); };
    ForEachMapNpc([&](Tqo_NPC& n) {
        if (disguised(n.Sprite, n.NpcId)) n.Sprite = figure();
    });
    Tqo_HunterManager& hunters = HunterManager();
    for (int32_t i = 0; i < hunters.Top(); ++i)
        if (Tqo_Hunter* h = hunters.GetHunter(i); h && disguised(h->Sprite, h->NpcId)) h->Sprite = figure();
}

void TimedEventState(PayloadReader& r) {
    // Without a control form the message is dropped whole, NPC changes included.
    if (!ControlForm()) return;
    EventCounters& c = ControlForm()->Counters;
    const uint8_t v = r.Byte();
    const int32_t map = EventOwnMap();
    if (v >= 1 && v <= 4) {
        c.EventRunning = 1;
        c.EventPhase = v;
        c.EventSecondByte = r.Byte();
        c.EventKind = r.Byte();
        // Kind 3 takes this branch on any map, so it neither disguises anyone nor switches gates.
        if (c.EventKind == 3) {
            if (map == 3300)
                if (Tqo_NPC* n = NthMapNpc(60862, 1)) n->SetShown(true);
        } else if (InEventMaps()) {
            Disguise();
        } else if (map == 1300 || map == 2800 || map == 3300 || map == 8100) {
            SwitchGates(v);
        }
        return;
    }
    // 0 ends the event; values above 4 change nothing.
    if (v != 0) return;
    c.EventSecondByte = 0;
    c.EventKind = 0;
    c.EventRemaining = 0;
    struct Reset {
        int32_t map, showX, showY, hideX, hideY;
    };
    // The mirror of the table in SwitchGates. On map 1300 phase 2 hides (140, 460) and shows (320,
    // 400); this entry shows the first again and hides the second.
    static constexpr Reset kResets[] = {
        {1300, 140, 460, 320, 400}, {2800, 420, 1400, 540, 1420}, {3300, 920, 520, 1000, 480}, {8100, 780, 460, 920, 400}};
    for (const Reset& g : kResets)
        if (g.map == map) {
            ShowNpcAt(kGateNpc, g.showX, g.showY, true);
            ShowNpcAt(kGateNpc, g.hideX, g.hideY, false);
        }
    // Runs on whatever map is loaded and includes 60862, the NPC that kind 3 shows.
    ForEachMapNpc([](Tqo_NPC& n) {
        if ((n.NpcId >= 60028 && n.NpcId <= 60063) || n.NpcId == 60862) n.SetShown(false);
    });
}

void EventNpcMoves(PayloadReader& r) {
    const uint16_t count = r.UInt16();
    for (uint16_t i = 0; i < count; ++i) {
        // All seven bytes of a record are read before any branch, so a record that is skipped
        // still leaves the reader at the start of the next one.
        const uint16_t id = r.UInt16(), x = r.UInt16(), y = r.UInt16();
        const uint8_t op = r.Byte();
        if (InEventMaps()) {
            // The event maps place and take away copies of the NPC.
            if (Tqo_NPCManager* npcs = NpcManager()) AddOrRemoveNpcCopy(*npcs, id, x, y, op);
            continue;
        }
        Tqo_NPC* found = nullptr;
        ForEachMapNpc([&](Tqo_NPC& n) {
            if (found || n.NpcId != id) return;
            // Op 1 takes the first hidden NPC with the id wherever it stands, since it is moved
            // next; op 2 needs a shown one at exactly this position. Another op finds none.
            if ((op == 1 && n.Shown == 0) || (op == 2 && n.Shown != 0 && n.X == x && n.Y == y)) found = &n;
        });
        if (!found) continue;
        if (op == 1) {
            found->X = found->HomeX = x;
            found->Y = found->HomeY = y;
            found->SetShown(true);
        } else {
            found->SetShown(false);
            // Op 1 does not touch the mark, so it is cleared here; otherwise the NPC would come
            // back with its old one.
            found->EventMark = 0;
        }
    }
}

void GuardNpcShown(uint8_t v) {
    uint8_t& guard = Instance<HandlersMapEventInstances>().OwnGuard;
    // Other values keep the flag, and the lines below still apply it to the NPC.
    if (v == 1) guard = 1;
    if (v == 2) guard = 0;
    if (EventOwnMap() == 15000)
        if (Tqo_NPC* n = NthMapNpc(40210, 1)) n->SetShown(guard != 0);
}

void EventNpcMarks(PayloadReader& r) {
    const uint16_t count = r.UInt16();
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t id = r.UInt16(), x = r.UInt16(), y = r.UInt16();
        const uint8_t mark = r.Byte();
        Tqo_NPC* found = nullptr;
        ForEachMapNpc([&](Tqo_NPC& n) {
            if (!found && n.NpcId == id && n.X == x && n.Y == y) found = &n;
        });
        // Only the first NPC with this id at this exact position gets the mark; a record without a
        // match is passed over.
        if (found) found->EventMark = mark;
    }
}

// Mark c of the team contest (sub-code 173) and the NPC it shows.
void KingEventMark(EventCounters& c, uint8_t mark) {
    // Stage 5 is left out here because it records its marks differently, in the branch below.
    if (((c.KingStage >= 1 && c.KingStage <= 4) || c.KingStage == 6 || c.KingStage == 7) && mark >= 1 && mark <= 22) {
        c.KingMarksA[mark] = 1;
        struct Shown {
            uint16_t id;
            int nth;
        };
        static constexpr Shown kShown[] = {{60777, 1}, {60777, 2}, {60778, 1}, {60779, 1},
                                           {60780, 1}, {60780, 2}, {60781, 1}, {60781, 2}};
        // Marks 13 to 20 also show an NPC. Mark 18 is entry 5, the second NPC with id 60780.
        if (mark >= 13 && mark <= 20)
            if (Tqo_NPC* n = NthMapNpc(kShown[mark - 13].id, kShown[mark - 13].nth)) n->SetShown(true);
    } else if (c.KingStage == 5) {
        // In stage 5 any mark, even 0 or one above 20, sets these two flags; only marks up to 20
        // are also noted one by one in KingMarksB.
        c.KingMarksA[1] = 1;
        c.KingAnyMark = 1;
        if (mark <= 20) c.KingMarksB[mark] = 1;
    }
}

void KingEventStage(EventCounters& c, uint8_t t) {
    if (t < 1 || t > 7) return;
    // Stored before the map test, because KingEventMark needs the stage on every map.
    c.KingStage = t;
    if (EventOwnMap() != 2806) return;
    static constexpr uint16_t kVariants[] = {6, 9, 7, 10, 11, 12, 8};
    // Stage 5 gives id 41273 and number 11; the id alone is not enough, the NPC's Number must
    // match as well.
    const uint16_t id = static_cast<uint16_t>(41268 + t);
    Tqo_NPC* found = nullptr;
    ForEachMapNpc([&](Tqo_NPC& n) {
        if (!found && n.NpcId == id && n.Number == kVariants[t - 1]) found = &n;
    });
    if (found) found->SetShown(true);
}

// The map NPC switches: byte 1 sets, 2 clears (switch 6 is only ever set); the switch is
// then applied to the NPC on its map.
void NpcSwitch(uint8_t sub, PayloadReader& r) {
    struct Switch {
        uint8_t sub, number;
        int32_t map;
        uint16_t npc;
    };
    static constexpr Switch kSwitches[] = {{183, 1, 66, 60913},   {185, 2, 1300, 60916}, {198, 3, 3300, 60935},
                                           {203, 4, 2800, 60967}, {205, 5, 1300, 60983}, {213, 6, 2801, 38414}};
    // Sub-codes that HandleTimedMapEvent does not list also end up here: their byte is read, but
    // no table row matches.
    const uint8_t v = r.Byte();
    for (const Switch& s : kSwitches) {
        if (s.sub != sub) continue;
        if (!CommandForm()) return;
        uint8_t& on = CommandForm()->NpcSwitches[s.number];
        if (v == 1) on = 1;
        if (v == 2 && s.number != 6) on = 0;
        // The switch is kept even when the own avatar is elsewhere. For sub-code 185, value 2
        // clears switch 2 and hides NPC 60916 if the avatar is on map 1300.
        if (EventOwnMap() == s.map)
            if (Tqo_NPC* n = NthMapNpc(s.npc, 1)) n->SetShown(on != 0);
    }
}

const std::vector<HiddenPlace>& HiddenPlaces() {
    HandlersMapEventInstances& state = Instance<HandlersMapEventInstances>();
    if (state.PlacesLoaded) return state.Places;
    const uint32_t mask = Keys().Constant("hidden_places_mask", 4);
    const std::string bytes = Keys().Bytes("hidden_places_hex");
    // A place is three 4-byte words, so 24 bytes hold two places. With the length checked first,
    // the three reads in the loop can't run out halfway through a place.
    if (bytes.size() % 12 != 0) throw PlainError("bad length of setting hidden_places_hex");
    PayloadReader r(bytes);
    while (!r.AtEnd()) {
        const int32_t map = static_cast<int32_t>(r.UInt32() ^ mask);
        const int32_t x = static_cast<int32_t>(r.UInt32() ^ mask);
        const int32_t y = static_cast<int32_t>(r.UInt32() ^ mask);
        state.Places.push_back({map, x, y});
    }
    // Set last, so a setting of bad length throws again on the next use instead of passing for an
    // empty table. After this the list is not changed here, which keeps the returned reference
    // valid.
    state.PlacesLoaded = true;
    return state.Places;
}

// Records of (id, x, y, op) to the payload's end: op 1 keeps the NPC's hidden place in the
// player list's slot and shows it there, op 2 forgets the place and hides it. A place not in
// the table leaves the NPC alone.
void HiddenNpcPlaces(PayloadReader& r) {
    // There is no count: records of nine bytes follow one another until the payload ends.
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const uint16_t x = r.UInt16(), y = r.UInt16();
        const uint8_t op = r.Byte();
        Tqo_PlayerManager* players = PlayerManager();
        // Done before the table lookup, so a slot is forgotten even if its place is not in the
        // table.
        if (op == 2 && players)
            for (Tqo_PlayerManager::EventSlot& slot : players->EventSlots)
                if (slot.a == id && slot.c == x && slot.d == y) slot = {};
        const std::vector<HiddenPlace>& places = HiddenPlaces();
        const auto place = std::find_if(places.begin(), places.end(), [&](const HiddenPlace& p) { return p.x == x && p.y == y; });
        if (place == places.end()) continue;
        if (op == 1) {
            // Only NPCs 60234 and 60235 have a slot: another id is a range error.
            const std::size_t slot = CheckIndex(int64_t{id} - 60234, 2);
            // Id 60234 goes to slot 0 and 60235 to slot 1. The slot is filled before the map test
            // below, so it also keeps places on other maps.
            if (players) players->EventSlots[slot] = {static_cast<uint16_t>(id), place->map, x, y};
        }
        // Other ops only forget a slot; they neither show nor hide.
        if ((op != 1 && op != 2) || place->map != EventOwnMap()) continue;
        if (id < 0 || id > 0xFFFF) continue;  // no NPC carries it
        if (Tqo_NPC* n = NthMapNpc(static_cast<uint16_t>(id), 1)) {
            // The position is set for op 2 as well, so the NPC is hidden at the named place.
            n->X = n->HomeX = x;
            n->Y = n->HomeY = y;
            n->SetShown(op == 1);
        }
    }
}

}  // namespace

void HandleTimedMapEvent(ClientContext&, uint8_t sub, PayloadReader& r) {
    switch (sub) {
        case 99: return GuardNpcShown(r.Byte());
        case 100: return TimedEventState(r);
        case 101: return EventNpcMoves(r);
        case 102: {
            // Read before the test for the control form, so the field is consumed either way.
            const uint16_t v = r.UInt16();
            if (ControlForm()) ControlForm()->Counters.EventRemaining = v;
            return;
        }
        case 103: {
            const uint8_t phase = r.Byte(), running = r.Byte();
            if (!ControlForm()) return;
            ControlForm()->Counters.EventPhase = phase;
            ControlForm()->Counters.EventRunning = running;
            return;
        }
        case 104: return EventNpcMarks(r);
        case 112: return HiddenNpcPlaces(r);
        case 113:
            // The running effect is finished and the wait for it lifted together, and only when a
            // scene control exists.
            if (SceneCtrl()) {
                Context().Scene().FinishEffect();
                SceneCtrl()->EffectWaiting = false;
            }
            return;
        case 173: {
            const uint8_t mark = r.Byte();
            if (ControlForm()) KingEventMark(ControlForm()->Counters, mark);
            return;
        }
        case 174: {
            const uint8_t t = r.Byte();
            if (ControlForm()) KingEventStage(ControlForm()->Counters, t);
            return;
        }
        default: return NpcSwitch(sub, r);
    }
}

}  // namespace qc
