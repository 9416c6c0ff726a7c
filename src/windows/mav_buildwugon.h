// The creation of an own martial art, step by step in one window (TMav_MainWugon) whose
// mode is the step: 1 the class (general or combined), 2 the weapon kind, 3 a general
// art's reference art and name, 4 a combined art's reference arts and name for both
// partners. The window checks each choice locally, tells the server, and hands the last
// step to the light building. Its small list (TMav_WugonPop) also serves the light
// bar's sounds.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class CursorActions;
class Tqo_Button;
class Tqo_Editor;

// What the command panel keeps for the whole creation besides the art's number (its
// SelfCreatedArtKind).
struct SelfArtCreationState {
    uint8_t CombinedKind = 0;   // also the partner's kind
    int32_t PartnerId = 0;
    int32_t BasicLevel = 0;     // own basic level of the chosen kind
    uint8_t InvitePending = 0;
    uint8_t Creating = 0;       // the own character's creating flag
};
SelfArtCreationState& SelfArtCreation();

// The server's answer to a creation request: `ownArts` arts made so far.
void AnswerSelfArtCreation(uint8_t ownArts);

// The scroll pictures of the "cwugon" pop-ups: the track, the up and down buttons at the
// right edge and the 13-pixel thumb (after BuildScrollButtons).
void DressCwugonScrollButtons(TMav_PopForm& pop);

class TMav_WugonPop : public TMav_PopForm {
public:
    // Kind 1 serves the creation window, 2 the light bar's sounds.
    explicit TMav_WugonPop(uint8_t kind = 1);
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void SetRows(std::vector<ByteString> rows);
    // The row under a window-relative point with the scroll offset, -1 none.
    int32_t RowAt(int32_t x, int32_t y) const;

    uint8_t Kind = 1;
    std::vector<ByteString> Rows;
    // Drawn beside the rows when set (the reference arts' levels).
    const std::vector<int32_t>* Levels = nullptr;
    std::function<void(int32_t)> OnRow;
};

class TMav_MainWugon : public Tqo_Form {
public:
    TMav_MainWugon();
    ~TMav_MainWugon() override;

    // Builds the window for a mode: 2 takes the art class (1, 2), 3 the weapon kind,
    // 4 the role (1 initiator, 2 partner).
    void Create(uint8_t mode, int32_t value);
    // Mode 4: the two challengers' ids (8 bytes); then focus and modal.
    void ShowWithPlayers(const ByteString& data);
    void ShowChoices();
    void ChooseRow(int32_t index);
    void Next();
    void Finish();
    void Close();
    void ContinueAfterChallenge();
    void SetPartnerChoice(const ByteString& data);
    void OnInviteAnswer(bool ok);
    void OnPartnerPicked();
    void OnReferenceConfirmed(bool ok);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    uint8_t Mode = 1;
    uint8_t Kind = 0;
    uint8_t ArtClass = 0;
    uint8_t Role = 1;
    int32_t BackPicture = -1, FramePicture = -1, MarkPicture = -1, LinePicture = -1;
    Tqo_Editor* NameEditor = nullptr;
    ByteString Title;
    TMav_WugonPop* ChoicePop = nullptr;
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    Tqo_Button* ChoiceButton = nullptr;
    Tqo_Button* FinishButton = nullptr;
    std::vector<int32_t> ReferenceIds, ReferenceLevels;
    ByteString ChosenText;
    uint8_t ChosenIndex = 0;
    int32_t ReferenceId = 0, ReferenceLevel = 0;
    ByteString NameA, NameB;
    int32_t IdA = 0, IdB = 0;
    uint8_t Confirmed = 0;
    int32_t PartnerArtId = 0;
    ByteString PartnerArtName, ArtName;
    uint8_t HandedOn = 0;

private:
    void BuildControls();
    void FillTitles(int32_t value);
    void StartLightBuilding();
    bool IsInitiator() const;
};

TMav_MainWugon*& Mav_MainWugon();
// Registers the joint-art partner pick (cursor 50).
void RegisterJointArtCursorActions(CursorActions& actions);
// Creates, registers and shows a window of a mode modally (the open one closes first);
// null without the menu handler.
TMav_MainWugon* OpenMainWugon(uint8_t mode, int32_t value);
// The server's word on the self-challenge: `joint` the combined art's, `won` its result,
// `firstId` player A's id and `ids` both ids (joint only).
void SelfChallengeAnswered(bool joint, bool won, int32_t firstId, const ByteString& ids);
// Entering a battle, an abort or a combined art's result: the window, the light bar and
// the light scene close.
void CloseSelfArtWindows();

}  // namespace qc
