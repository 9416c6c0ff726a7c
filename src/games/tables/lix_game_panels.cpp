/*
 * Supplies the parts that mini-game tables share: message box, picture button, emote panel, digit
 * countdown, hover tips and the painting of a table with its seats. Forms and panels draw their
 * buttons, and a TLix_GameBtn does its work while drawing: Draw tests the mouse and registers the
 * hover, MouseDown only notes a press, and a later Draw fires the click. Buttons of kind 0 are the
 * exception and fire at once. Pictures may be missing, in which case their blits are skipped and
 * the rest goes on. Seats count from 1 to 4, and the emote panel turns them into slots 0 to 3.
 */
#include "games/tables/lix_game_panels.h"

#include <cstdio>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"
#include "engine/texts/game_texts.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"

namespace qc {

namespace {

// How long a press is held before Update fires its click.
constexpr uint32_t kLixPressMs = 250;
constexpr uint16_t kLixFullWidthSpaceGlyph = 13094;

// Works on an open archive so that several pictures can be read from one opening. A name the
// archive lacks gives null, which callers must allow for.
std::unique_ptr<Tqo_Mem8bit> LixPanelPicture(Tqo_MrgFile& archive, const std::string& name) {
    const int32_t index = archive.FindEntry(name);
    if (index < 0) return nullptr;
    auto pic = std::make_unique<Tqo_Mem8bit>();
    archive.SeekEntry(index, 0);
    pic->LoadFromArchive(archive, index);
    pic->SetKeyMask(1);
    pic->SetColorKey(0);
    return pic;
}

TRect LixRect(const TLix_FrameRect& r) { return TRect{r.Left, r.Top, r.Right, r.Bottom}; }

const auto kLixEmoteTexts = TextPointers(ColdLines);

}  // namespace

// ---- TLix_MsgForm -------------------------------------------------------------------------------

void TLix_MsgForm::SetBounds(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
    X = x;
    Y = y;
    Width = width;
    Height = height;
}

// Kind 1 stores absolute positions, so SetBounds has to come first and a later move leaves the
// lines behind. Its rows stand at Y + 31, Y + 57 and so on; kind 2 sets only a Y of 30, 55 and so
// on, without the form's own. Other kinds keep the default position. The width is 8 pixels a byte
// plus 8, so 6 bytes give 56.
void TLix_MsgForm::AddLine(const ByteString& text, const ByteString& secondText, uint8_t kind) {
    const int32_t n = static_cast<int32_t>(Lines.size());
    TLix_StrList line;
    line.Text = text;
    line.Width = CheckedAdd(CheckedMul(8, static_cast<int32_t>(text.size())), 8);
    line.Height = 22;
    if (kind == 1) {
        line.X = X + 75;
        line.Y = Y + 26 * n + 31;
    } else if (kind == 2) {
        line.Y = 25 * n + 30;
    }
    Lines.push_back(std::move(line));
    SecondTexts.push_back(secondText);
}

// Both lists are emptied together because they match by index. AddLine takes its row from the size
// of Lines, so the next line starts at the top again.
void TLix_MsgForm::ClearLines() {
    Lines.clear();
    SecondTexts.clear();
}

void TLix_MsgForm::DrawPanel() {
    if (Background && WorkPic() != nullptr) WorkPic()->Blit(X, Y, *Background, 1);
}

// The buttons follow the panel so that they lie on top of it. A hidden form does not draw its
// buttons either.
void TLix_MsgForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawPanel();
    if (Button1 != nullptr) Button1->Draw(handler);
    if (Button2 != nullptr) Button2->Draw(handler);
}

void TLix_MsgForm::MouseDown(Tqo_MenuHandler& handler, uint32_t shift, int32_t x, int32_t y) {
    // The press goes to whatever the handler has as hovered, with no test of x and y here. If that
    // is nothing, or not such a button, the cast gives null and the press is dropped.
    if (auto* button = dynamic_cast<TB_SGameBtn*>(handler.Hovered)) button->MouseDown(shift, x, y);
}

