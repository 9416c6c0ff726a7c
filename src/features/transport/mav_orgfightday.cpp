/*
 * Provides the two siege time windows, one for booking a slot and one for viewing the opening
 * times, and the date texts they show. Each opener creates its window, registers it and hands it
 * the server's text to parse. In the booking window the drop-down list only records the picked
 * line in its Tag; the window collects it on its next Draw or on OK, which sends the slot number.
 * The list's Top tells which day it was opened for, so the position of the list is part of the
 * logic.
 */
#include "features/transport/mav_orgfightday.h"

#include "base/single_state.h"
#include "engine/util/locale_flag.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "base/byte_io.h"
#include "features/transport/mav_npctalk.h"
#include "net/out_codes_147_148.h"
#include "net/qo_msgsender.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesTransportMavOrgfightdayInstances {
    TMav_SetOrgFightDay* SetOrgFightDay = nullptr;
    TMav_ViewOrgFightDay* ViewOrgFightDay = nullptr;
};

TMav_SetOrgFightDay*& SetOrgFightDay() { return Instance<FeaturesTransportMavOrgfightdayInstances>().SetOrgFightDay; }
TMav_ViewOrgFightDay*& ViewOrgFightDay() { return Instance<FeaturesTransportMavOrgfightdayInstances>().ViewOrgFightDay; }

namespace {


// The civil date of a day count from 30 December 1899, in the years 1 to 9999.
bool CivilDate(int64_t days, int64_t& y, int64_t& m, int64_t& d) {
    // The conversion fills unsigned values, hence the locals. A false result means the year does
    // not fit the four digits of the text, and the caller then shows nothing.
    unsigned month = 0, day = 0;
    CivilDateOfDayNumber(days, y, month, day);
    m = month;
    d = day;
    return y >= 1 && y <= 9999;
}

// Pads the date with spaces so that the time after it starts in the same column. A text of 10
// bytes gets two spaces, and one of 12 or more is left alone.
std::string PadTo12(const ByteString& s) { return s.size() >= 12 ? s : s + std::string(12 - s.size(), ' '); }

}  // namespace

// The text of a slot in the booking and the result, from the game's time-slot table; slots
// 6-10 are the same times on the second bookable day.
ByteString SiegeSlotText(int32_t slot) {
    if (slot >= 1 && slot <= 5) return ByteString(TimeSlotLabels[slot - 1]);
    // Slot 7 reads entry 1, the same label as slot 2. Slot 0, which marks an unused booking, falls
    // through to the empty text.
    if (slot >= 6 && slot <= 10) return ByteString(TimeSlotLabels[slot - 6]);
    return {};
}

ByteString FormatShortDate(int32_t day) { return ShortDateToDisplayText(day); }

ByteString FormatSiegeDateTime(double value) {
    // Rejects NaN, infinity and numbers too large for the day conversion. The last day of the year
    // 9999 is below 3.0e6, so no date that could be shown is lost.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return {};
    const double whole = std::trunc(value);
    // The whole part counts days and the fraction is the time of day, taken without its sign:
    // 45000.75 gives 64800000 ms, or 18:00:00, and -1.25 means 06:00 on day -1.
    const int64_t ms = std::llround(std::fabs(value - whole) * 86400000.0);
    int64_t days = static_cast<int64_t>(whole);
    int64_t secs = ms / 1000;
    // Rounding can lift a fraction just below 1 to a full 86400 seconds. The day is then moved on,
    // away from zero, and the time becomes 00:00:00, never 24:00:00.
    if (secs >= 86400) {
        secs -= 86400;
        days += value < 0 ? -1 : 1;
    }
    int64_t y = 0, m = 0, d = 0;
    if (!CivilDate(days, y, m, d)) return {};
    // The longest text has 21 characters and its end mark, so 40 bytes are enough.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d , %02d:%02d:%02d", static_cast<int>(y), static_cast<int>(m),
                  static_cast<int>(d), static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                  static_cast<int>(secs % 60));
    return buf;
}

