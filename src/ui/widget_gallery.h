// A window that holds one of each feature widget, for the headless tests and the speed
// benchmark (and for looking at them), until the feature windows use them. It is never
// opened in a normal run.
#pragma once

#include "ui/b_animation.h"
#include "ui/b_combobox.h"
#include "ui/b_itemgrid.h"
#include "ui/b_listbox.h"
#include "ui/b_widgets.h"
#include "ui/mav_grid.h"
#include "ui/mav_memo.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_form.h"
#include "ui/rud_listbox.h"
#include "ui/rud_memo.h"

namespace qc {

class TWidgetGallery : public Tqo_Form {
public:
    // `pictureListEntries`: how many entries the picture list holds.
    explicit TWidgetGallery(int32_t pictureListEntries = 40);
    ~TWidgetGallery() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    TMav_ScrollBar* Bar = nullptr;
    TMav_Grid* Grid = nullptr;
    TB_ItemGrid* Cells = nullptr;
    TRud_Memo* Memo = nullptr;
    TMav_Memo* PromptMemo = nullptr;
    TB_ListBox* PictureList = nullptr;
    TRud_ListBox* MailList = nullptr;
    TScrollListBox* ScrollList = nullptr;
    TB_ComboBox* Combo = nullptr;
    TB_Image* Image = nullptr;
    TRud_Image* MenuImage = nullptr;
    TRud_Editor* Editor = nullptr;
    TB_Animation* Animation = nullptr;
    // The OK picture opens the shared choose window; its results are counted and logged.
    void OpenChoice();
    int32_t ChoiceResults = 0;

private:
    const void* openChoice_ = nullptr;
    const void* openChoiceList_ = nullptr;
};

}  // namespace qc
