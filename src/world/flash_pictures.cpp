/*
 * Turns the flash-picture table into records, loads a record's sheet from its archive on first
 * use, and plays it frame by frame over a character. LoadTable fills the records and one empty
 * slot each; Start fetches a slot through GetPicture, and Draw then paints, steps the frame and
 * counts the time down. A place holds a plain pointer to a slot the manager owns, and the slot
 * points into the record table, so loading the table again ends the life of both.
 */
#include "world/flash_pictures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/util/data_fault.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "core/client_context.h"

namespace qc {

struct SceneFlashPictureInstances {
    std::unique_ptr<TFlashPicManager> Manager;
};

std::unique_ptr<TFlashPicManager>& FlashPicManager() { return Instance<SceneFlashPictureInstances>().Manager; }

namespace {

// A short string stored in a fixed field: a length byte, then up to the field's room.
ByteString FieldString(ByteReader& r, size_t fieldBytes) {
    // The whole field is read even when the string is shorter, which keeps the reader on the next
    // field. The length byte is capped at the room behind it: 200 in a 52-byte field gives 51
    // characters.
    const ByteString field = r.Bytes(fieldBytes);
    const size_t n = std::min<size_t>(static_cast<uint8_t>(field[0]), fieldBytes - 1);
    return field.substr(1, n);
}

// The id travels as two bytes, low first, so 300 goes out as 44 and 1; a negative or larger id is
// refused, even when there is no sender.
void SendExpiry(int32_t id) {
    if (id < 0 || id > 65535) throw RangeError("flash id " + std::to_string(id));
    if (!MsgSender()) return;
    std::string text{static_cast<char>(58), static_cast<char>(3), static_cast<char>(id & 0xFF),
                     static_cast<char>((id >> 8) & 0xFF)};
    SendMallRequest(*MsgSender(), text);
}

}  // namespace

// Reads strictly in file order, since each read moves the reader on. The sizes add up to kBytes:
// DisplayName starts at byte 154 and its 129 bytes end the record at 283.
TFlashRecord ParseFlashRecord(std::string_view bytes) {
    ByteReader r(bytes);
    TFlashRecord rec;
    rec.Id = r.Int32();
    rec.ArchivePath = FieldString(r, 52);
    rec.EntryName = FieldString(r, 51);
    rec.Kind = r.Byte();
    r.Skip(6);
    rec.FirstFrame = r.UInt16();
    rec.FrameInterval = r.UInt16();
    rec.FrameSizeSource = r.Byte();
    rec.FrameWidth = r.Int32();
    rec.FrameHeight = r.Int32();
    rec.Placement = r.Byte();
    rec.OffsetX = r.Int32();
    rec.OffsetY = r.Int32();
    rec.BattlePlacement = r.Byte();
    rec.BattleX = r.Int32();
    rec.BattleY = r.Int32();
    rec.MapPlacement = r.Byte();
    rec.MapX = r.Int32();
    rec.MapY = r.Int32();
    rec.DisplayName = FieldString(r, 129);
    return rec;
}

TSingleFlashPicMem::TSingleFlashPicMem() : Picture(std::make_unique<Tqo_Mem8bit>()) {}
TSingleFlashPicMem::~TSingleFlashPicMem() = default;

TFlashPicManager::TFlashPicManager() = default;
TFlashPicManager::~TFlashPicManager() = default;

void TFlashPicManager::LoadTable() {
    const std::optional<std::filesystem::path> path = DataPath("dat\\SingleFlashPic.dat");
    if (!path) return;
    const std::optional<std::string> bytes = platform::ReadWholeFile(*path);
    if (!bytes) return;
    // Without its count the table is empty (a cut one is named where it is read).
    if (bytes->size() < 4) WarnDataFault("dat\\SingleFlashPic.dat", std::to_string(bytes->size()) + " bytes, no record count");
    LoadTableFrom(*bytes);
}

void TFlashPicManager::LoadTableFrom(std::string_view file) {
    FlashTable.clear();
    FlashSlots.clear();
    if (file.size() < 4) return;
    ByteReader r(file);
    const int32_t count = r.Int32();
    if (count <= 0) return;
    // The count is the file's word; only the records that are wholly there are taken.
    const size_t whole = std::min<size_t>(static_cast<size_t>(count), (file.size() - 4) / TFlashRecord::kBytes);
    // A file of 1000 bytes that claims 10 records holds (1000 - 4) / 283 = 3 whole ones, so three
    // are read and the shortfall is reported.
    if (whole < static_cast<size_t>(count))
        WarnDataFault("dat\\SingleFlashPic.dat",
                      std::to_string(count) + " records claimed, " + std::to_string(whole) + " whole");
    FlashTable.reserve(whole);
    for (size_t i = 0; i < whole; ++i)
        FlashTable.push_back(ParseFlashRecord(file.substr(4 + i * TFlashRecord::kBytes, TFlashRecord::kBytes)));
    // One empty slot per record; this size is also the highest id LoadPicture accepts.
    FlashSlots.resize(whole);
}

const TFlashRecord* TFlashPicManager::FindRecord(int32_t id) const {
    for (const TFlashRecord& r : FlashTable)
        if (r.Id == id) return &r;
    return nullptr;
}

TSingleFlashPicMem* TFlashPicManager::FindLoaded(int32_t id) {
    for (const auto& slot : FlashSlots)
        if (slot && slot->Record && slot->Record->Id == id) return slot.get();
    return nullptr;
}

TSingleFlashPicMem* TFlashPicManager::GetPicture(int32_t id) {
    if (TSingleFlashPicMem* loaded = FindLoaded(id)) return loaded;
    const TFlashRecord* rec = FindRecord(id);
    if (!rec || rec->Kind != 1) return nullptr;
    return LoadPicture(id);
}

// The record is found by its id, but the slot by position: id 3 uses slot 2, whatever row its
// record is in.
TSingleFlashPicMem* TFlashPicManager::LoadPicture(int32_t id) {
    const TFlashRecord* rec = FindRecord(id);
    if (!rec || rec->Kind != 1) return nullptr;
    // A record whose id lies past the table has no slot: the range error ends the start.
    if (id < 1 || static_cast<size_t>(id) > FlashSlots.size())
        throw RangeError("flash picture " + std::to_string(id) + " past the table of " +
                         std::to_string(FlashSlots.size()));
    std::unique_ptr<TSingleFlashPicMem>& slot = FlashSlots[static_cast<size_t>(id - 1)];
    if (!slot) slot = std::make_unique<TSingleFlashPicMem>();
    slot->Record = rec;
    // The archive's name comes from the data file: it may not leave the data folder.
    const std::optional<std::filesystem::path> path = DataPath(rec->ArchivePath, platform::NameOrigin::Outside);
    std::error_code ec;
    if (path && std::filesystem::is_regular_file(*path, ec)) {
        try {
            Tqo_MrgFile archive(rec->ArchivePath, platform::NameOrigin::Outside);
            const int32_t index = archive.FindEntry(rec->EntryName);
            if (index >= 0) {
                archive.SeekEntry(index, 0);
                slot->Picture->LoadFromArchive(archive, index);
            }
        } catch (const GameError&) {
            // A damaged archive or entry loads nothing: the start fails below.
        }
    }
    const Tqo_Mem8bit& pic = *slot->Picture;
    if (pic.Pixels() && pic.Extra2() != 0) {
        slot->FrameWidth = rec->FrameSizeSource == 0 ? pic.Extra1() : rec->FrameWidth;
        slot->FrameHeight = rec->FrameSizeSource == 0 ? pic.Extra2() : rec->FrameHeight;
        if (slot->FrameWidth > 0 && slot->FrameHeight > 0) {
            // A sheet 400 wide with frames 100 wide has 4 side by side. If fewer than two fit
            // across, the frames are stacked: a 100 by 400 sheet with 100 by 100 frames counts 4
            // downwards.
            const int32_t across = pic.Width() / slot->FrameWidth;
            if (across < 2) {
                slot->FrameCount = pic.Height() / slot->FrameHeight;
                slot->StripDirection = 2;
            } else {
                slot->FrameCount = across;
                slot->StripDirection = 1;
            }
            if (slot->FrameCount > 0) return slot.get();
        }
    }
    // Emptying the slot keeps FindLoaded from handing out a failed picture, and the next
    // GetPicture tries the load again.
    slot.reset();
    return nullptr;
}

// ---- one place -------------------------------------------------------------------------

bool TSingleFlashPicDraw::Start(int32_t id, int32_t remaining) {
    // An occupied place accepts only the id it already shows and then restarts its frame and time;
    // another id needs Clear first.
    if (Slot) {
        if (GetFlashId() != id) return false;
    } else {
        if (!FlashPicManager()) return false;
        Slot = FlashPicManager()->GetPicture(id);
        if (!Slot) return false;
    }
    CurrentFrame = Slot->Record->FirstFrame;
    FrameTick = TickNow();
    Remaining = remaining;
    Active = true;
    return true;
}

bool TSingleFlashPicDraw::IsReady() const {
    if (!Active || !Slot || !Slot->Record || Slot->Record->ArchivePath.empty()) return false;
    return Slot->Record->Kind != 1 || Slot->Picture->Pixels() != nullptr;
}

void TSingleFlashPicDraw::Clear() {
    Slot = nullptr;
    CurrentFrame = 0;
    FrameTick = 0;
    Remaining = 0;
    Elapsed = 0;
    Active = false;
}

void TSingleFlashPicDraw::NextFrame() {
    ++CurrentFrame;
    // Wraps to FirstFrame, not to 0: with FirstFrame 2 and 5 frames the order is 2, 3, 4, 2.
    if (Slot && CurrentFrame >= Slot->FrameCount) CurrentFrame = Slot->Record->FirstFrame;
}

// viewY comes before viewX in the parameters; swapping them compiles but shifts the picture.
void TSingleFlashPicDraw::Draw(int32_t x, int32_t y, int32_t viewY, int32_t viewX, Tqo_PlainPic* target) {
    if (!IsReady()) return;
    const TFlashRecord& rec = *Slot->Record;
    const int32_t fw = Slot->FrameWidth, fh = Slot->FrameHeight, f = CurrentFrame;
    const TRect src = Slot->StripDirection == 1 ? TRect{f * fw, 0, (f + 1) * fw, fh} : TRect{0, f * fh, fw, (f + 1) * fh};
    int32_t px = 0, py = 0;
    if (rec.Placement == 1 || rec.Placement == 2) {
        px = x - viewX + rec.OffsetX;
        py = y - viewY + rec.OffsetY;
        if (rec.Placement == 2) {
            px -= fw / 2;
            py -= fh / 2;
        }
    }
    const int32_t mode = Context().Scene().SceneMode();
    const uint8_t rule = mode == 2 ? rec.BattlePlacement : mode == 0 ? rec.MapPlacement : 0;
    const int32_t rx = mode == 2 ? rec.BattleX : rec.MapX, ry = mode == 2 ? rec.BattleY : rec.MapY;
    if (rule == 1) {
        px += rx;
        py += ry;
    } else if (rule == 2) {
        // Rule 2 replaces the position worked out so far, so neither the character's place nor
        // OffsetX and OffsetY count.
        px = viewX + rx - fw / 2;
        py = viewY + ry - fh / 2;
    }
    if (rec.Kind == 1 && target) target->BlitRectAdditive(px, py, *Slot->Picture, src, 1);
    const uint32_t now = TickNow();
    // Unsigned subtraction stays right when the tick wraps. Until more than FrameInterval has
    // passed, neither the frame nor the countdown moves.
    if (now - FrameTick <= rec.FrameInterval) return;
    // Remaining 0 means for good and skips the countdown. Elapsed gathers milliseconds and gives
    // up one second per frame step at most: steps of 101 ms reach 1010 on the tenth, which takes
    // one off Remaining and leaves 10.
    if (Remaining > 0) {
        Elapsed += static_cast<int32_t>(now - FrameTick);
        if (Elapsed > 1000) {
            --Remaining;
            Elapsed -= 1000;
            // Ends at 1, since 0 would read as for good. With Active off IsReady fails, so the
            // expiry goes out once per start, while Slot stays set until Clear.
            if (Remaining <= 1) {
                Active = false;
                SendExpiry(rec.Id);
                return;
            }
        }
    }
    FrameTick = now;
    NextFrame();
}

ByteString FormatFlashTimeLeft(const TSingleFlashPicDraw& place) {
    if (place.IsEmpty()) return "失效";
    ByteString text;
    if (place.Remaining == 0) {
        text = "永久";
    } else {
        const int32_t r = place.Remaining;
        const int32_t d = r / 86400, h = (r - d * 86400) / 3600, m = (r - d * 86400 - h * 3600) / 60, s = r % 60;
        if (d > 0) text = std::to_string(d) + "天";
        if (h > 0) text += std::to_string(h) + "时";
        // From an hour upwards minutes and seconds are left out: 3660 reads as one hour.
        if (d == 0 && h == 0) {
            if (m > 0) text = std::to_string(m) + "分";
            if (s > 0) text += std::to_string(s) + "秒";
        }
    }
    // A negative Remaining passes none of the tests and comes back empty, without brackets.
    return text.empty() ? text : "(" + text + ")";
}

}  // namespace qc
