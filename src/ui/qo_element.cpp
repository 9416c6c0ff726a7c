/*
 * Elements form a tree in which a child's screen position is found by climbing through its
 * parents' client origins, and drawing, hit tests, visibility and layout records all work on that
 * tree. Adding, removing and destroying elements go through AddChild and RemoveChild, which keep
 * the child list, its count and the Parent pointers in step. Layout records are plain byte
 * sequences whose reader and writer must follow the same field order. The drawing helpers share
 * one surface pointer plus the text renderer and picture database, and do nothing while one they
 * need is absent.
 */
#include "ui/qo_element.h"

#include <algorithm>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/cache_pic_db.h"
#include "base/errors.h"
#include "text/qo_tpu_chin.h"
#include "base/game_tick.h"
#include "ui/menu_handler.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct UiQoElementInstances {
    platform::Surface* UiSurface = nullptr;
};

// Returns the pointer itself by reference, so assigning to the result redirects every drawing
// helper below at once.
platform::Surface*& UiSurface() { return Instance<UiQoElementInstances>().UiSurface; }

namespace {

// The engine's pixel hit tests (sprites drawn into the frame) make their element the menu
// handler's hover candidate. Installed whenever the window framework is part of the
// program: an element that a hit test could hand over is built by this unit.
[[maybe_unused]] const bool kHoverSinkInstalled = (HoverCandidateSink = &SetHoverCandidate, true);

}  // namespace

// ---- layout records ---------------------------------------------------------------

int32_t TLayoutReader::ReadInt32() {
    // Each read checks the remaining bytes before touching pos_, so a failed read leaves the
    // position where it was and pos_ does not run past the end.
    if (Remaining() < 4) throw ReadError();
    const int32_t v = LoadLEInt32(data_.data() + pos_);
    pos_ += 4;
    return v;
}

uint16_t TLayoutReader::ReadUInt16() {
    if (Remaining() < 2) throw ReadError();
    const uint16_t v = LoadLE16(data_.data() + pos_);
    pos_ += 2;
    return v;
}

uint8_t TLayoutReader::ReadByte() {
    if (Remaining() < 1) throw ReadError();
    return static_cast<uint8_t>(data_[pos_++]);
}

ByteString TLayoutReader::ReadBytes(int32_t count) {
    // A count of 0 is valid even at the end of the data and gives an empty string.
    if (count < 0 || static_cast<std::size_t>(count) > Remaining()) throw ReadError();
    ByteString s = data_.substr(pos_, static_cast<std::size_t>(count));
    pos_ += static_cast<std::size_t>(count);
    return s;
}

void WriteInt32(ByteString& out, int32_t v) {
    char b[4];
    // Low byte first: 258 is written as 02 01 00 00.
    StoreLE32(b, static_cast<uint32_t>(v));
    out.append(b, 4);
}

void WriteUInt16(ByteString& out, uint16_t v) {
    char b[2];
    StoreLE16(b, v);
    out.append(b, 2);
}

// ---- the element --------------------------------------------------------------------

Tqo_GrBasic::Tqo_GrBasic(Tqo_GrBasic* parent) {
    // The parent receives this pointer while only the base part is constructed, so an AddChild
    // override must not depend on the child's derived type.
    if (parent != nullptr) parent->AddChild(this);
}

// Each deleted child takes itself off this list through its own destructor, which is what ends the
// loop. Listed children must therefore have been created with new, and must not be deleted again
// elsewhere.
Tqo_GrBasic::~Tqo_GrBasic() {
    while (!Children.empty()) delete Children.back();
    if (Parent != nullptr) Parent->RemoveChild(this);
    if (MenuHandler() != nullptr) MenuHandler()->ForgetElement(this);
}

// Applies to the whole subtree, so showing an element also shows descendants that had been hidden
// one by one. Focus is dropped on hiding and not given back on showing.
void Tqo_GrBasic::SetVisible(bool flag) {
    Visible = flag;
    if (!flag) Focused = false;
    // By index: a child's override may not change the list, but a bound check per step
    // keeps the walk safe whatever it does.
    for (std::size_t i = 0; i < Children.size(); ++i) Children[i]->SetVisible(flag);
}

void Tqo_GrBasic::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

void Tqo_GrBasic::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter();
}

void Tqo_GrBasic::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave();
}

void Tqo_GrBasic::LoadFromStream(TLayoutReader& in) {
    Tag = in.ReadInt32();
    Left = in.ReadInt32();
    Top = in.ReadInt32();
    Width = in.ReadInt32();
    Height = in.ReadInt32();
    TextOffsetX = in.ReadInt32();
    TextOffsetY = in.ReadInt32();
    Cursor = in.ReadInt32();
    Reserved = in.ReadInt32();
    BackColor = in.ReadUInt16();
    FontColor = in.ReadUInt16();
    CaptionColor = in.ReadUInt16();
    // The length is read first, as the argument, and then that many bytes follow it.
    Caption = in.ReadBytes(in.ReadInt32());
    // Any nonzero byte counts as set. When the flag is 0 no hint follows in the record, and Hint
    // keeps the value it had.
    ShowHint = in.ReadByte() != 0;
    if (ShowHint) Hint = in.ReadBytes(in.ReadInt32());
}

