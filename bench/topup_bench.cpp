// Making both payment pages' QR pictures: goal under 10 ms for the pair, which is made
// once per arrival of the own character's data.
#include <benchmark/benchmark.h>

#include "core/qrcode_manager.h"
#include "engine/picturedb/pic_db_globals.h"

namespace qc {
namespace {

void BM_BothPaymentQrPictures(benchmark::State& state) {
    TQRcodeManager m;
    m.PrepareUrlsFor("player01", "", 101);
    TPictureStream alipay, weChat;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncodeTextToQrPicture(RemoveCrLfPairs(m.Alipay.Address), m.Settings, alipay));
        benchmark::DoNotOptimize(EncodeTextToQrPicture(RemoveCrLfPairs(m.WeChat.Address), m.Settings, weChat));
    }
}
BENCHMARK(BM_BothPaymentQrPictures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qc
