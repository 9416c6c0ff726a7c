#include "engine/picture/scene_ground.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/archive/mrg_file.h"
#include "base/diag.h"
#include "base/errors.h"

namespace qc {

TGroundHandle::TGroundHandle() : work_(kWorkBytes, 0) {
    cache_.SetSize(kCacheRows, kCacheCols);
    tiles_.reserve(kCacheRows * kCacheCols);
    for (int32_t i = 0; i < kCacheRows; ++i) {
        for (int32_t j = 0; j < kCacheCols; ++j) {
            auto pic = std::make_unique<Tqo_PlainPic>();
            pic->SetSize(kTile, kTile);
            cache_.SetObject(i, j, pic.get());
            tiles_.push_back(std::move(pic));
        }
    }
    cache_.Reset(0, 0);
    const std::array<std::string, 14> names = ArchiveNames();
    for (std::size_t k = 0; k < archives_.size(); ++k) {
        const std::string& name = names[k];
        // An archive that cannot be opened (or created) is left out of the look-ups
        // instead of failing the whole scene.
        try {
            archives_[k] = std::make_unique<Tqo_MrgFile>(name);
        } catch (const GameError& e) {
            LogWarning(name + ": " + e.what());
        }
    }
}

TGroundHandle::~TGroundHandle() = default;

std::array<std::string, 14> TGroundHandle::ArchiveNames() {
    std::array<std::string, 14> names;
    for (std::size_t k = 0; k < names.size(); ++k)
        names[k] = k == 0 ? std::string("Pic\\SceneBG.mrg") : "Pic\\SceneBG" + std::to_string(k + 1) + ".mrg";
    return names;
}

void TGroundHandle::LoadBackground(std::string_view name) {
    for (std::size_t k = archives_.size(); k-- > 0;) {
        if (!archives_[k]) continue;
        const int32_t index = archives_[k]->FindEntry(name);
        if (index < 0) continue;
        decoder_.OpenEntry(index, *archives_[k]);
        if (decoder_.Ready()) {
            SetPictureSize(decoder_.Width(), decoder_.Height());
        } else {
            // The previous size stays; clearing the flags makes every tile be cut again,
            // and a decoder that is not ready cuts black tiles, so nothing of the previous
            // background survives.
            SetPictureSize(picWidth_, picHeight_);
        }
        return;
    }
}

void TGroundHandle::SetPictureSize(int32_t width, int32_t height) {
    picWidth_ = std::max(width, 0);
    picHeight_ = std::max(height, 0);
    picColumns_ = picWidth_ / kTile + (picWidth_ % kTile != 0 ? 1 : 0);
    picRows_ = picHeight_ / kTile + (picHeight_ % kTile != 0 ? 1 : 0);
    drawColumns_ = 14;
    drawRows_ = 10;
    fullColumns_ = std::min(picColumns_, 14);
    fullRows_ = std::min(picRows_, 10);
    for (int32_t i = 0; i < kCacheRows; ++i)
        for (int32_t j = 0; j < kCacheCols; ++j) cache_.SetFlag(i, j, 0);
}

void TGroundHandle::SetView(int32_t viewX, int32_t viewY) {
    viewX_ = viewX;
    viewY_ = viewY;
    tileX_ = viewX / kTile;  // truncates towards zero
    tileY_ = viewY / kTile;
    if (tileX_ != lastOriginX_ || tileY_ != lastOriginY_) {
        cache_.Recentre(tileX_, tileY_);
        lastOriginX_ = tileX_;
        lastOriginY_ = tileY_;
    }
}

bool TGroundHandle::TileExists(int32_t col, int32_t row) const {
    // Rows and columns below 10 always count as existing, so a small picture still fills
    // the screen (with black beyond its edge).
    const bool colOk = col >= 0 && (col <= 9 || col < picColumns_);
    const bool rowOk = row >= 0 && (row <= 9 || row < picRows_);
    return colOk && rowOk;
}

void TGroundHandle::CutTile(int32_t col, int32_t row, Tqo_PlainPic& pic) {
    ++cutCount_;
    const int64_t left = int64_t{col} * kTile, top = int64_t{row} * kTile;
    const bool inside = left + kTile <= picWidth_ && top + kTile <= picHeight_;
    // Whatever the decoder does not write (the part of the tile beyond the picture, or a
    // whole tile when no picture is open or the decode fails) is black, never the
    // previous tile's pixels.
    if (!inside || !decoder_.Ready()) std::fill(work_.begin(), work_.end(), uint8_t{0});
    bool ok = false;
    if (decoder_.Ready() && left < picWidth_ && top < picHeight_) {
        const TRect rect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                         static_cast<int32_t>(left + kTile), static_cast<int32_t>(top + kTile)};
        ok = decoder_.DecodeRect(work_.data(), work_.size(), rect);
        if (ok && decoder_.Channels() == 1) {
            // A grey picture: spread each byte to blue, green and red, from the back so
            // no byte is overwritten before it is read.
            for (std::size_t k = kTile * kTile; k-- > 0;) {
                const uint8_t v = work_[k];
                work_[3 * k] = work_[3 * k + 1] = work_[3 * k + 2] = v;
            }
        }
    }
    if (!ok && left < picWidth_ && top < picHeight_) std::fill(work_.begin(), work_.end(), uint8_t{0});
    pic.LoadFromBgr24(work_.data(), work_.size());
}

void TGroundHandle::Draw(int32_t viewX, int32_t viewY) {
    if (WorkPic() != nullptr) Draw(viewX, viewY, *WorkPic());
}

void TGroundHandle::Draw(int32_t viewX, int32_t viewY, Tqo_PlainPic& target) {
    SetView(viewX, viewY);
    // The tiles that come into view are cut from one decode of the rows down to the lowest
    // of them, held for this draw, rather than one decode each from the picture's top (on
    // a large ground, seconds for one view's tiles). The same pixels either way.
    int64_t bottom = 0;
    for (int32_t i = 1; i <= drawColumns_; ++i) {
        for (int32_t j = 1; j <= drawRows_; ++j) {
            Tqo_CacheArray::Cell cell;
            cache_.GetCell(i, j, cell);
            const int32_t y = tileY_ + j - 1;
            if (cell.flag == 0 && TileExists(tileX_ + i - 1, y))
                bottom = std::max(bottom, std::min<int64_t>((int64_t{y} + 1) * kTile, picHeight_));
        }
    }
    if (bottom > 0) decoder_.HoldRows(static_cast<int32_t>(bottom));
    for (int32_t i = 1; i <= drawColumns_; ++i) {
        for (int32_t j = 1; j <= drawRows_; ++j) {
            Tqo_CacheArray::Cell cell;
            cache_.GetCell(i, j, cell);
            const int32_t x = tileX_ + i - 1;
            const int32_t y = tileY_ + j - 1;
            auto* pic = static_cast<Tqo_PlainPic*>(cell.object);
            if (cell.flag == 0 && TileExists(x, y)) {
                CutTile(x, y, *pic);
                cache_.SetFlag(i, j, 1);
                cell.flag = 1;
            }
            if (cell.flag == 1) {
                const int64_t sx = int64_t{x} * kTile - viewX_;
                const int64_t sy = int64_t{y} * kTile - viewY_;
                if (sx > INT32_MIN && sx < INT32_MAX && sy > INT32_MIN && sy < INT32_MAX) {
                    target.Blit(static_cast<int32_t>(sx), static_cast<int32_t>(sy), *pic, 0);
                }
            }
        }
    }
    if (bottom > 0) decoder_.ReleaseRows();
}

}  // namespace qc
