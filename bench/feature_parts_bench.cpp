// The feature messages of the safe box, remembered places, tournaments and hero roles,
// rewards and stored values, colour-ball cards and the number lottery: a recorded stream
// of 10,000 such records through the message registry (goal: under 100 ms; the reference
// copies the same records), and a safe-box list of 5,000 entries built and shown in the
// list pop-up (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include "stream_replay.h"

#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/diag.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "platform/surface.h"
#include "root/composition_root.h"
#include "support/temp_dir.h"
#include "support/tiny_font.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "windows/mav_form.h"

namespace {

// Times a repeatable mix of 10,000 coded messages against a plain copy of the same records, and
// separately times one very long list message. Each payload opens with a sub-code byte followed by
// little-endian fields. The mix is built from a fixed seed on first use and shared by replay and
// reference, so both see identical bytes. The list benchmark instead wires its own context, font,
// renderer and form through global pointers, then sends the same payload on every pass.
struct PartsRecord {
    uint8_t code;
    std::string payload;
};

// Emits the low byte first and drops whatever lies above the requested width: 23045 is 0x5A05, so
// two bytes give 05 5A. The width must stay at 4 or less, because a shift by 32 is undefined.
std::string PartsLe(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    return s;
}

PartsRecord PartsRecordOf(std::mt19937& rng) {
    // Nine of the 15 cases carry code 169, four carry 151 and two carry 185, so 10,000 records
    // hold roughly 6,000, 2,700 and 1,300 of them. Some cases draw again for a field, so adding a
    // draw shifts every later record.
    switch (rng() % 15) {
        case 0: return {169, "\x2c" + PartsLe(50, 4) + PartsLe(0, 4)};
        case 1: return {169, "\xce" + PartsLe(rng() % 100000, 4)};
        case 2: return {169, "\x16" + PartsLe(7, 4) + "\x03"};
        case 3: return {169, "\x25" + PartsLe(1 + rng() % 200, 4) + std::string("\x05\x01\x02", 3)};
        case 4: return {169, "\x3b" + PartsLe(rng() % 65536, 2)};
        case 5: return {169, "\x5e" + PartsLe(23045, 2) + PartsLe(1, 2) + "\x01"};
        case 6: return {169, "\xba" + std::string(48, '\x01')};
        case 7: return {169, "\xd1" + PartsLe(40000 + rng() % 300, 2) + std::string(45, '\0')};
        case 8: return {151, std::string("\x0e\x01", 2)};
        case 9: return {151, std::string("\x13\x01", 2)};
        case 10: return {151, "\x28" + PartsLe(rng() % 900, 2)};
        case 11: return {151, "\x27" + std::string(6, '\0') + "\x02" + std::string(32, '\0')};
        case 12: return {185, "\x1f" + std::string(1, static_cast<char>(1 + rng() % 2))};
        // The byte 4 counts the letters of "Hero", and 11 zeros pad the text to 15 bytes. The hex
        // escape ends at H only because H is no hex digit; a name starting with A to F would be
        // absorbed into it.
        case 13: return {169, "\xc1" + PartsLe(rng() % 3000, 4) + "\x04Hero" + std::string(11, '\0')};
        default: return {185, "\x21" + PartsLe(9, 4)};  // a display of the wrong length: ignored
    }
}

const std::vector<PartsRecord>& PartsStream() {
    static const std::vector<PartsRecord> stream = [] {
        std::mt19937 rng(77);
        std::vector<PartsRecord> s;
        s.reserve(10000);
        for (int i = 0; i < 10000; ++i) s.push_back(PartsRecordOf(rng));
        return s;
    }();
    return stream;
}

void BM_FeaturePartsStream(benchmark::State& state) { qc::bench::ReplayInFreshContexts(state, PartsStream()); }
BENCHMARK(BM_FeaturePartsStream)->Unit(benchmark::kMillisecond);

void BM_FeaturePartsReferenceCopy(benchmark::State& state) { qc::bench::CopyStreamReference(state, PartsStream()); }
BENCHMARK(BM_FeaturePartsReferenceCopy)->Unit(benchmark::kMillisecond);

void BM_SafeBoxListOf5000(benchmark::State& state) {
    qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::test::TempDir dir;
    qc::ClientContext context;
    qc::ScopedContext scope(context);
    qc::RegisterAllHandlers(context);
    qc::platform::Surface screen(800, 600);
    qc::Tqo_MenuHandler handler;
    qc::InitGbBig5Tables();
    // The font must exist in the temporary directory, and the data roots must point there, before
    // the font files are loaded for the renderer.
    qc::test::WriteTinyFont(dir.path());
    qc::SetDataRoots(dir.path(), dir.path());
    qc::FontChineseType() = 0;
    qc::LoadFontFiles();
    qc::ChineseRenderer() = std::make_unique<qc::Tqo_Chinese>(0);
    qc::UiSurface() = &screen;
    qc::MenuHandler() = &handler;
    auto form = std::make_unique<qc::TMav_Form>();
    qc::Mav_Form() = form.get();
    handler.AddForm(form.get());
    std::string payload(1, '\x24');
    // Each entry takes 2 + 2 + 1 + 2 = 7 bytes, so the payload is 35,001 bytes with its sub-code.
    // The first field cycles through 1 to 900, so entries repeat: number 900 starts again at 1.
    for (uint32_t i = 0; i < 5000; ++i)
        payload += PartsLe(1 + i % 900, 2) + PartsLe(0, 2) + std::string(1, '\0') + PartsLe(1 + i % 50, 2);
    for (auto _ : state) {
        // Closing first makes each pass start without the previous pop-up; the close is part of
        // the measured time.
        form->ClosePopup();
        context.Messages().Dispatch(context, 185, payload);
        benchmark::DoNotOptimize(form->Lines.size());
    }
    // The form leaves the handler while both are alive, and the globals are cleared before the
    // locals they point to are destroyed.
    handler.RemoveForm(form.get());
    qc::Mav_Form() = nullptr;
    qc::MenuHandler() = nullptr;
    qc::UiSurface() = nullptr;
}
BENCHMARK(BM_SafeBoxListOf5000)->Unit(benchmark::kMillisecond);

}  // namespace
