// The demo data for a test, copied from one set written once per test program. Writing the
// set takes seconds in the sanitizer build (its pictures are drawn and packed), and most
// end-to-end cases and several start-up tests began with it: copying the same files is
// over ten times cheaper. Same contract as demo::WriteDemoData: files already under `out`
// are overwritten, others are left.
// Under the test runner, QCLIENT_TEST_DEMO_DATA names a set the demo generator wrote once
// before all the programs' shards (tests/test_programs.cmake): the copies come from it,
// and no shard writes a set of its own.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "demo_data.h"
#include "support/temp_dir.h"

namespace qc::test {

// Copies the file `from` to `to` (replacing it), holes and all: the demo's two expansion
// archives are mostly holes, which a plain copy writes out as zeros at every copy (a third of
// the bytes of each). False when either file cannot be opened or a read or write fails.
inline bool CopyDemoFileSparse(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    const int out = ::fstat(in, &st) == 0 ? ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    bool ok = out >= 0 && ::ftruncate(out, st.st_size) == 0;
    off_t at = 0;
    bool inKernel = true;
    while (ok && at < st.st_size) {
        const off_t data = ::lseek(in, at, SEEK_DATA);
        if (data < 0) break;  // only a hole is left: the size set above covers it
        const off_t hole = ::lseek(in, data, SEEK_HOLE);
        ok = hole > data;
        for (off_t pos = data; ok && pos < hole;) {
            loff_t src = pos, dst = pos;
            ssize_t n = inKernel ? ::copy_file_range(in, &src, out, &dst, static_cast<size_t>(hole - pos), 0) : -1;
            if (n < 0 && inKernel && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
                inKernel = false;  // a kernel or file system without it: through a buffer
            if (!inKernel) {
                char buffer[1 << 16];
                n = ::pread(in, buffer, static_cast<size_t>(std::min<off_t>(hole - pos, sizeof buffer)), pos);
                if (n > 0 && ::pwrite(out, buffer, static_cast<size_t>(n), pos) != n) n = -1;
            }
            ok = n > 0;
            pos += n > 0 ? n : 0;
        }
        at = hole;
    }
    if (out >= 0 && ::close(out) != 0) ok = false;
    ::close(in);
    return ok;
}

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
    for (std::filesystem::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path target = out / std::filesystem::relative(it->path(), from, ec);
        if (ec) break;
        if (it->is_directory(ec)) {
            std::filesystem::create_directories(target, ec);
        } else if (it->is_regular_file(ec) && !CopyDemoFileSparse(it->path(), target)) {
            error = "cannot copy " + it->path().string() + " to " + target.string();
            return false;
        }
    }
    if (ec) {
        error = "cannot copy the demo data to " + out.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace qc::test
