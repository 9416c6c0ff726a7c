#include "windows/qo_noteform.h"

#include <algorithm>
#include <exception>
#include <numeric>

#include "core/game_set.h"
#include "core/war_screen_link.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "engine/tables/timed_effect.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "net/qo_comm.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_scroll.h"
#include "windows/note_scroll.h"
#include "windows/mav_notepop.h"
#include "windows/mav_studywugon.h"
#include "windows/ship_window_links.h"
#include "windows/qo_controlform.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_noteform_skill_line.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoNoteformInstances {
    Tqo_NoteForm* NoteForm = nullptr;
};

Tqo_NoteForm*& NoteForm() { return Instance<WindowsQoNoteformInstances>().NoteForm; }

namespace {

// The effect managers' condition messages go on the note line while the log exists.
// Installed whenever this unit is part of the program, which it is whenever NoteForm
// can be set.
void NoteEffectMessage(const ByteString& text) {
    if (NoteForm() != nullptr) NoteForm()->AddNote(text, 0);
}
[[maybe_unused]] const bool kNoteSinkInstalled = (EffectNoteSink = &NoteEffectMessage, true);

struct ColourPair {
    uint16_t text;
    uint16_t back;
};

// Notice line colours by notice kind 0-4.
constexpr std::array<ColourPair, 5> kNoticeColours{{
    {0xFFFF, 0x0000}, {0xFFE0, 0xF800}, {0x0841, 0x07FF}, {0x0000, 0x0000}, {0x0000, 0x0000}}};

// History colours by kind 0-14: text colour and second colour; kind 16 takes row 11's.
constexpr std::array<ColourPair, 15> kKindColours{{{0x07EB, 0x07EB},
                                                   {0x07FE, 0x07FE},
                                                   {0xFFE0, 0xFFE0},
                                                   {0x07D2, 0x07D2},
                                                   {0x9FE0, 0x9FE0},
                                                   {0xFE04, 0xFE04},
                                                   {0xF01F, 0xF01F},
                                                   {0x07E0, 0x07E0},
                                                   {0xF816, 0xF816},
                                                   {0xF800, 0xF800},
                                                   {0xFFE0, 0xF800},
                                                   {0x07E0, 0x001F},
                                                   {0x07FF, 0xF800},
                                                   {0xFFE0, 0xFFE0},
                                                   {0xFFE0, 0x001F}}};

ColourPair KindColours(uint8_t kind) {
    if (kind == 16) return kKindColours[11];
    // Kinds outside the table (callers keep to 0-16; 15 has only its chat colour) draw
    // in the plain notice colours rather than reading past the table.
    if (kind >= kKindColours.size()) return {0xFFFF, 0x0000};
    return kKindColours[kind];
}

bool IsChannelKind(uint8_t kind) {
    switch (kind) {
        case 1: case 3: case 4: case 5: case 6: case 7: case 9: case 13: case 15: return true;
        default: return false;
    }
}

// The length of the whole-character unit starting at i: 2 for a byte of 0x80 or above
// with a byte after it, else 1. With `markers`, an item-link marker with its full
// reference is one 6-byte unit, so that a cut never falls inside it.
std::size_t UnitAt(const ByteString& s, std::size_t i, bool markers) {
    const auto b = static_cast<uint8_t>(s[i]);
    if (markers && b == 0 && i + 1 + kItemRefBytes <= s.size()) return 1 + kItemRefBytes;
    if (b >= 0x80 && i + 1 < s.size()) return 2;
    return 1;
}

// The length of the longest prefix of whole units of at most n bytes.
std::size_t WholePrefix(const ByteString& s, int64_t n, bool markers) {
    if (n <= 0) return 0;
    if (static_cast<uint64_t>(n) >= s.size()) return s.size();
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t u = UnitAt(s, i, markers);
        if (static_cast<int64_t>(i + u) > n) break;
        i += u;
    }
    return i;
}

