#include "root/headquarters_layout_root.h"

#include <typeinfo>

#include "battle/rules/war_structures.h"
#include "features/housing/uvo_kdraw.h"

namespace qc {

namespace {

class RootHeadquartersLayout final : public HeadquartersLayoutLink {
public:
    void LoadBuildingSet(int32_t set) override {
        if (RudKDraw() != nullptr) RudKDraw()->LoadBuildingSet(set);
    }
    int32_t BuildingCount() override { return RudKDraw() != nullptr ? RudKDraw()->Slot(0).Count : 0; }
    // The record as the battle reads it: item, kind, x, y (16-bit), layer, state, width,
    // depth, height (32-bit).
    Record Building(int32_t index) override {
        Record out{};
        if (RudKDraw() == nullptr) return out;
        const PieceSet& set = RudKDraw()->Slot(0);
        if (index < 0 || size_t(index) >= set.Records.size()) return out;
        const PieceRecord& r = set.Records[size_t(index)];
        size_t at = 0;
        const auto put = [&](uint32_t v, int bytes) {
            for (int b = 0; b < bytes; ++b) out[at++] = static_cast<uint8_t>(v >> (8 * b));
        };
        put(r.Item, 2);
        put(static_cast<uint16_t>(r.Kind), 2);
        put(r.X, 2);
        put(r.Y, 2);
        put(r.Layer, 1);
        put(r.State, 1);
        put(static_cast<uint32_t>(r.Width), 4);
        put(static_cast<uint32_t>(r.Depth), 4);
        put(static_cast<uint32_t>(r.Height), 4);
        return out;
    }
    void SetBuildingState(int32_t index, uint8_t state) override {
        if (RudKDraw() != nullptr) RudKDraw()->SetBuildingState(index, state);
    }
    void SetTrapShown(uint8_t shown) override {
        if (RudKDraw() != nullptr) RudKDraw()->TrapShown = shown;
    }
};

}  // namespace

void InstallHeadquartersLayoutLink() {
    static RootHeadquartersLayout link;
    HeadquartersLayoutLink* before = SetHeadquartersLayout(&link);
    if (before != &link && typeid(*before) != typeid(HeadquartersLayoutLink)) SetHeadquartersLayout(before);
}

}  // namespace qc
