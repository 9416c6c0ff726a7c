// Flash pictures: animated light pictures (glows, auras, signs) that the server gives a
// character for a time or for good, drawn additively over the figure. The table of them
// comes from "dat\SingleFlashPic.dat"; a character holds three places that show one each.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tqo_Mem8bit;
class Tqo_PlainPic;

// One record of the table (283 bytes in the file).
struct TFlashRecord {
    static constexpr size_t kBytes = 283;
    int32_t Id = 0;
    ByteString ArchivePath, EntryName;
    uint8_t Kind = 0;  // 1 picture from the archive; 2 and 3 load none
    uint16_t FirstFrame = 0;
    uint16_t FrameInterval = 0;
    uint8_t FrameSizeSource = 0;  // 0 the picture's stored values, 1 the two fields
    int32_t FrameWidth = 0, FrameHeight = 0;
    uint8_t Placement = 0;  // 1 offset from the character, 2 centred plus offset
    int32_t OffsetX = 0, OffsetY = 0;
    uint8_t BattlePlacement = 0;
    int32_t BattleX = 0, BattleY = 0;
    uint8_t MapPlacement = 0;
    int32_t MapX = 0, MapY = 0;
    ByteString DisplayName;
};

// Reads one record from its 283 bytes.
TFlashRecord ParseFlashRecord(std::string_view bytes);

struct TSingleFlashPicMem {
    TSingleFlashPicMem();
    ~TSingleFlashPicMem();
    const TFlashRecord* Record = nullptr;
    std::unique_ptr<Tqo_Mem8bit> Picture;
    int32_t FrameWidth = 0, FrameHeight = 0, FrameCount = 0;
    uint8_t StripDirection = 0;  // 1 side by side, 2 stacked
};

class TFlashPicManager {
public:
    TFlashPicManager();
    ~TFlashPicManager();
    // Reads the table from the data root; a missing file leaves it empty. Only whole
    // records are taken, however many the count claims.
    void LoadTable();
    // The same from the file's bytes.
    void LoadTableFrom(std::string_view file);
    const TFlashRecord* FindRecord(int32_t id) const;
    // The loaded picture of an id, loading it on first use; null when it has none. A
    // record whose id lies past the table raises the range error.
    TSingleFlashPicMem* GetPicture(int32_t id);

    std::vector<TFlashRecord> FlashTable;
    std::vector<std::unique_ptr<TSingleFlashPicMem>> FlashSlots;

private:
    TSingleFlashPicMem* FindLoaded(int32_t id);
    TSingleFlashPicMem* LoadPicture(int32_t id);
};

// One flash-picture place of a character.
class TSingleFlashPicDraw {
public:
    bool Start(int32_t id, int32_t remaining);
    // Draws the current frame for a character at map (x, y) seen from the view origin,
    // then steps the animation and the remaining time.
    void Draw(int32_t x, int32_t y, int32_t viewY, int32_t viewX, Tqo_PlainPic* target);
    bool IsReady() const;
    bool IsEmpty() const { return Slot == nullptr; }
    TSingleFlashPicMem* GetEntry() const { return Slot; }
    int32_t GetFlashId() const { return Slot && Slot->Record ? Slot->Record->Id : 0; }
    void Clear();
    void NextFrame();

    TSingleFlashPicMem* Slot = nullptr;
    int32_t CurrentFrame = 0;
    uint32_t FrameTick = 0;
    int32_t Remaining = 0;
    int32_t Elapsed = 0;
    bool Active = false;
};

// "(1天1时)", "(59分59秒)", "永久" wrapped as "(永久)", or "失效" for an empty place.
ByteString FormatFlashTimeLeft(const TSingleFlashPicDraw& place);

// The world's flash-picture table (null outside the game stage).
std::unique_ptr<TFlashPicManager>& FlashPicManager();

}  // namespace qc
