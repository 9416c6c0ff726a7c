#include "engine/picturedb/item_pic_db.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/single_state.h"
#include "engine/picturedb/pic_db_globals.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/blit16.h"
#include "engine/sprite/brymem8bit.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/tables/item_table.h"
#include "base/diag.h"
#include "base/errors.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EnginePicturedbItemPicDbInstances {
    Tqo_DXSurItemDB* ItemPictureDB = nullptr;
    int32_t IconSlotCount = 100;
    int32_t GroundSlotCount = 40;
    std::array<std::array<Tqo_PlainPic, 2>, 4> MaskPictures;
};

Tqo_DXSurItemDB*& ItemPictureDB() { return Instance<EnginePicturedbItemPicDbInstances>().ItemPictureDB; }
int32_t& IconSlotCount() { return Instance<EnginePicturedbItemPicDbInstances>().IconSlotCount; }
int32_t& GroundSlotCount() { return Instance<EnginePicturedbItemPicDbInstances>().GroundSlotCount; }
std::array<std::array<Tqo_PlainPic, 2>, 4>& MaskPictures() { return Instance<EnginePicturedbItemPicDbInstances>().MaskPictures; }

ItemPictureSettings ItemPictureSettingsOfClass(int32_t videoClass) {
    if (videoClass <= 0) return {40, 100, false};
    if (videoClass == 1) return {40, 100, true};
    return {80, 200, true};
}

namespace {

void Clear(Tqo_MemSur& pic) {
    if (!pic.Pixels()) return;
    std::memset(pic.Pixels(), 0, static_cast<std::size_t>(pic.Pitch()) * static_cast<std::size_t>(pic.Height()));
}

void MakeKeyed(Tqo_PlainPic& pic, int32_t side) {
    pic.SetSize(side, side);
    pic.SetKeyMask(1);
    pic.SetColorKey(0);
}

uint16_t* RowOf(const platform::LockedPixels& lp, int32_t y) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(lp.pixels) + static_cast<std::size_t>(y) * lp.pitch);
}

}  // namespace

ByteString Tqo_DXSurItemDB::PictureName(std::string_view prefix, uint16_t pictureNo) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%05u", static_cast<unsigned>(pictureNo));
    return ByteString(prefix) + digits;
}

Tqo_DXSurItemDB::Tqo_DXSurItemDB(bool useIconSheet)
    : useIconSheet_(useIconSheet),
      iconCount_(std::clamp(IconSlotCount(), 0, kMaxIcons)),
      groundCount_(std::clamp(GroundSlotCount(), 0, kMaxGrounds)) {
    itemPicture_.SetSize(kPictureSide, kPictureSide);
    itemSurface_ = std::make_unique<platform::Surface>(kPictureSide, kPictureSide);
    if (useIconSheet_) {
        // Rounded up, so that every slot has its cell even when the count is not a
        // multiple of 20.
        const int32_t rows = (iconCount_ + kSheetColumns - 1) / kSheetColumns;
        iconSheet_ = std::make_unique<platform::Surface>(kSheetColumns * kIconSide, rows * kIconSide);
        // Transparent draws from the sheet leave value 0 out, as the path without it.
        iconSheet_->SetColorKey(0);
    }
    for (int32_t i = 0; i < iconCount_; ++i) MakeKeyed(icons_[static_cast<std::size_t>(i)].Picture, kIconSide);
    for (int32_t i = 0; i < groundCount_; ++i) {
        MakeKeyed(grounds_[static_cast<std::size_t>(i)].Picture36, kIconSide);
        MakeKeyed(grounds_[static_cast<std::size_t>(i)].Picture27, kSmallSide);
    }
}

Tqo_DXSurItemDB::~Tqo_DXSurItemDB() = default;

void Tqo_DXSurItemDB::OpenArchives(std::string_view itemsPath) {
    itemsArchive_.reset();
    itemsArchive_ = std::make_unique<Tqo_MrgFile>(itemsPath);
    addArchive_ = std::make_unique<Tqo_MrgFile>("pic\\add.mrg");
    for (int32_t i = 2; i <= 10; ++i)
        addArchives_[static_cast<std::size_t>(i - 2)] =
            std::make_unique<Tqo_MrgFile>("pic\\add" + std::to_string(i) + ".mrg");
}

