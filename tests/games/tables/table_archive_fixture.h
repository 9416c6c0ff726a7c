// A fresh data root holding "pic\LixGame.mrg" with the given pictures, for the table
// games' drawing tests; the previous roots come back at its end.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace qc::test {

// A w x h 8-bit picture in one colour.
inline std::string SolidTablePicture(int32_t w, int32_t h, uint16_t colour) {
    return RlePictureEntry(w, h, {0, colour}, PackRleRows(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h), 1)));
}

class ScopedTableArchive {
public:
    explicit ScopedTableArchive(const std::vector<ArchiveEntry>& entries) {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        ok_ = WriteArchive(dir_.path() / "pic" / "LixGame.mrg", entries);
    }
    bool Ok() const { return ok_; }

private:
    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    bool ok_ = false;
};

}  // namespace qc::test
