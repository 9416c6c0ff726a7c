/*
 * Runs one confirmation window for three questions, told apart by Kind: adding a skill point (0),
 * the two stance flags (1) and a double-or-nothing bet (2). An opener fetches or creates the
 * window, stores what the question needs and calls Ask, which Draw then repeats each frame. OK
 * queues the message for the current kind and closes; the other two buttons just close. For the
 * stance question the control bar's counters serve as the working copy, so closing puts the saved
 * values back.
 */
#include "features/growth/uvo_okcancelform.h"

#include <utility>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/growth/growth_controls.h"
#include "net/qo_comm.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "windows/qo_controlform.h"

namespace qc {
namespace {

struct FeaturesGrowthOkCancelInstances {
    Tuvo_OkCancelForm* Window = nullptr;
};

const auto kUniqueSkillNames = TextPointers(ResistanceNames);
constexpr int32_t kSkillPointCursor = 102;

bool OkCancelLineHit(int32_t left, int32_t top, int32_t x, int32_t y, int32_t line) {
    return x >= left + 26 && x < left + 194 && y >= top + 25 + 20 * line && y < top + 41 + 20 * line;
}

// Each field is one byte after the code and sub-code. Without a connection object the message is
// dropped.
void OkCancelQueue(uint8_t code, uint8_t sub, std::initializer_list<uint8_t> fields) {
    ByteWriter w;
    w.Byte(code);
    w.Byte(sub);
    for (uint8_t f : fields) w.Byte(f);
    if (Commute() != nullptr) Commute()->QueueMessage(w.Take());
}

}  // namespace

Tuvo_OkCancelForm*& OkCancelWindow() { return Instance<FeaturesGrowthOkCancelInstances>().Window; }
// Without a control bar both flags read as zero, and the setter below then changes nothing.
StanceFlags ControlStanceFlags() {
    const Tqo_ControlForm* bar = ControlForm();
    if (bar == nullptr) return {};
    return {bar->Counters.BarYes1, bar->Counters.BarYes2};
}

void SetControlStanceFlags(StanceFlags flags) {
    if (Tqo_ControlForm* bar = ControlForm()) {
        bar->Counters.BarYes1 = flags.Reinforce;
        bar->Counters.BarYes2 = flags.Active;
    }
}

Tuvo_OkCancelForm::Tuvo_OkCancelForm() {
    SetBounds(300, 200, 254, 240);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("ash002");
    OkButton = GrowthButton(this, "flw002", 50, 80, 48, 20, [this] { OkClick(); });
    CancelButton = GrowthButton(this, "flw003", 142, 80, 48, 20, [this] { CloseWindow(); });
    CloseButton = GrowthButton(this, "cls002", 214, 8, 16, 16, [this] { CloseWindow(); });
}

ByteString Tuvo_OkCancelForm::StanceLine(int32_t line) const {
    const StanceFlags bar = ControlStanceFlags();
    if (line == 0) return bar.Reinforce != 0 ? "战斗中(增援)" : "战斗中(不增援)";
    return bar.Active != 0 ? "行动状态(主动)" : "行动状态(被动)";
}

// Besides opening the question, this runs after every draw, so its steps must bear repeating: it
// renews focus and modality and repaints the stance line under the mouse in the highlight colours.
void Tuvo_OkCancelForm::Ask(uint8_t kind, uint8_t value) {
    Kind = kind;
    Value = value;
    Visible = true;
    if (kind == 1 && MenuHandler() != nullptr) {
        for (int32_t i = 0; i < 2; ++i)
            if (OkCancelLineHit(Left, Top, MenuHandler()->MouseX, MenuHandler()->MouseY, i))
                DrawSizedText(0, Left + 26, Top + 25 + 20 * i, 0, 31, 2016, 200, 20, StanceLine(i), true);
    }
    // Comes before the handler test so that the slot input is told false even without a handler.
    // An empty function must not be called, hence the second condition.
    if (kind == 2 && SlotInput) SlotInput(false);
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void Tuvo_OkCancelForm::Paint() {
    // Drawn compact, 130 pixels high: the top and the bottom of the background.
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, 254, 50}, true);
    DrawMenuPictureRect(Picture, Left, Top + 50, platform::Rect{0, 160, 254, 240}, true);
    const auto text = [this](int32_t y, const ByteString& s) {
        DrawSizedText(0, Left + 26, Top + y, 0, 2113, 0, 200, 20, s, true);
    };
    // Value is one-based here, so 1 picks the first name; outside 1 to 5 no question text is
    // drawn.
    if (Kind == 0 && Value >= 1 && Value <= 5)
        text(25, ByteString("确定增加「") + kUniqueSkillNames[Value - 1] + "」" + "属性" + "的点数" + "？");
    else if (Kind == 1) {
        text(25, StanceLine(0));
        text(45, StanceLine(1));
    } else if (Kind == 2)
        text(25, "赌大小输了将没收奖励！是否愿意「赌大小」？");
}

