// The shared list pop-up: the one window through which the game asks the player to pick
// a line of a list. A purpose resets it to a place and size (SetBounds), sets title,
// headers and colours, adds the lines (filling its per-line storage in step), installs
// its procedures and shows it plain or scrolled. The window only lays out, draws and
// hit-tests the lines; a left click calls OnChoose with the 1-based line number in the
// whole list, a right click OnRightChoose, and OnHover follows the line under the mouse.
// Closing through the close button or ClosePopup calls no procedure.
//
// One instance (Mav_Form), created with the common dialogs and registered with the menu
// handler; it creates and registers its own note pop-up while it is constructed (so the
// menu handler must exist first).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_CloseButton;
class TMav_ScrollBar;
class TValentNotePop;

// The "cwugon2" ground of the scrolled item and tool lists (the inventory's bag lists, the
// tool box, the advanced skills' lists): 295 wide and 326 high.
constexpr int32_t kItemListGroundWidth = 295;
constexpr int32_t kItemListGroundHeight = 326;

// The item reference the item tooltip takes: item id, value word, slot flags.
struct ItemRef {
    uint16_t ItemId = 0;
    uint16_t Value = 0;
    uint8_t SlotFlags = 0;
};

// What one show computes (kept apart so that a layout that does not fit is refused before
// the pop-up changes state).
struct ListPopupLayout {
    std::vector<int32_t> LineOffsets;
    int16_t ListTop = 0;
    uint8_t TitleX = 0;
    uint8_t LineSpacing = 0;
};

class TMav_Form : public Tqo_Form {
public:
    // Left click and right click: the 1-based line number; hover: the 0-based index.
    using LineProc = std::function<void(int32_t)>;

    static constexpr int32_t kDisabledLines = 10;
    static constexpr std::size_t kLineWords = 256;
    static constexpr std::size_t kLineItems = 500;
    static constexpr std::size_t kTipItems = 300;
    static constexpr std::size_t kPurposeTexts = 101;

    TMav_Form();
    ~TMav_Form() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // While an earlier purpose's list is open, that list is closed first (its procedures
    // never run with the new list); then the four values are set and the pop-up is reset.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

    void ResetPopup();
    void AddListLine(const ByteString& text);
    // The attached "object" is an integer a purpose keeps with the line.
    void AddListLineWithObject(const ByteString& text, int32_t object);
    void ClearLists();
    // Mode 1 plain, 2 scrolled; ignored while shown. A layout that does not fit its
    // 8-bit or 16-bit fields raises the range error before anything changes.
    void ShowListPopup(uint8_t mode);
    void LayoutLines();
    // The layout a show in `mode` would compute from the current lines and size.
    ListPopupLayout ComputeLayout(uint8_t mode) const;
    void SetLineSpacing(uint8_t pixels);
    void SetListTop(int16_t y);
    void ClosePopup();
    void PlaceScrollUpButton(uint16_t left, uint16_t top, uint16_t width, uint16_t height);
    void PlaceScrollDownButton(uint16_t left, uint16_t top, uint16_t width, uint16_t height);
    void PlaceScrollThumb(uint16_t left, uint16_t top, uint16_t width, uint16_t height);
    void ShiftScrollBar(int16_t dx, int16_t dy);
    // Ready-made choose procedures: the whole line, or its first 16 bytes without blanks
    // (the name column), names a player who becomes the private-chat partner.
    void TalkToLinePlayer(int32_t lineNumber);
    void TalkToColumnPlayer(int32_t lineNumber);

    // The line's x relative to Left: LineX, or its centred offset.
    int32_t LineXOf(std::size_t index) const;
    // The 0-based index of the line drawn in visible row `row`, or -1.
    int32_t LineOfRow(int32_t row) const;
    // The number of rows in view (plain: every line; scrolled: the bar's shown rows).
    int32_t RowsInView() const;
    // The 0-based index of the line whose hit rectangle holds the screen point, -1 none.
    int32_t LineAt(int32_t x, int32_t y) const;

    void ClearPendingItem() { PendingItem = 0; }
    bool ListShown() const { return Shown; }
    // What a left click on line `lineNumber` (1-based, whole list) does.
    void ChooseLine(int32_t lineNumber) { Choose(lineNumber, false); }

    uint8_t ListMode = 0;
    uint8_t LineSpacing = 0;
    uint8_t TitleY = 30;
    uint8_t HeaderY = 65;
    uint8_t TitleX = 0;
    uint8_t HeaderX = 0;
    uint8_t Header2X = 0;
    uint8_t LineX = 0;
    uint16_t LineColor = 31;
    uint16_t TitleColor = 31;
    uint16_t HeaderColor = 0;
    uint16_t Header2Color = 0;
    uint16_t Header2Y = 65;
    int16_t ListTop = 0;
    int16_t HoverLine = -1;
    int32_t ChosenLine = -1;
    bool LargeTitle = false;
    bool HoverHighlight = true;
    bool Shown = false;
    bool CloseOnChoose = true;
    bool CloseOnRightChoose = true;
    ByteString Title;
    ByteString Header;
    ByteString Header2;
    ByteString BackPicture;
    std::vector<ByteString> Lines;
    std::vector<int32_t> LineObjects;
    std::vector<int32_t> LineOffsets;
    LineProc OnChoose;
    LineProc OnRightChoose;
    LineProc OnHover;
    std::vector<int32_t> ValueList1, ValueList2, ValueList3;
    std::vector<ByteString> TextList;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    Tqo_CloseButton* CloseButton = nullptr;
    TMav_ScrollBar* ScrollBar = nullptr;
    int32_t PurposeValue = 0;
    int32_t PurposeValue2 = 0;
    int32_t PurposeValue3 = 0;
    // The payload a purpose keeps to feed back when a line is chosen (the prize board).
    ByteString StoredPayload;
    std::array<uint16_t, kLineWords> LineWords{};
    std::array<ItemRef, kLineItems> LineItems{};
    std::array<ItemRef, kLineItems> ChoiceItems{};
    std::array<ItemRef, kTipItems> TipItems{};
    bool DisableLines = false;
    std::array<bool, kDisabledLines> DisabledLine{};  // line k at index k - 1
    uint8_t ListStyle = 0;
    uint8_t SelectedTab = 0;
    std::array<std::array<ByteString, 2>, kPurposeTexts> PurposeTexts{};
    bool ItemTips = false;
    bool TipPending = false;
    uint32_t TipSince = 0;
    int32_t TipLine = -1;

    int32_t PendingItem = 0;
    TValentNotePop* NotePopup = nullptr;  // owned; registered with the menu handler

private:
    void Choose(int32_t lineNumber, bool right);
    void ApplyLayout(ListPopupLayout layout);
    void DrawText(int32_t x, int32_t y, const ByteString& text, uint16_t colour, uint16_t back, bool large) const;
};

TMav_Form*& Mav_Form();

}  // namespace qc
