// The Chinese chess board and its move rules, seen from the own side: points 1 to 90 in
// rows of nine from the top left, the own pieces at the bottom advancing upwards. Nothing
// here draws or sends; the table game holds one board and calls these rules for the piece
// a player drops, and the check search after each drop.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

class Tzil_ChessBoard {
public:
    struct Point {
        uint8_t Number = 0;
        uint8_t Side = 0;     // 0 empty, 1 a piece of 1-16, 2 a piece of 17-32
        uint8_t General = 0;  // a general stands here
    };
    struct Piece {
        uint8_t Id = 0;
        uint8_t Captured = 0;
        uint8_t Dragged = 0;
        uint8_t Highlighted = 0;
        uint8_t PointNo = 0;  // 0 once captured
        int32_t X = 0, Y = 0;
        int32_t HitLeft = 0, HitTop = 0, HitRight = 0, HitBottom = 0;
    };
    enum class Kind : uint8_t { General, Advisor, Elephant, Chariot, Horse, Cannon, Soldier };

    // Opening points of pieces 1 to 32 in the first player's view.
    static const std::array<uint8_t, 32> kOpening;
    static const std::array<int32_t, 9> kColumnX;
    static const std::array<int32_t, 10> kRowY;

    Tzil_ChessBoard();
    virtual ~Tzil_ChessBoard() = default;

    static Kind KindOf(int32_t id);
    static uint8_t MirrorPoint(int32_t p) { return static_cast<uint8_t>(91 - p); }

    // Clears the board and places the 32 pieces from the opening table (mirrored for the
    // second player).
    void ResetBoard();

    uint8_t TryGeneralMove(int32_t from, int32_t to);
    uint8_t TryAdvisorMove(int32_t from, int32_t to);
    uint8_t TryElephantMove(int32_t from, int32_t to);
    // test 1: only whether the piece on `from` could reach `to` (no facing-generals test,
    // nothing changes); test 0: a legal move is applied.
    uint8_t TryChariotMove(int32_t from, int32_t to, uint8_t test);
    uint8_t TryHorseMove(int32_t from, int32_t to, uint8_t test);
    uint8_t TryCannonMove(int32_t from, int32_t to, uint8_t test);
    uint8_t TrySoldierMove(int32_t from, int32_t to, uint8_t test);
    // The rule of the piece's kind (applying a legal move to the side bytes and captures).
    uint8_t TryPieceMove(int32_t id, int32_t from, int32_t to);

    uint8_t GeneralsFace() const;
    uint8_t FirstGeneralPoint() const;
    uint8_t SecondGeneralPoint() const;

    // The first chariot, horse, cannon or soldier of the mover's side (by point order) that
    // could move onto the opposing general's point; 0 when none. `moverId` picks the side
    // (16 or less: side 1). Sets the selected piece id to each piece it looks at.
    struct CheckFound {
        uint8_t PieceId = 0, From = 0, GeneralPoint = 0;
    };
    CheckFound FindCheck(int32_t moverId);

    // The first piece id (1-32) whose point is `p`; 0 when none.
    uint8_t PieceAt(int32_t p) const;
    // Moves the piece record to its new point (position and hit rectangle follow).
    void PlacePiece(int32_t id, int32_t p);

    Point& PointRec(int32_t p);
    const Point& PointRec(int32_t p) const;
    Piece& PieceRec(int32_t id);
    const Piece& PieceRec(int32_t id) const;

    uint8_t FirstPlayer = 1;
    std::array<Point, 91> Points{};  // index 0 unused
    std::array<Piece, 33> Pieces{};  // index 0 unused
    uint8_t SelectedId = 0;
    uint8_t LastCapturedId = 0;
    uint8_t LastMovedId = 1;

private:
    uint8_t ApplyAndCapture(int32_t from, int32_t to, bool checkFacing);
    void CaptureAt(int32_t to);
    bool Occupied(int32_t p) const { return Points[static_cast<std::size_t>(p)].Side != 0; }
};

}  // namespace qc
