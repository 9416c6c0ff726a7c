// TMav_CtrlBoat: the ship control bar through which everybody aboard sails the ship: the
// eight ship commands with their refusals, the sixteen headings against the wind, the
// power of sails and oars, the cannon cycle and the ammunition choice, and the keys that
// reach it while it is shown. It keeps the state that the server's ship notices put into
// it and sends the ship requests of code 156. Its bar picture, buttons and chat line are
// drawn by the control bar's drawing; this unit holds its behaviour.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_seautil.h"

namespace qc {

class TMav_CtrlBoat {
public:
    TMav_CtrlBoat();

    struct CrewSlot {
        int32_t Id = 0;
        ByteString Name;
        uint8_t Post = 0;
    };
    std::array<CrewSlot, 8> Crew{};  // 1-7; slot 1 is the captain

    // The window's copy of the ship-part table.
    void LoadShipItems();
    void SetShipItems(std::vector<ShipItemRecord> items) { shipItems_ = std::move(items); }
    int32_t ShipItemValue(int32_t partId) const;  // load amount of the FIRST match, 0 when none
    ByteString ShipItemName(int32_t partId) const;

    uint8_t UnderWay = 1;
    uint8_t SailsFurled = 1;
    uint8_t Rowing = 0;
    std::array<ByteString, 9> Hints{};  // command buttons 1-8

    // Heading state.
    uint8_t WantedHeading = 5;
    uint8_t AdjustedHeading = 5;
    uint8_t FacingFrame = 1;
    uint8_t CurrentHeading = 5;
    uint8_t WindSector = 0;
    uint8_t HeadingPending = 0;
    bool ConfirmAlternate = false;  // the confirm button shows its blinking picture
    uint32_t LastBlink = 0;
    static int16_t HeadingAngle(int32_t heading);  // 1-16; 0 otherwise

    uint16_t CurrentDurability = 0, MaxDurabilityShown = 0;
    int32_t CompassIndex = 0;  // the compass entry of the own ship's heading
    bool CoursePending = false;

    // Supply counts 1-8: food, sailors, ammunition kinds 1-6.
    std::array<uint16_t, 9> Supply{};
    int32_t AmmunitionTotal = 0;

    // Own post flags.
    uint8_t AtMast = 0, AtGun = 0, InRepair = 0, DeckWalker = 0;
    uint8_t OwnMast = 0, OwnRepairPost = 0, OwnGunPost = 0;

    // Sail state.
    uint16_t WindAngle = 0;
    uint8_t MannedMasts = 0;
    uint8_t AmmunitionAvailable = 0;
    struct MastEntry {
        int32_t CrewId = 0;
        int16_t SailAngle = 0;
        uint8_t SailPower = 0;
    };
    std::array<MastEntry, 6> Masts{};  // 1-5

    uint8_t AmmunitionKind = 1;
    std::array<int32_t, 4> AmmunitionIcon{};
    int16_t PartBonus = 0;
    int32_t MaxPower = 0, Power = 0;

    int32_t FiringAngle = 45;
    ByteString AngleText = "45";
    uint8_t ShipKind = 1;
    uint8_t LastGun = 0;
    uint8_t Charging = 0;
    uint8_t EventRequest = 0;
    uint8_t GunClass = 1;
    std::unique_ptr<TMav_TimeBar> ReloadBar;

    // ---- the commands ----
    void RunCommand(int32_t command);
    void TurnLeft();
    void TurnRight();
    void ConfirmHeading();
    void CancelHeading();
    void LoadCannon();
    void BeginAim();
    void PreviousAmmunition();
    void NextAmmunition();
    void SelectFirstAmmunition();
    void UseAmmunition(int32_t kind);
    void SetAmmunitionFrame();
    void SetWindAngle(uint16_t angle);
    static uint8_t WindSectorOf(int32_t angle);
    uint8_t HeadingForWind(uint8_t heading) const;
    int32_t ComputePower() const;
    int32_t ComputeMaxPower() const;
    static double SineOf(int32_t degrees);
    static const std::array<uint8_t, 91>& SineTable();
    // The confirm button's blinking while a change is pending (every 200 ms).
    void Blink(uint32_t now);

    // Pick procedures (the cursor's next click): the hovered ship's id, or the map point.
    void MeleePicked(int32_t hoveredShipId);
    void AidPicked(int32_t hoveredShipId);
    void LandPicked(int32_t mapX, int32_t mapY);
    void RepairAnswered(bool ok, int32_t tag);
    // The aiming click at a map point (the cursor's action 46).
    void AimClicked(int32_t mapX, int32_t mapY);

    // Keys: the menu handler passes every key while the bar is shown; `focused` tells
    // whether the bar itself has the focus. Answers whether the chat line takes the focus.
    bool KeyDown(uint16_t key, bool focused, bool chatMode);

    // What the command panel keeps for the sea: the target of the last pick.
    int32_t LastTarget = 0;
    bool NoFighting = false;

private:
    bool IsCaptain() const;
    int32_t ShipId() const;
    int32_t MapId() const;
    TMav_Boat* OwnShip() const;
    bool ShipAtSea() const;
    void Note(const ByteString& text) const;
    void SendHeading();
    std::vector<ShipItemRecord> shipItems_;
};

// The one ship control bar (null while there is none).
extern TMav_CtrlBoat* CtrlBoat;
TMav_CtrlBoat& EnsureCtrlBoat();

}  // namespace qc