// ---- TLix_GameBtn -------------------------------------------------------------------------------

TLix_GameBtn::TLix_GameBtn(Tqo_MrgFile* archive, uint8_t withFrames, const TLix_FrameRect& rect, const char* name) {
    // Without an archive the name is looked up among the menu pictures instead; a null name gives
    // no picture at all.
    if (archive != nullptr && name != nullptr)
        Picture8 = LixPanelPicture(*archive, name);
    else if (name != nullptr)
        MenuPicture = MenuPictureIndex(name);
    if (withFrames == 1) {
        Frames.push_back(rect);
        // The second frame is the cell of the same size directly to the right: {0, 20, 20, 40} is
        // followed by {20, 20, 40, 40}.
        Frames.push_back(TLix_FrameRect{rect.Right, rect.Top, 2 * rect.Right - rect.Left, rect.Bottom});
    }
}

void TLix_GameBtn::SetBounds(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
    X = x;
    Y = y;
    Width = width;
    Height = height;
}

void TLix_GameBtn::MouseDown(uint32_t, int32_t, int32_t) {
    if (!Enabled) return;
    if (Kind == 0) {
        if (OnClick) OnClick(Tag);
        return;
    }
    // Only notes the press; Update fires it from a later Draw. Another press before then starts
    // the wait again.
    Frame = 1;
    PressTime = UiTick();
    Pending = 1;
}

void TLix_GameBtn::Draw(Tqo_MenuHandler& handler) {
    // A hidden button returns before Update, so a press still waiting stays pending until the
    // button is drawn again.
    if (!Visible) return;
    Hovered = 0;
    // The right and bottom edges are outside: a button at 100 that is 20 wide takes 100 to 119.
    if (handler.MouseX >= X && handler.MouseX < X + Width && handler.MouseY >= Y && handler.MouseY < Y + Height) {
        handler.SetHovered(this);
        Hovered = 1;
    }
    Update(handler);
}

// Kind 1 rests on frame 0 and shows frame 1 while pressed. Kind 2 shows frame 0 under the mouse
// and frame 1 otherwise, so a press looks like the mouse leaving for 250 ms. A disabled button
// rests on frame 0.
void TLix_GameBtn::Update(Tqo_MenuHandler& handler) {
    bool fire = false;
    if (Pending) {
        if (TickPassed(UiTick(), PressTime, kLixPressMs) && (Kind == 1 || Kind == 2)) {
            Pending = 0;
            Frame = Kind == 1 ? 0 : (Hovered ? 0 : 1);
            fire = true;
        }
    } else {
        Frame = 0;
        if (Kind == 2 && Enabled) Frame = Hovered ? 0 : 1;
    }
    // The size test also covers a button made without frames, which has no picture painted here.
    if (Picture8 && WorkPic() != nullptr && Frame < Frames.size())
        WorkPic()->BlitRect(X, Y, *Picture8, LixRect(Frames[Frame]), 1);
    // The click runs after the frame is painted: the owner's handler may hide or free
    // panels, and nothing of this button's draw follows it.
    if (fire && OnClick) OnClick(Tag);
    // fire is tested first so that no member is read after a click that may have freed this
    // button.
    if (!fire && Hovered && HoverEnabled && handler.Hovered == this && OnHover) OnHover(Tag);
}

// ---- TLix_Feeling -------------------------------------------------------------------------------

