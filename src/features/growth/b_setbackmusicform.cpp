/*
 * Draws seven clickable lines and plays the music of a clicked one at once, as a preview. The
 * first six entries have a track of their own; the seventh stands for the map's music. OK on a
 * track asks for confirmation, and the answer finds the window again through its global pointer.
 * Cancel and the close button leave the settings alone and restart the music those settings call
 * for, so an unconfirmed preview ends with the window.
 */
#include "features/growth/b_setbackmusicform.h"

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/sound/sound_player.h"
#include "engine/texts/game_texts.h"
#include "features/growth/growth_controls.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_okcancelform.h"

namespace qc {
namespace {

struct FeaturesGrowthBackMusicInstances {
    TB_SetBackMusicForm* Window = nullptr;
};

// Indexed by entry: the names for 0 to 6, the tracks for 0 to 5 only, so a track lookup needs its
// range check first.
const auto kMusicCategories = TextPointers(MusicClassNames);
const auto kMusicTracks = TextPointers(MusicTrackKeys);

void PlayMapMusic() { PlayMusic(MapMusicTrack(SceneCtrl() != nullptr ? SceneCtrl()->MusicKind : 0)); }

}  // namespace

TB_SetBackMusicForm*& BackMusicWindow() { return Instance<FeaturesGrowthBackMusicInstances>().Window; }

ByteString MapMusicTrack(int32_t musicKind) {
    switch (musicKind) {
        case 1: return "BAK001";
        case 2: return "SCENE1";
        case 3: return "sea";
        case 4: return "SCENE2";
        default: return {};
    }
}

TB_SetBackMusicForm::TB_SetBackMusicForm() {
    SetBounds(300, 80, 295, 326);
    Picture = MenuPictureIndex("Cwugon2");
    CloseButton = GrowthButton(this, "cls002", 268, 12, 16, 16, [this] { RestoreAndClose(); });
    CloseButton->Cursor = 9;
    OkButton = GrowthButton(this, "yes001", 50, 260, 48, 20, [this] { OkClick(); });
    CancelButton = GrowthButton(this, "yes002", 190, 260, 48, 20, [this] { RestoreAndClose(); });
    // Taken once from the window's position; drawing and hit testing both start here, so moving
    // the form later would leave the entries behind.
    EntriesLeft = Left + 70;
    EntriesTop = Top + 75;
}

int32_t TB_SetBackMusicForm::EntryAt(int32_t x, int32_t y) const {
    for (int32_t i = 0; i < 7; ++i) {
        // Rows are 25 apart but 20 high: an offset of 47 falls between row 1 (25 to 44) and row 2
        // (from 50) and gives -1.
        const int32_t ey = EntriesTop + 25 * i;
        if (x >= EntriesLeft && x < EntriesLeft + 150 && y >= ey && y < ey + 20) return i;
    }
    return -1;
}

void TB_SetBackMusicForm::Show() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TB_SetBackMusicForm::Close() {
    // Reached from the buttons' own click handlers, so the form is handed over for later freeing
    // instead of being deleted here.
    if (BackMusicWindow() == this) CloseAndFreeLater(BackMusicWindow());
}

void TB_SetBackMusicForm::RestoreAndClose() {
    if (GameSet() != nullptr && GameSet()->CustomMusicOn == 1) PlayMusic(GameSet()->CustomMusicName);
    else PlayMapMusic();
    Close();
}

void TB_SetBackMusicForm::PreviewCategory(int32_t i) {
    if (i < 0 || i > 6) return;
    SelectedCategory = i;
    if (i <= 5) PlayMusic(kMusicTracks[i]);
    else PlayMapMusic();
}

void TB_SetBackMusicForm::OkClick() {
    // Catches both the seventh entry and -1, nothing selected. With the flag cleared,
    // RestoreAndClose falls through to the map music.
    if (SelectedCategory < 0 || SelectedCategory > 5) {
        if (GameSet() != nullptr) GameSet()->CustomMusicOn = 0;
        return RestoreAndClose();
    }
    if (OKCancelForm() == nullptr) return;
    // The entry travels as the tag, and the handler captures nothing, so an answer that comes
    // after the window is gone does nothing.
    OKCancelForm()->AskOkCancel(SelectedCategory, ByteString("现在选择的是") + kMusicCategories[SelectedCategory],
                                [](bool ok, int32_t tag) {
                                    if (BackMusicWindow() != nullptr) BackMusicWindow()->ChoiceAnswer(ok, tag);
                                });
}

void TB_SetBackMusicForm::ChoiceAnswer(bool ok, int32_t i) {
    // Without a role's settings (before a role entered the game) nothing keeps a choice.
    Tqo_GameSet* set = GameSet();
    // Written before the refusal is handled, so RestoreAndClose then plays the map music and not
    // an earlier custom track.
    if (set != nullptr) set->CustomMusicOn = ok ? 1 : 0;
    if (!ok || i < 0 || i > 5) return RestoreAndClose();
    if (set != nullptr) set->CustomMusicName = kMusicTracks[i];
    // No music call is needed on success: selecting the entry already started its track.
    Close();
}

void TB_SetBackMusicForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t i = EntryAt(x, y);
    if (i >= 0) PreviewCategory(i);
}

void TB_SetBackMusicForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(2, Left + 60, Top + 40, 0, 0x0540, 0, 200, 20, ChooserTitle, true);
}

void TB_SetBackMusicForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The same test MouseDown uses, so the lit line is the one a click would take.
    const int32_t hot = EntryAt(handler.MouseX, handler.MouseY);
    for (int32_t i = 0; i < 7; ++i)
        DrawSizedText(0, EntriesLeft, EntriesTop + 25 * i, 0, hot == i ? 0x0841 : 0x001F, hot == i ? 0x07E0 : 0, 200,
                      20, kMusicCategories[i], true);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenBackMusicChooser() {
    if (BackMusicWindow() == nullptr) {
        // Adopt comes first because the following lines reach the new window through the global
        // pointer.
        Context().Adopt(BackMusicWindow(), new TB_SetBackMusicForm());
        BackMusicWindow()->BindGlobal(BackMusicWindow());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(BackMusicWindow());
    }
    BackMusicWindow()->Show();
}

}  // namespace qc
