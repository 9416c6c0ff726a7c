/*
 * Lays out a number as six digit cells and draws the used ones along a jump table until two
 * seconds have passed. Show fills the digits and clears the start stamp; Draw then both paints and
 * advances the jump, so it has to be called once per picture. The digit strip is loaded on first
 * need and shared by the numbers.
 */
#include "features/sea/hoj_hitnumjump.h"

#include <array>
#include <exception>
#include <memory>
#include <string>

#include "base/diag.h"
#include "base/single_state.h"
#include "core/game_set.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "platform/files.h"
#include "text/qo_tpu_chin.h"

namespace qc {
namespace {

// The game settings' option byte that shows numbers as pictures.
constexpr size_t kOptionPictureDigits = 90;
constexpr int32_t kCell = 15;

struct FeaturesSeaHitNumJumpInstances {
    std::unique_ptr<Tqo_Mem8bit> DigitStrip;
    bool Tried = false;
};

// The strip of digits, loaded once; missing data leaves it empty (text digits are drawn).
const Tqo_Mem8bit* DigitStrip() {
    FeaturesSeaHitNumJumpInstances& s = Instance<FeaturesSeaHitNumJumpInstances>();
    if (s.Tried) return s.DigitStrip.get();
    // Set before the load is attempted, so a missing or broken archive costs one try and not one
    // per drawn frame.
    s.Tried = true;
    const auto path = DataPath("pic\\FlashPic02.mrg");
    if (!path || !platform::FileExists(*path)) return nullptr;
    try {
        Tqo_MrgFile archive("pic\\FlashPic02.mrg");
        const int32_t entry = archive.FindEntry("613");
        if (entry < 0) return nullptr;
        auto pic = std::make_unique<Tqo_Mem8bit>();
        pic->LoadFromArchive(archive, entry);
        pic->SetKeyMask(1);
        s.DigitStrip = std::move(pic);
    } catch (const std::exception& e) {
        LogError(std::string("sea: jumping digits: ") + e.what());
    }
    return s.DigitStrip.get();
}

}  // namespace

// The lift stays 0 for frames 0-4, peaks at 50 in frame 10 and bounces once more to 25 in frame
// 18; a frame outside 0-21 also gives 0.
int32_t THoj_HitNumJump::Height(int32_t frame) {
    static constexpr std::array<int32_t, 22> kHeights{0,  0,  0,  0,  0,  5,  15, 25, 35, 45, 50,
                                                      45, 35, 25, 15, 5,  10, 20, 25, 20, 10, 0};
    if (frame < 0 || frame > 21) return 0;
    return kHeights[static_cast<size_t>(frame)];
}

void THoj_HitNumJump::Show(uint32_t value, int32_t x, int32_t y) {
    Value = value > kMaxValue ? kMaxValue : value;
    Finished = false;
    StartTime = 0;
    DigitCount = static_cast<uint8_t>(std::to_string(Value).size());
    uint32_t rest = Value;
    // All six digits are filled, although Draw uses only the first DigitCount. For 407 at x = 100
    // the 7 stands at 160, the 0 at 145 and the 4 at 130, starting at frames 0, 1 and 2.
    for (int32_t k = 0; k < 6; ++k) {
        const int32_t d = static_cast<int32_t>(rest % 10);
        rest /= 10;
        THoj_SingleNumJump& digit = Digits[static_cast<size_t>(k)];
        digit.Frame = k;
        digit.X = x + 60 - kCell * k;
        digit.Y = y;
        digit.Source = TRect{0, 30 + kCell * d, kCell, 45 + kCell * d};
    }
}

void THoj_HitNumJump::Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target, uint32_t now) {
    if (Finished) return;
    if (StartTime == 0) {
        // 0 means not started, so a clock reading of 0 is stored as 1.
        StartTime = now == 0 ? 1 : now;
    } else if (now - StartTime > kShowMs) {
        Finished = true;
        return;
    }
    const bool pictures = GameSet() != nullptr && GameSet()->Options[kOptionPictureDigits] != 0;
    const Tqo_Mem8bit* strip = pictures ? DigitStrip() : nullptr;
    for (int32_t k = DigitCount - 1; k >= 0; --k) {
        THoj_SingleNumJump& digit = Digits[static_cast<size_t>(k)];
        const int32_t x = digit.X - cameraX, y = digit.Y - cameraY - Height(digit.Frame);
        if (strip != nullptr) {
            target.BlitRect(x, y, *strip, digit.Source, 1);
        } else if (!pictures && ChineseRenderer() != nullptr) {
            // Recovers the digit from its cell in the strip: top 135 / 15 - 2 = 7.
            const ByteString text = std::to_string(digit.Source.Top / kCell - 2);
            ChineseRenderer()->DrawTextOnPic(x, y, 0, 0xF800, 0, 468, kCell, text, target, true);
        }
        // Frames advance per call and not by the clock; the digit rests at frame 21.
        if (digit.Frame < 21) ++digit.Frame;
    }
}

}  // namespace qc
