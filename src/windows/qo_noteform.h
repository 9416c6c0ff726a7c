// Tqo_NoteForm: the message log at the left edge of the game screen, through which every
// part of the client tells the player something. It holds two text areas:
// - the notice line, one line at the top in which short notices scroll from right to
//   left one after the other (AddNote queues one);
// - the history, the last 200 lines of chat and system messages, wrapped to the
//   window's width, coloured by a kind byte, scrollable, with item links (the byte 0x00
//   and a 5-byte item reference, shown as "【name】") and the speaker of each chat line.
// The window around them: three display modes (1 history over the scene, 2 framed
// window, 3 banner lines only), a background, a scroll track and four buttons.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"
#include "ui/qo_form.h"
#include "windows/note_scroll.h"

namespace qc {

class Tqo_Button;
class Tqo_ScrollButton;

// An item as chat texts carry it: 16-bit id, 16-bit value word, slot-flags byte.
struct TItemRef {
    uint16_t Id = 0;
    uint16_t Value = 0;
    uint8_t Flags = 0;
    friend bool operator==(const TItemRef&, const TItemRef&) = default;
};
constexpr std::size_t kItemRefBytes = 5;
// The 5 bytes at the front of `bytes` (which must hold at least 5).
TItemRef ReadItemRef(std::string_view bytes);
// The 6 bytes of an item link inside a text: 0x00 and the reference.
ByteString ItemLinkMarker(const TItemRef& ref);

// The longest prefix of whole characters (a byte of 0x80 or above starts a two-byte
// character) of at most n bytes; the whole text when n >= its length, empty for n <= 0.
ByteString TruncateToBytes(const ByteString& text, int64_t n);

class Tqo_NoteForm : public Tqo_Form {
public:
    static constexpr int32_t kLineCapacity = 200;
    static constexpr int32_t kSlotsPerLine = 4;
    static constexpr int32_t kMaxSpans = 5;
    static constexpr std::size_t kArchiveBytes = 90;

    // A queued notice; the text is shown behind `Lead` blanks in the colours of `Kind`.
    using Note = NoticeNote;
    // A link of the text being added.
    struct rLinkSpan {
        ByteString Text;             // "【name】"
        uint16_t ItemId = 0;
        uint16_t DisplayOffset = 0;  // of the name in the converted text
        uint16_t RawOffset = 0;      // of the marker in the unconverted text
    };
    struct rNoteLine {
        uint8_t Kind = 0;
        int32_t Speaker = -1;
        int32_t ArchiveIndex = 0;
    };
    // An item-link slot of a history line (empty Text: no link).
    struct rItemFocus {
        ByteString Text;
        TItemRef Ref;
        uint16_t PixelOffset = 0;
    };

    Tqo_NoteForm();
    ~Tqo_NoteForm() override;

    // ---- the two text areas ----
    // Queues a notice; kind 0-4 picks its colours. A full queue drops its oldest waiting
    // notice (see NoticeAdd).
    void AddNote(const ByteString& text, uint8_t kind = 0);
    // The same at the tick `now` (UiTick read once for notices that arrive together).
    void AddNote(const ByteString& text, uint8_t kind, uint32_t now);
    // Adds a text to the history, wrapped into as many lines as needed. checkLinks: only
    // links found in the allowed-link table are converted (the others disappear).
    void AddChatLine(const ByteString& text, uint8_t kind, bool checkLinks = true, int32_t speakerId = -1);
    void ClearHistory();
    // Takes a count byte and that many 5-byte item references from the front of `text`
    // into the allowed-link table. A count above 5, or fewer bytes than it declares,
    // empties the table, leaves the text as it was and answers false.
    bool SetAllowedLinks(ByteString& text);
    bool HasItemLink(const TItemRef& ref) const;
    // Steps the notice line and draws it (from Paint while the window view is on).
    void DrawNoticeLine();
    // The notice line's ticker over this window's queue and position.
    NoticeTicker Ticker() { return {Notes, NoticePosition, StepStamp, NoticeStep, CharsPerLine, DroppedNotes}; }
    // After all windows, every frame: the notice line while the window view is off.
    void DrawNoticeOverlay();
    void DrawHistory();
    void ScrollUp();
    void ScrollDown();
    void ScrollToEnd();
    void ThumbMoved();
    void UpdateThumb();
    // The history's scroll fields, for the shared scrolling.
    NoteScrollState ScrollState();
    // The row (0-based) under the menu handler's mouse point, -1 outside the rows.
    int32_t RowAtMouse() const;
    // The history text colour of a channel kind from the player's chat colours (0 for
    // the other kinds).
    uint16_t ChannelColour(uint8_t kind) const;

