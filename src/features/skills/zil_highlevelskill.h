// Tzil_HighLevelSkill: the client side of the own character's advanced life skills. It
// checks which tools and gear the skill slots allow, runs gathering work at a resource
// area in steps (code 160 sub-code 4), applies the server's work and craft results to
// the skill slots and the bags, and counts carried items for the crafting checks. The
// skill levels live in the own character (Tqo_Role); this object reads them, and the two
// server results write them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"
#include "base/payload_reader.h"

namespace qc {

class Tqo_Man;
class Tqo_Role;

// The skill a tool needs: a category 0..11 and a series; kAnySeries accepts 1..3.
struct ToolSkillNeed {
    static constexpr int kAnySeries = -1;
    uint8_t Category = 0;
    int Series = 0;
    // Restore and repair tools: any of these categories, any series.
    std::vector<uint8_t> AnyOfCategories;
};

// The authorisation tables of the resource areas: by default those of the areas standing
// among the world's item objects (null when the area is not on the map).
class AreaPermitsLinks {
public:
    virtual ~AreaPermitsLinks() = default;
    virtual const std::array<uint32_t, 5>* FindAreaPermits(uint16_t areaId);
};
LinksSlot<AreaPermitsLinks>& AreaPermitsSlot();

class Tzil_HighLevelSkill {
public:
    Tzil_HighLevelSkill();

    // ---- state ----
    uint8_t WorkState = 1;  // 0 working, 1 idle, 2 planting, 3 applying a skill item
    // The proficiency doubling that an item began (0 none, 1-4; the item use sets it).
    uint8_t DoublingKind = 0;
    uint8_t WorkKind = 0;   // 1 wood, 2 fish, 3 mine, 4 the area's own kind
    uint16_t WorkAreaId = 0;
    // The resource area the server permits the own character to work in (0 none), kept
    // apart from the area being worked: working one's own area keeps the permission.
    uint16_t PermittedAreaId = 0;
    uint8_t LastUpdatedSlot = 0;  // 1..16, 0 none
    uint32_t LastUpdatedTick = 0;
    // The advanced work that the message log's skill progress line follows: its progress
    // value (not 0 while it runs), its slot 1-16, its kind (0 an advanced slot, 1 the
    // separate work level, 2 a third-tier code or else a basic table index), the code and
    // the basic table index 0-10.
    int32_t WorkProgress = 0;
    uint8_t WorkSlot = 0;
    uint8_t WorkProgressKind = 0;
    uint16_t WorkCode = 0;
    uint8_t WorkTableIndex = 0;
    uint8_t AwaitingRepairAnswer = 0;
    uint8_t RepairingOneself = 0;
    // Practice: the tick its request last went out (0: not practising), its flag and the
    // advanced practice that raises the level limit.
    uint32_t PracticeValue = 0;
    uint8_t PracticeFlag = 0;
    uint8_t AdvancedPractice = 0;
    // The item in use (its name and the tick it started; empty while none).
    ByteString ItemInUseName;
    uint32_t ItemInUseTick = 0;
    // The alchemy stove's servant (hired value), the stove's chosen line (1-6), the
    // syntheses still to run and their product.
    int32_t ServantHired = 0;
    uint8_t ServantGrade = 0;
    int32_t SynthesisLeft = 0;
    int32_t AlchemyProduct = 0;  // the item the stove's run makes
    // What the list of authorised names that the logistics office sends next is for:
    // 1 authorise a name, 2 revoke one, 3 only show the list.
    uint8_t ExpressAuthMode = 0;
    // The porter: its destination (0 none, 1 the bank, 2 the safe box), the three kinds of
    // items it carries (item id 0: a free slot), the tick its run began, and whether the
    // player rents a safe box.
    struct PorterSlot {
        uint16_t ItemId = 0;
        uint16_t Variant = 0;
        uint8_t ItemByte = 0;
    };
    uint8_t PorterTarget = 0;
    std::array<PorterSlot, 3> PorterItems{};
    uint32_t PorterStartTime = 0;
    uint8_t HasSafeBox = 0;

    // The restore list: the carried crafted gear that a restore tool may restore, at most
    // 501 entries, and the entry last chosen.
    struct RestoreEntry {
        uint16_t ItemId = 0;
        uint16_t Variant = 0;
        uint16_t Recipe = 0;
        uint8_t ItemByte = 0;
        uint8_t Level = 0;
        ByteString Name;
    };
    static constexpr size_t kRestoreMax = 501;
    std::vector<RestoreEntry> RestoreList;
    uint16_t RestoreChoice = 0;

