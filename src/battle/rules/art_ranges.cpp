/*
 * Works out what a fighter's prepared art can reach. PrepareArtRange picks the local or the side-2
 * path, which settles art, power and style, derives a reach from ArtBand and then applies the
 * exceptions of unit, fight kind, command and item, later ones overriding earlier ones. The
 * results stay in the Human record; RangeFighterOf hands them to the shared attack-area test,
 * which MarkAreaCells runs over part of the grid. The jump range is worked out apart from that,
 * while the clay doll's art and power feed the local path.
 */
#include "battle/rules/art_ranges.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/errors.h"
#include "battle/attack_ranges.h"
#include "battle/equipment_changes.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/war_structures.h"
#include "battle/rules/weapon_rules.h"
#include "battle/war/war_field_rules.h"
#include "core/client_context.h"
#include "kungfu/vy_kfmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

bool ArIn(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

template <typename... T>
bool ArOneOf(int64_t v, T... options) {
    return ((v == options) || ...);
}

// The range style of a move, starting its animation for `owner` (0 the local fighter,
// 1000 + i side-2 fighter i) whose level of the move's art is `level` (the battle's
// own rules of arts 1915, 3314 and 5507 read it).
int32_t ArMoveStyle(int32_t artId, int32_t owner, int16_t level) {
    // Stays 0 when StartMoveAnimation does not write a style.
    int32_t code = 0;
    Required(KFManager()).StartMoveAnimation(artId, code, owner, 0, static_cast<uint16_t>(level));
    return code;
}

// The firearm arts by face 14901..14911, and their reach.
int32_t ArFirearmArt(int32_t face) {
    static constexpr std::array<int32_t, 11> kArts = {397401, 397501, 397601, 397701, 397801, 397901,
                                                      398001, 398101, 401301, 401401, 401501};
    // The face must already be known to lie in 14901..14911. Face 14904 takes entry 3, art 397701,
    // and the same entry of the reach table, 11.
    return kArts[static_cast<size_t>(face - 14901)];
}
uint8_t ArFirearmReach(int32_t face) {
    static constexpr std::array<uint8_t, 11> kReach = {2, 5, 8, 11, 5, 12, 2, 12, 11, 11, 11};
    return kReach[static_cast<size_t>(face - 14901)];
}

uint8_t ArKind13Reach(int32_t role) {
    if (ArIn(role, 1, 9) || ArIn(role, 11, 13) || ArIn(role, 16, 18)) return 5;
    if (role == 10 || role == 20 || role == 21) return 4;
    if (ArOneOf(role, 14, 15, 19)) return 6;
    if (role == 22 || role == 23) return 7;
    return 0;
}

bool ArInternalZero(uint8_t choice, int32_t art) {
    if (choice == 1) return ArOneOf(art, 1000, 1101, 2202, 2300, 2600, 2702, 2801, 3004, 3200, 3402, 3900, 3909);
    if (choice == 2)
        return ArOneOf(art, 1200, 1500, 1900, 1905, 2202, 2300, 2500, 2702, 2801, 2802, 3004, 3402, 3910, 3921);
    return false;
}

void ArPrepareLocal(TJq_Fight& f) {
    Human& h = f.S1(0);
    const bool ownAvatar = h.CharId == Context().OwnCharacter().OwnId();
    const bool firearm = ownAvatar && ArIn(h.FaceCode, 14901, 14911) && f.Command.HoverButton == 3;
    // The firearm's art goes in before the clay doll block, which saves whatever art it replaces
    // in the DollSaved fields.
    if (firearm) {
        h.ArtId = ArFirearmArt(h.FaceCode);
        h.ArtPower = 1;
    }
    if (ArIn(f.ClayDollItem, 58603, 58635)) {
        f.DollSavedArtId = h.ArtId;
        f.DollSavedArtPower = h.ArtPower;
        f.DollSavedArtStyle = ArMoveStyle(h.ArtId, 0, h.ArtPower);
        h.ArtId = ClayDollArt(f.ClayDollItem);
        h.ArtPower = static_cast<int16_t>(ClayDollPower(f.ClayDollItem));
    }
    h.ArtStyle = ArMoveStyle(h.ArtId, 0, h.ArtPower);
    // The band is taken before the change for art 398001 below, so the power of 10 set there does
    // not alter it.
    int32_t band = ArtBand(h.ArtPower, 0);
    if (f.ClayDollItem != 0) {
        h.ArtStyle = 0;
        band = 8;
    }
    if (h.ArtId == 398001) {
        h.ArtStyle = 8;
        h.ArtPower = 10;
    }
    const int32_t role = h.CostumeIndex;
    switch (f.FightKind) {
        case 11:
            h.ArtStyle = ArIn(role, 1, 24) ? 10 : ArOneOf(role, 30, 33) ? 0 : 4;
            h.ArtPower = 100;
            h.AttackRange = role == 30 || ArIn(role, 33, 36) ? 5 : 7;
            break;
        case 13:
            h.ArtStyle = ArIn(role, 1, 9) || ArIn(role, 13, 19) || ArOneOf(role, 22, 23) ? 10 : 4;
            h.ArtPower = 100;
            h.AttackRange = ArKind13Reach(role);
            break;
        // AttackRange keeps its earlier value here; this kind gets its own call to
        // ApplyWarScreenRanges at the end.
        case 19: h.ArtStyle = 8; break;
        default: h.AttackRange = static_cast<uint8_t>(band); break;
    }
    h.ActionArea = 0;
    // Dropping the last two digits leaves the art without its move: 190501 becomes 1905.
    const int32_t art = h.ArtId / 100;
    const uint8_t pc = f.Command.PendingCommand;
    bool areaDone = false;
    if (h.UseItemId == 0) {
        if (ArOneOf(h.ArtId, 101901, 111301, 121201, 190701, 212301, 223301, 230601, 261501, 361101)) {
            h.ArtStyle = 5;
            // Doubled, but not past 10: range 5 becomes 10, while 6 would give 12 and is cut to
            // 10.
            const int32_t twice = h.AttackRange * 2;
            h.AttackRange = static_cast<uint8_t>(twice > 11 ? 10 : twice);
            h.ActionArea = 4;
        } else if (ArOneOf(art, 1322, 1905, 1906)) {
            // The own avatar in its ordinary state: the character model offers no other
            // state yet.
            if (h.ArtPower < 61 || art == 1905) {
                h.AttackRange = 0;
                h.ActionArea = 0;
            } else {
                h.ActionArea = 1;
            }
        } else {
            // Half the band, rounded down, plus one: band 1 gives 1, band 5 gives 3, band 8 gives
            // 5.
            const uint8_t l = static_cast<uint8_t>(band / 2 + 1);
            if (pc == 19) {
                h.AttackRange = l;
            } else if (pc == 17) {
                h.AttackRange = ArInternalZero(f.InternalArtChoice, art) ? 0 : l;
            } else if ((pc == 3 || pc == 27) && (ArIn(h.ArtStyle, 0, 3) || ArOneOf(h.ArtStyle, 6, 7, 9))) {
                // The area becomes as wide as the reach, and areaDone keeps the next block from
                // setting it to 1 and doubling the range.
                h.ActionArea = h.AttackRange;
                areaDone = true;
            } else if (pc == 20 || h.ArtPower < 9 || pc == 4) {
                h.ActionArea = 0;
            } else {
                h.ActionArea = 1;
            }
        }
    }
    if (!areaDone && ArOneOf(art, 2613, 3306) && h.ArtPower > 8 && !ArOneOf(f.FightKind, 11, 13, 15)) {
        h.ActionArea = 1;
        const int32_t twice = h.AttackRange * 2;
        // Here the cap is 8: range 4 becomes 8, and 5 or more is cut to 8.
        h.AttackRange = static_cast<uint8_t>(twice > 9 ? 8 : twice);
    }
    // Set after the band and command rules, so the firearm's own reach replaces theirs.
    if (firearm) h.AttackRange = ArFirearmReach(h.FaceCode);
    if (ArOneOf(f.FightKind, 11, 13) && ArOneOf(art, 2107, 2509, 2613, 2930, 3306, 3827, 3833, 3926, 3957)) {
        h.ActionArea = 1;
        if (h.AttackRange > 8) h.AttackRange = 8;
    }
    // From here on whole sets of values are replaced, so these kinds must stay after the general
    // rules.
    if (f.FightKind == 15) {
        h.ArtStyle = 5;
        h.ArtId = 800901;
        h.ArtPower = 300;
        h.AttackRange = 1;
        h.ActionArea = 0;
    }
    if (f.FightKind == 5 && ArOneOf(h.FormIndex, 1, 2)) {
        h.ArtId = 100601;
        h.ArtStyle = 1;
        const bool first = h.FormIndex == 1;
        h.AttackRange = first ? 2 : 8;
        h.ActionArea = first ? 2 : 8;
        h.ArtPower = first ? 10 : 300;
    }
    if (f.FightKind == 19) ApplyWarScreenRanges(h);
}

void ArPrepareSide2(TJq_Fight& f, int32_t i) {
    Human& h = f.S2(i);
    if (h.CharId == 44008) {
        h.ArtId = 380601;
        h.ArtPower = 1;
        h.Name.clear();  // the fighter record keeps no caption apart from its name
    }
    h.ArtStyle = ArMoveStyle(h.ArtId, 1000 + i, h.ArtPower);
    int32_t reach = ArtBand(h.ArtPower, 1);
    if ((ArIn(h.CharId, 44003, 44999) && h.CharId != 44008) || ArIn(h.CharId, 41391, 41399)) reach = 17;
    // This unit's reach comes from the scale 0 bands instead, and it is mirrored into the
    // behaviour record so that both agree.
    if (h.CharId == 38520) {
        reach = ArtBand(h.ArtPower, 0);
        // The reach byte (byte 2) of the fighter's behaviour record, kept in its first word.
        int32_t& word = f.AiRecords[static_cast<size_t>(i)][0];
        // Swaps byte 2 and leaves the other three: with reach 5, 0x00112233 becomes 0x00052233.
        // Working unsigned keeps the mask and shift clear of the sign bit.
        word = static_cast<int32_t>((static_cast<uint32_t>(word) & 0xFF00FFFFu) | (static_cast<uint32_t>(reach) << 16));
    }
    h.AttackRange = static_cast<uint8_t>(reach);
    h.ActionArea = 0;
    // An item in use leaves the area at the 0 just set.
    if (h.UseItemId != 0) return;
    if (h.ActionState == 4) {
        h.ActionArea = 1;
    } else if (h.ActionState == 3 && (ArIn(h.ArtStyle, 0, 3) || ArOneOf(h.ArtStyle, 6, 7))) {
        h.ActionArea = h.AttackRange;
    } else if (h.ArtPower >= 60 || (h.CharId == 38179 && h.LinkedIndex != -1)) {
        h.ActionArea = 1;
    }
}

}  // namespace

