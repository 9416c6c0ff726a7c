/*
 * Runs the timed quiz window from the server's payload to the reply. LoadQuizSet turns the payload
 * into RightSlots and picks the records to ask, then Arrange puts each record's answers into
 * display order. A record read from the file holds its right answer first, so RightSlots, kept
 * parallel to AskedQuestions, decides which row shows it. Set 1 is judged here question by
 * question, while the other sets send the chosen number and close. Paint drives the countdown, and
 * both Answer and GiveUp leave through Close, which lifts the modal state.
 */
#include "features/sects/mav_stitchqa.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/game_tick.h"
#include "base/random.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/util/keys.h"
#include "net/out_code_152.h"
#include "net/out_codes_147_148.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "world/qo_role.h"

namespace qc {

namespace {

struct FeaturesSectsStitchQAInstances {
    TMav_StitchQA* Window = nullptr;
};

struct QuizSetInfo {
    const char* file;
    uint8_t seconds;
    uint8_t miscSubCode;  // sets 3 to 7: the answer's code-152 sub-code
};
constexpr std::array<QuizSetInfo, TMav_StitchQA::kSets> kQuizSets = {{
    {"dat\\stitch.dat", 15, 0},
    {"dat\\lightQAs.dat", 10, 0},
    {"dat\\PumpkinQA.dat", 20, 93},
    {"dat\\HappyYear.dat", 30, 171},
    {"dat\\LoverQA.dat", 20, 172},
    {"dat\\MedFall.dat", 20, 178},
    {"dat\\Corra.dat", 20, 180},
}};

// Both the payload length set 1 must have and the size of the byte string SendRun sends.
constexpr int32_t kRunLength = 10;
constexpr size_t kFirstRecords = 60;
// Draws for the ten questions of set 1 before the rule on "none/all of the above" is let
// go: a file whose first records cannot satisfy it never keeps the window drawing.
constexpr int32_t kMaxDraws = 2000;

bool SaysNoneOrAll(const ByteString& text) { return text == "以上皆非" || text == "以上皆是"; }

ByteString TrimQuizBlanks(const ByteString& text) {
    // Text of blanks alone must return here, because substr throws when its start is npos.
    const size_t first = text.find_first_not_of(' ');
    if (first == ByteString::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Set 1's rule for a record drawn for a question whose right answer sits in `slot`: a
// "none/all of the above" right answer only in the last slot; such a wrong answer only
// when the right one is elsewhere.
bool FitsRunSlot(const RiddleRecord& r, int32_t slot) {
    // Answers[0] is the right answer and Answers[3] the last wrong one; only these two are looked
    // at. A record whose right answer is "以上皆是" is refused for slot 2 and taken for slot 4.
    if (SaysNoneOrAll(TrimQuizBlanks(r.Answers[0]))) return slot == 4;
    if (SaysNoneOrAll(TrimQuizBlanks(r.Answers[3]))) return slot != 4;
    return true;
}

uint16_t QuizLe16(const ByteString& b, size_t at) {
    // Low byte first: the bytes 0x2C 0x01 give 300. The casts keep a char above 127 from being
    // sign-extended into the high byte. The caller must make sure that at + 1 lies inside the
    // string.
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

Tqo_Button* QuizButton(Tqo_Form* owner, const char* picture, int32_t x, std::function<void()> onClick) {
    auto* b = new Tqo_Button(owner);
    b->SetBounds(x, 315, 56, 30);
    b->Picture = MenuPictureIndex(picture);
    b->OnClick = std::move(onClick);
    return b;
}

}  // namespace

TMav_StitchQA*& QuizWindow() { return Instance<FeaturesSectsStitchQAInstances>().Window; }

const char* QuizFileName(int32_t set) { return set >= 1 && set <= TMav_StitchQA::kSets ? kQuizSets[set - 1].file : ""; }

uint8_t QuizFileKey(int32_t set) {
    return static_cast<uint8_t>(Keys().Constant("quiz_key_" + std::to_string(set), 1));
}

namespace {

// What a code's right slot depends on besides the code, read once for a whole message:
// a server's message may carry 65,000 codes.
struct QuizSlotRule {
    uint64_t state = 0, factor = 0, offset = 0;
    // With factor 2, offset 2 and state 5, code 3 gives 6 + 5 + 2 = 13, remainder 1, so slot 2.
    // The sum is unsigned, so the remainder is 0 to 3 and the slot 1 to 4; wrapping at 64 bits
    // would not change a remainder by 4.
    int32_t Slot(uint8_t code) const { return static_cast<int32_t>((code * factor + state + offset) % 4) + 1; }
};

QuizSlotRule QuizSlotRuleOf(int32_t set) {
    QuizSlotRule rule;
    if (const Tqo_Role* role = OwnRole()) {
        // The slots are worked out once, while the set loads, so money gained or spent during the
        // quiz does not move them. Without an own character the state stays 0.
        rule.state = static_cast<uint32_t>(role->CharacterId);
        if (set != 2) rule.state += role->Money;
    }
    rule.factor = Keys().Constant("quiz_slot_factor", 2);
    rule.offset = Keys().Constant("quiz_slot_offset", 2);
    return rule;
}

}  // namespace

int32_t QuizRightSlot(int32_t set, uint8_t code) { return QuizSlotRuleOf(set).Slot(code); }

TMav_StitchQA::TMav_StitchQA() {
    SetBounds(180, 60, 500, 400);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("ash006");
    ChosenRowPicture = MenuPictureIndex("ash010");
    RowPicture = MenuPictureIndex("ash009");
    OkButton = QuizButton(this, "Buy002", 110, [this] { Answer(); });
    GiveUpButton = QuizButton(this, "Buy003", 300, [this] { GiveUp(); });
}

void TMav_StitchQA::LoadQuizSet(int32_t set, const ByteString& payload) {
    std::vector<RiddleRecord> records;
    // A missing file asks nothing: the window can then only be given up.
    if (const auto path = DataPath(QuizFileName(set)))
        if (const auto bytes = platform::ReadWholeFile(*path)) records = ReadRiddleFile(ByteString(*bytes), QuizFileKey(set));
    LoadQuizSet(set, payload, records);
}

void TMav_StitchQA::LoadQuizSet(int32_t set, const ByteString& payload, const std::vector<RiddleRecord>& records) {
    // kQuizSets is indexed by set - 1 here and in Arrange, so a number outside 1 to 7 has to stop
    // before any field changes.
    if (set < 1 || set > kSets) return;
    QuizSet = static_cast<uint8_t>(set);
    TMav_GuessLightHandler* lanterns = GuessLightHandler();
    // Raised for as long as the lantern riddle is open; Close lowers it again.
    if (set == 2 && lanterns != nullptr) lanterns->Answering = true;
    RightSlots.clear();
    AskedQuestions.clear();
    if (set <= 2) {
        const QuizSlotRule rule = QuizSlotRuleOf(set);
        RightSlots.reserve(payload.size());
        // One slot per payload byte, whatever the length. The length is checked further down:
        // other than ten bytes for set 1, or one for set 2, leaves AskedQuestions empty.
        for (const char code : payload) RightSlots.push_back(rule.Slot(static_cast<uint8_t>(code)));
    } else if (payload.size() >= 3) {
        QuestionNumber = QuizLe16(payload, 0);
        const auto third = static_cast<uint8_t>(payload[2]);
        // Set 5 names the slot itself. It is clamped because Arrange uses slot - 1 as a table
        // index: a byte of 0 becomes 1, a byte of 9 becomes 4.
        RightSlots.push_back(set == 5 ? std::clamp<int32_t>(third, 1, 4) : QuizRightSlot(set, third));
    }

    std::vector<const RiddleRecord*> chosen;
    if (set == 1 && RightSlots.size() == kRunLength) {
        // Ten different records among the first sixty (fewer when the file holds fewer).
        const size_t pool = std::min(records.size(), kFirstRecords);
        std::vector<bool> taken(pool, false);
        int32_t draws = 0;
        // A pool under ten records asks nothing instead of a shorter run. Otherwise the loop ends:
        // once the draws are used up, the first untaken record is accepted, and with fewer than
        // ten taken out of at least ten there is one left.
        while (pool >= kRunLength && chosen.size() < kRunLength) {
            const int32_t slot = RightSlots[chosen.size()];
            size_t pick = 0;
            if (draws < kMaxDraws) {
                ++draws;
                pick = static_cast<size_t>(Random().Next(static_cast<int32_t>(pool)));
                if (taken[pick] || !FitsRunSlot(records[pick], slot)) continue;
            } else {
                while (taken[pick]) ++pick;
            }
            taken[pick] = true;
            chosen.push_back(&records[pick]);
        }
    } else if (set == 2 && RightSlots.size() == 1 && lanterns != nullptr) {
        const TMav_GuessLight* picked = lanterns->Lantern(lanterns->PickedLantern);
        // The question number comes from the lantern the player picked, not from the payload. It
        // counts from 1, so 0 stands for no lantern and chooses no record.
        const int32_t q = picked != nullptr ? picked->QuestionNumber : 0;
        if (q >= 1 && static_cast<size_t>(q) <= records.size()) chosen.push_back(&records[static_cast<size_t>(q) - 1]);
    } else if (set >= 3 && RightSlots.size() == 1) {
        if (QuestionNumber >= 1 && static_cast<size_t>(QuestionNumber) <= records.size())
            chosen.push_back(&records[static_cast<size_t>(QuestionNumber) - 1]);
    }
    for (size_t i = 0; i < chosen.size(); ++i) {
        // Arrange works on this copy, so the caller's records keep their right answer first.
        AskedQuestions.push_back(*chosen[i]);
        Arrange(AskedQuestions.back(), RightSlots[i]);
    }
    SecondsLeft = kQuizSets[set - 1].seconds;
    TickStart = TickNow();
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(OkButton);
        MenuHandler()->SetModal(true, this);
    }
}

// Moves the right answer to `slot` and fills the other rows, top to bottom, with the answers
// numbered in `wrong`, counted from 1 in file order. For set 5 and slot 3, `wrong` is {3, 4, 2},
// so the rows show the file's answers 3, 4, 1, 2.
void TMav_StitchQA::Arrange(RiddleRecord& record, int32_t slot) {
    SecondsLeft = kQuizSets[QuizSet - 1].seconds;
    std::array<int32_t, 3> wrong = {2, 3, 4};
    if (SaysNoneOrAll(record.Answers[3])) {
        // Answer 4 stays last among the wrong ones, so "all of the above" stands on the bottom
        // row, or on the third when the right answer takes the fourth.
        wrong = {3, 2, 4};
    } else if (QuizSet == 5) {
        static constexpr std::array<std::array<int32_t, 3>, 4> kBySlot = {{{2, 3, 4}, {4, 2, 3}, {3, 4, 2}, {2, 3, 4}}};
        wrong = kBySlot[static_cast<size_t>(slot - 1)];
    } else {
        // A random order: each place draws among the answers still left.
        std::array<int32_t, 3> left = {2, 3, 4};
        for (int32_t place = 0, n = 3; place < 3; ++place, --n) {
            const int32_t k = Random().Next(n);
            // The drawn number is swapped behind the part still open to draws, so it cannot come
            // twice. Drawing index 0 of {2, 3, 4} yields 2 and leaves {4, 3, 2}, of which the next
            // draw sees only 4 and 3.
            wrong[static_cast<size_t>(place)] = left[static_cast<size_t>(k)];
            std::swap(left[static_cast<size_t>(k)], left[static_cast<size_t>(n - 1)]);
        }
    }
    // The loop below overwrites record.Answers in place, so it has to read from a copy.
    const std::array<ByteString, 4> original = record.Answers;
    size_t next = 0;
    for (int32_t s = 1; s <= 4; ++s)
        record.Answers[static_cast<size_t>(s - 1)] =
            s == slot ? original[0] : original[static_cast<size_t>(wrong[next++] - 1)];
    TickStart = TickNow();
}

// The reply to set 1 is ten bytes long in every case: the slots of the questions answered rightly,
// then zeros. A mistake on the fourth question sends three slots and seven zeros.
void TMav_StitchQA::SendRun(uint8_t answered) {
    ByteString bytes(kRunLength, '\0');
    for (size_t i = 0; i < answered && i < RightSlots.size() && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(RightSlots[i]);
    if (MsgSender() != nullptr) SendCommonRequest(*MsgSender(), 14, 0, bytes, 0);
}

// Replies for every set but the first, which uses SendRun. Set 2 adds the number of the picked
// lantern; sets 3 to 7 are told apart by their sub-code.
void TMav_StitchQA::SendResult(uint8_t answer) {
    if (MsgSender() == nullptr) return;
    if (QuizSet == 2) {
        const TMav_GuessLightHandler* lanterns = GuessLightHandler();
        SendCommonRequest(*MsgSender(), 16, 0, ByteString(1, static_cast<char>(answer)),
                          lanterns != nullptr ? lanterns->PickedLantern : 0);
        return;
    }
    SendMiscRequest(*MsgSender(), kQuizSets[QuizSet - 1].miscSubCode, ByteString(1, static_cast<char>(answer)));
}

void TMav_StitchQA::Answer() {
    // Without a question there is nothing to answer: only giving up closes the window.
    if (QuestionIndex >= AskedQuestions.size()) return;
    // Rows 0 to 3 become answers 1 to 4. With no row chosen the answer is 11, which equals no slot
    // and so ends a run of set 1.
    const uint8_t answer = ChosenAnswer == kNoneChosen ? 11 : static_cast<uint8_t>(ChosenAnswer + 1);
    if (QuizSet != 1) {
        SendResult(answer);
        return Close();
    }
    if (answer != RightSlots[QuestionIndex]) {
        SendRun(QuestionIndex);
        return Close();
    }
    ++QuestionIndex;
    // Without this reset the row picked for the last question would count as chosen for the next
    // one.
    ChosenAnswer = kNoneChosen;
    SecondsLeft = kQuizSets[0].seconds;
    TickStart = TickNow();
    if (QuestionIndex < kRunLength) return;
    // Must come before Close, which clears the RightSlots that SendRun reads.
    SendRun(kRunLength);
    Close();
}

// Each set gets a value that is no row number: ten zeros for set 1, 0 for set 2, 5 for the rest.
// In set 1 this drops the questions already answered rightly.
void TMav_StitchQA::GiveUp() {
    if (QuizSet == 1) SendRun(0);
    else if (QuizSet == 2) SendResult(0);
    else SendResult(5);
    Close();
}

void TMav_StitchQA::Close() {
    if (QuizSet == 2 && GuessLightHandler() != nullptr) GuessLightHandler()->Answering = false;
    RightSlots.clear();
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (QuizWindow() == this) CloseAndFreeLater(QuizWindow());
}

void TMav_StitchQA::MouseDown(uint32_t, int32_t x, int32_t y) {
    for (int32_t r = 0; r < 4; ++r) {
        // Rows start 35 apart and are 32 high, so the third covers Top + 220 to Top + 251. A click
        // in a gap between rows keeps the earlier choice.
        if (x >= Left + 38 && x < Left + 550 && y >= Top + 150 + 35 * r && y < Top + 182 + 35 * r) {
            ChosenAnswer = static_cast<uint8_t>(r);
            return;
        }
    }
}

void TMav_StitchQA::Paint() {
    const uint32_t now = TickNow();
    // The clock advances only while painting and by one second at a time, so a gap of 5000 ticks
    // costs one second, not five. The unsigned difference stays right when the tick counter wraps.
    if (now - TickStart > 1000 && SecondsLeft > 0) {
        --SecondsLeft;
        TickStart = now;
    }
    // Running out of time counts as giving up. The return matters: GiveUp has closed the window,
    // so nothing more may be drawn.
    if (SecondsLeft == 0 && QuizWindow() == this) {
        Context().MessageLog().AddNote("时间到！请多加练习...", 0);
        GiveUp();
        return;
    }
    DrawMenuPicture(Picture, Left, Top, true);
    for (int32_t r = 0; r < 4; ++r)
        DrawMenuPicture(r == ChosenAnswer ? ChosenRowPicture : RowPicture, Left + 38, Top + 155 + 35 * r, true);
    Tqo_Chinese* text = ChineseRenderer().get();
    platform::Surface* surface = UiSurface();
    if (text != nullptr && surface != nullptr && QuestionIndex < AskedQuestions.size()) {
        const RiddleRecord& q = AskedQuestions[QuestionIndex];
        text->DrawLargeText(Left + 25, Top + 40, 0, 0x0841, 0, 476, 32,
                            std::to_string(QuestionIndex + 1) + "." + q.Question, *surface, true);
        static constexpr std::array<int32_t, 4> kRowY = {150, 185, 220, 258};
        for (size_t a = 0; a < 4; ++a)
            text->DrawLargeText(Left + 76, Top + kRowY[a], 0, 0x0841, 0, 476, 18, q.Answers[a], *surface, true);
    }
    DrawSizedText(0, Left + 430, Top + 20, 0, 0xF800, 0, 348, 18, std::to_string(SecondsLeft), true);
}

void TMav_StitchQA::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void OpenQuizWindow(int32_t set, const ByteString& payload) {
    // A quiz in progress is kept, and the new set and payload are dropped.
    if (QuizWindow() != nullptr) return;
    Context().Adopt(QuizWindow(), new TMav_StitchQA());
    QuizWindow()->BindGlobal(QuizWindow());
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(QuizWindow());
    QuizWindow()->LoadQuizSet(set, payload);
}

}  // namespace qc
