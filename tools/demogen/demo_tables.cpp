#include "demo_tables.h"

#include <cstdio>
#include <string>

#include "demo_arcade_games.h"
#include "support/picture_writer.h"

namespace qc::demo {

namespace {

// Colours are 16-bit with five bits of red, six of green and five of blue, so 0xF800 is pure red
// and 0x001F pure blue.
constexpr uint16_t kBoardWood = 0xCC68, kBoardLine = 0x2104, kBlackStone = 0x1082, kWhiteStone = 0xFFFF;

// Expects w * h indices in `idx`, each smaller than the palette's size. The size passed here must
// be the one the caller used to compute its offsets, or the rows shift against each other.
std::string BoardPicture(int w, int h, const std::vector<uint8_t>& idx, std::vector<uint16_t> palette) {
    return test::RlePictureEntry(w, h, palette, test::PackRleRows(w, h, idx));
}

// A board of 537 x 487 drawn at (263, 0): lines through the centres of the 21-pixel cells
// at (285 + 21c, 45 + 21r).
std::string GoBoardPicture(uint16_t wood) {
    const int w = 537, h = 487;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 1);
    for (int k = 0; k < 19; ++k) {
        // The picture's left edge lies at x 263, so the first cell starts at 285 - 263 = 22 inside
        // it, and 10 more reaches the middle of a 21-pixel cell. The last line (k = 18) falls at x
        // 410 and y 433, inside the 537 x 487 picture.
        const int x = 22 + 21 * k + 10, y = 45 + 21 * k + 10;
        // Both ends are included: the vertical lines run from y 55 to 433 and the horizontal ones
        // from x 32 to 410, which are the first and last crossing lines. The grid therefore closes
        // at its corners with nothing sticking out.
        for (int t = 55; t <= 55 + 18 * 21; ++t) idx[static_cast<size_t>(t * w + x)] = 2;
        for (int t = 32; t <= 32 + 18 * 21; ++t) idx[static_cast<size_t>(y * w + t)] = 2;
    }
    return BoardPicture(w, h, idx, {0x0000, wood, kBoardLine});
}

// Two discs of 19 pixels side by side: the black stone, then the white one.
std::string GoStonesPicture() {
    const int w = 38, h = 19;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The disc centres are 9 and 19 + 9 = 28. With a squared radius of 81 a disc spans its
            // 19 columns exactly, so the two stones meet at x 18 and 19 without overlapping; the
            // corners keep index 0.
            const int cx = x < 19 ? 9 : 28, dx = x - cx, dy = y - 9;
            if (dx * dx + dy * dy <= 81) idx[static_cast<size_t>(y * w + x)] = x < 19 ? 1 : 2;
        }
    return BoardPicture(w, h, idx, {0x0000, kBlackStone, kWhiteStone});
}

// A box without transparent pixels: index 1 inside and a one-pixel edge of index 2.
std::string FilledPicture(int w, int h, uint16_t fill, uint16_t edge) {
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) idx[static_cast<size_t>(y * w + x)] = 2;
    return BoardPicture(w, h, idx, {0x0000, fill, edge});
}

// The ring is square and two pixels thick; its inside keeps index 0, so what lies beneath shows
// through.
std::string RingPicture(int size, uint16_t colour) {
    std::vector<uint8_t> idx(static_cast<size_t>(size) * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (x < 2 || y < 2 || x >= size - 2 || y >= size - 2) idx[static_cast<size_t>(y * size + x)] = 1;
    return BoardPicture(size, size, idx, {0x0000, colour});
}

// `frames` frames of w x h in one row, each a filled box whose shade moves with the frame.
std::string StripPicture(int frames, int w, int h, uint16_t colour) {
    // One image row spans all frames, so the row stride is frames * w and frame f starts at column
    // f * w. The two-pixel margin round each box stays transparent and keeps neighbouring frames
    // apart.
    std::vector<uint8_t> idx(static_cast<size_t>(frames * w) * h, 0);
    for (int f = 0; f < frames; ++f)
        for (int y = 2; y < h - 2; ++y)
            for (int x = 2; x < w - 2; ++x) idx[static_cast<size_t>(y * frames * w + f * w + x)] = (x + f) % 8 < 4 ? 1 : 2;
    return BoardPicture(frames * w, h, idx, {0x0000, colour, 0xFFFF});
}

// A frame of one pixel around a transparent inside.
std::string OutlinePicture(int w, int h, uint16_t colour) {
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) idx[static_cast<size_t>(y * w + x)] = 1;
    return BoardPicture(w, h, idx, {0x0000, colour});
}

