/*
 * Runs two windows in which the player spends or trades collected characters, a small chooser that
 * picks one character, and the link through which card messages reach them. Count records from the
 * server fill a window's counts. In the gift window the player sets characters aside, and a
 * clicked gift is checked against those, confirmed by a question, encoded and sent. The trade
 * window sends the own offer at every change and then goes through confirm and trade. Each window
 * has one global pointer, and the callbacks of questions and prompts look their window up through
 * it again when the answer comes.
 */
#include "features/growth/lottery_windows.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/b_combobox.h"
#include "ui/b_listbox.h"
#include "ui/b_widgets.h"
#include "ui/qo_button.h"
#include "ui/qo_label.h"
#include "windows/colour_ball_link.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

// Indexed by zero-based row, like the count arrays. Count records and message bodies carry the
// same rows counted from one.
const std::array<const char*, kLotteryRows> kLotteryCharacters = TextPointers(LotteryCharacters);

namespace {

// Rows 0 to 13 form the group that the gift rules treat as a ring and as a common pool; the rows
// from 14 up are each exchanged singly by gifts 11 to 18.
constexpr int32_t kCoupletRows = 14;

// Indexed by gift number 0 to 18, the same number that GiftAt, CanExchangeGift and the confirm
// question use, so the order of the names must follow the rules there.
const auto kLotteryGifts = TextPointers(ExchangeItemNames);

const auto kGiftDescriptions = TextPointers(LotteryRuleLines);

// The position in this table sets the tag (100 + position) and through it the kind byte in the
// body, so reordering the names changes what is asked for.
const auto kGoldenTools = TextPointers(GoldenToolNames);

// The accessors below hand out references to these pointers, so opening and closing a window can
// change the pointer itself. A null pointer means that the window does not exist.
struct FeaturesGrowthLotteryInstances {
    TB_ChangeGiftForm* Gift = nullptr;
    TB_ChooseWordForm* Chooser = nullptr;
    TB_ChangeWordForm* Trade = nullptr;
};

void LotNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }
// Sends through the message builder, when the game stage has one.
template <typename Build>
void LotSend(Build build) {
    // Without a sender the message is dropped and the caller is not told, so local changes made
    // around the call stand either way.
    if (MsgSender() != nullptr) build(*MsgSender());
}
// The parameter order differs from that of DrawText: here line height comes before wrap width and
// back colour before text colour, while the renderer takes both pairs the other way round.
void LotText(int32_t x, int32_t y, int32_t line, int32_t wrap, uint16_t back, uint16_t colour, const ByteString& text) {
    if (ChineseRenderer() && UiSurface())
        ChineseRenderer()->DrawText(x, y, 0, colour, back, wrap, line, text, *UiSurface(), true);
}
// The right and bottom edges are outside, so rows stacked 20 pixels apart do not both claim the
// pixel where they meet.
bool LotInside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t w, int32_t h) {
    return x >= left && x < left + w && y >= top && y < top + h;
}

bool AllHave(const LotteryCounts& a, std::initializer_list<int32_t> rows) {
    return std::all_of(rows.begin(), rows.end(), [&](int32_t r) { return a[static_cast<size_t>(r)] != 0; });
}
// Both ends are included: RangeHas(a, 7, 13) looks at seven rows.
bool RangeHas(const LotteryCounts& a, int32_t first, int32_t last) {
    for (int32_t r = first; r <= last; ++r)
        if (a[static_cast<size_t>(r)] == 0) return false;
    return true;
}

// The first start row of five rows in a row along the ring 0..13 that all have one.
int32_t RingRun(const LotteryCounts& a) {
    // The start goes through all 14 rows because a run may wrap: with rows 12, 13, 0, 1 and 2
    // filled, s = 12 gives (12 + 2) % 14 = 0 and the run is found. The lowest start wins when
    // several runs exist.
    for (int32_t s = 0; s < kCoupletRows; ++s) {
        bool all = true;
        for (int32_t k = 0; k < 5 && all; ++k) all = a[static_cast<size_t>((s + k) % kCoupletRows)] != 0;
        if (all) return s;
    }
    return -1;
}

