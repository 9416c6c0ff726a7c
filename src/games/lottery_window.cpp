/*
 * Runs the number lottery's purchase window and its number picker: the player fills ball slots,
 * confirms to list the resulting six-number groups, or buys. A ball click stores its slot and
 * opens the picker, whose answer goes through SetSlotNumber into the two number lists that confirm
 * and buy both read. Small bundles are expanded on the spot. Large ones go to a worker whose
 * finished blocks Draw takes up each frame, so the group list and totals change on the main thread
 * alone. StopGenerator must run before the list is cleared for new content, because it appends the
 * worker's last blocks.
 */
#include "games/lottery_window.h"

#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "engine/util/numeric.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct GamesLotteryWindowInstances {
    TB_SelectNumForm* SelectNumForm = nullptr;
    TB_SelectNumPop* SelectNumPop = nullptr;
};

// Gives a reference to the stored pointer itself, so Open and the destructor can write through it.
// Null means that the window does not exist.
TB_SelectNumForm*& SelectNumForm() { return Instance<GamesLotteryWindowInstances>().SelectNumForm; }
TB_SelectNumPop*& SelectNumPop() { return Instance<GamesLotteryWindowInstances>().SelectNumPop; }

namespace {

constexpr uint16_t kLotteryTextColour = 0x0841;
constexpr int32_t kLotteryRowHeight = 16;
// Direct expansion on the main thread stays below this many groups (the smart bundle
// takes it itself too).
constexpr uint64_t kLotteryDirectLimit = 1000;

void LotteryNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// Without an own role the money counts as 0, so a purchase with a price above zero is refused.
uint32_t LotteryMoney() { return OwnRole() != nullptr ? OwnRole()->Money : 0; }

ByteString LotteryDecimal(uint64_t v) { return std::to_string(v); }

Tqo_Label* LotteryLabel(Tqo_GrBasic* parent, const char* text, int32_t left, int32_t top, int32_t width) {
    auto* l = new Tqo_Label(parent);
    l->SetCaption(text);
    l->SetBounds(left, top, width, 20);
    l->SetFontColor(kLotteryTextColour);
    l->SetBackColor(0);
    return l;
}

Tqo_Button* LotteryButton(Tqo_GrBasic* parent, const char* picture, int32_t left, int32_t top, int32_t width,
                          int32_t height) {
    auto* b = new Tqo_Button(parent);
    b->Picture = MenuPictureIndex(picture);
    b->SetBounds(left, top, width, height);
    return b;
}

const char* LotteryPicture(const char* simplified, const char* traditional) {
    return IsSimplifiedChinese(false) ? simplified : traditional;
}

void LotteryShow(Tqo_GrBasic* e, bool flag) {
    if (e != nullptr) e->SetVisible(flag);
}

// Both looks of a tab lie side by side in one picture: the left 86 pixels unselected, the right 86
// selected.
void LotterySelectTab(TB_Image& tab, bool selected) {
    tab.SourceRect = selected ? platform::Rect{86, 0, 172, 30} : platform::Rect{0, 0, 86, 30};
}

// The message builder for the purchases; none before the connection exists.
Tqo_MsgSender* LotterySender() {
    return &Required(MsgSender());
}

// Gives exactly `length` values whatever the number of picks: missing ones are 0, surplus ones are
// cut. Seven numbers with a length of 49 become those seven followed by 42 zeros.
std::vector<int64_t> LotteryBytes(const std::vector<uint8_t>& numbers, std::size_t length) {
    std::vector<int64_t> out(length, 0);
    for (std::size_t i = 0; i < numbers.size() && i < length; ++i) out[i] = numbers[i];
    return out;
}

}  // namespace

// The ball pictures form one strip of cells 25 pixels wide, indexed by the number, with the empty
// ball at 0. Number 7 shows the pixels from 175 up to 200.
void ShowLotteryBall(TB_Image& ball, uint8_t v) {
    const int32_t x = 25 * int32_t{v};
    ball.SourceRect = platform::Rect{x, 0, x + 25, 24};
}

// ---- TB_GroupListBox --------------------------------------------------------------------------

void TB_GroupListBox::Counted() {
    // Painting and mouse hits go by Count and not by the store, so each method that appends to the
    // store has to finish here.
    Count = Store.Count();
    SetTopIndex(TopIndex);
}

// Marks are line indexes, so they must go together with the lines; otherwise new lines at the same
// positions would show up as marked.
void TB_GroupListBox::Clear() {
    Store.Clear();
    Marks.clear();
    TB_ListBox::Clear();
}

void TB_GroupListBox::ClearAndReserve(uint64_t lines) {
    Clear();
    Store.Reserve(lines);
}

void TB_GroupListBox::AddGroup(const uint8_t* group) {
    Store.AppendGroup(group);
    Counted();
}

void TB_GroupListBox::AddGroups(std::string_view bytes) {
    if (bytes.size() < 6) return;
    // Reads whole groups only: 20 bytes give three groups and the last two bytes are left out.
    // Count is brought up once after the loop instead of per group.
    for (std::size_t at = 0; at + 6 <= bytes.size(); at += 6)
        Store.AppendGroup(reinterpret_cast<const uint8_t*>(bytes.data() + at));
    Counted();
}

void TB_GroupListBox::AddText(const ByteString& text) {
    Store.AppendText(text);
    Counted();
}

// Takes the block over by move, so the caller must not use its contents afterwards.
void TB_GroupListBox::AddBlock(LotteryGroupStore::Block&& block) {
    Store.AppendBlock(std::move(block));
    Counted();
}

