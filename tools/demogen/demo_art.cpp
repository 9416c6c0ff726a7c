/*
 * Paints ground textures, a village map, interface panels and item icons in memory. Canvas drawing
 * ends in Set, which drops pixels outside the surface, while the texture painters use Bgr::Put,
 * which wraps coordinates round the tile and clamps channels. Variation comes from Noise, a pure
 * function of position and seed, so the same arguments give the same picture. Later strokes cover
 * earlier ones, so call order matters, and an icon gets its outline last. Icons are drawn at 36 x
 * 36 and then scaled; the village map tiles the grass and dirt textures and paints its features
 * over them.
 */
#include "demo_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/picture_writer.h"

namespace qc::demo {

// The far edges x + w and y + h are excluded, and a zero or negative size draws nothing. Clipping
// is left to Set, pixel by pixel.
void Canvas::Rect(int x, int y, int w, int h, uint16_t c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Canvas::Frame(int x, int y, int w, int h, uint16_t c) {
    Rect(x, y, w, 1, c);
    Rect(x, y + h - 1, w, 1, c);
    Rect(x, y, 1, h, c);
    Rect(x + w - 1, y, 1, h, c);
}

void Canvas::Disc(int cx, int cy, int r, uint16_t c) { Ellipse(cx, cy, r, r, c); }

// Tests x²/rx² + y²/ry² <= 1 multiplied out, so no division or rounding comes in. The products are
// formed in 64 bits because four factors can outgrow an int. The shape is 2 * rx + 1 pixels wide:
// rx = 12 about column 18 covers columns 6 to 30.
void Canvas::Ellipse(int cx, int cy, int rx, int ry, uint16_t c) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x)
            if (static_cast<int64_t>(x) * x * ry * ry + static_cast<int64_t>(y) * y * rx * rx <=
                static_cast<int64_t>(rx) * rx * ry * ry)
                Set(cx + x, cy + y, c);
}

void Canvas::Line(int x0, int y0, int x1, int y1, uint16_t c, int thickness) {
    // Stepping along the longer axis leaves no gaps: (8, 28) to (27, 7) differs by 19 and 21, so
    // it takes 21 steps. The lower limit of 1 keeps a line whose ends coincide from dividing by
    // zero.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int s = 0; s <= steps; ++s) {
        const int x = x0 + (x1 - x0) * s / steps, y = y0 + (y1 - y0) * s / steps;
        // Stamps a square at each step. An odd thickness is centred on the line (3 covers x - 1 to
        // x + 1); an even one leans up and left (2 covers x - 1 and x).
        Rect(x - thickness / 2, y - thickness / 2, thickness, thickness, c);
    }
}

// Scanline fill: for each row it collects where the edges cross the row's centre, sorts the
// crossings and fills between pairs. Fewer than three points draw nothing, and the last point
// joins the first by itself. Only rows on the canvas are visited.
void Canvas::Polygon(const std::vector<std::pair<int, int>>& p, uint16_t c) {
    if (p.size() < 3) return;
    int top = h_, bottom = -1;
    for (const auto& [x, y] : p) top = std::min(top, y), bottom = std::max(bottom, y);
    for (int y = std::max(0, top); y <= std::min(h_ - 1, bottom); ++y) {
        std::vector<double> xs;
        for (size_t i = 0; i < p.size(); ++i) {
            const auto [ax, ay] = p[i];
            const auto [bx, by] = p[(i + 1) % p.size()];
            const double yc = y + 0.5;
            // The points are whole numbers and yc ends in .5, so a scanline never passes through a
            // vertex and the crossings come in even numbers. A horizontal edge fails both tests,
            // which also keeps by - ay from being zero in the division.
            if ((ay <= yc && by > yc) || (by <= yc && ay > yc)) xs.push_back(ax + (yc - ay) * (bx - ax) / double(by - ay));
        }
        // Crossings arrive in the order of the edges, not from left to right, and the pairing
        // below needs them ascending.
        std::sort(xs.begin(), xs.end());
        // A pixel is filled when its centre lies at or after the left crossing and before the
        // right one. Crossings at 10 and 26 fill columns 10 to 25, so polygons that share an edge
        // neither overlap nor leave a gap.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x < static_cast<int>(std::ceil(xs[i + 1] - 0.5)); ++x)
                Set(x, y, c);
    }
}

