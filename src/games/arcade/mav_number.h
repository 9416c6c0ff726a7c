// TMav_Number: the countdown board that several arcade games draw each frame, a 60 x 60
// board with the seconds left on it in large digits. It has no timer of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

class TMav_Number {
public:
    TMav_Number();

    // Draws the board at (x, y) and the value on it.
    void Draw(Tqo_PlainPic& work, int32_t value) const;

    // One digit cell as the board draws it: the strip (2 two-digit, 1 one-digit), the
    // cell of the strip and where it goes.
    struct Cell {
        int32_t strip = 0;
        TRect source;
        int32_t x = 0, y = 0;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    // The digit cells of `value`: the one-digit cell for 1-9, the tens and units cells for
    // 10 and more (the first two digits of 100 and more); none for 0 and below, since the
    // one-digit strip has no zero: the board then shows empty.
    std::vector<Cell> Cells(int32_t value) const;

    int32_t x = 90, y = 60;

private:
    Tqo_Mem8bit twoDigitStrip_, oneDigitStrip_, board_;
};

}  // namespace qc
