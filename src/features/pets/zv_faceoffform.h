// TUvo_FaceOffForm2: the carpet and role-style picker of the second personal stall. Two
// rows of arrows and a slider each (carpet 1-10, role style 1-16); OK asks the server for
// the stall's look.
#pragma once

#include <cstdint>

#include "ui/qo_button.h"
#include "features/pets/picker_row.h"
#include "ui/qo_form.h"
#include "ui/qo_scroll.h"

namespace qc {

class NpcServiceWindows;

class TUvo_FaceOffForm2 final : public Tqo_Form {
public:
    // One row: its value, range and controls.
    struct PickRow : PickerRowControls {
        int32_t Value = 1, Bottom = 1, Top = 1;
    };

    TUvo_FaceOffForm2();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void ShowPicker(int32_t carpet, int32_t style);
    // The arrows: a step, or at the end of the range nothing but disabling the arrow.
    void Step(PickRow& row, int32_t delta);
    // The slider: the value from the thumb's position, and the thumb put on the value.
    void ThumbMoved(PickRow& row);
    void PlaceThumb(PickRow& row);
    void Confirm();
    void Cancel();
    // The role style's figure code: styles 1-8 are figures 11-18, 9-16 are 138-145.
    int32_t PreviewFigure() const;
    // One preview step when more than 100 ms have passed: action 2 goes to 4, 3 to 2 and
    // 4-6 to 3, each after 7 steps.
    void StepPreview(uint32_t now);

    PickRow Carpet, Style;
    uint8_t PreviewAction = 2;
    uint8_t StepCounter = 0;
    uint32_t LastStep = 0;
};

// Null until first used.
TUvo_FaceOffForm2*& Uvo_FaceOffForm2();
// Registers "ShowPicker" (carpet, style) with the table the stall's item window reaches.
void InstallStallLookPickerOpener(NpcServiceWindows& table);

}  // namespace qc
