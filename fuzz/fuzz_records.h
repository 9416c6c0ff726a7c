// Shared by the fuzz targets that read a stream of messages from one input: the input's
// rest is cut into records, each led by its length byte (a short last record keeps what
// is there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qc::fuzz {

inline std::vector<std::string> LengthPrefixedRecords(const std::string& rest) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < rest.size()) {
        const size_t n = static_cast<uint8_t>(rest[i++]);
        out.push_back(rest.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace qc::fuzz
