/*
 * Hands out expanded pictures by key, loading them on a miss and dropping the least recently used
 * ones when the byte budget is exceeded. GetPicture finds or picks a slot and puts it at the head
 * of the list; Fill then loads into it, books its size and trims. A slot counts as occupied when
 * it holds a Picture, and the cache owns that object.
 */
#include "kungfu/qo_cachepictures.h"

#include "base/diag.h"
#include "base/errors.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"

namespace qc {

void Tqo_CachePictures::LoadPicture(Tqo_Mem8bit& picture, const CachePictureRef& ref) {
    if (ref.Archive == nullptr) throw ReadError();
    ref.Archive->SeekEntry(ref.Entry, 0);
    picture.LoadFromArchive(*ref.Archive, ref.Entry);
}

Tqo_CachePictures::~Tqo_CachePictures() { Clear(); }

Tqo_CachePictures::Slot& Tqo_CachePictures::At(int32_t slot) {
    // Slot 0 means none and fails this check, so links are tested against 0 before they are
    // followed.
    CheckRange(slot, 1, kSlots);
    return slots_[static_cast<std::size_t>(slot)];
}

int32_t Tqo_CachePictures::KeyOf(int32_t slot) const {
    return slot >= 1 && slot <= kSlots ? slots_[static_cast<std::size_t>(slot)].Key : 0;
}

int32_t Tqo_CachePictures::SizeOf(int32_t slot) const {
    return slot >= 1 && slot <= kSlots ? slots_[static_cast<std::size_t>(slot)].Size : 0;
}

int32_t Tqo_CachePictures::UsedSlots() const {
    int32_t n = 0;
    for (int32_t s = 1; s <= kSlots; ++s) n += slots_[static_cast<std::size_t>(s)].Picture ? 1 : 0;
    return n;
}

void Tqo_CachePictures::Unlink(int32_t slot) {
    Slot& s = At(slot);
    // The neighbours and both list ends are mended from this slot's links, so the links may be
    // cleared only afterwards.
    if (s.MoreRecent != 0) At(s.MoreRecent).LessRecent = s.LessRecent;
    if (s.LessRecent != 0) At(s.LessRecent).MoreRecent = s.MoreRecent;
    if (Head == slot) Head = s.LessRecent;
    if (Tail == slot) Tail = s.MoreRecent;
    s.MoreRecent = 0;
    s.LessRecent = 0;
}

void Tqo_CachePictures::LinkAtHead(int32_t slot) {
    // Expects a slot that is in no list; the first one linked becomes head and tail at once.
    Slot& s = At(slot);
    s.MoreRecent = 0;
    s.LessRecent = Head;
    if (Head != 0) At(Head).MoreRecent = slot;
    Head = slot;
    if (Tail == 0) Tail = slot;
}

void Tqo_CachePictures::MoveToHead(int32_t slot) {
    if (Head == slot) return;
    Unlink(slot);
    LinkAtHead(slot);
}

Tqo_Mem8bit* Tqo_CachePictures::Fill(int32_t slot, CachePictureRef& ref) {
    Slot& s = At(slot);
    if (!s.Picture) s.Picture = std::make_unique<Tqo_Mem8bit>();
    try {
        LoadPicture(*s.Picture, ref);
    } catch (...) {
        // The slot goes back to the free ones; nothing half-loaded stays cached.
        Unlink(slot);
        // BytesInUse needs no correction: a free slot had no bytes booked, and GetPicture has
        // already taken off those of a reused one.
        s.Picture.reset();
        s.Key = 0;
        s.Size = 0;
        throw;
    }
    s.Key = ref.Key;
    // Two bytes a pixel, multiplied in 64 bits: 100 by 80 counts as 16000.
    s.Size = Narrow<int32_t>(int64_t{s.Picture->Width()} * 2 * s.Picture->Height());
    BytesInUse = CheckedAdd(BytesInUse, s.Size);
    ref.SlotHint = slot;
    // The slot must already be the head, because Trim spares only the head and the pointer
    // returned below has to survive it.
    Trim();
    return s.Picture.get();
}

Tqo_Mem8bit* Tqo_CachePictures::GetPicture(CachePictureRef& ref) {
    if (ref.SlotHint >= 1 && ref.SlotHint <= kSlots) {
        Slot& h = At(ref.SlotHint);
        // The hint may be out of date, since the slot can have been freed or given to another key.
        // A mismatch falls through to the walk of the list.
        if (h.Picture && h.Key == ref.Key) {
            MoveToHead(ref.SlotHint);
            return h.Picture.get();
        }
    }
    for (int32_t s = Head; s != 0; s = At(s).LessRecent) {
        if (At(s).Key == ref.Key && At(s).Picture) {
            ref.SlotHint = s;
            MoveToHead(s);
            return At(s).Picture.get();
        }
    }
    for (int32_t s = 1; s <= kSlots; ++s) {
        if (At(s).Picture) continue;
        LinkAtHead(s);
        return Fill(s, ref);
    }
    // Every slot busy: the least recently used one takes the new picture.
    const int32_t t = Tail;
    // The old bytes come off before the load, so the total is right even if Fill throws. The
    // picture object stays and is reloaded in place, so a pointer kept from an earlier call would
    // now show the new picture.
    BytesInUse = CheckedSub(BytesInUse, At(t).Size);
    At(t).Size = 0;
    At(t).Key = 0;
    MoveToHead(t);
    return Fill(t, ref);
}

void Tqo_CachePictures::SetBudget(int32_t bytes) {
    // A lower budget evicts at once.
    Budget = bytes;
    Trim();
}

void Tqo_CachePictures::Trim() {
    while (BytesInUse > Budget) {
        if (Tail == 0 || Tail == Head) {
            LogError("least used picture error !");
            return;
        }
        const int32_t t = Tail;
        Slot& s = At(t);
        // The size must be subtracted before it is zeroed. With a budget of 50000 and three
        // pictures of 20000, one eviction leaves 40000 and ends the loop.
        BytesInUse = CheckedSub(BytesInUse, s.Size);
        Unlink(t);
        s.Picture.reset();
        s.Size = 0;
        s.Key = 0;
    }
}

void Tqo_CachePictures::Clear() {
    // Destroys every picture, so pointers handed out earlier are no longer valid. Hints kept by
    // callers do no harm, as GetPicture finds those slots empty; Budget is kept.
    for (Slot& s : slots_) s = Slot{};
    BytesInUse = 0;
    Head = 0;
    Tail = 0;
}

}  // namespace qc