TLix_Feeling::TLix_Feeling(uint8_t kind) : Kind(kind) {
    if (kind == 1) {
        SeatCount = kSeats;
        Duration = 3000;
        // Bubble positions are used as they stand, not relative to the panel's X and Y. The index
        // is the seat less one.
        BubblePos = {{418, 287}, {566, 231}, {495, 110}, {347, 130}};
    }
    try {
        Tqo_MrgFile archive(kLixGameArchive);
        for (int slot = 0; slot < SeatCount; ++slot)
            Bubbles.push_back(LixPanelPicture(archive, "F_Tk" + std::to_string(slot + 1)));
        Background = LixPanelPicture(archive, "F_feeling");
    } catch (const std::exception& e) {
        // A table without its archive plays on without pictures.
        LogWarning(std::string("table panels: ") + e.what(), "mini-game");
        // Bubbles loaded before the failure stay and the others become null, so there is still one
        // entry per slot.
        Bubbles.resize(SeatCount);
    }
    const bool simplified = IsSimplifiedChinese(false);
    for (int slot = 0; slot < SeatCount; ++slot) {
        // Each slot gets its own full set, so emotes can run at several seats at once. The index
        // is the emote less one: 0-3 are the moving faces, 4-7 the text pictures and 8 the pass
        // mark.
        std::array<std::unique_ptr<TLix_Ani>, kEmotes> set;
        const int32_t columns[4] = {20, 30, 20, 20};
        for (int e = 0; e < 4; ++e) {
            set[e] = std::make_unique<TLix_Ani>(kLixGameArchive, "A_feeling" + std::to_string(e + 1), columns[e], 1);
            set[e]->EndMode = 2;
        }
        for (int e = 4; e < 8; ++e) {
            std::string name = "Str_felling" + std::to_string(e - 3);
            if (simplified) name += "s";
            set[e] = std::make_unique<TLix_Ani>(kLixGameArchive, name, 1, 1);
            set[e]->EndMode = 3;
        }
        set[8] = std::make_unique<TLix_Ani>(kLixGameArchive, "A_pass", 1, 1);
        set[8]->EndMode = 3;
        Animations.push_back(std::move(set));
    }
    CurrentSlot = 1;
    CurrentEmote = 1;
}

TLix_Feeling::~TLix_Feeling() = default;

// Does more than place the panel: it builds the eight buttons, so there are none before the first
// call and a second call replaces them all. The width and height are ignored.
void TLix_Feeling::SetBounds(int32_t x, int32_t y, int32_t, int32_t) {
    X = x;
    Y = y;
    std::unique_ptr<Tqo_MrgFile> archive;
    try {
        archive = std::make_unique<Tqo_MrgFile>(kLixGameArchive);
    } catch (const std::exception& e) {
        LogWarning(std::string("table panels: ") + e.what(), "mini-game");
    }
    for (int32_t i = 1; i <= 8; ++i) {
        // Button 6 uses the strip's cell {0, 100, 20, 120} and stands at X + 28, Y + 29. The name
        // is null when the archive failed, because the button would otherwise look it up among the
        // menu pictures.
        auto button = std::make_unique<TLix_GameBtn>(archive.get(), 1, TLix_FrameRect{0, 20 * (i - 1), 20, 20 * i},
                                                     archive ? "Btn_feeling" : nullptr);
        button->SetBounds(static_cast<uint16_t>(X + 3 + 25 * ((i - 1) % 4)),
                          static_cast<uint16_t>(Y + 4 + 25 * ((i - 1) / 4)), 20, 20);
        button->Kind = 2;
        button->Tag = i;
        button->OnClick = [this](int32_t tag) { Click(tag); };
        button->HoverEnabled = 1;
        button->OnHover = [this](int32_t tag) { DrawTip(tag); };
        Buttons[i - 1] = std::move(button);
    }
}

// Only reports the choice. Nothing plays here; that takes a call of Show with the seat.
void TLix_Feeling::Click(int32_t emote) {
    if (OnEmote) OnEmote(emote);
}