int32_t ArtBand(int32_t value, int32_t scale) {
    if (value < 0) return 8;
    static constexpr std::array<int32_t, 8> kScale0 = {0, 3, 5, 9, 17, 33, 65, 129};
    static constexpr std::array<int32_t, 8> kScale1 = {0, 1, 70, 100, 130, 160, 170, 180};
    const auto& starts = scale == 1 ? kScale1 : kScale0;
    int32_t band = 1;
    // The last start not above the value wins: 12 on scale 0 passes 3, 5 and 9 and lands in band
    // 4; on scale 1 it passes 1 but not 70 and is band 2.
    for (int32_t b = 1; b < 8; ++b)
        if (value >= starts[static_cast<size_t>(b)]) band = b + 1;
    return band;
}

void PrepareArtRange(TJq_Fight& f, bool side2, int32_t index) {
    if (side2) ArPrepareSide2(f, index);
    else ArPrepareLocal(f);
}

int32_t JumpRangeFor(int32_t k, int32_t level, bool slowed) {
    // Per class: the highest level of each range 1..8 (0: that range is not offered);
    // a level above the last span gives nothing.
    struct Span {
        int32_t range, lo, hi;
    };
    // Classes with fewer than six spans are padded with zeroed ones, which the test for range 0
    // below skips.
    static const std::array<std::array<Span, 6>, 6> kTable = {{
        {{{1, 1, 30}, {2, 31, 60}, {3, 61, 600}}},
        {{{1, 1, 25}, {2, 26, 50}, {3, 51, 75}, {4, 76, 600}}},
        {{{2, 1, 20}, {3, 21, 50}, {4, 51, 600}}},
        {{{2, 1, 20}, {3, 21, 50}, {4, 51, 75}, {5, 76, 600}}},
        {{{2, 1, 20}, {3, 21, 40}, {4, 41, 60}, {5, 61, 600}}},
        {{{1, 1, 20}, {2, 21, 40}, {3, 41, 60}, {4, 61, 80}, {6, 81, 99}, {8, 100, 600}}},
    }};
    int32_t range = 0;
    if (k >= 0 && k <= 5)
        for (const Span& s : kTable[static_cast<size_t>(k)])
            if (s.range != 0 && level >= s.lo && level <= s.hi) range = s.range;
    // Class 5 at level 90 has range 6, slowed 3. A range of 3 halves to 1, and a range of 1 stays,
    // so slowing does not take the last cell away.
    if (slowed && range > 1) range /= 2;
    return range;
}

