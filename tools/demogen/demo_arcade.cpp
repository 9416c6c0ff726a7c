#include "demo_arcade.h"

#include <vector>

#include "support/archive_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {

// A strip of `frames` frames of w x h, `stride` apart, each a filled shape of colour
// index 1 on a transparent (0) ground with a frame-numbered notch, so frames differ.
std::string FishStrip(int w, int h, int stride, int frames, uint16_t colour) {
    const int height = stride * (frames - 1) + h;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * height, 0);
    for (int f = 0; f < frames; ++f)
        for (int y = 2; y < h - 2; ++y)
            for (int x = 2; x < w - 2; ++x)
                if (!(y < 6 && x < 6 + 4 * f && x >= 4 * f)) idx[static_cast<size_t>((f * stride + y) * w + x)] = 1;
    return test::RlePictureEntry(w, height, {0x0000, colour}, test::PackRleRows(w, height, idx));
}

// A fish sheet: 11 frames across (119 pixels) by 4 directions down (65 pixels), each cell
// an ellipse-ish body in the middle.
std::string FishSheet(uint16_t colour) {
    const int w = 119 * 11, h = 65 * 4;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    for (int cy = 0; cy < 4; ++cy)
        for (int cx = 0; cx < 11; ++cx)
            for (int y = 18; y < 45; ++y)
                for (int x = 28; x < 92; ++x) idx[static_cast<size_t>((cy * 65 + y) * w + cx * 119 + x)] = 1;
    return test::RlePictureEntry(w, h, {0x0000, colour}, test::PackRleRows(w, h, idx));
}

// Snow: three 800 x 525 frames, a white flake now and then on a transparent ground.
std::string SparseSnow() {
    const int w = 800, h = 525 * 3;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    for (size_t i = 0; i < idx.size(); i += 997) idx[i] = 1;
    return test::RlePictureEntry(w, h, {0x0000, 0xFFFF}, test::PackRleRows(w, h, idx));
}

std::string Block(int w, int h, uint16_t colour) { return FishStrip(w, h, h, 1, colour); }

// The pond background: sky above, water below the bank line, a blue-green gradient.
std::string PondJpeg() {
    std::vector<uint8_t> bgr(800 * 600 * 3);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            uint8_t* p = &bgr[static_cast<size_t>((y * 800 + x) * 3)];
            if (y < 277) {
                p[0] = 200, p[1] = 160, p[2] = 90;  // sky: blue, green, red
            } else {
                p[0] = static_cast<uint8_t>(160 + y / 10), p[1] = 90, p[2] = 20;
            }
        }
    return test::MakeJpegBgr(800, 600, bgr, 85);
}

}  // namespace

test::ObjectSpec DemoFishArea(int32_t eventIndex) {
    test::ObjectSpec area;
    area.slot = 2;
    area.x = 25;
    area.y = 5;
    area.id = 2;
    area.name = "鱼池";
    area.width = 100;
    area.height = 100;
    area.events = {eventIndex};
    return area;
}

test::EventSpec DemoFishEvent(int32_t effectIndex) { return {"fish", 1, {}, {effectIndex}}; }

std::string DemoFishEffect() { return test::ParamEffect(18, 11); }

bool WriteDemoArcade(const fs::path& share, std::string& error) {
    std::error_code ec;
    fs::create_directories(share / "pic", ec);
    if (!test::WriteArchive(share / "pic" / "CatchBG.mrg", {{"FishBG", PondJpeg()}})) {
        error = "cannot write pic/CatchBG.mrg";
        return false;
    }
    const std::vector<test::ArchiveEntry> sprites = {
        {"WaterFall", FishStrip(238, 410, 410, 4, 0xDEFB)},
        {"Cursor", FishStrip(32, 32, 32, 5, 0xF800)},
        {"Cursor2", FishStrip(32, 32, 32, 5, 0x07E0)},
        {"FishHand", FishStrip(620, 200, 200, 6, 0xFD20)},
        {"FishKF", FishStrip(306, 169, 171, 7, 0x8410)},
        {"FishCol", FishStrip(200, 302, 302, 6, 0xFFE0)},
        {"EmptyCol", FishStrip(200, 302, 302, 6, 0xC618)},
        {"snow", SparseSnow()},
        {"TableBG", Block(230, 40, 0x4208)},
        {"Table", Block(236, 48, 0x2104)},
        {"FishLeft", Block(36, 36, 0x051F)},
        {"FishLeft2", Block(36, 36, 0xF81F)},
        {"FishRed", Block(8, 16, 0xF800)},
        {"Yellow", Block(8, 16, 0xFFE0)},
        {"green", Block(8, 16, 0x07E0)},
        {"FishFar", FishStrip(44, 66, 66, 11, 0x7BEF)},
        {"FishNear", FishSheet(0xFC00)},
        {"NearFish2", FishSheet(0xF81F)},
    };
    if (!test::WriteArchive(share / "pic" / "CatchPic.mrg", sprites)) {
        error = "cannot write pic/CatchPic.mrg";
        return false;
    }
    return true;
}

}  // namespace qc::demo
