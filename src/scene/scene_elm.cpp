/*
 * Finds the pictures of scene elements in the game's archives and draws them. LoadPicture searches
 * what Open has opened, so before Open no name is found. Draw follows DrawMode: modes 1 and 2 draw
 * one frame of a strip, and mode 0 a part of the picture or the whole of it, tinted or shifted as
 * the scene's modes say. A strip moves on only while it is drawn, since DrawStrip itself asks the
 * element's clock whether the next frame is due.
 */
#include "scene/scene_elm.h"

#include <filesystem>

#include "base/errors.h"
#include "base/game_tick.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"

namespace qc {

std::unique_ptr<Tqo_MrgFile> OpenArchiveIfPresent(std::string_view winName) {
    const std::optional<std::filesystem::path> path = DataPath(winName);
    std::error_code ec;
    // With the error code, a failing file check counts as "not there" instead of throwing.
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return nullptr;
    return std::make_unique<Tqo_MrgFile>(winName);
}

// Both are defined here because the header only declares Tqo_MrgFile, and destroying the pointers
// needs the full type.
SceneElementArchives::SceneElementArchives() = default;
SceneElementArchives::~SceneElementArchives() = default;

void SceneElementArchives::Open() {
    files[0] = OpenArchiveIfPresent("pic\\ScenePic.mrg");
    for (int i = 2; i <= 12; ++i) files[static_cast<std::size_t>(i - 1)] = OpenArchiveIfPresent("pic\\Scene" + std::to_string(i) + ".mrg");
}

// The value is written only on success; after false it is what the caller had put in.
bool ParseDecimal(std::string_view text, int64_t& value) {
    // 18 characters, the sign included, keep the sum below the int64_t limit of about 9.2e18, so
    // the loop needs no overflow test.
    if (text.empty() || text.size() > 18) return false;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
        if (text.size() == 1) return false;
    }
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

// ---- TVyTime ---------------------------------------------------------------------------

int32_t TVyTime::Tick() { return static_cast<int32_t>(TickNow() & 0x7FFFFFFFu); }

// Does nothing while an interval is running, so it can be called on every draw without restarting
// the wait.
void TVyTime::BeginInterval() {
    if (!Armed) return;
    StartTick = Tick();
    Armed = false;
}

bool TVyTime::IsElapsed(uint32_t milliseconds) {
    // The difference wraps with the 31-bit tick.
    const uint32_t elapsed = static_cast<uint32_t>(Tick() - StartTick) & 0x7FFFFFFFu;
    // Start 0x7FFFFFFE and tick 3 give 5 ms. An exact match counts as elapsed, so 0 ms always has.
    if (elapsed < milliseconds) return false;
    // The next interval starts at the next BeginInterval, so time lost to a late draw is not made
    // up.
    Armed = true;
    return true;
}

// ---- TElmHandle ------------------------------------------------------------------------

void TElmHandle::LoadPicture(const ByteString& name, SceneElementArchives& archives) {
    for (int i = 11; i >= 0; --i) {
        Tqo_MrgFile* archive = archives.files[static_cast<std::size_t>(i)].get();
        if (!archive) continue;
        const int32_t index = archive->FindEntry(name);
        if (index < 0) continue;
        archive->SeekEntry(index, 0);
        if (i == 0) {
            Picture->LoadFromArchive(*archive, index);
        } else {
            try {
                Picture->LoadFromArchive(*archive, index);
            } catch (const GameError&) {
                // A damaged picture in a numbered archive keeps what the element showed.
            }
        }
        // The first archive with the name ends the search, even if its picture was damaged; lower
        // archives are not tried.
        return;
    }
}

// Puts an empty picture in place rather than null, because Draw uses Picture without a test.
void TElmHandle::ClearPicture() { Picture = std::make_unique<Tqo_Mem8bit>(); }

bool ElementTintColour(uint8_t mode, uint16_t& colour) {
    static constexpr std::array<uint16_t, 10> kTints{0, 0x5000, 0x0640, 0x0014, 0x5640,
                                                     0x5014, 0x194A, 0x5294, 0x5000, 0x0C80};
    if (mode > 9) return false;
    colour = kTints[mode];
    return true;
}

namespace {

// Offsets of the still pictures on the house lands and interiors, by picture number.
void HouseElementOffset(int64_t number, int32_t& dx, int32_t& dy) {
    struct Row {
        int64_t number;
        int32_t dx, dy;
    };
    static constexpr std::array<Row, 8> kRows{{{2100602, 5, 2},
                                               {2100603, 10, 0},
                                               {2100604, 10, 0},
                                               {2100605, 34, -6},
                                               {2100606, 10, 0},
                                               {2200607, 18, 0},
                                               {2200608, 10, 0},
                                               {2200609, 17, -8}}};
    // A number that is not in the table keeps the offset 0, 0.
    dx = dy = 0;
    for (const Row& r : kRows)
        if (r.number == number) {
            dx = r.dx;
            dy = r.dy;
        }
}

uint16_t FixedStripWidth(const ByteString& name, uint16_t width) {
    if (name == "21031") return 120;
    if (name == "21032") return 76;
    if (name == "21033" || name == "21034") return 68;
    if (name == "21035" || name == "21036") return 72;
    return width;
}

}  // namespace

void TElmHandle::DrawStrip(int32_t x, int32_t y, bool additive, Tqo_PlainPic& target) {
    if (ElementState == 5) return;
    // Covers a frame count that shrank since the last draw; with a count of 0 the index stays 0.
    if (FrameIndex >= FrameCount) FrameIndex = 0;
    // The listed widths replace the element's own FrameWidth for good, not just for this draw.
    if (!additive) FrameWidth = FixedStripWidth(Name, FrameWidth);
    // Frames lie one below the other: with height 60, frame 2 takes rows 120 to 179.
    const int32_t top = int32_t{FrameHeight} * FrameIndex;
    const TRect src{0, top, FrameWidth, top + FrameHeight};
    if (additive) target.BlitRectAdditive(x, y, *Picture, src, 1);
    else target.BlitRect(x, y, *Picture, src, 1);
    Timer.BeginInterval();
    // At most one frame is gained per draw, however long the pause was.
    if (Timer.IsElapsed(FrameInterval)) {
        ++FrameIndex;
        if (FrameIndex >= FrameCount) FrameIndex = 0;
    }
}

void TElmHandle::Draw(int32_t x, int32_t y, const DrawModes& modes, Tqo_PlainPic& target) {
    Picture->SetKeyMask(1);
    switch (DrawMode) {
    case 1:
        DrawStrip(x, y, false, target);
        return;
    case 2:
        DrawStrip(x, y, true, target);
        return;
    case 0:
        break;
    default:
        return;
    }
    if (modes.frameRowMode != 0) {
        // The part modes of the battle screen.
        TRect src{};
        const int32_t m = modes.frameRowMode;
        // With PartHeight 50, mode 3 takes rows 100 to 149. Mode 6 is the first part, and mode 7
        // is everything below it.
        if (m >= 1 && m <= 4) src = TRect{0, (m - 1) * PartHeight, FrameWidth, m * PartHeight};
        else if (m == 6) src = TRect{0, 0, FrameWidth, PartHeight};
        else if (m == 7) src = TRect{0, PartHeight, FrameWidth, FrameHeight};
        uint16_t tint = 0;
        if (!ElementTintColour(modes.tintMode, tint)) return;
        // Modes 5 and above 7 leave the rectangle empty and draw nothing.
        if (src.IsEmpty()) return;
        if (tint == 0) target.BlitRect(x, y, *Picture, src, 1);
        else target.BlitRectTinted(x, y, *Picture, src, tint);
        return;
    }
    // Tested only after the part modes, which therefore draw in state 5 too.
    if (ElementState == 5) return;
    // Map 23005 gives 23. In families 21 to 24 the tint mode is ignored.
    const int32_t family = modes.ownMapId / 1000;
    if (family >= 21 && family <= 24) {
        // A name that is not a number gets no offset (it would otherwise fail every frame).
        int64_t number = 0;
        int32_t dx = 0, dy = 0;
        if (ParseDecimal(Name, number)) HouseElementOffset(number, dx, dy);
        target.Blit(x + dx, y + dy, *Picture, 1);
        return;
    }
    uint16_t tint = 0;
    if (!ElementTintColour(modes.tintMode, tint)) return;
    if (tint == 0) target.Blit(x, y, *Picture, 1);
    else target.BlitTinted(x, y, *Picture, tint);
}

}  // namespace qc
