// The daily-life and hired-help commands of tab 2 (begging, alms, the pet and the
// mercenary, the refuse list, the couple affection action, the porter or servant, the
// book boy and the inlay list), and the rules they share with the game-table command.
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class ClientContext;
class CommandFamilies;

// What the cursor is busy with when the game-table menu is asked for.
struct PendingCursorWork {
    bool practiceWindow = false;  // the martial-art practice window exists
    int32_t cursor = 0;           // the cursor number
    bool goldStoveOpen = false;   // the gold-stove window is shown
    bool carrying = false;        // the cursor carries something (marks 1 and 2)
    uint8_t advancedWorkState = 0;
};

// The end code of the cursor's pending work (0 when nothing is pending): 1 for the
// practice window, 2 for cursor 22, 3 for cursor 47, the gold stove, a carried object and
// cursor 88 during advanced work (state 2). The first that applies decides.
int32_t GameTableEndCode(const PendingCursorWork& work);

// Own character ids 71..400 are reserved: most commands do nothing for them.
bool IsReservedCharacterId(int32_t id);

// What the commands read of the advanced-skill state: the hired-help marks (the
// merchant's servant and the porter: its active mark, its settings and its floating
// value) and the work state. The life skills install their object; the defaults answer
// that nobody is hired and nothing is worked on.
class HiredHelpLinks {
public:
    // The advanced-skill work state (2 while planting); 1 (idle) without the state.
    virtual uint8_t AdvancedWorkState() {
        return 1;
    }
    // Ends the advanced-skill work that a press on the map interrupts: its end request,
    // work state 1 (nothing without the state).
    virtual void EndAdvancedWork() {}
    // Whether the advanced-skill record exists (the action click of its practice cursor
    // reads it).
    virtual bool HasAdvancedSkill() {
        return false;
    }
    virtual ~HiredHelpLinks() = default;
    virtual bool ServantHired() {
        return false;
    }
    virtual void SetServantHired(bool hired) {
        (void)hired;
    }
    virtual bool PorterActive() {
        return false;
    }
    // Clears the porter's active mark, its settings and its floating value.
    virtual void DismissPorter() {}
};
LinksSlot<HiredHelpLinks>& HiredHelpSlot();

// The pick clicks of cursor 45: begging from an NPC and asking one for alms.
void PickBegTarget();
void PickAlmsTarget();

// Registers 2015, 2017-2020 and 2022-2028 (2021, 2029 and 2030 belong to the lobby's,
// the house's and the tax's owners).
void RegisterDailyCommands(CommandFamilies& families);

}  // namespace qc
