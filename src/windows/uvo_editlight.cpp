/*
 * Plays a demonstration of four light effects, one after another, over a background with the
 * performer, an optional partner and three target figures. StartLightDemonstration makes the
 * scene, whose constructor switches the scene mode, hides the HUD and creates the bar with the
 * replay and close buttons. Advance moves the counters and picks the layers and source squares,
 * and Draw paints what Advance left. Scene and bar find each other through two shared pointers, so
 * the bar's methods allow for a missing scene. Closing the bar deletes the scene and undoes the
 * mode and HUD changes.
 */
#include "windows/uvo_editlight.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/services/small_game_service.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/ijl_jpg.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/sound/sound_player.h"
#include "engine/sprite/mainrole.h"
#include "scene/qo_scenectrl.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/mav_lightform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

struct WindowsUvoEditLightInstances {
    // The scene is owned here: Close deletes it and clears the pointer, so this frees one that is
    // still running at the end. The bar is not deleted here, since it is a form handed to the menu
    // handler.
    ~WindowsUvoEditLightInstances() { delete Scene; }
    TUVO_EditLight* Scene = nullptr;
    TUVO_KFDemo* Bar = nullptr;
};

// Scene mode 10 holds while the demonstration runs; 11 is the mode Close sets when it returns to
// the light window.
constexpr int32_t kDemoMode = 10;
constexpr int32_t kBuildingMode = 11;
constexpr int32_t kTargetSprite = 10507;
constexpr int32_t kGaugeWidth = 36;

// Reads `name` of `path` into `picture`; false when the archive or the entry is missing
// or damaged (the demonstration then shows what it has).
bool LoadDemoEntry(const char* path, const char* name, Tqo_Mem8bit& picture) {
    try {
        Tqo_MrgFile archive(path);
        const int32_t index = archive.FindEntry(name);
        if (index < 0) return false;
        archive.SeekEntry(index, 0);
        picture.LoadFromArchive(archive, index);
        return true;
    } catch (const GameError&) {
        return false;
    }
}

void LoadDemoBackground(Tqo_PlainPic& picture) {
    try {
        Tqo_MrgFile archive("pic\\SceneBG.mrg");
        const int32_t index = archive.FindEntry("g10002");
        if (index < 0) return;
        TIJL_JpgToBmp decoder;
        decoder.OpenEntry(index, archive);
        if (!decoder.Ready() || decoder.Channels() != 3) return;  // the backgrounds are colour pictures
        const int32_t w = decoder.Width(), h = decoder.Height();
        std::vector<uint8_t> rows(static_cast<std::size_t>(TIJL_JpgToBmp::RowBytes(w, 3) * h));
        // The picture is resized and filled only after the decoding succeeded, so a failure leaves
        // it as it was created.
        if (!decoder.DecodeRect(rows.data(), rows.size(), TRect{0, 0, w, h})) return;
        picture.SetSize(w, h);
        picture.LoadFromBgr24(rows.data(), rows.size());
    } catch (const GameError& e) {
        LogError(ByteString("light demonstration background: ") + e.what());
    }
}

int32_t DemoOwnId() { return Context().OwnCharacter().OwnId(); }

// Id 0 stands for nobody. The character is looked up at each use because it can leave the table
// while the demonstration runs, so the pointer should not be kept.
Tqo_Man* DemoCharacter(int32_t id) {
    if (id == 0 || ManManager() == nullptr) return nullptr;
    return ManManager()->Find(id);
}

Tqo_Button* DemoButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, 25);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

}  // namespace

TUVO_EditLight*& Uvo_EditLight() { return qc::Instance<WindowsUvoEditLightInstances>().Scene; }
TUVO_KFDemo*& Uvo_KFDemo() { return qc::Instance<WindowsUvoEditLightInstances>().Bar; }

// ---- the scene ----------------------------------------------------------------------

TUVO_EditLight::TUVO_EditLight()
    : background_(std::make_unique<Tqo_PlainPic>()), chip_(std::make_unique<Tqo_Mem8bit>()) {
    LoadDemoBackground(*background_);
    if (SceneCtrl() != nullptr) {
        // Saved before the switch to the demonstration mode, because Close restores the mode from
        // here.
        SceneCtrl()->SavedSceneMode = static_cast<uint8_t>(SceneCtrl()->SceneMode);
        SceneCtrl()->SceneMode = kDemoMode;
    }
    // The shared scene pointer is set only after this constructor returns, so the bar is created
    // while Uvo_EditLight() is still null.
    if (Uvo_KFDemo() == nullptr && MenuHandler() != nullptr) {
        Uvo_KFDemo() = new TUVO_KFDemo();
        MenuHandler()->AddForm(Uvo_KFDemo());
        MenuHandler()->SetFormVisible(Uvo_KFDemo(), true);
    }
    Context().SmallGames().SetHudShown(false);
    LoadDemoEntry("FightPic\\FightPic.mrg", "chip2", *chip_);
}

