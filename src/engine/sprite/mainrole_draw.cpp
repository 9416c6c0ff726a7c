// Drawing player characters: a body and up to three worn parts, composed at draw time, at
// full size into a picture, at three-quarter size, or straight onto a display surface.
#include <algorithm>

#include "engine/picture/blit16.h"
#include "engine/sprite/mainrole.h"

namespace qc {

namespace {

// Turns a figure number, a pose and three item ids into a stack of cached sprite frames, drawn
// back to front. The three public drawings follow the same course: clamp the position, drop
// unknown figures, hand merchant figures to the drawing by sprite number, then normalise action
// and direction, move y up to the figure's origin and rewrite the first item. The two picture
// drawings then put a shadow or marker on the ground and the layers over it, using the expansions
// kept with the cache slots. The preview has no ground layer; it expands each frame into the
// shared work buffer and copies that to the display. A loader call ends the validity of earlier
// slot indexes of its cache, so each frame is drawn before the next load from that cache.
bool ValidFigure(int32_t f) {
    return (f >= 1 && f <= 18) || (f >= 20 && f <= 25) || (f >= 128 && f <= 151) || f == 250;
}

// These figures have no body or worn parts here; MerchantSprite holds a sprite number for each of
// them, so the two lists must be changed together.
bool IsMerchant(int32_t f) { return (f >= 11 && f <= 18) || (f >= 138 && f <= 145) || f == 250; }

// How much lower than the others a figure stands, at full and at three-quarter size.
int32_t FigureLift(int32_t f, bool small) {
    switch (f) {
        case 3: return small ? 4 : 6;
        case 4:
        case 129: return small ? 6 : 9;
        case 130: return small ? 7 : 10;
        default: return 0;
    }
}

// Worn item 0 means the default look, 65534 means no part.
void FixFirstItem(std::array<uint16_t, 3>& items) {
    if (items[0] == 0) items[0] = 65535;
    else if (items[0] == 65534) items[0] = 0;
}

// Negative offsets shrink towards the origin just as positive ones do: Q(5) is 3 and Q(-5) is -3.
// Frame offsets are 16-bit, so the product fits easily.
constexpr int32_t Q(int32_t v) { return (3 * v) / 4; }  // three quarters, truncating towards zero

}  // namespace

// Replaces the figure with its sprite number and returns true, for example 138 becomes 10600. For
// any other figure it returns false and leaves the argument as it was.
bool Tmainrole::MerchantSprite(int32_t& figure) {
    static constexpr std::array<std::pair<int32_t, int32_t>, 17> kMerchants{{
        {11, 10598}, {12, 10599}, {13, 10602}, {14, 10603}, {15, 10604}, {16, 10605}, {17, 10606}, {18, 10607},
        {138, 10600}, {139, 10601}, {140, 10608}, {141, 10609}, {142, 10610}, {143, 10611}, {144, 10612},
        {145, 10613}, {250, 10571}}};
    for (const auto& [f, s] : kMerchants) {
        if (f == figure) {
            figure = s;
            return true;
        }
    }
    return false;
}

// Layer 0 is the body and layer n is items[n - 1]. Later layers cover earlier ones, so for figures
// 3 to 9 the second item lies over the first, and for the others the first lies over the second.
// The direction has no influence.
std::array<int32_t, 4> Tmainrole::LayerOrder(int32_t figure, int32_t /*direction*/) {
    if (figure >= 3 && figure <= 9) return {0, 1, 2, 3};
    return {0, 2, 1, 3};
}

// Maps actions onto the ones used for the figure's group, before anything is loaded, so that
// shadow, body and parts share one pose. Figures 1, 2 and 128 keep their action. For the others 5
// and 6 become 4, figure 7 turns action 3 into 2, and figure 20 turns 2 or 3 into 4. A direction
// outside 0 to 7 becomes 4.
bool Tmainrole::PrepareRole(int32_t figure, int32_t& action, int32_t& direction) const {
    if (!(figure == 1 || figure == 2 || figure == 128)) {
        if (action == 3 && ((figure >= 6 && figure <= 8) || (figure >= 132 && figure <= 134))) action = 2;
        if (action == 5 || action == 6) action = 4;
        if ((figure >= 20 && figure <= 25) || (figure >= 146 && figure <= 151)) {
            if (action == 2 || action == 3) action = 4;
        }
    }
    if (direction < 0 || direction > 7) direction = 4;
    return true;
}

void Tmainrole::DrawSlotFrame(const SpriteCacheSlot& slot, int32_t f, const uint16_t* palette, int32_t paletteKey,
                              int32_t x, int32_t y, bool small, uint8_t checker, int32_t transform,
                              Tqo_Element* owner, Tqo_PlainPic& picture) {
    // A frame is expanded once per way of drawing it and kept with its slot; the work
    // buffer's size still limits what can be drawn.
    ExpansionKey key;
    // Kept expansions are looked up by this key, so it has to change whenever the palette does;
    // otherwise a frame would come back in the colours of an earlier drawing. The checkerboard and
    // the colour table are passed to Expansion separately.
    key.Palette = paletteKey;
    key.Small = small;
    // The product is formed in 64 bits. With the 700 x 700 buffer the limit is 490000 pixels, and
    // a larger frame yields null and is not drawn.
    const int64_t room = int64_t{buffer_.CapacityWidth()} * buffer_.CapacityHeight();
    const ExpandedFrame* e = slot.Expansion(f, key, palette, x, y, checker, transform, room);
    if (!e) return;
    buffer_.BlitPixelsToPicture(e->Pixels.data(), e->Width, e->Height, x, y, owner, 1,
                                picture);
}

void Tmainrole::PutBufferOnDisplay(platform::Surface& display, int32_t x, int32_t y, const TRect& clipRect) {
    const int32_t w = buffer_.Width(), h = buffer_.Height();
    if (w <= 0 || h <= 0) return;
    // The sums are widened and capped, so a frame near the top of the 32-bit range gets a cut-off
    // edge instead of one that wraps to a negative number.
    TRect r{x, y, static_cast<int32_t>(std::min<int64_t>(int64_t{x} + w, INT32_MAX)),
            static_cast<int32_t>(std::min<int64_t>(int64_t{y} + h, INT32_MAX))};
    // Only the part inside the clip rectangle and the surface changes; it is copied one to
    // one (no stretch of the source by a pixel).
    if (clipRect.Right != clipRect.Left) r = platform::IntersectRect(r, clipRect);
    r = platform::IntersectRect(r, display.Bounds());
    if (r.IsEmpty()) return;
    // One 16-bit bitmap of the frame's size: the surface's pixels under the frame, then the
    // frame laid over them with its zero pixels left out, then back onto the surface. The
    // bitmap holds RGB565; an RGB555 surface is converted on the way in and out.
    platform::Surface bitmap(w, h);
    platform::LockedPixels lp, bp;
    auto row = [](platform::LockedPixels& p, int32_t py) {
        return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(p.pixels) + static_cast<std::size_t>(py) * p.pitch);
    };
    const bool rgb555 = Display15Bit();
    if (!display.Lock(lp)) return;
    if (!bitmap.Lock(bp)) {
        display.Unlock();
        return;
    }
    // Only the visible rectangle is fetched, as only that is written back. Since r lies inside the
    // frame's rectangle, py - y and px - x stay within the bitmap.
    for (int32_t py = r.Top; py < r.Bottom; ++py) {
        const uint16_t* from = row(lp, py);
        uint16_t* to = row(bp, py - y);
        for (int32_t px = r.Left; px < r.Right; ++px) {
            const uint16_t v = from[px];
            // Red and green move up one bit and blue stays, which leaves the lowest green bit 0:
            // 0x7FFF becomes 0xFFDF.
            to[px - x] = rgb555 ? static_cast<uint16_t>(((v & 0x7FE0u) << 1) | (v & 0x001Fu)) : v;
        }
    }
    bitmap.Unlock();
    buffer_.CopyToBitmap(bitmap, true);
    // The bitmap was unlocked for the copy, so its pixel pointer and pitch are obtained afresh.
    // The display stays locked from the first read to the last write, which is why the failure
    // path must unlock it.
    if (!bitmap.Lock(bp)) {
        display.Unlock();
        return;
    }
    for (int32_t py = r.Top; py < r.Bottom; ++py) {
        const uint16_t* from = row(bp, py - y);
        uint16_t* to = row(lp, py);
        for (int32_t px = r.Left; px < r.Right; ++px) {
            const uint16_t v = from[px - x];
            to[px] = rgb555 ? Rgb565To555(v) : v;
        }
    }
    bitmap.Unlock();
    display.Unlock();
}

