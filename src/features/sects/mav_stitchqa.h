// The events' multiple-choice quiz window: a question with four answers, a countdown, an
// answer button and a give-up button. Seven question sets, each in its own masked file;
// the server names the questions (or how to draw them) and codes which slot is right.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "features/sects/mav_guesslight.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

class TMav_StitchQA : public Tqo_Form {
public:
    static constexpr int32_t kSets = 7;
    static constexpr uint8_t kNoneChosen = 10;

    TMav_StitchQA();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Reads the set's file, then takes the questions as below.
    void LoadQuizSet(int32_t set, const ByteString& payload);
    // The set's questions from `records` by the server's payload: sets 1 and 2 a code byte
    // per question (ten, one); sets 3, 4, 6, 7 an LE16 question number and a code byte;
    // set 5 an LE16 question number and the right slot.
    void LoadQuizSet(int32_t set, const ByteString& payload, const std::vector<RiddleRecord>& records);
    // The answer button and the give-up button (also the countdown's end).
    void Answer();
    void GiveUp();
    void Close();

    uint8_t QuestionIndex = 0, SecondsLeft = 0, QuizSet = 0, ChosenAnswer = kNoneChosen;
    uint32_t TickStart = 0;
    int32_t ChosenRowPicture = -1, RowPicture = -1;
    std::vector<int32_t> RightSlots;
    std::vector<RiddleRecord> AskedQuestions;  // answers in display order
    int32_t QuestionNumber = 0;                // the server's, sets 3 to 7
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* GiveUpButton = nullptr;

private:
    void Arrange(RiddleRecord& record, int32_t slot);
    void SendResult(uint8_t answer);
    void SendRun(uint8_t answered);
};

TMav_StitchQA*& QuizWindow();
// Opens the window on `set` with the server's payload when none is open.
void OpenQuizWindow(int32_t set, const ByteString& payload);
// The mask of a set's file.
uint8_t QuizFileKey(int32_t set);
// The quiz file of a set ("dat\stitch.dat" ...), empty outside 1..7.
const char* QuizFileName(int32_t set);
// The right slot (1..4) a coded question byte stands for: the code combined with the own
// character's id (and, for every set but the lantern riddles, its carried money) by the
// settings' factor and offset, which the server applies as well.
int32_t QuizRightSlot(int32_t set, uint8_t code);

}  // namespace qc