// Cards of cw x ch in 13 columns (rank) by 4 rows (diamonds, hearts, clubs, spades): a white
// face with a suit-coloured bar whose height grows with the rank.
std::string CardFacesPicture(int cw, int ch) {
    const int w = 13 * cw, h = 4 * ch;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 13; ++r)
            for (int y = 1; y < ch - 1; ++y)
                for (int x = 1; x < cw - 1; ++x) {
                    // The bar stands on y = ch - 5 and grows upwards. For ch = 90 the first rank
                    // gives 1 * 82 / 13 = 6 rows (y 80 to 85) and the last 13 * 82 / 13 = 82 rows
                    // (y 4 to 85). Multiplying before dividing keeps the integer steps even, so
                    // each rank has its own height.
                    const bool bar = x >= cw / 4 && x < cw / 2 && y >= ch - 4 - (r + 1) * (ch - 8) / 13 && y < ch - 4;
                    // The first two suit rows take the red index and the other two the dark one.
                    // The outermost pixel of each card is not visited and stays transparent.
                    idx[static_cast<size_t>((s * ch + y) * w + r * cw + x)] = bar ? (s < 2 ? 2 : 3) : 1;
                }
    return BoardPicture(w, h, idx, {0x0000, 0xFFFF, 0xF800, 0x2104});
}

// The fourteen chess-mahjong pieces in two rows of seven cells of cw x ch (red, then black).
std::string MahjongPiecesPicture(int cw, int ch) {
    const int w = 7 * cw, h = 2 * ch;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 7; ++k)
            for (int y = 1; y < ch - 1; ++y)
                for (int x = 1; x < cw - 1; ++x) {
                    // The mark's width tells the seven pieces of a row apart. For cw = 43 it
                    // starts at x 14 and is 43 / 24 + 2 = 3 pixels wide for the first piece and
                    // 301 / 24 + 2 = 14 for the last.
                    const bool mark = x >= cw / 3 && x < cw / 3 + (k + 1) * cw / 24 + 2 && y >= ch / 3 && y < 2 * ch / 3;
                    idx[static_cast<size_t>((row * ch + y) * w + k * cw + x)] = mark ? (row == 0 ? 2 : 3) : 1;
                }
    return BoardPicture(w, h, idx, {0x0000, 0xEF5D, 0xF800, 0x2104});
}

}  // namespace

