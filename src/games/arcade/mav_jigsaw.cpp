/*
 * Runs a jigsaw game from loading the pictures to reporting the result. The mouse calls move
 * pieces between tray and board, and a drop on a cell ends in CheckSolved, which sets the win or
 * lays out the next picture. Run only advances the clock and raises endDue; Draw paints the state
 * and, once endDue is set, stores the result and asks for the end. The tray is indexed by piece
 * number and reached through trayOrder, the board by cell. Shuffle must run before a piece can be
 * picked, since the constructor lays out none.
 */
#include "games/arcade/mav_jigsaw.h"

#include <algorithm>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "games/arcade/arcade_pictures.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr const char* kJigsawNamesAll[15] = {"1Y1", "1Y2", "1Y3", "1Y4", "1Y5", "2Y1", "2Y2", "2Y3",
                                             "2Y4", "2Y5", "3Y1", "3Y2", "3Y3", "3Y4", "3Y5"};
constexpr const char* kJigsawNamesOne[9] = {"2Y1", "2Y2", "2Y3", "2Y4", "2Y5", "3Y1", "3Y2", "3Y3", "3Y5"};

// Each grid fills the 320 x 480 picture exactly: 5 columns of 64 and 10 rows of 48 make 50 pieces.
// A new row must keep pieces equal to cols * rows, because Shuffle sizes its vectors by the first
// and fills them by the others.
struct JigsawGrid {
    uint8_t pieces, w, h, cols, rows;
};
// Variant 0 pictures 1-3, then variants 1-3.
constexpr JigsawGrid kJigsawGrids[6] = {{50, 64, 48, 5, 10}, {75, 64, 32, 5, 15}, {100, 32, 48, 10, 10},
                                        {32, 80, 60, 4, 8},  {48, 40, 80, 8, 6},  {64, 40, 60, 8, 8}};
constexpr int32_t kJigsawSeconds[4] = {300, 180, 240, 600};

// Fills the rectangle between two corners, both included, so equal x or y values give a line one
// pixel wide. Clamping to the picture first lets callers pass lines that run off it.
void JigsawLine(Tqo_PlainPic& work, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    uint16_t* pixels = work.Pixels();
    if (!pixels) return;
    const int32_t stride = work.Pitch() / 2;
    for (int32_t y = std::max(y0, 0); y <= std::min(y1, work.Height() - 1); ++y)
        for (int32_t x = std::max(x0, 0); x <= std::min(x1, work.Width() - 1); ++x) pixels[y * stride + x] = colour;
}

}  // namespace

int32_t TMav_Jigsaw::VariantOfKind(int32_t kind) {
    if (kind >= 33 && kind <= 35) return kind - 32;
    return kind == 50 ? 1 : 0;
}

TMav_Jigsaw::TMav_Jigsaw(int32_t gameKind) : kind(gameKind), variant(VariantOfKind(gameKind)) {
    const char* const* table = variant == 0 ? kJigsawNamesAll : kJigsawNamesOne;
    const int32_t size = variant == 0 ? 15 : 9;
    std::string previous;
    // Only the name just before is excluded, so neighbouring pictures differ while the first and
    // third may match. A drawn 2Y4 gets the preview name 2S4.
    for (int32_t n = 1; n <= 3; ++n) {
        std::string name = previous;
        while (name == previous) name = table[Random().Next(size)];
        previous = name;
        pictureNames[n] = name;
        previewNames[n] = std::string{name[0], 'S', name[2]};
    }
    // Starting at 3 makes CheckSolved treat the first solution of a single-picture game as the
    // last.
    pictureNo = variant == 0 ? 1 : 3;
    LoadPicture();
    secondsLeft = kJigsawSeconds[variant];
    timer = TickNow();
}

void TMav_Jigsaw::LoadPicture() {
    LoadArcadeBackground("pic\\MavGB3.mrg", pictureNames[pictureNo].c_str(), 320, 480, picture_);
    picture_.SetKeyMask(1);
    picture_.SetColorKey(0);
    LoadArcadeSprite("pic\\MavGame4.mrg", previewNames[pictureNo].c_str(), preview_);
}

