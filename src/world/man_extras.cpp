/*
 * Runs the extra visuals a character can carry: the teleport and effect shows, flash strips, glow
 * and aura frame counters, replaced figures, companions, head icons and the mark on one player.
 * Per-character state sits in `man.Extras`, which nearly all of this code dereferences unchecked,
 * while pictures, the mark and the own avatar's teleport request are shared through
 * `ExtrasState()`. The teleport show is started by `SetMartialArtShow`, moved by
 * `UpdateMartialArtShow` and painted by `DrawMartialArtShow`, which `DrawReplacedFigure` calls in
 * place of the normal figure. Timing comes from `TickNow()`, and a late call to a stepped
 * animation moves it on by one frame instead of catching up.
 */
#include "world/man_extras.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/sound/sound_player.h"
#include "engine/sprite/mainrole.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/archive_pictures.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/special_gear.h"

namespace qc {

namespace {

// One flash effect picture of the character table: its strip and how it steps.
struct ManFlashEntry {
    // Null when the archive entry could not be loaded. `DrawFlashPlaces` then skips the place,
    // while `AdvanceFlashPictures` goes on counting its frames.
    std::unique_ptr<Tqo_Mem8bit> Picture;
    uint8_t Frames = 0;
    uint8_t Layout = 0;  // 1 side by side, else stacked
    int32_t Width = 0, Height = 0;
    int32_t Interval = 100;
};

// One instance is shared by all characters, so nothing that differs from one character to another
// belongs here.
struct WorldManExtrasInstances {
    // Loaded on first use rather than with the character table, and again when the data
    // folder changed since (the pictures are that folder's).
    bool FlashLoaded = false;
    // The data folder the pictures were loaded from; a difference from `DataRoot()` triggers the
    // reload.
    std::string FlashRoot;
    std::array<ManFlashEntry, 7> Flash;
    OwnShowState Own;
    // Id of the marked player, 0 for none. It is kept even when no character with that id can be
    // found.
    int32_t MarkedPlayer = 0;
    // The six head icons ("God_bmp1".."God_bmp6", strips of 32 x 32 frames), loaded like
    // the flash pictures, and the frame all of them show (0-3, a step each 200 ms).
    bool IconsLoaded = false;
    std::string IconRoot;
    std::array<std::unique_ptr<Tqo_Mem8bit>, 6> Icons;
    int32_t IconFrame = 0;
    uint32_t IconTick = 0;
};

WorldManExtrasInstances& ExtrasState() { return Instance<WorldManExtrasInstances>(); }

// Does nothing for id 0, for an id the manager does not find, or for a character without extras,
// so callers need not check first.
void SetMarkedFlag(int32_t playerId, uint8_t marked) {
    Tqo_Man* man = ManManager() != nullptr && playerId != 0 ? ManManager()->Find(playerId) : nullptr;
    if (man != nullptr && man->Extras) man->Extras->Marked = marked;
}

// The loaded flag is set before the pictures are read, so a missing picture is not tried again on
// each call but only after the data folder changes.
const std::array<ManFlashEntry, 7>& FlashEntries() {
    WorldManExtrasInstances& s = ExtrasState();
    if (s.FlashLoaded && s.FlashRoot == DataRoot()) return s.Flash;
    s.FlashLoaded = true;
    s.FlashRoot = DataRoot();
    for (size_t n = 0; n < 7; ++n) {
        ManFlashEntry& e = s.Flash[n];
        e.Picture = LoadArchivePicture("pic\\LixFlash01.mrg", "Flash0" + std::to_string(n + 1));
        if (e.Picture) {
            e.Picture->SetKeyMask(1);
            e.Picture->SetColorKey(0);
        }
        // Strip 0 has 24 frames and strip 6 has 13; strips 1 to 5 have 8 each. Strip 6 is also the
        // one stacked strip, with frames of 150 x 150 instead of 320 x 320.
        e.Frames = n == 0 ? 24 : n == 6 ? 13 : 8;
        e.Layout = n == 6 ? 2 : 1;
        e.Width = e.Height = n == 6 ? 150 : 320;
        e.Interval = 100;
    }
    return s.Flash;
}

// Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives 32.
uint32_t Since(uint32_t now, uint32_t then) { return static_cast<uint32_t>(now - then); }

// Squared pixel distance to the own avatar below 800,000 (about 894 pixels).
bool NearOwnAvatar(const Tqo_Man& man) {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (own == nullptr) return false;
    // Widened to 64 bits before subtracting, so that distant coordinates cannot overflow the
    // difference or its square.
    const int64_t dx = int64_t{man.GetX()} - own->GetX(), dy = int64_t{man.GetY()} - own->GetY();
    return dx * dx + dy * dy < 800000;
}

bool ArchivePresent(const char* archive) {
    const auto path = DataPath(archive);
    return path && platform::FileExists(*path);
}

void ModalOff() {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, nullptr);
}

// Ends the show: off, the own avatar's modal state released, motion idle.
void EndShow(Tqo_Man& man) {
    // The show's pictures stay loaded until the next start releases them. Motion 0 is what stops
    // `DrawMartialArtShow`, which draws only at motion 5.
    man.ArtShowKind = 0;
    if (man.IsOwnAvatar()) ModalOff();
    man.Motion = 0;
}

// Frame `frame` of a strip of `w` x `h` frames, stacked top to bottom.
TRect StackedFrame(int32_t frame, int32_t w, int32_t h) { return TRect{0, frame * h, w, (frame + 1) * h}; }

// Indexed by show kind, so the order must agree with `TeleportKindOfMessage`. Entries 0 and 2 use
// request code 30, the one that sends a destination along.
constexpr TeleportArt kTeleportArts[4] = {
    {"九门诀", -20, 50, "pic\\KongFu4.mrg", "242", 180, 16, "391308b", 30},
    {"乾坤诀", -20, 50, "pic\\KongFu.mrg", "002", 150, 12, "391801a", 33},
    {"挪动时空仪", -35, 100, "pic\\KongFu4.mrg", "242", 180, 16, "391308b", 30},
    {"凌波微步", -20, 80, "pic\\KongFu.mrg", "002", 150, 12, "391801a", 33},
};

std::array<uint16_t, 3> WornIds(const Tqo_Man& man) {
    return {man.WornItems[0].ItemId, man.WornItems[1].ItemId, man.WornItems[2].ItemId};
}

}  // namespace

