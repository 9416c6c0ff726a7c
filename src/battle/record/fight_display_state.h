// The battle record's state that the battle frame, the fighter overlays and the battle
// keys read and write: per fighter the overlay values (rising numbers, hit texts, the
// counter and pet-hit labels, titles), and per battle the command and hot-key state, the
// display switches and the depth list the frame is sorted by.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/bytestring.h"

namespace qc {

// What floats above one fighter. The steps are advanced by the battle link as its
// messages arrive; the overlays only read them and clear finished ones.
struct FighterOverlayState {
    uint8_t Absent = 0;    // takes no part and is not drawn (the own entry of a watcher)
    uint8_t Hidden2 = 0;   // the second stealth flag
    uint8_t Revealed = 0;  // a hidden fighter that gave itself away by attacking
    uint8_t Ready1 = 0, Ready2 = 0;
    int32_t PetHit = 0;
    uint8_t PetHitStep = 0;
    int32_t Counter = 0;
    uint8_t CounterStep = 0;
    struct NumberSlot {
        uint8_t Step = 0;
        int32_t Value = 0;
    };
    std::array<NumberSlot, 4> NumberSlots{};
    uint8_t SplitNumbers = 0;  // 20: a number is shown as two halves
    uint8_t NumberShown = 0;
    std::array<int32_t, 29> Numbers{};
    uint8_t Effect = 0;  // 1..7
    int32_t EffectRise = 0;
    struct MessageText {
        ByteString Text;
        int32_t X = 0, Y = 0;
        uint8_t Step = 0;
    };
    std::array<MessageText, 4> Messages{};  // A..D
    ByteString Title;
    int32_t TitleCode = 0, TitleX = 0, TitleY = 0;
    uint8_t TitleOn = 0;
};

// The command entry and the battle keys' state, the overlays' switches and the result.
// Whether the client watches is the record's ViewMode (6), the seed of the check values
// its RandomOffset: one field each, written by the battle start and the receiver.
struct FightCommandState {
    uint8_t CellMarkShown = 0;
    uint8_t PendingCommand = 0;
    uint8_t CommandState = 0;       // the command-bar number of the chosen command
    uint8_t CommandEntryState = 0;  // 1 while the local fighter chooses a command
    uint8_t CommandLock = 0;
    uint16_t HotkeyBlock = 0;
    uint8_t LocalFighterState = 0;  // 1 and 2 restrict the commands
    uint8_t ArtChosen1 = 0, ArtChosen2 = 0;
    uint16_t PendingFightMessage = 0;
    uint16_t PendingCheck = 0;
    uint8_t PendingForced = 0, PendingSendFlag = 0;
    bool PendingSentOnce = false;  // PendingLastSend holds a battle-timer value
    uint32_t PendingLastSend = 0;
    uint8_t DebugFightSwitch = 0;
    int32_t TargetIdFilter = 0;   // 1: the prompt is open; 2 and more: one fighter id
    int32_t SelectedFighter = -1;  // side-2 index, -1 none
    // Display switches and the result the overlays show.
    uint8_t HideOverlays = 0, ShowHidden = 0, ShowMasked = 0, ShowGroundItems = 0;
    uint8_t ResultMode = 0;
    uint16_t ResultCode = 0;
    // The command bar: the button under the mouse (0 none) and the open list level (0 none).
    uint8_t HoverButton = 0;
    uint8_t MenuLevel = 0;
    uint8_t HoverRow = 0;                   // the open list's row under the mouse (0 none)
    int32_t ListShiftX = 0, ListShiftY = 0;  // where the open list stands from its button
    uint8_t DraggedButton = 0;              // the button the right press drags (1..34)
    uint8_t ButtonDragging = 0;
    // The command remembered at the end of the local turn while the role's battle-shortcut
    // option is on: its menu level, the command and the choice of that level; pending
    // while it is to run again at the fighter's next turn.
    uint8_t RepeatLevel = 0, RepeatCommand = 0, RepeatChoice = 0, RepeatPending = 0;
};

// One entry of the depth list: a screen point and what it draws (0..999 a display
// entry, 1000 and more map object index - 1000, -1 nothing).
struct DepthEntry {
    int32_t X = 0, Y = 0, Index = -1;
};

// One object of the side table: the screen point and two bytes (kinds 4 and 9: the
// cell's frame and object type; the mark maps: column and row).
struct DepthObject {
    int32_t X = 0, Y = 0;
    uint8_t A = 0, B = 0;
};

// The frame's per-battle drawing state. The depth list is rebuilt every frame; its
// capacity is fixed so that a frame allocates nothing but the element list's growth.
struct FightFrameState {
    static constexpr int32_t kDepthCapacity = 2751;
    std::array<DepthEntry, kDepthCapacity> Depth{};
    std::array<DepthObject, kDepthCapacity> Objects{};
    std::array<int32_t, kDepthCapacity> Order{};
    int32_t DepthCount = 0;   // entries in use after the last build
    int32_t ObjectCount = 0;  // map-object entries, which come first
    // The scene elements in view: (element number, depth key), refilled by the ground.
    std::vector<std::pair<int32_t, int32_t>> Elements;
    uint8_t MarksSetUpPending = 0;
    uint8_t FogOn = 0;
};

}  // namespace qc