// With an empty caption and no hint the record takes 36 + 6 + 4 + 1 = 47 bytes. Tqo_Form uses this
// minimum to refuse impossible child counts, so a change of fields here must also be made in
// LoadFromStream and in that constant.
void Tqo_GrBasic::SaveToStream(ByteString& out) const {
    WriteInt32(out, Tag);
    WriteInt32(out, Left);
    WriteInt32(out, Top);
    WriteInt32(out, Width);
    WriteInt32(out, Height);
    WriteInt32(out, TextOffsetX);
    WriteInt32(out, TextOffsetY);
    WriteInt32(out, Cursor);
    WriteInt32(out, Reserved);
    WriteUInt16(out, BackColor);
    WriteUInt16(out, FontColor);
    WriteUInt16(out, CaptionColor);
    WriteInt32(out, Narrow<int32_t>(Caption.size()));
    out += Caption;
    out.push_back(ShowHint ? 1 : 0);
    if (ShowHint) {
        WriteInt32(out, Narrow<int32_t>(Hint.size()));
        out += Hint;
    }
}

int32_t Tqo_GrBasic::AddChild(Tqo_GrBasic* child) {
    // An element has one parent: a child moved here leaves its old parent first, and a
    // child already listed here is not listed twice.
    if (child == nullptr || child == this) return -1;
    if (child->Parent == this) {
        const auto it = std::find(Children.begin(), Children.end(), child);
        if (it != Children.end()) return static_cast<int32_t>(it - Children.begin());
    }
    // RemoveChild clears child->Parent, so the new parent can only be set after this call.
    if (child->Parent != nullptr) child->Parent->RemoveChild(child);
    Children.push_back(child);
    ChildCount = CheckedAdd<int32_t>(ChildCount, 1);
    child->Parent = this;
    return static_cast<int32_t>(Children.size() - 1);
}

// Stores the values as given, whereas SetLeft, SetTop, SetWidth and SetHeight raise negatives to
// 0.
void Tqo_GrBasic::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

// Searches depth first and compares addresses only; the element passed in is not dereferenced.
bool Tqo_GrBasic::Contains(const Tqo_Element* element) const {
    if (element == nullptr || element == this) return true;
    for (const Tqo_GrBasic* c : Children)
        if (c->Contains(element)) return true;
    return false;
}

TPoint Tqo_GrBasic::GetClientOrigin() const { return ScreenPos(); }

// Taking focus away also clears the flag of direct children, but not of deeper descendants. Giving
// focus leaves the children as they are.
void Tqo_GrBasic::SetFocused(bool flag) {
    Focused = flag;
    if (!flag)
        for (Tqo_GrBasic* c : Children) c->Focused = false;
}

platform::Rect Tqo_GrBasic::GetBoundsRect() const {
    return platform::Rect{Left, Top, CheckedAdd(Left, Width), CheckedAdd(Top, Height)};
}

// Only unlinks: the child is not deleted, and the caller becomes responsible for it. A pointer
// that is not listed changes nothing, its Parent included.
void Tqo_GrBasic::RemoveChild(Tqo_GrBasic* child) {
    const std::size_t before = Children.size();
    Children.erase(std::remove(Children.begin(), Children.end(), child), Children.end());
    if (Children.size() != before && child != nullptr) child->Parent = nullptr;
    ChildCount = static_cast<int32_t>(Children.size());
}

TPoint Tqo_GrBasic::ParentOrigin() const {
    return Parent != nullptr ? Parent->GetClientOrigin() : TPoint{};
}

// The climb alternates between ParentOrigin and the virtual GetClientOrigin up to the window. For
// a form at (100, 50) with border 4 and caption height 20, a child at (10, 5) lands at (114, 79).
TPoint Tqo_GrBasic::ScreenPos() const {
    const TPoint o = ParentOrigin();
    return TPoint{CheckedAdd(o.X, Left), CheckedAdd(o.Y, Top)};
}

bool Tqo_GrBasic::ScreenRectContains(int32_t x, int32_t y) const {
    const TPoint p = ScreenPos();
    // The differences are taken in 64 bits so that extreme coordinates cannot overflow. The right
    // and bottom edges are outside: with X 100 and Width 20, x from 100 to 119 hits, and a zero
    // size never does.
    const int64_t dx = int64_t{x} - p.X;
    const int64_t dy = int64_t{y} - p.Y;
    return dx >= 0 && dy >= 0 && dx < Width && dy < Height;
}

// ---- drawing helpers -------------------------------------------------------------------

bool FontCellOf(int32_t sizeCode, int32_t& cellWidth, int32_t& cellHeight) {
    switch (sizeCode) {
        case 0: cellWidth = 8; cellHeight = 15; return true;
        case 1: cellWidth = 10; cellHeight = 19; return true;
        case 2: cellWidth = 12; cellHeight = 24; return true;
        default: return false;
    }
}

