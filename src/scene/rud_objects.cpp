/*
 * Fills a fixed array of map object slots from archive entries on a map change or from a server
 * message, then derives the NPC and hunter tables from them. A load clears the old objects
 * together with the events they name, decodes the entry, loads the map's events and builds the
 * tables last, because table entries look into the events. An Id of -1 marks a free slot
 * throughout. Objects refer to events, conditions and effects by index into the event pack, so the
 * array and the pack have to change together.
 */
#include "scene/rud_objects.h"
#include "base/single_state.h"
#include "scene/scene_npcs.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "engine/archive/mrg_file.h"
#include "engine/util/locale_flag.h"
#include "scene/rud_event.h"
#include "scene/scene_elm.h"
#include "scene/scene_ground_link.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct SceneRudObjectsInstances {
    TRud_objArray* RudObjArray = nullptr;
};

TRud_objArray*& RudObjArray() { return Instance<SceneRudObjectsInstances>().RudObjArray; }

namespace {

// Stands in while no link is set, so SceneTileGround can return a reference without its callers
// testing for null.
TileGroundLink nullTileGround;
TileGroundLink* tileGround = nullptr;

}  // namespace

TileGroundLink& SceneTileGround() { return tileGround ? *tileGround : nullTileGround; }
void SetSceneTileGround(TileGroundLink* link) { tileGround = link; }

bool IsWorkObjectItem(int32_t itemId) {
    // Item ids held as signed 16-bit values arrive negative above 32767; the cast restores them,
    // so -21335 becomes 44201 and matches the second range.
    const auto id = static_cast<uint16_t>(itemId);
    static constexpr std::pair<uint16_t, uint16_t> kRanges[] = {
        {16121, 16125}, {44201, 44205}, {44211, 44211}, {44218, 44222}, {44226, 44229}, {44231, 44231},
        {55001, 55003}, {55028, 55048}, {59601, 59630}, {59634, 59663}, {59667, 59696}};
    for (const auto& [from, to] : kRanges)
        if (id >= from && id <= to) return true;
    return false;
}

void TRud_Object::CopyFrom(const TRud_Object& o) {
    X = o.X;
    Y = o.Y;
    Mode = o.Mode;
    Id = o.Id;
    ObjType = o.ObjType;
    Index = o.Index;
    Tag = o.Tag;
    Width = o.Width;
    Height = o.Height;
    Motion = o.Motion;
    Shown = o.Shown;
    Name = o.Name;
    Events = o.Events;
    ReqCode1 = o.ReqCode1;
    ReqCmp1 = o.ReqCmp1;
    ReqValue1 = o.ReqValue1;
    ReqCode2 = o.ReqCode2;
    ReqCmp2 = o.ReqCmp2;
    ReqValue2 = o.ReqValue2;
}

bool TRud_Object::ContainsPoint(int32_t x, int32_t y, int32_t cell, bool gearBlocks) const {
    if (X == -1) return false;
    // Widened to 64 bits before multiplying, so a large coordinate from the file cannot overflow.
    const int64_t cx = int64_t{X} * cell, cy = int64_t{Y} * cell;
    // A plain area starts at its top-left corner and excludes its far edge: X 10, cell 20 and
    // Width 40 cover 200 to 239.
    if (ObjType == 0) {
        const int64_t dx = x - cx, dy = y - cy;
        return dx >= 0 && dx < Width && dy >= 0 && dy < Height;
    }
    if (gearBlocks) return false;
    // The other kinds are centred on their point with both edges excluded: the same X 10, cell 20
    // and Width 40 cover 181 to 219.
    return std::llabs(x - cx) < Width / 2 && std::llabs(y - cy) < Height / 2;
}

TRud_objArray::TRud_objArray(bool openArchives) {
    // Without archives both pointers stay null, and LoadMapObjects then clears the old map and
    // returns false.
    if (!openArchives) return;
    archive3_ = OpenArchiveIfPresent("pic\\NpcMrg3.mrg");
    archive2_ = OpenArchiveIfPresent("pic\\NpcMrg2.mrg");
}

// Defined here because the header only forward-declares Tqo_MrgFile, and unique_ptr needs the
// complete type to delete it.
TRud_objArray::~TRud_objArray() = default;

