// TMav_AllotWork ("分配工作"): the captain gives each crew member aboard a mast, a gun room,
// a repair room or standby, and sends the whole assignment; the posts nobody takes go to
// the captain, one of each class. Kind 1 follows the boarding invitation and asks whether
// to set sail; kind 2 is opened from the control bar and has a close button.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_AddButton;
class Tqo_Button;
class TMav_AllotWork;

// The list of free posts beside a crew row: at most eight lines from the scroll offset.
class TMav_AllotWorkPop : public TMav_PopForm {
public:
    explicit TMav_AllotWorkPop(TMav_AllotWork& owner);
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

private:
    TMav_AllotWork& owner_;
};

class TMav_AllotWork : public Tqo_Form {
public:
    explicit TMav_AllotWork(uint8_t kind = 2);
    ~TMav_AllotWork() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // The post lists from the control bar's part ids and each crew member's post; focus, modal.
    void Open();
    void OpenPostList(int32_t slot);
    void ChoosePost(int32_t line);
    // OK: 156/15 with the members' posts and the captain's share of the free ones.
    void SendAssignments();
    void ResetPosts();
    void SailAnswered(bool ok);

    // The records of 156/15 for the current choices (empty posts become standby).
    ByteString BuildAssignments();
    // "第" + numeral + class word (0 mast, 1 gun room, 2 repair room; numbers 1-10) and back.
    static ByteString PostName(int32_t postClass, int32_t number);
    static bool ParsePost(const ByteString& name, int32_t& postClass, int32_t& number);
    // The post code of a name: mast n = n, gun room n = n + 9, repair room n = n + 19; 0 for standby.
    static int32_t PostCode(const ByteString& name);
    // The name of a crew slot's post code; empty for standby and unknown codes.
    static ByteString SlotPostName(int32_t code);

    uint8_t Kind = 1;
    int32_t RowPicture = -1;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    std::array<Tqo_AddButton*, 8> PlusButtons{};  // slots 2-7
    std::array<ByteString, 8> SlotPosts{};        // slots 2-7
    std::vector<ByteString> Available;
    std::vector<ByteString> AllPosts;
    int32_t CurrentSlot = 0;
    TMav_AllotWorkPop* Pop = nullptr;

private:
    void RefreshAvailable();
};

// The one allotment window (null while closed).
TMav_AllotWork*& AllotWork();
// Creates, registers and opens a window of the kind.
void OpenAllotWork(uint8_t kind);
void CloseAllotWork();

}  // namespace qc
