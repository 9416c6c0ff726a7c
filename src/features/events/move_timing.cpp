/*
 * Works out how many milliseconds a battle move lasts from a table of rows, the pace step and the
 * frame rate. LoadedMoveTimes reads and parses the data file once and keeps the table for later
 * calls. MoveDuration splits the move id into its art, then takes either the art's own frame
 * records or the table row, which Find looks up by binary search. The two range lists answer
 * separate questions: MoveDuration applies the fixed durations itself, while the fixed speeds are
 * for the caller to ask about.
 */
#include "features/events/move_timing.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "kungfu/vy_kfmanager.h"
#include "platform/files.h"

namespace qc {
namespace {

struct TimingArtRange {
    int32_t first, last;
};

constexpr TimingArtRange kFixedDurationArts[] = {
    {1124, 1124}, {2209, 2209}, {2403, 2403}, {2509, 2509}, {2613, 2613}, {3009, 3009}, {3306, 3306}, {3833, 3833},
    {3926, 3926}, {3930, 3930}, {3941, 3941}, {3957, 3957}, {3969, 3969}, {3974, 3981}, {4013, 4015}, {8014, 8014},
};

constexpr TimingArtRange kFixedSpeedArts[] = {
    {1050, 1050}, {1054, 1054}, {1125, 1125}, {1129, 1129}, {1214, 1214}, {1217, 1218}, {1335, 1335},
    {1422, 1424}, {1523, 1523}, {1526, 1527}, {1914, 1915}, {2130, 2130}, {2225, 2225}, {2311, 2311},
    {2314, 2315}, {2514, 2514}, {2517, 2518}, {2623, 2623}, {2626, 2628}, {2727, 2727}, {3207, 3207},
    {3210, 3210}, {3313, 3314}, {3613, 3613}, {3616, 3616}, {5500, 5529},
};

template <size_t N>
bool InTimingRanges(const TimingArtRange (&ranges)[N], int32_t art) {
    // Both ends of a range belong to it, so a single art is written as a pair of equal numbers.
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [art](const TimingArtRange& r) { return art >= r.first && art <= r.last; });
}

constexpr int32_t kFixedMs = 300;
constexpr int32_t kLongestMs = 65500;

struct EventsMoveTimingInstances {
    bool Loaded = false;
    MoveTimingTable Table;
};

}  // namespace

std::vector<MoveTimingRow> ParseMoveTimingFile(const ByteString& bytes) {
    PayloadReader r(bytes);
    const uint16_t count = r.UInt16();
    std::vector<MoveTimingRow> rows(count);
    for (MoveTimingRow& row : rows) {
        row.moveId = r.Int32();
        row.frames = r.Byte();
        row.delay = r.Byte();
        row.tail = r.Byte();
        // MoveDuration multiplies by frames - tail, so a longer tail would make the time negative.
        if (row.tail > row.frames) throw ReadError("move timing: tail frames beyond the frames of " + std::to_string(row.moveId));
    }
    if (!r.AtEnd()) throw ReadError("move timing: bytes after the last row");
    std::sort(rows.begin(), rows.end(), [](const MoveTimingRow& a, const MoveTimingRow& b) { return a.moveId < b.moveId; });
    // Sorting has put equal ids side by side, so comparing neighbours finds any repeat. Find needs
    // the same order for its search.
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].moveId == rows[i - 1].moveId) throw ReadError("move timing: move " + std::to_string(rows[i].moveId) + " twice");
    return rows;
}

MoveTimingRow MoveTimingTable::Find(int32_t moveId) const {
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), moveId,
                                     [](const MoveTimingRow& row, int32_t id) { return row.moveId < id; });
    // lower_bound stops at the first id not below the wanted one, which may be a different move or
    // the end, so the id is compared again.
    if (it == rows_.end() || it->moveId != moveId) return MoveTimingRow{moveId, 0, 0, 0};
    return *it;
}