// ---- the drop-down list ----------------------------------------------------------------

TMav_OrgFightTimePop::TMav_OrgFightTimePop(TMav_SetOrgFightDay& owner) : owner_(owner) {
    SetBounds(402, 280, 105, 109);
    Picture = MenuPictureIndex("org009");
    // Tag holds the picked line, 1 to 5, and -1 while nothing is picked.
    Tag = -1;
}

int32_t TMav_OrgFightTimePop::LineAt(int32_t x, int32_t y, int32_t right) const {
    for (int32_t i = 0; i < 5; ++i)
        if (x >= Left + 4 && x <= Left + right && y >= Top + 10 + 18 * i && y <= Top + 26 + 18 * i) return i + 1;
    return 0;
}

void TMav_OrgFightTimePop::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t line = LineAt(x, y, 98);
    // A click just leaves the line in Tag, and the booking window fetches it in TakeChoice. Booked
    // lines are ignored, so Tag never names a taken slot at the time of the click.
    if (line > 0 && !owner_.IsSlotBooked(line - 1)) Tag = line;
}

void TMav_OrgFightTimePop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPicture(Picture, Left, Top, true);
    const int32_t hover = LineAt(handler.MouseX, handler.MouseY, 96);
    int32_t hinted = -1;
    for (int32_t i = 0; i < 5; ++i) {
        const bool booked = owner_.IsSlotBooked(i);
        const int32_t y = Top + 10 + 18 * i;
        // The booked test comes first, so a taken line keeps its colour under the pointer and does
        // not look as if it could be chosen.
        if (booked) DrawSizedText(0, Left + 4, y, 0, 0xF800, 0, 96, 15, Texts[static_cast<size_t>(i)], true);
        else if (hover == i + 1) DrawSizedText(0, Left + 4, y, 0, 0x07E0, 0xF800, 96, 15, Texts[static_cast<size_t>(i)], true);
        else DrawSizedText(0, Left + 4, y, 0, 0x0841, 0, 96, 15, Texts[static_cast<size_t>(i)], true);
        if (booked && hover == i + 1 && hinted < 0) hinted = i;
    }
    // The hint goes on top of the lines below the pointer, which would otherwise cover it.
    if (hinted >= 0)
        DrawSizedText(0, handler.MouseX + 15, handler.MouseY, 0, 0xFFFF, 0x001F, 96, 15, owner_.BookedByText(hinted), true);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- the booking window ------------------------------------------------------------------

