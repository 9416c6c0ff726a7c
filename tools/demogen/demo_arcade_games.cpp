/*
 * Draws placeholder art for a set of arcade games and stores it as named entries in the ".mrg"
 * archives under "pic", plus three cursor files. Pictures come from a few generators here: cell
 * sheets and single boxes as palette pictures, backdrops and jigsaw images as JPEGs.
 * MergeIntoArchive is the one path to an archive: it reads back what is already there, drops
 * entries about to be replaced and writes the union, so archives shared with the hall's generator
 * may be filled in either order. Three small builders turn a DemoArcadeGround into the map area,
 * the event and the effect that start its game; the indexes passed to them must agree.
 */
#include "demo_arcade_games.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/archive/mrg_file.h"
#include "support/cursor_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {

// Reads a little-endian signed 32-bit value, so bytes FE FF FF FF give -2. The cast through
// uint8_t keeps a char of 0x80 or more from sign-extending over the higher bytes. The caller must
// ensure that at + 4 does not pass the end of `bytes`.
int32_t ArcadeLe32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

// The entries of an archive written by an earlier generator: the directory belongs to the
// names in the reader's order. Empty when the file is missing or not an archive.
std::vector<test::ArchiveEntry> ReadArcadeArchive(const fs::path& file) {
    // Layout read here: 4 bytes entry count, 4 bytes name block length, 13 bytes a directory
    // record, the name block, then the data. Every failed check returns an empty list, which
    // MergeIntoArchive treats just like an archive without entries.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 8) return {};
    // Held in 64 bits because 13 * count can pass the 32-bit range for a count taken from a
    // damaged header; the size check below then still compares true values.
    const int64_t count = ArcadeLe32(bytes, 0), nameLength = ArcadeLe32(bytes, 4);
    if (count < 0 || nameLength < 0) return {};
    const int64_t dataStart = 8 + 13 * count + nameLength;
    if (dataStart > static_cast<int64_t>(bytes.size())) return {};
    std::vector<std::string> names;
    std::string line;
    const std::string block = bytes.substr(static_cast<size_t>(8 + 13 * count), static_cast<size_t>(nameLength));
    // Names are split at either line-break character and empty lines are skipped, so "\r\n" ends
    // one name, not two. A zero byte ends the block early.
    for (char c : block) {
        if (c == '\0') break;
        if (c == '\r' || c == '\n') {
            if (!line.empty()) names.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // The last name may have no line break after it.
    if (!line.empty()) names.push_back(line);
    // Names and records are paired by index below, so a differing number would read past `names`
    // or attach data to the wrong name.
    if (static_cast<int64_t>(names.size()) != count) return {};
    // The name block may be in another order than the records. Sorting with the reader's own
    // comparison makes name i belong to record i; a plain string sort could pair them differently.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareEntryNames(a, b) < 0; });
    std::vector<test::ArchiveEntry> entries;
    for (int64_t i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(8 + 13 * i);
        const int64_t size = ArcadeLe32(bytes, at), offset = ArcadeLe32(bytes, at + 4);
        // Offsets count from the start of the data, not of the file. With 2 entries and 10 bytes
        // of names the data starts at 8 + 26 + 10 = 44, so offset 5 is byte 49. One record out of
        // bounds rejects the whole archive.
        if (size < 0 || offset < 0 || dataStart + offset + size > static_cast<int64_t>(bytes.size())) return {};
        entries.emplace_back(names[static_cast<size_t>(i)],
                             bytes.substr(static_cast<size_t>(dataStart + offset), static_cast<size_t>(size)));
    }
    return entries;
}

// A sheet of w x h cut into cells of cw x ch: each cell a box of its own shade of
// `colour` on a transparent ground, with a notch at its top left as wide as 3 px a column.
std::string ArcadeSheet(int w, int h, int cw, int ch, uint16_t colour) {
    // Palette entry 0 is the ground; cell number k paints with entry k + 1. Cells are visited in
    // order of k, so the palette grows by one entry just before its first use.
    std::vector<uint16_t> palette{0x0000};
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    // Rounds up so that a partial last cell is drawn too: 605 px in cells of 105 gives 6 columns,
    // the last 80 px wide. The std::min calls below clip such a cell at the sheet's edge.
    const int columns = (w + cw - 1) / cw, rows = (h + ch - 1) / ch;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Shades step the red and blue channels; green keeps the base colour's own.
            const int k = (r * columns + c) % 200;
            // k stays below 200, so indexes reach at most 200 and fit a byte; from cell 200 on,
            // the existing entries are reused.
            if (static_cast<int>(palette.size()) <= k + 1) {
                // Red and blue are 5-bit fields and wrap at 32. For 0xF800, cell 1 gets red (31 +
                // 5) & 31 = 4 and blue 3, which is 0x2003. Both fields are back at their start
                // after 32 cells, so shades repeat from there.
                const uint16_t red = static_cast<uint16_t>(((colour >> 11) + 5 * k) & 0x1F);
                const uint16_t blue = static_cast<uint16_t>(((colour & 0x1F) + 3 * k) & 0x1F);
                uint16_t shade = static_cast<uint16_t>((red << 11) | (colour & 0x07E0) | blue);
                // A shade of 0 would equal the ground's palette value and the cell could not be
                // told from it by colour.
                if (shade == 0) shade = 0x0841;
                palette.push_back(shade);
            }
            // A 2 px margin separates neighbouring cells. Cells of 6 px or less in either
            // direction go without it, so that a 50 x 5 bar keeps its full height.
            const int inset = cw > 6 && ch > 6 ? 2 : 0;
            for (int y = r * ch + inset; y < std::min(h, (r + 1) * ch - inset); ++y)
                for (int x = c * cw + inset; x < std::min(w, (c + 1) * cw - inset); ++x) {
                    // The notch is 4 px high and 3 to 24 px wide, starting over every 8 columns.
                    // It tells columns apart, while cells of one column differ only in shade. In
                    // narrow cells it can take the whole width: an 18 px cell has a 14 px body,
                    // and column 4 already asks for 15 px.
                    const bool notch = y < r * ch + inset + 4 && x < c * cw + inset + 3 * (c % 8 + 1);
                    if (!notch) idx[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(k + 1);
                }
        }
    return test::RlePictureEntry(w, h, palette, test::PackRleRows(w, h, idx));
}

// The picture is its own single cell, number 0, so the colour is used unshifted.
std::string ArcadeBox(int w, int h, uint16_t colour) { return ArcadeSheet(w, h, w, h, colour); }

// A background: a two-colour gradient with a faint 40-pixel grid.
std::string ArcadeBackdrop(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    // Three bytes a pixel in the order blue, green, red, as MakeJpegBgr takes them.
    std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &bgr[(static_cast<size_t>(y) * w + x) * 3];
            // Runs from 0 at the top to 39 in the last rows and is added to blue and green only,
            // so the picture turns cooler towards the bottom.
            const int shade = 40 * y / h;
            const bool line = x % 40 == 0 || y % 40 == 0;
            // The sums are clamped before the cast: red 240 on a grid line makes 270, which would
            // otherwise wrap round to 14.
            p[0] = static_cast<uint8_t>(std::min(255, b + shade + (line ? 30 : 0)));
            p[1] = static_cast<uint8_t>(std::min(255, g + shade + (line ? 30 : 0)));
            p[2] = static_cast<uint8_t>(std::min(255, r + (line ? 30 : 0)));
        }
    return test::MakeJpegBgr(w, h, bgr, 80);
}

// In picture order: picture p is stored under name p. The names must keep three characters, since
// the preview names are built from the first and the third.
constexpr const char* kDemoJigsawNames[15] = {"1Y1", "1Y2", "1Y3", "1Y4", "1Y5", "2Y1", "2Y2", "2Y3",
                                              "2Y4", "2Y5", "3Y1", "3Y2", "3Y3", "3Y4", "3Y5"};

// The arguments go in as p[2], p[1], p[0] because JigsawDemoColour returns red, green, blue and
// the buffer holds them reversed. JPEG is lossy, so decoded pixels come close to these colours
// rather than matching them exactly.
std::string JigsawPicture(int picture) {
    std::vector<uint8_t> bgr(320 * 480 * 3);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t* p = &bgr[(static_cast<size_t>(y) * 320 + x) * 3];
            JigsawDemoColour(picture, x, y, p[2], p[1], p[0]);
        }
    return test::MakeJpegBgr(320, 480, bgr, 90);
}

