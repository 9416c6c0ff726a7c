/*
 * Runs the quiz contest through three windows and the server messages that feed them. A question
 * message opens or shows the contest window, whose OK button sends the chosen row; the summary
 * message turns the same window into a result page. The inquiry window requests the score when it
 * is made, receives it through HandleQuizEvent and copies it into the exchange window, where
 * points are traded for a prize group. Each window has one slot, filled by QuizOpen and given up
 * on closing, and each visible Draw takes focus and modality again.
 */
#include "features/events/quiz_contest.h"

#include <string>

#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "engine/util/keys.h"
#include "features/events/event_utils.h"
#include "net/out_message.h"
#include "net/out_codes_001_027.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/qo_closebutton.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// A null slot means the window does not exist, which the score message and the inquiry's click
// both test.
struct EventsQuizInstances {
    Tuvo_StitchQA* Quiz = nullptr;
    Tuvo_Inquire_QA* Inquiry = nullptr;
    Tuvo_QA_Exchange* Exchange = nullptr;
};

// Group g's price doubles as its key in the exchange request.
constexpr std::array<QuizPrizeGroup, Tuvo_QA_Exchange::kGroups> kQuizPrizes = {{
    {100, {48015, 48014}},
    {300, {58518}},
    {400, {58519}},
    {500, {28055, 28056}},
    {600, {31122}},
    {700, {58399}},
    {800, {44001, 44023, 44169}},
    {900, {28176}},
    {1000, {58182, 63555}},
    {1100, {28168, 28173}},
    {1200, {28345}},
    {1300, {40270}},
    {1500, {63023}},
    {1600, {63024}},
    {2000, {28311}},
}};

void QuizNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Without a sender the message is lost silently; the windows still change or close as if it had
// gone out.
void QuizSend(const OutMessage& m) {
    if (MsgSender() != nullptr) m.Queue(*MsgSender());
}

// Background comes before text colour here, the reverse of the renderer's order.
void QuizText(int32_t x, int32_t y, int32_t style, uint16_t back, uint16_t colour, int32_t wrap, int32_t step,
              const ByteString& text, bool large = false) {
    if (!ChineseRenderer() || UiSurface() == nullptr) return;
    if (large)
        ChineseRenderer()->DrawLargeText(x, y, style, colour, back, wrap, step, text, *UiSurface(), true);
    else
        ChineseRenderer()->DrawText(x, y, style, colour, back, wrap, step, text, *UiSurface(), true);
}

// Hands the same button back, so a constructor can make, place and store it in one expression.
Tqo_Button* QuizButtonAt(Tqo_Button* b, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

// Right and bottom edges are outside the area, so adjoining areas never both match. Without a menu
// handler nothing counts as hovered.
bool QuizMouseIn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (MenuHandler() == nullptr) return false;
    const int32_t mx = MenuHandler()->MouseX, my = MenuHandler()->MouseY;
    return mx >= left && mx < right && my >= top && my < bottom;
}

// Focus and modality may go to different objects: the exchange window is modal while its count
// editor has the focus.
void QuizFocusModal(Tqo_GrBasic* focus, Tqo_GrBasic* window) {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(focus);
    MenuHandler()->SetModal(true, window);
}

// Releases modality only if this window holds it, so closing one window does not end the modality
// of another.
void QuizEndModal(Tqo_GrBasic* window) {
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == window) MenuHandler()->SetModal(false, window);
}

// Makes the window only when its slot is empty and otherwise returns the existing one with its
// state. It does not show the window; callers do that themselves.
template <typename T>
T& QuizOpen(T*& slot) {
    if (slot == nullptr) {
        Context().Adopt(slot, new T());
        slot->BindGlobal(slot);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    }
    return *slot;
}

ByteString QuizItemName(uint16_t id) { return ItemRecordOfId(id).Name.Str(); }