// Recolours background pixels that touch a drawn pixel above, below, left or right, so the line
// lies outside the shape and diagonal contact does not count. With a nonzero `inside`, one of
// those neighbours must have that colour; with 0, any pixel that is not background will do.
void Canvas::Outline(uint16_t inside, uint16_t background, uint16_t line) {
    // Neighbours are read from this copy. Read from the live pixels, a freshly drawn line would
    // itself count as shape and spread on to the right and downward.
    const std::vector<uint16_t> before = px_;
    const auto was = [&](int x, int y) {
        // Outside the canvas counts as background, so the picture's edge draws no line of its own.
        return x >= 0 && y >= 0 && x < w_ && y < h_ ? before[static_cast<size_t>(y) * w_ + x] : background;
    };
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (was(x, y) == background &&
                (was(x - 1, y) != background || was(x + 1, y) != background || was(x, y - 1) != background ||
                 was(x, y + 1) != background) &&
                (was(x - 1, y) == inside || was(x + 1, y) == inside || was(x, y - 1) == inside || was(x, y + 1) == inside ||
                 inside == 0))
                Set(x, y, line);
}

// Palette index 0 is the transparent entry and 1 the colour. The height must be at least 1, and a
// picture one or two rows high comes out wholly transparent.
std::string OneColourElementPicture(int w, int h, uint16_t colour) {
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 1);
    for (int x = 0; x < w; ++x) idx[static_cast<size_t>(x)] = idx[static_cast<size_t>((h - 1) * w + x)] = 0;
    return test::RlePictureEntry(w, h, {0x0000, colour}, test::PackRleRows(w, h, idx));
}

// The arithmetic is unsigned and wraps, so negative coordinates and large products are well
// defined. No state is kept between calls; callers get independent values by changing the second
// argument or the seed.
uint32_t Noise(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0xFF;
}

namespace {

// The cell sizes given to Smooth (8, 16, 32, 48, 96) and the wave periods in WaterTextureBgr
// divide these sizes. A new size has to keep that, or seams appear where tiles meet.
constexpr int kTexW = 480, kTexH = 384;

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Smooth value noise with a period that divides the texture, so neighbouring cells of
// one texture join without a seam.
double Smooth(int x, int y, int cell, uint32_t seed) {
    const int gx = kTexW / cell, gy = kTexH / cell;
    const int cx = x / cell, cy = y / cell;
    const double fx = double(x % cell) / cell, fy = double(y % cell) / cell;
    // Lattice indices wrap round the texture. With cell 48 there are 10 columns, so at x = 479 the
    // right-hand neighbour, column 10, becomes column 0 and the last pixels blend toward the
    // first.
    const auto v = [&](int i, int j) { return Noise((i % gx + gx) % gx, (j % gy + gy) % gy, seed) / 255.0; };
    // The 3t² - 2t³ easing is flat at both ends, so the slope does not jump at cell borders and
    // the lattice stays hidden.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = v(cx, cy) * (1 - sx) + v(cx + 1, cy) * sx;
    const double bottom = v(cx, cy + 1) * (1 - sx) + v(cx + 1, cy + 1) * sx;
    return top * (1 - sy) + bottom * sy;
}

// One texture tile, with bytes stored blue, green, red although Put takes red, green, blue.
// Callers may pass sums outside 0 to 255, since Put clamps them.
struct Bgr {
    std::vector<uint8_t> px = std::vector<uint8_t>(size_t(kTexW) * kTexH * 3);
    void Put(int x, int y, int r, int g, int b) {
        // A remainder of a negative number is negative in C++, so the size is added and the
        // remainder taken again: x = -1 becomes 479. Strokes that leave one side thus come back on
        // the other and the tile stays seamless.
        x = (x % kTexW + kTexW) % kTexW, y = (y % kTexH + kTexH) % kTexH;
        const size_t i = (size_t(y) * kTexW + size_t(x)) * 3;
        px[i] = Clamp(b), px[i + 1] = Clamp(g), px[i + 2] = Clamp(r);
    }
};

}  // namespace