// Place 0 plays one pass of its 24 frames and then switches itself off. `SetFlashPlace` does not
// touch `Once`, so this holds for each restart too.
TManExtras::TManExtras() { FlashPlaces[0].Once = 1; }
TManExtras::~TManExtras() = default;

OwnShowState& OwnShow() { return ExtrasState().Own; }

// ---- the teleport show ------------------------------------------------------------------

const TeleportArt* TeleportArtOf(uint8_t kind) { return kind < 4 ? &kTeleportArts[kind] : nullptr; }

// The message numbers the kinds differently from the table: byte 0 is kind 3, and bytes 1 to 3 are
// kinds 0 to 2. Other bytes give 255, for which `TeleportArtOf` returns null.
uint8_t TeleportKindOfMessage(uint8_t byte) {
    static constexpr uint8_t kKinds[4] = {3, 0, 1, 2};
    return byte < 4 ? kKinds[byte] : 255;
}

// Starting sets up the timers first, then the pictures, and sets motion 5 only once both archives
// are found. A kind without a table entry ends the show in the same way as a missing archive.
void SetMartialArtShow(Tqo_Man& man, bool on, uint8_t kind) {
    TManExtras& e = *man.Extras;
    man.ArtShowKind = on ? 1 : 0;
    e.ShowSoundPlayed = 0;
    if (!on) {
        EndShow(man);
        return;
    }
    e.ShowKind = kind;
    e.ShowDrawY = man.GetY();
    const TeleportArt* art = TeleportArtOf(kind);
    // A new own show may send its request again; the flag left from the last one would block it.
    if (man.IsOwnAvatar()) OwnShow().TeleportRequested = 0;
    e.ShowPicture1.reset();
    e.ShowPicture2.reset();
    e.ShowStartTick = TickNow();
    // The ground position is kept apart from `ShowDrawY`, which rises. The lower strip stays at
    // this height, and `EndShowOnMapEntry` puts the character back on it.
    e.ShowBaseY = man.GetY();
    e.ShowFrame1 = 0;
    e.ShowFrame2 = 0;
    // A show whose pictures are missing cannot run: left on, it would hide the figure and
    // keep the own avatar's window input held for good. The message box says which
    // archive is missing and the show ends at once.
    if (!ArchivePresent("pic\\KongFu3.mrg")) {
        Context().Windows().ShowBoxThen("No Kongfu3.mrg", nullptr);
        EndShow(man);
        return;
    }
    e.ShowPicture1 = LoadArchivePicture("pic\\KongFu3.mrg", "179");
    if (art == nullptr || !ArchivePresent(art->Archive)) {
        Context().Windows().ShowBoxThen("No Kongfu4.mrg", nullptr);
        e.ShowPicture1.reset();
        EndShow(man);
        return;
    }
    e.ShowPicture2 = LoadArchivePicture(art->Archive, art->Entry);
    man.Motion = 5;
    e.ShowElapsed = 0;
    // The distance test is true for the own avatar itself, so its own show is heard as well.
    if (NearOwnAvatar(man)) PlaySoundEffect("120402b", true);
}

