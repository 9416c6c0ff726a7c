// The JPEG frame animation window: a small modal window that plays a fixed sequence of
// 240 x 180 JPEG frames from "pic\smlanti.mrg" over a background picture and reports the
// end of the sequence to its owner. Kind 0 has 157 frames, kind 1 has 239, each with its
// own timing. At most one exists; it closes itself after the last frame and is freed at
// the end of the tick.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/archive/mrg_file.h"
#include "engine/picture/ijl_jpg.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "ui/qo_form.h"

namespace qc {

class TB_JPGAnim : public Tqo_Form {
public:
    static constexpr int32_t kFrameWidth = 240;
    static constexpr int32_t kFrameHeight = 180;

    explicit TB_JPGAnim(uint8_t kind);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    static void Open(uint8_t kind);
    static void Close();
    void Step();
    void LoadFramesKind0() { LoadFrames(157, 130); }
    void LoadFramesKind1() { LoadFrames(239, 115); }

    // The archive entry name of frame i of a kind for the display type.
    static ByteString FrameName(uint8_t kind, int32_t frame, bool simplified);

    std::vector<uint8_t> PixelBuffer;
    std::unique_ptr<Tqo_PlainPic> FramePicture;
    std::unique_ptr<TIJL_JpgToBmp> Decoder;
    std::unique_ptr<Tqo_MrgFile> FrameArchive;
    std::vector<int32_t> Frames;
    std::unique_ptr<Tqo_Mem8bit> Background;
    uint8_t CurrentFrame = 0;
    uint32_t FrameStamp = 0;
    int32_t FrameDelay = 0;
    uint8_t Kind = 0;
    std::function<void(int32_t frame)> OnEnd;

private:
    void LoadFrames(int32_t count, int32_t delay);
    void DecodeFrame();
    bool ended_ = false;
};

// The one animation window, null while none exists.
TB_JPGAnim*& JpgAnim();

}  // namespace qc
