// The shared list pop-up, as far as the window framework and the cursor use it so far:
// its pending item and its own note pop-up, which it creates and registers with the menu
// handler while it is constructed (so the menu handler must exist first). The list pop-up
// itself is created without a parent and is neither shown nor registered.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_Form : public TMav_PopForm {
public:
    TMav_Form();
    ~TMav_Form() override;

    void ClearPendingItem() { PendingItem = 0; }

    int32_t PendingItem = 0;
    Tqo_PopForm* NotePopup = nullptr;  // owned; registered with the menu handler

    // ---- the list pop-up's settings, lines and choice (the list builder's use) ----------
    // SetListBounds resets every setting but HeaderLeft and HeaderColor and empties the
    // lists; it and ShowListPopup are ignored while the pop-up is shown.
    void SetListBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    void AddListLine(const ByteString& text);
    // 1 plain (the lines spread over the height), 2 scrolled (one line per 20 pixels).
    void ShowListPopup(uint8_t mode);
    void ClosePopup();
    bool ListShown() const { return listShown_; }
    // What a click on line `line` (1-based) does: a disabled line nothing; otherwise the
    // pop-up closes first when CloseOnChoose is on, then OnChoose runs.
    void ChooseLine(int32_t line);
    // The line under a screen point, 0 for none.
    int32_t LineAt(int32_t x, int32_t y) const;
    // The screen y of line `line` (1-based) as shown.
    int32_t LineTop(int32_t line) const;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    ByteString BackPicture;
    ByteString Title;
    uint16_t TitleColor = 31;
    bool BigTitle = false;
    int32_t TitleTop = 30;
    ByteString Header;
    uint16_t HeaderColor = 0;
    int32_t HeaderLeft = 0;
    int32_t HeaderTop = 65;
    uint16_t LineColor = 31;
    int32_t LineLeft = 0;  // 0 centres each line
    bool CloseOnChoose = true;
    std::function<void(int32_t line)> OnChoose;
    std::function<void(int32_t line)> OnHover;
    int32_t Param = 0;
    std::vector<ByteString> ExtraTexts;
    std::vector<int32_t> Extra1, Extra2, Extra3;
    bool DisableLines = false;
    std::array<bool, 11> LineDisabled{};  // lines 1..10
    uint8_t DisplayMode = 0;
    uint8_t TabIndex = 0;
    ByteString StoredPayload;
    std::vector<ByteString> Lines;
    uint8_t ShowMode = 0;

private:
    bool listShown_ = false;
    int32_t backIndex_ = -1;
};

extern TMav_Form* Mav_Form;

}  // namespace qc