void ComputeJumpRange(TJq_Fight& f) {
    // The light-skill art is the art placed for the light-body basic skill (the eighth),
    // the one the map's flight range is taken from too.
    const Tqo_Role* role = OwnRole();
    const uint16_t j = role != nullptr ? role->EquippedArts[7] : 0;
    // Class 1 stands when the equipped number is above 9998, since such a number is not looked up.
    int32_t k = 1;
    if (j <= 9998) {
        // An art the catalogue does not hold has no class, and so no range.
        const TVy_KFManager* kf = KFManager();
        const KFAtrRecord* a = kf != nullptr ? kf->AttributeAt(kf->FindArtIndex(j)) : nullptr;
        const double kind = a != nullptr ? std::nearbyint(static_cast<double>(a->A)) : -1.0;
        k = kind >= 0 && kind <= 5 ? static_cast<int32_t>(kind) : -1;
    }
    // Without an own role the level is 0, which lies below the first span of every class, so
    // JumpRange becomes 0.
    const int32_t v = role != nullptr ? role->GetMartialArtLevel(j) : 0;
    f.S1(0).JumpRange = Narrow<uint8_t>(JumpRangeFor(k, v, SlowItem().Worn != 0));
}

int32_t OwnWeaponClass(uint16_t w) {
    switch (w) {
        case 15901: return 0;
        case 15902: return 11;
        case 15903: return 14;
        case 15904: return 12;
        case 15905: return 15;
        case 15906: return 13;
        default: return WeaponCommandKind(w);
    }
}

