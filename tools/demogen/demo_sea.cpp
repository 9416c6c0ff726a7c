#include "demo_sea.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/scene_writers.h"
#include "support/sprite_writer.h"
#include "support/tile_map_writer.h"

namespace qc::demo {

namespace {

void SeaPut16(std::string& s, int32_t at, uint16_t v) {
    s[size_t(at)] = static_cast<char>(v & 0xFF);
    s[size_t(at) + 1] = static_cast<char>(v >> 8);
}

void SeaPut32(std::string& s, int32_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) s[size_t(at + i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

// One 54-byte ship part: id, name, durability, a material, a skill, power, kind, load.
std::string ShipPart(uint8_t id, const std::string& name, uint8_t durability, uint16_t material, int8_t power,
                     uint8_t load) {
    std::string r(54, '\0');
    r[0] = static_cast<char>(id);
    r[1] = static_cast<char>(name.size());
    std::memcpy(&r[2], name.data(), name.size());
    r[22] = static_cast<char>(durability);
    SeaPut16(r, 24, material);
    r[26] = material ? 2 : 0;
    r[44] = 1;   // skill 1 ...
    r[45] = 3;   // ... at level 3
    r[50] = static_cast<char>(power);
    r[51] = static_cast<char>(id / 10);
    r[52] = static_cast<char>(load);
    return r;
}

std::string NpcShip(int32_t id, const std::string& name, uint16_t x, uint16_t y) {
    std::string r(31, '\0');
    SeaPut32(r, 0, id);
    r[4] = static_cast<char>(name.size());
    std::memcpy(&r[5], name.data(), name.size());
    SeaPut16(r, 27, x);
    SeaPut16(r, 29, y);
    return r;
}

// A sprite of four frames in each direction: a sailing ship in a 40 x 40 frame, its hull
// and pennant in palette colour 1 (the sprite's own colour), the hull's gunwale spanning
// the frame's width and the pennant reaching its top row, so the colour's bounding box
// is the frame's; mast, sail and the foam at the bow in colours of their own. The bow
// points the way the direction goes (0 up the screen, counter-clockwise); the foam moves
// with the frame.
std::string ShipSprite(uint16_t colour) {
    enum : uint8_t { kClear = 0, kHull = 1, kMast, kSail, kFoam, kDeck };
    std::vector<uint16_t> palette(256, 0);
    palette[kHull] = colour;
    palette[kMast] = 0x6200;  // dark wood
    palette[kSail] = DemoSea::kSailColour;  // canvas
    palette[kFoam] = 0xFFFF;
    palette[kDeck] = 0x9AE6;  // planks
    constexpr int S = 2 * DemoSea::kSpriteHalf;
    std::vector<test::SpriteFrameSpec> frames;
    for (int d = 0; d < 8; ++d) {
        // The bow's side: +1 right, -1 left, 0 toward or away from the viewer.
        const int bow = (d >= 5 && d <= 7) ? 1 : (d >= 1 && d <= 3 ? -1 : 0);
        for (int f = 0; f < 4; ++f) {
            std::vector<uint8_t> px(static_cast<size_t>(S) * S, kClear);
            auto set = [&](int x, int y, uint8_t c) {
                if (x >= 0 && y >= 0 && x < S && y < S) px[static_cast<size_t>(y) * S + x] = c;
            };
            // Hull: full width at the gunwale (row 24), narrowing to the keel; the bow
            // end rises to a point.
            for (int y = 24; y < 34; ++y) {
                const int in = (y - 24) * 2 / 3 + 1;
                int left = in, right = S - 1 - in;
                if (y == 24) left = 0, right = S - 1;
                if (bow > 0) right = S - 1 - (y - 24) * 3 / 2;
                if (bow < 0) left = (y - 24) * 3 / 2;
                for (int x = left; x <= right; ++x) set(x, y, kHull);
            }
            for (int x = 2; x < S - 2; ++x) set(x, 25, kDeck);
            // Mast and sail: a square sail seen from the side, a narrow one head-on.
            for (int y = 3; y < 24; ++y) set(S / 2, y, kMast), set(S / 2 - 1, y, kMast);
            const int half = bow == 0 ? 12 : 8;
            const int lean = bow * 2;
            for (int y = 5; y < 21; ++y) {
                const int belly = (y - 5) * (20 - y) / 24;  // the wind fills the sail
                for (int x = S / 2 - half + lean; x <= S / 2 + half + lean + belly * bow; ++x)
                    if (x != S / 2 && x != S / 2 - 1) set(x, y, kSail);
            }
            // Pennant at the masthead, blowing away from the bow.
            for (int y = 0; y < 3; ++y)
                for (int k = 0; k < 7 - 2 * y; ++k) set(S / 2 - (bow > 0 ? 1 + k : -k), y, kHull);
            // Foam along the waterline, moving with the frame.
            for (int x = 0; x < S; ++x)
                if ((x + f * 3) % 7 < 3) set(x, 34 + ((x + f) % 2), kFoam);
            frames.push_back(test::SpriteFrameSpec{static_cast<int16_t>(-DemoSea::kSpriteHalf),
                                                   static_cast<int16_t>(-DemoSea::kSpriteHalf),
                                                   static_cast<uint16_t>(S), static_cast<uint16_t>(S), std::move(px)});
        }
    }
    return test::SpriteEntry(palette, frames);
}

std::string SeaFlat(int w, int h, uint16_t colour) {
    return test::RawPicture12(w, h, std::vector<uint16_t>(static_cast<size_t>(w) * h, colour));
}

// What a small button shows over its face.
enum class SeaGlyph { None, Left, Right, Tick, Cross };

// Three frames side by side: normal, pressed, disabled. Each frame is lit along its top
// and left edge (the rest of the face keeps its colour, the captions go on it) and may
// carry a glyph in dark strokes.
std::string SeaButton(int w, int h, uint16_t normal, SeaGlyph glyph = SeaGlyph::None) {
    std::vector<uint16_t> px(static_cast<size_t>(w) * 3 * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x) {
            const int fx = x % w;
            uint16_t c = x < w ? normal : (x < 2 * w ? DemoSeaBar::kPressedColour : 0x8410);
            if (fx == 0 || y == 0) c = 0xE71C;
            const int cx = fx - w / 2, cy = y - h / 2;
            bool stroke = false;
            switch (glyph) {
            case SeaGlyph::Left: stroke = cx >= -5 && cx <= 4 && std::abs(cy) <= (cx + 5) / 2 && std::abs(cy) >= (cx + 5) / 2 - 1; break;
            case SeaGlyph::Right: stroke = cx >= -4 && cx <= 5 && std::abs(cy) <= (5 - cx) / 2 && std::abs(cy) >= (5 - cx) / 2 - 1; break;
            case SeaGlyph::Tick: stroke = (cx >= -5 && cx <= -1 && cy == cx + 3) || (cx >= -1 && cx <= 5 && cy == 2 - cx) ||
                                          (cx >= -5 && cx <= -1 && cy == cx + 2) || (cx >= -1 && cx <= 5 && cy == 1 - cx);
                break;
            case SeaGlyph::Cross: stroke = std::abs(cx) <= 4 && (std::abs(cx - cy) <= 0 || std::abs(cx + cy) <= 0); break;
            case SeaGlyph::None: break;
            }
            if (stroke) c = 0x2104;
            px[size_t(y * 3 * w + x)] = c;
        }
    return test::RawPicture12(3 * w, h, px);
}

// The bar: planks of ship's timber across the screen, their seams lit above and shaded
// below, butt joints staggered from plank to plank, a little grain, a brass rail on top.
// The face of a plank keeps the bar's colour.
std::string SeaBarPicture(int w, int h) {
    constexpr uint16_t kSeam = 0x4142, kLit = 0x8AE6, kGrain = 0x5A04, kBrass = 0xC585;
    std::vector<uint16_t> px(static_cast<size_t>(w) * h, DemoSeaBar::kBarColour);
    for (int y = 0; y < h; ++y) {
        const int plank = y / 16, in = y % 16;
        const int joint = (plank * 137 + 60) % w;
        for (int x = 0; x < w; ++x) {
            uint16_t& p = px[size_t(y) * w + x];
            if (in == 15) p = kSeam;
            else if (in == 0) p = kLit;
            else if ((x - joint + w) % (w / 2) == 0) p = kSeam;
            else if ((x - joint + w) % (w / 2) == 1) p = kLit;
            else if ((in == 3 || in == 10) && ((x / 23 + plank) % 3 == 0) && (x % 23) > 3) p = kGrain;
            if (y < 2) p = kBrass;
        }
    }
    return test::RawPicture12(w, h, px);
}

// Canvas for the covers and bars: the cover colour with a darker thread every fourth
// pixel both ways, and a lit top and left edge (all its other pixels the cover colour).
std::string SeaCanvas(int w, int h) {
    std::vector<uint16_t> px(static_cast<size_t>(w) * h, DemoSeaBar::kCoverColour);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t& p = px[size_t(y) * w + x];
            if (x == 0 || y == 0) p = 0xBDD7;
            else if (x % 4 == 0 && y % 4 == 0) p = 0x5ACB;
        }
    return test::RawPicture12(w, h, px);
}

// The cannon-ball sheet: four frames of 21 pixels side by side, seven bands of 17 rows
// (one per ball kind), then the shadow row; black is the colour key.
std::string SeaShotSheet() {
    constexpr int kW = 21, kH = 17, kFrames = 4;
    std::vector<uint16_t> px(static_cast<size_t>(kW * kFrames) * 136, 0);
    const int r = DemoSeaBar::kShotSize / 2;
    for (int y = 0; y < 136; ++y)
        for (int x = 0; x < kW * kFrames; ++x) {
            const int dx = x % kW - kW / 2, dy = y % kH - kH / 2;
            uint16_t& p = px[size_t(y) * kW * kFrames + x];
            if (y < 119 && dx * dx + dy * dy <= r * r + 4 && std::abs(dx) <= r && std::abs(dy) <= r)
                p = DemoSeaBar::kShotColour;
            else if (y >= 119 && x < kW && dx * dx * 4 + dy * dy * 16 <= 100)
                p = DemoSeaBar::kShotShadowColour;
        }
    return test::RawPicture12(kW * kFrames, 136, px);
}

// The decoration: a ship's lantern (brass cap and base, a glowing pane), on the colour
// key where it is not drawn.
std::string SeaLantern(int w, int h) {
    std::vector<uint16_t> px(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t& p = px[size_t(y) * w + x];
            const int cx = x - w / 2;
            if (y < 4 && std::abs(cx) <= 2) p = 0xC585;                       // the ring
            else if (y >= 4 && y < 8 && std::abs(cx) <= 4 + (y - 4)) p = 0xA4A3;  // the cap
            else if (y >= 8 && y < h - 5 && std::abs(cx) <= 8)
                p = std::abs(cx) >= 7 || y == 8 || y == h - 6 ? 0x6222 : (std::abs(cx) <= 3 ? 0xFFB0 : 0xFE24);
            else if (y >= h - 5 && std::abs(cx) <= 10) p = 0xA4A3;  // the base
        }
    return test::RawPicture12(w, h, px);
}

// A dim light, brightest in the middle of a ship's box and fading out at its edges;
// the second frame is dimmer, so the light flickers. The blend keeps the larger pixel, so
// the light stays below every ship colour: it brightens the night sea, never the ship.
std::string GlowPicture(int w, int h, int frame) {
    std::vector<uint16_t> px(static_cast<size_t>(w) * h);
    const double scale = frame == 1 ? 1.0 : 0.75;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            const double t = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy)) * scale;
            const auto r = static_cast<uint16_t>(std::lround(3 * t));
            const auto g = static_cast<uint16_t>(std::lround(24 * t));
            const auto b = static_cast<uint16_t>(std::lround(4 * t));
            px[size_t(y * w + x)] = static_cast<uint16_t>(r << 11 | g << 5 | b);
        }
    return test::RawPicture8(w, h, px);
}

}  // namespace

