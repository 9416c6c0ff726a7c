#include "demo_sea.h"
#include "demo_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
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

// Three frames side by side (or only the first): normal, pressed, disabled. Each frame is
// lit along its top and left edge (the rest of the face keeps its colour, the captions go
// on it) and may carry a glyph in dark strokes.
std::string SeaButton(int w, int h, uint16_t normal, SeaGlyph glyph = SeaGlyph::None, int frames = 3) {
    std::vector<uint16_t> px(static_cast<size_t>(w) * frames * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < frames * w; ++x) {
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
            px[size_t(y * frames * w + x)] = c;
        }
    return test::RawPicture12(frames * w, h, px);
}

// What a crew-post icon shows: a mast with its sail, a gun, a carpenter's hammer, a
// sailor on standby, the zone's pennant, an anchor.
enum class PostGlyph { Mast, Gun, Hammer, Sailor, Pennant, Anchor };

// One 18 x 18 post icon: a slate tile lit at its top and left edge, the glyph over it.
void DrawPostIcon(Canvas& c, int top, PostGlyph glyph) {
    constexpr uint16_t kTile = 0x6B6D, kWood = Rgb(150, 100, 50), kCanvasCloth = Rgb(235, 225, 195),
                       kIron = Rgb(40, 40, 48), kLit = Rgb(200, 200, 210);
    c.Rect(0, top, 18, 18, kTile);
    c.Rect(0, top, 18, 1, kLit);
    c.Rect(0, top, 1, 18, kLit);
    switch (glyph) {
    case PostGlyph::Mast:
        c.Rect(8, top + 2, 2, 14, kWood);
        c.Polygon({{10, top + 3}, {15, top + 8}, {10, top + 12}}, kCanvasCloth);
        break;
    case PostGlyph::Gun:
        c.Line(4, top + 11, 14, top + 6, kIron, 3);
        c.Disc(6, top + 13, 2, kWood);
        c.Disc(11, top + 13, 2, kWood);
        break;
    case PostGlyph::Hammer:
        c.Line(5, top + 15, 11, top + 6, kWood, 2);
        c.Rect(7, top + 3, 8, 4, kIron);
        break;
    case PostGlyph::Sailor:
        c.Disc(9, top + 5, 2, Rgb(240, 200, 160));
        c.Rect(7, top + 8, 5, 5, Rgb(40, 70, 160));
        c.Rect(7, top + 13, 2, 3, kIron);
        c.Rect(10, top + 13, 2, 3, kIron);
        break;
    case PostGlyph::Pennant:
        c.Rect(5, top + 2, 1, 14, kWood);
        c.Polygon({{6, top + 3}, {15, top + 6}, {6, top + 9}}, Rgb(220, 40, 40));
        break;
    case PostGlyph::Anchor:
        c.Rect(8, top + 3, 2, 11, kIron);
        c.Rect(5, top + 5, 8, 1, kIron);
        c.Line(3, top + 11, 8, top + 15, kIron, 2);
        c.Line(14, top + 11, 9, top + 15, kIron, 2);
        break;
    }
}

std::string PostIcons(std::initializer_list<PostGlyph> glyphs) {
    Canvas c(18, 18 * static_cast<int>(glyphs.size()), 0x6B6D);
    int top = 0;
    for (PostGlyph g : glyphs) DrawPostIcon(c, top, g), top += 18;
    return test::RawPicture12(c.Width(), c.Height(), c.Pixels());
}

// The mast sails: 16 frames of 22 x 23 (two rows of eight), the sail on its yard filling
// and swinging from frame to frame, on the colour key.
std::string SailFrames() {
    Canvas sheet(176, 46, 0);
    for (int s = 0; s < 16; ++s) {
        const int ox = (s % 8) * 22, oy = (s / 8) * 23;
        const int swing = (s % 8) - 4, belly = s / 8 + 1;
        sheet.Rect(ox + 10, oy + 1, 2, 21, Rgb(120, 75, 35));  // the mast
        sheet.Line(ox + 3 + swing / 2, oy + 3, ox + 18 - swing / 2, oy + 3, Rgb(120, 75, 35), 1);  // the yard
        sheet.Polygon({{ox + 4 + swing / 2, oy + 4}, {ox + 17 - swing / 2, oy + 4},
                       {ox + 17 - swing / 2 + belly, oy + 17}, {ox + 4 + swing / 2 + belly, oy + 17}},
                      DemoSea::kSailColour);
    }
    return test::RawPicture12(sheet.Width(), sheet.Height(), sheet.Pixels());
}

