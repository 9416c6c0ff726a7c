// The UI element: the base of everything the window framework draws (windows, buttons,
// labels, editors, list boxes, scroll bars, picture slots). An element has a rectangle
// relative to its parent's client origin, colours, a caption and a hint, a few flags, a
// tag for the caller, and the child elements it owns in z-order. The menu handler draws
// the registered windows once per frame and delivers mouse and key input through the
// virtual operations below.
//
// Shared drawing helpers of the framework live here too, so that window classes draw
// through one place: the surface the windows paint on, the three font sizes and the
// menu-picture database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "platform/surface.h"

namespace qc {

class Tqo_MenuHandler;
class Tqo_GrBasic;

// Anything the mouse can rest on: window elements and world objects (characters, NPCs,
// ground items ...) derive from it, so the menu handler's hovered slot can hold either.
class Tqo_Element {
public:
    virtual ~Tqo_Element() = default;
    // The window element behind this object, or null for a world object.
    virtual Tqo_GrBasic* AsGrBasic() { return nullptr; }
};

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

using Notification = std::function<void()>;

// The layout record reader: a byte string read front to back; reading past its end or a
// negative length raises a ReadError.
class TLayoutReader {
public:
    explicit TLayoutReader(const ByteString& data) : data_(data) {}
    int32_t ReadInt32();
    uint16_t ReadUInt16();
    uint8_t ReadByte();
    ByteString ReadBytes(int32_t count);
    std::size_t Remaining() const { return data_.size() - pos_; }

private:
    const ByteString& data_;
    std::size_t pos_ = 0;
};

void WriteInt32(ByteString& out, int32_t v);
void WriteUInt16(ByteString& out, uint16_t v);

class Tqo_GrBasic : public Tqo_Element {
public:
    explicit Tqo_GrBasic(Tqo_GrBasic* parent);
    // Destroys the children last-first, leaves the parent's list, and makes the menu
    // handler forget every reference it holds to this element.
    ~Tqo_GrBasic() override;
    Tqo_GrBasic(const Tqo_GrBasic&) = delete;
    Tqo_GrBasic& operator=(const Tqo_GrBasic&) = delete;

    Tqo_GrBasic* AsGrBasic() override { return this; }

    // ---- virtual operations, in slot order ----
    virtual int32_t GetCursor() { return Cursor; }
    virtual void SetVisible(bool flag);
    virtual void SetCursor(int32_t value) { Cursor = value; }
    // Paints the element itself on the UI surface at parent origin + (Left, Top).
    virtual void Paint() {}
    // The per-frame draw and hit test. The default is the usual protocol of a concrete
    // element: nothing when invisible; paint; become hovered when the mouse point lies in
    // the element's screen rectangle.
    virtual void Draw(Tqo_MenuHandler& handler);
    virtual void DrawHint() {}
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void DblClick() {}
    virtual void MouseDown(uint32_t shift, int32_t x, int32_t y) {}
    virtual void MouseUp(uint32_t shift, int32_t x, int32_t y) {}
    virtual void RightMouseDown(uint32_t shift, int32_t x, int32_t y) {}
    virtual void RightMouseUp(uint32_t shift, int32_t x, int32_t y) {}
    virtual void MouseDrag(uint32_t shift, int32_t x, int32_t y) {}
    virtual void Reserved14() {}
    virtual void KeyDown(uint16_t& key, uint32_t shift) {}
    virtual void KeyUp(uint16_t& key, uint32_t shift) {}
    virtual void LoadFromStream(TLayoutReader& in);
    virtual void SaveToStream(ByteString& out) const;
    virtual int32_t AddChild(Tqo_GrBasic* child);
    virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    virtual void Reserved21() {}
    // True for null, for this element and for anything in its subtree.
    virtual bool Contains(const Tqo_Element* element) const;

    // The client origin that children are positioned from. For a plain element it is its
    // own screen position; windows override it with their frame and caption bar.
    virtual TPoint GetClientOrigin() const;

    // ---- non-virtual accessors ----
    void SetLeft(int32_t v) { Left = v < 0 ? 0 : v; }
    void SetTop(int32_t v) { Top = v < 0 ? 0 : v; }
    void SetWidth(int32_t v) { Width = v < 0 ? 0 : v; }
    void SetHeight(int32_t v) { Height = v < 0 ? 0 : v; }
    void SetBackColor(uint16_t v) { BackColor = v; }
    void SetFontColor(uint16_t v) { FontColor = v; }
    void SetEnabled(bool v) { Enabled = v; }
    void SetShowHint(bool v) { ShowHint = v; }
    void SetHint(const ByteString& v) { Hint = v; }
    void SetCaption(const ByteString& v) { Caption = v; }
    void SetFocused(bool flag);
    platform::Rect GetBoundsRect() const;
    void RemoveChild(Tqo_GrBasic* child);

