/*
 * Runs the whole fishing game from the draw call: Frame advances the animations, spawns a fish,
 * paints, and then checks the time limit. A fish starts in farFish, and Land replaces it with a
 * new one in commonFish or rareFish, where SwimAll moves it. The mouse handlers charge the gauge
 * and decide a catch at once, while the net that shows the result appears only after the cast
 * animation. Caught and landed fish stay in their lists with alive at 0, so the live counters, not
 * the list sizes, tell how many are left.
 */
#include "games/arcade/vy_catchfish.h"

#include <string>

#include "base/diag.h"
#include "base/random.h"
#include "engine/picture/ijl_jpg.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_cursor.h"

namespace qc {

namespace {

// Vertical band of a sideways fish that the net can hit, measured from the top of its picture.
constexpr int32_t kFishBoxTop = 20, kFishBoxBottom = 40;

// A missing entry is only logged: the picture stays without content and the game goes on.
void LoadFishPicture(Tqo_MrgFile& archive, const char* name, Tqo_Mem8bit& into) {
    into.SetKeyMask(1);
    into.SetColorKey(0);
    const int32_t index = archive.FindEntry(name);
    if (index < 0) {
        LogWarning(std::string("catch fish: picture ") + name + " missing", "mini-game");
        return;
    }
    archive.SeekEntry(index, 0);
    into.LoadFromArchive(archive, index);
}

// One frame of a strip whose frames stand `stride` pixels apart vertically.
TRect StripFrame(int32_t frame, int32_t width, int32_t height, int32_t stride) {
    // The stride may exceed the height when frames have a gap between them. The cast net uses
    // height 169 and stride 171, so its frame 2 covers rows 342 to 510.
    return TRect{0, frame * stride, width, frame * stride + height};
}

// Random directions 0-3 until one differs from the current one.
void TurnFish(TVy_FishSprite& f) {
    int32_t d = f.direction;
    while (d == f.direction) d = Random().Next(4);
    f.direction = d;
}

// Left and top edges belong to the box, right and bottom edges do not, so boxes that share an edge
// never both claim a point.
bool InBox(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

}  // namespace

TVy_CatchFishHandle::TVy_CatchFishHandle() {
    LoadPictures();
    // Taken after the pictures are loaded, so loading time does not eat into the 60 seconds.
    startMs = platform::TickMs32();
    waterfall.interval = 200;
    cursor.interval = 200;
    fullNet.interval = emptyNet.interval = 100;
    snow.interval = 150;
    waterfall.alive = cursor.alive = snow.alive = 1;
    waterfall.x = 220;
    waterfall.y = -70;
    hand.x = 100;
    hand.y = 300;
    // The game draws its own cursor in place of the screen's.
    if (GameCursor()) GameCursor()->SetScreenCursor(Tqo_Cursor::kNoScreenCursor);
}

TVy_CatchFishHandle::~TVy_CatchFishHandle() {
    if (GameCursor()) GameCursor()->SetScreenCursor(0);
}

void TVy_CatchFishHandle::LoadPictures() {
    {
        // The background: an 800 x 600 JPEG decoded once; the archive is closed again.
        background_.SetSize(800, 600);
        Tqo_MrgFile bg("pic\\CatchBG.mrg");
        const int32_t index = bg.FindEntry("FishBG");
        TIJL_JpgToBmp jpeg;
        if (index >= 0) jpeg.OpenEntry(index, bg);
        const int64_t stride = TIJL_JpgToBmp::RowBytes(800, 3);
        std::vector<uint8_t> bgr(static_cast<size_t>(stride * 600), 0);
        // The buffer holds three bytes per pixel, so a picture with another channel count is
        // refused before decoding. In each failing case the game continues with a warning.
        if (jpeg.Ready() && jpeg.Channels() == 3 && jpeg.DecodeRect(bgr.data(), bgr.size(), TRect{0, 0, 800, 600}))
            TIJL_JpgToBmp::BitmapToRgb565(bgr.data(), 800, 600, stride, background_.Pixels());
        else
            LogWarning("catch fish: background FishBG missing or not a colour JPEG", "mini-game");
    }
    // Unlike the background archive, this one is a member and stays open as long as the game
    // object lives.
    archive_ = std::make_unique<Tqo_MrgFile>("pic\\CatchPic.mrg");
    Tqo_MrgFile& a = *archive_;
    LoadFishPicture(a, "WaterFall", picWaterfall_);
    LoadFishPicture(a, "Cursor", picCursor_);
    LoadFishPicture(a, "Cursor2", picCursor2_);
    LoadFishPicture(a, "FishHand", picHand_);
    LoadFishPicture(a, "FishKF", picNetCast_);
    LoadFishPicture(a, "FishCol", picFullNet_);
    LoadFishPicture(a, "EmptyCol", picEmptyNet_);
    LoadFishPicture(a, "snow", picSnow_);
    LoadFishPicture(a, "TableBG", picTableBg_);
    LoadFishPicture(a, "Table", picTable_);
    LoadFishPicture(a, "FishLeft", picFishLeft_);
    LoadFishPicture(a, "FishLeft2", picFishLeft2_);
    LoadFishPicture(a, "FishRed", picRed_);
    LoadFishPicture(a, "Yellow", picYellow_);
    LoadFishPicture(a, "green", picGreen_);
    // Every fish of a kind shows the same strip: loaded once here, not per fish.
    LoadFishPicture(a, "FishFar", picFar_);
    LoadFishPicture(a, "FishNear", picCommon_);
    LoadFishPicture(a, "NearFish2", picRare_);
}

bool TVy_CatchFishHandle::InWater(int32_t x, int32_t y) {
    // A narrow bank above a wide pond, meeting at y 320. For example (300, 300) is in the bank,
    // (100, 300) is outside both, and (100, 320) is in the pond.
    return InBox(x, y, 234, 277, 576, 320) || InBox(x, y, 40, 320, 782, 500);
}

int32_t TVy_CatchFishHandle::SecondsLeft() const {
    if (over) return 0;
    const uint32_t elapsed = platform::TickMs32() - startMs;
    // Whole elapsed seconds are subtracted, so 999 ms still shows 60 and 59,999 ms shows 1. The
    // signed 64-bit type lets a late call go below zero and be cut to 0 instead of wrapping.
    const int64_t left = 60 - static_cast<int64_t>(elapsed / 1000);
    return left < 0 ? 0 : static_cast<int32_t>(left);
}

// Turns a falling fish into a swimming one. The reference points into farFish, and the new fish
// goes to another list, so the push cannot invalidate it. About one fish in five becomes rare;
// lane and pace carry over.
void TVy_CatchFishHandle::Land(TVy_FishSprite& far) {
    far.alive = 0;
    far.picture = nullptr;
    --farLive;
    const bool rare = Random().Next(5) == 0;
    TVy_FishSprite fish;
    fish.x = far.lane * 100 + 234;
    fish.y = 320;
    fish.lane = far.lane;
    fish.interval = far.interval;
    fish.direction = Random().Next(4);
    fish.alive = 1;
    fish.picture = rare ? &picRare_ : &picCommon_;
    if (rare) {
        rareFish.push_back(fish);
        ++rareLive;
    } else {
        commonFish.push_back(fish);
        ++commonLive;
    }
}

// Advances each live fish by one step when its own interval has passed, so pace differs per fish
// while dx and dy set the step length of the kind. After 11 steps the strip starts over and the
// fish turns.
void TVy_CatchFishHandle::SwimAll(std::vector<TVy_FishSprite>& list, int32_t dx, int32_t dy) {
    for (TVy_FishSprite& f : list) {
        if (f.alive == 0) continue;
        f.timer.BeginInterval();
        if (!f.timer.IsElapsed(static_cast<uint32_t>(f.interval))) continue;
        ++f.frame;
        ++f.step;
        if (f.frame > 10) {
            f.frame = 0;
            f.step = 0;
            TurnFish(f);
        }
        switch (f.direction) {
        case 0: f.x += dx; break;
        case 2: f.x -= dx; break;
        case 1: f.y += dy; break;
        default: f.y -= dy; break;
        }
        // Crossing an edge moves the fish back 20 and turns it. A rare fish at x 690 swimming
        // right reaches 725 and is set to 705, still beyond the edge, so the next step may correct
        // it again. A fish that lands at y 320 and swims sideways is pushed to 340 on its first
        // step.
        if (f.x >= 700) f.x -= 20, TurnFish(f);
        if (f.x <= 40) f.x += 20, TurnFish(f);
        if (f.y >= 450) f.y -= 20, TurnFish(f);
        if (f.y <= 320) f.y += 20, TurnFish(f);
    }
}

void TVy_CatchFishHandle::Animate() {
    spawnTimer_.BeginInterval();
    gaugeTimer_.BeginInterval();
    // Adds at most one segment per drawn frame while the button is held. The last increment
    // happens at 21, so the gauge stops at 22.
    if (held && gaugeTimer_.IsElapsed(0) && gauge <= 21) ++gauge;
    if (hand.alive != 0 && ++hand.frame > 5) {
        hand.alive = 0;
        hand.frame = 0;
    }
    if (netCast.alive != 0 && ++netCast.frame > 6) {
        netCast.alive = 0;
        netCast.frame = 0;
        // The cast has finished, so the result that MouseUp already decided becomes visible. A
        // throw at (400, 400) puts the raised net at (310, 140).
        TVy_FishSprite& net = caught ? fullNet : emptyNet;
        net.x = throwX - 90;
        net.y = throwY - 260;
        net.alive = 1;
    }
    cursor.timer.BeginInterval();
    if (cursor.timer.IsElapsed(200) && ++cursor.frame > 4) cursor.frame = 0;
    for (TVy_FishSprite* net : {&emptyNet, &fullNet}) {
        if (net->alive == 0) continue;
        net->timer.BeginInterval();
        if (net->timer.IsElapsed(100) && ++net->frame > 5) {
            net->alive = 0;
            net->frame = 0;
        }
    }
    waterfall.timer.BeginInterval();
    if (waterfall.timer.IsElapsed(200) && ++waterfall.frame > 3) waterfall.frame = 0;
    // Landing appends to the swimming lists only, so the far list is stable here.
    for (size_t i = 0; i < farFish.size(); ++i) {
        TVy_FishSprite& f = farFish[i];
        if (f.alive == 0) continue;
        f.timer.BeginInterval();
        if (!f.timer.IsElapsed(static_cast<uint32_t>(f.interval))) continue;
        ++f.frame;
        ++f.step;
        // The fish lands on its tenth advance. With intervals from 5 to 104 ms the fall takes from
        // a small part of a second to a little over one second, or longer if frames are drawn
        // slowly.
        if (f.frame >= 10) Land(f);
    }
    SwimAll(commonFish, 25, 8);
    SwimAll(rareFish, 35, 12);
    snow.timer.BeginInterval();
    if (snow.timer.IsElapsed(150) && ++snow.frame > 2) snow.frame = 0;
}

void TVy_CatchFishHandle::Spawn() {
    // The limit of ten counts falling and common fish; rare ones are left out of it. Nothing new
    // appears once the time is up.
    if (!spawnTimer_.IsElapsed(2500) || over || commonLive + farLive >= 10) return;
    TVy_FishSprite f;
    f.lane = Random().Next(4);
    f.x = f.lane * 100 + 234;
    f.y = 280;
    f.interval = 5 + Random().Next(100);
    f.alive = 1;
    f.picture = &picFar_;
    farFish.push_back(f);
    ++farLive;
}

// The body shared by Draw and Step. The time check comes after painting, so the frame that reaches
// the limit is still shown, and fish and animations keep moving during the three seconds before
// the end. A true result means the caller must not touch the object again.
bool TVy_CatchFishHandle::Frame(Tqo_PlainPic* work, int32_t mouseX, int32_t mouseY) {
    Animate();
    Spawn();
    if (work) Paint(*work, mouseX, mouseY);
    if (platform::TickMs32() - startMs >= kTimeLimitMs) over = true;
    if (!over) return false;
    endTimer_.BeginInterval();
    if (!endTimer_.IsElapsed(3000)) return false;
    // The host frees this object once this call has returned; nothing of it is touched
    // after the request.
    if (SceneCtrl()) SceneCtrl()->EndSmallGame();
    return true;
}

bool TVy_CatchFishHandle::Step() { return Frame(nullptr, 0, 0); }

void TVy_CatchFishHandle::Draw(Tqo_PlainPic& work, int32_t x, int32_t y) { Frame(&work, x, y); }

// Paints from back to front: later pictures cover earlier ones, so the snow lies over fish and
// nets, and the texts come last.
void TVy_CatchFishHandle::Paint(Tqo_PlainPic& work, int32_t mouseX, int32_t mouseY) {
    work.Blit(0, 0, background_, 0);
    work.BlitRect(waterfall.x, waterfall.y, picWaterfall_, StripFrame(waterfall.frame, 238, 410, 410), 0);
    work.Blit(567, 10, picTableBg_, 1);
    work.Blit(564, 2, picTable_, 1);
    // Segments 0 to 9 are red, 10 to 18 yellow and 19 to 21 green. At a gauge of 19 the last one
    // drawn is still yellow, so the changed cursor picture below is what tells the player that a
    // cast is possible.
    for (int32_t i = 0; i < gauge && i < kGaugeSegments; ++i)
        work.Blit(572 + 10 * i, 10, i < 10 ? picRed_ : i < 19 ? picYellow_ : picGreen_, 1);
    for (const TVy_FishSprite& f : farFish)
        if (f.alive != 0 && f.picture) work.BlitRect(f.x, f.y + 4 * f.step, *f.picture, StripFrame(f.frame, 44, 66, 66), 1);
    // Swimming strips are grids of 119 by 65 cells, with the frame as column and the direction as
    // row. Frame 3 swimming left (2) is cut from (357, 130).
    for (const std::vector<TVy_FishSprite>* list : {&commonFish, &rareFish})
        for (const TVy_FishSprite& f : *list)
            if (f.alive != 0 && f.picture)
                work.BlitRect(f.x, f.y, *f.picture,
                              TRect{119 * f.frame, 65 * f.direction, 119 * f.frame + 119, 65 * f.direction + 65}, 1);
    const Tqo_Mem8bit& cursorPic = gauge >= kThrowSegments ? picCursor2_ : picCursor_;
    work.BlitRect(mouseX - 16, mouseY - 16, cursorPic, StripFrame(cursor.frame, 32, 32, 32), 1);
    if (emptyNet.alive != 0) work.BlitRect(emptyNet.x, emptyNet.y, picEmptyNet_, StripFrame(emptyNet.frame, 200, 302, 302), 1);
    if (fullNet.alive != 0) work.BlitRect(fullNet.x, fullNet.y, picFullNet_, StripFrame(fullNet.frame, 200, 302, 302), 1);
    if (hand.alive != 0) work.BlitRect(hand.x, hand.y, picHand_, StripFrame(hand.frame, 620, 200, 200), 1);
    if (netCast.alive != 0) work.BlitRect(netCast.x, netCast.y, picNetCast_, StripFrame(netCast.frame, 306, 169, 171), 1);
    work.Blit(605, 117, picFishLeft_, 1);
    work.Blit(605, 173, picFishLeft2_, 1);
    work.BlitRect(0, 0, picSnow_, StripFrame(snow.frame, 800, 525, 525), 1);
    if (!ChineseRenderer()) return;
    Tqo_Chinese& text = *ChineseRenderer();
    text.DrawLargeTextOnPic(644, 130, 1, 0xFFE0, 0, 200, 30, "X " + std::to_string(commonCaught), work, true);
    text.DrawLargeTextOnPic(644, 185, 1, 0xFFE0, 0, 200, 30, "X " + std::to_string(rareCaught), work, true);
    text.DrawLargeTextOnPic(591, 70, 1, 0xFFE0, 0, 200, 30, "剩余时间:" + std::to_string(SecondsLeft()), work, true);
}

void TVy_CatchFishHandle::MouseDown(int32_t, uint32_t, int32_t, int32_t) { held = true; }

// Takes the first live fish in list order whose box holds the point, so the one that landed
// earlier wins an overlap. A common fish at (300, 350) swimming right is hit for x 330 to 390 and
// y 370 to 389; one swimming up or down has a narrower, taller box.
bool TVy_CatchFishHandle::CatchIn(std::vector<TVy_FishSprite>& list, int32_t& live, int32_t& count, int32_t boxRight,
                                  int32_t x, int32_t y) {
    for (TVy_FishSprite& f : list) {
        if (f.alive == 0) continue;
        const bool across = f.direction == 0 || f.direction == 2;
        const bool hit = across ? InBox(x, y, f.x + 30, f.y + kFishBoxTop, f.x + boxRight, f.y + kFishBoxBottom)
                                : InBox(x, y, f.x + 40, f.y + 12, f.x + 70, f.y + 45);
        if (!hit) continue;
        f.alive = 0;
        f.picture = nullptr;
        --live;
        ++count;
        caught = true;
        throwX = x;
        throwY = y;
        gauge = 0;
        return true;
    }
    return false;
}

void TVy_CatchFishHandle::MouseUp(int32_t, uint32_t, int32_t x, int32_t y) {
    // Positions are compared at the moment of release, so the fish may swim on during the cast
    // without changing the result.
    if (over) return;
    held = false;
    if (gauge < kThrowSegments || !InWater(x, y)) {
        gauge = 0;
        return;
    }
    hand.alive = 1;
    netCast.x = x;
    netCast.y = y - 20;
    netCast.alive = 1;
    gauge = 0;
    // Common fish are searched only once a rare fish has ever appeared.
    // Each catch is logged, so a run can be checked against the report it sends at the end.
    const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
    // The return after a hit limits a throw to one fish, and a common fish wins when both kinds
    // lie under the point.
    if (!commonFish.empty() && !rareFish.empty() && CatchIn(commonFish, commonLive, commonCaught, 91, x, y)) {
        LogInfo("catch fish: the net caught a common fish" + at);
        return;
    }
    if (CatchIn(rareFish, rareLive, rareCaught, 90, x, y)) {
        LogInfo("catch fish: the net caught a rare fish" + at);
        return;
    }
    // CatchIn stores the throw point only on a hit, so a miss has to store it here for Animate to
    // place the empty net.
    caught = false;
    throwX = x;
    throwY = y;
}

}  // namespace qc
