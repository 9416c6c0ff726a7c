/*
 * Both helpers draw straight onto the caller's picture and return quietly when they have nothing
 * to draw or to draw with.
 */
#include "games/board/dice_drawing.h"

#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "text/qo_tpu_chin.h"

namespace qc {

void DiceBlit(Tqo_PlainPic& work, int32_t x, int32_t y, const Tqo_Mem8bit& picture) {
    if (picture.Width() > 0 && picture.Height() > 0) work.Blit(x, y, picture, 1);
}

void DiceText(Tqo_PlainPic& work, int32_t x, int32_t y, int32_t wrap, uint16_t colour, const ByteString& text,
              bool large) {
    // The renderer is looked up on each call, so text is dropped just while there is none.
    if (!ChineseRenderer()) return;
    if (large) ChineseRenderer()->DrawLargeTextOnPic(x, y, 1, colour, 0, wrap, 30, text, work, true);
    else ChineseRenderer()->DrawTextOnPic(x, y, 1, colour, 0, wrap, 30, text, work, true);
}

}  // namespace qc
