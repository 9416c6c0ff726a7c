#include "demo_data.h"

#include "base/byte_io.h"
#include "demo_followers.h"
#include "demo_pets.h"
#include "demo_housing.h"
#include "demo_items.h"
#include "world_figures.h"
#include "demo_ground.h"
#include "demo_item_targets.h"
#include "demo_crafting.h"
#include "demo_transport.h"
#include "demo_scene.h"
#include "demo_kungfu.h"
#include "demo_battle.h"
#include "demo_battle_view.h"
#include "demo_mall.h"
#include "demo_sea.h"
#include "demo_lottery.h"
#include "demo_arcade.h"
#include "demo_puzzles.h"
#include "demo_dice.h"
#include "demo_sharks.h"
#include "demo_fight_numbers.h"
#include "demo_cards.h"
#include "demo_fireworks.h"
#include "demo_quiz.h"
#include "demo_flash.h"
#include "demo_war.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "demo_events.h"
#include "support/effect_table_writer.h"
#include "support/item_table_writer.h"
#include "support/npc_table_writer.h"
#include "support/picture_writer.h"
#include "support/tiny_font.h"
#include "support/wave_writer.h"
#include "support/word_list_writer.h"
#include "windows/command_table.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "demo_tables.h"
#include "widget_pictures.h"
#include "demo_arcade_games.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {

bool Put(const fs::path& file, const std::string& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!platform::WriteFileReplacing(file, bytes)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// A file of `size` bytes that takes no disk space: the expansion archives are only
// checked for their size at start-up.
bool Sparse(const fs::path& file, uintmax_t size, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    { std::ofstream(file, std::ios::binary | std::ios::app); }
    fs::resize_file(file, size, ec);
    if (ec) {
        error = "cannot size " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// An 800 x 600 picture: a vertical gradient with a lighter band, as blue-green-red.
std::vector<uint8_t> Backdrop(uint8_t tint) {
    const int w = 800, h = 600;
    std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            const bool band = y > 260 && y < 340;
            bgr[i] = static_cast<uint8_t>(band ? 220 : 60 + y * 120 / h);
            bgr[i + 1] = static_cast<uint8_t>(band ? 200 : 30 + x * 80 / w);
            bgr[i + 2] = static_cast<uint8_t>(band ? 160 : tint);
        }
    }
    return bgr;
}

// RGB565 of 8-bit channels, never 0 (colour 0 is the transparent key of menu pictures).
uint16_t Rgb565(int r, int g, int b) {
    const auto c = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    return c == 0 ? uint16_t{0x0841} : c;
}

// A dark inset (an input field's place) inside a placeholder picture.
struct Inset {
    int x, y, w, h;
};

// A placeholder menu picture of `frames` side-by-side frames of w x h each: a light
// vertical gradient in a two-pixel frame. Frame 1 (pressed) is darker, frame 2 (disabled)
// grey, as the buttons' state frames are laid out.
std::string Placeholder(int w, int h, int red, int green, int blue, int frames = 1,
                        const std::vector<Inset>& insets = {}) {
    const int total = w * frames;
    std::vector<uint16_t> px(static_cast<size_t>(total) * h);
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int r = red + 70 * y / std::max(1, h - 1), g = green + 70 * y / std::max(1, h - 1),
                    b = blue + 70 * y / std::max(1, h - 1);
                const bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
                if (border) r = g = b = 230;
                for (const Inset& in : insets) {
                    if (x >= in.x && x < in.x + in.w && y >= in.y && y < in.y + in.h) {
                        const bool edge = x == in.x || y == in.y || x == in.x + in.w - 1 || y == in.y + in.h - 1;
                        r = g = b = edge ? 160 : 16;
                    }
                }
                if (f == 1) r /= 2, g /= 2, b /= 2;
                if (f == 2) r = g = b = (r + g + b) / 3;
                px[static_cast<size_t>(y) * total + f * w + x] =
                    Rgb565(std::min(r, 255), std::min(g, 255), std::min(b, 255));
            }
        }
    }
    return test::RawPicture12(total, h, px);
}

