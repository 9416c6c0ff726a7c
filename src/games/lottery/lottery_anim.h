// The number lottery's draw announcement (TB_LotteryAnim): a drum shakes, a ball rolls
// down the chute and joins the row, seven times (six numbers, then the special number),
// and the result goes into the message log. Beside it TB_DataForm lists the player's
// tickets of that draw. Neither is modal; a battle or a click ends the show at once.
#pragma once

#include <array>
#include <cstdint>

#include "base/byte_io.h"
#include "ui/b_animation.h"
#include "ui/b_listbox.h"
#include "ui/qo_form.h"

namespace qc {

class TB_DataForm : public Tqo_Form {
public:
    TB_DataForm();
    ~TB_DataForm() override;
    void Paint() override {}
    void Draw(Tqo_MenuHandler& handler) override;

    static void Open();
    static void Close();
    static void Hide();
    // 151/38 while the announcement shows (kind 6 is not listed here).
    void ShowBoughtNumbers(uint8_t kind, uint16_t count, ByteReader& data);

    TB_ListBox* List = nullptr;
};

class TB_LotteryAnim : public Tqo_Form {
public:
    static constexpr uint32_t kCloseDelay = 3000;

    TB_LotteryAnim();
    ~TB_LotteryAnim() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    static void Open();
    static void Close();
    void Start();
    void SetResult(uint16_t draw, const std::array<uint8_t, 7>& numbers);
    void Hide();

    void NextBall();
    void DrumStopped();
    void BallAtPoint(int32_t point);
    void BallLanded();

    TB_Animation* Drum = nullptr;
    TB_Animation* Ball = nullptr;
    int32_t StripPicture = -1;
    int32_t RollPicture = -1;
    int32_t LandedPicture = -1;
    uint16_t DrawNumber = 0;
    std::array<uint8_t, 7> Numbers{};
    std::array<uint8_t, 7> Revealed{};
    uint32_t FinishTime = 0;
    bool Finished = false;
};

TB_LotteryAnim*& LotteryAnim();
TB_DataForm*& DataForm();

// "乐透讯息:第<draw>期乐透彩开奖结果" and "3,11,25,30,41,49,特别号:7" into the message log.
void WriteDrawResultLines(uint16_t draw, const std::array<uint8_t, 7>& numbers);

}  // namespace qc