TUVO_EditLight::~TUVO_EditLight() = default;

// Mode 1 prepares a new scene with empty pictures and a new timer; any other mode loads into the
// pictures already there and keeps the timer. Both start the count at 0 and play the sound, if a
// key was given.
void TUVO_EditLight::LoadEffect(int32_t performerId, int32_t partnerId, uint8_t mode, const ByteString& soundKey,
                                const std::array<int32_t, 4>& effects) {
    if (mode == 1)
        for (auto& e : effects_) {
            e = std::make_unique<Tqo_Mem8bit>();
            e->SetKeyMask(1);
            e->SetColorKey(0);
        }
    int32_t total = 0;
    for (std::size_t k = 0; k < effects.size(); ++k) {
        // Totals are running sums of frames, 6 for an effect number up to 80 and 12 above. Effects
        // 10, 90, 20 and 95 give 6, 18, 24 and 36. The sum comes before the empty-slot test
        // because Advance needs all four totals.
        total += effects[k] <= 80 ? 6 : 12;
        Totals[k] = static_cast<uint8_t>(total);
        if (effects_[k] == nullptr) continue;
        char name[16];
        // The entry name is a 1 and the number padded to three digits: effect 7 gives "1007". The
        // second archive is tried only when the first one fails.
        std::snprintf(name, sizeof name, "1%.3d", effects[k]);
        if (!LoadDemoEntry("pic\\KongFu6.mrg", name, *effects_[k])) LoadDemoEntry("pic\\KongFu7.mrg", name, *effects_[k]);
        ++PictureLoads;
    }
    PartnerId = partnerId;
    PerformerId = performerId;
    SoundKey = soundKey;
    if (!SoundKey.empty()) PlaySoundEffect(SoundKey);
    if (mode == 1) watch_ = std::make_unique<UVOTime>();
    Counter = 0;
}

// The test against 0 keeps an own id of 0 from matching "no partner".
bool TUVO_EditLight::OwnIsPartner() const { return PartnerId != 0 && PartnerId == DemoOwnId(); }

int32_t TUVO_EditLight::OwnGaugeWidth(int64_t current, int64_t maximum) {
    // 36 div (maximum div current), in whole steps: 36, 18, 12, 9 ... An empty gauge or an
    // unknown maximum shows no bar; a current above the maximum (the inner division is then
    // 0) a full one.
    if (maximum <= 0 || current <= 0) return 0;
    // With a maximum of 100, a current of 40 gives 2 steps and a width of 18, and 51 gives 1 step
    // and the full 36. A current of 2 gives 50 steps, and 36 / 50 is 0, so a very low gauge shows
    // no bar either.
    const int64_t steps = maximum / current;
    return steps == 0 ? kGaugeWidth : static_cast<int32_t>(kGaugeWidth / steps);
}

void TUVO_EditLight::Advance() {
    // There is no timer until LoadEffect has run in mode 1.
    if (watch_ == nullptr) return;
    watch_->Start();
    // The frames lie below one another as squares, so frame 2 starts at twice the side length. The
    // squares are taken before the frames step below, so a change shows with the next call.
    SourceA = {0, kFrameSide * FrameA, kFrameSide, kFrameSide * FrameA + kFrameSide};
    SourceB = {0, kFrameSide * FrameB, kFrameSide, kFrameSide * FrameB + kFrameSide};
    if (++BarCounter > 35) BarCounter = 0;
    Pose = 5;
    Direction = 2;
    const int32_t t1 = Totals[0], t2 = Totals[1], t3 = Totals[2], t4 = Totals[3];
    // The total is below 25 only when all four effects are short (4 x 6 = 24); a single long one
    // makes it 30 and selects the shorter interval.
    const int64_t interval = t4 < 25 ? 50 : 10;
    if (watch_->Passed(interval)) FigureFrame = (FigureFrame + 1) % 8;
    const int32_t c = Counter;
    // Three hand-overs each share one frame, so the run ends 3 counts before the last total. From
    // then on the counter stands still and no layer shows until Replay or a new load sets it to 0,
    // while the figures stay animated.
    if (c >= t4 - 3) {
        Pose = 7;
        LayerA = LayerB = kNoLayer;
        return;
    }
    if (!watch_->Passed(interval)) return;
    // Effects 1 and 3 play on layer A, 2 and 4 on layer B; each hands over to the next
    // with one frame of overlap.
    if (c <= t1 - 2) LayerA = 0, LayerB = kNoLayer;
    else if (c == t1 - 1) LayerA = 0, LayerB = 1;
    else if (c <= t2 - 3) LayerA = kNoLayer, LayerB = 1;
    else if (c == t2 - 2) LayerA = 2, LayerB = 1;
    else if (c <= t3 - 4) LayerA = 2, LayerB = kNoLayer;
    else if (c == t3 - 3) LayerA = 2, LayerB = 3;
    else LayerA = kNoLayer, LayerB = 3;
    auto step = [](uint8_t& frame, int32_t wrap) {
        if (++frame >= wrap) frame = 0;
    };
    // With totals 6, 12, 18 and 24, FrameA steps on counts 0 to 5, FrameB on 5 to 10, FrameA on 10
    // to 15 and FrameB on 15 to 20. Each effect gets exactly its 6 steps and wraps to 0, so the
    // next effect on that layer starts at its first frame. The ranges must match the layer choice
    // above.
    if (c >= 0 && c <= t1 - 1) step(FrameA, t1);
    if (c >= t1 - 1 && c <= t2 - 2) step(FrameB, t2 - t1);
    if (c >= t2 - 2 && c <= t3 - 3) step(FrameA, t3 - t2);
    if (c >= t3 - 3 && c <= t4 - 4) step(FrameB, t4 - t3);
    Counter = c + 1;
}

