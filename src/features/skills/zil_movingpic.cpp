/*
 * Runs three timed overlays through the scene's window table, with at most one of each alive.
 * "Create" builds the object and loads its pictures; "Draw" first advances it by its own clock and
 * then copies its pictures to the UI surface, so nothing moves while no "Draw" arrives. The arrow
 * volley and the trap mark themselves finished while drawing, and their openers free them straight
 * after. The owning pointers and the plain pointers given out by the accessors sit in one shared
 * state and must change together.
 */
#include "features/skills/zil_movingpic.h"

#include "base/game_tick.h"
#include "base/random.h"
#include "base/single_state.h"
#include "engine/picture/mem8bit.h"
#include "platform/surface.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "core/client_context.h"
#include "ui/qo_element.h"
#include "world/mav_itemnpc.h"
#include "world/npcs.h"

namespace qc {

// Each unique_ptr owns its overlay and the View pointer beside it mirrors it. Resetting an owner
// without clearing its view would leave a dangling pointer, and `exists` would go on reporting the
// overlay.
struct FeaturesSkillsMovingPicInstances {
    std::unique_ptr<Tzil_MovingPic> Fog;
    std::unique_ptr<Tzil_MovingArrow> Arrow;
    std::unique_ptr<Tzil_MovinGjiguan> Trap;
    Tzil_MovingPic* FogView = nullptr;
    Tzil_MovingArrow* ArrowView = nullptr;
    Tzil_MovinGjiguan* TrapView = nullptr;
};

namespace {

FeaturesSkillsMovingPicInstances& MovingState() { return Instance<FeaturesSkillsMovingPicInstances>(); }

// Copies the rows [top, top + height) of a picture to the UI surface at (x, y), skipping
// pixels of colour 0, clipped to the surface.
void CopyMovingRows(const Tqo_Mem8bit* picture, int32_t top, int32_t height, int32_t x, int32_t y) {
    platform::Surface* surface = UiSurface();
    if (picture == nullptr || surface == nullptr) return;
    platform::LockedPixels px;
    if (!surface->Lock(px)) return;
    // Bounded by the picture as well as by `height`, so a frame reaching past the end of a short
    // picture is cut off instead of read out of range.
    for (int32_t row = 0; row < height && top + row < picture->Height(); ++row) {
        const int32_t sy = y + row;
        if (sy < 0 || sy >= px.height) continue;
        // The pitch counts bytes, so the row is found on a byte pointer before the cast to 16-bit
        // pixels.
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

void DrawMovingPicture(const MovingPicture& p, int32_t x, int32_t y) {
    if (p.Picture) CopyMovingRows(p.Picture.get(), 0, p.Picture->Height(), x, y);
}

constexpr const char* kFogArchive = "pic\\ItemNpc3.mrg";
constexpr const char* kArrowArchive = "pic\\ItemNpc5.mrg";

struct ArrowStart {
    int32_t X, Y;
    const char* Entry;
    int32_t StepX, StepY;
};
// Entry k belongs to Arrows[k], for its start as well as for every later step. Entries 4 to 7
// repeat the pictures and steps of 0 to 3 from the same side, 200 further in: entry 2 starts at
// (0, 600), entry 6 at (0, 400).
constexpr ArrowStart kArrowStarts[8] = {
    {0, 0, "FlyEr", 61, 35},     {800, 0, "FlyEr2", -58, 41},  {0, 600, "FlyEr3", 67, -39},
    {800, 600, "FlyEr4", -55, -46}, {0, 200, "FlyEr", 61, 35}, {800, 200, "FlyEr2", -58, 41},
    {0, 400, "FlyEr3", 67, -39}, {800, 400, "FlyEr4", -55, -46},
};

}  // namespace

Tzil_MovingPic*& MovingFog() { return MovingState().FogView; }
Tzil_MovingArrow*& MovingArrow() { return MovingState().ArrowView; }
Tzil_MovinGjiguan*& MovingTrap() { return MovingState().TrapView; }

// ---- fog ----------------------------------------------------------------------------------

Tzil_MovingPic::Tzil_MovingPic(int32_t viewX, int32_t viewY) {
    static constexpr const char* kEntries[4] = {"BFog1", "BFog2", "SFog1", "SFog2"};
    for (std::size_t k = 0; k < Fogs.size(); ++k) {
        Fogs[k].Picture = TMav_ItemNpcManager::LoadPicture(kFogArchive, kEntries[k]);
        Fogs[k].X = Random().Next(1200) + viewX - 200;
        Fogs[k].Y = Random().Next(800) + viewY - 200;
    }
    StepTime = TickNow();
}

// Defaulted here and not in the header, because destroying the pictures needs the full Tqo_Mem8bit
// type, which the header only declares.
Tzil_MovingPic::~Tzil_MovingPic() = default;

void Tzil_MovingPic::Move() {
    const uint32_t now = TickNow();
    // The unsigned difference stays right when the tick counter wraps. A late call still takes a
    // single step, since StepTime jumps to now: after a 350 ms gap a fog moves 5 to the left, not
    // 15.
    if (now - StepTime >= kStepMs) {
        StepTime = now;
        for (MovingPicture& f : Fogs) f.X -= 5, f.Y -= 2;
    }
    for (MovingPicture& f : Fogs) {
        // Passing either limit places both coordinates anew. The check stands outside the timer,
        // so it also covers a position set at creation before the first step.
        if (f.X >= -400 && f.Y >= -300) continue;
        f.X = Random().Next(800) + platform::Surface::kBackWidth - 100;
        f.Y = Random().Next(400) + platform::Surface::kBackHeight - 250;
    }
}

void Tzil_MovingPic::Draw(int32_t viewX, int32_t viewY) {
    Move();
    for (const MovingPicture& f : Fogs) DrawMovingPicture(f, f.X + viewX, f.Y + viewY);
}

// ---- arrows -------------------------------------------------------------------------------

Tzil_MovingArrow::Tzil_MovingArrow(int32_t cameraX, int32_t cameraY) {
    for (std::size_t k = 0; k < Arrows.size(); ++k) {
        Arrows[k].Picture = TMav_ItemNpcManager::LoadPicture(kArrowArchive, kArrowStarts[k].Entry);
        Arrows[k].X = kArrowStarts[k].X + cameraX;
        Arrows[k].Y = kArrowStarts[k].Y + cameraY;
    }
    StepTime = TickNow();
}

Tzil_MovingArrow::~Tzil_MovingArrow() = default;

void Tzil_MovingArrow::Move() {
    const uint32_t now = TickNow();
    if (now - StepTime >= kStepMs) {
        StepTime = now;
        for (std::size_t k = 0; k < Arrows.size(); ++k) {
            Arrows[k].X += kArrowStarts[k].StepX;
            Arrows[k].Y += kArrowStarts[k].StepY;
        }
    }
    // One arrow past either limit ends all eight. Created at origin (0, 0), entry 7 gets there
    // first: its Y is 400 - 460 = -60 after ten steps and -106 after the eleventh.
    for (const MovingPicture& a : Arrows)
        if (a.X < -100 || a.Y < -80) Alive = false;
}

void Tzil_MovingArrow::Draw(int32_t cameraX, int32_t cameraY) {
    Move();
    for (const MovingPicture& a : Arrows) DrawMovingPicture(a, a.X - cameraX, a.Y - cameraY);
}

// ---- trap ---------------------------------------------------------------------------------

Tzil_MovinGjiguan::Tzil_MovinGjiguan(int32_t kind, int32_t x, int32_t y, int32_t npcId) : Kind(kind), NpcId(npcId) {
    static constexpr const char* kEntries[10] = {"jiguan11", "jiguan1", "jiguan22", "jiguan2", "jiguan33",
                                                 "jiguan3",  "jiguan44", "jiguan4", "jiguan55", "jiguan5"};
    // A kind outside 1-10 has no picture: the trap runs its frames showing nothing.
    if (kind >= 1 && kind <= 10) Trap.Picture = TMav_ItemNpcManager::LoadPicture(kArrowArchive, kEntries[kind - 1]);
    Trap.X = x;
    Trap.Y = y;
    StepTime = TickNow();
}

Tzil_MovinGjiguan::~Tzil_MovinGjiguan() = default;

void Tzil_MovinGjiguan::Animate() {
    const uint32_t now = TickNow();
    if (now - StepTime <= kFrameMs) return;
    StepTime = now;
    // Frames 0 to 3 each last just over 560 ms, so a steadily drawn trap runs for about 2.2
    // seconds.
    if (Frame < 3) {
        ++Frame;
        return;
    }
    // Only this last step shows the NPC again; the destructor does not, so freeing the trap
    // earlier would leave the NPC's Shown untouched. The trap ends even when the manager or the
    // NPC is gone.
    Active = false;
    if (NpcManager() == nullptr) return;
    if (Tqo_NPC* npc = NpcManager()->FindById(NpcId)) npc->Shown = 1;
}

void Tzil_MovinGjiguan::Draw(int32_t cameraX, int32_t cameraY) {
    Animate();
    // The picture holds its frames one below the other. For kind 5, frame 2 starts at row 2 * 46 =
    // 92 and ends at row 137.
    const int32_t h = FrameHeight(Kind);
    if (Trap.Picture) CopyMovingRows(Trap.Picture.get(), Frame * h, h, Trap.X - cameraX, Trap.Y - cameraY);
}

void InstallMovingPictures(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    // A value absent from the call reads as 0. The openers capture this helper by copy because
    // they can run after this function has returned.
    auto value = [](const NpcWindowCall& call, std::size_t k) {
        return k < call.values.size() ? call.values[k] : 0;
    };
    NpcServiceWindows::Opener fog;
    fog.exists = [] { return MovingFog() != nullptr; };
    fog.open = [value](const NpcWindowCall& call) {
        FeaturesSkillsMovingPicInstances& s = MovingState();
        // A "Create" while a fog exists matches no branch and is ignored, so the first fog keeps
        // its place.
        if (call.operation == "Create" && !s.Fog) {
            s.Fog = std::make_unique<Tzil_MovingPic>(value(call, 0), value(call, 1));
            s.FogView = s.Fog.get();
        } else if (call.operation == "Draw" && s.Fog) {
            s.Fog->Draw(value(call, 0), value(call, 1));
        } else if (call.operation == "Free") {
            s.Fog.reset();
            s.FogView = nullptr;
        }
    };
    scene->NpcWindows().Register("Tzil_MovingPic", std::move(fog));
    NpcServiceWindows::Opener arrow;
    arrow.exists = [] { return MovingArrow() != nullptr; };
    arrow.open = [value](const NpcWindowCall& call) {
        FeaturesSkillsMovingPicInstances& s = MovingState();
        if (call.operation == "Create" && !s.Arrow) {
            s.Arrow = std::make_unique<Tzil_MovingArrow>(value(call, 0), value(call, 1));
            s.ArrowView = s.Arrow.get();
        } else if (call.operation == "Draw" && s.Arrow) {
            s.Arrow->Draw(value(call, 0), value(call, 1));
            // The volley has no "Free": this is its one way out. If "Draw" calls stop early, it
            // stays and blocks the next "Create".
            if (!s.Arrow->Alive) s.Arrow.reset(), s.ArrowView = nullptr;
        }
    };
    scene->NpcWindows().Register("Tzil_MovingArrow", std::move(arrow));
    NpcServiceWindows::Opener trap;
    trap.exists = [] { return MovingTrap() != nullptr; };
    trap.open = [value](const NpcWindowCall& call) {
        FeaturesSkillsMovingPicInstances& s = MovingState();
        if (call.operation == "Create" && !s.Trap) {
            s.Trap = std::make_unique<Tzil_MovinGjiguan>(value(call, 0), value(call, 1), value(call, 2),
                                                          value(call, 3));
            s.TrapView = s.Trap.get();
        } else if (call.operation == "Draw" && s.Trap) {
            s.Trap->Draw(value(call, 0), value(call, 1));
            // Checked after Draw, so the trap's last frame is still painted in the call that ends
            // it.
            if (!s.Trap->Active) s.Trap.reset(), s.TrapView = nullptr;
        }
    };
    scene->NpcWindows().Register("Tzil_MovinGjiguan", std::move(trap));
}

}  // namespace qc