int64_t TB_GroupListBox::RowAtMouse() const {
    if (MenuHandler() == nullptr) return -1;
    const TPoint p = ScreenPos();
    // The row rectangles are relative to the list, so the mouse position is made relative too; 64
    // bits keep the subtraction from overflowing.
    const int64_t mx = int64_t{MenuHandler()->MouseX} - p.X;
    const int64_t my = int64_t{MenuHandler()->MouseY} - p.Y;
    for (std::size_t i = 0; i < RowRects.size(); ++i) {
        const int64_t index = int64_t{TopIndex} + static_cast<int64_t>(i);
        if (index >= Count) break;
        const platform::Rect& r = RowRects[i];
        if (mx >= r.Left && mx < r.Right && my >= r.Top && my < r.Bottom) return index;
    }
    return -1;
}

// Asks the store for text only for the rows on screen, so the cost of a frame does not grow with
// the number of groups. The background is drawn even for an empty list.
void TB_GroupListBox::Paint() {
    const TPoint p = ScreenPos();
    DrawMenuPictureRect(Picture, p.X, p.Y, platform::Rect{0, 0, Width, Height}, true);
    if (RowRects.empty() || Count <= 0) return;
    // The first row's width serves for all rows.
    const int32_t w = RowRects[0].Right - RowRects[0].Left;
    for (std::size_t i = 0; i < RowRects.size(); ++i) {
        const int64_t index = int64_t{TopIndex} + static_cast<int64_t>(i);
        if (index >= Count) break;
        const uint16_t back = Marked(index) ? 0x07FF : 0;
        const int32_t x = CheckedAdd(p.X, RowRects[i].Left);
        const int32_t y = CheckedAdd(p.Y, RowRects[i].Top);
        if (back != 0) FillUiRect(platform::Rect{x, y, CheckedAdd(x, w), CheckedAdd(y, kLotteryRowHeight)}, back);
        DrawSizedText(0, x, y, 0, kLotteryTextColour, back, w, kLotteryRowHeight, CutName(Store.LineText(index), w / 8),
                      true);
    }
}

// Toggles the mark of the line under the mouse. The position comes from the menu handler through
// RowAtMouse, not from the arguments.
void TB_GroupListBox::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (!Enabled || Count < 1) return;
    const int64_t index = RowAtMouse();
    if (index < 0) return;
    // erase returns 0 when the line was not marked, and only then is it inserted.
    if (!Marks.erase(index)) Marks.insert(index);
    LastClicked = static_cast<int32_t>(std::min<int64_t>(index, INT32_MAX));
}

// ---- TB_SelectNumForm: creation -------------------------------------------------------------------

TB_SelectNumForm::TB_SelectNumForm() {
    Picture = MenuPictureIndex("lote06");
    SetBorderWidth(0);
    CaptionHeight = 0;
    SetBounds(150, 50, 570, 449);

    // The array index is the tab's tag and also the mode number passed to SetMode. The screen
    // order differs: from left to right the modes are 3, 2, 4, 1, 0.
    static const char* const kTabTexts[5] = {"自选号码", "电脑选号", "连碰包牌", "聪明包牌", "组合包牌"};
    static const int32_t kTabLefts[5] = {460, 351, 133, 24, 242};
    const int32_t tabPicture = MenuPictureIndex("lote01");
    for (int t = 0; t < 5; ++t) {
        auto* tab = new TB_Image(this);
        tab->Picture = tabPicture;
        tab->Tag = t;
        tab->SetBounds(kTabLefts[t], 25, 86, 30);
        tab->SetText(kTabTexts[t]);
        tab->OnPress = [this](int32_t tag, int32_t) {
            // Tab 1 takes its own path, because ComputerTabClick may refuse while the sale is
            // closed and then has to leave the list and the mode as they are.
            if (tag == 1) {
                ComputerTabClick();
                return;
            }
            GroupList->Clear();
            SetMode(tag == 0 ? 0 : static_cast<uint8_t>(tag));
        };
        Tabs[static_cast<std::size_t>(t)] = tab;
    }
    SelectAllLabel = new TB_Label(this);
    SelectAllLabel->SetCaption("全部");
    SelectAllLabel->SetBounds(20, 300, 80, 20);
    SelectAllLabel->SetFontColor(kLotteryTextColour);
    SelectAllLabel->SetBackColor(0);
    SelectAllLabel->OnClick = [this](int32_t, int32_t) { SelectAll(); };
    TotalLabels[0] = LotteryLabel(this, "总组数", 15, 405, 100);
    TotalLabels[1] = LotteryLabel(this, "0", 70, 405, 100);
    TotalLabels[2] = LotteryLabel(this, "总金额", 200, 405, 100);
    TotalLabels[3] = LotteryLabel(this, "0", 255, 405, 100);
    GroupList = new TB_GroupListBox(this);
    GroupList->MoveTo(280, 75);
    CloseButton = LotteryButton(this, "cls002", 545, 9, 16, 16);
    CloseButton->SetCursor(9);
    CloseButton->OnClick = [this] { CloseClick(); };

    const int32_t ballPicture = MenuPictureIndex("lote_k1");
    // Balls start at the origin without a place of their own; SetMode positions those that its
    // mode uses.
    auto makeBall = [&](int32_t tag) {
        auto* b = new TB_Image(this);
        b->Picture = ballPicture;
        b->Tag = tag;
        b->SetBounds(0, 0, 25, 24);
        b->OnPress = [this](int32_t t, int32_t) { BallClick(t); };
        return b;
    };
    // The tag tells SetSlotNumber which row of balls was clicked: 0 to 48 is the main grid, 50 to
    // 98 the second grid, 100 to 104 the preferred numbers. Changing these offsets means changing
    // the ranges there.
    for (int32_t i = 0; i < 49; ++i) GridBalls[static_cast<std::size_t>(i)] = makeBall(i);
    for (int32_t i = 0; i < 49; ++i) SecondBalls[static_cast<std::size_t>(i)] = makeBall(50 + i);
    for (int32_t i = 0; i < 5; ++i) PreferredBalls[static_cast<std::size_t>(i)] = makeBall(100 + i);

    GroupLabels[0] = LotteryLabel(this, "优先使用号码", 20, 75, 120);
    GroupLabels[1] = LotteryLabel(this, "不使用号码", 20, 135, 100);
    GroupLabels[2] = LotteryLabel(this, "第一组号码", 20, 110, 120);
    GroupLabels[3] = LotteryLabel(this, "第二组号码", 20, 160, 100);
    GroupLabels[4] = LotteryLabel(this, "第一组使用数", 15, 75, 100);
    FirstCountBox = new TB_ComboBox(this);
    for (const char* item : {"1", "2", "3", "4", "5"}) FirstCountBox->AddItem(item);
    FirstCountBox->SetText("1");
    FirstCountBox->MoveBy(120, 70);

    FramePicture = MenuPictureIndex("lote03");
    ConfirmButton = LotteryButton(this, LotteryPicture("lote15s", "lote15"), 28, 354, 86, 30);
    ConfirmButton->OnClick = [this] { ConfirmClick(); };
    // Lies exactly over the confirm button, so the two must be swapped and not shown together.
    StopButton = LotteryButton(this, LotteryPicture("lote14s", "lote14"), 28, 354, 86, 30);
    StopButton->OnClick = [this] { StopClick(); };
    ResetButton = LotteryButton(this, LotteryPicture("lote13s", "lote13"), 177, 354, 86, 30);
    ResetButton->OnClick = [this] { ResetClick(); };
    BuyButton = LotteryButton(this, LotteryPicture("lote16s", "lote16"), 436, 400, 86, 30);
    BuyButton->OnClick = [this] { BuyClick(); };
    // Has to come after all controls are made, since it reaches through the tab, ball, label and
    // button pointers without testing them.
    SetMode(0);
    // Windows are made hidden; SetMode set the visibility its mode wants for the moment
    // the window is shown.
    SetVisible(false);
}

