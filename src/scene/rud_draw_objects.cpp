// Ground objects: the object catalogue, the four placed lists drawn through a small cache
// of decoded pictures, their frame animation and the picking of work objects.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/not_built.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/util/data_fault.h"
#include "platform/files.h"
#include "scene/rud_draw.h"
#include "core/client_context.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_housing_link.h"
#include "ui/qo_cursor.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {

namespace {
// A record needs this many bytes from its offset on: the last field read is the four-byte value at
// 119, so every read up to byte 122 stays inside the file.
constexpr size_t kComRecordHead = 124;
}

// Maps an object id to its index in catalogue_, or -1 for ids outside the ranges, such as 5840 to
// 9989. Id 3544 gives 3544 - 2250 = 1294. The highest result is 3599, for id 9999, so catalogue_
// needs at least 3600 entries.
int32_t TRud_Draw::SlotOfObjectId(int64_t id) {
    if (id >= 0 && id <= 999) return static_cast<int32_t>(id);
    if (id >= 1000 && id <= 1999) return static_cast<int32_t>(id - 500);
    if (id >= 2000 && id <= 2199) return static_cast<int32_t>(id - 1300);
    if (id >= 2200 && id <= 2399) return static_cast<int32_t>(id - 1450);
    if (id >= 2400 && id <= 2599) return static_cast<int32_t>(id - 1600);
    if (id >= 2600 && id <= 2999) return static_cast<int32_t>(id - 1750);
    if (id >= 3000 && id <= 3199) return static_cast<int32_t>(id - 2100);
    if (id >= 3200 && id <= 5839) return static_cast<int32_t>(id - 2250);
    if (id >= 9990 && id <= 9999) return static_cast<int32_t>(id - 6400);
    return -1;
}

// The ranges must match those in DrawWorkOverlay, which passes the same numbers 1, 3 and 2 to the
// work zone as spot types. Ids 3550 to 3554 get -1, which is also the value for nothing picked.
int32_t TRud_Draw::ClassifyPickedObject(int64_t id) {
    if (id == 3544) return 4;
    if (id >= 3545 && id <= 3549) return 1;
    if (id >= 3555 && id <= 3557) return 3;
    if (id >= 3558 && id <= 3571) return 2;
    return -1;
}

// Joins two files: the first is a list of eight-byte pairs (id, offset), the second holds the
// records at those offsets. Each early return leaves catalogue_ as it was.
void TRud_Draw::LoadObjectCatalogue() {
    const auto posPath = DataPath("pic\\Comt2.Pos");
    const auto pakPath = DataPath("Pic\\S02.pak");
    if (!posPath || !pakPath || !platform::FileExists(*posPath) || !platform::FileExists(*pakPath)) {
        LogError("ground: object catalogue pic\\Comt2.Pos / Pic\\S02.pak missing; no ground objects are drawn");
        return;
    }
    const auto pos = platform::ReadWholeFile(*posPath);
    const auto pak = platform::ReadWholeFile(*pakPath);
    if (!pos || !pak) {
        LogError("ground: object catalogue unreadable");
        return;
    }
    // Empty or cut: named; the whole records there are still read.
    if (const std::string why = RecordSizeFault(pos->size(), 8); !why.empty()) WarnDataFault("pic\\Comt2.Pos", why);
    if (pak->empty()) {
        // No record can be read from it: one line, not one per catalogue id.
        WarnDataFault("Pic\\S02.pak", "empty, no ground objects are drawn");
        return;
    }
    const auto* pp = reinterpret_cast<const uint8_t*>(pak->data());
    // A tail shorter than eight bytes is not read: 20 bytes give the records at 0 and 8.
    for (size_t at = 0; at + 8 <= pos->size(); at += 8) {
        const int32_t id = LoadLEInt32(pos->data() + at);
        const int32_t offset = LoadLEInt32(pos->data() + at + 4);
        const int32_t slot = SlotOfObjectId(id);
        // A damaged record is dropped; the rest of the catalogue still loads.
        if (slot < 0) {
            LogOnce("catalogue id without an entry:", id);
            continue;
        }
        // The order of the tests matters: the offset is known to be within the size before the
        // unsigned subtraction, which could otherwise wrap. A file of 1000 bytes accepts offsets
        // up to 876.
        if (offset < 0 || static_cast<size_t>(offset) > pak->size() || pak->size() - size_t(offset) < kComRecordHead) {
            LogOnce("catalogue record past the end of Pic\\S02.pak for id", id);
            continue;
        }
        const uint8_t* rec = pp + offset;
        TRud_Com& com = catalogue_[size_t(slot)];
        // The first byte is the name's length, capped at 99 so that the name ends before the id at
        // byte 100. What follows the first dot is dropped, and at most 20 bytes are kept as the
        // archive entry name.
        const size_t nameLength = std::min<size_t>(rec[0], 99);
        ByteString name(reinterpret_cast<const char*>(rec + 1), nameLength);
        name = name.substr(0, name.find('.'));
        com.Name = name.substr(0, 20);
        // This id comes from the record itself, while the slot came from the id in the index file.
        // The draw methods take a negative Id as an empty entry.
        com.Id = LoadLEInt32(rec + 100);
        com.Width = LoadLE16(rec + 104);
        com.Height = LoadLE16(rec + 106);
        com.AnchorX = LoadLEInt16(rec + 108);
        com.AnchorY = LoadLEInt16(rec + 110);
        com.Flag1 = rec[112];
        // The cast to a signed byte matters: a stored 255 becomes -1, the count that DrawObject
        // takes as not animated.
        com.FrameCount = static_cast<int8_t>(rec[114]);
        com.FrameDelay = static_cast<int8_t>(rec[116]);
        com.Flag2 = rec[118];
        com.Value = LoadLEInt32(rec + 119);
        com.SourceRect = TRect{0, 0, com.Width, com.Height};
    }
}

