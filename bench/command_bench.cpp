// The gates every player command passes: all 136 ids of the command table through the
// gates with a state where most pass (goal: under 2 us a command).
#include <benchmark/benchmark.h>

#include "windows/command_gates.h"
#include "windows/command_table.h"

namespace {

class AllowRate final : public qc::CommandRate {
public:
    bool Allow() override { return true; }
};

void BM_CommandGates(benchmark::State& state) {
    qc::CommandGateState s;
    s.ownMap = 1802;  // the prison map: the longest way through the gates
    s.crossServer = true;
    s.coma = 10;
    AllowRate rate;
    for (auto _ : state) {
        for (const qc::CommandRow& row : qc::CommandRows()) {
            const qc::GateOutcome out = qc::CheckCommandGates(row.Id, s, rate);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(qc::CommandRows().size()));
}
BENCHMARK(BM_CommandGates);

}  // namespace
