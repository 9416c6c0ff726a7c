// A battle for the tests of the fighters' values, falls and results, without the whole
// client: a client context of its own whose battle service hands out one battle record,
// the battle-mode controller, an own character (id 4321), the notes of the message log
// and the messages sent, on a stepped clock. Messages go through the receiver's frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/link/battle_receiver.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "core/client_context.h"
#include "core/services/battle_service.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "world/qo_role.h"

namespace qc::test {

class PlayBattleService final : public BattleService {
public:
    bool InBattle() override { return fight != nullptr; }
    void CreateBattle() override {}
    void FreeBattle() override {}
    void LoadDisplayParts(const std::string&) override {}
    void FreeDisplayParts() override {}
    void OnActivated() override {}
    void AdvanceWithoutDrawing() override {}
    void DrawMenu() override {}
    TJq_Fight* FightRecord() override { return fight; }
    TJq_Fight* fight = nullptr;
};

class BattlePlayFixture : public ::testing::Test {
protected:
    static constexpr int32_t kOwnId = 4321;
    BattlePlayFixture() {
        SetTickNow(100000);
        role_.CharacterId = kOwnId;
        context_.messageLog.Set(&notes_);
        context_.battle.Set(&service_);
    }
    ~BattlePlayFixture() override {
        context_.battle.Set(nullptr);
        context_.messageLog.Set(nullptr);
        ClearTickNow();
    }
    // A fresh battle record of `kind` on `map`, 20 seconds old.
    TJq_Fight& NewFight(uint8_t kind = 4, int32_t map = 7) {
        fight_ = std::make_unique<TJq_Fight>();
        service_.fight = fight_.get();
        TJq_Fight& f = *fight_;
        f.FightKind = kind;
        f.WarMapId = map;
        f.OwnFighterId = kOwnId;
        f.BattleTimer.StartTime = TickNow() - 20000;
        // As the battle's own start does: a record at the address of an earlier one (the
        // allocator may hand it out again) starts from an empty server state.
        StartFightServerState(f);
        return f;
    }
    static void Age(TGTime& t, uint32_t ms) { t.StartTime = TickNow() - ms; }
    // One message through the receiver's frame.
    void Send(uint8_t code, std::string_view payload) { HandleFightPacket(code, payload); }
    std::vector<uint8_t> SentCodes() {
        std::vector<uint8_t> codes;
        for (const ByteString& m : sent_.Drain()) codes.push_back(static_cast<uint8_t>(m[0]));
        return codes;
    }

    ClientContext context_;
    ScopedContext use_{context_};
    PlayBattleService service_;
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    TJq jq_;
    ScopedGlobal<TJq*> jqGlobal_{Jq(), &jq_};
    SentCapture sent_;
    std::unique_ptr<TJq_Fight> fight_;
};

// Little-endian fields written by hand.
inline void PlayPut(ByteString& s, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace qc::test
