#include "demo_fireworks.h"

#include <algorithm>
#include <cstdint>

#include "support/item_table_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {
namespace {

uint16_t FireRgb(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// A strip of five 36 x 36 frames: a heart-like blob of `colour` that grows frame by frame
// on the transparent key 0.
std::string DecorationStrip(uint16_t colour) {
    std::vector<uint16_t> px(size_t(180) * 36, 0);
    for (int f = 0; f < 5; ++f) {
        const int radius = 8 + 2 * f;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x) {
                const int dx = x - 18, dy = y - 18;
                if (dx * dx + dy * dy <= radius * radius) px[size_t(y) * 180 + size_t(f) * 36 + size_t(x)] = colour;
            }
    }
    return test::RawPicture12(180, 36, px);
}

// A round glow of 64 x 64, brightest in the middle. The glow is merged by the larger value
// taken as a signed 16-bit number, so its colours keep the top bit clear (red below 16).
std::string GlowMask(int strength) {
    std::vector<uint16_t> px(size_t(64) * 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32, dy = y - 32;
            const int d2 = dx * dx + dy * dy;
            if (d2 >= 32 * 32) continue;
            const int level = strength * (1024 - d2) / 1024;
            px[size_t(y) * 64 + size_t(x)] = FireRgb(std::min(level, 120), std::min(level * 9 / 10, 250), 16);
        }
    return test::RawPicture8(64, 64, px);
}

// A strip of five frames of w x h for the money gifts: an ellipse of `body` with a band of
// `trim` across it, swaying one pixel to the side frame by frame (key 0 around it).
std::string GiftStrip(int w, int h, uint16_t body, uint16_t trim) {
    std::vector<uint16_t> px(size_t(w) * 5 * size_t(h), 0);
    const int sway[5] = {0, 1, 2, 1, 0};
    for (int f = 0; f < 5; ++f) {
        const double cx = (w - 1) / 2.0 + sway[f] - 1, cy = (h - 1) / 2.0;
        const double rx = w / 2.0 - 2, ry = h / 2.0 - 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double nx = (x - cx) / rx, ny = (y - cy) / ry;
                if (nx * nx + ny * ny > 1.0) continue;
                const bool band = y >= h * 2 / 5 && y < h * 3 / 5;
                px[size_t(y) * size_t(w) * 5 + size_t(f) * size_t(w) + size_t(x)] = band ? trim : body;
            }
    }
    return test::RawPicture12(w * 5, h, px);
}

// A sheet of sixteen w x h frames for the map's firework sparks: a plus-shaped star of
// `colour` around the cell's middle whose arms grow and shrink frame by frame; the last
// frame is a small dot at half brightness (key 0 around it).
std::string SparkSheet(int w, int h, uint16_t colour) {
    std::vector<uint16_t> px(size_t(w) * 16 * size_t(h), 0);
    const uint16_t dim = static_cast<uint16_t>((colour >> 1) & 0x7BEF);
    const int cx = w / 2, cy = h / 2;
    for (int f = 0; f < 16; ++f) {
        const int arm = f == 15 ? 1 : 2 + (f % 5) * std::min(w, h) / 12;
        const uint16_t c = f == 15 ? dim : colour;
        auto put = [&](int x, int y) {
            if (x >= 0 && x < w && y >= 0 && y < h) px[size_t(y) * size_t(w) * 16 + size_t(f) * size_t(w) + size_t(x)] = c;
        };
        for (int d = -arm; d <= arm; ++d) {
            put(cx + d, cy);
            put(cx, cy + d);
            if (d >= -1 && d <= 1) {
                put(cx + d, cy - 1);
                put(cx + d, cy + 1);
            }
        }
    }
    return test::RawPicture12(w * 16, h, px);
}

// The sky's rocket sparks: 20 columns of 12 px (the spark's age: a 5 x 5 blob that shrinks
// and darkens) by 13 rows of `h` px (one row per group of sparks, all alike here).
std::string RocketSparkSheet(int h, int r, int g, int b) {
    const int w = 240, rows = 13;
    std::vector<uint16_t> px(size_t(w) * size_t(h) * rows, 0);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 20; ++col) {
            const int radius = col < 8 ? 3 : col < 15 ? 2 : 1;
            const int fade = 20 - col / 2;
            const uint16_t c = FireRgb(r * fade / 20, g * fade / 20, b * fade / 20) | 1;
            for (int y = -radius; y <= radius; ++y)
                for (int x = -radius; x <= radius; ++x)
                    if (x * x + y * y <= radius * radius)
                        px[size_t(row * h + h / 2 + y) * size_t(w) + size_t(col * 12 + 6 + x)] = c;
        }
    return test::RawPicture12(w, h * rows, px);
}

// A rocket's burst: eight 36 x 36 frames of a ring that opens.
std::string RocketBurstSheet() {
    std::vector<uint16_t> px(size_t(288) * 36, 0);
    for (int f = 0; f < 8; ++f)
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x) {
                const int dx = x - 18, dy = y - 18, d2 = dx * dx + dy * dy, r = 3 + 2 * f;
                if (d2 <= r * r && d2 >= (r - 2) * (r - 2)) px[size_t(y) * 288 + size_t(f * 36 + x)] = FireRgb(255, 240, 200);
            }
    return test::RawPicture12(288, 36, px);
}

