// The NPCs of the map the own character is on: traders, masters, guards, wandering
// townspeople. Each is a Tqo_NPC owned by the one Tqo_NPCManager, which the world creates
// with the game stage. Every frame the NPCs wander, animate and rotate their speech lines;
// the map camera draws the shown ones in depth order with their names and speech; a left
// click runs their map events, starts a fight or opens the service they stand for.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_element.h"

namespace qc {

class Tqo_MapCtrl;
class Tqo_PlainPic;
class Tqo_NPC;
namespace platform {
class Surface;
}

// One NPC placement of the map's event data, as the scene hands it over (positions in
// map cells).
struct NpcPlacement {
    int16_t Number = 0;
    uint16_t NpcId = 0;
    ByteString Name;
    int32_t HomeCellX = 0, HomeCellY = 0;
    uint8_t Direction = 4;
    uint8_t MoveKind = 0;
    int32_t SecondCellX = 0, SecondCellY = 0;
    std::array<uint8_t, 5> ShowFrom{}, ShowTo{};
    int32_t SpeechTextId = 0;
};

// What the NPC table asks of the scene controller, which installs it with the world.
class NpcSceneLink {
public:
    virtual ~NpcSceneLink() = default;
    // The map event text of an id (empty when there is none).
    virtual ByteString EventText(int32_t textId) = 0;
    // A click of the plain pointer: the NPC's map events (its dialogue, shop or service).
    virtual void RunNpcEvents(const Tqo_NPC& npc) = 0;
    // An attack on the NPC: the battle request from the current place, sent as code 48.
    virtual void RequestNpcBattle(const Tqo_NPC& npc) = 0;
    // The scene controller's small-figure switch (scene maps draw NPCs at 3/4 then).
    virtual bool SmallFigures() { return false; }
    // The statue's prize display of tab 1-3 (the mall unit's multi-purpose window).
    virtual void ShowPrizeTab(int32_t /*tab*/) {}
    // The shared list pop-up of a kind, built by the list builder.
    virtual void OpenListPopup(int32_t /*kind*/) {}
    // The scene map blocks the cells under a large NPC picture (the statues of map 2800).
    virtual void BlockNpcFootprint(uint16_t /*picture*/, int32_t /*x*/, int32_t /*y*/) {}
};

// The calendar and switches the special NPC rules read (npc_rules.cpp).
struct NpcRuleClock {
    int32_t mapId = 0;
    int32_t hour = 0;     // double-hour 0..11
    int32_t quarter = 0;  // 0..7
};

class Tqo_NPC final : public Tqo_Element {
public:
    static constexpr std::size_t kNameBytes = 20;
    static constexpr int32_t kSpeechLines = 10;

    uint16_t Number = 0;
    uint16_t NpcId = 0;
    int32_t X = 0, Y = 0;
    uint8_t Direction = 4;
    uint8_t Shown = 0;
    // The mark a map event gives the NPC (0: none).
    uint8_t EventMark = 0;
    uint8_t MoveKind = 0;
    int32_t HomeX = 0, HomeY = 0;
    int32_t SecondX = 0, SecondY = 0;
    std::array<uint8_t, 5> ShowFrom{}, ShowTo{};
    uint8_t Walking = 0;
    int32_t BubbleDx = 0, BubbleDy = 0;
    uint8_t BubbleOn = 0;
    uint32_t BubbleStart = 0;
    ByteString BubbleText;
    int32_t TargetX = 0, TargetY = 0;
    int32_t Speed = 150;
    uint32_t FrameClock = 0;
    uint32_t WalkFrameClock = 0;
    uint32_t RestStart = 0;
    int32_t RestTime = 2600;
    uint32_t FSelectTime = 0;
    int32_t StartX = 0, StartY = 0;
    uint8_t Frame = 0;
    uint8_t FrameCount = 8;
    uint16_t FrameTime = 120;
    uint8_t PlaceSlot = 0;
    uint8_t InBattle = 0;
    ByteString Name;
    uint16_t Portrait = 0;
    uint16_t Sprite = 0;
    uint8_t Sect = 0;
    int16_t NameColourValue = 0;
    int32_t SpeechTextId = 0;
    ByteString Speech;
    uint32_t SpeechTime = 0;
    std::array<ByteString, kSpeechLines> SpeechLines;
    uint16_t AltSprite = 0;
    // The NPC-table record the table values come from (the battle reads the rest there).
    int32_t TableIndex = 0;