std::vector<uint8_t> GrassTextureBgr(const uint8_t (&rgb)[3]) {
    Bgr t;
    for (int y = 0; y < kTexH; ++y)
        for (int x = 0; x < kTexW; ++x) {
            const double patch = Smooth(x, y, 48, 11) * 0.6 + Smooth(x, y, 16, 12) * 0.4;
            // The broad patches give up to 25 either way and the fine grain up to 10. Green takes
            // the whole shade and red and blue half, so bright spots also look greener.
            const int shade = static_cast<int>((patch - 0.5) * 50) + (static_cast<int>(Noise(x, y, 13)) - 128) / 12;
            t.Put(x, y, rgb[0] + shade / 2, rgb[1] + shade, rgb[2] + shade / 2);
        }
    // Blades: short slanted strokes, lighter at the tip.
    for (int i = 0; i < 2600; ++i) {
        // Noise has 256 values for 480 columns, so scaling alone skips some columns; the extra 0
        // or 1 reaches them. The largest result is 478 + 1 = 479, still inside the tile.
        const int x = static_cast<int>(Noise(i, 1, 14) * kTexW / 256 + Noise(i, 2, 14) % 2);
        const int y = static_cast<int>(Noise(i, 3, 14) * kTexH / 256 + Noise(i, 4, 14) % 2);
        const int lean = static_cast<int>(Noise(i, 5, 14) % 3) - 1;
        const int len = 3 + static_cast<int>(Noise(i, 6, 14) % 4);
        for (int k = 0; k < len; ++k) {
            // k counts upward from the root, so green starts 10 below the base and, in the longest
            // blade (k = 5), ends 30 above it.
            const int light = 10 + k * 8;
            t.Put(x + lean * k / 2, y - k, rgb[0] - 10 + light / 2, rgb[1] - 20 + light, rgb[2] - 10 + light / 3);
        }
    }
    // A few flowers.
    for (int i = 0; i < 40; ++i) {
        const int x = static_cast<int>(Noise(i, 7, 15) * kTexW / 256), y = static_cast<int>(Noise(i, 8, 15) * kTexH / 256);
        const bool yellow = Noise(i, 9, 15) % 2 == 0;
        for (const auto& [dx, dy] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}})
            t.Put(x + dx, y + dy, 240, yellow ? 220 : 240, yellow ? 60 : 240);
        t.Put(x, y, 250, 180, 40);
    }
    return t.px;
}

std::vector<uint8_t> DirtTextureBgr(const uint8_t (&rgb)[3]) {
    Bgr t;
    for (int y = 0; y < kTexH; ++y)
        for (int x = 0; x < kTexW; ++x) {
            const double patch = Smooth(x, y, 32, 21) * 0.7 + Smooth(x, y, 8, 22) * 0.3;
            const int shade = static_cast<int>((patch - 0.5) * 44) + (static_cast<int>(Noise(x, y, 23)) - 128) / 10;
            t.Put(x, y, rgb[0] + shade, rgb[1] + shade, rgb[2] + shade * 2 / 3);
        }
    // Pebbles: small light ovals with a dark lower edge.
    for (int i = 0; i < 420; ++i) {
        const int x = static_cast<int>(Noise(i, 1, 24) * kTexW / 256), y = static_cast<int>(Noise(i, 2, 24) * kTexH / 256);
        const int r = 1 + static_cast<int>(Noise(i, 3, 24) % 3);
        const int grey = 150 + static_cast<int>(Noise(i, 4, 24) % 60);
        // The oval is one pixel wider on each side than it is high. Since dy grows downward, - dy
        // * 12 shades it from light at the top to dark below: for r = 3, from 36 above the grey to
        // 36 under it.
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r - 1; dx <= r + 1; ++dx)
                if (dx * dx * r * r + dy * dy * (r + 1) * (r + 1) <= r * r * (r + 1) * (r + 1))
                    t.Put(x + dx, y + dy, grey - dy * 12, grey - 10 - dy * 12, grey - 30 - dy * 12);
    }
    return t.px;
}

std::vector<uint8_t> WaterTextureBgr(const uint8_t (&rgb)[3], int frame) {
    Bgr t;
    const double kPi = 3.14159265358979;
    for (int y = 0; y < kTexH; ++y)
        for (int x = 0; x < kTexW; ++x) {
            // Two crossing swells whose periods divide the texture, moved by the frame.
            const double a = std::sin(2 * kPi * (x / 96.0 + y / 48.0 + frame / 3.0));
            // The phase moves a third of a turn per frame, so frame 3 would equal frame 0 and the
            // three frames loop. The opposite signs make the two swells travel against each other.
            const double b = std::sin(2 * kPi * (x / 160.0 - y / 96.0 - frame / 3.0));
            const double depth = Smooth(x, y, 96, 31) - 0.5;
            const int shade = static_cast<int>(a * 14 + b * 10 + depth * 30);
            t.Put(x, y, rgb[0] + shade / 2, rgb[1] + shade, rgb[2] + shade);
        }
    // Crests: short light arcs, drifting with the frame.
    for (int i = 0; i < 260; ++i) {
        const int x = static_cast<int>(Noise(i, 1, 32) * kTexW / 256) + frame * 4;
        const int y = static_cast<int>(Noise(i, 2, 32) * kTexH / 256);
        const int len = 5 + static_cast<int>(Noise(i, 3, 32) % 6);
        for (int k = -len; k <= len; ++k) {
            // A parabola with its middle highest, since y grows downward. For len = 6 the middle
            // is at -2 and the ends at 36 / 13 - 2 = 0.
            const int dy = k * k / (len * 2 + 1) - len / 3;
            t.Put(x + k, y + dy, 200, 230, 250);
        }
    }
    return t.px;
}