void UpdateMartialArtShow(Tqo_Man& man) {
    TManExtras& e = *man.Extras;
    const uint32_t now = TickNow();
    // The signed difference also leaves the show waiting while its start tick still lies ahead of
    // the current one.
    if (man.ArtShowKind == 0 || static_cast<int32_t>(now - e.ShowStartTick) < 0) return;
    // A battle cuts the show off at any stage. If that happens before the second strip has
    // finished, no teleport is requested and no quick slot item is taken.
    if (Context().Battle().InBattle()) {
        EndShow(man);
        return;
    }
    e.ShowElapsed = Since(now, e.ShowStartTick);
    // One step each 65 ms. Together with the loop below, the strip plays frames 0 to 14 once and
    // then repeats 3 to 14: at 975 ms the count 15 becomes 3.
    uint32_t f1 = e.ShowElapsed / 65;
    // From 16,640 ms on the count is held at 0, so the strip rests on its first frame.
    if (f1 >= 256) f1 = 0;
    while (f1 >= 15) f1 -= 12;
    e.ShowFrame1 = static_cast<uint8_t>(f1);
    if (e.ShowElapsed >= 1001 && e.ShowElapsed <= 2000) {
        // The figure is lifted about 50 pixels at 1001 ms, 71 at 1500 ms and 87 at 2000 ms. Later
        // updates leave `ShowDrawY` alone, so it hovers at the last height reached.
        const double rise = std::sin(e.ShowElapsed / 3000.0 * M_PI / 2) * 100;
        e.ShowDrawY = e.ShowBaseY - static_cast<int32_t>(std::nearbyint(rise));
        return;
    }
    if (e.ShowElapsed <= 2000) return;
    const bool own = man.IsOwnAvatar();
    if (e.ShowPicture2) {
        const TeleportArt* art = TeleportArtOf(e.ShowKind);
        bool finished = false;
        if (art != nullptr) {
            // The flag is set only when the sound is really played, so a character that comes near
            // while the second strip runs is still heard once.
            if (!e.ShowSoundPlayed && NearOwnAvatar(man)) {
                PlaySoundEffect(art->Sound, true);
                e.ShowSoundPlayed = 1;
            }
            // The second strip starts at 2000 ms with 100 ms a frame, so 16 frames finish at 3600
            // ms and 12 frames at 3200 ms.
            uint32_t f2 = (e.ShowElapsed - 2000) / 100;
            if (f2 >= 256) f2 = 0;
            e.ShowFrame2 = static_cast<uint8_t>(f2);
            finished = f2 >= static_cast<uint32_t>(art->FrameCount);
        }
        if (finished) {
            // Only the own avatar's show asks for the teleport and marks the request:
            // another character's show ending first must not cancel the own request.
            if (own) {
                OwnShowState& s = OwnShow();
                // The request goes out once per show. Code 30 carries the role's stored
                // destination; the other code, 33, sends 0.
                if (s.TeleportRequested == 0 && MsgSender() != nullptr)
                    SendTeleportMemory(*MsgSender(), art->RequestCode,
                                       art->RequestCode == 30 && OwnRole() != nullptr ? OwnRole()->TeleportDestination : 0);
                s.TeleportRequested = 1;
                // Quick slot 255 means that none is in use. The item is taken here, at the moment
                // of the request, and not when the show starts.
                if (GameCursor() != nullptr && GameCursor()->QuickSlot != 255 && OwnRole() != nullptr)
                    OwnRole()->TakeFromQuickSlot(GameCursor()->QuickSlot);
            }
            // Releasing the picture keeps this whole branch from running again, so the request and
            // the item are handled once. `ShowFrame2` keeps its last value, which keeps the figure
            // hidden.
            e.ShowPicture2.reset();
        }
    }
    // If no map entry has ended the own show 10 seconds after its start, it is ended here, so the
    // avatar does not stay hidden with its window input held.
    if (own && OwnShow().TeleportRequested == 1 && e.ShowElapsed >= 10000) EndShowOnMapEntry(man);
}

void EndShowOnMapEntry(Tqo_Man& man) {
    // Without a running show `ShowBaseY` may be left from an earlier one, and writing it would
    // move the character.
    if (man.ArtShowKind == 0) return;
    OwnShow().TeleportRequested = 0;
    EndShow(man);
    man.SetY(man.Extras->ShowBaseY);
    man.Shown = 1;
}