// Collects the entries of one exchange and takes them off the counts in the same step. `allocated`
// is a reference, so entries written here change the caller's array at once; a trial has to be
// made on a copy.
struct ExchangeBody {
    ByteString bytes;
    LotteryCounts& allocated;
    // Writes three bytes: the row counted from one, then the count with its low byte first. Row 3
    // with count 6 becomes 04 06 00. The count is subtracted without a check, so the caller must
    // know that the row holds that many.
    void Entry(int32_t row, int32_t count) {
        bytes.push_back(static_cast<char>(row + 1));
        bytes.push_back(static_cast<char>(count & 0xFF));
        bytes.push_back(static_cast<char>((count >> 8) & 0xFF));
        allocated[static_cast<size_t>(row)] -= count;
    }
    void Ones(std::initializer_list<int32_t> rows) {
        for (int32_t r : rows) Entry(r, 1);
    }
    void Range(int32_t first, int32_t last) {
        for (int32_t r = first; r <= last; ++r) Entry(r, 1);
    }
    // `need` taken from the couplet rows (but `skip`) in row order, each giving what it
    // holds; written only when complete.
    bool Take(int32_t need, int32_t skip = -1) {
        // The picks are gathered first and written afterwards, so a shortage leaves both the bytes
        // and the counts as they were. With need 6 and rows 0 and 2 holding 4 and 3, the picks are
        // 4 of row 0 and 2 of row 2.
        std::vector<std::pair<int32_t, int32_t>> picked;
        for (int32_t r = 0; r < kCoupletRows && need > 0; ++r) {
            const int32_t held = allocated[static_cast<size_t>(r)];
            if (r == skip || held <= 0) continue;
            const int32_t n = std::min(held, need);
            picked.emplace_back(r, n);
            need -= n;
        }
        if (need > 0) return false;
        for (const auto& [r, n] : picked) Entry(r, n);
        return true;
    }
};

// Compares the whole text with the six tool names and gives the position, or -1 for anything else,
// such as an empty text.
int32_t ToolOf(const ByteString& text) {
    for (int32_t t = 0; t < 6; ++t)
        if (text == kGoldenTools[t]) return t;
    return -1;
}

}  // namespace

// Tells whether the characters set aside cover a gift, without changing them. BuildExchangeBody
// takes fixed rows without looking, so this has to pass before a body is built.
bool CanExchangeGift(const LotteryCounts& a, int32_t gift) {
    int32_t coupletSum = 0, coupletRows = 0;
    for (int32_t r = 0; r < kCoupletRows; ++r) {
        coupletSum += a[static_cast<size_t>(r)];
        coupletRows += a[static_cast<size_t>(r)] != 0;
    }
    switch (gift) {
        // One of each of the 14 rows plus any six more from the same rows: 20 in all, with no row
        // empty.
        case 0: return RangeHas(a, 0, 13) && coupletSum - kCoupletRows >= 6;
        case 1: return RangeHas(a, 0, 13);
        case 2:
        case 3: return AllHave(a, {5, 6, 12, 13});
        case 4: return RangeHas(a, 0, 6);
        case 5: return RangeHas(a, 7, 13);
        // More than five of row 3 are enough by themselves. With three to five of them, at least
        // three characters from the other couplet rows are needed as well.
        case 6: return a[3] >= 3 && (a[3] > 5 || coupletSum - a[3] >= 3);
        case 7:
        case 8: return RingRun(a) >= 0;
        // Counts different rows, whereas the next case counts characters: four of row 0 alone pass
        // gift 10 but not gift 9.
        case 9: return coupletRows >= 4;
        case 10: return coupletSum >= 4;
        // Gifts 11 to 18 each ask for one character of their own row, three above the gift number:
        // gift 11 uses row 14 and gift 18 row 21. A gift number outside the list is refused before
        // the array is read.
        default: return gift >= 11 && gift <= 18 && a[static_cast<size_t>(gift + 3)] != 0;
    }
}

// Turns a confirmed tag into a message body: one kind byte, then three-byte entries. Tags 0 to 18
// are gift numbers and 100 to 105 are tools. Tag 3 is refused, as that gift is sent under the tag
// of the chosen tool. `body` is written only on success, while the characters used leave
// `allocated` as the entries are made.
bool BuildExchangeBody(int32_t tag, LotteryCounts& allocated, ByteString& body) {
    ExchangeBody b{{}, allocated};
    const auto kind = [&](int32_t k) { b.bytes.push_back(static_cast<char>(k)); };
    bool done = true;
    if (tag == 0) {
        kind(1);
        // The full set must go first, so that Take sees what is left over. If rows 0 and 2 hold 4
        // and the others 1, this leaves 3 and 3, and Take adds those six. A row can therefore
        // appear twice in the body.
        b.Range(0, 13);
        done = b.Take(6);
    } else if (tag == 1) {
        kind(2);
        b.Range(0, 13);
    } else if (tag == 2 || (tag >= 100 && tag <= 105)) {
        // Gift 2 and the six tools cost the same four characters and differ just in the kind: tool
        // tag 100 gives kind 10 and tag 105 gives kind 15.
        kind(tag == 2 ? 3 : 10 + tag - 100);
        b.Ones({5, 6, 12, 13});
    } else if (tag == 4) {
        kind(4);
        b.Range(0, 6);
    } else if (tag == 5) {
        kind(5);
        b.Range(7, 13);
    } else if (tag == 6) {
        kind(6);
        const int32_t held = allocated[3];
        if (held > 5) {
            b.Entry(3, 6);
        } else {
            // The filling up to six is tried on a copy first. Row 3's entry has to stand before
            // the fillers in the body, and it may be written only once it is known that the
            // fillers suffice.
            LotteryCounts probe = allocated;
            ExchangeBody rest{{}, probe};
            probe[3] -= held;
            done = held >= 3 && rest.Take(6 - held, 3);
            if (done) {
                b.Entry(3, held);
                // Repeats on the real counts what the trial just did, so it succeeds. With four of
                // row 3 held, it adds two characters from other rows; row 3 is skipped because its
                // entry is already written.
                b.Take(6 - held, 3);
            }
        }
    } else if (tag == 7 || tag == 8) {
        // Gifts 7 and 8 cost the same run of five neighbouring rows; the kind byte alone tells
        // them apart.
        kind(tag == 7 ? 7 : 24);
        const int32_t s = RingRun(allocated);
        done = s >= 0;
        for (int32_t k = 0; k < 5 && done; ++k) b.Entry((s + k) % kCoupletRows, 1);
    } else if (tag == 9) {
        kind(8);
        std::vector<int32_t> rows;
        // Takes the four lowest filled rows, one character from each, however many a row holds.
        for (int32_t r = 0; r < kCoupletRows && rows.size() < 4; ++r)
            if (allocated[static_cast<size_t>(r)] != 0) rows.push_back(r);
        done = rows.size() == 4;
        if (done)
            for (int32_t r : rows) b.Entry(r, 1);
    } else if (tag == 10) {
        kind(9);
        done = b.Take(4);
    } else if (tag >= 11 && tag <= 18) {
        // Tags 11 to 18 give kinds 16 to 23 and rows 14 to 21.
        kind(tag + 5);
        b.Entry(tag + 3, 1);
    } else {
        return false;
    }
    if (done) body = b.bytes;
    return done;
}

