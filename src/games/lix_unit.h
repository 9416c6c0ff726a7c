// The mall unit's kit of controls and routines, shared by the item mall, the shark menus
// and races, the study window, the ball and map windows and the table games: two buttons
// that report their tag, a paged scroll bar made of two arrow buttons and a thumb, an
// item picture with a delayed tooltip, a text button, a picture bar with a caption, the
// centred hint window of up to ten lines, a frame-strip animation player, and three
// routines (LoadLixPicture, FormatDuration, FindBag3Item). The small choice window
// (TLix_SelectForm) lives in lix_selectform.h.
//
// TLix_StrBtn, TLix_ShowBar and TLix_ShowHint paint and hit-test at their own Left and
// Top as screen positions (their owners sit at the screen origin); the item picture and
// the two buttons draw at the parent's client origin plus Left and Top, as every
// framework element does.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "engine/picture/mem8bit.h"
#include "ui/lix_itemimage.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "ui/qo_scroll.h"

namespace qc {

// One text line of a list. The line count, layout adjustment and font kind are only
// filled by the multi-purpose window; the other users leave them 0.
struct TLix_StrList {
    ByteString Text;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    int32_t TextOffset = 0;  // added to X when drawing
    int32_t Color = 0;       // RGB565
    uint8_t LineCount = 0;
    int32_t LayoutAdjust = 0;
    uint8_t FontKind = 0;
};

// A picture button that also reports its tag on a left or right press, enabled or not.
class TLix_AddButton : public Tqo_Button {
public:
    using Tqo_Button::Tqo_Button;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    std::function<void(int32_t tag)> OnTagClick;
    std::function<void(int32_t tag)> OnTagRightClick;
};

// A tab button that reports its tag after the usual tab handling.
class TLix_TabButton : public Tqo_TabButton {
public:
    using Tqo_TabButton::Tqo_TabButton;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    std::function<void(int32_t tag)> OnTagClick;
};

// A scroll bar over pages: the position runs from 0 to the maximum and each position
// shows `PageSize` rows (first visible = position x page size). The arrow buttons and the
// thumb are children of the owner window, which frees them; the bar itself belongs to
// the owner's code.
class TLix_Scroll {
public:
    TLix_Scroll(Tqo_GrBasic* owner, uint8_t orientation);
    virtual ~TLix_Scroll();
    TLix_Scroll(const TLix_Scroll&) = delete;
    TLix_Scroll& operator=(const TLix_Scroll&) = delete;

    // The thumb was dragged: its place picks the position.
    virtual void ThumbMoved();
    // The position changed or the thumb was released: the thumb follows the position.
    virtual void SyncThumb();

