/*
 * Runs one multi-purpose window whose kind number, fixed at construction, selects its layout,
 * child controls and behaviour. An opener closes whatever window the shared slot holds, puts a new
 * one there and fills in its text or prizes; the pill panels get their lines through
 * RefreshPillPanel instead. Button handlers read the pill record at the moment of the click and
 * answer with a note, a prompt or a 49/175 message. The fill methods only store lines and flags,
 * which Paint turns into pixels on each frame. Drawing also advances the quiz countdown, so a draw
 * can end with the window closed.
 */
#include "features/skills/lix_normalform.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/skills/life_records.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/lix_itemimage.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_tagbuttons.h"
#include "windows/qo_textinputform.h"
#include "world/own_points.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesSkillsNormalFormInstances {
    TLix_NormalForm* Window = nullptr;
};

// Returns the slot itself by reference, so that opening and closing act on the shared pointer and
// not on a copy of it.
TLix_NormalForm*& NormalForm() { return Instance<FeaturesSkillsNormalFormInstances>().Window; }

namespace {

// Level values are hundredths: PillLines splits them by 100, so the cap of 1000 reads as level 10
// with remainder 0.
constexpr int32_t kMaxLevelValue = 1000;
constexpr int64_t kMaxPillValue = 5000000;
// The element number is added to this base, so element 3 gives item 37311.
constexpr uint16_t kPillItemBase = 37308;

struct KindLayout {
    int32_t left, top, width, height;
    const char* picture;
    int32_t closeX, closeY;  // closeX < 0: no close button shown
};

// Kinds 0-4; the tip window's size and text come from its opener.
constexpr KindLayout kLayouts[] = {
    {280, 112, 316, 288, "add014", 292, 8}, {160, 20, 480, 133, "add009", -1, 0},
    {150, 30, 523, 458, "frm004", 432, 70}, {199, 190, 401, 260, "Back001", 379, 6},
    {149, 150, 450, 300, "Back002", 427, 6},
};

struct ActionButton {
    int32_t tag;
    const char* picture;
    const char* hint;
};

// The prize display of kind 2: its eight item places and the items of its three tabs.
constexpr int32_t kPrizePlaces[8][2] = {{322, 129}, {371, 132}, {379, 220}, {325, 249},
                                        {327, 188}, {399, 177}, {398, 260}, {392, 300}};
// Rows are tab 1-3 less one; a column has the same index as its place in kPrizePlaces and its
// picture in PrizePictures.
constexpr uint16_t kPrizeTabs[3][8] = {{34727, 34667, 34847, 34487, 34461, 34547, 34607, 34787},
                                       {34744, 34684, 34864, 34504, 34462, 34564, 34624, 34804},
                                       {34766, 34706, 34886, 34526, 34463, 34586, 34646, 34826}};

// The order matters: kind 3 builds buttons from the first four entries and kind 4 from all six.
// The tag is what ButtonAction switches on.
const ActionButton kActions[] = {
    {1, "Btn201", CoreTrainingLabels.items[0].data()}, {2, "Btn202", CoreTrainingLabels.items[1].data()},
    {3, "Btn203", CoreTrainingLabels.items[2].data()}, {4, "Btn204", CoreTrainingLabels.items[3].data()},
    {5, "Btn209", CoreTrainingLabels.items[4].data()}, {6, "Btn210", CoreTrainingLabels.items[5].data()},
};

// Kind 4's places of buttons 1-6.
constexpr int32_t kLargeButtonPlaces[6][2] = {{50, 210}, {186, 210}, {323, 210}, {323, 250}, {50, 250}, {186, 250}};

const auto kElements = TextPointers(FiveElementNames);
// Thirteen texts for levels 0-12. Index it only with a level that went through StrengthLevel,
// which cuts larger steps down to 12.
constexpr const char* kStrengthLevels[] = {"0", "10", "20", "30", "40", "50", "70", "90", "110", "130", "170", "210", "250"};
constexpr int32_t kTopStrength = 12;

// The thresholds are tested from the highest down, so level 10 fails the first test and gets +12%.
// Below 5 the text is empty and the line is not drawn.
const char* StrengthBonus(int32_t level) {
    if (level >= 12) return "(+18%)";
    if (level >= 9) return "(+12%)";
    if (level >= 5) return "(+6%)";
    return "";
}

void FormNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Without a message sender the message is dropped silently.
void FormSend(const OutMessage& m) {
    if (MsgSender() != nullptr) m.Queue(*MsgSender());
}

// The step the record holds, as a strengthening level (the record may hold up to 242).
int32_t StrengthLevel(const LifeInnerPill& pill) { return std::min<int32_t>(pill.Step(), kTopStrength); }

// An element number past the name table gives an empty name, so a bad record byte cannot index
// outside it.
ByteString ElementName(uint8_t element) { return element < std::size(kElements) ? kElements[element] : ""; }

// The four lines both panels share, in order: element, level, effect, value.
std::array<ByteString, 4> PillLines(const LifeInnerPill& pill) {
    // A level value of 345 is shown as 3 and 45: the whole levels and the hundredths are separate
    // numbers in one line.
    const uint16_t level = pill.LevelValue();
    const auto label = [](int i) { return ByteString(CoreLabels[i]); };
    const auto part = [](int i) { return ByteString(CoreEffectParts[i]); };
    return {label(0) + ElementName(pill.Record[4]),
            label(1) + std::to_string(level / 100) + part(0) + std::to_string(level % 100) + part(2),
            label(2) + part(1) + std::to_string(pill.Effect()) + part(2),
            label(3) + std::to_string(pill.Value())};
}

// Asks for an amount and sends it under `second` (49/175) when it passes the checks.
void PromptAmount(const ByteString& caption, int64_t available, int64_t room, const char* shortNote, uint8_t second) {
    if (TextInputForm() == nullptr) return;  // made with the game stage
    // The limits are captured by value because the answer comes through a callback: they stay as
    // they were when the prompt opened. shortNote is captured as a bare pointer, so its text must
    // outlive the prompt.
    TextInputForm()->PromptNumber(caption, 0, [available, room, shortNote, second](bool answered, int32_t n) {
        if (!answered) return;
        // Asking for more than is owned is refused with a note, while asking for more than fits is
        // cut without one. With 500 available and room for 120, entering 600 gives the note and
        // entering 300 sends 120.
        if (n > available) return FormNote(shortNote);
        const int64_t amount = std::min<int64_t>(n, room);
        if (amount < 0) return;
        // The amount goes as 16 bits: a larger one is not sent at all.
        if (amount > 0xFFFF) return;
        FormSend(OutMessage(49, 175).Byte(second).Word(amount));
    });
}

// Refuses in order: a nonzero byte 12 in the record, a full strengthening level, no bead. Only
// then is the question asked. The callback keeps just the bead id, not the pill reference, and
// sends it under code 8 on OK.
void AskStrengthen(const LifeInnerPill& pill, uint16_t bead, const char* missing, const char* question, int32_t tag) {
    if (pill.Record[12] != 0) return FormNote("卸劲状态下才可强化");
    if (StrengthLevel(pill) >= kTopStrength) return FormNote("已达最大上限");
    // With no own role there is nothing to count, which is answered like having no beads.
    if (OwnRole() == nullptr || OwnRole()->CountItem(bead) <= 0) return FormNote(missing);
    Context().Questions().AskOkCancel(tag, question, [bead](bool ok, int32_t) {
        if (ok) FormSend(OutMessage(49, 175).Byte(8).Word(bead));
    });
}

}  // namespace