TRud_Object& TRud_objArray::Item(int32_t slot) { return Items[CheckIndex(slot, kSlots)]; }
const TRud_Object& TRud_objArray::Item(int32_t slot) const { return Items[CheckIndex(slot, kSlots)]; }

// Takes the lowest free slot, or gives -1 when all are in use.
int32_t TRud_objArray::FindFreeSlot() const {
    for (int32_t i = 0; i < kSlots; ++i)
        if (Items[static_cast<std::size_t>(i)].Id == -1) return i;
    return -1;
}

// Frees the slot and resets the events it names along with their conditions and effects. The
// pack's entries are reset in place, not removed, so other indices remain valid. A null pack
// clears the object alone.
void TRud_objArray::ClearObject(int32_t slot, TRud_EventPack* pack) {
    TRud_Object& o = Item(slot);
    o.Id = -1;
    o.Name.clear();
    o.X = o.Y = 0;
    o.Mode = 0;
    o.ObjType = 0;
    o.Index = 0;
    o.ReqCode1 = o.ReqCmp1 = o.ReqCode2 = o.ReqCmp2 = 0;
    o.ReqValue1 = o.ReqValue2 = 0;
    if (pack) {
        for (int32_t e : o.Events) {
            if (!pack->HasEvent(e)) continue;
            TRud_Event& ev = pack->Event(e);
            for (int32_t c : ev.ConditionIndices)
                if (c >= 0 && c < pack->ConditionCount) pack->Condition(c).Reset();
            for (int32_t f : ev.EffectIndices)
                if (pack->HasEffect(f)) pack->Effect(f).Reset();
            ev.Reset();
        }
    }
    // Comes after the loop above, which still needs the indices to find what to reset.
    o.Events.clear();
    // Falls even when the slot was already free; the guard stops it at zero while ClearAll walks
    // every slot.
    if (Count > 0) --Count;
}

void TRud_objArray::ClearAll(TRud_EventPack* pack) {
    for (int32_t i = 0; i < kSlots; ++i) ClearObject(i, pack);
    Count = 0;
}

void TRud_objArray::ReadObjects(const ByteString& bytes, TRud_EventPack& pack, bool shortEntry) {
    ByteReader r(bytes);
    const ByteString header = r.Bytes(30);
    // The first header byte is the name's length, capped at the 29 bytes that follow it in the
    // fixed 30-byte header.
    const std::size_t n = std::min<std::size_t>(static_cast<uint8_t>(header[0]), 29);
    const ByteString mapName = header.substr(1, n);
    const ByteString tail = mapName.size() >= 3 ? mapName.substr(mapName.size() - 3) : mapName;
    // A name ending in "Map" or "map" means a tile map, anything else a scene map; this later
    // selects the cell size of 48 or 20 in ObjectsAt.
    pack.IsSceneMap = !(tail == "Map" || tail == "map");
    const int32_t count = r.Int32();
    if (count < 0 || count > kSlots) throw RangeError("map objects: " + std::to_string(count) + " objects");
    Count = count;
    for (int32_t i = 0; i < count; ++i) {
        // Each object is read whole before it takes its slot: an entry that decoded short
        // keeps the objects before the cut and ends there.
        if (shortEntry && r.Remaining() < 2) {
            Count = i;
            return;
        }
        const uint16_t slot = r.UInt16();
        // Outside the try block, so a slot number past the array raises even for a short entry.
        if (slot >= kSlots) throw RangeError("map objects: slot " + std::to_string(slot));
        TRud_Object o;
        try {
            o.Index = slot;
            o.X = r.Int32();
            o.Y = r.Int32();
            o.Mode = r.Byte();
            o.Id = r.UInt16();
            const ByteString name = r.Bytes(20);
            // The name field takes 20 bytes whatever its length byte says, which keeps the
            // following fields aligned.
            o.Name = name.substr(1, std::min<std::size_t>(static_cast<uint8_t>(name[0]), 19));
            o.Tag = r.UInt16();
            o.ObjType = r.Byte();
            o.Width = r.Int32();
            o.Height = r.Int32();
            o.Motion = r.Byte();
            o.X2 = r.Int32();
            o.Y2 = r.Int32();
            o.EncounterChance = r.Byte();
            o.Value = r.Int32();
            for (uint8_t& b : o.ShowFrom) b = r.Byte();
            for (uint8_t& b : o.ShowTo) b = r.Byte();
            o.Shown = r.Byte() == 1;
            const int32_t events = r.Int32();
            // Checked before the resize, so a damaged count cannot ask for a huge allocation: with
            // 10 bytes left, at most 2 events pass.
            if (events < 0 || static_cast<std::size_t>(events) > r.Remaining() / 4)
                throw ReadError("map objects: " + std::to_string(events) + " events");
            o.Events.resize(static_cast<std::size_t>(events));
            for (int32_t& e : o.Events) e = r.Int32();
            // Only hunter places carry these 12 extra bytes; reading them for another kind, or
            // skipping them here, would shift every later object.
            if (o.ObjType == 3) {
                o.ReqCode1 = r.Byte();
                o.ReqCmp1 = r.Byte();
                o.ReqValue1 = r.Int32();
                o.ReqCode2 = r.Byte();
                o.ReqCmp2 = r.Byte();
                o.ReqValue2 = r.Int32();
            }
        } catch (const GameError&) {
            // Past the end of the bytes (or an event count beyond them).
            if (!shortEntry) throw;
            Count = i;
            return;
        }
        // Objects land at their own slot number, not in reading order; a repeated slot replaces
        // the earlier object.
        Items[slot] = std::move(o);
    }
}

