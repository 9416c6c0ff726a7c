// The menu-picture database: the one source of the pictures that windows, buttons,
// icons, portraits and most small games draw. Callers turn a picture key into an index
// once (IndexOfPicture) and draw by index every frame. Fifteen archives form one index
// space; a picture is decoded on its first draw into a pixel pool, gets a surface (colour
// key 0) while it is in use, under a byte budget, and the ageing at the end of every frame
// lets pictures that are no longer drawn lose their surfaces and then their pool space.
// In the lowest video-memory class (DirectMode) a picture that does not fit the budget is
// copied straight from the pool into the locked target at every draw.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/zeroed_block.h"
#include "engine/picture/ijl_jpg.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "platform/surface.h"

namespace qc {

class Tqo_MrgFile;

class Tqo_CachePicDB {
public:
    static constexpr int32_t kMaxPictures = 4500;
    static constexpr int32_t kFullScreenBytes = 960000;  // 800 x 600 x 2

    // Opens the archives (a missing one is created empty), builds the index space and the
    // portrait table. The pool holds 2 x PictureMemorySize bytes. An index space larger
    // than kMaxPictures raises a range error.
    explicit Tqo_CachePicDB(std::string_view menuArchivePath);
    ~Tqo_CachePicDB();
    Tqo_CachePicDB(const Tqo_CachePicDB&) = delete;
    Tqo_CachePicDB& operator=(const Tqo_CachePicDB&) = delete;

    // Set by the creator right after construction (both start as 0 and false).
    void SetSurfaceBudget(int32_t bytes) { surfaceBudget_ = bytes; }
    void SetDirectMode(bool direct) { directMode_ = direct; }
    // Sets budget and DirectMode from the video-memory class: 0 -> 430,080 bytes, direct;
    // 1 -> 1,572,864; 2 (and above) -> 5,242,880.
    void ApplyVideoMemoryClass(int32_t videoClass);

    int32_t IndexOfPicture(std::string_view name) const;
    int32_t NewInfoIndex(std::string_view name) const;
    // Kind 0..1, group 0..4, number 1..16; anything else raises a range error.
    int32_t GetPortraitIndex(int32_t kind, int32_t group, int32_t number) const;

    // Every operation with a picture index does nothing (false / 0) for a negative index
    // and raises a range error for an index of kMaxPictures or more. A source rectangle is
    // limited to the picture first. A picture that cannot be held (it does not fit the
    // pool even after compaction) is skipped: nothing is drawn.
    void DrawPicture(int32_t index, platform::Surface& target, int32_t x, int32_t y, bool transparent);
    void DrawPictureRect(int32_t index, platform::Surface& target, int32_t x, int32_t y, const TRect& srcRect,
                         bool transparent);
    void StretchDrawPicture(int32_t index, platform::Surface& target, const TRect& destRect, const TRect& srcRect,
                            bool transparent);
    void DrawPictureToPic(int32_t index, Tqo_MemSur& pic, int32_t x, int32_t y, bool keyed);
    void DrawPictureRectToPic(int32_t index, Tqo_MemSur& pic, int32_t x, int32_t y, const TRect& srcRect,
                              bool keyed);
    // An 800 x 600 information page at (0, 0), opaque.
    // The picture's whole rectangle (loading it); empty for a picture that is not there.
    TRect PictureRect(int32_t index);
    // The source rectangle combined onto the picture by per-channel maximum (glows).
    void DrawPictureRectMaxToPic(int32_t index, Tqo_MemSur& pic, int32_t x, int32_t y, const TRect& srcRect);
    void DrawFullScreenPicture(int32_t pageIndex, platform::Surface& target);
    bool IsOpaqueAt(int32_t index, int32_t x, int32_t y) const;
    uint16_t GetPixel(int32_t index, int32_t x, int32_t y) const;
    // The top-left 36 x 36 pixels of the picture, opaque, at (0, 0) of DragIconSurface.
    void SetDragPicture(int32_t index);
    // Once per drawn frame, after every window has been drawn.
    void AgeCache();

    int32_t PictureCount() const { return pictureCount_; }
    int32_t QrIndex1() const { return pictureCount_ + 1; }
    int32_t QrIndex2() const { return pictureCount_ + 2; }

