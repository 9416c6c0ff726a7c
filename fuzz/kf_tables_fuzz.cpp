// Parses arbitrary bytes as one of the three martial-arts tables (the first byte picks
// which) and, for names and attributes, asks the catalogue about every id it holds and a
// few of every id length.
#include <cstdint>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "kungfu/vy_kfmanager.h"
#include "support/kf_table_writer.h"

// Fills one table of a new TVy_KFManager from the bytes after the first and leaves the other two
// empty, so the look-ups also run against missing data. A GameError from parsing ends the run
// quietly, but the look-ups stand outside the try, so an exception from them ends the process.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back('\x00' + qc::test::BuildKfNameFile({{1203, "abc"}, {1022, "de"}}));
    seeds.push_back('\x01' + qc::test::BuildKfLearnFile({qc::test::KfLearnRecordOfArt(1203)}));
    seeds.push_back('\x02' + qc::test::BuildKfAtrFile({{1203, 0.5f, 1.02f, 1.0f}, {1335, 3.0f, 1.0f, 4.0f}}));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    qc::TVy_KFManager kf;
    try {
        switch (data[0] % 3) {
            case 0: kf.Names = qc::ParseKFNames(rest); break;
            case 1: kf.LearnRules = qc::ParseKFLearn(rest); break;
            default: kf.Attributes = qc::ParseKFAtr(rest); break;
        }
    } catch (const qc::GameError&) {
        return 0;
    }
    // Besides lengths from four to seven digits, the list has zero, a negative id and the largest
    // int32_t. For a learning table these eight are the only ids asked about.
    std::vector<int32_t> ids{0, -1, 1203, 120305, 12345, 1234501, 550004, 2147483647};
    for (const qc::KFNameRecord& n : kf.Names) {
        if (n.Name.size() > 30) __builtin_trap();
        ids.push_back(n.ArtId);
    }
    for (const qc::KFAtrRecord& a : kf.Attributes) ids.push_back(a.ArtId);
    for (int32_t id : ids) {
        (void)kf.GetArtName(id, 0);
        (void)kf.GetArtPower(id, 100);
        (void)kf.GetArtCategory(id);
        (void)kf.GetArtListMark(id);
        (void)kf.GetArtUseClass(id);
        (void)kf.GetMoveNumberForLevel(id, 95);
        // For ids with an even digit count, an index must lie inside Attributes or be negative.
        // When names were parsed Attributes is empty, so any index from 0 up traps.
        if (kf.FindArtIndex(id) >= static_cast<int32_t>(kf.Attributes.size()) && qc::ArtIdDigits(id) % 2 == 0)
            __builtin_trap();
    }
    return 0;
}