// The display text of an item link, or nothing when the id lies outside the item table.
// An unknown id finds record 0, which is kept as stored and is never an item: its bytes
// are no name.
bool LinkNameOf(uint16_t id, ByteString& out) {
    try {
        uint16_t index = 0;
        const ItemRd& r = ItemRecordOfId(id, index);
        if (index == 0) return false;
        out = r.Name.Str();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

ByteString Bracketed(const ByteString& name) { return ByteString("【") + name + ByteString("】"); }

uint16_t To16(std::size_t v) { return static_cast<uint16_t>(std::min<std::size_t>(v, 0xFFFF)); }

}  // namespace

TItemRef ReadItemRef(std::string_view b) {
    TItemRef r;
    if (b.size() < kItemRefBytes) return r;
    const auto u = [&](std::size_t i) { return static_cast<uint16_t>(static_cast<uint8_t>(b[i])); };
    r.Id = static_cast<uint16_t>(u(0) | (u(1) << 8));
    r.Value = static_cast<uint16_t>(u(2) | (u(3) << 8));
    r.Flags = static_cast<uint8_t>(b[4]);
    return r;
}

ByteString ItemLinkMarker(const TItemRef& ref) {
    ByteString m(1, '\0');
    m.push_back(static_cast<char>(ref.Id & 0xFF));
    m.push_back(static_cast<char>(ref.Id >> 8));
    m.push_back(static_cast<char>(ref.Value & 0xFF));
    m.push_back(static_cast<char>(ref.Value >> 8));
    m.push_back(static_cast<char>(ref.Flags));
    return m;
}

ByteString TruncateToBytes(const ByteString& text, int64_t n) { return text.substr(0, WholePrefix(text, n, false)); }

// ---- creation ----------------------------------------------------------------------------------

Tqo_NoteForm::Tqo_NoteForm() {
    HistoryShown = true;
    SetBounds(0, 64, 280, 368);
    SetBorderWidth(8);
    TextLeft = 20;
    NoticeTop = 10;
    ResizeCut = 10;
    BackgroundMode = 2;
    TrackPicture = MenuPictureIndex("scr004");
    Picture = MenuPictureIndex("add015");
    SetFontSize(0);
    CharsPerLine = std::max<int32_t>(1, (Width - 32) / CharWidth);
    VisibleRows = (Height - 44) / (LineHeight + 1);
    LoadFrameSetB();
    SetFontColor(31);

    const auto button = [this](int32_t x, int32_t y, const char* picture, Notification click) {
        auto* b = new Tqo_Button(this);
        b->SetBounds(x, y, 12, 12);
        b->Picture = MenuPictureIndex(picture);
        b->OnClick = std::move(click);
        return b;
    };
    ModeButton = button(0, 4, "scr009", [this] { CycleDisplayMode(); });
    // Above the client origin: the clear button sits over the window's top edge.
    ClearButton = button(0, -23, "scr009", [this] { ClearClick(); });
    UpButton = button(0, 20, "scr007", [this] { ScrollUp(); });
    DownButton = button(0, Height - 32, "scr008", [this] { ScrollDown(); });
    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(1, 36, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->Orientation = 1;
    Thumb->SetMaxPos(Height - 46);
    Thumb->SetMinPos(36);
    Thumb->OnMove = [this] { ThumbMoved(); };

    DisplayMode = 1;
    Archive.reserve(kLineCapacity);
    if (MenuHandler() != nullptr) {
        overlayHandler_ = MenuHandler();
        MenuHandler()->OnWindowsDrawn = [this] { DrawNoticeOverlay(); };
    }
    // The name pop-up lives as long as the log.
    NamePop = new TMav_NotePop();
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(NamePop);
}

Tqo_NoteForm::~Tqo_NoteForm() {
    if (MenuHandler() != nullptr && MenuHandler() == overlayHandler_) MenuHandler()->OnWindowsDrawn = nullptr;
    if (MenuHandler() != nullptr) MenuHandler()->ForgetElement(NamePop);
    delete NamePop;
}

void Tqo_NoteForm::SetFontSize(uint8_t size) {
    FontSize = size;
    switch (size) {
        case 1: CharWidth = 10; LineHeight = 19; break;
        case 2: CharWidth = 12; LineHeight = 24; break;
        default: CharWidth = 8; LineHeight = 15; break;
    }
}

TPoint Tqo_NoteForm::GetClientOrigin() const { return {Left, Top + BorderWidth}; }

bool Tqo_NoteForm::SystemNoticesOn() { return GameSet() == nullptr || GameSet()->SystemNoticeOption != 0; }

// ---- the notice line ---------------------------------------------------------------------------

LinksSlot<NoteWatchLinks>& NoteWatchSlot() {
    static LinksSlot<NoteWatchLinks> slot;
    return slot;
}

void Tqo_NoteForm::AddNote(const ByteString& text, uint8_t kind) { AddNote(text, kind, UiTick()); }

void Tqo_NoteForm::AddNote(const ByteString& text, uint8_t kind, uint32_t now) {
    NoteWatchSlot().Get().NoteTaken(text);
    NoticeAdd(Ticker(), text, kind, now);
}

void Tqo_NoteForm::DrawNoticeLine() {
    if (Notes.empty()) return;
    NoticeAdvance(Ticker(), UiTick());
    if (!SystemNoticesOn()) return;
    for (const NoticePiece& p : NoticePieces(Ticker())) {
        const ColourPair c = kNoticeColours[std::min<std::size_t>(p.kind, kNoticeColours.size() - 1)];
        DrawSizedText(0, Narrow<int32_t>(int64_t{Left} + TextLeft + p.x), Narrow<int32_t>(int64_t{Top} + NoticeTop), 0,
                      c.text, c.back, Width, LineHeight, p.text, true);
    }
}

void Tqo_NoteForm::DrawNoticeOverlay() {
    if (WindowView) return;
    DrawNoticeLine();
}

// ---- the history -------------------------------------------------------------------------------

bool Tqo_NoteForm::SetAllowedLinks(ByteString& text) {
    AllowedLinkCount = 0;
    if (text.empty()) return false;
    const auto count = static_cast<uint8_t>(text[0]);
    if (count > kMaxSpans || text.size() < 1 + std::size_t{count} * kItemRefBytes) return false;
    for (uint8_t i = 0; i < count; ++i)
        AllowedLinks[i] = ReadItemRef(std::string_view(text).substr(1 + std::size_t{i} * kItemRefBytes));
    AllowedLinkCount = count;
    text.erase(0, 1 + std::size_t{count} * kItemRefBytes);
    return true;
}

bool Tqo_NoteForm::HasItemLink(const TItemRef& ref) const {
    for (uint8_t i = 0; i < AllowedLinkCount && i < kMaxSpans; ++i)
        if (AllowedLinks[i] == ref) return true;
    return false;
}

ByteString Tqo_NoteForm::ExtractItemLinks(const ByteString& text, bool checkLinks) {
    SpanCount = 0;
    ByteString out;
    out.reserve(text.size() + 16);
    rawOfDisplay_.clear();
    std::size_t i = 0;
    // Plain bytes go over as a run: each display byte's raw offset is its own.
    const auto copyPlain = [&](std::size_t end) {
        if (end <= i) return;
        const std::size_t from = rawOfDisplay_.size();
        rawOfDisplay_.resize(from + (end - i));
        std::iota(rawOfDisplay_.begin() + static_cast<std::ptrdiff_t>(from), rawOfDisplay_.end(), static_cast<int32_t>(i));
        out.append(text, i, end - i);
        i = end;
    };
    while (SpanCount < kMaxSpans) {
        const std::size_t p = text.find('\0', i);
        if (p == ByteString::npos || p + 1 + kItemRefBytes > text.size()) break;
        const TItemRef ref = ReadItemRef(std::string_view(text).substr(p + 1));
        copyPlain(p);
        if (checkLinks && !HasItemLink(ref)) {
            i = p + 1 + kItemRefBytes;  // a link the server did not declare disappears
            continue;
        }
        ByteString name;
        if (!LinkNameOf(ref.Id, name)) {
            LinkSpans[SpanCount] = rLinkSpan{};
            break;  // the marker and the rest stay as they are
        }
        rLinkSpan& span = LinkSpans[SpanCount++];
        span.Text = Bracketed(name);
        span.ItemId = ref.Id;
        span.DisplayOffset = To16(out.size());
        span.RawOffset = To16(p);
        for (std::size_t k = 0; k < span.Text.size(); ++k) rawOfDisplay_.push_back(static_cast<int32_t>(p));
        out += span.Text;
        i = p + 1 + kItemRefBytes;
    }
    copyPlain(text.size());
    rawOfDisplay_.push_back(static_cast<int32_t>(text.size()));
    return out;
}

int32_t Tqo_NoteForm::LinkWrapPoint(const ByteString& display) const {
    if (static_cast<int64_t>(display.size()) <= CharsPerLine) return 0;
    const std::size_t cut = WholePrefix(display, CharsPerLine, false);
    // The raw offset of the display byte at the cut: inside a link that is the link's
    // marker, so the link moves whole to the next line. Counting through the kept bytes
    // (rather than from the spans alone) stays right when undeclared links were removed.
    if (cut < rawOfDisplay_.size()) return rawOfDisplay_[cut];
    return static_cast<int32_t>(cut);
}

int32_t Tqo_NoteForm::IndentWrapPoint(const ByteString& text) const {
    const int64_t w = int64_t{CharsPerLine} - 4;
    if (static_cast<int64_t>(text.size()) <= w) return 0;
    return static_cast<int32_t>(WholePrefix(text, w, true));
}

ByteString Tqo_NoteForm::ConvertLineLinks(const ByteString& raw, bool checkLinks, int32_t line) {
    auto& slots = LineLinks[static_cast<std::size_t>(line)];
    // Built front to back: a line of many undeclared links costs its length, not its
    // length times its links.
    ByteString text;
    text.reserve(raw.size());
    std::size_t from = 0;  // in raw; everything before it is in text
    int32_t slot = 0;
    while (slot < kSlotsPerLine) {
        const std::size_t p = raw.find('\0', from);
        if (p == ByteString::npos || p + 1 + kItemRefBytes > raw.size()) break;
        const TItemRef ref = ReadItemRef(std::string_view(raw).substr(p + 1));
        if (checkLinks && !HasItemLink(ref)) {
            text.append(raw, from, p - from);
            from = p + 1 + kItemRefBytes;
            continue;
        }
        ByteString name;
        if (!LinkNameOf(ref.Id, name)) {
            slots[static_cast<std::size_t>(slot)] = rItemFocus{};
            break;
        }
        if (name.empty()) break;  // the marker stays in the text
        text.append(raw, from, p - from);
        rItemFocus& f = slots[static_cast<std::size_t>(slot++)];
        f.Text = Bracketed(name);
        f.Ref = ref;
        f.PixelOffset = To16(text.size() * 8);
        text += f.Text;
        from = p + 1 + kItemRefBytes;
    }
    text.append(raw, from, ByteString::npos);
    return text;
}

void Tqo_NoteForm::ForgetOldestLines(int64_t n) {
    if (n <= 0) return;
    // Indexes recorded before move with their lines; one whose line left is cleared.
    if (SelectedLine >= 0) SelectedLine = static_cast<int32_t>(std::max<int64_t>(-1, SelectedLine - n));
    if (LinkHovered) {
        if (HoveredLinkLine >= n) {
            HoveredLinkLine -= static_cast<int32_t>(n);
        } else {
            HoveredLinkLine = 0;
            LinkHovered = false;
        }
    }
}

void Tqo_NoteForm::DropOldestLines(int32_t n) {
    n = std::clamp(n, 0, LineCount);
    if (n == 0) return;
    History.erase(History.begin(), History.begin() + std::min<std::size_t>(History.size(), static_cast<std::size_t>(n)));
    std::move(LineInfos.begin() + n, LineInfos.end(), LineInfos.begin());
    std::move(LineLinks.begin() + n, LineLinks.end(), LineLinks.begin());
    std::fill(LineLinks.end() - n, LineLinks.end(), std::array<rItemFocus, kSlotsPerLine>{});
    LineCount -= n;
    ForgetOldestLines(n);
}

void Tqo_NoteForm::AppendHistoryLine(const ByteString& raw, uint8_t kind, bool checkLinks, int32_t speakerId) {
    if (LineCount >= kLineCapacity) DropOldestLines(1);
    LineCount += 1;
    const int32_t line = LineCount - 1;
    LineLinks[static_cast<std::size_t>(line)] = {};
    History.push_back(ConvertLineLinks(raw, checkLinks, line));
    LineInfos[static_cast<std::size_t>(line)] = rNoteLine{kind, speakerId, ArchiveCount - 1};
}

int64_t Tqo_NoteForm::ChatWrapPoint(const ByteString& text, std::size_t pos, bool continuation, bool linkWrap,
                                    bool checkLinks) {
    // The line being cut is four blanks (on a continuation) and text from pos on. The cut
    // depends only on its first bytes, so only a window of it is converted: one long
    // enough that its first CharsPerLine + 1 converted bytes are settled (no link marker
    // cut off by the window's end could change them), or the whole rest.
    const ByteString lead = continuation ? ByteString("    ") : ByteString();
    const std::size_t left = text.size() - pos;
    if (!linkWrap) {
        const std::size_t want = static_cast<std::size_t>(std::max<int32_t>(CharsPerLine, 0)) + kItemRefBytes + 2;
        return IndentWrapPoint(lead + text.substr(pos, std::min(left, want)));
    }
    std::size_t window = std::max<std::size_t>(64, static_cast<std::size_t>(std::max<int32_t>(CharsPerLine, 0)) * 2);
    for (;;) {
        const bool whole = window >= left;
        const ByteString part = lead + text.substr(pos, whole ? left : window);
        CurrentText = ExtractItemLinks(part, checkLinks);
        if (whole) return LinkWrapPoint(CurrentText);
        const auto settledEnd = static_cast<int32_t>(part.size() - kItemRefBytes);
        const auto end = rawOfDisplay_.begin() + static_cast<std::ptrdiff_t>(CurrentText.size());
        const auto settled = std::lower_bound(rawOfDisplay_.begin(), end, settledEnd) - rawOfDisplay_.begin();
        if (settled > CharsPerLine) return LinkWrapPoint(CurrentText);
        window *= 2;
    }
}

void Tqo_NoteForm::AddChatLine(const ByteString& text, uint8_t kind, bool checkLinks, int32_t speakerId) {
    const int32_t oldCount = LineCount;
    if (kind == 9) speakerId = -1;
    CurrentText = ExtractItemLinks(text, checkLinks);

    if (static_cast<int32_t>(Archive.size()) >= kLineCapacity) {
        Archive.erase(Archive.begin());
        for (rNoteLine& info : LineInfos)
            if (info.ArchiveIndex != 0) info.ArchiveIndex -= 1;
    } else {
        ArchiveCount += 1;
    }
    // Cut on characters: a record never ends in half a character.
    Archive.push_back(TruncateToBytes(CurrentText, kArchiveBytes));

    // The text is cut into its lines first, each continuation behind four blanks; only
    // the last kLineCapacity of them can stay in the history, so the ones before are only
    // counted as lines that passed through it. Work stays proportional to the text.
    const bool linkWrap = kind < 10 || kind == 13;
    // Where each line starts in the text and how much of it it takes; only the lines
    // that stay are made (a maximal record passes a thousand lines through).
    struct Cut {
        std::size_t lead, pos, take;
    };
    std::vector<Cut> lines;
    std::size_t pos = 0;
    bool continuation = false;
    while (continuation || pos < text.size()) {
        const std::size_t lead = continuation ? 4 : 0;
        const std::size_t restSize = lead + text.size() - pos;
        int64_t n = ChatWrapPoint(text, pos, continuation, linkWrap, checkLinks);
        SpanCount = 0;
        // A cut that would not make the text shorter (a link wider than a line right
        // after the four blanks of a continuation) keeps the rest on one line, as a link
        // at the start of the first line does, so the loop always ends.
        if (n <= static_cast<int64_t>(lead) || n >= static_cast<int64_t>(restSize)) n = 0;
        const std::size_t take = n == 0 ? text.size() - pos : static_cast<std::size_t>(n) - lead;
        lines.push_back({lead, pos, take});
        pos += take;
        if (n == 0) break;
        continuation = true;
    }
    const std::size_t kept = std::min<std::size_t>(lines.size(), kLineCapacity);
    const std::size_t passed = lines.size() - kept;
    DropOldestLines(static_cast<int32_t>(std::max<int64_t>(0, int64_t{LineCount} + static_cast<int64_t>(kept) - kLineCapacity)));
    ForgetOldestLines(static_cast<int64_t>(passed));
    ByteString line;
    for (std::size_t i = passed; i < lines.size(); ++i) {
        const Cut& c = lines[i];
        line.assign(c.lead, ' ');
        line.append(text, c.pos, c.take);
        AppendHistoryLine(line, kind, checkLinks, i == 0 ? speakerId : -1);
    }
    if (int64_t{FirstVisibleLine} + VisibleRows >= oldCount) ScrollToEnd();
}

void Tqo_NoteForm::ClearHistory() {
    LineCount = 0;
    History.clear();
    NoteScrollReset(ScrollState());
    for (auto& slots : LineLinks) slots = {};
    LinkSpans = {};
    SpanCount = 0;
    Archive.clear();
    ArchiveCount = 0;
    SelectedLine = -1;
    LinkHovered = false;
}

void Tqo_NoteForm::ClearClick() {
    ClearHistory();
    AddNote(kHistoryClearedNote, 0);
}

// ---- scrolling -----------------------------------------------------------------------------------

NoteScrollState Tqo_NoteForm::ScrollState() { return {FirstVisibleLine, LineCount, VisibleRows, Thumb}; }

void Tqo_NoteForm::ScrollUp() { NoteScrollUp(ScrollState()); }
void Tqo_NoteForm::ScrollDown() { NoteScrollDown(ScrollState()); }
void Tqo_NoteForm::ThumbMoved() { NoteThumbMoved(ScrollState()); }
void Tqo_NoteForm::UpdateThumb() { NoteUpdateThumb(ScrollState()); }
void Tqo_NoteForm::ScrollToEnd() { NoteScrollToEnd(ScrollState()); }

// ---- drawing the history -------------------------------------------------------------------------

uint16_t Tqo_NoteForm::ChannelColour(uint8_t kind) const {
    int index = -1;
    switch (kind) {
        case 1: index = 0; break;
        case 3: index = 1; break;
        case 7: index = 2; break;
        case 4: index = 3; break;
        case 5: index = 4; break;
        case 6: index = 5; break;
        case 9: case 13: index = 6; break;
        case 15: index = 7; break;
        default: return 0;
    }
    // Without per-role settings the default table's colours stand in.
    if (GameSet() == nullptr) return KindColours(kind).text;
    return GameSet()->ChannelColours[static_cast<std::size_t>(index)];
}

int32_t Tqo_NoteForm::RowAtMouse() const {
    if (MenuHandler() == nullptr) return -1;
    const int64_t x0 = int64_t{Left} + 20, y0 = int64_t{Top} + 32;
    const int64_t w = int64_t{CharWidth} * CharsPerLine, h = int64_t{LineHeight + 1} * VisibleRows;
    const int64_t mx = MenuHandler()->MouseX, my = MenuHandler()->MouseY;
    if (mx < x0 || mx >= x0 + w || my < y0 || my >= y0 + h) return -1;
    return static_cast<int32_t>((my - y0) / (LineHeight + 1));
}

void Tqo_NoteForm::DrawLinkSlots(int32_t line, int32_t x, int32_t y, bool transparent, uint16_t back) {
    for (const rItemFocus& f : LineLinks[static_cast<std::size_t>(line)])
        if (!f.Text.empty())
            DrawSizedText(0, Narrow<int32_t>(int64_t{x} + f.PixelOffset), y, 0, 0xFFE0, back, Width, LineHeight + 1,
                          f.Text, transparent);
}

void Tqo_NoteForm::HitTestLinks(int32_t line, int32_t x, int32_t y) {
    if (MenuHandler() == nullptr) return;
    const int64_t mx = MenuHandler()->MouseX, my = MenuHandler()->MouseY;
    const auto& slots = LineLinks[static_cast<std::size_t>(line)];
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const rItemFocus& f = slots[s];
        if (f.Text.empty()) continue;
        const int64_t lx = int64_t{x} + f.PixelOffset;
        const int64_t w = static_cast<int64_t>(f.Text.size()) * CharWidth;
        if (mx >= lx && mx < lx + w && my >= y && my < int64_t{y} + LineHeight) {
            LinkHovered = true;
            HoveredLinkLine = line;
            HoveredLinkSlot = static_cast<int32_t>(s);
            HoveredLinkX = static_cast<int32_t>(lx);
            HoveredLinkY = y;
        }
    }
}

void Tqo_NoteForm::DrawHistory() {
    const int32_t rows = std::min(LineCount - FirstVisibleLine, VisibleRows);
    if (rows <= 0) return;
    const int32_t mouseRow = RowAtMouse();
    const int32_t x = Left + 20;
    int32_t y = Top + 32;
    int32_t row = 0;  // the screen row being drawn (skipped lines take none)
    const int32_t step = LineHeight + 1;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t line = FirstVisibleLine + r;
        if (line < 0 || line >= LineCount || static_cast<std::size_t>(line) >= History.size()) break;
        const uint8_t k = LineInfos[static_cast<std::size_t>(line)].Kind;
        const ByteString& text = History[static_cast<std::size_t>(line)];
        const ColourPair c = KindColours(k);
        const uint16_t rowColour = IsChannelKind(k) ? ChannelColour(k) : c.text;
        const uint16_t rowColour2 = IsChannelKind(k) ? ChannelColour(k) : c.back;
        if (k == 10 || k == 11 || k == 12) {
            if (k == 12 && !SystemNoticesOn()) continue;
            DrawSizedText(0, x, y, 1, c.text, c.back, Width, step, text, false);
        } else if (row == mouseRow && WindowView) {
            if (DisplayMode != 3) {
                if (k == 14) DrawSizedText(0, x, y, 0, 0x001F, 0xFFE0, Width, step, text, false);
                else if (k == 16) DrawSizedText(0, x, y, 0, 0x001F, 0x07E0, Width, step, text, false);
                else DrawSizedText(0, x, y, 0, rowColour2, BackColor, Width, step, text, false);
                DrawLinkSlots(line, x, y, false, BackColor);
                if (LinkHovered) {
                    const rItemFocus& h = LineLinks[static_cast<std::size_t>(HoveredLinkLine)]
                                                   [static_cast<std::size_t>(HoveredLinkSlot & 3)];
                    DrawSizedText(0, HoveredLinkX, HoveredLinkY, 0, 0xFFE0, 0x0015, Width, step, h.Text, false);
                } else {
                    HitTestLinks(line, x, y);
                }
            }
        } else if (!(DisplayMode == 3 && !WindowView)) {
            if (k == 14) DrawSizedText(0, x, y, 1, 0xFFE0, 0x001F, Width, step, text, false);
            else if (k == 16) DrawSizedText(0, x, y, 0, 0x07E0, 0x001F, Width, step, text, false);
            else DrawSizedText(0, x, y, 0, rowColour, 0, Width, step, text, true);
            DrawLinkSlots(line, x, y, true, 0);
            if (row == mouseRow) {
                if (LinkHovered) {
                    const rItemFocus& h = LineLinks[static_cast<std::size_t>(HoveredLinkLine)]
                                                   [static_cast<std::size_t>(HoveredLinkSlot & 3)];
                    DrawSizedText(0, HoveredLinkX, HoveredLinkY, 0, 0xFFE0, BackColor, Width, step, h.Text, false);
                } else {
                    HitTestLinks(line, x, y);
                }
            }
        }
        y += step;
        row += 1;
    }
}

