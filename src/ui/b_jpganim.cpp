#include "ui/b_jpganim.h"

#include <cstdio>

#include "base/errors.h"
#include "base/diag.h"
#include "base/single_state.h"
#include "engine/picture/locked_view.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct UiBJpganimInstances {
    TB_JPGAnim* JpgAnim = nullptr;
};

TB_JPGAnim*& JpgAnim() { return Instance<UiBJpganimInstances>().JpgAnim; }

namespace {

// The delay a newly shown frame sets, or -1 to keep the one in force.
int32_t DelayFromFrame(uint8_t kind, int32_t frame) {
    if (kind == 0) {
        switch (frame) {
            case 128: return 60;
            case 133: return 130;
            case 156: return 1000;
            default: return -1;
        }
    }
    switch (frame) {
        case 171: return 60;
        case 203: return 115;
        case 234: return 1500;
        case 235: return 115;
        case 238: return 1000;
        default: return -1;
    }
}

}  // namespace

ByteString TB_JPGAnim::FrameName(uint8_t kind, int32_t frame, bool simplified) {
    const int32_t n = frame + 1;
    char name[16];
    if (kind == 0) {
        if (simplified && n >= 40 && n <= 48)
            std::snprintf(name, sizeof name, "G100%02d", n);
        else
            std::snprintf(name, sizeof name, "T10%03d", n);
    } else {
        if (n == 235 && simplified)
            std::snprintf(name, sizeof name, "G20235");
        else
            std::snprintf(name, sizeof name, "T20%03d", n);
    }
    return name;
}

TB_JPGAnim::TB_JPGAnim(uint8_t kind) : Kind(kind) {
    SetBounds(273, 130, 254, 194);
    try {
        Tqo_MrgFile games("pic\\MavGame4.mrg");
        const int32_t index = games.FindEntry("antibg");
        if (index >= 0) {
            Background = std::make_unique<Tqo_Mem8bit>();
            games.SeekEntry(index, 0);
            Background->LoadFromArchive(games, index);
            Background->SetKeyMask(1);
            Background->SetColorKey(0);
        }
    } catch (const GameError& e) {
        // Without its background the animation still plays.
        Background.reset();
        LogError(ByteString("animation background: ") + e.what());
    }
    if (kind == 0)
        LoadFramesKind0();
    else
        LoadFramesKind1();
}

void TB_JPGAnim::LoadFrames(int32_t count, int32_t delay) {
    PixelBuffer.assign(static_cast<std::size_t>(TIJL_JpgToBmp::RowBytes(kFrameWidth, 3)) * kFrameHeight, 0);
    Decoder = std::make_unique<TIJL_JpgToBmp>();
    FramePicture = std::make_unique<Tqo_PlainPic>();
    FramePicture->SetSize(kFrameWidth, kFrameHeight);
    try {
        FrameArchive = std::make_unique<Tqo_MrgFile>("pic\\smlanti.mrg");
    } catch (const GameError& e) {
        FrameArchive.reset();
        LogError(ByteString("animation frames: ") + e.what());
    }
    const bool simplified = IsSimplifiedChinese(false);
    Frames.clear();
    for (int32_t i = 0; i < count; ++i)
        Frames.push_back(FrameArchive != nullptr ? FrameArchive->FindEntry(FrameName(Kind, i, simplified)) : -1);
    CurrentFrame = 0;
    FrameStamp = UiTick();
    FrameDelay = delay;
    DecodeFrame();
}

void TB_JPGAnim::DecodeFrame() {
    const int32_t entry = At(Frames, CurrentFrame);
    if (FrameArchive == nullptr || entry < 0) return;  // a missing frame keeps the last picture
    FrameArchive->SeekEntry(entry, 0);
    Decoder->OpenEntry(entry, *FrameArchive);
    if (!Decoder->DecodeRect(PixelBuffer.data(), PixelBuffer.size(), TRect{0, 0, kFrameWidth, kFrameHeight})) return;
    // The decoder pads rows to 4 bytes; 240 x 3 is already a multiple of 4.
    FramePicture->LoadFromBgr24(PixelBuffer.data(), PixelBuffer.size());
}

void TB_JPGAnim::Open(uint8_t kind) {
    if (JpgAnim() == nullptr) {
        JpgAnim() = new TB_JPGAnim(kind);
        JpgAnim()->BindGlobal(JpgAnim());
        if (MenuHandler() != nullptr) {
            MenuHandler()->AddForm(JpgAnim());
            MenuHandler()->SetFormVisible(JpgAnim(), true);
        }
    }
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(JpgAnim());
        MenuHandler()->SetModal(true, JpgAnim());
    }
}

void TB_JPGAnim::Close() { CloseAndFreeLater(JpgAnim()); }

void TB_JPGAnim::Step() {
    if (ended_ || !TickPassed(UiTick(), FrameStamp, static_cast<uint32_t>(FrameDelay))) return;
    if (static_cast<std::size_t>(CurrentFrame) + 1 >= Frames.size()) {
        // The end is reported once, also when the window is painted again before the end
        // of the tick frees it.
        ended_ = true;
        if (OnEnd) OnEnd(CurrentFrame);
        if (JpgAnim() == this) Close();
        return;
    }
    ++CurrentFrame;
    if (const int32_t d = DelayFromFrame(Kind, CurrentFrame); d >= 0) FrameDelay = d;
    DecodeFrame();
    FrameStamp = UiTick();
}

void TB_JPGAnim::Paint() {
    Step();
    auto paint = [this](Tqo_PlainPic& target) {
        if (Background != nullptr) target.BlitRect(Left, Top, *Background, TRect{0, 0, Width, Height}, 1);
        target.Blit(CheckedAdd(Left, 7), CheckedAdd(Top, 7), *FramePicture, 0);
    };
    // The window is drawn with the other windows, after the screen's picture was composed
    // and put on the back surface: the back surface is the picture it paints on (the work
    // picture is not shown after the windows). Without one, the work picture takes it.
    if (UiSurface() != nullptr) {
        DrawOnLockedSurface(*UiSurface(), paint);
    } else if (WorkPic() != nullptr) {
        paint(*WorkPic());
    }
}

void TB_JPGAnim::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
    Paint();
}

}  // namespace qc
