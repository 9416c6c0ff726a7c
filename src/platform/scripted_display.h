// Scripted input for a window a person watches: the demo drives a few controls on its own
// (the same script format as the headless back end's, headless_script.h) while the real
// window's own input keeps coming. Everything else goes to the window unchanged.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/headless_script.h"

namespace qc::platform {

class ScriptedInputDisplay final : public Display {
public:
    // `window` must outlive this display.
    ScriptedInputDisplay(Display& window, const std::vector<ScriptedInput>& script);

    // Adds `script` with its ticks counted from tick `from` (a script that waits for
    // something the server shows).
    void Schedule(uint64_t from, const std::vector<ScriptedInput>& script);

    bool Open(bool fullScreen) override { return window_.Open(fullScreen); }
    void Close() override { window_.Close(); }
    bool IsOpen() const override { return window_.IsOpen(); }
    void SetCaption(const std::string& gbk) override { window_.SetCaption(gbk); }
    void Present(const uint16_t* pixels, int pitchBytes) override { window_.Present(pixels, pitchBytes); }
    // A scripted event that is due comes before the window's own.
    bool PollEvent(InputEvent& e) override;
    void WaitEvent(uint32_t ms) override;
    void TicksRun(uint64_t ticks) override;
    // The window draws the box with the painter handed to this display.
    MessageBoxResult ShowMessage(const std::string& textGbk, const std::string& captionGbk,
                                 MessageBoxButtons buttons) override {
        window_.SetBoxTextPainter(boxPainter_.Installed() ? &boxPainter_.Get() : nullptr);
        return window_.ShowMessage(textGbk, captionGbk, buttons);
    }
    int DesktopBitsPerPixel() const override { return window_.DesktopBitsPerPixel(); }
    bool SetDesktopBitsPerPixel(int bits) override { return window_.SetDesktopBitsPerPixel(bits); }
    // Where the last scripted mouse event put the mouse, until the real mouse moves again.
    void MousePosition(int& x, int& y) const override;
    void ShowSystemCursor(bool show) override { window_.ShowSystemCursor(show); }

private:
    Display& window_;
    std::deque<std::pair<uint64_t, InputEvent>> scheduled_;  // in delivery order
    std::deque<InputEvent> due_;
    bool scriptedMouse_ = false;
    int mouseX_ = 0, mouseY_ = 0;
};

}  // namespace qc::platform