    void SetWorkState(uint8_t state) { WorkState = state; }

    // ---- work ----
    void StartWork(uint8_t kind, uint16_t area, uint16_t toolId, uint16_t toolVariant, uint8_t toolByte);
    void SendWorkStep(uint8_t kind, uint16_t area, uint16_t toolId, uint16_t toolVariant, uint8_t toolByte);
    void EndWork(uint8_t kind, uint16_t area, uint16_t toolId, uint16_t toolVariant, uint8_t toolByte);
    // Work begun by a click on a resource area: the scene's work flag and time stamp, the
    // work kind and area, then StartWork with the held tool.
    void BeginAreaWork(uint8_t kind, uint16_t area);
    // The working cursor's timed action (every 8,000 ms while cursor 63 shows).
    void WorkCycleStep();
    // The held advanced-skill tool broke (and has left the bag): work goes on with
    // another tool of the same kind from the third bag, else it ends. True when it goes on.
    bool ContinueWithNextTool(uint16_t toolId);
    // The tools whose breaking hands the work to the next tool of the same kind.
    static bool IsAdvancedWorkTool(uint16_t toolId);

    // ---- skill practice ----
    // The practice slot (1-16) of a practice book, the mode (0 practice book, 1 plain, 2
    // training manual or book), the manual's basic skill (0-10) and band (0 levels 30-70,
    // 1 71-100) and the training book (0 while a manual is used). PracticeValue above is
    // the practice's time stamp.
    uint8_t PracticeSlot = 0;
    uint8_t PracticeMode = 0;
    uint8_t ManualIndex = 0;
    uint8_t ManualBand = 0;
    uint16_t TrainingBookId = 0;
    // Category, series (0: none) and book level of a practice book; false for another id.
    static bool PracticeBookOf(uint16_t bookId, uint8_t& category, uint8_t& series, uint8_t& level);
    // The basic skill index (0-10) a training book trains and its tier (1-10); false for
    // another id.
    static bool TrainingBookOf(uint16_t bookId, uint8_t& skill, uint8_t& tier);
    // Whether a tier fits a second level: S / 10 + 1 = tier, or tier 10 and S 90-99.
    static bool TrainingTierFits(uint8_t tier, int32_t secondLevel);
    void PracticeWithBook(uint16_t bookId);
    void PracticeWithManual(uint16_t itemId);
    void PracticeWithTrainingBook(uint16_t bookId);
    bool CheckTrainingBook(uint16_t bookId);
    void PracticePlain();
    // The repeats of a running practice, from Tick.
    void PracticeStep(uint32_t now);
    // The porter's deposits of 50 pieces every 5 seconds, from Tick.
    void PorterStep(uint32_t now);

    // ---- checks ----
    static bool ToolFitsResource(uint16_t toolId, int resourceType);
    // The squared reach of a tool (12,800, 32,400 or 32,800); 0 for no tool (unlimited).
    static int64_t ToolReachLimit(int32_t toolId);
    static bool InToolReach(int32_t toolId, int64_t dx, int64_t dy);
    bool IsWithinToolReach(int32_t x, int32_t y) const;
    // Energy at least 30 - (a + b) / 8.
    static bool EnergyRule(int32_t energy, int32_t a, int32_t b);
    bool HasWorkEnergy() const;
    bool TakeBagItemInfo(uint16_t itemId, uint16_t& variant, uint8_t& itemByte) const;
    bool HasSkillAtLevel(int32_t seriesCode, int32_t category, int32_t minLevel) const;
    static ToolSkillNeed SkillForTool(uint16_t toolId);
    bool HasSkillForTool(uint16_t toolId) const;
    bool HasLifeSkillForGear(uint16_t itemId) const;
    // The number of resources (or seeds) a skill level allows.
    static int32_t ExploreCount(int32_t level);
    bool CanPlantSeed(int32_t seedNumber, int32_t category, int32_t series) const;

    // ---- restoring ----
    // The series (1 sun, 2 moon, 3 star) a restore tool restores, 0 for other items.
    static int RestoreSeries(uint16_t toolId);
    // Fills the restore list for the tool from bags 1 and 2 and shows it in the list
    // pop-up, or says that nothing fits.
    void OpenRestoreList(uint16_t toolId, uint16_t toolVariant, uint8_t toolByte);
    // The restore list's choice (line from 1): remembered and sent (160/8).
    void RestoreChosen(int32_t line);