// Art 5506 fits no weapon. Arts without a class of their own need a weapon class up to 10 or above
// 15: 5500 fits class 3 but not class 12.
bool UltimateFitsClass(int32_t art, int32_t c) {
    if (!ArIn(art, 5500, 5529) || art == 5506) return false;
    if (ArOneOf(art, 5501, 5503, 5505, 5512, 5514, 5516, 5526)) return c == 12;
    if (ArOneOf(art, 5507, 5517)) return c == 11;
    if (ArOneOf(art, 5509, 5519, 5528)) return c == 15;
    if (ArOneOf(art, 5510, 5520, 5521)) return c == 13;
    if (art == 5522) return c == 14;
    return c <= 10 || c > 15;
}

bool ClayDollFitsWeapon(int32_t item, uint16_t weapon) {
    const int32_t c = OwnWeaponClass(weapon);
    // These spans must agree with ClayDollArt and UltimateFitsClass: item 58613 attacks with
    // 550101, and its art 5501 wants class 12, just as the second test here does.
    if (ArIn(item, 58603, 58611) || ArIn(item, 58630, 58632)) return c <= 10 || c > 15;
    if (ArIn(item, 58612, 58620)) return c == 12;
    if (ArIn(item, 58621, 58623)) return c == 11;
    if (ArIn(item, 58624, 58629)) return c == 13;
    if (ArIn(item, 58633, 58635)) return c == 15;
    return false;
}

