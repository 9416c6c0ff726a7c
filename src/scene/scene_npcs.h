// The scene's side of the NPC table: it creates the table with the world, fills it from
// the map's event data on every map entry, runs it every frame and answers what the NPCs
// ask of the scene (event texts, the events of a clicked NPC).
#pragma once

#include "world/npcs.h"

namespace qc {

class TRud_EventPack;
struct TNpcEntry;

// Creates the table (when the world module is present) with the scene's link; frees it.
void CreateSceneNpcs();
void FreeSceneNpcs();
// Empties the table, then fills it from the event package's NPC entries, except in the
// interiors (scene modes 6 and 8), where it stays empty.
void LoadSceneNpcs(int32_t sceneMode);
// One NPC placed by the server or a map event, from its entry in the package's table.
void AddSceneNpcFromEntry(const TNpcEntry& entry);
// The per-frame update of the NPCs.
void RunSceneNpcs();
// The placement record of a package entry (positions stay in cells).
NpcPlacement PlacementOfEntry(const TNpcEntry& entry);

}  // namespace qc
