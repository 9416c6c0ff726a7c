// The lobby boards' pictures in "pic\MavGame4.mrg": the Go and five-in-a-row boards with
// their 19 x 19 grid, the stones (black left, white right), the cursor ring, the side
// panels and buttons, and the Chinese chess board with its fourteen pieces and ring; and
// "pic\LixGame.mrg", the four-seat tables' pictures: the card faces ("F_poker", 13 ranks
// by 4 suits of 68 x 90, and their large form), backs, chess-mahjong pieces, head frames,
// portraits, buttons, banners, countdown digits, the leave box and the emote panel.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_writer.h"

namespace qc::demo {

void AppendBoardTablePictures(std::vector<test::ArchiveEntry>& sprites);
bool WriteTableGamePictures(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
