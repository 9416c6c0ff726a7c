/*
 * Runs the client's side of a wedding through five windows: the booking grid, the proposal
 * question, the invitation sender with its friend list, the list of invitation results and the
 * invitation card. Each window has one global slot; an opener checks the slot and its input,
 * MakeWedWindow creates and registers the window, and Open or Fill loads it and takes the focus.
 * Answers to questions come back later through the global slot, as the window may have closed
 * meanwhile. Times are counted in quarters, 96 to a day and 24 to a wedding slot, and names are
 * limited to 16 bytes.
 */
#include "features/transport/mav_wedding.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/transport/two_column_rows.h"
#include "net/out_codes_128_146.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "ui/qo_editor.h"
#include "ui/qo_scroll.h"
#include "windows/command_battle_starts.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_closebutton.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/own_marriage.h"
#include "world/qo_role.h"

namespace qc {

// One slot per window. The accessors return references because MakeWedWindow writes the slot and
// CloseAndFreeLater is given the same one.
struct FeaturesTransportMavWeddingInstances {
    TMav_BookWedding* BookWeddingWindow = nullptr;
    TMav_AskMarry* AskMarryWindow = nullptr;
    TMav_SendInvitation* SendInvitationWindow = nullptr;
    TMav_RcvInvit* InvitResultWindow = nullptr;
    TMav_ReadInvit* ReadInvitWindow = nullptr;
};

TMav_BookWedding*& BookWeddingWindow() { return Instance<FeaturesTransportMavWeddingInstances>().BookWeddingWindow; }
TMav_AskMarry*& AskMarryWindow() { return Instance<FeaturesTransportMavWeddingInstances>().AskMarryWindow; }
TMav_SendInvitation*& SendInvitationWindow() {
    return Instance<FeaturesTransportMavWeddingInstances>().SendInvitationWindow;
}
TMav_RcvInvit*& InvitResultWindow() { return Instance<FeaturesTransportMavWeddingInstances>().InvitResultWindow; }
TMav_ReadInvit*& ReadInvitWindow() { return Instance<FeaturesTransportMavWeddingInstances>().ReadInvitWindow; }

namespace {

// A year is 12 months of 2880 quarters, a month 30 days of 96, a day 12 double-hours of 8.
constexpr int32_t kWedYearQuarters = 34560, kWedMonthQuarters = 2880, kWedDayQuarters = 96;
// One byte of slot number and 36 of data: 4 skipped, 17 for the name with its length byte, then
// three prizes of 5 bytes each.
constexpr size_t kWedSlotRecord = 37;
constexpr size_t kWedNameBytes = 16;

void WedNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

ByteString OwnWedName() {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    return own ? own->GetName() : ByteString();
}

ByteString WedTwoChars(int32_t v) { return v < 10 ? " " + std::to_string(v) : std::to_string(v); }

// The item-table name of a prize, "无" for an id without record.
ByteString WedPrizeName(uint16_t id) {
    // An index still 0 after the lookup is read as "no record"; the returned reference is not used
    // in that case.
    uint16_t index = 0;
    const ItemRd& rec = ItemRecordOfId(id, index);
    return index == 0 ? ByteString("无") : ByteString(rec.Name.Str());
}

// Strips plain spaces at both ends. A text of nothing but spaces becomes empty, which the callers
// use as their test for a blank name.
ByteString TrimmedWed(const ByteString& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == ByteString::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The longest prefix of at most `limit` bytes that does not split a double-byte character.
size_t WedCut(const ByteString& s, size_t limit) {
    // A byte of 0x80 or more starts a two-byte character. With a limit of 8, one ASCII letter
    // followed by four double-byte characters is cut at 7, because the next step would reach 9. A
    // text ending in a lone lead byte pushes i one past the end, which the final min takes back.
    size_t i = 0;
    while (i < s.size()) {
        const size_t step = static_cast<uint8_t>(s[i]) >= 0x80 ? 2 : 1;
        if (i + step > limit) break;
        i += step;
    }
    return std::min(i, s.size());
}

// Also called after a question has been answered, so that focus and modality return to the booking
// window.
void WedFocusModal(Tqo_Form* w) {
    if (!MenuHandler()) return;
    MenuHandler()->SetFocus(w);
    MenuHandler()->SetModal(true, w);
}

// Makes a new window without looking at the slot, so callers must first see that it is empty. The
// slot is filled before BindGlobal and AddForm, and the caller loads the window afterwards.
template <typename T>
T* MakeWedWindow(T*& slot) {
    auto* w = new T();
    slot = w;
    w->BindGlobal(slot);
    if (MenuHandler()) MenuHandler()->AddForm(w);
    return w;
}

void SendWed(const ByteString& text) {
    if (MsgSender()) SendWeddingRequest(*MsgSender(), text);
}

// One entry per slot row of the booking grid, three double-hours each; Draw indexes it by row, so
// it needs at least kSlotsPerDay entries.
const char* const kWedSlotHours[] = {"子、丑、寅", "卯、辰、巳", "午、未、申", "酉、戌、亥"};

}  // namespace

// --- booking ---

TMav_BookWedding::TMav_BookWedding() {
    SetBounds(30, 100, 739, 370);
    Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? "mag002s" : "mag002");
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(285, 303, 56, 30);
    OkButton->Picture = MenuPictureIndex("Buy002");
    OkButton->OnClick = [this] { OkClick(); };
    CloseButton = new Tqo_Button(this);
    CloseButton->SetBounds(407, 303, 56, 30);
    CloseButton->Picture = MenuPictureIndex("Buy003");
    CloseButton->OnClick = [this] { CloseWindow(); };
}

bool TMav_BookWedding::CheckPayload(const ByteString& payload) {
    // A payload of 1 to 3 bytes or with a short last record is refused whole: the slots
    // would otherwise show a partial week.
    if (payload.size() < 4 || (payload.size() - 4) % kWedSlotRecord != 0) return false;
    // Slot numbers start at 1. A payload of just 4 bytes passes with no bookings, 41 bytes carry
    // one record, and 42 were already refused above.
    for (size_t at = 4; at < payload.size(); at += kWedSlotRecord) {
        const uint8_t k = static_cast<uint8_t>(payload[at]);
        if (k < 1 || k > kDays * kSlotsPerDay) return false;
    }
    return true;
}

// The current double-hour, 0 to 11, that the booking and cancelling limits are measured against. A
// HourOverride of 0 or more takes precedence, and without a scene the hour counts as 0.
int32_t TMav_BookWedding::CurrentHour() const {
    if (HourOverride >= 0) return HourOverride;
    return SceneCtrl() ? SceneCtrl()->DoubleHour % 12 : 0;
}

// Fills the column headings for the days from v on, carrying into the next month and from month 12
// to month 1. For v = 34500, m is 11 and first is 30: the first column shows month 12, day 30, and
// the second, with n = 31, month 1, day 1.
void TMav_BookWedding::SetBaseTime(int32_t v) {
    BaseTime = v;
    const int32_t inYear = ((v % kWedYearQuarters) + kWedYearQuarters) % kWedYearQuarters;
    const int32_t m = inYear / kWedMonthQuarters;
    const int32_t first = inYear % kWedMonthQuarters / kWedDayQuarters + 1;
    for (int32_t i = 0; i < kDays; ++i) {
        const int32_t n = first + i;
        const int32_t month = n <= 30 ? m + 1 : (m + 2 > 12 ? m + 2 - 12 : m + 2);
        MonthTexts[static_cast<size_t>(i)] = WedTwoChars(month);
        DayTexts[static_cast<size_t>(i)] = WedTwoChars(n <= 30 ? n : n - 30);
    }
}

// Breaks a name into two lines of at most 8 bytes without splitting a double-byte character. When
// the first line has to stop at 7 bytes, the rest of a 16-byte name is 9 bytes long and is cut
// once more.
void TMav_BookWedding::SplitName(int32_t day, int32_t slot, const ByteString& name) {
    const size_t k = static_cast<size_t>(day * kSlotsPerDay + slot);
    ByteString& a = NameLine1.at(k);
    ByteString& b = NameLine2.at(k);
    if (name.size() <= 8) {
        a = name;
        b.clear();
        return;
    }
    const size_t cut = WedCut(name, 8);
    a = name.substr(0, cut);
    const ByteString rest = name.substr(cut);
    b = rest.size() <= 8 ? rest : rest.substr(0, WedCut(rest, 8));
}

// Loads the grid from a payload that has passed CheckPayload: the base time, then one record per
// slot.
void TMav_BookWedding::Open(uint8_t mode, const ByteString& payload) {
    ByteReader r(payload);
    SetBaseTime(r.Int32());
    // Clearing the booker names is enough to empty the cells, because Paint and Draw look at
    // NameLine1 and NameLine2 only where a booker is set.
    for (auto& day : Slots)
        for (Slot& s : day) s.BookerName.clear();
    while (!r.AtEnd()) {
        const uint8_t k = r.Byte();
        // The same limits as in CheckPayload, repeated here because k becomes an array index just
        // below.
        if (k < 1 || k > kDays * kSlotsPerDay) throw RangeError();
        const ByteString record = r.Bytes(kWedSlotRecord - 1);
        if (record.size() < kWedSlotRecord - 1) throw RangeError();
        // Turns the 1-based number into day and slot. With four slots a day, k = 6 gives day 1,
        // slot 1, both counted from 0.
        const int32_t d = (k - 1) / kSlotsPerDay, s = (k - 1) % kSlotsPerDay;
        ByteReader rec(record);
        rec.Skip(4);
        Slot& slot = Slots[static_cast<size_t>(d)][static_cast<size_t>(s)];
        slot.BookerName = rec.ShortString().substr(0, kWedNameBytes);
        SplitName(d, s, slot.BookerName);
        ByteString& prizes = PrizeTexts[static_cast<size_t>(k - 1)];
        prizes.clear();
        // The prizes start at 21, 26 and 31 of the record; the first two bytes of each are the
        // item id and the other three are not read.
        for (int32_t p = 0; p < 3; ++p) {
            const ByteString prizeBytes = record.substr(21 + 5 * static_cast<size_t>(p), 5);
            ByteReader prize(prizeBytes);
            slot.PrizeNames[static_cast<size_t>(p)] = WedPrizeName(prize.UInt16());
            if (p > 0) prizes += "_";
            prizes += slot.PrizeNames[static_cast<size_t>(p)];
        }
    }
    // FindOwnSlot has a side effect needed below: on success it leaves the place of the booking in
    // OwnDay and OwnSlot.
    if (FindOwnSlot()) AlreadyBooked = 1;
    CommandPanel().WeddingBooked = AlreadyBooked;
    Mode = mode;
    // BookedDay marks a booking that came with the payload, ChosenDay the one OkClick would send.
    // Setting both keeps OkClick from sending an existing booking again.
    if (AlreadyBooked) {
        BookedDay = ChosenDay = OwnDay;
        BookedSlot = ChosenSlot = OwnSlot;
    }
    WedFocusModal(this);
    if (!Visible) SetVisible(true);
}

// Stops at the first slot carrying the own name, and leaves OwnDay and OwnSlot untouched when
// there is none. An empty own name must be turned away first, or it would match a free slot.
bool TMav_BookWedding::FindOwnSlot() {
    const ByteString own = OwnWedName();
    if (own.empty()) return false;
    for (int32_t d = 0; d < kDays; ++d)
        for (int32_t s = 0; s < kSlotsPerDay; ++s)
            if (Slots[static_cast<size_t>(d)][static_cast<size_t>(s)].BookerName == own) {
                OwnDay = static_cast<uint8_t>(d);
                OwnSlot = static_cast<uint8_t>(s);
                return true;
            }
    return false;
}

// Cells are 64 by 40 at a pitch of 72 by 42, the same origin and pitch as in Paint and Draw. In
// the gaps the result is false and day and slot stay as they were.
bool TMav_BookWedding::SlotAt(int32_t x, int32_t y, int32_t& day, int32_t& slot) const {
    for (int32_t d = 0; d < kDays; ++d)
        for (int32_t s = 0; s < kSlotsPerDay; ++s) {
            const int32_t sx = Left + 104 + 72 * d, sy = Top + 124 + 42 * s;
            if (x >= sx && x < sx + 64 && y >= sy && y < sy + 40) {
                day = d;
                slot = s;
                return true;
            }
        }
    return false;
}

// A click on a free cell asks whether to book it, a click on the own pick whether to drop it.
// Nothing is sent from here; the answers change the grid and OkClick sends the result. In mode 2
// the grid can be viewed but not changed.
void TMav_BookWedding::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Form::MouseDown(shift, x, y);
    if (Mode == 2) return;
    int32_t d = 0, s = 0;
    if (!SlotAt(x, y, d, s)) return;
    OwnDay = static_cast<uint8_t>(d);
    OwnSlot = static_cast<uint8_t>(s);
    const int32_t h = CurrentHour();
    const Slot& slot = Slots[static_cast<size_t>(d)][static_cast<size_t>(s)];
    QuestionService& questions = Context().Questions();
    if (!slot.BookerName.empty()) {
        // A booking that came with the payload cannot be cancelled here, only a pick made in this
        // window, and nobody else's.
        if (AlreadyBooked || slot.BookerName != OwnWedName()) return;
        // Cancelling needs one whole double-hour before the slot begins. Slot 2 of day 0 begins at
        // double-hour 6, so it can be cancelled up to 4; slot 0 of day 1 begins at 12, hence the
        // limit of 10. Slot 0 of day 0 can no longer be cancelled.
        bool allowed = true;
        if (d == 0) allowed = s == 1 ? h < 2 : s == 2 ? h < 5 : s == 3 ? h < 8 : false;
        else if (d == 1 && s == 0) allowed = h <= 10;
        if (!allowed) return;
        // The answer arrives later, so the lambda captures nothing and looks the window up again;
        // if it has closed, the answer is dropped.
        questions.AskOkCancel(0, "确定要取消预约吗？", [](bool ok, int32_t) {
            if (BookWeddingWindow()) BookWeddingWindow()->CancelAnswer(ok);
        });
        return;
    }
    // Booking needs three whole double-hours of notice. Slot 2 of day 0 begins at double-hour 6,
    // so 2 is the last hour for it, with 3, 4 and 5 in between; slot 0 of day 1 begins at 12,
    // hence 8. For slots 0 and 1 of day 0 it is always too late.
    bool allowed = true;
    if (d == 0) allowed = s == 2 ? h <= 2 : s == 3 ? h <= 5 : false;
    else if (d == 1 && s == 0) allowed = h <= 8;
    if (!allowed) {
        WedNote("预约时间已过");
        return;
    }
    // FindOwnSlot overwrites OwnDay and OwnSlot when it finds a booking, so the clicked cell is
    // kept aside. On the early return the two fields point at the booking that already exists.
    const uint8_t pickedDay = OwnDay, pickedSlot = OwnSlot;
    if (FindOwnSlot()) {
        WedNote("这八天内不能重复预约");
        return;
    }
    OwnDay = pickedDay;
    OwnSlot = pickedSlot;
    questions.AskOkCancel(0, "预约金2000两，确定要预约吗？", [](bool ok, int32_t) {
        if (BookWeddingWindow()) BookWeddingWindow()->BookAnswer(ok);
    });
}

