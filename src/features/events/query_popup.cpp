/*
 * Runs one shared pop-up whose Kind selects the picture, the rows, the texts and the message a
 * click sends. OpenQueryPopup fills the slot behind QueryPopup() or reuses the object in it, and
 * Close gives it up. Draw paints, takes focus and modality again through ShowQuery, then draws the
 * content of the kind; MouseDown turns a point into a row with LineAt and passes it to Choose.
 * Task kinds also count down in Draw and answer for the player when time runs out. Fields a kind
 * needs, such as StartTick or SiegeMap, are set by its opener on the returned object.
 */
#include "features/events/query_popup.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/siege_entry_link.h"
#include "engine/texts/game_texts.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/util/locale_flag.h"
#include "net/out_codes_028_049.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct EventsQueryPopupInstances {
    Tuvo_Pop_5* Popup = nullptr;
};

// Draw counts whole seconds, so the display runs from 180 down to 1 and the question ends at 180
// elapsed seconds.
constexpr uint32_t kTaskLimitSeconds = 180;

// Whether one of the own character's 27 state words is set (a siege vehicle is refused).
bool OwnStateSet() {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return false;
    // The words are used from index 1; slot 0 is not looked at. Without an own character the
    // answer is false, so nothing is refused on that ground.
    for (size_t j = 1; j <= 27; ++j)
        if (role->StatusSlots[j] != 0) return true;
    return false;
}

// With no sender the message is dropped silently, and callers go on to close the pop-up as usual.
void PopSend(const OutMessage& m) {
    if (MsgSender() != nullptr) m.Queue(*MsgSender());
}

// The background colour comes before the text colour here, while the renderer takes them the other
// way round; swapping them at a call would invert the text.
void PopText(int32_t x, int32_t y, uint16_t back, uint16_t colour, int32_t wrap, int32_t step, const ByteString& text,
             bool large = false) {
    if (!ChineseRenderer() || UiSurface() == nullptr) return;
    if (large)
        ChineseRenderer()->DrawLargeText(x, y, 0, colour, back, wrap, step, text, *UiSurface(), true);
    else
        ChineseRenderer()->DrawText(x, y, 0, colour, back, wrap, step, text, *UiSurface(), true);
}

// Copies the fixed array into a vector, so that menus of different lengths can come out of the one
// switch in ChoiceLines.
template <size_t N>
std::vector<ByteString> PopLines(const TextArray<N>& texts) {
    std::vector<ByteString> lines;
    for (size_t i = 0; i < N; ++i) lines.emplace_back(texts[i]);
    return lines;
}

// Counts 12 pixels per byte, not per character: a line of 10 bytes is 120 wide. Drawing and hit
// testing share it.
int32_t PopWidth(const ByteString& text) { return 12 * static_cast<int32_t>(text.size()); }

// "yyyy/m/d , hh:mm:ss" of a moment in days since 30 December 1899.
ByteString MatchTimeText(double moment) {
    // NaN differs from itself and is caught by the first test. The check has to precede the cast
    // to an integer day, which is undefined for NaN or a value too large for the type.
    if (!(moment == moment) || moment > 2958465.0 || moment < -693593.0) throw RangeError("match time out of range");
    // Splits the moment into a whole day and a fraction: 2.75 gives day 2 and 0.75 * 86400 = 64800
    // seconds, so "1900/1/1 , 18:00:00".
    const double day = std::floor(moment);
    int64_t year = 0;
    unsigned month = 0, dayOfMonth = 0;
    CivilDateOfDayNumber(static_cast<int64_t>(day), year, month, dayOfMonth);
    // Rounding can reach 86400 in the last half second of a day, which would print 24:00:00; the
    // cap keeps it at 23:59:59 of the same day.
    const int64_t seconds = std::min<int64_t>(std::llround((moment - day) * 86400.0), 86399);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(dayOfMonth) + " , " + time;
}

}  // namespace

Tuvo_Pop_5*& QueryPopup() { return Instance<EventsQueryPopupInstances>().Popup; }

// An existing pop-up is reused with its old Lines, StartTick, SiegeMap and layout, so callers must
// set what their kind reads after this returns.
Tuvo_Pop_5& OpenQueryPopup(uint8_t lineCount, uint8_t kind) {
    if (QueryPopup() == nullptr) {
        // The slot has to be filled first, since the next lines reach the object through it.
        Context().Adopt(QueryPopup(), new Tuvo_Pop_5());
        QueryPopup()->BindGlobal(QueryPopup());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(QueryPopup());
    }
    QueryPopup()->SetVisible(true);
    QueryPopup()->ShowQuery(lineCount, kind);
    return *QueryPopup();
}