Tqo_MrgFile* Tqo_DXSurItemDB::FindItemPicture(std::string_view name, int32_t& entry) const {
    entry = -1;
    for (int32_t i = 8; i >= 0; --i) {
        Tqo_MrgFile* a = addArchives_[static_cast<std::size_t>(i)].get();
        if (a && (entry = a->FindEntry(name)) >= 0) return a;
    }
    if (addArchive_ && (entry = addArchive_->FindEntry(name)) >= 0) return addArchive_.get();
    if (itemsArchive_ && (entry = itemsArchive_->FindEntry(name)) >= 0) return itemsArchive_.get();
    entry = -1;
    return nullptr;
}

// ---- the 120 x 120 picture ------------------------------------------------------

void Tqo_DXSurItemDB::DecodeItemPicture(uint16_t itemId, Tqo_PlainPic& pic) {
    if (pic.Width() != kPictureSide || pic.Height() != kPictureSide || !pic.Pixels())
        pic.SetSize(kPictureSide, kPictureSide);
    // A missing or unreadable picture shows as transparent, never as the item before.
    Clear(pic);
    int32_t entry = -1;
    Tqo_MrgFile* archive = FindItemPicture(PictureName("jg", ItemRecordOfId(itemId).PictureNo), entry);
    if (!archive) return;
    ++jpegDecodes_;
    jpegDecoder_.OpenEntry(entry, *archive);
    if (!jpegDecoder_.Ready()) return;
    constexpr std::size_t kBytes = std::size_t{kPictureSide} * kPictureSide * 3;
    const int32_t channels = jpegDecoder_.Channels();
    // Parts of the rectangle outside a smaller picture are not written: clear them first.
    std::memset(DecodeBuffer24().data(), 0, kBytes);
    if (channels == 3) {
        if (!jpegDecoder_.DecodeRect(DecodeBuffer24().data(), kBytes, TRect{0, 0, kPictureSide, kPictureSide})) return;
    } else if (channels == 1) {
        std::vector<uint8_t> grey(kPictureSide * kPictureSide, 0);
        if (!jpegDecoder_.DecodeRect(grey.data(), grey.size(), TRect{0, 0, kPictureSide, kPictureSide})) return;
        for (std::size_t i = 0; i < grey.size(); ++i)
            DecodeBuffer24()[3 * i] = DecodeBuffer24()[3 * i + 1] = DecodeBuffer24()[3 * i + 2] = grey[i];
    } else {
        return;
    }
    pic.LoadFromBgr24(DecodeBuffer24().data(), kBytes);
}

void Tqo_DXSurItemDB::DrawItemPicture(platform::Surface& back, int32_t x, int32_t y, uint16_t itemId) {
    if (!hasShown_ || itemId != shownItem_) {
        DecodeItemPicture(itemId, itemPicture_);
        platform::LockedPixels lp;
        if (itemSurface_->Lock(lp)) {
            for (int32_t r = 0; r < kPictureSide; ++r) {
                const uint16_t* s = itemPicture_.Pixels() + static_cast<std::size_t>(r) * kPictureSide;
                uint16_t* d = RowOf(lp, r);
                for (int32_t c = 0; c < kPictureSide; ++c) d[c] = Display15Bit() ? Rgb565To555(s[c]) : s[c];
            }
            itemSurface_->Unlock();
        }
        shownItem_ = itemId;
        hasShown_ = true;
    }
    back.Blit(x, y, *itemSurface_, nullptr, false);
}

void Tqo_DXSurItemDB::LoadItemPicture(uint16_t itemId, Tqo_PlainPic& pic) { DecodeItemPicture(itemId, pic); }

void Tqo_DXSurItemDB::DrawPicRectToScreen(platform::Surface& back, int32_t x, int32_t y, const Tqo_MemSur& pic,
                                          const TRect& srcRect) {
    if (!pic.Pixels()) return;
    // The back surface in picture coordinates, and the picture's own bounds.
    const int64_t offX = int64_t{srcRect.Left} - x, offY = int64_t{srcRect.Top} - y;
    TRect r = platform::IntersectRect(srcRect, TRect{0, 0, pic.Width(), pic.Height()});
    const int64_t l = std::max<int64_t>(r.Left, offX), t = std::max<int64_t>(r.Top, offY);
    const int64_t rr = std::min<int64_t>(r.Right, offX + back.Width()), b = std::min<int64_t>(r.Bottom, offY + back.Height());
    if (l >= rr || t >= b) return;
    r = TRect{static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(rr), static_cast<int32_t>(b)};
    platform::LockedPixels lp;
    if (!back.Lock(lp)) return;
    const auto dx = static_cast<int32_t>(r.Left - offX), dy = static_cast<int32_t>(r.Top - offY);
    if (Display15Bit()) BlitKeyed16To15(pic.Pixels(), lp.pixels, r, dx, dy, 0, pic.Pitch(), lp.pitch);
    else BlitKeyed16(pic.Pixels(), lp.pixels, r, dx, dy, 0, pic.Pitch(), lp.pitch);
    back.Unlock();
}

