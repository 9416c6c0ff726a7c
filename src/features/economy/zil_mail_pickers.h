// The compose window's two pickers: the online-friends list, whose clicks build a
// comma-terminated recipient list, and the archived-mail list, whose click puts an earlier
// body into the compose window. Both are modal from their fill to their close.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_ScrollButton;
class TRud_EditMailForm;
enum class MailPurpose : uint8_t;

// The scroll and frame both pickers share.
class TZilPickerBase : public Tqo_Form {
public:
    TZilPickerBase(int32_t upTop, int32_t thumbTop, int32_t thumbLowest, int32_t thumbHighest);

    void ScrollUp();
    void ScrollDown();
    void SyncThumb();
    void ThumbMoved();

    static constexpr int32_t kPageRows = 12;
    int32_t TrackPicture = -1;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    int32_t ItemCount = 0;
    int32_t SelectedIndex = -1;
    int32_t FirstRow = 0;
    int32_t RowCount = 0;
    int32_t TopIndex = 0;
    Tqo_ScrollButton* Thumb = nullptr;
    Tqo_Button* CloseButton = nullptr;

protected:
    // Whether the stored mouse point lies in the band of x0..x1, y..y+h (screen).
    static bool MouseIn(int32_t x0, int32_t x1, int32_t y, int32_t h);
    void MakeModal();
    void Release();
};

class Tzil_FriListForm : public TZilPickerBase {
public:
    Tzil_FriListForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Fill();
    void CloseClick();
    // Removes the entry equal to `name` (with its comma) from the picked recipients.
    static ByteString RemoveName(const ByteString& picked, const ByteString& name);

    std::vector<ByteString> OnlineMarks;
    std::vector<ByteString> Names;
};

class Tzil_MailListForm : public TZilPickerBase {
public:
    Tzil_MailListForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Fill(MailPurpose kind);
    void CloseClick();

    MailPurpose ComposeKind;
    int32_t LastIndex = -1;
};

Tzil_FriListForm*& FriListForm();
Tzil_MailListForm*& MailListForm();

// The compose window's picker buttons.
void OpenFriendsPicker(TRud_EditMailForm& compose);
void OpenArchivePicker(TRud_EditMailForm& compose);

}  // namespace qc
