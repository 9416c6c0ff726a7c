// How the battle and the other features reach the rules that the server events keep:
// which arts run free of the pace, how long a move's animation keeps the combatant busy,
// and which items may not be composed or recycled; and the query pop-up that a map change
// or a battle closes and that a siege entry opens. Until the events install their object,
// each rule call answers as if the rule were absent.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

// The own character's kill list of the kill-count maps (entries 1-8, an empty name a free
// entry; [0] unused) and its loot money (the sect-battle money, 战利金), which the battle's
// kill panel shows.
struct OwnKillList {
    struct Entry {
        uint16_t Kills = 0;
        ByteString Name;
    };
    std::array<Entry, 9> Entries{};
    uint32_t LootMoney = 0;
};

class EventRuleLinks {
public:
    virtual ~EventRuleLinks() = default;
    // Whether the art of `moveId` (art id x 100 + move number) takes no pace.
    virtual bool IsPaceFreeArt(int32_t moveId);
    // The move's animation length in milliseconds at pace step `pace` (0-10).
    virtual int32_t ArtAnimLength(int32_t moveId, int32_t pace);
    // Whether the item may not be produced by composition or given to system recycling.
    virtual bool IsRestrictedItem(uint16_t itemId);
    // Whether the art may be practised on the special practice map; without the events,
    // none may.
    virtual bool IsSpecialPracticeArt(int32_t /*art*/) { return false; }
    // The query pop-up on entering a map (`battle` false: only the two task questions that
    // a map change ends) or at a battle's start (`battle` true: whatever it shows). Without
    // the events there is no pop-up to close.
    virtual void CloseQueryPopup(bool /*battle*/) {}
    // The war-entry question for the siege of `siegeMap`: kind 11 (both vehicles, 3 lines),
    // 12 (the siege ram) or 13 (the crossbow cart), 2 lines.
    virtual void OpenSiegeEntryQuery(int32_t siegeMap, uint8_t kind, uint8_t lines);
    // The coin exchange's confirmation (kind 251, 2 lines) that the pair-match hall's
    // exchange NPC opens when no pop-up exists. Without the events there is none to open.
    virtual void OpenCoinExchangeQuery() {}
    // Takes the item off the first shortcut-page place that holds it and reloads the bar's
    // page; without the events, nothing.
    virtual void RemoveShortcutItem(uint16_t /*itemId*/) {}
    // Puts the item into the first free shortcut-page place and reloads the bar's page;
    // without the events, nothing.
    virtual void AddShortcutItem(uint16_t /*itemId*/, uint16_t /*variant*/, uint8_t /*itemByte*/) {}
    // Ends what the own character was doing when a war-mode map takes it (mount, practice,
    // work, cursor modes, stall, social and auction windows); without the events, nothing.
    virtual void CancelPendingActions() {}
    // Whether the running battle is fought in a war scene (the own character's war-scene
    // flag, not in fight kind 11); without the events, never.
    virtual bool IsInWarScene();

    // The item-use rules: the level a manual or secret book can be read at (0: not at all);
    // the refusal texts (empty: the use is allowed) of a full art list, a special-art book,
    // an art scroll (by its art) and a battle art item (a clay figure); whether the running
    // battle is one of the special battles some restoratives stay out of. Without the
    // events no manual can be read and nothing else is refused.
    virtual int32_t ManualLevel(uint16_t itemId);
    virtual ByteString CheckArtListFull();
    virtual ByteString CheckSpecialArtItem(uint16_t itemId);
    virtual ByteString CheckArtScroll(int32_t art);
    virtual ByteString CheckBattleArtItem(uint16_t itemId);
    virtual bool IsSpecialBattle();
    // The own character's battle value as the server last set it (0 without the events);
    // each new battle record keeps a copy.
    virtual uint16_t OwnBattleValue() { return 0; }
    // Whether the scene or battle refuses an item of restriction kind `kind` now (0 outside
    // a battle, 1 in the contest battles, 2 outside a headquarters war, 3 outside a battle
    // without a note, 4 in the martial-arts congress), after noting why. Without the
    // events nothing is refused.
    virtual bool CheckSceneRestriction(uint8_t /*kind*/) { return false; }
    // The refusal text of a supreme art at `level` in the running battle (its level, inner
    // force and evil aura); without the events, none.
    virtual ByteString CheckSupremeArtCost(int32_t /*art*/, uint16_t /*level*/) { return {}; }
    // The server's status-slot entries (kind byte, LE32 combatant id, LE32 value each) for
    // the combatants of the running battle; a cut or negative entry raises a range error.
    // Without the events there is no combatant to write.
    virtual void ApplyFighterStatus(const ByteString& /*entries*/) {}
    // The kill roster and the sect-battle money the server's event group reported; without
    // the events, an empty list.
    virtual OwnKillList KillList();
    // A new own character record starts with none of the values the event group wrote
    // for the last one (battle value, kill roster, sect-battle money ...); without the
    // events there are none.
    virtual void ResetOwnValues() {}
};

LinksSlot<EventRuleLinks>& EventRuleSlot();

}  // namespace qc