void DrawSizedText(int32_t sizeCode, int32_t x, int32_t y, int32_t style, int32_t fontColor, int32_t backColor,
                   int32_t width, int32_t lineHeight, const ByteString& text, bool transparent) {
    if (UiSurface() == nullptr || ChineseRenderer() == nullptr || text.empty()) return;
    Tqo_Chinese& r = *ChineseRenderer();
    switch (sizeCode) {
        case 0: r.DrawText(x, y, style, fontColor, backColor, width, lineHeight, text, *UiSurface(), transparent); break;
        case 1:
            r.DrawMediumText(x, y, style, fontColor, backColor, width, lineHeight, text, *UiSurface(), transparent);
            break;
        case 2:
            r.DrawLargeText(x, y, style, fontColor, backColor, width, lineHeight, text, *UiSurface(), transparent);
            break;
        default: break;
    }
}

bool MeasureSizedText(int32_t sizeCode, const ByteString& text, int32_t style, int32_t& width) {
    if (ChineseRenderer() == nullptr) return false;
    switch (sizeCode) {
        case 0: width = ChineseRenderer()->TextWidth(text, style); return true;
        case 1: width = ChineseRenderer()->MediumTextWidth(text, style); return true;
        case 2: width = ChineseRenderer()->LargeTextWidth(text, style); return true;
        default: return false;
    }
}

std::size_t SizedTextBytesInLines(int32_t sizeCode, const ByteString& text, int32_t style, int32_t width,
                                  int32_t lines) {
    if (ChineseRenderer() == nullptr || sizeCode < 0 || sizeCode > 2) return 0;
    return ChineseRenderer()->BytesInLines(sizeCode, text, style, width, lines);
}

const ByteString& TBoxedText::Shown(int32_t sizeCode, const ByteString& text, int32_t style, int32_t width,
                                    int32_t lineStep, int32_t room) {
    // The renderer's address is part of the cache key, so replacing the renderer forces a new
    // layout. The returned reference is to a member that the next call may rewrite.
    const void* renderer = ChineseRenderer().get();
    if (renderer == nullptr) {
        shown_.clear();
        renderer_ = nullptr;
        return shown_;
    }
    // The text is compared last, so the cheap comparisons can settle the matter first.
    if (renderer != renderer_ || sizeCode != sizeCode_ || style != style_ || width != width_ ||
        lineStep != lineStep_ || room != room_ || text != text_) {
        int32_t cellWidth = 0, cellHeight = 0;
        std::size_t bytes = text.size();
        if (lineStep > 0 && FontCellOf(sizeCode, cellWidth, cellHeight)) {
            // Counts the lines whose whole cell fits. With cell height 15, step 18 and room 60
            // this is 45 / 18 + 1 = 3: the third line ends at 51, while a fourth would end at 69.
            // Room below one cell gives 0 lines.
            const int64_t lines = room >= cellHeight ? (int64_t{room} - cellHeight) / lineStep + 1 : 0;
            bytes = SizedTextBytesInLines(sizeCode, text, style, width, Narrow<int32_t>(std::min<int64_t>(lines, 65536)));
        }
        text_ = text;
        shown_.assign(text, 0, bytes);
        renderer_ = renderer;
        sizeCode_ = sizeCode;
        style_ = style;
        width_ = width;
        lineStep_ = lineStep;
        room_ = room;
    }
    return shown_;
}

void FillUiRect(const platform::Rect& r, uint16_t colour) {
    if (UiSurface() != nullptr) UiSurface()->FillRect(r, colour);
}

// The -1 can be stored and passed on unchecked, because the functions below turn away negative
// indexes.
int32_t MenuPictureIndex(const char* name) {
    return PictureDB() != nullptr ? PictureDB()->IndexOfPicture(name) : -1;
}

void DrawMenuPicture(int32_t index, int32_t x, int32_t y, bool transparent) {
    if (index < 0 || PictureDB() == nullptr || UiSurface() == nullptr) return;
    PictureDB()->DrawPicture(index, *UiSurface(), x, y, transparent);
}

void DrawMenuPictureRect(int32_t index, int32_t x, int32_t y, const platform::Rect& src, bool transparent) {
    if (index < 0 || PictureDB() == nullptr || UiSurface() == nullptr) return;
    PictureDB()->DrawPictureRect(index, *UiSurface(), x, y, src, transparent);
}

bool MenuPictureOpaqueAt(int32_t index, int32_t x, int32_t y) {
    if (index < 0 || PictureDB() == nullptr) return false;
    return PictureDB()->IsOpaqueAt(index, x, y);
}

// TickPassed subtracts these values unsigned, so a wrap of the counter does no harm: from
// 4294967290 to 10 is 16 ms.
uint32_t UiTick() { return ElapsedMs(); }

}  // namespace qc