// The firing animation: four 86 x 83 frames of a muzzle flash growing and fading, drawn on
// the colour key.
std::string SeaFiringSheet() {
    constexpr int kW = 86, kH = 83;
    Canvas sheet(4 * kW, kH, 0);
    constexpr int kRadius[4] = {10, 22, 34, 28};
    for (int f = 0; f < 4; ++f) {
        const int cx = f * kW + kW / 2, cy = kH / 2, r = kRadius[f];
        // Rays first, then the fire ball over them: white-hot core, yellow, orange rim;
        // the last frame is smoke with a dying glow.
        for (int k = 0; k < 8; ++k) {
            const double a = 0.785398 * k + 0.3 * f;
            sheet.Line(cx, cy, cx + static_cast<int>(std::lround((r + 8) * std::cos(a))),
                       cy + static_cast<int>(std::lround((r + 8) * std::sin(a))), f == 3 ? Rgb(90, 90, 90) : Rgb(250, 150, 30), 2);
        }
        sheet.Disc(cx, cy, r, f == 3 ? Rgb(110, 105, 100) : Rgb(240, 110, 20));
        sheet.Disc(cx, cy, r * 2 / 3, f == 3 ? Rgb(200, 90, 30) : Rgb(255, 210, 50));
        if (f < 3) sheet.Disc(cx, cy, r / 3, Rgb(255, 255, 220));
    }
    return test::RawPicture12(sheet.Width(), sheet.Height(), sheet.Pixels());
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

// The compass of the ship control bar: five sheets of 76 x 76 frames drawn over each other
// at one place, black (the colour key) where a sheet draws nothing. Frame k of the 16-frame
// sheets (column k mod 8, row k div 8) points k sixteenths of a turn clockwise from the
// top; the wind's sheet has its 4 phases across and its 8 sectors (eighths of a turn) down.
enum class CompassLayer { Dial, Facing, Heading, Wanted };

constexpr int kCompassFrame = 76;

// A point `r` pixels from the frame's centre toward `turn` (in full turns, 0 up, clockwise).
std::pair<int, int> CompassPoint(double turn, double r) {
    constexpr double kTau = 6.283185307179586;
    const double c = kCompassFrame / 2.0 - 0.5;
    return {static_cast<int>(std::lround(c + r * std::sin(kTau * turn))),
            static_cast<int>(std::lround(c - r * std::cos(kTau * turn)))};
}

void DrawCompassFrame(Canvas& c, CompassLayer layer, int k) {
    const double turn = k / 16.0;
    auto line = [&](double t, double r0, double r1, uint16_t col, int thick) {
        const auto [x0, y0] = CompassPoint(t, r0);
        const auto [x1, y1] = CompassPoint(t, r1);
        c.Line(x0, y0, x1, y1, col, thick);
    };
    switch (layer) {
    case CompassLayer::Dial: {
        // A brass ring with sixteen ticks (longer at the four quarters) and a red north
        // mark; a glint runs round the ring from frame to frame.
        const int cx = kCompassFrame / 2;
        for (int y = 0; y < kCompassFrame; ++y)
            for (int x = 0; x < kCompassFrame; ++x) {
                const int d2 = (x - cx) * (x - cx) + (y - cx) * (y - cx);
                if (d2 <= 36 * 36 && d2 >= 32 * 32) c.Set(x, y, d2 >= 35 * 35 ? Rgb(110, 80, 30) : Rgb(190, 150, 60));
            }
        for (int t = 0; t < 16; ++t) line(t / 16.0, t % 4 == 0 ? 22 : 27, 31, t == 0 ? Rgb(220, 40, 30) : Rgb(230, 210, 150), t % 4 == 0 ? 2 : 1);
        const auto [gx, gy] = CompassPoint(turn, 34);
        c.Disc(gx, gy, 2, Rgb(255, 250, 210));
        break;
    }
    case CompassLayer::Facing: {
        // The own ship seen from above: a pointed hull along the facing, a deck stripe.
        const auto bow = CompassPoint(turn, 16), stern = CompassPoint(turn + 0.5, 12);
        const auto port = CompassPoint(turn - 0.25, 5), starboard = CompassPoint(turn + 0.25, 5);
        c.Polygon({bow, starboard, stern, port}, Rgb(150, 95, 45));
        line(turn, -9, 12, Rgb(210, 170, 110), 1);
        break;
    }
    case CompassLayer::Heading:
        line(turn, 0, 20, Rgb(200, 30, 30), 3);
        line(turn, 18, 24, Rgb(250, 90, 60), 1);
        break;
    case CompassLayer::Wanted:
        // The heading asked for: a yellow needle of dashes.
        for (int d = 6; d < 26; d += 6) line(turn, d, d + 3, Rgb(250, 220, 40), 2);
        break;
    }
}

std::string CompassSheet(CompassLayer layer) {
    Canvas sheet(8 * kCompassFrame, 2 * kCompassFrame, 0);
    for (int k = 0; k < 16; ++k) {
        Canvas f(kCompassFrame, kCompassFrame, 0);
        DrawCompassFrame(f, layer, k);
        for (int y = 0; y < kCompassFrame; ++y)
            for (int x = 0; x < kCompassFrame; ++x)
                sheet.Set((k % 8) * kCompassFrame + x, (k / 8) * kCompassFrame + y, f.At(x, y));
    }
    return test::RawPicture12(sheet.Width(), sheet.Height(), sheet.Pixels());
}

// The wind: three streaks blowing toward the sector's eighth of a turn, moving along it
// from phase to phase.
std::string WindSheet() {
    Canvas sheet(4 * kCompassFrame, 8 * kCompassFrame, 0);
    for (int sector = 0; sector < 8; ++sector)
        for (int phase = 0; phase < 4; ++phase) {
            Canvas f(kCompassFrame, kCompassFrame, 0);
            const double turn = sector / 8.0;
            for (int s = -1; s <= 1; ++s) {
                const auto side = CompassPoint(turn + 0.25, 7.0 * s);
                const int ox = side.first - kCompassFrame / 2, oy = side.second - kCompassFrame / 2;
                const double from = -18 + 4 * phase - 3 * std::abs(s);
                const auto [x0, y0] = CompassPoint(turn, from);
                const auto [x1, y1] = CompassPoint(turn, from + 14);
                f.Line(x0 + ox, y0 + oy, x1 + ox, y1 + oy, Rgb(170, 220, 250), 1);
            }
            for (int y = 0; y < kCompassFrame; ++y)
                for (int x = 0; x < kCompassFrame; ++x)
                    sheet.Set(phase * kCompassFrame + x, sector * kCompassFrame + y, f.At(x, y));
        }
    return test::RawPicture12(sheet.Width(), sheet.Height(), sheet.Pixels());
}

// An 8-bit shipyard picture of the canvas: its colours as the palette (colour 0, the key,
// first), at most 255 others.
std::string ShipyardPicture(const Canvas& c) {
    std::vector<uint16_t> palette{0};
    std::vector<uint8_t> idx(c.Pixels().size());
    for (size_t i = 0; i < idx.size(); ++i) {
        const uint16_t col = c.Pixels()[i];
        auto at = std::find(palette.begin(), palette.end(), col);
        if (at == palette.end()) {
            if (palette.size() == 256) at = palette.begin() + 1;  // out of room: the first colour
            else at = palette.insert(palette.end(), col);
        }
        idx[i] = static_cast<uint8_t>(at - palette.begin());
    }
    return test::RlePictureEntry(c.Width(), c.Height(), palette, test::PackRleRows(c.Width(), c.Height(), idx));
}

// The building screen's ground ("bsea001", 800 x 600): the ship's deck seen from above on
// the slipway, its planks running from the bow at the top to the stern, a darker rail
// round it; the quay's flagstones and the harbour water around it; on the right the
// builders' shed with a bay for each builder slot.
std::string ShipyardGround() {
    Canvas c(800, 600, Rgb(120, 120, 110));
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 700; ++x) {
            const bool water = x + y < 120 || (700 - x) + y < 120;
            if (water) c.Set(x, y, (Noise(x / 3, y, 5) & 31) < 4 ? Rgb(90, 150, 200) : Rgb(40, 90, 150));
            else if (x % 40 == 0 || y % 30 == 0) c.Set(x, y, Rgb(85, 85, 78));  // the flagstones' joints
        }
    const std::vector<std::pair<int, int>> hull{{350, 30}, {520, 80}, {660, 180}, {690, 330}, {670, 470},
                                                {600, 505}, {100, 505}, {30, 470}, {10, 330}, {40, 180}, {180, 80}};
    c.Polygon(hull, Rgb(95, 55, 25));  // the rail
    Canvas deck(800, 600, 0);
    deck.Polygon(hull, 1);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 700; ++x) {
            // The deck: the hull's inside, 8 pixels in from the rail.
            bool inside = true;
            for (int d = 0; d < 4 && inside; ++d) {
                const int dx = d == 0 ? 8 : d == 1 ? -8 : 0, dy = d == 2 ? 8 : d == 3 ? -8 : 0;
                inside = x + dx >= 0 && x + dx < 800 && y + dy >= 0 && y + dy < 600 && deck.At(x + dx, y + dy) == 1;
            }
            if (!inside) continue;
            const int plank = x / 18;
            uint16_t col = plank % 2 ? Rgb(180, 130, 75) : Rgb(170, 122, 68);
            if (x % 18 == 0) col = Rgb(110, 70, 35);                                  // seams
            else if ((y + plank * 97) % 160 == 0) col = Rgb(120, 80, 40);            // butt joints
            else if ((Noise(x, y / 6, 9) & 63) == 0) col = Rgb(150, 105, 55);       // grain
            c.Set(x, y, col);
        }
    // The builders' shed: timber walls, a bay (a dark opening) behind each builder slot.
    c.Rect(700, 0, 100, 600, Rgb(90, 60, 35));
    for (int x = 700; x < 800; x += 20) c.Rect(x, 0, 1, 600, Rgb(60, 40, 22));
    for (int top : {77, 181, 286, 386}) {
        c.Rect(722, top - 8, 76, 76, Rgb(50, 35, 20));
        c.Frame(722, top - 8, 76, 76, Rgb(160, 120, 70));
    }
    return ShipyardPicture(c);
}

