// The lobby boards' pictures in "pic\MavGame4.mrg": the Go and five-in-a-row boards with
// their 19 x 19 grid, the stones (black left, white right), the cursor ring, the side
// panels and buttons, and the Chinese chess board with its fourteen pieces and ring.
#pragma once

#include <vector>

#include "support/archive_writer.h"

namespace qc::demo {

void AppendBoardTablePictures(std::vector<test::ArchiveEntry>& sprites);

}  // namespace qc::demo