bool TRud_objArray::LoadMapObjects(int32_t mapNumber) {
    const ByteString name = TRud_EventPack::EntryName(mapNumber);
    TRud_EventPack* pack = RudEventPack();
    // Cleared before the archives are searched, so a map without an entry does not keep the
    // previous map's objects.
    ClearAll(pack);
    if (pack) {
        pack->Clear();
        pack->NpcCount = pack->HunterCount = 0;
    }
    Tqo_MrgFile* archive = nullptr;
    int32_t index = -1;
    // The first archive holding the entry wins, so NpcMrg3 overrides NpcMrg2 for the same map.
    for (Tqo_MrgFile* a : {archive3_.get(), archive2_.get()}) {
        if (!a) continue;
        index = a->FindEntry(name);
        if (index >= 0) {
            archive = a;
            break;
        }
    }
    if (!archive || !pack) return false;
    ByteString bytes;
    const char* why = "";
    bool shortEntry = false;
    if (!UnpackLzssEntry(archive->ReadWhole(index), bytes, why)) {
        LogWarning("NpC express error: " + name + ": " + why, "scene-events");
        // An entry that decodes to another length than it announces is reported; what
        // decoded short of it is read as far as it goes and the map's events load after
        // it. An entry without a packed size has nothing to read.
        if (std::string_view(why) == "packed length differs") ShowConvertedMessage("NpC express error");
        if (bytes.empty()) return false;
        shortEntry = true;
    }
    try {
        ReadObjects(bytes, *pack, shortEntry);
    } catch (const GameError& e) {
        LogWarning("map objects " + name + " damaged: " + e.what(), "scene-events");
        // Objects stored before the damage was met are dropped too, and the map's events are not
        // loaded.
        ClearAll(pack);
        return false;
    }
    pack->LoadMapEvents(name);
    // Has to follow LoadMapEvents: AddObjectEntry reads the events and effects to find an NPC's
    // dialogues.
    pack->BuildObjectTables(*this);
    return true;
}

// ---- NPC and hunter tables ---------------------------------------------------------------

