// The face and figure pickers: the own character's (opened by the appearance item, a map
// event and the third-rebirth choice) and the own child's. Each row has arrows and a
// slider over the value's range for the value's sex; an animated preview shows the
// figure and the face's portrait; OK sends the new appearance.
#pragma once

#include <cstdint>

#include "features/pets/picker_row.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_ScrollButton;
class NpcServiceWindows;

class Tzv_FaceOffForm : public Tqo_Form {
public:
    // One row: the value, its thumb's track and its controls.
    struct LookRow : PickerRowControls {
        int32_t Value = 1;
    };

    Tzv_FaceOffForm() : Tzv_FaceOffForm(false) {}

    void ShowPicker(int32_t face, int32_t figure, int32_t mode);
    void FaceUp();
    void FaceDown();
    void FigureUp();
    void FigureDown();
    void ThumbMoved(LookRow& row);
    void PlaceThumb(LookRow& row);
    void Confirm();
    void Cancel();

    // The range of a row's value, by the value's sex.
    int32_t Bottom(const LookRow& row) const;
    int32_t TopOf(const LookRow& row) const;
    // The figure as the preview and the message carry it (the third rebirth's figures).
    int32_t FigureSent() const;
    // The face's portrait: kind, group and number.
    void Portrait(int32_t& kind, int32_t& group, int32_t& number) const;
    // One preview step when 100 ms have passed.
    void StepPreview(uint32_t now);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }

    LookRow Face, Figure;
    int32_t Mode = 0;
    int32_t MaleFaceTop = 4, MaleFigureTop = 8, FemaleFaceTop = 132, FemaleFigureTop = 134;
    bool Merchant = false;
    bool Reborn = false;
    uint8_t PreviewAction = 2;
    uint8_t StepCounter = 0;
    uint32_t LastStep = 0;

protected:
    explicit Tzv_FaceOffForm(bool child);
    // The child's picker: no merchant or rebirth ranges, mode 2, hidden after use.
    bool ChildLook = false;

private:
    void Arrows(LookRow& row);
    void Close();
};

class TUvo_FaceOffForm final : public Tzv_FaceOffForm {
public:
    TUvo_FaceOffForm() : Tzv_FaceOffForm(true) {}
};

// Null while no picker is open (the child's: until first used).
Tzv_FaceOffForm*& Zv_FaceOffForm();
TUvo_FaceOffForm*& Uvo_FaceOffForm();

// "ShowPicker" (face, figure, mode) for "Tzv_FaceOffForm" and "TUvo_FaceOffForm".
void InstallFacePickerOpeners(NpcServiceWindows& table);

}  // namespace qc
