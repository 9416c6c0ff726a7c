#include "demo_arcade.h"

#include "demo_arcade_games.h"

#include <string>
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

// A w x h background of one colour.
std::string ArcadeFlatJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < bgr.size(); i += 3) bgr[i] = b, bgr[i + 1] = g, bgr[i + 2] = r;
    return test::MakeJpegBgr(w, h, bgr, 85);
}

// The needle game's board: a carved wooden panel (warm brown), darker at its edges.
std::string NeedleBoardJpeg() {
    std::vector<uint8_t> bgr(800 * 600 * 3);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            uint8_t* p = &bgr[static_cast<size_t>((y * 800 + x) * 3)];
            const bool edge = x < 12 || y < 12 || x >= 788 || y >= 588;
            p[0] = edge ? 20 : 60, p[1] = edge ? 60 : 120, p[2] = edge ? 100 : 170;  // blue, green, red
        }
    return test::MakeJpegBgr(800, 600, bgr, 85);
}

// A sheet of `across` x `down` cells of w x h, each a filled block with a cell-numbered
// notch, so cells differ.
std::string NeedleSheet(int w, int h, int across, int down, uint16_t colour) {
    const int width = w * across, height = h * down;
    std::vector<uint8_t> idx(static_cast<size_t>(width) * height, 0);
    for (int cy = 0; cy < down; ++cy)
        for (int cx = 0; cx < across; ++cx)
            for (int y = 2; y < h - 2; ++y)
                for (int x = 2; x < w - 2; ++x)
                    if (!(y < 6 && x >= 2 + 3 * (cy * across + cx) % (w - 4) && x < 5 + 3 * (cy * across + cx) % (w - 4)))
                        idx[static_cast<size_t>((cy * h + y) * width + cx * w + x)] = 1;
    return test::RlePictureEntry(width, height, {0x0000, colour}, test::PackRleRows(width, height, idx));
}

// The needle: a thin golden shaft from its point (the picture's top-left corner) down to
// the right, wider around the grip at (55, 41).
std::string NeedlePicture() {
    const int w = 110, h = 84;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    for (int i = 0; i < 82; ++i) {
        const int x = i * 110 / 84, y = i;
        for (int d = -1; d <= 1; ++d)
            if (x + d >= 0 && x + d < w) idx[static_cast<size_t>(y * w + x + d)] = 1;
    }
    for (int y = 36; y < 46; ++y)
        for (int x = 50; x < 60; ++x) idx[static_cast<size_t>(y * w + x)] = 1;
    return test::RlePictureEntry(w, h, {0x0000, 0xFEA0}, test::PackRleRows(w, h, idx));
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

DemoHallPlace DemoHallPlaceOf(int32_t i) {
    DemoHallPlace p;
    p.cellX = 1 + 3 * (i % 16);
    p.cellY = 32 + 3 * (i / 16);
    p.centreX = 20 * p.cellX + 20;
    p.centreY = 20 * p.cellY + 20;
    static constexpr int32_t kPracticeKinds[] = {1, 2, 4, 5, 6, 7, 8, 9, 11, 12, 13};
    p.practice = false;
    for (int32_t k : kPracticeKinds) p.practice = p.practice || k == kDemoHallKinds[i];
    return p;
}

std::vector<test::ObjectSpec> DemoHallObjects(uint16_t firstSlot, int32_t firstEvent) {
    std::vector<test::ObjectSpec> out;
    for (int32_t i = 0; i < kDemoHallAreas; ++i) {
        const DemoHallPlace p = DemoHallPlaceOf(i);
        test::ObjectSpec area;
        area.slot = static_cast<uint16_t>(firstSlot + i);
        area.x = p.cellX;
        area.y = p.cellY;
        area.id = static_cast<uint16_t>(100 + i);
        area.name = "游戏" + std::to_string(kDemoHallKinds[i]);
        area.width = 40;
        area.height = 40;
        area.events = {firstEvent + i};
        out.push_back(area);
    }
    return out;
}

std::vector<test::EventSpec> DemoHallEvents(int32_t firstEffect, int32_t condition) {
    std::vector<test::EventSpec> out;
    for (int32_t i = 0; i < kDemoHallAreas; ++i)
        out.push_back({"hall" + std::to_string(kDemoHallKinds[i]), 1, {}, {firstEffect + 2 * i, firstEffect + 2 * i + 1}});
    out.push_back({"hallwon", 1, {condition}, {}});
    out.push_back({"halllost", 1, {condition}, {}});
    return out;
}

std::vector<std::string> DemoHallEffects(int32_t firstEvent) {
    std::vector<std::string> out;
    const int32_t won = firstEvent + kDemoHallAreas, lost = won + 1;
    for (int32_t i = 0; i < kDemoHallAreas; ++i) {
        const int32_t kind = kDemoHallKinds[i];
        // The game number that starts the kind (numbers 0, 4, 2 and 5-10 name kinds 1, 2, 3
        // and 4-9; the others their own kind).
        const int32_t number = kind == 1 ? 0 : kind == 2 ? 4 : kind == 3 ? 2 : kind <= 9 ? kind + 1 : kind;
        const DemoHallPlace place = DemoHallPlaceOf(i);
        if (place.practice) {
            out.push_back(test::ParamEffect(18, number));
        } else {
            std::string e = test::ParamEffect(26, number);
            for (int32_t v : {won, lost})
                for (int b = 0; b < 4; ++b) e.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFF));
            out.push_back(e);
        }
        // Once the game has ended the avatar steps out of the area onto the walk below it,
        // so that the area does not start the game again at once.
        out.push_back(test::MoveEffect(0, place.cellX, place.cellY + 2, 4));
    }
    return out;
}