// ---- icons ---------------------------------------------------------------------

bool Tqo_DXSurItemDB::LoadSquare(std::string_view name, Tqo_PlainPic& pic, int32_t side) {
    Clear(pic);
    int32_t entry = -1;
    Tqo_MrgFile* archive = FindItemPicture(name, entry);
    if (!archive) return false;
    ++archiveLoads_;
    Tqo_PlainPic loaded;
    try {
        loaded.LoadFromArchive(*archive, entry);
    } catch (const GameError& e) {
        LogWarning(std::string("item picture ") + std::string(name) + ": " + e.what());
        return false;
    }
    // A picture of another size is cut to (or padded with transparent pixels to) the slot.
    const int32_t w = std::min(side, loaded.Width()), h = std::min(side, loaded.Height());
    for (int32_t r = 0; r < h; ++r)
        std::memcpy(reinterpret_cast<uint8_t*>(pic.Pixels()) + static_cast<std::size_t>(r) * pic.Pitch(),
                    reinterpret_cast<const uint8_t*>(loaded.Pixels()) + static_cast<std::size_t>(r) * loaded.Pitch(),
                    static_cast<std::size_t>(w) * 2);
    return true;
}

int32_t Tqo_DXSurItemDB::FindIconSlot(uint16_t itemId) const {
    for (int32_t i = 0; i < iconCount_; ++i) {
        const uint16_t id = icons_[static_cast<std::size_t>(i)].ItemId;
        if (id == 0 || id == itemId) return i;
    }
    return -1;
}

int32_t Tqo_DXSurItemDB::FindGroundSlot(uint16_t itemId) const {
    for (int32_t i = 0; i < groundCount_; ++i) {
        const uint16_t id = grounds_[static_cast<std::size_t>(i)].ItemId;
        if (id == 0 || id == itemId) return i;
    }
    return -1;
}

TRect Tqo_DXSurItemDB::SheetCell(int32_t slot) const {
    const int32_t cx = slot % kSheetColumns * kIconSide, cy = slot / kSheetColumns * kIconSide;
    return TRect{cx, cy, cx + kIconSide, cy + kIconSide};
}

void Tqo_DXSurItemDB::LoadIcon(int32_t slot, uint16_t itemId) {
    LoadSquare(PictureName("bm", ItemRecordOfId(itemId).PictureNo), icons_[static_cast<std::size_t>(slot)].Picture,
               kIconSide);
}

void Tqo_DXSurItemDB::CopyIconToSheet(int32_t slot) {
    if (!iconSheet_) return;
    const TRect cell = SheetCell(slot);
    PutIcon(icons_[static_cast<std::size_t>(slot)].Picture, *iconSheet_, cell.Left, cell.Top, false);
}

void Tqo_DXSurItemDB::PutIcon(const Tqo_PlainPic& icon, platform::Surface& target, int32_t x, int32_t y,
                              bool keyed) {
    if (!icon.Pixels()) return;
    x = ClampDrawCoord(x);
    y = ClampDrawCoord(y);
    const TRect dst = platform::IntersectRect(TRect{x, y, x + icon.Width(), y + icon.Height()}, target.Bounds());
    if (dst.IsEmpty()) return;
    platform::LockedPixels lp;
    if (!target.Lock(lp)) return;
    const TRect src{dst.Left - x, dst.Top - y, dst.Right - x, dst.Bottom - y};
    if (keyed) {
        if (Display15Bit()) BlitKeyed16To15(icon.Pixels(), lp.pixels, src, dst.Left, dst.Top, 0, icon.Pitch(), lp.pitch);
        else BlitKeyed16(icon.Pixels(), lp.pixels, src, dst.Left, dst.Top, 0, icon.Pitch(), lp.pitch);
    } else {
        for (int32_t r = src.Top; r < src.Bottom; ++r) {
            const uint16_t* s = icon.Pixels() + static_cast<std::size_t>(r) * (icon.Pitch() / 2);
            uint16_t* d = RowOf(lp, dst.Top + r - src.Top) + dst.Left;
            for (int32_t c = src.Left; c < src.Right; ++c) *d++ = Display15Bit() ? Rgb565To555(s[c]) : s[c];
        }
    }
    target.Unlock();
}