TB_ChangeGiftForm*& ChangeGiftForm() { return Instance<FeaturesGrowthLotteryInstances>().Gift; }
TB_ChooseWordForm*& ChooseWordForm() { return Instance<FeaturesGrowthLotteryInstances>().Chooser; }
TB_ChangeWordForm*& ChangeWordForm() { return Instance<FeaturesGrowthLotteryInstances>().Trade; }

// ---- the gift window ------------------------------------------------------------------

TB_ChangeGiftForm::TB_ChangeGiftForm() {
    SetBounds(200, 50, 450, 468);
    Picture = MenuPictureIndex("lottery1");
    // Buttons for every row are made once, and rows of different pages share the same places;
    // ShowPage decides which of them are visible. The 87 and 37 must match the text positions in
    // Draw.
    for (int32_t i = 0; i < kLotteryRows; ++i) {
        const int32_t y = 87 + 37 * (i % kRowsPerPage);
        auto* plus = new Tqo_Button(this);
        plus->SetBounds(296, y - 4, 11, 11);
        plus->Picture = MenuPictureIndex("lottery2");
        plus->OnClick = [this, i] { Allocate(i); };
        auto* minus = new Tqo_Button(this);
        minus->SetBounds(296, y + 9, 11, 11);
        minus->Picture = MenuPictureIndex("lottery3");
        minus->OnClick = [this, i] { Unallocate(i); };
        PlusButtons[static_cast<size_t>(i)] = plus;
        MinusButtons[static_cast<size_t>(i)] = minus;
    }
    auto* previous = new Tqo_Button(this);
    previous->SetBounds(210, 340, 18, 16);
    previous->Picture = MenuPictureIndex("lottery4");
    previous->OnClick = [this] {
        if (Page > 0) ShowPage(Page - 1);
    };
    auto* next = new Tqo_Button(this);
    next->SetBounds(276, 340, 18, 16);
    next->Picture = MenuPictureIndex("lottery5");
    next->OnClick = [this] {
        if (Page < kPageCount - 1) ShowPage(Page + 1);
    };
    auto* reset = new Tqo_Button(this);
    reset->SetBounds(106, 392, 97, 30);
    reset->Picture = MenuPictureIndex("ctg005");
    reset->OnClick = [this] { Reset(); };
    reset->SetHint("重设");
    ResetButton = reset;
    auto* close = new Tqo_Button(this);
    close->SetBounds(410, 25, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { Hide(); };
    close->SetCursor(9);
    Visible = false;
    // Has to come after the loop, since it reaches into both button arrays for every row.
    ShowPage(0);
}

void TB_ChangeGiftForm::Show() {
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    } else {
        SetVisible(true);
    }
    ShowPage(Page);
}

// The window is hidden and not freed, so its counts, its page and what was set aside are still
// there when it is shown again.
void TB_ChangeGiftForm::Hide() {
    if (MenuHandler() == nullptr) return SetVisible(false);
    MenuHandler()->SetModal(false, this);
    MenuHandler()->HideLater(this);
}