// Enters the pick in the grid only. Closing with the other button afterwards discards it, since
// OkClick is what sends it. The kNone tests must come before the fields are used as indexes.
void TMav_BookWedding::BookAnswer(bool ok) {
    if (ok && OwnDay != kNone && OwnSlot != kNone) {
        const ByteString name = TrimmedWed(OwnWedName()).substr(0, kWedNameBytes);
        Slots[OwnDay][OwnSlot].BookerName = name;
        SplitName(OwnDay, OwnSlot, name);
        ChosenDay = OwnDay;
        ChosenSlot = OwnSlot;
    }
    WedFocusModal(this);
}

// Undoes BookAnswer. With ChosenDay and ChosenSlot back at kNone, OkClick has nothing to send.
void TMav_BookWedding::CancelAnswer(bool ok) {
    if (ok && OwnDay != kNone && OwnSlot != kNone) {
        Slots[OwnDay][OwnSlot].BookerName.clear();
        const size_t k = size_t{OwnDay} * kSlotsPerDay + OwnSlot;
        NameLine1[k].clear();
        NameLine2[k].clear();
        OwnDay = OwnSlot = ChosenDay = ChosenSlot = kNone;
    }
    WedFocusModal(this);
}

void TMav_BookWedding::OkClick() {
    if (Mode != 2 && ChosenDay != kNone && ChosenSlot != kNone && BookedDay == kNone && AlreadyBooked == 0) {
        // The start of the slot in quarters: for BaseTime 2880, day 1 and slot 2 it is 2880 + 96 +
        // 48 = 3024. The sum is made in 64 bits so that a large base time cannot overflow.
        const int64_t at = int64_t{BaseTime} + kWedDayQuarters * int64_t{ChosenDay} + 24 * int64_t{ChosenSlot};
        if (MsgSender()) SendWeddingBook(*MsgSender(), at);
    }
    CloseWindow();
}

