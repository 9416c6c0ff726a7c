/*
 * Decides whether a weapon kind, a reference art and a name are acceptable for a self-created art.
 * The functions keep no state: they judge the values passed in, asking the art catalogue where
 * needed. CheckCreationKind answers with a refusal text, while CollectReferenceArts filters the
 * role's arts through IsReferenceArtCandidate and then by power, kind and level.
 */
#include "kungfu/mav_mainwugon.h"

#include <algorithm>
#include <string>

#include "core/dirty_words.h"
#include "kungfu/vy_kfmanager.h"
#include "kungfu/zil_wugontrain_rules.h"
#include "world/qo_role.h"

namespace qc {

// The staff row is "棍" (basic art 4, 基本棍法). Lists of the other script read its bytes as
// "匆", which names no weapon.
const std::array<WeaponKindRow, 6> kWeaponKindRows = {
    {{"剑", 2}, {"刀", 0}, {"棍", 4}, {"掌", 11}, {"鞭", 3}, {"枪", 1}}};

namespace {

constexpr uint8_t kPalmKind = 11;
constexpr int32_t kPalmWeaponFamily = 18;

// The weapon classes of the item records 1-5 as basic-art indices.
int32_t KindOfWeaponClass(uint8_t weaponClass) {
    // The result -1 equals no kind, so a held item of any other class fails the weapon test in
    // CheckCreationKind.
    switch (weaponClass) {
    case 1: return 0;
    case 2: return 2;
    case 3: return 4;
    case 4: return 1;
    case 5: return 3;
    default: return -1;
    }
}

bool IsNonReferenceArt(int32_t id) {
    static constexpr int32_t kIds[] = {3858, 2606, 3842, 1519, 2709, 3865, 2611, 3828,
                                       3867, 2511, 3811, 1033, 3808, 3873, 3862};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

// Codes are the lead byte times 256 plus the trail byte. The table is not sorted to its end, so it
// needs the linear search.
bool IsForbiddenNameCode(uint16_t code) {
    static constexpr uint16_t kCodes[] = {
        0xA0FF, 0xA140, 0xA144, 0xA14E, 0xA14F, 0xA152, 0xA1A3, 0xA1AB, 0xA1C6, 0xA1C8, 0xA1C9, 0xA1DF,
        0xA207, 0xA209, 0xA20A, 0xA220, 0xA258, 0xA3BB, 0xA3BC, 0xA3DE, 0xA3F8, 0xC6BF, 0xC6D9, 0xC73E,
        0xC73F, 0xC761, 0xC77B, 0xC803, 0xC81D, 0xF9FF, 0xFA40, 0xFA44, 0xFA4E, 0xFA4F, 0xFA52, 0xFAA3,
        0xFAAB, 0xFAC6, 0xFAC8, 0xFAC9, 0xFADF, 0xFB07, 0xFB09, 0xFB0A, 0xFB20, 0xFB58, 0xFCBB, 0xFCBC,
        0xFCDE, 0xFCF8, 0xFD1F, 0xFD39, 0xFFC4, 0xFFF9, 0xFFFA, 0xFFFF, 0xC858, 0xFD74, 0xFCAB, 0xFC61};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

bool ArtOfKind(const TVy_KFManager& kf, int32_t id, uint8_t kind) {
    if (id <= 9999) {
        const KFAtrRecord* a = kf.AttributeAt(kf.FindArtIndex(id));
        // The record stores kinds shifted by one, so basic art 0 is found as 1 and a stored 0
        // matches no kind.
        return a != nullptr && std::any_of(a->SkillKinds.begin(), a->SkillKinds.end(),
                                           [kind](uint8_t k) { return k == kind + 1; });
    }
    // Above 9999 the catalogue index itself is compared with the kind. Among the ids that pass
    // IsReferenceArtCandidate only 10000 gets here.
    return kf.FindArtIndex(id) == kind;
}

}  // namespace

int32_t RequiredCreationLevel(int32_t artNumber) { return artNumber == 2 ? 80 : artNumber == 3 ? 100 : 60; }

ByteString CheckCreationKind(uint8_t kind, int32_t artNumber, const CreationHolding& holding) {
    // The tests run in the order equipped art, weapon, level, and the first failure gives the
    // text. Kinds 5-10 have no weapon test.
    if (!holding.ArtEquipped) return "此类武功尚未装备";
    if (kind == kPalmKind) {
        // Bare hands or a palm weapon.
        if (holding.WeaponId != 0 && holding.WeaponId / 1000 != kPalmWeaponFamily) return "自创武功必须搭配相对应的武器";
    } else if (kind <= 4) {
        // Unlike the palm kind, kinds 0-4 refuse bare hands.
        if (holding.WeaponId == 0 || KindOfWeaponClass(holding.WeaponClass) != kind) return "自创武功必须搭配相对应的武器";
    }
    const int32_t required = RequiredCreationLevel(artNumber);
    // The size test keeps the name lookup inside the table. A second own art with basic level 79
    // is refused here, as it needs 80.
    if (holding.BasicLevel < required && kind < kBasicArtNames.size())
        return kBasicArtNames[kind] + ("等级必须" + std::to_string(required)) + "级";
    return {};
}

bool IsReferenceArtCandidate(const TVy_KFManager& kf, int32_t id) {
    // These tests do not depend on the weapon kind; the kind is matched later, in
    // CollectReferenceArts.
    if (IsNonReferenceArt(id) || id > 10000) return false;
    const uint8_t category = kf.GetArtCategory(id);
    if (category == 1 || category == 4) return false;
    return kf.GetArtListMark(id) != 1;
}

std::vector<ReferenceArt> CollectReferenceArts(const TVy_KFManager& kf, const Tqo_Role& role, uint8_t kind,
                                               int32_t leastLevel) {
    std::vector<ReferenceArt> arts;
    for (const TMartialArt& a : role.MartialArts) {
        const int32_t d = a.ArtId;
        if (d == 0 || !IsReferenceArtCandidate(kf, d)) continue;
        // Ids below 100 skip the power test; from 100 on, an art whose value reaches 50 is left
        // out.
        if (d >= 100 && !(kf.GetArtPower(d, 100) < 50)) continue;
        if (kf.FindArtIndex(d) == -1 || !ArtOfKind(kf, d, kind)) continue;
        // The limit itself passes: with leastLevel 60 an art of level 60 is kept. Results follow
        // the order of the role's places.
        if (a.Level < leastLevel) continue;
        arts.push_back({kf.GetArtName(d, 0), d, a.Level});
    }
    return arts;
}

bool IsBadArtName(const ByteString& name) {
    // The word filter sees the whole name before the bytes are walked; for an empty name it alone
    // decides.
    if (ContainsDirtyWord(name)) return true;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(name[i]);
        if (b >= 0x80) {
            // A lead byte without its trail byte counts as bad.
            if (i + 1 >= name.size()) return true;
            if (IsForbiddenNameCode(static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(name[i + 1])))) return true;
            // Skipping the trail byte keeps the pairs aligned. In B0 A1 A3 B0 the codes tested are
            // B0A1 and A3B0, never the forbidden A1A3 that straddles them.
            ++i;
        } else if (b == 0x00 || b == 0x20) {
            return true;
        }
    }
    return false;
}

bool CreationCloseCancels(uint8_t mode, uint8_t role, bool handedOn) {
    // Once handed on, closing cancels in no mode. Otherwise mode 3 cancels for every role, mode 4
    // for role 1 alone.
    if (handedOn) return false;
    return mode == 3 || (mode == 4 && role == 1);
}

}  // namespace qc
