// The battle mode as other subsystems see it. Grows with the battle subsystem; every
// operation has a null form.
#pragma once

#include <cstdint>
#include <string>

namespace qc::platform {
class Surface;
}

namespace qc {

class TJq_Fight;
struct TFightRecord;

class BattleService {
public:
    virtual ~BattleService() = default;
    // True while a battle runs in place of the map.
    virtual bool InBattle() = 0;
    // The battle record, made at start-up (step 17) and freed at the end.
    virtual void CreateBattle() = 0;
    virtual void FreeBattle() = 0;
    // With the display: the battle files and the battle's two windows; without it they go.
    virtual void LoadDisplayParts(const std::string& dataRoot) = 0;
    virtual void FreeDisplayParts() = 0;
    // The application came back to the front: a running battle settles its counter.
    virtual void OnActivated() = 0;
    // The lost display surface was restored: a running battle hides its fighters and puts
    // them back onto their cells over the next ticks.
    virtual void OnDisplayRestored() {}
    // A tick in which nothing is drawn: the battle goes on.
    virtual void AdvanceWithoutDrawing() = 0;
    // The battle menu over the frame.
    virtual void DrawMenu() = 0;
    // The sea battle's creature pictures, loaded once when a ship departs.
    virtual void LoadSeaBattlePictures() {}
    // Drops the pending battle command (the close actions of the character windows).
    virtual void CancelFightCommand() {}

    // ---- the battle mode ----
    // The one battle record while a battle runs (null outside battles).
    virtual TJq_Fight* FightRecord() { return nullptr; }
    // The running battle as the server events' rules read and write it (null outside a
    // battle): its kind, map number and combatants as they stand now, with the fields the
    // rules keep in the battle record.
    virtual TFightRecord* RuleRecord() { return nullptr; }
    // This client runs the thinking of the side-2 fighters of the running battle.
    virtual bool RunsNpcThinking() { return false; }
    // The running battle's floating timed text starts with its kind and seconds; without a
    // battle, nothing.
    virtual void StartTimedText(uint8_t kind, int32_t seconds) { (void)kind, (void)seconds; }
    // The scene's per-tick battle code and battle frame while the scene shows a battle.
    virtual void RunFightTick() {}
    virtual void DrawFightScreen(platform::Surface& target) {}
    // The server moved the own character back to a map: the battle mode ends.
    virtual void LeaveFightMode() {}
    // The running battle's kind, -1 while no battle record exists.
    virtual int32_t RunningFightKind() { return FightRecord() ? 0 : -1; }
    // The party portraits' life gauge of a side-1 fighter, 0..36 pixels; 0 without a
    // battle record or a fighter of that id.
    virtual int32_t PartyLifeGauge(int32_t id) {
        (void)id;
        return 0;
    }
    // Whether the character holds the order mark of the campaign battle that hands it out;
    // false without a battle record.
    virtual bool IsOrderHolder(int32_t id) {
        (void)id;
        return false;
    }
    // Whether a battle could not be set up for want of memory (only while no battle
    // record exists); `note` also tells the player. Until the battle owns the check the
    // memory counts as enough, so an event battle is never refused for it.
    virtual bool MemoryNotEnough(bool note) {
        (void)note;
        return false;
    }
    // What item use reads of the running battle (all neutral while no battle record exists):
    // the war map number of the battle; the row of the local fighter on the grid (the safe
    // zones of war grounds are rows from a threshold on); the battle's single-use flag;
    // whether the local fighter stands in the safe zone of a headquarters war map; whether
    // the local fighter may act now.
    virtual int32_t WarMapNumber() {
        return 0;
    }
    virtual int32_t LocalFighterRow() {
        return 0;
    }
    virtual bool SingleUseFlag() {
        // Nothing of the battle link writes the flag yet, so no battle ever has it set.
        return false;
    }
    virtual bool IsInWarSafeZone() {
        return false;
    }
    // The own character's confirmed hero choice of the war mode: the hero-choice NPCs send
    // no second choice while it is set; entering a war map (or map 17347) clears it.
    virtual bool HeroChosen() { return false; }
    virtual void ClearHeroChosen() {}
    // The three scores of the gang event's battle.
    virtual void SetGangEventScores(int32_t a, int32_t b, int32_t c) {
        (void)a, (void)b, (void)c;
    }
    virtual bool IsLocalFighterReady() {
        return false;
    }
    // The item use's battle side (null forms log): the item (id, value word, item byte)
    // becomes the local fighter's battle command, true when the battle took it (the local
    // fighter may act now); the battle's guard or summon item is marked used.
    virtual bool UseItemInBattle(uint16_t itemId, uint16_t word, uint8_t itemByte) {
        (void)itemId, (void)word, (void)itemByte;
        return false;
    }
    virtual void MarkSummon(uint16_t itemId) {
        (void)itemId;
    }
    // The character a game master watches in its battle (0 none), and the value the
    // server gave for it (0 none yet).
    virtual int32_t GmWatchedId() {
        return 0;
    }
    virtual void SetGmWatchedId(int32_t id) {
        (void)id;
    }
    virtual int32_t GmShownValue() { return 0; }
    // What the equipping rules read of the running battle (all neutral while no battle
    // record exists): an attribute weapon's effect still runs, the clay puppet of a
    // master art still acts, the weapon kind (item id / 1000) the self-creation of an art
    // works with. Changing the weapon during a battle rebuilds the command bar's art lists.
    // The running battle's active effect: false while its flag is off; else its effect
    // id and bonus byte. Without the battle no battle runs, so no effect is active.
    virtual bool ActiveBattleEffect(int32_t& effectId, uint8_t& bonus) {
        effectId = 0, bonus = 0;
        return false;
    }
    virtual bool WeaponEffectRunning() {
        return false;
    }
    virtual bool PuppetActive() {
        return false;
    }
    virtual int32_t SelfCreationWeaponKind() {
        return 0;
    }
    virtual void RebuildCommandArtLists() {
    }
    // The own character's values changed: the battle copies them into the local fighter
    // again.
    virtual void MarkOwnValuesChanged() {
    }

    // ---- what the auto-play helper does in the running battle ----
    // A battle record exists and runs.
    virtual bool FightRunning() { return FightRecord() != nullptr; }
    // Resting is refused here: the death arena's duel (fight kind 12, view 3, war map
    // 100) on map 2807.
    virtual bool RestForbidden(int32_t mapId) {
        (void)mapId;
        return false;
    }
    // Chooses `command` for the local fighter (with `asLast` also as the pending command)
    // and carries it out (RunFightCommand with `notify`).
    virtual void RunHelperCommand(uint8_t command, bool asLast, bool notify) {
        (void)command, (void)asLast, (void)notify;
    }
    // The martial art of command-bar slot 1..3 by the helper's hot key.
    virtual void UseHelperArtHotkey(uint16_t key, int32_t slot) {
        (void)key, (void)slot;
    }
};

class NullBattleService final : public BattleService {
public:
    bool InBattle() override {
        return false;
    }
    void CreateBattle() override {}
    void FreeBattle() override {}
    void LoadDisplayParts(const std::string&) override {}
    void FreeDisplayParts() override {}
    void OnActivated() override {}
    void AdvanceWithoutDrawing() override {}
    void DrawMenu() override {}
};

}  // namespace qc