void TMav_BookWedding::CloseWindow() { CloseAndFreeLater(BookWeddingWindow()); }

// Draws the resting state of the grid; Draw lays the highlight and the hints over it and so has to
// call this first.
void TMav_BookWedding::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    for (int32_t d = 0; d < kDays; ++d) {
        const size_t i = static_cast<size_t>(d);
        DrawSizedText(0, Left + 102 + 72 * d, Top + 99, 0, 0xFFE0, 0, 64, 20,
                      MonthTexts[i] + "月" + DayTexts[i] + "日", true);
    }
    for (int32_t d = 0; d < kDays; ++d)
        for (int32_t s = 0; s < kSlotsPerDay; ++s) {
            const int32_t x = Left + 104 + 72 * d, y = Top + 124 + 42 * s;
            const size_t k = static_cast<size_t>(d * kSlotsPerDay + s);
            if (!Slots[static_cast<size_t>(d)][static_cast<size_t>(s)].BookerName.empty()) {
                DrawSizedText(0, x, y, 0, 0xFFE0, 0, 64, 20, NameLine1[k], true);
                DrawSizedText(0, x, y + 20, 0, 0xFFE0, 0, 64, 20, NameLine2[k], true);
            } else {
                DrawSizedText(0, x, y, 0, 0xFFFF, 0, 64, 20, "   空   ", true);
            }
        }
}

