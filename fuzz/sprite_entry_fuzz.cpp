// Reads arbitrary bytes as a sprite part entry, every direction at both frame limits, and
// draws every kept frame through the work buffer at both sizes with a few transforms.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"
#include "engine/sprite/brymem8bit.h"
#include "engine/sprite/mainrole.h"
#include "engine/sprite/role_palette.h"
#include "base/errors.h"
#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/sprite_writer.h"
#include "support/temp_dir.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    using namespace qc::test;
    seeds.push_back(UniformSpriteEntry(RampPalette(0x1000), 2, -3, -5, 6, 4));
    seeds.push_back(UniformSpriteEntry(RampPalette(0x2000), 1, 0, 0, 1, 1));
    std::vector<SpriteFrameSpec> frames(9, SolidFrame(1, 2, 5, 3, 7, true));
    seeds.push_back(SpriteEntry(RampPalette(0), frames));
    seeds.push_back(std::string(520, '\0'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One directory serves the whole run; each input overwrites s.mrg in it.
    static qc::test::TempDir dir;
    // Runs once, before the first archive is opened: "s.mrg" is given without a directory and is
    // looked up through these data roots.
    static const bool ready = [] {
        qc::SetDataRoots(dir.path(), dir.path());
        qc::BuildRoleColorTables();
        return true;
    }();
    (void)ready;
    static qc::Tbrymem8bit buffer;
    static qc::Tqo_PlainPic picture;
    // Buffer and picture are reused between inputs, and the width is zero only before the first
    // sizing.
    if (picture.Width() == 0) {
        buffer.SetCapacity(qc::kSpriteBufferSide, qc::kSpriteBufferSide);
        // A frame whose offset and size reach beyond 64 pixels crosses the picture's edge, so the
        // blits meet clipping too.
        picture.SetSize(64, 64);
    }
    const std::string entry(reinterpret_cast<const char*>(data), size);
    // A failed write says nothing about the reader, so the input is skipped.
    if (!qc::test::WriteArchive(dir.path() / "s.mrg", {{"e", entry}})) return 0;
    try {
        qc::Tqo_MrgFile archive("s.mrg");
        const int32_t index = archive.FindEntry("e");
        for (int32_t d = 0; d < 8; ++d) {
            for (const int32_t limit : {qc::kMaxPlayerFrames, qc::kMaxNpcFrames}) {
                // A new slot for each direction and limit, so no frames of an earlier read are
                // drawn again.
                qc::SpriteCacheSlot slot;
                if (!qc::Tmainrole::ReadSpriteEntry(archive, index, d, limit, true, slot)) continue;
                // Goes one step past both ends on purpose of the range check: with 3 frames it
                // asks for -1 to 3, and an index that yields no frame or no pixels is skipped
                // below.
                for (int32_t f = -1; f <= slot.FrameCount; ++f) {
                    const qc::SpriteFrameInfo* fi = slot.Frame(f);
                    const uint8_t* px = slot.FramePixels(f);
                    if (!fi || !px) continue;
                    // Width is widened before multiplying, so the product is formed in size_t; a 6
                    // by 4 frame gives 24.
                    const std::size_t bytes = std::size_t{fi->Width} * fi->Height;
                    for (const int32_t t : {0, 13, 31}) {
                        // Both sizes expand into the same buffer, so each must be blitted before
                        // the next expansion replaces it.
                        buffer.Expand(fi->Dx, fi->Dy, 1, fi->Width, fi->Height, px, bytes, slot.Palette.data(), t);
                        buffer.BlitToPicture(fi->Dx, fi->Dy, nullptr, 1, picture);
                        buffer.ExpandSmall(fi->Dx, fi->Dy, 0, fi->Width, fi->Height, px, bytes, slot.Palette.data(), t);
                        buffer.BlitToPicture(fi->Dx, fi->Dy, nullptr, 1, picture);
                    }
                }
            }
        }
    } catch (const qc::GameError&) {
        // A damaged entry may be refused with an error; it must never crash.
    }
    return 0;
}
