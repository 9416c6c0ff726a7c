// TMav_CtrlBoat: the ship control bar through which everybody aboard sails the ship: the
// eight ship commands with their refusals, the sixteen headings against the wind, the
// power of sails and oars, the cannon cycle and the ammunition choice, and the keys that
// reach it while it is shown. It keeps the state that the server's ship notices put into
// it and sends the ship requests of code 156. While the own ship sails it is a window along
// the bottom of the screen in the control bar's place: its picture, the command, heading
// and gun buttons, the angle field and its own chat line; the menu handler's key router
// hands it every key while it is shown.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_seautil.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_AddButton;
class Tqo_Button;
class Tqo_Editor;
class TMav_ChannelPop;
class TMav_DlgButton;
class TMav_WorkerPop;

class TMav_CtrlBoat : public Tqo_Form {
public:
    TMav_CtrlBoat();
    ~TMav_CtrlBoat() override;

    // ---- the window ----
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t, int32_t, int32_t) override {}
    void KeyDown(uint16_t& key, uint32_t shift) override;
    // Gives the window the focus.
    void Focus();
    // Shown while the own ship sails: it takes the control bar's place.
    void ShowBar();
    // The other way round: the ship control window hides and the control bar shows.
    void HideBar();
    // Enter, page up and page down of the own chat line.
    void ChatEnter();
    void ChatHistoryUp();
    void ChatHistoryDown();
    // The chat channel: the own channel button and the control bar's take the index and
    // the chat line the focus; selecting the whisper channel also asks for the partner.
    void ShowChannel(int32_t index);
    void SelectChannel(int32_t index);
    void SetTalkTargetByName(const ByteString& name);
    void SetTalkTarget(int32_t playerId);
    void OpenChannelPopup();

    std::array<Tqo_AddButton*, 9> CommandButtons{};  // 1-8
    Tqo_AddButton* ConfirmButton = nullptr;
    Tqo_AddButton* CancelButton = nullptr;
    Tqo_AddButton* LeftButton = nullptr;
    Tqo_AddButton* RightButton = nullptr;
    std::array<Tqo_AddButton*, 4> GunButtons{};  // aim, fire, previous, next ammunition
    Tqo_Editor* ChatLine = nullptr;
    Tqo_Editor* AngleEditor = nullptr;
    TMav_DlgButton* ChannelButton = nullptr;
    Tqo_Button* ChannelPopButton = nullptr;
    TMav_ChannelPop* ChannelPop = nullptr;
    TMav_WorkerPop* WorkerPop = nullptr;
    // The post icon hover that opens the crew post pop-up after 400 ms.
    bool PostHover = false;
    uint32_t PostHoverStart = 0;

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
    int32_t FourthCounter = 0;  // only shown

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
    // The angle field's text ("45" at the start).
    ByteString AngleText() const;
    void SetAngleText(const ByteString& text);
    uint8_t ShipKind = 1;
    uint8_t LastGun = 0;
    uint8_t Charging = 0;
    uint8_t EventRequest = 0;
    uint8_t GunClass = 1;
    std::unique_ptr<TMav_TimeBar> ReloadBar;

    // The firing animation: frames 1-4 of "seaf43" after a shot of the own gun (frame 0
    // shows nothing); frames 0-2 last 100 ms, frame 3 150 ms and frame 4 250 ms.
    void StartFireAnimation();
    void AnimateFiring(uint32_t now);
    bool FireAnimating = false;
    uint8_t FireFrame = 0;
    uint32_t FireFrameDelay = 100;
    uint32_t FireFrameTime = 0;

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
    bool RouteKey(uint16_t key, bool focused, bool chatMode);

    // ---- the server's notices ----
    // One ship-control notice of code 186, the sub-code byte first. A notice too short for
    // its fields stops where it ran out (range error); what came before stays applied.
    void HandleNotice(PayloadReader& r);
    // The part layout behind the ship header: 3-byte entries (slot, part id, durability).
    void LoadLayout(const ByteString& layout);
    void RebuildPosts();
    void ComputeMastPower();
    // The captain's default posts: (ship id, post) for the first mast, gun and repair part.
    ByteString BuildCaptainPosts() const;
    void AssignCaptainPosts();
    void MarkCrewAboard();
    void UnmarkCrew();
    void PlaceCrewOnDeck();
    void RemoveFromPosts(int32_t id);
    void StartBoardingBattle(int32_t a, int32_t b);
    void SetSupplyCounts();
    void ReadSupplyCounts(PayloadReader& r);
    void SetWindSector() { WindSector = WindSectorOf(WindAngle); }
    void ResetDistanceOrigin();
    // The land map after a voyage from a sea scene (0: none).
    static int32_t LandingMap(int32_t seaMap);
    static uint8_t SailFrameOfAngle(int32_t angle);
    // The start frame of a wind sector's sails (sector 8: no wind).
    static uint8_t SectorSailFrame(int32_t sector);

    // Post tables: masts 1-4 (Post holds the sail frame), guns, repair rooms and the
    // standby list 1-7, whose first entry is the captain.
    struct PostEntry {
        int32_t Id = 0;
        ByteString Name;
        uint8_t Post = 0;
    };
    std::array<PostEntry, 5> MastPosts{};
    std::array<PostEntry, 8> GunPosts{}, RepairPosts{}, Standby{};
    uint8_t GunPartCount = 0, RepairPartCount = 0;
    std::array<uint16_t, 4> MastPartPower{};  // masts 1-3
    std::vector<int32_t> GunParts;            // gun part ids in ascending order
    std::vector<ByteString> PartIds;          // class 1, 2 and 5 ids as sorted text
    std::array<uint16_t, 3> ValueSums{};      // classes 3, 8 and 9 (food, sailors, ammunition)
    int32_t ShownDurability = 0;
    int32_t DistanceOriginX = 0, DistanceOriginY = 0;
    // The boarding fight's map, kept for a pair of kinds that gives none.
    int32_t BoardingMap = 0;
    // The scene mode when the ship set sail: a crew member who sailed from a land scene
    // goes ashore at the end.
    int32_t SceneModeAtSail = 0;
    uint8_t MastSailFrame(int32_t mast) const { return mast >= 1 && mast <= 4 ? MastPosts[size_t(mast)].Post : 0; }

    // What the command panel keeps for the sea: the target of the last pick.
    int32_t LastTarget = 0;
    bool NoFighting = false;

