#include "demo_flash.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <fstream>
#include <vector>

#include "demo_arcade_games.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {
namespace {

void PutLe(std::string& b, size_t at, int64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
}

void PutShort(std::string& b, size_t at, const std::string& text) {
    b[at] = static_cast<char>(text.size());
    std::memcpy(&b[at + 1], text.data(), text.size());
}

// One 283-byte record: the picture entry of the demo archive, frames sized by the
// picture's stored values, centred on the feet plus the offset, on maps and in battles.
std::string FlashRecord(int32_t id, const std::string& entry, const std::string& name) {
    std::string b(283, '\0');
    PutLe(b, 0, id, 4);
    PutShort(b, 4, "pic\\DemoFlash.mrg");
    PutShort(b, 56, entry);
    b[107] = 1;           // a picture from the archive
    PutLe(b, 116, 100, 2);  // frame interval (ms)
    b[127] = 2;           // centred on the character plus the offset
    PutLe(b, 132, -DemoFlash::kRise, 4);
    PutShort(b, 154, name);
    return b;
}

std::string FlatStrip(int32_t w, int32_t h) {
    const std::vector<uint8_t> ink(size_t(w) * size_t(h), 1);
    return test::RlePictureEntry(w, h, {0x0000, DemoFlash::kColour}, test::PackRleRows(w, h, ink), DemoFlash::kFrame,
                                 DemoFlash::kFrame);
}

// A snowflake: a white plus sign, a little larger in each of the weather's five groups.
std::string Flake(int32_t size) {
    std::vector<uint8_t> ink(size_t(size) * size_t(size), 0);
    for (int32_t i = 0; i < size; ++i) {
        ink[size_t(size / 2) * size_t(size) + size_t(i)] = 1;
        ink[size_t(i) * size_t(size) + size_t(size / 2)] = 1;
    }
    return test::RlePictureEntry(size, size, {0x0000, 0xFFFF}, test::PackRleRows(size, size, ink));
}

bool WriteDemoSnowPictures(const std::filesystem::path& share, std::string& error) {
    // The snow of kind 1: groups 1-5, four frames each ("snow<group>_<frame>").
    std::vector<test::ArchiveEntry> flakes;
    for (int32_t g = 1; g <= 5; ++g)
        for (int32_t f = 1; f <= 4; ++f) flakes.emplace_back("snow" + std::to_string(g) + "_" + std::to_string(f), Flake(2 + g));
    return MergeIntoArchive(share / "pic" / "ItemNpc1.mrg", flakes, error);
}

}  // namespace

bool WriteDemoFlashPictures(const std::filesystem::path& share, std::string& error) {
    const int32_t f = DemoFlash::kFrame;
    if (!test::WriteArchive(share / "pic" / "DemoFlash.mrg", {{"across", FlatStrip(5 * f, f)}, {"stacked", FlatStrip(f, 5 * f)}})) {
        error = "cannot write pic/DemoFlash.mrg";
        return false;
    }
    std::string table(4, '\0');
    PutLe(table, 0, 2, 4);
    table += FlashRecord(DemoFlash::kAcross, "across", "蓝光");
    table += FlashRecord(DemoFlash::kStacked, "stacked", "蓝影");
    std::ofstream out(share / "dat" / "SingleFlashPic.dat", std::ios::binary | std::ios::trunc);
    out.write(table.data(), static_cast<std::streamsize>(table.size()));
    if (!out) {
        error = "cannot write dat/SingleFlashPic.dat";
        return false;
    }
    return WriteDemoSnowPictures(share, error);
}

}  // namespace qc::demo