// Group 0 doubles as "not a task", so a kind added to TaskGroup becomes a task kind here, in
// ChoiceLines, in Draw and in Choose at once.
bool Tuvo_Pop_5::IsTaskKind(uint8_t kind) { return TaskGroup(kind) != 0; }

uint8_t Tuvo_Pop_5::TaskGroup(uint8_t kind) {
    // Integer division puts neighbouring kinds in pairs: 3 and 4 give 1, 5 and 6 give 2, up to 9
    // and 10, which give 4.
    if (kind >= 3 && kind <= 10) return static_cast<uint8_t>((kind - 1) / 2);
    if (kind == 14 || kind == 15) return 5;
    if (kind == 17 || kind == 18) return 6;
    if (kind >= 19 && kind <= 23) return 7;
    if (kind == 24 || kind == 25) return 8;
    if (kind == 26 || kind == 27) return 9;
    if (kind == 28 || kind == 29) return 10;
    return 0;
}

// The table covers the same kinds as TaskGroup. A kind added there but not here would send its
// continue action with 0 in p8.
int32_t Tuvo_Pop_5::TaskTarget(uint8_t kind) {
    static constexpr std::pair<uint8_t, int32_t> kTargets[] = {
        {3, 430200},    {4, 460000},    {5, 645500},    {6, 645600},    {7, 380300},    {8, 380900},
        {9, 127501},    {10, 127502},   {14, 491500},   {15, 491600},   {17, 211400},   {18, 211600},
        {19, 1713400},  {20, 1713200},  {21, 1713700},  {22, 1713300},  {23, 1713300},  {24, 251301},
        {25, 251601},   {26, 1736603},  {27, 1736808},  {28, 1739900},  {29, 1740100},
    };
    for (const auto& [k, target] : kTargets)
        if (k == kind) return target;
    return 0;
}

Tuvo_Pop_5::Tuvo_Pop_5() {
    Visible = false;
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { Close(); };
    // Comes after the button is made, because SetLayout also places the button.
    SetLayout(false);
}

// Form size, border, picture and button position change together, and Paint reads Large to know
// whether the picture is drawn whole or cut.
void Tuvo_Pop_5::SetLayout(bool large) {
    Large = large;
    if (large) {
        SetBounds(250, 80, 300, 400);
        SetBorderWidth(0);
        Picture = MenuPictureIndex("ash004");
        CloseButton->SetBounds(264, 16, 16, 16);
    } else {
        SetBounds(300, 200, 254, 240);
        SetBorderWidth(8);
        Picture = MenuPictureIndex("ash002");
        CloseButton->SetBounds(223, 5, 16, 16);
    }
}

// Called by the opener and again by every visible Draw, so repeating it with the same values must
// be harmless; the test of Large keeps the bounds from being set anew each frame. Kind and line
// count are stored even when there is no menu handler.
void Tuvo_Pop_5::ShowQuery(uint8_t lineCount, uint8_t kind) {
    LineCount = lineCount;
    Kind = kind;
    // A large pop-up stays large when a later opener gives it a small kind.
    if (kind >= 252 && kind <= 254 && !Large) SetLayout(true);
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// Sends nothing itself: Draw and Choose send their answer first, and the close button sends none.
// Modality is released only if this window holds it, so another modal window keeps its own. It can
// run inside the object's own click and draw code, which is why the object is freed later and not
// here.
void Tuvo_Pop_5::Close() {
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(this);
    if (QueryPopup() == this) CloseAndFreeLater(QueryPopup());
}

// The order of the lines fixes the row numbers that Choose acts on. Kinds 252 to 254 get no lines,
// so LineAt finds no row for them.
std::vector<ByteString> Tuvo_Pop_5::ChoiceLines() const {
    switch (Kind) {
        case 0:
        case 1: return PopLines(HeroBoardQueries);
        case 2: return PopLines(HeroBoardPrizeQueries);
        case 11: return PopLines(SiegeEntryMenuFull);
        case 12: return PopLines(SiegeEntryMenuRam);
        case 13: return PopLines(SiegeEntryMenuBallista);
        case 251: return PopLines(ExchangeConfirmMenu);
        case 255: return PopLines(RankingQueryMenu);
        default: return IsTaskKind(Kind) ? PopLines(TaskContinueMenu) : std::vector<ByteString>{};
    }
}

// Rows lie 25 pixels apart and end before Top + 61 + 25 * (n - 1); the parameter only moves their
// upper edge. Drawing passes 45 and clicks pass 42, so row 2 lights up from Top + 70 but takes
// clicks from Top + 67, both to Top + 85. The bands never overlap, so at most one row matches.
// LineCount beyond the available lines is ignored.
int32_t Tuvo_Pop_5::LineAt(int32_t x, int32_t y, int32_t top) const {
    const std::vector<ByteString> lines = ChoiceLines();
    int32_t hit = 0;
    for (int32_t n = 1; n <= LineCount && static_cast<size_t>(n) <= lines.size(); ++n) {
        const int32_t y0 = Top + top + 25 * (n - 1);
        if (x >= Left + 18 && x < Left + PopWidth(lines[static_cast<size_t>(n - 1)]) && y >= y0 && y < Top + 61 + 25 * (n - 1))
            hit = n;
    }
    return hit;
}

void Tuvo_Pop_5::Paint() {
    if (Large) {
        DrawMenuPicture(Picture, Left, Top, true);
        return;
    }
    // The small form is 240 high but shows 180: picture rows 0 to 99, then rows 160 to 239 moved
    // up to Top + 100. The middle 60 rows are left out.
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width, Height - 140}, true);
    DrawMenuPictureRect(Picture, Left, Top + 100, platform::Rect{0, Height - 80, Width, Height}, true);
}