// The name plate ("bname", keyed): a brass plate with rivets under the ship's name.
std::string ShipyardNamePlate() {
    Canvas c(190, 26, 0);
    c.Rect(0, 0, 190, 26, Rgb(110, 80, 30));
    c.Rect(2, 2, 186, 22, Rgb(200, 160, 60));
    c.Rect(2, 2, 186, 1, Rgb(240, 210, 130));
    c.Rect(5, 5, 180, 16, Rgb(60, 40, 20));  // the name's dark field
    for (int x : {4, 185}) c.Disc(x, 13, 1, Rgb(240, 210, 130));
    return ShipyardPicture(c);
}

// An empty part place ("Empty", 60 x 60): a dark recess in the deck, a dashed chalk line.
std::string ShipyardEmptyPlace() {
    Canvas c(60, 60, Rgb(70, 45, 22));
    for (int i = 0; i < 60; ++i)
        if ((i / 4) % 2 == 0)
            for (int e : {2, 57}) c.Set(i, e, Rgb(230, 225, 200)), c.Set(e, i, Rgb(230, 225, 200));
    return ShipyardPicture(c);
}

// The cabin ("B070"): three 52 x 52 build stages of a deckhouse, its frame, its walls and
// its roof.
std::string ShipyardCabin() {
    Canvas c(156, 52, Rgb(70, 45, 22));
    for (int f = 0; f < 3; ++f) {
        const int ox = 52 * f;
        c.Frame(ox + 6, 18, 40, 30, Rgb(150, 100, 50));
        if (f >= 1) c.Rect(ox + 7, 19, 38, 28, Rgb(160, 110, 60)), c.Rect(ox + 22, 30, 8, 17, Rgb(80, 50, 25));
        if (f >= 2) c.Polygon({{ox + 2, 19}, {ox + 26, 4}, {ox + 50, 19}}, Rgb(150, 40, 30));
    }
    return ShipyardPicture(c);
}