    void StepUp();
    void StepDown();
    void SetPosition(int32_t p);
    void SetTrack(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetPageSize(int32_t n);
    void SetMax(int32_t n);
    void DrawTrack();
    void SetStandardLook(int32_t x, int32_t y, int32_t width, int32_t height);

    int32_t PageSize = 0;
    int32_t Position = 0;
    Tqo_GrBasic* Owner = nullptr;
    int32_t Max = 0;
    Notification OnChange;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
    int32_t TrackPicture = -1;
    int16_t TrackX = 0, TrackY = 0, TrackWidth = 0, TrackHeight = 0;
    int32_t FirstVisible = 0, LastVisible = 0;
    uint8_t StandardLook = 0;
};

// The same bar scrolling by single rows: the visible range starts at the position.
class TLix_Scroll2 : public TLix_Scroll {
public:
    using TLix_Scroll::TLix_Scroll;
    void ThumbMoved() override;
    void SyncThumb() override;
    void UpdateRange();
};

// A text button drawn at its own screen position; yellow while the mouse is on it or
// while it is selected.
class TLix_StrBtn : public Tqo_GrBasic {
public:
    explicit TLix_StrBtn(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Caption and centring offset (length in bytes; 12-pixel cells for font kind 1, else
    // 8; never negative).
    void SetText(const ByteString& text, uint8_t fontKind, uint8_t largeStyle);

    uint8_t FontKind = 0;
    uint8_t LargeStyle = 0;
    int32_t CurrentColor = 0xFFFF;
    int32_t TextOffset = 0;
    uint8_t Selected = 0;
    uint8_t Shown = 1;
    uint8_t Index = 0;
    std::function<void(int32_t index)> OnSelect;
};

// A picture with a caption, drawn at its own screen position.
class TLix_ShowBar : public Tqo_GrBasic {
public:
    TLix_ShowBar(Tqo_GrBasic* parent, int32_t picture);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void SetCaptionText(const ByteString& text) { Caption = text; }

    uint8_t Shown = 1;
    uint8_t Index = 0;
    std::function<void(int32_t index)> OnSelect;
};

// The hint window: up to ten lines of yellow text on "add014", centred on the mouse,
// modal until its close button is pressed. One instance, created on first use.
class TLix_ShowHint : public Tqo_Form {
public:
    static constexpr int kLines = 10;
    static constexpr std::size_t kLineBytes = 128;

    TLix_ShowHint();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Shows lines 0 to lastIndex. At most the first ten are taken (a longer bulletin
    // shows its first ten lines); lastIndex -1 shows an empty window.
    static void ShowLines(const std::vector<ByteString>& lines, int32_t lastIndex);
    void Close();

    uint8_t Shown = 0;
    uint8_t FirstLine = 0;
    int32_t LastLine = -1;  // -1: no line
    Tqo_Button* CloseButton = nullptr;
    std::array<ByteString, kLines> Lines{};
};

TLix_ShowHint*& Lix_ShowHint();

// A frame strip: columns x rows frames of one picture, played at (x, y) with a frame
// interval. End modes: 0 and 1 repeat; 2 stops after frames 0 to columns - 2 of the
// first row; 3 stops after the duration; 4 moves 3 pixels left per call and stops past
// the stop x (OnEnd serves as the step event there).
class TLix_Ani {
public:
    // Source kind 1: the archive entry as an 8-bit picture (key mask 1, colour key 0),
    // drawn into the work picture. End mode 1.
    TLix_Ani(std::string_view archive, std::string_view entry, int32_t columns, int32_t rows);
    // Source kind 2: a menu picture drawn on the back surface. End mode 0.
    TLix_Ani(int32_t menuPicture, int32_t frameWidth, int32_t frameHeight, int32_t columns, int32_t rows);
    virtual ~TLix_Ani();
    TLix_Ani(const TLix_Ani&) = delete;
    TLix_Ani& operator=(const TLix_Ani&) = delete;

    virtual void Run();
    void Play(int32_t x, int32_t y, int32_t interval, int32_t duration);
    void Advance();
    void DrawFrame();

    uint8_t Running = 0;
    std::unique_ptr<Tqo_Mem8bit> Picture8;
    int32_t MenuPicture = -1;
    int32_t Columns = 1, Rows = 1;
    int32_t SrcLeft = 0, SrcTop = 0, SrcRight = 0, SrcBottom = 0;
    int32_t X = 0, Y = 0;
    int32_t FrameWidth = 0, FrameHeight = 0;
    int32_t Interval = 0, Duration = 0;
    uint32_t LastFrameTime = 0, StartTime = 0;
    int32_t FrameCounter = 0;
    Notification OnEnd;
    uint8_t EndMode = 0;
    uint8_t SourceKind = 0;
    int32_t StopX = 0;
};

// Opens the archive, reads the entry into a new 8-bit picture with key mask 1 and colour
// key 0; null when the entry is missing or damaged (the caller owns the picture).
std::unique_ptr<Tqo_Mem8bit> LoadLixPicture(std::string_view archive, std::string_view entry);
// Days, hours, minutes and seconds that are not 0, each with its unit ("天", "小时",
// "分", "秒"), joined; "无" for 0.
ByteString FormatDuration(int64_t seconds);
// The 0-based index of the first entry of the own character's bag 3 holding the item,
// -1 when none (or without an own character).
int32_t FindBag3Item(uint16_t itemId);

// Cuts `text` into pieces of at most `maxBytes` bytes without splitting a two-byte GBK
// character (a lead byte 0x81..0xFE and the byte after it stay together).
std::vector<ByteString> CutGbkPieces(const ByteString& text, std::size_t maxBytes);

}  // namespace qc