// Sub-code 12: the question and its four answers.
void QuizQuestion(PayloadReader& r) {
    Tuvo_StitchQA& w = QuizOpen(QuizContestWindow());
    // The own character is stopped, as the question window is about to take the input.
    if (ManManager() != nullptr)
        if (Tqo_Man* own = ManManager()->OwnAvatar()) own->StopWalking();
    w.SetVisible(true);
    // An empty payload just shows the window again with the texts it already has.
    if (r.AtEnd()) return;
    // Both limits count bytes: 100 for the question and 30 for each answer.
    w.Question = r.ShortString().substr(0, 100);
    for (ByteString& answer : w.Answers) answer = r.ShortString().substr(0, 30);
}

// Sub-code 14: the summary replaces the question.
void QuizSummary(PayloadReader& r) {
    const uint16_t right = r.UInt16();
    const uint16_t wrong = r.UInt16();
    const int32_t total = r.Int32();
    // Read and not used.
    r.Int32();
    // The server sends it after a question; without a window one is made for the summary.
    Tuvo_StitchQA& w = QuizOpen(QuizContestWindow());
    w.SetVisible(true);
    // From here on OK closes the window instead of sending an answer, and Paint leaves out the row
    // marks.
    w.Ended = 1;
    const int32_t asked = right + wrong;
    w.Question = "「智力大挑战活动结束」";
    w.Answers[0] = "累计答对" + std::to_string(total) + "题";
    w.Answers[1] = "本次活动一共答对" + std::to_string(right) + "题";
    w.Answers[2] = "本次活动一共答错" + std::to_string(wrong) + "题";
    // Whole percent, rounded down: 7 right and 2 wrong give 700 / 9 = 77. With nothing asked the
    // divisor becomes 1 and the result is 0.
    w.Answers[3] = "本次活动答对率" + std::to_string(right * 100 / (asked == 0 ? 1 : asked)) + "_";
}

// Sub-code 16: the prizes of an exchange, summed per item in six places.
void QuizPrizes(PayloadReader& r) {
    // Item 0 marks a free place.
    std::array<std::pair<uint16_t, int32_t>, 6> places{};
    // Each record takes six bytes: the item, three bytes that are skipped, and the count.
    while (!r.AtEnd()) {
        const uint16_t item = r.UInt16();
        r.UInt16();
        r.Byte();
        const uint8_t count = r.Byte();
        // The first loop looks for a place that already has the item, the second for a free one,
        // and the null test keeps the first hit. Item 28176 twice, 58399 once and 28176 three
        // times more end as two places with 5 and 1, hence two notes instead of three.
        std::pair<uint16_t, int32_t>* place = nullptr;
        for (auto& p : places)
            if (place == nullptr && p.first == item && item != 0) place = &p;
        for (auto& p : places)
            if (place == nullptr && p.first == 0) place = &p;
        if (place == nullptr) continue;  // a seventh distinct item
        place->first = item;
        place->second += count;
    }
    for (const auto& p : places)
        if (p.first != 0) QuizNote("恭喜你兑换到『" + QuizItemName(p.first) + " X" + std::to_string(p.second) + "』！");
}

void QuizRegistration(PayloadReader& r) {
    const uint8_t b = r.Byte();
    if (b == 1) QuizNote("「智力大挑战活动」，报名成功");
    else if (b == 2) QuizNote("非报名时间！");
    else if (b == 3) QuizNote("已经报名...");
    // The money field is optional and is taken over whatever the result byte says; a shorter
    // payload leaves the own money as it was.
    if (r.Remaining() >= 4) {
        const uint32_t money = r.UInt32();
        if (OwnRole() != nullptr) OwnRole()->Money = money;
    }
}

void QuizActiveFlag(PayloadReader& r) {
    const uint8_t b = r.Byte();
    if (OwnRole() == nullptr) return;
    // Clearing the mark needs only the own character. Setting it also needs the avatar, which must
    // stand on one of the four maps below.
    if (b == 2) {
        OwnRole()->QuizEventMark = 0;
        return;
    }
    if (b != 1 || ManManager() == nullptr) return;
    const Tqo_Man* own = ManManager()->OwnAvatar();
    if (own == nullptr) return;
    const int32_t map = own->MapId;
    if (map != 1300 && map != 2800 && map != 3300 && map != 8100) return;
    // Set before the cancelling, so the mark holds even when that throws.
    OwnRole()->QuizEventMark = 1;
    try {
        CancelPendingActions();
    } catch (const GameError&) {
        // What was pending is dropped anyway: the quiz takes the character now.
    }
}

}  // namespace

