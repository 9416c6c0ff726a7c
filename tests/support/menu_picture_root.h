// A temporary data and client root whose "pic\menu.mrg" holds a test's pictures, the picture
// database over it and an 800 x 600 UI surface; each global it sets is put back when it
// goes. The root tests of windows whose buttons take their hit areas from their pictures
// hold one.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"
#include "ui/qo_element.h"

namespace qc::test {

class MenuPictureRoot {
public:
    // Makes the folder the data and client root.
    MenuPictureRoot() { SetDataRoots(dir_.path(), dir_.path()); }

    // Writes "pic\menu.mrg" with `pictures` and opens the picture database over it.
    void Load(const std::vector<ArchiveEntry>& pictures) {
        std::filesystem::create_directories(dir_.path() / "pic");
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        db_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        db_->ApplyVideoMemoryClass(2);
        PictureDB() = db_.get();
    }

    const std::filesystem::path& Path() const { return dir_.path(); }

private:
    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> db_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
};

}  // namespace qc::test
