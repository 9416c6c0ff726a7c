// The chat text colours: the list of the eight chat channels in their colours with a
// reset entry (TMav_SetNoteColor), and the colour picker of one channel
// (TMav_SelectColor) with its colour chart, swatches and red, green and blue editors.
#pragma once

#include <array>
#include <cstdint>

#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Editor;

class TMav_SetNoteColor : public Tqo_Form {
public:
    static const std::array<uint16_t, 8> kResetColours;
    TMav_SetNoteColor();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void Open();
    void Close();
    // The channel row (0..7) holding a screen point, the last one that does; -1 for none.
    int32_t RowAt(int32_t x, int32_t y) const;
    bool OverReset(int32_t x, int32_t y) const;

    int32_t Channel = -1;
    Tqo_Button* CloseButton = nullptr;
};

class TMav_SelectColor : public Tqo_Form {
public:
    TMav_SelectColor();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void Open(int32_t channel);
    void ShowComponents();
    // Reads the editors (an out-of-range text empties its editor).
    void ReadEditors();
    void OkClick();
    void Close();

    int32_t Channel = 0;
    uint16_t Colour = 0;
    uint8_t Red = 0, Green = 0, Blue = 0;
    Tqo_Editor* RedEditor = nullptr;
    Tqo_Editor* GreenEditor = nullptr;
    Tqo_Editor* BlueEditor = nullptr;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
};

TMav_SetNoteColor*& NoteColorWindow();
TMav_SelectColor*& SelectColorWindow();
// The message log's pop-up entry: makes the channel list unless it exists, and opens it.
void OpenNoteColorWindow();

}  // namespace qc
