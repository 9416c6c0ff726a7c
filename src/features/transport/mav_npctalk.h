// TMav_NpcTalk: the numbered-choice talk window. One window serves forty talk kinds: the
// headquarters guard (1, 2), the summit battle (3), the battlefield warning (4), the
// travelling merchant (5), eleven roadside encounters (6..16) and the hero tournament's
// story scenes (17..40). The player clicks one of up to four numbered lines or reads a
// scene line by line with the arrow.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

// What the talk and the siege windows read of the gangs and headquarters. Headquarters()
// renews the own gang, rank and team, the current headquarters number and the eight
// holders with their names from the world model. The siege-query flag stays 0: no server
// record carries it, so the guard's time query answers "not open yet".
struct THeadquartersInfo {
    int32_t OwnRank = -1;             // officer grade in the own gang: 1 = gang leader, -1 none
    uint16_t OwnGangId = 0;
    uint8_t CurrentHeadquarters = 0;  // 1..8
    std::array<uint16_t, 9> Owners{};  // owner gang of headquarters 1..8
    std::vector<std::pair<uint16_t, ByteString>> GangNames;
    bool InTeam = false;      // the own avatar is in a team
    uint8_t SiegeQueryFlag = 0;  // of the own character's status message
};
THeadquartersInfo& HeadquartersInfo();
const THeadquartersInfo& Headquarters();
// The name of headquarters 1..8 (empty outside).
ByteString HeadquartersName(int32_t n);

class TMav_NpcTalk : public Tqo_Form {
public:
    explicit TMav_NpcTalk(uint8_t kind);

    void Paint() override;
    void DrawFaceFigure();
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void SetupTalk(const ByteString& text, uint8_t value);
    void SetSpeaker(int32_t npcId);
    void SetSpeakerName(const ByteString& name);
    // Releases the modal state and frees the window at the end of the tick.
    void CloseTalk();
    void NextClick();
    void OnCallMerchantAnswer(bool ok);
    void StartRoadFight();
    // The line under a screen point (0-based), -1 for none.
    int32_t LineAt(int32_t x, int32_t y, int32_t right) const;
    // The number of scene lines and the speakers of a story kind 17..40.
    static int32_t SceneLineCount(uint8_t kind);

    uint8_t Kind = 0;
    ByteString TalkText;
    ByteString ServerText;
    std::vector<ByteString> Lines;
    int32_t Choice = -1;
    int32_t FacePicture = -1;
    int32_t FaceSprite = -1;
    int32_t NameX = 0, NameY = 0;
    ByteString SpeakerName;
    Tqo_Button* NextButton = nullptr;
    uint8_t Step = 0;
    uint32_t StartTick = 0;
    bool TimerOn = false;

private:
    void Expire(bool sendQuery);
    void RunTimer(int32_t seconds, bool story);
};

// The one talk window (null while none is open).
TMav_NpcTalk*& NpcTalk();
// Opens a talk of `kind` with SetupTalk(text, value) unless one is open; false then.
bool OpenNpcTalk(uint8_t kind, const ByteString& text, uint8_t value);
// The talk kind of a tournament story scene: the stage's base (15, 17, 19, 21, 23, 26,
// 28, 33, 35, 37 for stages 1..10) plus the offset; 0 for a stage outside 1..10 or a sum
// outside the story kinds 17..40.
int32_t StorySceneKind(uint8_t offset, uint8_t stage);

// The two 26-byte limit records of an enemy group, read from "rol\Lim.mrg" under the data
// root by the entry named between the path's last "\" and its "."; false when the
// archive has no such entry (the records stay as they were).
bool LoadFightGroupLimits(const ByteString& path, std::array<uint8_t, 26>& first, std::array<uint8_t, 26>& second);

}  // namespace qc