void TUVO_EditLight::Replay() {
    Counter = 0;
    // A replay can come in the middle of an effect, so the frames must go back to 0 along with the
    // counter.
    FrameA = FrameB = 0;
    if (!SoundKey.empty()) PlaySoundEffect(SoundKey);
}

void TUVO_EditLight::DrawFigure(Tqo_PlainPic& view, int32_t id, int32_t x, int32_t y, int32_t barX, int32_t barY,
                                bool own) {
    if (Tqo_Man* man = DemoCharacter(id); man != nullptr && MainRole() != nullptr) {
        std::array<uint16_t, 3> items = {man->WornItems[0].ItemId, man->WornItems[1].ItemId, man->WornItems[2].ItemId};
        MainRole()->DrawRole(x, y, nullptr, man->GetFigure(), Pose, Direction, FigureFrame, items, view, 0, false, 1,
                             true, 0, 0);
    } else if (!own) {
        return;  // another character is drawn only while it is in the character table
    }
    // The own gauge is the inner force: the power that carries an art's light.
    const Tqo_Role* role = OwnRole();
    // Another character gets a full gauge, whatever its real values. The own gauge is drawn even
    // when the own figure cannot be, and has width 0 without a role.
    const int32_t w = !own ? kGaugeWidth : role != nullptr ? OwnGaugeWidth(role->Neili, role->NeiliMax) : 0;
    // The upper strip is 30 columns plus BarCounter, so it grows from 30 to 65 and starts over.
    // The lower one is 30 plus the gauge width, up to 66, and is left out entirely at width 0.
    view.BlitRect(barX, barY, *chip_, TRect{768, 10, 798 + BarCounter, 14}, 0);
    if (w > 0) view.BlitRect(barX, barY + 7, *chip_, TRect{768, 16, 798 + w, 20}, 0);
}

void TUVO_EditLight::Draw(Tqo_PlainPic& view) {
    view.Blit(BackgroundX, -100, *background_, 0);
    const int32_t own = DemoOwnId();
    // The performer stands at the lower place and the partner at the upper one, so the own
    // character changes place with its part. The effects are painted last, over all the figures.
    if (!OwnIsPartner()) {
        DrawFigure(view, own, 600, 400, 555, 283, true);
        if (PartnerId != 0) DrawFigure(view, PartnerId, 570, 280, 525, 163, false);
    } else {
        DrawFigure(view, own, 600, 280, 525, 163, true);
        DrawFigure(view, PerformerId, 600, 400, 555, 283, false);
    }
    if (MainRole() != nullptr)
        for (const auto& [x, y] : {std::pair{280, 160}, std::pair{180, 200}, std::pair{80, 240}})
            MainRole()->DrawNpcSprite(x, y, nullptr, kTargetSprite, 5, Direction, FigureFrame, view, 0, 0, 1, true, 0,
                                      0);
    // The bounds test also keeps out a layer index that names no effect.
    if (LayerA < effects_.size() && effects_[LayerA] != nullptr)
        view.BlitRectAdditive(EffectX, EffectY, *effects_[LayerA], SourceA, 1);
    if (LayerB < effects_.size() && effects_[LayerB] != nullptr)
        view.BlitRectAdditive(EffectX, EffectY, *effects_[LayerB], SourceB, 1);
}

// ---- the bar ------------------------------------------------------------------------