void Tuvo_Pop_5::DrawChoices(Tqo_MenuHandler& handler) {
    const std::vector<ByteString> lines = ChoiceLines();
    const int32_t hot = LineAt(handler.MouseX, handler.MouseY, 45);
    for (int32_t n = 1; n <= LineCount && static_cast<size_t>(n) <= lines.size(); ++n) {
        const ByteString& line = lines[static_cast<size_t>(n - 1)];
        PopText(Left + 18, Top + 45 + 25 * (n - 1), hot == n ? 0x07E0 : 0, hot == n ? 0x001F : 0x0841, PopWidth(line),
                16, line);
    }
}

void Tuvo_Pop_5::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const bool information = Kind >= 252 && Kind <= 254;
    // While the number prompt is open, the pop-up neither paints nor reaches ShowQuery, which
    // would take focus and modality back from the prompt. EditionEntered ends this state.
    if (information && Shown == 0) return;
    Paint();
    ShowQuery(LineCount, Kind);
    static constexpr const char* kTitles[] = {"查询历届英雄", "查询本届赛程", "兑换武林盟主奖项"};
    static constexpr int32_t kTitleWidths[] = {144, 144, 192};
    if (Kind <= 2 || Kind == 255) {
        // Kind 255 is singled out before indexing, as the title arrays hold entries for kinds 0 to
        // 2 only.
        const ByteString title = Kind == 255 ? "查询名次战绩" : kTitles[Kind];
        PopText(Left + 60, Top + 20, 0, 0x001F, Kind == 255 ? 192 : kTitleWidths[Kind], 12, title);
        DrawChoices(handler);
    } else if (IsTaskKind(Kind)) {
        // Ticks are milliseconds. No method here writes StartTick, so the opener must, or the time
        // is counted from tick 0.
        const uint32_t elapsed = (TickNow() - StartTick) / 1000;
        // Running out of time sends the same answer as giving up in Choose. The return matters:
        // after Close nothing more may be drawn for this window.
        if (elapsed >= kTaskLimitSeconds) {
            PopSend(OutMessage(155, 28).Byte(2).Byte(TaskGroup(Kind)));
            return Close();
        }
        SecondsLeft = static_cast<int32_t>(kTaskLimitSeconds - elapsed);
        // At 60 seconds left the normal colours still hold; the change comes at 59.
        const bool hurry = SecondsLeft < 60;
        PopText(Left + 60, Top + 20, hurry ? 0xF800 : 0x07E0, hurry ? 0xFFFF : 0x001F, 360, 16,
                "剩余思考时间:" + std::to_string(SecondsLeft) + "秒");
        DrawChoices(handler);
        for (size_t i = 0; i < TaskTimeoutLines.size(); ++i)
            PopText(Left + 40, Top + 93 + 20 * static_cast<int32_t>(i), 0, 0xA800, 360, 12, ByteString(TaskTimeoutLines[i]));
    } else if (Kind >= 11 && Kind <= 13) {
        DrawChoices(handler);
        const int32_t hot = LineAt(handler.MouseX, handler.MouseY, 45);
        uint16_t item = 0;
        // Rows 1, 2 and 3 of kind 11 show items 48037, 48038 and 48039. Kinds 12 and 13 offer one
        // of the last two as their own row 2 and show no picture for row 1.
        if (Kind == 11 && hot != 0) item = static_cast<uint16_t>(48036 + hot);
        if (Kind == 12 && hot == 2) item = 48038;
        if (Kind == 13 && hot == 2) item = 48039;
        if (item != 0 && ItemPictureDB() != nullptr && UiSurface() != nullptr)
            ItemPictureDB()->DrawItemPicture(*UiSurface(), 424, 250, item);
    } else if (Kind == 251) {
        const ByteString title = "兑换沧岚币还会送对对碰代币";
        PopText(Left + 20, Top + 20, 0, 0x001F, 312, 12, title);
        DrawChoices(handler);
    } else if (Kind == 252) {
        PopText(Left + 30, Top + 40, 0, 0xF800, 320, 24, "下一场比赛对手与时间", true);
        PopText(Left + 40, Top + 120, 0, 0x001F, 400, 12, "下次比赛对手: " + (Lines.empty() ? ByteString() : Lines[0]));
        PopText(Left + 40, Top + 150, 0, 0x001F, 400, 12, MatchTime);
    } else if (Kind == 253) {
        PopText(Left + 50, Top + 40, 0, 0xF800, 256, 24, "武林大会前 八 强", true);
        for (size_t i = 0; i < Lines.size(); ++i)
            PopText(Left + 40, Top + 120 + 20 * static_cast<int32_t>(i), 0, 0x001F, 400, 12,
                    std::to_string(i + 1) + ". " + Lines[i]);
    } else if (Kind == 254) {
        PopText(Left + 40, Top + 40, 0, 0xF800, 192, 24, "请点选查询项目", true);
        const ByteString query = "查询历届成绩";
        // The right edge is the text start, Left + 60, plus the wrap width of 8 per byte and 2
        // more. MouseDown repeats this rectangle, so both must change together.
        const int32_t right = Left + 62 + 8 * static_cast<int32_t>(query.size());
        const bool hot = handler.MouseX >= Left + 60 && handler.MouseX < right && handler.MouseY >= Top + 80 &&
                         handler.MouseY < Top + 96;
        PopText(Left + 60, Top + 80, hot ? 0x07E0 : 0, hot ? 0x001F : 0x0841, 8 * static_cast<int32_t>(query.size()) + 2,
                18, query);
        int32_t y = 150;
        for (const ByteString& line : Lines) {
            PopText(Left + 60, Top + y, 0, 0x001F, 256, 18, line);
            // Moves down by 18 for each started run of 26 bytes: 26 bytes take one row, 27 take
            // two, and an empty line takes no height.
            y += 18 * ((static_cast<int32_t>(line.size()) + 25) / 26);
        }
    }
    if (QueryPopup() != this) return;  // closed above
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tuvo_Pop_5::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (Kind == 254) {
        const int32_t right = Left + 62 + 8 * static_cast<int32_t>(ByteString("查询历届成绩").size());
        if (x < Left + 60 || x >= right || y < Top + 80 || y >= Top + 96 || TextInputForm() == nullptr) return;
        // Set before the prompt opens, so that the next Draw already leaves the screen and the
        // focus to it.
        Shown = 0;
        // The prompt may outlive the pop-up (a map change or a battle closes it): the
        // answer goes to whatever pop-up exists then.
        TextInputForm()->PromptNumber("请输入查询届数", 0, [](bool ok, int32_t number) {
            if (QueryPopup() != nullptr) QueryPopup()->EditionEntered(ok, number);
        });
        return;
    }
    const int32_t n = LineAt(x, y, 42);
    if (n != 0) Choose(n);
}

