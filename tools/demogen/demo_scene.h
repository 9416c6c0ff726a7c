// The demo's scene map with its map events: the map the demo character enters (map 0,
// entry "0000") as a scene map with elements in the four groups, an area over the start
// point with two events that ask the server, an NPC with a dialogue, and the event texts.
#pragma once

#include <filesystem>
#include <string>

namespace qc::demo {

// The demo map's number (the game entry's map).
constexpr int kDemoSceneMap = 0;

// Writes "dat\WSG.dat", "pic\ScenePic.mrg", "pic\NpcMrg3.mrg", "pic\EvtMrg3.mrg",
// "pic\EvtMrg2.mrg" and "pic\TextMrg2.mrg" under `share`. False (with a reason) when a
// file cannot be written.
bool WriteDemoScene(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
