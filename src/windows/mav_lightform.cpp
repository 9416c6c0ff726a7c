/*
 * Runs the light-building screen: a scene with slots and candidate frames, and a bar with the
 * sound, preview, page, finish and cancel controls. A start function fills the scene's Light
 * state, then OpenLightBuilding publishes scene and bar through two global accessors and switches
 * to scene mode 11. In that mode the link and input layer at the end route ticks, drawing and
 * mouse events to the scene, while the bar's buttons change the same Light state. The accessors
 * can hold null, so users test them each time. EndLightBuilding closes the bar, which restores the
 * earlier scene mode, and then deletes the scene.
 */
#include "windows/mav_lightform.h"

#include <cstdio>
#include <string>
#include <utility>

#include "base/errors.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/picture/locked_view.h"
#include "core/services/question_service.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/sound/sound_player.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "platform/surface.h"
#include "scene/light_scene_link.h"
#include "scene/qo_scenectrl.h"
#include "text/locale_flag.h"
#include "ui/input_layers.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/mav_buildwugon.h"
#include "windows/uvo_editlight.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// The holder deletes a scene still present at its own destruction but leaves the bar alone: the
// bar is handed to the menu handler and freed through CloseAndFreeLater.
struct WindowsMavLightFormInstances {
    ~WindowsMavLightFormInstances() { delete Scene; }
    TMav_LightForm* Bar = nullptr;
    TMav_LightScene* Scene = nullptr;
};

constexpr int32_t kDemonstrationMode = 10;

std::unique_ptr<Tqo_MrgFile> OpenLightArchive() {
    try {
        return std::make_unique<Tqo_MrgFile>("pic\\MavGame4.mrg");
    } catch (const GameError& e) {
        // Without its pictures the building still works; nothing is drawn.
        LogError(ByteString("light building pictures: ") + e.what());
        // Null is an ordinary result here: LoadLightEntry tests for it, so each later load simply
        // returns false.
        return nullptr;
    }
}

// Loads an entry into a picture; false (the picture as it was) when it cannot be loaded.
bool LoadLightEntry(Tqo_MrgFile* archive, Tqo_Mem8bit& picture, const char* name) {
    if (archive == nullptr) return false;
    try {
        // A negative index means the archive has no such entry. The archive is moved to the
        // entry's start before the picture reads from it.
        const int32_t index = archive->FindEntry(name);
        if (index < 0) return false;
        archive->SeekEntry(index, 0);
        picture.LoadFromArchive(*archive, index);
        return true;
    } catch (const GameError&) {
        return false;
    }
}

bool LoadLightFrame(Tqo_MrgFile* archive, Tqo_Mem8bit& picture, int32_t frame) {
    char name[16];
    // The number is padded to at least two digits: frame 7 asks for "L07", frame 112 for "L112".
    std::snprintf(name, sizeof name, "L%.2d", frame);
    return LoadLightEntry(archive, picture, name);
}

// Without the user interface's menu handler nothing is shown: no bar, scene or
// demonstration is made.
bool LightUiPresent() { return MenuHandler() != nullptr; }

// Slot, candidate and carried pictures are made here with colour key 0; background and title are
// plain pictures. Draw passes 1 as the last blit argument for the keyed ones and 0 for the other
// two.
std::unique_ptr<Tqo_Mem8bit> KeyedLightPicture() {
    auto p = std::make_unique<Tqo_Mem8bit>();
    p->SetKeyMask(1);
    p->SetColorKey(0);
    return p;
}

constexpr int32_t kLightCellSize = 80;
constexpr int32_t kLightBuildingMode = 11;
constexpr int32_t kInnerForceSkill = 5;  // 基本内功

void LightNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Without a message sender the request is dropped silently, and the callers carry on as if it had
// gone out.
void SendLightMessage(uint8_t subCode, const ByteString& payload) {
    if (MsgSender() != nullptr) SendLanternRequest(*MsgSender(), subCode, payload);
}

// Candidates count from 1 and lie in two rows of eight. Candidates 1 and 9 both get left 84 * 1 -
// 18 = 66, with tops 204 and 288; candidate 8 gets left 654. DrawFrameHighlight repeats this
// layout with its own numbers, so change both together.
int32_t LightCandidateLeft(int32_t i) { return 84 * (i <= 8 ? i : i - 8) - 18; }
int32_t LightCandidateTop(int32_t i) { return i <= 8 ? 204 : 288; }

