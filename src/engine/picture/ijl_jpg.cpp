#include "engine/picture/ijl_jpg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "engine/archive/mrg_file.h"
#include "base/diag.h"
#include "base/errors.h"

namespace qc {

LinksSlot<JpegErrorLinks>& JpegErrorSlot() {
    static LinksSlot<JpegErrorLinks> slot;
    return slot;
}

namespace {

// libjpeg reports errors through a callback that must not return; we jump back to the
// decoding function. Warnings that mean the data ended early or is cut are errors here,
// so a truncated JPEG fails instead of decoding as grey.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int code;
    int rows;  // rows decoded and copied so far
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->code = err->pub.msg_code;
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && (err->pub.msg_code == JWRN_JPEG_EOF || err->pub.msg_code == JWRN_HIT_MARKER)) {
        err->code = err->pub.msg_code;
        std::longjmp(err->jump, 1);
    }
    // Other warnings and trace messages are ignored.
}

// Memory libjpeg may use for one picture; a damaged header asking for more fails.
constexpr long kMaxLibraryMemory = 256L * 1024 * 1024;

void Prepare(jpeg_decompress_struct& cinfo, ErrorManager& err) {
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.code = 0;
    err.rows = 0;
}

struct HeaderInfo {
    int width = 0;
    int height = 0;
    int components = 0;
    J_COLOR_SPACE space = JCS_UNKNOWN;
};

// Reads the header; false when the library fails. Only plain data lives in this frame.
bool ReadHeader(const ByteString& data, HeaderInfo& info) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    Prepare(cinfo, err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    info.width = static_cast<int>(cinfo.image_width);
    info.height = static_cast<int>(cinfo.image_height);
    info.components = cinfo.num_components;
    info.space = cinfo.jpeg_color_space;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Decodes rows 0 .. bottom - 1 at full width and copies columns [left, right) of rows
// [top, bottom) into out. Decoding whole rows keeps a region decode pixel-identical to a
// crop of the full decode. Returns 0 or the library's (positive) message code; `rows`, when
// given, is set to the number of rows decoded before a failure (all of them on success).
int DecodeRows(const ByteString& data, int channels, int left, int top, int right, int bottom, uint8_t* out,
               int64_t stride, uint8_t* rowBuffer, int* rows = nullptr) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    Prepare(cinfo, err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (rows != nullptr) *rows = err.rows;
        return err.code != 0 ? err.code : JERR_BAD_STATE;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != channels) {
        jpeg_destroy_decompress(&cinfo);
        return JERR_BAD_STATE;
    }
    JSAMPROW row = rowBuffer;
    const size_t copyBytes = static_cast<size_t>(right - left) * channels;
    while (static_cast<int>(cinfo.output_scanline) < bottom) {
        const int y = static_cast<int>(cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            jpeg_destroy_decompress(&cinfo);
            if (rows != nullptr) *rows = err.rows;
            return JWRN_JPEG_EOF;
        }
        if (y >= top) std::memcpy(out + (y - top) * stride, rowBuffer + static_cast<size_t>(left) * channels, copyBytes);
        err.rows = y + 1;
    }
    jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (rows != nullptr) *rows = err.rows;
    return 0;
}

}  // namespace

void TIJL_JpgToBmp::OpenEntry(int32_t index, Tqo_MrgFile& archive) {
    ready_ = false;
    if (archive.GetEntrySize(index) < 0) return;
    OpenBytes(archive.ReadWhole(index));
}

void TIJL_JpgToBmp::OpenBytes(ByteString jpeg) {
    ready_ = false;
    ReleaseRows();
    data_ = std::move(jpeg);
    HeaderInfo info;
    if (data_.empty() || !ReadHeader(data_, info)) return;
    // Four channels (CMYK, YCCK) are refused, as are sizes beyond any picture of the game.
    if (info.components != 1 && info.components != 3) return;
    if (info.width <= 0 || info.height <= 0 || info.width > kMaxSide || info.height > kMaxSide) return;
    width_ = info.width;
    height_ = info.height;
    channels_ = info.components;
    ready_ = true;
}