TB_SelectNumForm::~TB_SelectNumForm() {
    // The worker never outlives the window it reports to.
    Generator.reset();
    // Clears the shared pointer only if it names this window, so that destroying another instance
    // would not hide the current one.
    if (SelectNumForm() == this) SelectNumForm() = nullptr;
}

// Does nothing when the window exists, so message handlers can call it freely before using the
// pointer. The picker is created along with the window.
void TB_SelectNumForm::Open() {
    if (SelectNumForm() != nullptr) return;
    SelectNumForm() = new TB_SelectNumForm();
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(SelectNumForm());
    TB_SelectNumPop::Open();
}

// Each showing starts afresh in mode 0, with earlier picks dropped. `byEffect` is remembered
// because Close has to finish the waiting effect in that case.
void TB_SelectNumForm::Show(bool byEffect) {
    OpenedByEffect = byEffect;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    } else {
        SetVisible(true);
    }
    SetMode(0);
}

// Does not stop a running generator; CloseClick does that first. After a close from elsewhere the
// worker goes on, and Draw keeps taking up its blocks while the window is hidden.
void TB_SelectNumForm::Close() {
    // Only the effect that opened the window waits for it; a close by the draw of the
    // period must not take another effect off the queue.
    if (OpenedByEffect) {
        // The flag is dropped before the call, so a second Close, even one made from within
        // FinishEffect, finishes no further effect.
        OpenedByEffect = false;
        Context().Scene().FinishEffect();
    }
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        MenuHandler()->HideLater(this);
    } else {
        SetVisible(false);
    }
}

// ---- drawing -----------------------------------------------------------------------------------------

void TB_SelectNumForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(FramePicture, CheckedAdd(Left, 68), CheckedAdd(Top, 404), true);
    DrawMenuPicture(FramePicture, CheckedAdd(Left, 250), CheckedAdd(Top, 404), true);
}

void TB_SelectNumForm::Draw(Tqo_MenuHandler& handler) {
    // Every registered window is drawn each frame, hidden or not: the generator's groups
    // are taken up here even while the window is hidden.
    PumpGenerator();
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
    // Drawn after the window's own controls, so the picker lies on top of them.
    if (SelectNumPop() != nullptr) SelectNumPop()->Draw(handler);
}

// ---- modes and slots ----------------------------------------------------------------------------------

