/*
 * Merges timed scripted events into the input of a real window. Schedule keeps waiting events
 * sorted by tick, TicksRun moves those whose tick has come into a due queue, and PollEvent empties
 * that queue before it asks the window. The source of the latest mouse event decides whether
 * MousePosition answers from the script or from the window.
 */
#include "platform/scripted_display.h"

#include <algorithm>

namespace qc::platform {

namespace {

bool IsMouseEvent(const InputEvent& e) {
    return e.kind == InputEvent::Kind::MouseDown || e.kind == InputEvent::Kind::MouseUp ||
           e.kind == InputEvent::Kind::MouseMove || e.kind == InputEvent::Kind::DoubleClick;
}

}  // namespace

ScriptedInputDisplay::ScriptedInputDisplay(Display& window, const std::vector<ScriptedInput>& script)
    : window_(window) {
    Schedule(0, script);
}

void ScriptedInputDisplay::Schedule(uint64_t from, const std::vector<ScriptedInput>& script) {
    // A watched window takes only the lines timed by the main loop's ticks.
    for (const ScriptedInput& s : script)
        if (s.game == ScriptedInput::kAbsolute) scheduled_.emplace_back(from + s.tick, s.event);
    // Stable, so events with equal ticks keep the order they were added in, even across Schedule
    // calls. TicksRun needs the earliest in front.
    std::stable_sort(scheduled_.begin(), scheduled_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

bool ScriptedInputDisplay::PollEvent(InputEvent& e) {
    if (!due_.empty()) {
        e = due_.front();
        due_.pop_front();
        if (IsMouseEvent(e)) {
            scriptedMouse_ = true;
            mouseX_ = e.x;
            mouseY_ = e.y;
        }
        return true;
    }
    if (!window_.PollEvent(e)) return false;
    if (IsMouseEvent(e)) scriptedMouse_ = false;
    return true;
}

void ScriptedInputDisplay::WaitEvent(uint32_t ms) {
    // A due event must not sit through the wait, so this returns at once.
    if (due_.empty()) window_.WaitEvent(ms);
}

void ScriptedInputDisplay::TicksRun(uint64_t ticks) {
    window_.TicksRun(ticks);
    while (!scheduled_.empty() && scheduled_.front().first <= ticks) {
        due_.push_back(scheduled_.front().second);
        scheduled_.pop_front();
    }
}

void ScriptedInputDisplay::MousePosition(int& x, int& y) const {
    if (scriptedMouse_) {
        x = mouseX_;
        y = mouseY_;
        return;
    }
    window_.MousePosition(x, y);
}

}  // namespace qc::platform