int32_t QuizQuestionReward(int32_t number) {
    if (number >= 1 && number <= 10) return 20;
    if (number >= 11 && number <= 20) return 40;
    if (number >= 21 && number <= 25) return 60;
    static constexpr int32_t kLast[] = {100, 120, 140, 160, 200};
    // The last five questions have their own rewards, indexed from 26: question 27 reads entry 1,
    // which is 120.
    if (number >= 26 && number <= 30) return kLast[number - 26];
    return 0;
}

TLix_NormalForm::TLix_NormalForm(uint8_t kind) : Kind(kind) {
    // Must come before the table is indexed. The kind is unsigned, so the upper bound is the only
    // one to test.
    if (kind >= std::size(kLayouts)) throw RangeError("multi-purpose window kind");
    const KindLayout& k = kLayouts[kind];
    SetBounds(k.left, k.top, k.width, k.height);
    Background = MenuPictureIndex(k.picture);
    CloseButton = new Tqo_CloseButton(this);
    // Kind 1 has closeX -1. Its button is still made, placed at 0 and hidden, so CloseButton is
    // set for every kind.
    CloseButton->SetBounds(std::max(k.closeX, 0), k.closeY, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->Visible = k.closeX >= 0;
    CloseButton->OnClick = [] { CloseNormalForm(); };
    if (kind == 4) LevelBar = MenuPictureIndex("Suit002");
    if (kind == 2) {
        static const char* const kTabs[] = {"tab001", "tab002", "tab003", "tab004"};
        for (size_t j = 0; j < TabPictures.size(); ++j) TabPictures[j] = MenuPictureIndex(kTabs[j]);
        for (size_t i = 0; i < PrizePictures.size(); ++i) {
            auto* pic = new TLix_ItemImage(this);
            pic->SetBounds(kPrizePlaces[i][0], kPrizePlaces[i][1], 36, 36);
            PrizePictures[i] = pic;
        }
    }
    // What follows belongs to the pill panels alone; for other kinds PillPicture stays null and
    // Buttons empty.
    if (kind != 3 && kind != 4) return;
    PillPicture = new TLix_ItemImage(this);
    PillPicture->SetBounds(59, 99, 36, 36);
    const size_t count = kind == 3 ? 4 : 6;
    for (size_t i = 0; i < count; ++i) {
        auto* b = new TMav_CartButton(this);
        // Kind 3 puts its buttons in one row, 97 apart, at x 16, 113, 210 and 307; kind 4 takes
        // both coordinates from its table.
        const int32_t x = kind == 3 ? 16 + 97 * static_cast<int32_t>(i) : kLargeButtonPlaces[i][0];
        const int32_t y = kind == 3 ? 205 : kLargeButtonPlaces[i][1];
        b->SetBounds(x, y, 77, 29);
        b->Tag = kActions[i].tag;
        b->Picture = MenuPictureIndex(kActions[i].picture);
        b->SetHint(kActions[i].hint);
        b->OnTag = [this](int32_t tag) { ButtonAction(tag); };
        Buttons.push_back(b);
    }
}

void TLix_NormalForm::SetLine(size_t line, const ByteString& text, int32_t x, int32_t y, int32_t width, int32_t height,
                              uint16_t colour, uint8_t font) {
    // at() throws for a line number outside the Line enum instead of writing past the array.
    NormalFormLine& l = Lines.at(line);
    const int32_t c = font == 2 ? 12 : 8;
    // Counts lines by bytes at a fixed 8 or 12 pixels each. A small-font text of 70 bytes in width
    // 282 gives 560 / 282 + 1 = 2 lines. The max() keeps a zero width from dividing by zero.
    const int32_t n = static_cast<int32_t>(text.size()) * c / std::max(width, 1) + 1;
    // The adjustment is three lines' worth of c less the lines counted: 24 - 16 = 8 for two small
    // lines, and negative beyond three. It uses the full n, while the stored LineCount stops at
    // 255.
    l = {text, x, y, width, height, colour, static_cast<uint8_t>(std::min(n, 255)), 3 * c - n * c, font};
}

void TLix_NormalForm::ShowMessage(const ByteString& text) {
    // The text is used for kind 1 alone; other openers pass an empty one and call this just to
    // show the window.
    if (Kind == 1) {
        SetLine(kMain, ByteString("Q:") + text, 12, 32, 456, 30, 0x0841, 2);
        // The line stays empty until the first countdown step, more than a second later, which
        // writes 4 under normal drawing.
        SetLine(kCountdown, "", 400, 66, 64, 16, 0xF800, 2);
        CountdownRunning = true;
        CountdownSeconds = kQuizSeconds;
        CountdownStamp = TickNow();
    }
    SetVisible(true);
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    if (Kind != 1) MenuHandler()->SetModal(true, this);
}

void TLix_NormalForm::ShowTab(int32_t tab) {
    if (Kind != 2 || tab < 1 || tab > 3) return;
    // Places not reached keep the item they had before, since nothing here clears them.
    for (size_t i = 0; i < PrizePictures.size(); ++i) {
        const uint16_t id = kPrizeTabs[tab - 1][i];
        // Filled in by the lookup; 0 is the value that means the id was not found.
        uint16_t index = 0;
        const ItemRd& record = ItemRecordOfId(id, index);
        // An item the table does not hold ends the filling.
        if (index == 0) return;
        PrizePictures[i]->SetItem(id, 0, record.MaxUses, 0, 0);
    }
}

void TLix_NormalForm::SetQuestion(int32_t number, bool doubled) {
    const ByteString title = ByteString("第") + std::to_string(number) + "题";
    SetLine(kTitle, title, 15, -2, 128, 20, 0x001F, 0);
    // Assigned both ways, so a bonus line left from an earlier question is hidden again when this
    // one is not doubled.
    BonusShown = doubled;
    if (doubled) SetLine(kBonus, "(奖励加倍)", 8 * static_cast<int32_t>(title.size()) + 17, -2, 128, 24, 0xFC00, 0);
    const int32_t r = QuizQuestionReward(number);
    const ByteString reward =
        r == 0 ? ByteString() : ByteString("名声") + ":" + std::to_string(r) + " " + "江湖历练" + ":" + std::to_string(r);
    // Right-aligned: at 8 pixels a byte the text ends at x 470, ten short of the window's 480. An
    // empty reward is skipped when drawn.
    SetLine(kReward, reward, 470 - 8 * static_cast<int32_t>(reward.size()), -2, 256, 20, 0x001F, 0);
    RewardShown = true;
}

// The information lines are as wide as the panel right of their column, one small-font
// line high.
void TLix_NormalForm::ShowNeidan() {
    const LifeInnerPill& pill = LifeRecords().InnerPill;
    const std::array<ByteString, 4> texts = PillLines(pill);
    // The list is rebuilt from scratch, so repeated refreshes replace the lines instead of piling
    // them up.
    InfoLines.clear();
    for (size_t i = 0; i < texts.size(); ++i)
        InfoLines.push_back({texts[i], 164, 55 + 30 * static_cast<int32_t>(i), Width - 164, 16, 0xFFFF, 1, 0, 0});
    InfoShown = true;
    ShowPillItem(pill);
}

void TLix_NormalForm::ShowNeidanFull() {
    const LifeInnerPill& pill = LifeRecords().InnerPill;
    const std::array<ByteString, 4> texts = PillLines(pill);
    const int32_t level = StrengthLevel(pill);
    auto line = [this](const ByteString& text, int32_t x, int32_t y, uint16_t colour) {
        return NormalFormLine{text, x, y, Width - x, 16, colour, 1, 0, 0};
    };
    InfoLines.clear();
    // Element, level and effect stand at y 43, 70 and 97. The strengthening line takes the next
    // step, 124, which pushes the value line down to 151.
    for (size_t i = 0; i < 3; ++i) InfoLines.push_back(line(texts[i], 164, 43 + 27 * static_cast<int32_t>(i), 0xFFFF));
    InfoLines.push_back(line(ByteString("增加攻") + kStrengthLevels[level], 236, 124, 0xFFE0));
    InfoLines.push_back(line(texts[3], 164, 43 + 27 * 4, 0xFFFF));
    // The bonus follows the effect line, the third, which stays at y 97.
    InfoLines.push_back(line(StrengthBonus(level), 164 + 8 * static_cast<int32_t>(texts[2].size()), 97, 0xFFE0));
    // This flag alone makes Paint draw both the marks and InfoLines, which is why InfoShown is not
    // set here.
    LevelBarShown = true;
    ShowPillItem(pill);
}

// Elements 1-5 show the pill's item (37308 + element) with the item tooltip of kind 4.
void TLix_NormalForm::ShowPillItem(const LifeInnerPill& pill) {
    const uint8_t element = pill.Record[4];
    // Outside 1-5 PillItem becomes 0, and the picture is then not given a new item.
    PillItem = element >= 1 && element <= 5 ? static_cast<uint16_t>(kPillItemBase + element) : 0;
    if (PillPicture != nullptr && PillItem != 0) PillPicture->SetItem(PillItem, 0, 0, 0, 4);
}

void TLix_NormalForm::ButtonAction(int32_t tag) {
    if (Kind != 3 && Kind != 4) return;
    const LifeInnerPill& pill = LifeRecords().InnerPill;
    switch (tag) {
        case 1: {
            if (pill.LevelValue() >= kMaxLevelValue) return FormNote(ByteString(CoreTrainingNotes[0]));
            const int64_t knowledge = OwnPoints().KnowledgePoints;
            if (knowledge <= 0) return FormNote(ByteString(CoreTrainingNotes[1]));
            // The room is what is left up to the cap: at a level value of 940 at most 60 can be
            // sent, however many points are owned.
            return PromptAmount(ByteString(CoreTrainingPrompts[0]), knowledge, kMaxLevelValue - pill.LevelValue(),
                                CoreTrainingNotes[1].data(), 3);
        }
        case 2: {
            if (pill.Value() >= kMaxPillValue) return FormNote(ByteString(CoreTrainingNotes[2]));
            const int64_t study = OwnRole() != nullptr ? OwnRole()->StudyPoints : 0;
            if (study <= 0) return FormNote(ByteString(CoreTrainingNotes[3]));
            return PromptAmount(ByteString(CoreTrainingPrompts[1]), study, kMaxPillValue - pill.Value(),
                                CoreTrainingNotes[3].data(), 4);
        }
        case 3:
        case 4: {
            // Byte 12 decides which request goes out: button 3 sends code 5 only at 0, button 4
            // sends code 6 only at 1. The panel closes in either case, so nothing may use the
            // window after this.
            const uint8_t force = pill.Record[12];
            if (tag == 3 && force == 0) FormSend(OutMessage(49, 175).Byte(5));
            if (tag == 4 && force == 1) FormSend(OutMessage(49, 175).Byte(6));
            return CloseNormalForm();
        }
        case 5: return AskStrengthen(pill, kFixingBead, "无足够定性珠", "是否要用定性珠强化", 5);
        case 6: return AskStrengthen(pill, kBodhiBead, "无足够菩提珠", "是否要用菩提珠精化", 6);
        default: return;
    }
}

bool TLix_NormalForm::StepCountdown(uint32_t now) {
    // The unsigned difference stays right when the tick counter wraps: a stamp 200 before the wrap
    // and a now of 200 after it give 400.
    if (!CountdownRunning || now - CountdownStamp <= 1000) return true;
    // A late frame takes off several seconds at once: 2500 ms turns 5 into 3. The result stops at
    // 0.
    CountdownSeconds = std::max<int32_t>(CountdownSeconds - static_cast<int32_t>((now - CountdownStamp) / 1000), 0);
    Lines[kCountdown].Text = ByteString("倒数") + std::to_string(CountdownSeconds);
    // Restarting from now drops the part of a second left over, so the whole count can last a
    // little over five seconds.
    CountdownStamp = now;
    if (CountdownSeconds > 0) return true;
    CloseNormalForm();
    return false;
}

void TLix_NormalForm::Paint() {
    if (Kind == 1) {
        // Three overlapping pieces of one 194-wide picture cover the 480-wide bar: x 0-194,
        // 174-348 and 300-480. The later pieces leave out the picture's left edge, so that it
        // shows only at the bar's start.
        DrawMenuPictureRect(Background, Left, Top, platform::Rect{0, 0, 194, 139}, true);
        DrawMenuPictureRect(Background, Left + 174, Top, platform::Rect{20, 0, 194, 139}, true);
        DrawMenuPictureRect(Background, Left + Width - 180, Top, platform::Rect{14, 0, 194, 139}, true);
    } else {
        DrawMenuPictureRect(Background, Left, Top, platform::Rect{0, 0, Width, Height}, true);
    }
    if (Kind == 2)
        for (size_t j = 0; j < TabPictures.size(); ++j)
            DrawMenuPicture(TabPictures[j], Left + 78 + 50 * static_cast<int32_t>(j), Top + 139, true);
    if (Kind == 4 && LevelBarShown) {
        const int32_t level = StrengthLevel(LifeRecords().InnerPill);
        for (int32_t i = 1; i <= kTopStrength; ++i) {
            // The picture holds the empty mark in its left 19 pixels and the filled one in the
            // next 19. At level 5 the first five marks are filled.
            const platform::Rect cell = i <= level ? platform::Rect{19, 0, 38, 20} : platform::Rect{0, 0, 19, 20};
            DrawMenuPictureRect(LevelBar, Left + 39 + 32 * (i - 1), Top + 185, cell, true);
        }
    }
    Tqo_Chinese* chinese = ChineseRenderer().get();
    platform::Surface* target = UiSurface();
    if (chinese == nullptr || target == nullptr) return;
    // A line of the window's own (`laidOut` null) is drawn whole; one of `Lines` only as
    // far as the window's bottom.
    auto draw = [&](const NormalFormLine& l, TBoxedText* laidOut) {
        if (l.Text.empty()) return;
        const bool large = l.FontKind != 0;
        // The adjustment goes into the width for large text and into the line step for small text.
        // A two-line tip of height 25 is thus drawn with a step of 33.
        const int32_t width = large ? l.Width + l.LayoutAdjust : l.Width;
        const int32_t step = large ? l.Height : l.Height + l.LayoutAdjust;
        const ByteString& text =
            laidOut != nullptr ? laidOut->Shown(large ? 2 : 0, l.Text, 0, width, step, Height - l.Y) : l.Text;
        if (large)
            chinese->DrawLargeText(Left + l.X, Top + l.Y, 0, l.Colour, 0, width, step, text, *target, true);
        else
            chinese->DrawText(Left + l.X, Top + l.Y, 0, l.Colour, 0, width, step, text, *target, true);
    };
    // These three need no flag: an empty text draws nothing, so kinds that never set them show
    // none.
    draw(Lines[kTitle], &shownLines_[kTitle]);
    draw(Lines[kMain], &shownLines_[kMain]);
    draw(Lines[kCountdown], &shownLines_[kCountdown]);
    if (BonusShown) draw(Lines[kBonus], &shownLines_[kBonus]);
    if (RewardShown) draw(Lines[kReward], &shownLines_[kReward]);
    if (InfoShown || LevelBarShown)
        for (const NormalFormLine& l : InfoLines) draw(l, nullptr);
}

void TLix_NormalForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // A false result means the countdown has just closed this window. Returning at once keeps it
    // from being set as hovered or drawn further.
    if (!StepCountdown(TickNow())) return;
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void CloseNormalForm() {
    TLix_NormalForm*& slot = NormalForm();
    if (slot == nullptr) return;
    // Modal state is released only when this window holds it, so another window's modal state
    // survives. It must happen while the slot still points here.
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == slot) MenuHandler()->SetModal(false, slot);
    CloseAndFreeLater(slot);
}

