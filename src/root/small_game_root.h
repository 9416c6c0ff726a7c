// The mini-game host's service: the arcade games by kind and the windows that a game's
// start and end hide, show and focus.
#pragma once

#include "core/client_context.h"

namespace qc {

class RootSmallGameService final : public SmallGameService {
public:
    std::unique_ptr<SmallGame> CreateSmallGame(int32_t kind) override;
    void SetHudShown(bool shown) override;
    void SetLogDisplayMode(uint8_t mode) override;
    void FocusChatLine() override;
    bool ControlBarVisible() override;
    int32_t OwnSect() override;
    bool ResumePracticeWindow(bool& quick) override;
    bool PracticeQuick() override;
    void PressPracticeWindow() override;
    uint8_t OwnAutoWorkState() override;
    uint8_t OwnAutoWorkKind() override;
    void StartAutoWork(uint8_t mode) override;
    bool ResumeAlchemyStove() override;
    bool ItemGameFlag() override;
    void ClearItemGameFlag() override;
    bool HouseBoardFlag() override;
    void ClearHouseBoardFlag() override;
    bool SharkRaceMenuShown() override;
    bool QuizWindowExists() override;
};

}  // namespace qc
