// The demo pictures of the game stage's windows: each a colour of its own, so that a
// screenshot shows where each part lies and tests can find a gauge's end by its colour;
// the large windows are framed panels on their colour, the system bar's buttons are drawn
// as buttons on theirs.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "demo_art.h"
#include "demo_data.h"
#include "support/picture_writer.h"

namespace qc::demo {
namespace {

// `frames` side-by-side frames of w x h in one colour (never 0, the transparent key); a
// pressed frame (the second) is darker. A button of two frames is raised: its normal frame
// lit along the top and left edge and shaded along the bottom and right, its pressed frame
// the other way round (sunk); inside the edges each frame keeps its colour.
std::string Flat(int w, int h, uint16_t colour, int frames = 1) {
    const int total = w * frames;
    std::vector<uint16_t> px(static_cast<size_t>(total) * h, colour);
    if (frames > 1) {
        const auto dark = static_cast<uint16_t>((colour >> 1) & 0x7BEF);
        for (int y = 0; y < h; ++y)
            for (int x = w; x < 2 * w && x < total; ++x) px[static_cast<size_t>(y) * total + x] = dark ? dark : 0x0841;
    }
    if (frames == 2 && w >= 8 && h >= 8) {
        for (int f = 0; f < 2; ++f) {
            const uint16_t face = px[static_cast<size_t>(f * w)];
            const uint16_t lit = Lighter(face), shade = std::max<uint16_t>(Darker(face), kDarkLine);
            const uint16_t topLeft = f == 0 ? lit : shade, bottomRight = f == 0 ? shade : lit;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint16_t& p = px[static_cast<size_t>(y) * total + f * w + x];
                    if (y == h - 1 || x == w - 1) p = bottomRight;
                    else if (y == 0 || x == 0) p = topLeft;
                }
        }
    }
    return test::RawPicture12(total, h, px);
}

struct FlatSpec {
    const char* key;
    int w, h;
    uint16_t colour;
    int frames;
};

// The keys the windows name, with sizes that fit their places on the screen.
const std::vector<FlatSpec>& Specs() {
    static const std::vector<FlatSpec> specs{
        // Control bar: panels, frames, the four gauges full and compact, the 重创 and
        // 寒毒 bars, status icons, rows, clock and buttons.
        {"yu009", 160, 108, 0x3186, 1}, {"yu010", 160, 66, 0x4208, 1},  {"yu022", 146, 21, 0x6B4D, 1},
        {"yu023", 39, 24, 0x6B4D, 1},   {"yu016", 136, 15, 0x07E0, 1},  {"yu017", 136, 15, 0xF800, 1},
        {"yu014", 136, 15, 0xFFE0, 1},  {"yu015", 136, 15, 0x001F, 1},  {"yu020", 31, 18, 0x07E0, 1},
        {"yu021", 31, 18, 0xF800, 1},   {"yu018", 31, 18, 0xFFE0, 1},   {"yu019", 31, 18, 0x001F, 1},
        {"yu048", 136, 15, 0x8010, 1},  {"yu055", 136, 15, 0x07FF, 1},  {"yu041", 18, 18, 0xFC00, 1},
        {"yu042", 18, 18, 0x041F, 1},   {"yu043", 18, 18, 0xFFE0, 1},   {"yu044", 18, 18, 0xF81F, 1},
        {"yu045", 18, 18, 0x87F0, 1},   {"yu046", 18, 18, 0xC618, 1},   {"yu047", 18, 18, 0xFA00, 1},
        {"yu002", 380, 31, 0x52AA, 1},  {"yu003", 380, 86, 0x39E7, 1},  {"yu001", 380, 22, 0x52AA, 1},
        {"yu008", 252, 66, 0x2945, 1},  {"yu011", 19, 19, 0xA514, 2},   {"yu004", 21, 31, 0xA514, 2},
        {"yu007", 19, 19, 0xA514, 2},   {"yu006", 19, 18, 0xA514, 2},   {"yu024", 18, 17, 0xA514, 2},
        {"yu025", 18, 17, 0xA514, 2},   {"yu027", 11, 13, 0xA514, 2},   {"yu028", 11, 13, 0xA514, 2},
        {"yu026", 18, 18, 0xA514, 2},   {"yu029", 132 * 13, 158, 0x8C51, 1}, {"yu030", 132 * 8, 158, 0x8C51, 1},
        {"yu058", 132, 158, 0x8C51, 1}, {"add016", 90, 170, 0x4A49, 1},
        // The second message window's background at the bar's right end, below the clock.
        {"yu005", 252, 108, 0x2945, 1},
        // Character sheet: background, status figures and walking sprites, arrows, close.
        {"inf007", 523, 458, 0x3A8A, 1}, {"inf001", 40, 60, 0x07E0, 1}, {"inf002", 40, 60, 0xF800, 1},
        {"inf003", 40, 60, 0xFFFF, 1},   {"inf008", 40, 60, 0xC618, 1}, {"inf004", 24, 12, 0x07E0, 1},
        {"inf005", 24, 12, 0xF800, 1},   {"inf006", 24, 12, 0xFFFF, 1}, {"inf009", 24, 12, 0xC618, 1},
        {"arr201", 36, 20, 0xA514, 2},   {"arr202", 36, 20, 0xA514, 2}, {"cls002", 16, 16, 0xD000, 2},
        // The resource radar's background and the wish-reading window's.
        {"radar", 101, 102, 0x0320, 1}, {"Beatify", 376, 251, 0x6A0C, 1},
        // Top-up windows: the background, the method buttons, the card field, refresh.
        {"add002", 260, 240, 0x9CD3, 1}, {"dianka", 48, 20, 0x2C8A, 2}, {"an_zhifubao", 65, 20, 0x1A5F, 2},
        {"an_weixin", 48, 20, 0x2E85, 2}, {"cwugon26", 152, 32, 0x2104, 1}, {"shuaxin", 48, 20, 0x6B4D, 2},
        // Account windows: the registration's buttons, the password change's background,
        // the play-time top-up's refresh and payment buttons.
        {"m9_001", 48, 20, 0x8C51, 2}, {"m9_002", 48, 20, 0x2C8A, 2}, {"add007", 254, 300, 0x9CD3, 1},
        {"mcdfresh", 66, 28, 0x6B4D, 2}, {"Mcd001", 128, 64, 0x2C8A, 2}, {"Mcd003", 128, 64, 0x1A5F, 2},
        // System-button bar (the five window buttons are drawn by SystemButtons): three
        // frames for the slide button, and its backdrop.
        {"yu013", 24, 24, 0xFB56, 3}, {"yu012", 42, 44, 0x2965, 1},
        // System menu: background and its ten entries in both display types' names.
        {"sys001", 523, 458, 0x3A2F, 1},
        {"add031", 140, 30, 0x9CF3, 2}, {"add032", 140, 30, 0x9CF3, 2}, {"add033", 140, 30, 0x9CF3, 2},
        {"add034", 140, 30, 0x9CF3, 2}, {"add035", 140, 30, 0x9CF3, 2}, {"add036", 140, 30, 0x9CF3, 2},
        {"add037", 140, 30, 0x9CF3, 2}, {"add038", 140, 30, 0x9CF3, 2}, {"add039", 140, 30, 0x9CF3, 2},
        {"add040", 140, 30, 0x9CF3, 2}, {"sys002", 140, 30, 0x9CF3, 2}, {"sys003", 140, 30, 0x9CF3, 2},
        {"sys004", 140, 30, 0x9CF3, 2}, {"sys005", 140, 30, 0x9CF3, 2}, {"sys006", 140, 30, 0x9CF3, 2},
        {"sys007", 140, 30, 0x9CF3, 2}, {"sys008", 140, 30, 0x9CF3, 2}, {"sys009", 140, 30, 0x9CF3, 2},
        {"sys010", 140, 30, 0x9CF3, 2}, {"sys011", 140, 30, 0x9CF3, 2},
        // Contest windows: the quiz window, its exchange (group cells, button), the
        // sect war's camp window (background, name frame, corners, camp emblems, titles,
        // battlefields, field arrows).
        {"ash006", 500, 400, 0xEF19, 1}, {"ash007", 11, 9, 0x8410, 1},
        {"ash008", 11, 9, 0xFFE0, 1},    {"famark24", 70, 30, 0x0400, 1},
        {"ash005", 500, 400, 0x2945, 1}, {"market06", 150, 30, 0x4208, 1}, {"bullet01", 33, 36, 0xC618, 1},
        {"bullet02", 33, 36, 0xC618, 1}, {"bullet03", 33, 36, 0xC618, 1}, {"bullet04", 33, 36, 0xC618, 1},
        {"god001", 30, 30, 0xF800, 1},   {"god002", 30, 30, 0x07E0, 1},  {"god003", 30, 30, 0x001F, 1},
        {"Famous1", 100, 40, 0xFC00, 1}, {"Famous2", 100, 40, 0xFC00, 1}, {"Famous3", 100, 40, 0xFC00, 1},
        {"Famous4", 100, 40, 0xFC00, 1}, {"Scene1750", 90, 60, 0x0400, 1},
        {"Scene1751", 90, 60, 0xFFFF, 1}, {"seaf25", 10, 11, 0xFFE0, 2},  {"seaf26", 10, 11, 0xFFE0, 2},
        // NPC dialogue box.
        {"tlk002", 591, 339, 0x3166, 1},
        // Game-table lobby: background, two- and four-seat tables, the buttons (join, leave,
        // start, lit ones brighter), the hover bar, the own-table mark, the info panel,
        // the seat figures (two 26 x 26 frames each), the page arrows; the settings steps'
        // backgrounds and the description frame.
        {"amuse01", 538, 507, 0x6B6D, 1}, {"amuse02", 102, 106, 0x8C71, 1}, {"amuse03", 102, 106, 0x94B2, 1},
        {"amuse04", 48, 20, 0x0400, 1},   {"amuse05", 48, 20, 0x07E0, 1},   {"amuse06", 48, 20, 0x8000, 1},
        {"amuse07", 48, 20, 0x0010, 1},   {"amuse08", 48, 20, 0x041F, 1},   {"amuse09", 48, 20, 0x0010, 1},
        // The ghost pet window's portrait frame and hunger bar.
        {"sghost02", 130, 155, 0x6B6D, 1}, {"sghost04", 167, 22, 0xE8E4, 1},
        // The shark room's guest buttons (ready, blinking); their "s" forms come with them.
        {"LixCk1", 48, 20, 0x0208, 1},    {"LixCk2", 48, 20, 0x07E0, 1},
        {"amuse10", 48, 20, 0x041F, 1},   {"amuse11", 106, 4, 0xFFE0, 1},   {"amuse23", 14, 14, 0xF81F, 1},
        {"add013", 200, 175, 0x2104, 1},  {"amuse17", 52, 26, 0xFD20, 1},   {"amuse18", 52, 26, 0x07FF, 1},
        {"amuse19", 52, 26, 0xFBE0, 1},   {"amuse20", 52, 26, 0xAFE5, 1},   {"amuse12", 52, 26, 0xFFFF, 1},
        {"amuse13", 52, 26, 0xFFFF, 1},   {"amuse14", 52, 26, 0xFFFF, 1},   {"amuse15", 52, 26, 0xFFFF, 1},
        {"amuse16", 52, 26, 0xFFFF, 1},   {"cwugon8", 21, 31, 0xA514, 2},   {"cwugon9", 21, 31, 0xA514, 2},
        // The chooser and settings steps are parchment: their titles and choices are dark
        // green and blue; typed text sits on its own dark field.
        {"cwugon1", 274, 184, 0xEF19, 1}, {"cwugon2", 295, 326, 0xEF19, 1}, {"amuse21", 353, 217, 0xEF19, 1},
        {"merc02", 599, 422, 0xEF19, 1},  // the fighter pickers
        {"amuse22", 260, 104, 0x2945, 1},
        // Making an own art: the combined step's parchment, the choice list, the finish,
        // preview and marker pictures, the frame highlight of the light building.
        {"cwugon3", 520, 361, 0xEF19, 1}, {"cwugon6", 184, 120, 0x4208, 1},  {"cwugon11", 90, 25, 0x8C51, 2},
        {"cwugon12", 90, 25, 0x8C51, 2},  {"cwugon13", 90, 25, 0x2C8A, 2},   {"cwugon14", 90, 25, 0x2C8A, 2},
        {"cwugon16", 140, 32, 0x2104, 1}, {"cwugon17", 90, 25, 0x1A5F, 2},   {"cwugon18", 90, 25, 0x1A5F, 2},
        {"cwugon25", 48, 20, 0x8410, 1},  {"cwugon28", 82, 82, 0xFFE0, 1},
        // The light demonstration's bar: its panel, replay and close.
        {"cwugon5", 200, 60, 0x2104, 1},  {"cwugon10", 90, 25, 0x2C8A, 2},   {"cwugon19", 50, 25, 0xA514, 2},
        {"cwugon20", 50, 25, 0xA514, 2},
        // Martial-arts window: the no-art picture, one background per kind (colours apart),
        // the kind tabs, the tab and art arrows, the line marker; the special-skill
        // page's deduction buttons and the attribute weapon's plus button.
        {"frm002", 523, 458, 0x3A6A, 1},
        {"wug001", 523, 458, 0x324A, 1}, {"wug002", 523, 458, 0x326A, 1}, {"wug003", 523, 458, 0x328A, 1},
        {"wug004", 523, 458, 0x32AA, 1}, {"wug005", 523, 458, 0x32CA, 1}, {"wug006", 523, 458, 0x32EA, 1},
        {"wug007", 523, 458, 0x334A, 1}, {"wug008", 523, 458, 0x336A, 1}, {"wug009", 523, 458, 0x338A, 1},
        {"wug010", 523, 458, 0x33AA, 1}, {"wug011", 523, 458, 0x33CA, 1}, {"wug012", 523, 458, 0x33EA, 1},
        {"wug013", 523, 458, 0x2A4A, 1}, {"wug014", 523, 458, 0x2A6A, 1}, {"wug015", 523, 458, 0x2A8A, 1},
        {"wug036", 523, 458, 0x2AAA, 1},
        {"wug021", 24, 24, 0xB5B6, 2}, {"wug022", 24, 24, 0xB596, 2}, {"wug023", 24, 24, 0xB576, 2},
        {"wug024", 24, 24, 0xB556, 2}, {"wug025", 24, 24, 0xB536, 2}, {"wug026", 24, 24, 0xB516, 2},
        {"wug027", 24, 24, 0xAD96, 2}, {"wug028", 24, 24, 0xAD76, 2}, {"wug029", 24, 24, 0xAD56, 2},
        {"wug030", 24, 24, 0xAD36, 2}, {"wug031", 24, 24, 0xAD16, 2}, {"wug032", 24, 24, 0xA596, 2},
        {"wug033", 24, 24, 0xA576, 2}, {"wug034", 24, 24, 0xA556, 2}, {"wug035", 24, 24, 0xA536, 2},
        {"wuspec", 24, 24, 0xA516, 2}, {"wuonly", 24, 24, 0x9D96, 2},
        {"arr003", 24, 16, 0xA514, 2}, {"arr004", 24, 16, 0xA514, 2}, {"arr005", 12, 12, 0xA514, 2},
        {"arr006", 12, 12, 0xA514, 2}, {"wug041", 10, 15, 0xFFE0, 1},
        {"lottery3", 11, 11, 0xA514, 3},
        // The birthday pickers of the character creation: months and days.
        {"new011", 40, 220, 0x9CF3, 1}, {"new012", 130, 150, 0x9CF3, 1},
        // The portable bank, logistics and escort menus' background.
        {"alf001", 599, 422, 0x3186, 1},
        // Command panel: background and the six tabs.
        {"frm001", 523, 458, 0x3A4B, 1},
        {"tab006", 56, 20, 0x841F, 2}, {"tab005", 56, 20, 0x841F, 2}, {"tab007", 56, 20, 0x841F, 2},
        {"tab008", 56, 20, 0x841F, 2}, {"tab021", 56, 20, 0x841F, 2}, {"tab009", 56, 20, 0x841F, 2},
        // Organisation windows: the officer view's and the rules window's backgrounds and
        // buttons, the rule editor, the rank dialog with its list, the invitation and the
        // online-member list.
        {"org004", 692, 500, 0x2A6B, 1}, {"org005", 148, 28, 0x8C92, 2}, {"org006", 148, 28, 0x8C92, 2},
        {"org001", 692, 500, 0x2A4B, 1}, {"org002", 148, 28, 0x8C92, 2}, {"org003", 148, 28, 0x8C92, 2},
        {"org014", 48, 20, 0x6D1A, 2},   {"org015", 48, 20, 0x4B12, 2},  {"org016", 353, 217, 0x3A4C, 1},
        {"org007", 48, 20, 0x8C92, 2},   {"org008", 48, 20, 0x8C92, 2},  {"myteam07", 62, 40, 0xB2A5, 1},
        {"myteam08", 62, 40, 0xB2A5, 1}, {"org012", 352, 160, 0x3A4C, 1}, {"org013", 352, 160, 0x3A6C, 1},
        {"org009", 122, 122, 0xCE59, 1}, {"org010", 16, 20, 0x8C92, 2},  {"org017", 610, 450, 0x2A6B, 1},
        {"org018", 59, 28, 0x8C92, 2},   {"org019", 59, 28, 0x8C92, 2},  {"org020", 12, 12, 0xA514, 2},
        {"org021", 12, 12, 0xA514, 2},   {"org031", 469, 370, 0x2A4B, 1}, {"add025", 469, 370, 0x2A4B, 1},
        {"org032", 36, 20, 0xA514, 2},   {"org033", 36, 20, 0xA514, 2},
        // War screen: the panel, its experience, life and force bars (185 wide), the
        // minimap frame and map, the command and learning buttons, the attribute marks,
        // the cooldown strip (16 frames 32 apart) and ready frame, the teammate squares.
        {"war19_01", 800, 156, 0x2104, 1}, {"war19_02", 185, 17, 0xFFE0, 1}, {"war19_04", 185, 17, 0xF800, 1},
        {"war19_03", 185, 17, 0x001F, 1},  {"war19_05", 82, 100, 0x4A49, 1}, {"Dota112", 60, 78, 0x3A07, 1},
        {"Dota50", 38, 38, 0x8C51, 1},     {"Dota114", 38, 38, 0x8C71, 1},  {"Dota53", 38, 38, 0x8C91, 1},
        {"Dota51", 38, 38, 0x8CB1, 1},     {"Dota52", 38, 38, 0x94B2, 1},   {"Dota113", 38, 38, 0x94D2, 1},
        {"Dota54", 30, 30, 0xFA00, 1},     {"Dota55", 30, 30, 0x07E0, 1},   {"Dota56", 30, 30, 0x041F, 1},
        {"Dota57", 32, 32, 0xC618, 1},     {"Dota58", 32, 32, 0xA534, 1},   {"Dota49", 516, 36, 0x0841, 1},
        {"Dota116", 38, 38, 0xFFE0, 1},    {"DotaGroup", 84, 12, 0x07FF, 1},
        // The war shop (its frame, the sell grid and the goods grid); the headquarters upgrade
        // and holy-beast windows share the frame and add their backgrounds, button and bar.
        {"psn001", 383, 483, 0x3186, 1},   {"Dota115", 120, 80, 0x2945, 1}, {"market03", 232, 168, 0x2124, 1},
        {"market01", 522, 397, 0x3186, 1}, {"gstove1", 240, 40, 0x2104, 1},  {"gstove2", 229, 26, 0xFBE0, 1},
        {"advskl01", 70, 30, 0x8A22, 2},
    };
    return specs;
}

// The command pictures of the command panel and the hot slots, in table order (shared
// keys once): 36 x 36, normal and pressed side by side.
constexpr const char* kCommandKeys[] = {
        "btn003", "btn004", "btn005", "btn006", "btn007", "btn008", "btn151", "btn121", "btn127", "btn128",
        "btn147", "btn148", "btn010", "btn015", "btn016", "btn017", "btn019", "btn026", "btn139", "btn028",
        "btn131", "btn021", "btn022", "btn023", "btn024", "btn025", "btn027", "btn138", "btn142", "btn137",
        "btn158", "btn157", "btn146", "btn159", "btn169", "btn179", "btn185", "btn186", "btn191", "btn192",
        "btn187", "btn161", "btn162", "btn030", "btn031", "btn032", "btn033", "btn133", "btn134", "btn135",
        "btn155", "btn156", "btn166", "btn040", "btn041", "btn042", "btn043", "btn044", "btn045", "btn046",
        "btn047", "btn048", "btn049", "btn050", "btn051", "btn052", "btn053", "btn054", "btn055", "btn056",
        "btn057", "btn058", "btn059", "btn060", "btn061", "btn062", "btn063", "btn064", "btn164", "btn068",
        "btn069", "btn070", "btn071", "btn072", "btn141", "btn073", "btn074", "btn075", "btn076", "btn077",
        "btn126", "btn081", "btn082", "btn083", "btn084", "btn085", "btn086", "btn087", "btn088", "btnN153",
        "btn089", "btn143", "btn145", "btn144", "btn149", "btnN154", "btnN152", "ptbm", "btn067", "btn090",
        "btn091", "btn092", "btn114", "btn110", "btn112", "btn117", "btn122", "btn140", "btn168", "btn079",
        "btn178", "btn184", "kbtn001", "ExBonus", "outfort", "btn190", "btn193", "move457", "btn167",
};

// A colour of its own for each command picture, so that a screenshot tells them apart.
uint16_t CommandColour(int index) {
    const auto c = static_cast<uint16_t>(0x8410 + index * 0x0883);
    return c == 0 ? 0x0841 : c;
}

// The five window buttons of the system bar as buttons: a raised face in the button's
// colour, light and dark bevels, an icon of what it opens in the upper part (the caption
// goes below it, drawn with the font); nine frames, the second (pressed) darker and sunk.
std::string SystemButton(int tag, int w, int h, uint16_t colour) {
    constexpr int kFrames = 9;
    Canvas face(w, h, colour);
    const uint16_t light = Rgb(240, 240, 230), dark = Rgb(40, 36, 32), ink = Rgb(32, 24, 16);
    face.Rect(0, 0, w, 2, light), face.Rect(0, 0, 2, h, light);
    face.Rect(0, h - 2, w, 2, dark), face.Rect(w - 2, 0, 2, h, dark);
    const int cx = w / 2;
    switch (tag) {
        case 0:  // martial arts: a sword, point up
            face.Line(cx, 6, cx, 30, Rgb(230, 230, 240), 3);
            face.Rect(cx - 7, 28, 15, 3, ink);
            face.Rect(cx - 1, 31, 3, 7, Rgb(120, 70, 30));
            break;
        case 1:  // character: head and shoulders
            face.Disc(cx, 14, 7, Rgb(246, 214, 170));
            face.Ellipse(cx, 34, 13, 8, ink);
            face.Rect(cx - 13, 34, 27, 4, colour);
            break;
        case 2:  // inventory: a tied bag
            face.Ellipse(cx, 26, 11, 11, Rgb(160, 110, 60));
            face.Rect(cx - 4, 10, 9, 6, Rgb(160, 110, 60));
            face.Line(cx - 5, 16, cx + 5, 16, ink, 2);
            break;
        case 3:  // commands: a banner on its pole
            face.Line(cx - 9, 6, cx - 9, 37, ink, 2);
            face.Polygon({{cx - 8, 7}, {cx + 12, 12}, {cx - 8, 22}}, Rgb(220, 40, 30));
            break;
        default:  // system: a cog
            face.Disc(cx, 22, 12, Rgb(210, 210, 215));
            for (int k = -1; k <= 1; ++k) face.Rect(cx - 15, 20 + k, 31, 1, Rgb(210, 210, 215)), face.Rect(cx - 1 + k, 7, 1, 31, Rgb(210, 210, 215));
            face.Disc(cx, 22, 4, colour);
            break;
    }
    std::vector<uint16_t> px(static_cast<size_t>(w) * kFrames * h);
    for (int f = 0; f < kFrames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint16_t c = face.At(x, y);
                if (f == 1) c = static_cast<uint16_t>((face.At(std::max(0, x - 1), std::max(0, y - 1)) >> 1) & 0x7BEF);
                px[static_cast<size_t>(y) * w * kFrames + static_cast<size_t>(f) * w + x] = c ? c : 0x0841;
            }
    return test::RawPicture12(w * kFrames, h, px);
}

std::vector<test::ArchiveEntry> SystemButtons() {
    struct Button {
        const char* simplified;
        const char* other;
        int h;
        uint16_t colour;
    };
    static constexpr Button kButtons[5] = {{"yu036", "yu031", 61, 0xC986}, {"yu037", "yu032", 61, 0x4C9F},
                                           {"yu038", "yu033", 61, 0xB5B6}, {"yu039", "yu034", 61, 0x2D89},
                                           {"yu040", "yu035", 65, 0xE3E4}};
    std::vector<test::ArchiveEntry> e;
    for (int tag = 0; tag < 5; ++tag) {
        const Button& b = kButtons[tag];
        const std::string data = SystemButton(tag, 44, b.h, b.colour);
        e.emplace_back(b.simplified, data);
        e.emplace_back(b.other, data);
    }
    return e;
}

}  // namespace

