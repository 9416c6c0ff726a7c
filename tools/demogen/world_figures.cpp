#include "world_figures.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/sprite_writer.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {
// Palette indexes of a drawn figure; index 1 is the figure's own colour (its robe), so a
// pixel of a frame dump still names the character drawn there.
enum Ink : uint8_t { kClear = 0, kRobe = 1, kSkin, kHair, kTrousers, kShoe, kBelt, kLine, kEye, kSleeve };

// One frame of a figure in a long robe: head, robe with a high sash, sleeves, and legs
// below the robe's hem. `direction` follows the map's numbering (0 up the screen, then
// counter-clockwise: 2 left, 4 down, 6 right); `step` is the walk frame (0..7) or -1
// standing. The robe is the same 26 x 48 column (columns 7..32, rows 22..69) in every
// frame and direction, and below the sash (row 32 on) nothing else covers it, so a
// character's place and width read the same whether it walks or stands; the sleeves are
// a shade of their own.
test::SpriteFrameSpec FigureFrame(int direction, int step) {
    constexpr int W = kDemoFigureWidth, H = kDemoFigureHeight, cx = W / 2;
    std::vector<uint8_t> px(static_cast<size_t>(W) * H, kClear);
    auto set = [&](int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < W && y < H) px[static_cast<size_t>(y) * W + x] = c;
    };
    auto rect = [&](int x, int y, int w, int h, uint8_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) set(i, j, c);
    };
    // The walk cycle: a swing of -3..3 pixels (a coarse sine of the frame).
    static constexpr int kSwing[8] = {0, 2, 3, 2, 0, -2, -3, -2};
    const int swing = step < 0 ? 0 : kSwing[step % 8];
    const bool side = direction == 2 || direction == 6;
    const bool back = direction == 0 || direction == 1 || direction == 7;
    const int facing = (direction >= 5) ? 1 : (direction >= 1 && direction <= 3 ? -1 : 0);  // screen right, left

    // Legs and shoes below the hem: striding apart seen from the side, lifted in turn
    // seen from the front or back.
    constexpr int hem = 70;
    for (int leg = 0; leg < 2; ++leg) {
        const int sign = leg == 0 ? -1 : 1;
        int x = cx - 6 + leg * 7, lift = 0;
        if (side) x = cx - 3 + sign * swing * facing;
        else lift = std::max(0, sign * swing) / 2;
        rect(x, hem, 5, H - 2 - hem - lift, kTrousers);
        rect(x - (side && facing < 0 ? 1 : 0), H - 3 - lift, 6, 2, kShoe);
    }
    // The robe, its sash and the crossed collar of its front.
    rect(cx - 13, 22, 26, hem - 22, kRobe);
    rect(cx - 11, 30, 22, 2, kBelt);
    if (!back) {
        for (int k = 0; k < 7; ++k) {
            set(cx - 4 + k / 2 + (facing > 0 ? 2 : 0), 22 + k, kBelt);
            set(cx + 3 - k / 2 + (facing < 0 ? -2 : 0), 22 + k, kBelt);
        }
    }
    // Sleeves and hands, swinging opposite to the legs; seen from the side the near arm
    // hangs in front of the body's middle, never over it.
    for (int arm = 0; arm < 2; ++arm) {
        const int sign = arm == 0 ? -1 : 1;
        if (side) {
            if ((arm == 0) == (facing > 0)) continue;  // the far arm is behind the body
            const int hx = facing > 0 ? cx + 2 + std::max(0, swing) : cx - 7 - std::max(0, -swing);
            rect(hx, 23, 5, 10, kSleeve);
            rect(hx + 1, 33, 3, 3, kSkin);
        } else {
            const int drop = std::max(0, -sign * swing) / 2;
            const int ax = sign < 0 ? cx - 17 : cx + 13;
            rect(ax, 23 + drop, 4, 11, kSleeve);
            rect(ax, 34 + drop, 4, 3, kSkin);
        }
    }
    // Neck and head: a face toward the viewer, hair behind, a topknot.
    rect(cx - 2, 19, 4, 3, kSkin);
    for (int y = -7; y <= 7; ++y)
        for (int x = -7; x <= 7; ++x)
            if (x * x + y * y <= 50) set(cx + x, 12 + y, back ? kHair : kSkin);
    if (!back) {
        for (int y = -7; y <= -3; ++y)
            for (int x = -7; x <= 7; ++x)
                if (x * x + y * y <= 50) set(cx + x, 12 + y, kHair);
        if (facing != 0) {
            // Seen from the side the hair covers the back of the head.
            for (int y = -3; y <= 6; ++y)
                for (int x = 0; x <= 7; ++x)
                    if (x * x + y * y <= 50) set(cx - facing * x, 12 + y, kHair);
        }
        if (facing == 0) {
            set(cx - 3, 12, kEye), set(cx + 3, 12, kEye);
        } else {
            set(cx + facing * 4, 12, kEye);
            if (!side) set(cx - facing * 1, 12, kEye);
        }
    }
    rect(cx - 2, 2, 4, 3, kHair);
    // A dark line around the figure so it stands out on any ground.
    std::vector<uint8_t> out = px;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (px[static_cast<size_t>(y) * W + x] != kClear) continue;
            bool edge = false;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < W && ny < H && px[static_cast<size_t>(ny) * W + nx] != kClear) edge = true;
            }
            if (edge) out[static_cast<size_t>(y) * W + x] = kLine;
        }
    return test::SpriteFrameSpec{-kDemoFigureWidth / 2, -kDemoFigureHeight / 2, static_cast<uint16_t>(W),
                                 static_cast<uint16_t>(H), std::move(out)};
}

// Eight frames in each of the eight directions: the walk cycle, or standing still.
std::string FigureEntry(uint16_t colour, bool walking) {
    std::vector<uint16_t> palette(256, 0);
    palette[kRobe] = colour;
    palette[kSkin] = 0xF6B2;      // warm skin
    palette[kHair] = 0x2104;      // near black
    palette[kTrousers] = 0x3A6C;  // slate
    palette[kShoe] = 0x18C3;
    palette[kBelt] = 0x6A02;      // brown sash
    palette[kLine] = 0x1082;
    palette[kEye] = 0x0841;
    // The sleeves a darker shade of the robe (never the robe's own colour).
    palette[kSleeve] = static_cast<uint16_t>((colour >> 1) & 0x7BEF);
    std::vector<test::SpriteFrameSpec> frames;
    for (int d = 0; d < 8; ++d)
        for (int f = 0; f < 8; ++f) frames.push_back(FigureFrame(d, walking ? f : -1));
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
        char name[16];
        std::snprintf(name, sizeof name, "fce%03d", action + 1);
        const int32_t frames = action <= 15 || action == 22 || action == 25 ? 4 : 5;
        out.emplace_back(name, Frames(frames, 88, 88, static_cast<uint16_t>(kDemoEmoteColour + action)));
    }
    // The four aura glows: two dim 96 x 48 frames each, laid over the ground by per-channel
    // maximum (the second frame a step brighter).
    for (int32_t kind = 1; kind <= 4; ++kind) {
        char name[16];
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
        const std::string name = a.body;
        if (!test::WriteArchive(share / "role" / a.file,
                                {{name + "1", FigureEntry(a.figure.colour, true)},
                                 {name + "7", FigureEntry(a.figure.colour, false)}})) {
            error = std::string("cannot write role/") + a.file;
            return false;
        }
    }
    return true;
}

}  // namespace qc::demo
