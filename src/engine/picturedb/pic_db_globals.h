// What the picture databases draw into and read from beside their archives: the drag-icon
// surface and the two picture streams that the QR-code manager fills. The main window
// creates and frees them with its display surfaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"
#include "platform/surface.h"

namespace qc {

// 72 x 36 with colour key 0; only its top-left 36 x 36 pixels are written and shown.
std::unique_ptr<platform::Surface>& DragIconSurface();
void CreateDragIconSurface();
void FreeDragIconSurface();

// A memory stream of bytes with a read position (the QR-code manager's picture streams
// hold one picture each: int32 width, int32 height, int32 byte count, RGB565 pixels).
struct TPictureStream {
    ByteString Data;
    std::size_t Position = 0;

    // Reads `count` bytes at Position; fewer available is a read error (Position kept).
    void Read(void* buffer, std::size_t count);
    int32_t ReadInt32();
};

// The two picture streams of the QR-code manager.
TPictureStream& QrPictureStream1();
TPictureStream& QrPictureStream2();

}  // namespace qc
