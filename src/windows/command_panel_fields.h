// What the command panel keeps for the work that an item use begins and a later click or
// list choice finishes: the tool (or book) that was used, the flag that a repair was
// begun with one of the two repair tools of advanced gear (45416, 45436), and the land
// flag of the house-tax item. The panel's
// window is not built yet; these are its fields, and they move into it when it is. The
// item-use handler writes them, the exploration list and the repair invitation read the
// tool, and the repair window clears the flag when it is cancelled.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

struct CommandPanelFields {
    // The stored tool or book: item id, variant and item byte of the bag entry.
    uint16_t ToolItemId = 0;
    uint16_t ToolVariant = 0;
    uint8_t ToolItemByte = 0;
    // Set when a repair is begun with tool 45416 or 45436.
    uint8_t RepairToolFlag = 0;
    // 1 while a use of the house-tax item waits for the own plots; the answer without a
    // house clears it.
    uint8_t LandFlag = 0;
    // The resource area the player works with (the permit window's area).
    uint16_t CurrentAreaId = 0;
    // The escort flag: 1 from the panel's creation; cleared while an escort job opened
    // through the escort agency runs. The system bar opens the inventory only while set.
    uint8_t CanOpenInventory = 1;
    // The fight commands: the threatened NPC's id and placement number (a failed threat
    // turns into a fight on them); the spar mark (2 while a duel-ticket spar waits); the
    // tick of the last help call.
    uint16_t ThreatTargetId = 0;
    uint16_t ThreatActionValue = 0;
    uint8_t SparMark = 0;
    uint32_t LastHelpCall = 0;
    bool HelpCalled = false;
    // The tick of the last inner-power training (3000), which waits 5 s for the next.
    uint32_t PowerPracticeTick = 0;
    bool PowerPracticed = false;
    // The automatic practice after the third rebirth: the chosen art of each group (0 for
    // none) and the tick it was set (0 while none is chosen).
    std::array<uint16_t, 3> AutoPracticeArts{};
    uint32_t AutoPracticeStart = 0;

    // What the target modes leave for the messages that follow them: the clicked player's
    // name or the wish text, the visible-character index of the sect enemy being captured,
    // the item that armed the planting cursor, and the text of the lettered firework.
    ByteString PendingText;
    int32_t EnemyIndex = -1;
    uint16_t PendingItemId = 0;
    ByteString FireworkText;
    // The item a list or a question carries to the request it ends in.
    uint16_t RememberedItemId = 0;
    int16_t RememberedWord = 0;
    uint8_t RememberedItemByte = 0;
    // The item of the pursuit prompt, sent with the pursued player's id.
    uint16_t PursuitItemId = 0;
    int16_t PursuitWord = 0;
    uint8_t PursuitItemByte = 0;

    // The map point of the last going-to-sea click, for the answer that follows it.
    int16_t SeaTargetX = 0;
    int16_t SeaTargetY = 0;
    // The world object a click chose (the campfire whose grill the next grill list
    // opens) and the item the grill's work is about; the grill window clears both.
    int32_t SelectedObjectId = 0;
    uint16_t WorkItemId = 0;
    // The item name the auction channels watch for.
    ByteString LookUpName;
    // The shortcut slot whose use runs now (255: none).
    uint8_t ShortcutTag = 255;
    // The kind of the self-created art whose self-challenge was accepted.
    uint8_t SelfCreatedArtKind = 0;
    // The player asked to practise art 2501 together (0 none).
    int32_t JointPracticePartner = 0;
    // Set once the own character greeted its master (the greeting runs once).
    uint8_t MasterGreeted = 0;
    // The sect window's remembered tab (1-3) and the purpose of the member list the
    // server sends next (1, 2, 3, 4, 111, 112; 0 none).
    uint8_t SectTab = 1;
    int32_t PendingListPurpose = 0;
    // The current talk target: an NPC or character id, or a pending request value (58204
    // while the travelling merchant's rest or shop waits for its answer).
    int32_t TalkTarget = 0;
    // The byte of the merchant-call item (58204) that was used, sent with the merchant
    // answer and taken from the bags when the server says the item was spent.
    uint8_t ServiceByte = 0;
    // The game kind chosen in the table-game chooser (0 none); the lobby takes it.
    uint8_t PendingGameKind = 0;
    // The spouse last asked to be the own child's nanny (0 none).
    int32_t NannyCandidateId = 0;
    // The master-and-sect command that waits for the rank-rights browser to be read: 1 take
    // apprentices, 2 become an apprentice, 3 the sect command window (0 none).
    uint8_t PendingSectCommand = 0;
    // Set when an item starts a mini-game: its end then goes without a result.
    uint8_t ItemGameFlag = 0;
    // 1 while the last wedding booking window found the own name in a slot: a booking
    // confirmed then takes no second deposit.
    uint8_t WeddingBooked = 0;

    void RememberItem(uint16_t itemId, int16_t word, uint8_t itemByte) {
        RememberedItemId = itemId;
        RememberedWord = word;
        RememberedItemByte = itemByte;
    }
    void StoreTool(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
        ToolItemId = itemId;
        ToolVariant = variant;
        ToolItemByte = itemByte;
    }
};

// The command panel's fields for the whole game stage (tests replace them with
// ScopedGlobal).
CommandPanelFields& CommandPanel();

}  // namespace qc
