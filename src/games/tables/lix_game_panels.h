// The small drawing-and-clicking kit of the lobby table games and the shark games: a panel
// with a background and two buttons, a picture button with a delayed click, the emote
// panel of a four-seat table and a two-digit countdown. None of them is a window: each is
// a plain object owned by its game, drawn into the 800 x 600 work picture from the game's
// Draw and fed the game's ticks and presses. Pictures come from "pic\LixGame.mrg" as 8-bit
// pictures keyed on black.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "engine/picture/mem8bit.h"
#include "games/lix_unit.h"
#include "ui/b_sgame.h"

namespace qc {

class Tqo_MenuHandler;
class Tqo_MrgFile;
class Tqo_PlainPic;

inline constexpr const char* kLixGameArchive = "pic\\LixGame.mrg";

// A panel overlaid on a table: background at (X, Y), two small-game buttons set by the
// owner (the owner also frees them), text lines drawn by derived panels.
class TLix_MsgForm {
public:
    TLix_MsgForm() = default;
    virtual ~TLix_MsgForm() = default;
    TLix_MsgForm(const TLix_MsgForm&) = delete;
    TLix_MsgForm& operator=(const TLix_MsgForm&) = delete;

    void SetBounds(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
    void Show() { Visible = 1; }
    // Appends a line (width 8 per byte + 8, height 22); kind 1 places it at
    // (X + 75, Y + 26n + 31), kind 2 at y 25n + 30 with x 0, other kinds unplaced.
    void AddLine(const ByteString& text, const ByteString& secondText, uint8_t kind);
    void ClearLines();
    virtual void DrawPanel();
    virtual void Draw(Tqo_MenuHandler& handler);
    void MouseDown(Tqo_MenuHandler& handler, uint32_t shift, int32_t x, int32_t y);

    std::unique_ptr<Tqo_Mem8bit> Background;
    uint16_t X = 302, Y = 228, Width = 196, Height = 144;
    uint8_t Visible = 0;
    TB_SGameBtn* Button1 = nullptr;
    TB_SGameBtn* Button2 = nullptr;
    std::vector<TLix_StrList> Lines;
    std::vector<ByteString> SecondTexts;
};

struct TLix_FrameRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A picture button with a normal and a pressed frame. Kind 0 clicks at once; kinds 1 (push)
// and 2 (highlight) click on the first Draw more than 250 ms after the press.
class TLix_GameBtn : public TB_SGameDrawable {
public:
    using TagEvent = std::function<void(int32_t tag)>;

    // With an archive the named entry is the picture; without one the name is a menu
    // picture and the button draws nothing. withFrames 1: frame 0 is `rect`, frame 1 the
    // rectangle of the same size to its right.
    TLix_GameBtn(Tqo_MrgFile* archive, uint8_t withFrames, const TLix_FrameRect& rect, const char* name);

    void SetBounds(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
    void MouseDown(uint32_t shift, int32_t x, int32_t y);
    void Draw(Tqo_MenuHandler& handler);
    void Update(Tqo_MenuHandler& handler);

    uint32_t PressTime = 0;
    uint8_t Frame = 0;
    uint16_t X = 0, Y = 0, Width = 0, Height = 0;
    uint8_t Pending = 0;
    uint8_t Hovered = 0;
    std::unique_ptr<Tqo_Mem8bit> Picture8;
    int32_t MenuPicture = -1;
    std::vector<TLix_FrameRect> Frames;
    int32_t Tag = 0;
    uint8_t Kind = 1;
    uint8_t Enabled = 1;
    TagEvent OnClick;
    uint8_t Visible = 1;
    uint8_t HoverEnabled = 0;
    TagEvent OnHover;
};

// The emote panel of a four-seat table: eight emote buttons and per seat a speech bubble
// that plays the emote.
class TLix_Feeling {
public:
    static constexpr int kSeats = 4;
    static constexpr int kEmotes = 9;

    explicit TLix_Feeling(uint8_t kind);
    ~TLix_Feeling();
    TLix_Feeling(const TLix_Feeling&) = delete;
    TLix_Feeling& operator=(const TLix_Feeling&) = delete;

    // Stores the position and creates the eight buttons (two rows of four, 25 px apart).
    void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height);
    void Click(int32_t emote);
    // Plays `emote` (1-9) in the bubble of seat 1-4; any other seat does nothing.
    void Show(int32_t seat, int32_t emote);
    void Draw(Tqo_MenuHandler& handler);
    void DrawTip(int32_t tag);

    // Where the tip of a button box lands: (x, y) of the box of width W = 8 x bytes + 4.
    struct TipBox {
        int32_t X = 0, Y = 0, W = 0;
    };
    static TipBox PlaceTip(int32_t buttonX, int32_t buttonY, int32_t buttonWidth, std::size_t textBytes);

    std::unique_ptr<Tqo_Mem8bit> Background;
    uint8_t Kind = 0;
    std::array<std::unique_ptr<TLix_GameBtn>, 8> Buttons;
    std::vector<std::array<std::unique_ptr<TLix_Ani>, kEmotes>> Animations;
    std::vector<std::pair<int32_t, int32_t>> BubblePos;
    std::vector<std::unique_ptr<Tqo_Mem8bit>> Bubbles;
    uint8_t CurrentSlot = 1, CurrentEmote = 1;
    int32_t X = 0, Y = 0;
    int32_t BubbleX = 0, BubbleY = 0;
    uint32_t EmoteStart = 0;
    uint16_t Duration = 0;
    uint8_t SeatCount = 0;
    std::function<void(int32_t emote)> OnEmote;
};

// A two-digit countdown drawn from "Str_Num" (ten 55 x 55 digits). Mode 0 counts the real
// seconds elapsed, mode 1 one a step.
class TLix_Num {
public:
    explicit TLix_Num(uint8_t mode);
    ~TLix_Num() { Running = 0; }
    TLix_Num(const TLix_Num&) = delete;
    TLix_Num& operator=(const TLix_Num&) = delete;