// ---- the window ----------------------------------------------------------------------------------

void Tqo_NoteForm::CycleDisplayMode() {
    if (SceneCtrl() != nullptr && SceneCtrl()->SceneMode == 2) {
        // In battle the framed view is skipped and the window view left as it is.
        DisplayMode = DisplayMode == 1 ? 3 : 1;
        return;
    }
    DisplayMode = DisplayMode >= 3 ? 1 : DisplayMode + 1;
    WindowView = DisplayMode == 2;
}

void Tqo_NoteForm::Paint() {
    if (WindowView) {
        const int32_t height = Height;
        if (BackgroundMode == 1) {
            DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width, 10}, true);
            DrawMenuPictureRect(Picture, Left, Top + 10, platform::Rect{0, 378 - height, Width, 368}, true);
        } else {
            DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width, 368 - ResizeCut}, true);
            DrawMenuPictureRect(Picture, Left, Top + 368 - ResizeCut, platform::Rect{0, 358, Width, 368}, true);
        }
    }
    DrawMenuPictureRect(TrackPicture, Left + 1, Top + 44, platform::Rect{0, 0, 10, std::max(0, Height - 80)}, true);
    DrawMenuPictureRect(TrackPicture, Left + 1, Top + Height - 36, platform::Rect{0, 288, 10, 296}, true);
    if (WindowView) DrawNoticeLine();
    if (HistoryShown) DrawHistory();
    if (OwnRole() != nullptr) {
        AdvancedSkillReading advanced;
        const bool hasRecord = AdvancedSkillSlot().Get().Read(advanced);
        bool expired = false;
        const std::vector<SkillLineEntry> line =
            SkillLineEntries(*OwnRole(), hasRecord ? &advanced : nullptr, TickNow(), expired);
        if (expired) AdvancedSkillSlot().Get().ClearGainIndicator();
        DrawSkillLine(line, Left, ControlForm() != nullptr && ControlForm()->PanelCompact != 0);
    }
    UpdateLinkTooltip();
}