// A builder ("P001"-"P004", keyed): eight 50 x 50 frames stacked, a carpenter in `shirt`
// raising and striking his hammer.
std::string ShipyardBuilder(uint16_t shirt) {
    Canvas c(50, 400, 0);
    for (int f = 0; f < 8; ++f) {
        const int oy = 50 * f;
        c.Disc(22, oy + 10, 5, Rgb(235, 195, 150));          // head
        c.Rect(17, oy + 4, 10, 3, Rgb(60, 40, 20));           // hair
        c.Rect(16, oy + 16, 12, 16, shirt);                   // body
        c.Rect(17, oy + 32, 4, 14, Rgb(50, 50, 70));          // legs
        c.Rect(23, oy + 32, 4, 14, Rgb(50, 50, 70));
        const double a = 0.4 * (f < 4 ? f : 7 - f);           // the arm's swing
        const int hx = 28 + static_cast<int>(std::lround(12 * std::cos(a))), hy = oy + 18 - static_cast<int>(std::lround(12 * std::sin(a)));
        c.Line(27, oy + 18, hx, hy, Rgb(235, 195, 150), 2);  // arm
        c.Rect(hx - 3, hy - 3, 7, 4, Rgb(60, 60, 70));        // hammer head
    }
    return ShipyardPicture(c);
}

