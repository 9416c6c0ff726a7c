// The demo pictures of the framework's feature widgets: the skinned scroll bar, tabs,
// list and combo parts, carets and boxes as flat frames with opaque pixels, and the JPEG
// frames of the frame animation window.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_writer.h"

namespace qc::demo {

// Appends the widget pictures that `menu` does not hold yet.
void AppendWidgetPictures(std::vector<test::ArchiveEntry>& menu);
// Writes "pic\smlanti.mrg" (the animation frames) and "pic\MavGame4.mrg" under `share`.
bool WriteWidgetAnimation(const std::filesystem::path& share, std::string& error);
// "pic\MavGame4.mrg": the light building's ground, title and frames L01 to L144.
bool WriteLightBuildingPictures(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
