#include <gtest/gtest.h>

#include <algorithm>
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


// A picture of w x h from a pixel rule.
template <typename Rule>
std::unique_ptr<Tqo_PlainPic> Picture(int32_t w, int32_t h, Rule rule) {
    auto pic = std::make_unique<Tqo_PlainPic>();
    pic->SetSize(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) pic->Pixels()[y * w + x] = rule(x, y);
    return pic;
}

// Draws with each source's runs against the same draws done one by one, at places that
// cut the picture at every edge of the target and rectangles partly off the source.
TEST(AdditiveLayers, RunsGiveThePixelsOfTheWholeDraw) {
    std::mt19937 rnd(1078);
    constexpr uint16_t kKey = 0x0841;
    struct Source {
        const char* name;
        std::unique_ptr<Tqo_PlainPic> pic;
        uint8_t keyMask;
    };
    std::vector<Source> sources;
    // Noise with black and key pixels strewn through it.
    sources.push_back({"noise", Picture(90, 40, [&](int32_t, int32_t) {
                           const uint32_t r = rnd() % 6;
                           return static_cast<uint16_t>(r == 0 ? 0 : r == 1 ? kKey : rnd());
                       }), 1});
    // Frames of a bright core fading to black, as effect strips are; one keyed on a dim
    // shade inside the core.
    for (const uint8_t mask : {0, 1})
        sources.push_back({"core", Picture(120, 3 * 60, [](int32_t x, int32_t y) {
                               const int32_t f = y / 60, dx = x - 60, dy = y % 60 - 30, r = 10 + 10 * f;
                               const int32_t d2 = dx * dx + dy * dy;
                               return static_cast<uint16_t>(d2 >= r * r ? 0 : d2 * 4 < r * r ? 0xFFF7 : d2 * 2 < r * r ? kKey : 0x6000);
                           }), mask});
    // Lit pixels only at the row ends, short runs just inside them, and gaps either side
    // of the join width.
    sources.push_back({"ends", Picture(100, 12, [](int32_t x, int32_t y) {
                           const bool lit = x == 0 || x == 99 || (y % 3 == 1 && (x == 97 || x == 3)) ||
                                            (y % 3 == 2 && (x == 40 || x == 40 + 31 + y / 3 || x == 40 + 32 + y / 3));
                           return static_cast<uint16_t>(lit ? 0x7BEF : 0);
                       }), 0});
    sources.push_back({"narrow", Picture(20, 20, [](int32_t x, int32_t y) { return static_cast<uint16_t>((x + y) % 5 == 0 ? 0x39E7 : 0); }), 0});
    sources.push_back({"black", Picture(64, 30, [](int32_t, int32_t) { return uint16_t{0}; }), 0});
    // White saturates where a few overlap; a later dim layer over it changes nothing.
    sources.push_back({"white", Picture(70, 50, [](int32_t, int32_t) { return uint16_t{0xFFFF}; }), 0});
    for (Source& s : sources) {
        s.pic->SetColorKey(kKey);
        s.pic->SetKeyMask(s.keyMask);
    }
    std::vector<std::unique_ptr<AdditiveRuns>> runs;
    for (const Source& s : sources) runs.push_back(std::make_unique<AdditiveRuns>(*s.pic, 1));

    const int32_t w = 200, h = 150;
    std::mt19937 same(5);
    View expected(w, h, same);
    std::mt19937 again(5);
    View actual(w, h, again);
    AdditiveLayers layers;
    layers.Start(actual.pic);
    auto draw = [&](size_t n, int32_t x, int32_t y, const TRect& rect) {
        expected.pic.BlitRectAdditive(x, y, *sources[n].pic, rect, 1);
        layers.Add(x, y, *sources[n].pic, rect, 1, runs[n].get());
    };
    for (size_t n = 0; n < sources.size(); ++n) {
        const Tqo_PlainPic& p = *sources[n].pic;
        const TRect whole{0, 0, p.Width(), p.Height()};
        // Off every edge and corner of the target, then inside it.
        for (const int32_t x : {-p.Width() + 5, -17, 40, w - p.Width() + 13, w - 3})
            for (const int32_t y : {-p.Height() + 4, -9, 30, h - p.Height() + 7, h - 2}) draw(n, x, y, whole);
        for (int32_t k = 0; k < 40; ++k) {
            const int32_t l = static_cast<int32_t>(rnd() % (p.Width() + 10)) - 5;
            const int32_t t = static_cast<int32_t>(rnd() % (p.Height() + 10)) - 5;
            const TRect rect{l, t, l + 1 + static_cast<int32_t>(rnd() % p.Width()), t + 1 + static_cast<int32_t>(rnd() % p.Height())};
            draw(n, static_cast<int32_t>(rnd() % (w + 60)) - 50, static_cast<int32_t>(rnd() % (h + 60)) - 50, rect);
        }
    }
    layers.Finish();
    for (size_t i = 0; i < expected.block.size(); ++i)
        ASSERT_EQ(expected.block[i], actual.block[i]) << "pixel " << i % (w + 5) << ", " << i / (w + 5);
    // What the runs hold: every pixel that adds, nothing for a black picture, whole rows
    // for a lit one.
    EXPECT_EQ(runs[5]->Covered(), 0);
    EXPECT_EQ(runs[6]->Covered(), 70 * 50);
    for (size_t n = 0; n < sources.size(); ++n) {
        const Tqo_PlainPic& p = *sources[n].pic;
        const uint16_t key = sources[n].keyMask ? kKey : 0;
        for (int32_t y = 0; y < p.Height(); ++y) {
            // Left to right, apart (an overlap would add its pixels twice), none narrower
            // than the join width where the row allows.
            int32_t last = 0;
            for (const AdditiveRuns::Span* sp = runs[n]->RowBegin(y); sp != runs[n]->RowEnd(y); ++sp) {
                EXPECT_GT(sp->from, sp == runs[n]->RowBegin(y) ? -1 : last) << sources[n].name << " row " << y;
                EXPECT_GE(sp->to - sp->from, std::min(p.Width(), AdditiveRuns::kMinSpan)) << sources[n].name << " row " << y;
                last = sp->to;
            }
            for (int32_t x = 0; x < p.Width(); ++x) {
                const uint16_t c = p.Pixels()[y * p.Width() + x];
                if (c == 0 || c == key) continue;
                bool inside = false;
                for (const AdditiveRuns::Span* sp = runs[n]->RowBegin(y); sp != runs[n]->RowEnd(y); ++sp)
                    inside = inside || (x >= sp->from && x < sp->to);
                EXPECT_TRUE(inside) << sources[n].name << " pixel " << x << ", " << y;
            }
        }
    }
}