void TLix_Feeling::Show(int32_t seat, int32_t emote) {
    // The slot tables have four entries: seats outside 1-4 (and any seat of a panel
    // without seats) play nothing.
    if (seat < 1 || seat > static_cast<int32_t>(Animations.size())) return;
    const int32_t slot = seat - 1;
    CurrentEmote = static_cast<uint8_t>(emote);
    EmoteStart = UiTick();
    // Small shifts per slot, added to the bubble's corner before the emote's own offset. Seat 1
    // with emote 5 gives 418 + 8 + 11 = 437 and 287 + 0 + 13 = 300.
    static constexpr int32_t kDx[4] = {8, 2, 2, 8}, kDy[4] = {0, 0, 10, 10};
    const auto [bx, by] = BubblePos.at(static_cast<std::size_t>(slot));
    BubbleX = bx;
    BubbleY = by;
    const int32_t x = bx + kDx[slot], y = by + kDy[slot];
    // Has to stand before the lookup below, which subtracts one and indexes without a check of its
    // own.
    if (emote < 1 || emote > kEmotes) return;
    TLix_Ani& ani = *Animations[static_cast<std::size_t>(slot)][static_cast<std::size_t>(emote - 1)];
    if (emote <= 2)
        ani.Play(x + 4, y + 10, 100, 3000);
    else if (emote <= 4)
        ani.Play(x + 52, y + 5, 100, 3000);
    else if (emote <= 8)
        ani.Play(x + 11, y + 13, 3000, 3000);
    else
        ani.Play(x + 27, y - 13, 100, 1000);
}

void TLix_Feeling::Draw(Tqo_MenuHandler& handler) {
    if (Background && WorkPic() != nullptr) WorkPic()->Blit(X, Y, *Background, 1);
    for (auto& button : Buttons)
        if (button) button->Draw(handler);
    for (std::size_t slot = 0; slot < Animations.size(); ++slot) {
        for (auto& ani : Animations[slot]) {
            // The bubble is painted just before its animation runs, so that it lies beneath it,
            // and only while that animation is running.
            if (ani->Running && slot < Bubbles.size() && Bubbles[slot] && WorkPic() != nullptr)
                WorkPic()->Blit(BubblePos[slot].first, BubblePos[slot].second, *Bubbles[slot], 1);
            ani->Run();
        }
    }
}

// Centres the tip over the button and keeps it on an 800 x 600 screen. Eight bytes give a width of
// 68: over a 20 wide button at 500 it starts at 476, while at 780 it would start at 756, end at
// 824 and is moved back to 732.
TLix_Feeling::TipBox TLix_Feeling::PlaceTip(int32_t buttonX, int32_t buttonY, int32_t buttonWidth,
                                            std::size_t textBytes) {
    TipBox box;
    box.W = 8 * static_cast<int32_t>(textBytes) + 4;
    box.X = buttonX - (box.W - buttonWidth) / 2;
    box.Y = buttonY - 20;
    if (box.X + box.W > 800)
        box.X = 800 - box.W;
    else if (box.X < 0)
        box.X = 0;
    if (box.Y + 19 > 600)
        box.Y = 581;
    else if (box.Y < 0)
        box.Y = 0;
    return box;
}

// Called through OnHover, so the tip is painted anew in each frame in which the button reports a
// hover.
void TLix_Feeling::DrawTip(int32_t tag) {
    if (tag < 1 || tag > 8) return;
    const TLix_GameBtn* button = Buttons[static_cast<std::size_t>(tag - 1)].get();
    if (button == nullptr) return;
    const ByteString text = Kind == 1 ? ByteString(kLixEmoteTexts[tag - 1]) : ByteString();
    const TipBox box = PlaceTip(button->X, button->Y, button->Width, text.size());
    if (ChineseRenderer() != nullptr && WorkPic() != nullptr)
        ChineseRenderer()->DrawTextOnPic(box.X + 2, box.Y + 2, 0, 0x0841, 0xFFE0, box.W, 19, text, *WorkPic(), false);
}

// ---- TLix_Num -----------------------------------------------------------------------------------

TLix_Num::TLix_Num(uint8_t mode) : Mode(mode) {
    Digits = LoadLixPicture(kLixGameArchive, "Str_Num");
    // The digits stand side by side in 55 x 55 cells, so 7 is {385, 0, 440, 55}.
    for (int32_t d = 0; d < 10; ++d) DigitRects[static_cast<std::size_t>(d)] = {55 * d, 0, 55 * d + 55, 55};
}

