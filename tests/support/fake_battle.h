// The battle mode for tests that reach only a little of it: no battle runs, and the
// entries the mode requires do nothing; the entries with a default keep it. A test
// overrides what it watches.
#pragma once

#include <string>

#include "core/services/battle_service.h"

namespace qc::test {

class FakeBattle : public BattleService {
public:
    bool InBattle() override { return false; }
    void CreateBattle() override {}
    void FreeBattle() override {}
    void LoadDisplayParts(const std::string&) override {}
    void FreeDisplayParts() override {}
    void OnActivated() override {}
    void AdvanceWithoutDrawing() override {}
    void DrawMenu() override {}
};

}  // namespace qc::test
