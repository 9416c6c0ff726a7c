// The casino's and the lottery's windows as the main loop meets them, in a client context
// of their own (the installed modules, the records through the registry):
// - a frame of each window: the slot machine (22 places), the prize-group choice, the
//   poke board (every square poked), the online slot machine, the treasure box (18
//   places), the box ranking (20 records) and the box picture (goal: under 1 ms each);
// - 151/38 of kind 5 with 1,000 records listed in the prize-claim window (goal: under
//   20 ms).
// Frames go onto an 800x600 back surface with the tiny test font and flat pictures at the
// windows' sizes; `drawn_px` counts what a frame left on the cleared surface.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/prize_tables.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "games/casino/casino_messages.h"
#include "games/casino/uvo_laba_select2.h"
#include "games/lottery/num_gift_form.h"
#include "games/lottery_handlers.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "window_scene.h"

namespace {

using namespace qc;

std::string CasinoBenchPicture(int w, int h, uint16_t colour, int frames = 1) {
    return test::RawPicture12(w * frames, h, std::vector<uint16_t>(static_cast<std::size_t>(w) * frames * h, colour));
}

// The scene with the windows' pictures in its menu archive.
class CasinoBenchScene : public bench::WindowBenchScene {
public:
    CasinoBenchScene() {
        SetDataRoots(dir_.path(), dir_.path());
        const struct {
            const char* name;
            int w, h, frames;
        } pictures[] = {
            {"LabaForm", 522, 480, 1}, {"LabaB1", 92, 41, 2},   {"LabaB2", 92, 41, 2},  {"LabaB3", 92, 41, 2},
            {"LabaB4", 40, 40, 1},     {"LabaB5", 64, 64, 1},   {"LabaB6", 100, 49, 1}, {"LabaB8", 120, 60, 1},
            {"Lab1", 56, 56, 1},       {"ash005", 600, 400, 1}, {"scr004", 10, 290, 1}, {"scr005", 10, 10, 1},
            {"scr007", 12, 12, 1},     {"scr008", 12, 12, 1},   {"log011", 48, 20, 1},  {"cls002", 16, 16, 2},
            {"HaPoke1", 680, 520, 1},  {"HaPoke2", 560, 50, 1}, {"HaPoke6", 54, 38, 1}, {"trbox03", 313, 264, 1},
            {"trbox04", 24, 24, 1},    {"trbox05", 38, 38, 1},  {"trbox06", 70, 30, 1}, {"trbox07", 70, 30, 2},
            {"m10_001", 720, 600, 1},  {"m10_002", 720, 600, 1}, {"m10_015", 120, 120, 1}, {"trbox01", 166, 139, 1},
            {"cser_1", 500, 450, 1},   {"cser_2", 15, 27, 1},   {"cser_3", 420, 320, 1}, {"lote04", 317, 449, 1},
        };
        std::vector<test::ArchiveEntry> entries;
        uint16_t colour = 0x1082;
        for (const auto& p : pictures) {
            entries.push_back({p.name, CasinoBenchPicture(p.w, p.h, colour, p.frames)});
            colour = static_cast<uint16_t>(colour + 0x0841);
        }
        for (int i = 3; i <= 8; ++i)
            entries.push_back({"m10_00" + std::to_string(i), CasinoBenchPicture(108, 34, 0x52AA, 2)});
        std::filesystem::create_directories(dir_.path() / "pic");
        test::WriteArchive(dir_.path() / "pic" / "menu.mrg", entries);
        db_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        db_->ApplyVideoMemoryClass(2);
        PictureDB() = db_.get();
    }
    ~CasinoBenchScene() {
        FreeCasinoWindows();
        FreeNumberLotteryWindows();
        PictureDB() = nullptr;
    }
    void Receive(uint8_t code, const std::string& payload) { Context().Messages().Dispatch(Context(), code, payload); }

private:
    test::TempDir dir_;
    std::unique_ptr<Tqo_CachePicDB> db_;
};

std::string CasinoBenchEntries(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += std::string{'\x01', static_cast<char>(i + 1), '\x00', static_cast<char>(i + 1)};
    return out;
}

// Each window opened as its server message opens it, then drawn frame after frame.
void BM_CasinoWindowFrame(benchmark::State& state) {
    CasinoBenchScene scene;
    switch (state.range(0)) {
    case 0:
        state.SetLabel("slot machine");
        scene.Receive(50, std::string("\x60\x01", 2));
        break;
    case 1:
        state.SetLabel("prize-group choice");
        TUvo_Laba_Select2::ShowChoices();
        break;
    case 2: {
        state.SetLabel("poke board, every square poked");
        scene.Receive(50, std::string("\x65\x01\x00\x02\x00\x00\x00", 7) + std::string(100, '\x01'));
        break;
    }
    case 3:
        state.SetLabel("online slot machine");
        scene.Receive(50, "\x70" + CasinoBenchEntries(22));
        break;
    case 4:
        state.SetLabel("treasure box");
        scene.Receive(50, "\x73" + CasinoBenchEntries(18));
        break;
    case 5: {
        state.SetLabel("box ranking, 20 records");
        std::string ranking("\x78\x0c\x00", 3);
        for (int i = 0; i < 20; ++i)
            ranking += std::string(8, '\0') + std::string("\x09\x00\x00\x00\x03" "Ann", 8) + std::string(13, '\0') +
                       std::string("\x02" "S1", 3) + std::string(10, '\0');
        scene.Receive(50, ranking);
        break;
    }
    default:
        state.SetLabel("box picture");
        CasinoLinks().Get().OpenBoxPicture(0);
        break;
    }
    scene.Settle();
    for (auto _ : state) scene.Frame();
    scene.CountDrawn(state);
}
BENCHMARK(BM_CasinoWindowFrame)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// 151/38 of kind 5: 1,000 records of two number fields, each listed in the prize-claim
// window's bought-numbers list (the window opened by the record, as from the server).
void BM_BoughtNumbersKind5Listed(benchmark::State& state) {
    CasinoBenchScene scene;
    std::string record(98, '\0');
    record[0] = 3;
    for (int i = 0; i < 20; ++i) record[2 + i] = static_cast<char>(i + 1);
    for (int i = 0; i < 20; ++i) record[50 + i] = static_cast<char>(i + 21);
    std::string payload("\x26\x0c\x00\x05\xe8\x03", 6);
    for (int i = 0; i < 1000; ++i) payload += record;
    for (auto _ : state) {
        scene.Receive(151, payload);
        state.PauseTiming();
        TB_Num_Gift_Form::Close();
        scene.Settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_BoughtNumbersKind5Listed)->Unit(benchmark::kMillisecond);

}  // namespace