// These return references to the slots, so QuizOpen can fill them and the closing methods can pass
// them on.
Tuvo_StitchQA*& QuizContestWindow() { return Instance<EventsQuizInstances>().Quiz; }
Tuvo_Inquire_QA*& QuizInquiryWindow() { return Instance<EventsQuizInstances>().Inquiry; }
Tuvo_QA_Exchange*& QuizExchangeWindow() { return Instance<EventsQuizInstances>().Exchange; }

// The bound is also the size of the table, so a group that passes the check has an entry; others
// throw before the array is touched.
const QuizPrizeGroup& QuizPrizeGroupAt(int32_t group) {
    if (group < 0 || group >= Tuvo_QA_Exchange::kGroups) throw RangeError("quiz prize group");
    return kQuizPrizes[static_cast<size_t>(group)];
}

// ---- the quiz window ----------------------------------------------------------------

Tuvo_StitchQA::Tuvo_StitchQA() {
    SetBounds(180, 60, 500, 400);
    SetBorderWidth(8);
    LoadFrameSetC();
    Visible = false;
    Background = MenuPictureIndex("ash006");
    RowMark = MenuPictureIndex("ash009");
    SelectedMark = MenuPictureIndex("ash010");
    OkButton = QuizButtonAt(new Tqo_Button(this), 110, 315, 56, 30, "Buy002");
    OkButton->OnClick = [this] { SubmitAnswer(); };
    SecondButton = QuizButtonAt(new Tqo_Button(this), 300, 315, 56, 30, "Buy003");
    // Sends nothing and changes nothing; it only notes that the contest goes on.
    SecondButton->OnClick = [] { QuizNote("「智力大挑战活动尚未结束」"); };
    CloseButton = QuizButtonAt(new Tqo_CloseButton(this), 460, 5, 16, 16, "cls002");
    // The X is no plain close: it gives the contest up, which is what the red warning in Paint
    // announces.
    CloseButton->OnClick = [this] { GiveUp(); };
}

void Tuvo_StitchQA::Paint() {
    DrawMenuPicture(Background, Left, Top, true);
    QuizText(Left + 25, Top + 40, 0, 0, 2113, 476, 32, Question, true);
    static constexpr std::array<int32_t, 4> kRowY = {150, 185, 220, 258};
    for (size_t i = 0; i < Answers.size(); ++i)
        QuizText(Left + 76, Top + kRowY[i], 0, 0, 2113, 476, 18, Answers[i], true);
    // The area lies around the X at 460, 5 and reaches 30 pixels above the window, so the warning
    // appears before the pointer is on the button.
    if (QuizMouseIn(Left + 370, Top - 30, Left + 570, Top + 80))
        QuizText(Left + 360, Top + 33, 0, 0xF800, 0xFFFF, 250, 18, "若点选 「 X 」,即视同放弃比赛！");
    if (Ended != 0) return;
    for (int32_t i = 0; i < 4; ++i)
        DrawMenuPicture(i == Selected ? SelectedMark : RowMark, Left + 38, Top + 155 + 35 * i, true);
}

void Tuvo_StitchQA::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    ShowModal();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tuvo_StitchQA::MouseDown(uint32_t, int32_t x, int32_t y) {
    // Each row takes 32 of its 35 pixels, so a click in the 3-pixel gap changes nothing. The
    // second row runs from Top + 185 to Top + 216 and is stored as 1, since Selected counts from
    // 0.
    for (int32_t i = 0; i < 4; ++i)
        if (x >= Left + 38 && x < Left + 550 && y >= Top + 150 + 35 * i && y < Top + 182 + 35 * i) {
            Selected = static_cast<uint8_t>(i);
            return;
        }
}

