#include "features/housing/rud_work.h"

#include "base/not_built.h"

namespace qc {

TRud_Work::Plot* TRud_Work::PlotAt(int32_t plot) {
    if (plot < 1 || plot > kPlots) return nullptr;
    return &Plots[static_cast<size_t>(plot)];
}

void TRud_Work::ApplyWorkResult(uint16_t itemId, uint8_t count, int32_t workValue, uint8_t skillValue,
                                uint8_t skillNumber) {
    LastResult = WorkResult{itemId, count, workValue, skillValue, skillNumber};
}

void TRud_Work::RecordSowing(int32_t player, int32_t plot, uint16_t seed) {
    Plot* p = PlotAt(plot);
    if (p == nullptr) return;
    p->Owner = player;
    p->Seed = seed;
    p->Tended = false;
}

void TRud_Work::SetPlotFlag(int32_t player, int32_t plot) {
    Plot* p = PlotAt(plot);
    if (p == nullptr) return;
    p->Owner = player;
    p->Tended = true;
}

void TRud_Work::SetPlotStage(int32_t plot, uint8_t stage) {
    Plot* p = PlotAt(plot);
    if (p == nullptr) return;
    if (stage == 0) *p = Plot{};
    else p->Stage = stage;
}

void TRud_Work::SetPlotValues(int32_t plot, uint8_t first, uint8_t last, uint16_t value) {
    Plot* p = PlotAt(plot);
    if (p == nullptr) return;
    p->Value = first;
    p->Word = value;
    p->Time = uint32_t{last} * 1000;
}

namespace {
bool ByteSpot(int32_t kind, int32_t spot) { return kind >= 0 && kind <= 255 && spot >= 0 && spot <= 255; }
size_t ByteSpotIndex(int32_t kind, int32_t spot) { return static_cast<size_t>(kind) * 256 + static_cast<size_t>(spot); }
}  // namespace

void TRud_Work::SetSpotAvailability(int32_t kind, int32_t spot, uint32_t value) {
    if (ByteSpot(kind, spot)) {
        if (byteSpots_.empty()) byteSpots_.assign(256 * 256, 0);
        byteSpots_[ByteSpotIndex(kind, spot)] = value != 0 ? 1 : 0;
        return;
    }
    spots_[{kind, spot}] = value != 0 ? 1 : 0;
}

bool TRud_Work::SpotAvailable(int32_t kind, int32_t spot) const {
    if (ByteSpot(kind, spot)) return !byteSpots_.empty() && byteSpots_[ByteSpotIndex(kind, spot)] != 0;
    const auto it = spots_.find({kind, spot});
    return it != spots_.end() && it->second != 0;
}

void TRud_Work::StopWork() { LogNotBuilt("housing", "TRud_Work.StopWork"); }

void TRud_Work::ClearTarget() { LogNotBuilt("housing", "TRud_Work.ClearTarget"); }

}  // namespace qc
