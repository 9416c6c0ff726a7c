/*
 * Shows the children from a received listing one at a time, each as a small animated figure beside
 * its details. OpenViewChildWindow creates the window and ShowChildren decodes the records: kind 2
 * becomes a pop-up list of grown children, while kind 1 fills Children and lets ShowChild set up
 * the current one. Visit times come in a separate payload and are matched to the child by Id.
 * Painting drives the animation: Animate moves State from turning (1) to walking (3), with pauses
 * for a question (2) or an absence (4), or to standing still (5).
 */
#include "features/sects/mav_viewchild.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/packers.h"
#include "base/random.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/sound/sound_player.h"
#include "engine/sprite/mainrole.h"
#include "engine/util/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/mav_form.h"
#include "windows/menu_fields.h"
#include "windows/qo_closebutton.h"

namespace qc {

struct FeaturesSectsViewChildInstances {
    TMav_ViewChild* Window = nullptr;
};

TMav_ViewChild*& ViewChildWindow() { return Instance<FeaturesSectsViewChildInstances>().Window; }

namespace {

// Id 2, four single bytes, birthday 4, three names of 17 and two affection bytes: 2 + 4 + 4 + 51 +
// 2 = 63. It must match the reads in ReadVisitChildren.
constexpr size_t kVisitRecordBytes = 63;
// Id 2 and two doubles of 8 bytes.
constexpr size_t kVisitTimeBytes = 18;
constexpr uint16_t kLabelColour = 0x001F;
constexpr uint16_t kValueColour = 0xFFFF;

// Indexed by Stage - 1, relative to the window's corner.
constexpr int32_t kStartPos[4][2] = {{120, 260}, {115, 270}, {115, 260}, {115, 260}};
// ShowChild adds (25, 150) to each point, so the first becomes (50, 175).
constexpr int32_t kBabyPoints[6][2] = {{25, 25}, {156, 25}, {25, 102}, {156, 102}, {25, 176}, {156, 176}};
// The three points go to waypoints 7 to 9, and NextTarget adds 50 to their y. The last then lies
// at 639, far below the window's height of 399, so the figure runs out at the bottom.
constexpr uint16_t kRunPathA[3][2] = {{30, 0}, {500, 0}, {550, 589}};
constexpr uint16_t kRunPathB[3][2] = {{480, 0}, {0, 0}, {0, 589}};

constexpr const char* kLabels[10] = {"姓名:", "性别:", "生日:", "父亲名字:", "母亲名字:", "监护人:",
                                     "父亲对小孩的亲密度:", "母亲对小孩的亲密度:", "父亲上次探视时间:",
                                     "母亲上次探视时间:"};

void ViewChildNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// A name field: one length byte and up to 16 GBK bytes in 17.
ByteString ReadVisitName(ByteReader& r) {
    // All 17 bytes are taken whatever the length byte says, so the fields after the name stay in
    // step. A length of 40 is cut to 16.
    const ByteString field = r.Bytes(17);
    const size_t n = std::min<size_t>(static_cast<uint8_t>(field[0]), 16);
    return field.substr(1, n);
}

double ReadVisitMoment(ByteReader& r) {
    const double v = UnpackDouble(r.Bytes(8));
    // An infinity or NaN becomes 0, which VisitTimeText shows as never visited, and so never
    // reaches its conversion to whole days.
    return std::isfinite(v) ? v : 0;
}

bool IsBabyOrToddler(uint32_t sprite) { return sprite == 10590 || sprite == 10591 || sprite == 10594; }

int32_t RandomFrom(int32_t n) { return Random().Next(n); }

// A birthday the calendar cannot write (a year past its range) stays blank rather than
// dropping the whole listing.
ByteString BirthdayOf(uint32_t value) {
    try {
        return FormatGameCalendar(value);
    } catch (const RangeError&) {
        return ByteString();
    }
}

}  // namespace

// The size is checked for the whole listing before any record is read: two children need 1 + 2 *
// 63 = 127 bytes. Extra bytes are ignored. A count of zero succeeds with an empty list, while on
// failure the list is empty too and the result is false.
bool ReadVisitChildren(const ByteString& payload, std::vector<VisitChildRecord>& out) {
    out.clear();
    if (payload.empty()) return false;
    const size_t n = static_cast<uint8_t>(payload[0]);
    if (payload.size() < 1 + n * kVisitRecordBytes) return false;
    ByteReader r(payload);
    r.Byte();
    for (size_t i = 0; i < n; ++i) {
        VisitChildRecord c;
        c.Id = r.UInt16();
        c.Guardian = r.Byte();
        c.Sex = r.Byte();
        c.Stage = r.Byte();
        c.TakeBack = r.Byte();
        c.Birthday = r.UInt32();
        c.Name = ReadVisitName(r);
        c.Father = ReadVisitName(r);
        c.Mother = ReadVisitName(r);
        c.FatherAffection = r.Byte();
        c.MotherAffection = r.Byte();
        out.push_back(std::move(c));
    }
    return true;
}

ByteString AffectionText(uint8_t sixteenths) {
    // The nearest whole percent, halves to even (2 sixteenths are 12 %, 6 are 38 %).
    return std::to_string(static_cast<int64_t>(std::nearbyint(sixteenths / 16.0 * 100))) + " %";
}

ByteString VisitTimeText(double moment) {
    // Written as a negated test so that NaN is caught here as well.
    if (!(moment >= 1.0)) return "没有探视过";
    // Past the year 9999 the calendar has no date to show.
    if (moment >= 2958466.0) return ByteString();
    // The whole part is the day number and the fraction the time of day: 0.75 is 64800000 ms,
    // shown as 18:00.
    int64_t days = static_cast<int64_t>(std::floor(moment));
    int64_t ms = std::llround((moment - static_cast<double>(days)) * 86400000.0);
    // A moment less than half a millisecond before midnight rounds up to a full day and would
    // print as 24:00, so it is carried into the next day.
    if (ms >= 86400000) {
        ++days;
        ms -= 86400000;
    }
    int64_t year = 0;
    unsigned month = 0, day = 0;
    CivilDateOfDayNumber(days, year, month, day);
    char text[48];
    std::snprintf(text, sizeof text, "%lld/%u/%u,%02lld:%02lld", static_cast<long long>(year), month, day,
                  static_cast<long long>(ms / 3600000), static_cast<long long>(ms / 60000 % 60));
    return text;
}

// Both sexes share 10590 at stage 1. After that sex 1 takes 10591, 10592 and 10593 for stages 2 to
// 4, and the other takes 10594, 10595 and 10596. NextTarget and Animate tell the stages apart by
// these numbers.
int32_t VisitChildSprite(uint8_t sex, uint8_t stage) {
    if (sex == 1) return 10589 + stage;
    return stage == 1 ? 10590 : 10592 + stage;
}

TMav_ViewChild::TMav_ViewChild() {
    SetBounds(180, 70, 500, 399);
    Picture = MenuPictureIndex("clrball3");
    TopPicture = MenuPictureIndex("lote02");
    BallPicture = MenuPictureIndex("clrball4");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(474, 9, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { CloseWindow(); };
    PrevButton = new Tqo_Button(this);
    PrevButton->SetBounds(50, 320, 25, 25);
    PrevButton->Picture = MenuPictureIndex("map011");
    PrevButton->OnClick = [this] { ShowPrevious(); };
    NextButton = new Tqo_Button(this);
    NextButton->SetBounds(160, 320, 25, 25);
    NextButton->Picture = MenuPictureIndex("map012");
    NextButton->OnClick = [this] { ShowNext(); };
}

void OpenViewChildWindow(const ByteString& payload) {
    if (ViewChildWindow() != nullptr) return;
    auto* w = new TMav_ViewChild();
    // The slot is filled before ShowChildren runs, because that may close the window at once and
    // CloseWindow frees it only when the slot holds it.
    ViewChildWindow() = w;
    w->BindGlobal(ViewChildWindow());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->ShowChildren(Mav_Form() != nullptr ? Mav_Form()->PurposeValue : 0, payload);
}

void TMav_ViewChild::CloseWindow() {
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (ViewChildWindow() == this) CloseAndFreeLater(ViewChildWindow());
}

// A listing that cannot be read, an unknown kind or an empty result ends in CloseWindow, so no
// empty window stays open to block the next listing.
void TMav_ViewChild::ShowChildren(int32_t kind, const ByteString& payload) {
    std::vector<VisitChildRecord> records;
    if (!ReadVisitChildren(payload, records)) return CloseWindow();
    if (kind == 2) {
        // Each entry is flag, id and name, each led by the separator: child 7 with TakeBack set
        // gives "@#@1@#@7@#@" and then the name.
        ByteString list;
        for (const VisitChildRecord& c : records)
            if (c.Stage == 5)
                list += "@#@" + ByteString(c.TakeBack != 0 ? "1" : "0") + "@#@" + std::to_string(c.Id) + "@#@" + c.Name;
        CloseWindow();
        if (list.empty()) return ViewChildNote("目前没有成年小孩可以领回");
        Context().Windows().BuildClassListPopup(255, 117, list);
        return;
    }
    // Another kind has nothing to show; the window closes so that the next listing can
    // open a new one.
    if (kind != 1) return CloseWindow();
    Children.clear();
    // Works on a copy, since the stage may be changed for display. Affections of 16 and 15 turn
    // stage 5 into 4 and the child is shown; 16 and 16 leave it out. Kind 2 above goes by the
    // stage as received.
    for (VisitChildRecord c : records) {
        // A grown child that one parent is not yet fully close to still counts as a child.
        if (c.Stage == 5 && (c.FatherAffection <= 15 || c.MotherAffection <= 15)) c.Stage = 4;
        if (c.Stage != 5) Children.push_back(std::move(c));
    }
    if (Children.empty()) {
        ViewChildNote("目前没有未成年小孩可以探视");
        return CloseWindow();
    }
    ChildCount = static_cast<uint8_t>(std::min<size_t>(Children.size(), 255));
    CurrentIndex = 0;
    ShowChild();
    if (!Visible) SetVisible(true);
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    PrevButton->SetVisible(false);
    NextButton->SetVisible(Children.size() > 1);
}

// The call depends on the sex of the player looking, not on that of the child.
ByteString TMav_ViewChild::ParentCall() const {
    return Context().OwnCharacter().Hud().sexCode == 1 ? "Pa..Pa.." : "Ma..Ma..";
}

// Takes the record at CurrentIndex, works out its texts and puts the figure back at its start in
// State 1, so changing the child always begins with the turning. Callers set CurrentIndex first.
void TMav_ViewChild::ShowChild() {
    if (CurrentIndex >= Children.size()) return;
    const VisitChildRecord& c = Children[CurrentIndex];
    if (c.Sex == 1 || c.Sex == 2) {
        Sprite = static_cast<uint32_t>(VisitChildSprite(c.Sex, c.Stage));
        SexText = c.Sex == 1 ? "男" : "女";
    }
    if (c.Stage >= 1 && c.Stage <= 4) {
        X = kStartPos[c.Stage - 1][0];
        Y = kStartPos[c.Stage - 1][1];
    }
    if (c.Stage == 1)
        for (size_t k = 0; k < 6; ++k)
            Waypoints[k + 1] = {static_cast<uint16_t>(kBabyPoints[k][0] + 25), static_cast<uint16_t>(kBabyPoints[k][1] + 150)};
    // All six points share y 417, so after a first walk down from its start at y 270 the figure
    // moves only sideways.
    if (c.Stage == 2)
        for (size_t k = 1; k <= 6; ++k) Waypoints[k] = {static_cast<uint16_t>(55 + RandomFrom(430)), 417};
    SpeechText = ParentCall();
    Motion = 1;
    Hidden = 0;
    // The number of full turns the figure makes before Animate lets it leave State 1.
    if (c.Stage == 1 || c.Stage == 2) SpinLimit = static_cast<uint8_t>(1 + RandomFrom(3));
    if (c.Stage == 3) SpinLimit = static_cast<uint8_t>(1 + RandomFrom(5));
    if (c.Stage == 4) {
        if (c.Sex == 1) {
            Motion = 2;
            SpeechText = "我要做一位大侠";
        } else {
            SpeechText = "我是一个乖乖女";
        }
    }
    GuardianText = c.Guardian == 1 ? c.Mother : c.Father;
    BirthdayText = BirthdayOf(c.Birthday);
    FatherAffectionText = AffectionText(c.FatherAffection);
    MotherAffectionText = AffectionText(c.MotherAffection);
    ShowVisitTexts();
    SpinCount = 0;
    Spun = 0;
    Frame = 0;
    State = 1;
    // No waypoint from 1 to 6 equals 0, so the first pick is free.
    LastWaypoint = 0;
    ChooseRunPath();
}

// Clears both texts first, so a child without an entry shows blanks and not the times of the child
// before it.
void TMav_ViewChild::ShowVisitTexts() {
    FatherVisitText.clear();
    MotherVisitText.clear();
    if (CurrentIndex >= Children.size()) return;
    for (const ChildVisitTimes& t : VisitTimes)
        if (t.Id == Children[CurrentIndex].Id) {
            FatherVisitText = VisitTimeText(t.Father);
            MotherVisitText = VisitTimeText(t.Mother);
            return;
        }
}

void TMav_ViewChild::SetVisitTimes(const ByteString& payload) {
    // A listing cut short is dropped whole; the times shown stay as they were.
    if (payload.empty()) return;
    const size_t n = static_cast<uint8_t>(payload[0]);
    // Three children need 1 + 3 * 18 = 55 bytes. The old list is cleared only after this test.
    if (payload.size() < 1 + n * kVisitTimeBytes) return;
    ByteReader r(payload);
    r.Byte();
    VisitTimes.clear();
    for (size_t i = 0; i < n; ++i) {
        ChildVisitTimes t;
        t.Id = r.UInt16();
        t.Father = ReadVisitMoment(r);
        t.Mother = ReadVisitMoment(r);
        VisitTimes.push_back(t);
    }
    // The payload may come while a child is already on view, so its texts are renewed at once.
    ShowVisitTexts();
}

void TMav_ViewChild::ShowPrevious() {
    if (CurrentIndex == 0) return;
    --CurrentIndex;
    ShowChild();
    NextButton->SetVisible(true);
    if (CurrentIndex == 0) PrevButton->SetVisible(false);
}

void TMav_ViewChild::ShowNext() {
    // Adding to the index, rather than taking one from size(), keeps the test right for an empty
    // list, where size() - 1 would wrap round.
    if (CurrentIndex + 1u >= Children.size()) return;
    ++CurrentIndex;
    ShowChild();
    PrevButton->SetVisible(true);
    if (CurrentIndex + 1u == Children.size()) NextButton->SetVisible(false);
}

// Writes only waypoints 7 to 9; the wandering points 1 to 6 stay as ShowChild set them.
void TMav_ViewChild::ChooseRunPath() {
    const int32_t r = 1 + RandomFrom(10);
    const auto& path = r % 2 == 0 ? kRunPathA : kRunPathB;
    for (size_t k = 0; k < 3; ++k) Waypoints[7 + k] = {path[k][0], path[k][1]};
}

// Shows the words at once for the three seconds Animate allows. Setting SpeechText alone, as Ask
// does, only changes what the bubble says when it is next on.
void TMav_ViewChild::Say(const ByteString& text, uint32_t now) {
    SpeechText = text;
    SpeechOn = 1;
    SpeechTime = now;
}

// Chooses where to walk next and starts that walk from the present position. Sprite 10590 goes
// through phases: five walks between its points, five to random places, then the run along
// waypoints 7, 8 and 9 and out of sight. Sprites 10591 and 10594 just pick among their six points.
void TMav_ViewChild::NextTarget(uint32_t now) {
    auto pickWander = [this] {
        int32_t k = 0;
        do k = 1 + RandomFrom(6);
        while (k == LastWaypoint);
        return k;
    };
    if (Sprite == 10590) {
        if (WanderCount <= 4) {
            const int32_t k = pickWander();
            LastWaypoint = static_cast<uint8_t>(k);
            ToX = Waypoints[static_cast<size_t>(k)][0];
            ToY = Waypoints[static_cast<size_t>(k)][1];
            ++WanderCount;
        } else if (RunMode != 0) {
            ++RunStep;
            // The fourth step comes after the third run point is reached. It returns early,
            // because there is no new walk to start while the figure is away.
            if (RunStep == 4) {
                RunMode = 0;
                Hidden = 1;
                AwayTime = now;
                State = 4;
                return;
            }
            if (RunStep == 3) {
                // In Walk's formula speed 100 is 50 pixels a second, so 1500 makes the last leg
                // 750 a second.
                Speed = 1500;
                PlaySoundEffect("sg09");
            } else {
                Speed = 100;
            }
            const auto& p = Waypoints[std::min<size_t>(6u + RunStep, 9)];
            ToX = p[0];
            ToY = p[1] + 50;
        } else {
            ToX = 11 + RandomFrom(480);
            ToY = 61 + RandomFrom(379);
            // The fifth random place is still walked to; the run starts with the call after it.
            if (++FreeWalkCount > 4) {
                RunMode = 1;
                FreeWalkCount = 0;
            }
        }
    } else if (Sprite == 10591 || Sprite == 10594) {
        const int32_t k = pickWander();
        ToX = Waypoints[static_cast<size_t>(k)][0];
        ToY = Waypoints[static_cast<size_t>(k)][1];
    }
    // Walk measures from this point and from WalkStart, so both must be set anew with each target,
    // or the figure would jump.
    FromX = X;
    FromY = Y;
    Direction = static_cast<uint8_t>(Direction8(ToX, ToY, X, Y));
    Motion = 1;
    WalkStart = now;
}

// Halts the figure for the three seconds State 2 lasts. The question can be read only while the
// bubble is on, for example after a click on the figure.
void TMav_ViewChild::Ask(uint32_t now) {
    State = 2;
    Motion = 2;
    AskTime = now;
    if (Sprite == 10590) SpeechText = "我要喝Ne..Ne..";
    else if (Sprite == 10591 || Sprite == 10594) SpeechText = "我要学英文";
}

void TMav_ViewChild::Arrive(uint32_t now) {
    const int32_t r = 1 + RandomFrom(10);
    // Rolls of 3, 6 and 9 lead to a question. There is none during the run: leaving State 2 sets
    // State 3 after NextTarget, which would undo the State 4 set at the run's end.
    if (r % 3 == 0 && RunMode == 0) return Ask(now);
    NextTarget(now);
}

void TMav_ViewChild::Walk(uint32_t now) {
    const int64_t dx = int64_t{ToX} - FromX, dy = int64_t{ToY} - FromY;
    // A target equal to the start counts as reached; going on would divide by a distance of zero.
    if (dx == 0 && dy == 0) return Arrive(now);
    const double t = static_cast<double>(now - WalkStart);
    const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    // The place comes from the time since the walk began, not from steps added up, so uneven
    // painting does not change the pace. For 300 pixels at speed 100, 2000 ms give 200000 /
    // 600000, a third of the way.
    const double step = Speed * t / (d * 2000.0);
    int64_t x = static_cast<int64_t>(std::nearbyint(FromX + static_cast<double>(dx) * step));
    int64_t y = static_cast<int64_t>(std::nearbyint(FromY + static_cast<double>(dy) * step));
    // Keeps x + y even by moving x one pixel.
    if ((x + y) % 2 != 0) ++x;
    // Comes after the parity step, so a nudged x cannot pass the target. The coordinates end
    // exactly on it, which the arrival test below needs.
    if ((dx >= 0 && x >= ToX) || (dx < 0 && x <= ToX)) x = ToX;
    if ((dy >= 0 && y >= ToY) || (dy < 0 && y <= ToY)) y = ToY;
    X = static_cast<int32_t>(x);
    Y = static_cast<int32_t>(y);
    if (X == ToX && Y == ToY) Arrive(now);
}

// Called once per paint with the current tick. Each timer moves by at most one step per call, so a
// long gap between paints is not caught up.
void TMav_ViewChild::Animate(uint32_t now) {
    if (TickPassed(now, FrameTime, 80)) {
        Frame = static_cast<uint8_t>((Frame + 1) % 8);
        FrameTime = now;
    }
    if (SpeechOn != 0 && TickPassed(now, SpeechTime, 3000)) SpeechOn = 0;
    switch (State) {
        case 1: {
            if (!TickPassed(now, SpinTime, 800)) break;
            SpinTime = now;
            // One of eight directions every 800 ms, so a full turn takes 6.4 seconds; the code
            // below runs only when a turn is complete.
            if (++Direction <= 7) break;
            Direction = 0;
            // Stage 4 sprites match neither branch and go on turning.
            if (IsBabyOrToddler(Sprite) && Spun == 0) {
                if (++SpinCount >= SpinLimit) {
                    Spun = 1;
                    NextTarget(now);
                    State = 3;
                }
            } else if (Sprite == 10592 || Sprite == 10595) {
                if (++SpinCount >= SpinLimit) {
                    Motion = 2;
                    // The switch has no case for 5, so the figure stands still until ShowChild
                    // sets State 1 again.
                    State = 5;
                    Direction = 4;
                    Say("转得好累，不想转啦！", now);
                }
            }
            break;
        }
        case 2:
            if (!TickPassed(now, AskTime, 3000)) break;
            Direction = static_cast<uint8_t>(3 + RandomFrom(3));
            NextTarget(now);
            State = 3;
            SpeechText = ParentCall();
            break;
        case 3:
            Walk(now);
            break;
        case 4:
            // After five seconds out of sight the figure returns to its start. The position must
            // be set before NextTarget, which takes it as the beginning of the walk, and the run
            // counters are cleared so that it walks freely again.
            if (!TickPassed(now, AwayTime, 5000)) break;
            RunStep = 0;
            FreeWalkCount = 0;
            Hidden = 0;
            RunMode = 0;
            X = 120;
            Y = 260;
            Speed = 100;
            ChooseRunPath();
            NextTarget(now);
            State = 3;
            Say("好好玩...", now);
            break;
        default:
            break;
    }
}

void TMav_ViewChild::Paint() {
    // Advances the figure before drawing; it stands still while the window is not painted.
    Animate(UiTick());
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(BallPicture, Left + 28, Top + 100, true);
    DrawMenuPicture(TopPicture, Left + 225, Top + 45, true);
    for (int32_t k = 0; k < 10; ++k)
        DrawSizedText(0, Left + 234, Top + 60 + 25 * k, 0, kLabelColour, 0, 250, 30, kLabels[k], true);
    if (CurrentIndex >= Children.size()) return;
    const VisitChildRecord& c = Children[CurrentIndex];
    const struct {
        int32_t x, y;
        const ByteString& text;
    } values[] = {{276, 60, c.Name},           {276, 85, SexText},           {276, 110, BirthdayText},
                  {310, 135, c.Father},        {310, 160, c.Mother},         {298, 185, GuardianText},
                  {394, 210, FatherAffectionText}, {394, 235, MotherAffectionText}, {370, 260, FatherVisitText},
                  {370, 285, MotherVisitText}};
    for (const auto& v : values) DrawSizedText(0, Left + v.x, Top + v.y, 0, kValueColour, 0, 250, 30, v.text, true);
}

void TMav_ViewChild::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawWindow(handler);
    // Drawn after the window so that the figure lies over its pictures, and left out while it is
    // away.
    if (Hidden == 0 && MainRole() != nullptr && UiSurface() != nullptr)
        MainRole()->DrawNpcPreview(Left + X, Top + Y, this, static_cast<int32_t>(Sprite), Motion, Direction, Frame,
                                   *UiSurface(), platform::Rect{}, 0);
    // The speech stands at (X + 160, Y - 30) on the screen: the offsets already hold the
    // window's fixed place, so that the words float over the figure's head.
    if (SpeechOn != 0) DrawSizedText(0, X + 160, Y - 30, 0, 0xFFFF, 0, 192, 16, SpeechText, true);
}

void TMav_ViewChild::MouseDown(uint32_t, int32_t x, int32_t y) {
    // The figure's body, as a screen rectangle like the speech: (X + 130, Y) to
    // (X + 198, Y + 45) lies on the figure drawn at (Left + X, Top + Y).
    if (x >= X + 130 && x <= X + 198 && y >= Y && y <= Y + 45) {
        // Turns on whatever SpeechText holds at the moment, be it the call to the parent, a
        // question or the last remark, for another three seconds.
        SpeechOn = 1;
        SpeechTime = UiTick();
    }
}

}  // namespace qc