void AppendSeaMenuPictures(std::vector<test::ArchiveEntry>& menu) {
    menu.emplace_back("seaf37", SeaBarPicture(800, 158));
    // The 76 x 76 sheets: 16 frames in two rows; the wind: 4 phases by 8 sectors.
    for (const char* key : {"seaf38", "seaf39", "seaf40", "seaf41"}) menu.emplace_back(key, SeaFlat(608, 152, 0x3C10));
    menu.emplace_back("seaf42", SeaFlat(304, 608, 0x5D4F));
    menu.emplace_back("seaf43", SeaFlat(344, 83, 0xFB20));
    menu.emplace_back("seaf44", SeaFlat(102, 78, 0x9CD3));
    menu.emplace_back("seaf65", SeaFlat(102, 78, 0x9CD3));
    menu.emplace_back("seaf45", SeaCanvas(170, 240));
    menu.emplace_back("seaf56", SeaFlat(176, 46, 0xCE59));
    // The crew post pop-up: its background and the post icon of its mast rows.
    menu.emplace_back("seaf55", SeaCanvas(435, 130));
    menu.emplace_back("seaf74", SeaFlat(18, 18, 0x6B6D));
    // The crew allotment and the supply windows.
    // The holy-beast window of levels 0-3, the feeding-item chooser and the sea-zone
    // building window.
    menu.emplace_back("seaf09", SeaCanvas(489, 331));
    menu.emplace_back("seaf01", SeaCanvas(335, 436));
    menu.emplace_back("seaedit", SeaCanvas(260, 350));
    menu.emplace_back("seaf07", SeaCanvas(330, 489));
    menu.emplace_back("seaf10", SeaCanvas(399, 507));
    for (const char* key : {"seaf11", "seaf12"}) menu.emplace_back(key, SeaFlat(64, 28, DemoSeaBar::kCommandColour));
    for (const char* key : {"seaf08", "seaf20"}) menu.emplace_back(key, SeaFlat(23, 23, DemoSeaBar::kCommandColour));
    for (const char* key : {"seaf13", "seaf14"}) menu.emplace_back(key, SeaButton(15, 15, DemoSeaBar::kCommandColour));
    // The shipyard panel's end button and the part order's "build it myself" (normal,
    // pressed and disabled frames).
    menu.emplace_back("seaf21", SeaFlat(165, 26, DemoSeaBar::kCommandColour));
    for (const char* key : {"seaf35", "seaf35s"}) menu.emplace_back(key, SeaFlat(192, 28, DemoSeaBar::kCommandColour));
    menu.emplace_back("seaf63", SeaFlat(18, 72, 0x6B6D));
    menu.emplace_back("seaf69", SeaFlat(18, 18, 0x6B6D));
    menu.emplace_back("seaf77", SeaLantern(26, 36));
    menu.emplace_back("seaf64", SeaShotSheet());
    menu.emplace_back("seaf75", SeaCanvas(19, 19));
    menu.emplace_back("seaf71", SeaCanvas(19, 19));
    for (const char* key : {"seaf57", "seaf58", "seaf59", "seaf60", "seaf61", "seaf62"})
        menu.emplace_back(key, SeaButton(36, 36, DemoSeaBar::kCommandColour));
    for (const char* key : {"seaf70", "seaf73"}) menu.emplace_back(key, SeaButton(25, 25, DemoSeaBar::kCommandColour));
    menu.emplace_back("seaf50", SeaButton(19, 19, 0x94B2, SeaGlyph::Left));
    menu.emplace_back("seaf51", SeaButton(19, 19, 0x94B2, SeaGlyph::Right));
    menu.emplace_back("seaf52", SeaButton(19, 19, 0x94B2, SeaGlyph::Tick));
    menu.emplace_back("seaf53", SeaButton(19, 19, 0xFFE0, SeaGlyph::Tick));  // the blinking confirm
    menu.emplace_back("seaf54", SeaButton(19, 19, 0x94B2, SeaGlyph::Cross));
    for (const char* key : {"seaf47", "seaf47s", "seaf76"}) menu.emplace_back(key, SeaButton(17, 35, 0x94B2));
    for (const char* key : {"seaf48", "seaf49"}) menu.emplace_back(key, SeaButton(17, 20, 0x94B2));
}

