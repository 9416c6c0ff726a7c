// Tzil_GunBulletLoaded: loads bullets into one gun and takes them out. The bullets the
// player carries in bag 3 are on the left, the gun's bullet slots on the right; each move
// between them (a drag, a swap or a right click) sends one load or unload request for the
// gun, and the server changes the items.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"
#include "windows/gun_list.h"

namespace qc {

class TMav_Grid;
class Tqo_Role;

class Tzil_GunBulletLoaded : public Tqo_Form {
public:
    static constexpr uint16_t kBullet = 58214;
    static constexpr uint32_t kClickGapMs = 499;

    explicit Tzil_GunBulletLoaded(const Rzil_GunInfo& gun = {}, int32_t gunNumber = 0);
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Show();
    void Close();
    // Whether a load may go: a full gun is refused with the note (a swap as well, so the
    // server is never asked for a bullet the gun cannot take).
    bool Load();
    bool Unload();
    // The right clicks: at most one move per 500 ms, then the cell goes to the other grid.
    void LoadOnClick(uint16_t amount, uint8_t flags, int32_t place);
    void UnloadOnClick(uint16_t amount, uint8_t flags, int32_t place);
    // The gun's slots: its bullets and its free space.
    int32_t Slots() const { return int32_t{Gun.Current} + Gun.Remaining; }

    Rzil_GunInfo Gun;
    int32_t GunNumber = 0;
    int32_t BagBullets = 0;
    uint32_t LastMove = 0;
    TMav_Grid* BagGrid = nullptr;
    TMav_Grid* GunGrid = nullptr;
};

Tzil_GunBulletLoaded*& GunBulletLoaded();
// The gun list's choice: the note when there is nothing to move, else the window for the
// gun (made when there is none) is shown.
void OpenGunBulletWindow(const Rzil_GunInfo& gun, int32_t gunNumber);
// The command panel's gun list: one line per gun (items 14901-14908) in bag 1, with its
// range, capacity, the bullets bits 2-7 of its variant count and the space left.
std::vector<Rzil_GunInfo> BuildGunList(const Tqo_Role& role);
void ApplyGunShots(Rzil_GunInfo& gun, uint16_t variant);
// Fills the gun list and shows it under "请选择欲装填枪枝"; a chosen line opens the
// loading window for that gun.
void ShowGunList();

}  // namespace qc