// Nothing reaches the disk until the whole list is built; the result and the error text are those
// of the final merge.
bool WriteTableGamePictures(const std::filesystem::path& share, std::string& error) {
    std::vector<test::ArchiveEntry> e;
    e.push_back({"F_back", FilledPicture(535, 482, 0x2A65, 0x1A04)});
    e.push_back({"F_Desk", FilledPicture(370, 270, 0x3B0A, 0x8410)});
    e.push_back({"F_back2", FilledPicture(370, 270, 0x3B0A, 0xC618)});
    e.push_back({"F_Head", OutlinePicture(70, 90, 0xC618)});
    e.push_back({"F_status", OutlinePicture(78, 18, 0x8410)});
    const std::pair<const char*, int> portraits[] = {{"man", 4}, {"woman", 5}, {"bman", 4}, {"bwoman", 5}};
    int shade = 0;
    for (const auto& [prefix, count] : portraits)
        for (int n = 1; n <= count; ++n) {
            char name[24];
            // The precision pads the number to two digits, giving names such as "man01" and
            // "bwoman05".
            std::snprintf(name, sizeof name, "%s%.2d", prefix, n);
            // The counter runs on across all four groups, so the 18 portraits differ in colour.
            // The cast keeps the low 16 bits: the first is 0x8841, and from the sixteenth on the
            // sum passes 0xFFFF and wraps, to 0x0410 there.
            e.push_back({name, FilledPicture(60, 60, static_cast<uint16_t>(0x8000 + 0x0841 * ++shade), 0xFFFF)});
        }
    // The card game.
    e.push_back({"F_poker", CardFacesPicture(68, 90)});
    // Twice the cell size in both directions, on the same 13 x 4 layout, so a card has the same
    // column and row in both sheets.
    e.push_back({"F_Bpoker", CardFacesPicture(136, 180)});
    e.push_back({"F_porkU", FilledPicture(68, 90, 0x001F, 0xFFFF)});
    // The side players' backs are turned: width and height are swapped against the upright 68 x 90
    // card.
    e.push_back({"F_porkL", FilledPicture(90, 68, 0x001F, 0xFFFF)});
    e.push_back({"F_porkR", FilledPicture(90, 68, 0x0010, 0xFFFF)});
    // `s` is a std::string so that b + s joins text; two plain character pointers could not be
    // added.
    for (const std::string s : {"", "s"}) {
        for (const char* b : {"Btn_pork", "Btn_Rec", "Btn_bleave"}) e.push_back({b + s, StripPicture(2, 55, 34, 0x0400)});
        e.push_back({"A_win" + s, StripPicture(4, 80, 40, 0xFFE0)});
        e.push_back({"A_four" + s, StripPicture(8, 100, 40, 0xF81F)});
        e.push_back({"A_same" + s, StripPicture(8, 100, 40, 0x07FF)});
        // These are the widest strips: 53 frames of 100 pixels make a row of 5,300.
        e.push_back({"A_four2" + s, StripPicture(53, 100, 40, 0xF81F)});
        e.push_back({"A_same2" + s, StripPicture(53, 100, 40, 0x07FF)});
        for (const char* b : {"Btn_Eat", "Btn_Get", "Btn_Leave"}) e.push_back({b + s, StripPicture(2, 70, 34, 0x0400)});
        e.push_back({"F_master" + s, FilledPicture(24, 24, 0xFD20, 0xFFFF)});
        for (int k = 1; k <= 4; ++k) e.push_back({"Str_felling" + std::to_string(k) + s, FilledPicture(60, 20, 0xFFE0, 0x2104)});
    }
    e.push_back({"Btn_pass", StripPicture(2, 55, 34, 0x0400)});
    e.push_back({"A_PWash", StripPicture(12, 80, 80, 0xC618)});
    for (int k = 1; k <= 4; ++k) e.push_back({"A_Arr" + std::to_string(k), StripPicture(8, 24, 24, 0xFFE0)});
    e.push_back({"F_X2", FilledPicture(24, 24, 0xF800, 0xFFFF)});
    // Chess-mahjong.
    e.push_back({"F_Chess", MahjongPiecesPicture(43, 47)});
    e.push_back({"F_ChessB", MahjongPiecesPicture(86, 94)});
    e.push_back({"F_ChessC", FilledPicture(43, 47, 0x4C0A, 0xEF5D)});
    e.push_back({"F_ChessU", FilledPicture(43, 47, 0x4C0A, 0xEF5D)});
    e.push_back({"F_ChessL", FilledPicture(45, 47, 0x4C0A, 0xEF5D)});
    e.push_back({"F_ChessR", FilledPicture(45, 47, 0x3A08, 0xEF5D)});
    e.push_back({"A_wash", StripPicture(6, 80, 80, 0xC618)});
    e.push_back({"A_fu", StripPicture(4, 60, 40, 0xFFE0)});
    e.push_back({"A_Gun", StripPicture(4, 60, 40, 0xF800)});
    e.push_back({"Btn_fu", FilledPicture(60, 24, 0xFFE0, 0x2104)});
    e.push_back({"Btn_gun", FilledPicture(60, 24, 0xF800, 0x2104)});
    e.push_back({"Str_draw", FilledPicture(60, 24, 0x07E0, 0x2104)});
    // The panels: score buttons, the leave box, the countdown digits and the emote panel.
    for (const char* b : {"Btn_Again", "Btn_Over", "Btn_LYes", "Btn_LNO"}) e.push_back({b, StripPicture(2, 70, 34, 0x0400)});
    e.push_back({"F_Confirm", FilledPicture(186, 90, 0x3B0A, 0xFFFF)});
    e.push_back({"Str_Num", StripPicture(10, 55, 55, 0xFFE0)});
    e.push_back({"F_feeling", FilledPicture(108, 58, 0x4208, 0x8410)});
    e.push_back({"Btn_feeling", FilledPicture(40, 160, 0xFD20, 0x2104)});
    for (int k = 1; k <= 4; ++k) e.push_back({"F_Tk" + std::to_string(k), OutlinePicture(80, 60, 0xFFFF)});
    const int emoteFrames[4] = {20, 30, 20, 20};
    // The frame count differs by emote, 30 for the second and 20 for the others; the table is
    // indexed from 0 while the names count from 1.
    for (int k = 1; k <= 4; ++k) e.push_back({"A_feeling" + std::to_string(k), StripPicture(emoteFrames[k - 1], 40, 40, 0xFFE0)});
    e.push_back({"A_pass", FilledPicture(40, 20, 0xC618, 0x2104)});
    // The shark games put their pictures into the same archive: keep them.
    return MergeIntoArchive(share / "pic" / "LixGame.mrg", e, error);
}