void TB_SelectNumForm::SetMode(uint8_t m) {
    // Resets the window for a mode: empties the picks, blanks the balls it places, zeroes the
    // totals and shows the mode's controls. A mode above 4 changes nothing.
    if (m > 4) return;
    Mode = m;
    // What the lists hold depends on the mode. Mode 0 uses MainNumbers as six fixed slots, mode 2
    // as the bundle's numbers. Mode 3 keeps the preferred numbers there and the excluded ones in
    // SecondNumbers; mode 4 keeps the first and the second group.
    MainNumbers.clear();
    SecondNumbers.clear();
    for (TB_Image* tab : Tabs) LotterySelectTab(*tab, false);
    LotterySelectTab(*Tabs[m], true);
    // Both start hidden; modes 2 to 4 bring the confirm button back, and the stop button appears
    // only with a generator.
    LotteryShow(ConfirmButton, false);
    LotteryShow(StopButton, false);
    LotteryShow(ResetButton, true);
    LotteryShow(BuyButton, true);
    // Labels 1 and 3 carry the values; 0 and 2 are their fixed headings.
    TotalLabels[1]->SetCaption("0");
    TotalLabels[3]->SetCaption("0");
    auto place = [](TB_Image* b, int32_t x, int32_t y, bool shown) {
        b->SetLeft(x);
        b->SetTop(y);
        ShowLotteryBall(*b, 0);
        b->SetVisible(shown);
    };
    auto hideAll = [](auto& balls) {
        for (TB_Image* b : balls) b->SetVisible(false);
    };
    const bool smart = m == 3;
    LotteryShow(GroupLabels[0], smart);
    LotteryShow(GroupLabels[1], smart);
    LotteryShow(SelectAllLabel, m == 2);
    switch (m) {
    case 0:
        // Here 0 stands for an empty slot and the size stays 6, so all six balls show from the
        // start. In modes 2 to 4 the lists begin empty and grow without gaps.
        MainNumbers.assign(6, 0);
        for (int32_t i = 0; i < 49; ++i)
            if (i < 6)
                place(GridBalls[static_cast<std::size_t>(i)], 28 + 35 * i, 80, true);
            else
                GridBalls[static_cast<std::size_t>(i)]->SetVisible(false);
        hideAll(PreferredBalls);
        break;
    case 1:
        LotteryShow(ResetButton, false);
        LotteryShow(BuyButton, false);
        hideAll(GridBalls);
        hideAll(PreferredBalls);
        break;
    case 2:
    case 3:
    case 4: {
        LotteryShow(ConfirmButton, true);
        // The grid has seven columns 35 pixels apart; only the first row's top and the row step
        // vary by mode. In mode 3, slot 16 is column 2 of row 2, at x = 28 + 70 = 98 and y = 160 +
        // 68 = 228.
        const int32_t top = m == 2 ? 80 : m == 3 ? 160 : 130;
        const int32_t step = m == 4 ? 27 : 34;
        // Only slot 0 is visible at first; PutNumber uncovers the next slot as each one is filled.
        for (int32_t i = 0; i < 49; ++i)
            place(GridBalls[static_cast<std::size_t>(i)], 28 + 35 * (i % 7), top + step * (i / 7), i == 0);
        if (smart)
            for (int32_t i = 0; i < 5; ++i) place(PreferredBalls[static_cast<std::size_t>(i)], 28 + 35 * i, 100, i == 0);
        else
            hideAll(PreferredBalls);
        break;
    }
    default:
        break;
    }
    if (m == 4) {
        LotteryShow(GroupLabels[2], true);
        LotteryShow(GroupLabels[3], true);
        GroupLabels[3]->SetTop(160);
        LotteryShow(GroupLabels[4], true);
        FirstCountBox->SetShown(true);
        // The second grid hangs from its label: with the label at 160 its first row is at 185.
        // Reflow uses the same 25 and 27 and must stay in step with this.
        const int32_t t = GroupLabels[3]->Top;
        for (int32_t i = 0; i < 49; ++i)
            place(SecondBalls[static_cast<std::size_t>(i)], 28 + 35 * (i % 7), t + 25 + 27 * (i / 7), i == 0);
    } else {
        FirstCountBox->SetShown(false);
        hideAll(SecondBalls);
        for (int i = 2; i < 5; ++i) LotteryShow(GroupLabels[static_cast<std::size_t>(i)], false);
    }
}

// Replaces the number in slot i, or appends when i is just past the end, and then uncovers the
// following slot. `showLimit` is the first slot that uncovers nothing: with 20, slots 0 to 20 can
// appear, which makes 21 numbers. False means that nothing was changed.
bool TB_SelectNumForm::PutNumber(std::vector<uint8_t>& list, BallSet set, int32_t i, uint8_t v, int32_t showLimit) {
    // The slot itself is skipped, so picking the number it already holds is no duplicate.
    if (v != 0 && !list.empty())
        for (std::size_t j = 0; j < list.size(); ++j)
            if (static_cast<int32_t>(j) != i && list[j] == v) {
                LotteryNote("这个数字你已经选了");
                return false;
            }
    // Only the slot right after the last number can be offered; anything else is ignored.
    if (i < 0 || i > static_cast<int32_t>(list.size()) || i >= set.size) return false;
    if (i == static_cast<int32_t>(list.size())) list.push_back(0);
    list[static_cast<std::size_t>(i)] = v;
    ShowLotteryBall(*set.balls[i], v);
    if (i < showLimit && i + 1 < set.size) set.balls[i + 1]->SetVisible(true);
    return true;
}

// Closes the gap by shifting later numbers down one slot. Removing slot 0 from 5, 9, 12 leaves 9,
// 12 in slots 0 and 1; slot 2 is blanked and stays visible as the next free one, and slot 3 is
// hidden.
void TB_SelectNumForm::RemoveNumber(std::vector<uint8_t>& list, BallSet set, int32_t i, int32_t hideLimit) {
    if (list.empty() || i < 0 || i >= static_cast<int32_t>(list.size())) return;
    const int32_t h = static_cast<int32_t>(list.size()) - 1;
    if (h >= set.size) return;
    for (int32_t j = i; j < h; ++j) {
        list[static_cast<std::size_t>(j)] = list[static_cast<std::size_t>(j) + 1];
        ShowLotteryBall(*set.balls[j], list[static_cast<std::size_t>(j)]);
    }
    // Must mirror the limit given to PutNumber, so that exactly one free slot stays visible while
    // there is room.
    if (h < hideLimit && h + 1 < set.size) set.balls[h + 1]->SetVisible(false);
    ShowLotteryBall(*set.balls[h], 0);
    list.pop_back();
}

// Removes a number by value; false when the list does not hold it. SetSlotNumber uses it to keep a
// number out of both lists at once.
bool TB_SelectNumForm::DropNumber(std::vector<uint8_t>& list, BallSet set, uint8_t v, int32_t hideLimit) {
    const auto it = std::find(list.begin(), list.end(), v);
    if (it == list.end()) return false;
    RemoveNumber(list, set, static_cast<int32_t>(it - list.begin()), hideLimit);
    return true;
}

// Moves the second group's label 30 pixels below the row with the first group's next free slot.
// With seven first numbers, slot 7 is in the second row at 157, so the label goes to 187 and the
// second grid starts at 212.
void TB_SelectNumForm::Reflow() {
    Tqo_Label* label = GroupLabels[3];
    // With 21 numbers there is no further slot to offer, and slot 20 already lies in the third
    // row, so the label can stay.
    if (MainNumbers.size() <= 20) label->SetTop(CheckedAdd(GridBalls[MainNumbers.size()]->Top, 30));
    // Visible balls run without gaps from slot 0, so the loop may end at the first hidden one.
    // Hidden balls keep an old top until they are uncovered.
    for (int32_t j = 0; j < 49 && SecondBalls[static_cast<std::size_t>(j)]->Visible; ++j)
        SecondBalls[static_cast<std::size_t>(j)]->SetTop(CheckedAdd(label->Top, 25 + 27 * (j / 7)));
}