void Tuvo_OkCancelForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    OkButton->Visible = CancelButton->Visible = CloseButton->Visible = true;
    DrawWindow(handler);
    // Has to follow DrawWindow, or the background and plain lines would cover the highlighted
    // line.
    Ask(Kind, Value);
}

void Tuvo_OkCancelForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (Kind != 1) return;
    // Changes the bar's flags at once, which is why StanceLine shows the new state on the next
    // draw. With the window at top 200, a click at y 250 within the text's width flips Active.
    StanceFlags c = ControlStanceFlags();
    if (OkCancelLineHit(Left, Top, x, y, 0)) c.Reinforce = c.Reinforce != 0 ? 0 : 1;
    else if (OkCancelLineHit(Left, Top, x, y, 1)) c.Active = c.Active != 0 ? 0 : 1;
    SetControlStanceFlags(c);
}

void Tuvo_OkCancelForm::OkClick() {
    switch (Kind) {
        case 0:
            OkCancelQueue(49, 30, {Value});
            // The busy cursor and the scene's timed action show progress while the server works.
            if (GameCursor() != nullptr) GameCursor()->LoadActionCursor(2, kSkillPointCursor, "cursor\\cur29_02.ani");
            break;
        case 1: {
            // Read before CloseWindow, which writes the saved flags back; reading later would send
            // the old stance.
            const StanceFlags shown = ControlStanceFlags();
            OkCancelQueue(155, 63, {shown.Reinforce, shown.Active});
            break;
        }
        case 2: OkCancelQueue(49, 65, {Value}); break;
        default: break;
    }
    CloseWindow();
}

void Tuvo_OkCancelForm::CloseWindow() {
    if (Kind == 1) SetControlStanceFlags(StanceFlags{SavedReinforce, SavedActive});
    // Pairs with the false passed in Ask, so each way of closing through this method, OK included,
    // gives the slot input back.
    if (Kind == 2 && SlotInput) SlotInput(true);
    if (OkCancelWindow() == this) CloseAndFreeLater(OkCancelWindow());
}

// Reuses the open window if there is one, so a new question replaces Kind and Value in place.
Tuvo_OkCancelForm& EnsureOkCancelWindow() {
    if (OkCancelWindow() == nullptr) {
        Context().Adopt(OkCancelWindow(), new Tuvo_OkCancelForm());
        OkCancelWindow()->BindGlobal(OkCancelWindow());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(OkCancelWindow());
    }
    return *OkCancelWindow();
}

void OpenStanceQuestion() {
    Tuvo_OkCancelForm& w = EnsureOkCancelWindow();
    const StanceFlags now = ControlStanceFlags();
    // Saved before the question opens, since clicks write straight to the bar and CloseWindow
    // needs the earlier values.
    w.SavedReinforce = now.Reinforce;
    w.SavedActive = now.Active;
    w.Ask(1, 0);
}

void AskSlotDoubleUp(uint8_t choice, std::function<void(bool)> slotInput) {
    Tuvo_OkCancelForm& w = EnsureOkCancelWindow();
    // Stored before Ask, which already calls it with false.
    w.SlotInput = std::move(slotInput);
    w.Ask(2, choice);
}

}  // namespace qc
