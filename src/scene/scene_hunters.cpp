/*
 * Ties the hunter manager's wandering actors to the scene's map events. Creating the scene hands
 * the manager a link object, entering a map turns the event package's entries into placement
 * records, and the frame step advances the actors. Through the link come the questions about map
 * objects, events and sea cells, answered from scene globals that may be null; a missing one means
 * a refusal or no action.
 */
#include "scene/scene_hunters.h"

#include <algorithm>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "scene/rud_draw.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

class SceneHunterLink final : public HunterSceneLink {
public:
    bool CanTrigger(int32_t objectNumber) override {
        // The range is tested before Item is called; a number outside 0 to kSlots - 1 counts as
        // not triggerable.
        if (!RudObjArray() || objectNumber < 0 || objectNumber >= TRud_objArray::kSlots) return false;
        return HunterObjectTriggerable(RudObjArray()->Item(objectNumber));
    }
    void RunHunterEvents(const Tqo_Hunter& hunter) override {
        if (!RudEventPack() || !RudObjArray()) return;
        // The record names the actor as the cause; its EventNumber goes both into the record and
        // to Happen.
        TTouchRecord record;
        record.kind = TTouchRecord::Hunter;
        record.objectIndex = hunter.EventNumber;
        record.id = static_cast<int16_t>(hunter.NpcId);
        record.name = hunter.Name;
        RudEventPack()->Happen(*RudObjArray(), hunter.EventNumber, record);
    }
    bool IsSeaCell(int32_t x, int32_t y) override { return RudDraw() && RudDraw()->IsSeaCell(x, y); }
};

SceneHunterLink& Link() {
    // The static lives until the program ends, so the pointer given to the manager stays valid.
    static SceneHunterLink link;
    return link;
}

}  // namespace

bool HunterObjectTriggerable(const TRud_Object& o) {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (!own || !OwnRole()) return false;
    if (own->Id >= 90 && own->Id <= 400) return false;
    const int16_t slot8 = OwnRole()->EquipSlots[8].ItemId;
    if (slot8 == 23045 || slot8 == 23046 || own->ArtShowKind != 0) return false;
    // Code 0 means no requirement; with both set, one failed comparison refuses.
    if (o.ReqCode1 != 0 && !OwnRole()->CompareAttribute(o.ReqCode1, o.ReqCmp1, o.ReqValue1)) return false;
    if (o.ReqCode2 != 0 && !OwnRole()->CompareAttribute(o.ReqCode2, o.ReqCmp2, o.ReqValue2)) return false;
    return true;
}

void CreateSceneHunters() {
    HunterManager().Clear();
    HunterManager().SetSceneLink(&Link());
}

void FreeSceneHunters() {
    HunterManager().Clear();
    HunterManager().SetSceneLink(nullptr);
}

HunterPlacement PlacementOfHunterEntry(const THunterEntry& e) {
    HunterPlacement p;
    p.EventNumber = e.Index;
    p.NpcId = static_cast<uint16_t>(e.Id);
    p.Name = e.Name;
    p.HomeCellX = e.X;
    p.HomeCellY = e.Y;
    p.Direction = e.Mode;
    p.ShowFrom = e.ShowFrom;
    p.ShowTo = e.ShowTo;
    return p;
}

void LoadSceneHunters(int32_t sceneMode) {
    if (sceneMode == 6 || sceneMode == 8) return;
    HunterManager().Clear();
    if (!RudEventPack()) return;
    std::vector<HunterPlacement> records;
    // The clamp keeps the loop inside the table: a count of -1 loads nothing.
    const int32_t n = std::clamp<int32_t>(RudEventPack()->HunterCount, 0, TRud_EventPack::kHunterTableSize);
    records.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        records.push_back(PlacementOfHunterEntry(RudEventPack()->HunterTable[static_cast<std::size_t>(i)]));
    HunterManager().LoadMapHunters(records);
}

void RunSceneHunters() { HunterManager().UpdateAll(TickNow()); }

}  // namespace qc
