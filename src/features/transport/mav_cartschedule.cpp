#include "features/transport/mav_cartschedule.h"

#include <array>

#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/transport/cart_routes.h"
#include "features/transport/cart_tables.h"
#include "features/transport/mav_cartticket.h"
#include "scene/qo_scenectrl.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"

namespace qc {

struct FeaturesTransportMavCartscheduleInstances {
    TMav_CartSchedule* CartScheduleWindow = nullptr;
};

// Returns the slot itself by reference, so the opener can store the new window in it and closing
// can work on the same pointer.
TMav_CartSchedule*& CartScheduleWindow() {
    return Instance<FeaturesTransportMavCartscheduleInstances>().CartScheduleWindow;
}

namespace {

struct ArrivalTable {
    std::array<int8_t, 12> hour;
    std::array<int8_t, 12> quarter;
};

// Row j of lines 1 to 4: the double-hours after the departure and the quarter.
const std::array<ArrivalTable, 4> kArrivals = {{
    {{0, 0, 0, 0, 0, 1, 1, 1, 2, 2}, {0, 1, 2, 5, 6, 0, 2, 5, 0, 1}},
    {{0, 0, 0, 0, 1, 1, 1, 1, 2, 2}, {0, 1, 4, 7, 1, 3, 4, 6, 0, 2}},
    {{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}, {2, 3, 4, 5, 7, 0, 1, 2, 3, 4, 5, 7}},
    {{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}, {2, 3, 4, 5, 7, 0, 1, 2, 4, 5, 6, 7}},
}};

ByteString Branch(int32_t hour) { return hour >= 0 && hour <= 11 ? ByteString(EarthlyBranches[hour]) : ByteString(); }

// The stations that read lines 3 and 4 one double-hour back.
bool LooksBack(int32_t line, int32_t station) {
    if (line == 4) return station == 3 || station == 6 || station == 7 || station == 8 || station == 11;
    return station == 1 || station == 9 || station == 10 || station == 13;
}

}  // namespace

TMav_CartSchedulePop::TMav_CartSchedulePop(TMav_CartSchedule& owner) : owner_(owner) {
    SetBounds(90, 50, 140, 200);
    Picture = MenuPictureIndex("zil001");
    Tag = -1;
    UpButton = new Tqo_Button(this);
    UpButton->SetBounds(123, 0, 17, 20);
    UpButton->Picture = MenuPictureIndex("scr001");
    UpButton->OnClick = [this] {
        if (Page > 0) --Page;
    };
    DownButton = new Tqo_Button(this);
    DownButton->SetBounds(123, 180, 17, 20);
    DownButton->Picture = MenuPictureIndex("scr002");
    DownButton->OnClick = [this] {
        // The empty test has to come first, since size() - 1 is unsigned and would wrap. With 20
        // choices the last page is (20 - 1) / 10 = 1.
        if (!Choices.empty() && Page < (Choices.size() - 1) / 10) ++Page;
    };
}

// Gives the row on the current page, 0 to 9, or -1. Rows are 18 pixels apart but only 16 high, so
// a point in the 2-pixel gap hits nothing, and neither does a row past the last choice.
int32_t TMav_CartSchedulePop::RowAt(int32_t x, int32_t y) const {
    if (x < Left + 5 || x > Left + 100) return -1;
    for (int32_t r = 0; r < 10; ++r)
        if (y >= Top + 10 + 18 * r && y < Top + 26 + 18 * r)
            return size_t{Page} * 10 + static_cast<size_t>(r) < Choices.size() ? r : -1;
    return -1;
}

void TMav_CartSchedulePop::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = RowAt(x, y);
    if (row < 0) return;
    // The tag is the index into the whole list, not the page: row 3 on page 1 gives 13.
    Tag = 10 * Page + row;
    owner_.Choose(Tag);
}