TLix_NormalForm& OpenNormalForm(uint8_t kind) {
    // The old window goes first, because the new one takes over its slot. A kind out of range
    // throws only after that, leaving no window open.
    CloseNormalForm();
    TLix_NormalForm*& slot = NormalForm();
    Context().Adopt(slot, new TLix_NormalForm(kind));
    slot->BindGlobal(slot);
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    return *slot;
}

void OpenQuizQuestionBar(int32_t number, bool doubled, const ByteString& question) {
    TLix_NormalForm& bar = OpenNormalForm(1);
    bar.ShowMessage(question);
    bar.SetQuestion(number, doubled);
}

void OpenTipWindow(const ByteString& text) {
    CloseNormalForm();
    // An empty tip therefore acts as a plain close.
    if (text.empty()) return;
    TLix_NormalForm& tip = OpenNormalForm(0);
    // The window's line gap of 10 adds to the small font's 15.
    tip.SetLine(TLix_NormalForm::kMain, text, 10, 10, tip.CloseButton->Left - 10, 15 + 10, 0xFFE0, 0);
    // The tip's text is already in place; this call shows the window and makes it modal.
    tip.ShowMessage({});
}

void OpenPrizeDisplay(int32_t tab) {
    TLix_NormalForm& prizes = OpenNormalForm(2);
    prizes.ShowMessage({});
    prizes.ShowTab(tab);
}

void OpenInnerPillPanel(bool large) {
    TLix_NormalForm& panel = OpenNormalForm(large ? 4 : 3);
    // The panel opens without its pill lines: both shown flags are still false until
    // RefreshPillPanel fills them.
    panel.ShowMessage({});
}

void RefreshPillPanel() {
    TLix_NormalForm* w = NormalForm();
    // Calling this with no panel open, or with a window of another kind, does nothing, so a change
    // of the record need not check first.
    if (w == nullptr || !w->Visible) return;
    if (w->Kind == 3) w->ShowNeidan();
    if (w->Kind == 4) w->ShowNeidanFull();
}

}  // namespace qc