// Pads to two digits: 7 gives "07", 12 gives "12". Meant for 0 to 99; longer numbers pass through
// unpadded.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// Red encodes the column, green the row and blue the picture, so a pixel's colour tells where it
// came from. Within 320 x 480, red and green run from 20 to 239 and blue from 40 to 208. Pixel
// (160, 240) of picture 2 is 130, 130, 64. Pictures 15 apart look the same.
void JigsawDemoColour(int picture, int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) {
    r = static_cast<uint8_t>(20 + x * 220 / 320);
    g = static_cast<uint8_t>(20 + y * 220 / 480);
    b = static_cast<uint8_t>(40 + 12 * (picture % 15));
}

// Every ground lies on cell row 5, the fish area's row, and only the column varies. At 20 px a
// cell an area spans 5 cells, so columns closer than that overlap.
test::ObjectSpec DemoArcadeArea(const DemoArcadeGround& ground, int32_t eventIndex) {
    test::ObjectSpec area;
    area.slot = ground.slot;
    area.x = ground.cellX;
    area.y = 5;
    area.id = ground.id;
    area.name = ground.name;
    area.width = 100;
    area.height = 100;
    area.events = {eventIndex};
    return area;
}

// One event without conditions that runs one effect; `effectIndex` must be the position at which
// DemoArcadeEffect's result is placed.
test::EventSpec DemoArcadeEvent(const DemoArcadeGround& ground, int32_t effectIndex) {
    return {"game" + std::to_string(ground.gameNumber), 1, {}, {effectIndex}};
}