// Pixels at white take nothing more, but one step short in any channel still take the
// next layer: onto black, a near-white layer, then a dim one, as the draws one by one.
TEST(AdditiveLayers, PixelsShortOfWhiteStillTakeTheNextLayer) {
    auto dim = Picture(64, 2, [](int32_t, int32_t) { return uint16_t{0x0821}; });
    for (const uint16_t near : {0xF7FF, 0xFFDF, 0xFFFE, 0xFFFF}) {
        auto first = Picture(64, 2, [near](int32_t, int32_t) { return near; });
        Tqo_PlainPic expected, actual;
        expected.SetSize(64, 2);
        actual.SetSize(64, 2);
        AdditiveLayers layers;
        layers.Start(actual);
        for (const Tqo_PlainPic* p : {first.get(), dim.get()}) {
            expected.BlitRectAdditive(0, 0, *p, TRect{0, 0, 64, 2}, 0);
            layers.Add(0, 0, *p, TRect{0, 0, 64, 2}, 0);
        }
        layers.Finish();
        for (int32_t i = 0; i < 128; ++i) ASSERT_EQ(actual.Pixels()[i], expected.Pixels()[i]) << std::hex << near << " " << i;
        EXPECT_EQ(actual.Pixels()[0], 0xFFFF);
    }
}

// Runs made for another picture or for a key the draw does not skip are not used: the
// whole picture is drawn.
TEST(AdditiveLayers, RunsThatDoNotFitTheDrawAreIgnored) {
    auto black = Picture(40, 4, [](int32_t, int32_t) { return uint16_t{0}; });
    auto lit = Picture(40, 4, [](int32_t x, int32_t) { return static_cast<uint16_t>(x % 2 ? 0x0841 : 0x1082); });
    lit->SetColorKey(0x0841);
    lit->SetKeyMask(1);
    const AdditiveRuns ofBlack(*black, 1);
    // Built for mask 1, the key 0x0841 is left out of the spans; a mask-0 draw adds it.
    auto keyedOnly = Picture(40, 4, [](int32_t, int32_t) { return uint16_t{0x0841}; });
    keyedOnly->SetColorKey(0x0841);
    keyedOnly->SetKeyMask(1);
    const AdditiveRuns ofKeyed(*keyedOnly, 1);
    EXPECT_EQ(ofKeyed.Covered(), 0);
    EXPECT_TRUE(ofKeyed.Fits(*keyedOnly, 1));
    EXPECT_FALSE(ofKeyed.Fits(*keyedOnly, 0));
    EXPECT_FALSE(ofBlack.Fits(*lit, 1));
    struct Case {
        const Tqo_PlainPic* source;
        const AdditiveRuns* runs;
        uint8_t mask;
    };
    for (const Case& c : {Case{lit.get(), &ofBlack, 1}, Case{keyedOnly.get(), &ofKeyed, 0}}) {
        Tqo_PlainPic expected, actual;
        expected.SetSize(40, 4);
        actual.SetSize(40, 4);
        expected.BlitRectAdditive(0, 0, *c.source, TRect{0, 0, 40, 4}, c.mask);
        AdditiveLayers layers;
        layers.Start(actual);
        layers.Add(0, 0, *c.source, TRect{0, 0, 40, 4}, c.mask, c.runs);
        layers.Finish();
        for (int32_t i = 0; i < 160; ++i) ASSERT_EQ(actual.Pixels()[i], expected.Pixels()[i]) << i;
        EXPECT_NE(expected.Pixels()[0] | expected.Pixels()[1], 0);
    }
}

}  // namespace
}  // namespace qc