// Enters the picker's answer into the clicked slot: 1 to 49 sets the number, 0 clears it. `slot`
// is the ball's tag, and a tag that does not belong to the current mode is ignored.
void TB_SelectNumForm::SetSlotNumber(int32_t slot, uint8_t v) {
    if (v > 49) return;
    switch (Mode) {
    case 0: {
        if (slot < 0 || slot > 5 || MainNumbers.size() != 6) return;
        if (v != 0)
            for (int32_t j = 0; j < 6; ++j)
                if (j != slot && MainNumbers[static_cast<std::size_t>(j)] == v) {
                    LotteryNote("这个数字你已经选了");
                    return;
                }
        // Clearing writes 0 in place and shifts nothing, unlike the growing lists of the other
        // modes.
        MainNumbers[static_cast<std::size_t>(slot)] = v;
        ShowLotteryBall(*GridBalls[static_cast<std::size_t>(slot)], v);
        return;
    }
    case 2:
        if (slot < 0 || slot > 48) return;
        if (v != 0)
            PutNumber(MainNumbers, Grid(), slot, v, 48);
        else
            RemoveNumber(MainNumbers, Grid(), slot, 48);
        return;
    case 3:
        if (slot >= 0 && slot <= 48) {
            // In mode 3 the main grid edits SecondNumbers, the excluded numbers, and the five
            // preferred balls edit MainNumbers. A number entered on one side is taken off the
            // other, but only after PutNumber accepted it, so a refused entry leaves both lists
            // alone.
            if (v == 0)
                RemoveNumber(SecondNumbers, Grid(), slot, 48);
            else if (PutNumber(SecondNumbers, Grid(), slot, v, 48))
                DropNumber(MainNumbers, Preferred(), v, 4);
        } else if (slot >= 100 && slot <= 104) {
            if (v == 0)
                RemoveNumber(MainNumbers, Preferred(), slot - 100, 4);
            else if (PutNumber(MainNumbers, Preferred(), slot - 100, v, 4))
                DropNumber(SecondNumbers, Grid(), v, 48);
        }
        return;
    case 4:
        if (slot >= 0 && slot <= 48) {
            if (v == 0) {
                RemoveNumber(MainNumbers, Grid(), slot, 20);
                Reflow();
            } else if (PutNumber(MainNumbers, Grid(), slot, v, 20)) {
                // The number changes groups, so it leaves the second one; Reflow follows because
                // the first grid may have gained or lost a row.
                DropNumber(SecondNumbers, Second(), v, 20);
                Reflow();
            }
        } else if (slot >= 50 && slot <= 98) {
            const int32_t i = slot - 50;
            if (v == 0) {
                RemoveNumber(SecondNumbers, Second(), i, 20);
            } else if (PutNumber(SecondNumbers, Second(), i, v, 20)) {
                // The ball just uncovered was skipped by Reflow while hidden, so it gets its place
                // from the label's present top. After filling slot 6, ball 7 goes to the second
                // row, at label top + 25 + 27.
                if (i < 20)
                    SecondBalls[static_cast<std::size_t>(i) + 1]->SetTop(
                        CheckedAdd(GroupLabels[3]->Top, 25 + 27 * ((i + 1) / 7)));
                // Only a number leaving the first group can change that grid's height, so Reflow
                // is needed only then.
                if (DropNumber(MainNumbers, Grid(), v, 20)) Reflow();
            }
        }
        return;
    default:
        return;
    }
}

// The tag is kept because the picker answers later, through CellClick, which reads PickedSlot.
void TB_SelectNumForm::BallClick(int32_t tag) {
    PickedSlot = tag;
    if (SelectNumPop() == nullptr) return;
    SelectNumPop()->SetLeft(CheckedAdd(Left, 200));
    SelectNumPop()->SetTop(CheckedAdd(Top, 50));
    SelectNumPop()->Show();
}

// Replaces earlier picks with 1 to 49 in order and writes list and balls directly. Nothing is
// expanded until the confirm button is pressed.
void TB_SelectNumForm::SelectAll() {
    MainNumbers.clear();
    for (int32_t i = 0; i < 49; ++i) {
        MainNumbers.push_back(static_cast<uint8_t>(i + 1));
        ShowLotteryBall(*GridBalls[static_cast<std::size_t>(i)], static_cast<uint8_t>(i + 1));
        GridBalls[static_cast<std::size_t>(i)]->SetVisible(true);
    }
}

// ---- the list and the generator ----------------------------------------------------------------------

void TB_SelectNumForm::ShowTotals(uint64_t count) {
    // The amount needs 64 bits: all 49 numbers give 13,983,816 groups, and at 2000 each that is
    // 27,967,632,000.
    TotalLabels[1]->SetCaption(LotteryDecimal(count));
    TotalLabels[3]->SetCaption(LotteryDecimal(count * uint64_t{kTicketPrice}));
}

void TB_SelectNumForm::AddGroup(const uint8_t* group) {
    GroupList->AddGroup(group);
    ShowTotals(static_cast<uint64_t>(GroupList->Count));
}

// Less than one whole group leaves the list and the totals as they are.
void TB_SelectNumForm::AddGroups(std::string_view bytes) {
    if (bytes.size() < 6) return;
    GroupList->AddGroups(bytes);
    ShowTotals(static_cast<uint64_t>(GroupList->Count));
}