void DrawMartialArtShow(Tqo_Man& man, int32_t viewX, int32_t viewY, int32_t action, bool small, int32_t tint,
                        Tqo_PlainPic& target) {
    TManExtras& e = *man.Extras;
    if (man.Motion != 5) return;
    const int32_t x = man.GetX();
    if (e.ShowPicture1)
        target.BlitRectAdditive(x - viewX - 75, e.ShowBaseY - viewY - 75, *e.ShowPicture1, StackedFrame(e.ShowFrame1, 150, 150),
                                1);
    const TeleportArt* art = TeleportArtOf(e.ShowKind);
    // The figure vanishes partway through the second strip: after frame 8 of 16, at 2900 ms, or
    // after frame 7 of 12, at 2800 ms. Without a table entry the limit is 8.
    const int32_t lastFigureFrame = art == nullptr ? 8 : art->FrameCount == 16 ? 8 : 7;
    if (e.ShowFrame2 <= lastFigureFrame && MainRole()) {
        std::array<uint16_t, 3> items = WornIds(man);
        const int32_t sx = x - viewX, sy = e.ShowDrawY - viewY;
        Tmainrole& r = *MainRole();
        // A transformation into an NPC sprite needs the NPC drawing calls; other transformations
        // are role figures and are drawn with the worn items.
        if (man.Transformed && ShapeIsNpcSprite(man.TransformSprite)) {
            if (small)
                r.DrawNpcSpriteSmall(sx, sy, nullptr, man.TransformSprite, action, man.Direction, man.Frame, target, tint, 0,
                                     1, true, 0, 0);
            else
                r.DrawNpcSprite(sx, sy, nullptr, man.TransformSprite, action, man.Direction, man.Frame, target, tint, 0, 1,
                                true, 0, 0);
        } else {
            const int32_t figure = man.Transformed ? man.TransformSprite : man.GetFigure();
            if (small)
                r.DrawRoleSmall(sx, sy, nullptr, figure, action, man.Direction, man.Frame, items, target, tint, false, 0,
                                true, 0, 0);
            else
                r.DrawRole(sx, sy, nullptr, figure, action, man.Direction, man.Frame, items, target, tint, false, 0, true, 0,
                           0);
        }
        if (art != nullptr && ChineseRenderer())
            ChineseRenderer()->DrawTextOnPic(sx + art->LabelDx, sy - 50, 0, 0xFFE0, 0, art->LabelWidth, 16, art->Label, target,
                                             true);
    }
    // The frame check matters because the strip ends at `FrameCount`. The frame is centred on the
    // character and its lower edge lies 20 pixels below the risen draw position.
    if (e.ShowPicture2 && art != nullptr && e.ShowElapsed > 2000 && e.ShowFrame2 < art->FrameCount) {
        const int32_t w = art->FrameSize;
        target.BlitRectAdditive(x - viewX - w / 2, e.ShowDrawY - viewY - w + 20, *e.ShowPicture2,
                                StackedFrame(e.ShowFrame2, w, w), 1);
    }
}

// ---- the effect show ----------------------------------------------------------------------

void LoadMartialArtPictures(Tqo_Man& man) {
    TManExtras& e = *man.Extras;
    e.EffectPictures[0] = LoadArchivePicture("pic\\KongFu3.mrg", "217");
    e.EffectPictures[1] = LoadArchivePicture("pic\\KongFu3.mrg", "218");
    e.EffectPictures[2] = LoadArchivePicture("pic\\KongFu.mrg", "117");
    e.EffectTick = TickNow();
}

void StartEffectShow(Tqo_Man& man) {
    // The step counters are not reset here, since `DrawEffectShow` zeroes them when it finishes. A
    // start during a running show therefore reloads the pictures and goes on from the current
    // step.
    man.Extras->EffectShowOn = 1;
    LoadMartialArtPictures(man);
}