// Paints in layers: grass and roads, then the pond, houses and fences, each covering what lies
// beneath. Houses and roads are placed from the centre, but the pond and one house use fixed rows
// or columns, so a different size shifts them against each other.
std::string VillageGroundJpeg(int w, int h) {
    const uint8_t grass[3] = {52, 114, 40}, dirt[3] = {170, 130, 80};
    const std::vector<uint8_t> g = GrassTextureBgr(grass), d = DirtTextureBgr(dirt);
    std::vector<uint8_t> bgr(size_t(w) * h * 3);
    const auto put = [&](int x, int y, uint8_t r, uint8_t gg, uint8_t b) {
        // Features may run past the picture and are cut here rather than wrapped. Channels arrive
        // as bytes without clamping, so callers must keep their sums within 0 to 255.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const size_t i = (size_t(y) * w + size_t(x)) * 3;
        bgr[i] = b, bgr[i + 1] = gg, bgr[i + 2] = r;
    };
    const auto copy = [&](const std::vector<uint8_t>& tex, int x, int y) {
        const size_t j = (size_t(y % kTexH) * kTexW + size_t(x % kTexW)) * 3;
        put(x, y, tex[j + 2], tex[j + 1], tex[j]);
    };
    // Roads: a crossing through the middle and a ring lane, with a square where they meet.
    const int cx = w / 2, cy = h / 2;
    const auto road = [&](int x, int y) {
        // One value from -4 to 4 per 40 x 40 block, so road edges shift in short steps and the
        // half width stays between 56 and 64.
        const int wobble = static_cast<int>(Noise(x / 40, y / 40, 41) % 9) - 4;
        if (std::abs(y - cy) < 60 + wobble || std::abs(x - cx) < 60 + wobble) return true;
        if (std::abs(x - cx) < 260 && std::abs(y - cy) < 200) return true;  // the square
        // This distance is constant along a diamond, not a circle. The lane's middle at 760 lies
        // 760 pixels above and below the centre but about 1013 to either side.
        const int ring = std::abs(x - cx) * 3 / 4 + std::abs(y - cy);
        return std::abs(ring - 760) < 40 + wobble;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) copy(road(x, y) ? d : g, x, y);
    // A pond in the north-west, with a lighter rim.
    const auto pond = [&](int px, int py, int rx, int ry) {
        for (int y = py - ry - 6; y <= py + ry + 6; ++y)
            for (int x = px - rx - 6; x <= px + rx + 6; ++x) {
                // The value is 1 on the shoreline. Water lies within it, and the rim reaches to
                // 1.12 or to the loop's limit 6 pixels past the radii, whichever comes first.
                const double e = double(x - px) * (x - px) / (rx * rx) + double(y - py) * (y - py) / (ry * ry);
                if (e <= 1.0) {
                    const int wave = static_cast<int>(std::sin((x + y * 2) / 9.0) * 12);
                    put(x, y, 30 + wave / 2, 90 + wave, 170 + wave);
                } else if (e <= 1.12) {
                    put(x, y, 150, 140, 100);
                }
            }
    };
    pond(520, 420, 240, 150);
    // Houses: walls with a door and windows under a roof, along the roads.
    const auto house = [&](int x, int y, int hw, int hh, int tint) {
        // The roof takes the top two fifths and the walls start right below: a height of 180 gives
        // 72 roof rows and 108 wall rows.
        const int roofH = hh * 2 / 5;
        for (int j = 0; j < hh - roofH; ++j)
            for (int i = 0; i < hw; ++i) {
                const bool beam = i < 4 || i >= hw - 4 || j % 40 < 3;
                put(x + i, y + roofH + j, beam ? 110 : 215, beam ? 70 : 200, beam ? 40 : 170);
            }
        for (int j = 0; j < roofH; ++j) {
            // The eaves widen from 12 pixels at the top to 19 at the lowest row, which makes the
            // roof flare.
            const int over = 12 + j * 8 / std::max(roofH, 1);
            for (int i = -over; i < hw + over; ++i) {
                const bool ridge = (i + j * 2) % 14 < 2 || j % 10 == 0;
                put(x + i, y + j, ridge ? 40 : 70 + tint, ridge ? 40 : 60 + tint / 3, ridge ? 50 : 70);
            }
        }
        const int doorW = hw / 5, doorH = (hh - roofH) / 2;
        for (int j = 0; j < doorH; ++j)
            for (int i = 0; i < doorW; ++i) put(x + hw / 2 - doorW / 2 + i, y + hh - doorH + j, 90, 50, 30);
        // For a width of 240 the windows cover columns 40 to 79 and 160 to 199, clear of the door
        // at 96 to 143.
        for (const int wx : {hw / 6, hw * 4 / 6})
            for (int j = 0; j < doorH / 2; ++j)
                for (int i = 0; i < hw / 6; ++i) {
                    const bool bar = i % 8 == 0 || j % 8 == 0;
                    put(x + wx + i, y + roofH + 20 + j, bar ? 90 : 40, bar ? 50 : 35, bar ? 30 : 30);
                }
    };
    for (int k = 0; k < 6; ++k) {
        // The second argument of Noise differs between the two rows, so facing houses get separate
        // roof tints. A tint stays below 60, which keeps the roof's red in range.
        house(cx - 1300 + k * 420, cy - 340, 240, 180, int(Noise(k, 1, 42) % 60));
        house(cx - 1300 + k * 420, cy + 110, 240, 180, int(Noise(k, 2, 42) % 60));
    }
    house(cx + 500, 200, 320, 220, 40);
    house(cx - 150, cy - 170, 300, 150, 70);  // the hall on the square
    // Fences along the lanes.
    for (int x = 100; x < w - 100; x += 16)
        for (int j = 0; j < 22; ++j) {
            // Two columns make a post. The rails on rows 6 and 15 are as long as the loop's step
            // of 16, so they meet the next post without a gap.
            put(x, cy + 420 + j, 120, 80, 40), put(x + 1, cy + 420 + j, 120, 80, 40);
            if (j == 6 || j == 15)
                for (int i = 0; i < 16; ++i) put(x + i, cy + 420 + j, 140, 95, 50);
        }
    return test::MakeJpegBgr(w, h, bgr, 85);
}

