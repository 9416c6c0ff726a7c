#include "world_figures.h"

#include <system_error>
#include <vector>

#include "support/archive_writer.h"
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
}  // namespace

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