namespace {

// The throw-range table "dat\snowlen.dat": 360 records (one per degree of bearing) of a
// length byte (123) and 31 three-digit distances separated by commas. Every bearing rises
// by 20 pixels an elevation step: 40 pixels give elevation 15, 640 give 45.
std::string SnowRangeTable() {
    std::string out;
    for (int bearing = 0; bearing < 360; ++bearing) {
        std::string text;
        for (int k = 0; k < 31; ++k) {
            if (k > 0) text += ',';
            const std::string v = std::to_string(40 + 20 * k);
            text += std::string(3 - v.size(), ' ') + v;
        }
        out += static_cast<char>(text.size());
        out += text;
    }
    return out;
}

// An 8-bit run-length effect strip of `frames` frames of w x h stacked downwards: in each
// frame a filled square that grows with the frame, in one colour on black (the effects
// are added to the screen, so black shows nothing).
std::string EffectStrip(int w, int h, int frames, uint16_t colour) {
    std::string rows;
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y) {
            const int half = std::max(2, std::min(w, h) * (f + 1) / (2 * frames));
            const bool inside = y >= h / 2 - half && y < h / 2 + half;
            const int from = inside ? std::max(0, w / 2 - half) : w, to = inside ? std::min(w, w / 2 + half) : w;
            auto run = [&rows](int count, char index) {
                for (; count > 0; count -= 255) {
                    rows += static_cast<char>(std::min(count, 255));
                    rows += index;
                }
            };
            run(from, 0);
            run(to - from, 1);
            run(w - to, 0);
        }
    std::string out(20, '\0');
    SeaPut32(out, 0, w);
    SeaPut32(out, 4, h * frames);
    SeaPut32(out, 16, 4);
    out += std::string{0, 0, static_cast<char>(colour & 0xFF), static_cast<char>(colour >> 8)};
    std::string size(4, '\0');
    SeaPut32(size, 0, static_cast<int32_t>(rows.size()));
    return out + size + rows;
}

