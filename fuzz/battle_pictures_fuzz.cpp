// The battle picture-sheet loader: arbitrary bytes as the first battle archive (the
// sheet "Chip2" and the rest of the search order looked up in it, plus the stand-by
// picture from the same bytes as "pic\ScenePic.mrg"), then every frame operation on
// what was loaded.
#include <cstdint>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "battle/view/battle_pictures.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

// Each input is written as f.mrg and opened once, and that one archive fills two slots of the
// search list that every picture is looked up through. The list holds plain pointers, so the
// archive stays owned here until the pictures are done. Whatever loads is drawn onto a 64 x 48
// target, larger than the 4 x 3 sheets of the seeds.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    const std::vector<uint8_t> idx(12, 1);
    const std::string sheet = qc::test::RlePictureEntry(4, 3, {0, 0xF800}, qc::test::PackRleRows(4, 3, idx));
    seeds.push_back(qc::test::BuildArchive({{"Chip2", sheet}, {"217", sheet}}));
    seeds.push_back(qc::test::BuildArchive({{"A", sheet}}));
    // Only the picture entry is cut, to 30 bytes at most; the archive around it is built whole, so
    // the damage is met after the open succeeds.
    seeds.push_back(qc::test::BuildArchive({{"Chip2", sheet.substr(0, 30)}}));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static qc::test::TempDir dir;
    static const bool rooted = [] {
        qc::SetDataRoots(dir.path(), dir.path());
        return true;
    }();
    (void)rooted;
    if (!qc::platform::WriteFileReplacing(dir.path() / "f.mrg",
                                          std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    std::unique_ptr<qc::Tqo_MrgFile> archive;
    try {
        archive = std::make_unique<qc::Tqo_MrgFile>("f.mrg");
    } catch (const qc::GameError&) {
        return 0;
    }
    qc::PictureSearchList list{};
    list[0] = archive.get();
    list[qc::kScenePicSearchSlot] = archive.get();
    qc::Tqo_PlainPic target;
    target.SetSize(64, 48);
    for (const char* name : {"Chip2", "217", "Missing"}) {
        qc::TMyImage pic(name, list);
        if (!pic.HasPicture()) continue;
        const int32_t w = pic.Picture->Width(), h = pic.Picture->Height();
        try {
            // One argument moves with effect from -3 to 9, so negative and positive values are
            // both tried; a GameError skips the remaining draws of this picture only.
            for (uint8_t effect = 0; effect <= 12; ++effect)
                pic.DrawFrame(target, 4, 0, effect % 3, 0, 0, w / 2 + 1, h, -3 + effect, -2, effect & 1, effect);
            pic.DrawFrameAlpha(target, 1, 1, 0, 0, w, h / 2 + 1, 5, 5, 128);
            // The minus applies before the division, which truncates toward zero: widths 4 and 5
            // both give -2.
            pic.DrawFrameAdditive(target, 0, 0, 1, 1, w, h, -w / 2, 0);
        } catch (const qc::GameError&) {
        }
    }
    return 0;
}
