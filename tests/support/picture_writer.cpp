#include "support/picture_writer.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace qc::test {

namespace {

void PutPictureInt32(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

void PutWords(std::string& out, const std::vector<uint16_t>& words) {
    for (uint16_t w : words) {
        out.push_back(static_cast<char>(w & 0xFF));
        out.push_back(static_cast<char>(w >> 8));
    }
}

// Fixture inputs are always valid; a library error here is a fault in the test itself.
[[noreturn]] void AbortOnError(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::fprintf(stderr, "test JPEG compressor: %s\n", text);
    std::abort();
}

std::string Compress(int32_t width, int32_t height, const std::vector<uint8_t>& data, int components,
                     J_COLOR_SPACE space, int quality) {
    if (data.size() < static_cast<size_t>(width) * height * components) throw std::runtime_error("short pixels");
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    err.error_exit = AbortOnError;
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(data.data() + static_cast<size_t>(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

}  // namespace

std::string RawPicture8(int32_t width, int32_t height, const std::vector<uint16_t>& pixels) {
    std::string out;
    PutPictureInt32(out, width);
    PutPictureInt32(out, height);
    PutWords(out, pixels);
    return out;
}

std::string RawPicture12(int32_t width, int32_t height, const std::vector<uint16_t>& pixels, int32_t byteCount) {
    std::string out;
    PutPictureInt32(out, width);
    PutPictureInt32(out, height);
    PutPictureInt32(out, byteCount < 0 ? width * height * 2 : byteCount);
    PutWords(out, pixels);
    return out;
}

std::string RlePictureEntry(int32_t width, int32_t height, const std::vector<uint16_t>& palette,
                            const std::string& packed, int32_t extra1, int32_t extra2) {
    std::string out;
    PutPictureInt32(out, width);
    PutPictureInt32(out, height);
    PutPictureInt32(out, extra1);
    PutPictureInt32(out, extra2);
    PutPictureInt32(out, static_cast<int32_t>(palette.size() * 2));
    PutWords(out, palette);
    PutPictureInt32(out, static_cast<int32_t>(packed.size()));
    out += packed;
    return out;
}

std::string PackRleRows(int32_t width, int32_t height, const std::vector<uint8_t>& indexes) {
    std::string out;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = indexes.data() + static_cast<size_t>(y) * width;
        int32_t x = 0;
        while (x < width) {
            int32_t run = 1;
            while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
            if (run >= 3 || x + run == width) {
                out.push_back(static_cast<char>(run));
                out.push_back(static_cast<char>(row[x]));
                x += run;
            } else {
                out.push_back('\0');
                out.append(reinterpret_cast<const char*>(row + x), static_cast<size_t>(width - x));
                x = width;
            }
        }
    }
    return out;
}

std::string MakeJpegBgr(int32_t width, int32_t height, const std::vector<uint8_t>& bgr, int quality) {
    return Compress(width, height, bgr, 3, JCS_EXT_BGR, quality);
}

std::string MakeJpegGrey(int32_t width, int32_t height, const std::vector<uint8_t>& grey, int quality) {
    return Compress(width, height, grey, 1, JCS_GRAYSCALE, quality);
}

std::string MakeJpegCmyk(int32_t width, int32_t height, const std::vector<uint8_t>& cmyk, int quality) {
    return Compress(width, height, cmyk, 4, JCS_CMYK, quality);
}

std::vector<uint8_t> TestSceneBgr(int32_t width, int32_t height) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 3);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = &out[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
            const int dx = x - width / 2, dy = y - height / 2;
            p[2] = static_cast<uint8_t>((dx * dx + dy * dy) % 256);
        }
    return out;
}

std::string OpaqueButtonFrames(int32_t width, int32_t height) {
    return RawPicture12(2 * width, height, std::vector<uint16_t>(static_cast<size_t>(2 * width * height), 0x07E0));
}

std::string OpaquePicture(int32_t width, int32_t height) {
    return RawPicture12(width, height, std::vector<uint16_t>(static_cast<size_t>(width * height), 0x07E0));
}

}  // namespace qc::test
