/*
 * Applies the server's map event messages to the event NPCs, with HandleMapEventNpcEvent choosing
 * a reader by the sub-code. Several readers first store the news in the player directory's flags
 * or the control bar's event places, whatever map the player is on. NPC objects are changed only
 * if the place concerned is on the own map. Roaming NPCs also need the spot table, which is read
 * from disk on first use and supplies the map their message leaves out.
 */
#include "features/events/map_event_npcs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "windows/control_bar_link.h"
#include "world/npc_rules.h"
#include "engine/tables/npc_table.h"
#include "engine/texts/game_texts.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {
namespace {

// Gives 0 while there is no own avatar, which equals none of the city maps or the sea
// headquarters, so NPC objects are left alone there.
int32_t EventNpcOwnMap() {
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    return own != nullptr ? own->MapId : 0;
}

// 19 hides, 20 shows the city event NPCs 59005-59010 (places 1-6); other ids are ignored.
void CityEventNpcs(bool shown, PayloadReader& r) {
    static constexpr std::array<int32_t, 6> kCityMaps = {4000, 5000, 6000, 7000, 8000, 9151};
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        if (id < 59005 || id > 59010) continue;
        // NPC 59007 gets place 3, and its city is entry 2 of the table, map 6000. The flag is
        // written before the map test, so it is also kept for cities the player is not in.
        const size_t place = static_cast<size_t>(id - 59004);
        if (PlayerManager() != nullptr) PlayerManager()->EventFlags[place] = shown ? 1 : 0;
        if (kCityMaps[place - 1] != EventNpcOwnMap() || NpcManager() == nullptr) continue;
        if (Tqo_NPC* npc = NpcManager()->FindById(id)) npc->SetShown(shown);
    }
}

// Loaded means that loading was tried, not that it worked; after a failure Spots stays empty.
struct EventsEventSpotInstances {
    bool Loaded = false;
    std::vector<EventSpot> Spots;
};

// The roaming event NPCs' 19 slots live in the player directory's event flags from entry
// 7, 14 bytes each (LE16 NPC id, LE32 map, x, y; id 0 = free), where the map's NPC rules
// read them.
constexpr size_t kRoamingSlots = 19;
// Slot 0 starts at entry 7, just after the city flags in entries 1 to 6. Slot 18 starts at 259 and
// ends at 272, so the flags need at least 273 entries.
size_t RoamingSlotAt(size_t slot) { return 7 + 14 * slot; }

// PlayerManager() must exist; callers test it first. The id is kept in 16 bits, which is enough
// for the roaming ids around 59000.
void WriteRoamingSlot(size_t slot, int32_t id, int32_t map, int32_t x, int32_t y) {
    auto& f = PlayerManager()->EventFlags;
    const size_t at = RoamingSlotAt(slot);
    StoreLE16(&f[at], static_cast<uint16_t>(id));
    StoreLE32(&f[at + 2], static_cast<uint32_t>(map));
    StoreLE32(&f[at + 6], static_cast<uint32_t>(x));
    StoreLE32(&f[at + 10], static_cast<uint32_t>(y));
}

// The map is not compared, because the leaving message carries only id, x and y. The id is
// narrowed to 16 bits just as it was when stored.
bool RoamingSlotHolds(size_t slot, int32_t id, int32_t x, int32_t y) {
    const auto& f = PlayerManager()->EventFlags;
    const size_t at = RoamingSlotAt(slot);
    return LoadLE16(&f[at]) == static_cast<uint16_t>(id) && LoadLEInt32(&f[at + 6]) == x && LoadLEInt32(&f[at + 10]) == y;
}

