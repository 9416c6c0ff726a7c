// The data-file checksums: the rules of each mode over the 8,000-byte blocks, the 68-byte
// text of the 17 files, and a missing file that sends nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/data_checksums.h"
#include "base/errors.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

TEST(DataChecksums, RulesOfEachModeAndPositionsWithinTheBlock) {
    // The rules of config/keys.ini: mode 0 "ff:3:+"; mode 1 "5a:7:+,a5:5:-" (odd, even
    // positions); mode 2 "3c:11:+,c3:13:-,ff:1:+" (position modulo 3 = 0, 1, 2).
    struct Case {
        const char* what;
        std::string bytes;
        int mode;
        uint32_t sum;
    };
    const Case cases[] = {
        {"mode 0 adds every byte", std::string("\x01\x02", 2), 0, 9},
        {"mode 1 subtracts on even positions, absolute value", std::string("\xFF\xFF", 2), 1, 195},
        {"mode 2 by position modulo 3", std::string("\xFF\xFF\xFF", 3), 2, 2535 - 255 - 660},
        // Byte 8,001 is position 1 of the second block (rule 1), not position 8,001.
        {"positions start again in each block", std::string(8001, '\xFF'), 2, 4323735},
        {"an empty file", std::string(), 2, 0},
        {"another mode adds nothing", std::string("\xFF", 1), 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChecksumBytes(c.bytes, c.mode), c.sum);
    }
}

class DataChecksumFilesTest : public ::testing::Test {
protected:
    DataChecksumFilesTest() {
        SetDataRoots(dir_.path(), dir_.path());
        for (std::string_view name : kChecksumFiles) {
            std::string rel(name);
            for (char& ch : rel) ch = ch == '\\' ? '/' : ch;
            fs::create_directories((dir_.path() / rel).parent_path());
            std::ofstream(dir_.path() / rel, std::ios::binary) << std::string("\x01\x02", 2);
        }
    }
    ~DataChecksumFilesTest() override { SetDataRoots(oldData_, oldClient_); }

    TempDir dir_;
    std::string oldData_ = DataRoot();
    std::string oldClient_ = ClientRoot();
};

TEST_F(DataChecksumFilesTest, SeventeenLittleEndianValuesInFileOrder) {
    for (int mode = 0; mode <= 2; ++mode) EXPECT_EQ(ChecksumDataFiles(mode).size(), 68u);
    std::string nine;
    for (int i = 0; i < 17; ++i) nine += std::string("\x09\x00\x00\x00", 4);
    EXPECT_EQ(ChecksumDataFiles(0), nine);
    EXPECT_EQ(ChecksumDataFiles(7), std::string(68, '\0'));
}

TEST_F(DataChecksumFilesTest, AMissingFileFailsTheWholeText) {
    fs::remove(dir_.path() / "Dat" / "PlugIn_MoveMap.dat");
    EXPECT_THROW(ChecksumDataFiles(1), ReadError);
    // A mode without rules reads the files too: nothing is sent when one is missing.
    EXPECT_THROW(ChecksumDataFiles(7), ReadError);
    FileDataChecksumService service;
    EXPECT_THROW(service.ChecksumDataFiles(1), ReadError);
}

}  // namespace
}  // namespace qc::test
