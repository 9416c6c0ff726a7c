// The demo's data of the event and notice groups: the manuals, special-art items, art
// scrolls and battle-art items in a second item file, the timed effects of the effect
// table, the move timing table and the server list "server.ini".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/effect_table_writer.h"

namespace qc::demo {

// The demo's timed effects (ids 501 and 502), added to the effect table.
std::vector<test::EffectSpec> DemoEventEffects();

// Writes "dat\Item4.dat", the move timing table "dat\MoveTime.dat" and "server.ini" under
// `share`. False (with a reason) when a file cannot be written.
bool WriteDemoEvents(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