    // ---- exploration ----
    // The resources the skill slot of the category and series allows, listed in the list
    // pop-up (the names come from the exploration names file); too low a level refuses.
    void OpenExploreList(int32_t category, int32_t series);
    // The exploration list's choice (line from 1): the resource id, line plus the list's
    // base, goes out with the tool stored in the command panel (160/1).
    void ExploreChosen(int32_t line);
    // The base of the list shown last and its number of lines.
    int32_t ExploreListBase = 0;
    int32_t ExploreListLines = 0;

    // ---- repair invitation ----
    // The pick of a repair tool: the picked character (null when the pick was no
    // character) is invited to a repair with the tool stored in the command panel (160/11).
    void InviteCharacterAt(const Tqo_Man* picked);
    // The cursor's pick callback: the hovered object as a character, then the invitation.
    void InvitePick();

    // ---- worker authorisation ----
    // The pick of the resource-area permit window: the picked character (not the own
    // avatar) is authorised for the command panel's current area (160/3) unless it holds
    // a worker place already or all four are taken.
    void AuthoriseWorkerAt(const Tqo_Man* picked);
    // The five-place authorisation table (place 1 the owner) of the resource area with
    // this id, through the area links in use (AreaPermitsSlot); null when no such area
    // is on the map.
    static const std::array<uint32_t, 5>* FindAreaPermits(uint16_t areaId);

    // ---- counts over the third bag ----
    bool HasEnoughFragments(int mode) const;
    int32_t CountCarriedItem(uint16_t itemId) const;
    bool HasEnoughTomePages() const;

    // ---- server results ----
    void ApplyWorkResult(PayloadReader& r);   // 189/6, after the sub-code
    void ApplyCraftResult(PayloadReader& r);  // 189/19, after the sub-code

    // ---- bonus totals ----
    // The headquarters' bonus levels 1-4 ([0] unused) and the totals the worn gear and
    // the other bonus sources give, shown on the inventory window.
    std::array<uint8_t, 5> HeadquartersLevels{};
    int32_t SunAttack = 0, SunDefence = 0, MoonAttack = 0, MoonDefence = 0, StarAttack = 0, StarDefence = 0;
    int32_t IceAttack = 0, IceDefence = 0;
    // Pairs (index 1-4, level) to the end of the payload; other indices are skipped.
    void SetHeadquartersBonusLevels(PayloadReader& r);
    // Recomputes the sun, moon and star totals; mode 0 adds the enchantment of worn
    // advanced gear, mode 1 subtracts it.
    void SumGearBonuses(uint8_t mode);
    void SumIceBonuses();
    // The share a carried 58396, 58397, 58398 (sun, moon, star defence) or 37147 (ice
    // defence) gives, moved by `delta` when the item leaves or comes back; other ids do
    // nothing.
    void AdjustItemBonus(uint16_t itemId, int32_t delta);
    void ApplyGearEnchant(uint16_t itemId, uint16_t variant, uint8_t mode);
    void AddOtherDefenceBonuses();
    static int32_t MartialArtBonus(uint16_t artId);
    // The totals' panel on the inventory window at its left and top, by whether its
    // patch-bag button shows and its layout.
    void DrawBonusPanel(int32_t left, int32_t top, uint8_t visible, uint8_t page);
    // The timed effects' expiry at `now`: the in-use reminder, the defence pills' end
    // requests and the timed slots that ran out.
    void ExpireTimedEffects(uint32_t now);

    // Once per frame in the scene modes that run it.
    void Tick();

    static uint16_t ReadWord(const ByteString& s);
    static int32_t ReadInt32(const ByteString& s);

private:
    // The first slot with the category and series takes level and experience; it becomes
    // the last updated slot. False when no slot matches.
    bool UpdateSlot(uint8_t series, uint8_t category, uint16_t level, int32_t experience);
};

// The single object, null while no world exists.
Tzil_HighLevelSkill*& HighLevelSkill();
// The object, created (and handed to the context to free) when none exists.
Tzil_HighLevelSkill& EnsureHighLevelSkill();

// Set while a craft of a practice product is pending; the craft result reads and clears it.
uint8_t& PracticeCraftPending();

// The item's name (at most `limit` bytes), empty for an unknown id.
ByteString SkillItemName(uint16_t itemId, size_t limit = 69);

}  // namespace qc
