// Tuvo_WeapPowerAdd: raises an attribute of an ancient weapon with an attribute crystal.
// The player drags a registered ancient weapon of the avatar's holy-beast figure and a
// crystal from the bag grid into two cells and presses OK; the weapon's serial and the
// crystal's id go to the server, which does the upgrade, and the window closes.
#pragma once

#include <cstdint>

#include "ui/qo_form.h"

namespace qc {

class TMav_Grid;

class Tuvo_WeapPowerAdd : public Tqo_Form {
public:
    struct Slot {
        uint16_t ItemId = 0;
        uint16_t Variant = 0;
        uint8_t ItemByte = 0;
    };

    Tuvo_WeapPowerAdd();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Refills the bag grid, then focus and modal.
    void Open();
    void Close();
    // OK: sends the upgrade when both slots are set; closes in every case.
    void Upgrade();
    // Tab 1 the bag-1 ancient weapons of the avatar's figure, tab 4 the bag-4 crystals.
    void FillBagGrid();
    bool DropWeapon(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    bool DropCrystal(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    bool DropBack(uint16_t itemId);

    // The figure id of the holy beast an ancient weapon belongs to; 0 for any other item.
    static int32_t FigureOfWeapon(uint16_t itemId);
    static bool IsCrystal(uint16_t itemId) { return itemId >= 44076 && itemId <= 44086; }
    // Whether a place of the special-item list holds the weapon with this serial.
    static bool IsRegistered(uint16_t itemId, uint16_t serial);
    // The figure the own avatar shows now.
    static int32_t OwnFigure();

    Slot Weapon;
    Slot Crystal;
    TMav_Grid* BagGrid = nullptr;
    TMav_Grid* WeaponCell = nullptr;
    TMav_Grid* CrystalCell = nullptr;
};

Tuvo_WeapPowerAdd*& WeapPowerAdd();
// Creates and registers the window when there is none, then opens it.
Tuvo_WeapPowerAdd& EnsureWeapPowerAdd();

}  // namespace qc