// An event game as in DemoHallEffects, where the number is followed by the success and the failure
// event as two 4-byte values. Here the eight 0xFF bytes make both -1, so neither names an event.
std::string DemoArcadeEffect(const DemoArcadeGround& ground) {
    return test::ParamEffect(26, ground.gameNumber) + std::string(8, '\xFF');
}

// New entries win over old ones of the same name, compared as the reader compares them, and all
// others are kept; running the generator again therefore adds no duplicates. Names repeated within
// `entries` itself are not filtered. `error` is set only when false is returned.
bool MergeIntoArchive(const fs::path& file, const std::vector<test::ArchiveEntry>& entries, std::string& error) {
    std::vector<test::ArchiveEntry> all;
    // The old archive is loaded completely and its stream closed before WriteArchive opens the
    // same path, so the entries can be moved out of the temporary list.
    for (test::ArchiveEntry& old : ReadArcadeArchive(file)) {
        bool replaced = false;
        for (const test::ArchiveEntry& e : entries) replaced = replaced || CompareEntryNames(e.name, old.name) == 0;
        if (!replaced) all.push_back(std::move(old));
    }
    all.insert(all.end(), entries.begin(), entries.end());
    if (test::WriteArchive(file, all)) return true;
    error = "cannot write " + file.string();
    return false;
}