Tqo_Button* LightButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

}  // namespace

// Both accessors return the pointer by reference, so OpenLightBuilding can set it and the closing
// code can clear it.
TMav_LightForm*& Mav_LightForm() { return qc::Instance<WindowsMavLightFormInstances>().Bar; }
TMav_LightScene*& Mav_BuildLight() { return qc::Instance<WindowsMavLightFormInstances>().Scene; }

// ---- the scene ----------------------------------------------------------------------

TMav_LightScene::TMav_LightScene()
    : archive_(OpenLightArchive()), background_(std::make_unique<Tqo_Mem8bit>()),
      title_(std::make_unique<Tqo_Mem8bit>()), carried_(KeyedLightPicture()) {
    LoadLightEntry(archive_.get(), *background_, "cwugon");
    LoadLightEntry(archive_.get(), *title_, "cwtitle");
    // Slot pictures stay empty until MouseUp loads a frame into them; Draw skips a slot whose
    // frame number is 0.
    for (auto& s : slots_) s = KeyedLightPicture();
    for (auto& c : candidates_) c = KeyedLightPicture();
    // Light is declared before the pictures in the class, so its FirstFrame already has its
    // starting value when the candidates are loaded.
    ReloadCandidates();
}

// Defined here because the header only forward-declares the picture and archive types, and
// unique_ptr needs them complete to delete them.
TMav_LightScene::~TMav_LightScene() = default;

bool TMav_LightScene::LoadFrame(Tqo_Mem8bit& picture, int32_t frame) {
    return LoadLightFrame(archive_.get(), picture, frame);
}

// Candidate 1 shows FirstFrame and the rest follow in order, so with FirstFrame 17 candidate 3
// shows frame 19. Call this after each change of FirstFrame, or the pictures no longer match the
// frames a drag picks up. An entry that cannot be loaded leaves that candidate's earlier picture
// in place.
void TMav_LightScene::ReloadCandidates() {
    for (int32_t i = 0; i < TMav_BuildLight::kCandidates; ++i)
        LoadFrame(*candidates_[static_cast<std::size_t>(i)], Light.FirstFrame + i);
}

void TMav_LightScene::MouseDown(int32_t button, int32_t x, int32_t y) {
    if (button != 0) return;
    const int32_t i = TMav_BuildLight::CandidateAt(x, y);
    // CandidateAt gives 0 where no candidate lies, and such a press is not passed on to Light.
    if (i == 0) return;
    // The carried picture is loaded as the drag begins, so Draw has the right frame from the first
    // move. The index counts from 1, hence the - 1.
    LoadFrame(*carried_, Light.FirstFrame + i - 1);
    Light.MouseDown(x, y);
}

void TMav_LightScene::MouseUp(int32_t button, int32_t x, int32_t y) {
    if (button != 0) return;
    // This is a copy, not a reference: comparing it with the state after the release shows which
    // slots took a new frame, and only those pictures are read from the archive again.
    const auto before = Light.SlotFrames;
    Light.MouseUp(x, y);
    for (std::size_t s = 0; s < before.size(); ++s)
        if (Light.SlotFrames[s] != before[s]) LoadFrame(*slots_[s], Light.SlotFrames[s]);
}

void TMav_LightScene::MouseMove(int32_t x, int32_t y) { Light.MouseMove(x, y); }