// The menu pictures of the account windows (login, secondary password, new character),
// each under both names: the simplified set's ("...s") and the other one's.
std::vector<test::ArchiveEntry> AccountWindowPictures() {
    std::vector<test::ArchiveEntry> e;
    auto both = [&e](const char* simplified, const char* other, const std::string& data) {
        e.emplace_back(simplified, data);
        e.emplace_back(other, data);
    };
    auto one = [&e](const char* name, const std::string& data) { e.emplace_back(name, data); };
    // Login window (591 x 284) with its two fields, and its three buttons (48 x 20).
    both("log010s", "log010", Placeholder(591, 284, 40, 60, 110, 1, {{274, 92, 130, 26}, {274, 152, 130, 26}}));
    both("log011s", "log011", Placeholder(48, 20, 60, 140, 60, 3));
    both("log012s", "log012", Placeholder(48, 20, 140, 120, 50, 3));
    both("log013s", "log013", Placeholder(48, 20, 150, 60, 50, 3));
    // Editor carets: a light bar as tall as the largest font cell.
    one("crt007", Placeholder(2, 32, 240, 240, 200));
    one("crt003", Placeholder(2, 32, 240, 240, 200));
    // Secondary-password window (591 x 588) with four fields, and its error pictures.
    std::vector<Inset> fields;
    for (int i = 0; i < 4; ++i) fields.push_back({260, 95 + 60 * i, 146, 26});
    both("xchgpss", "xchgps", Placeholder(591, 588, 50, 50, 100, 1, fields));
    both("pserrs", "pserr", Placeholder(400, 110, 140, 40, 40));
    both("dpserrs", "dpserr", Placeholder(400, 110, 140, 50, 40));
    both("psscopes", "psscope", Placeholder(400, 110, 140, 60, 40));
    both("dpsscops", "dpsscope", Placeholder(400, 110, 140, 70, 40));
    // New-character window (707 x 579) with its two name fields, the map of starting
    // places (800 x 600) and the four places' highlights.
    both("frm016s", "frm016", Placeholder(707, 579, 60, 50, 90, 1, {{177, 85, 150, 20}, {177, 119, 150, 20}}));
    both("map006s", "map006", Placeholder(800, 600, 30, 70, 60));
    one("map008", Placeholder(64, 44, 160, 150, 60));
    one("map009", Placeholder(68, 42, 160, 150, 60));
    one("map007", Placeholder(126, 88, 160, 150, 60));
    one("home18", Placeholder(124, 60, 160, 150, 60));
    // Its buttons: sex, reroll and create; attribute steps; face and body steps; the
    // sliders; the month and day buttons.
    both("new001s", "add021", Placeholder(40, 40, 60, 90, 150, 3));
    both("new002s", "add022", Placeholder(40, 40, 150, 70, 110, 3));
    both("new003s", "add023", Placeholder(52, 28, 140, 120, 50, 3));
    both("new004s", "add024", Placeholder(80, 28, 60, 140, 60, 3));
    one("new005", Placeholder(15, 15, 60, 140, 60, 3));
    one("new006", Placeholder(15, 15, 150, 60, 50, 3));
    one("new007", Placeholder(18, 20, 100, 100, 150, 3));
    one("new008", Placeholder(18, 20, 100, 100, 150, 3));
    one("new009", Placeholder(24, 20, 170, 150, 80, 3));
    one("new010", Placeholder(18, 20, 100, 100, 150, 3));
    // The common dialogs: message box (196 x 144), question (194 x 133), prompt (194 x 195)
    // with its editor's field, and their OK and Cancel buttons (48 x 20, normal and pressed).
    one("add004", Placeholder(196, 144, 70, 60, 40));
    one("add009", Placeholder(194, 133, 70, 60, 40));
    one("add001", Placeholder(194, 195, 70, 60, 40));
    one("yes003", Placeholder(140, 32, 20, 20, 20));
    one("yes001", Placeholder(48, 20, 60, 140, 60, 2));
    one("yes002", Placeholder(48, 20, 150, 60, 50, 2));
    return e;
}

}  // namespace