// Reads records of three bytes: a row counted from one and a 16-bit count, low byte first. 04 02
// 01 sets row 3 to 258. Rows not named become 0, rows out of range are skipped, a repeated row
// keeps its last count and an incomplete tail is ignored. What was set aside is cleared too, or
// Reset would add old characters to the new counts.
void TB_ChangeGiftForm::FillCounts(const ByteString& records) {
    Counts.fill(0);
    AllocatedCounts.fill(0);
    for (size_t at = 0; at + 3 <= records.size(); at += 3) {
        const auto row = static_cast<uint8_t>(records[at]);
        if (row >= 1 && row <= kLotteryRows) Counts[row - 1u] = LoadLE16(records.data() + at + 1);
    }
}

// The index counts from zero here, unlike the rows in the count records.
void TB_ChangeGiftForm::AddTopUpCharacter(int32_t i) {
    if (i < 0 || i >= kLotteryRows) return;
    ++Counts[static_cast<size_t>(i)];
    LotNote(ByteString("储值成功，您得到一个「") + kLotteryCharacters[i] + "」");
}

// A king card spent: one less of row i, without a lower bound (the next count list from
// the server puts the shown count right again).
void TB_ChangeGiftForm::DecreaseCount(int32_t i) {
    if (i < 0 || i >= kLotteryRows) return;
    --Counts[static_cast<size_t>(i)];
}

// Moves one character from the free count to the set-aside count, so their sum stays the same.
// Unallocate is the exact reverse, and each stops when its source has none left.
void TB_ChangeGiftForm::Allocate(int32_t i) {
    if (Counts[static_cast<size_t>(i)] <= 0) return;
    --Counts[static_cast<size_t>(i)];
    ++AllocatedCounts[static_cast<size_t>(i)];
}

void TB_ChangeGiftForm::Unallocate(int32_t i) {
    if (AllocatedCounts[static_cast<size_t>(i)] <= 0) return;
    --AllocatedCounts[static_cast<size_t>(i)];
    ++Counts[static_cast<size_t>(i)];
}

void TB_ChangeGiftForm::Reset() {
    for (size_t i = 0; i < Counts.size(); ++i) {
        Counts[i] += AllocatedCounts[i];
        AllocatedCounts[i] = 0;
    }
}

// The page is clamped, so any number is accepted. Buttons of the other pages must be hidden,
// because they lie at the same places as the visible ones.
void TB_ChangeGiftForm::ShowPage(int32_t p) {
    Page = std::clamp(p, 0, kPageCount - 1);
    for (int32_t i = 0; i < kLotteryRows; ++i) {
        const bool shown = i / kRowsPerPage == Page;
        PlusButtons[static_cast<size_t>(i)]->Visible = shown;
        MinusButtons[static_cast<size_t>(i)]->Visible = shown;
    }
}

// Uses the same rows as the text in Draw: 95 pixels below the top is (95 - 53) / 20, gift 2. The
// two must be changed together.
int32_t TB_ChangeGiftForm::GiftAt(int32_t x, int32_t y) const {
    for (int32_t g = 0; g < 19; ++g)
        if (LotInside(x, y, Left + 305, Top + 53 + 20 * g, 150, 20)) return g;
    return -1;
}

void TB_ChangeGiftForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t gift = GiftAt(x, y);
    if (gift >= 0) GiftClicked(gift);
}

// Tests what has been set aside, not what is owned; characters still in the free count do not help
// until they are allocated.
void TB_ChangeGiftForm::GiftClicked(int32_t gift) {
    if (!CanExchangeGift(AllocatedCounts, gift)) return LotNote("兑换球数不足");
    if (gift == 3) {
        if (Context().TextPrompt().IsOpen()) return;
        std::vector<ByteString> tools(std::begin(kGoldenTools), std::end(kGoldenTools));
        // Gift 3 needs a second choice, the tool, before the confirm question. The callback looks
        // the window up again instead of holding `this`, so an answer that comes after the window
        // is gone does nothing.
        Context().TextPrompt().Prompt(0, "黄金工具组", [](bool ok, const ByteString& text) {
            if (ChangeGiftForm() != nullptr) ChangeGiftForm()->ToolChosen(ok, text);
        }, tools);
        return;
    }
    Context().Questions().AskOkCancel(gift, ByteString("确定要兑换") + kLotteryGifts[gift], [](bool ok, int32_t tag) {
        if (ChangeGiftForm() != nullptr) ChangeGiftForm()->ExchangeConfirmed(ok, tag);
    });
}

void TB_ChangeGiftForm::ToolChosen(bool ok, const ByteString& text) {
    const int32_t t = ToolOf(text);
    if (!ok || t < 0) return;
    // The offset of 100 keeps tool tags apart from the gift numbers 0 to 18, so ExchangeConfirmed
    // can serve both questions.
    Context().Questions().AskOkCancel(100 + t, ByteString("确定要兑换") + kGoldenTools[t], [](bool yes, int32_t tag) {
        if (ChangeGiftForm() != nullptr) ChangeGiftForm()->ExchangeConfirmed(yes, tag);
    });
}