void DrawEffectShow(Tqo_Man& man, int32_t viewX, int32_t viewY, Tqo_PlainPic& target) {
    TManExtras& e = *man.Extras;
    if (!e.EffectShowOn) return;
    const uint32_t now = TickNow();
    // Three chained counters move at most one step per draw, each step after more than 200 ms.
    if (Since(now, e.EffectTick) > 200) {
        e.EffectTick = now;
        const uint8_t before = e.EffectStepA;
        e.EffectStepA = static_cast<uint8_t>(e.EffectStepA + 1);
        // The second strip begins on step 5, when the first is at frame 5, so the two overlap.
        // `EffectStepB` reaches 22 on step 26, which sets `EffectStepC` to 1 on that same step.
        if (before >= 4 && before <= 254) ++e.EffectStepB;
        if (e.EffectStepB > 21) ++e.EffectStepC;
    }
    const int32_t x = man.GetX() - viewX, y = man.GetY() - viewY;
    if (e.EffectStepA < 29 && e.EffectPictures[0])
        target.BlitRectAdditive(x - 100, y - 150, *e.EffectPictures[0], StackedFrame(e.EffectStepA, 200, 200), 0);
    if (e.EffectStepB >= 1 && e.EffectStepB <= 21 && e.EffectPictures[1])
        target.BlitRectAdditive(x - 100, y - 150, *e.EffectPictures[1], StackedFrame(e.EffectStepB, 200, 200), 0);
    if (e.EffectStepC >= 1 && e.EffectStepC <= 24 && e.EffectPictures[2])
        target.BlitRectAdditive(x - 125, y - 150, *e.EffectPictures[2], StackedFrame(e.EffectStepC, 240, 240), 0);
    // `EffectStepC` reaches 25 on step 50, a little over 10 seconds after the start. The counters
    // go back to 0 so that the next show begins at its first frame.
    if (e.EffectStepC >= 25) {
        e.EffectShowOn = 0;
        e.EffectStepA = e.EffectStepB = e.EffectStepC = 0;
        for (auto& p : e.EffectPictures) p.reset();
    }
}

// ---- flash effect places --------------------------------------------------------------

void AdvanceFlashPictures(Tqo_Man& man) {
    const auto& table = FlashEntries();
    const uint32_t now = TickNow();
    for (size_t k = 0; k < 7; ++k) {
        TFlashPlace& p = man.Extras->FlashPlaces[k];
        if (!p.Active) continue;
        const ManFlashEntry& entry = table[k];
        // A place steps once more than 100 ms have passed; a negative interval would step it on
        // each call.
        if (entry.Interval >= 0 && Since(now, p.Tick) <= static_cast<uint32_t>(entry.Interval)) continue;
        p.Tick = now;
        ++p.Frame;
        if (p.Frame >= entry.Frames) {
            p.Frame = 0;
            // Places without `Once` loop from frame 0 until `SetFlashPlace` turns them off.
            if (p.Once == 1) p.Active = 0;
        }
    }
}

// The meaning of `x` and `y` depends on `battle`: in battle they are the screen position of the
// figure, otherwise the view origin that is subtracted from the map position.
void DrawFlashPlaces(Tqo_Man& man, int32_t x, int32_t y, bool battle, Tqo_PlainPic& target) {
    const auto& table = FlashEntries();
    const int32_t mode = Context().Scene().SceneMode();
    const auto& places = man.Extras->FlashPlaces;
    for (size_t k = 0; k < 7; ++k) {
        const TFlashPlace& p = places[k];
        if (!p.Active) continue;
        // While place 0 is active it hides the others, which still advance underneath.
        if (k > 0 && places[0].Active) break;
        const ManFlashEntry& entry = table[k];
        if (!entry.Picture) continue;
        const int32_t w = entry.Width, h = entry.Height, f = p.Frame;
        const TRect src = entry.Layout == 1 ? TRect{f * w, 0, (f + 1) * w, h} : TRect{0, f * h, w, (f + 1) * h};
        int32_t px = battle ? x - w / 2 : man.GetX() - x - w / 2;
        int32_t py = battle ? y - h / 2 - 54 : man.GetY() - y - h / 2 - 54;
        // Outside scene mode 0, a 320 pixel strip in places 1 to 5 has its top 160 + 54 + 18 = 232
        // pixels above the figure's point; in mode 0 it is 219.
        if (k >= 1 && k <= 5) py -= 18;
        if (mode == 0) py += 13;
        target.BlitRectAdditive(px, py, *entry.Picture, src, 1);
    }
}

bool AnyFlashPlace2To6(const Tqo_Man& man) {
    const auto& places = man.Extras->FlashPlaces;
    // Places are counted from 1 in the name, so this covers indices 1 to 5: the single-pass place
    // 0 and the stacked strip 6 are left out.
    return std::any_of(places.begin() + 1, places.begin() + 6, [](const TFlashPlace& p) { return p.Active != 0; });
}

// Places run from 1 to 7 and other numbers are ignored. Each call rewinds the strip, even if the
// place was already on.
void SetFlashPlace(Tqo_Man& man, uint8_t place, bool on) {
    if (place < 1 || place > 7) return;
    TFlashPlace& p = man.Extras->FlashPlaces[place - 1u];
    p.Active = on ? 1 : 0;
    p.Frame = 0;
    p.Tick = TickNow();
}

// ---- flash-picture places ------------------------------------------------------------------