void TMav_Jigsaw::Shuffle() {
    const JigsawGrid& g = kJigsawGrids[variant == 0 ? pictureNo - 1 : variant + 2];
    pieceCount = g.pieces;
    pieceW = g.w;
    pieceH = g.h;
    cols = g.cols;
    rows = g.rows;
    // The earlier picture's order stays at the front; the new numbers follow at random.
    while (trayOrder.size() < pieceCount) {
        // Repeats are thrown away until each number is in once. Keeping the old front works
        // because variant 0's counts grow from 50 to 75 to 100; a smaller grid would leave numbers
        // past the end of tray.
        const auto n = static_cast<uint8_t>(Random().Next(pieceCount));
        if (std::find(trayOrder.begin(), trayOrder.end(), n) == trayOrder.end()) trayOrder.push_back(n);
    }
    tray.assign(pieceCount, TJigsawPiece{});
    board.assign(pieceCount, TJigsawPiece{});
    for (uint8_t r = 0; r < rows; ++r)
        for (uint8_t c = 0; c < cols; ++c) {
            const size_t i = static_cast<size_t>(r) * cols + c;
            const TRect rect{c * pieceW, r * pieceH, (c + 1) * pieceW, (r + 1) * pieceH};
            tray[i] = TJigsawPiece{static_cast<uint8_t>(i), c, r, 1, rect};
            // Number 0 is also a real piece, so an empty cell is told by present, not by number.
            board[i] = TJigsawPiece{0, 0, 0, 0, rect};
        }
}

int32_t TMav_Jigsaw::CellAt(int32_t x, int32_t y) const {
    // Negative offsets are refused before dividing, since -5 / 64 truncates to 0 and would hit the
    // first column. With 64 x 48 pieces in 5 columns, the offset (130, 100) gives column 2, row 2
    // and cell 12.
    if (pieceW == 0 || pieceH == 0 || x < 0 || y < 0) return -1;
    const int32_t c = x / pieceW, r = y / pieceH;
    if (c >= cols || r >= rows) return -1;
    return r * cols + c;
}

bool TMav_Jigsaw::IsSolved() const {
    for (size_t j = 0; j < board.size(); ++j)
        if (!board[j].present || board[j].number != j) return false;
    return !board.empty();
}

void TMav_Jigsaw::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    if (lost) return;
    if (const int32_t k = SlotAt(x, y); k >= 0 && static_cast<size_t>(k) < trayOrder.size()) {
        if (tray[trayOrder[static_cast<size_t>(k)]].present) {
            pickedSlot = k;
            return;
        }
    }
    if (const int32_t j = BoardCellAt(x, y); j >= 0 && board[static_cast<size_t>(j)].present) pickedCell = j;
}

void TMav_Jigsaw::MouseUp(int32_t, uint32_t, int32_t x, int32_t y) {
    if (lost) return;
    // A picked tray piece first, then a picked board piece (both can be held when a press
    // came without its release); each is let go whatever happens.
    if (pickedSlot >= 0) {
        const int32_t j = BoardCellAt(x, y);
        if (j >= 0 && !board[static_cast<size_t>(j)].present) {
            TJigsawPiece& from = tray[trayOrder[static_cast<size_t>(pickedSlot)]];
            // The source rectangle travels with the piece, so it looks the same wherever it lies.
            // A drop on an occupied cell skips this block, and the picked piece stays in its tray
            // slot because its present flag is untouched.
            board[static_cast<size_t>(j)] = from;
            from.number = from.column = from.row = from.present = 0;
            LogInfo("jigsaw: piece " + std::to_string(board[static_cast<size_t>(j)].number) + " to cell " +
                    std::to_string(j));
            // Let go before the check, since a solved board can make Shuffle rebuild the tray this
            // index leads into.
            pickedSlot = -1;
            CheckSolved();
        }
        pickedSlot = -1;
    }
    if (pickedCell >= 0) {
        // The solution check above may have laid out the next picture's grid.
        const int32_t j = BoardCellAt(x, y);
        if (j >= 0 && static_cast<size_t>(pickedCell) < board.size()) {
            std::swap(board[static_cast<size_t>(j)], board[static_cast<size_t>(pickedCell)]);
            LogInfo("jigsaw: cells " + std::to_string(pickedCell) + " and " + std::to_string(j) + " swapped");
            pickedCell = -1;
            CheckSolved();
        }
        pickedCell = -1;
    }
}

