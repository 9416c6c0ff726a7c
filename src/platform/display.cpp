/*
 * Keeps the last shown frame for both back ends and implements the headless display, which needs
 * no window. A presented frame goes through the row comparison, which yields the band of changed
 * rows; the headless side only counts it. Scripted input waits by tick until the main loop reports
 * that many ticks run, then joins the queue that polling empties. Message boxes are recorded and
 * answered at once from queued answers or a default. The environment picks the back end for a run.
 */
#include "platform/display.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless_script.h"
#include "platform/codepage.h"
#include "platform/message_box_face.h"
#include "platform/surface.h"

namespace qc::platform {

// Compares row by row over the visible 1600 bytes (800 pixels of 2 bytes), so padding within a
// wider pitch never counts as a change.
ShownFrame::Rows ShownFrame::Take(const uint16_t* pixels, int pitchBytes) {
    constexpr size_t kRowBytes = Display::kWidth * sizeof(uint16_t);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels);
    Rows changed;
    // No frame is kept yet, so all 600 rows are reported; comparing with a zero-filled buffer
    // instead would miss a first frame that is all black.
    if (pixels_.empty()) {
        pixels_.resize(static_cast<size_t>(Display::kWidth) * Display::kHeight);
        for (int y = 0; y < Display::kHeight; ++y)
            std::memcpy(&pixels_[static_cast<size_t>(y) * Display::kWidth], bytes + static_cast<size_t>(y) * pitchBytes,
                        kRowBytes);
        changed.end = Display::kHeight;
        return changed;
    }
    bool any = false;
    for (int y = 0; y < Display::kHeight; ++y) {
        const uint8_t* row = bytes + static_cast<size_t>(y) * pitchBytes;
        uint16_t* kept = &pixels_[static_cast<size_t>(y) * Display::kWidth];
        if (std::memcmp(kept, row, kRowBytes) == 0) continue;
        std::memcpy(kept, row, kRowBytes);
        if (!any) changed.first = y;
        any = true;
        // The result is one band, not a list: if only rows 10 and 40 differ, it is first 10, end
        // 41, and the unchanged rows between are included.
        changed.end = y + 1;
    }
    return changed;
}

void HeadlessDisplay::Present(const uint16_t* pixels, int pitchBytes) {
    if (!frame_.Take(pixels, pitchBytes).Empty()) ++shownFrames_;
    ++frames_;
}

bool HeadlessDisplay::PollEvent(InputEvent& e) {
    if (events_.empty()) return false;
    e = events_.front();
    events_.pop_front();
    // The position follows events as they are delivered, not as they are queued, so MousePosition
    // agrees with what the main loop has seen.
    if (e.kind == InputEvent::Kind::MouseDown || e.kind == InputEvent::Kind::MouseUp ||
        e.kind == InputEvent::Kind::MouseMove || e.kind == InputEvent::Kind::DoubleClick) {
        mouseX_ = e.x;
        mouseY_ = e.y;
    }
    return true;
}

void HeadlessDisplay::WaitEvent(uint32_t ms) {
    if (!events_.empty()) return;
    if (stepped_ != nullptr) {
        stepped_->AdvanceMs(ms);
    } else if (ms > 0) {
        SleepMs(ms);
    }
}

void HeadlessDisplay::TicksRun(uint64_t ticks) {
    ticksRun_ = ticks;
    // Events due by now move to the queue in the order they were scheduled.
    size_t kept = 0;
    // Compacts in place: `kept` never passes `i`, so no unread entry is overwritten and waiting
    // events keep their order.
    for (size_t i = 0; i < scheduled_.size(); ++i) {
        if (scheduled_[i].first <= ticks) events_.push_back(scheduled_[i].second);
        else scheduled_[kept++] = scheduled_[i];
    }
    scheduled_.resize(kept);
}

void HeadlessDisplay::ScheduleInput(uint64_t tick, const InputEvent& e) {
    // A tick already reached is queued at once rather than at the next TicksRun; tick 0 always
    // takes this path.
    if (tick <= ticksRun_) {
        events_.push_back(e);
        return;
    }
    scheduled_.emplace_back(tick, e);
}

void HeadlessDisplay::ScheduleInput(const std::vector<ScriptedInput>& script) {
    // Lines timed from a game's start wait for the harness, which knows when one starts.
    for (const ScriptedInput& s : script)
        if (s.game == ScriptedInput::kAbsolute) ScheduleInput(s.tick, s.event);
}

std::string HeadlessDisplay::LastFramePng() const {
    if (frame_.Empty()) return {};
    return EncodePngRgb565(frame_.Pixels().data(), kWidth, kHeight, kWidth);
}

bool HeadlessDisplay::WriteLastFramePng(const std::string& path) const {
    const std::string png = LastFramePng();
    return !png.empty() && WriteFileReplacing(path, png);
}

MessageBoxResult HeadlessDisplay::ShowMessage(const std::string& textGbk, const std::string& captionGbk,
                                              MessageBoxButtons buttons) {
    messages_.push_back(textGbk);
    hostMessages_.push_back(MessageBoxHostText(textGbk));
    // Cleared first, so that a box from an earlier message is not taken for this one.
    boxFrame_.clear();
    boxDrawn_ = false;
    if (boxPainter_.Installed()) {
        Surface box(kWidth, kHeight);
        // The box is composed over the kept frame into its own surface, so LastFrame and the frame
        // counts stay as they were; -1 means no button is hot.
        boxDrawn_ = ComposeMessageBox(frame_.Pixels(), textGbk, captionGbk, buttons, boxPainter_.Get(), -1, box);
        boxFrame_.assign(box.Data(), box.Data() + static_cast<size_t>(kWidth) * kHeight);
    }
    // A queued answer is returned as it is, without a check against `buttons`.
    if (!answers_.empty()) {
        auto r = answers_.front();
        answers_.pop_front();
        return r;
    }
    switch (buttons) {
        case MessageBoxButtons::Ok: return MessageBoxResult::Ok;
        case MessageBoxButtons::OkCancel: return MessageBoxResult::Ok;
        case MessageBoxButtons::YesNo: return MessageBoxResult::Yes;
    }
    return MessageBoxResult::Ok;
}

std::string MessageBoxHostText(const std::string& gbk) { return GbkToUtf8(gbk); }

std::unique_ptr<Display> CreateDisplayForRun() {
    const char* h = std::getenv("QCLIENT_HEADLESS");
    // Only unset, empty and exactly "0" choose SDL; "00" or "false" still gives the headless
    // display.
    if (h && *h && std::strcmp(h, "0") != 0) return std::make_unique<HeadlessDisplay>();
    return CreateSdlDisplay();
}

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace qc::platform
