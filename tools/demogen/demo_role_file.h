// The demo character's per-role settings file: the client's defaults, with the hot slots
// of command page 1 holding the party name prompt, an emote, PK and the game table.
// scripts/run-demo adds it to the demo data (qclient_demogen --role-file); the hot-slot
// end-to-end test writes the record itself.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace qc::demo {

// The own character of the demo's accepted login (the test server's default).
inline constexpr int32_t kDemoRoleId = 1001;
inline constexpr std::array<int16_t, 8> kDemoHotSlots{2008, 4000, 2000, 2021, -1, -1, -1, -1};

// The 492-byte role record the client reads from "prlfile\vk3<id>.prl".
std::string DemoRoleRecord();
// Writes it under the data folder unless the demo already saved one.
bool WriteDemoRoleFile(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
