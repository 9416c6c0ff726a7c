// Arbitrary boards through the Chinese chess rules (every kind's move, the facing
// generals, the check search) and the five-in-a-row test. No crash; a refused move leaves
// the side bytes as they were.
#include <cstdint>
#include <string>
#include <vector>

#include "games/board/gobang_rules.h"
#include "games/board/xq_rules.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string("\x01\x0a\x41\x3e\x56\x4d", 6));
    seeds.push_back(std::string(40, '\x05'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    qc::Tzil_ChessBoard b;
    b.FirstPlayer = data[0] & 1;
    b.ResetBoard();
    size_t i = 1;
    // Pairs of (piece, point) move pieces around freely first (point 0 captures).
    for (; i + 1 < size && i < 33; i += 2) {
        const int32_t id = data[i] % 32 + 1;
        const int32_t p = data[i + 1] % 91;
        auto& piece = b.Pieces[static_cast<size_t>(id)];
        if (piece.PointNo != 0) b.Points[piece.PointNo].Side = 0, b.Points[piece.PointNo].General = 0;
        if (p == 0 || b.PieceAt(p) != 0) {
            piece.PointNo = 0;
            piece.Captured = 1;
            continue;
        }
        b.PlacePiece(id, p);
        b.Points[static_cast<size_t>(p)].Side = id <= 16 ? 1 : 2;
        b.Points[static_cast<size_t>(p)].General = (id == 1 || id == 17) ? 1 : 0;
    }
    for (; i + 2 < size; i += 3) {
        const int32_t id = data[i] % 32 + 1;
        const int32_t from = data[i + 1] % 100, to = data[i + 2] % 100;
        const auto before = b.Points;
        if (!b.TryPieceMove(id, from, to)) {
            for (size_t p = 0; p < before.size(); ++p)
                if (before[p].Side != b.Points[p].Side) __builtin_trap();
        } else if (b.PieceAt(to) == 0 && id >= 1) {
            b.PlacePiece(id, to);
        }
        (void)b.FindCheck(id);
        (void)b.GeneralsFace();
    }
    qc::GoBangColours cells{};
    for (size_t k = 0; k < cells.size() && k < size; ++k) cells[k] = data[k] % 3;
    (void)qc::FindFive(cells, data[1] % 25 - 3, data[2] % 25 - 3, data[3] % 3);
    return 0;
}
