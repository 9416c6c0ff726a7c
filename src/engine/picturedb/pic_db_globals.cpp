/*
 * Holds the drag-icon surface and the two picture streams for the context in use, and reads raw
 * bytes and little-endian integers from such a stream, moving its position on with each read.
 */
#include "engine/picturedb/pic_db_globals.h"

#include <cstring>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EnginePicturedbPicDbGlobalsInstances {
    std::unique_ptr<platform::Surface> DragIconSurface;
    TPictureStream QrPictureStream1;
    TPictureStream QrPictureStream2;
};

std::unique_ptr<platform::Surface>& DragIconSurface() { return Instance<EnginePicturedbPicDbGlobalsInstances>().DragIconSurface; }
TPictureStream& QrPictureStream1() { return Instance<EnginePicturedbPicDbGlobalsInstances>().QrPictureStream1; }
TPictureStream& QrPictureStream2() { return Instance<EnginePicturedbPicDbGlobalsInstances>().QrPictureStream2; }

void CreateDragIconSurface() {
    DragIconSurface() = std::make_unique<platform::Surface>(72, 36);
    DragIconSurface()->SetColorKey(0);
}

void FreeDragIconSurface() { DragIconSurface().reset(); }

void TPictureStream::Read(void* buffer, std::size_t count) {
    // Position is tested first because the subtraction behind it would wrap if Position lay beyond
    // the end. With 10 bytes and Position 8, a count of 2 passes and a count of 3 throws.
    if (Position > Data.size() || count > Data.size() - Position) throw ReadError("stream read error");
    if (count > 0) std::memcpy(buffer, Data.data() + Position, count);
    Position += count;
}

int32_t TPictureStream::ReadInt32() {
    uint8_t b[4];
    Read(b, 4);
    return LoadLEInt32(b);
}

}  // namespace qc
