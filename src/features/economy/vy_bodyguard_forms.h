// The escort agency's windows: the consign window pages through bags 1 to 4 and turns a
// click on an item into a pick (left: one piece, right: ask how many); the goods window
// lists the consignments held for the own character and takes the chosen ones; the job
// list window shows the paid jobs and accepts one. Each belongs to the escort record, which
// frees it.
#pragma once

#include <cstdint>

#include "windows/vy_bagtabs.h"
#include "windows/vy_itemcell.h"
#include "ui/qo_form.h"

namespace qc {

class TVy_BodyGaurdItemForm;
class TVy_BodyGaurdListBox;

class TVy_BodyGaurdItemImage : public TVy_BagItemCell {
public:
    TVy_BodyGaurdItemImage(TVy_BodyGaurdItemForm* form, int32_t column, int32_t row);

    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t, int32_t, int32_t) override {}
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

private:
    void Pick(uint8_t consignMode);
    TVy_BodyGaurdItemForm* form_;
};

class TVy_BodyGaurdItemForm : public TVy_BagTabsForm {
public:
    TVy_BodyGaurdItemForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // A pick on the bag place (column, row) of the selected tab.
    void ItemPicked(int32_t column, int32_t row);
};

class TVy_BodyGaurdReciveObjForm : public Tqo_Form {
public:
    static constexpr int32_t kPage = 14;

    TVy_BodyGaurdReciveObjForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void RightMouseDown(uint32_t, int32_t, int32_t) override {}
    void PageUp();
    void PageDown();
    // Sends the chosen lines (1-based) and ends the service; nothing with none chosen.
    void TakeChosen();

    // Set while the list is fresh: the multi-choice hint and the tooltips show.
    bool Hint = false;
    TVy_BodyGaurdListBox* List = nullptr;
};

class TVy_BodyGaurdListCanSendForm : public Tqo_Form {
public:
    TVy_BodyGaurdListCanSendForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // A chosen line with a job value other than 0 accepts that job and ends the service.
    void JobChosen(int32_t line);

    TVy_BodyGaurdListBox* List = nullptr;
};

}  // namespace qc