void TLix_Num::SetBounds(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
    X = x;
    Y = y;
    Width = width;
    Height = height;
}

void TLix_Num::Start(int32_t seconds) {
    LastStep = UiTick();
    Value = seconds;
    Running = 1;
}

void TLix_Num::Tick() {
    if (!Running) return;
    const uint32_t now = UiTick();
    if (Value != 0 && TickPassed(now, LastStep, 1000)) {
        // Mode 0 catches up after a long gap, while other modes take off one however late the call
        // is. With 3400 ms gone, 10 becomes 7 or 9. The 400 ms left over are not carried, since
        // LastStep is set to now.
        const int64_t step = Mode == 0 ? int64_t{(now - LastStep) / 1000} : 1;
        const int64_t left = int64_t{Value} - step;
        Value = left < 0 ? 0 : static_cast<int32_t>(left);
        LastStep = now;
    }
    if (Value == 0) {
        // Cleared before the callback so that OnExpire can call Start again without its work being
        // undone. A Start with 0 seconds expires at the next Tick.
        Running = 0;
        if (OnExpire) OnExpire();
    }
}

void TLix_Num::Draw(Tqo_MenuHandler&) {
    if (Running) DrawDigits();
}

// Running is not tested, so an owner can set Value itself and paint without Start. Only 1 to 99 is
// painted.
void TLix_Num::DrawDigits() {
    if (Value <= 0 || Value > 99 || !Digits || WorkPic() == nullptr) return;
    const int32_t tens = Value / 10, ones = Value % 10;
    // X is the middle of the number, not its left edge: two digits span X - 55 to X + 55, and a
    // single one starts at X - 27.
    if (tens != 0) {
        WorkPic()->BlitRect(X - 55, Y, *Digits, LixRect(DigitRects[static_cast<std::size_t>(tens)]), 1);
        WorkPic()->BlitRect(X, Y, *Digits, LixRect(DigitRects[static_cast<std::size_t>(ones)]), 1);
    } else {
        WorkPic()->BlitRect(X - 27, Y, *Digits, LixRect(DigitRects[static_cast<std::size_t>(ones)]), 1);
    }
}

// ---- hover tips of the tables' seats and panels ----------------------------------------------

void DrawTablePanelTip(Tqo_PlainPic& work, int32_t x, int32_t y, const ByteString& text) {
    if (!ChineseRenderer() || text.empty()) return;
    const int32_t width = 8 * static_cast<int32_t>(text.size()) + 4;
    // Only the right edge is kept on the screen. Ten bytes are 84 wide, so a tip at 750 moves to
    // 716.
    if (x + width > 800) x = 800 - width;
    ChineseRenderer()->DrawTextOnPic(x + 2, y + 2, 0, 0x0841, 0xFFE0, width, 19, text, work, false);
}

ByteString TableChipTip(uint8_t chipKind, const ByteString& points) {
    // Kinds 0 and 1 both take the first name and kind 2 the second. A kind past the list gives
    // just the colon and the points.
    const std::size_t index = chipKind <= 1 ? 0 : std::size_t{chipKind} - 1;
    const ByteString name = index < CurrencyNames.size() ? ByteString(CurrencyNames[index]) : ByteString();
    return name + ":" + points;
}

bool TableTipsDue() { return MenuHandler() && UiTick() - MenuHandler()->HintStart > 400; }

// Entry 0 stays empty, so a portrait number is its own index: man 1-4, woman 5-9, bman 10-13,
// bwoman 14-18. The order of the groups therefore fixes which face a number means.
std::array<std::unique_ptr<Tqo_Mem8bit>, 19> LoadSeatPortraits() {
    std::array<std::unique_ptr<Tqo_Mem8bit>, 19> heads;
    const std::pair<const char*, int32_t> groups[4] = {{"man", 4}, {"woman", 5}, {"bman", 4}, {"bwoman", 5}};
    std::size_t index = 1;
    for (const auto& [prefix, count] : groups)
        for (int32_t n = 1; n <= count; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "%s%.2d", prefix, n);
            heads[index++] = LoadLixPicture(kLixGameArchive, name);
        }
    return heads;
}