// Adds what depends on the mouse: the highlighted cell, its prizes, the hours of a slot row and
// the note on game time above the dates. By that note a game day lasts two real hours, so a slot
// takes half an hour.
void TMav_BookWedding::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    int32_t d = 0, s = 0;
    if (SlotAt(mx, my, d, s)) {
        const int32_t x = Left + 104 + 72 * d, y = Top + 124 + 42 * s;
        const size_t k = static_cast<size_t>(d * kSlotsPerDay + s);
        if (!Slots[static_cast<size_t>(d)][static_cast<size_t>(s)].BookerName.empty())
            DrawSizedText(0, x, y, 0, 0xFFE0, 0x001F, 64, 20, NameLine1[k], false);
        else
            DrawSizedText(0, x, y, 0, 0xFFFF, 0x001F, 64, 20, "   空   ", false);
        if (!TrimmedWed(PrizeTexts[k]).empty()) {
            const ByteString tip = "抽奖礼品：" + PrizeTexts[k];
            int32_t tx = mx;
            // Estimates the width of the hint at 8 pixels a byte. With 40 bytes, mx = 500 and Left
            // = 30 the sum is 850, over 750, so the hint starts at 436 instead of 500.
            if (8 * static_cast<int64_t>(tip.size()) + mx + Left > 750) tx -= 64;
            DrawSizedText(0, tx, my - 16, 0, 0xFFFF, 0xA800, 600, 20, tip, false);
        }
    }
    for (int32_t r = 0; r < kSlotsPerDay; ++r) {
        const int32_t lx = Left + 64, ly = Top + 121 + 42 * r;
        if (mx >= lx && mx < lx + 34 && my >= ly && my < ly + 42)
            DrawSizedText(0, mx, my - 16, 0, 0xFFE0, 0xA800, 80, 20, kWedSlotHours[r], false);
    }
    if (mx >= Left + 102 && mx <= Left + 674 && my >= Top + 89 && my <= Top + 118)
        DrawSizedText(0, mx, my - 36, 0, 0xFFE0, 0xA800, 120, 20, "游戏时间1日等于真实时间2小时", false);
    if (ScreenRectContains(mx, my)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// While a booking window is open, further data is ignored, so a pick not yet sent is not
// overwritten. The check comes before the window is made because Open throws on bad records, when
// the window would already be registered.
void OpenBookWeddingWindow(uint8_t mode, const ByteString& payload) {
    if (BookWeddingWindow()) return;
    if (!TMav_BookWedding::CheckPayload(payload)) {
        LogWarning("wedding booking data dropped: " + std::to_string(payload.size()) + " bytes");
        return;
    }
    MakeWedWindow(BookWeddingWindow())->Open(mode, payload);
}

// --- proposal ---

TMav_AskMarry::TMav_AskMarry() {
    SetBounds(222, 100, 352, 255);
    Picture = MenuPictureIndex("mag008");
    OpenTick = TickNow();  // the five minutes run from creation until Open sets them again
    AcceptButton = new Tqo_Button(this);
    AcceptButton->SetBounds(83, 182, 56, 30);
    AcceptButton->Picture = MenuPictureIndex("Buy002");
    AcceptButton->OnClick = [this] { AcceptClick(); };
    RefuseButton = new Tqo_Button(this);
    RefuseButton->SetBounds(217, 182, 56, 30);
    RefuseButton->Picture = MenuPictureIndex("Buy003");
    RefuseButton->OnClick = [this] { RefuseClick(); };
}

// Restarts the waiting time, so the five minutes count from the moment the question is shown.
void TMav_AskMarry::Open(const ByteString& text) {
    QuestionText = text;
    OpenTick = TickNow();
    WedFocusModal(this);
    if (!Visible) SetVisible(true);
}

void TMav_AskMarry::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 170, Top + 48, 0, 0xFFE0, 0, 144, 20, QuestionText, true);
}

