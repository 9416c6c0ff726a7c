// Drawing from code for the demo's pictures: small deterministic painters for ground
// textures and item icons, so that the demo shows a world rather than flat blocks
// without any outside art.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qc::demo {

// An RGB565 drawing surface (colour 0 is left as the transparent key where a format has
// one).
class Canvas {
public:
    Canvas(int w, int h, uint16_t fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}
    int Width() const { return w_; }
    int Height() const { return h_; }
    const std::vector<uint16_t>& Pixels() const { return px_; }
    uint16_t At(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
    void Set(int x, int y, uint16_t c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y) * w_ + x] = c;
    }
    void Rect(int x, int y, int w, int h, uint16_t c);
    void Frame(int x, int y, int w, int h, uint16_t c);
    void Disc(int cx, int cy, int r, uint16_t c);
    void Ellipse(int cx, int cy, int rx, int ry, uint16_t c);
    void Line(int x0, int y0, int x1, int y1, uint16_t c, int thickness = 1);
    // A filled convex or simple polygon (even-odd rule).
    void Polygon(const std::vector<std::pair<int, int>>& points, uint16_t c);
    // Every pixel of colour `from` becomes `to` (outline passes, shading).
    void Outline(uint16_t inside, uint16_t background, uint16_t line);

private:
    int w_, h_;
    std::vector<uint16_t> px_;
};

// RGB565 of 8-bit channels.
constexpr uint16_t Rgb(int r, int g, int b) {
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// A scene element's picture entry: w x h of one colour, its top and bottom rows
// transparent.
std::string OneColourElementPicture(int w, int h, uint16_t colour);

// A colour shaded toward black (three fifths of each channel) and lit halfway to white.
uint16_t Darker(uint16_t c);
uint16_t Lighter(uint16_t c);

// A repeatable pseudo-random number of a position and a seed (0..255).
uint32_t Noise(int x, int y, uint32_t seed);

// The 480 x 384 ground textures as blue-green-red rows for the JPEG writer: grass with
// blades and speckles, dirt with pebbles and ruts, water with wave crests whose phase
// moves with `frame` (0..2, the water's animation frames).
std::vector<uint8_t> GrassTextureBgr(const uint8_t (&rgb)[3]);
std::vector<uint8_t> DirtTextureBgr(const uint8_t (&rgb)[3]);
std::vector<uint8_t> WaterTextureBgr(const uint8_t (&rgb)[3], int frame);

// The scene maps' ground picture ("Pic\SceneBG.mrg" entry "0000", w x h) as a JPEG: a
// village of grass crossed by dirt roads around a square, houses with tiled roofs along
// the roads, a pond and fences; the smaller scene map shows its top-left corner.
std::string VillageGroundJpeg(int w, int h);

// What an item icon shows.
enum class IconShape {
    Sword, Blade, Armour, Token, Pill, Book, Bun, Wood, Pouch, Dart, Powder, Rocket, Charm,
    Flask, Map, Gift, Heart, Hammer, Ore, TaxSlip, Blank, Feed,
};

// An item icon of w x h (36 x 36 in the bags, 120 x 120 as the item's picture): the shape
// drawn in `colour` with a dark outline on a plain slot ground; the shape covers the
// icon's middle so a glance at its centre gives its colour.
Canvas ItemIcon(IconShape shape, uint16_t colour, int size);
// The same shape drawn small in a shade of `colour` on a tile of `colour` itself: the
// icon keeps the item's colour as its ground.
Canvas TiledItemIcon(IconShape shape, uint16_t colour, int size);

// A window's background picture of w x h: a lacquered frame kWindowFrameWidth pixels wide
// (dark outline, lit bevel, a gold trim line, a shaded inner edge, gold corner brackets
// with a stud) around a ground of `base`. The ground inside the frame stays `base`
// exactly, so what a window draws on it, and a test that finds the window by its colour,
// read as on a plain panel.
constexpr int kWindowFrameWidth = 7;
Canvas WindowPanel(int w, int h, uint16_t base);

// A tooltip's ground of w x h: a dark outline, a gold line and a shaded line around a
// ground of `base`, which stays `base` exactly from kTooltipFrameWidth pixels in (the
// tooltip's texts start further in); a lighter gold diamond sits in each corner.
constexpr int kTooltipFrameWidth = 3;
constexpr uint16_t kTooltipGold = Rgb(200, 160, 60);
// The darkest line of the newer pictures: never the transparent key, and not 0x0841, which
// windows use as a text colour.
constexpr uint16_t kDarkLine = Rgb(24, 16, 8);
Canvas TooltipPanel(int w, int h, uint16_t base);

}  // namespace qc::demo
