// The demo data for a test, copied from one set written once per test program. Writing the
// set takes seconds in the sanitizer build (its pictures are drawn and packed), and most
// end-to-end cases and several start-up tests began with it: copying the same files is
// over ten times cheaper. Same contract as demo::WriteDemoData: files already under `out`
// are overwritten, others are left.
// Under the test runner, QCLIENT_TEST_DEMO_DATA names a set the demo generator wrote once
// before all the programs' shards (tests/test_programs.cmake): the copies come from it,
// and no shard writes a set of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "demo_data.h"
#include "support/temp_dir.h"

namespace qc::test {

inline bool WriteDemoCopy(const std::filesystem::path& out, std::string& error) {
    static std::unique_ptr<TempDir> made;
    static std::string madeError;
    static std::filesystem::path from;
    static std::once_flag once;
    std::call_once(once, [] {
        if (const char* given = std::getenv("QCLIENT_TEST_DEMO_DATA"); given != nullptr && *given != '\0') {
            from = given;
            std::error_code ec;
            if (!std::filesystem::is_directory(from / "share", ec))
                madeError = "QCLIENT_TEST_DEMO_DATA (" + from.string() + ") holds no demo data";
            return;
        }
        made = std::make_unique<TempDir>();
        from = made->path();
        if (!demo::WriteDemoData(made->path(), madeError) && madeError.empty()) madeError = "demo data not written";
    });
    if (!madeError.empty()) {
        error = madeError;
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::filesystem::copy(from, out,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ec);
    if (ec) {
        error = "cannot copy the demo data to " + out.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace qc::test
