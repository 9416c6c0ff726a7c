#include "demo_puzzles.h"

#include <vector>

#include "support/archive_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {

// A w x h figure of colour index 1 on a transparent ground, with a darker band across its
// top third so that people can be told apart from the raft.
std::string PuzzleFigure(int w, int h, uint16_t colour) {
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) idx[static_cast<size_t>(y * w + x)] = y < h / 3 ? 2 : 1;
    return test::RlePictureEntry(w, h, {0x0000, colour, 0x2104}, test::PackRleRows(w, h, idx));
}

std::string PuzzleJpeg(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
    std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &bgr[static_cast<size_t>((y * w + x) * 3)];
            // The river runs as a lighter band through the middle of the picture.
            const bool water = y > h / 5 && y < h * 3 / 5;
            p[0] = water ? 220 : b, p[1] = water ? 150 : g, p[2] = water ? 60 : r;
        }
    return test::MakeJpegBgr(w, h, bgr, 80);
}

}  // namespace

test::ObjectSpec DemoRiverArea(int32_t eventIndex) {
    test::ObjectSpec area;
    area.slot = 5;
    area.x = 30;
    area.y = 5;
    area.id = 4;
    area.name = "渡口";
    area.width = 100;
    area.height = 100;
    area.events = {eventIndex};
    return area;
}

test::EventSpec DemoRiverEvent(int32_t effectIndex) { return {"river", 1, {}, {effectIndex}}; }

// Game number 31, with no event of its own after a success or a failure (-1 each).
std::string DemoRiverEffect() { return test::ParamEffect(26, 31) + std::string(8, '\xFF'); }

void AppendPuzzleMenuPictures(std::vector<test::ArchiveEntry>& menu) {
    menu.emplace_back("RPBtns", test::RawPicture12(42, 42, std::vector<uint16_t>(42 * 42, 0xF800)));
}

bool WriteDemoPuzzles(const fs::path& share, std::string& error) {
    std::error_code ec;
    fs::create_directories(share / "pic", ec);
    if (!test::WriteArchive(share / "pic" / "MavGB3.mrg",
                            {{"RBG", PuzzleJpeg(800, 600, 40, 120, 60)}, {"GMIST", PuzzleJpeg(640, 480, 60, 60, 60)}})) {
        error = "cannot write pic/MavGB3.mrg";
        return false;
    }
    static constexpr uint16_t kPeopleColours[8] = {0xFFE0, 0x8410, 0x07FF, 0xF81F, 0xFC1F, 0xFD20, 0x07E0, 0x051F};
    std::vector<test::ArchiveEntry> sprites;
    for (int i = 0; i < 8; ++i) {
        sprites.push_back({"LRole" + std::to_string(i + 1), PuzzleFigure(50, 100, kPeopleColours[i])});
        sprites.push_back({"RRole" + std::to_string(i + 1), PuzzleFigure(50, 100, kPeopleColours[i])});
    }
    sprites.push_back({"RBoat", PuzzleFigure(200, 60, 0x9A60)});
    sprites.push_back({"RPButton", PuzzleFigure(42, 42, 0xF800)});
    sprites.push_back({"Hit1", PuzzleFigure(148, 111, 0xF800)});
    sprites.push_back({"Hit2", PuzzleFigure(156, 128, 0xF800)});
    sprites.push_back({"Hit3", PuzzleFigure(160, 116, 0xF800)});
    sprites.push_back({"RFight", PuzzleFigure(40, 40, 0xFFFF)});
    if (!test::WriteArchive(share / "pic" / "MavGame4.mrg", sprites)) {
        error = "cannot write pic/MavGame4.mrg";
        return false;
    }
    return true;
}

}  // namespace qc::demo
