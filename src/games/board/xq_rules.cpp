/*
 * Decides whether a piece may go from one point to another on a 90-point xiangqi board and applies
 * the legal move. The position is held twice: side and general bytes per point, which the path and
 * facing tests read, and a point number per piece, which finds the piece to capture. A rule method
 * changes the point bytes and takes a captured piece off, but leaves the mover's own record on its
 * old point, so the caller must follow a success with PlacePiece. The rules fit the side at the
 * bottom moving up, and ResetBoard turns the board for the second player to keep that true.
 */
#include "games/board/xq_rules.h"

#include "base/errors.h"

namespace qc {

namespace {

bool XqOnBoard(int32_t p) { return p >= 1 && p <= 90; }
// Columns and rows count from 0: point 67 gives column 66 % 9 = 3 and row 66 / 9 = 7, the top left
// corner of the own palace.
int32_t XqColumn(int32_t p) { return (p - 1) % 9; }
int32_t XqRow(int32_t p) { return (p - 1) / 9; }

bool XqOwnPalace(int32_t p) {
    switch (p) {
        case 67: case 68: case 69: case 76: case 77: case 78: case 85: case 86: case 87: return true;
        default: return false;
    }
}

// The opposing general's palace point on the file of `p` (files 3-5), or nothing.
bool XqOpposingPalaceSameFile(int32_t own, int32_t opposing) {
    if (!XqOnBoard(own) || !XqOnBoard(opposing)) return false;
    const int32_t file = XqColumn(own);
    return file >= 3 && file <= 5 && XqColumn(opposing) == file && XqRow(opposing) <= 2;
}

}  // namespace

const std::array<uint8_t, 32> Tzil_ChessBoard::kOpening = {86, 85, 87, 84, 88, 82, 90, 83, 89, 65, 71,
                                                           55, 57, 59, 61, 63, 5,  4,  6,  3,  7,  1,
                                                           9,  2,  8,  20, 26, 28, 30, 32, 34, 36};
const std::array<int32_t, 9> Tzil_ChessBoard::kColumnX = {269, 316, 363, 411, 460, 507, 553, 603, 650};
const std::array<int32_t, 10> Tzil_ChessBoard::kRowY = {6, 51, 96, 145, 194, 244, 290, 337, 387, 434};

Tzil_ChessBoard::Tzil_ChessBoard() { ResetBoard(); }

Tzil_ChessBoard::Kind Tzil_ChessBoard::KindOf(int32_t id) {
    // Folds 17 to 32 onto 1 to 16 so that both sides share the table: id 24 gives 23 % 16 + 1 = 8,
    // a horse.
    const int32_t k = (id - 1) % 16 + 1;
    if (k == 1) return Kind::General;
    if (k <= 3) return Kind::Advisor;
    if (k <= 5) return Kind::Elephant;
    if (k <= 7) return Kind::Chariot;
    if (k <= 9) return Kind::Horse;
    if (k <= 11) return Kind::Cannon;
    return Kind::Soldier;
}

Tzil_ChessBoard::Point& Tzil_ChessBoard::PointRec(int32_t p) {
    if (!XqOnBoard(p)) throw RangeError("chess point");
    return Points[static_cast<std::size_t>(p)];
}
const Tzil_ChessBoard::Point& Tzil_ChessBoard::PointRec(int32_t p) const {
    if (!XqOnBoard(p)) throw RangeError("chess point");
    return Points[static_cast<std::size_t>(p)];
}
Tzil_ChessBoard::Piece& Tzil_ChessBoard::PieceRec(int32_t id) {
    if (id < 1 || id > 32) throw RangeError("chess piece");
    return Pieces[static_cast<std::size_t>(id)];
}
const Tzil_ChessBoard::Piece& Tzil_ChessBoard::PieceRec(int32_t id) const {
    if (id < 1 || id > 32) throw RangeError("chess piece");
    return Pieces[static_cast<std::size_t>(id)];
}

// FirstPlayer must be set before the call, since it decides the mirroring. For the second player 5
// becomes 91 - 5 = 86, so pieces 17 to 32 stand at the bottom and the upward-moving rules fit
// them.
void Tzil_ChessBoard::ResetBoard() {
    for (int32_t p = 0; p <= 90; ++p) Points[static_cast<std::size_t>(p)] = Point{static_cast<uint8_t>(p), 0, 0};
    for (int32_t id = 1; id <= 32; ++id) {
        Piece& piece = Pieces[static_cast<std::size_t>(id)];
        piece = Piece{};
        piece.Id = static_cast<uint8_t>(id);
        const uint8_t start = kOpening[static_cast<std::size_t>(id - 1)];
        const uint8_t p = FirstPlayer ? start : MirrorPoint(start);
        PlacePiece(id, p);
        Points[p].Side = id <= 16 ? 1 : 2;
        if (id == 1 || id == 17) Points[p].General = 1;
    }
    SelectedId = 0;
    LastCapturedId = 0;
    // Must be a valid id, not 0: the table clears this piece's highlight through PieceRec on the
    // opponent's first move, and PieceRec throws on 0.
    LastMovedId = 1;
}

uint8_t Tzil_ChessBoard::PieceAt(int32_t p) const {
    for (int32_t id = 1; id <= 32; ++id)
        if (Pieces[static_cast<std::size_t>(id)].PointNo == p) return static_cast<uint8_t>(id);
    return 0;
}

void Tzil_ChessBoard::PlacePiece(int32_t id, int32_t p) {
    Piece& piece = PieceRec(id);
    PointRec(p);  // range check
    piece.PointNo = static_cast<uint8_t>(p);
    piece.X = kColumnX[static_cast<std::size_t>(XqColumn(p))];
    piece.Y = kRowY[static_cast<std::size_t>(XqRow(p))];
    piece.HitLeft = piece.X;
    piece.HitTop = piece.Y;
    piece.HitRight = piece.X + 43;
    piece.HitBottom = piece.Y + 47;
}

void Tzil_ChessBoard::CaptureAt(int32_t to) {
    // Works in the middle of a move because the mover's record is still on its old point, so the
    // piece found on `to` is the one being taken. After PlacePiece both would share the point and
    // the lower id would be returned.
    const uint8_t id = PieceAt(to);
    if (id == 0) return;
    Piece& piece = Pieces[id];
    LastCapturedId = id;
    piece.Captured = 1;
    piece.Dragged = 0;
    piece.Highlighted = 0;
    piece.HitLeft = piece.HitTop = piece.HitRight = piece.HitBottom = 0;
    piece.PointNo = 0;
    piece.X = -100;
    piece.Y = -100;
}

uint8_t Tzil_ChessBoard::ApplyAndCapture(int32_t from, int32_t to, bool checkFacing) {
    Point& src = Points[static_cast<std::size_t>(from)];
    Point& dst = Points[static_cast<std::size_t>(to)];
    const uint8_t oldSrc = src.Side, oldDst = dst.Side;
    const bool targetHeldGeneral = dst.General != 0;
    // The move is made on the side bytes first, because GeneralsFace reads them to find blockers.
    // If it leaves the generals facing, both bytes go back, and nothing else has changed yet.
    dst.Side = src.Side;
    src.Side = 0;
    if (checkFacing && !targetHeldGeneral && GeneralsFace()) {
        src.Side = oldSrc;
        dst.Side = oldDst;
        return 0;
    }
    CaptureAt(to);
    return 1;
}

uint8_t Tzil_ChessBoard::GeneralsFace() const {
    const uint8_t own = Pieces[FirstPlayer ? 1 : 17].PointNo;
    const uint8_t opposing = Pieces[FirstPlayer ? 17 : 1].PointNo;
    if (!XqOwnPalace(own) || !XqOpposingPalaceSameFile(own, opposing)) return 0;
    for (int32_t p = own - 9; p > opposing; p -= 9)
        if (Occupied(p)) return 0;
    return 1;
}

uint8_t Tzil_ChessBoard::FirstGeneralPoint() const {
    uint8_t found = 0;
    for (int32_t p = 1; p <= 90; ++p)
        if (Points[static_cast<std::size_t>(p)].General && Points[static_cast<std::size_t>(p)].Side == 1)
            found = static_cast<uint8_t>(p);
    return found;
}

uint8_t Tzil_ChessBoard::SecondGeneralPoint() const {
    uint8_t found = 0;
    for (int32_t p = 1; p <= 90; ++p)
        if (Points[static_cast<std::size_t>(p)].General && Points[static_cast<std::size_t>(p)].Side == 2)
            found = static_cast<uint8_t>(p);
    return found;
}

uint8_t Tzil_ChessBoard::TryGeneralMove(int32_t from, int32_t to) {
    if (!XqOnBoard(from) || !XqOnBoard(to)) return 0;
    Point& src = Points[static_cast<std::size_t>(from)];
    Point& dst = Points[static_cast<std::size_t>(to)];
    if (src.Side == dst.Side) return 0;
    if (!XqOwnPalace(to)) return 0;
    const int32_t d = to - from;
    if (d != 1 && d != -1 && d != 9 && d != -9) return 0;
    // The facing test is made from the destination before any byte changes, so a refusal needs no
    // undo. ApplyAndCapture isn't used here because it moves the side byte but not the general
    // flag.
    if (!dst.General) {
        const uint8_t opposing = Pieces[FirstPlayer ? 17 : 1].PointNo;
        if (XqOpposingPalaceSameFile(to, opposing)) {
            bool blocked = false;
            for (int32_t p = to - 9; p > opposing; p -= 9)
                if (Occupied(p)) blocked = true;
            if (!blocked) return 0;
        }
    }
    dst.Side = src.Side;
    dst.General = src.General;
    src.Side = 0;
    src.General = 0;
    CaptureAt(to);
    return 1;
}

uint8_t Tzil_ChessBoard::TryAdvisorMove(int32_t from, int32_t to) {
    if (!XqOnBoard(from) || !XqOnBoard(to)) return 0;
    if (Points[static_cast<std::size_t>(from)].Side == Points[static_cast<std::size_t>(to)].Side) return 0;
    const bool corner = from == 67 || from == 69 || from == 85 || from == 87;
    const bool toCorner = to == 67 || to == 69 || to == 85 || to == 87;
    if (!((corner && to == 77) || (from == 77 && toCorner))) return 0;
    return ApplyAndCapture(from, to, true);
}

uint8_t Tzil_ChessBoard::TryElephantMove(int32_t from, int32_t to) {
    if (!XqOnBoard(from) || !XqOnBoard(to)) return 0;
    if (Points[static_cast<std::size_t>(from)].Side == Points[static_cast<std::size_t>(to)].Side) return 0;
    // Each row is two end points and the point between them, which must be empty: 84 to 64 passes
    // 74. The lowest number is 48, in the first row on the own bank, so an elephant can't cross
    // the river.
    static constexpr int32_t kPairs[8][3] = {{84, 64, 74}, {84, 68, 76}, {88, 68, 78}, {88, 72, 80},
                                             {64, 48, 56}, {48, 68, 58}, {52, 72, 62}, {52, 68, 60}};
    for (const auto& pair : kPairs) {
        if ((from == pair[0] && to == pair[1]) || (from == pair[1] && to == pair[0])) {
            if (Occupied(pair[2])) return 0;
            return ApplyAndCapture(from, to, true);
        }
    }
    return 0;
}

uint8_t Tzil_ChessBoard::TryChariotMove(int32_t from, int32_t to, uint8_t test) {
    if (!XqOnBoard(from) || !XqOnBoard(to)) return 0;
    // Also refuses `from` equal to `to`, for which the walk below would step away from its end
    // point and leave the board.
    if (Points[static_cast<std::size_t>(from)].Side == Points[static_cast<std::size_t>(to)].Side) return 0;
    int32_t step = 0;
    if (XqColumn(from) == XqColumn(to))
        step = to > from ? 9 : -9;
    else if (XqRow(from) == XqRow(to))
        step = to > from ? 1 : -1;
    else
        return 0;
    // Looks at the points between the two ends: from 82 to 55 it checks 73 and 64. An enemy on
    // `to` is no obstacle but the capture.
    for (int32_t p = from + step; p != to; p += step)
        if (Occupied(p)) return 0;
    if (test) return 1;
    return ApplyAndCapture(from, to, true);
}

uint8_t Tzil_ChessBoard::TryHorseMove(int32_t from, int32_t to, uint8_t test) {
    if (!XqOnBoard(from) || !XqOnBoard(to)) return 0;
    if (Points[static_cast<std::size_t>(from)].Side == Points[static_cast<std::size_t>(to)].Side) return 0;
    struct HorseStep {
        int32_t delta, columns, leg;
    };
    // Each step has its point difference, its column change and the neighbour that must be empty:
    // 83 to 66 is -17, one column right, with the leg at 74.
    static constexpr HorseStep kSteps[8] = {{-17, 1, -9}, {-19, -1, -9}, {17, -1, 9}, {19, 1, 9},
                                            {-7, 2, 1},   {11, 2, 1},    {7, -2, -1}, {-11, -2, -1}};
    for (const HorseStep& s : kSteps) {
        if (to - from != s.delta) continue;
        const int32_t column = XqColumn(from) + s.columns;
        // Stops steps that wrap round the board edge, and must come before the leg test: 90 to 83
        // matches -7, but column 8 + 2 = 10 is refused, where the leg would read point 91, past
        // the array.
        if (column < 0 || column > 8 || XqColumn(to) != column) return 0;
        if (Occupied(from + s.leg)) return 0;
        if (test) return 1;
        return ApplyAndCapture(from, to, true);
    }
    return 0;
}

uint8_t Tzil_ChessBoard::TryCannonMove(int32_t from, int32_t to, uint8_t test) {
    if (!XqOnBoard(from) || !XqOnBoard(to)) return 0;
    const uint8_t mover = Points[static_cast<std::size_t>(from)].Side;
    const uint8_t target = Points[static_cast<std::size_t>(to)].Side;
    if (mover == target) return 0;
    int32_t step = 0;
    if (XqColumn(from) == XqColumn(to))
        step = to > from ? 9 : -9;
    else if (XqRow(from) == XqRow(to))
        step = to > from ? 1 : -1;
    else
        return 0;
    int32_t screens = 0;
    for (int32_t p = from + step; p != to; p += step)
        if (Occupied(p)) ++screens;
    // A plain move needs a clear path and a capture exactly one piece between: from 65 to 2 in the
    // opening the cannon on 20 is the one screen, so the horse on 2 can be taken.
    if (screens == 0 && target != 0) return 0;
    if (screens == 1 && target == 0) return 0;
    if (screens > 1) return 0;
    if (test) return 1;
    return ApplyAndCapture(from, to, true);
}

uint8_t Tzil_ChessBoard::TrySoldierMove(int32_t from, int32_t to, uint8_t test) {
    if (!XqOnBoard(from) || !XqOnBoard(to)) return 0;
    if (Points[static_cast<std::size_t>(from)].Side == Points[static_cast<std::size_t>(to)].Side) return 0;
    // Own soldiers start in the row 55 to 63 and cross the river from 46-54 to 37-45. Before
    // crossing they go only forward; at 45 or less a sideways step is allowed too, but no step
    // back.
    if (to >= 64) return 0;
    if (from <= 45 && to >= 46) return 0;
    if (from <= 36 && to == from + 9) return 0;
    if (from >= 46 && from <= 63 && (to == from + 1 || to == from - 1 || to == from + 9)) return 0;
    const bool forward = to == from - 9;
    const bool sideways = (to == from + 1 || to == from - 1) && XqRow(to) == XqRow(from);
    if (!forward && !sideways) return 0;
    if (test) return 1;
    return ApplyAndCapture(from, to, true);
}

uint8_t Tzil_ChessBoard::TryPieceMove(int32_t id, int32_t from, int32_t to) {
    switch (KindOf(id)) {
        case Kind::General: return TryGeneralMove(from, to);
        case Kind::Advisor: return TryAdvisorMove(from, to);
        case Kind::Elephant: return TryElephantMove(from, to);
        case Kind::Chariot: return TryChariotMove(from, to, 0);
        case Kind::Horse: return TryHorseMove(from, to, 0);
        case Kind::Cannon: return TryCannonMove(from, to, 0);
        case Kind::Soldier: return TrySoldierMove(from, to, 0);
    }
    return 0;
}

// Run it after PlacePiece: until then the mover's new point has a side byte but no piece record,
// so PieceAt gives 0 and the piece is passed over. Keep SelectedId before the call if it is needed
// afterwards.
Tzil_ChessBoard::CheckFound Tzil_ChessBoard::FindCheck(int32_t moverId) {
    const uint8_t side = moverId <= 16 ? 1 : 2;
    const uint8_t general = side == 1 ? SecondGeneralPoint() : FirstGeneralPoint();
    for (int32_t p = 1; p <= 90; ++p) {
        if (Points[static_cast<std::size_t>(p)].Side != side) continue;
        SelectedId = PieceAt(p);
        if (SelectedId == 0) continue;
        uint8_t hit = 0;
        switch (KindOf(SelectedId)) {
            case Kind::Chariot: hit = TryChariotMove(p, general, 1); break;
            case Kind::Horse: hit = TryHorseMove(p, general, 1); break;
            case Kind::Cannon: hit = TryCannonMove(p, general, 1); break;
            case Kind::Soldier: hit = TrySoldierMove(p, general, 1); break;
            default: break;
        }
        if (hit) return CheckFound{SelectedId, static_cast<uint8_t>(p), general};
    }
    return {};
}

}  // namespace qc
