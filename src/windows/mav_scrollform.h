// TMav_ScrollForm: the base of windows that show a list with their own up and down
// buttons and a scroll thumb. It keeps the first row in view and the thumb in step; the
// subclass sets the rows, places and pictures the controls, draws the rows and decides in
// CloseForm how the window ends.
#pragma once

#include <cstdint>

#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_CloseButton;
class Tqo_ScrollButton;

class TMav_ScrollForm : public Tqo_Form {
public:
    TMav_ScrollForm();

    // The close button's procedure: a subclass frees its lists, unregisters and frees the
    // window and clears the variable that holds it; the base keeps the window.
    virtual void CloseForm() {}

    void ScrollUp();
    void ScrollDown();
    // While the thumb is dragged: the first row follows the thumb's place.
    void ThumbMoved();
    // The thumb follows the first row (also when it is released).
    void PlaceThumb();

    int32_t PageRows = 0;
    int32_t ScrollPicture = -1;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    int32_t RowCount = 0;
    int32_t SelectedRow = -1;
    int32_t FirstShown = 0;
    int32_t ShownCount = 0;
    int32_t ScrollPos = 0;
    Tqo_ScrollButton* Thumb = nullptr;
    Tqo_CloseButton* CloseButton = nullptr;
};

}  // namespace qc