void TRud_EventPack::AddObjectEntry(const TRud_objArray& objects, int32_t slot, int32_t npcPos, int32_t hunterPos) {
    const TRud_Object& o = objects.Item(slot);
    if (o.ObjType == 2) {
        TNpcEntry& n = NpcTable.at(CheckIndex(npcPos, kNpcTableSize));
        n = TNpcEntry{};
        n.Index = static_cast<int16_t>(o.Index);
        n.Id = static_cast<int16_t>(o.Id);
        n.Name = o.Name.substr(0, 20);
        n.X = o.X;
        n.Y = o.Y;
        n.Mode = o.Mode;
        // An X of -1 means the NPC has no place on the map, so it is entered hidden and without
        // motion.
        n.Shown = o.X == -1 ? 0 : (o.Shown ? 1 : 0);
        n.Motion = o.X == -1 ? 0 : o.Motion;
        n.X2 = o.X2;
        n.Y2 = o.Y2;
        n.ShowFrom = o.ShowFrom;
        n.ShowTo = o.ShowTo;
        // A talking NPC: its first event is off, has no conditions and one dialogue.
        if (!o.Events.empty() && HasEvent(o.Events[0])) {
            const TRud_Event& ev = Events[static_cast<std::size_t>(o.Events[0])];
            if (!ev.Status && ev.ConditionIndices.empty() && ev.EffectIndices.size() == 1 && HasEffect(ev.EffectIndices[0])) {
                const TRud_Effect& eff = Effects[static_cast<std::size_t>(ev.EffectIndices[0])];
                // Up to nine text ids are taken over, and negative ones become 0.
                if (eff.Kind == 1)
                    for (std::size_t i = 0; i < 9 && i < eff.TextIds.size(); ++i) n.DialogueIds[i] = std::max(0, eff.TextIds[i]);
            }
        }
    } else if (o.ObjType == 3) {
        THunterEntry& h = HunterTable.at(CheckIndex(hunterPos, kHunterTableSize));
        h = THunterEntry{};
        h.Index = static_cast<int16_t>(o.Index);
        h.Id = static_cast<int16_t>(o.Id);
        h.Name = o.Name.substr(0, 20);
        h.X = o.X;
        h.Y = o.Y;
        h.Mode = o.Mode;
        h.Shown = o.Shown ? 1 : 0;
        h.ShowFrom = o.ShowFrom;
        h.ShowTo = o.ShowTo;
    }
}

// Walks the slots in ascending order, so table order follows slot order. Reaching the last place
// of either table ends the walk for both, and each count stays below its table's size.
void TRud_EventPack::BuildObjectTables(const TRud_objArray& objects) {
    for (TNpcEntry& n : NpcTable) n = TNpcEntry{};
    int32_t npcPos = 0, hunterPos = 0;
    for (int32_t slot = 0; slot < TRud_objArray::kSlots; ++slot) {
        const TRud_Object& o = objects.Item(slot);
        if (o.Id == -1) continue;
        if (o.ObjType == 2) {
            AddObjectEntry(objects, slot, npcPos, hunterPos);
            if (npcPos == kNpcTableSize - 1) break;
            ++npcPos;
        } else if (o.ObjType == 3) {
            AddObjectEntry(objects, slot, npcPos, hunterPos);
            if (hunterPos == kHunterTableSize - 1) break;
            ++hunterPos;
        }
    }
    NpcCount = npcPos;
    HunterCount = hunterPos;
}

// Reads the whole message into Template before looking for room, so Template changes even when -1
// is returned for a full array. Any sub-code but 41 returns -1 with nothing read.
int32_t TRud_EventPack::AddServerObject(TRud_objArray& objects, uint8_t subCode, ByteReader& r) {
    if (subCode != 41) return -1;
    TRud_Object& t = objects.Template;
    r.UInt16();
    t.Id = r.UInt16();
    t.X = r.UInt16();
    t.Y = r.UInt16();
    t.Mode = r.Byte();
    t.Index = r.UInt16();
    const uint8_t n = r.Byte();
    // All n bytes are consumed although only 20 are kept, so the event list after the name is read
    // from the right place.
    t.Name = r.Bytes(n).substr(0, 20);
    const uint8_t k = r.Byte();
    t.Events.resize(k);
    for (int32_t& e : t.Events) e = r.UInt16();
    t.ObjType = 2;
    if (objects.Count >= TRud_objArray::kSlots) return -1;
    const int32_t slot = objects.FindFreeSlot();
    if (slot < 0) return -1;
    // Replaces the index read from the message, so that the object's Index matches the slot it
    // occupies.
    t.Index = slot;
    objects.Item(slot).CopyFrom(t);
    ++objects.Count;
    // The entry goes after the NPCs already listed (at its slot number it could overwrite
    // another NPC's entry); a full table takes no more.
    if (NpcCount < kNpcTableSize - 1) {
        AddObjectEntry(objects, slot, NpcCount, HunterCount);
        // The world's NPC table takes the new NPC from its entry.
        AddSceneNpcFromEntry(NpcTable[static_cast<std::size_t>(NpcCount)]);
        // Raised last, since both calls above use the old count as the new entry's position.
        ++NpcCount;
    }
    // Returned even when the NPC table was full: the object then exists in its slot without a
    // table entry.
    return slot;
}

}  // namespace qc