// Building the body already takes the spent characters out of AllocatedCounts. They do not go back
// to Counts, so a later Reset does not return them.
void TB_ChangeGiftForm::ExchangeConfirmed(bool ok, int32_t tag) {
    if (!ok) return;
    ByteString body;
    if (BuildExchangeBody(tag, AllocatedCounts, body)) LotSend([&](Tqo_MsgSender& s) { SendGiftChange(s, body); });
}

void TB_ChangeGiftForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    LotText(Left + 247, Top + 340, 20, 20, 0, 0xFFFF, std::to_string(Page + 1));
}

void TB_ChangeGiftForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    if (LotInside(mx, my, Left, Top, Width, Height)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
    // Tested after the base draw, because the form has just marked itself as hovered and a test
    // before that would not find the button.
    if (ResetButton != nullptr && handler.Hovered == ResetButton) {
        const ByteString hint = "重设";
        LotText(mx - 20, my - 20, 20, 10 * static_cast<int32_t>(hint.size()), 0xFFE0, 0x0841, hint);
    }
    LotText(Left + 35, Top + 63, 20, 100, 0, 0x07E0, "乐透字种类");
    LotText(Left + 150, Top + 63, 20, 40, 0, 0x07E0, "数目");
    LotText(Left + 220, Top + 63, 20, 80, 0, 0x07E0, "球数分配");
    // The upper end is cut at the number of rows, since the last page may be only partly filled.
    for (int32_t i = Page * kRowsPerPage; i < std::min(kLotteryRows, (Page + 1) * kRowsPerPage); ++i) {
        const int32_t y = Top + 87 + 37 * (i % kRowsPerPage);
        LotText(Left + 65, y, 20, 20, 0, 0x001F, kLotteryCharacters[i]);
        LotText(Left + 155, y, 20, 40, 0, 0x001F, std::to_string(Counts[static_cast<size_t>(i)]));
        LotText(Left + 245, y, 20, 40, 0, 0x001F, std::to_string(AllocatedCounts[static_cast<size_t>(i)]));
    }
    for (int32_t g = 0; g < 19; ++g) LotText(Left + 305, Top + 53 + 20 * g, 20, 150, 0, 0x07E0, kLotteryGifts[g]);
    const int32_t hovered = GiftAt(mx, my);
    if (hovered >= 0) {
        // The hovered gift is drawn a second time over the list, and its description comes last so
        // that it covers everything beneath it.
        LotText(Left + 305, Top + 53 + 20 * hovered, 20, 150, 0xFFFF, 0x0540, kLotteryGifts[hovered]);
        LotText(mx + 10, my - 20, 16, 150, 0xFFE0, 0x0841, kGiftDescriptions[hovered]);
    }
}

// Creates the window at first use and otherwise returns the existing one. It stays hidden until
// Show is called, so a caller can change its counts without opening it on the screen.
TB_ChangeGiftForm& OpenChangeGiftForm() {
    if (ChangeGiftForm() == nullptr) {
        Context().Adopt(ChangeGiftForm(), new TB_ChangeGiftForm());
        ChangeGiftForm()->BindGlobal(ChangeGiftForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ChangeGiftForm());
    }
    return *ChangeGiftForm();
}

// ---- the king-card chooser ------------------------------------------------------------

TB_ChooseWordForm::TB_ChooseWordForm() {
    SetBounds(300, 170, 254, 240);
    Picture = MenuPictureIndex("ash002");
    Combo = new TB_ComboBox(this);
    Combo->MoveBy(50, 70);
    // The last character is left out of the choice. The list order does not matter to ChooseClick,
    // which finds the row by its text.
    for (int32_t i = 0; i < kLotteryRows - 1; ++i) Combo->AddItem(kLotteryCharacters[i]);
    auto* ok = new Tqo_Button(this);
    ok->SetBounds(50, 149, 48, 20);
    ok->Picture = MenuPictureIndex("yes001");
    ok->OnClick = [this] { ChooseClick(); };
    auto* cancel = new Tqo_Button(this);
    cancel->SetBounds(150, 149, 48, 20);
    cancel->Picture = MenuPictureIndex("yes002");
    cancel->OnClick = [this] { Close(); };
}

// The chosen text is looked up to get the row, which is sent counted from one. The spent card, row
// 17, is taken off the gift window's count at once. If the text matches no character, a note is
// shown and the chooser stays open.
void TB_ChooseWordForm::ChooseClick() {
    const ByteString text = Combo->GetText();
    for (int32_t i = 0; i < kLotteryRows; ++i) {
        if (text != kLotteryCharacters[i]) continue;
        LotSend([&](Tqo_MsgSender& s) { SendWordChoose(s, i + 1); });
        if (ChangeGiftForm() != nullptr) ChangeGiftForm()->DecreaseCount(17);
        return Close();
    }
    LotNote("请选择所要的字");
}

