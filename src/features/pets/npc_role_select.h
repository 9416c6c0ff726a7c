// The team tournament's role selection: every member of a five-member team fights in the
// role of one of 36 famous NPCs. The window lists the roles on four pages of nine, shows
// beside each the teammates that took it, the chosen role's name, special art and figure,
// and counts 45 seconds down; every click reports the current choice.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class NpcServiceWindows;

class Tuvo_SelectNpcRole final : public Tqo_Form {
public:
    static constexpr int32_t kSeconds = 45;

    Tuvo_SelectNpcRole();

    // individual: 1 for a contest of one, which refuses the three healer roles.
    void Open(uint8_t individual);
    // Ends the selection: reports it, ends the modal state and frees the window later.
    void Close();
    // The team's slots as (member id, role) pairs; the window reads the first five.
    void SetSlots(const std::vector<int32_t>& pairs);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void DrawOverlay();
    void DrawRoleLists();
    // Seconds left of the countdown at a tick.
    int32_t RemainingSeconds(uint32_t tick) const;
    // The role row under a point relative to the window, 0 for none.
    int32_t RoleAt(int32_t rx, int32_t ry) const;

    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    uint32_t FrameTime = 0;
    uint32_t CreatedTick = 0;
    int32_t Frame = 0;
    int32_t PrevArrowPicture = 0;
    int32_t NextArrowPicture = 0;
    uint8_t Individual = 0;
    uint8_t Page = 1;
    uint8_t Chosen = 0;
    // Roles taken by other visible members, rebuilt every frame.
    std::vector<int32_t> RolesInUse;
    std::array<std::array<int32_t, 2>, 10> Slots{};
};

// The single selection window (null while none is open).
Tuvo_SelectNpcRole*& SelectNpcRoleForm();

// "ShowSelection" (individual flag, then the slots' pairs) opens a new selection; "Slots"
// (the pairs) refreshes the open one; "RoleTaken" (role) notes a role the server refused.
void InstallNpcRoleSelectOpener(NpcServiceWindows& table);

}  // namespace qc
