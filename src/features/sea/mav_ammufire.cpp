/*
 * Plays short picture effects over the sea view, each a vertical strip of frames stepped by time
 * and drawn additively. The constructor takes size and frame count from the kind's table row and
 * the picture from a cache shared by the effects. The four drawing calls all lead to StepAndDraw,
 * which advances the effect and then draws it on a plain picture or adds it to layers. Drawing
 * thus drives the animation, and a finished effect draws nothing more.
 */
#include "features/sea/mav_ammufire.h"

#include <algorithm>
#include <map>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/additive_layers.h"
#include "engine/picture/mem8bit.h"
#include "platform/files.h"
#include "world/qo_manmanager.h"

namespace qc {

// The decoded sea pictures, by archive and entry, with the spans an effect adds (made
// when an effect first uses the picture).
struct SeaCachedPicture {
    std::shared_ptr<const Tqo_Mem8bit> picture;
    // Null until an effect needs it; a picture fetched only through SeaArchivePicture stays
    // without spans.
    std::shared_ptr<const AdditiveRuns> runs;
};
struct FeaturesSeaMavAmmufireInstances {
    // The key is the archive name, a bar and the entry name, as in "pic\MavShip.mrg|Ammu01".
    std::map<std::string, SeaCachedPicture> Pictures;
};

namespace {

// The returned reference points into the map; std::map keeps it valid when other entries are added
// later.
SeaCachedPicture& SeaArchiveEntry(const char* archiveName, const char* entryName) {
    auto& cache = Instance<FeaturesSeaMavAmmufireInstances>().Pictures;
    const std::string key = std::string(archiveName) + "|" + entryName;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto pic = std::make_shared<Tqo_Mem8bit>();
    const auto path = DataPath(archiveName);
    if (path && platform::FileExists(*path)) {
        try {
            Tqo_MrgFile archive(archiveName);
            if (const int32_t entry = archive.FindEntry(entryName); entry >= 0) pic->LoadFromArchive(archive, entry);
        } catch (const std::exception& e) {
            LogError(std::string("sea: effect picture ") + entryName + ": " + e.what());
        }
    }
    // A failed load is stored as well, so later calls neither open the archive again nor repeat
    // the log line.
    SeaCachedPicture& entry = cache[key];
    entry.picture = std::move(pic);
    return entry;
}

}  // namespace

std::shared_ptr<const Tqo_Mem8bit> SeaArchivePicture(const char* archiveName, const char* entryName) {
    return SeaArchiveEntry(archiveName, entryName).picture;
}

namespace {

// The row index is the kind. The last column matches the 100 and 60 that Step has written in for
// kinds up to 10 and above, so a change of pace has to be made in Step too.
constexpr TMav_AmmuFire::KindRow kKinds[22] = {
    {nullptr, nullptr, 0, 0, 0, 0},
    {"Ammu01", "pic\\MavShip.mrg", 70, 50, 8, 100},
    {"Ammu02", "pic\\MavShip.mrg", 230, 210, 14, 100},
    {"Ammu03", "pic\\MavShip.mrg", 250, 210, 17, 100},
    {"BigW", "pic\\MavShip.mrg", 78, 105, 5, 100},
    {"MinW", "pic\\MavShip.mrg", 58, 85, 5, 100},
    {"SmlW", "pic\\MavShip.mrg", 23, 48, 5, 100},
    {"mwood", "pic\\MavShip01.mrg", 248, 247, 5, 100},
    {"bwood", "pic\\MavShip01.mrg", 320, 320, 7, 100},
    {"bfire3", "pic\\MavShip01.mrg", 120, 180, 10, 100},
    {"bfire5", "pic\\MavShip01.mrg", 110, 110, 10, 100},
    {"sdrop", "pic\\ItemNpc1.mrg", 100, 100, 6, 60},
    {"sdman", "pic\\ItemNpc1.mrg", 60, 60, 3, 60},
    {"year9203", "pic\\ItemNpc1.mrg", 80, 80, 14, 60},
    {"torpedo1", "pic\\MavShip.mrg", 48, 48, 9, 60},
    {"torpedo2", "pic\\MavShip.mrg", 96, 96, 9, 60},
    {"torpedo3", "pic\\MavShip.mrg", 144, 144, 9, 60},
    {nullptr, nullptr, 0, 0, 0, 0},
    {nullptr, nullptr, 0, 0, 0, 0},
    {nullptr, nullptr, 0, 0, 0, 0},
    {nullptr, nullptr, 0, 0, 0, 0},
    {"950", "pic\\KongFu9.mrg", 100, 100, 5, 60},
};

// The kind's picture, decoded once, and its spans for the effects' mask-1 draw; an empty
// picture and no spans when the kind has none.
SeaCachedPicture EffectPicture(int32_t kind) {
    const TMav_AmmuFire::KindRow& row = TMav_AmmuFire::KindOf(kind);
    if (!row.archive) return SeaCachedPicture{std::make_shared<Tqo_Mem8bit>(), nullptr};
    SeaCachedPicture& entry = SeaArchiveEntry(row.archive, row.entry);
    // Spans are built once per picture and then shared; a picture without pixels gets none.
    if (!entry.runs && entry.picture->Pixels()) entry.runs = std::make_shared<const AdditiveRuns>(*entry.picture, 1);
    return entry;
}

}  // namespace

// Kinds 17 to 20 pass the range test but have blank rows. Such an effect has no frames and draws
// nothing, and Step finishes it at its first frame change.
const TMav_AmmuFire::KindRow& TMav_AmmuFire::KindOf(int32_t kind) {
    if (kind < 1 || kind > 21) throw RangeError("effect kind");
    return kKinds[kind];
}

TMav_AmmuFire::TMav_AmmuFire(int32_t kind) {
    const KindRow& row = KindOf(kind);
    Kind = kind;
    Width = row.width;
    FrameHeight = row.height;
    FrameCount = row.frames;
    SeaCachedPicture cached = EffectPicture(kind);
    picture_ = std::move(cached.picture);
    runs_ = std::move(cached.runs);
    // Both clocks start at creation, so the first frame gets its full time.
    LastFrameTime = LastSubStepTime = TickNow();
}

void TMav_AmmuFire::Step(uint32_t now) {
    if (Finished) return;
    if (Kind >= 1 && Kind <= 10) {
        // Unsigned subtraction stays right when the tick counter wraps. One call advances at most
        // one frame, so a long pause delays the effect rather than skipping frames. Kind 1, with 8
        // frames, finishes at the eighth change, after more than 800 ticks.
        if (now - LastFrameTime > 100) {
            // The last frame shown is number frame count - 1.
            if (++Frame >= FrameCount) {
                Finished = true;
                Frame = static_cast<uint8_t>(FrameCount > 0 ? FrameCount - 1 : 0);
                if (Kind == 7 || Kind == 8) {
                    RandomSource& r = Context().Random();
                    // Each set scatters one point towards each of four corners, so eight are
                    // queued in all. They are measured from X and Y as they stood before the
                    // boat's movement is applied below.
                    for (int set = 0; set < 2; ++set) {
                        PendingSplashes.emplace_back(X - r.Next(100) + 60, Y - r.Next(100) + 100);
                        PendingSplashes.emplace_back(X + r.Next(100) + 200, Y + r.Next(100) + 240);
                        PendingSplashes.emplace_back(X + r.Next(100) + 200, Y - r.Next(100) + 100);
                        PendingSplashes.emplace_back(X - r.Next(100) + 60, Y + r.Next(100) + 240);
                    }
                }
            }
            LastFrameTime = now;
        }
        // A negative slot means unattached. An attached effect follows its boat on each call, not
        // just on frame changes: a boat at X 500 with OffsetX 80 puts the effect at 420. If the
        // boat is no longer found, the last position stays.
        if (AttachedSlot >= 0 && BoatManager()) {
            if (AttachedNpc) {
                if (const TMav_NpcBoat* n = BoatManager()->GetNpcBoat(AttachedSlot)) X = n->X - OffsetX, Y = n->Y - OffsetY;
            } else if (const TMav_Boat* s = BoatManager()->GetBoat(AttachedSlot)) {
                X = s->X - OffsetX, Y = s->Y - OffsetY;
            }
        }
    } else if (now - LastFrameTime > 60) {
        if (++Frame >= FrameCount) {
            Frame = 0;
            Finished = true;
            // A firecracker's burst leaves the hit character the snow look, a water
            // balloon's the hit look. The character is looked up again: it may have left
            // the view meanwhile.
            if ((Kind == 13 || Kind == 21) && CharacterId != 0 && ManManager()) {
                const int32_t place = ManManager()->IndexOfId(CharacterId);
                if (place >= 0) {
                    if (Kind == 13) ManManager()->StartHitEffectA(place);
                    else ManManager()->StartHitEffectB(place);
                }
            }
        }
        LastFrameTime = now;
    }
    // SubStep cycles through 0 to 4 on its own clock, independent of the frame and the kind, until
    // the effect finishes.
    if (now - LastSubStepTime > 250) {
        LastSubStepTime = now;
        if (++SubStep > 4) SubStep = 0;
    }
}

void TMav_AmmuFire::StepAndDraw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target, AdditiveLayers* layers,
                                bool aboveBar) {
    // Stepping comes first, so an effect that ends in this call is already skipped by the Finished
    // test below. Progress depends on the time passed, so drawing twice in quick succession does
    // not speed it up.
    Step(TickNow());
    if (layers) target = layers->Target();
    if (!target || Finished || !picture_ || picture_->Width() <= 0 || !picture_->Pixels()) return;
    const int32_t x = X - cameraX, y = Y - cameraY;
    // With aboveBar set, drawing stops at 800 by 490 even on a larger target.
    const int32_t right = aboveBar ? std::min(target->Width(), 800) : target->Width();
    const int32_t bottom = aboveBar ? std::min(target->Height(), 490) : target->Height();
    // Frames lie one below another: kind 1 is 70 by 50, so frame 2 takes rows 100 to 150.
    TRect src{0, FrameHeight * Frame, Width, FrameHeight * (Frame + 1)};
    // Keep the destination inside (0, 0)-(right, bottom).
    if (x + Width > right) src.Right -= x + Width - right;
    // Trimming the source shortens what is drawn without scaling it. With bottom 490, a 50-high
    // frame at y 460 ends at 510, so 20 rows are cut and 30 remain.
    if (y + FrameHeight > bottom) src.Bottom -= y + FrameHeight - bottom;
    if (src.Right <= src.Left || src.Bottom <= src.Top) return;
    // Both paths draw with mask 1, the value the spans were built with in EffectPicture, so the
    // three must change together.
    if (layers) layers->Add(x, y, *picture_, src, 1, runs_.get());
    else target->BlitRectAdditive(x, y, *picture_, src, 1);
}

void TMav_AmmuFire::Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) {
    StepAndDraw(cameraX, cameraY, target, nullptr, false);
}

void TMav_AmmuFire::DrawAt(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) {
    StepAndDraw(cameraX, cameraY, target, nullptr, true);
}

void TMav_AmmuFire::Draw(int32_t cameraX, int32_t cameraY, AdditiveLayers& layers) {
    StepAndDraw(cameraX, cameraY, nullptr, &layers, false);
}

void TMav_AmmuFire::DrawAt(int32_t cameraX, int32_t cameraY, AdditiveLayers& layers) {
    StepAndDraw(cameraX, cameraY, nullptr, &layers, true);
}

}  // namespace qc
