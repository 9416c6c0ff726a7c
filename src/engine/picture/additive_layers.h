// Many additive draws onto one picture, done together. A sea fight adds up to a thousand
// effect frames a frame, dozens of screens of pixels: drawn one after the other, each
// draw walks the destination picture again, far too big to stay near the processor.
// Adding with a cap gives the same result in any order and grouping (each channel ends
// as the smaller of its total and its top), so the queued draws are applied a band of
// rows at a time onto a copy of the band held as one byte per channel, where the capped
// add is one instruction: the band stays in the nearest cache while every draw that
// crosses it is added, and is capped and packed back once. The pixels are the same as
// drawing each with Tqo_PlainPic::BlitRectAdditive in turn.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/picture/plain_pic.h"

namespace qc {

// What a rectangle draw of a width x height source's srcRect at (x, y) on target draws:
// the source rectangle left after clipping (empty: nothing) and where its top-left lands,
// as every Tqo_PlainPic rectangle form clips. Raises the drawing's error when target has
// no block.
struct AdditivePlacement {
    TRect src;
    int32_t dstX = 0, dstY = 0;
};
AdditivePlacement PlaceAdditive(const Tqo_PlainPic& target, int32_t x, int32_t y, int32_t sourceWidth,
                                int32_t sourceHeight, const TRect& srcRect);

// Where a picture adds anything to the target: per row, column spans that hold every
// pixel that is neither black nor the key the draw skips. Effect frames are mostly black
// around a bright core, so a draw that walks only the spans does a fraction of the work
// with the same pixels. Spans closer than kMinSpan columns are joined and a short one is
// widened to kMinSpan (within the row), so the wide adding steps stay full; the black or
// key pixels that brings in add nothing. Built once for a picture and the key of a draw
// mask (as BlitRectAdditive picks it) and kept beside the picture, whose pixels must not
// change afterwards.
class AdditiveRuns {
public:
    static constexpr int32_t kMinSpan = 32;
    struct Span {
        int32_t from, to;  // columns [from, to)
        // Where the span's pixels start in Channels(): its red values, then its green,
        // then its blue, one byte each, to - from of each padded with zeros to a whole
        // number of kMinSpan.
        size_t at;
    };

    AdditiveRuns() = default;
    AdditiveRuns(const Tqo_MemSur& picture, uint8_t mask);
    // Whether these spans were built for this picture and the key this mask picks.
    bool Fits(const Tqo_MemSur& picture, uint8_t mask) const;
    // Row y's spans, left to right (y inside the picture).
    const Span* RowBegin(int32_t y) const { return spans_.data() + rowStart_[static_cast<size_t>(y)]; }
    const Span* RowEnd(int32_t y) const { return spans_.data() + rowStart_[static_cast<size_t>(y) + 1]; }
    // Where the rows from y on end, as indexes for SpanAt: RowEnds(y)[k] is row y + k's.
    const uint32_t* RowEnds(int32_t y) const { return rowStart_.data() + static_cast<size_t>(y) + 1; }
    const Span* SpanAt(uint32_t index) const { return spans_.data() + index; }
    // Pixels the spans hold, of width x height.
    int64_t Covered() const;
    // The spans' pixels split into channels, the key as black: the adding then takes
    // them as they are, where splitting each 565 pixel again on every draw cost more than
    // the add itself.
    const uint8_t* Channels() const { return channels_.data(); }

private:
    const uint16_t* pixels_ = nullptr;
    int32_t width_ = 0, height_ = 0, pitch_ = 0;
    uint16_t key_ = 0;
    std::vector<uint32_t> rowStart_;
    std::vector<Span> spans_;
    std::vector<uint8_t> channels_;
};

class AdditiveLayers {
public:
    // Starts a run of draws onto target (a run not finished is dropped).
    void Start(Tqo_PlainPic& target);
    // Queues BlitRectAdditive(x, y, source, srcRect, mask) onto the run's target. The
    // source (never the target itself) must keep its pixels until Finish. Without a
    // started run nothing is drawn.
    // With runs that fit the source and mask, only their spans are added (the same
    // pixels); runs that do not fit are ignored. Runs, like the source, must last until
    // Finish.
    void Add(int32_t x, int32_t y, const Tqo_MemSur& source, const TRect& srcRect, uint8_t mask,
             const AdditiveRuns* runs = nullptr);
    // Applies every queued draw and ends the run.
    void Finish();
    // The run's target; null when no run is started.
    Tqo_PlainPic* Target() const { return target_; }

private:
    struct Layer {
        const uint16_t* pixels;  // the clipped rectangle's top-left pixel
        int32_t pitch;           // source bytes from row to row
        int32_t dstX, dstY, width, height;
        uint16_t key;
        const AdditiveRuns* runs;  // null: every column
        int32_t srcLeft, srcTop;   // the clipped rectangle's top-left in the source
    };
    Tqo_PlainPic* target_ = nullptr;
    std::vector<Layer> layers_;
    std::vector<uint8_t> band_;
    // Finish's lists of the layers crossing each band (kept to spare the allocations).
    std::vector<int32_t> bandStart_, fill_, bandLayers_;
};

}  // namespace qc