TMav_SetOrgFightDay::TMav_SetOrgFightDay() {
    SetBounds(290, 110, 238, 150);
    Picture = MenuPictureIndex("add007");
    BoxPicture = MenuPictureIndex("yes003");
    // The controls sit where the background's boxes are, below the window's 150-pixel
    // height: a child is hovered and pressed by its own rectangle, so they still answer.
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(60, 250, 48, 20);
    OkButton->Picture = MenuPictureIndex("yes001");
    OkButton->OnClick = [this] { OnOk(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(145, 250, 48, 20);
    CancelButton->Picture = MenuPictureIndex("yes002");
    CancelButton->OnClick = [this] { CloseForm(); };
    Day1Button = new Tqo_Button(this);
    Day1Button->SetBounds(216, 151, 17, 20);
    Day1Button->Picture = MenuPictureIndex("ivt005");
    Day1Button->OnClick = [this] { OpenDayList(1); };
    Day2Button = new Tqo_Button(this);
    Day2Button->SetBounds(216, 201, 17, 20);
    Day2Button->Picture = MenuPictureIndex("ivt005");
    Day2Button->OnClick = [this] { OpenDayList(2); };
    // The list is a form of its own in the menu handler, not a child of this window, so the
    // destructor has to remove and delete it.
    TimeList = new TMav_OrgFightTimePop(*this);
    if (MenuHandler()) MenuHandler()->AddForm(TimeList);
}

TMav_SetOrgFightDay::~TMav_SetOrgFightDay() {
    if (TimeList) {
        if (MenuHandler()) {
            // The handler must let go of the list, both as its popup and as a registered form,
            // before the delete below. Otherwise it would keep a pointer to freed memory.
            if (MenuHandler()->Popup == TimeList) MenuHandler()->SetPopup(nullptr);
            MenuHandler()->RemoveForm(TimeList);
        }
        delete TimeList;
    }
}

void TMav_SetOrgFightDay::ShowBookings(const ByteString& text) {
    ByteReader r(text, ByteReader::Mode::Lenient);
    Day1Text = FormatShortDate(r.UInt16());
    Day2Text.clear();
    CurrentBooking.clear();
    // Slot 0 matches no line of the list, because lines map to slots 1 to 10. Entries that the
    // text does not fill therefore count as free.
    BookedSlot.fill(0);
    BookedHeadquarters.fill(0);
    const THeadquartersInfo& hq = Headquarters();
    // After the two-byte day number come up to eight pairs of slot and headquarters, 18 bytes in
    // full. A shorter text ends the loop, and the remaining entries stay 0.
    for (size_t i = 0; i < 8 && r.Remaining() >= 2; ++i) {
        BookedSlot[i] = r.Byte();
        BookedHeadquarters[i] = r.Byte();
        const uint8_t n = BookedHeadquarters[i];
        // The present booking is shown only to the gang that holds the current headquarters. The
        // range test comes before n is used as an index into the owners.
        if (n >= 1 && n <= 8 && n == hq.CurrentHeadquarters && hq.Owners[n] == hq.OwnGangId)
            CurrentBooking = FormatBooking(BookedSlot[i]);
    }
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
    if (Day2Text.empty()) Day2Button->SetVisible(false);
}

void TMav_SetOrgFightDay::CloseForm() { CloseAndFreeLater(SetOrgFightDay()); }

bool TMav_SetOrgFightDay::IsSlotBooked(int32_t line) const {
    const int32_t slot = TimeList && TimeList->Top == 280 ? line + 1 : line + 6;
    for (uint8_t s : BookedSlot)
        if (s == slot) return true;
    return false;
}

ByteString TMav_SetOrgFightDay::BookedByText(int32_t line) const {
    const int32_t slot = TimeList && TimeList->Top == 280 ? line + 1 : line + 6;
    ByteString out;
    // The names are joined, so if several headquarters hold the same slot the hint names all of
    // them.
    for (size_t i = 0; i < 8; ++i)
        if (BookedSlot[i] == slot) out += HeadquartersName(BookedHeadquarters[i]) + "已预定";
    return out;
}

ByteString TMav_SetOrgFightDay::FormatBooking(int32_t slot) const {
    if (slot >= 1 && slot <= 5) return PadTo12(Day1Text) + SiegeSlotText(slot);
    if (slot >= 6 && slot <= 10) return PadTo12(Day2Text) + SiegeSlotText(slot);
    return {};
}

// The drop-down's first line names the afternoon time, while the booking text and the
// result name slot 1 by the table's "00:00" text; the server's slot number is the same.
// (Its range sign and the first digit of the end hour had come through as one "?".)
void TMav_SetOrgFightDay::OpenDayList(int32_t day) {
    for (int32_t i = 0; i < 5; ++i) TimeList->Texts[static_cast<size_t>(i)] = SiegeSlotText(i + 1);
    TimeList->Texts[0] = "14:00～15:30";
    ChosenDay1.clear();
    ChosenDay2.clear();
    // The old pick is cleared before the list opens. Otherwise the next Draw would take the
    // previous line as a choice for the newly opened day.
    TimeList->Tag = -1;
    // The height given here is what IsSlotBooked, BookedByText and TakeChoice compare with 280.
    // Moving the list means changing those tests too.
    TimeList->Popup(402, day == 1 ? 280 : 330);
}

void TMav_SetOrgFightDay::TakeChoice() {
    // Runs on every Draw, so it must do nothing while Tag holds no valid line.
    if (!TimeList || TimeList->Tag < 1 || TimeList->Tag > 5) return;
    const ByteString& text = TimeList->Texts[static_cast<size_t>(TimeList->Tag) - 1];
    // One day's choice clears the other's, so at most one of the two texts is set. OnOk relies on
    // that to find the slot.
    if (TimeList->Top == 280) {
        ChosenDay1 = text;
        ChosenDay2.clear();
    } else {
        ChosenDay2 = text;
        ChosenDay1.clear();
    }
}

void TMav_SetOrgFightDay::OnOk() {
    // Collects a pick made since the last Draw, which would otherwise be lost when OK closes the
    // window.
    TakeChoice();
    int32_t value = 0;
    if (!ChosenDay1.empty()) value = TimeList->Tag;
    else if (!ChosenDay2.empty()) value = TimeList->Tag + 5;
    // Tag 3 is sent as slot 3 for the first day and as 8 for the second. Value 0 means nothing was
    // chosen, and the window then closes without a request.
    if (value != 0 && MsgSender()) SendCommonRequest(*MsgSender(), 10, 0, "", value);
    CloseForm();
}

void TMav_SetOrgFightDay::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPictureRect(BoxPicture, Left + 105, Top + 145, platform::Rect{0, 0, 106, 32}, true);
    if (!Day2Text.empty()) DrawMenuPictureRect(BoxPicture, Left + 105, Top + 195, platform::Rect{0, 0, 106, 32}, true);
    const THeadquartersInfo& hq = Headquarters();
    DrawSizedText(0, Left + 103, Top + 15, 0, 0x001F, 0, 348, 18, HeadquartersName(hq.CurrentHeadquarters), true);
    DrawSizedText(0, Left + 47, Top + 35, 0, 0x001F, 0, 348, 18, "预定下次开放攻坛时间", true);
    DrawSizedText(0, Left + 15, Top + 105, 0, 0x001F, 0, 348, 18, "修改时间：", true);
    DrawSizedText(0, Left + 15, Top + 153, 0, 0x001F, 0, 348, 18, Day1Text, true);
    if (!Day2Text.empty()) DrawSizedText(0, Left + 15, Top + 203, 0, 0x001F, 0, 348, 18, Day2Text, true);
    DrawSizedText(0, Left + 15, Top + 65, 0, 0xF800, 0, 348, 18, "预定时间：", true);
    DrawSizedText(0, Left + 100, Top + 65, 0, 0x0841, 0, 96, 18, CurrentBooking, true);
    // The choice appears twice: alone in the box beside the day, and with the padded date in the
    // line for the changed time.
    if (!ChosenDay1.empty()) {
        DrawSizedText(0, Left + 115, Top + 153, 0, 0xFFFF, 0, 96, 18, ChosenDay1, true);
        DrawSizedText(0, Left + 100, Top + 105, 0, 0x0841, 0, 96, 18, PadTo12(Day1Text) + ChosenDay1, true);
    } else if (!ChosenDay2.empty()) {
        DrawSizedText(0, Left + 115, Top + 203, 0, 0xFFFF, 0, 96, 18, ChosenDay2, true);
        DrawSizedText(0, Left + 100, Top + 105, 0, 0x0841, 0, 96, 18, PadTo12(Day2Text) + ChosenDay2, true);
    }
}

void TMav_SetOrgFightDay::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // The choice is collected before painting, so a line clicked in the list shows in the same
    // frame.
    TakeChoice();
    DrawWindow(handler);
}

