/*
 * Joins the world's NPC table to the scene in both directions. CreateSceneNpcs gives the table a
 * link, through which the NPCs reach event texts, map events, battles, windows and the map's
 * blocked cells. In the other direction, entries of the event package become placement records
 * that fill or extend the table. Loading, adding and updating look the table up on each call and
 * do nothing when there is none.
 */
#include "scene/scene_npcs.h"

#include "core/client_context.h"
#include "scene/fight_place.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "scene/scene_npc_services.h"
#include "scene/vy_scene.h"
#include "world/world_module.h"

namespace qc {
namespace {

class SceneNpcLink final : public NpcSceneLink {
public:
    ByteString EventText(int32_t textId) override { return RudEventPack() ? RudEventPack()->GetText(textId) : ByteString(); }
    void RunNpcEvents(const Tqo_NPC& npc) override {
        // Both are needed: the event run works on the object array, which is dereferenced here.
        if (!RudEventPack() || !RudObjArray()) return;
        RudEventPack()->Happen(*RudObjArray(), npc.Number, TTouchRecord::OfNpc(npc));
    }
    void RequestNpcBattle(const Tqo_NPC& npc) override {
        SendFightRequest(FillFightPlace(npc.NpcId, 1, 1, 0, 0, 1), 0, npc.Number);
    }
    void ShowPrizeTab(int32_t tab) override { NpcWindows().Open("skills", "TLix_NormalForm", {"OpenPrizes", {tab}, {}, {}}); }
    void OpenListPopup(int32_t kind) override { NpcWindows().Open("list pop-up", "TMav_Form", {"BuildListPopup", {kind}, {}, {}}); }
    void BlockNpcFootprint(uint16_t picture, int32_t x, int32_t y) override {
        // The range test must come before the casts to 16 bits: an x of 65536 would otherwise wrap
        // to 0 and block a footprint at the wrong place.
        if (VySceneHandle() && x >= 0 && y >= 0 && x <= 65535 && y <= 65535)
            VySceneHandle()->BlockNpcFootprint(picture, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
    }
};

SceneNpcLink& Link() {
    // The table is handed this object's address, so it has static lifetime and outlives the
    // function call that installs it.
    static SceneNpcLink link;
    return link;
}

}  // namespace

void CreateSceneNpcs() {
    WorldModule* world = Context().FindModule<WorldModule>();
    if (!world) return;
    world->CreateNpcManager().SetSceneLink(&Link());
}

void FreeSceneNpcs() {
    if (WorldModule* world = Context().FindModule<WorldModule>()) world->FreeNpcManager();
}

NpcPlacement PlacementOfEntry(const TNpcEntry& e) {
    NpcPlacement p;
    p.Number = e.Index;
    p.NpcId = static_cast<uint16_t>(e.Id);
    p.Name = e.Name;
    p.HomeCellX = e.X;
    p.HomeCellY = e.Y;
    p.Direction = e.Mode;
    p.MoveKind = e.Motion;
    p.SecondCellX = e.X2;
    p.SecondCellY = e.Y2;
    p.ShowFrom = e.ShowFrom;
    p.ShowTo = e.ShowTo;
    // Of the entry's dialogue ids only the first goes into the record.
    p.SpeechTextId = e.DialogueIds[0];
    return p;
}

void LoadSceneNpcs(int32_t sceneMode) {
    Tqo_NPCManager* table = NpcManager();
    if (!table) return;
    // Clearing comes before the mode test, so entering mode 6 or 8, or a map without an event
    // package, also drops the NPCs of the previous map.
    table->Clear();
    if (sceneMode == 6 || sceneMode == 8 || !RudEventPack()) return;
    std::vector<NpcPlacement> records;
    // The upper clamp keeps the index inside NpcTable. A negative count passes through it: the
    // loop then does not run, and the max in the reserve keeps -1 from turning into a huge
    // unsigned size.
    const int32_t n = std::min<int32_t>(RudEventPack()->NpcCount, TRud_EventPack::kNpcTableSize);
    records.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i) records.push_back(PlacementOfEntry(RudEventPack()->NpcTable[static_cast<std::size_t>(i)]));
    table->LoadMapNpcs(records);
}

void AddSceneNpcFromEntry(const TNpcEntry& entry) {
    if (Tqo_NPCManager* table = NpcManager()) table->AddFromEvent(PlacementOfEntry(entry));
}

void RunSceneNpcs() {
    if (Tqo_NPCManager* table = NpcManager()) table->UpdateAll();
}

}  // namespace qc