void TRud_Draw::DrawGroundObjects(Tqo_PlainPic& target) { DrawList(kGroundList, target); }
void TRud_Draw::DrawUpperObjects(Tqo_PlainPic& target) { DrawList(kUpperList, target); }
void TRud_Draw::DrawTopObjects(Tqo_PlainPic& target) { DrawList(kTopList, target); }

// Reads the camera fields, so DrawGround must have set them first. The counter k advances just for
// objects that are drawn and selects their animation phase, so the phase depends on the place in
// the drawing order.
void TRud_Draw::DrawList(ListKind kind, Tqo_PlainPic& target) {
    int32_t k = 0;
    const auto& list = lists_[kind];
    std::vector<int32_t> near;
    // The margin of four cells takes in objects whose own cell is off screen but whose picture
    // reaches into view.
    EntriesNear(kind, camRow_ - 4, camRow_ + VisibleRows + 4, camColumn_ - 4, camColumn_ + VisibleColumns + 4, near);
    for (const int32_t index : near) {
        const size_t i = size_t(index);
        const TRud_ObjEntry& e = list[i];
        const int32_t slot = SlotOfObjectId(e.Id);
        if (slot < 0 || catalogue_[size_t(slot)].Id < 0) {
            LogOnce("object id without a catalogue entry skipped:", e.Id);
            continue;
        }
        TRud_Com& com = catalogue_[size_t(slot)];
        // With 48-pixel cells, column 12 seen from camera column 10 with anchor 30 and offset 7
        // gives 96 - 30 - 7 = 59.
        const int32_t x = (e.Column - camColumn_) * kCell - com.AnchorX - offsetX_;
        const int32_t y = (e.Row - camRow_) * kCell - com.AnchorY - offsetY_;
        // Must be set before DrawObject, because DrawWorkOverlay reads it as the plot number.
        // Plots count from 1, so the entry at index 0 of the ground list is plot 1.
        if (kind == kGroundList) currentPlot_ = static_cast<int32_t>(i + 1);
        const bool picked = DrawObject(com, x, y, k++, target);
        if (kind == kGroundList && picked) PickedGroundIndex = static_cast<int32_t>(i + 1);
    }
}

// Appends indices into the standing list, the kind of index DrawStandingObject takes as
// entryIndex. Nothing is drawn here.
void TRud_Draw::CollectStandingObjects(std::vector<int32_t>& out) const {
    EntriesNear(kStandingList, camRow_ - 5, camRow_ + VisibleRows + 12, camColumn_ - 10, camColumn_ + VisibleColumns + 10,
                out);
}