test::EventSpec DemoFishEvent(int32_t effectIndex) { return {"fish", 1, {}, {effectIndex}}; }

std::string DemoFishEffect() { return test::ParamEffect(18, 11); }

bool WriteDemoArcade(const fs::path& share, std::string& error) {
    std::error_code ec;
    fs::create_directories(share / "pic", ec);
    if (!MergeIntoArchive(share / "pic" / "CatchBG.mrg", {{"FishBG", PondJpeg()}}, error)) return false;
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
    std::vector<test::ArchiveEntry> catchPic = sprites;
    // The needle game's markers: pricked and off the groove.
    catchPic.push_back({"Bee5", NeedleSheet(48, 48, 1, 1, 0xF800)});
    catchPic.push_back({"Bee6", NeedleSheet(48, 48, 1, 1, 0xFFE0)});
    if (!MergeIntoArchive(share / "pic" / "CatchPic.mrg", catchPic, error)) return false;
    // The backgrounds of the drinking contest, the acupoints, the arrows, the jump, the
    // birds and the paper, each of its own colour.
    std::vector<test::ArchiveEntry> backgrounds;
    for (const DemoArcadeBackground& b : kDemoArcadeBackgrounds)
        backgrounds.push_back({b.entry, ArcadeFlatJpeg(640, 480, b.r, b.g, b.b)});
    if (!MergeIntoArchive(share / "pic" / "MavGB.mrg", backgrounds, error)) return false;
    // The needle game: its board, the panel figure (4 frames), the bees (2 rows of 8), the
    // lost figure, the needle, the carved character's six pieces, and the three creatures
    // (4 frames by 8 headings).
    if (!MergeIntoArchive(share / "pic" / "MavGB2.mrg", {{"BeeBg", NeedleBoardJpeg()}}, error)) return false;
    if (!MergeIntoArchive(share / "pic" / "MavGame2.mrg", {{"Bee1", NeedleSheet(100, 120, 4, 1, 0x07E0)},
                                                            {"Bee2", NeedleSheet(60, 50, 8, 2, 0xFFE0)},
                                                            {"Bee3", NeedleSheet(100, 120, 1, 1, 0x8410)},
                                                            {"Bee4", NeedlePicture()},
                                                            {"BeeWord", NeedleSheet(40, 42, 6, 1, 0xF81F)}},
                          error))
        return false;
    if (!MergeIntoArchive(share / "pic" / "MavGame3.mrg", {{"CB001", NeedleSheet(96, 96, 4, 8, 0x07E0)},
                                                            {"CB002", NeedleSheet(96, 96, 4, 8, 0xFD20)},
                                                            {"CB003", NeedleSheet(96, 96, 4, 8, 0x4208)}},
                          error))
        return false;
    return true;
}

}  // namespace qc::demo
