// Raw 16-bit picture entries: the 8-byte header of plain pictures and the 12-byte header
// of menu pictures, read from an archive entry and from the QR picture stream, through the
// menu-picture database's pool, surfaces and direct copies.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/picturedb/pic_db_globals.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/cache_pic_db.h"
#include "base/diag.h"
#include "base/errors.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"

namespace {

std::filesystem::path Root() {
    static const std::filesystem::path root = [] {
        static const auto p =
            std::filesystem::temp_directory_path() / ("qc_picture_fuzz_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(p / "pic");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(p, ec);
        });
        qc::SetDataRoots(p, p);
        qc::SetLogSink([](qc::LogLevel, std::string_view) {});
        qc::PictureMemorySize() = 64 * 1024;
        return p;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto root = Root();
    const std::string entry(reinterpret_cast<const char*>(data), size);
    if (!qc::test::WriteArchive(root / "pic" / "menu.mrg", {{"p", entry}, {"q", "tail"}})) return 0;
    // The drawing target lives as long as the process; the database is built per input
    // (its archive index is the input's), without its full-screen page picture.
    static qc::platform::Surface target(64, 48);
    try {
        qc::Tqo_CachePicDB db(qc::DataRoot() + "pic\\menu.mrg");
        qc::QrPictureStream1() = qc::TPictureStream{entry, 0};
        for (bool direct : {true, false}) {
            db.SetDirectMode(direct);
            db.SetSurfaceBudget(direct ? 0 : 1 << 20);
            try {
                db.DrawPicture(0, target, -3, 5, true);
                db.DrawPictureRect(0, target, 7, -2, qc::TRect{1, 1, 40, 40}, false);
                db.StretchDrawPicture(0, target, qc::TRect{-5, -5, 70, 30}, qc::TRect{0, 0, 9, 9}, true);
                db.IsOpaqueAt(0, 2, 2);
            } catch (const qc::GameError&) {
            }
            try {
                db.DrawPicture(db.QrIndex1(), target, 1, 1, false);
            } catch (const qc::GameError&) {
            }
            db.AgeCache();
            db.AgeCache();
            db.AgeCache();
        }
        qc::Tqo_MrgFile archive("pic\\menu.mrg");
        qc::Tqo_PlainPic pic;
        pic.LoadFromArchive(archive, archive.FindEntry("p"));
        qc::Tqo_PlainPic dst;
        dst.SetSize(32, 32);
        dst.Blit(-1, -1, pic, 0);
    } catch (const qc::GameError&) {
    }
    qc::QrPictureStream1() = qc::TPictureStream{};
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    using namespace qc::test;
    seeds.push_back(RawPicture12(3, 2, {0, 1, 2, 3, 4, 5}));
    seeds.push_back(RawPicture12(2, 2, {7, 7}, 4));
    seeds.push_back(RawPicture8(3, 1, {0xFFFF, 0x07E0, 0}));
    seeds.push_back(RawPicture12(0, 9, {}));
}