void BlitStripFrame(Tqo_PlainPic& work, const Tqo_Mem8bit* pic, int32_t frames, int64_t index, int32_t x, int32_t y) {
    if (!pic || frames <= 0) return;
    const int32_t w = pic->Width() / frames;
    // The index wraps, so 7 in a strip of 5 frames shows frame 2. It must not be negative, as the
    // remainder would be negative too and the cell would fall left of the picture.
    const auto f = static_cast<int32_t>(index % frames);
    work.BlitRect(x, y, *pic, TRect{w * f, 0, w * (f + 1), pic->Height()}, 1);
}

TableLeaveBox::TableLeaveBox()
    : Panel(LoadLixPicture(kLixGameArchive, "F_Confirm")),
      Yes(LoadLixPicture(kLixGameArchive, "Btn_LYes")),
      No(LoadLixPicture(kLixGameArchive, "Btn_LNO")) {}

// Paints only the first 70 x 34 cell of each button picture and does not follow the mouse.
void TableLeaveBox::Draw(Tqo_PlainPic& work, int32_t tableX, int32_t tableY) const {
    if (Panel) work.Blit(tableX + 174, tableY + 198, *Panel, 1);
    if (Yes) work.BlitRect(tableX + 189, tableY + 230, *Yes, TRect{0, 0, 70, 34}, 1);
    if (No) work.BlitRect(tableX + 275, tableY + 230, *No, TRect{0, 0, 70, 34}, 1);
}

// Seat 1 is at the bottom, 2 at the right, 3 at the top and 4 at the left. Any other seat gives
// the table's own corner, so callers that must not paint there check the seat first.
std::pair<int32_t, int32_t> TableSeatHead(int32_t seat) {
    static constexpr std::array<std::pair<int32_t, int32_t>, 5> kHeads{{{0, 0}, {83, 383}, {453, 320}, {381, 11}, {9, 39}}};
    return seat >= 1 && seat <= 4 ? kHeads[static_cast<std::size_t>(seat)] : kHeads[0];
}

void BlitLoaded(Tqo_PlainPic& work, const std::unique_ptr<Tqo_Mem8bit>& pic, int32_t x, int32_t y) {
    if (pic) work.Blit(x, y, *pic, 1);
}

void MakeTableCountdowns(int32_t tableX, int32_t tableY, std::unique_ptr<TLix_Num>& countdown,
                         std::unique_ptr<TLix_Num>& scoreCountdown) {
    countdown = std::make_unique<TLix_Num>(0);
    countdown->SetBounds(static_cast<uint16_t>(tableX + 267), static_cast<uint16_t>(tableY + 243), 55, 55);
    scoreCountdown = std::make_unique<TLix_Num>(0);
    // 82 + 185 and 108 + 135 come to the same 267 and 243 as above, so both countdowns appear at
    // one spot on the table.
    scoreCountdown->SetBounds(static_cast<uint16_t>(tableX + 82 + 185), static_cast<uint16_t>(tableY + 108 + 135), 55, 55);
}

void DrawScoreWindowEnd(Tqo_PlainPic& work, int32_t wx, int32_t wy, const std::unique_ptr<Tqo_Mem8bit>& again,
                        const std::unique_ptr<Tqo_Mem8bit>& over, TLix_Num& countdown, uint32_t shownMs) {
    if (again) work.BlitRect(wx + 100, wy + 225, *again, TRect{0, 0, 70, 34}, 1);
    if (over) work.BlitRect(wx + 200, wy + 225, *over, TRect{0, 0, 70, 34}, 1);
    // shownMs is the time since the window opened, so 4200 gives 11. From 15000 on the value is 0
    // or below and no digits are painted.
    countdown.Value = 15 - static_cast<int32_t>(shownMs / 1000);
    countdown.DrawDigits();
}

