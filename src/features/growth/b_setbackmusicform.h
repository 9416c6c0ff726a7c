// The background music chooser: the player previews one of six music categories, makes it
// the music of every map, or goes back to each map's own music. The choice outlives the
// window (the scene and the per-role settings read it).
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

// The player's choice is the role's settings' custom music (Tqo_GameSet::CustomMusicOn and
// CustomMusicName, kept in the role's music file): while it is on, that music replaces the
// map music.

class TB_SetBackMusicForm : public Tqo_Form {
public:
    TB_SetBackMusicForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Show();
    void Close();
    void RestoreAndClose();
    void PreviewCategory(int32_t i);
    void OkClick();
    void ChoiceAnswer(bool ok, int32_t i);
    // The entry (0..6) whose rectangle holds the screen point, -1 none.
    int32_t EntryAt(int32_t x, int32_t y) const;

    int32_t SelectedCategory = -1;
    ByteString ChooserTitle = "请选择音乐类别";
    int32_t EntriesLeft = 0, EntriesTop = 0;  // fixed at creation
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
};

TB_SetBackMusicForm*& BackMusicWindow();

// The map's own track by the scene's music kind ("" for a kind without one).
ByteString MapMusicTrack(int32_t musicKind);
// Creates and registers the window when none exists, then shows it.
void OpenBackMusicChooser();

}  // namespace qc