// The focus goes to the OK button, not to the window itself.
void Tuvo_StitchQA::ShowModal() { QuizFocusModal(OkButton, this); }

// Rows are sent as 1 to 4. The window is only hidden afterwards, so the next question finds it in
// its slot and shows it again with the selection unchanged.
void Tuvo_StitchQA::SubmitAnswer() {
    if (Ended != 0) return CloseWindow();
    // Kept from the last question: an OK without a new click answers the same row again.
    QuizSend(OutMessage(49, 9).Byte(Selected + 1));
    SetVisible(false);
}

// Reports the withdrawal and clears the quiz mark of the own character, then closes. CloseWindow
// alone does neither, which is why OK on the summary uses it directly.
void Tuvo_StitchQA::GiveUp() {
    QuizSend(OutMessage(49, 32));
    QuizNote("结束「智力大挑战活动」");
    if (OwnRole() != nullptr) OwnRole()->QuizEventMark = 0;
    CloseWindow();
}

void Tuvo_StitchQA::CloseWindow() {
    QuizEndModal(this);
    if (QuizContestWindow() == this) CloseAndFreeLater(QuizContestWindow());
}

// ---- the inquiry window -------------------------------------------------------------

namespace {
const std::array<ByteString, 2> kQuizInquiryLines = {ByteString(QuizQueryMenu[0]), ByteString(QuizQueryMenu[1])};
// An offset from the window's left edge at 12 pixels per byte. Drawing, highlighting and clicking
// all use it, so they agree on the right edge.
int32_t QuizLineRight(size_t i) { return 12 * static_cast<int32_t>(kQuizInquiryLines[i].size()); }
}  // namespace

Tuvo_Inquire_QA::Tuvo_Inquire_QA() {
    SetBounds(300, 200, 254, 240);
    SetBorderWidth(8);
    Visible = false;
    Background = MenuPictureIndex("ash002");
    CloseButton = QuizButtonAt(new Tqo_CloseButton(this), 223, 5, 16, 16, "cls002");
    CloseButton->OnClick = [this] { Close(); };
    // The score is asked for once per window. Sub-code 15 brings the answer and finds the window
    // through its slot, which QuizOpen fills as soon as this constructor is done.
    QuizSend(OutMessage(49, 10));
}