void TMav_LightScene::Draw(Tqo_PlainPic& view) {
    view.Blit(0, 0, *background_, 0);
    const bool simplified = IsSimplifiedChinese(false);
    // The title picture holds two captions of 60 rows each, one above the other; the lower one is
    // for simplified Chinese.
    view.BlitRect(255, 27, *title_, simplified ? TRect{0, 60, 294, 120} : TRect{0, 0, 294, 60}, 0);
    if (Light.Cell == 0) return;  // no cell is shown before the first step
    // Each frame picture is a vertical strip of 80-pixel cells, and Light.Cell counts from 1: cell
    // 3 covers rows 160 to 240. Slots, candidates and the carried frame use the same cell and so
    // animate in step.
    const TRect cell{0, kLightCellSize * (Light.Cell - 1), kLightCellSize, kLightCellSize * Light.Cell};
    for (int32_t i = 1; i <= TMav_BuildLight::kSlots; ++i)
        if (Light.SlotFrames[static_cast<std::size_t>(i - 1)] != 0)
            view.BlitRect(160 * i - 40, 98, *slots_[static_cast<std::size_t>(i - 1)], cell, 1);
    for (int32_t i = 1; i <= TMav_BuildLight::kCandidates; ++i)
        view.BlitRect(LightCandidateLeft(i), LightCandidateTop(i), *candidates_[static_cast<std::size_t>(i - 1)], cell, 1);
    // The carried frame is left out while both coordinates are still 0. Subtracting 40, half a
    // cell, centres it on the carried position.
    if (Light.Dragged != 0 && (Light.CarriedX != 0 || Light.CarriedY != 0))
        view.BlitRectAdditive(Light.CarriedX - 40, Light.CarriedY - 40, *carried_, cell, 1);
}

void TMav_LightScene::DrawTexts() {
    DrawSizedText(0, 750, 263, 0, 2113, 0, 20, 20, std::to_string(Light.Page), true);
    DrawSizedText(0, 750, 278, 0, 2113, 0, 20, 20, "/", true);
    DrawSizedText(0, 750, 293, 0, 2113, 0, 20, 20, std::to_string(Light.PageCount), true);
}

// ---- the bar ------------------------------------------------------------------------

TMav_LightForm::TMav_LightForm() {
    SetBounds(0, 380, 800, 120);
    // The mode is saved at construction, so the bar must be made before scene mode 11 is set;
    // otherwise Close would return to the building mode itself.
    if (SceneCtrl() != nullptr) SavedSceneMode = SceneCtrl()->SceneMode;
    FramePicture = MenuPictureIndex("cwugon26");
    HighlightPicture = MenuPictureIndex("cwugon28");
    const bool simplified = IsSimplifiedChinese(false);
    FinishButton = LightButton(this, 302, 66, 48, 20, "yes001");
    FinishButton->OnClick = [this] { Finish(); };
    CancelButton = LightButton(this, 450, 66, 48, 20, "yes002");
    CancelButton->OnClick = [this] { Cancel(); };
    LightButton(this, 332, 18, 17, 20, "ivt005")->OnClick = [this] { ShowSoundChoices(); };
    LightButton(this, 435, 16, 90, 25, simplified ? "cwugon18" : "cwugon17")->OnClick = [this] { PreviewSound(); };
    LightButton(this, 575, 16, 90, 25, simplified ? "cwugon14" : "cwugon13")->OnClick = [this] { PreviewLight(); };
    // The page buttons have negative tops and so lie above the bar: with its top at 380 they come
    // to 233 and 308, on either side of the page numbers from DrawTexts.
    LightButton(this, 744, -147, 21, 31, "cwugon8")->OnClick = [this] { PreviousPage(); };
    LightButton(this, 744, -72, 21, 31, "cwugon9")->OnClick = [this] { NextPage(); };
    SoundPop = new TMav_WugonPop(2);
    // A chosen row first takes the list off the menu handler's pop-up place and hides it, then
    // sets the sound. The row counts from 0, as ChooseSound expects.
    SoundPop->OnRow = [this](int32_t row) {
        if (MenuHandler() != nullptr && MenuHandler()->PopForm == SoundPop) MenuHandler()->SetPopForm(nullptr);
        SoundPop->SetVisible(false);
        ChooseSound(row);
    };
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(SoundPop);
    // The bar starts hidden; OpenLightBuilding shows it once it has been added to the menu
    // handler.
    Visible = false;
}

TMav_LightForm::~TMav_LightForm() {
    // The sound list is a form of its own, so the bar must delete it. The handler has to let go of
    // it first, both as current pop-up and as a listed form, or it would keep a pointer to a
    // deleted form.
    if (SoundPop != nullptr) {
        if (MenuHandler() != nullptr) {
            if (MenuHandler()->PopForm == SoundPop) MenuHandler()->SetPopForm(nullptr);
            MenuHandler()->RemoveForm(SoundPop);
        }
        delete SoundPop;
    }
    // Cleared only while it still names this bar, so destroying an old bar cannot drop a newer
    // one.
    if (Mav_LightForm() == this) Mav_LightForm() = nullptr;
}

