// The controls both look pickers lay out the same way: per row a previous and a next arrow
// and a slider thumb on a 51-pixel track; under the rows OK and Cancel.
#pragma once

#include <cstdint>
#include <functional>

namespace qc {

class Tqo_Button;
class Tqo_Form;
class Tqo_ScrollButton;

struct PickerRowControls {
    int32_t ThumbLeft = 0, ThumbRight = 0;
    Tqo_Button* Previous = nullptr;
    Tqo_Button* Next = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
};

struct PickerRowActions {
    std::function<void()> Previous, Next, ThumbMoved, ThumbReleased;
};

void BuildPickerRow(Tqo_Form* owner, PickerRowControls& row, int32_t previousX, int32_t nextX, int32_t thumbLeft,
                    int32_t y, int32_t nextHeight, PickerRowActions actions);
void BuildPickerOkCancel(Tqo_Form* owner, std::function<void()> ok, std::function<void()> cancel);

}  // namespace qc
