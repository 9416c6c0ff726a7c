/*
 * Owns the drag-icon surface, created and freed on request, and two picture streams whose reads
 * advance a shared position through their data.
 */
#include "app/main_window_state.h"

#include <cstring>

#include "base/errors.h"

namespace qc {

std::unique_ptr<platform::Surface> DragIconSurface;
TPictureStream QrPictureStream1;
TPictureStream QrPictureStream2;

void CreateDragIconSurface() {
    DragIconSurface = std::make_unique<platform::Surface>(72, 36);
    DragIconSurface->SetColorKey(0);
}

void FreeDragIconSurface() { DragIconSurface.reset(); }

void TPictureStream::Read(void* buffer, std::size_t count) {
    // Comparing the position first keeps the unsigned subtraction from wrapping. With 10 bytes and
    // position 8, reading 4 throws and leaves the position at 8.
    if (Position > Data.size() || count > Data.size() - Position) throw ReadError("stream read error");
    if (count > 0) std::memcpy(buffer, Data.data() + Position, count);
    Position += count;
}

int32_t TPictureStream::ReadInt32() {
    uint8_t b[4];
    Read(b, 4);
    return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
}

}  // namespace qc
