/*
 * Loads one archive entry into a new 8-bit picture and answers null for a missing archive, a
 * missing entry or a read that throws a standard exception.
 */
#include "world/archive_pictures.h"

#include <exception>
#include <string>

#include "base/diag.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "platform/files.h"

namespace qc {

std::unique_ptr<Tqo_Mem8bit> LoadArchivePicture(std::string_view archive, std::string_view entry) {
    // Opening creates a missing archive; an absent one is only looked for.
    const auto path = DataPath(archive);
    if (!path || !platform::FileExists(*path)) return nullptr;
    try {
        Tqo_MrgFile file(archive);
        const int32_t index = file.FindEntry(entry);
        if (index < 0) return nullptr;
        // Held by unique_ptr from the start, so an exception during the read frees the half-filled
        // picture and callers get a loaded one or null.
        auto picture = std::make_unique<Tqo_Mem8bit>();
        file.SeekEntry(index, 0);
        picture->LoadFromArchive(file, index);
        return picture;
    } catch (const std::exception& e) {
        LogWarning("picture not loaded: " + std::string(entry) + ": " + e.what());
        return nullptr;
    }
}

}  // namespace qc