void Tqo_NoteForm::UpdateLinkTooltip() {
    if (MenuHandler() == nullptr) return;
    Tqo_MenuHandler& handler = *MenuHandler();
    const rItemFocus& link = LineLinks[static_cast<std::size_t>(std::clamp(HoveredLinkLine, 0, kLineCapacity - 1))]
                                      [static_cast<std::size_t>(HoveredLinkSlot & 3)];
    if (TooltipArmed && LinkHovered) {
        // Right of the window, beside the link; the tooltip keeps itself on the screen.
        const int64_t x = int64_t{link.PixelOffset} + Width + static_cast<int64_t>(link.Text.size());
        if (ItemInfoForm() != nullptr) ItemInfoForm()->ShowItemRef(link.Ref, Narrow<int32_t>(x), handler.MouseY, -1);
        TooltipArmed = false;
        PopupOpened = false;
        return;
    }
    if (!MouseInside) return;
    const int64_t mx = handler.MouseX, my = handler.MouseY;
    const int64_t w = static_cast<int64_t>(link.Text.size()) * CharWidth;
    const bool onLink = mx >= HoveredLinkX && mx < int64_t{HoveredLinkX} + w && my >= HoveredLinkY &&
                        my < int64_t{HoveredLinkY} + LineHeight;
    if (onLink) return;
    LinkHovered = false;
    TooltipArmed = true;
    if (!PopupOpened) handler.SetPopup(nullptr);
}

