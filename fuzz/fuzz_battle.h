// Shared by the fuzz targets of the battle link: a client context with the real battle
// service and a fresh battle record (kind 4) on a laid-out grid of the given map size.
#pragma once

#include <cstdint>
#include <memory>

#include "core/client_context.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/rules/battle_grid.h"
#include "battle/battle_module.h"

namespace qc::fuzz {

struct FuzzBattle {
    FuzzBattle(int32_t mapWidth, int32_t mapHeight) {
        context.battle.Own(std::make_unique<JqBattleService>());
        jq.BattleType = 4;
        jq.EnterFightMode();
        fight = jq.Fight();
        if (fight == nullptr) return;
        fight->MapWidth = mapWidth;
        fight->MapHeight = mapHeight;
        LayoutFightGrid(*fight);
    }
    ~FuzzBattle() { jq.LeaveFightMode(); }
    FuzzBattle(const FuzzBattle&) = delete;
    FuzzBattle& operator=(const FuzzBattle&) = delete;

    ClientContext context;
    ScopedContext scope{context};
    TJq jq;
    ScopedGlobal<TJq*> useJq{Jq(), &jq};
    TJq_Fight* fight = nullptr;  // null when the record could not be made
};

}  // namespace qc::fuzz
