// The checksum text of the game's data files that the client reports after login and on
// the server's request.
#pragma once

#include <optional>

#include "base/bytestring.h"

namespace qc {

class DataChecksumService {
public:
    virtual ~DataChecksumService() = default;
    // The 68-byte checksum text of mode 0, 1 or 2 (raises an I/O error when a file is
    // missing or unreadable: then nothing is sent); nullopt when no checksum is built.
    virtual std::optional<ByteString> ChecksumDataFiles(int mode) = 0;
};

class NullDataChecksumService final : public DataChecksumService {
public:
    std::optional<ByteString> ChecksumDataFiles(int) override {
        return std::nullopt;
    }
};

}  // namespace qc