// Works on each packed field by itself and rounds down, so repeated use can reach 0, the
// transparent key. The panel painters therefore put a lower limit on the result.
uint16_t Darker(uint16_t c) {
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return static_cast<uint16_t>((r * 3 / 5) << 11 | (g * 3 / 5) << 5 | (b * 3 / 5));
}

// Adds half the distance to the field's maximum, so a field cannot overflow into its neighbour:
// red 0 becomes 15 and 31 stays 31.
uint16_t Lighter(uint16_t c) {
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return static_cast<uint16_t>((r + (31 - r) / 2) << 11 | (g + (63 - g) / 2) << 5 | (b + (31 - b) / 2));
}

Canvas WindowPanel(int w, int h, uint16_t base) {
    Canvas c(w, h, base);
    const int f = kWindowFrameWidth;
    // Below 28 pixels in either direction the frame is left out, which also keeps opposite corner
    // brackets apart.
    if (w < 4 * f || h < 4 * f) return c;  // too small for a frame: a plain panel
    // 0 is the transparent key: the darkest lines keep a trace of colour.
    const uint16_t outline = std::max<uint16_t>(Darker(Darker(base)), 0x0841), lit = Lighter(base),
                   shade = std::max<uint16_t>(Darker(base), 0x0841);
    const uint16_t gold = Rgb(200, 160, 60), goldDark = Rgb(120, 90, 30);
    // The columns are drawn after the rows, so they decide the shared corners: the top right pixel
    // takes `bottom` and the bottom left takes `top`.
    auto ring = [&](int i, uint16_t top, uint16_t bottom) {
        // Row/column i from the edge: `top` along the top and left, `bottom` along the
        // bottom and right (light from the top left).
        for (int x = i; x < w - i; ++x) c.Set(x, i, top), c.Set(x, h - 1 - i, bottom);
        for (int y = i; y < h - i; ++y) c.Set(i, y, top), c.Set(w - 1 - i, y, bottom);
    };
    ring(0, outline, outline);
    ring(1, lit, shade);
    ring(2, lit, shade);
    ring(3, gold, goldDark);
    // Light and shade swap sides here, so the frame rises to the gold line and sinks again toward
    // the ground. The seven rings fill kWindowFrameWidth exactly; changing that constant means
    // changing this list.
    ring(4, shade, lit);
    ring(5, shade, lit);
    ring(6, outline, outline);
    // Corner brackets: gold L-shapes along the frame, each with a stud in the corner, all
    // inside the frame's width.
    const int arm = std::min(w, h) / 6;
    // Bit 0 picks the right side and bit 1 the bottom. The put helper counts dx and dy inward from
    // the chosen corner, so one drawing is mirrored four times.
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = corner & 1, bottom = corner & 2;
        auto put = [&](int dx, int dy, uint16_t col) {
            c.Set(right ? w - 1 - dx : dx, bottom ? h - 1 - dy : dy, col);
        };
        for (int t = 1; t < f - 1; ++t)
            for (int a = 0; a < arm; ++a) {
                const uint16_t col = (t == 1 || t == f - 2 || a == arm - 1) ? goldDark : gold;
                put(a, t, col);
                put(t, a, col);
            }
        for (int dy = 1; dy < f - 1; ++dy)
            for (int dx = 1; dx < f - 1; ++dx) {
                // A disc of radius 2 about (3, 3), drawn after the bracket so that it lies on top.
                // Offsets count inward, so the lit half faces the panel's own corner in all four
                // places, not always the top left.
                const int ex = dx - f / 2, ey = dy - f / 2;
                if (ex * ex + ey * ey <= 4) put(dx, dy, ex + ey < 0 ? Lighter(gold) : goldDark);
            }
    }
    return c;
}