    // The parent's client origin ((0, 0) for a window) and the element's screen position.
    TPoint ParentOrigin() const;
    TPoint ScreenPos() const;
    // Whether the screen point (x, y) lies in the element's screen rectangle.
    bool ScreenRectContains(int32_t x, int32_t y) const;

    // Fields, as the framework and the window classes use them directly.
    Tqo_GrBasic* Parent = nullptr;
    std::vector<Tqo_GrBasic*> Children;
    int32_t ChildCount = 0;
    int32_t Picture = 0;
    bool Transparent = false;
    int32_t BorderWidth = 0;
    int32_t Tag = 0;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    uint16_t BackColor = 0;
    uint16_t FontColor = 0;
    bool Enabled = false;
    bool ShowHint = false;
    bool Visible = false;
    bool Focused = false;
    int32_t Cursor = 0;
    int32_t Reserved = 0;
    ByteString Hint;
    ByteString Caption;
    int32_t TextOffsetX = 0, TextOffsetY = 0;
    uint16_t CaptionColor = 0;
    Notification OnMouseEnter;
    Notification OnMouseLeave;
};

// ---- shared drawing helpers ---------------------------------------------------------

// The surface the windows paint on: the main window points it at its 800x600 back
// surface; null draws nothing (tests point it at a small surface).
platform::Surface*& UiSurface();

// The cell of a font size code: 0 -> 8 x 15, 1 -> 10 x 19, 2 -> 12 x 24. Any other code
// leaves the values as they were (false).
bool FontCellOf(int32_t sizeCode, int32_t& cellWidth, int32_t& cellHeight);
// Draws text with the renderer of the size code (0 small, 1 medium, 2 large) onto the UI
// surface; another code, no renderer or no surface draws nothing.
void DrawSizedText(int32_t sizeCode, int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor,
                   int32_t width, int32_t lineHeight, const ByteString& text, bool transparent);
// Measures text with the size code's width function; false (nothing measured) for
// another code or without a renderer.
bool MeasureSizedText(int32_t sizeCode, const ByteString& text, int32_t style, int32_t& width);
// How many bytes from the front of `text` the first `lines` lines hold when the size
// code's renderer draws it wrapped at `width` (`DrawSizedText`); 0 for another code or
// without a renderer.
std::size_t SizedTextBytesInLines(int32_t sizeCode, const ByteString& text, int32_t style, int32_t width,
                                  int32_t lines);
// A text drawn in a box with `DrawSizedText`, laid out when it changes rather than every
// frame: the bytes of its lines whose glyphs end inside the box, so that what the box
// cannot show is neither walked nor drawn, whatever the text's length.
class TBoxedText {
public:
    // The bytes of `text` to draw in font size `sizeCode` wrapped at `width`, its lines
    // `lineStep` pixels apart, with `room` pixels from the text's top to the box's bottom.
    // Lines that do not go down the box (a step of 0 or less) are not cut: the whole text.
    // Empty without a renderer.
    const ByteString& Shown(int32_t sizeCode, const ByteString& text, int32_t style, int32_t width, int32_t lineStep,
                            int32_t room);

private:
    ByteString text_;
    ByteString shown_;
    const void* renderer_ = nullptr;
    int32_t sizeCode_ = -1, style_ = 0, width_ = 0, lineStep_ = 0, room_ = 0;
};
// Fills a screen rectangle of the UI surface.
void FillUiRect(const platform::Rect& r, uint16_t colour);

// The menu-picture database, through the framework: a negative index or no database
// draws nothing and is never opaque.
int32_t MenuPictureIndex(const char* name);
void DrawMenuPicture(int32_t index, int32_t x, int32_t y, bool transparent);
void DrawMenuPictureRect(int32_t index, int32_t x, int32_t y, const platform::Rect& src, bool transparent);
bool MenuPictureOpaqueAt(int32_t index, int32_t x, int32_t y);

// The game tick the timers of the framework compare against.
uint32_t UiTick();

// Whether `now` is more than `ms` past `since`, in unsigned 32-bit tick arithmetic.
inline bool TickPassed(uint32_t now, uint32_t since, uint32_t ms) { return now - since > ms; }

}  // namespace qc