    void SetBounds(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
    void Start(int32_t seconds);
    void Tick();
    void Draw(Tqo_MenuHandler& handler);
    void DrawDigits();

    uint16_t X = 0, Y = 0, Width = 0, Height = 0;
    uint8_t Mode = 0;
    std::unique_ptr<Tqo_Mem8bit> Digits;
    std::array<TLix_FrameRect, 10> DigitRects{};
    uint32_t LastStep = 0;
    int32_t Value = 0;
    std::function<void()> OnExpire;
    uint8_t Running = 0;
};

// A hover tip of a table's seat or panel: the text on a yellow box at (x + 2, y + 2), 8 x bytes + 4
// wide, moved left so that it ends by x = 800.
void DrawTablePanelTip(Tqo_PlainPic& work, int32_t x, int32_t y, const ByteString& text);
// The points tip: the table's chip name (kind 0 counts as 1) with ":" and the points.
ByteString TableChipTip(uint8_t chipKind, const ByteString& points);
// Whether the mouse has rested long enough for a tip.
bool TableTipsDue();

// The eighteen portraits of the four-seat tables, 1-18 ("man" 01-04, "woman" 01-05,
// "bman" 01-04, "bwoman" 01-05); entry 0 stays empty.
std::array<std::unique_ptr<Tqo_Mem8bit>, 19> LoadSeatPortraits();
// Frame `index` (taken modulo `frames`) of a strip of frames in one row, at (x, y).
void BlitStripFrame(Tqo_PlainPic& work, const Tqo_Mem8bit* pic, int32_t frames, int64_t index, int32_t x, int32_t y);
// The leave box of the four-seat tables: "F_Confirm" at (174, 198) of the table, its yes
// ("Btn_LYes") at (189, 230) and no ("Btn_LNO") at (275, 230), 70 x 34.
struct TableLeaveBox {
    TableLeaveBox();
    void Draw(Tqo_PlainPic& work, int32_t tableX, int32_t tableY) const;
    std::unique_ptr<Tqo_Mem8bit> Panel, Yes, No;
};
// The head position of seat 1 (own, bottom), 2 (right), 3 (top) or 4 (left), relative to
// the table; (0, 0) for any other seat.
std::pair<int32_t, int32_t> TableSeatHead(int32_t seat);
// A picture at (x, y) when it loaded.
void BlitLoaded(Tqo_PlainPic& work, const std::unique_ptr<Tqo_Mem8bit>& pic, int32_t x, int32_t y);
// The four-seat table's background at its origin and its board at (82, 108), then the four
// seats' head frames and each seat's portrait 1-18 (0 none) at (5, 26) from its head.
void DrawTableAndSeats(Tqo_PlainPic& work, int32_t tableX, int32_t tableY, const std::unique_ptr<Tqo_Mem8bit>& back,
                       const std::unique_ptr<Tqo_Mem8bit>& board, const Tqo_Mem8bit* frame,
                       const std::array<std::unique_ptr<Tqo_Mem8bit>, 19>& portraits,
                       const std::array<int32_t, 5>& portraitOf);
// The turn countdown at (267, 243) of the table and the score window's at (185, 135) of it.
void MakeTableCountdowns(int32_t tableX, int32_t tableY, std::unique_ptr<TLix_Num>& countdown,
                         std::unique_ptr<TLix_Num>& scoreCountdown);
// The score window's again and over buttons at (100, 225) and (200, 225) of it, then its
// countdown from 15 s by the time since it was shown.
void DrawScoreWindowEnd(Tqo_PlainPic& work, int32_t wx, int32_t wy, const std::unique_ptr<Tqo_Mem8bit>& again,
                        const std::unique_ptr<Tqo_Mem8bit>& over, TLix_Num& countdown, uint32_t shownMs);
// A four-seat table's seat at head position (hx, hy): the portrait box is (hx + 5, hy + 26)
// to (hx + 65, hy + 86), the chips box (hx, hy) to (hx + 40, hy + 25).
struct SeatHover {
    bool Head = false, Chips = false;
    void Update(int32_t hx, int32_t hy, int32_t mx, int32_t my);
};
// Each seat's hover (seats 1-4) by the menu handler's mouse, when there is a handler.
void UpdateSeatHovers(int32_t tableX, int32_t tableY, const std::array<SeatHover*, 5>& hovers);
// Its tips once the mouse rests: the name over the portrait, the currency name, ":" and the
// chips over the chips box (currency 1 or 2 only).
void DrawSeatTips(Tqo_PlainPic& work, int32_t hx, int32_t hy, const SeatHover& hover, const ByteString& name,
                  uint8_t currency, const ByteString& chips);

// The text without leading and trailing bytes <= 32 and full-width spaces (A1 40).
ByteString TrimTextSpaces(const ByteString& text);

}  // namespace qc
