// A battle for tests: a test client with its services, an own character (id 4321), and
// the battle-mode controller in a fight entered from a battle start. The team's hero-role
// slots and the duel's hero roles start empty (a fighter found there changes class).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "core/hero_roles.h"
#include "support/test_client.h"
#include "world/qo_role.h"

namespace qc::test {

// Little-endian byte strings built by hand, independent of the client's packers.
inline void BattlePut(ByteString& s, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

class BattleFixture : public ::testing::Test {
protected:
    static constexpr int32_t kOwnId = 4321;
    BattleFixture() {
        role_.CharacterId = kOwnId;
        Jq() = &jq_;
    }
    // Enters a battle of `kind` on `map` (the record's start values set as a battle start would).
    TJq_Fight& Enter(uint8_t kind = 4, int32_t map = 7) {
        jq_.BattleType = kind;
        jq_.EnterFightMode();
        TJq_Fight* f = jq_.Fight();
        EXPECT_NE(f, nullptr);
        f->FightKind = kind;
        f->WarMapId = map;
        f->OwnFighterId = kOwnId;
        return *f;
    }
    void Send(uint8_t code, const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), code, payload); }

    TestClient client_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    ScopedGlobal<TJq*> jqGlobal_{Jq(), nullptr};
    TJq jq_;
    ScopedGlobal<TournamentState> tournament_{Tournament(), TournamentState{}};
};

}  // namespace qc::test