int32_t Tmainrole::BodyFrameDy(int32_t figure, int32_t action, int32_t direction, int32_t frame) {
    // The markers sit by the figure's own body frame, as the body layer loads it.
    const int32_t idx = LoadBody(figure, action, direction, 0);
    if (idx < 0) return 0;
    const SpriteCacheSlot& s = body_.Slot(idx);
    // Checked against FrameCount rather than through Frame(), so a kept frame without pixels still
    // supplies its offset.
    if (frame < 0 || frame >= s.FrameCount) return 0;
    return s.Frames[static_cast<std::size_t>(frame)].Dy;
}

// A layer that cannot be loaded, or whose frame is missing or empty, is skipped and the remaining
// ones are still drawn. noBody drops layer 0 only, while withItems switches all the worn parts.
void Tmainrole::DrawRoleLayers(bool small, int32_t x, int32_t y, Tqo_Element* owner, int32_t figure,
                               int32_t action, int32_t direction, int32_t frame, const std::array<uint16_t, 3>& items,
                               Tqo_PlainPic& picture, int32_t transform, bool noBody, bool withItems) {
    // Frame offsets shrink to three quarters with the figure.
    auto offset = [small](int32_t v) { return small ? Q(v) : v; };
    for (const int32_t layer : LayerOrder(figure, direction)) {
        if (layer == 0) {
            if (noBody) continue;
            const int32_t idx = LoadBody(figure, action, direction, 0);
            if (idx < 0) continue;
            const SpriteCacheSlot& s = body_.Slot(idx);
            if (const SpriteFrameInfo* fi = s.Frame(frame))
                DrawSlotFrame(s, frame, s.Palette.data(), -1, x + offset(fi->Dx), y + offset(fi->Dy), small, 0,
                              transform, owner, picture);
        } else if (withItems) {
            int32_t variant = -1;
            const int32_t idx = LoadEquip(figure, action, direction, items[static_cast<std::size_t>(layer - 1)], variant);
            // An item code may carry no colour variant, which leaves -1 here. The range test has
            // to come before the variant is used as an index into the palette record.
            if (idx < 0 || variant < 0 || variant >= RolePaletteRd::kVariants) continue;
            const SpriteCacheSlot& s = equip_.Slot(idx);
            const uint16_t* pal = palettes_.Record(s.PaletteIndex).Variants[static_cast<std::size_t>(variant)].data();
            if (const SpriteFrameInfo* fi = s.Frame(frame))
                DrawSlotFrame(s, frame, pal, s.PaletteIndex * 8 + variant, x + offset(fi->Dx), y + offset(fi->Dy),
                              small, 0, transform, owner, picture);
        }
    }
}

