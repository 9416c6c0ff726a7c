/*
 * Runs the crystal refining window from the drop of an item to the final request. Each accepted
 * drop is noted in Slots, which mirrors the three cells and is what StartRefining checks and
 * Animate sends. StartRefining announces the start and sets the timers; from then on Draw calls
 * Animate on each pass until the time is up. AnimationStart doubles as the running flag, with zero
 * meaning idle. When the time has passed, Animate sends the ids, empties the cells and brings the
 * button back.
 */
#include "features/skills/zil_stonemaker.h"

#include <initializer_list>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/picture/mem8bit.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "platform/surface.h"
#include "text/locale_flag.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "windows/qo_closebutton.h"
#include "world/mav_itemnpc.h"

namespace qc {

struct FeaturesSkillsStoneMakerInstances {
    Tzil_StoneMaker* Window = nullptr;
};

Tzil_StoneMaker*& StoneMaker() { return Instance<FeaturesSkillsStoneMakerInstances>().Window; }

namespace {

// Both ends belong to the range, so a single id is written with Low equal to High.
struct StoneRange {
    uint16_t Low, High;
};

bool InStoneRanges(uint16_t id, std::initializer_list<StoneRange> ranges) {
    for (const StoneRange& r : ranges)
        if (id >= r.Low && id <= r.High) return true;
    return false;
}

// Copies frame `frame` (rows frame x height on) of a picture stack to the screen point,
// skipping pixels of value 0; clipped to the surface.
void CopyStoneFrame(const Tqo_Mem8bit* picture, int32_t frame, int32_t frameHeight, int32_t x, int32_t y) {
    // The target point is in surface coordinates and does not depend on the window's position.
    platform::Surface* surface = UiSurface();
    if (picture == nullptr || surface == nullptr) return;
    platform::LockedPixels px;
    // If the lock fails there is nothing to unlock. Once it succeeds, no path may leave the
    // function before Unlock.
    if (!surface->Lock(px)) return;
    // Frames are stacked vertically: frame 3 at a height of 92 starts at picture row 276. Rows
    // past the picture's end are skipped below, so a short last frame draws only what exists.
    const int32_t top = frame * frameHeight;
    for (int32_t row = 0; row < frameHeight; ++row) {
        const int32_t sy = y + row;
        if (sy < 0 || sy >= px.height || top + row >= picture->Height()) continue;
        // The pitch counts bytes, so the row offset is added to a byte pointer before the cast
        // back to 16-bit pixels.
        auto* line = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(px.pixels) + int64_t{sy} * px.pitch);
        for (int32_t col = 0; col < picture->Width(); ++col) {
            const int32_t sx = x + col;
            if (sx < 0 || sx >= px.width) continue;
            const uint16_t v = picture->PixelAt(col, top + row);
            if (v != 0) line[sx] = v;
        }
    }
    surface->Unlock();
}

}  // namespace

// The third cell also takes everything the first two accept: 36035 fits cells 0 and 2 but not 1. A
// cell number outside 0 to 2 accepts nothing, which DropOnCell relies on before it indexes Slots.
bool Tzil_StoneMaker::CellAccepts(int32_t cell, uint16_t id) {
    switch (cell) {
        case 0: return InStoneRanges(id, {{36031, 36040}});
        case 1: return InStoneRanges(id, {{36051, 36060}});
        case 2:
            return InStoneRanges(id, {{36031, 36040}, {36051, 36060}, {44015, 44022}, {44025, 44041}, {44068, 44068},
                                      {44070, 44070}, {44157, 44161}, {44168, 44168}, {44170, 44170}, {59201, 59230},
                                      {59234, 59264}, {59267, 59297}, {59401, 59430}, {59434, 59463}, {59467, 59496}});
        default: return false;
    }
}

Tzil_StoneMaker::Tzil_StoneMaker() {
    SetBounds(140, 100, 516, 326);
    Picture = MenuPictureIndex("MDan1");
    BagGrid = new TMav_Grid(this);
    BagGrid->SetBounds(24, 48, 232, 168);
    BagGrid->SetPicture("market03");
    BagGrid->Build(0, 0, 0, 0);
    // The bag grid refuses every drop, so a cell's item cannot be dragged back into it.
    // ReturnFromCell adds the item directly instead and so keeps Slots in step.
    BagGrid->OnDropIn = [](uint16_t, uint16_t, uint8_t, uint8_t, int32_t, const ByteString&) { return false; };
    static constexpr int32_t kCellX[3] = {281, 354, 429};
    for (int32_t k = 0; k < 3; ++k) {
        auto* cell = new TMav_Grid(this);
        cell->SetBounds(kCellX[k], 135, 44, 44);
        cell->SetPicture("itmcell");
        cell->Build(1, 1, 0, 2);
        // k is captured by value, so each handler keeps its own cell number after the loop has
        // ended.
        cell->OnDropIn = [this, k](uint16_t code, uint16_t, uint8_t flags, uint8_t, int32_t, const ByteString&) {
            return DropOnCell(k, code, flags);
        };
        cell->OnCellRightClick = [this, k](uint16_t, uint16_t, uint8_t, uint8_t, uint16_t, int32_t) { ReturnFromCell(k); };
        Cells[static_cast<std::size_t>(k)] = cell;
    }
    RefineButton = new Tqo_Button(this);
    RefineButton->SetBounds(320, 254, 112, 36);
    RefineButton->Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? "MDanB_s" : "MDanB");
    RefineButton->Visible = true;
    RefineButton->OnClick = [this] { StartRefining(); };
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(490, 10, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [this] { Close(); };
    // A null picture costs only its part of the animation, since CopyStoneFrame skips it; the
    // refining itself still runs.
    fire_ = TMav_ItemNpcManager::LoadPicture("pic\\ItemNpc5.mrg", "DanFire");
    smoke_ = TMav_ItemNpcManager::LoadPicture("pic\\ItemNpc5.mrg", "DanSmoke");
    Visible = true;
}

