// Builds the three martial-arts table files ("dat\KFName.dat", "dat\KFLearn.dat",
// "dat\KFAtr.dat"): a 16-bit record count, then 35-, 86- or 77-byte records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qc::test {

struct KfNameSpec {
    int32_t artId = 0;
    std::string name;  // GBK, at most 30 bytes
};

struct KfAtrSpec {
    int32_t artId = 0;
    float a = 0, b = 1, c = 0;
    std::array<uint8_t, 3> skillKinds{};
    uint8_t aiByte = 0;
    int16_t battleWord = 0;
    uint8_t useClass = 0;
    uint8_t category = 0;
    uint8_t listMark = 0;
};

std::string BuildKfNameFile(const std::vector<KfNameSpec>& names);
// Each learning record as its 86 raw bytes (shorter specs are padded with zeros); the
// first four bytes of a record made from an art id alone hold that id.
std::string BuildKfLearnFile(const std::vector<std::string>& records);
std::string KfLearnRecordOfArt(int32_t artId);
std::string BuildKfAtrFile(const std::vector<KfAtrSpec>& arts);

}  // namespace qc::test

namespace qc::test {

// A picture record of a move-animation entry (75 bytes).
struct KkfPictureSpec {
    int16_t x = 0, y = 0;
    uint8_t limit = 0;
    std::string name;
    uint16_t index = 0;
    uint8_t flag = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct KkfPageSpec {
    std::vector<KkfPictureSpec> pictures;
    uint8_t extras = 0;  // extra records of 77 zero bytes
};

// A move-animation entry: three header bytes, opening page, path kind, the pages (the
// last page index is pages - 1), frame delay, two sound names and their pages.
std::string BuildKkfEntry(uint8_t openingPage, uint8_t pathKind, const std::vector<KkfPageSpec>& pages,
                          int16_t frameDelay = 40, const std::string& sound1 = "", const std::string& sound2 = "",
                          int16_t soundPage1 = -1, int16_t soundPage2 = -1);

}  // namespace qc::test