void TMav_CartSchedulePop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, 140, 200}, false);
    const int32_t hover = RowAt(handler.MouseX, handler.MouseY);
    for (int32_t r = 0; r < 10; ++r) {
        const size_t k = size_t{Page} * 10 + static_cast<size_t>(r);
        if (k >= Choices.size()) break;
        const bool over = r == hover;
        DrawSizedText(0, Left + 5, Top + 10 + 18 * r, 0, over ? 0x07E0 : 0x001F, over ? 0xF800 : 0, 128, 15,
                      Choices[k], true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

TMav_CartSchedule::TMav_CartSchedule() {
    SetBounds(290, 85, 260, 350);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add010");
    TrackPicture = MenuPictureIndex("scr004");
    BoxPicture = MenuPictureIndex("yes003");
    LookUpButton = new Tqo_Button(this);
    LookUpButton->SetBounds(200, 46, 17, 20);
    LookUpButton->Picture = MenuPictureIndex("ivt005");
    LookUpButton->OnClick = [this] { LinePop->Popup(Left + 94, Top + 73); };
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(223, 5, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { Close(); };
    CloseButton = close;
    UpButton = new Tqo_Button(this);
    UpButton->SetBounds(230, 140, 12, 12);
    UpButton->Picture = MenuPictureIndex("scr007");
    UpButton->OnClick = [this] { ScrollBy(-1); };
    DownButton = new Tqo_Button(this);
    DownButton->SetBounds(230, 318, 12, 12);
    DownButton->Picture = MenuPictureIndex("scr008");
    DownButton->OnClick = [this] { ScrollBy(1); };
    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(231, 158, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->Orientation = 1;  // it runs up and down beside the rows
    // The thumb travels from 158 to 300, which is 142 pixels. PlaceThumb and ThumbMoved use the
    // same 158 and 142, so change them together.
    Thumb->SetMinPos(158);
    Thumb->SetMaxPos(300);
    Thumb->OnMove = [this] { ThumbMoved(); };
    // While dragged, the thumb may stand between two row positions; on release it snaps to the
    // position of the row now on top.
    Thumb->OnRelease = [this] { PlaceThumb(); };
    LinePop = new TMav_CartSchedulePop(*this);
    if (MenuHandler()) MenuHandler()->AddForm(LinePop);
}

TMav_CartSchedule::~TMav_CartSchedule() {
    // The list is a form of its own, built without this window as its parent, so it is freed
    // explicitly here.
    FreeCartPop(LinePop);
}

// An override of 0 or more wins over the scene's clock; without a scene the hour is 0.
int32_t TMav_CartSchedule::CurrentHour() const {
    if (HourOverride >= 0) return HourOverride;
    return SceneCtrl() ? SceneCtrl()->DoubleHour % 12 : 0;
}

void TMav_CartSchedule::Open(int32_t stationId) {
    Station = static_cast<uint8_t>(stationId);
    LinePop->Choices.clear();
    if (!carts::IsPort(stationId)) {
        Highlight = Station;
        for (int32_t line = 1; line <= 2; ++line)
            for (int32_t h = 1; h <= 9; ++h)
                LinePop->Choices.push_back(ByteString(carts::Line(line)->name) + "(" + Branch(h) + ")");
        LinePop->Choices.emplace_back(carts::Line(4)->name);
        LinePop->Choices.emplace_back(carts::Line(3)->name);
    } else {
        Highlight = stationId == 14 ? 1 : 2;
        ShowLine(5);
        LinePop->Choices.emplace_back(carts::Line(5)->name);
        LinePop->Choices.emplace_back(carts::Line(6)->name);
    }
    ResetRows();
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

void TMav_CartSchedule::Choose(int32_t k) {
    if (carts::IsPort(Station)) {
        if (k == 0 || k == 1) ShowLine(5 + k);
    } else if (k >= 0 && k <= 8) {
        ShowDeparture(1, k + 1);
    } else if (k >= 9 && k <= 17) {
        ShowDeparture(2, k - 8);
    } else if (k == 18) {
        ShowLine(4);
    } else if (k == 19) {
        ShowLine(3);
    }
}

void TMav_CartSchedule::ShowDeparture(int32_t line, int32_t hour) {
    if (line != 1 && line != 2) return;
    LineCaption = ByteString(RouteShortNames[line - 1]) + "(" + Branch(hour) + ")";
    ServiceNote = "(每日的丑时到酉时，每隔一个时辰发一班车)";
    Highlight = static_cast<uint8_t>(carts::StationPosition(line, Station));
    StopRows.clear();
    TimeRows.clear();
    const ArrivalTable& t = kArrivals[static_cast<size_t>(line) - 1];
    for (int32_t j = 1; j <= 10; ++j) {
        StopRows.push_back(std::to_string(j) + "." + carts::StopName(line, j));
        TimeRows.push_back(ByteString("约 ") + Branch(hour + t.hour[static_cast<size_t>(j) - 1]) + "时" + " " +
                           std::to_string(t.quarter[static_cast<size_t>(j) - 1]) + " " + "刻");
    }
    ResetRows();
    Shown = static_cast<uint8_t>(line);
}

void TMav_CartSchedule::ShowLine(int32_t line) {
    Shown = static_cast<uint8_t>(line);
    StopRows.clear();
    TimeRows.clear();
    LineCaption = carts::Line(line) ? ByteString(carts::Line(line)->name) : ByteString();
    if (line == 3 || line == 4) {
        int32_t b = CurrentHour();
        if (LooksBack(line, Station) && b > 0) --b;
        // Departures run from hour 1 to 10, so anything outside shows the first one. At hour 11 a
        // station that looks back gets 10, while the others get 1.
        const int32_t s = b >= 1 && b <= 10 ? b : 1;
        ServiceNote = "(每日的丑时到戌时，每隔一个时辰发一班车)";
        const ArrivalTable& t = kArrivals[static_cast<size_t>(line) - 1];
        for (int32_t j = 1; j <= 12; ++j) {
            StopRows.push_back(std::to_string(j) + "." + carts::StopName(line, j));
            TimeRows.push_back(ByteString("约 ") + Branch(s + t.hour[static_cast<size_t>(j) - 1]) + "时" + " " +
                               std::to_string(t.quarter[static_cast<size_t>(j) - 1]) + " " + "刻");
        }
        Highlight = static_cast<uint8_t>(carts::StationPosition(line, Station));
    } else if (line == 5 || line == 6) {
        const int32_t d = CurrentHour();
        const int32_t shown = d == 0 || d == 11 ? 1 : d;
        ByteString second = line == 5 ? "3,6" : "3,7";
        // For stations 15 and 16 the station decides the second stop's quarters, whichever line
        // was chosen.
        if (Station == 15) second = "3,7";
        if (Station == 16) second = "3,6";
        // Hour 10 lists a single boat, leaving at quarter 0 and arriving at 3; the other hours
        // list two.
        const std::array<ByteString, 2> quarters =
            d == 10 ? std::array<ByteString, 2>{"0", "3"} : std::array<ByteString, 2>{"0,4", second};
        ServiceNote = "(每日的丑时到戌时，每隔半个时辰发一艘船)";
        for (int32_t j = 1; j <= 2; ++j) {
            StopRows.push_back(std::to_string(j) + "." + carts::StopName(line, j));
            TimeRows.push_back(ByteString("约 ") + Branch(shown) + "时" + quarters[static_cast<size_t>(j) - 1] + "刻");
        }
        // A blank third row goes into both lists, because Paint checks only the length of StopRows
        // before it reads TimeRows at the same index.
        StopRows.emplace_back();
        TimeRows.emplace_back();
    }
    ResetRows();
}

// Must run after the row lists change, as scrolling and painting rely on the counts set here.
void TMav_CartSchedule::ResetRows() {
    TopRow = 0;
    RowCount = static_cast<int32_t>(StopRows.size());
    VisibleRows = RowCount < 7 ? RowCount : 7;
    PlaceThumb();
}

// Only the sign of the step counts: one call moves one row. With 7 rows or fewer the lower limit
// is 0 or less, so the list stays put.
void TMav_CartSchedule::ScrollBy(int32_t step) {
    if (step < 0 && TopRow >= 1) --TopRow;
    if (step > 0 && TopRow < RowCount - 7) ++TopRow;
    PlaceThumb();
}

void TMav_CartSchedule::PlaceThumb() {
    if (!Thumb) return;
    // The test for 7 rows or fewer also keeps the divisor above zero. With 12 rows and TopRow 2
    // the thumb goes to 158 + 142 * 2 / 5 = 214.
    Thumb->SetTop(RowCount <= 7 ? 158 : 158 + 142 * TopRow / (RowCount - 7));
}

void TMav_CartSchedule::ThumbMoved() {
    // The division rounds down, so the last row is reached only with the thumb right at the
    // bottom: with 12 rows, 300 gives 5 and 299 gives 4.
    if (RowCount > 7) TopRow = (RowCount - 7) * (Thumb->Top - 158) / 142;
}

void TMav_CartSchedule::Close() { CloseAndFreeLater(CartScheduleWindow()); }

void TMav_CartSchedule::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPictureRect(TrackPicture, Left + 239, Top + 165, platform::Rect{0, 0, 10, 40}, true);
    DrawMenuPictureRect(TrackPicture, Left + 239, Top + 205, platform::Rect{0, 180, 10, 296}, true);
    DrawMenuPictureRect(BoxPicture, Left + 90, Top + 48, platform::Rect{0, 0, 106, 32}, true);
    DrawMenuPictureRect(BoxPicture, Left + 196, Top + 48, platform::Rect{124, 0, 158, 32}, true);
    DrawSizedText(2, Left + 64, Top + 15, 0, 0xFFE0, 0, 240, 20,
                  carts::IsPort(Station) ? "渡轮时刻表" : "马车时刻表", true);
    DrawSizedText(0, Left + 20, Top + 56, 0, 0xFFE0, 0, 240, 20, "查询路线", true);
    DrawSizedText(0, Left + 101, Top + 56, 0, 0x07FF, 0, 240, 20, LineCaption, true);
    DrawSizedText(0, Left + 15, Top + 85, 0, 0xFFFF, 0, 240, 20, ServiceNote, true);
    if (Shown != 0) DrawSizedText(0, Left + 145, Top + 130, 0, 0xFFE0, 0, 240, 20, "到站时间", true);
    for (int32_t r = 0; r < VisibleRows; ++r) {
        const size_t row = static_cast<size_t>(TopRow + r);
        if (row >= StopRows.size()) break;
        // Highlight counts stops from 1 over the whole list, hence the + 1; the mark moves with
        // its row when the list scrolls.
        const uint16_t colour = Highlight == TopRow + r + 1 ? 0xF800 : 0x07FF;
        DrawSizedText(0, Left + 15, Top + 160 + 25 * r, 0, colour, 0, 300, 20, StopRows[row], true);
        DrawSizedText(0, Left + 135, Top + 160 + 25 * r, 0, colour, 0, 300, 20, TimeRows[row], true);
    }
}

void TMav_CartSchedule::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void OpenCartScheduleWindow(int32_t stationId) {
    // While a window is open a second request is dropped, even for another station.
    if (CartScheduleWindow()) return;
    auto* w = new TMav_CartSchedule();
    CartScheduleWindow() = w;
    w->BindGlobal(CartScheduleWindow());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->Open(stationId);
}

}  // namespace qc