// Modality is given up only if this window holds it, so another modal window is left alone.
// Freeing is put off because this runs inside the click handler of one of the window's own
// buttons.
void TB_ChooseWordForm::Close() {
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (ChooseWordForm() == this) CloseAndFreeLater(ChooseWordForm());
}

void TB_ChooseWordForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    LotText(Left + 50, Top + 25, 20, 180, 0, 0x001F, "《请选择所要的字》");
}

void TB_ChooseWordForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void OpenChooseWordForm() {
    if (ChooseWordForm() != nullptr) return;
    Context().Adopt(ChooseWordForm(), new TB_ChooseWordForm());
    ChooseWordForm()->BindGlobal(ChooseWordForm());
    if (MenuHandler() == nullptr) return;
    MenuHandler()->AddForm(ChooseWordForm());
    MenuHandler()->SetFormVisible(ChooseWordForm(), true);
    MenuHandler()->SetFocus(ChooseWordForm());
    MenuHandler()->SetModal(true, ChooseWordForm());
}

// ---- the character trade --------------------------------------------------------------

namespace {

// "<character>x <count>" into `line`, without temporaries (a record may set the offer's
// rows thousands of times).
void PutOfferLine(ByteString& line, int32_t i, uint32_t n) {
    line.assign(kLotteryCharacters[static_cast<size_t>(i)]);
    line += "x ";
    // Ten characters are just enough for the largest 32-bit value, 4294967295. to_chars writes no
    // closing zero, so the line is extended up to the returned end pointer.
    char digits[10];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

ByteString OfferLine(int32_t i, uint32_t n) {
    ByteString line;
    PutOfferLine(line, i, n);
    return line;
}

Tqo_Button* TradeButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    return b;
}

// A 70 x 30 picture of two frames side by side that fires at the press.
TB_Image* TradePicture(Tqo_GrBasic* parent, const char* picture, int32_t x, int32_t y, int32_t tag,
                       std::function<void()> onPress) {
    auto* p = new TB_Image(parent);
    p->SetBounds(x, y, 70, 30);
    p->Picture = MenuPictureIndex(picture);
    p->Tag = tag;
    p->OnPress = [onPress = std::move(onPress)](int32_t, int32_t) { onPress(); };
    return p;
}

}  // namespace