// A ship's deck seen from above, w x h: planks inside an oval hull on dark water. The
// walk grid (20-pixel cells) blocks everything off the planks.
struct SeaDeck {
    std::string ground;  // the JPEG
    std::string map;     // the scene map
};
SeaDeck SeaDeckMap(const std::string& name, int w, int h) {
    std::vector<uint8_t> bgr(size_t(w) * h * 3);
    const double cx = w / 2.0, cy = h / 2.0, rx = w / 2.0 - 40, ry = h / 2.0 - 40;
    auto inside = [&](double x, double y, double margin) {
        const double dx = (x - cx) / (rx - margin), dy = (y - cy) / (ry - margin);
        return dx * dx + dy * dy <= 1.0;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t r = 20, g = 50, b = 90;  // the water
            if (inside(x, y, 0)) {
                r = 96, g = 58, b = 30;  // the hull's rail
                if (inside(x, y, 24)) {
                    const bool seam = y % 32 < 2 || (x + (y / 32) * 90) % 240 < 2;
                    r = seam ? 90 : 176, g = seam ? 60 : 130, b = seam ? 34 : 78;
                }
            }
            const size_t i = (size_t(y) * w + size_t(x)) * 3;
            bgr[i] = b, bgr[i + 1] = g, bgr[i + 2] = r;
        }
    test::SceneMapSpec spec;
    spec.ground = name;
    spec.width = static_cast<uint16_t>(w);
    spec.height = static_cast<uint16_t>(h);
    spec.rows = static_cast<uint16_t>(h / 20);
    spec.columns = static_cast<uint16_t>(w / 20);
    for (int r = 0; r < spec.rows; ++r)
        for (int c = 0; c < spec.columns; ++c)
            if (!inside(c * 20 + 10, r * 20 + 10, 30)) spec.blocked.emplace_back(r, c);
    return {test::MakeJpegBgr(w, h, bgr, 80), test::BuildSceneMap(spec)};
}

}  // namespace