// A ship part's picture: three 52 x 52 build stages side by side on the dark recess of an
// empty place. The main mast ("B011") is a pole in its colour, its yard and, finished, its
// sail; the heavy gun ("B020") a barrel in its colour on a carriage. The part's colour runs
// through the middle of every stage, where the screen's tests read it.
std::string ShipyardPart(bool mast, uint16_t colour) {
    Canvas c(156, 52, Rgb(70, 45, 22));
    for (int f = 0; f < 3; ++f) {
        const int ox = 52 * f;
        if (mast) {
            if (f == 2) c.Polygon({{ox + 8, 14}, {ox + 44, 14}, {ox + 40, 40}, {ox + 12, 40}}, DemoSea::kSailColour);
            if (f >= 1) c.Rect(ox + 6, 10, 40, 4, Rgb(120, 75, 35));  // the yard
            c.Rect(ox + 22, f == 0 ? 20 : 2, 8, f == 0 ? 30 : 48, colour);
        } else {
            if (f >= 1) c.Disc(ox + 16, 38, 7, Rgb(120, 75, 35)), c.Disc(ox + 36, 38, 7, Rgb(120, 75, 35));
            c.Rect(ox + (f == 0 ? 18 : 6), 22, f == 0 ? 16 : 40, 8, colour);
            if (f == 2) c.Disc(ox + 46, 26, 3, Rgb(30, 30, 30));  // the muzzle
        }
    }
    return ShipyardPicture(c);
}

