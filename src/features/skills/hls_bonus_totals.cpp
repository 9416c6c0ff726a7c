// The own character's attribute bonus totals (sun, moon, star and ice attack and defence)
// that worn gear, carried items, pills, skills and the headquarters give, their panel on
// the inventory window, and the expiry of the timed item effects.
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "base/game_tick.h"
#include "base/packers.h"
#include "core/client_context.h"
#include "core/pill_effects.h"
#include "engine/tables/item_table.h"
#include "engine/util/stopwatch.h"
#include "features/skills/zil_highlevelskill.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "ui/qo_element.h"
#include "world/qo_role.h"
#include "world/role_actions.h"
#include "engine/texts/game_texts.h"

namespace qc {
namespace {

bool BonusIn(int32_t v, std::initializer_list<int32_t> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

void BonusNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

bool BonusCarries(const Tqo_Role& role, uint16_t itemId) { return role.CompareItemCount(itemId, 0, 1); }

// The three effect entries of an item record.
template <typename F>
void BonusEffects(const ItemRd& rd, F&& f) {
    // Entries are passed on unfiltered; the callers pick out the codes they count.
    f(rd.Bonus1Code, rd.Bonus1Value);
    f(rd.Bonus2Code, rd.Bonus2Value);
    f(rd.Bonus3Code, rd.Bonus3Value);
}

// How long timed slot 1..17 runs (slot 13 runs to its expiry date) and what its end does.
struct BonusTimedSlot {
    uint32_t durationMs;
    bool sends;  // the end request goes out
    bool notes;  // the end text is shown
};
// Indexed by the slot number itself, so entry 0 is only a filler. Slot 6, for example, runs
// 180,000 ms, three minutes, while slots 14 and 15 end without a request or a text.
constexpr BonusTimedSlot kBonusTimedSlots[PillEffectRecords::kEffects + 1] = {
    {0, false, false},
    {7'200'000, true, true},   {600'000, true, true},    {600'000, true, true},     {600'000, true, true},
    {600'000, true, true},     {180'000, true, true},    {1'800'000, true, true},   {1'800'000, true, true},
    {900'000, true, true},     {300'000, true, true},    {7'200'000, true, true},   {43'200'000, true, true},
    {0, false, true},          {600'000, false, false},  {600'000, false, false},   {1'200'000, false, true},
    {1'200'000, false, true},
};
constexpr uint32_t kBonusPillRequestMs = 1'200'000;
constexpr uint32_t kBonusReminderMs = 600'000;

// The printf widths count bytes, not characters, and results longer than 31 bytes are cut. "%4s"
// turns 85 into two spaces and 85.
ByteString BonusCell(const char* format, const std::string& value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value.c_str());
    return buf;
}

}  // namespace

// Reads index and level pairs; a single byte left at the end is ignored. Indexes 1 to 4 are sun,
// moon, star and ice, and other pairs are read but skipped so the following ones stay aligned. The
// totals do not change here: the new levels count from the next SumGearBonuses and SumIceBonuses.
void Tzil_HighLevelSkill::SetHeadquartersBonusLevels(PayloadReader& r) {
    while (r.Remaining() >= 2) {
        const uint8_t index = r.Byte();
        const uint8_t level = r.Byte();
        if (index >= 1 && index <= 4) HeadquartersLevels[index] = level;
    }
}

// Rebuilds the six sun, moon and star totals from zero, so repeated calls do not pile up; the ice
// totals belong to SumIceBonuses. The clearing comes before the role check, so without an own
// character the totals are 0. The mode matters only to ApplyGearEnchant.
void Tzil_HighLevelSkill::SumGearBonuses(uint8_t mode) {
    SunAttack = SunDefence = MoonAttack = MoonDefence = StarAttack = StarDefence = 0;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    auto allAttacks = [&](int32_t v) { SunAttack += v, MoonAttack += v, StarAttack += v; };
    auto allDefences = [&](int32_t v) { SunDefence += v, MoonDefence += v, StarDefence += v; };
    for (int slot = 1; slot <= 9; ++slot) {
        const TEquipSlot& worn = role->EquipSlots[static_cast<size_t>(slot)];
        const auto id = static_cast<uint16_t>(worn.ItemId);
        // An empty slot, an id without an item record and special kind 1 add nothing, neither
        // effects nor enchant.
        if (id == 0 || ItemIndexOfId(id) == 0 || ItemSpecialKind(id) == 1) continue;
        const ItemRd& rd = ItemRecordOfId(id);
        BonusEffects(rd, [&](int32_t code, int32_t value) {
            // The third digit from the right picks sun, moon or star for 1 to 3, and the last
            // digit attack (1) or defence (2). Codes 24xx and 26xx go to all three series; 2601
            // and 2602 are counted once more for ice in SumIceBonuses.
            switch (code) {
            case 2101: SunAttack += value; break;
            case 2102: SunDefence += value; break;
            case 2201: MoonAttack += value; break;
            case 2202: MoonDefence += value; break;
            case 2301: StarAttack += value; break;
            case 2302: StarDefence += value; break;
            case 2401: case 2601: allAttacks(value); break;
            case 2402: case 2602: allDefences(value); break;
            default: break;
            }
        });
        if (rd.TradeClass == 11) ApplyGearEnchant(id, static_cast<uint16_t>(worn.Variant), mode);
    }
    if (WearsFullSet(*role, 1)) allDefences(400);
    if (WearsFullSet(*role, 2)) allDefences(30);
    if (BonusCarries(*role, 58396)) SunDefence += 100;
    if (BonusCarries(*role, 58397)) MoonDefence += 100;
    if (BonusCarries(*role, 58398)) StarDefence += 100;
    // These checks are independent and add up: carrying 58404 and 58405 gives 450 on each defence.
    if (BonusCarries(*role, 58404)) allDefences(200);
    if (BonusCarries(*role, 58405)) allDefences(250);
    if (BonusCarries(*role, 58406)) allDefences(300);
    AddOtherDefenceBonuses();
}

// Changes a single total without a rebuild, for the carried items that the sums count with 100
// each. The caller chooses the sign, and the next rebuild overwrites the result.
void Tzil_HighLevelSkill::AdjustItemBonus(uint16_t itemId, int32_t delta) {
    switch (itemId) {
    case 58396: SunDefence += delta; break;
    case 58397: MoonDefence += delta; break;
    case 58398: StarDefence += delta; break;
    case 37147: IceDefence += delta; break;
    default: break;
    }
}

// Adds the enchant packed in an item's variant to the totals, or takes it away when mode is 1. For
// a weapon with variant 0x426C, q is 3, x 6, y 2 and z 4: z gives 15 sun attack, y 5 moon attack,
// and x 20 sun attack with 100 sun defence.
void Tzil_HighLevelSkill::ApplyGearEnchant(uint16_t itemId, uint16_t variant, uint8_t mode) {
    if (ItemIndexOfId(itemId) == 0) return;
    const uint8_t kind = ItemRecordOfId(itemId).Kind;
    // Kinds below 10 feed the attack totals, 10 to 17 the defence totals, and higher kinds have no
    // enchant to count.
    const bool attackSide = kind < 10;
    if (!attackSide && kind > 17) return;
    const int q = (variant >> 2) & 3, x = (variant >> 4) & 15, y = (variant >> 8) & 15, z = (variant >> 12) & 15;
    const int32_t sign = mode == 1 ? -1 : 1;
    int32_t* sun = attackSide ? &SunAttack : &SunDefence;
    int32_t* moon = attackSide ? &MoonAttack : &MoonDefence;
    int32_t* star = attackSide ? &StarAttack : &StarDefence;
    int32_t* const side[3] = {sun, moon, star};
    auto add = [&](int series, int32_t amount) { *side[series] += sign * amount; };
    // q opens the fields one after another: 1 counts z only, 2 adds y, and 3 adds x.
    if (q >= 1) {
        if (z >= 1 && z <= 3) add(z - 1, 5);
        if (z >= 4 && z <= 6) add(z - 4, 15);
    }
    if (q >= 2 && y >= 1 && y <= 3) add(y - 1, 5);
    if (q == 3) {
        if (x >= 1 && x <= 3) add(x - 1, 5);
        if (attackSide && x >= 6 && x <= 8) {
            int32_t* const defence[3] = {&SunDefence, &MoonDefence, &StarDefence};
            add(x - 6, 20);
            *defence[x - 6] += sign * 100;
        }
    }
    // Taking away can exceed what a total holds, so after a removal all six are held at 0 or more:
    // 5 less 20 shows as 0, not -15.
    if (mode == 1)
        for (int32_t* total : {&SunAttack, &SunDefence, &MoonAttack, &MoonDefence, &StarAttack, &StarDefence})
            *total = std::max(*total, 0);
}

// Adds on top of the present totals without clearing them, so it must run just once per rebuild,
// as the last step of SumGearBonuses does; a second call would count everything twice.
void Tzil_HighLevelSkill::AddOtherDefenceBonuses() {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    auto allDefences = [&](int32_t v) { SunDefence += v, MoonDefence += v, StarDefence += v; };
    // The level of the first entry of an art in the skill list; -1 when it is not there.
    auto artLevel = [&](uint16_t art) -> int32_t {
        for (const TMartialArt& a : role->MartialArts)
            if (a.ArtId == art) return a.Level;
        return -1;
    };
    // The two current skills are the first two equipped arts.
    const uint16_t first = role->EquippedArts[0], second = role->EquippedArts[1];
    // Each two levels above 100 give one point: 101 and 102 give 1, 103 gives 2, 150 gives 25. A
    // missing art reports -1 and so fails this test and the one for the second art.
    if (BonusIn(first, {3827, 4010, 4018, 4019, 4020, 4021, 4247})) {
        const int32_t level = artLevel(first);
        if (level > 100) allDefences((level - 101) / 2 + 1);
    }
    if (second == 2202 || second == 3843 || (second >= 4023 && second <= 4032)) {
        const int32_t level = artLevel(second);
        if (level > 0) allDefences(level);
    }
    const PillEffectRecords& pills = PillEffects();
    // A non-zero tick means the pill is running; indexes 1 to 3 are sun, moon and star, and
    // SumIceBonuses reads index 4.
    if (pills.defenceTicks[1] != 0) SunDefence += 200;
    if (pills.defenceTicks[2] != 0) MoonDefence += 200;
    if (pills.defenceTicks[3] != 0) StarDefence += 200;
    SunDefence += 100 * HeadquartersLevels[1];
    MoonDefence += 100 * HeadquartersLevels[2];
    StarDefence += 100 * HeadquartersLevels[3];
}

void Tzil_HighLevelSkill::SumIceBonuses() {
    IceAttack = IceDefence = 0;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // Two passes over the gear: this one takes the item records' effects, the later one the
    // enchant fields of the variants. Only the later pass leaves out special kinds 1 to 3.
    for (int slot = 1; slot <= 9; ++slot) {
        const auto id = static_cast<uint16_t>(role->EquipSlots[static_cast<size_t>(slot)].ItemId);
        if (id == 0 || ItemIndexOfId(id) == 0) continue;
        BonusEffects(ItemRecordOfId(id), [&](int32_t code, int32_t value) {
            if (code == 2501 || code == 2601) IceAttack += value;
            if (code == 2502 || code == 2602) IceDefence += value;
        });
    }
    if (BonusCarries(*role, 37147)) IceDefence += 100;
    if (PillEffects().defenceTicks[4] != 0) IceDefence += 200;
    for (int slot = 1; slot <= 9; ++slot) {
        const TEquipSlot& worn = role->EquipSlots[static_cast<size_t>(slot)];
        const auto id = static_cast<uint16_t>(worn.ItemId);
        if (id == 0 || BonusIn(ItemSpecialKind(id), {1, 2, 3})) continue;
        // These ice weapons end the count, the headquarters' share with it.
        if (BonusIn(id, {11179, 12180, 13104, 14094, 15118, 18119})) return;
        // The same four-bit fields as in ApplyGearEnchant, but with the values 11 and 12, which
        // that method does not count. Variant 0xCCB0 gives 15 for z, 5 for y and 5 for x, 25 in
        // all: ice attack in slot 6, ice defence elsewhere.
        const auto w = static_cast<uint16_t>(worn.Variant);
        const int x = (w >> 4) & 15, y = (w >> 8) & 15, z = (w >> 12) & 15;
        int32_t amount = 0;
        if (z == 11) amount += 5;
        if (z == 12) amount += 15;
        if (y == 12) amount += 5;
        if (x == 11) amount += 5;
        (slot == 6 ? IceAttack : IceDefence) += amount;
        if (x == 12 && slot == 6) IceAttack += 20, IceDefence += 100;
    }
    // Must stay after the loop, since the early return above is meant to skip it.
    IceDefence += 50 * HeadquartersLevels[4];
}

// The bonus goes by level band: at level 120 arts 4127 and 4130 give 210 and others 70. Levels
// below 70 or above 200, or no own character, give 0.
int32_t Tzil_HighLevelSkill::MartialArtBonus(uint16_t artId) {
    const int32_t level = OwnRole() != nullptr ? OwnRole()->GetMartialArtLevel(artId) : 0;
    static constexpr int32_t kPlain[5] = {50, 70, 80, 90, 100};
    static constexpr int32_t kArray[5] = {150, 210, 240, 270, 300};
    const int32_t* bands = artId == 4127 || artId == 4130 ? kArray : kPlain;
    if (level >= 70 && level <= 100) return bands[0];
    if (level >= 101 && level <= 130) return bands[1];
    if (level >= 131 && level <= 160) return bands[2];
    if (level >= 161 && level <= 199) return bands[3];
    if (level == 200) return bands[4];
    return 0;
}

void Tzil_HighLevelSkill::DrawBonusPanel(int32_t left, int32_t top, uint8_t visible, uint8_t page) {
    const Tqo_Role* role = OwnRole();
    // The character's weapon and armour strength stand for its attack and defence.
    int32_t attack = role != nullptr ? role->Attr47 : 0;
    int32_t defence = role != nullptr ? role->Attr48 : 0;
    // Copies, so that a battle effect changes only the numbers shown and the stored totals stay as
    // summed.
    int32_t defences[3] = {SunDefence, MoonDefence, StarDefence};
    int32_t effectId = 0;
    uint8_t bonus = 0;
    if (Context().Battle().InBattle() && Context().Battle().ActiveBattleEffect(effectId, bonus)) {
        // With art 4127 at level 120 and a bonus of 10, the defence shown rises by 210 + 30 = 240.
        // Effect 412801 adds the bonus once, not three times, to each of the three defences.
        if (effectId == 412701) defence = MartialArtBonus(4127) + defence + 3 * bonus;
        if (effectId == 413001) attack = MartialArtBonus(4130) + attack + 3 * bonus;
        if (effectId == 412801)
            for (int32_t& d : defences) d = MartialArtBonus(4128) + d + bonus;
    }
    // Three layouts: page 1 takes precedence over visible, and these first values hold when
    // neither applies.
    int32_t attackRow = 338, defenceRow = 366, linesRow = 361, iceRow = 110;
    if (page == 1) attackRow = 75, defenceRow = 103, linesRow = 316, iceRow = 316;
    else if (visible != 0) attackRow = 82, defenceRow = 110, linesRow = 361, iceRow = 338;
    const int32_t columns[3] = {left + 82, left + 154, left + 227};
    const uint16_t colours[3] = {31, 0xFFFF, 2016};
    auto text = [](int32_t x, int32_t y, uint16_t colour, const ByteString& s) {
        // The width is 8 per byte, so an eight-byte cell takes 64 and fits the 72 between the
        // first two columns.
        DrawSizedText(0, x, y, 0, colour, 0, 8 * static_cast<int32_t>(s.size()), 16, s, true);
    };
    static const auto kSeriesLabels = TextPointers(SeriesAttackNames);  // sun, moon, star attack, then defence
    const char* const* kAttackLabels = kSeriesLabels.data();
    const char* const* kDefenceLabels = kSeriesLabels.data() + 3;
    const int32_t attacks[3] = {SunAttack, MoonAttack, StarAttack};
    for (int i = 0; i < 3; ++i) {
        text(columns[i], top + attackRow, colours[i],
             BonusCell("%-4s", kAttackLabels[i]) + BonusCell("%4s", std::to_string(attacks[i])));
        text(columns[i], top + defenceRow, colours[i],
             BonusCell("%-4s", kDefenceLabels[i]) + BonusCell("%4s", std::to_string(defences[i])));
    }
    text(left + 320, top + linesRow, 0xF800, BonusCell("%-2s", "攻") + BonusCell("%5s", std::to_string(attack)));
    text(left + 387, top + linesRow, 0xFFE0, BonusCell("%-2s", "防") + BonusCell("%5s", std::to_string(defence)));
    text(columns[0], top + iceRow, 2047, ByteString("冰攻") + std::to_string(IceAttack));
    text(columns[1], top + iceRow, 2047, ByteString("冰防") + std::to_string(IceDefence));
}

void Tzil_HighLevelSkill::ExpireTimedEffects(uint32_t now) {
    // A tick of 0 means no item is in use. Setting the tick to now restarts the ten minutes, so
    // the reminder returns at that interval instead of every call.
    if (ItemInUseTick != 0 && now - ItemInUseTick > kBonusReminderMs) {
        BonusNote(ItemInUseName + " 使用中");
        ItemInUseTick = now;
    }
    PillEffectRecords& pills = PillEffects();
    for (int pill = 1; pill <= PillEffectRecords::kDefencePills; ++pill) {
        const uint32_t start = pills.defenceTicks[static_cast<size_t>(pill)];
        // Repeats every frame until the server's answer ends the pill.
        if (start != 0 && now - start >= kBonusPillRequestMs && MsgSender())
            SendPorterRequest74(*MsgSender(), ByteString{static_cast<char>(pill), 2});
    }
    // Time in days with a fraction, to compare with practiceExpiry: 129,600,000 ms is 1.5 days.
    const double today = static_cast<double>(NowMs64()) / 86'400'000.0;
    for (int slot = 1; slot <= PillEffectRecords::kEffects; ++slot) {
        PillEffectEntry& e = pills.effects[static_cast<size_t>(slot)];
        if (e.startTick == 0) continue;
        const BonusTimedSlot& t = kBonusTimedSlots[slot];
        // Slot 13 ends by date, but it too needs a non-zero start tick to get this far. The other
        // slots compare elapsed ticks, and reaching the exact duration already ends them.
        const bool over = slot == 13 ? today > pills.practiceExpiry : now - e.startTick >= t.durationMs;
        if (!over) continue;
        e = PillEffectEntry{};
        if (slot == 13) pills.practiceExpiry = 0;
        if (t.sends && MsgSender()) {
            ByteString p{static_cast<char>(slot), 2};
            p += PackInt16(e.itemId) + PackInt16(static_cast<uint16_t>(e.word));
            p.push_back(static_cast<char>(e.itemByte));
            SendPorterRequest80(*MsgSender(), p);
        }
        if (t.notes) BonusNote(PillEndText(slot));
    }
}

}  // namespace qc
