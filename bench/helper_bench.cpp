// One tick of the auto-play helper with every row on in a battle: rest below its value,
// the five threshold rows each below its value and each using a restorative, and both
// timed items due. Goal: under 50 us per tick. The check interval is 0, so every tick does
// the whole battle work; the bags hold enough that no row ever runs dry.
#include <benchmark/benchmark.h>

#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "support/fake_battle.h"
#include "support/item_table_scope.h"
#include "windows/helper_pages.h"
#include "world/qo_role.h"

namespace {

class TickBattle final : public qc::test::FakeBattle {
public:
    bool FightRunning() override { return true; }
    bool RestForbidden(int32_t) override { return false; }
    void RunHelperCommand(uint8_t, bool, bool) override { ++commands; }
    int commands = 0;
};

class TickOwn final : public qc::OwnCharacterService {
public:
    void ApplyEnterInfo(const qc::ByteString&) override {}
    void LoadOwnRole(const qc::ByteString&) override {}
    int32_t MapId() override { return 0; }
    void UseItemAt(int, int, int32_t) override { ++uses; }
    int uses = 0;
};

void BM_HelperTickEveryRowOnInBattle(benchmark::State& state) {
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    TickBattle battle;
    TickOwn own;
    context.battle.Set(&battle);
    context.ownCharacter.Set(&own);
    // The first item of each row's list, held 40 times each across bags 3 and 4.
    const uint16_t ids[] = {31011, 31094, 31122, 31165, 28254};
    qc::test::ItemTableScope items{29300};
    for (const uint16_t id : ids) items.Add(id, 35, "item");
    qc::Tqo_Role role;
    role.QiMax = role.NeiliMax = 10000;
    role.JingMax = role.ShenMax = 100;
    role.Qi = 50;
    role.Neili = 50;
    role.Attr55 = 0;
    role.Jing = role.Shen = 50;
    for (int bag : {3, 4}) {
        qc::TRoleBag& b = role.Bag(bag);
        for (const uint16_t id : ids)
            for (int i = 0; i < 8; ++i) b.Places[static_cast<size_t>(b.Length++)].ItemId = static_cast<int16_t>(id);
    }
    qc::OwnRole() = &role;
    qc::TPlugIn_Common noMoves;
    qc::THelperPages pages{&noMoves};
    pages.Edit1.Text = "0";
    pages.CheckBox1.Checked = true;
    pages.Edit2.Text = "5000";
    pages.Edit3.Text = "9000";
    for (auto& row : pages.Rows) {
        row.Check.Checked = true;
        row.Value.Text = "0";
    }
    for (int row = qc::kRowLife; row <= qc::kRowGod; ++row) pages.Rows[static_cast<size_t>(row)].Value.Text = "99";
    uint32_t now = 500000;
    for (auto _ : state) {
        now += 20;
        qc::SetTickNow(now);
        pages.Tick(now);
    }
    state.counters["uses_per_tick"] = static_cast<double>(own.uses) / static_cast<double>(state.iterations());
    // Every row acts every tick: five thresholds and two timed items.
    if (own.uses != 7 * static_cast<int64_t>(state.iterations()) || battle.commands == 0)
        state.SkipWithError("not every row acted");
    qc::OwnRole() = nullptr;
    qc::ClearTickNow();
}
BENCHMARK(BM_HelperTickEveryRowOnInBattle)->Unit(benchmark::kMicrosecond);

}  // namespace