// ---- the times view ------------------------------------------------------------------------

TMav_ViewOrgFightDay::TMav_ViewOrgFightDay() {
    SetBounds(105, 65, 599, 422);
    Picture = MenuPictureIndex("alf001");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(555, 27, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { CloseForm(); };
    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(520, 100, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->Orientation = 1;
    Thumb->SetMinPos(100);
    Thumb->SetMaxPos(305);
}

void TMav_ViewOrgFightDay::ShowTimes(const ByteString& text) {
    ByteReader r(text, ByteReader::Mode::Lenient);
    for (auto& t : OpenTimes) {
        t.clear();
        // A record takes 9 bytes. When fewer are left the entry stays empty, and the loop goes on
        // so that the remaining entries are cleared of old texts too.
        if (r.Remaining() < 9) continue;
        r.Skip(1);
        // The eight bytes are the bit pattern of a double. They are read as an integer and copied
        // over unchanged, since a numeric conversion would give a different value.
        const uint64_t bits = static_cast<uint64_t>(r.Int64());
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        // A value of 0 means no time is set. The text stays empty and Paint leaves that
        // headquarters out.
        if (v != 0) t = FormatSiegeDateTime(v);
    }
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

void TMav_ViewOrgFightDay::CloseForm() { CloseAndFreeLater(ViewOrgFightDay()); }

void TMav_ViewOrgFightDay::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 80, Top + 90, 0, 0xFFE0, 0, 300, 20, "总  坛", true);
    DrawSizedText(0, Left + 145, Top + 90, 0, 0xFFE0, 0, 300, 20, "组      织", true);
    DrawSizedText(0, Left + 300, Top + 90, 0, 0xFFE0, 0, 300, 20, "开放攻坛时间", true);
    DrawSizedText(0, Left + 80, Top + 102, 0, 0xFFE0, 0, 300, 20, "------", true);
    DrawSizedText(0, Left + 145, Top + 102, 0, 0xFFE0, 0, 300, 20, "----------", true);
    DrawSizedText(0, Left + 300, Top + 102, 0, 0xFFE0, 0, 300, 20, "------------", true);
    const THeadquartersInfo& hq = Headquarters();
    int32_t row = 0;
    for (int32_t j = 1; j <= 8; ++j) {
        const ByteString& time = OpenTimes[static_cast<size_t>(j) - 1];
        if (time.empty()) continue;
        // The row number grows only for headquarters that are shown, so the list has no gaps. With
        // times for 2 and 5 alone, they stand at Top + 127 and Top + 152.
        const int32_t y = Top + 127 + 25 * row++;
        // The holders' list names every owner id, with an empty name for a gang the gang
        // list does not hold: that one shows "无" as well.
        ByteString gang = "无";
        for (const auto& [id, name] : hq.GangNames)
            if (id == hq.Owners[static_cast<size_t>(j)] && !name.empty()) gang = name;
        DrawSizedText(0, Left + 80, y, 0, 0xFFFF, 0, 300, 20, HeadquartersName(j), true);
        DrawSizedText(0, Left + 145, y, 0, 0xFFFF, 0, 300, 20, gang, true);
        DrawSizedText(0, Left + 300, y, 0, 0xFFFF, 0, 300, 20, time, true);
    }
}

void TMav_ViewOrgFightDay::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void OpenSiegeTimesView(const ByteString& text) {
    // A view that is already open is closed and replaced, so the newest times are shown. The old
    // one must be closed first, while the global pointer still refers to it.
    if (ViewOrgFightDay()) ViewOrgFightDay()->CloseForm();
    auto* view = new TMav_ViewOrgFightDay();
    ViewOrgFightDay() = view;
    view->BindGlobal(ViewOrgFightDay());
    if (MenuHandler()) MenuHandler()->AddForm(view);
    view->ShowTimes(text);
}

void OpenSiegeBooking(const ByteString& text) {
    // Unlike the times view, an open booking window stays and the new text is dropped, which keeps
    // a choice the player has already made.
    if (SetOrgFightDay()) return;
    auto* w = new TMav_SetOrgFightDay();
    SetOrgFightDay() = w;
    w->BindGlobal(SetOrgFightDay());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->ShowBookings(text);
}

}  // namespace qc