// Ends the worker and keeps what it finished; without a generator it does nothing. The buttons are
// left to the caller.
void TB_SelectNumForm::StopGenerator() {
    if (!Generator) return;
    Generator->RequestStop();
    // Joining comes before the last TakeGroups; a block pushed between an earlier take and the
    // thread's end would otherwise be lost.
    Generator->Join();
    // What the worker handed over before it stopped stays in the list.
    std::vector<LotteryGroupStore::Block> blocks;
    Generator->TakeGroups(blocks);
    for (LotteryGroupStore::Block& b : blocks) GroupList->AddBlock(std::move(b));
    // The blocks were moved from but are still elements of the vector, so this still tells whether
    // any arrived.
    if (!blocks.empty()) ShowTotals(static_cast<uint64_t>(GroupList->Count));
    Generator.reset();
}

// Takes up what the worker has finished since the last frame without waiting for it. The totals
// then show the groups listed so far and count up to the figure shown at the start.
void TB_SelectNumForm::PumpGenerator() {
    if (!Generator) return;
    std::vector<LotteryGroupStore::Block> blocks;
    const bool done = Generator->TakeGroups(blocks);
    for (LotteryGroupStore::Block& b : blocks) GroupList->AddBlock(std::move(b));
    if (!blocks.empty()) ShowTotals(static_cast<uint64_t>(GroupList->Count));
    if (done) {
        // An ended worker is joined at once; the buttons come back whatever the mode.
        Generator.reset();
        LotteryShow(ConfirmButton, true);
        LotteryShow(StopButton, false);
    }
}

void TB_SelectNumForm::StartGenerator(const LotteryBundle& bundle, uint64_t groups) {
    // Has to run before the list is cleared below, as it may still append blocks of the previous
    // bundle.
    StopGenerator();
    Generator = std::make_unique<TB_AddComposeNums>();
    // The worker reads the bundle without a lock, so it is written before Start and left alone
    // afterwards.
    Generator->Bundle = bundle;
    GroupList->ClearAndReserve(groups);
    Generator->Start();
    LotteryShow(ConfirmButton, false);
    LotteryShow(StopButton, true);
}

void TB_SelectNumForm::ResetClick() {
    StopGenerator();
    SetMode(Mode);
}

// The groups made so far stay in the list.
void TB_SelectNumForm::StopClick() {
    StopGenerator();
    LotteryShow(ConfirmButton, true);
    LotteryShow(StopButton, false);
}

void TB_SelectNumForm::CloseClick() {
    StopGenerator();
    Close();
}

// Lists, in ascending order, the numbers from 1 to 49 that are in neither list. BuyClick uses it
// in mode 3, where those are the numbers neither preferred nor excluded.
std::vector<uint8_t> TB_SelectNumForm::AvailableNumbers() const {
    std::vector<uint8_t> out;
    for (uint8_t v = 1; v <= 49; ++v)
        if (std::find(MainNumbers.begin(), MainNumbers.end(), v) == MainNumbers.end() &&
            std::find(SecondNumbers.begin(), SecondNumbers.end(), v) == SecondNumbers.end())
            out.push_back(v);
    return out;
}

// ---- bundles ------------------------------------------------------------------------------------------

namespace {

// Expands a bundle at once on the calling thread. One buffer serves all groups, so `add` must not
// keep the pointer it is given.
template <class Add>
void LotteryExpand(const LotteryBundle& bundle, Add add) {
    LotteryGroupWalker walker(bundle);
    LotteryGroup g{};
    while (walker.Next(g.data())) add(g.data());
}

}  // namespace

// Takes the numbers by value, so sorting does not disturb the order of the player's picks. The
// caller empties the list first, because AddGroup takes the totals from its whole length.
void TB_SelectNumForm::MakeConsecutiveBundle(std::vector<uint8_t> numbers) {
    if (numbers.size() < 6) return;
    // SortBytes takes the last index, not the length.
    SortBytes(numbers.data(), static_cast<int32_t>(numbers.size()) - 1);
    if (numbers.size() == 6) {
        AddGroup(numbers.data());
        return;
    }
    LotteryBundle b;
    b.Kind = 2;
    b.A = numbers;
    const uint64_t g = CountCombinations(static_cast<uint8_t>(numbers.size()), 6);
    ShowTotals(g);
    // From 1,000 groups on, the generator expands the bundle (the other choice, an empty
    // list, would show totals for groups nobody can see).
    if (g < kLotteryDirectLimit)
        LotteryExpand(b, [this](const uint8_t* group) { AddGroup(group); });
    else
        StartGenerator(b, g);
}

// Puts the preferred numbers into every group and fills the rest from the numbers neither
// preferred nor excluded. Two preferred and 36 excluded leave 11 numbers, and choosing 4 of them
// gives 330 groups.
void TB_SelectNumForm::MakeSmartBundle(std::vector<uint8_t> preferred, std::vector<uint8_t> excluded) {
    if (preferred.empty() || preferred.size() > 5) return;
    std::vector<uint8_t> available;
    for (uint8_t v = 1; v <= 49; ++v)
        if (std::find(preferred.begin(), preferred.end(), v) == preferred.end() &&
            std::find(excluded.begin(), excluded.end(), v) == excluded.end())
            available.push_back(v);
    // Only the preferred numbers need sorting; the available ones were collected in ascending
    // order.
    SortBytes(preferred.data(), static_cast<int32_t>(preferred.size()) - 1);
    LotteryBundle b;
    b.Kind = 3;
    b.A = preferred;
    b.B = available;
    const uint64_t g = CountCombinations(static_cast<uint8_t>(available.size()), static_cast<uint8_t>(6 - preferred.size()));
    ShowTotals(g);
    // A bundle of exactly 1,000 groups is still expanded directly here, while the other two kinds
    // hand it to the generator.
    if (g <= kLotteryDirectLimit)
        LotteryExpand(b, [this](const uint8_t* group) { AddGroup(group); });
    else
        StartGenerator(b, g);
}

