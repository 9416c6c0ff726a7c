#include "windows/weapon_record_texts.h"

#include <string>

#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "kungfu/vy_kfmanager.h"

namespace qc {

ByteString WeaponAttributeName(int32_t kind) {
    // Codes 1-17 index the full list of short names (codes 5-10 name nothing).
    if (kind < 1 || kind > static_cast<int32_t>(SpecialSkillShortNamesFull.size())) return {};
    return ByteString(SpecialSkillShortNamesFull[kind - 1]);
}

ByteString WeaponRecordText(const TWeaponRecord& record, int32_t attribute) {
    const int32_t kind = attribute == 1 ? record.AKind : record.BKind;
    const int32_t value = attribute == 1 ? record.AValue : record.BValue;
    const ByteString name = WeaponAttributeName(kind);
    if (name.empty()) return "尚未设定武器属性";
    if (kind == 11) {
        // The burst names the art it fires; own arts are looked up as the own character's.
        const ByteString art = KFManager() != nullptr ? KFManager()->GetArtName(record.ArtId, 0) : ByteString();
        return "属性:" + name + " (" + art + ") +" + std::to_string(value);
    }
    return "属性:" + name + " +" + std::to_string(value);
}

ByteString AttributeWeaponText(int32_t record, int32_t attribute) {
    return WeaponRecordText(Context().WeaponRecords().Record(StageWeaponRecords::kAttribute, record), attribute);
}

ByteString SpecialWeaponText(int32_t record, int32_t attribute) {
    return WeaponRecordText(Context().WeaponRecords().Record(StageWeaponRecords::kSpecial, record), attribute);
}

}  // namespace qc