    // ---- the window ----
    void Paint() override;
    // At the end of every Paint: the item tooltip for a link the mouse has just come onto,
    // once, and the open pop-up closed when the mouse has left the link.
    void UpdateLinkTooltip();
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseEnter() override;
    void MouseLeave() override;
    TPoint GetClientOrigin() const override;
    // The edge strips resize the window: the top one moves the top (the bottom stays at
    // 442), the bottom one moves the bottom.
    int32_t GetCursor() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseDrag(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;
    // A double click on a speaker's line makes the speaker the chat target; a right click
    // on a line opens the name pop-up for it.
    void DblClick() override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // The saved layout: the height as one 32-bit value.
    void LoadFromStream(TLayoutReader& in) override;
    void SaveToStream(ByteString& out) const override;
    // Tells that a friend came online (state 1) or went offline (any other state); ids
    // 100-300, players not in the player list and players not among the friends are
    // passed over.
    void AnnounceFriendOnline(int32_t playerId, uint8_t state);
    // The history line under the mouse, -1 for none.
    int32_t LineAtMouse() const;
    void CycleDisplayMode();
    // The clear button: empties the history and tells so.
    void ClearClick();
    void SetFontSize(uint8_t size);

    // The conversion steps of AddChatLine, public for their own tests.
    ByteString ExtractItemLinks(const ByteString& text, bool checkLinks);
    int32_t LinkWrapPoint(const ByteString& display) const;
    int32_t IndentWrapPoint(const ByteString& text) const;
    void AppendHistoryLine(const ByteString& raw, uint8_t kind, bool checkLinks, int32_t speakerId);
    ByteString ConvertLineLinks(const ByteString& raw, bool checkLinks, int32_t line);

    // ---- fields (others read and write some of them directly) ----
    uint8_t BackgroundMode = 2;
    uint8_t NoticeStep = 100;
    uint8_t AllowedLinkCount = 0;
    uint8_t SpanCount = 0;
    uint32_t StepStamp = 0;
    int32_t NoticePosition = 0;
    int32_t TrackPicture = -1;
    int32_t FirstVisibleLine = 0;
    int32_t LineCount = 0;
    int32_t LineCapacity = kLineCapacity;
    int32_t CharsPerLine = 31;
    int32_t VisibleRows = 20;
    int32_t CharWidth = 8;
    int32_t LineHeight = 15;
    int32_t TextLeft = 20;
    int32_t NoticeTop = 10;
    int32_t ResizeCut = 10;
    bool WindowView = false;
    bool HistoryShown = true;
    bool Resizing = false;
    NoticeQueue Notes;  // the notice queue
    NoticeDrops DroppedNotes;
    std::vector<ByteString> History;
    uint8_t FontSize = 0;
    Tqo_Button* ModeButton = nullptr;
    Tqo_Button* ClearButton = nullptr;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
    std::array<TItemRef, kMaxSpans> AllowedLinks{};
    std::array<rLinkSpan, kMaxSpans> LinkSpans{};
    std::array<rNoteLine, kLineCapacity> LineInfos{};
    std::array<std::array<rItemFocus, kSlotsPerLine>, kLineCapacity> LineLinks{};
    int32_t HoveredLinkLine = 0;
    int32_t HoveredLinkSlot = 0;
    int32_t HoveredLinkX = 0;
    int32_t HoveredLinkY = 0;
    bool LinkHovered = false;
    bool TooltipArmed = false;
    bool MouseInside = false;
    ByteString CurrentText;
    std::vector<ByteString> Archive;  // at most 200 texts of at most 90 bytes
    int32_t ArchiveCount = 0;
    bool PopupOpened = false;
    uint8_t DisplayMode = 1;
    int32_t SelectedSpeaker = 0;
    int32_t SelectedLine = -1;  // -1: none (also after its line left the history)
    // The name pop-up a right click on a line opens (owned by the log; null until made).
    Tqo_PopForm* NamePop = nullptr;

private:
    // Whether the system-notice option of the per-role settings is on.
    static bool SystemNoticesOn();
    void DrawLinkSlots(int32_t line, int32_t x, int32_t y, bool transparent, uint16_t back);
    void HitTestLinks(int32_t line, int32_t x, int32_t y);
    // Removes the n oldest history lines at once (at most all of them).
    void DropOldestLines(int32_t n);
    // Moves the selected and hovered line indexes as n lines leaving the history do.
    void ForgetOldestLines(int64_t n);
    // Where the rest of a text being added (four blanks on a continuation, then text
    // from pos on) is cut, as LinkWrapPoint or IndentWrapPoint gives it for that whole
    // rest; 0 for no cut.
    int64_t ChatWrapPoint(const ByteString& text, std::size_t pos, bool continuation, bool linkWrap, bool checkLinks);

    // For the text being added: the byte offset in the unconverted text of every byte
    // offset of the converted one (one entry more than its length).
    std::vector<int32_t> rawOfDisplay_;
    // The menu handler whose after-windows drawing this log took over.
    Tqo_MenuHandler* overlayHandler_ = nullptr;
};

// The one message log; exists during the game stage only (null otherwise).
Tqo_NoteForm*& NoteForm();
// Sees every note the log takes: headless runs install links that write them to the
// program's log for tests; the default watches nothing (no watcher is no gap).
class NoteWatchLinks {
public:
    virtual ~NoteWatchLinks() = default;
    virtual void NoteTaken(const ByteString& text) {}
};
LinksSlot<NoteWatchLinks>& NoteWatchSlot();

}  // namespace qc
