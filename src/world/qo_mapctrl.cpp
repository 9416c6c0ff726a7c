#include "world/qo_mapctrl.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/client_context.h"
#include "base/diag.h"
#include "world/qo_manmanager.h"

namespace qc {

Tqo_MapCtrl* MapCtrl = nullptr;

namespace {
// One axis of the centring: the wanted start of the view and its allowed range.
void CenterAxis(int32_t centre, int32_t half, int32_t view, int32_t mapSize, int32_t& start, int32_t& minStart,
                int32_t& maxStart) {
    int32_t s = centre - half;
    const int32_t end = centre + half;
    if (mapSize >= view) {
        minStart = 0;
        maxStart = mapSize - view;
        if (s < 0) {
            s = 0;
        } else if (mapSize < end) {
            s = mapSize - view;
        }
    } else {
        s = -((view - mapSize) / 2);
        minStart = maxStart = s;
    }
    start = s;
}

// Entry `a` sorts before the key (y, x).
bool KeyLess(const DrawEntry& a, int32_t x, int32_t y) { return a.Y < y || (a.Y == y && a.X < x); }
// The key (y, x) sorts before entry `a`.
bool KeyBefore(int32_t x, int32_t y, const DrawEntry& a) { return y < a.Y || (y == a.Y && x < a.X); }
}  // namespace

void Tqo_MapCtrl::CenterOn(int32_t x, int32_t y) {
    CenterAxis(x, kViewWidth / 2, kViewWidth, MapWidth, CameraLeft, MinLeft, MaxLeft);
    CenterAxis(y, kViewHeight / 2, kViewHeight, MapHeight, CameraTop, MinTop, MaxTop);
}

void Tqo_MapCtrl::FollowPoint(int32_t x, int32_t y) {
    const int32_t dir = ManManager ? ManManager->GetOwnWalkDirection() : -1;
    if (MapWidth > kViewWidth) {
        int64_t d = static_cast<int64_t>(x) - CameraLeft;
        if (d < 40) {
            d = (dir >= 0 && dir <= 4) ? 100 : 40;
        } else if (d > 760) {
            d = (dir == 0 || dir == 4 || dir == 5 || dir == 6 || dir == 7) ? 700 : 760;
        }
        int64_t left = LeadOption ? x - d : static_cast<int64_t>(x) - 400;
        if (LeadOption) {
            if ((MouseX <= 5 || ScrollDirection == 4) && d < 720) {
                left -= 32;
            } else if ((MouseX >= 795 || ScrollDirection == 2) && d > 80) {
                left += 32;
            }
        }
        CameraLeft = static_cast<int32_t>(std::clamp<int64_t>(left, MinLeft, std::max(MinLeft, MaxLeft)));
    }
    if (MapHeight > kViewHeight) {
        int64_t d = static_cast<int64_t>(y) - CameraTop;
        if (d < 100) {
            d = (dir == 0 || dir == 1 || dir == 2 || dir == 6 || dir == 7) ? 160 : 100;
        } else if (d > 440) {
            d = (dir >= 2 && dir <= 6) ? 380 : 440;
        }
        int64_t top = LeadOption ? y - d : static_cast<int64_t>(y) - 300;
        if (LeadOption) {
            if ((MouseY <= 5 || ScrollDirection == 3) && d < 400) {
                top -= 32;
            } else if ((MouseY >= 595 || ScrollDirection == 1) && d > 140) {
                top += 32;
            }
        }
        CameraTop = static_cast<int32_t>(std::clamp<int64_t>(top, MinTop, std::max(MinTop, MaxTop)));
    }
    SetCameraPosition(x, y);
}

void Tqo_MapCtrl::AddToDrawList(DrawObjectKind kind, int32_t id, int32_t value, int32_t x, int32_t y) {
    if (DrawCount >= kDrawCapacity) {
        if (!overflowLogged_) LogWarning("map draw list full: further entries of this frame are not drawn");
        overflowLogged_ = true;
        return;
    }
    const DrawEntry entry{x, y, kind, id, value};
    int32_t place;
    if (DrawCount == 0 || KeyBefore(x, y, DrawEntries[0])) {
        place = 0;
    } else if (KeyLess(DrawEntries[DrawCount - 1], x, y)) {
        place = DrawCount;
    } else {
        int32_t lo = 0, hi = DrawCount - 1;
        while (lo < hi - 1) {
            const int32_t mid = (lo + hi) / 2;
            if (KeyLess(DrawEntries[mid], x, y)) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        place = lo + 1;
    }
    std::move_backward(DrawEntries.begin() + place, DrawEntries.begin() + DrawCount,
                       DrawEntries.begin() + DrawCount + 1);
    DrawEntries[place] = entry;
    ++DrawCount;
}

void Tqo_MapCtrl::DrawMapObjects(Tqo_PlainPic& target) {
    ClearDrawList();
    const int32_t mode = Context().Scene().SceneMode();
    if (mode != 0 && mode != 1 && mode != 6 && mode != 8) return;
    // The ground's elements and the other managers' objects join the list as they are
    // built; today the list holds the characters and their followers.
    // On a scene map the ground and its low elements come first; the elements that sort
    // among the characters join the list after every figure standing on their line.
    SceneService& scene = Context().Scene();
    if (mode == 1) {
        std::vector<std::pair<int32_t, int32_t>> sorted;
        scene.DrawGroundLayer(CameraLeft, CameraTop, target, sorted);
        for (const auto& [index, depthKey] : sorted) AddToDrawList(DrawObjectKind::Element, 0, index, kElementX, depthKey);
    }
    if (ManManager) ManManager->AddVisibleToDrawList(CameraLeft, CameraTop);
    for (int32_t i = 0; i < DrawCount; ++i) {
        const DrawEntry& e = DrawEntries[i];
        if (e.Kind == DrawObjectKind::Element) {
            if (mode == 1) scene.DrawSortedElement(CameraLeft, CameraTop, e.Value, target);
            continue;
        }
        if (e.Kind != DrawObjectKind::Man || !ManManager) continue;
        if (Tqo_Man* man = ManManager->Find(e.Id)) man->Draw(CameraLeft, CameraTop, target);
    }
    if (mode == 1) scene.DrawTopLayer(CameraLeft, CameraTop, target);
}

}  // namespace qc
