/*
 * Draws the visible part of a two-column list from the top down, writing the chosen row a second
 * time over its first drawing.
 */
#include "features/transport/two_column_rows.h"

#include <algorithm>

#include "ui/qo_element.h"

namespace qc {

void DrawTwoColumnRows(const TwoColumnLayout& at, const std::vector<ByteString>& first,
                       const std::vector<ByteString>& second, int32_t topRow, int32_t shownRows,
                       int32_t selectedRow, int32_t hover) {
    const int32_t count = static_cast<int32_t>(std::min(first.size(), second.size()));
    for (int32_t r = 0; r < shownRows; ++r) {
        const int32_t k = topRow + r;
        // With 12 entries and topRow 10, r = 2 gives k = 12 and ends the loop after two rows.
        if (k < 0 || k >= count) break;
        const size_t i = static_cast<size_t>(k);
        const int32_t y = at.Y + at.Pitch * r;
        // The hover counts screen rows but selectedRow counts list entries: with topRow 10, hover
        // 2 and selectedRow 12 are the same row.
        const bool over = r == hover;
        const uint16_t fore = over ? 0xFFE0 : 0xFFFF, back = over ? 0xF800 : 0;
        DrawSizedText(0, at.FirstX, y, 0, fore, back, at.FirstWidth, 20, first[i], !over);
        DrawSizedText(0, at.SecondX, y, 0, fore, back, at.SecondWidth, 20, second[i], !over);
        if (k == selectedRow) {
            DrawSizedText(0, at.FirstX, y, 0, 0xFFE0, 0, at.FirstWidth, 20, first[i], true);
            DrawSizedText(0, at.SecondX, y, 0, 0xFFE0, 0, at.SecondWidth, 20, second[i], true);
        }
    }
}

}  // namespace qc
