// The vertical thumb that the house windows' lists share: made between a top and a bottom
// place, and the first shown row it stands for (and back) for a list of `count` entries of
// which `rows` are shown.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_element.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_ScrollButton;

Tqo_ScrollButton* MakeHouseListThumb(Tqo_GrBasic* parent, int32_t left, int32_t top, int32_t bottom,
                                     const char* picture, Notification moved, Notification released);
// The first row for the thumb's place (0 .. count - rows); `first` unchanged for a list that
// fits.
int32_t HouseListFirstRow(int32_t first, int32_t thumbTop, int32_t top, int32_t bottom, int32_t count, int32_t rows);
// The thumb's place for the first row, between top and bottom.
int32_t HouseListThumbTop(int32_t first, int32_t top, int32_t bottom, int32_t count, int32_t rows);

// A house window listing names twelve rows at a time, with arrows and a thumb on the right
// (the permission list, the game table).
class HouseNameListForm : public Tqo_Form {
public:
    static constexpr int32_t kRows = 12;
    static constexpr int32_t kThumbTop = 78, kThumbBottom = 300;

    // Entry count and drawn rows from the names; shown, focused and modal.
    void ShowNames();
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void PlaceThumb();

    std::vector<ByteString> Names;
    int32_t First = 0, DrawnRows = 0, EntryCount = 0;
    Tqo_ScrollButton* Thumb = nullptr;

protected:
    // The two arrows and the thumb at the list's right edge.
    void AddScrollControls();
};

}  // namespace qc