// Finds the first row by binary search, so byRow_ must hold the list's indices sorted by Row and
// has to be rebuilt when the list changes. All four bounds are inclusive.
void TRud_Draw::EntriesNear(ListKind kind, int32_t rowLo, int32_t rowHi, int32_t colLo, int32_t colHi,
                            std::vector<int32_t>& out) const {
    // Entries the caller already had in out keep their place; just the part appended from here on
    // is sorted.
    const size_t first = out.size();
    const auto& list = lists_[kind];
    const std::vector<int32_t>& order = byRow_[kind];
    auto it = std::lower_bound(order.begin(), order.end(), rowLo,
                               [&list](int32_t index, int32_t row) { return list[size_t(index)].Row < row; });
    for (; it != order.end() && list[size_t(*it)].Row <= rowHi; ++it) {
        const int32_t column = list[size_t(*it)].Column;
        if (column >= colLo && column <= colHi) out.push_back(*it);
    }
    // Back into list order: the rows' runs are each in list order already.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

// Sets the camera fields again from its own arguments, so it does not depend on the last
// DrawGround. The drawIndex plays the part of k in DrawList and selects the animation phase.
bool TRud_Draw::DrawStandingObject(int32_t cameraX, int32_t cameraY, int32_t entryIndex, int32_t drawIndex,
                                   Tqo_PlainPic& target) {
    camColumn_ = cameraX / kCell;
    camRow_ = cameraY / kCell;
    offsetX_ = cameraX % kCell;
    offsetY_ = cameraY % kCell;
    const auto& list = lists_[kStandingList];
    if (entryIndex < 0 || static_cast<size_t>(entryIndex) >= list.size()) return false;
    const TRud_ObjEntry& e = list[size_t(entryIndex)];
    const int32_t slot = SlotOfObjectId(e.Id);
    if (slot < 0 || catalogue_[size_t(slot)].Id < 0) {
        LogOnce("object id without a catalogue entry skipped:", e.Id);
        return false;
    }
    TRud_Com& com = catalogue_[size_t(slot)];
    const int32_t x = (e.Column - camColumn_) * kCell - com.AnchorX - offsetX_;
    const int32_t y = (e.Row - camRow_) * kCell - com.AnchorY - offsetY_;
    return DrawObject(com, x, y, drawIndex, target);
}

// Moves SourceRect to the current frame; frames lie below one another in the picture. With
// FrameDelay 3 and an added delay of 2, the phase advances when FrameCounter is 4, 9, 14 and so
// on. Entries are shared by every object whose k has the same remainder.
void TRud_Draw::NextFrame(TRud_Com& com, int32_t k) {
    if (com.FrameCount <= 0) return;  // 0 or another negative count: the picture stays
    const size_t p = static_cast<size_t>(k) % kPhaseEntries;
    int32_t delay = int32_t{delayAdd_[p]} + com.FrameDelay;
    // FrameDelay is signed, so the sum can be zero or negative; the modulo below needs a positive
    // divisor.
    if (delay <= 0) delay = 2;
    if ((FrameCounter + 1) % delay == 0) framePhase_[p] = static_cast<uint8_t>((framePhase_[p] + 1) % com.FrameCount);
    // The shared phase may come from ResetView or from an object with more frames, so it is
    // reduced again: phase 6 with four frames shows frame 2.
    const int32_t frame = framePhase_[p] % com.FrameCount;
    // The catalogue entry is shared by all objects of this id, so the rectangle holds just for the
    // draw that follows. Frame 2 at height 96 covers rows 192 to 288.
    com.SourceRect = TRect{com.SourceRect.Left, frame * com.Height, com.SourceRect.Left + com.Width,
                           (frame + 1) * com.Height};
}

// Counts two bytes per pixel and empties slots until the total fits PictureBudget. DrawObject must
// call it before it advances nextPictureSlot_, since that slot holds the picture just loaded.
void TRud_Draw::TrimPictureCache() {
    auto bytes = [](const Tqo_Mem8bit& p) { return int64_t{p.Width()} * p.Height() * 2; };
    int64_t total = 0;
    for (int s = 0; s < kPictureSlots; ++s)
        if (pictureIds_[size_t(s)] >= 0) total += bytes(*pictures_[size_t(s)]);
    // Starting at step 1 spares the newest picture, even if it alone exceeds the budget. The walk
    // goes round the ring from the slot that would be reused next.
    for (int step = 1; step < kPictureSlots && total > PictureBudget; ++step) {
        const size_t s = size_t((nextPictureSlot_ + step) % kPictureSlots);
        if (pictureIds_[s] < 0) continue;
        total -= bytes(*pictures_[s]);
        // A blank picture takes the place of the old one, so the pointer stays valid to
        // dereference.
        pictures_[s] = std::make_unique<Tqo_Mem8bit>();
        pictures_[s]->SetKeyMask(1);
        pictureIds_[s] = -1;
    }
}

// Animation and overlay come first, because they set SourceRect and Covered for the blit. Returns
// true when the mouse is on the object in one of the pick modes.
bool TRud_Draw::DrawObject(TRud_Com& com, int32_t x, int32_t y, int32_t k, Tqo_PlainPic& target) {
    // Covered sits in the shared catalogue entry, so a value left by another object of the same id
    // has to be cleared.
    com.Covered = false;
    if (com.FrameCount != -1) NextFrame(com, k);
    if (com.Id >= 3544 && com.Id <= 3571) DrawWorkOverlay(com, x, y, target);
    int slot = -1;
    for (int s = 0; s < kPictureSlots; ++s) {
        if (pictureIds_[size_t(s)] == com.Id) {
            slot = s;
            break;
        }
    }
    if (slot >= 0) {
        // A covered object skips the blit but still has its picture in the cache, because the hit
        // test below reads its pixels.
        if (!com.Covered) target.BlitRect(x, y, *pictures_[size_t(slot)], com.SourceRect, 1);
    } else {
        slot = nextPictureSlot_;
        // The slot is claimed whether or not a picture is found, so a missing one stays cached as
        // blank and the archives are not searched on every draw.
        pictureIds_[size_t(slot)] = com.Id;
        auto pic = std::make_unique<Tqo_Mem8bit>();
        pic->SetKeyMask(1);
        for (Tqo_MrgFile* a : rudCom_) {
            if (FindIn(a, com.Name) >= 0) {
                LoadMem8(*pic, a, com.Name);
                break;
            }
        }
        pictures_[size_t(slot)] = std::move(pic);
        if (!com.Covered) target.BlitRect(x, y, *pictures_[size_t(slot)], com.SourceRect, 1);
        TrimPictureCache();
        nextPictureSlot_ = (nextPictureSlot_ + 1) % kPictureSlots;
    }

    const Tqo_Mem8bit& pic = *pictures_[size_t(slot)];
    const int32_t px = mouseX_ - x, py = mouseY_ - y;
    const bool inRect = px >= 0 && py >= 0 && px < com.Width && py < com.Height;
    // Pixels of colour 0 do not count as hit, so a click passes through the empty parts. The test
    // reads the top frame of the picture, whichever frame is shown.
    const bool hit = inRect && !pic.IsPixelColor(px, py, 0);
    if (PickWorkMode) {
        // The first classified hit of a frame stands, as DrawGround resets PickedKind to -1 before
        // drawing. A hit on an unclassified object leaves -1, so the search goes on.
        if (PickedKind != -1) return false;
        if (hit) {
            PickedKind = ClassifyPickedObject(com.Id);
            return true;
        }
    }
    if (PickChildMode && ChildPickValue == -1) {
        if (hit) {
            if (GameCursor()) GameCursor()->SetCursor(67);
            PickedKind = ClassifyPickedObject(com.Id);
            ChildPickHit = true;
            ChildPickValue = Context().World().OwnChildWorkByte();
            return true;
        }
        if (inRect && GameCursor()) GameCursor()->SetCursor(64);
        PickedKind = -1;
        ChildPickValue = -1;
        return false;
    }
    PickedKind = -1;
    ChildPickValue = -1;
    return false;
}

// The result holds two index ranges: below 100 it points into workPictures_, from 100 on into
// cropPictures_. Item 55030 gives 109, entry 9, which LoadWorkPictures loads as "55030".
int32_t TRud_Draw::CropPictureOf(int32_t id) {
    if ((id >= 16121 && id <= 16125) || id == 44201 || id == 44231 || (id >= 59601 && id <= 59630) ||
        (id >= 59634 && id <= 59663) || (id >= 59667 && id <= 59696)) {
        return 9;  // "Rice"
    }
    switch (id) {
        case 44202: return 8;   // "My"
        case 44203: return 6;   // "fruit"
        case 44204: return 11;  // "Ma"
        case 44205: return 7;   // "Mayn"
        case 44211: return 10;  // "Vigitable"
        case 44229: return 100 + 6;
        default: break;
    }
    if (id >= 44218 && id <= 44221) return 100 + (id - 44218);
    // 44222..44228 show 44218, 44219, 44220, 44221, 55001, 55002, 55003.
    if (id >= 44222 && id <= 44228) return 100 + (id - 44222);
    if (id >= 55001 && id <= 55003) return 100 + 4 + (id - 55001);
    if (id >= 55028 && id <= 55048) return 100 + 7 + (id - 55028);
    return 0;  // "DropStone"
}

void TRud_Draw::LoadWorkPictures() {
    // Set before loading, so a picture that fails is not tried again on later draws.
    workPicturesLoaded_ = true;
    static constexpr const char* kWork[14] = {"DropStone", "farm1", "farm2", "farm3", "farm4", "farm5", "fruit",
                                              "Mayn",      "My",    "Rice",  "Vigitable", "Ma", "KTree", "KSTree"};
    for (size_t i = 0; i < workPictures_.size(); ++i) {
        workPictures_[i] = std::make_unique<Tqo_Mem8bit>();
        workPictures_[i]->SetKeyMask(1);
        workPictures_[i]->SetColorKey(0);
        // Entries from 14 up stay blank. DrawWorkOverlay indexes this array with stages up to 17,
        // so it needs at least 18 entries.
        if (i < 14) LoadMem8(*workPictures_[i], rudCom_[10], kWork[i]);
    }
    for (size_t i = 0; i < cropPictures_.size(); ++i) {
        cropPictures_[i] = std::make_unique<Tqo_Mem8bit>();
        cropPictures_[i]->SetKeyMask(1);
        cropPictures_[i]->SetColorKey(0);
        // The steps at 4 and 7 must agree with the offsets in CropPictureOf.
        const std::string name = i < 4 ? std::to_string(44218 + i) : i < 7 ? std::to_string(55001 + i - 4)
                                                                            : std::to_string(55028 + i - 7);
        LoadMem8(*cropPictures_[i], workPic2_, name);
    }
}

// The work-state picture of a work object: a felled tree, an emptied mine, a spent
// fishing spot, or a field plot's growth; the object itself is then covered.
void TRud_Draw::DrawWorkOverlay(TRud_Com& com, int32_t x, int32_t y, Tqo_PlainPic& target) {
    HousingLink& work = SceneHousing();
    if (!work.HasWorkZone()) return;
    if (!workPicturesLoaded_) LoadWorkPictures();
    const int32_t ownMap = ManManager() && ManManager()->OwnAvatar() ? int32_t{ManManager()->OwnAvatar()->MapId}
                                                                  : Context().Scene().CurrentMapId();
    auto blit = [&target](const Tqo_Mem8bit& pic, int32_t px, int32_t py) { target.Blit(px, py, pic, 1); };
    if (ownMap / 100 == 95) {
        if (currentPlot_ < 1 || currentPlot_ > 20) {
            // Bad map data: reported once and the object drawn as itself, rather than an
            // error that would end the map's drawing in every frame.
            LogOnce("work object outside the field plots 1..20:", currentPlot_);
            return;
        }
        const uint8_t stage = work.PlotGrowthStage(currentPlot_);
        // At stage 0 Covered stays false, so the plot is drawn as its ordinary object.
        if (stage == 0) return;
        if (stage <= 17) blit(*workPictures_[stage], x, y);
        const int32_t crop = CropPictureOf(work.PlotCropItem(currentPlot_));
        blit(crop >= 100 ? *cropPictures_[size_t(crop - 100)] : *workPictures_[size_t(crop)], x + 24, y);
        com.Covered = true;
        return;
    }
    const bool onMap = Context().Scene().SceneMode() == 0;
    // Undoes the camera shift, giving the picture's top left corner on the map: for column 12 and
    // anchor 30 it is 576 - 30 = 546 wherever the camera stands.
    const int32_t mapX = x + camColumn_ * kCell + offsetX_, mapY = y + camRow_ * kCell + offsetY_;
    auto spotState = [&](int32_t type, bool& available) {
        const int32_t spot = work.FindWorkSpotAt(mapX, mapY, type);
        available = spot >= 1 && work.WorkSpotAvailable(type, spot);
        return spot >= 1;
    };
    bool available = false;
    if (com.Id >= 3545 && com.Id <= 3549) {
        // The call must stand left of the test, since it fills in available. An unknown spot shows
        // the felled tree here, while in the two branches below it leaves the object as it is.
        if (onMap && spotState(1, available) && available) return;
        blit(*workPictures_[com.Id <= 3547 ? 12 : 13], x + 48, y + 144);
        com.Covered = true;
    } else if (com.Id >= 3555 && com.Id <= 3557) {
        if (onMap && spotState(3, available) && !available) {
            blit(*workPictures_[0], x, y + 24);
            com.Covered = true;
        }
    } else if (com.Id >= 3558 && com.Id <= 3571) {
        if (onMap && ownMap != 9804 && spotState(2, available) && !available) com.Covered = true;
    }
}

}  // namespace qc
