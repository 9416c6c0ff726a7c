// TMav_InvitManGetOnShip ("邀人上船"): before a ship leaves port its captain picks players
// to invite aboard, sees who has come, asks players off again and goes on to the crew
// allotment or straight to the sailing question.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_Man;

class TMav_InvitManGetOnShip : public Tqo_Form {
public:
    TMav_InvitManGetOnShip();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The places by the control bar's ship kind, the focus and the modal state.
    void Open();
    // The note that refuses a picked character, empty when it may be invited.
    static ByteString RefusalOf(const Tqo_Man& picked, const Tqo_Man* own);
    // The pick cursor's click: the character under the mouse is invited (Invite); nothing
    // else is sent, and the window shows again.
    void PickTarget();
    // A picked character (from the pick cursor): refused with a note or invited (156/13).
    void Invite(int32_t id);
    // OK: the crew allotment with names, else the sailing question.
    void Proceed();
    void SailAnswered(bool ok);
    void AskOffAnswered(bool ok, const ByteString& name);
    // Cancel: every listed player is asked off (156/29) and the list emptied.
    void AskAllOff();
    void AddName(const ByteString& name);
    void RemoveName(const ByteString& name);

    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    uint8_t Places = 0;
    std::vector<ByteString> Names;

private:
    bool ExplosiveShip() const;
    void OkClicked();
};

// The one invitation window (null while closed).
TMav_InvitManGetOnShip*& InvitManGetOnShip();
// Creates, registers and opens it unless it is open.
void OpenInvitManGetOnShip();
void CloseInvitManGetOnShip();

}  // namespace qc
