// Playback of a loaded move animation: the frame timer that advances pages, the path a
// move travels from the attacker toward the target, and the additive (or plain) drawing
// of a page with its sounds.
#include <cmath>
#include <cstdlib>

#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/sound/sound_player.h"
#include "kungfu/vy_kfhandle.h"

namespace qc {

namespace {

// Selects how StepPath moves: Straight goes directly at the target, Mirrored spreads each step
// into four reflected points, and None leaves the position alone, so kinds such as 0 or 6 get an
// empty path.
enum class PathClass { None, Straight, Mirrored };

PathClass ClassOfKind(int32_t kind) {
    switch (kind) {
        case 1: case 2: case 9: return PathClass::Straight;
        case 3: case 4: case 5: case 10: return PathClass::Mirrored;
        default: return PathClass::None;
    }
}

bool IsNumber(const ByteString& s) {
    if (s.empty()) return false;
    for (char c : s) if (c < '0' || c > '9') return false;
    return true;
}

// Expects digits only, which IsNumber checks first. Reading stops once the value passes
// 1,000,000,000, so a long name cannot overflow; the caller only asks whether the number is at
// least 1000.
int64_t NumberOf(const ByteString& s) {
    int64_t v = 0;
    for (char c : s) {
        v = v * 10 + (c - '0');
        if (v > 1'000'000'000) break;
    }
    return v;
}

}  // namespace

// Both bounds are inclusive and reach past the visible area, so a picture whose corner lies
// slightly outside is still drawn.
bool IsKfPointOnScreen(int32_t x, int32_t y) { return x >= -200 && x <= 800 && y >= -200 && y <= 600; }

// Null means that CurrentPage has no page in the list. The callers then draw nothing but still
// advance the timer.
const TPageData* TVy_KFHandle::CurrentPageData() const {
    if (CurrentPage < 0 || static_cast<std::size_t>(CurrentPage) >= File.Pages.size()) return nullptr;
    return &File.Pages[static_cast<std::size_t>(CurrentPage)];
}

// The old PathX and PathY may stay as they are, because PathPending makes the next step rebuild
// them before they are used.
void TVy_KFHandle::ResetPlayback() {
    CurrentPage = 0;
    CurX = CurY = CopyX = CopyY = 0;
    PathPos = 0;
    Distance = 0.0f;
    StepCount = 0;
    Phase = 0;
    PathPending = true;
}

// Returns true when the page cycle has just ended. Each drawn copy of a move calls this, so
// several copies in one step share the same timer and page counter.
bool TVy_KFHandle::AdvanceFrame(int32_t speedFactor) {
    FrameTimer.BeginInterval();
    const int32_t d = std::abs(WorkingDelay - 20) & 0xFF;
    const int32_t f = speedFactor;
    const int32_t fast = TotalFrames >= 25 ? 0 : f * 30 / 10;
    // The opening has its own wait, which drops to 0 from 25 frames on. With a speed factor of 10
    // and WorkingDelay 50, the later pages wait 10 * 30 / 10 = 30.
    const int32_t wait = Opening ? fast : f * d / 10;
    // At most one page is turned per call, however late the call comes.
    if (FrameTimer.IsElapsed(static_cast<uint32_t>(std::max(wait, 0)))) ++CurrentPage;
    bool done = false;
    // LastPage is an exclusive end: reaching it closes the cycle and lets the page sounds play
    // again. The wrap goes to the page after the opening, so the opening is not repeated for each
    // point of the path.
    if (CurrentPage >= File.LastPage) {
        PlayedOnce = false;
        done = true;
        CurrentPage = OpeningPage + 1;
        // An opening phase that reaches past the pages would leave the page list after
        // the wrap: stay on the last page that exists.
        if (CurrentPage > File.LastPage) CurrentPage = std::max(File.LastPage, 0);
    }
    if (CurrentPage > 79) CurrentPage = 79;
    return done;
}

// Moves CurX and CurY to the next path point, relative to the start. A mirrored path takes four
// calls per ring: phase 0 advances, then Y, X and Y are negated in turn. From (70, -30) this gives
// (70, 30), (-70, 30) and (-70, -30).
void TVy_KFHandle::StepPath() {
    const PathClass cls = ClassOfKind(File.PathKind);
    if (cls == PathClass::None) return;
    bool mirrored = cls == PathClass::Mirrored;
    if (mirrored) {
        const int32_t phase = Phase;
        Phase = (Phase + 1) & 3;
        if (phase == 1 || phase == 3) {
            CurY = -CurY;
            return;
        }
        // In phase 0 this undoes the X reflection of phase 2, so the advance starts from the
        // unreflected point.
        CurX = -CurX;
        if (phase == 2) return;
        // Turns the target into the same quadrant as the unreflected point; the reflections cover
        // the other three.
        if (CurX > TargetX) TargetX = -TargetX;
        if (CurY < TargetY) TargetY = -TargetY;
    }
    const float dx = static_cast<float>(TargetX - CurX);
    const float dy = static_cast<float>(TargetY - CurY);
    Distance = std::sqrt(dx * dx + dy * dy);
    // Standing exactly on the target would divide by zero below. With 1 the offsets are still 0,
    // so the point stays where it is.
    if (Distance == 0.0f) Distance = 1.0f;
    // Whole steps of 70 that fit in the remaining distance: 350 gives 5 and 69 gives 0.
    StepCount = static_cast<int32_t>(Distance) / 70;
    if (mirrored) {
        // Each mirrored step yields four points, and the minimum of 4 gives a close target one
        // full ring.
        StepCount *= 4;
        if (StepCount == 0) StepCount = 4;
    }
    const float qx = 70.0f * dx / Distance;
    const float qy = 70.0f * dy / Distance;
    CurX = static_cast<int32_t>(qx + static_cast<float>(CurX));
    CurY = static_cast<int32_t>(qy + static_cast<float>(CurY));
}

// Fills PathX and PathY with offsets from StartX and StartY, which must be set beforehand. Phase
// must be 0 on entry, or a mirrored path would begin in the middle of a ring.
void TVy_KFHandle::BuildPath(int32_t tx, int32_t ty, bool emptied) {
    CurX = CurY = 0;
    TargetX = tx - StartX;
    TargetY = ty - StartY;
    PathPos = 0;
    StepPath();
    // Distance and StepCount are taken right after the first step, since every further StepPath
    // overwrites them with what remains.
    DistanceInt = static_cast<int32_t>(Distance);
    int32_t s = StepCount;
    int32_t n = 0;
    const int32_t kind = File.PathKind;
    // Kind 1 gets two points more than the distance needs. A target 350 to the right gives 5 + 2 =
    // 7 points: 70, 140, 210, 280, 350, 350, 350.
    if (kind == 1) {
        n = s <= 1 ? 2 : s + 2;
    } else if (kind == 2 || kind == 3 || kind == 4) {
        n = s <= 4 ? std::max(s, 1) : s + 4;
    } else if (kind == 5 || kind == 9 || kind == 10) {
        if (emptied) s = 0;
        n = std::max(s, 1);
    }
    PathX.clear();
    PathY.clear();
    for (int32_t i = 0; i < n; ++i) {
        PathX.push_back(CurX);
        PathY.push_back(CurY);
        StepPath();
    }
    if (kind == 5 || kind == 9 || kind == 10) AddSidePoints();
    PathPending = false;
}

// Inserts pairs of points above and below the start after the first four points. With 8 points and
// a distance of 140, q is 2 and b is 290 / 4 = 72, so (0, -72), (0, 72), (0, -144) and (0, 144) go
// in and the path grows to 12.
void TVy_KFHandle::AddSidePoints() {
    const int32_t l = static_cast<int32_t>(PathX.size());
    // Too short a path has no spacing for side points: it plays without them.
    if (l < 2) return;
    const int32_t q = l / 4;
    const int32_t b = (DistanceInt + 150) / (l / 2);
    std::vector<int32_t> nx, ny;
    nx.reserve(static_cast<std::size_t>(l + 2 * q));
    ny.reserve(static_cast<std::size_t>(l + 2 * q));
    const int32_t head = std::min(l, 4);
    for (int32_t i = 0; i < head; ++i) {
        nx.push_back(PathX[static_cast<std::size_t>(i)]);
        ny.push_back(PathY[static_cast<std::size_t>(i)]);
    }
    for (int32_t k = 0; k < q; ++k) {
        nx.push_back(0);
        ny.push_back(-(k + 1) * b);
        nx.push_back(0);
        ny.push_back((k + 1) * b);
    }
    for (int32_t i = head; i < l; ++i) {
        nx.push_back(PathX[static_cast<std::size_t>(i)]);
        ny.push_back(PathY[static_cast<std::size_t>(i)]);
    }
    PathX = std::move(nx);
    PathY = std::move(ny);
}

void TVy_KFHandle::PlayPageSounds(bool onScreen) {
    const TPageData* page = CurrentPageData();
    const ByteString first = page && !page->Pictures.empty() ? page->Pictures.front().Name : ByteString();
    auto play = [](const ByteString& name) {
        if (!name.empty()) PlaySoundEffect(std::string_view(name.data(), name.size()));
    };
    // Names numbered 1000 and up sound once per page cycle, on or off the screen; AdvanceFrame
    // clears PlayedOnce at the wrap.
    if (IsNumber(first) && NumberOf(first) >= 1000) {
        if (!PlayedOnce) {
            play(File.Sound1);
            PlayedOnce = true;
        }
        return;
    }
    if (!first.empty() && first != "990" && first != "991") {
        // PageSound notes that a sound was started on its own page since page 0. While it is
        // false, a draw that fails the on-screen test below starts the sound one page earlier.
        if (CurrentPage == 0) PageSound = false;
        if (onScreen && !PlayedOnce) {
            if (File.Sound1.empty() && File.Sound2.empty()) {
                play("801201");
                PlayedOnce = true;
                return;
            }
            if (CurrentPage == File.SoundPage1) { play(File.Sound1); PageSound = true; }
            if (CurrentPage == File.SoundPage2) { play(File.Sound2); PageSound = true; }
        } else if (!PageSound) {
            if (!File.Sound1.empty() && CurrentPage == File.SoundPage1 - 1) play(File.Sound1);
            else if (!File.Sound2.empty() && CurrentPage == File.SoundPage2 - 1) play(File.Sound2);
        }
        return;
    }
    if (!onScreen) return;
    if (first == "990" || first == "991") {
        // A linear congruential step; three of its upper bits decide, since the low bits of such a
        // generator repeat quickly. Sound1 plays in about one draw out of eight.
        SoundSeed = SoundSeed * 1103515245u + 12345u;
        SoundTimer = TvyTime();
        if (((SoundSeed >> 16) & 7) == 0) play(File.Sound1);
        return;
    }
    if (CurrentPage == File.SoundPage1) play(File.Sound1);
    if (CurrentPage == File.SoundPage2) play(File.Sound2);
}

namespace {

// Blits the page's pictures at (x, y); false when one of them lay off the screen.
bool BlitPage(TVy_KFHandle& h, const TPageData& page, int32_t x, int32_t y, KfStepContext& ctx, bool additive) {
    bool onScreen = true;
    for (const KfPictureRecord& r : page.Pictures) {
        const bool beyond = r.PictureIndex >= h.Pictures.size();
        // A record with Limit set ends the page at the first index past the loaded pictures, while
        // one without it is merely skipped.
        if (r.Limit && beyond) break;
        if (beyond) continue;
        CachePictureRef& ref = h.Pictures[r.PictureIndex];
        if (ref.Key == 0) continue;
        // The record's offset names the middle of the picture, so half the size is taken off. With
        // x = 300, an offset of 10 and a width of 64, px is 278.
        const int32_t px = x + r.X - static_cast<int32_t>(static_cast<uint32_t>(ref.Width) / 2);
        const int32_t py = y + r.Y - static_cast<int32_t>(static_cast<uint32_t>(r.Bottom - r.Top) / 2);
        // Tested before the screen and cache, so the answer that steers the sounds is the same
        // when nothing can be drawn.
        if (!IsKfPointOnScreen(px, py)) {
            onScreen = false;
            continue;
        }
        if (!ctx.Screen || !ctx.Cache) continue;
        Tqo_Mem8bit* pic = ctx.Cache->GetPicture(ref);
        if (!pic) continue;
        const TRect src{r.Left, r.Top, r.Right, r.Bottom};
        if (additive) {
            ctx.Screen->BlitRectAdditive(px, py, *pic, src, 1);
        } else {
            pic->SetKeyMask(1);
            ctx.Screen->BlitRect(px, py, *pic, src, 1);
        }
    }
    return onScreen;
}

}  // namespace

bool TVy_KFHandle::DrawPage(int32_t x, int32_t y, int32_t tx, int32_t ty, KfStepContext& ctx) {
    if (ctx.LightActive) {
        ctx.LightX = tx;
        ctx.LightY = ty;
    }
    bool onScreen = true;
    if (const TPageData* page = CurrentPageData()) {
        // Without FullMovePictures just the pages led by picture "160" are drawn. Sounds and
        // timing go on for the others, with onScreen left true, so the move lasts as long either
        // way.
        const bool gateOpen =
            ctx.FullMovePictures || (!page->Pictures.empty() && page->Pictures.front().Name == "160");
        if (gateOpen) onScreen = BlitPage(*this, *page, x, y, ctx, true);
    }
    PlayPageSounds(onScreen);
    return AdvanceFrame(ctx.SpeedFactor);
}

bool TVy_KFHandle::DrawPagePlain(int32_t x, int32_t y, KfStepContext& ctx) {
    bool onScreen = true;
    if (const TPageData* page = CurrentPageData()) onScreen = BlitPage(*this, *page, x, y, ctx, false);
    (void)onScreen;
    auto play = [](const ByteString& name) {
        if (!name.empty()) PlaySoundEffect(std::string_view(name.data(), name.size()));
    };
    if (CurrentPage == File.SoundPage1) play(File.Sound1);
    if (CurrentPage == File.SoundPage2) play(File.Sound2);
    return AdvanceFrame(ctx.SpeedFactor);
}

namespace {

// Draws the points due in this step and returns true when the whole move has played out. A true
// from draw means only that one page cycle ended; PathPos counts these for the kinds that travel.
template <typename Draw>
bool DrawAlongPath(TVy_KFHandle& h, int32_t x0, int32_t y0, int32_t tx, int32_t ty, Draw draw) {
    const int32_t n = static_cast<int32_t>(h.PathX.size());
    auto at = [&](int32_t i, bool& done) {
        done = draw(x0 + h.PathX[static_cast<std::size_t>(i)], y0 + h.PathY[static_cast<std::size_t>(i)]);
    };
    bool done = false;
    switch (h.File.PathKind) {
        case 0: case 8:
            return draw(x0, y0);
        case 6: case 11:
            return draw(tx, ty);
        case 1:
            if (n == 0) return true;
            // One point at a time, held for a full page cycle. The move ends when PathPos reaches
            // the last index, so with 7 points the first six are played.
            at(std::min(h.PathPos, n - 1), done);
            if (done) {
                ++h.PathPos;
                return h.PathPos >= n - 1;
            }
            return false;
        case 2: case 4:
            if (n == 0) return true;
            // All points appear together, and the first copy to end the page cycle ends the move.
            for (int32_t i = 0; i < n; ++i) {
                at(i, done);
                if (done) return true;
            }
            return false;
        case 3:
            for (int32_t i = 0; i <= 3; ++i) {
                // PathPos may grow inside the loop, so the remaining copies come from the next
                // ring. With 12 points, an end at i = 0 moves on to points 5, 6 and 7.
                const int32_t k = 4 * h.PathPos + i;
                // Clearing done for an index past the end keeps an earlier copy's result from
                // being counted twice.
                if (k < n) at(k, done); else done = false;
                if (done) {
                    ++h.PathPos;
                    if (4 * h.PathPos + i >= n - 1) return true;
                }
            }
            // A path whose copies have all passed its end has played out.
            return 4 * h.PathPos >= n;
        case 5: case 9: case 10: {
            // The window holds six points, or four on a short path, and starts three further on
            // for each finished cycle, so neighbouring windows overlap.
            const int32_t last = n > 4 ? 5 : 3;
            for (int32_t i = 0; i <= last; ++i) {
                const int32_t k = 3 * h.PathPos + i;
                if (k < n) at(k, done); else done = false;
                if (done) {
                    ++h.PathPos;
                    if (6 * h.PathPos + i >= n - 1) return true;
                }
            }
            return 3 * h.PathPos >= n;
        }
        default:
            return false;
    }
}

}  // namespace

bool TVy_KFHandle::Step(int32_t x0, int32_t y0, int32_t tx, int32_t ty, KfStepContext& ctx) {
    if (Opening && CurrentPage <= OpeningPage) {
        const TPageData* page = CurrentPageData();
        const bool is160 = page && !page->Pictures.empty() && page->Pictures.front().Name == "160";
        if (!is160) {
            const bool atTarget = File.PathKind == 98 || File.PathKind == 99;
            const int32_t px = atTarget ? tx : x0, py = atTarget ? ty : y0;
            return DrawPage(px, py, px, py, ctx);
        }
    }
    // Cleared before drawing because AdvanceFrame picks its wait by this flag.
    Opening = false;
    StartX = x0;
    StartY = y0;
    // The path is built once per run, so a target that moves later changes the light position but
    // not the points.
    if (PathPending && File.PathKind != 0 && File.PathKind != 6) BuildPath(tx, ty, ctx.EmptiedPath);
    const bool done =
        DrawAlongPath(*this, x0, y0, tx, ty, [&](int32_t x, int32_t y) { return DrawPage(x, y, tx, ty, ctx); });
    if (!done) return false;
    // Prepares the next run: a fresh path from phase 0. CurrentPage stays where the wrap left it;
    // ResetPlayback is what returns it to 0.
    PathPending = true;
    Phase = 0;
    Opening = true;
    return true;
}

bool TVy_KFHandle::StepPlain(int32_t x0, int32_t y0, int32_t tx, int32_t ty, KfStepContext& ctx) {
    if (Opening && CurrentPage <= OpeningPage) {
        const TPageData* page = CurrentPageData();
        const bool is160 = page && !page->Pictures.empty() && page->Pictures.front().Name == "160";
        if (!is160) {
            // The result is dropped here, so a page cycle that ends during the opening does not
            // end the move, whereas Step passes it on.
            DrawPagePlain(x0, y0, ctx);
            return false;
        }
    }
    Opening = false;
    StartX = x0;
    StartY = y0;
    const int32_t kind = File.PathKind;
    if (PathPending && kind != 0 && kind != 6 && kind != 8) BuildPath(tx, ty, ctx.EmptiedPath);
    const bool done = DrawAlongPath(*this, x0, y0, tx, ty, [&](int32_t x, int32_t y) { return DrawPagePlain(x, y, ctx); });
    if (!done) return false;
    PathPending = true;
    Phase = 0;
    Opening = true;
    return true;
}

}  // namespace qc
