// The game master's command window (F9): 22 command rows, refused by the ranges of the own
// character id; each command asks for its values with the prompts and sends the
// game-master message (code 115) in one of its five layouts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_ScrollButton;
class Tqo_TextInputForm;

// The scrolling the command window shares with both lists: 12 rows shown from `TopRow`,
// the up and down buttons and the thumb dragged along the track beside the rows.
class GmRowScroll {
public:
    static constexpr int32_t kPageRows = 12;
    static constexpr int32_t kThumbLowest = 78;

    // The up and down buttons and the thumb on `owner` (a window `height` pixels high).
    void BuildScrollControls(Tqo_Form* owner, int32_t height);
    void ScrollUp();
    void ScrollDown();
    // The thumb was dragged: the first row follows its place.
    void ThumbMoved();
    // The thumb to the place of the first row.
    void PlaceThumb();
    // The range and the rows shown for `rowCount` rows; the window made focused and modal.
    void ShowRows(Tqo_Form* owner, int32_t rowCount);

    int32_t ScrollRange = 0;
    int32_t VisibleRows = 0;
    int32_t TopRow = 0;
    int32_t ThumbHighest = 0;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
};

class TVy_GMForm : public Tqo_Form, public GmRowScroll {
public:
    explicit TVy_GMForm(int32_t ownId);
    ~TVy_GMForm() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void ShowModal();
    // Runs the command of list index k (row k + 1).
    void RunCommand(int32_t k);

    // The prompts' answers.
    void PlayerIdEntered(bool ok, int32_t v);
    void TextEntered(bool ok, const ByteString& text);
    void NumberEntered(bool ok, int32_t v);
    void OrgNameEntered(bool ok, const ByteString& text);
    void LockMinutesEntered(bool ok, int32_t v);
    void SecondNumberEntered(bool ok, int32_t v);
    void AmountEntered(bool ok, int32_t v);
    void WatchIdEntered(bool ok, int32_t v);

    // Command 19: the display switches the own id may turn (no message).
    void ToggleDisplaySwitches();

    // Whether the own id may run row `row` (1-22): 0 allowed, 1 refused with a note, 2
    // refused silently.
    static int32_t RowRefusal(int32_t ownId, int32_t row);
    static std::vector<ByteString> LabelsFor(int32_t ownId);

    int32_t OwnId = 0;
    int32_t ChosenRow = -1;
    uint8_t Command = 0;
    int32_t RowCount = 0;
    std::vector<ByteString> CommandLabels;
    ByteString TypedName;
    int32_t ItemTarget = 0;
    uint8_t HighRank = 0;
    int32_t MonitorMinutes = 0;
    int32_t JumpTarget = 0;
    int32_t PickerTarget = 0;
    Tqo_Button* CloseButton = nullptr;

    // The main prompt for the first question of a chain (1 or less), the window's own
    // prompts (2, 3, 4) for the later ones, so that an answer can ask the next question
    // while the prompt it came from closes. None for a number above 4.
    Tqo_TextInputForm* PromptFor(int32_t number);

private:
    void AskNumber(int32_t prompt, const ByteString& caption, void (TVy_GMForm::*answer)(bool, int32_t));
    void AskText(int32_t prompt, const ByteString& caption, void (TVy_GMForm::*answer)(bool, const ByteString&));
    void SendA(int32_t playerId, int32_t command);
    void Note(const ByteString& text);
};

TVy_GMForm*& GmForm();
// The player id kept between the prompts of a chain (kept for the whole run).
int32_t& PendingGmPlayerId();

// F9 of a game master: creates the window when there is none, then shows it.
void OpenGmWindow();
// The name typed in the command window (a rename or a name query), empty without the
// window: every layout-A message carries it. It is never cleared while the window lives.
ByteString GmTypedName();

// The GM windows share one frame: their picture and the scroll track beside the rows.
void DrawGmListFrame(int32_t picture, int32_t left, int32_t top);

}  // namespace qc
