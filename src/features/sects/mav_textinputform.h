// TMav_TextInputForm: the shared text prompt. One question at a time (held in
// SharedTextPrompt), a one-line editor and a look-up pop-up (TMav_TextInputPop) whose
// lines the prompt's mode chooses. TMav_Editor is the digits-only editor of the same unit,
// used by the windows that ask for amounts.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"
#include "ui/qo_scroll.h"

namespace qc {

class TMav_TextInputForm;

class TMav_TextInputPop : public Tqo_PopForm {
public:
    TMav_TextInputPop();
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    std::array<Tqo_GrBasic*, 3> LookUpScrollButtons() const override { return {UpButton, DownButton, Thumb}; }

    void SetLineCount(int32_t n);
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void PlaceThumb();
    // The visible line (0-based) under a screen point, -1 for none.
    int32_t LineAt(int32_t x, int32_t y) const;

    int32_t LineCount = 0;
    int32_t VisibleLines = 0;
    int32_t TopLine = 0;
    int32_t TrackPicture = -1;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
};

class TMav_TextInputForm : public Tqo_Form {
public:
    using Answer = std::function<void(bool ok, const ByteString& text)>;

    explicit TMav_TextInputForm(uint8_t mode);
    ~TMav_TextInputForm() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // Another modal window cancels the prompt.
    ModalReplace OnModalReplaced() const override { return ModalReplace::CancelOnly; }
    void CancelModal() override { Cancel(); }

    void Prompt(const ByteString& caption, Answer onAnswer);
    void FillLookUpList();
    // Mode 6 outside granting: the own character's authorised names (five places, the
    // empty ones skipped) become the look-up list.
    void SetAuthorisedNames(const std::vector<ByteString>& names);
    void OpenLookUp();
    void PickLine(int32_t n);
    void Confirm();
    void PressOk();
    void Cancel();
    void Dismiss();
    // The caption's x offset: centred for up to 20 bytes, else 18.
    static int32_t CaptionOffset(const ByteString& caption);

    ByteString CaptionText;
    uint16_t CaptionColor = 0x0841;
    uint16_t CaptionBackColor = 0;
    int32_t CaptionX = 18;
    Tqo_Button* LookUpButton = nullptr;
    int32_t InputBoxPicture = -1;
    Answer OnAnswer;
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
    Tqo_Editor* Editor = nullptr;
    TMav_TextInputPop* Pop = nullptr;
    uint8_t Mode = 0;
    uint8_t Category = 0;
    std::vector<ByteString> LookUpList;
    bool ListAlive = true;  // false once dismissed
};

// The open shared prompt, null when none.
TMav_TextInputForm*& SharedTextPrompt();

// The place names of category 0..5 (5: all of them in the fixed mixed order) and the
// category labels with their screen positions.
const std::vector<ByteString>& PlaceNamesOf(int32_t category);
struct PlaceCategoryLabel {
    const char* text;
    int32_t x, y;
};
const PlaceCategoryLabel& PlaceLabel(int32_t category);

// The numeric editor: digits only; Value follows the text, saturated to the int32 range.
class TMav_Editor : public Tqo_Editor {
public:
    using Tqo_Editor::Tqo_Editor;
    void InputChar(uint8_t c) override;
    void KeyDown(uint16_t& key, uint32_t shift) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RecomputeValue();

    int32_t Value = 0;
};

}  // namespace qc
