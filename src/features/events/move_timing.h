// How long a battle move keeps the combatant busy. Each move of the table arts (move id =
// art id x 100 + move number) has a frame count, a per-frame delay setting (20 neutral)
// and a number of tail frames; self-created arts count their frames from their own
// records. The table is our data file "dat\MoveTime.dat": a 16-bit row count, then per
// row the 32-bit move id and three bytes (frames, delay, tail frames).
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

struct MoveTimingRow {
    int32_t moveId = 0;
    uint8_t frames = 0, delay = 0, tail = 0;
};

// The rows of a timing file, sorted by move id. A cut file (range error), bytes after the
// rows, a repeated move id or tail frames beyond the frames (read error) raise.
std::vector<MoveTimingRow> ParseMoveTimingFile(const ByteString& bytes);

class MoveTimingTable {
public:
    MoveTimingTable() = default;
    explicit MoveTimingTable(std::vector<MoveTimingRow> rows) : rows_(std::move(rows)) {}
    // The row of a move; (0, 0, 0) for a move that is not in the table.
    MoveTimingRow Find(int32_t moveId) const;
    // Milliseconds, at most 65,500, for a pace step 0-10 at `frameRate` frames a second
    // (the display timer's measured rate). A product past 32 bits raises.
    int32_t MoveDuration(int32_t moveId, int32_t step, int32_t frameRate) const;
    size_t Size() const { return rows_.size(); }

private:
    std::vector<MoveTimingRow> rows_;
};

// Whether the art of the move keeps the same speed whatever the pace (its step is 0).
bool IsFixedSpeedMove(int32_t moveId);
// Whether the art's moves take 300 ms whatever the table says.
bool IsFixedDurationArt(int32_t artId);
// The frames of a self-created art: 12 for each of its four frame bytes above 80, 6 for
// each other; 0 when the own character has no record of it.
int32_t OwnArtFrameCount(int32_t artId);

// The table read from the data folder on first use (empty when the file is missing or
// damaged, which the error log says once).
const MoveTimingTable& LoadedMoveTimes();

}  // namespace qc