void Tmainrole::DrawRole(int32_t x, int32_t y, Tqo_Element* owner, int32_t figure, int32_t action,
                         int32_t direction, int32_t frame, std::array<uint16_t, 3>& items, Tqo_PlainPic& picture,
                         int32_t transform, bool noBody, uint8_t groundLayer, bool withItems, uint8_t groundKind,
                         uint8_t lift) {
    x = ClampDrawCoord(x);
    y = ClampDrawCoord(y);
    if (!ValidFigure(figure)) return;
    if (IsMerchant(figure)) {
        // A copy, because MerchantSprite overwrites its argument. This branch returns before
        // FixFirstItem, so the items of a merchant stay unchanged.
        int32_t sprite = figure;
        MerchantSprite(sprite);
        DrawNpcSprite(x, y, owner, sprite, action == 7 ? 2 : action, direction, frame, picture, 0, 0, 1, true, 0, 0);
        return;
    }
    PrepareRole(figure, action, direction);
    // Frame offsets count from this raised origin. With y = 300, figure 1 gets 244 and figure 4,
    // which stands 9 lower, gets 253.
    y = y - 56 + FigureLift(figure, false);
    FixFirstItem(items);
    // The ground layer is drawn before the figure so that the body and parts cover it.
    if (groundLayer == 1) {
        switch (groundKind) {
            case 0:
            case 5: {
                const int32_t idx = LoadBody(figure, action, direction, 1);
                if (idx < 0) break;
                const SpriteCacheSlot& s = body_.Slot(idx);
                if (const SpriteFrameInfo* fi = s.Frame(frame)) {
                    // Only kind 5 moves the shadow by lift; the figure itself keeps its place.
                    const int32_t sy = y + fi->Dy + (groundKind == 5 ? lift : 0);
                    DrawSlotFrame(s, frame, s.Palette.data(), -1, x + fi->Dx, sy, false, 1, transform, owner, picture);
                }
                break;
            }
            case 1:
            case 2:
            case 3: {
                const int32_t dy = BodyFrameDy(figure, action, direction, frame);
                // Kinds 1 to 3 select sprites 66002 to 66004, placed relative to the body frame.
                // For figure 1 with y = 300 and a body Dy of 10 the marker is drawn at 244 + 10 +
                // 15 = 269.
                DrawNpcFrame(x, y + dy + 15, owner, 66001 + groundKind, 4, 0, 0, picture, transform, 0);
                break;
            }
            // This marker ignores the body frame, so it does not move with the animation. As 56
            // was already taken off, figure 1 at y = 300 gets it at 295.
            case 4: DrawNpcFrame(x, y + 51, owner, 66002, 4, 0, 0, picture, transform, 0); break;
            default: break;
        }
    }
    DrawRoleLayers(false, x, y, owner, figure, action, direction, frame, items, picture, transform, noBody, withItems);
}

