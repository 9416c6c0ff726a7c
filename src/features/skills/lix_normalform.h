// TLix_NormalForm: the mall unit's multi-purpose window, one at a time. Its kind is fixed
// when it is made: 0 a game tip's text, 1 the quiz question bar (a question, its number
// and reward, and a five-second countdown that closes it), 2 a display of eight prizes, 3
// and 4 the inner-pill panels (element, level, effect and value of the own pill, with
// buttons that train, fill, gather and release it; kind 4 also strengthens it with beads
// and shows its twelve strengthening marks).
// Every opener closes the open window first, makes the new one and registers it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class TLix_ItemImage;
class TMav_CartButton;
struct LifeInnerPill;

// One text line of the window, relative to it: the line count and the layout adjustment
// follow from the text's length, the width and the font kind (0 small, 2 large).
struct NormalFormLine {
    ByteString Text;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    uint16_t Colour = 0;
    uint8_t LineCount = 0;
    int32_t LayoutAdjust = 0;
    uint8_t FontKind = 0;
};

class TLix_NormalForm : public Tqo_Form {
public:
    enum Line : size_t { kTitle, kMain, kCountdown, kBonus, kReward, kLines };
    static constexpr int32_t kQuizSeconds = 5;
    static constexpr uint16_t kFixingBead = 37534, kBodhiBead = 37535;

    explicit TLix_NormalForm(uint8_t kind);

    // A text line relative to the window; font kind 0 small, 2 large.
    void SetLine(size_t line, const ByteString& text, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint16_t colour, uint8_t font);
    // Kind 1: "Q:" and the question, an empty countdown line, five seconds to run; then the
    // window takes the focus (other kinds: focus and modal).
    void ShowMessage(const ByteString& text);
    // Kind 1: the question's number, the doubled note and the reward line.
    void SetQuestion(int32_t number, bool doubled);
    // Kind 2: the eight prizes of tab 1-3 (others ignored) in the item pictures.
    void ShowTab(int32_t tab);
    // Kinds 3 and 4: the information lines from the own inner-pill record.
    void ShowNeidan();
    void ShowNeidanFull();
    void ShowPillItem(const LifeInnerPill& pill);
    // The action buttons of kinds 3 and 4 (tags 1-6).
    void ButtonAction(int32_t tag);
    // One countdown step at `now`: the seconds fall by the whole seconds past the stamp;
    // at 0 the window closes. False once closed.
    bool StepCountdown(uint32_t now);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    uint8_t Kind = 0;
    bool CountdownRunning = false;
    int32_t CountdownSeconds = 0;
    uint32_t CountdownStamp = 0;
    std::array<NormalFormLine, kLines> Lines{};
    bool BonusShown = false, RewardShown = false;
    Tqo_Button* CloseButton = nullptr;
    uint16_t PillItem = 0;  // the item picture of kinds 3 and 4 (0: none)
    TLix_ItemImage* PillPicture = nullptr;  // kinds 3 and 4, a child at (59, 99)
    std::vector<NormalFormLine> InfoLines;
    bool InfoShown = false, LevelBarShown = false;
    std::vector<TMav_CartButton*> Buttons;
    int32_t Background = -1, LevelBar = -1;
    std::array<int32_t, 4> TabPictures{-1, -1, -1, -1};  // kind 2
    std::array<TLix_ItemImage*, 8> PrizePictures{};     // kind 2, children

private:
    // The lines of `Lines` as the window shows them: laid out when they change, cut at the
    // window's bottom (a quiz question of the server's can be 64 KB long).
    std::array<TBoxedText, kLines> shownLines_;
};

// The reward of a quiz question (20 for 1-10 ... 200 for 30; 0 outside 1-30).
int32_t QuizQuestionReward(int32_t number);

// The single window (null when none is open).
TLix_NormalForm*& NormalForm();
// Closes the open window: leaves the modal state, unregisters it and frees it.
void CloseNormalForm();
// Closes the open window, makes one of `kind`, registers it and returns it.
TLix_NormalForm& OpenNormalForm(uint8_t kind);
// The quiz question bar for question `number` (server code 189/66).
void OpenQuizQuestionBar(int32_t number, bool doubled, const ByteString& question);
// The command panel's chosen tip: the open window closes; a tip with a text shows it in a
// window of kind 0.
void OpenTipWindow(const ByteString& text);
// The prize display (kind 2) showing prize tab `tab`.
void OpenPrizeDisplay(int32_t tab);
// The inner-pill panel (kind 4 when the inventory's special-bag flag is set, else 3).
void OpenInnerPillPanel(bool large);
// The pill record changed: a shown panel of kind 3 or 4 shows it again.
void RefreshPillPanel();

}  // namespace qc
