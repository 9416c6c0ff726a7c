// The lines logged while it lives, for tests that check what was logged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/diag.h"

namespace qc::test {

struct LogLines {
    std::vector<std::string> lines;
    ScopedLogSink sink{[this](LogLevel, std::string_view l) { lines.emplace_back(l); }};
    // How many lines contain `part`.
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

}  // namespace qc::test