// Entries 1 to 4 must not be null; entry 0 is not read. Without a menu handler the hovers keep
// their last state.
void UpdateSeatHovers(int32_t tableX, int32_t tableY, const std::array<SeatHover*, 5>& hovers) {
    const Tqo_MenuHandler* h = MenuHandler();
    if (h == nullptr) return;
    for (int32_t seat = 1; seat <= 4; ++seat) {
        const auto [hx, hy] = TableSeatHead(seat);
        hovers[static_cast<std::size_t>(seat)]->Update(tableX + hx, tableY + hy, h->MouseX, h->MouseY);
    }
}

void DrawTableAndSeats(Tqo_PlainPic& work, int32_t tableX, int32_t tableY, const std::unique_ptr<Tqo_Mem8bit>& back,
                       const std::unique_ptr<Tqo_Mem8bit>& board, const Tqo_Mem8bit* frame,
                       const std::array<std::unique_ptr<Tqo_Mem8bit>, 19>& portraits,
                       const std::array<int32_t, 5>& portraitOf) {
    BlitLoaded(work, back, tableX, tableY);
    BlitLoaded(work, board, tableX + 82, tableY + 108);
    for (int32_t seat = 1; seat <= 4; ++seat) {
        const auto [hx, hy] = TableSeatHead(seat);
        if (frame) work.Blit(tableX + hx, tableY + hy, *frame, 1);
        const int32_t portrait = portraitOf[static_cast<std::size_t>(seat)];
        // A number outside 1-18 leaves the frame empty. The portrait is painted after the frame so
        // that it lies on top.
        if (portrait >= 1 && portrait <= 18 && portraits[static_cast<std::size_t>(portrait)])
            work.Blit(tableX + hx + 5, tableY + hy + 26, *portraits[static_cast<std::size_t>(portrait)], 1);
    }
}

// The head area is 60 x 60 at the spot where DrawTableAndSeats puts the portrait. The chip area
// ends at hy + 25, above the head's hy + 26, so the two are not both true at once.
void SeatHover::Update(int32_t hx, int32_t hy, int32_t mx, int32_t my) {
    Head = mx >= hx + 5 && mx < hx + 65 && my >= hy + 26 && my < hy + 86;
    Chips = mx >= hx && mx < hx + 40 && my >= hy && my < hy + 25;
}

void DrawSeatTips(Tqo_PlainPic& work, int32_t hx, int32_t hy, const SeatHover& hover, const ByteString& name,
                  uint8_t currency, const ByteString& chips) {
    if (hover.Head) DrawTablePanelTip(work, hx + 5, hy + 26, name);
    // Chips have a tip only for currencies 1 and 2; for others the hover shows nothing.
    if (hover.Chips && (currency == 1 || currency == 2)) DrawTablePanelTip(work, hx, hy, TableChipTip(currency, chips));
}

// ---- TrimTextSpaces -----------------------------------------------------------------------------

ByteString TrimTextSpaces(const ByteString& text) {
    // The cast matters: where char is signed, bytes from 128 up would be negative and pass the
    // test for 32 or less, so double-byte text would be trimmed away.
    auto byteAt = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    std::size_t first = 0, last = text.size();
    while (first < last) {
        if (byteAt(first) <= 32)
            ++first;
        else if (first + 1 < last && GlyphIndexOf(byteAt(first), byteAt(first + 1)) == kLixFullWidthSpaceGlyph)
            first += 2;
        else
            break;
    }
    // Stops at first, so a text of nothing but spaces ends with both equal and gives an empty
    // string. With two spaces, "ab" and one space, first is 2 and last is 4.
    while (last > first) {
        if (byteAt(last - 1) <= 32)
            --last;
        else if (last - first >= 2 && GlyphIndexOf(byteAt(last - 2), byteAt(last - 1)) == kLixFullWidthSpaceGlyph)
            last -= 2;
        else
            break;
    }
    return text.substr(first, last - first);
}

}  // namespace qc