// Takes the 1-based row from LineAt. A row that its kind does not handle, such as a fourth one in
// kinds 0 to 2, falls through to the end and leaves the pop-up open.
void Tuvo_Pop_5::Choose(int32_t n) {
    if (Kind == 0 && n <= 3) {
        // The own character keeps the board asked about (its tournament division): the
        // answer's window sends it with every later edition query.
        if (OwnRole() != nullptr) OwnRole()->TournamentDivision = static_cast<uint8_t>(n);
        PopSend(OutMessage(155, 4).Word(0).Byte(n));
        return Close();
    }
    if (Kind == 1 && n <= 3) {
        NpcWindows().Open("pets", "Tqo_WugonRaceForm", NpcWindowCall{"OpenBoard", {n}, {}, {}});
        return Close();
    }
    if (Kind == 2 && n <= 3) {
        PopSend(OutMessage(155, 5).Byte(n));
        return Close();
    }
    if (IsTaskKind(Kind)) {
        const uint8_t group = TaskGroup(Kind);
        if (n == 1) {
            PopSend(OutMessage(155, 28).Byte(1).Byte(group));
            // SendAction needs a real sender, so the pointer is tested here although PopSend has
            // its own test. The answer is queued ahead of the action.
            if (MsgSender() != nullptr) {
                ActionValues v;
                v.p2 = 1, v.p3 = 1, v.p4 = 0, v.p5 = 14, v.p6 = 0, v.p7 = 0;
                v.p8 = TaskTarget(Kind);
                v.p9 = Context().Random().Next(113465536);  // 0..113,465,535
                SendAction(*MsgSender(), v);
            }
        } else {
            PopSend(OutMessage(155, 28).Byte(2).Byte(group));
        }
        return Close();
    }
    if (Kind >= 11 && Kind <= 13) {
        // Row 1 is open in any state; later rows are refused while a state word is set, and the
        // pop-up stays for another choice. Row 2 of kind 13 is passed on as choice 3, matching the
        // third row of kind 11, while kind 12 passes its row 2 unchanged.
        const bool vehicle = n >= 2;
        if (vehicle && OwnStateSet()) return Context().MessageLog().AddNote("状态中无法使用", 0);
        // The pop-up stays open: the jump to the siege map takes the player away.
        SiegeEntrySlot().Get().EnterWithChoice(SiegeMap, static_cast<uint8_t>(Kind == 13 && n == 2 ? 3 : n));
        return;
    }
    if (Kind == 251) {
        // The pop-up stays open after this row, so it can be chosen again; other rows close it.
        if (n == 1) return PopSend(OutMessage(49, 67));
        return Close();
    }
    if (Kind == 255) {
        switch (n) {
            case 1: PopSend(OutMessage(49, 43).Byte(100)); break;
            case 2: PopSend(OutMessage(49, 43).Byte(0)); break;
            case 3: PopSend(OutMessage(49, 90).Byte(1)); break;
            case 4: PopSend(OutMessage(49, 90).Byte(2)); break;
            default: PopSend(OutMessage(49, 90).Byte(3).Word(0)); break;
        }
        return Close();
    }
}

