// The demo's war-mode tables: "dat\Dota.dat" (51 heroes of 1,473 bytes, each with four
// skills of five levels) and "dat\Dota_Note.DAT" (1,020 notes of 101 bytes), so that a
// war started by the peer shows named heroes, usable skills and their descriptions.
#pragma once

#include <filesystem>
#include <string>

namespace qc::demo {

// The demo's name of hero 1..51 ("英雄<n>": the game's own names are not known).
std::string DemoWarHeroName(int hero);
// The demo's skill id of hero 1..51, skill 1..4 (the same at every level): the war maps
// 17001-17003 show it as picture "Dota<id - 4078>", 1 to 48.
int DemoWarSkillId(int hero, int skill);
// The note of hero, skill and level (the skill's cooldown is 5 x skill seconds).
std::string DemoWarNote(int hero, int skill, int level);

bool WriteDemoWar(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