int32_t Tqo_DXSurItemDB::IconSlotOf(uint16_t itemId) {
    if (iconCount_ <= 0) return -1;
    int32_t s = FindIconSlot(itemId);
    if (s >= 0 && icons_[static_cast<std::size_t>(s)].ItemId == itemId && itemId != 0) return s;
    if (s < 0) {
        iconNext_ = (iconNext_ + 1) % iconCount_;
        s = iconNext_;
    } else {
        iconNext_ = s;
    }
    icons_[static_cast<std::size_t>(s)].ItemId = itemId;
    LoadIcon(s, itemId);
    CopyIconToSheet(s);
    return s;
}

void Tqo_DXSurItemDB::DrawItemIcon(platform::Surface& back, int32_t x, int32_t y, uint16_t itemId,
                                   bool transparent) {
    const int32_t s = IconSlotOf(itemId);
    if (s < 0) return;
    if (iconSheet_) {
        const TRect cell = SheetCell(s);
        back.Blit(x, y, *iconSheet_, &cell, transparent);
    } else {
        PutIcon(icons_[static_cast<std::size_t>(s)].Picture, back, x, y, true);
    }
}

void Tqo_DXSurItemDB::SetDragIcon(uint16_t itemId) {
    const int32_t s = IconSlotOf(itemId);
    if (s < 0 || !DragIconSurface()) return;
    if (iconSheet_) {
        const TRect cell = SheetCell(s);
        DragIconSurface()->Blit(0, 0, *iconSheet_, &cell, false);
    } else {
        PutIcon(icons_[static_cast<std::size_t>(s)].Picture, *DragIconSurface(), 0, 0, false);
    }
}

void Tqo_DXSurItemDB::DrawHeldIconOnScreen(platform::Surface& front, int32_t windowLeft, int32_t windowTop,
                                           bool hasBorder, int32_t x, int32_t y) {
    if (!DragIconSurface()) return;
    const int32_t tx = ClampDrawCoord(ClampDrawCoord(windowLeft) + ClampDrawCoord(x) + (hasBorder ? 3 : 0));
    const int32_t ty = ClampDrawCoord(ClampDrawCoord(windowTop) + ClampDrawCoord(y) + (hasBorder ? 25 : 0));
    const TRect r{0, 0, kIconSide, kIconSide};
    front.Blit(tx, ty, *DragIconSurface(), &r, true);
}

// ---- ground pictures ---------------------------------------------------------------

void Tqo_DXSurItemDB::Reduce36To27(const Tqo_MemSur& from, Tqo_PlainPic& to) {
    if (to.Width() != kSmallSide || to.Height() != kSmallSide || !to.Pixels()) to.SetSize(kSmallSide, kSmallSide);
    for (int32_t i = 0; i < kSmallSide; ++i)
        for (int32_t j = 0; j < kSmallSide; ++j)
            to.Pixels()[static_cast<std::size_t>(i) * (to.Pitch() / 2) + j] =
                from.PixelAt(4 * (j / 3) + j % 3, i + i / 3);
}

void Tqo_DXSurItemDB::LoadGroundPicture(int32_t slot, uint16_t itemId) {
    GroundRec& g = grounds_[static_cast<std::size_t>(slot)];
    // The shadow is rebuilt from the new picture when it is next asked for.
    g.SilhouetteKind = 0;
    const ByteString name = ItemRecordOfId(itemId).GroundPicture.Str();
    if (name.empty()) {
        Clear(g.Picture36);
        Clear(g.Picture27);
        return;
    }
    LoadSquare(name, g.Picture36, kIconSide);
    Reduce36To27(g.Picture36, g.Picture27);
}

int32_t Tqo_DXSurItemDB::GroundSlotOf(uint16_t itemId) {
    if (groundCount_ <= 0) return -1;
    int32_t s = FindGroundSlot(itemId);
    if (s >= 0 && grounds_[static_cast<std::size_t>(s)].ItemId == itemId && itemId != 0) return s;
    if (s < 0) {
        groundNext_ = (groundNext_ + 1) % groundCount_;
        s = groundNext_;
    } else {
        groundNext_ = s;
    }
    grounds_[static_cast<std::size_t>(s)].ItemId = itemId;
    LoadGroundPicture(s, itemId);
    return s;
}

