// A packer for test data, written from the classic public-domain LZSS algorithm (binary
// search trees over a 4,096-byte ring preset to blanks, write position 4,078, matches of
// 3 to 18 bytes, threshold 2), independently of the client's decoder.
#pragma once

#include <string>
#include <string_view>

namespace qc::test {

// The bare LZSS stream of `data`.
std::string LzssPack(std::string_view data);
// The stream behind the 8-byte header (magic and unpacked size).
std::string LzssPackWithHeader(std::string_view data);

}  // namespace qc::test