void TMav_AskMarry::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // Time running out counts as a refusal and is sent as one. It is noticed while drawing, so it
    // needs no timer; the return skips drawing a window that has just been closed.
    if (TickNow() - OpenTick > 300000) {
        RefuseClick();
        return;
    }
    DrawWindow(handler);
}

// Checks the own character before agreeing. Being married, or being in sect 10 without item 50060,
// ends with a note and closes the window with no answer sent. Sects 19 and 23 without their item
// get a second question first, and everyone else accepts at once with answer 1.
void TMav_AskMarry::AcceptClick() {
    Tqo_Role* role = OwnRole();
    // Married as the own character stands now: the question may have waited five minutes.
    const OwnMarriageState& marriage = OwnMarriage();
    if (marriage.Married != 0 || !TrimmedWed(marriage.SpouseName).empty()) {
        WedNote("你已婚");
        CloseWindow();
        return;
    }
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    const Tqo_Player* player = own ? own->Player() : nullptr;
    // Without a player the sect is 0 and none of the sect rules below applies.
    const int32_t sect = player ? player->FactionId : 0;
    // False without a role as well, so a member of these sects is then treated as not carrying the
    // item.
    auto carriesOne = [role](uint16_t item) { return role && role->CompareItemCount(item, 2, 1); };
    if (sect == 10 && !carriesOne(50060)) {
        WedNote("俗家弟子才能结婚");
        CloseWindow();
        return;
    }
    if ((sect == 19 && !carriesOne(50521)) || (sect == 23 && !carriesOne(50606))) {
        // This window stays open behind the second question and its five minutes keep running. The
        // lambda therefore looks it up again instead of holding on to this.
        Context().Questions().AskOkCancel(0, "贵门派结婚会触发叛派，确定要结婚吗？", [](bool ok, int32_t) {
            if (AskMarryWindow()) AskMarryWindow()->DefectAnswer(ok);
        });
        return;
    }
    if (MsgSender()) SendMarriageProposalAnswer(*MsgSender(), ProposerId, 1);
    CloseWindow();
}

// Sends 1 for going ahead and 2 for declining, the same codes as AcceptClick and RefuseClick, so
// the proposer gets an answer either way.
void TMav_AskMarry::DefectAnswer(bool ok) {
    if (MsgSender()) SendMarriageProposalAnswer(*MsgSender(), ProposerId, ok ? 1 : 2);
    CloseWindow();
}

void TMav_AskMarry::RefuseClick() {
    if (MsgSender()) SendMarriageProposalAnswer(*MsgSender(), ProposerId, 2);
    CloseWindow();
}

void TMav_AskMarry::CloseWindow() { CloseAndFreeLater(AskMarryWindow()); }

// A second proposal is ignored while one is waiting. ProposerId is set before the window is shown
// because each answer sent carries it.
void OpenAskMarryWindow(int32_t proposerId, const ByteString& text) {
    if (AskMarryWindow()) return;
    TMav_AskMarry* w = MakeWedWindow(AskMarryWindow());
    w->ProposerId = proposerId;
    w->Open(text);
}

// --- sending invitations ---

TMav_InvitPop::TMav_InvitPop(TMav_SendInvitation& owner) : owner_(owner) {
    SetBounds(90, 50, 140, 199);
    Picture = MenuPictureIndex("zil001");
    BuildScrollButtons();
}

// Gives a row within the visible part, or -1. Rows are 17 pixels high at a pitch of 20, and the
// right limit keeps clicks on the scroll track out.
int32_t TMav_InvitPop::RowAt(int32_t x, int32_t y) const {
    if (x < Left + 4 || x > Left + 132) return -1;
    for (int32_t r = 0; r < ShownRows; ++r)
        if (y >= Top + 22 + 20 * r && y <= Top + 38 + 20 * r) return r;
    return -1;
}

// Adds TopRow to turn the visible row into an index of the friend list; PickFriend checks it
// against the list as it is then.
void TMav_InvitPop::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Form::MouseDown(shift, x, y);
    const int32_t row = RowAt(x, y);
    if (row >= 0) owner_.PickFriend(row + TopRow);
}