// The text fireworks' sparks: eight frames of `cell` px by twelve rows (colours 1-6 of the
// small kinds, then of the large ones), a dot that twinkles from bright to dim.
std::string TextSparkSheet(int cell) {
    static const int colours[6][3] = {{255, 80, 80}, {255, 200, 60}, {120, 255, 120}, {100, 180, 255}, {250, 120, 250}, {255, 255, 255}};
    const int w = cell * 8, h = cell * 12;
    std::vector<uint16_t> px(size_t(w) * size_t(h), 0);
    for (int row = 0; row < 12; ++row)
        for (int f = 0; f < 8; ++f) {
            const int* c = colours[row % 6];
            const int fade = 8 - (f < 4 ? f : 7 - f);
            const uint16_t colour = FireRgb(c[0] * fade / 8, c[1] * fade / 8, c[2] * fade / 8) | 1;
            const int radius = cell / 2 - (f % 4 == 3 ? 2 : 1);
            for (int y = -radius; y <= radius; ++y)
                for (int x = -radius; x <= radius; ++x)
                    if (x * x + y * y <= radius * radius)
                        px[size_t(row * cell + cell / 2 + y) * size_t(w) + size_t(f * cell + cell / 2 + x)] = colour;
        }
    return test::RawPicture12(w, h, px);
}

}  // namespace

void AppendMoneyGiftPictures(std::vector<test::ArchiveEntry>& menu) {
    const uint16_t red = FireRgb(220, 30, 40), gold = FireRgb(250, 210, 60), brown = FireRgb(150, 90, 40);
    menu.emplace_back("rmo001", GiftStrip(35, 25, red, gold));     // the red envelope
    menu.emplace_back("rmo003", GiftStrip(75, 30, gold, red));     // the gold ingot
    menu.emplace_back("rmo002", GiftStrip(100, 65, brown, gold));  // the money bag
    menu.emplace_back("wpa001", GiftStrip(20, 24, gold, brown));   // the coins
    menu.emplace_back("wpa002", GiftStrip(23, 20, gold, red));
    menu.emplace_back("wpa003", GiftStrip(23, 20, gold, FireRgb(250, 250, 250)));
    std::vector<uint16_t> three(size_t(48) * 40, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            if ((x / 16 + y / 20) % 2 == 0 && (x % 16) > 1 && (y % 20) > 1) three[size_t(y) * 48 + size_t(x)] = red;
    menu.emplace_back("ThreeF", test::RawPicture12(48, 40, three));
}

void AppendFireworkItems(std::vector<ItemRd>& items) {
    ItemRd r = test::MakeItem(DemoFireworks::kItem, "烟花礼炮");
    r.Kind = 30;  // a special item, used from bag 3
    items.push_back(r);
    // The sky lantern opens the lantern gift window.
    ItemRd lantern = test::MakeItem(DemoFireworks::kLantern, "天灯");
    lantern.Kind = 30;
    items.push_back(lantern);
}

void AppendFireworkMenuPictures(std::vector<test::ArchiveEntry>& menu) {
    menu.emplace_back("wbbd001", DecorationStrip(FireRgb(250, 60, 90)));
    menu.emplace_back("wbbd002", DecorationStrip(FireRgb(250, 200, 60)));
    // The map bursts' spark sheets, one colour a kind (1-5: red, green, blue, yellow, pink).
    menu.emplace_back("fre012", SparkSheet(36, 35, 0xF800));
    menu.emplace_back("fre013", SparkSheet(20, 22, 0x07E0));
    menu.emplace_back("fre015", SparkSheet(20, 20, 0x041F));
    menu.emplace_back("fre014", SparkSheet(20, 30, 0xFFE0));
    menu.emplace_back("fre011", SparkSheet(42, 41, 0xF81F));
    // The sky's rocket sparks (sheets 1-5) and bursts, and the text fireworks' sparks.
    menu.emplace_back("cfb001", RocketSparkSheet(12, 255, 120, 90));
    menu.emplace_back("cfb003", RocketSparkSheet(12, 120, 220, 255));
    menu.emplace_back("cfb004", RocketSparkSheet(14, 255, 230, 110));
    menu.emplace_back("cfb005", RocketSparkSheet(12, 180, 255, 140));
    menu.emplace_back("cfb006", RocketSparkSheet(14, 240, 150, 255));
    menu.emplace_back("cfb002", RocketBurstSheet());
    menu.emplace_back("cfr001", TextSparkSheet(7));
    menu.emplace_back("cfr002", TextSparkSheet(9));
    // The lantern gift window: its background (both display types), the pick and name
    // buttons and the drop-down arrow, as plain blocks.
    auto block = [](int w, int h, uint16_t colour) {
        return test::RawPicture12(w, h, std::vector<uint16_t>(size_t(w) * size_t(h), colour));
    };
    for (const char* name : {"tnd001", "tnd001s"}) menu.emplace_back(name, block(400, 300, FireRgb(40, 30, 90)));
    for (const char* name : {"lvr002", "lvr002s"}) menu.emplace_back(name, block(90, 25, FireRgb(200, 120, 40)));
    for (const char* name : {"lvr003", "lvr003s"}) menu.emplace_back(name, block(90, 25, FireRgb(60, 160, 200)));
    menu.emplace_back("tnd004", block(16, 18, FireRgb(220, 220, 220)));
}

bool WriteDemoFireworks(const std::filesystem::path& share, std::string& error) {
    // Entries by position: pair 1 (entries 0 and 1) is the lanterns' glow, odd frames the
    // brighter one; the other pairs stay small and dark.
    std::vector<test::ArchiveEntry> masks;
    masks.emplace_back("glow0", GlowMask(200));
    masks.emplace_back("glow1", GlowMask(255));
    for (int k = 2; k < 8; ++k) masks.emplace_back("mask" + std::to_string(k), GlowMask(60));
    std::error_code ec;
    std::filesystem::create_directories(share / "pic", ec);
    if (!test::WriteArchive(share / "pic" / "mask.mrg", masks)) {
        error = "cannot write pic/mask.mrg";
        return false;
    }
    return true;
}

}  // namespace qc::demo
