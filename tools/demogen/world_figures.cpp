#include "world_figures.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/sprite_writer.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {
// Eight frames in each of the eight directions, all of palette colour 1.
std::string FlatBody(uint16_t colour) {
    std::vector<uint16_t> palette(256, 0);
    palette[1] = colour;
    std::vector<test::SpriteFrameSpec> frames;
    for (int i = 0; i < 8 * 8; ++i) {
        frames.push_back(test::SolidFrame(-kDemoFigureWidth / 2, -kDemoFigureHeight / 2, kDemoFigureWidth,
                                          kDemoFigureHeight, 1));
    }
    return test::SpriteEntry(palette, frames);
}

// `frames` side-by-side frames of w x h; frame f is a flat colour a step brighter than the
// one before, so that a frame can be told from its neighbour.
std::string Frames(int32_t frames, int32_t w, int32_t h, uint16_t colour) {
    std::vector<uint16_t> px(static_cast<size_t>(frames) * w * h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < frames * w; ++x) {
            px[static_cast<size_t>(y) * frames * w + x] = static_cast<uint16_t>(colour + 0x0841 * (x / w));
        }
    }
    return test::RawPicture12(frames * w, h, px);
}
}  // namespace

std::vector<test::ArchiveEntry> WorldMenuPictures() {
    std::vector<test::ArchiveEntry> out;
    out.emplace_back("fgt001", Frames(6, 80, 60, 0x8010));
    struct Icon {
        const char* name;
        int32_t frames;
        uint16_t colour;
    };
    for (const Icon& i : {Icon{"anm001", 3, 0x0210}, Icon{"anm014", 3, 0x4208}, Icon{"anm008", 3, 0x8200},
                          Icon{"anm012", 3, 0x0410}, Icon{"anm021", 3, 0x8008}, Icon{"seaf68", 2, 0x0208},
                          Icon{"anm022", 3, 0x4010}}) {
        out.emplace_back(i.name, Frames(i.frames, 64, 64, i.colour));
    }
    out.emplace_back("FGT002", Frames(6, 80, 40, 0x8400));
    // The 28 emote pictures: 88 x 88 frames, four or five by the action, each action in a
    // colour of its own (the first frame's colour is kDemoEmoteColour + action).
    for (int32_t action = 0; action < 28; ++action) {
        char name[8];
        std::snprintf(name, sizeof name, "fce%03d", action + 1);
        const int32_t frames = action <= 15 || action == 22 || action == 25 ? 4 : 5;
        out.emplace_back(name, Frames(frames, 88, 88, static_cast<uint16_t>(kDemoEmoteColour + action)));
    }
    // The four aura glows: two dim 96 x 48 frames each, laid over the ground by per-channel
    // maximum (the second frame a step brighter).
    for (int32_t kind = 1; kind <= 4; ++kind) {
        char name[8];
        std::snprintf(name, sizeof name, "aur%03d", kind);
        out.emplace_back(name, Frames(2, 96, 48, static_cast<uint16_t>(0x2104 * kind)));
    }
    return out;
}

bool WriteWorldFigures(const fs::path& share, std::string& error) {
    std::error_code ec;
    fs::create_directories(share / "role", ec);
    struct Archive {
        DemoFigure figure;
        const char* file;
        const char* body;
    };
    for (const Archive& a : {Archive{kDemoFigureA, "boy02.mrg", "role\\m20000.cp"},
                             Archive{kDemoFigureB, "boy03.mrg", "role\\m30000.cp"}}) {
        const std::string body = FlatBody(a.figure.colour);
        const std::string name = a.body;
        if (!test::WriteArchive(share / "role" / a.file, {{name + "1", body}, {name + "7", body}})) {
            error = std::string("cannot write role/") + a.file;
            return false;
        }
    }
    return true;
}

}  // namespace qc::demo