void Tqo_NoteForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if ((WindowView || LinkHovered) && ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
    DrawSizedText(0, Left + 1, Top - 19, 0, 0x528A, 0, 16, 16, "c", true);
    AdvancedSkillReading advanced;
    AdvancedSkillSlot().Get().Read(advanced);
    StudyPanelState& panel = StudyPanel();
    for (const ByteString& reminder : DueReminders(panel.QuickSpending, advanced.doubling, panel.ReminderTimer))
        AddNote(reminder, 0);
}

// ---- resizing, the mouse on lines and the saved height ------------------------------------------

namespace {
constexpr int32_t kResizeCursor = -7;
constexpr int32_t kStrip = 10;
}  // namespace

int32_t Tqo_NoteForm::GetCursor() {
    if (MenuHandler() != nullptr) {
        const int32_t y = MenuHandler()->MouseY;
        if ((y >= Top && y < Top + kStrip) || (y >= Top + Height - kStrip && y < Top + Height)) return kResizeCursor;
    }
    return Tqo_Form::GetCursor();
}

void Tqo_NoteForm::MouseDown(uint32_t, int32_t, int32_t y) {
    if (y >= Top && y < Top + kStrip) {
        BackgroundMode = 1;
        Resizing = true;
    }
    if (y >= Top + Height - kStrip && y < Top + Height) {
        BackgroundMode = 2;
        Resizing = true;
    }
}

