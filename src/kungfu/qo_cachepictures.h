// The move-picture cache: expanded 8-bit archive pictures of move animations in at most
// 300 slots under a byte budget, the least recently used evicted first. Slots are numbered
// 1-300 (0 = none) and linked from the most recently used (head) to the least (tail).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace qc {

class Tqo_Mem8bit;
class Tqo_MrgFile;

// What the caller keeps for one distinct picture of an animation.
struct CachePictureRef {
    int32_t Key = 0;  // the numeric picture name
    Tqo_MrgFile* Archive = nullptr;
    int32_t Entry = -1;
    int32_t SlotHint = 0;  // the slot that held the picture last; 0 at first
    int32_t Width = 0;
};

class Tqo_CachePictures {
public:
    static constexpr int32_t kSlots = 300;
    Tqo_CachePictures() = default;
    virtual ~Tqo_CachePictures();
    Tqo_CachePictures(const Tqo_CachePictures&) = delete;
    Tqo_CachePictures& operator=(const Tqo_CachePictures&) = delete;

    // The expanded picture of `ref`, loading it when needed; updates the slot hint. A load
    // that raises leaves the slot free and the error goes to the caller.
    Tqo_Mem8bit* GetPicture(CachePictureRef& ref);
    void SetBudget(int32_t bytes);
    // Evicts from the tail while the bytes in use exceed the budget. The most recently used
    // picture (the one a caller was just given) is never evicted: over budget with only it
    // left, a log line says so and the cache stays over budget.
    void Trim();
    void Clear();

    int32_t Budget = 0;
    int32_t BytesInUse = 0;
    int32_t Head = 0;
    int32_t Tail = 0;
    // Loads the reference's picture into `picture`: positions the archive entry at its
    // start and reads it (tests derive to load their own).
    virtual void LoadPicture(Tqo_Mem8bit& picture, const CachePictureRef& ref);

    // Slot s (1-300): its key (0 when free) and size.
    int32_t KeyOf(int32_t slot) const;
    int32_t SizeOf(int32_t slot) const;
    int32_t UsedSlots() const;

private:
    struct Slot {
        int32_t MoreRecent = 0;
        int32_t LessRecent = 0;
        std::unique_ptr<Tqo_Mem8bit> Picture;
        int32_t Size = 0;
        int32_t Key = 0;
    };
    Slot& At(int32_t slot);
    void Unlink(int32_t slot);
    void LinkAtHead(int32_t slot);
    void MoveToHead(int32_t slot);
    Tqo_Mem8bit* Fill(int32_t slot, CachePictureRef& ref);
    std::array<Slot, kSlots + 1> slots_;  // index 0 unused
};

}  // namespace qc
