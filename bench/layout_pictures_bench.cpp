// Drawing furnished layouts through the 50-picture store: a headquarters frame of 1,400
// piece parts over 60 different pictures, so the store replaces places every frame (goal:
// under 3 ms), and a house frame of 120 parts with the own avatar behind them, drawn
// see-through (goal: under 1 ms). Each runs side by side with its reference: the same
// pictures blitted colour-keyed at the same places, without the store or the rules.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/diag.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "features/housing/layout_pictures.h"
#include "features/housing/uvo_kdraw.h"
#include "side_by_side.h"
#include "support/picture_writer.h"

namespace {

std::string LayoutBenchLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// A 96 x 64 picture of two colours (a keyed border around a filled block).
void LayoutBenchPicture(int32_t number, qc::Tqo_Mem8bit& into) {
    std::vector<uint8_t> idx(96 * 64, 0);
    for (int y = 4; y < 60; ++y)
        for (int x = 4; x < 92; ++x) idx[static_cast<size_t>(y * 96 + x)] = static_cast<uint8_t>(1 + number % 2);
    const std::string bytes =
        qc::test::RlePictureEntry(96, 64, {0x0000, 0x7BEF, 0xF800}, qc::test::PackRleRows(96, 64, idx));
    into.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// An engine with one layout of `parts` parts (pictures first .. first + pictures - 1 in
// turn), stamped `pieces` times over the grid.
std::unique_ptr<qc::TUVO_KDraw> LayoutBenchEngine(int parts, int pieces, int first, int pictures) {
    auto engine = std::make_unique<qc::TUVO_KDraw>();
    const qc::LayoutMasks m = qc::LayoutMasks::FromKeys();
    std::string rec(1, static_cast<char>(0 ^ m.Placement));
    rec += std::string(28, '\0');
    rec += static_cast<char>(1 ^ m.Width);
    rec += static_cast<char>(1 ^ m.Depth);
    rec += '\0';
    rec += static_cast<char>(parts);
    for (int i = 0; i < parts; ++i)
        rec += LayoutBenchLe(first + i % pictures, 2) + LayoutBenchLe(-(i % 7), 4) + LayoutBenchLe(-(i / 7), 4) + '\0';
    const std::string file = LayoutBenchLe(2, 2) + LayoutBenchLe(0, 4) + LayoutBenchLe(int64_t(rec.size()), 4) + rec;
    std::string catalogue;
    for (int i = 0; i < pictures; ++i) catalogue += LayoutBenchLe(first + i, 2) + "\x01\x01\x06" + LayoutBenchLe(0, 4);
    engine->LoadFiles(catalogue, file);
    engine->GridW = 1600;
    engine->GridH = 1200;
    engine->SelectLayout(1);
    for (int p = 0; p < pieces; ++p) engine->StampPiece(10 + (p * 7) % 20, 10 + (p * 11) % 20, static_cast<uint16_t>(p));
    return engine;
}

// The reference: every entry's picture blitted keyed at its cell, pictures decoded once.
struct LayoutBenchReference {
    LayoutBenchReference(const qc::TUVO_KDraw& engine, int first, int pictures) : engine_(engine) {
        for (int i = 0; i < pictures; ++i) {
            pictures_.push_back(std::make_unique<qc::Tqo_Mem8bit>());
            LayoutBenchPicture(first + i, *pictures_.back());
            pictures_.back()->SetKeyMask(1);
        }
        first_ = first;
    }
    void Draw(qc::Tqo_PlainPic& target) const {
        for (int layer = 0; layer < 2; ++layer)
            for (const qc::LayoutDrawEntry& e : engine_.Layer(layer)) {
                const qc::layout_grid::Point p =
                    qc::layout_grid::CellToScreenPoint(engine_.GridW, engine_.GridH, 0, 0, e.CellX, e.CellY);
                target.Blit(p.x, p.y - 48, *pictures_[static_cast<size_t>(e.Picture - first_)], 1);
            }
    }
    const qc::TUVO_KDraw& engine_;
    std::vector<std::unique_ptr<qc::Tqo_Mem8bit>> pictures_;
    int first_ = 0;
};

void DrawLayoutFrame(qc::LayoutPainter& painter, qc::Tqo_PlainPic& target) {
    const std::vector<int32_t> upper = painter.DrawFloorAndCollect(target, 0, 0, -1, -1);
    for (const int32_t i : upper) painter.DrawPieceEntry(target, i, -1, -1);
}

void BM_HeadquartersFrame1400(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    auto engine = LayoutBenchEngine(50, 28, 100, 60);
    qc::LayoutPainter painter(*engine, [](int32_t n, qc::Tqo_Mem8bit& into) {
        LayoutBenchPicture(n, into);
        return true;
    });
    const LayoutBenchReference reference(*engine, 100, 60);
    qc::Tqo_PlainPic target;
    target.SetSize(800, 600);
    qc::bench::SideBySide(state, 1, [&] { DrawLayoutFrame(painter, target); }, [&] { reference.Draw(target); });
    state.counters["parts"] = static_cast<double>(engine->Layer(1).size());
}
BENCHMARK(BM_HeadquartersFrame1400)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HouseFrame120SeeThrough(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    auto engine = LayoutBenchEngine(12, 10, 300, 12);
    // The avatar stands behind the pieces in the middle of the view.
    struct MiddleAvatarPainter : qc::LayoutPainter {
        using qc::LayoutPainter::LayoutPainter;
        bool AvatarPoint(qc::layout_grid::Point& out) override {
            out = {400, 300};
            return true;
        }
    } painter(*engine, [](int32_t n, qc::Tqo_Mem8bit& into) {
        LayoutBenchPicture(n, into);
        return true;
    });
    const LayoutBenchReference reference(*engine, 300, 12);
    qc::Tqo_PlainPic target;
    target.SetSize(800, 600);
    qc::bench::SideBySide(state, 1, [&] { DrawLayoutFrame(painter, target); }, [&] { reference.Draw(target); });
    state.counters["parts"] = static_cast<double>(engine->Layer(1).size());
}
BENCHMARK(BM_HouseFrame120SeeThrough)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
