// TVy_CatchFishHandle: the net-fishing game of mini-game kinds 11 (practice) and 53 (trial).
// Fish leap down a waterfall into a pond; holding the left button charges a 22-segment
// gauge, releasing over the water with 19 or more segments casts the net, which catches
// at most one fish. The game lasts 60 s and asks the host to end it 3 s later. Everything
// runs in Draw, one step per drawn frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/services/small_game_service.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/stopwatch.h"

namespace qc {

struct TVy_FishSprite {
    int32_t x = 0, y = 0;
    int32_t frame = 0;
    int32_t lane = 0;
    // The frame strip; fish of one kind share their kind's picture (loaded once).
    const Tqo_Mem8bit* picture = nullptr;
    TvyTime timer;
    int32_t interval = 0;  // ms per frame, 0 = every drawn frame
    int32_t step = 0;
    uint8_t alive = 0;
    int32_t direction = 0;  // 0 right, 1 down, 2 left, 3 up
};

class TVy_CatchFishHandle final : public SmallGame {
public:
    static constexpr int32_t kGaugeSegments = 22;
    static constexpr int32_t kThrowSegments = 19;
    static constexpr uint32_t kTimeLimitMs = 60 * 1000;

    TVy_CatchFishHandle();
    ~TVy_CatchFishHandle() override;

    void Run(int32_t, int32_t) override {}
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    int32_t CommonCatches() const override { return commonCaught; }
    int32_t RareCatches() const override { return rareCaught; }

    // The rule steps of one drawn frame (Algorithms 1, 2 and 7 without the drawing);
    // true when the game asked the host to end it (the object is then gone).
    bool Step();
    // Whole seconds left as the time text shows them.
    int32_t SecondsLeft() const;
    // Whether (x, y) lies in the near bank or the pond.
    static bool InWater(int32_t x, int32_t y);
    // The strips every fish of a kind shows.
    const Tqo_Mem8bit* FarFishPicture() const { return &picFar_; }
    const Tqo_Mem8bit* CommonFishPicture() const { return &picCommon_; }
    const Tqo_Mem8bit* RareFishPicture() const { return &picRare_; }

    // ---- state (read by tests and the bench) ----
    int32_t gauge = 0;
    bool held = false;
    int32_t commonCaught = 0, rareCaught = 0;
    bool caught = false;
    int32_t throwX = 0, throwY = 0;
    bool over = false;
    uint32_t startMs = 0;
    std::vector<TVy_FishSprite> farFish, commonFish, rareFish;
    int32_t farLive = 0, commonLive = 0, rareLive = 0;
    TVy_FishSprite waterfall, cursor, hand, netCast, fullNet, emptyNet, snow;

private:
    void Animate();
    void Spawn();
    void Land(TVy_FishSprite& far);
    void SwimAll(std::vector<TVy_FishSprite>& list, int32_t dx, int32_t dy);
    bool CatchIn(std::vector<TVy_FishSprite>& list, int32_t& live, int32_t& count, int32_t boxRight, int32_t x, int32_t y);
    bool Frame(Tqo_PlainPic* work, int32_t mouseX, int32_t mouseY);
    void Paint(Tqo_PlainPic& work, int32_t mouseX, int32_t mouseY);
    void LoadPictures();

    Tqo_PlainPic background_;
    std::unique_ptr<Tqo_MrgFile> archive_;
    Tqo_Mem8bit picWaterfall_, picCursor_, picCursor2_, picHand_, picNetCast_, picFullNet_, picEmptyNet_, picSnow_;
    Tqo_Mem8bit picTableBg_, picTable_, picFishLeft_, picFishLeft2_, picRed_, picYellow_, picGreen_;
    Tqo_Mem8bit picFar_, picCommon_, picRare_;
    TvyTime spawnTimer_, gaugeTimer_, endTimer_;
    bool endCounting_ = false;
};

}  // namespace qc