private:
    // The five post icons: their labels and the crew post pop-up after 400 ms (window-relative mouse).
    void DrawPostIconHover(int32_t mx, int32_t my, uint32_t now);
    void StepChatHistory(bool back);
    bool IsCaptain() const;
    int32_t ShipId() const;
    int32_t MapId() const;
    TMav_Boat* OwnShip() const;
    bool ShipAtSea() const;
    void Note(const ByteString& text) const;
    void SendHeading();
    void ShowGunButtons();
    std::vector<ShipItemRecord> shipItems_;
    ByteString angleText_ = "45";  // without the field (never once the window is built)
    // The pictures, looked up once.
    int32_t picBack_ = -1, picCompass_ = -1, picFacing_ = -1, picHeading_ = -1, picWanted_ = -1, picWind_ = -1;
    int32_t picLabels_ = -1, picBars_ = -1, picDecor_ = -1, picSteerCover_ = -1, picConfirmCover_ = -1;
    int32_t picConfirm_ = -1, picConfirmBlink_ = -1;
    int32_t picPostIcons_ = -1, picPostIcon5_ = -1, picSails_ = -1, picFiring_ = -1;
    // The hints of the bars and the ammunition icon (under the children), then those of the
    // gun and mast controls (over them).
    void DrawGaugeHints(int32_t mx, int32_t my);
    void DrawHoverHints(int32_t mx, int32_t my);
    uint8_t compassPhase_ = 0, windPhase_ = 0;
    uint32_t lastPhase_ = 0;
};

// The one ship control bar (null while there is none).
TMav_CtrlBoat*& CtrlBoat();
// Creates the bar when there is none: registered with the menu handler, focused, hidden
// until the ship sails.
TMav_CtrlBoat& EnsureCtrlBoat();
// The captain's answer to "go to sea?": yes sends his default posts (when any) and 156/18
// with 1, no 156/18 with 2.
void AnswerGoToSea(bool yes);
// 186/25: state 1 is the departure, any other the end of the voyage.
void DepartOrEndVoyage(uint8_t state);
// The voyage ended for this client: the crew's aboard marks cleared, the bar unregistered
// and freed, the own ship link cleared and the control bar shown again.
void CloseCtrlBoat();

}  // namespace qc