// The building panel's marks, on the colour key: the hover frame ("seaf22", a yellow
// outline of a 60 x 60 slot), the selection ("seaf23", red corner brackets), the discard
// mark ("seaf31", a red cross over the discard area) and the chat line's frame ("seaf33",
// a gold line round the channel button and the chat line, open inside).
std::string ShipyardMark(int kind) {
    if (kind == 31) {
        Canvas c(32, 44, 0);
        c.Line(4, 8, 27, 35, Rgb(60, 10, 10), 6);
        c.Line(27, 8, 4, 35, Rgb(60, 10, 10), 6);
        c.Line(4, 8, 27, 35, Rgb(230, 40, 30), 4);
        c.Line(27, 8, 4, 35, Rgb(230, 40, 30), 4);
        return test::RawPicture12(c.Width(), c.Height(), c.Pixels());
    }
    if (kind == 33) {
        Canvas c(440, 24, 0);
        c.Frame(0, 0, 440, 24, Rgb(110, 80, 30));
        c.Frame(1, 1, 438, 22, Rgb(200, 160, 60));
        return test::RawPicture12(c.Width(), c.Height(), c.Pixels());
    }
    Canvas c(60, 60, 0);
    if (kind == 22) {
        c.Frame(0, 0, 60, 60, Rgb(250, 230, 80));
        c.Frame(1, 1, 58, 58, Rgb(250, 230, 80));
    } else {
        for (int corner = 0; corner < 4; ++corner) {
            const int x = corner & 1 ? 47 : 0, y = corner & 2 ? 57 : 0;
            c.Rect(x, y, 13, 3, Rgb(230, 40, 30));
            c.Rect(corner & 1 ? 57 : 0, corner & 2 ? 47 : 0, 3, 13, Rgb(230, 40, 30));
        }
    }
    return test::RawPicture12(c.Width(), c.Height(), c.Pixels());
}

}  // namespace