Canvas TooltipPanel(int w, int h, uint16_t base) {
    Canvas c(w, h, base);
    const int f = kTooltipFrameWidth;
    if (w < 4 * f || h < 4 * f) return c;
    const uint16_t outline = kDarkLine, shade = std::max<uint16_t>(Darker(base), kDarkLine);
    for (int x = 0; x < w; ++x) c.Set(x, 0, outline), c.Set(x, h - 1, outline);
    for (int y = 0; y < h; ++y) c.Set(0, y, outline), c.Set(w - 1, y, outline);
    c.Frame(1, 1, w - 2, h - 2, kTooltipGold);
    c.Frame(2, 2, w - 4, h - 4, shade);
    // A gold diamond in each corner, within the frame's width.
    for (int corner = 0; corner < 4; ++corner) {
        // The centre sits on the gold line, one pixel in, so the arms reach only rings 0 to 2 and
        // the ground stays untouched.
        const int cx = corner & 1 ? w - 2 : 1, cy = corner & 2 ? h - 2 : 1;
        for (int d = -1; d <= 1; ++d) c.Set(cx + d, cy, Lighter(kTooltipGold)), c.Set(cx, cy + d, Lighter(kTooltipGold));
    }
    return c;
}

namespace {

// Declared ahead because both icon painters call it before its definition further down; the
// unnamed namespaces in one source file are the same namespace.
Canvas DrawShape(IconShape shape, uint16_t colour, uint16_t ground, uint16_t line);

// Nearest-pixel scaling, which adds no blended colours. Only the width is compared with `size`, so
// the source must be square, as the 36 x 36 icons are. At size 120, column 119 reads 119 * 36 /
// 120 = 35, the last one.
Canvas Scaled(const Canvas& c, int size, uint16_t ground) {
    if (size == c.Width()) return c;
    Canvas big(size, size, ground);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) big.Set(x, y, c.At(x * c.Width() / size, y * c.Height() / size));
    return big;
}

}  // namespace

Canvas ItemIcon(IconShape shape, uint16_t colour, int size) {
    const uint16_t ground = Rgb(52, 44, 36);
    Canvas c = DrawShape(shape, colour, ground, Rgb(16, 12, 8));
    // The border goes on before scaling and grows with the icon: at 120 it is 4 pixels wide on the
    // left and 3 on the right.
    c.Frame(0, 0, 36, 36, Rgb(96, 84, 64));
    return Scaled(c, size, ground);
}