// Stops at the first write that fails, with that path in `error`; archives written before it stay
// on disk.
bool WriteDemoArcadeGames(const fs::path& share, std::string& error) {
    // Passing an error code keeps create_directories from throwing.
    std::error_code ec;
    fs::create_directories(share / "pic", ec);
    fs::create_directories(share / "cursor", ec);
    const fs::path pic = share / "pic";
    const std::string field = ArcadeBackdrop(640, 480, 60, 90, 40);

    // Shared backgrounds, one look a game. The hall's six flat backgrounds ("pic\MavGB.mrg")
    // and the needle game's board and pictures are written by the hall's generator.
    if (!MergeIntoArchive(pic / "MavGB.mrg", {{"PoisonBG", ArcadeBackdrop(640, 480, 70, 110, 50)}}, error)) return false;
    if (!MergeIntoArchive(pic / "MavGB2.mrg",
                          {{"m1", ArcadeBackdrop(640, 480, 60, 120, 190)},
                           {"m2", ArcadeBackdrop(640, 480, 80, 140, 200)},
                           {"m3", ArcadeBackdrop(640, 480, 150, 100, 160)}},
                          error))
        return false;
    std::vector<test::ArchiveEntry> gb3{{"HosBack", ArcadeBackdrop(640, 480, 180, 180, 170)},
                                        {"QKBG", ArcadeBackdrop(640, 480, 70, 50, 50)},
                                        {"FlyBG", ArcadeBackdrop(800, 600, 110, 140, 90)}};
    // The pictures differ in their blue value, 40 for "1Y1" up to 208 for "3Y5" in steps of 12.
    for (int p = 0; p < 15; ++p) gb3.emplace_back(kDemoJigsawNames[p], JigsawPicture(p));
    if (!MergeIntoArchive(pic / "MavGB3.mrg", gb3, error)) return false;

    // "pic\MavGame.mrg": the frame pieces, the number board and the 640 x 480 games' sheets.
    const std::vector<test::ArchiveEntry> game{
        {"UDframe", ArcadeSheet(618, 22, 618, 11, 0x8C51)},
        {"LRframe", ArcadeSheet(22, 480, 11, 480, 0x8C51)},
        {"Number", ArcadeSheet(240, 48, 24, 48, 0xFFE0)},
        {"Number01", ArcadeSheet(432, 48, 48, 48, 0xFFE0)},
        {"NumBoard", ArcadeBox(60, 60, 0x4208)},
        {"Poison01", ArcadeSheet(368, 600, 92, 60, 0x07E0)},
        {"Poison02", ArcadeSheet(1135, 252, 227, 252, 0x3A00)},
        {"Poison03", ArcadeSheet(605, 94, 105, 94, 0xA145)},
        {"Poison04", ArcadeSheet(448, 64, 64, 64, 0xF800)},
        {"Drink01", ArcadeSheet(557, 297, 119, 145, 0xFD20)},
        {"Drink02", ArcadeSheet(1012, 289, 193, 289, 0x051F)},
        {"WineQty", ArcadeSheet(69, 236, 42, 236, 0xF81F)},
        {"Hit01", ArcadeSheet(132, 66, 22, 22, 0xFFE0)},
        {"Hit02", ArcadeSheet(360, 36, 18, 18, 0x07FF)},
        {"Dodge01", ArcadeSheet(648, 216, 108, 108, 0xB596)},
        {"Dodge02", ArcadeSheet(648, 360, 108, 108, 0x05FF)},
        {"trunk", ArcadeSheet(172, 68, 172, 34, 0x9A60)},
        {"rock_01", ArcadeSheet(221, 282, 188, 94, 0x7BEF)},
        {"rock_02", ArcadeBox(186, 83, 0x6B4D)},
        {"rock_03", ArcadeBox(617, 74, 0xC618)},
        {"Jump01", ArcadeSheet(432, 252, 72, 84, 0xFFFF)},
        {"Bird01", ArcadeSheet(480, 174, 60, 58, 0xFD20)},
        {"Bird02", ArcadeSheet(220, 464, 110, 116, 0x8410)},
        {"Cut03", ArcadeSheet(72, 240, 36, 240, 0xFFFF)},
        {"Cut06", ArcadeBox(37, 13, 0xC618)},
        {"WaitCut", ArcadeSheet(1560, 260, 390, 260, 0x07E0)},
        {"BigCut", ArcadeSheet(1080, 300, 360, 300, 0xF800)},
        {"Cut05", ArcadeSheet(768, 212, 192, 212, 0xFFE0)},
        {"Cut01", ArcadeBox(300, 200, 0xF800)},
        {"Cut02", ArcadeBox(300, 200, 0xF800)},
        {"Cut04", ArcadeBox(300, 200, 0x07E0)},
    };
    if (!MergeIntoArchive(pic / "MavGame.mrg", game, error)) return false;

    // "pic\MavGame2.mrg": the eagle ride.
    if (!MergeIntoArchive(pic / "MavGame2.mrg",
                          {{"Eagle", ArcadeSheet(1280, 320, 160, 160, 0x8A22)},
                           {"EagleMan", ArcadeSheet(248, 186, 62, 62, 0xFFE0)}},
                          error))
        return false;

    // "pic\MavGame3.mrg": the clinic, the falling-ball colours and bursts.
    std::vector<test::ArchiveEntry> game3{
        {"PMLeft", ArcadeSheet(100, 540, 100, 90, 0xFD20)},
        {"PMMid", ArcadeSheet(100, 540, 100, 90, 0x07FF)},
        {"PMMRight", ArcadeSheet(100, 540, 100, 90, 0xF81F)},
        {"SKL", ArcadeBox(90, 70, 0xDEFB)},
        {"SKM", ArcadeBox(90, 70, 0xDEFB)},
        {"SKR", ArcadeBox(90, 70, 0xDEFB)},
        {"Angel", ArcadeSheet(80, 630, 80, 90, 0xFFFF)},
        {"PosCan", ArcadeSheet(60, 280, 60, 70, 0x07E0)},
        {"Sword", ArcadeSheet(50, 100, 50, 50, 0xC618)},
        {"Ghost", ArcadeSheet(90, 540, 90, 90, 0x8410)},
        {"LifeBar", ArcadeBox(50, 5, 0xF800)},
    };
    // Indexed by colour number minus one, so the order matters: colour 3 takes 0x001F and is named
    // "MB004", as "MB003" is skipped.
    static constexpr std::array<uint16_t, 9> kBallColours{0xF800, 0x07E0, 0x001F, 0xFFE0, 0xF81F,
                                                          0x07FF, 0xFD20, 0xFFFF, 0x8410};
    // Colours 1 and 2 are "MB00" and the colour, 3-9 "MB00" and the colour plus one.
    for (int c = 1; c <= 9; ++c)
        game3.emplace_back("MB00" + std::to_string(c <= 2 ? c : c + 1),
                           ArcadeSheet(25, 50, 25, 25, kBallColours[c - 1]));
    // "MB011" to "MB014", each six 25 x 25 cells in one column. They share a notch width and are
    // told apart by shade.
    for (int k = 1; k <= 4; ++k) game3.emplace_back("MB01" + std::to_string(k), ArcadeSheet(25, 150, 25, 25, 0x39E7));
    if (!MergeIntoArchive(pic / "MavGame3.mrg", game3, error)) return false;

    // "pic\MavGame4.mrg": spot the difference, the quick blade, the flies, the garbage
    // ball and the jigsaw previews (first letter, "S", third letter of the picture name).
    std::vector<test::ArchiveEntry> game4{
        {"GCH", ArcadeBox(30, 30, 0x07E0)},
        {"GOO", ArcadeBox(36, 36, 0xF800)},
        {"GXX", ArcadeBox(24, 24, 0x001F)},
        {"GDO", ArcadeBox(30, 30, 0xFFE0)},
        {"GQU", ArcadeBox(30, 30, 0x07FF)},
        {"QKLeft", ArcadeSheet(270, 18, 54, 18, 0xF800)},
        {"QKRight", ArcadeSheet(270, 18, 54, 18, 0x001F)},
        {"QKBarr", ArcadeSheet(200, 50, 50, 50, 0xFFE0)},
        {"QKOarr", ArcadeSheet(200, 50, 50, 50, 0x07E0)},
        {"QKInBG", ArcadeBox(545, 50, 0x4208)},
        {"QKIN", ArcadeSheet(100, 50, 50, 50, 0xC618)},
        {"QKBlood", ArcadeSheet(564, 204, 188, 204, 0xA000)},
        {"FlyHit", ArcadeSheet(76, 36, 38, 36, 0xFFE0)},
        {"FlyShow", ArcadeBox(640, 100, 0x4208)},
        {"FlyLR", ArcadeSheet(180, 45, 45, 45, 0x2104)},
        {"MB010", ArcadeSheet(25, 50, 25, 25, 0x630C)},
    };
    // Within each of the next three groups the pictures are identical; only the colour or size
    // separates one group from another.
    for (const char* name : {"QKPStop", "QKPAtck1", "QKPAtck2", "QKPDefe"})
        game4.emplace_back(name, ArcadeBox(140, 200, 0x051F));
    for (const char* name : {"QKNStop", "QKNAtck1", "QKNAtck2", "QKNDefe"})
        game4.emplace_back(name, ArcadeBox(140, 200, 0xFD20));
    for (const char* name : {"FlyMan", "FlyManL", "FlyManU", "FlyManR"})
        game4.emplace_back(name, ArcadeBox(200, 200, 0xFFFF));
    // Adding 0x0841 raises red and blue by 1 and green by 2, a step of grey. At p = 15 the fields
    // are 23, 46 and 23, so none carries into its neighbour.
    for (int p = 1; p <= 15; ++p) {
        // The two copies share the picture; each spot's patch is a box of its own colour.
        game4.emplace_back("GB" + std::to_string(p), ArcadeBox(270, 400, static_cast<uint16_t>(0x4208 + 0x0841 * p)));
        // The spot number must be padded: without it picture 1, spot 12 and picture 11, spot 2
        // would both be "G112"; now the second is "G1102". The green field reaches 3 * 20 = 60,
        // within its 6 bits.
        for (int s = 1; s <= 20; ++s)
            game4.emplace_back("G" + std::to_string(p) + TwoDigits(s),
                               ArcadeBox(28, 28, static_cast<uint16_t>(0xF800 | (s * 3) << 5)));
    }
    // "1Y3" becomes "1S3". The colour depends on the last digit alone, so "1S3", "2S3" and "3S3"
    // look alike.
    for (const char* name : kDemoJigsawNames)
        game4.emplace_back(std::string{name[0], 'S', name[2]},
                           ArcadeBox(120, 180, static_cast<uint16_t>(0x4010 + 0x0842 * (name[2] - '0'))));
    if (!MergeIntoArchive(pic / "MavGame4.mrg", game4, error)) return false;

    // Falling fruit and the bees.
    if (!MergeIntoArchive(pic / "yx_jpg.mrg", {{"fruit", field}, {"bee", ArcadeBackdrop(640, 480, 90, 150, 60)}},
                          error))
        return false;
    // The same entry names as in "yx_jpg.mrg", kept apart only by the archive they are in.
    if (!MergeIntoArchive(
            pic / "yx_bmp.mrg",
            {{"fruit", ArcadeSheet(480, 410, 40, 40, 0xFD20)}, {"bee", ArcadeSheet(320, 200, 40, 25, 0xFFE0)}}, error))
        return false;

    // Catch the falling men: the catcher's eleven pictures and each variant's figures.
    std::vector<test::ArchiveEntry> catcher;
    // Three-digit names, "001" to "011"; the colour repeats every four pictures.
    for (int i = 1; i <= 11; ++i)
        catcher.emplace_back("0" + TwoDigits(i), ArcadeBox(80, 130, static_cast<uint16_t>(0x0410 + 0x1000 * (i % 4))));
    // Two-digit names, "00" to "03", so they do not replace the three-digit ones in the same
    // archive.
    for (int i = 0; i < 4; ++i) catcher.emplace_back(TwoDigits(i), ArcadeBox(50, 60, 0xFFE0));
    catcher.emplace_back("Safe", ArcadeBox(50, 60, 0x07E0));
    catcher.emplace_back("Dead", ArcadeBox(50, 60, 0xF800));
    // The || chain stops at the first failing merge, so `error` names that archive.
    if (!MergeIntoArchive(pic / "CatchMan.mrg", {{"CatchMan", ArcadeBackdrop(640, 480, 120, 150, 190)}}, error) ||
        !MergeIntoArchive(pic / "CatchMp.mrg", catcher, error) ||
        !MergeIntoArchive(pic / "ItemNpc1.mrg",
                          {{"sdown", ArcadeBox(50, 60, 0xFD20)},
                           {"sbubble", ArcadeBox(50, 60, 0x07FF)},
                           {"sbroken1", ArcadeBox(50, 60, 0x8410)}},
                          error) ||
        !MergeIntoArchive(pic / "ItemNpc2.mrg",
                          {{"sdown2", ArcadeBox(50, 60, 0xF81F)},
                           {"sbubble", ArcadeBox(50, 60, 0x07FF)},
                           {"kbroken1", ArcadeBox(50, 60, 0x8410)}},
                          error) ||
        !MergeIntoArchive(pic / "KongFu9.mrg",
                          {{"951", ArcadeBox(50, 60, 0xFFFF)},
                           {"952", ArcadeBox(50, 60, 0x07E0)},
                           {"953", ArcadeBox(50, 60, 0xF800)}},
                          error))
        return false;

    // The fire toad.
    if (!MergeIntoArchive(pic / "ToadBG.mrg",
                          {{"BG01", ArcadeBackdrop(640, 480, 200, 60, 20)},
                           {"BG02", ArcadeBackdrop(640, 480, 220, 80, 20)},
                           {"BG03", ArcadeBackdrop(640, 480, 240, 100, 30)}},
                          error))
        return false;
    std::vector<test::ArchiveEntry> toad{{"ManWalk", ArcadeSheet(180, 180, 45, 45, 0x051F)},
                                         {"ManSquat", ArcadeSheet(45, 180, 45, 45, 0x051F)},
                                         {"Fall", ArcadeBox(45, 45, 0x8410)},
                                         {"bat", ArcadeSheet(240, 35, 60, 35, 0x4208)}};
    // The four differ only in blue, which goes 0, 4, 8, 12.
    for (int i = 0; i < 4; ++i)
        toad.emplace_back("Toad0" + std::to_string(i), ArcadeBox(60, 60, static_cast<uint16_t>(0x07E0 + 4 * i)));
    if (!MergeIntoArchive(pic / "ToadPic.mrg", toad, error)) return false;

    // The bee game's net cursors: ready, empty and holding a bee.
    static constexpr std::array<uint32_t, 3> kNetColours{0xFF40C040u, 0xFFC0C0C0u, 0xFFE0C000u};
    for (int i = 0; i < 3; ++i) {
        // A flat square; the top byte 0xFF is the alpha, so every pixel is opaque.
        const std::vector<uint32_t> argb(32 * 32, kNetColours[static_cast<size_t>(i)]);
        const std::string ani = test::AniFile({test::CurFile32(32, 32, 16, 16, argb)}, 8, {}, {});
        const fs::path file = share / "cursor" / ("Cur82_0" + std::to_string(i + 1) + ".ani");
        // Cursor files are replaced whole rather than merged. A failed open needs no check of its
        // own, because it leaves the stream in the failed state tested after the write.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(ani.data(), static_cast<std::streamsize>(ani.size()));
        if (!out) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace qc::demo