void Tuvo_Inquire_QA::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // Only 110 of the 240 rows are shown: the upper 100, then the last 10 of the picture moved up
    // to Top + 100 as the lower edge.
    DrawMenuPictureRect(Background, Left, Top, platform::Rect{0, 0, Width, Height - 140}, true);
    DrawMenuPictureRect(Background, Left, Top + 100, platform::Rect{0, Height - 10, Width, Height}, true);
    ShowModal();
    if (ScoreMode != 0) {
        const ByteString right = "目前累计答对题数：" + std::to_string(RightAnswers) + "题";
        const ByteString points = "目前累计积分：" + std::to_string(Points) + "分";
        QuizText(Left + 18, Top + 45, 0, 2016, 31, 12 * static_cast<int32_t>(right.size()), 16, right);
        QuizText(Left + 18, Top + 70, 0, 2016, 31, 12 * static_cast<int32_t>(points.size()), 16, points);
    } else {
        QuizText(Left + 55, Top + 20, 0, 0, 31, 216, 12, "积分查询及奖品兑换");
        for (size_t i = 0; i < kQuizInquiryLines.size(); ++i) {
            const int32_t y = 45 + 25 * static_cast<int32_t>(i);
            const bool hot = QuizMouseIn(Left + 18, Top + y, Left + QuizLineRight(i), Top + y + 16);
            QuizText(Left + 18, Top + y, 0, hot ? 2016 : 0, hot ? 31 : 2113, QuizLineRight(i), 16, kQuizInquiryLines[i]);
        }
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tuvo_Inquire_QA::MouseDown(uint32_t, int32_t x, int32_t y) {
    // The score page has no rows to click, and nothing here sets the mode back, so it stays until
    // the window is closed.
    if (ScoreMode != 0) return;
    for (size_t i = 0; i < kQuizInquiryLines.size(); ++i) {
        // Clicks are taken from 3 pixels above the highlighted area, and both end at the same
        // pixel: 42 + 19 = 45 + 16.
        const int32_t top = Top + 42 + 25 * static_cast<int32_t>(i);
        if (x < Left + 18 || x >= Left + QuizLineRight(i) || y < top || y >= top + 19) continue;
        if (i == 0) {
            ScoreMode = 1;
        } else if (QuizExchangeWindow() == nullptr) {
            // Reached only when no exchange window exists; otherwise the click does nothing and
            // this window stays. The score is copied once, at this moment, and a later sub-code 15
            // updates the inquiry window only.
            Tuvo_QA_Exchange& exchange = QuizOpen(QuizExchangeWindow());
            exchange.SetScore(RightAnswers, Points);
            exchange.SetVisible(true);
            Close();
        }
        return;
    }
}

void Tuvo_Inquire_QA::ShowModal() { QuizFocusModal(this, this); }

void Tuvo_Inquire_QA::Close() {
    QuizEndModal(this);
    if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(this);
    if (QuizInquiryWindow() == this) CloseAndFreeLater(QuizInquiryWindow());
}

// A window that is already open is shown again without a new score request, because the
// constructor makes that request.
void OpenQuizInquiry() {
    Tuvo_Inquire_QA& w = QuizOpen(QuizInquiryWindow());
    w.SetVisible(true);
    w.ShowModal();
}

// ---- the exchange window ------------------------------------------------------------

namespace {
struct QuizCellAt {
    int32_t x, y;
};
// Six cells to a row, 75 pixels apart, with rows 20 apart, relative to the window. Group 8 is in
// column 2 of row 1: 30 + 150 = 180 and 40 + 20 = 60.
QuizCellAt QuizCell(int32_t group) { return {30 + 75 * (group % 6), 40 + 20 * (group / 6)}; }
}  // namespace

Tuvo_QA_Exchange::Tuvo_QA_Exchange() {
    SetBounds(150, 60, 500, 399);
    SetBorderWidth(8);
    Visible = false;
    Background = MenuPictureIndex("clrball3");
    Cell = MenuPictureIndex("ash007");
    SelectedCell = MenuPictureIndex("ash008");
    UpArrow = MenuPictureIndex("lottery2");
    DownArrow = MenuPictureIndex("lottery3");
    Panel = MenuPictureIndex("Life05");
    CloseButton = QuizButtonAt(new Tqo_CloseButton(this), 470, 0, 16, 16, "cls002");
    CloseButton->OnClick = [this] { Close(); };
    ExchangeButton = QuizButtonAt(new Tqo_Button(this), 400, 345, 70, 30, "famark24");
    ExchangeButton->OnClick = [this] { Submit(); };
    CountEditor = new Tqo_Editor(this);
    CountEditor->SetBounds(82, 345, 80, 32);
    // ReadCount relies on this limit: four digits stay within 9999, which fits both std::stoi and
    // the 16-bit Count.
    CountEditor->SetMaxLength(4);
    CountEditor->SetFontColor(0xFFE0);
    CountEditor->SetBackColor(0);
    CountEditor->SetText("0");
}

// True for empty text as well, so callers that convert the text must test for empty themselves, or
// std::stoi would throw.
bool Tuvo_QA_Exchange::IsAllDigits(const ByteString& text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

void Tuvo_QA_Exchange::SetScore(int32_t right, int32_t points) {
    RightAnswers = right;
    Points = points;
}

// Turns the editor's text into Count and Cost and resets the text to "0" when it holds a non-digit
// or costs more than the points. With 950 points at price 300, a count of 3 costs 900 and stays,
// while 4 costs 1200 and falls to 0, not back to 3. Empty text counts as 0 but is normally left
// alone, so the player can clear the field and type a new number although this runs on every
// paint.
void Tuvo_QA_Exchange::ReadCount() {
    const ByteString& text = CountEditor->Text;
    // At most four digits: the number always fits.
    Count = IsAllDigits(text) && !text.empty() ? static_cast<uint16_t>(std::stoi(text)) : 0;
    if (!IsAllDigits(text)) CountEditor->SetText("0");
    Cost = QuizPrizeGroupAt(Group).price * Count;
    if (Points < 0 || Points < Cost) {
        Count = 0;
        Cost = 0;
        CountEditor->SetText("0");
    }
}

void Tuvo_QA_Exchange::Paint() {
    DrawMenuPicture(Background, Left, Top, true);
    QuizText(Left + 180, Top + 12, 1, 0, 0xFC00, 250, 30, "积分兑换选单", true);
    for (int32_t g = 0; g < kGroups; ++g) {
        const QuizCellAt at = QuizCell(g);
        DrawMenuPicture(Cell, Left + at.x, Top + at.y, true);
        const ByteString price = std::to_string(QuizPrizeGroupAt(g).price);
        QuizText(Left + at.x + 15, Top + at.y, 0, 2016, 31, 20 * static_cast<int32_t>(price.size()), 16, price);
    }
    const QuizCellAt sel = QuizCell(Group);
    DrawMenuPicture(SelectedCell, Left + sel.x, Top + sel.y, true);
    // Must come before the texts below, so that the remaining points belong to the count now in
    // the editor.
    ReadCount();
    // The panel and the arrows are placed in screen coordinates, not from Left and Top. MouseDown
    // tests the arrows at the same fixed numbers, so moving the window means changing both.
    DrawMenuPictureRect(Panel, 240, 420, platform::Rect{50, 5, 100, 21}, true);
    QuizText(Left + 30, Top + 340, 0, 2016, 31, 350, 16,
             "目前累计积分：" + std::to_string(Points) + "  兑换后剩余：" + std::to_string(Points - Cost));
    QuizText(Left + 30, Top + 360, 0, 0xF800, 0xFFFF, 350, 16, std::to_string(QuizPrizeGroupAt(Group).price));
    QuizText(Left + 70, Top + 360, 0, 0, 31, 350, 16, "X");
    QuizText(Left + 145, Top + 360, 0, 0, 31, 350, 16, "份");
    // The pressed look is the second 11-pixel frame of the picture. The state is cleared at the
    // end of this paint, so it shows for a single frame per click.
    const int32_t upFrame = ArrowPressed == 1 ? 11 : 0, downFrame = ArrowPressed == 2 ? 11 : 0;
    DrawMenuPictureRect(UpArrow, 320, 420, platform::Rect{upFrame, 0, upFrame + 11, 11}, true);
    DrawMenuPictureRect(DownArrow, 320, 432, platform::Rect{downFrame, 0, downFrame + 11, 11}, true);
    ArrowPressed = 0;
}

void Tuvo_QA_Exchange::DrawPrize(uint16_t item) {
    if (ItemPictureDB() != nullptr && UiSurface() != nullptr)
        ItemPictureDB()->DrawItemPicture(*UiSurface(), Left + 250, Top + 140, item);
    QuizText(Left + 375, Top + 150, 1, 0, 0xFFE0, 112, 16, QuizItemName(item));
}

void Tuvo_QA_Exchange::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const QuizPrizeGroup& group = QuizPrizeGroupAt(Group);
    // The group's first item is the large picture unless the mouse is over another entry of the
    // list.
    uint16_t shown = group.items[0];
    for (int32_t k = 0; k < kPrizePlaces; ++k) {
        const uint16_t item = group.items[static_cast<size_t>(k)];
        // A 0 is an unused place in a group with fewer prizes.
        if (item == 0) continue;
        if (ItemPictureDB() != nullptr && UiSurface() != nullptr)
            ItemPictureDB()->DrawItemIcon(*UiSurface(), 180, 195 + 36 * k, item, true);
        const ByteString text = "<<" + QuizItemName(item) + ">>";
        QuizText(217, 205 + 36 * k, 0, 0, 63519, 300, 16, text);
        // The area covers icon and name and is 36 high like the row step, so rows meet without
        // overlapping and at most one item is picked.
        if (QuizMouseIn(180, 195 + 36 * k, 232 + 8 * static_cast<int32_t>(text.size()), 231 + 36 * k)) shown = item;
    }
    if (shown != 0) DrawPrize(shown);
    // The count editor gets the focus on every frame, so typing goes to it even after a click
    // elsewhere.
    QuizFocusModal(CountEditor, this);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tuvo_QA_Exchange::MouseDown(uint32_t, int32_t x, int32_t y) {
    for (int32_t g = 0; g < kGroups; ++g) {
        const QuizCellAt at = QuizCell(g);
        if (x >= Left + at.x && x < Left + at.x + 11 && y >= Top + at.y && y < Top + at.y + 9) {
            // The count in the editor stays; the next ReadCount prices it for the new group and
            // resets it if the points no longer suffice.
            Group = static_cast<uint8_t>(g);
            return;
        }
    }
    const bool up = x >= 320 && x < 331 && y >= 420 && y < 431;
    const bool down = x >= 320 && x < 331 && y >= 432 && y < 443;
    if (!up && !down) return;
    ArrowPressed = up ? 1 : 2;
    const ByteString& text = CountEditor->Text;
    const int32_t count = text.empty() || !IsAllDigits(text) ? 0 : std::stoi(text);
    // Goes up only if one more can still be paid: with 950 points at price 300, a count of 3
    // stays, since 4 would cost 1200. The product is formed in 64 bits so it cannot overflow.
    if (up && int64_t{count + 1} * QuizPrizeGroupAt(Group).price <= Points) CountEditor->SetText(std::to_string(count + 1));
    if (down && count > 0) CountEditor->SetText(std::to_string(count - 1));
}

void Tuvo_QA_Exchange::Submit() {
    // The text may have changed since the last paint, so the count is read again before it is
    // sent. Text that is not a number or costs too much has become 0 by now and ends in the note,
    // with the window still open.
    ReadCount();
    if (Count == 0 || CountEditor->Text.empty()) return QuizNote("未选择需兑换的数量！");
    QuizSend(OutMessage(49, 11).Word(QuizPrizeGroupAt(Group).price).Word(Count));
    // Closes without waiting for a reply; the prizes are reported later by sub-code 16, which
    // needs no window.
    Close();
}

void Tuvo_QA_Exchange::Close() {
    CountEditor->SetMaxLength(16);
    QuizEndModal(this);
    if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(this);
    if (QuizExchangeWindow() == this) CloseAndFreeLater(QuizExchangeWindow());
}

// ---- the messages -------------------------------------------------------------------

bool IsQuizEvent(uint8_t sub) { return (sub >= 12 && sub <= 17) || sub == 45; }

// The cases match the codes IsQuizEvent accepts, so a new code has to be added in both places.
// Other codes are ignored without reading the payload.
void HandleQuizEvent(uint8_t sub, PayloadReader& r) {
    switch (sub) {
        case 12: QuizQuestion(r); break;
        case 13: {
            const uint8_t b = r.Byte();
            if (b == 1) QuizNote("答对了");
            else if (b == 2) QuizNote("答错了");
            else if (b == 3 && MsgSender() != nullptr)
                SendTargetTextCommand(*MsgSender(), Keys().Constant("event_check_reply_17", 4),
                                      Keys().Constant("event_check_kind_17", 1), {});
            break;
        }
        case 14: QuizSummary(r); break;
        case 15: {
            const int32_t right = r.Int32();
            const int32_t points = r.Int32();
            // Both values are read and checked before either is stored, so a bad message leaves
            // the shown score as it was.
            if (right < 0 || points < 0) throw RangeError("quiz score below 0");
            // Sent after the inquiry asked; without the window there is nothing to fill.
            if (QuizInquiryWindow() != nullptr) {
                QuizInquiryWindow()->RightAnswers = right;
                QuizInquiryWindow()->Points = points;
            }
            break;
        }
        case 16: QuizPrizes(r); break;
        case 17: QuizRegistration(r); break;
        case 45: QuizActiveFlag(r); break;
        default: break;
    }
}

}  // namespace qc