bool Tqo_DXSurItemDB::DrawGroundPictureOn(Tqo_PlainPic& target, int32_t mouseX, int32_t mouseY, int32_t x,
                                          int32_t y, uint16_t itemId, bool small) {
    return DrawGround(mouseX, mouseY, x, y, itemId, small, &target);
}

bool Tqo_DXSurItemDB::DrawGround(int32_t mouseX, int32_t mouseY, int32_t x, int32_t y, uint16_t itemId,
                                 bool small, Tqo_PlainPic* target) {
    const int32_t s = GroundSlotOf(itemId);
    if (s < 0) return true;
    const GroundRec& g = grounds_[static_cast<std::size_t>(s)];
    const Tqo_PlainPic& pic = small ? g.Picture27 : g.Picture36;
    if (!target) target = WorkPic();
    if (target) target->Blit(x, y, pic, 1);
    return pic.IsPixelColor(static_cast<int32_t>(int64_t{mouseX} - x), static_cast<int32_t>(int64_t{mouseY} - y), 0);
}

bool Tqo_DXSurItemDB::DrawGroundPicture(int32_t mouseX, int32_t mouseY, int32_t x, int32_t y, uint16_t itemId) {
    return DrawGround(mouseX, mouseY, x, y, itemId, false);
}

bool Tqo_DXSurItemDB::DrawGroundPictureSmall(int32_t mouseX, int32_t mouseY, int32_t x, int32_t y,
                                             uint16_t itemId) {
    return DrawGround(mouseX, mouseY, x, y, itemId, true);
}

void Tqo_DXSurItemDB::DrawGroundPictureCentred(int32_t x, int32_t y, uint16_t itemId) {
    DrawGround(INT32_MIN, INT32_MIN, ClampDrawCoord(x) - 18, ClampDrawCoord(y) - 18, itemId, false);
}

void Tqo_DXSurItemDB::DrawGroundSilhouette(int32_t x, int32_t y, uint16_t itemId, int32_t kind,
                                           Tqo_PlainPic* target) {
    const int32_t s = FindGroundSlot(itemId);
    if (s < 0) return;
    GroundRec& g = grounds_[static_cast<std::size_t>(s)];
    if (g.ItemId == 0) return;
    if (g.SilhouetteKind != kind) {
        if (!g.Silhouette) g.Silhouette = std::make_unique<Tqo_PlainPic>();
        g.Silhouette->SetKeyMask(1);
        g.Silhouette->SetColorKey(0);
        bool filled = false;
        if (kind == 1) {
            g.Silhouette->SetSize(kIconSide, kIconSide);
            filled = Tqo_PlainPic::MakeCheckerMask(g.Picture36, *g.Silhouette);
        } else if (kind == 2) {
            g.Silhouette->SetSize(kSmallSide, kSmallSide);
            filled = Tqo_PlainPic::MakeCheckerMask(g.Picture27, *g.Silhouette);
        }
        if (filled) g.SilhouetteKind = static_cast<uint8_t>(kind);
    }
    if (!target) target = WorkPic();
    if (g.SilhouetteKind == kind && kind != 0 && target) target->Blit(x, y, *g.Silhouette, 1);
}

uint16_t Tqo_DXSurItemDB::IconItem(int32_t slot) const { return At(icons_, slot).ItemId; }
const Tqo_PlainPic& Tqo_DXSurItemDB::IconPicture(int32_t slot) const { return At(icons_, slot).Picture; }
uint16_t Tqo_DXSurItemDB::GroundItem(int32_t slot) const { return At(grounds_, slot).ItemId; }
const Tqo_PlainPic& Tqo_DXSurItemDB::GroundPicture36(int32_t slot) const { return At(grounds_, slot).Picture36; }
const Tqo_PlainPic& Tqo_DXSurItemDB::GroundPicture27(int32_t slot) const { return At(grounds_, slot).Picture27; }

// ---- mask pictures -----------------------------------------------------------------

void LoadMaskPictures() {
    Tqo_MrgFile archive("pic\\mask.mrg");
    for (int32_t k = 0; k < 8; ++k) {
        try {
            MaskPictures()[static_cast<std::size_t>(k / 2)][static_cast<std::size_t>(k % 2)].LoadFromArchive(archive, k);
        } catch (const GameError& e) {
            LogWarning(std::string("pic\\mask.mrg entry ") + std::to_string(k) + ": " + e.what());
        }
    }
}

void FreeMaskPictures() {
    for (auto& pair : MaskPictures())
        for (auto& p : pair) p.SetSize(0, 0);
}

}  // namespace qc
