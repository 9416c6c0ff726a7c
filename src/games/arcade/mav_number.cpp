/*
 * Draws the countdown board and cuts the number on it from one of two digit strips, chosen by how
 * many digits the value has.
 */
#include "games/arcade/mav_number.h"

#include <string>

#include "engine/archive/mrg_file.h"
#include "games/arcade/arcade_pictures.h"

namespace qc {

TMav_Number::TMav_Number() {
    Tqo_MrgFile archive("pic\\MavGame.mrg");
    LoadArcadeSprite(archive, "Number", twoDigitStrip_);
    LoadArcadeSprite(archive, "Number01", oneDigitStrip_);
    LoadArcadeSprite(archive, "NumBoard", board_);
}

std::vector<TMav_Number::Cell> TMav_Number::Cells(int32_t value) const {
    if (value <= 0) return {};
    // This strip starts at digit 1, so 3 is cut from x 96 to 144.
    if (value <= 9) return {Cell{1, TRect{48 * (value - 1), 0, 48 * value, 48}, x + 6, y + 6}};
    const std::string digits = std::to_string(value);
    // Values here have at least two digits; 45 takes the 24-wide cells at x 96 and 120.
    const int32_t tens = digits[0] - '0', units = digits[1] - '0';
    return {Cell{2, TRect{24 * tens, 0, 24 * tens + 24, 48}, x + 6, y + 6},
            Cell{2, TRect{24 * units, 0, 24 * units + 24, 48}, x + 29, y + 6}};
}

void TMav_Number::Draw(Tqo_PlainPic& work, int32_t value) const {
    BlitArcadeFrame(work, x, y, board_, TRect{0, 0, 60, 60});
    for (const Cell& c : Cells(value))
        BlitArcadeFrame(work, c.x, c.y, c.strip == 1 ? oneDigitStrip_ : twoDigitStrip_, c.source);
}

}  // namespace qc