// Example with rate 60, step 5 and a row of 10 frames, delay 30, tail 2: frameTime is 1000 / 61 =
// 16, tailExtra 15 and slow 5. The 8 normal frames take 21 ms each and the 2 tail frames 31 ms
// each, so 168 + 62 = 230 ms.
int32_t MoveTimingTable::MoveDuration(int32_t moveId, int32_t step, int32_t frameRate) const {
    if (step < 0 || step > 10) throw RangeError("move timing: pace step " + std::to_string(step));
    if (frameRate < 0) throw RangeError("move timing: frame rate below 0");
    // The added 1 keeps a rate of 0 from dividing by zero; it then gives 1000 ms a frame.
    const int32_t frameTime = 1000 / CheckedAdd(frameRate, 1);
    const int32_t tailExtra = step * 30 / 10;
    const int32_t art = moveId / 100;
    int32_t duration = 0;
    // Only the low 16 bits of the art decide here. Move 1000100 is art 10001 and counts its own
    // frames; move 1000099 is art 10000 and goes to the table.
    if (static_cast<uint16_t>(art) > 10000) {
        const int32_t frames = OwnArtFrameCount(static_cast<uint16_t>(art));
        // A recorded art has 24, 30, 36, 42 or 48 frames, so the pace lengthens just the 24-frame
        // one. An art without a record has 0 frames and lasts 0 ms.
        duration = CheckedMul(frameTime + (frames < 25 ? tailExtra : 0), frames);
    } else {
        const MoveTimingRow row = Find(moveId);
        if (row.frames == 0 && row.delay == 0) {
            duration = kFixedMs;
        } else {
            // The distance from 20 counts in either direction: delays 10 and 30 both add 5 ms a
            // frame at step 5.
            const int32_t slow = (row.delay > 20 ? row.delay - 20 : 20 - row.delay) * step / 10;
            duration = CheckedAdd(CheckedMul(row.frames - row.tail, frameTime + slow),
                                  CheckedMul(frameTime + tailExtra, int32_t{row.tail}));
        }
        if (IsFixedDurationArt(art)) duration = kFixedMs;
    }
    return std::min(duration, kLongestMs);
}

bool IsFixedSpeedMove(int32_t moveId) { return InTimingRanges(kFixedSpeedArts, moveId / 100); }
bool IsFixedDurationArt(int32_t artId) { return InTimingRanges(kFixedDurationArts, artId); }

int32_t OwnArtFrameCount(int32_t artId) {
    if (KFManager() == nullptr) return 0;
    for (const TVy_KFManager::OwnArt& a : KFManager()->OwnArts) {
        if (a.ArtId != artId) continue;
        int32_t frames = 0;
        // A record shorter than four bytes counts 6 for each absent one. The cast keeps bytes from
        // 128 up from comparing as negative where char is signed.
        for (size_t k = 0; k < 4; ++k) frames += k < a.C.size() && static_cast<uint8_t>(a.C[k]) > 80 ? 12 : 6;
        return frames;
    }
    return 0;
}

const MoveTimingTable& LoadedMoveTimes() {
    EventsMoveTimingInstances& s = Instance<EventsMoveTimingInstances>();
    if (s.Loaded) return s.Table;
    // Set before the attempt, so a failed read is not repeated and the error is logged once. The
    // table is assigned after a complete parse, so a failure leaves it empty.
    s.Loaded = true;
    try {
        const auto path = DataPath("dat\\MoveTime.dat");
        const auto bytes = path ? platform::ReadWholeFile(*path) : std::nullopt;
        if (!bytes) throw ReadError("no dat\\MoveTime.dat");
        s.Table = MoveTimingTable(ParseMoveTimingFile(ByteString(*bytes)));
    } catch (const GameError& e) {
        // Without the table every move takes the fixed 300 ms.
        LogError(std::string("move timing: ") + e.what());
    }
    return s.Table;
}

}  // namespace qc