std::vector<test::ArchiveEntry> MenuArchiveEntries() {
    std::vector<test::ArchiveEntry> menu = AccountWindowPictures();
    menu.emplace_back("demo01", test::RawPicture12(2, 2, {0xF800, 0x07E0, 0x001F, 0xFFFF}));
    for (test::ArchiveEntry& e : WorldMenuPictures()) menu.push_back(std::move(e));
    for (auto& entry : GameWindowPictures()) menu.push_back(std::move(entry));
    demo::AppendWidgetPictures(menu);
    for (auto& entry : InventoryMenuPictures()) menu.push_back(std::move(entry));
    AppendEconomyPictures(menu);
    demo::AppendTransportPictures(menu);
    demo::AppendMallPictures(menu);
    demo::AppendPetMenuPictures(menu);
    demo::AppendSeaMenuPictures(menu);
    demo::AppendLotteryPictures(menu);
    demo::AppendFireworkMenuPictures(menu);
    demo::AppendCardMenuPictures(menu);
    demo::AppendMoneyGiftPictures(menu);
    demo::AppendQuizMenuPictures(menu);
    demo::AppendPuzzleMenuPictures(menu);
    demo::AppendBattleBarMenuPictures(menu);
    return menu;
}

namespace {

struct Caption {
    const char* text;  // GBK
    int x, y;
    bool everyFrame;   // a button: the caption in each of its 48-pixel state frames
    bool shadow = false;  // a dark shadow under the text, for light grounds
    int wrap = 0;         // wrapped at this width and centred up and down; 0: one line
};

// Where each picture's captions go: beside the input fields (left of them) and centred
// in the buttons, as the windows lay them out.
struct CaptionedPicture {
    std::vector<const char*> names;  // both names of the picture
    int frameWidth;                  // width of a button's state frame; 0 for a window
    std::vector<Caption> captions;
};

const std::vector<CaptionedPicture>& CaptionTable() {
    static const std::vector<CaptionedPicture> table{
        {{"log010s", "log010"}, 0, {{"账号", 234, 98, false}, {"密码", 234, 158, false}}},
        {{"log011s", "log011"}, 48, {{"登录", 8, 3, true}}},
        {{"log012s", "log012"}, 48, {{"重填", 8, 3, true}}},
        {{"log013s", "log013"}, 48, {{"取消", 8, 3, true}}},
        {{"xchgpss", "xchgps"}, 0,
         {{"登录密码", 190, 101, false},
          {"确认登录密码", 158, 161, false},
          {"二级密码", 190, 221, false},
          {"确认二级密码", 158, 281, false},
          {"请设定登录密码与二级密码", 200, 40, false}}},
        {{"frm016s", "frm016"}, 0, {{"姓名", 137, 88, false}, {"昵称", 137, 122, false}}},
        {{"new003s", "add023"}, 52, {{"重掷", 10, 6, true}}},
        {{"new004s", "add024"}, 80, {{"建立人物", 8, 6, true}}},
        {{"yes001"}, 48, {{"确定", 8, 3, true}}},
        {{"yes002"}, 48, {{"取消", 8, 3, true}}},
        // The system bar's window buttons, under their icons.
        {{"yu036", "yu031"}, 44, {{"武功", 10, 44, true, true}}},
        {{"yu037", "yu032"}, 44, {{"人物", 10, 44, true, true}}},
        {{"yu038", "yu033"}, 44, {{"物品", 10, 44, true, true}}},
        {{"yu039", "yu034"}, 44, {{"指令", 10, 44, true, true}}},
        {{"yu040", "yu035"}, 44, {{"系统", 10, 46, true, true}}},
        // The command panel's six tabs (the names are the demo's: chat, actions, martial
        // arts, gestures, organisation, system), centred in each 56 x 20 frame.
        {{"tab006", "tab006s"}, 56, {{"交谈", 16, 4, true, true}}},
        {{"tab005", "tab005s"}, 56, {{"行动", 16, 4, true, true}}},
        {{"tab007", "tab007s"}, 56, {{"武学", 16, 4, true, true}}},
        {{"tab008", "tab008s"}, 56, {{"表情", 16, 4, true, true}}},
        {{"tab021", "tab021s"}, 56, {{"组织", 16, 4, true, true}}},
        {{"tab009", "tab009s"}, 56, {{"系统", 16, 4, true, true}}},
        // The system menu's ten entries name what they do (both display types' pictures).
        {{"add031s", "add031", "sys002"}, 140, {{"上线时间", 0, 0, true, true, 140}}},
        {{"add037s", "add037", "sys008"}, 140, {{"更改密码", 0, 0, true, true, 140}}},
        {{"add033s", "add033", "sys004"}, 140, {{"游戏说明", 0, 0, true, true, 140}}},
        {{"add039s", "add039", "sys010"}, 140, {{"音乐开关", 0, 0, true, true, 140}}},
        {{"add035s", "add035", "sys006"}, 140, {{"频道设定", 0, 0, true, true, 140}}},
        {{"add036s", "add036", "sys007"}, 140, {{"音效开关", 0, 0, true, true, 140}}},
        {{"add032s", "add032", "sys003"}, 140, {{"清除对话", 0, 0, true, true, 140}}},
        {{"add040s", "add040", "sys011"}, 140, {{"游戏设定", 0, 0, true, true, 140}}},
        {{"add034s", "add034", "sys005"}, 140, {{"荧幕对话", 0, 0, true, true, 140}}},
        {{"add038s", "add038", "sys009"}, 140, {{"离开游戏", 0, 0, true, true, 140}}},
        // The shared OK and cancel buttons of the shop, the quiz and other windows.
        {{"Buy002"}, 56, {{"确定", 0, 0, true, true, 56}}},
        {{"Buy003"}, 56, {{"取消", 0, 0, true, true, 56}}},
        // The ship control bar's command buttons carry their hints.
        {{"seaf61"}, 36, {{"肉搏", 0, 0, true, true, 36}}},
        {{"seaf62"}, 36, {{"起锚", 0, 0, true, true, 36}}},
        {{"seaf60"}, 36, {{"扬帆", 0, 0, true, true, 36}}},
        {{"seaf59"}, 36, {{"援助", 0, 0, true, true, 36}}},
        {{"seaf58"}, 36, {{"分配", 0, 0, true, true, 36}}},
        {{"seaf57"}, 36, {{"用水手划", 0, 0, true, true, 36}}},
        {{"seaf73"}, 25, {{"修复", 0, 0, true, true, 25}}},
        {{"seaf70"}, 25, {{"登岸", 0, 0, true, true, 25}}},
        // The war screen's four command buttons carry the command names of its hover
        // titles, its learning panel's two buttons theirs ("全能力" and the cancel button).
        {{"Dota50"}, 38, {{"攻击", 0, 0, true, true, 38}}},
        {{"Dota114"}, 38, {{"移动", 0, 0, true, true, 38}}},
        {{"Dota53"}, 38, {{"停止", 0, 0, true, true, 38}}},
        {{"Dota51"}, 38, {{"英雄能力", 0, 0, true, true, 38}}},
        {{"Dota52"}, 38, {{"全能力", 0, 0, true, true, 38}}},
        {{"Dota113"}, 38, {{"取消", 0, 0, true, true, 38}}},
    };
    return table;
}

// The command buttons (36 x 36, two state frames) carry their command's name, wrapped in
// the button; a picture that several commands share shows the first one's name.
constexpr int kCommandButton = 36;

std::vector<CaptionedPicture> CommandCaptions() {
    std::vector<CaptionedPicture> out;
    for (const CommandRow& row : CommandRows()) {
        const bool seen = std::any_of(out.begin(), out.end(), [&](const CaptionedPicture& p) {
            return std::string(p.names[0]) == row.Picture;
        });
        if (!seen) out.push_back({{row.Picture}, kCommandButton, {{row.Name, 0, 0, true, true, kCommandButton}}});
    }
    return out;
}

int32_t LeInt32At(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

// Draws the captions into one raw picture (12-byte header, then RGB565 pixels).
std::string WithCaptions(const std::string& raw, const std::vector<Caption>& captions, int frameWidth) {
    if (raw.size() < 12) return raw;
    const int32_t w = LeInt32At(raw, 0), h = LeInt32At(raw, 4);
    if (w <= 0 || h <= 0 || raw.size() < 12 + static_cast<size_t>(w) * h * 2) return raw;
    platform::Surface surface(w, h);
    std::vector<uint16_t> px(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint16_t>(static_cast<uint8_t>(raw[12 + 2 * i]) | static_cast<uint8_t>(raw[13 + 2 * i]) << 8);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) surface.SetPixel(x, y, px[static_cast<size_t>(y) * w + x]);
    Tqo_Chinese font(2);
    for (const Caption& c : captions) {
        const int frames = c.everyFrame ? std::max(1, w / frameWidth) : 1;
        int32_t width = w, y = c.y, lineHeight = 15;
        if (c.wrap > 0) {
            width = c.wrap;
            lineHeight = 12;
            const int32_t lines = std::max<int32_t>(1, (font.TextWidth(c.text, 0) + width - 1) / width);
            y = std::max<int32_t>(0, (h - lines * lineHeight) / 2);
        }
        for (int f = 0; f < frames; ++f) {
            const int32_t x = c.x + f * frameWidth;
            if (c.shadow) font.DrawText(x + 1, y + 1, 0, 0x1082, 0, width, lineHeight, c.text, surface, true);
            font.DrawText(x, y, 0, 0xFFDF, 0, width, lineHeight, c.text, surface, true);
        }
    }
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = surface.PixelAt(x, y);
    return test::RawPicture12(w, h, px);
}

}  // namespace

std::vector<std::string> CaptionedPictureNames() {
    std::vector<std::string> names;
    for (const CaptionedPicture& p : CaptionTable())
        for (const char* name : p.names) names.emplace_back(name);
    for (const CaptionedPicture& p : CommandCaptions())
        for (const char* name : p.names) names.emplace_back(name);
    return names;
}

bool DrawCaptions(const fs::path& out, std::string& error) {
    SetDataRoots(out / "share", out / "maina");
    InitGbBig5Tables();
    FontChineseType() = 0;
    try {
        LoadFontFiles();
    } catch (const std::exception& e) {
        error = std::string("no font for the captions: ") + e.what();
        return false;
    }
    std::vector<test::ArchiveEntry> menu = MenuArchiveEntries();
    std::vector<CaptionedPicture> table = CaptionTable();
    for (CaptionedPicture& p : CommandCaptions()) table.push_back(std::move(p));
    for (auto& entry : menu) {
        for (const CaptionedPicture& p : table) {
            if (std::find(p.names.begin(), p.names.end(), entry.name) == p.names.end()) continue;
            entry.data = WithCaptions(entry.data, p.captions, std::max(1, p.frameWidth));
        }
    }
    FreeFontFiles();
    if (!test::WriteArchive(out / "share" / "pic" / "menu.mrg", menu)) {
        error = "cannot write pic/menu.mrg";
        return false;
    }
    return true;
}

// The demo effect and the timed effects of the event and notice groups.
std::vector<test::EffectSpec> WithEventEffects(const test::EffectSpec& first) {
    std::vector<test::EffectSpec> all{first};
    for (const auto& e : DemoEventEffects()) all.push_back(e);
    return all;
}

bool WriteDemoData(const fs::path& out, std::string& error) {
    const fs::path share = out / "share";
    const fs::path maina = out / "maina";
    std::error_code ec;
    fs::create_directories(share, ec);
    fs::create_directories(maina, ec);
    if (ec) {
        error = "cannot create " + out.string();
        return false;
    }

    // Tables. The texts are GBK literals, as every text of the data.
    test::EffectSpec effect;
    effect.id = 1;
    effect.kind = 1;
    effect.name = "示范效果";
    effect.title = "示范";
    test::DayLoginSpec day;
    day.day = 1;
    day.item1 = 11001;
    day.count1 = 1;
    if (!Put(share / "dat" / "Effect.dat", test::BuildEffectTable(WithEventEffects(effect)), error)) return false;
    if (!Put(share / "dat" / "DayLoginItem.dat", test::BuildDayLoginTable({day}), error)) return false;
    // The item exchange's recipes: two healing salves and 100 for a cloth robe, and a
    // salve for nothing after three hours online, both on the first tab.
    {
        std::string exchange{0, 0, 2, 0};
        auto field = [&exchange](uint32_t v, int n) {
            for (int i = 0; i < n; ++i) exchange.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        const struct {
            uint16_t id, result;
            uint8_t conditionType;
            int32_t conditionValue;
            uint16_t ingredient;
            uint8_t count;
            uint32_t money;
        } recipes[] = {{1, 12001, 0, 0, 11001, 2, 100}, {2, 11001, 1, 3, 0, 0, 0}};
        for (const auto& r : recipes) {
            field(r.id, 2);
            field(1, 1);
            field(r.conditionType, 1);
            field(static_cast<uint32_t>(r.conditionValue), 4);
            for (int k = 1; k < 5; ++k) exchange.append(5, '\0');
            field(r.result, 2);
            field(1, 1);
            field(r.ingredient, 2);
            field(r.count, 1);
            for (int k = 1; k < 4; ++k) exchange.append(3, '\0');
            field(r.money, 4);
        }
        if (!Put(share / "dat" / "Exchange.dat", exchange, error)) return false;
    }
    // Record 0 of the table is never an item: an empty one leads.
    std::vector<ItemRd> items{ItemRd{}, test::MakeItem(11001, "金创药"), test::MakeItem(12001, "布衣"),
                              test::MakeItem(28019, "门派令牌")};
    items[1].TradeClass = 1;
    for (const ItemRd& r : DemoItemRecords()) items.push_back(r);
    items[0].TradeClass = 1;
    AppendEconomyItems(items);
    demo::AppendMallItems(items);
    demo::AppendPetItems(items);
    AppendCraftingItems(items);
    AppendHousingItems(items);
    demo::AppendFireworkItems(items);
    {
        // The ghost pet's charm, used from bag 3: it shows the ghost pet's window, which the
        // server's values (183/50, 183/51) filled.
        ItemRd ghost = test::MakeItem(45030, "小鬼符");
        ghost.Kind = 30;
        items.push_back(ghost);
    }
    demo::AppendCardItems(items);
    demo::AppendSharkItems(items);
    demo::AppendTransportItems(items);
    demo::AppendQuizItems(items);
    AssignLaterItemPictures(items);
    fs::create_directories(share / "dat", ec);
    if (!test::WriteItemFile(share / "dat" / "Item3.dat", items)) {
        error = "cannot write the item table";
        return false;
    }
    if (!Put(share / "dat" / "tip.dat", DemoTipsFile(), error)) return false;
    // The sect rank browser's pages: the first leads to the other two; the second has an
    // entry without a target after an empty one, the third one whose target byte is 1.
    {
        auto field = [](const std::string& text, size_t width) {
            std::string f(1, static_cast<char>(text.size()));
            f += text;
            f.resize(width, '\0');
            return f;
        };
        auto page = [&field](const std::string& title, const std::vector<std::string>& entries,
                             const std::vector<uint8_t>& targets, const std::string& example) {
            std::string p(1, '\0');
            p += field(title, 256);
            for (size_t i = 0; i < 5; ++i) p += field(i < entries.size() ? entries[i] : std::string(), 256);
            for (size_t i = 0; i < 5; ++i) p += static_cast<char>(i < targets.size() ? targets[i] : 0);
            return p + std::string(1, '\0') + field(example, 256);
        };
        ByteWriter w;
        w.UInt32(3);
        std::string pages = w.Take();
        pages += page("门派位阶说明", {"掌门的权利", "见习生的权利"}, {2, 3}, "掌门:@可以设定门规@");
        pages += page("掌门", {"设定门规、权责与特色", "", "我知道了"}, {0, 0, 0}, "");
        pages += page("见习生", {"使用门频", "回到第一页"}, {1, 1}, "");
        if (!Put(share / "dat" / "Simulate.dat", pages, error)) return false;
    }
    // One village route for the wandering children: route 3 of city 9000 (route code 931),
    // a loop of 20 waypoints round the village square.
    {
        ByteWriter w;
        w.UInt16(1);
        w.Byte(3);
        w.UInt16(9000);
        w.UInt16(931);
        for (int i = 0; i < 20; ++i) {
            const int leg = i % 10;
            w.Int16(static_cast<int16_t>(i < 10 ? 200 + 40 * leg : 560 - 40 * leg));
            w.Int16(static_cast<int16_t>(i < 10 ? 420 : 460));
        }
        w.Byte(0);
        if (!Put(share / "dat" / "ChildLine.dat", w.Take(), error)) return false;
    }
    if (!Put(share / "dat" / "NPc3.Dat", test::BuildNpcFile({{1, "村长", 0, 0, 1}, {2, "店小二", 0, 0, 2}}), error) ||
        !Put(share / "dat" / "NPc4.Dat",
             test::BuildNpcFile({{3, "镖师", 0, 0, 3},
                                 {DemoBattleView::kDummyNpc, "木人桩", 0, 0, 0, DemoBattleView::kDummySprite},
                                 {kDemoTrader.id, kDemoTrader.name, 0, 0, 0, kDemoTrader.sprite},
                                 {kDemoWanderer.id, kDemoWanderer.name, 0, 0, 0, kDemoWanderer.sprite},
                                 {kDemoActor.id, kDemoActor.name, 0, 0, 0, kDemoActor.sprite},
                                 {kDemoCampaignClerk.id, kDemoCampaignClerk.name, 0, 0, 0, kDemoCampaignClerk.sprite},
                                 // The headquarters trap: stepped on like open ground.
                                 {46001, "陷阱", 0, 0, 0, 0, 1}}),
             error)) {
        return false;
    }
    if (!test::WriteWordList(share / "dat" / "DirtyWord.Dat", {"脏话"})) {
        error = "cannot write the word list";
        return false;
    }
    // No glyph-order patches: both files present and empty.
    if (!Put(share / "dat" / "FontAr.dat", "", error)) return false;
    if (!Put(share / "dat" / "FontAr_BIG5.dat", "", error)) return false;
    if (!Put(share / "version" / "QVKRVer.ini", "[LanguageType]\r\nType=0\r\n", error)) return false;

    // The expansion archives (sizes only).
    if (!Sparse(share / "role" / "npc31.mrg", 36000000u, error)) return false;
    if (!Sparse(share / "role" / "npc32.mrg", 30000000u, error)) return false;

    // The three palettes the sprite composer needs (no records yet).
    for (const char* pal : {"girl.pal", "boy01.pal", "boy02.pal"}) {
        if (!Put(share / "role" / pal, "", error)) return false;
    }

    // The two flat-coloured player figures.
    if (!WriteWorldFigures(share, error)) return false;

    // Font, pictures, sounds.
    for (const char* folder : {"pic", "Sound", "font"}) fs::create_directories(share / folder, ec);
    test::WriteTinyFont(share);
    const std::string intro = test::MakeJpegBgr(800, 600, Backdrop(90), 85);
    if (!test::WriteArchive(share / "pic" / "newinfo.mrg", {{"ver001s", intro}, {"ver001", intro}})) {
        error = "cannot write pic/newinfo.mrg";
        return false;
    }
    if (!Put(share / "pic" / "backpic.jpg", test::MakeJpegBgr(800, 600, Backdrop(170), 85), error)) return false;
    // The menu pictures are raw entries with the 12-byte header.
    if (!test::WriteArchive(share / "pic" / "menu.mrg", MenuArchiveEntries())) {
        error = "cannot write pic/menu.mrg";
        return false;
    }
    const std::string tone = test::BuildToneWave(200);
    if (!demo::WriteWidgetAnimation(share, error)) return false;
    if (!test::WriteArchive(share / "Sound" / "Sounds.mrg", {{"Ammu01", tone}, {"Ammu02", tone}, {"Ammu09", tone}})) {
        error = "cannot write Sound/Sounds.mrg";
        return false;
    }
    std::vector<test::ArchiveEntry> itemPictures = DemoItemPictures();
    demo::AppendPetItemPictures(itemPictures);
    demo::AppendSharkItemPictures(itemPictures);
    if (!test::WriteArchive(share / "pic" / "items.mrg", itemPictures)) {
        error = "cannot write pic/items.mrg";
        return false;
    }
    if (!WriteDemoGround(share, error)) return false;
    if (!WriteDemoScene(share, error)) return false;
    if (!WriteDemoArcade(share, error)) return false;
    if (!demo::WriteDemoPuzzles(share, error)) return false;
    if (!demo::WriteDemoDice(share, error)) return false;
    if (!demo::WriteTableGamePictures(share, error)) return false;
    if (!demo::WriteDemoSharks(share, error)) return false;
    if (!WriteDemoEvents(share, error)) return false;
    if (!WriteDemoKungfu(share, error)) return false;
    if (!WriteDemoBattle(share, error)) return false;
    if (!WriteDemoBattleView(share, error)) return false;
    if (!WriteDemoFightNumbers(share, error)) return false;
    if (!demo::WriteDemoWar(share, error)) return false;
    if (!demo::WriteMallBulletin(share, error)) return false;
    if (!WriteDemoTransport(share, maina, error)) return false;
    // The demo character (4321) counts Ann (20) among its friends, so her coming into view
    // is announced in the message log: count 1, then tag "__", name, id, 21 zero bytes.
    {
        std::string record(45, '\0');
        record.replace(0, 3, "\x02__");
        record.replace(3, 4, "\x03" "Ann");
        record[20] = 20;
        if (!Put(maina / "prlfile" / "qv00000004321.frd", std::string("\x01\x00", 2) + record, error)) return false;
    }
    if (!WriteDemoHousing(share, error)) return false;
    if (!WriteDemoCrafting(share, error)) return false;
    if (!demo::WriteDemoItemTargets(share, error)) return false;
    if (!WriteDemoSea(share, error)) return false;
    if (!demo::WriteDemoFireworks(share, error)) return false;
    if (!demo::WriteQuizFiles(share, error)) return false;
    if (!demo::WriteDemoCardFiles(share, error)) return false;
    if (!demo::WriteDemoFlashPictures(share, error)) return false;
    if (!WriteDemoFollowers(share, error)) return false;
    if (!demo::WriteDemoArcadeGames(share, error)) return false;
    // One limits archive for every battle the demo starts (the arena's and the road fight's).
    std::vector<test::ArchiveEntry> limits;
    AppendBattleLimits(limits);
    AppendRoadFightLimits(limits);
    if (!test::WriteArchive(share / "rol" / "Lim.mrg", limits)) {
        error = "cannot write rol/Lim.mrg";
        return false;
    }
    // The program folder: start windowed and change nothing without asking. A settings
    // file from an earlier run is kept (only the data files are written anew).
    if (!fs::exists(maina / "Other.dat") && !Put(maina / "Other.dat", std::string("\0\0", 2), error)) return false;
    return true;
}

}  // namespace qc::demo