void Tqo_NoteForm::MouseDrag(uint32_t, int32_t, int32_t y) {
    if (!Resizing) return;
    if (BackgroundMode == 1) {
        if (y < 74 || y > 342) return;
        ResizeCut = y - 64;
        SetTop(y);
    } else {
        if (y < Top + 100 || y > Top + 358) return;
        ResizeCut = Top + 368 - y;
    }
    SetHeight(378 - ResizeCut);
    VisibleRows = std::max(0, (Height - 44) / (LineHeight + 1));
    if (DownButton != nullptr) DownButton->SetTop(Height - 32);
    if (Thumb != nullptr) Thumb->SetMaxPos(Height - 46);
    UpdateThumb();
}

void Tqo_NoteForm::MouseUp(uint32_t, int32_t, int32_t) {
    if (!Resizing) return;
    if (GameCursor() != nullptr) GameCursor()->SetHolding(false);
    Resizing = false;
}

int32_t Tqo_NoteForm::LineAtMouse() const {
    const int32_t row = RowAtMouse();
    if (row < 0) return -1;
    const int64_t line = int64_t{FirstVisibleLine} + row;
    return line < LineCount && line < kLineCapacity ? static_cast<int32_t>(line) : -1;
}

namespace {
bool MaskedLink() { return Commute() != nullptr && Commute()->MaskedMode(); }
}  // namespace

