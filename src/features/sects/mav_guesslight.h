// The riddle lanterns of the lantern event: twenty lanterns over one map, each carrying a
// riddle from the riddle file; the server says which riddle hangs where, which lanterns
// are closed and who solved one. A click on an open lantern asks to answer it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_element.h"

namespace platform {
class Surface;
}

namespace qc {

class Tqo_PlainPic;
class Tqo_MapCtrl;

// One record of the riddle file: the question and four answers, the first the right one.
struct RiddleRecord {
    ByteString Question;
    std::array<ByteString, 4> Answers;
};

// Reads the riddle file's bytes: an int32 count, then that many 225-byte records of five
// length-prefixed strings (100, then four of 30 characters) masked with `key`. A record
// the file does not hold in full ends the list.
std::vector<RiddleRecord> ReadRiddleFile(const ByteString& bytes, uint8_t key);

class TMav_GuessLightHandler;

class TMav_GuessLight : public Tqo_Element {
public:
    static constexpr int32_t kWidth = 95, kHeight = 204;

    // Advances the frame every 250 ms and draws it keyed at the lantern's screen place.
    void DrawLantern(int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target);
    // Draws the lantern, its glow while it can be asked, and makes it the hover candidate
    // when the mouse is on one of its opaque pixels.
    void DrawAndHitTest(int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target);
    // Lights the frame's light picture with glow `kind` (1..4; `Blink` picks the picture of
    // the pair) centred on the screen point, only while the view shows the own avatar's map.
    void DrawGlow(int32_t kind, int32_t centreX, int32_t centreY) const;
    // The riddle, its answer, the solver and the prize under the lantern.
    void DrawHover(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop) const;
    // Asks the server to answer this lantern (148/15 with its number) while it can be asked.
    void Click();

    int32_t Blink = 0, Frame = 0;
    int32_t X = 0, Y = 0;
    int32_t Number = 0;
    int32_t Picture = -1;
    uint32_t FrameTime = 0;
    bool Open = true;
    ByteString Question, Answer, Winner, Prize;
    int32_t QuestionNumber = 0;
    TMav_GuessLightHandler* Owner = nullptr;
};

class TMav_GuessLightHandler {
public:
    static constexpr int32_t kLanterns = 20;
    static constexpr int32_t kMapId = 2808;

    // The twenty lanterns at their places, and the riddles of `riddles`.
    explicit TMav_GuessLightHandler(std::vector<RiddleRecord> riddles);

    // 181/19 and 181/25: a little-endian question number per lantern from 1 on.
    void SetQuestions(const ByteString& payload);
    void CloseLantern(int32_t number);
    void SetQuestion(int32_t number, int32_t questionNumber);
    // 181/23: lantern byte, LE32 solver id, LE16 prize item.
    void ShowAnswered(const ByteString& payload);
    // The lanterns whose top-left corner lies around the view, on the lantern map only.
    std::vector<int32_t> VisibleLanterns(int32_t cameraLeft, int32_t cameraTop) const;
    // The lantern of `number` (1..20), null for any other number.
    TMav_GuessLight* Lantern(int32_t number);
    // The lantern that `element` is, null when it is none of them.
    TMav_GuessLight* LanternOf(const Tqo_Element* element);

    std::array<std::unique_ptr<TMav_GuessLight>, kLanterns + 1> Lanterns;  // [1..20]
    std::vector<RiddleRecord> Questions;
    uint8_t PickedLantern = 0;
    bool Answering = false;

private:
    // The record of a 1-based question number, null outside the records.
    const RiddleRecord* Record(int32_t questionNumber) const;
};

// The one handler while the event runs (null otherwise).
TMav_GuessLightHandler* GuessLightHandler();
// Creates it (reading "dat\lightQAs.dat") when none exists.
TMav_GuessLightHandler& CreateGuessLightHandler();
// Frees the lanterns and the handler.
void ClearGuessLights();

// The map camera's hooks: the visible lanterns join the frame's draw list, each entry
// draws and hit-tests its lantern, and the hovered lantern's texts go over the map.
void AddVisibleGuessLights(Tqo_MapCtrl& map, int32_t cameraLeft, int32_t cameraTop);
void DrawGuessLight(int32_t number, int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target);
void DrawGuessLightHover(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop);

}  // namespace qc
