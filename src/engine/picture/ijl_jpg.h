// JPEG decoding of archive entries into a caller's 24-bit blue-green-red buffer (through
// libjpeg-turbo). The usual sequence: OpenEntry, DecodeRect with the picture's rectangle
// or a part of it into a buffer of width x height x 3 bytes, then SetSize and LoadFromBgr24
// on the target picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/picture/plain_pic.h"
#include "base/bytestring.h"
#include "base/links.h"
#include "base/not_built.h"

namespace qc {

class TIJL_JpgToBmp {
public:
    // Largest side accepted; larger pictures are refused at open (the game's largest
    // picture is a 1,600 x 1,200 scene background).
    static constexpr int32_t kMaxSide = 16384;

    TIJL_JpgToBmp() = default;
    ~TIJL_JpgToBmp() = default;
    TIJL_JpgToBmp(const TIJL_JpgToBmp&) = delete;
    TIJL_JpgToBmp& operator=(const TIJL_JpgToBmp&) = delete;

    // Loads the whole entry and reads the JPEG's parameters. The decoder is ready
    // afterwards unless the entry is missing, is not a JPEG the decoder can read, or has
    // 4 channels (CMYK): then it is silently not ready.
    void OpenEntry(int32_t index, Tqo_MrgFile& archive);
    // The same for JPEG bytes held in memory.
    void OpenBytes(ByteString jpeg);

    bool Ready() const { return ready_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Channels() const { return channels_; }

    // Decodes `rect` of the open picture into `buffer`: the rectangle's rows top first,
    // each width x Channels bytes (blue, green, red for colour) padded to a multiple of 4.
    // The part of `rect` outside the picture is not written. Does nothing (false) when not
    // ready. A buffer smaller than the rows raises a range error. A damaged or truncated
    // JPEG reports the error (ErrorText), leaves the decoder not ready and returns false.
    bool DecodeRect(uint8_t* buffer, std::size_t bufferBytes, const TRect& rect);
    // Decodes rows [0, bottom) once and keeps them until ReleaseRows (or the next open):
    // a DecodeRect within them then copies them, with the same bytes and result, instead
    // of decoding every row above its own again. Nothing is kept when not ready or when
    // the rows would take more than kMaxHeldBytes; rows a damaged picture does not give
    // are not kept, so a rectangle that reaches them decodes (and fails) as without.
    void HoldRows(int32_t bottom);
    void ReleaseRows();
    // Memory the held rows may take (a 3,200 x 2,400 colour picture takes 23 MB).
    static constexpr int64_t kMaxHeldBytes = 48LL * 1024 * 1024;

    // The library's text for `code` (a negative decoder result) followed by "(code)".
    static ByteString ErrorText(int32_t code);
    // Converts a 24-bit bitmap (rows of blue-green-red bytes, `rowStride` bytes apart)
    // into RGB565 words written to `pixels` without gaps, as LoadFromBgr24 converts.
    // Does nothing when no pixel block is given.
    static void BitmapToRgb565(const uint8_t* bgr, int32_t width, int32_t height, int64_t rowStride,
                               uint16_t* pixels);
    // Bytes of one output row: width x channels rounded up to a multiple of 4.
    static int64_t RowBytes(int64_t width, int32_t channels);

private:
    ByteString data_;
    bool ready_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t channels_ = 0;
    std::vector<uint8_t> held_;  // rows [0, heldRows_) at full width, no padding
    int32_t heldRows_ = 0;
};

// Where a decode failure is reported besides the error log: the main window shows it in a
// message box (the application installs it). The default, a test double, shows nothing.
class JpegErrorLinks {
public:
    virtual ~JpegErrorLinks() = default;
    virtual void ShowError(const ByteString&) {}
};
LinksSlot<JpegErrorLinks>& JpegErrorSlot();

}  // namespace qc