void Tqo_NoteForm::DblClick() {
    if (MaskedLink()) return;
    const int32_t line = LineAtMouse();
    if (line < 0) return;
    // Continuation lines (-1) and lines without a speaker (rumours, notices) do nothing.
    const int32_t speaker = LineInfos[static_cast<size_t>(line)].Speaker;
    if (speaker < 1) return;
    // The shown ship control window takes the target first; the war screen's chat line
    // takes it while the control bar is hidden.
    if (ShipWindows().Get().TakeTalkTarget(speaker)) return;
    const bool barShown = ControlForm() != nullptr && ControlForm()->Visible;
    if (!barShown && WarScreen().Get().TakeTalkerId(speaker)) return;
    if (barShown) ControlForm()->SetTalkTarget(speaker);
}

void Tqo_NoteForm::RightMouseDown(uint32_t, int32_t x, int32_t y) {
    if (MaskedLink()) return;
    const int32_t line = LineAtMouse();
    if (line >= 0) {
        SelectedLine = line;
        SelectedSpeaker = LineInfos[static_cast<size_t>(line)].Speaker;
        if (NamePop != nullptr) NamePop->Popup(x, y - 20);
    }
    // Set even off the lines: leaving the window then keeps an open pop-up.
    PopupOpened = true;
}

