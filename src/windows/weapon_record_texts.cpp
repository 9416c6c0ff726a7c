#include "windows/weapon_record_texts.h"

#include <string>

#include "core/client_context.h"
#include "kungfu/vy_kfmanager.h"

namespace qc {

ByteString WeaponAttributeName(int32_t kind) {
    switch (kind) {
        case 1: return "视";
        case 2: return "隐";
        case 3: return "召";
        case 4: return "唤";
        case 11: return "爆";
        case 12: return "回";
        case 13: return "吸";
        case 14: return "补";
        case 15: return "攻";
        case 16: return "防";
        case 17: return "反";
        default: return {};
    }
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