// Rebuilds SoundNumbers and the visible rows in the same order, since ChooseSound uses one row
// index for both. The row texts count from 1, the index from 0. Without a scene the count is 0.
void TMav_LightForm::FillSounds() {
    const int32_t count = Mav_BuildLight() != nullptr ? Mav_BuildLight()->Light.SoundCount : 0;
    SoundNumbers = DrawLightSounds(count);
    std::vector<ByteString> rows;
    for (std::size_t p = 0; p < SoundNumbers.size(); ++p)
        rows.push_back(LightSoundRow(static_cast<int32_t>(p + 1), SoundNumbers[p]));
    SoundPop->SetRows(std::move(rows));
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(this);
}

void TMav_LightForm::ChooseSound(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(SoundNumbers.size())) return;
    const int32_t number = SoundNumbers[static_cast<std::size_t>(row)];
    // Sound numbers run from 1 to 120 and index the table less one: number 57 reads
    // kLightSounds[56]. A bad row or number leaves the earlier choice untouched, so caption,
    // number and key stay in agreement.
    if (number < 1 || number > 120) return;
    SoundCaption = SoundPop->Rows[static_cast<std::size_t>(row)];
    SoundNumber = number;
    SoundKey = kLightSounds[static_cast<std::size_t>(number - 1)].EffectKey;
}

void TMav_LightForm::ShowSoundChoices() {
    SoundPop->SetVisible(true);
    SoundPop->Popup(Left + 164, Top + 37);
}

void TMav_LightForm::PreviewSound() {
    // SoundNumber 0 means that no sound has been chosen yet.
    if (SoundNumber != 0) PlaySoundEffect(SoundKey);
}

void TMav_LightForm::PreviewLight() {
    TMav_LightScene* scene = Mav_BuildLight();
    if (scene == nullptr || !scene->Light.SlotsFilled()) return;
    if (SoundNumber == 0) return LightNote("请选择音效");
    // In mode 2 the preview goes out as a message with the partner's id and sub code 8; the other
    // modes start the demonstration directly from the slot frames.
    if (scene->Light.Mode == 2) {
        SendLightMessage(8, scene->Light.PreviewPayload(SelfArtCreation().PartnerId, SoundNumber));
        return;
    }
    StartLightDemonstration(Context().OwnCharacter().OwnId(), 0, SoundKey, scene->Light.SlotFrames);
}

void TMav_LightForm::PreviousPage() {
    TMav_LightScene* scene = Mav_BuildLight();
    if (scene == nullptr) return;
    // FirstFrame is compared before and after, so a page step that changes nothing does not read
    // the candidate pictures again.
    const int32_t first = scene->Light.FirstFrame;
    scene->Light.PreviousPage();
    if (scene->Light.FirstFrame != first) scene->ReloadCandidates();
}

void TMav_LightForm::NextPage() {
    TMav_LightScene* scene = Mav_BuildLight();
    if (scene == nullptr) return;
    const int32_t first = scene->Light.FirstFrame;
    scene->Light.NextPage();
    if (scene->Light.FirstFrame != first) scene->ReloadCandidates();
}

void TMav_LightForm::Finish() {
    TMav_LightScene* scene = Mav_BuildLight();
    if (scene == nullptr) return;
    if (!scene->Light.SlotsFilled()) return LightNote("请挑选武功光影");
    if (SoundNumber == 0) return;
    // The question is answered later, when the bar may already be gone. The callback therefore
    // captures nothing and looks the bar up again.
    Context().Questions().AskOkCancel(0, "确定要完成此自创「" + scene->Light.Name + "」武功？", [](bool ok, int32_t) {
        if (Mav_LightForm() != nullptr) Mav_LightForm()->OnFinishAnswer(ok);
    });
}

// Either answer ends the building: ok sends the finished art, a refusal sends sub code 10. The
// message must be built before EndLightBuilding, which deletes the scene it reads from.
void TMav_LightForm::OnFinishAnswer(bool ok) {
    if (const TMav_LightScene* scene = Mav_BuildLight()) {
        if (ok) SendLightMessage(scene->Light.FinishSubCode(), scene->Light.FinishPayload(SoundNumber));
        else SendLightMessage(10, {});
    }
    EndLightBuilding();
}

