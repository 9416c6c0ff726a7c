// The light building of an own martial art as the player sees it: the scene of scene mode
// 11 (four light slots, sixteen candidate frames from "pic\MavGame4.mrg", the frame being
// dragged) and the bar along the bottom (TMav_LightForm) with the sound choice, the
// previews, the page buttons, finish and cancel.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "kungfu/mav_buildlight.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_Mem8bit;
class Tqo_MrgFile;
class Tqo_PlainPic;
class TMav_WugonPop;

// The light scene: the building's state and the pictures it shows.
class TMav_LightScene {
public:
    TMav_LightScene();
    ~TMav_LightScene();

    // Loads a frame entry ("L01" ...) into a picture; false (the picture kept) when it
    // cannot be loaded.
    bool LoadFrame(Tqo_Mem8bit& picture, int32_t frame);
    void ReloadCandidates();
    void MouseDown(int32_t button, int32_t x, int32_t y);
    void MouseUp(int32_t button, int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void Draw(Tqo_PlainPic& view);
    void DrawTexts();

    TMav_BuildLight Light;

private:
    std::unique_ptr<Tqo_MrgFile> archive_;
    std::unique_ptr<Tqo_Mem8bit> background_, title_, carried_;
    std::array<std::unique_ptr<Tqo_Mem8bit>, TMav_BuildLight::kSlots> slots_;
    std::array<std::unique_ptr<Tqo_Mem8bit>, TMav_BuildLight::kCandidates> candidates_;
};

class TMav_LightForm : public Tqo_Form {
public:
    TMav_LightForm();
    ~TMav_LightForm() override;

    void FillSounds();
    void ChooseSound(int32_t row);
    void ShowSoundChoices();
    void PreviewSound();
    void PreviewLight();
    void PreviousPage();
    void NextPage();
    void Finish();
    void OnFinishAnswer(bool ok);
    void Cancel();
    void Close();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void DrawFrameHighlight(int32_t candidate);

    int32_t SavedSceneMode = 0;
    TMav_WugonPop* SoundPop = nullptr;
    int32_t FramePicture = -1, HighlightPicture = -1;
    ByteString SoundCaption;
    int32_t SoundNumber = 0;
    ByteString SoundKey;
    std::vector<int32_t> SoundNumbers;  // in the order of their texts
    Tqo_Button* FinishButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
};

TMav_LightForm*& Mav_LightForm();
TMav_LightScene*& Mav_BuildLight();

// A new art's light building: mode 1 general, 2 combined (with the partner's reference
// art); the bar and the scene are made and scene mode 11 begins.
void StartLightBuilding(uint8_t mode, int32_t referenceId, int32_t referenceLevel, int32_t basicLevel,
                        const ByteString& name, uint8_t kind, int32_t partnerArtId);
// Changing the lights of the own art `artId`.
void StartLightEdit(int32_t artId);
// The bar closes and the scene is freed.
void EndLightBuilding();
// A battle other than the self-challenge begins: the creation window closes and a light
// building in progress is cancelled.
void CloseSelfArtWindowsForBattle();
// Installs the scene's drawing, frame step and mouse for scene mode 11.
void InstallLightBuildingScene();

}  // namespace qc
