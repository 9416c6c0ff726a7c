// TMav_ViewChild: a parent visits the under-age children living in the server's care, one
// at a time, with a small figure that spins, walks, asks and runs off inside the window.
// The take-back kind of the same listing only builds the list pop-up of grown children.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

// One 63-byte child record of the listing.
struct VisitChildRecord {
    uint16_t Id = 0;
    uint8_t Guardian = 0;  // 1 the mother, else the father
    uint8_t Sex = 0;       // 1 boy, 2 girl
    uint8_t Stage = 0;     // 1..4 under age, 5 grown
    uint8_t TakeBack = 0;
    uint32_t Birthday = 0;
    ByteString Name, Father, Mother;
    uint8_t FatherAffection = 0, MotherAffection = 0;  // sixteenths
};

struct ChildVisitTimes {
    uint16_t Id = 0;
    double Father = 0, Mother = 0;
};

// Byte n, then n records; false when the payload holds fewer than n.
bool ReadVisitChildren(const ByteString& payload, std::vector<VisitChildRecord>& out);
// The nearest whole percent of an affection in sixteenths, then " %".
ByteString AffectionText(uint8_t sixteenths);
// A last visit as "yyyy/m/d,hh:mm"; below 1.0 "没有探视过".
ByteString VisitTimeText(double moment);
// The figure's sprite by sex and growth stage.
int32_t VisitChildSprite(uint8_t sex, uint8_t stage);

class TMav_ViewChild : public Tqo_Form {
public:
    TMav_ViewChild();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Kind 1 visit, 2 take back.
    void ShowChildren(int32_t kind, const ByteString& payload);
    void SetVisitTimes(const ByteString& payload);
    void ShowPrevious();
    void ShowNext();
    void CloseWindow();
    // One step of the figure's animation at the game tick `now` (run by Paint).
    void Animate(uint32_t now);
    void NextTarget(uint32_t now);

    uint16_t CurrentIndex = 0;
    int32_t TopPicture = -1, BallPicture = -1;
    uint8_t Frame = 0, Direction = 0, State = 0;
    int32_t X = 0, Y = 0, FromX = 0, FromY = 0, ToX = 0, ToY = 0;
    uint32_t Sprite = 0;
    uint32_t FrameTime = 0, SpinTime = 0, WalkStart = 0;
    uint8_t SpinCount = 0, SpinLimit = 0, Spun = 0;
    std::array<std::array<uint16_t, 2>, 10> Waypoints{};  // 1..9 used
    uint8_t LastWaypoint = 0, Motion = 1;
    uint32_t AskTime = 0;
    uint8_t WanderCount = 0, FreeWalkCount = 0, RunMode = 0, RunStep = 0;
    uint16_t Speed = 100;
    uint8_t Hidden = 0;
    uint32_t AwayTime = 0, SpeechTime = 0;
    uint8_t SpeechOn = 0;
    ByteString SpeechText, SexText, BirthdayText;
    std::vector<VisitChildRecord> Children;
    std::vector<ChildVisitTimes> VisitTimes;
    Tqo_Button* PrevButton = nullptr;
    Tqo_Button* NextButton = nullptr;
    uint8_t ChildCount = 0;
    ByteString GuardianText, FatherAffectionText, MotherAffectionText, FatherVisitText, MotherVisitText;

private:
    void ShowChild();
    void ShowVisitTexts();
    void ChooseRunPath();
    void Arrive(uint32_t now);
    void Ask(uint32_t now);
    void Walk(uint32_t now);
    void Say(const ByteString& text, uint32_t now);
    ByteString ParentCall() const;
};

TMav_ViewChild*& ViewChildWindow();
// The server's listing: opens the window unless one is open; the kind is the list
// pop-up's last choice.
void OpenViewChildWindow(const ByteString& payload);

}  // namespace qc