    // State for the main loop's diagnostics and for tests.
    int32_t SurfaceBudget() const { return surfaceBudget_; }
    bool DirectMode() const { return directMode_; }
    int64_t SurfaceBytes() const { return surfaceBytes_; }
    int64_t PoolUsed() const { return poolUsed_; }
    int64_t PoolCapacity() const { return poolCapacity_; }
    int32_t SlotCount() const { return slotCount_; }
    bool InMemory(int32_t index) const;
    bool Unloadable(int32_t index) const;
    // The picture's use counter; -2 when it is not in memory.
    int32_t UsesOf(int32_t index) const;
    bool HasSurface(int32_t index) const;
    int32_t FullScreenIndex() const { return fullScreenIndex_; }
    int32_t FullScreenUses() const { return fullScreenUses_; }
    bool HasFullScreenSurface() const { return fullScreenSurface_ != nullptr; }
    // How many information pages were decoded so far.
    int32_t PageDecodes() const { return pageDecodes_; }

private:
    struct PictureRec {
        int64_t PoolPos = -1;  // -1: not in memory
        int32_t ByteCount = 0;
        int32_t Slot = -1;
        // Its entry could not be read (a damaged archive): logged once, never tried
        // again, drawn as nothing.
        bool Unloadable = false;
    };
    struct SlotRec {
        std::unique_ptr<platform::Surface> Surface;
        int32_t Picture = -1;
        int32_t Width = 0;
        int32_t Height = 0;
        int32_t Uses = 0;
    };
    enum class Kind { Raw, Rle, Qr1, Qr2, None };
    struct ArchiveRef {
        Tqo_MrgFile* Archive = nullptr;
        int32_t Base = 0;
        Kind Type = Kind::None;
    };

    void CheckIndex(int32_t index) const;
    ArchiveRef ArchiveOf(int32_t index) const;
    // Loads the picture into slot SlotCount; false when it cannot be held.
    bool LoadPicture(int32_t index);
    // Step 1 of every draw: load or count the use. The slot, or -1 when nothing is drawn.
    int32_t Touch(int32_t index);
    int64_t AllocPool(int64_t size);
    void CompactPool();
    void ReleaseIdleSurfaces();
    // Step 2 of a surface draw: makes the surface, or answers false when the picture is
    // to be copied directly (DirectMode and over budget).
    bool EnsureSurface(int32_t slot);
    const uint16_t* PoolPixels(int32_t index) const;
    void FillPortraitTable();

    std::array<std::array<std::array<int32_t, 17>, 5>, 2> portraitTable_{};
    bool directMode_ = false;
    int64_t surfaceBytes_ = 0;
    int32_t surfaceBudget_ = 0;
    TIJL_JpgToBmp jpegDecoder_;
    // Index-space order: menu, menu2 .. menu10, rtmenu1, rtmenu2, KComMrg, KComMrg4, smap.
    std::array<std::unique_ptr<Tqo_MrgFile>, 15> archives_;
    std::array<int32_t, 15> bases_{};
    std::unique_ptr<Tqo_MrgFile> newInfo_;
    std::unique_ptr<Tqo_MrgFile> newInfo2_;
    int32_t pictureCount_ = 0;
    Tqo_Mem8bit decoder8_;
    int64_t poolUsed_ = 0;
    int64_t poolCapacity_ = 0;
    ZeroedArray<uint16_t> pool_;  // positions are in bytes, always even; pages touched as filled
    int32_t slotCount_ = 0;
    Tqo_PlainPic fullScreenPicture_;
    std::unique_ptr<platform::Surface> fullScreenSurface_;
    int32_t fullScreenIndex_ = -1;
    int32_t fullScreenUses_ = 0;
    int32_t pageDecodes_ = 0;
    std::vector<PictureRec> pictures_;
    std::vector<SlotRec> slots_;
};

// The one instance; created by the main window at each initialisation of its surfaces.
Tqo_CachePicDB*& PictureDB();
// Set by the creator before construction; the pool holds twice as many bytes.
int32_t& PictureMemorySize();
// PictureMemorySize for a physical-memory class: 0 -> 1,000,000; 1 -> 2,000,000;
// 2 and 3 -> 4,000,000.
int32_t PictureMemorySizeOfClass(int32_t memoryClass);

// One 800 x 600 picture of 24-bit blue-green-red pixels: the target of every JPEG decode
// of the picture databases.
constexpr std::size_t kDecodeBuffer24Bytes = 800 * 600 * 3;
std::array<uint8_t, kDecodeBuffer24Bytes>& DecodeBuffer24();

}  // namespace qc
