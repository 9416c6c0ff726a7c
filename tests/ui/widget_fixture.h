// Fixture of the feature-widget tests: the window-framework fixture with a menu-picture
// archive that also holds every picture the widgets name, as flat frames with opaque
// pixels, plus a widget world that records what the widgets ask of the parts above them
// (tooltips, sent messages, bags).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fake_widget_world.h"
#include "ui/qo_form.h"
#include "ui/widget_world.h"
#include "ui_fixture.h"

namespace qc::test {

// A strip of `frames` frames of w x h side by side; frame f has colour colours[f].
inline std::string FrameStrip(int32_t w, int32_t h, std::vector<uint16_t> colours) {
    const int32_t frames = static_cast<int32_t>(colours.size());
    std::vector<uint16_t> px(static_cast<std::size_t>(w) * frames * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w * frames; ++x) px[static_cast<std::size_t>(y) * w * frames + x] = colours[x / w];
    return RawPicture12(w * frames, h, px);
}

// A w x h picture whose row r has the colour 0x0100 + r (so a pixel tells its source row).
inline std::string RowCodedPicture(int32_t w, int32_t h) {
    std::vector<uint16_t> px(static_cast<std::size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = static_cast<uint16_t>(0x0100 + y);
    return RawPicture12(w, h, px);
}

class WidgetTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        PictureDB() = nullptr;
        pictureDb_.reset();
        ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg",
                                 {
                                     {"btn001", ButtonStrip()},
                                     {"crt001", SolidPicture(1, 24, kWhite)},
                                     {"crt002", SolidPicture(1, 24, kWhite)},
                                     {"crt007", SolidPicture(1, 24, kWhite)},
                                     {"cwugon21", RowCodedPicture(15, 200)},
                                     {"cwugon22", FrameStrip(15, 15, {kGreen, kBlue})},
                                     {"cwugon23", FrameStrip(15, 15, {kGreen, kBlue})},
                                     {"cwugon24", SolidPicture(13, 13, kYellow)},
                                     {"vscrBG", SolidPicture(15, 300, kRed)},
                                     {"vscrBG1", SolidPicture(26, 112, kRed)},
                                     {"scr001", FrameStrip(18, 20, {kGreen, kBlue})},
                                     {"scr002", FrameStrip(18, 20, {kGreen, kBlue})},
                                     {"scr003", SolidPicture(24, 20, kYellow)},
                                     {"tab001", FrameStrip(56, 20, {kRed, kBlue})},
                                     {"tab002", FrameStrip(56, 20, {kRed, kBlue})},
                                     {"tab003", FrameStrip(56, 20, {kRed, kBlue})},
                                     {"tab004", FrameStrip(56, 20, {kRed, kBlue})},
                                     {"lote02", SolidPicture(263, 312, kGrey)},
                                     {"ash002", SolidPicture(254, 240, kGrey)},
                                     {"ash011", SolidPicture(10, 296, kGreen)},
                                     {"ash013", FrameStrip(12, 12, {kGreen, kBlue})},
                                     {"ash014", FrameStrip(12, 12, {kGreen, kBlue})},
                                     {"tel006", SolidPicture(10, 10, kYellow)},
                                     {"vuz001", RowCodedPicture(140, 199)},
                                     {"ivt005", FrameStrip(17, 20, {kGreen, kBlue})},
                                     {"yes001", FrameStrip(48, 20, {kGreen, kBlue})},
                                     {"yes002", FrameStrip(48, 20, {kGreen, kBlue})},
                                     {"yes003", SolidPicture(150, 32, kGrey)},
                                     {"add004", SolidPicture(196, 144, kGrey)},
                                     {"anim01", FrameStrip(10, 10, {kRed, kGreen, kBlue})},
                                 }));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        world_.showItemInfo = [this](uint16_t code, uint16_t amount, uint8_t flags, int32_t x, int32_t y,
                                     int32_t price) { tips.push_back({code, amount, flags, x, y, price}); };
        world_.hideItemInfo = [this] { ++tipHides; };
        world_.sendMessage = [this](const ByteString& m) { sent.push_back(m); };
        world_.roleBag = [this](int32_t bag) { return bag >= 1 && bag <= 4 ? bags[bag - 1] : std::vector<TBagPlace>{}; };
        world_.childBag = [this](int32_t bag) { return bag >= 1 && bag <= 4 ? childBags[bag - 1] : std::vector<TBagPlace>{}; };
        world_.categoryBagOf = [](uint16_t code) { return code >= 1000 && code < 5000 ? code / 1000 : 0; };
        scopedWorld_ = std::make_unique<ScopedWidgetWorld>(world_);
    }
    void TearDown() override {
        scopedWorld_.reset();
        UiTest::TearDown();
    }

    // A window registered and shown; the test owns it.
    void Show(Tqo_GrBasic& w) {
        handler_.AddForm(&w);
        handler_.SetFormVisible(&w, true);
    }

    struct Tip {
        uint16_t code, amount;
        uint8_t flags;
        int32_t x, y, price;
    };
    std::vector<Tip> tips;
    int tipHides = 0;
    std::vector<ByteString> sent;
    std::vector<TBagPlace> bags[4];
    std::vector<TBagPlace> childBags[4];
    FakeWidgetWorld world_;
    std::unique_ptr<ScopedWidgetWorld> scopedWorld_;
};

// The widget fixture with one window (200 x 150 at the origin) to put the widgets on; the
// handler lets go of it before the window goes.
class WindowWidgetTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window_.SetBounds(0, 0, 200, 150);
    }
    void TearDown() override {
        handler_.RemoveForm(&window_);
        WidgetTest::TearDown();
    }
    Tqo_Form window_;
};

}  // namespace qc::test
