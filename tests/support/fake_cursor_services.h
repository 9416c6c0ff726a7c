// Cursor services a test fills one operation at a time; every other operation answers as
// the default does, without the "not built" line.
#pragma once

#include <functional>

#include "ui/cursor_services.h"

namespace qc::test {

// The eight function members back the first eight overrides, which look at them on every call, so
// a test can set or replace one midway. The overrides after those have no member behind them and
// give a fixed answer.
struct FakeCursorServices final : CursorServices {
    std::function<void(const ByteString&)> note;
    std::function<int32_t()> mapId;
    std::function<void(int32_t, int32_t)> putDownCarried;
    std::function<void(int32_t, int32_t)> fireAmmunition;
    std::function<bool()> energyCheck;
    std::function<bool()> toolSuitsTarget;
    std::function<void(uint8_t)> setOwnWorkState;
    std::function<void()> finishSceneEffect;

    void Note(const ByteString& text) override {
        // The check is needed because calling an empty std::function throws
        // std::bad_function_call.
        if (note) note(text);
    }
    int32_t MapId() override { return mapId ? mapId() : 0; }
    void PutDownCarried(int32_t x, int32_t y) override {
        if (putDownCarried) putDownCarried(x, y);
    }
    void FireAmmunition(int32_t x, int32_t y) override {
        if (fireAmmunition) fireAmmunition(x, y);
    }
    // Left unset, this check passes: the || stops at the empty function and gives true. A test
    // that needs a refusal has to set a function that returns false. ToolSuitsTarget works the
    // same way.
    bool EnergyCheck() override { return !energyCheck || energyCheck(); }
    bool ToolSuitsTarget() override { return !toolSuitsTarget || toolSuitsTarget(); }
    void SetOwnWorkState(uint8_t state) override {
        if (setOwnWorkState) setOwnWorkState(state);
    }
    void FinishSceneEffect() override {
        if (finishSceneEffect) finishSceneEffect();
    }

    bool ClickHoveredWorldObject() override { return false; }
    void UseHoveredWorldObject() override {}
    bool HoveredIsOtherCharacter() override { return false; }
    int32_t HoveredNpcKind() override { return 0; }
    // Both outputs are written even here, so a caller that passes uninitialised variables reads 0,
    // 0.
    void CameraOffset(int32_t& x, int32_t& y) override { x = y = 0; }
    void OwnPosition(int32_t& x, int32_t& y) override { x = y = 0; }
    void FireCannon(int32_t, int32_t) override {}
    void UseItemOnHovered(int32_t, int32_t) override {}
    void ClearPendingAction() override {}
    void RefreshQuickSlot(uint8_t) override {}
    void StopToolUse() override {}
    void StopTargeting() override {}
    // The empty optional is a third answer, distinct from a check that gave true or false.
    std::optional<bool> TargetCheck() override { return std::nullopt; }
    bool ListPopupHasPendingItem() override { return false; }
    void SetWorkSkillFromTool() override {}
    void SceneActionStart() override {}
    void FocusChatLine() override {}
    void StoreWorkTarget() override {}
    void ClearOwnWorkFlag() override {}
    void SetSceneBusy(bool) override {}
};

}  // namespace qc::test