int32_t ClayDollArt(int32_t item) {
    if (!ArIn(item, 58603, 58635)) return 0;
    static constexpr std::array<int32_t, 11> kArts = {550001, 550801, 550401, 550101, 550301, 550501,
                                                      550701, 551001, 552101, 550201, 550901};
    // Three items in a row share an art: 58613 gives 10 / 3 = 3, which is 550101.
    return kArts[static_cast<size_t>((item - 58603) / 3)];
}

int32_t ClayDollPower(int32_t item) {
    if (!ArIn(item, 58603, 58635)) return 0;
    // The place within the three sets the power to 200, 250 or 300: 58614 leaves remainder 2 and
    // gets 300.
    return 200 + 50 * ((item - 58603) % 3);
}

RangeFighter RangeFighterOf(const Human& h) {
    RangeFighter r;
    r.AttackRange = h.AttackRange;
    r.AreaRadius = h.ActionArea;
    r.AttackShape = h.ArtStyle;
    r.Id = h.CharId;
    r.TargetCellX = h.TargetX;
    r.TargetCellY = h.TargetY;
    return r;
}

bool IsCellInAttackRange(TJq_Fight& f, int32_t row, int32_t column, int32_t fromRow, int32_t fromColumn, int32_t aimRow,
                         int32_t aimColumn, int32_t actionState, int32_t side, int32_t index) {
    const RangeFighter attacker = FighterForRange(
        side, index, [&f](int32_t s, int32_t slot) { return RangeFighterOf(f.Side(s == 1 ? 1 : 2, slot)); });
    // The shared test takes column before row, the reverse of this method's own order; mixing up a
    // pair would mirror the area across the grid's diagonal.
    return InAttackArea(column, row, fromColumn, fromRow, aimColumn, aimRow, actionState, side, attacker);
}

void MarkAreaCells(TJq_Fight& f, int32_t areaRow, int32_t areaColumn) {
    Human& own = f.S1(0);
    const int32_t last = f.GridSize;
    if (!own.Present || own.Fallen || !own.Arrived) return;
    if (areaRow < 0 || areaRow > last || areaColumn < 0 || areaColumn > last) return;
    // The arts reach at most 8 cells (their bands) and an area lies within reach of the
    // origin or next to the aimed cell: 20 around the aimed cell covers every shape.
    constexpr int32_t kAreaSearch = 20;
    bool token = false;
    // The search square is clipped to the grid, so at most 41 by 41 cells are tested.
    for (int32_t row = std::max(0, areaRow - kAreaSearch); row <= std::min(last, areaRow + kAreaSearch); ++row)
        for (int32_t column = std::max(0, areaColumn - kAreaSearch); column <= std::min(last, areaColumn + kAreaSearch);
             ++column) {
            if (!IsCellInAttackRange(f, row, column, own.TargetY, own.TargetX, areaRow, areaColumn, own.ActionState, 1, 0))
                continue;
            f.Cell(column, row).AreaMark = 1;
            // token stands first so that the token lookup is skipped once one such cell has been
            // found.
            token = token || IsAreaTokenCell(f, row, column);
        }
    if (token) f.AreaAttackReady = 1;
}

}  // namespace qc