// Takes k numbers from the first group and 6 - k from the second. Seven numbers with k = 2 and six
// in the second group give 21 * 15 = 315 groups, expanded directly.
void TB_SelectNumForm::MakeCombinationBundle(std::vector<uint8_t> first, uint8_t k, std::vector<uint8_t> second) {
    // k is tested first, so 6u - k cannot wrap around.
    if (k < 1 || k > 5 || first.size() < k || second.size() < 6u - k) return;
    if (first.size() > 49 || second.size() > 49) return;
    LotteryBundle b;
    b.Kind = 4;
    b.K = k;
    b.A = first;
    b.B = second;
    // One factor is widened first, so the product is formed in 64 bits.
    const uint64_t g = uint64_t{CountCombinations(static_cast<uint8_t>(first.size()), k)} *
                       CountCombinations(static_cast<uint8_t>(second.size()), static_cast<uint8_t>(6 - k));
    ShowTotals(g);
    if (g < kLotteryDirectLimit)
        LotteryExpand(b, [this](const uint8_t* group) { AddGroup(group); });
    else
        StartGenerator(b, g);
}

// ---- confirm, buy, computer numbers --------------------------------------------------------------------

void TB_SelectNumForm::Refuse(const char* text) { LotteryNote(text); }

// Gives how many numbers each group takes from the first list, or 0 after telling the player what
// is missing. A result above 0 meets the conditions that MakeCombinationBundle sets for k and the
// list sizes.
uint8_t TB_SelectNumForm::CheckFirstGroup() {
    const int32_t item = FirstCountBox->IndexOf(FirstCountBox->GetText());
    if (item < 0 || item > 4) {
        Refuse("请选择选项");
        return 0;
    }
    if (MainNumbers.empty() || SecondNumbers.empty()) {
        Refuse("第一、二组号码至少各一个");
        return 0;
    }
    std::size_t value = static_cast<std::size_t>(item) + 1;
    // A choice larger than the first group is lowered to its size and written back to the box.
    // With 5 chosen and three first numbers it becomes 3, and the second group then needs at least
    // three.
    if (value > MainNumbers.size()) {
        value = MainNumbers.size();
        FirstCountBox->SetText(LotteryDecimal(value));
    }
    if (SecondNumbers.size() + value < 6) {
        Refuse("可用的数字不足六个");
        return 0;
    }
    return static_cast<uint8_t>(value);
}

// Lists the groups of the current picks; nothing is sent. The picks are checked before the
// generator is stopped and the list cleared, so a refused confirm leaves the earlier list and a
// running expansion alone.
void TB_SelectNumForm::ConfirmClick() {
    switch (Mode) {
    case 2:
        if (MainNumbers.size() < 6) return Refuse("数字要六个以上");
        // A generator still filling the list from an earlier bundle would mix its groups
        // into the new list; the new expansion replaces it.
        StopGenerator();
        GroupList->Clear();
        MakeConsecutiveBundle(MainNumbers);
        return;
    case 3:
        if (SecondNumbers.size() >= 37) return Refuse("可用的数字不足六个");
        if (MainNumbers.empty()) return Refuse("至少要选一个优先使用的号码");
        StopGenerator();
        GroupList->Clear();
        MakeSmartBundle(MainNumbers, SecondNumbers);
        return;
    case 4: {
        const uint8_t k = CheckFirstGroup();
        if (k == 0) return;
        StopGenerator();
        GroupList->Clear();
        MakeCombinationBundle(MainNumbers, k, SecondNumbers);
        return;
    }
    case 0: {
        if (MainNumbers.size() != 6 || std::find(MainNumbers.begin(), MainNumbers.end(), 0) != MainNumbers.end())
            return Refuse("请选择六个数字");
        ByteString line;
        for (std::size_t i = 0; i < 6; ++i) {
            if (i > 0) line += ", ";
            line += LotteryDecimal(MainNumbers[i]);
        }
        // Added below what is already there, as one line of text in the order of the slots; the
        // other modes replace the list.
        GroupList->AddText(line);
        ShowTotals(static_cast<uint64_t>(GroupList->Count));
        return;
    }
    default:
        return;
    }
}

// Prices and sends the current picks, not the contents of the list, so a purchase does not depend
// on a finished expansion. Money and bought groups are not changed here; they follow from the
// server's answer.
void TB_SelectNumForm::BuyClick() {
    if (SaleClosed) return Refuse("目前尚不能购买");
    const uint64_t money = LotteryMoney();
    switch (Mode) {
    case 0: {
        if (MainNumbers.size() != 6 || std::find(MainNumbers.begin(), MainNumbers.end(), 0) != MainNumbers.end())
            return Refuse("请选择六个数字");
        if (money < uint64_t{kTicketPrice}) return Refuse("钱不够");
        if (Tqo_MsgSender* s = LotterySender()) {
            std::array<int64_t, 6> six{};
            for (std::size_t i = 0; i < 6; ++i) six[i] = MainNumbers[i];
            SendNumberLotteryBuySix(*s, six);
        }
        return;
    }
    case 2: {
        if (MainNumbers.size() < 6) return Refuse("数字要六个以上");
        // The count is widened before the multiplication, since the price of a large bundle passes
        // 32 bits.
        const uint64_t price = uint64_t{CountCombinations(static_cast<uint8_t>(MainNumbers.size()), 6)} * kTicketPrice;
        if (price > money) return Refuse("钱不够");
        if (Tqo_MsgSender* s = LotterySender()) SendNumberLotteryBuyMulti(*s, LotteryBytes(MainNumbers, 49));
        return;
    }
    case 3: {
        if (SecondNumbers.size() >= 37) return Refuse("可用的数字不足六个");
        if (MainNumbers.empty()) return Refuse("至少要选一个优先使用的号码");
        const std::vector<uint8_t> available = AvailableNumbers();
        const uint64_t price = uint64_t{CountCombinations(static_cast<uint8_t>(available.size()),
                                                          static_cast<uint8_t>(6 - MainNumbers.size()))} *
                               kTicketPrice;
        if (price > money) return Refuse("钱不够");
        if (Tqo_MsgSender* s = LotterySender()) {
            // The message body has a fixed length of 53 values: five places for preferred numbers,
            // then 48 for the available ones, with zeros in unused places. At least one number is
            // preferred, so 48 places are enough.
            std::vector<int64_t> bytes = LotteryBytes(MainNumbers, 5);
            const std::vector<int64_t> rest = LotteryBytes(available, 48);
            bytes.insert(bytes.end(), rest.begin(), rest.end());
            SendNumberLotteryBuyPreferred(*s, bytes);
        }
        return;
    }
    case 4: {
        const uint8_t k = CheckFirstGroup();
        if (k == 0) return;
        const uint64_t price = uint64_t{CountCombinations(static_cast<uint8_t>(MainNumbers.size()), k)} *
                               CountCombinations(static_cast<uint8_t>(SecondNumbers.size()), static_cast<uint8_t>(6 - k)) *
                               kTicketPrice;
        if (price > money) return Refuse("钱不够");
        if (Tqo_MsgSender* s = LotterySender()) {
            // 98 values in fixed places: k, 48 for the first group, 6 - k, 48 for the second
            // group. Unused places are 0.
            std::vector<int64_t> bytes{k};
            const std::vector<int64_t> a = LotteryBytes(MainNumbers, 48);
            bytes.insert(bytes.end(), a.begin(), a.end());
            bytes.push_back(6 - k);
            const std::vector<int64_t> b = LotteryBytes(SecondNumbers, 48);
            bytes.insert(bytes.end(), b.begin(), b.end());
            SendNumberLotteryBuyGroups(*s, bytes);
        }
        return;
    }
    default:
        return;
    }
}