// Defined here because the header only declares Tqo_Mem8bit, and unique_ptr needs the complete
// type to delete it.
Tzil_StoneMaker::~Tzil_StoneMaker() = default;

// Only shows and focuses the window; slots, cells and timers keep their state.
void Tzil_StoneMaker::Open() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// Only the window held in the global slot is passed on to be freed, and the freeing is deferred
// because the close button's handler is still running.
void Tzil_StoneMaker::Close() {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    if (StoneMaker() == this) CloseAndFreeLater(StoneMaker());
}

bool Tzil_StoneMaker::DropOnCell(int32_t cell, uint16_t itemId, uint8_t itemByte) {
    if (!CellAccepts(cell, itemId)) {
        Context().MessageLog().AddNote("该栏位无法放置此物品", 0);
        return false;
    }
    // Written only after the item was accepted, so a refused drop leaves the slot as it was.
    Slots[static_cast<std::size_t>(cell)] = {itemId, itemByte};
    return true;
}

void Tzil_StoneMaker::ReturnFromCell(int32_t cell) {
    if (cell < 0 || cell > 2) return;
    TMav_Grid* grid = Cells[static_cast<std::size_t>(cell)];
    const TGridEntry* e = grid->EntryAt(0);
    if (e == nullptr || e->Code == 0) return;
    // Copied before RemoveItem, because e points into the grid and the values are needed again for
    // the bag grid.
    const TGridEntry entry = *e;
    grid->RemoveItem(entry.Code, entry.Amount, entry.Flags, 1, 0);
    BagGrid->AddItemToCategoryTab(entry.Code, entry.Amount, entry.Flags, 1);
    // Without this, StartRefining would still count the returned item as present.
    Slots[static_cast<std::size_t>(cell)] = {};
}

// Only the first two cells are required; an empty third one goes out later as id 0.
void Tzil_StoneMaker::StartRefining() {
    if (Slots[0].ItemId == 0 || Slots[1].ItemId == 0) {
        Context().MessageLog().AddNote("晶炼资料不足喔", 0);
        return;
    }
    if (MsgSender() != nullptr) SendStoneMakerStart(*MsgSender());
    // Hiding the button prevents a second start during the animation. Animate shows it again and
    // also ends the cursor's action mode set below.
    RefineButton->Visible = false;
    StartTimers();
    if (Tqo_Cursor* cursor = GameCursor()) {
        cursor->LoadScreenCursor(kRefineCursor, "cursor\\cur40_02.ani");
        cursor->SetCursor(kRefineCursor);
        cursor->SetActionMode(true);
    }
}

// The non-zero AnimationStart is what makes Draw call Animate.
void Tzil_StoneMaker::StartTimers() { AnimationStart = FrameTime = TickNow(); }

void Tzil_StoneMaker::Animate() {
    const uint32_t now = TickNow();
    // Unsigned subtraction gives the right interval even when the tick counter wraps: from
    // 0xFFFFFF00 to 0x00000100 is 512.
    if (now - AnimationStart >= kRefineMs) {
        // The ids must be sent before the loop below clears the slots.
        if (MsgSender() != nullptr)
            SendStoneMakerSet(*MsgSender(), Slots[0].ItemId, Slots[1].ItemId,
                              Tqo_MsgSender::PackWord(Slots[2].ItemId));
        if (GameCursor() != nullptr) GameCursor()->SetActionMode(false);
        AnimationStart = 0;
        RefineButton->Visible = true;
        for (std::size_t k = 0; k < Cells.size(); ++k) {
            // The entry is removed only if it is still the item the slot recorded; the slot is
            // cleared either way.
            if (TGridEntry* e = Cells[k]->EntryAt(0); e != nullptr && e->Code == Slots[k].ItemId)
                Cells[k]->RemoveItem(e->Code, e->Amount, e->Flags, 1, 0);
            Slots[k] = {};
        }
        return;
    }
    // A late pass advances one frame, not several, so slow drawing slows the flames but not the
    // refining time. The two counters wrap separately, at 10 and 14.
    if (now - FrameTime > kFrameMs) {
        FrameTime = now;
        FireFrame = (FireFrame + 1) % 10;
        SmokeFrame = (SmokeFrame + 1) % 14;
    }
    CopyStoneFrame(fire_.get(), FireFrame, 92, 460, 310);
    CopyStoneFrame(smoke_.get(), SmokeFrame, 240, 380, 70);
}

void Tzil_StoneMaker::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tzil_StoneMaker::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawWindow(handler);
    // Comes after the window is drawn, so fire and smoke lie on top of it.
    if (AnimationStart != 0) Animate();
}

// The slot is filled before BindGlobal and AddForm run. An existing window is only opened again,
// and the reference is good until that window is closed.
Tzil_StoneMaker& EnsureStoneMaker() {
    if (StoneMaker() == nullptr) {
        auto* w = new Tzil_StoneMaker();
        StoneMaker() = w;
        w->BindGlobal(StoneMaker());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    }
    StoneMaker()->Open();
    return *StoneMaker();
}

}  // namespace qc