void TMav_LightForm::Cancel() {
    // In mode 3, a change to an existing art, cancelling sends no message; the other modes send
    // sub code 10.
    if (const TMav_LightScene* scene = Mav_BuildLight(); scene != nullptr && scene->Light.Mode != 3)
        SendLightMessage(10, {});
    EndLightBuilding();
}

// Gives back the scene mode found at construction and hands the bar over for freeing. The scene
// itself is not touched, so EndLightBuilding is the call that ends a building completely.
void TMav_LightForm::Close() {
    if (SceneCtrl() != nullptr) SceneCtrl()->SceneMode = SavedSceneMode;
    SoundNumbers.clear();
    CloseAndFreeLater(Mav_LightForm());
}

void TMav_LightForm::Paint() {
    DrawMenuPicture(FramePicture, Left + 157, Top + 12, true);
    DrawSizedText(0, Left + 85, Top + 20, 0, 31, 0, 200, 20, "音效挑选", true);
    DrawSizedText(0, Left + 170, Top + 21, 0, 0xFFE0, 0, 200, 20, SoundCaption, true);
}

void TMav_LightForm::DrawFrameHighlight(int32_t candidate) {
    if (candidate < 1 || candidate > TMav_BuildLight::kCandidates) return;
    // One pixel left of and above the candidate itself: candidate 1 is drawn at 66, 204 and its
    // highlight at 65, 203.
    const int32_t x = candidate <= 8 ? 84 * candidate - 19 : 84 * (candidate - 8) - 19;
    DrawMenuPicture(HighlightPicture, x, candidate <= 8 ? 203 : 287, true);
}

