// TMav_Jigsaw: the jigsaw game of mini-game kinds 24, 33-35 and 50. A 320 x 480 picture
// is cut into a grid; the pieces lie shuffled in the tray on the right, and the player
// drags them onto the board on the left or swaps board pieces. Variant 0 plays three
// pictures in a row with finer grids, variants 1-3 one picture. Screen coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

struct TJigsawPiece {
    uint8_t number = 0, column = 0, row = 0, present = 0;
    TRect source;
};

class TMav_Jigsaw final : public SmallGame {
public:
    // `kind` is the mini-game kind (50 uses an item on a win); the variant follows it.
    explicit TMav_Jigsaw(int32_t kind);

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    // The grid lines, over the finished scene.
    void DrawOverScene(Tqo_PlainPic& screen) override { DrawGridLines(screen); }
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    static int32_t VariantOfKind(int32_t kind);
    void LoadPicture();
    void Shuffle();
    bool IsSolved() const;
    // The grid between the cells of board and tray (green on the board, red in the tray).
    void DrawGridLines(Tqo_PlainPic& work) const;
    // The tray slot or board cell under the screen point; -1 when none.
    int32_t SlotAt(int32_t x, int32_t y) const { return CellAt(x - 354, y - 4); }
    int32_t BoardCellAt(int32_t x, int32_t y) const { return CellAt(x - 34, y - 4); }

    int32_t kind = 24, variant = 0;
    std::string pictureNames[4], previewNames[4];
    uint8_t pictureNo = 1, pieceCount = 0, pieceW = 0, pieceH = 0, cols = 0, rows = 0;
    std::vector<uint8_t> trayOrder;
    std::vector<TJigsawPiece> tray, board;
    int32_t pickedSlot = -1, pickedCell = -1;
    int32_t secondsLeft = 300;
    uint32_t timer = 0;
    bool lost = false, won = false, endDue = false;

private:
    int32_t CellAt(int32_t x, int32_t y) const;
    void CheckSolved();

    Tqo_PlainPic picture_;
    Tqo_Mem8bit preview_;
};

}  // namespace qc