void AppendSeaMenuPictures(std::vector<test::ArchiveEntry>& menu) {
    menu.emplace_back("seaf37", SeaBarPicture(800, 158));
    // The 76 x 76 sheets: 16 frames in two rows; the wind: 4 phases by 8 sectors.
    menu.emplace_back("seaf38", CompassSheet(CompassLayer::Dial));
    menu.emplace_back("seaf39", CompassSheet(CompassLayer::Facing));
    menu.emplace_back("seaf40", CompassSheet(CompassLayer::Heading));
    menu.emplace_back("seaf41", CompassSheet(CompassLayer::Wanted));
    menu.emplace_back("seaf42", WindSheet());
    menu.emplace_back("seaf43", SeaFiringSheet());
    menu.emplace_back("seaf44", SeaFlat(102, 78, 0x9CD3));
    menu.emplace_back("seaf65", SeaFlat(102, 78, 0x9CD3));
    menu.emplace_back("seaf45", SeaCanvas(170, 240));
    menu.emplace_back("seaf56", SailFrames());
    // The crew post pop-up: its background and the post icon of its mast rows.
    menu.emplace_back("seaf55", SeaCanvas(435, 130));
    menu.emplace_back("seaf74", PostIcons({PostGlyph::Anchor}));
    // The crew allotment and the supply windows.
    // The holy-beast window of levels 0-3, the feeding-item chooser and the sea-zone
    // building window.
    menu.emplace_back("seaf09", SeaCanvas(489, 331));
    menu.emplace_back("seaf01", SeaCanvas(335, 436));
    menu.emplace_back("seaedit", SeaCanvas(260, 350));
    menu.emplace_back("seaf07", SeaCanvas(330, 489));
    menu.emplace_back("seaf10", SeaCanvas(399, 507));
    // OK (a tick) and reset or cancel (a cross), and the close buttons.
    menu.emplace_back("seaf11", SeaButton(64, 28, DemoSeaBar::kCommandColour, SeaGlyph::Tick, 1));
    menu.emplace_back("seaf12", SeaButton(64, 28, DemoSeaBar::kCommandColour, SeaGlyph::Cross, 1));
    for (const char* key : {"seaf08", "seaf20"}) menu.emplace_back(key, SeaButton(23, 23, DemoSeaBar::kCommandColour, SeaGlyph::Cross, 1));
    for (const char* key : {"seaf13", "seaf14"}) menu.emplace_back(key, SeaButton(15, 15, DemoSeaBar::kCommandColour));
    // The shipyard panel's end button and the part order's "build it myself" (normal,
    // pressed and disabled frames).
    menu.emplace_back("seaf21", SeaButton(55, 26, DemoSeaBar::kCommandColour));
    for (const char* key : {"seaf35", "seaf35s"}) menu.emplace_back(key, SeaButton(64, 28, DemoSeaBar::kCommandColour));
    // The part order's hire button and its page arrows.
    for (const char* key : {"seaf34", "seaf34s"}) menu.emplace_back(key, SeaButton(64, 28, DemoSeaBar::kCommandColour));
    menu.emplace_back("seaf15", SeaButton(39, 37, 0x94B2, SeaGlyph::Left));
    menu.emplace_back("seaf16", SeaButton(39, 37, 0x94B2, SeaGlyph::Right));
    // The building panel's scroll arrows (the stock bar's, the place rows') and its marks.
    menu.emplace_back("seaf29", SeaButton(28, 28, 0x94B2, SeaGlyph::Left));
    menu.emplace_back("seaf30", SeaButton(28, 28, 0x94B2, SeaGlyph::Right));
    menu.emplace_back("seaf27", SeaButton(16, 16, 0x94B2, SeaGlyph::Left));
    menu.emplace_back("seaf28", SeaButton(16, 16, 0x94B2, SeaGlyph::Right));
    for (int kind : {22, 23, 31, 33}) menu.emplace_back("seaf" + std::to_string(kind), ShipyardMark(kind));
    // The post icons of the bar (masts, guns, repairs, standby) and the zone pennant.
    menu.emplace_back("seaf63", PostIcons({PostGlyph::Mast, PostGlyph::Gun, PostGlyph::Hammer, PostGlyph::Sailor}));
    menu.emplace_back("seaf69", PostIcons({PostGlyph::Pennant}));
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
    const std::filesystem::path dat = share / "dat", pic = share / "pic", role = share / "role";
    const bool ok = platform::CreateDirs(dat) && platform::CreateDirs(pic) && platform::CreateDirs(role) &&
                    platform::WriteFileReplacing(dat / "ShipItem.dat", items) &&
                    platform::WriteFileReplacing(dat / "SerShip.Dat", npc) &&
                    platform::WriteFileReplacing(dat / "snowlen.dat", SnowRangeTable()) &&
                    test::WriteArchive(pic / "MapMrg6.mrg", {{"9801", test::LzssLiterals(test::TileMapEntry(map))},
                                                                {"9857", test::LzssLiterals(test::TileMapEntry(headquarters))}}) &&
                    test::WriteArchive(dat / "SeaBK1.mrg", {{"9801", test::SeaGrid(land)}}) &&
                    // Its sea grid, a file of its own: no cell set (the layout editor reads a set cell as
                    // blocked water, so a facility can stand anywhere).
                    platform::WriteFileReplacing(dat / "9857.sbk", test::SeaGrid({})) &&
                    test::WriteArchive(role / "npc28.mrg", sprites) &&
                    test::WriteArchive(pic / "BWFire.mrg", glow) && test::WriteArchive(pic / "MavShip.mrg", splashes) &&
                    test::WriteArchive(pic / "MavShip01.mrg", wreckage) &&
                    test::WriteArchive(dat / "WSG9.dat", {{"9902", large.map}, {"9903", small.map}}) &&
                    test::WriteArchive(pic / "SceneBG9.mrg", {{"9902", large.ground}, {"9903", small.ground}}) &&
                    test::WriteArchive(pic / "MavBoat.mrg", {{"B011", ShipyardPart(true, DemoShipyard::kMastColour)},
                                                             {"B020", ShipyardPart(false, DemoShipyard::kGunColour)},
                                                             {"bsea001", ShipyardGround()},
                                                             {"bname", ShipyardNamePlate()},
                                                             {"bcomp1", ShipyardPicture(WindowPanel(399, 507, Rgb(40, 48, 64)))},
                                                             {"Empty", ShipyardEmptyPlace()},
                                                             {"B070", ShipyardCabin()},
                                                             {"P001", ShipyardBuilder(Rgb(40, 120, 60))},
                                                             {"P002", ShipyardBuilder(Rgb(40, 120, 60))},
                                                             {"P003", ShipyardBuilder(Rgb(60, 90, 170))},
                                                             {"P004", ShipyardBuilder(Rgb(170, 60, 50))}});
    if (!ok) error = "cannot write the demo sea";
    return ok;
}

}  // namespace qc::demo
