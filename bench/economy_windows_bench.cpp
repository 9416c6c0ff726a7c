// The economy's counters as the main loop draws them, onto an 800x600 back surface with
// the tiny test font, in a client context of their own:
// - the bank's take-out window: a list of 1,001 stored records built and its 18 lines
//   drawn (goal: under 1 ms);
// - the auction window: 4 channels with 5 queued each and the 40-line ranking pop-up
//   (goal: under 0.5 ms a frame);
// - the mail list window: 255 mails filled and drawn (goal: under 1 ms).
// Reference, in the same run: copying the 800x600 back surface once (memcpy). The tiny
// font inks only a few glyphs ('A', 中): the texts use them, and `drawn_px` counts what a
// frame left on the surface.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "features/economy/economy_module.h"
#include "features/economy/rud_mail_forms.h"
#include "features/economy/vy_bankform.h"
#include "features/economy/vy_sellsform.h"
#include "features/economy/vy_sellshandle.h"
#include "platform/surface.h"
#include "support/item_table_scope.h"
#include "support/test_client.h"
#include "text/qo_tpu_chin.h"
#include "window_scene.h"
#include "ui/menu_handler.h"

namespace {

using namespace qc;

// The window scene with a few named items.
class CounterScene : public bench::WindowBenchScene {
public:
    CounterScene() {
        for (uint16_t i = 0; i < 10; ++i) items_.Add(static_cast<uint16_t>(11001 + i), 0, "中药A" + std::to_string(i));
    }
    EconomyModule& Economy() { return Context().Module<EconomyModule>(); }

private:
    test::ItemTableScope items_{29500};
};

void BM_BankTakeOutList1001(benchmark::State& state) {
    CounterScene scene;
    TVy_BankHandle& bank = scene.Economy().Bank().HandleOrNew();
    for (int i = 0; i < 1001; ++i)
        bank.Items.push_back(TBankStoredItem{static_cast<uint16_t>(11001 + i % 10), 1 + i % 250, 0, 0});
    ShowBankStoredItems(scene.Context());
    scene.Settle();
    for (auto _ : state) {
        BankReciveObjForm()->Refill();
        scene.Frame();
    }
    scene.CountDrawn(state);
    FreeBankHandle(scene.Context());
}
BENCHMARK(BM_BankTakeOutList1001)->Unit(benchmark::kMicrosecond);

void BM_AuctionWindowFrame(benchmark::State& state) {
    CounterScene scene;
    OpenAuctionHouse(scene.Context());
    TVy_SellsHandle& handle = *scene.Economy().Auction().Handle;
    for (int c = 0; c < 4; ++c) {
        TAuctionChannel& channel = handle.Channels[static_cast<size_t>(c)];
        channel.Main = {static_cast<uint16_t>(11001 + c), 0, 0, 3, "中药A"};
        channel.Holder = "AAA" + std::to_string(c);
        channel.State = 2;
        channel.Price = 123456;
        for (int q = 0; q < 5; ++q)
            channel.Extras[static_cast<size_t>(q)] = {11002, 0, 0, 1, "A中A" + std::to_string(q)};
    }
    // 9 lines on each channel and their 4 headers: 40 lines.
    TVy_SellsMainForm& form = *SellsMainForm();
    for (int c = 0; c < 4; ++c)
        for (int l = 0; l < 9; ++l)
            form.Ranking.Channels[static_cast<size_t>(c)].push_back(AuctionRankingLine("中A" + std::to_string(l), l));
    form.ShowRanking();
    scene.Settle();
    for (auto _ : state) scene.Frame();
    scene.CountDrawn(state);
    CloseAuctionWindow(scene.Context(), false);
}
BENCHMARK(BM_AuctionWindowFrame)->Unit(benchmark::kMicrosecond);

void BM_MailList255(benchmark::State& state) {
    CounterScene scene;
    TRud_Mail& list = scene.Economy().Mail().ListState;
    for (int i = 0; i < 255; ++i) {
        list.Senders.push_back("AA" + std::to_string(i));
        list.ReadFlags.push_back(static_cast<uint8_t>(i % 2));
        list.Subjects.push_back(("中A mail " + std::to_string(i)).append(30, ' ').substr(0, 30));
        list.Bodies.emplace_back();
    }
    ShowMailList(scene.Context());
    scene.Settle();
    for (auto _ : state) {
        ListMailForm()->Fill();
        scene.Frame();
    }
    scene.CountDrawn(state);
    ListMailForm()->CloseClick();
}
BENCHMARK(BM_MailList255)->Unit(benchmark::kMicrosecond);

void BM_CountersReferenceSurfaceCopy(benchmark::State& state) {
    std::vector<uint16_t> from(800 * 600, 0x2945), to(800 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_CountersReferenceSurfaceCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