void TMav_InvitPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, 140, 199}, false);
    DrawMenuPictureRect(TrackPicture, Left + Width - 15, Top + 20, platform::Rect{0, 0, 10, Height - 49}, true);
    DrawMenuPictureRect(TrackPicture, Left + Width - 15, Top + Height - 29, platform::Rect{0, 286, 10, 296}, true);
    const int32_t hover = RowAt(handler.MouseX, handler.MouseY);
    const std::vector<ByteString> none;
    // Refers to the live friend list, or to the empty local one without a game set, so the loop
    // needs no null test.
    const std::vector<ByteString>& names = GameSet() ? GameSet()->FriendNames : none;
    for (int32_t r = 0; r < ShownRows; ++r) {
        const size_t k = static_cast<size_t>(r + TopRow);
        // The row count was taken when the invitation window was made; the list may have become
        // shorter since.
        if (k >= names.size()) break;
        const bool over = r == hover;
        DrawSizedText(0, Left + 5, Top + 22 + 20 * r, 0, over ? 0x07E0 : 0x001F, over ? 0xF800 : 0, 128, 15, names[k],
                      !over);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

TMav_SendInvitation::TMav_SendInvitation() {
    SetBounds(300, 170, 254, 240);
    Picture = MenuPictureIndex("ash002");
    BoxPicture = MenuPictureIndex("yes003");
    NameEditor = new Tqo_Editor(this);
    NameEditor->SetBounds(48, 114, 136, 20);
    NameEditor->SetFontColor(0xFFE0);
    NameEditor->CaretPicture = MenuPictureIndex("crt007");
    // The same 16 bytes as kWedNameBytes, so the length of a typed name fits the single length
    // byte OkClick writes.
    NameEditor->SetMaxLength(16);
    NameEditor->OnEnter = [this](uint16_t&, uint32_t) { OkClick(); };
    FriendButton = new Tqo_Button(this);
    FriendButton->SetBounds(189, 114, 17, 20);
    FriendButton->Picture = MenuPictureIndex("ivt005");
    FriendButton->OnClick = [this] { ShowFriends(); };
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(58, 172, 48, 20);
    OkButton->Picture = MenuPictureIndex("yes001");
    OkButton->SetFontColor(0xFFE0);
    OkButton->OnClick = [this] { OkClick(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(145, 172, 48, 20);
    CancelButton->Picture = MenuPictureIndex("yes002");
    CancelButton->SetFontColor(0xFFE0);
    CancelButton->OnClick = [this] { CloseWindow(); };
    FriendPop = new TMav_InvitPop(*this);
    // The friend list is a form of its own, registered with the menu handler and not a child of
    // this window. That is why the destructor has to take it out and delete it.
    FriendPop->SetRowCount(GameSet() ? static_cast<int32_t>(GameSet()->FriendNames.size()) : 0);
    if (MenuHandler()) MenuHandler()->AddForm(FriendPop);
}

// Unregisters before deleting; the other way round the menu handler would be left with a pointer
// to a freed form.
TMav_SendInvitation::~TMav_SendInvitation() {
    if (MenuHandler()) MenuHandler()->RemoveForm(FriendPop);
    delete FriendPop;
}

void TMav_SendInvitation::Open() {
    if (MenuHandler()) {
        // The focus goes to the name field and not to the window, so that typing works at once;
        // the window itself is what becomes modal.
        MenuHandler()->SetFocus(NameEditor);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

int32_t TMav_SendInvitation::CountCards() const {
    const Tqo_Role* role = OwnRole();
    if (!role) return 0;
    const TRoleBag& bag = role->Bag(3);
    int32_t n = 0;
    // Bounded by both the bag's stated length and the places that exist. Each place holding the
    // card item adds one, whatever else is stored there.
    for (int32_t i = 0; i < bag.Length && i < static_cast<int32_t>(bag.Places.size()); ++i)
        n += static_cast<uint16_t>(bag.Places[static_cast<size_t>(i)].ItemId) == kInvitationCard;
    return n;
}

// Sends one typed name as byte 4, a length byte and the name. A blank name gives a note and the
// own name is passed over silently; in both cases the window stays open for another try.
void TMav_SendInvitation::OkClick() {
    const ByteString text = NameEditor->Text;
    if (TrimmedWed(text).empty()) {
        WedNote("姓名不能空白");
        return;
    }
    if (text == OwnWedName()) return;
    // The length byte counts the typed text; the conversion keeps the length of GBK text.
    const ByteString shown = ConvertGbToBig5(text, IsSimplifiedChinese(false));
    SendWed(ByteString("\x04") + static_cast<char>(text.size()) + shown);
    CloseWindow();
}

// Sends the friend names in one message: byte 4, then a length byte and the text for each. They go
// out as stored, without the conversion OkClick applies to typed text. With 3 cards and 10 usable
// friends, 4 names go out; at most 51 fit, which makes 1 + 51 * 17 = 868 bytes. Blank names and
// names over 16 bytes are skipped and do not count.
void TMav_SendInvitation::SendToFriends() {
    const int32_t cards = CountCards();
    ByteString names;
    int32_t appended = 0;
    if (GameSet()) {
        for (const ByteString& name : GameSet()->FriendNames) {
            if (!TrimmedWed(name).empty() && name.size() <= kWedNameBytes) {
                names += static_cast<char>(name.size());
                names += name;
                ++appended;
            }
            // The walk stops once more names than cards, or more than 50, are in: the
            // server answers each name, so one beyond the cards comes back as a failure.
            if (appended > cards || appended > 50) break;
        }
    }
    SendWed(ByteString("\x04") + names);
    CloseWindow();
}

// Opens right below the name field, whose lower edge is at 114 + 20 = 134.
void TMav_SendInvitation::ShowFriends() { FriendPop->Popup(Left + 50, Top + 134); }

// Only fills in the name field; the invitation goes out with OkClick. Stored names are converted
// for the simplified display, and OkClick converts them back when sending.
void TMav_SendInvitation::PickFriend(int32_t index) {
    if (!GameSet() || index < 0 || index >= static_cast<int32_t>(GameSet()->FriendNames.size())) return;
    const ByteString& name = GameSet()->FriendNames[static_cast<size_t>(index)];
    NameEditor->SetText(IsSimplifiedChinese(false) ? ConvertBig5ToGb(name) : name);
}

// The label is drawn text and not a button, so Draw and MouseDown share this test to make it light
// up and react in the same area.
bool TMav_SendInvitation::OverFriendLabel(int32_t x, int32_t y) const {
    return x >= Left + 43 && x <= Left + 158 && y >= Top + 70 && y <= Top + 86;
}

void TMav_SendInvitation::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Form::MouseDown(shift, x, y);
    if (OverFriendLabel(x, y)) SendToFriends();
}

void TMav_SendInvitation::CloseWindow() { CloseAndFreeLater(SendInvitationWindow()); }

void TMav_SendInvitation::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // One box from two pieces of the same picture: 130 pixels from its left part, then the strip
    // from 118 to 158 for the right end. Together they are 170 wide, enough for the name field and
    // the friend button beside it.
    DrawMenuPictureRect(BoxPicture, Left + 43, Top + 108, platform::Rect{0, 0, 130, 32}, true);
    DrawMenuPictureRect(BoxPicture, Left + 173, Top + 108, platform::Rect{118, 0, 158, 32}, true);
    DrawSizedText(0, Left + 46, Top + 25, 0, 0x0841, 0, 180, 20, "请输入收喜帖人的名字", true);
}

void TMav_SendInvitation::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const bool over = OverFriendLabel(handler.MouseX, handler.MouseY);
    DrawSizedText(0, Left + 43, Top + 70, 0, over ? 0xFFFF : 0x0015, over ? 0x0015 : 0, 128, 20, "(从好友名单寄出)",
                  !over);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// The card is checked before the window is made, so without one there is a note and no window.
void OpenSendInvitationWindow() {
    if (SendInvitationWindow()) return;
    if (!CarriesWeddingCard()) {
        WedNote("身上没有喜帖");
        return;
    }
    MakeWedWindow(SendInvitationWindow())->Open();
}

// --- the result list ---

TMav_RcvInvit::TMav_RcvInvit() {
    SetBounds(290, 85, 260, 350);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("add010");
    TrackPicture = MenuPictureIndex("scr004");
    UpButton = new Tqo_Button(this);
    UpButton->SetBounds(230, 60, 12, 12);
    UpButton->Picture = MenuPictureIndex("scr007");
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton = new Tqo_Button(this);
    DownButton->SetBounds(230, 350 - 32, 12, 12);
    DownButton->Picture = MenuPictureIndex("scr008");
    DownButton->OnClick = [this] { ScrollDown(); };
    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(231, 78, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->Orientation = 1;
    // The 222 pixels between MinPos and MaxPos are the thumb's travel; ThumbMoved and PlaceThumb
    // read them back from the thumb instead of repeating the numbers.
    Thumb->SetMinPos(78);
    Thumb->SetMaxPos(350 - 50);
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { PlaceThumb(); };
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(223, 5, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { CloseWindow(); };
    CloseButton = close;
}

// Starts the list over with the names of a success message, all marked as delivered. Names and
// Outcomes must keep the same length, as a row is drawn from both.
void TMav_RcvInvit::Fill(std::vector<ByteString> names) {
    Names = std::move(names);
    Outcomes.assign(Names.size(), "成功");
    RowCount = static_cast<int32_t>(Names.size());
    ShownRows = std::min(RowCount, kRows);
    WedFocusModal(this);
    if (!Visible) SetVisible(true);
}

void TMav_RcvInvit::AddFailures(const std::vector<ByteString>& names) {
    // Failure records add to the open list until it is closed; it keeps the first
    // kInvitResultMostRows rows (twice what one record can carry), later names are passed over.
    for (const ByteString& n : names) {
        if (Names.size() >= kInvitResultMostRows) break;
        Names.push_back(n);
        Outcomes.emplace_back("失败");
    }
    RowCount = static_cast<int32_t>(Names.size());
    ShownRows = std::min(RowCount, kRows);
}

void TMav_RcvInvit::ScrollUp() {
    if (RowCount > kRows && TopRow >= 1) --TopRow;
    PlaceThumb();
}

void TMav_RcvInvit::ScrollDown() {
    if (RowCount > kRows && TopRow < RowCount - kRows) ++TopRow;
    PlaceThumb();
}

// With 10 rows beyond the window and the thumb 111 pixels below MinPos, TopRow becomes 10 * 111 /
// 222 = 5. The test of span keeps a thumb without travel from dividing by zero.
void TMav_RcvInvit::ThumbMoved() {
    const int32_t span = Thumb->MaxPos - Thumb->MinPos;
    if (RowCount > kRows && span > 0) TopRow = (RowCount - kRows) * (Thumb->Top - Thumb->MinPos) / span;
}

// The reverse of ThumbMoved. A list that fits puts the thumb at the top, which also keeps the
// divisor above zero.
void TMav_RcvInvit::PlaceThumb() {
    const int32_t span = Thumb->MaxPos - Thumb->MinPos;
    Thumb->SetTop(RowCount <= kRows ? Thumb->MinPos : Thumb->MinPos + span * TopRow / (RowCount - kRows));
}

// The top of 80 and the pitch of 21 must match what Draw passes to DrawTwoColumnRows, or the wrong
// row would light up and be selected.
int32_t TMav_RcvInvit::RowAt(int32_t x, int32_t y) const {
    if (x < Left + 10 || x > Left + 224) return -1;
    for (int32_t r = 0; r < ShownRows; ++r)
        if (y >= Top + 80 + 21 * r && y < Top + 96 + 21 * r) return r;
    return -1;
}

void TMav_RcvInvit::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Form::MouseDown(shift, x, y);
    const int32_t r = RowAt(x, y);
    if (r >= 0) SelectedRow = TopRow + r;
}

void TMav_RcvInvit::CloseWindow() { CloseAndFreeLater(InvitResultWindow()); }

void TMav_RcvInvit::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPictureRect(TrackPicture, Left + 239, Top + 85, platform::Rect{0, 0, 10, 40}, true);
    DrawMenuPictureRect(TrackPicture, Left + 239, Top + 125, platform::Rect{0, 100, 10, 296}, true);
    DrawSizedText(2, Left + 22, Top + 15, 0, 0x07FF, 0, 224, 24, "成功收到喜帖名单", true);
    DrawSizedText(0, Left + 64, Top + 50, 0, 0xFFE0, 0, 128, 20, "姓名", true);
}

void TMav_RcvInvit::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawTwoColumnRows({Left + 18, 128, Left + 170, 48, Top + 80, 21}, Names, Outcomes, TopRow, ShownRows, SelectedRow,
                      RowAt(handler.MouseX, handler.MouseY));
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// Reads names with a length byte each, from `from` to the end, and appends them. When the last
// name runs past the end the result is false, but the names read before it stay in the list, so
// the caller must discard them.
bool ReadNameList(const ByteString& bytes, size_t from, std::vector<ByteString>& names) {
    // A record may hold 32,767 names: counted first, so that the list grows once.
    size_t count = 0;
    // Each step moves on by at least the length byte, so the walk ends even with names of length
    // 0.
    for (size_t at = from; at < bytes.size(); at += 1 + static_cast<uint8_t>(bytes[at])) ++count;
    names.reserve(names.size() + count);
    size_t at = from;
    while (at < bytes.size()) {
        const size_t n = static_cast<uint8_t>(bytes[at]);
        if (at + 1 + n > bytes.size()) return false;
        names.push_back(bytes.substr(at + 1, n));
        at += 1 + n;
    }
    return true;
}

// The first byte tells the kind: 1 lists the delivered invitations, any other value the failed
// ones. A success message opens the window or refills the open one; failures are added to an open
// window and otherwise shown as a single note. A damaged list is dropped whole.
void ShowInvitationResult(const ByteString& payload) {
    std::vector<ByteString> names;
    if (payload.empty() || !ReadNameList(payload, 1, names)) {
        LogWarning("invitation result dropped: " + std::to_string(payload.size()) + " bytes");
        return;
    }
    if (payload[0] == 1) {
        if (!InvitResultWindow()) MakeWedWindow(InvitResultWindow());
        InvitResultWindow()->Fill(std::move(names));
    } else if (InvitResultWindow()) {
        InvitResultWindow()->AddFailures(names);
    } else {
        WedNote("发送喜帖失败");
    }
}

// --- the card ---

TMav_ReadInvit::TMav_ReadInvit() {
    SetBounds(150, 110, 504, 261);
    Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? "mag011s" : "mag011");
}

// Gives month, day and the first and last double-hour of the slot. For 3024, the time in the
// booking example, that is month 2, day 2 and part 48 / 24 = 2, so the branches at index 6 and 8,
// matching row 2 of kWedSlotHours.
void TMav_ReadInvit::SetTime(int32_t t) {
    const int32_t inYear = ((t % kWedYearQuarters) + kWedYearQuarters) % kWedYearQuarters;
    MonthText = std::to_string(inYear / kWedMonthQuarters + 1);
    DayText = std::to_string(inYear % kWedMonthQuarters / kWedDayQuarters + 1);
    const int32_t part = inYear % kWedMonthQuarters % kWedDayQuarters / 24;
    FirstHourName = ByteString(EarthlyBranches[3 * part]);
    LastHourName = ByteString(EarthlyBranches[3 * part + 2]);
}

void TMav_ReadInvit::Open(const ByteString& record) {
    ByteReader r(record);
    const int32_t time = r.Int32();
    SetTime(time);
    HostName = r.ShortString().substr(0, kWedNameBytes);
    // The name field takes 17 bytes however short the name is, so this moves on to offset 21,
    // where the prizes start.
    r.Skip(4 + 17 - r.Position());
    if (!HostName.empty())
        for (ByteString& prize : PrizeNames) {
            prize = WedPrizeName(r.UInt16());
            // A prize takes 5 bytes, as in the booking records; the id is the first two.
            r.Skip(3);
        }
    // Centres the name in its 128-pixel field at 8 pixels a byte: 6 bytes give an offset of 40,
    // and the full 16 bytes give 0.
    NameOffset = (128 - 8 * static_cast<int32_t>(HostName.size())) / 2;
    // A zero time together with an empty host name means that the wedding is over. The window
    // exists by then but has not been shown, so it is closed again after the note.
    if (time != 0 || !HostName.empty()) {
        WedFocusModal(this);
        if (!Visible) SetVisible(true);
        return;
    }
    WedNote("婚礼已经结束");
    CloseWindow();
}

// The card has no buttons of its own; a click on it is the way to close it.
void TMav_ReadInvit::MouseDown(uint32_t, int32_t, int32_t) { CloseWindow(); }

void TMav_ReadInvit::CloseWindow() { CloseAndFreeLater(ReadInvitWindow()); }

void TMav_ReadInvit::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 43 + NameOffset, Top + 93, 0, 0xFFFF, 0, 128, 20, HostName, true);
    DrawSizedText(0, Left + 223, Top + 93, 0, 0xFFFF, 0, 20, 20, MonthText, true);
    DrawSizedText(0, Left + 270, Top + 93, 0, 0xFFFF, 0, 20, 20, DayText, true);
    DrawSizedText(0, Left + 322, Top + 93, 0, 0xFFFF, 0, 20, 20, FirstHourName, true);
    DrawSizedText(0, Left + 389, Top + 93, 0, 0xFFFF, 0, 20, 20, LastHourName, true);
    DrawSizedText(0, Left + 43, Top + 132, 0, 0xFFFF, 0, 100, 20, "    京  ", true);
    DrawSizedText(0, Left + 143, Top + 200, 0, 0xFFFF, 0, 300, 20,
                  PrizeNames[0] + "，" + PrizeNames[1] + "，" + PrizeNames[2], true);
}

void TMav_ReadInvit::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// An open card stays as it is and later ones are ignored. The exact size is checked before the
// window is made, as Open reads the record by fixed positions.
void OpenReadInvitWindow(const ByteString& record) {
    if (ReadInvitWindow()) return;
    if (record.size() != TMav_ReadInvit::kRecordSize) {
        LogWarning("invitation card dropped: " + std::to_string(record.size()) + " bytes");
        return;
    }
    MakeWedWindow(ReadInvitWindow())->Open(record);
}

}  // namespace qc