TB_ChangeWordForm::TB_ChangeWordForm() {
    SetBounds(150, 50, 500, 399);
    Picture = MenuPictureIndex("clrball3");
    auto* close = TradeButton(this, 480, 5, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { CancelClick(); };
    const bool simplified = IsSimplifiedChinese(false);
    // Both sides are built alike, 226 pixels apart: side 0 is the own offer and side 1 the
    // partner's.
    for (int32_t s = 0; s < 2; ++s) {
        ConfirmButtons[static_cast<size_t>(s)] =
            TradePicture(this, simplified ? "clrball7" : "clrball6", 50 + 226 * s, 332, s, [this, s] { ConfirmClick(s); });
        TradeButtons[static_cast<size_t>(s)] =
            TradePicture(this, simplified ? "clrball2" : "clrball1", 140 + 226 * s, 332, s, [this, s] { TradeClick(s); });
        // Trading is locked until ConfirmClick unlocks it for the same side.
        TradeButtons[static_cast<size_t>(s)]->Enabled = false;
        auto* caption = new TB_Label(this);
        caption->SetAutoSize(false);
        caption->SetBounds(48 + 226 * s, 284, 177, 24);
        caption->SetFontColor(0x0841);
        caption->SetBackColor(0);
        caption->SetCaption("金钱");
        caption->Tag = s;
        MoneyCaptions[static_cast<size_t>(s)] = caption;
        auto* list = new TB_ListBox(this);
        list->SetBackground("clrball4", {0, 0, 181, 201});
        list->SetScrollTrack("cwugon21", {180, 0, 15, 200});
        list->SetUpButton("cwugon22", {180, 0, 15, 15});
        list->SetDownButton("cwugon23", {180, 185, 15, 15});
        list->SetScrollThumb("cwugon24", {180, 15, 13, 13});
        list->MoveTo(39 + 226 * s, 37);
        list->HoverHighlight = true;
        list->SetHint("请点选项目输入数量");
        list->SetShowHint(true);
        for (int32_t i = 0; i < kLotteryRows; ++i) list->AddItem(OfferLine(i, 0));
        Lists[static_cast<size_t>(s)] = list;
        Money[static_cast<size_t>(s)] = "0";
    }
    MoneyCaptions[0]->OnClick = [this](int32_t, int32_t) { MoneyClick(); };
    Lists[0]->OnItemClick = [this](int32_t i) { OfferClick(i); };
    // Only the own side can be edited.
    ConfirmButtons[1]->Enabled = false;
    MoneyCaptions[1]->Enabled = false;
    Lists[1]->Enabled = false;
    if (ManManager() != nullptr && ManManager()->OwnAvatar() != nullptr) Names[0] = ManManager()->OwnAvatar()->GetName();
    Visible = false;
}

void TB_ChangeWordForm::Show() {
    if (MenuHandler() == nullptr) return SetVisible(true);
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TB_ChangeWordForm::Close() {
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (ChangeWordForm() == this) CloseAndFreeLater(ChangeWordForm());
}

// Same record layout as in the gift window. These counts are the upper limits for what may be
// offered; the offer itself is not touched.
void TB_ChangeWordForm::FillOwnedCounts(const ByteString& records) {
    OwnedCounts.fill(0);
    for (size_t at = 0; at + 3 <= records.size(); at += 3) {
        const auto row = static_cast<uint8_t>(records[at]);
        if (row >= 1 && row <= kLotteryRows) OwnedCounts[row - 1u] = LoadLE16(records.data() + at + 1);
    }
}

// Resets the shown lines only; OfferedCounts keeps its numbers.
void TB_ChangeWordForm::ClearOfferLines(int32_t side) {
    for (int32_t i = 0; i < kLotteryRows; ++i) Lists[static_cast<size_t>(side)]->SetItem(i, TB_ListEntry{OfferLine(i, 0)});
}

void TB_ChangeWordForm::SetPartnerName(const ByteString& name) { Names[1] = name; }

void TB_ChangeWordForm::SetPartnerOffer(int32_t i, uint16_t n) {
    if (i < 0 || i >= kLotteryRows) return;
    ByteString line;
    PutOfferLine(line, i, n);
    Lists[1]->SetItem(i, TB_ListEntry{line});
}

void TB_ChangeWordForm::SetPartnerMoney(uint32_t n) { Money[1] = std::to_string(n); }

void TB_ChangeWordForm::OfferClick(int32_t i) {
    if (i < 0 || i >= kLotteryRows || TextInputForm() == nullptr) return;
    // The number prompt hands back just the number, so the row it belongs to is remembered here
    // for OfferEntered.
    SelectedLine = i;
    TextInputForm()->PromptNumber(ByteString("请输入《") + kLotteryCharacters[i] + "》" + "字的数量" + "(0~" +
                                      std::to_string(OwnedCounts[static_cast<size_t>(i)]) + ")",
                                  0, [](bool ok, int32_t n) {
                                      if (ChangeWordForm() != nullptr) ChangeWordForm()->OfferEntered(ok, n);
                                  });
}

void TB_ChangeWordForm::OfferEntered(bool ok, int32_t n) {
    const int32_t i = SelectedLine;
    if (!ok || n < 0 || i < 0 || i >= kLotteryRows) return;
    // The owned count stays a total and is not lowered by an offer: a new number replaces the
    // earlier one for that row. It was read from 16 bits, so a number that passes this check fits
    // the uint16_t below.
    if (OwnedCounts[static_cast<size_t>(i)] < n) return LotNote("数字已超过上限");
    OfferedCounts[static_cast<size_t>(i)] = static_cast<uint16_t>(n);
    Lists[0]->SetItemText(i, OfferLine(i, static_cast<uint32_t>(n)));
    // The whole table of offered counts is sent each time, not just the changed row.
    const std::vector<int64_t> counts(OfferedCounts.begin(), OfferedCounts.begin() + kLotteryRows);
    LotSend([&](Tqo_MsgSender& s) { SendWordChange(s, counts); });
}

void TB_ChangeWordForm::MoneyClick() {
    if (TextInputForm() == nullptr || OwnRole() == nullptr) return;
    TextInputForm()->PromptNumber("请输入金钱(0~" + std::to_string(OwnRole()->Money) + ")", 0, [](bool ok, int32_t n) {
        if (ChangeWordForm() != nullptr) ChangeWordForm()->MoneyEntered(ok, n);
    });
}

void TB_ChangeWordForm::MoneyEntered(bool ok, int32_t n) {
    // Negative numbers must be refused before the cast below, where -1 would turn into 4294967295.
    // The role is looked up again because it may have gone while the prompt was open.
    if (!ok || n < 0 || OwnRole() == nullptr) return;
    if (OwnRole()->Money < static_cast<uint32_t>(n)) return LotNote("数字已超过上限");
    Money[0] = std::to_string(n);
    LotSend([&](Tqo_MsgSender& s) { SendWordMoneySet(s, n); });
}

// Confirming freezes the side: its list and money can no longer be edited, its confirm picture is
// disabled and its trade picture is enabled. The flag keeps the picture drawn as pressed.
void TB_ChangeWordForm::ConfirmClick(int32_t side) {
    const auto s = static_cast<size_t>(side);
    ConfirmPressed[s] = true;
    LotSend([](Tqo_MsgSender& s) { SendWordRequest(s, 7); });
    ConfirmButtons[s]->Enabled = false;
    TradeButtons[s]->Enabled = true;
    Lists[s]->Enabled = false;
    MoneyCaptions[s]->Enabled = false;
}

void TB_ChangeWordForm::TradeClick(int32_t side) {
    const auto s = static_cast<size_t>(side);
    TradePressed[s] = true;
    LotSend([](Tqo_MsgSender& s) { SendWordRequest(s, 8); });
    // Disabled after the press, so the request is not sent a second time.
    TradeButtons[s]->Enabled = false;
}

// Tells the server before closing. CloseTradeWindow in the link calls Close directly and so sends
// nothing.
void TB_ChangeWordForm::CancelClick() {
    LotSend([](Tqo_MsgSender& s) { SendWordRequest(s, 9); });
    Close();
}

void TB_ChangeWordForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    const int32_t ball = MenuPictureIndex("clrball5");
    DrawMenuPicture(ball, Left + 42, Top + 284, true);
    DrawMenuPicture(ball, Left + 268, Top + 284, true);
    for (int32_t s = 0; s < 2; ++s) {
        // The picture halves are chosen anew at each paint, so a flag set from outside, as the
        // link does, shows up without a further call.
        const auto i = static_cast<size_t>(s);
        // The pictures draw themselves with the children; a pressed one shows its right half.
        ConfirmButtons[i]->SourceRect = ConfirmPressed[i] ? platform::Rect{70, 0, 140, 30} : platform::Rect{0, 0, 70, 30};
        TradeButtons[i]->SourceRect = TradePressed[i] ? platform::Rect{70, 0, 140, 30} : platform::Rect{0, 0, 70, 30};
        LotText(Left + 20 + 250 * s, Top + 20, 20, 160, 0, 0x0841, Names[i]);
        LotText(Left + 100 + 226 * s, Top + 285, 20, 160, 0, 0x0841, Money[i]);
    }
}

void TB_ChangeWordForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

TB_ChangeWordForm& OpenChangeWordForm() {
    if (ChangeWordForm() == nullptr) {
        Context().Adopt(ChangeWordForm(), new TB_ChangeWordForm());
        ChangeWordForm()->BindGlobal(ChangeWordForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ChangeWordForm());
    }
    return *ChangeWordForm();
}

// ---- the link the card messages use ---------------------------------------------------

namespace {

// Passes card messages on to the windows. Most calls create the window they need, so messages may
// come in any order; TradeWindowExists and CloseTradeWindow leave a missing window missing.
class LotteryWindowLink final : public ColourBallWindows {
public:
    void ShowGiftCounts(const ByteString& entries) override {
        TB_ChangeGiftForm& w = OpenChangeGiftForm();
        w.FillCounts(entries);
        w.Show();
    }
    void ShowTradeCounts(const ByteString& entries) override {
        TB_ChangeWordForm& w = OpenChangeWordForm();
        w.FillOwnedCounts(entries);
        w.Show();
    }
    // Makes sure that the window exists but does not show it.
    void OpenGiftWindow() override { OpenChangeGiftForm(); }
    void AddStoredCard(uint8_t index) override { OpenChangeGiftForm().AddTopUpCharacter(index); }
    void OpenChooseWord() override {
        // The gift window must exist first, because ChooseClick takes the spent card off its count
        // and skips that step when there is no window.
        OpenChangeGiftForm();
        OpenChooseWordForm();
    }
    bool TradeWindowExists() override { return ChangeWordForm() != nullptr; }
    void OpenTradeWindow() override {
        // Has to be read before the window is opened, since afterwards the pointer is set in
        // either case. A window that already exists is not shown again.
        const bool made = ChangeWordForm() == nullptr;
        TB_ChangeWordForm& w = OpenChangeWordForm();
        if (made) w.Show();
    }
    void CreateTradeWindow() override { OpenChangeWordForm(); }
    void CloseTradeWindow() override {
        if (ChangeWordForm() != nullptr) ChangeWordForm()->Close();
    }
    void SetPartner(const ByteString& name) override { OpenChangeWordForm().SetPartnerName(name); }
    void ClearPartnerOffer() override { OpenChangeWordForm().ClearOfferLines(1); }
    void SetPartnerOffer(uint8_t index, uint16_t count) override { OpenChangeWordForm().SetPartnerOffer(index, count); }
    // The mask keeps the index within the two sides, so 3 is taken as 1. This sets the flag for
    // the picture only; no message is sent and no button changes.
    void MarkConfirmed(uint8_t side) override { OpenChangeWordForm().ConfirmPressed[side & 1] = true; }
    void MarkReconfirmed(uint8_t side) override { OpenChangeWordForm().TradePressed[side & 1] = true; }
    void SetPartnerAmount(uint32_t amount) override { OpenChangeWordForm().SetPartnerMoney(amount); }
};

struct FeaturesGrowthLotteryLinkInstances {
    LotteryWindowLink Link;
};

}  // namespace

// The installed pointer refers to the shared instance, so repeated calls install the same link
// again.
void InstallLotteryWindowLinks() { InstalledColourBallLink() = &Instance<FeaturesGrowthLotteryLinkInstances>().Link; }

}  // namespace qc