int64_t TIJL_JpgToBmp::RowBytes(int64_t width, int32_t channels) {
    const int64_t raw = width * channels;
    return (raw + 3) / 4 * 4;
}

bool TIJL_JpgToBmp::DecodeRect(uint8_t* buffer, std::size_t bufferBytes, const TRect& rect) {
    if (!ready_) return false;
    if (rect.IsEmpty()) return true;
    const int64_t stride = RowBytes(rect.Width(), channels_);
    if (buffer == nullptr || static_cast<uint64_t>(stride) * static_cast<uint64_t>(rect.Height()) > bufferBytes)
        throw RangeError();
    // Only the part of the rectangle inside the picture is decoded; the rest of the
    // buffer keeps its contents.
    const TRect inside = platform::IntersectRect(rect, TRect{0, 0, width_, height_});
    if (inside.IsEmpty()) return true;
    uint8_t* out = buffer + (inside.Top - int64_t{rect.Top}) * stride + (inside.Left - int64_t{rect.Left}) * channels_;
    if (inside.Bottom <= heldRows_) {
        // The same bytes as the decode below copies out of its rows.
        const int64_t heldStride = int64_t{width_} * channels_;
        const size_t copyBytes = static_cast<size_t>(inside.Right - inside.Left) * channels_;
        for (int32_t y = inside.Top; y < inside.Bottom; ++y)
            std::memcpy(out + (y - inside.Top) * stride, held_.data() + y * heldStride + int64_t{inside.Left} * channels_,
                        copyBytes);
        return true;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width_) * channels_);
    const int code = DecodeRows(data_, channels_, inside.Left, inside.Top, inside.Right, inside.Bottom, out, stride,
                                row.data());
    if (code == 0) return true;
    const ByteString text = ErrorText(-code);
    LogError(text);
    JpegErrorSlot().Get().ShowError(text);
    ready_ = false;
    return false;
}

void TIJL_JpgToBmp::HoldRows(int32_t bottom) {
    ReleaseRows();
    if (!ready_ || bottom <= 0) return;
    bottom = std::min(bottom, height_);
    const int64_t stride = int64_t{width_} * channels_;
    if (stride * bottom > kMaxHeldBytes) return;
    held_.resize(static_cast<size_t>(stride * bottom));
    std::vector<uint8_t> row(static_cast<size_t>(stride));
    int rows = 0;
    DecodeRows(data_, channels_, 0, 0, width_, bottom, held_.data(), stride, row.data(), &rows);
    heldRows_ = std::clamp(rows, 0, bottom);
}

void TIJL_JpgToBmp::ReleaseRows() {
    held_.clear();
    held_.shrink_to_fit();
    heldRows_ = 0;
}

void TIJL_JpgToBmp::BitmapToRgb565(const uint8_t* bgr, int32_t width, int32_t height, int64_t rowStride,
                                   uint16_t* pixels) {
    if (pixels == nullptr || bgr == nullptr || width <= 0 || height <= 0) return;
    if (rowStride < int64_t{width} * 3) throw RangeError();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = bgr + y * rowStride;
        for (int32_t x = 0; x < width; ++x, s += 3)
            *pixels++ = static_cast<uint16_t>((s[0] >> 3) + (s[1] >> 2) * 32 + (s[2] >> 3) * 2048);
    }
}

ByteString TIJL_JpgToBmp::ErrorText(int32_t code) {
    jpeg_error_mgr err;
    jpeg_std_error(&err);
    ByteString text = "JPEG error";
    const int64_t n = -int64_t{code};
    if (n >= 0 && n <= err.last_jpeg_message && err.jpeg_message_table[n] != nullptr)
        text = err.jpeg_message_table[n];
    return text + "(" + IntToStr(code) + ")";
}

}  // namespace qc
