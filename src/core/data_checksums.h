// The checksums of the game's data files that the client reports after login and when the
// server asks for them: 17 files, each summed in one of three modes by rules whose masks
// and weights are settings of the installation ("checksum_mode0" .. "checksum_mode2").
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/services/data_checksum_service.h"
#include "base/bytestring.h"

namespace qc {

// The files covered, in the order of the checksum text.
extern const std::array<std::string_view, 17> kChecksumFiles;

// One file's checksum in `mode` (read error when the file cannot be read).
uint32_t ChecksumFile(const std::filesystem::path& file, int mode);
// One checksum of bytes as they would be read from a file (blocks of 8,000 bytes).
uint32_t ChecksumBytes(std::string_view bytes, int mode);
// The 68-byte text: the 17 checksums as 4 little-endian bytes each, in file order (any
// other mode than 0..2 gives 17 zero values). A missing or unreadable file is a read
// error, and nothing is sent.
ByteString ChecksumDataFiles(int mode);

// The service the composition root installs.
class FileDataChecksumService final : public DataChecksumService {
public:
    std::optional<ByteString> ChecksumDataFiles(int mode) override { return ::qc::ChecksumDataFiles(mode); }
};

}  // namespace qc