// Pictures 1 and 2 lead on to the next, 3 ends the game. The seconds left carry over, so variant 0
// has 300 for all three pictures. Board pieces can still be swapped after the win, hence the guard
// on the log line; won stays set regardless.
void TMav_Jigsaw::CheckSolved() {
    if (!IsSolved()) return;
    if (pictureNo > 2) {
        if (!won) LogInfo("jigsaw: solved");
        won = true;
        return;
    }
    ++pictureNo;
    LoadPicture();
    Shuffle();
}

void TMav_Jigsaw::Run(int32_t, int32_t) {
    const uint32_t now = TickNow();
    if (lost) {
        if (now - timer > 3000) endDue = true;
    } else if (won) {
        // A win leaves timer at the last counted second, so this 4 s wait begins up to about a
        // second before the solving move.
        if (now - timer > 4000) endDue = true;
    } else if (now - timer > 1000) {
        --secondsLeft;
        if (secondsLeft <= 0) lost = true;
        timer = now;
    }
}

void TMav_Jigsaw::Draw(Tqo_PlainPic& work, int32_t mx, int32_t my) {
    for (size_t k = 0; k < trayOrder.size() && k < tray.size(); ++k) {
        if (static_cast<int32_t>(k) == pickedSlot) continue;
        const TJigsawPiece& p = tray[trayOrder[k]];
        if (!p.present) continue;
        const int32_t r = static_cast<int32_t>(k) / cols, c = static_cast<int32_t>(k) % cols;
        BlitArcadeFrame(work, c * pieceW + 354, r * pieceH + 4, picture_, p.source, FrameBlit::Opaque);
    }
    for (size_t j = 0; j < board.size(); ++j) {
        if (static_cast<int32_t>(j) == pickedCell || !board[j].present) continue;
        const int32_t r = static_cast<int32_t>(j) / cols, c = static_cast<int32_t>(j) % cols;
        BlitArcadeFrame(work, c * pieceW + 34, r * pieceH + 4, picture_, board[j].source, FrameBlit::Opaque);
    }
    work.Blit(674, 272, preview_, 1);
    const int32_t px = mx - pieceW / 2, py = my - pieceH / 2;
    if (pickedSlot >= 0)
        BlitArcadeFrame(work, px, py, picture_, tray[trayOrder[static_cast<size_t>(pickedSlot)]].source, FrameBlit::Opaque);
    if (pickedCell >= 0)
        BlitArcadeFrame(work, px, py, picture_, board[static_cast<size_t>(pickedCell)].source, FrameBlit::Opaque);
    if (ChineseRenderer()) {
        if (lost) ChineseRenderer()->DrawLargeTextOnPic(684, 29, 0, 0xFFE0, 0, 300, 20, "Loser!", work, true);
        else if (won) ChineseRenderer()->DrawLargeTextOnPic(684, 29, 0, 0xFFE0, 0, 300, 20, "Winner!", work, true);
        else ChineseRenderer()->DrawLargeTextOnPic(694, 9, 0, 0xFFE0, 0, 300, 20, std::to_string(secondsLeft), work, true);
    }
    if (!endDue) return;
    if (won && kind == 50 && OwnRole()) OwnRole()->UseFirstItemOfId(1, 58464);
    SmallGameResult() = won ? 1 : 0;
    // The host frees this object in the call: nothing of it is touched afterwards.
    if (SceneCtrl()) SceneCtrl()->EndSmallGame();
}

void TMav_Jigsaw::DrawGridLines(Tqo_PlainPic& work) const {
    constexpr uint16_t kGreen = 0x0400, kRed = 0xF800;  // (0, 128, 0) and (255, 0, 0)
    for (int32_t a = 0; a <= rows; ++a) {
        JigsawLine(work, 34, a * pieceH + 4, 354, a * pieceH + 4, kGreen);
        JigsawLine(work, 354, a * pieceH + 4, 674, a * pieceH + 4, kRed);
    }
    // Counting up to cols draws the closing edge as well. The board's right edge and the tray's
    // left edge share x = 354, where the green line is drawn last.
    for (int32_t b = 0; b <= cols; ++b) {
        JigsawLine(work, b * pieceW + 34, 4, b * pieceW + 34, 484, kGreen);
        JigsawLine(work, b * pieceW + 354, 4, b * pieceW + 354, 484, kRed);
    }
}

}  // namespace qc
