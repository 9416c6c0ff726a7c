// Tzil_StoneMaker: the crystal refining window. Two base crystals and an optional third
// ingredient go from the bag grid into three cells; the refine button starts a five-second
// fire and smoke animation, after which the three item ids go to the server, which does
// the refining and changes the bags. Items leave the cells only by a right-click.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ui/qo_form.h"

namespace qc {

class ClientContext;
class TMav_Grid;
class Tqo_Button;
class Tqo_Mem8bit;

class Tzil_StoneMaker : public Tqo_Form {
public:
    static constexpr uint32_t kRefineMs = 5001;
    static constexpr uint32_t kFrameMs = 60;
    static constexpr int32_t kRefineCursor = 15;

    struct Slot {
        uint16_t ItemId = 0;
        uint8_t ItemByte = 0;
    };

    Tzil_StoneMaker();
    ~Tzil_StoneMaker() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open();
    void Close();
    // Whether cell `cell` (0 A, 1 B, 2 C) takes the item.
    static bool CellAccepts(int32_t cell, uint16_t itemId);
    // A drop on a cell: taken into the slot, or refused with the note.
    bool DropOnCell(int32_t cell, uint16_t itemId, uint8_t itemByte);
    // A right-click on a filled cell: the entry goes back to the bag grid.
    void ReturnFromCell(int32_t cell);
    void StartRefining();
    // While refining, each frame: the ids go out after the refining time, else the frames
    // step and are drawn.
    void Animate();
    // The server's refining start: both timers start now.
    void StartTimers();

    std::array<Slot, 3> Slots{};
    uint32_t AnimationStart = 0;
    uint32_t FrameTime = 0;
    int32_t FireFrame = 0;
    int32_t SmokeFrame = 0;
    TMav_Grid* BagGrid = nullptr;
    std::array<TMav_Grid*, 3> Cells{};
    Tqo_Button* RefineButton = nullptr;

private:
    std::unique_ptr<Tqo_Mem8bit> fire_;
    std::unique_ptr<Tqo_Mem8bit> smoke_;
};

Tzil_StoneMaker*& StoneMaker();
// Creates and registers the window when there is none, then opens it.
Tzil_StoneMaker& EnsureStoneMaker();

}  // namespace qc