void Tmainrole::DrawRoleSmall(int32_t x, int32_t y, Tqo_Element* owner, int32_t figure, int32_t action,
                              int32_t direction, int32_t frame, std::array<uint16_t, 3>& items,
                              Tqo_PlainPic& picture, int32_t transform, bool noBody, uint8_t groundLayer,
                              bool withItems, uint8_t groundKind, uint8_t lift) {
    x = ClampDrawCoord(x);
    y = ClampDrawCoord(y);
    if (!ValidFigure(figure)) return;
    if (IsMerchant(figure)) {
        int32_t sprite = figure;
        MerchantSprite(sprite);
        DrawNpcSpriteSmall(x, y, owner, sprite, action == 7 ? 2 : action, direction, frame, picture, 0, 0, 1, true, 0,
                           0);
        return;
    }
    PrepareRole(figure, action, direction);
    // 42 is three quarters of 56, so the origin shrinks with the figure.
    y = y - 42 + FigureLift(figure, true);
    FixFirstItem(items);
    if (groundLayer != 0) {
        switch (groundKind) {
            case 0:
            case 4: {
                const int32_t idx = LoadBody(figure, action, direction, 1);
                if (idx < 0) break;
                const SpriteCacheSlot& s = body_.Slot(idx);
                if (const SpriteFrameInfo* fi = s.Frame(frame)) {
                    // Here kind 4 is the shadow moved by lift. The frame offset is scaled, while
                    // lift is added as given.
                    const int32_t sy = y + Q(fi->Dy) + (groundKind == 4 ? lift : 0);
                    DrawSlotFrame(s, frame, s.Palette.data(), -1, x + Q(fi->Dx), sy, true, 1, transform, owner, picture);
                }
                break;
            }
            case 1: {
                const int32_t dy = BodyFrameDy(figure, action, direction, frame);
                DrawNpcFrame(x, y + Q(dy), owner, 66002, 4, 0, 0, picture, transform, 1);
                break;
            }
            case 2:
            case 3: {
                const int32_t dy = BodyFrameDy(figure, action, direction, frame);
                DrawNpcFrame(x, y + dy + 15, owner, 66001 + groundKind, 4, 0, 0, picture, transform, 0);
                break;
            }
            default: break;
        }
    }
    DrawRoleLayers(true, x, y, owner, figure, action, direction, frame, items, picture, transform, noBody, withItems);
}

void Tmainrole::DrawRolePreview(int32_t x, int32_t y, Tqo_Element* owner, int32_t figure, int32_t action,
                                int32_t direction, int32_t frame, std::array<uint16_t, 3>& items,
                                platform::Surface& display, const TRect& clipRect, int32_t transform, bool noBody) {
    x = ClampDrawCoord(x);
    y = ClampDrawCoord(y);
    if (!ValidFigure(figure)) return;
    if (IsMerchant(figure)) {
        int32_t sprite = figure;
        MerchantSprite(sprite);
        DrawNpcPreview(x, y, owner, sprite, action == 7 ? 2 : action, direction, frame, display, TRect{}, 0);
        return;
    }
    PrepareRole(figure, action, direction);
    y = y - 56 + FigureLift(figure, false);
    FixFirstItem(items);
    for (const int32_t layer : LayerOrder(figure, direction)) {
        const SpriteCacheSlot* s = nullptr;
        const uint16_t* pal = nullptr;
        if (layer == 0) {
            if (noBody) continue;
            const int32_t idx = LoadBody(figure, action, direction, 0);
            if (idx < 0) continue;
            s = &body_.Slot(idx);
            pal = s->Palette.data();
        } else {
            int32_t variant = -1;
            const int32_t idx = LoadEquip(figure, action, direction, items[static_cast<std::size_t>(layer - 1)], variant);
            // Skipping here also keeps s and pal from being left null for the code below.
            if (idx < 0 || variant < 0 || variant >= RolePaletteRd::kVariants) continue;
            s = &equip_.Slot(idx);
            pal = palettes_.Record(s->PaletteIndex).Variants[static_cast<std::size_t>(variant)].data();
        }
        const SpriteFrameInfo* fi = s->Frame(frame);
        const uint8_t* px = s->FramePixels(frame);
        if (!fi || !px) continue;
        // PutBufferOnDisplay takes its size and pixels from the work buffer's current frame, so
        // each layer must be expanded and put out before the next one overwrites it.
        buffer_.Expand(0, 0, 0, fi->Width, fi->Height, px, std::size_t{fi->Width} * fi->Height, pal, transform);
        PutBufferOnDisplay(display, x + fi->Dx, y + fi->Dy, clipRect);
    }
}

}  // namespace qc
