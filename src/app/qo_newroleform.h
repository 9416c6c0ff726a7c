// Tqo_NewRoleForm: the window of the new-character stage. It first shows a full-screen
// map on which the player picks one of four starting places; then the character page:
// name and nickname, sex, face and body with a live preview, birth month and day, and
// seven attributes with a pool of free points. Confirming asks the server whether the
// name is free; the answer makes the window build the new character's record, which goes
// out with the game-entry request.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/bytestring.h"
#include "base/links.h"
#include "core/dirty_words.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"
#include "ui/qo_scroll.h"

namespace qc {


// The forbidden-name-character test (kind 1: a single byte, a zero byte or a blank; kind 2:
// a two-byte character, one of the 60 codes of the stage controller's text checks). A test
// may install its own.
class ForbiddenNameCharLinks {
public:
    virtual ~ForbiddenNameCharLinks() = default;
    virtual bool ForbiddenNameChar(int kind, uint8_t lead, uint8_t trail);
};
LinksSlot<ForbiddenNameCharLinks>& ForbiddenNameCharSlot();

class Tqo_NewRoleForm : public Tqo_Form {
public:
    static constexpr int32_t kAttributeMax = 30;
    static constexpr uint8_t kMaleFaceMax = 4, kMaleBodyMax = 8, kFemaleFaceMax = 132, kFemaleBodyMax = 134;

    // Builds the window (registered with the menu handler when there is one, hidden) and
    // resets the attributes from the stage controller's starting values.
    Tqo_NewRoleForm();

    int32_t GetCursor() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Focuses the name field, which shows the window.
    void FocusName();
    void ResetAttributes(const std::array<uint8_t, 7>& values);
    void RaiseAttribute(int32_t index);
    void LowerAttribute(int32_t index);
    void RequestReroll();
    void ChooseMale();
    void ChooseFemale();
    void PrevFace();
    void NextFace();
    void PrevBody();
    void NextBody();
    void FaceSliderMoved();
    void BodySliderMoved();
    void PlaceFaceSlider();
    void PlaceBodySlider();
    void SubmitNewRole();
    static bool IsPrintableText(std::string_view text);
    static bool IsValidName(std::string_view text);
    // The new character's record: start map, name, nickname, attributes, face, body,
    // birth month and day (RangeError when a value does not fit its byte).
    ByteString BuildRoleRecord() const;
    // The place spot (0 to 3) that holds the screen point, or -1.
    static int32_t PlaceAt(int32_t x, int32_t y);

    // ---- state ----
    uint16_t StartMap = 1305;
    bool Intro = true;
    std::array<int32_t, 5> PlacePictures{};
    uint32_t LastStepTime = 0;
    uint8_t FrameCounter = 0;
    uint8_t Action = 2;
    bool Busy = false;
    int32_t FreePoints = 0;
    std::array<int32_t, 7> Attributes{};
    std::array<int32_t, 7> BaseValues{};
    std::array<ByteString, 7> ValueTexts;
    ByteString FreePointsText;
    std::array<Tqo_AddButton*, 14> AttributeButtons{};  // 0-6 raise, 7-13 lower
    bool RerollSent = false;
    uint8_t Face = 1, OtherFace = 128, Body = 1, OtherBody = 128;
    // The birthday is the choice of the stage's month and day pop-ups (1 without them).
    int32_t BirthMonth() const;
    int32_t BirthDay() const;

    Tqo_Editor* NameField = nullptr;
    Tqo_Editor* NicknameField = nullptr;
    Tqo_Button* MonthButton = nullptr;
    Tqo_Button* DayButton = nullptr;
    Tqo_AddButton* PrevFaceButton = nullptr;
    Tqo_ScrollButton* FaceSlider = nullptr;
    Tqo_AddButton* NextFaceButton = nullptr;
    Tqo_AddButton* PrevBodyButton = nullptr;
    Tqo_ScrollButton* BodySlider = nullptr;
    Tqo_AddButton* NextBodyButton = nullptr;
    Tqo_Button* MaleButton = nullptr;
    Tqo_Button* FemaleButton = nullptr;
    Tqo_Button* RerollButton = nullptr;
    Tqo_Button* CreateButton = nullptr;
    // The typed name (a view of the name field's text).
    ByteString& RoleName;


private:
    void FollowFaceButtons();
    void FollowBodyButtons();
    void RenewTexts(int32_t index);
    void ShowBox(const char* text);
};

Tqo_NewRoleForm*& NewRoleForm();

}  // namespace qc