bool WriteDemoSea(const std::filesystem::path& share, std::string& error) {
    std::string items(4, '\0');
    // The main mast is made of two iron ores (a demo item), so a player who carries them
    // and has life skill 1 at level 3 can build it himself.
    const std::string parts[] = {
        ShipPart(11, "主桅", 80, 44008, 12, 0),    ShipPart(12, "副桅", 60, 1001, 8, 0),
        ShipPart(61, "布帆", 40, 1002, 6, 0),     ShipPart(20, "重炮", 90, 1003, -2, 0),
        ShipPart(21, "轻炮", 70, 1003, -1, 0),    ShipPart(31, "粮仓", 50, 1004, 0, 40),
        ShipPart(51, "修复室", 50, 1005, 0, 0),   ShipPart(81, "水手舱", 50, 1006, 0, 30),
        ShipPart(91, "弹药库", 50, 1007, 0, 60),  ShipPart(41, "护甲", 99, 1008, -3, 0),
        ShipPart(71, "船舱", 45, 1009, 0, 0),     ShipPart(66, "快帆", 30, 1002, 9, 0),
        ShipPart(92, "破损弹药库", 0, 0, 0, 20),  ShipPart(31, "大粮仓", 60, 1004, 0, 80),
    };
    for (const std::string& p : parts) items += p;
    SeaPut32(items, 0, static_cast<int32_t>(std::size(parts)));

    std::string npc;
    npc += NpcShip(100000011, "海盗小艇", 3000, 2000);
    npc += NpcShip(100000023, "海盗快艇", 5000, 4000);
    npc += NpcShip(100000035, "海盗楼船", 9000, 6000);

    // The map: water everywhere, land cells on both edges.
    test::TileMap map(DemoSea::kColumns, DemoSea::kRows, 80);
    std::vector<std::array<int, 2>> land;
    for (int c = 0; c < DemoSea::kColumns; ++c)
        for (int r = 0; r < DemoSea::kRows; ++r)
            if (DemoSea::IsLandCell(c, r)) land.push_back({c, r});
    for (const auto& cell : land) map.Cell(cell[0], cell[1])[0] = 44;

    std::vector<test::ArchiveEntry> sprites;
    for (int32_t s = 20601; s <= 20609; ++s) {
        const std::string entry = ShipSprite(DemoSea::SpriteColour(s));
        sprites.emplace_back("role\\" + std::to_string(s) + "w.cp", entry);
        sprites.emplace_back("role\\" + std::to_string(s) + "s.cp", entry);
    }
    // The night glow of the three size classes, each as large as the ship boxes of its class.
    std::vector<test::ArchiveEntry> glow;
    for (const DemoSea::Glow& g : DemoSea::kGlows)
        for (int frame = 1; frame <= 2; ++frame)
            glow.emplace_back(std::string(g.name) + std::to_string(frame), GlowPicture(g.width, g.height, frame));
    // The shots' splashes, explosions and hits (their sizes and frame counts are the
    // effects' own): blue water, orange fire, brown wood.
    const std::vector<test::ArchiveEntry> splashes = {
        {"Ammu01", EffectStrip(70, 50, 8, 0x0210)},  {"Ammu02", EffectStrip(230, 210, 14, DemoSea::kFireColour)},
        {"Ammu03", EffectStrip(250, 210, 17, DemoSea::kFireColour)}, {"BigW", EffectStrip(78, 105, 5, 0x0210)},
        {"MinW", EffectStrip(58, 85, 5, 0x0210)},      {"SmlW", EffectStrip(23, 48, 5, 0x0210)}};
    const std::vector<test::ArchiveEntry> wreckage = {{"mwood", EffectStrip(248, 247, 5, DemoSea::kSplinterColour)},
                                                      {"bwood", EffectStrip(320, 320, 7, DemoSea::kSplinterColour)},
                                                      {"bfire3", EffectStrip(120, 180, 10, 0x6180)},
                                                      {"bfire5", EffectStrip(110, 110, 10, 0x6180)}};
    // The sea headquarters (9857): open water as far as the layout editor's first view
    // reaches (the editor's camera starts at (6900, 3700)); no sub-cell can be walked.
    test::TileMap headquarters(DemoSea::kHeadquartersColumns, DemoSea::kHeadquartersRows, 80);
    std::fill(headquarters.block.begin(), headquarters.block.end(), uint8_t{0xFF});
    // The decks the crew walks: 9902 of the medium and large ships, 9903 of the small ones.
    const SeaDeck large = SeaDeckMap("9902", 1800, 1000), small = SeaDeckMap("9903", 1600, 1100);
    // The shipyard's parts: one flat colour over each picture.
    const auto flat = [](int w, int h, uint16_t colour) {
        return test::RlePictureEntry(w, h, {0, colour}, test::PackRleRows(w, h, std::vector<uint8_t>(size_t(w) * h, 1)));
    };
    const std::filesystem::path dat = share / "dat", pic = share / "pic", role = share / "role";
    const bool ok = platform::CreateDirs(dat) && platform::CreateDirs(pic) && platform::CreateDirs(role) &&
                    platform::WriteFileReplacing(dat / "ShipItem.dat", items) &&
                    platform::WriteFileReplacing(dat / "SerShip.Dat", npc) &&
                    platform::WriteFileReplacing(dat / "snowlen.dat", SnowRangeTable()) &&
                    test::WriteArchive(pic / "MapMrg6.mrg", {{"9801", test::LzssLiterals(test::TileMapEntry(map))},
                                                                {"9857", test::LzssLiterals(test::TileMapEntry(headquarters))}}) &&
                    test::WriteArchive(dat / "SeaBK1.mrg", {{"9801", test::SeaGrid(land)}}) &&
                    test::WriteArchive(role / "npc28.mrg", sprites) &&
                    test::WriteArchive(pic / "BWFire.mrg", glow) && test::WriteArchive(pic / "MavShip.mrg", splashes) &&
                    test::WriteArchive(pic / "MavShip01.mrg", wreckage) &&
                    test::WriteArchive(dat / "WSG9.dat", {{"9902", large.map}, {"9903", small.map}}) &&
                    test::WriteArchive(pic / "SceneBG9.mrg", {{"9902", large.ground}, {"9903", small.ground}}) &&
                    test::WriteArchive(pic / "MavBoat.mrg", {{"B011", flat(156, 52, DemoShipyard::kMastColour)},
                                                             {"B020", flat(156, 52, DemoShipyard::kGunColour)}});
    if (!ok) error = "cannot write the demo sea";
    return ok;
}

}  // namespace qc::demo
