// The quiz contest: the server asks timed four-choice questions (event sub-codes 12 to 17
// and 45). The quiz window shows a question and, at the end, the summary; the inquiry
// window, opened from the command panel, shows the score and leads to the exchange
// window, which turns quiz points into prizes.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_Editor;

class Tuvo_StitchQA : public Tqo_Form {
public:
    static constexpr uint8_t kNoAnswer = 10;

    Tuvo_StitchQA();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void SubmitAnswer();
    void GiveUp();
    void CloseWindow();
    void ShowModal();

    uint8_t Selected = kNoAnswer;  // 0..3, kept from one question to the next
    uint8_t Ended = 0;
    ByteString Question;
    std::array<ByteString, 4> Answers;
    int32_t Background = -1, RowMark = -1, SelectedMark = -1;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* SecondButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
};

class Tuvo_Inquire_QA : public Tqo_Form {
public:
    Tuvo_Inquire_QA();
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void ShowModal();
    void Close();

    uint8_t ScoreMode = 0;
    int32_t RightAnswers = 0, Points = 0;
    int32_t Background = -1;
    Tqo_Button* CloseButton = nullptr;
};

class Tuvo_QA_Exchange : public Tqo_Form {
public:
    static constexpr int32_t kGroups = 15;
    static constexpr int32_t kPrizePlaces = 6;

    Tuvo_QA_Exchange();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void SetScore(int32_t right, int32_t points);
    void Submit();
    void Close();
    // Whether every byte of the text is a digit (the empty text counts as a number, 0).
    static bool IsAllDigits(const ByteString& text);

    int32_t RightAnswers = 0, Points = 0;
    uint8_t Group = 0;
    uint16_t Count = 0;
    int32_t Cost = 0;
    uint8_t ArrowPressed = 0;  // 1 up, 2 down: the pressed frame shows at the next paint
    int32_t Background = -1, Cell = -1, SelectedCell = -1, UpArrow = -1, DownArrow = -1, Panel = -1;
    Tqo_Editor* CountEditor = nullptr;
    Tqo_Button* ExchangeButton = nullptr;
    Tqo_Button* CloseButton = nullptr;

private:
    void ReadCount();
    void DrawPrize(uint16_t item);
};

struct QuizPrizeGroup {
    uint16_t price;
    std::array<uint16_t, Tuvo_QA_Exchange::kPrizePlaces> items;
};
const QuizPrizeGroup& QuizPrizeGroupAt(int32_t group);

Tuvo_StitchQA*& QuizContestWindow();
Tuvo_Inquire_QA*& QuizInquiryWindow();
Tuvo_QA_Exchange*& QuizExchangeWindow();

// The command panel's opening of the inquiry window (made and registered when missing).
void OpenQuizInquiry();

// Sub-codes 12 to 17 and 45 of the event group; `r` stands after the sub-code.
bool IsQuizEvent(uint8_t sub);
void HandleQuizEvent(uint8_t sub, PayloadReader& r);

}  // namespace qc