bool StartFlashPicture(Tqo_Man& man, int32_t flashId, int32_t seconds) {
    // Takes the first place that is not ready or already holds this id. When each place is ready
    // with another id, nothing is replaced and the result is false.
    for (TSingleFlashPicDraw& place : man.Extras->FlashPicPlaces) {
        if (place.IsReady() && place.GetFlashId() != flashId) continue;
        return place.Start(flashId, std::max(seconds, 0));
    }
    return false;
}

bool StopFlashPicture(Tqo_Man& man, int32_t flashId) {
    for (TSingleFlashPicDraw& place : man.Extras->FlashPicPlaces) {
        // The entry is tested as well, so an id left in a place without an entry does not count as
        // a match.
        if (place.GetEntry() != nullptr && place.GetFlashId() == flashId) {
            place.Clear();
            return true;
        }
    }
    return false;
}

TSingleFlashPicDraw* FindFlashPicture(Tqo_Man& man, int32_t flashId) {
    for (TSingleFlashPicDraw& place : man.Extras->FlashPicPlaces)
        if (place.GetEntry() != nullptr && place.GetFlashId() == flashId) return &place;
    return nullptr;
}

void DrawFlashPicPlaces(Tqo_Man& man, int32_t viewX, int32_t viewY, Tqo_PlainPic& target) {
    for (TSingleFlashPicDraw& place : man.Extras->FlashPicPlaces) place.Draw(man.GetX(), man.GetY(), viewY, viewX, &target);
}

// ---- marks and figures ------------------------------------------------------------------------

uint16_t ShapeSpriteThisFrame(Tqo_Man& man, uint16_t sprite) {
    // These three shapes blink: when more than 200 ms have passed since the last blink, one call
    // returns the next sprite, such as 41108 for 41107. The call resets the timer, so ask once per
    // drawn frame.
    if (sprite != 41107 && sprite != 41109 && sprite != 41111) return sprite;
    const uint32_t now = TickNow();
    if (Since(now, man.Extras->BlinkTick) < 201) return sprite;
    man.Extras->BlinkTick = now;
    return static_cast<uint16_t>(sprite + 1);
}

// Returns the position in the list counted from 1, with 0 for not listed, and `TitleFigureSprite`
// picks the sprite by that number.
int32_t TitledPlayerCIndex(int32_t id) {
    if (PlayerManager() == nullptr) return 0;
    const auto& ids = PlayerManager()->TitleIdsC;
    for (size_t n = 0; n < ids.size(); ++n)
        if (ids[n] == id) return static_cast<int32_t>(n) + 1;
    return 0;
}

