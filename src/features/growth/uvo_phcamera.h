// The side record of a screenshot: a ".psf" file of 256 entries of 37 bytes beside the
// picture, documenting when and where the shot was taken and who was in view. Numbers and
// texts are stored masked with a random key per record and the constants of keys.ini; the
// client never reads the record back.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "base/bytestring.h"

namespace qc {

class KeySettings;

struct SideRecordMasks {
    uint32_t Key = 0, A = 0, B = 0, C = 0;
    ByteString Text;
    static SideRecordMasks FromKeys(const KeySettings& keys);
};

class UVO_PhCamera {
public:
    static constexpr int32_t kEntryBytes = 37;
    static constexpr int32_t kEntries = 256;
    static constexpr int32_t kRecordBytes = kEntryBytes * kEntries;  // 9,472
    static constexpr int32_t kMostViewEntries = 250;

    UVO_PhCamera(const SideRecordMasks& masks, uint32_t key);

    // The record of a shot of `kind` (1 on the map, 2 in a battle); empty when the scene
    // mode has nothing to record.
    ByteString BuildRecord(int32_t kind, const ByteString& shotTime);
    // Writes the record beside `picture` (its extension replaced by ".psf"); false when
    // the file could not be written.
    bool WriteRecord(const std::filesystem::path& picture, int32_t kind, const ByteString& shotTime);
    // The map-mode collection: the characters, then the NPCs in view.
    void CollectView();
    // The battle-mode collection: the combatants present and standing; the own one
    // takes entry 4.
    void CollectFighters();

    // One entry, masked; `index` 0-255.
    void PutEntry(int32_t index, int32_t a, int32_t b, int32_t c, const ByteString& text);
    ByteString Record;
    int32_t NextEntry = 5;

private:
    SideRecordMasks masks_;
    uint32_t key_;
};

// The side file's name: the picture's own extension replaced.
std::filesystem::path SideRecordPath(const std::filesystem::path& picture);

// The plain values of a written entry (what a reader holding keys.ini sees).
struct SideRecordEntry {
    int32_t A = 0, B = 0, C = 0;
    ByteString Text;
};
SideRecordEntry UnmaskSideEntry(const ByteString& record, int32_t index, const SideRecordMasks& masks);

// The screenshot key's writer: a record of a map or battle shot beside `picture`; a
// failure is logged (the picture is already written).
void WriteScreenshotSideRecord(const std::filesystem::path& picture, const ByteString& shotTime);

}  // namespace qc
