// Parses arbitrary bytes as a move-animation entry and, when it parses, builds the
// animation's picture list (no picture archives: every picture is missing).
#include <cstdint>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "kungfu/vy_kfhandle.h"
#include "support/kf_table_writer.h"

// Parses the input, copies the result into a handle, lets LoadPictures build the picture list
// without archives, then checks the page records against that list. An entry refused with a
// GameError ends the run before the handle is used.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    using qc::test::KkfPictureSpec;
    seeds.push_back(qc::test::BuildKkfEntry(1, 3, {{{KkfPictureSpec{1, 2, 0, "160"}}, 1}, {{KkfPictureSpec{0, 0, 1, "5"}}, 0}}));
    seeds.push_back(qc::test::BuildKkfEntry(0, 99, {}, 10, "a", "b", 0, 0));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::TVy_KFHandle h;
    try {
        const qc::KfAnimationEntry e = qc::ParseKKFEntry(std::string_view(reinterpret_cast<const char*>(data), size));
        // LastPage is an index, not a count: a value of 0 still means one page.
        if (e.File.Pages.size() != static_cast<std::size_t>(e.File.LastPage) + 1) __builtin_trap();
        h.File = e.File;
    } catch (const qc::GameError&) {
        return 0;
    }
    h.LoadPictures({}, data[0] % 2 == 0);
    // With a list of 4 pictures, index 4 traps unless its record has an empty name and a zero
    // Limit. An empty list is not checked.
    for (const qc::TPageData& p : h.File.Pages)
        for (const qc::KfPictureRecord& r : p.Pictures)
            if (!h.Pictures.empty() && r.PictureIndex >= h.Pictures.size() && !(r.Name.empty() && r.Limit == 0))
                __builtin_trap();
    return 0;
}