// The bar's rectangle is the panel's, so it covers both buttons.
TUVO_KFDemo::TUVO_KFDemo() {
    // Paint draws the panel at the same fixed position, so the two must change together.
    SetBounds(565, 10, 200, 60);
    PanelPicture = MenuPictureIndex("cwugon5");
    ReplayButton = DemoButton(this, 30, 30, 90, "cwugon10");
    ReplayButton->OnClick = [this] { Replay(); };
    CloseButton = DemoButton(this, 135, 30, 50, IsSimplifiedChinese(false) ? "cwugon20" : "cwugon19");
    CloseButton->OnClick = [this] { CloseClicked(); };
}

TUVO_KFDemo::~TUVO_KFDemo() {
    // Clears the shared pointer only if it still names this bar, so a newer bar would not be lost.
    if (Uvo_KFDemo() == this) Uvo_KFDemo() = nullptr;
}

void TUVO_KFDemo::Paint() {
    DrawMenuPicture(PanelPicture, 565, 10, true);
    const TUVO_EditLight* scene = Uvo_EditLight();
    if (scene == nullptr) return;
    auto name = [](int32_t id, int32_t x, int32_t y) {
        if (const Tqo_Man* man = DemoCharacter(id))
            DrawSizedText(0, x, y, 0, 0xFFFF, 0, 200, 20, man->GetName(), true);
    };
    const int32_t own = DemoOwnId();
    // The same split as in the scene's Draw, so that each name lands near its figure. A name is
    // left out when the character is not in the table.
    if (!scene->OwnIsPartner()) {
        name(own, 585, 266);
        name(scene->PartnerId, 555, 146);
    } else {
        name(own, 585, 146);
        name(scene->PerformerId, 585, 266);
    }
}

void TUVO_KFDemo::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void TUVO_KFDemo::Replay() {
    if (Uvo_EditLight() != nullptr) Uvo_EditLight()->Replay();
}

void TUVO_KFDemo::ClickScene(int32_t x, int32_t y, int32_t button) {
    if (button != 0 || Uvo_EditLight() == nullptr) return;
    // The limits are inclusive: x from 17 to 780 and y from 95 to 440 count as the scene.
    if (x < 17 || x > 780 || y < 95 || y > 440) return;
    // Subtracting half the frame's side centres the effect on the clicked point. The new place
    // stays in use for later replays.
    Uvo_EditLight()->EffectX = x - TUVO_EditLight::kFrameSide / 2;
    Uvo_EditLight()->EffectY = y - TUVO_EditLight::kFrameSide / 2;
    Replay();
}

void TUVO_KFDemo::CloseClicked() {
    // The partner's demonstration ends with the server's messages.
    if (Uvo_EditLight() != nullptr && Uvo_EditLight()->OwnIsPartner()) return;
    Close();
}

void TUVO_KFDemo::Close() {
    // Taken first, because the mode and light window decisions below still ask the scene for its
    // part before it is deleted.
    TUVO_EditLight* scene = Uvo_EditLight();
    CloseAndFreeLater(Uvo_KFDemo());
    if (SceneCtrl() != nullptr && scene != nullptr) {
        // A performer without a light window goes back to the mode before the
        // demonstration too: mode 10 must not stay on a freed scene.
        if (scene->OwnIsPartner() || Mav_LightForm() == nullptr) {
            SceneCtrl()->SceneMode = SceneCtrl()->SavedSceneMode;
        } else {
            SceneCtrl()->SceneMode = kBuildingMode;
        }
    }
    // The light window comes back for a performer, or when there was no scene at all; a partner
    // does not get it.
    if (Mav_LightForm() != nullptr && (scene == nullptr || !scene->OwnIsPartner()) && MenuHandler() != nullptr)
        MenuHandler()->ShowLater(Mav_LightForm());
    delete scene;
    // Cleared at once, because the bar itself lives on until it is freed later and its methods
    // test this pointer.
    Uvo_EditLight() = nullptr;
    Context().SmallGames().SetHudShown(true);
}

// ---- starting -----------------------------------------------------------------------

void StartLightDemonstration(int32_t performerId, int32_t partnerId, const ByteString& soundKey,
                             const std::array<int32_t, 4>& effects) {
    if (MenuHandler() == nullptr) return;  // nothing is shown without the user interface
    // Hidden during the demonstration; Close brings it back for a performer.
    if (Mav_LightForm() != nullptr) Mav_LightForm()->SetVisible(false);
    if (Uvo_EditLight() == nullptr) {
        Uvo_EditLight() = new TUVO_EditLight();
        Uvo_EditLight()->LoadEffect(performerId, partnerId, 1, soundKey, effects);
    } else if (performerId != DemoOwnId()) {
        // A running scene is reloaded only for another character's performance; a repeated start
        // by the own character changes nothing in it.
        Uvo_EditLight()->LoadEffect(performerId, partnerId, 2, soundKey, effects);
    }
}

}  // namespace qc