void TMav_LightForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (const TMav_LightScene* scene = Mav_BuildLight()) {
        // During a drag the highlight stays on the candidate picked up; otherwise it follows the
        // mouse.
        if (scene->Light.Dragged != 0) DrawFrameHighlight(scene->Light.Dragged);
        else DrawFrameHighlight(TMav_BuildLight::CandidateAt(handler.MouseX, handler.MouseY));
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- starting and ending ------------------------------------------------------------

namespace {

// Takes over a filled scene and puts it on screen. Callers must have checked LightUiPresent, as
// the menu handler is used here without a test.
void OpenLightBuilding(std::unique_ptr<TMav_LightScene> owned) {
    // An earlier building ends before the new bar is constructed. Its Close restores the old scene
    // mode, so the new bar saves that mode and not 11.
    EndLightBuilding();
    TMav_LightScene* scene = owned.release();
    Mav_BuildLight() = scene;
    auto* bar = new TMav_LightForm();
    Mav_LightForm() = bar;
    MenuHandler()->AddForm(bar);
    bar->SetVisible(true);
    const Tqo_Role* role = OwnRole();
    TMav_BuildLight& light = scene->Light;
    // Without an own role both levels count as 0. The light level is computed before FillSounds
    // reads the sound count from the same Light state.
    light.ComputeLightLevel(role != nullptr ? role->GetMartialArtLevel(static_cast<uint16_t>(light.ArtId)) : 0,
                            role != nullptr ? role->Skills[kInnerForceSkill].Level : 0);
    bar->FillSounds();
    if (SceneCtrl() != nullptr) SceneCtrl()->SceneMode = kLightBuildingMode;
}

}  // namespace

void StartLightBuilding(uint8_t mode, int32_t referenceId, int32_t referenceLevel, int32_t basicLevel,
                        const ByteString& name, uint8_t kind, int32_t partnerArtId) {
    if (!LightUiPresent()) return;
    auto scene = std::make_unique<TMav_LightScene>();
    // These fields must be set before OpenLightBuilding, which looks up the martial art level by
    // ArtId.
    TMav_BuildLight& light = scene->Light;
    light.Mode = mode;
    light.ArtId = referenceId;
    light.ReferenceLevel = referenceLevel;
    light.WeaponBasicLevel = basicLevel;
    light.Name = name;
    light.Kind = kind;
    if (mode == 2) light.PartnerArtId = partnerArtId;
    OpenLightBuilding(std::move(scene));
}

void StartLightEdit(int32_t artId) {
    if (!LightUiPresent()) return;
    auto scene = std::make_unique<TMav_LightScene>();
    // An edit sets only mode, art and name; the other Light fields keep their starting values. The
    // name is empty when there is no KFManager.
    scene->Light.Mode = 3;
    scene->Light.ArtId = artId;
    scene->Light.Name = KFManager() != nullptr ? KFManager()->GetArtName(artId, 0) : ByteString();
    OpenLightBuilding(std::move(scene));
}

// May be called with nothing open, since deleting null does nothing. The scene pointer is cleared
// at once, so later tests of Mav_BuildLight find no building.
void EndLightBuilding() {
    if (Uvo_EditLight() != nullptr) TUVO_KFDemo::Close();
    if (Mav_LightForm() != nullptr) Mav_LightForm()->Close();
    delete Mav_BuildLight();
    Mav_BuildLight() = nullptr;
}

void CloseSelfArtWindowsForBattle() {
    if (Mav_MainWugon() != nullptr) Mav_MainWugon()->Close();
    if (SceneCtrl() != nullptr && SceneCtrl()->SceneMode == kLightBuildingMode && Mav_LightForm() != nullptr)
        Mav_LightForm()->Cancel();
}

// ---- scene mode 11 ------------------------------------------------------------------

namespace {

bool LightBuildingShown() {
    return SceneCtrl() != nullptr && SceneCtrl()->SceneMode == kLightBuildingMode && Mav_BuildLight() != nullptr;
}

// Modes 10 and 11 exclude each other, so during a demonstration the building ignores the mouse
// even if its scene still exists.
bool DemonstrationShown() {
    return SceneCtrl() != nullptr && SceneCtrl()->SceneMode == kDemonstrationMode && Uvo_KFDemo() != nullptr &&
           MenuHandler() != nullptr;
}

class LightBuildingSceneLink final : public LightSceneLink {
public:
    void Step(uint32_t now) override {
        if (Mav_BuildLight() != nullptr) Mav_BuildLight()->Light.Tick(now);
    }
    void DrawScene(platform::Surface& target) override {
        TMav_LightScene* scene = Mav_BuildLight();
        if (scene == nullptr) return;
        // The pictures are drawn through the locked view first; the page numbers follow once that
        // call has returned, and so lie on top.
        DrawOnLockedSurface(target, [scene](Tqo_PlainPic& view) { scene->Draw(view); });
        scene->DrawTexts();
    }
    // The demonstration steps as it is drawn: scene mode 10 has no step of its own.
    void DrawDemonstration(platform::Surface& target, uint32_t) override {
        TUVO_EditLight* shown = Uvo_EditLight();
        if (shown == nullptr) return;
        target.Fill(0);
        DrawOnLockedSurface(target, [shown](Tqo_PlainPic& view) { shown->Draw(view); });
        // Advancing comes after drawing, so the current state is shown before the next one
        // replaces it.
        shown->Advance();
    }
};

// The demonstration takes a press only where no window lies; the building takes its
// presses at the builders' turn of the routing (after the windows, none while a window is
// modal). Releases and moves both see always, and the windows see them too.
class LightBuildingInputLayer final : public InputLayer {
public:
    bool SceneMouseDown(int32_t button, uint32_t, int32_t x, int32_t y) override {
        if (!DemonstrationShown()) return false;
        if (MenuHandler()->HoveredElement() != nullptr) return false;
        Uvo_KFDemo()->ClickScene(x, y, button);
        return true;
    }
    bool BuilderPress(int32_t button, uint32_t, int32_t x, int32_t y) override {
        if (!LightBuildingShown()) return false;
        // Once the building is shown the press counts as taken, even where it hits no candidate.
        Mav_BuildLight()->MouseDown(button, x, y);
        return true;
    }
    bool SceneMouseUp(int32_t button, uint32_t, int32_t x, int32_t y) override {
        if (LightBuildingShown()) Mav_BuildLight()->MouseUp(button, x, y);
        return false;
    }
    bool SceneMouseMove(uint32_t, int32_t x, int32_t y) override {
        if (LightBuildingShown()) Mav_BuildLight()->MouseMove(x, y);
        return false;
    }
};

}  // namespace

void InstallLightBuildingScene() {
    // The link and the layer are handed out by address and reference, so they are static and
    // outlive this call.
    static LightBuildingSceneLink link;
    static LightBuildingInputLayer layer;
    SetSceneLightBuilding(&link);
    InputLayers().Push(InputRank::LightBuilding, layer);
}

}  // namespace qc
