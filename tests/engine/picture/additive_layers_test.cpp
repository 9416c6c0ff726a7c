#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "base/errors.h"
#include "engine/picture/additive_layers.h"
#include "engine/picture/plain_pic.h"

namespace qc {
namespace {

struct Draw {
    int32_t x, y;
    int source;
    TRect rect;
    uint8_t mask;
};

// A target viewed over a block whose rows are 5 pixels wider, so that a wrong pitch or a
// write past a row shows in the gap.
struct View {
    View(int32_t w, int32_t h, std::mt19937& rnd) : block(static_cast<size_t>((w + 5) * h)) {
        for (uint16_t& p : block) p = static_cast<uint16_t>(rnd());
        pic.AttachPixels(block.data(), w, h, (w + 5) * 2);
    }
    std::vector<uint16_t> block;
    Tqo_PlainPic pic;
};

// Queued layers against the same draws done one by one: every pixel and every gap equal.
TEST(AdditiveLayers, GiveThePixelsOfEachDrawInTurn) {
    struct Case {
        int32_t width, height, draws;
    };
    const Case cases[] = {{800, 600, 400}, {37, 23, 60}, {15, 70, 40}, {1, 1, 5}};
    std::mt19937 rnd(78);
    // Sources of every width class the loops treat apart (one pixel, below 16, below 32,
    // wide), keyed and not; bright pixels saturate where many overlap.
    const int32_t sizes[][2] = {{1, 1}, {7, 3}, {15, 40}, {16, 16}, {17, 9}, {31, 5}, {33, 20}, {100, 70}, {250, 60}};
    std::vector<std::unique_ptr<Tqo_PlainPic>> sources;
    for (const auto& s : sizes) {
        auto pic = std::make_unique<Tqo_PlainPic>();
        pic->SetSize(s[0], s[1]);
        for (int32_t i = 0; i < s[0] * s[1]; ++i) pic->Pixels()[i] = static_cast<uint16_t>(rnd() % 3 == 0 ? 0x0841 : rnd());
        pic->SetKeyMask(sources.size() % 2 == 0 ? 1 : 0);
        pic->SetColorKey(0x0841);
        sources.push_back(std::move(pic));
    }
    for (const Case& c : cases) {
        std::vector<Draw> draws;
        for (int32_t n = 0; n < c.draws; ++n) {
            const int source = static_cast<int>(rnd() % sources.size());
            const Tqo_PlainPic& s = *sources[source];
            // Rectangles partly outside the source and places partly off the target too.
            const int32_t l = static_cast<int32_t>(rnd() % (s.Width() + 2)) - 1;
            const int32_t t = static_cast<int32_t>(rnd() % (s.Height() + 2)) - 1;
            const TRect rect{l, t, l + 1 + static_cast<int32_t>(rnd() % (s.Width() + 1)),
                             t + 1 + static_cast<int32_t>(rnd() % (s.Height() + 1))};
            draws.push_back(Draw{static_cast<int32_t>(rnd() % (c.width + 140)) - 120,
                                 static_cast<int32_t>(rnd() % (c.height + 140)) - 120, source, rect,
                                 static_cast<uint8_t>(rnd() % 2)});
        }
        std::mt19937 same(c.width);
        View expected(c.width, c.height, same);
        std::mt19937 again(c.width);
        View actual(c.width, c.height, again);
        AdditiveLayers layers;
        layers.Start(actual.pic);
        for (const Draw& d : draws) {
            expected.pic.BlitRectAdditive(d.x, d.y, *sources[d.source], d.rect, d.mask);
            layers.Add(d.x, d.y, *sources[d.source], d.rect, d.mask);
        }
        layers.Finish();
        EXPECT_EQ(layers.Target(), nullptr);
        int32_t wrong = 0;
        for (size_t i = 0; i < expected.block.size(); ++i) wrong += expected.block[i] != actual.block[i];
        EXPECT_EQ(wrong, 0) << c.width << " x " << c.height;
    }
}

TEST(AdditiveLayers, DrawOnlyWhatAStartedRunQueued) {
    Tqo_PlainPic target, source;
    target.SetSize(40, 4);
    source.SetSize(40, 4);
    for (int32_t i = 0; i < 160; ++i) source.Pixels()[i] = 0x0841;
    AdditiveLayers layers;
    // No run: nothing is queued, and finishing draws nothing.
    layers.Add(0, 0, source, TRect{0, 0, 40, 4}, 0);
    layers.Finish();
    // A run started again drops the one before it.
    layers.Start(target);
    layers.Add(0, 0, source, TRect{0, 0, 40, 4}, 0);
    layers.Start(target);
    layers.Add(0, 0, source, TRect{0, 0, 40, 2}, 0);
    layers.Finish();
    for (int32_t i = 0; i < 160; ++i) EXPECT_EQ(target.Pixels()[i], i < 80 ? 0x0841 : 0) << i;
    // A target without pixels raises what the drawing raises.
    Tqo_PlainPic empty;
    layers.Start(empty);
    EXPECT_THROW(layers.Add(0, 0, source, TRect{0, 0, 4, 4}, 0), PlainError);
    layers.Finish();
}

}  // namespace
}  // namespace qc