// 18: roaming event NPCs arrive at (mode 1) or leave (mode 2) an event spot.
void RoamingEventNpcs(PayloadReader& r) {
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const uint16_t x = r.UInt16();
        const uint16_t y = r.UInt16();
        const uint8_t mode = r.Byte();
        // The slot is freed before the spot lookup, so a departure is recorded even if the
        // coordinates are not in the spot table.
        if (mode == 2 && PlayerManager() != nullptr)
            for (size_t k = 0; k < kRoamingSlots; ++k)
                if (RoamingSlotHolds(k, id, x, y)) {
                    WriteRoamingSlot(k, 0, 0, 0, 0);
                    break;
                }
        const std::vector<EventSpot>& spots = LoadedEventSpots();
        const auto spot = std::find_if(spots.begin(), spots.end(), [&](const EventSpot& s) { return s.x == x && s.y == y; });
        if (spot == spots.end()) continue;
        if (mode == 1 && PlayerManager() != nullptr) {
            // The ids form two ranges that fill the 19 slots without a gap: 59000-59004 use slots
            // 0-4 and 59011-59024 use 5-18. The ids between them are the city NPCs, which have
            // flags of their own.
            int32_t slot = 0;
            if (id >= 59000 && id <= 59004) slot = id - 59000;
            else if (id >= 59011 && id <= 59024) slot = id - 59006;
            WriteRoamingSlot(static_cast<size_t>(slot), id, spot->map, x, y);
        }
        if (spot->map != EventNpcOwnMap() || NpcManager() == nullptr) continue;
        if (Tqo_NPC* npc = NpcManager()->FindById(id)) {
            // The home moves together with the position, so both name the new spot.
            npc->X = npc->HomeX = x;
            npc->Y = npc->HomeY = y;
            if (mode == 1) npc->SetShown(true);
            else if (mode == 2) npc->SetShown(false);
        }
    }
}

// Puts the NPC at (x, y), its home too, and shows it.
void ShowEventNpcAt(Tqo_NPC& npc, int32_t x, int32_t y) {
    npc.X = npc.HomeX = x;
    npc.Y = npc.HomeY = y;
    npc.SetShown(true);
}

// 21: the values of the sea headquarters' 24 spots; on that map the NPCs of its spots
// show where a value arrived.
void SeaHeadquartersSpots(PayloadReader& r) {
    constexpr int32_t kSeaHeadquarters = 2885;
    auto& values = EventPlacesOfControlBar().SpotValues;
    // Each message is a complete list: a spot it does not mention goes back to 0.
    values.fill(0);
    const bool here = EventNpcOwnMap() == kSeaHeadquarters && NpcManager() != nullptr;
    // All NPCs of the spots are hidden first, and the loop below shows again those whose spot got
    // a value. In the other order the fresh ones would vanish.
    if (here)
        for (int32_t i = 0; i < NpcManager()->Top; ++i)
            if (Tqo_NPC* npc = NpcManager()->At(i); npc != nullptr && npc->NpcId >= 56660 && npc->NpcId <= 56665)
                npc->SetShown(false);
    while (!r.AtEnd()) {
        const uint8_t number = r.Byte();
        const int16_t value = r.Int16();
        const NpcEventPlace spot = SeaHeadquartersSpot(number);
        values[number] = value;
        if (!here) continue;
        // The NPC is matched by its exact position, since the message names a spot and not an NPC.
        for (int32_t i = 0; i < NpcManager()->Top; ++i)
            if (Tqo_NPC* npc = NpcManager()->At(i); npc != nullptr && npc->X == spot.x && npc->Y == spot.y) {
                npc->SetShown(true);
                break;
            }
    }
}

// 92: the travelling NPC moves to place 1..24 (0: it is nowhere).
void TravellerMoved(PayloadReader& r) {
    constexpr int32_t kTraveller = 60375;
    const uint8_t number = r.Byte();
    const int32_t own = EventNpcOwnMap();
    // Cleared first, so that number 0 can simply return below and leave the traveller nowhere.
    EventPlacesOfControlBar().TravellerMap = 0;
    Tqo_NPC* npc = NpcManager() != nullptr ? NpcManager()->FindById(kTraveller) : nullptr;
    // The message does not say where the traveller was, so it is hidden if any of its 24 places is
    // on the own map. It is shown again only if the new place is there too.
    for (int32_t k = 1; k <= 24; ++k)
        if (npc != nullptr && TravellerPlace(k).map == own) npc->SetShown(false);
    if (number == 0) return;
    const NpcEventPlace place = TravellerPlace(number);
    if (npc != nullptr && place.map == own) ShowEventNpcAt(*npc, place.x, place.y);
    EventPlacesOfControlBar().TravellerMap = place.map;
}

