#include "demo_data.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/effect_table_writer.h"
#include "support/item_table_writer.h"
#include "support/npc_table_writer.h"
#include "support/picture_writer.h"
#include "support/tiny_font.h"
#include "support/wave_writer.h"
#include "support/word_list_writer.h"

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

}  // namespace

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
    if (!Put(share / "dat" / "Effect.dat", test::BuildEffectTable({effect}), error)) return false;
    if (!Put(share / "dat" / "DayLoginItem.dat", test::BuildDayLoginTable({day}), error)) return false;
    std::vector<ItemRd> items{test::MakeItem(11001, "金创药"), test::MakeItem(12001, "布衣"),
                              test::MakeItem(28019, "门派令牌")};
    items[0].TradeClass = 1;
    fs::create_directories(share / "dat", ec);
    if (!test::WriteItemFile(share / "dat" / "Item3.dat", items)) {
        error = "cannot write the item table";
        return false;
    }
    if (!Put(share / "dat" / "NPc3.Dat", test::BuildNpcFile({{1, "村长", 0, 0}, {2, "店小二", 0, 0}}), error) ||
        !Put(share / "dat" / "NPc4.Dat", test::BuildNpcFile({{3, "镖师", 0, 0}}), error)) {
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

    // Font, pictures, sounds.
    for (const char* folder : {"pic", "Sound", "font"}) fs::create_directories(share / folder, ec);
    test::WriteTinyFont(share);
    const std::string intro = test::MakeJpegBgr(800, 600, Backdrop(90), 85);
    if (!test::WriteArchive(share / "pic" / "newinfo.mrg", {{"ver001s", intro}, {"ver001", intro}})) {
        error = "cannot write pic/newinfo.mrg";
        return false;
    }
    if (!Put(share / "pic" / "backpic.jpg", test::MakeJpegBgr(800, 600, Backdrop(170), 85), error)) return false;
    if (!test::WriteArchive(share / "pic" / "menu.mrg", {{"demo01", test::RawPicture8(2, 2, {0xF800, 0x07E0, 0x001F, 0xFFFF})}})) {
        error = "cannot write pic/menu.mrg";
        return false;
    }
    const std::string tone = test::BuildToneWave(200);
    if (!test::WriteArchive(share / "Sound" / "Sounds.mrg", {{"Ammu01", tone}, {"Ammu02", tone}, {"Ammu09", tone}})) {
        error = "cannot write Sound/Sounds.mrg";
        return false;
    }
    // The program folder: start windowed and change nothing without asking.
    if (!Put(maina / "Other.dat", std::string("\0\0", 2), error)) return false;
    return true;
}

}  // namespace qc::demo
