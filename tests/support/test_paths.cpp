/*
 * Locates the source tree through a build-time macro and the client program through the
 * environment, and links or copies that program to where a run needs it.
 */
#include "support/test_paths.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace qc::test {

std::filesystem::path SourceDir() { return std::filesystem::path(QCLIENT_SOURCE_DIR); }

std::filesystem::path ClientBinary() {
    const char* path = std::getenv("QCLIENT_BINARY");
    if (path == nullptr || *path == '\0') {
        throw std::runtime_error("QCLIENT_BINARY is not set: run the end-to-end tests through ctest, "
                                 "or set it to the client program's path");
    }
    if (!std::filesystem::is_regular_file(path)) {
        throw std::runtime_error(std::string("QCLIENT_BINARY names no program: ") + path);
    }
    return std::filesystem::path(path);
}

// The source is looked up first, so an unset variable throws before the old target is removed.
void PlaceClientBinary(const std::filesystem::path& target) {
    const std::filesystem::path source = ClientBinary();
    std::error_code ec;
    // A hard link cannot replace an existing file, hence the removal; its error is ignored because
    // the copy below can still overwrite the target. If the copy fails too, it throws.
    std::filesystem::remove(target, ec);
    ec.clear();
    std::filesystem::create_hard_link(source, target, ec);
    if (ec) std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace qc::test
