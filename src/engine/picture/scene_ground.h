// The background picture of a scene map: one large JPEG per map in the scene-background
// archives, of which only the part under the camera is decoded, in 64 x 64 tiles that
// stay cached (in a 16 x 11 sliding cache array) while they remain in view.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/picture/ijl_jpg.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/containers.h"

namespace qc {

class Tqo_MrgFile;

class TGroundHandle {
public:
    static constexpr int32_t kTile = 64;
    static constexpr int32_t kCacheRows = 16;  // x
    static constexpr int32_t kCacheCols = 11;  // y
    static constexpr std::size_t kWorkBytes = 16394;

    // Opens the 14 archives "Pic\SceneBG.mrg" .. "Pic\SceneBG14.mrg" (under DataRoot).
    TGroundHandle();
    // Their names, first to fourteenth.
    static std::array<std::string, 14> ArchiveNames();
    ~TGroundHandle();
    TGroundHandle(const TGroundHandle&) = delete;
    TGroundHandle& operator=(const TGroundHandle&) = delete;

    // Makes the named entry the current background (the highest-numbered archive that
    // holds it wins). An entry that no archive holds leaves everything unchanged. An
    // entry that cannot be opened as a JPEG keeps the previous size but every tile is
    // cut black from then on, never from the previous picture.
    void LoadBackground(std::string_view name);
    void SetPictureSize(int32_t width, int32_t height);
    void SetView(int32_t viewX, int32_t viewY);
    // Cuts the missing tiles and draws the visible ones into `target` (WorkPic by default)
    // so that picture pixel (viewX, viewY) lands at the top-left corner.
    void Draw(int32_t viewX, int32_t viewY);
    void Draw(int32_t viewX, int32_t viewY, Tqo_PlainPic& target);

    int32_t PictureColumns() const { return picColumns_; }
    int32_t PictureRows() const { return picRows_; }
    int32_t TileX() const { return tileX_; }
    int32_t TileY() const { return tileY_; }
    // Number of tiles cut since creation (tests and diagnostics).
    int64_t CutCount() const { return cutCount_; }

private:
    bool TileExists(int32_t col, int32_t row) const;
    void CutTile(int32_t col, int32_t row, Tqo_PlainPic& pic);

    int32_t lastOriginX_ = 0, lastOriginY_ = 0;
    int32_t tileX_ = 0, tileY_ = 0;
    int32_t viewX_ = 0, viewY_ = 0;
    int32_t drawColumns_ = 0, drawRows_ = 0;
    int32_t fullColumns_ = 0, fullRows_ = 0;
    int32_t picWidth_ = 0, picHeight_ = 0;
    std::vector<std::unique_ptr<Tqo_PlainPic>> tiles_;  // [i * kCacheCols + j]
    Tqo_CacheArray cache_;
    std::array<std::unique_ptr<Tqo_MrgFile>, 14> archives_;
    std::vector<uint8_t> work_;
    TIJL_JpgToBmp decoder_;
    int32_t picColumns_ = 0, picRows_ = 0;
    int64_t cutCount_ = 0;
};

}  // namespace qc