bool IsTitledPlayer(int32_t id) {
    if (PlayerManager() == nullptr) return false;
    const auto& ids = PlayerManager()->TitleIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsTitledPlayerB(int32_t id) {
    if (PlayerManager() == nullptr) return false;
    const auto& ids = PlayerManager()->TitleIdsB;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsInPlayerIdListA(int32_t id) {
    // A longer list is searched whole (the game looked at its first 256 ids only).
    if (PlayerManager() == nullptr) return false;
    const auto& ids = PlayerManager()->IdListA;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Place 1 has its own pair of sprites and places 2 to 4 share another; base figures above 99 take
// the second of each pair. Other places give 0.
uint16_t TitleFigureSprite(int32_t place, uint8_t baseFigure) {
    if (place == 1) return baseFigure > 99 ? 10774 : 10772;
    if (place >= 2 && place <= 4) return baseFigure > 99 ? 10775 : 10773;
    return 0;
}

bool WearsGlowGear(const Tqo_Man& man) {
    return std::any_of(man.WornItems.begin(), man.WornItems.end(),
                       [](const Tqo_Man::WornItem& w) { return w.ItemId != 0 && IsGlowGear(w.ItemId); });
}

// Marks 4 to 10 are also the indices of `AuraFrames` that `UpdateGlow` steps.
bool HasAura(const Tqo_Man& man) {
    const Tqo_Player* p = man.Player();
    return p != nullptr && p->EventMark >= 4 && p->EventMark <= 10;
}

void UpdateGlow(Tqo_Man& man) {
    TManExtras& e = *man.Extras;
    const uint32_t now = TickNow();
    // Both glow counters share one clock but differ in length, 11 frames against 29, so they drift
    // against each other.
    if (WearsGlowGear(man) && Since(now, e.GlowTick) > 80) {
        e.GlowFrameA = static_cast<int16_t>(e.GlowFrameA >= 10 ? 0 : e.GlowFrameA + 1);
        e.GlowFrameB = static_cast<int16_t>(e.GlowFrameB >= 28 ? 0 : e.GlowFrameB + 1);
        e.GlowTick = now;
    }
    if (HasAura(man) && Since(now, e.AuraTick) > 80) {
        // Last frame index for each mark; entries 0 to 3 only pad the table so that the mark can
        // index it directly. For mark 8 the frames run from 0 to 27.
        static constexpr int16_t kLast[11] = {0, 0, 0, 0, 14, 16, 17, 13, 27, 16, 15};
        // All seven counters advance, whichever mark the player has, so a changed mark continues
        // from a running frame.
        for (size_t k = 4; k <= 10; ++k)
            e.AuraFrames[k] = static_cast<int16_t>(e.AuraFrames[k] >= kLast[k] ? 0 : e.AuraFrames[k] + 1);
        e.AuraTick = now;
    }
    AdvanceFlashPictures(man);
}

// On false the output arguments are left untouched, so use them only after a true result.
bool CompanionSprite(uint8_t kind, uint16_t& sprite, int32_t& dx, int32_t& dy) {
    switch (kind) {
        case 1: sprite = 10697, dx = -50, dy = -25; return true;
        case 2: sprite = 10696, dx = -50, dy = -25; return true;
        case 13: sprite = 10692, dx = 0, dy = 0; return true;
        case 14: sprite = 10694, dx = 0, dy = 0; return true;
        case 15: sprite = 10695, dx = 0, dy = 0; return true;
        default: return false;
    }
}

namespace {

void DrawNpcSpriteAtScale(int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action, const Tqo_Man& man,
                          bool small, Tqo_PlainPic& target) {
    if (small)
        MainRole()->DrawNpcSpriteSmall(x, y, owner, sprite, action, man.Direction, man.Frame, target, 0, 0, 1, true, 0, 0);
    else
        MainRole()->DrawNpcSprite(x, y, owner, sprite, action, man.Direction, man.Frame, target, 0, 0, 1, true, 0, 0);
}

void DrawFigureAtScale(int32_t x, int32_t y, Tqo_Element* owner, int32_t figure, int32_t action, const Tqo_Man& man,
                       bool small, int32_t tint, Tqo_PlainPic& target) {
    std::array<uint16_t, 3> items = WornIds(man);
    if (small)
        MainRole()->DrawRoleSmall(x, y, owner, figure, action, man.Direction, man.Frame, items, target, tint, false, 1, true,
                                  0, 0);
    else
        MainRole()->DrawRole(x, y, owner, figure, action, man.Direction, man.Frame, items, target, tint, false, 1, true, 0,
                             0);
}

}  // namespace

// Returns true when the figure has been dealt with here, and false when the normal figure is still
// to be drawn. A transformation comes before a title figure, and either one hands over to the
// teleport show while that runs.
bool DrawReplacedFigure(Tqo_Man& man, int32_t viewX, int32_t viewY, Tqo_Element* owner, int32_t action, bool small,
                        int32_t tint, Tqo_PlainPic& target) {
    if (!MainRole()) return false;
    const int32_t x = man.GetX() - viewX, y = man.GetY() - viewY;
    const bool show = man.ArtShowKind != 0;
    if (man.Transformed) {
        const uint16_t sprite = man.TransformSprite;
        const int32_t family = sprite / 1000;
        // In these actions a transformed character shows its own figure. For sprite 41107 the
        // family is 41107 / 1000 = 41, so action 1 falls here. The test comes before the show,
        // which is not drawn in these actions.
        if ((action == 1 && (family == 41 || family == 43)) || action == 8 || action == 9) {
            DrawFigureAtScale(x, y, owner, man.GetFigure(), action, man, small, tint, target);
            return true;
        }
        // NPC sprites are drawn with action 2 in place of action 7; the title figures and
        // companions below do the same.
        if (ShapeIsNpcSprite(sprite) && action == 7) action = 2;
        if (show) {
            DrawMartialArtShow(man, viewX, viewY, action, small, tint, target);
        } else if (ShapeIsNpcSprite(sprite)) {
            DrawNpcSpriteAtScale(x, y, owner, ShapeSpriteThisFrame(man, sprite), action, man, small, target);
        } else {
            DrawFigureAtScale(x, y, owner, sprite, action, man, small, tint, target);
        }
        return true;
    }
    const int32_t place = man.Id >= 1 ? TitledPlayerCIndex(man.Id) : 0;
    if (place >= 1) {
        if (action == 7) action = 2;
        if (show) DrawMartialArtShow(man, viewX, viewY, action, small, tint, target);
        else DrawNpcSpriteAtScale(x, y, owner, TitleFigureSprite(place, man.GetBaseFigure()), action, man, small, target);
        return true;
    }
    if (show) {
        DrawMartialArtShow(man, viewX, viewY, action, small, tint, target);
        return true;
    }
    return false;
}

void DrawCompanions(Tqo_Man& man, int32_t viewX, int32_t viewY, int32_t action, Tqo_PlainPic& target) {
    if (!MainRole()) return;
    const TManExtras& e = *man.Extras;
    if (action == 7) action = 2;
    const int32_t x = man.GetX() - viewX, y = man.GetY() - viewY;
    uint16_t sprite = 0;
    int32_t dx = 0, dy = 0;
    // The three companions are independent and may appear together. They are drawn at normal scale
    // without an owner element, in the character's direction and frame.
    if (e.HasOwl) DrawNpcSpriteAtScale(x - 50, y - 25, nullptr, 20507, action, man, false, target);
    if (CompanionSprite(e.CompanionKind, sprite, dx, dy))
        DrawNpcSpriteAtScale(x + dx, y + dy, nullptr, sprite, action, man, false, target);
    if (SideCompanionSprite(e.SideCompanionKind, man.Direction, sprite, dx, dy))
        DrawNpcSpriteAtScale(x + dx, y + dy, nullptr, sprite, action, man, false, target);
    DrawHeadIcon(man, viewX, viewY, target);
}

void DrawHeadIcon(const Tqo_Man& man, int32_t viewX, int32_t viewY, Tqo_PlainPic& target) {
    const uint8_t kind = man.Extras->HeadIconKind;
    if (kind < 1 || kind > 6) return;
    WorldManExtrasInstances& s = ExtrasState();
    if (!s.IconsLoaded || s.IconRoot != DataRoot()) {
        s.IconsLoaded = true;
        s.IconRoot = DataRoot();
        s.IconFrame = 0;
        s.IconTick = TickNow();
        for (size_t k = 0; k < s.Icons.size(); ++k) {
            s.Icons[k] = LoadArchivePicture("pic\\EP15.mrg", "God_bmp" + std::to_string(k + 1));
            if (s.Icons[k]) {
                s.Icons[k]->SetKeyMask(1);
                s.Icons[k]->SetColorKey(0);
            }
        }
    }
    // One clock for all icons: whichever icon is drawn first in a frame steps it.
    const uint32_t now = TickNow();
    // The clock runs only while icons are being drawn, and it moves one frame however long the
    // pause was.
    if (Since(now, s.IconTick) >= 200) {
        s.IconFrame = (s.IconFrame + 1) % 4;
        s.IconTick = now;
    }
    const Tqo_Mem8bit* icon = s.Icons[kind - 1u].get();
    if (icon == nullptr) return;
    // The frames lie side by side: frame 2 covers columns 64 to 96.
    const TRect src{s.IconFrame * 32, 0, s.IconFrame * 32 + 32, 32};
    target.BlitRect(man.GetX() - viewX - 13, man.GetY() - viewY - 145, *icon, src, 1);
}

void StartThrowToward(Tqo_Man& man, int32_t x, int32_t y) {
    man.SetMotion(0, 0, 8, 100);
    // The direction is worked out from where the character stands now. Frame 0 and a fresh frame
    // time then let the motion begin at its first frame.
    man.Direction = static_cast<uint8_t>(Tqo_Man::DirectionTo(man.GetX(), man.GetY(), x, y));
    man.Frame = 0;
    man.PoseFlag = 4;
    man.FrameTime = TickNow();
}

// The offset follows the direction the character faces: direction 1 places the companion at (65,
// 25), direction 7 at (-65, 25). Kinds count from 1, so kind 4 gives sprite 10787. Values out of
// range leave the outputs unchanged.
bool SideCompanionSprite(uint8_t kind, uint8_t direction, uint16_t& sprite, int32_t& dx, int32_t& dy) {
    static constexpr uint16_t kSprites[6] = {10786, 10789, 10792, 10787, 10785, 10793};
    static constexpr int32_t kDx[8] = {-50, 65, 60, 60, 50, -50, -50, -65};
    static constexpr int32_t kDy[8] = {-25, 25, 0, -25, -25, -25, 0, 25};
    if (kind < 1 || kind > 6 || direction > 7) return false;
    sprite = kSprites[kind - 1];
    dx = kDx[direction];
    dy = kDy[direction];
    return true;
}

int32_t MarkedPlayerId() { return ExtrasState().MarkedPlayer; }

void MarkPlayer(int32_t playerId) {
    int32_t& marked = ExtrasState().MarkedPlayer;
    // The old player's flag is cleared first so that one character at most stays marked by this
    // function. Marking the same id again simply sets its flag anew, and id 0 removes the mark.
    if (marked != playerId) SetMarkedFlag(marked, 0);
    marked = playerId;
    SetMarkedFlag(playerId, 1);
}

}  // namespace qc