Canvas TiledItemIcon(IconShape shape, uint16_t colour, int size) {
    const int r = (colour >> 11) & 31, g = (colour >> 5) & 63, b = colour & 31;
    // Green has six bits against five, so red and blue are doubled to weigh the same. The sum runs
    // from 0 to 187; a middle grey of (15, 31, 15) gives 91 and so gets the light ink.
    const bool light = r * 2 + g + b * 2 > 100;
    const uint16_t ink = light ? Darker(Darker(colour)) : Lighter(Lighter(colour));
    // The shape in one ink, at two thirds of the size, on the item's own colour.
    const Canvas shapeOnly = DrawShape(shape, ink, 0, ink);
    Canvas c(36, 36, colour);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Takes two of every three source columns and rows (0, 1, 3, 4, ...), which shrinks 36
            // to 24 and leaves a margin of 6 all round.
            const uint16_t p = shapeOnly.At(x * 36 / 24, y * 36 / 24);
            // The shape was drawn on ground 0, so anything else belongs to it. Steel, wood and
            // highlights all turn into the one ink, which leaves a silhouette.
            if (p != 0) c.Set(6 + x, 6 + y, ink);
        }
    return Scaled(c, size, colour);
}

namespace {

// Coordinates are fixed for a 36 x 36 canvas. Parts drawn in exactly the ground colour would merge
// with it and get no outline.
Canvas DrawShape(IconShape shape, uint16_t colour, uint16_t ground, uint16_t line) {
    Canvas c(36, 36, ground);
    const uint16_t light = Lighter(colour), dark = Darker(colour);
    const uint16_t steel = Rgb(200, 205, 215), wood = Rgb(140, 90, 40);
    // There is no default case: a shape without one yields plain ground, so a new IconShape value
    // needs its own case here.
    switch (shape) {
        case IconShape::Sword:
            c.Line(8, 28, 27, 7, steel, 3);
            c.Line(9, 27, 27, 8, light);
            c.Line(7, 20, 15, 28, colour, 3);  // guard
            c.Line(4, 32, 9, 27, wood, 3);
            break;
        case IconShape::Blade:
            c.Polygon({{8, 28}, {26, 6}, {30, 9}, {13, 30}}, steel);
            c.Line(26, 7, 12, 29, light);
            c.Line(6, 24, 14, 31, colour, 3);
            c.Line(3, 33, 8, 28, wood, 3);
            break;
        case IconShape::Armour:
            c.Polygon({{8, 8}, {14, 5}, {22, 5}, {28, 8}, {30, 16}, {26, 16}, {26, 31}, {10, 31}, {10, 16}, {6, 16}}, colour);
            c.Line(18, 7, 18, 30, dark);
            c.Rect(10, 20, 16, 2, dark);
            break;
        case IconShape::Token:
            c.Polygon({{10, 6}, {26, 6}, {28, 10}, {28, 30}, {8, 30}, {8, 10}}, colour);
            c.Frame(12, 11, 12, 15, dark);
            c.Rect(15, 15, 6, 2, dark);
            c.Rect(15, 19, 6, 2, dark);
            break;
        case IconShape::Pill:
            c.Disc(18, 19, 11, colour);
            c.Disc(14, 15, 3, light);
            break;
        case IconShape::Book:
            c.Rect(8, 6, 20, 25, colour);
            c.Rect(8, 6, 3, 25, dark);
            c.Rect(14, 10, 10, 7, light);
            c.Rect(26, 8, 2, 22, Rgb(235, 230, 210));
            break;
        case IconShape::Bun:
            c.Ellipse(18, 21, 12, 9, colour);
            c.Ellipse(18, 17, 9, 6, light);
            c.Line(14, 14, 18, 18, dark);
            c.Line(22, 14, 18, 18, dark);
            break;
        case IconShape::Wood:
            c.Rect(6, 11, 24, 7, colour);
            c.Rect(6, 20, 24, 7, colour);
            c.Disc(30, 14, 3, light);
            c.Disc(30, 23, 3, light);
            c.Line(8, 14, 26, 14, dark);
            c.Line(8, 23, 26, 23, dark);
            break;
        case IconShape::Pouch:
            c.Ellipse(18, 22, 11, 9, colour);
            c.Polygon({{12, 14}, {24, 14}, {21, 9}, {15, 9}}, dark);
            c.Line(6, 16, 30, 16, wood, 2);
            break;
        case IconShape::Dart:
            // Two long diamonds crossed at (18, 18) make a four-pointed star; the disc covers the
            // crossing.
            c.Polygon({{18, 4}, {22, 18}, {18, 32}, {14, 18}}, colour);
            c.Polygon({{4, 18}, {18, 14}, {32, 18}, {18, 22}}, colour);
            c.Disc(18, 18, 3, light);
            break;
        case IconShape::Powder:
            c.Polygon({{10, 12}, {26, 12}, {29, 30}, {7, 30}}, Rgb(230, 220, 190));
            c.Rect(12, 7, 12, 6, colour);
            c.Rect(11, 18, 14, 6, colour);
            break;
        case IconShape::Rocket:
            c.Rect(15, 8, 6, 20, colour);
            c.Polygon({{15, 8}, {21, 8}, {18, 3}}, light);
            c.Line(18, 28, 18, 33, wood);
            c.Disc(10, 8, 2, Rgb(255, 230, 80));
            c.Disc(27, 11, 2, Rgb(255, 120, 200));
            break;
        case IconShape::Charm:
            c.Rect(11, 5, 14, 27, Rgb(235, 215, 110));
            c.Line(14, 10, 22, 10, colour, 2);
            c.Line(18, 10, 18, 27, colour, 2);
            c.Line(13, 18, 23, 22, colour, 2);
            break;
        case IconShape::Flask:
            c.Disc(18, 22, 10, colour);
            c.Rect(15, 6, 6, 9, colour);
            c.Rect(14, 4, 8, 3, wood);
            c.Disc(14, 20, 3, light);
            break;
        case IconShape::Map:
            c.Polygon({{5, 9}, {31, 7}, {30, 29}, {6, 31}}, Rgb(220, 195, 140));
            c.Line(9, 25, 16, 17, colour, 2);
            c.Line(16, 17, 24, 20, colour, 2);
            c.Line(22, 11, 27, 16, Rgb(200, 30, 30), 2);
            c.Line(27, 11, 22, 16, Rgb(200, 30, 30), 2);
            break;
        case IconShape::Gift:
            c.Rect(7, 13, 22, 18, colour);
            c.Rect(16, 13, 4, 18, Rgb(240, 210, 60));
            c.Rect(7, 19, 22, 3, Rgb(240, 210, 60));
            c.Ellipse(13, 10, 5, 3, Rgb(240, 210, 60));
            c.Ellipse(23, 10, 5, 3, Rgb(240, 210, 60));
            break;
        case IconShape::Heart:
            c.Disc(13, 14, 7, colour);
            c.Disc(23, 14, 7, colour);
            // The top edge runs from column 6 to 30, the outer limits of the two discs, so the
            // lobes pass into the point without a step.
            c.Polygon({{6, 16}, {30, 16}, {18, 31}}, colour);
            c.Disc(11, 12, 2, light);
            break;
        case IconShape::Hammer:
            c.Line(9, 31, 22, 13, wood, 3);
            c.Polygon({{14, 8}, {24, 2}, {33, 15}, {23, 21}}, Rgb(120, 125, 135));
            c.Line(16, 8, 25, 4, steel);
            break;
        case IconShape::Ore:
            c.Polygon({{5, 25}, {10, 12}, {19, 7}, {29, 12}, {32, 26}, {22, 31}, {11, 31}}, colour);
            c.Polygon({{10, 13}, {19, 8}, {21, 17}, {12, 20}}, light);
            c.Disc(25, 22, 2, Rgb(210, 215, 230));
            c.Disc(14, 26, 1, Rgb(210, 215, 230));
            break;
        case IconShape::TaxSlip:
            c.Rect(8, 4, 20, 28, Rgb(238, 230, 205));
            c.Rect(11, 9, 14, 2, dark);
            c.Rect(11, 14, 14, 1, dark);
            c.Rect(11, 18, 14, 1, dark);
            c.Rect(11, 22, 9, 1, dark);
            c.Disc(22, 26, 4, Rgb(200, 30, 30));
            break;
        case IconShape::Feed:
            c.Ellipse(18, 24, 12, 7, colour);
            // The remainders scatter nine grains without a random source. Multiples of 7 modulo 17
            // do not repeat here, so each grain has its own column, from 10 to 26, and rows stay
            // within 17 to 23.
            for (int i = 0; i < 9; ++i) c.Disc(10 + (i * 7) % 17, 17 + (i * 3) % 7, 2, Rgb(230, 200, 90));
            break;
        case IconShape::Blank:
            c.Rect(8, 8, 20, 20, colour);
            break;
    }
    // With 0 as `inside`, parts of any colour are outlined. It has to follow the switch, since
    // strokes added later would cover the line or stick out without one.
    c.Outline(0, ground, line);
    return c;
}

}  // namespace

}  // namespace qc::demo
