// Tqo_CommandForm: the command panel, six tabs of picture buttons, one per player command
// of the command table. A click runs the command six frames later, after the panel has
// hidden itself; a right-button drag puts the command onto a hot slot of the control bar
// (or, dropped anywhere else, into the first free slot). The panel is made with the game
// windows and shown by the system buttons.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_TabButton;
class Tqo_ScrollBar;
class Tqo_CloseButton;

// One of the 32 command buttons (8 columns by 4 rows): it shows the command of its place
// on the panel's current tab and scroll row.
class Tqo_CommandButton : public Tqo_Button {
public:
    Tqo_CommandButton(Tqo_GrBasic* parent, int32_t column, int32_t row);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void DrawHint() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseUp(uint32_t shift, int32_t x, int32_t y) override;

    int32_t Column = 0;
    int32_t Row = 0;
    int32_t CommandId = -1;  // the command shown now, -1 none
    int32_t Frames = 0;      // frames painted since the press
    uint8_t Dragging = 0;
    std::function<void(int32_t column, int32_t row)> OnClickPlace;
    Notification OnBeginDrag;
    std::function<void(Tqo_CommandButton* button, Tqo_GrBasic* target)> OnDrop;
};

class Tqo_CommandForm : public Tqo_Form {
public:
    static constexpr int32_t kColumns = 8;
    static constexpr int32_t kRows = 4;
    static constexpr int32_t kRunFrames = 6;

    Tqo_CommandForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // The picture of (tab 1..6, slot), -1 for a negative slot, a tab outside 1..6 or a slot
    // beyond the tab (tab 1 has 13 only with the immortal channel).
    int32_t PictureOf(int32_t tab, int32_t slot) const;
    // The command's name, empty outside the table (tab 1 names its 13 whatever the flag).
    static ByteString NameOf(int32_t tab, int32_t slot);
    // The command id of (tab, slot), -1 as for PictureOf.
    int32_t HotSlotIdOf(int32_t tab, int32_t slot) const;
    // Runs a command through the gates.
    void ExecuteCommand(int32_t id);

    void CommandButtonClick(int32_t column, int32_t row);
    void CommandButtonDropped(Tqo_CommandButton* button, Tqo_GrBasic* target);
    void TabChanged();
    void ScrollChanged();
    // The slot a button shows on the current tab and scroll row.
    int32_t SlotAt(int32_t column, int32_t row) const;
    int32_t CurrentTab() const { return Tag; }

    std::array<int32_t, 136> Pictures{};
    std::array<int32_t, 6> ScrollRow{};
    static constexpr std::array<int32_t, 6> kMaxScrollRow{0, 1, 0, 0, 0, 0};
    std::array<Tqo_TabButton*, 6> Tabs{};
    std::array<Tqo_CommandButton*, 32> Buttons{};
    Tqo_ScrollBar* ScrollBar = nullptr;
    Tqo_CloseButton* CloseButton = nullptr;
    int32_t PendingId = 0;
    int32_t Countdown = 0;
    uint32_t LastHelpTick = 0;
    uint32_t LastOrganisationTick = 0;
    // Read once per drawn frame: whether tab 1 shows its thirteenth command.
    bool ImmortalChannel = false;
    // A value carried from a request to its answer (the new-ship window's ship kind, the
    // own id of a rebuild ...); its reader sets it back to 0.
    int32_t LastTargetValue = 0;
    // The three words the event bar's server messages leave with the panel, and the six
    // switches of the map NPCs that features turn on ([0] unused).
    std::array<uint16_t, 3> EventWords{};
    std::array<uint8_t, 7> NpcSwitches{};
    // The attack mode the server sets (0 peace, 1 service, 2 all); the battle bar's stance
    // button shows it.
    uint8_t AttackMode = 0;
    // The item the last server answer was about (a finished food, a pill, a planted thing).
    uint16_t CurrentItemId = 0;
    // What a teachable-art list of the master-and-apprentice messages is for: the panel
    // queried a would-be master (MasterQueryMode) or asked to learn from the own master
    // (LearnFromMasterMode), each query setting one and clearing the other; a master's
    // invitation sets InvitationMode, which the master's view clears when it closes.
    uint8_t MasterQueryMode = 0;
    uint8_t LearnFromMasterMode = 0;
    uint8_t InvitationMode = 0;
};

// The one command panel of the game stage (null otherwise).
Tqo_CommandForm*& CommandForm();
// Makes and registers the hidden panel (once) with the game windows.
void CreateCommandForm();

}  // namespace qc
