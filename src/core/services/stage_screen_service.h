// What the stage controller asks of the main window's screen: the background picture of
// the first stages, the picture of the current stage and the mouse cursor.
#pragma once

namespace qc {

class StageScreenService {
public:
    virtual ~StageScreenService() = default;
    // Builds the background surface of stage 0, 1 or 2 (raises when its picture is bad).
    virtual void LoadBackground(int stage) = 0;
    virtual void FreeBackground() = 0;
    // Clears the work picture and draws the stage: the background in stages 0 to 2, the
    // scene in stage 3.
    virtual void DrawStage(int stage) = 0;
    // The cursor (0 the normal arrow, 11 waiting).
    virtual void SetCursor(int cursor) = 0;
};

class NullStageScreenService final : public StageScreenService {
public:
    void LoadBackground(int) override {}
    void FreeBackground() override {}
    void DrawStage(int) override {}
    void SetCursor(int) override {}
};

}  // namespace qc
