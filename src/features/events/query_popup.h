// The small modal pop-up of choices and short server information that many features
// share: the tournament's hero-board queries and prize exchange (kinds 0-2), the
// continue-or-give-up question of timed tasks (3-10, 14, 15, 17-29), the ways into a
// besieged headquarters (11-13), a coin exchange (251), the tournament's next opponent,
// top eight and past results (252-254) and its query menu (255).
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

class Tuvo_Pop_5 : public Tqo_Form {
public:
    Tuvo_Pop_5();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void ShowQuery(uint8_t lineCount, uint8_t kind);
    void Close();
    void EditionEntered(bool ok, int32_t number);

    static bool IsTaskKind(uint8_t kind);
    // The group byte of a task kind's messages, 0 for other kinds.
    static uint8_t TaskGroup(uint8_t kind);
    // The first value of a task kind's continue action, 0 for other kinds.
    static int32_t TaskTarget(uint8_t kind);

    uint8_t Kind = 0;
    uint8_t LineCount = 0;
    uint8_t Shown = 1;
    uint32_t StartTick = 0;
    int32_t SecondsLeft = 0;
    ByteString MatchTime;
    uint16_t EditionsHeld = 0, EditionShown = 0;
    std::vector<ByteString> Lines;
    bool Large = false;
    // The siege map of the war-entry kinds (11-13): the opener gives it with the kind.
    int32_t SiegeMap = 0;
    Tqo_Button* CloseButton = nullptr;

private:
    std::vector<ByteString> ChoiceLines() const;
    int32_t LineAt(int32_t x, int32_t y, int32_t top) const;  // 1-based, 0 for none
    void DrawChoices(Tqo_MenuHandler& handler);
    void Choose(int32_t n);
    void SetLayout(bool large);
};

Tuvo_Pop_5*& QueryPopup();
// The common opening: made and registered when missing, then ShowQuery.
Tuvo_Pop_5& OpenQueryPopup(uint8_t lineCount, uint8_t kind);

// Sub-code 86 of the event group: the tournament information pop-up.
void HandleTournamentQueryEvent(PayloadReader& r);

}  // namespace qc