void TB_SelectNumForm::ComputerTabClick() {
    if (SaleClosed) return Refuse("目前尚不能购买");
    GroupList->Clear();
    Required(TextInputForm())
        .PromptNumber("请输入要购买的张数(一张2000元),每一期上限为1000组", 0, [](bool answered, int32_t number) {
            if (SelectNumForm() != nullptr) SelectNumForm()->ComputerCountEntered(answered, number);
        });
    SetMode(1);
}

// Handles the number entered at the prompt; a cancelled prompt or a count below 1 sends nothing.
// 1,000 tickets cost 2,000,000, which is compared with the player's money before the request goes
// out.
void TB_SelectNumForm::ComputerCountEntered(bool ok, int64_t count) {
    if (!ok || count < 1) return;
    // The price in signed 32 bits: from 1,073,742 tickets on it overflows, which raises
    // and ends the answer with nothing sent.
    if (count > INT32_MAX) throw IntOverflowError();
    const int32_t price = CheckedMul(static_cast<int32_t>(count), static_cast<int32_t>(kTicketPrice));
    if (static_cast<uint64_t>(price) > LotteryMoney()) return Refuse("钱不够");
    // The request carries the count in 16 bits; a larger count would ask for its low 16
    // bits only, so it is not sent.
    if (count > UINT16_MAX) {
        LogWarning("number lottery: computer-numbers count above 65535 not sent", "lottery");
        return;
    }
    if (Tqo_MsgSender* s = LotterySender()) SendNumberLotteryBuyCount(*s, count);
}

// ---- TB_SelectNumPop ------------------------------------------------------------------------------------

TB_SelectNumPop::TB_SelectNumPop() {
    Picture = MenuPictureIndex("add005");
    SetBorderWidth(0);
    CaptionHeight = 0;
    SetBounds(0, 0, 238, 210);
    CloseButton = LotteryButton(this, "cls002", 215, 8, 16, 16);
    CloseButton->SetCursor(9);
    CloseButton->OnClick = [this] { Close(); };
    const int32_t strip = MenuPictureIndex("lote_k1");
    // Cells 0 to 48 stand for the numbers 1 to 49 in rows of seven; cell 49 shows the empty ball
    // and clears the slot. Tag 16 is number 17, in column 2 of row 2, at x = 74 and y = 66.
    for (int32_t t = 0; t < 50; ++t) {
        auto* c = new TB_Image(this);
        c->Picture = strip;
        c->Tag = t;
        if (t < 49)
            c->SetBounds(20 + 27 * (t % 7), 12 + 27 * (t / 7), 25, 25);
        else
            c->SetBounds(20, 201, 25, 25);
        ShowLotteryBall(*c, t < 49 ? static_cast<uint8_t>(t + 1) : 0);
        c->OnPress = [this](int32_t tag, int32_t) { CellClick(tag); };
        Cells[static_cast<std::size_t>(t)] = c;
    }
    SetVisible(false);
}

void TB_SelectNumPop::Open() {
    if (SelectNumPop() != nullptr) return;
    SelectNumPop() = new TB_SelectNumPop();
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(SelectNumPop());
}

// Without a menu handler there is no focus or modal state to set, so only the visibility changes;
// Close mirrors this.
void TB_SelectNumPop::Show() {
    if (MenuHandler() == nullptr) {
        SetVisible(true);
        return;
    }
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TB_SelectNumPop::Close() {
    if (MenuHandler() == nullptr) {
        SetVisible(false);
        return;
    }
    MenuHandler()->SetModal(false, this);
    MenuHandler()->HideLater(this);
}

// Passes the picked number to the slot stored by BallClick, with tag 49 turned into 0. The picker
// closes even when the number is refused as a duplicate, so another try starts with a new click on
// a ball.
void TB_SelectNumPop::CellClick(int32_t tag) {
    if (tag >= 0 && tag <= 49 && SelectNumForm() != nullptr)
        SelectNumForm()->SetSlotNumber(SelectNumForm()->PickedSlot, tag < 49 ? static_cast<uint8_t>(tag + 1) : 0);
    Close();
}

void TB_SelectNumPop::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void TB_SelectNumPop::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

}  // namespace qc