    Tqo_NPC();
    // Copies the values of NPC-table record `index` (0..10,000).
    void LoadTableValues(int32_t index);
    void SetName(const ByteString& name) { Name = name.substr(0, kNameBytes); }
    // Recomputes Shown from the special rules.
    void RefreshShown();
    void SetShown(bool shown);
    void ResetWalk();
    // One frame of walking, animation, speech and bubble.
    void Update();
    void PickWalkTarget();
    static uint8_t DirectionTo(int32_t x, int32_t y, int32_t tx, int32_t ty);
    void Say(const ByteString& text);
    // The sprite into the frame's picture (recording the NPC as hovered under the mouse).
    void Draw(int32_t cameraX, int32_t cameraY, int32_t sceneMode, Tqo_PlainPic& target);
    void DrawName(int32_t cameraX, int32_t cameraY, platform::Surface& target);
    // The name block of a statue (NPC 41288) at the name line; the height it takes (36,
    // or 0 when the NPC draws none).
    int32_t DrawStatueBlock(int32_t x, int32_t y, int32_t nameColour, platform::Surface& target) const;
    void DrawSpeech(int32_t cameraX, int32_t cameraY, platform::Surface& target) const;
    void DrawBubble(int32_t cameraX, int32_t cameraY, platform::Surface& target) const;
    // The reaction to a left click.
    void DoSelect();
    // The crafting stations' reach test of a click: within reach the cursor is reset and
    // true; otherwise the note that the station is too far, and false.
    bool OpenCraftingWithinReach() const;
    // The hero-choice NPCs of the war maps send the choice their click stands for.
    void SendHeroChoice(int32_t map) const;

    // Show with clocks / hide with reset (the time rules).
    void ShowWithClocks();
    void HideWithReset();
};

class Tqo_NPCManager {
public:
    static constexpr int32_t kPlaces = 3200;
    static constexpr uint32_t kClickGap = 800;

    int32_t Count = 0;
    int32_t Top = 0;
    int32_t CopyCount = 0;
    int32_t SpeechTurn = 0;
    // The game-master switches: hide the NPCs 41000-41999; the characters' display switch.
    bool HideGmNpcs = false;
    bool GmDisplay = false;
    // Event slots 1..8 of the maps 17216-17235 (slot 0 unused).
    std::array<int32_t, 9> EventSlots{};

    Tqo_NPCManager();
    ~Tqo_NPCManager();
    Tqo_NPCManager(const Tqo_NPCManager&) = delete;
    Tqo_NPCManager& operator=(const Tqo_NPCManager&) = delete;

    void SetSceneLink(NpcSceneLink* link) { link_ = link; }
    NpcSceneLink* SceneLink() const { return link_; }

    // Fills the table from the map's placement records.
    void LoadMapNpcs(const std::vector<NpcPlacement>& records);
    // One placement added by a map event (no speech lines, only the visibility refresh).
    int32_t AddFromEvent(const NpcPlacement& record);
    // A new NPC in the first free place; the place, or -1.
    int32_t AddNpc(int32_t number, int32_t npcId, const ByteString& name);
    bool IsSkipped(int32_t number, int32_t npcId, const ByteString& name) const;
    int32_t IdOfNumber(int32_t number) const;
    Tqo_NPC* FindByNumber(int32_t number) const;
    // The first NPC of `npcId`, or none.
    Tqo_NPC* FindById(int32_t npcId) const;
    Tqo_NPC* At(int32_t place) const;
    int32_t PlaceOf(const Tqo_NPC& npc) const;
    // Takes the NPC out: the last place's NPC moves into its place. The removed NPC stops
    // being hovered and speaking at once and is freed at the next frame's start.
    void RemoveAt(int32_t place);
    void Clear();
    // The per-frame update of every NPC (an error of one is logged, the next updated).
    void UpdateAll();
    // The shown NPCs inside the view, into the camera's draw list (value = place).
    void AddToDrawList(Tqo_MapCtrl& camera, int32_t sceneMode);
    void RefreshVisibility();
    void OnHourChanged(int32_t hour);
    void OnQuarterChanged();
    // Whether `element` is one of the table's NPCs (not one taken out).
    Tqo_NPC* AsHeldNpc(Tqo_Element* element) const;

private:
    int32_t AddPlacement(const NpcPlacement& record, bool withSpeech);
    std::array<std::unique_ptr<Tqo_NPC>, kPlaces> npcs_{};
    std::vector<std::unique_ptr<Tqo_NPC>> retired_;
    NpcSceneLink* link_ = nullptr;
};

// The one NPC table of the game stage (null outside it): the world module owns it.
Tqo_NPCManager* NpcManager();
// The calendar and map the NPC rules read now.
NpcRuleClock CurrentNpcClock();

}  // namespace qc
