// Counts Chinese chess positions from a board by the client's own rules: each side moves in
// its own view (the other side's board is the mirror 91 - p), and a move that leaves the
// mover's general attacked by a chariot, horse, cannon or soldier is dropped, as a
// referee would. Shared by the rules test and the benchmark.
#pragma once

#include <cstdint>

#include "games/board/xq_rules.h"

namespace qc::test {

class XqPerft {
public:
    // The same position seen from the other side.
    static Tzil_ChessBoard Mirrored(const Tzil_ChessBoard& b) {
        Tzil_ChessBoard m = b;
        m.FirstPlayer = b.FirstPlayer ? 0 : 1;
        for (int32_t p = 1; p <= 90; ++p) {
            m.Points[static_cast<std::size_t>(p)].Side = b.Points[static_cast<std::size_t>(91 - p)].Side;
            m.Points[static_cast<std::size_t>(p)].General = b.Points[static_cast<std::size_t>(91 - p)].General;
        }
        for (int32_t id = 1; id <= 32; ++id) {
            auto& piece = m.Pieces[static_cast<std::size_t>(id)];
            if (piece.PointNo != 0) piece.PointNo = static_cast<uint8_t>(91 - piece.PointNo);
        }
        return m;
    }

    // Whether the side to move in `b` has its general attacked by the other side.
    bool OwnGeneralAttacked(const Tzil_ChessBoard& b) {
        for (int32_t p = 1; p <= 90; ++p)
            scratch_.Points[static_cast<std::size_t>(p)] = b.Points[static_cast<std::size_t>(91 - p)];
        scratch_.FirstPlayer = b.FirstPlayer ? 0 : 1;
        const int32_t ownGeneral = b.Pieces[b.FirstPlayer ? 1u : 17u].PointNo;
        if (ownGeneral == 0) return true;
        const int32_t target = 91 - ownGeneral;
        const int32_t first = b.FirstPlayer ? 17 : 1;
        for (int32_t id = first; id < first + 16; ++id) {
            const auto& piece = b.Pieces[static_cast<std::size_t>(id)];
            if (piece.PointNo == 0) continue;
            const int32_t from = 91 - piece.PointNo;
            uint8_t hit = 0;
            switch (Tzil_ChessBoard::KindOf(id)) {
                case Tzil_ChessBoard::Kind::Chariot: hit = scratch_.TryChariotMove(from, target, 1); break;
                case Tzil_ChessBoard::Kind::Horse: hit = scratch_.TryHorseMove(from, target, 1); break;
                case Tzil_ChessBoard::Kind::Cannon: hit = scratch_.TryCannonMove(from, target, 1); break;
                case Tzil_ChessBoard::Kind::Soldier: hit = scratch_.TrySoldierMove(from, target, 1); break;
                default: break;
            }
            if (hit) return true;
        }
        return false;
    }

    // Positions after `depth` plies from `b` (the side to move is the own side of `b`).
    uint64_t Count(Tzil_ChessBoard& b, int depth) {
        if (depth == 0) return 1;
        uint64_t total = 0;
        const int32_t first = b.FirstPlayer ? 1 : 17;
        for (int32_t id = first; id < first + 16; ++id) {
            const int32_t from = b.Pieces[static_cast<std::size_t>(id)].PointNo;
            if (from == 0) continue;
            for (int32_t to = 1; to <= 90; ++to) {
                if (!Candidate(id, from, to)) continue;
                const auto savedFrom = b.Points[static_cast<std::size_t>(from)];
                const auto savedTo = b.Points[static_cast<std::size_t>(to)];
                const auto savedMover = b.Pieces[static_cast<std::size_t>(id)];
                const uint8_t victim = b.PieceAt(to);
                const auto savedVictim = b.Pieces[victim];
                const uint8_t savedLast = b.LastCapturedId;
                if (!b.TryPieceMove(id, from, to)) continue;
                b.PlacePiece(id, to);
                if (!OwnGeneralAttacked(b)) {
                    if (depth == 1) {
                        ++total;
                    } else {
                        Tzil_ChessBoard next = Mirrored(b);
                        total += Count(next, depth - 1);
                    }
                }
                b.Points[static_cast<std::size_t>(from)] = savedFrom;
                b.Points[static_cast<std::size_t>(to)] = savedTo;
                b.Pieces[static_cast<std::size_t>(id)] = savedMover;
                b.Pieces[victim] = savedVictim;
                b.LastCapturedId = savedLast;
            }
        }
        return total;
    }

private:
    // Targets a piece of that kind could reach at all (the rules decide the rest).
    static bool Candidate(int32_t id, int32_t from, int32_t to) {
        const int32_t d = to - from;
        const int32_t dc = (to - 1) % 9 - (from - 1) % 9;
        const int32_t dr = (to - 1) / 9 - (from - 1) / 9;
        switch (Tzil_ChessBoard::KindOf(id)) {
            case Tzil_ChessBoard::Kind::General:
            case Tzil_ChessBoard::Kind::Soldier: return d == 1 || d == -1 || d == 9 || d == -9;
            case Tzil_ChessBoard::Kind::Advisor: return (dc == 1 || dc == -1) && (dr == 1 || dr == -1);
            case Tzil_ChessBoard::Kind::Elephant: return (dc == 2 || dc == -2) && (dr == 2 || dr == -2);
            case Tzil_ChessBoard::Kind::Horse: return dc * dc + dr * dr == 5;
            default: return (dc == 0) != (dr == 0);
        }
    }

    Tzil_ChessBoard scratch_;
};

}  // namespace qc::test