void Tuvo_Pop_5::EditionEntered(bool ok, int32_t number) {
    // Set whatever the answer was, or a cancelled prompt would leave the pop-up hidden. The number
    // must fit a 16-bit word and be above 0, so 0 or 70000 sends nothing.
    Shown = 1;
    if (ok && number > 0 && number <= 65535) PopSend(OutMessage(49, 90).Byte(3).Word(number));
}

void HandleTournamentQueryEvent(PayloadReader& r) {
    const uint8_t b = r.Byte();
    // Values 1, 2 and 3 become kinds 252, 253 and 254. The line count is 0 because these kinds
    // have no choice rows.
    Tuvo_Pop_5& pop = OpenQueryPopup(0, static_cast<uint8_t>(b + 251));
    if (b == 1) {
        // The eight bytes are the bit pattern of a double. They are copied, not converted, since a
        // conversion would turn the pattern into a huge whole number.
        const uint64_t bits = static_cast<uint64_t>(r.Int64());
        double moment = 0;
        std::memcpy(&moment, &bits, sizeof moment);
        pop.MatchTime = MatchTimeText(moment);
        pop.Lines = {r.Rest()};
    } else if (b == 2) {
        // A reused pop-up still holds the lines of the last answer, and the loop only appends.
        pop.Lines.clear();
        while (!r.AtEnd()) pop.Lines.push_back(r.ShortString());
    } else if (b == 3) {
        pop.EditionsHeld = r.UInt16();
        pop.EditionShown = r.UInt16();
        pop.Lines = {"比赛已举办 " + std::to_string(pop.EditionsHeld) + " 届",
                     " 第 " + std::to_string(pop.EditionShown) + " 届 比赛成绩"};
        // Reads names until the payload ends and numbers them from 1, below the two heading lines.
        for (int n = 1; !r.AtEnd(); ++n) pop.Lines.push_back("   " + std::to_string(n) + " " + r.ShortString());
    }
}

}  // namespace qc