void AppendBoardTablePictures(std::vector<test::ArchiveEntry>& sprites) {
    sprites.push_back({"BWBG1", GoBoardPicture(kBoardWood)});
    sprites.push_back({"BWBG2", GoBoardPicture(0xB5A8)});
    sprites.push_back({"BWChess", GoStonesPicture()});
    sprites.push_back({"BWSel", RingPicture(24, 0xF800)});
    sprites.push_back({"chess5", FilledPicture(86, 122, 0x4208, 0x8410)});
    // The buttons: three 86 x 48 frames side by side (hovered, normal, pressed).
    const std::pair<const char*, uint16_t> buttons[] = {{"chess2", 0x03E0}, {"chess3", 0x7800}, {"BWHand", 0x000F},
                                                        {"BWStop", 0x7BE0}};
    // Each button is drawn as one box of 3 * 86 = 258 pixels, so its three frames share one colour
    // and the side edges appear only on the first and last frame.
    for (const auto& [name, colour] : buttons)
        for (const std::string suffix : {"", "s"})
            sprites.push_back({std::string(name) + suffix, FilledPicture(258, 48, colour, 0xFFFF)});
    // The Chinese chess board, its river label, its pieces (red 1-7, black 8-14) and ring.
    sprites.push_back({"ChessBg", FilledPicture(440, 487, 0xCC68, kBoardLine)});
    sprites.push_back({"chess1", FilledPicture(360, 30, 0xCC68, kBoardLine)});
    for (int p = 1; p <= 14; ++p) {
        char name[24];
        // Three digits with leading zeros, "chess001" to "chess014"; the ring below takes the next
        // number, 015.
        std::snprintf(name, sizeof name, "chess%.3d", p);
        sprites.push_back({name, FilledPicture(44, 48, p <= 7 ? 0xF800 : 0x2104, 0xFFE0)});
    }
    sprites.push_back({"chess015", RingPicture(48, 0x07E0)});
}

}  // namespace qc::demo