void NpcAppeared(PayloadReader& r) {
    const uint16_t kind = r.UInt16();
    const uint16_t map = r.UInt16();
    const uint16_t x = r.UInt16();
    const uint16_t y = r.UInt16();
    ByteString name;
    // Index 0 means that no record was found; the note then appears without a name.
    if (const uint16_t index = FindNpcRecord(kind); index != 0 && index < NpcTable().size())
        name = NpcTable()[index].NpcName();
    int32_t shownX = x, shownY = y;
    // Some maps are announced with shifted coordinates. On map 4000 the point 100,50 is shown as
    // 12900,9650; on 5000 only x moves, by 25600, and on 3000 only y. Game masters get the
    // unshifted values in a second note.
    if (map == 2000 || map == 4000 || map == 5000) shownX += map == 5000 ? 25600 : 12800;
    if (map == 3000 || map == 4000) shownY += 9600;
    Context().MessageLog().AddNote(
        name + " 出现在" + EventMapName(map) + std::to_string(shownX) + "," + std::to_string(shownY), 0);
    if (Context().OwnCharacter().IsGameMaster())
        Context().MessageLog().AddNote("** " + std::to_string(map) + "-" + std::to_string(x) + "-" + std::to_string(y) + "**",
                                       1);
}

}  // namespace

std::vector<EventSpot> ParseEventSpotFile(const ByteString& bytes) {
    PayloadReader r(bytes);
    const uint16_t count = r.UInt16();
    // The count is checked before the list is allocated. A file with 2 spots has 14 bytes: 2 for
    // the count and 6 for each spot.
    if (count > 260) throw ReadError("event spots: " + std::to_string(count) + " spots, at most 260");
    std::vector<EventSpot> spots(count);
    for (EventSpot& s : spots) {
        s.map = r.UInt16();
        s.x = r.UInt16();
        s.y = r.UInt16();
    }
    if (!r.AtEnd()) throw ReadError("event spots: bytes after the last spot");
    return spots;
}

const std::vector<EventSpot>& LoadedEventSpots() {
    EventsEventSpotInstances& s = Instance<EventsEventSpotInstances>();
    if (s.Loaded) return s.Spots;
    // Set before the attempt, so a missing or broken file is logged once and not read again for
    // every message.
    s.Loaded = true;
    try {
        const auto path = DataPath("dat\\EventSpot.dat");
        const auto bytes = path ? platform::ReadWholeFile(*path) : std::nullopt;
        if (!bytes) throw ReadError("no dat\\EventSpot.dat");
        s.Spots = ParseEventSpotFile(ByteString(*bytes));
    } catch (const GameError& e) {
        // Without the spots every roaming NPC's arrival is dropped.
        LogError(std::string("event spots: ") + e.what());
    }
    return s.Spots;
}

ByteString EventMapName(int32_t mapId) {
    // The nine big maps by their thousand; of the ninth only its own hundred (9000-9099),
    // since the other maps of that thousand are places of their own or none.
    if (mapId >= 1000 && mapId < 9000) return ByteString(ValleyNames[mapId / 1000 - 1]);
    if (mapId >= 9000 && mapId < 9100) return ByteString(ValleyNames[8]);
    if (mapId == 9151) return ByteString(ValleyNames[9]);
    if (mapId >= 9350 && mapId <= 9352) return ByteString(ValleyNames[static_cast<size_t>(mapId - 9350 + 10)]);
    return {};
}

// Must list the same sub-codes as the dispatch below, which ignores any other without reading the
// payload.
bool IsMapEventNpcEvent(uint8_t sub) { return sub == 18 || sub == 19 || sub == 20 || sub == 21 || sub == 90 || sub == 92; }

void HandleMapEventNpcEvent(uint8_t sub, PayloadReader& r) {
    if (sub == 18) RoamingEventNpcs(r);
    else if (sub == 19 || sub == 20) CityEventNpcs(sub == 20, r);
    else if (sub == 21) SeaHeadquartersSpots(r);
    else if (sub == 90) NpcAppeared(r);
    else if (sub == 92) TravellerMoved(r);
}

}  // namespace qc
