// The scene's side of the wandering actors: it installs its link with the world, fills the
// actor table from the map's event data on every map entry, runs the actors every frame
// and answers what they ask of the scene (whether their map object may be triggered, its
// events, the sea cells).
#pragma once

#include <cstdint>

#include "world/hunters.h"

namespace qc {

struct THunterEntry;
struct TRud_Object;

void CreateSceneHunters();
void FreeSceneHunters();
// Empties the table, then fills it from the event package's actor entries, except in the
// interiors (scene modes 6 and 8), where it stays empty.
void LoadSceneHunters(int32_t sceneMode);
// The per-frame update of the actors.
void RunSceneHunters();
// The placement record of a package entry (positions stay in cells).
HunterPlacement PlacementOfHunterEntry(const THunterEntry& entry);
// Whether the own character may trigger an actor's map object: never for the ids 90-400,
// the ghost gear or a martial-art show, and only when the object's two attribute
// requirements hold.
bool HunterObjectTriggerable(const TRud_Object& object);

}  // namespace qc
