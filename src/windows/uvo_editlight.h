// The demonstration of an own martial art's light effect (scene mode 10): a wide
// background, the performer (and for a joint art the partner) with their bars, three
// target figures and the effect's four frame sets blended over them on two layers, and a
// small bar (TUVO_KFDemo) to replay or close it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/uvo_time.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Mem8bit;
class Tqo_PlainPic;

class TUVO_EditLight {
public:
    static constexpr uint8_t kNoLayer = 5;
    static constexpr int32_t kFrameSide = 350;

    // Saves the scene mode and enters scene mode 10, makes the bar, hides the HUD.
    TUVO_EditLight();
    ~TUVO_EditLight();

    // Mode 1 makes the four pictures and the stopwatch, 2 loads into those made.
    void LoadEffect(int32_t performerId, int32_t partnerId, uint8_t mode, const ByteString& soundKey,
                    const std::array<int32_t, 4>& effects);
    void Draw(Tqo_PlainPic& view);
    // One frame of the light: every call, after the drawing.
    void Advance();
    // The light and its sound from the start; the pictures stay as loaded.
    void Replay();
    // The own character's gauge bar, 0-36 pixels wide: 36 div (maximum div current).
    static int32_t OwnGaugeWidth(int64_t current, int64_t maximum);
    // The own character is the partner of a joint art's performer.
    bool OwnIsPartner() const;

    int32_t BackgroundX = -300;
    int32_t PerformerId = 0, PartnerId = 0;
    ByteString SoundKey;
    std::array<uint8_t, 4> Totals{};  // cumulative frames T1-T4
    int32_t Counter = 0;
    uint8_t LayerA = kNoLayer, LayerB = kNoLayer;
    uint8_t FrameA = 0, FrameB = 0;
    TRect SourceA{}, SourceB{};
    int32_t EffectX = 200, EffectY = 50;
    int32_t Pose = 5, Direction = 2, FigureFrame = 0, BarCounter = 0;
    int32_t PictureLoads = 0;  // effect pictures read from the archives

private:
    void DrawFigure(Tqo_PlainPic& view, int32_t id, int32_t x, int32_t y, int32_t barX, int32_t barY, bool own);

    std::unique_ptr<Tqo_PlainPic> background_;
    std::array<std::unique_ptr<Tqo_Mem8bit>, 4> effects_;
    std::unique_ptr<Tqo_Mem8bit> chip_;
    std::unique_ptr<UVOTime> watch_;
};

class TUVO_KFDemo : public Tqo_Form {
public:
    TUVO_KFDemo();
    ~TUVO_KFDemo() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void Replay();
    // A left press on the scene: the light moves there and starts again.
    void ClickScene(int32_t x, int32_t y, int32_t button);
    void CloseClicked();
    // Ends the demonstration: the bar and the scene are freed, the mode before comes back.
    static void Close();

    int32_t PanelPicture = -1;
    Tqo_Button* ReplayButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
};

TUVO_EditLight*& Uvo_EditLight();
TUVO_KFDemo*& Uvo_KFDemo();

// A demonstration for `performerId`: the own performer's is made once (a second start
// while it runs is ignored), another performer's reloads the one that runs.
void StartLightDemonstration(int32_t performerId, int32_t partnerId, const ByteString& soundKey,
                             const std::array<int32_t, 4>& effects);

}  // namespace qc
