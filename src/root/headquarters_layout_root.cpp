/*
 * Passes the battle's questions and drawing calls on to two objects of the housing feature: the
 * layout engine behind RudKDraw() for records, states and draw entries, and the current
 * headquarters painter for pictures. Both are looked up anew in each call and no pointer is kept,
 * so either may be missing while the link stays installed. Without them a query answers zero or an
 * empty value, and a command does nothing.
 */
#include "root/headquarters_layout_root.h"

#include <typeinfo>

#include "battle/rules/war_structures.h"
#include "features/housing/rud_hq_draw.h"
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
        // The bound is the record list itself, not the separate Count that BuildingCount reports;
        // an index outside it gives an all-zero record.
        if (index < 0 || size_t(index) >= set.Records.size()) return out;
        const PieceRecord& r = set.Records[size_t(index)];
        size_t at = 0;
        // Appends the low bytes of v, lowest first, and moves the offset on: 0x0123 in two bytes
        // becomes 23 01. The order and widths of the calls below are therefore the format, 22
        // bytes in all, with X at offset 4, the layer at 8 and the width at 10.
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

    // The pieces are the layout's upper draw entries (layer 1), at most 2,500.
    int32_t PieceCount() override {
        return RudKDraw() != nullptr ? static_cast<int32_t>(RudKDraw()->Layer(1).size()) : 0;
    }
    Piece PieceAt(int32_t n) override {
        if (RudKDraw() == nullptr) return {};
        const auto& layer = RudKDraw()->Layer(1);
        // The empty piece returned here looks the same as a real one with zero keys and owner, so
        // callers have to stay below PieceCount.
        if (n < 0 || size_t(n) >= layer.size()) return {};
        const LayoutDrawEntry& e = layer[size_t(n)];
        return {e.XKey, e.YKey, int32_t{e.Owner}};
    }
    void DrawPiece(Tqo_PlainPic& target, int32_t camX, int32_t camY, int32_t tintRow, int32_t tintColumn,
                   int32_t n) override {
        if (HeadquartersLayoutPainter* p = Painter()) p->DrawSiegePiece(target, camX, camY, tintRow, tintColumn, n);
    }
    void DrawTraps(Tqo_PlainPic& target, int32_t camX, int32_t camY) override {
        if (HeadquartersLayoutPainter* p = Painter()) p->DrawTraps(target, camX, camY);
    }
    // The battle's cell (row, column) is the layout's cell (x = row, y = column), as the
    // building records give the anchor row and column.
    void DrawTrapOfBuilding(Tqo_PlainPic& target, int32_t camX, int32_t camY, int32_t building, int32_t row,
                            int32_t column, int32_t tintCode) override {
        if (HeadquartersLayoutPainter* p = Painter()) p->DrawTrapOfBuilding(target, camX, camY, building, row, column, tintCode);
    }
    void SetFrameCounter(uint8_t counter) override {
        if (HeadquartersLayoutPainter* p = Painter()) p->SiegeCounter = counter;
    }

private:
    // The cast gives null both without a painter and with one of another type, and the callers
    // then skip their work.
    static HeadquartersLayoutPainter* Painter() { return dynamic_cast<HeadquartersLayoutPainter*>(HeadquartersPainter()); }
};

}  // namespace

void InstallHeadquartersLayoutLink() {
    static RootHeadquartersLayout link;
    HeadquartersLayoutLink* before = SetHeadquartersLayout(&link);
    // The previous link is known only after the swap, so it is put back if its exact type is not
    // the plain base class. On a repeated call it is this same link, which stays.
    if (before != &link && typeid(*before) != typeid(HeadquartersLayoutLink)) SetHeadquartersLayout(before);
}

}  // namespace qc