void Tqo_NoteForm::AnnounceFriendOnline(int32_t playerId, uint8_t state) {
    if (playerId >= 100 && playerId <= 300) return;
    const Tqo_Player* player = PlayerManager() != nullptr ? PlayerManager()->Find(playerId) : nullptr;
    if (player == nullptr || GameSet() == nullptr) return;
    const ByteString& name = player->GetName();
    const auto& friends = GameSet()->FriendNames;
    if (std::find(friends.begin(), friends.end(), name) == friends.end()) return;
    AddNote("好友：" + name + (state == 1 ? "  上线罗！" : "  下线罗！"), 0);
}

void Tqo_NoteForm::LoadFromStream(TLayoutReader& in) {
    SetHeight(in.ReadInt32());
    VisibleRows = std::max(0, (Height - 44) / (LineHeight + 1));
}

void Tqo_NoteForm::SaveToStream(ByteString& out) const { WriteInt32(out, Height); }

void Tqo_NoteForm::MouseEnter() {
    if (!TooltipArmed) {
        TooltipArmed = true;
        MouseInside = true;
    }
}

void Tqo_NoteForm::MouseLeave() {
    LinkHovered = false;
    TooltipArmed = false;
    MouseInside = false;
    if (!PopupOpened && MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
}

}  // namespace qc