std::vector<test::ArchiveEntry> GameWindowPictures() {
    std::vector<test::ArchiveEntry> e = SystemButtons();
    // The large windows' backgrounds are framed panels; their ground keeps its colour.
    const std::vector<std::string> panels{"inf007", "sys001", "tlk002", "amuse01", "add002", "add007", "frm002"};
    for (const FlatSpec& s : Specs()) {
        const bool panel = s.frames == 1 && (std::find(panels.begin(), panels.end(), s.key) != panels.end() ||
                                             (std::string(s.key).rfind("wug0", 0) == 0 && s.w == 523));
        const std::string data = panel ? test::RawPicture12(s.w, s.h, WindowPanel(s.w, s.h, s.colour).Pixels())
                                       : Flat(s.w, s.h, s.colour, s.frames);
        e.emplace_back(s.key, data);
        e.emplace_back(std::string(s.key) + "s", data);  // the simplified set's key
    }
    // The world map: nine pages of the world picture (800 x 600, a flat colour each, no
    // simplified keys), the pin, the located point and the four arrows.
    const uint16_t pageColours[9] = {0x2945, 0x3186, 0x31A6, 0x2965, 0x3166, 0x29A5, 0x3145, 0x2986, 0x3165};
    for (int n = 0; n < 9; ++n) e.emplace_back("Map0" + std::to_string(24 + n), Flat(800, 600, pageColours[n]));
    e.emplace_back("Map018", Flat(10, 10, 0xFD20));
    e.emplace_back("fpoint", Flat(12, 12, 0x07FF));
    for (const char* arrow : {"map011", "map012", "map013", "map014"}) e.emplace_back(arrow, Flat(25, 25, 0xA514, 2));
    // The region maps at their sizes (a flat colour each) and the frame strip over them.
    e.emplace_back("SMap001", Flat(800, 20, 0x39E7));
    e.emplace_back("SMap002", Flat(1374, 600, 0x3A8A));
    e.emplace_back("SMap003", Flat(820, 600, 0x3AAA));
    e.emplace_back("SMap004", Flat(1100, 650, 0x32CA));
    e.emplace_back("SMap005", Flat(1374, 600, 0x32EA));
    // The zodiac draw: the band, the spinning ball and its back, and the twelve signs.
    e.emplace_back("Band", Flat(800, 101, 0x6A4D));
    e.emplace_back("Ball_Luc", Flat(80, 80, 0xFD20));
    e.emplace_back("Ball_Bac", Flat(80, 80, 0xC618));
    for (int n = 1; n <= 12; ++n)
        e.emplace_back("Year_" + std::to_string(n), Flat(60, 60, static_cast<uint16_t>(0x8010 + 0x0841 * n)));
    int index = 0;
    for (const char* key : kCommandKeys) e.emplace_back(key, Flat(36, 36, CommandColour(index++), 2));
    // NPC portraits "s1".."s3" (the demo NPCs' portrait numbers) and the players' head
    // portraits of the first two groups for both sexes.
    const uint16_t npcColours[3] = {0xB5B6, 0x9CD3, 0x7BCF};
    for (int n = 1; n <= 3; ++n) e.emplace_back("s" + std::to_string(n), Flat(100, 120, npcColours[n - 1]));
    for (const char* prefix : {"hbd00", "hgd00", "hbd10", "hgd10"}) {
        for (int n = 1; n <= 5; ++n) e.emplace_back(prefix + std::to_string(n), Flat(60, 72, 0xAD55));
    }
    return e;
}

}  // namespace qc::demo
