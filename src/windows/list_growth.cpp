/*
 * Answers the pop-up choices that develop a character: treasure rewards and uses, the third
 * rebirth, practice dummies, element pills and weapon attributes. Rewards, uses and dummies first
 * ask an OK/cancel question whose tag encodes the line, and the matching confirm procedure takes
 * the offset off again; pills and weapon attributes are sent at once. Choices arrive as 1-based
 * lines, and one outside the list is ignored. The offsets differ between the pairs, so a choose
 * procedure and its confirm procedure must be changed together.
 */
#include "windows/list_growth.h"

#include "base/byte_io.h"
#include "base/bytestring.h"
#include "base/random.h"
#include "core/client_context.h"
#include "core/stage_weapon_records.h"
#include "net/out_codes_028_049.h"
#include "net/qo_comm.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "windows/mav_form.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

const char* const kTreasureRewards[6] = {"任督丹", "生日祝福", "属性提升", "气血涌现", "浴火重生", "随机财富"};
const char* const kTreasureUses[3] = {"人物三转", "属性提升", "随机财富"};
const char* const kDummyLevels[6] = {"一", "二", "三", "四", "五", "六"};

// Each value is cut to a single byte, so callers pass numbers up to 255. Without a connection
// object the message is dropped.
void QueueBytes(std::initializer_list<int> bytes) {
    ByteString m;
    for (int b : bytes) m.push_back(static_cast<char>(b));
    if (Commute() != nullptr) Commute()->QueueMessage(m);
}

void AskGrowthChoice(int32_t tag, const ByteString& name, void (*answer)(bool, int32_t)) {
    Context().Questions().AskOkCancel(tag, "确定选择「" + name + "」", [answer](bool ok, int32_t t) { answer(ok, t); });
}

void ClearGrowthTexts() {
    if (Mav_Form() != nullptr) Mav_Form()->TextList.clear();
}

// The third rebirth: refused with a note unless the channels are opened, the rebirth is
// not made yet and the arts qualify; then asked of the server, and the face and hair
// picker opens in its rebirth mode (3). The flag is set only with a new picker: an open
// one keeps the flag it was opened with.
void ChooseThirdRebirth() {
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    if (OwnStatus().ChannelOpened == 0) return Context().MessageLog().AddNote("尚未舒精活脉", 0);
    if (role->ThirdRebirthFlag != 0) return Context().MessageLog().AddNote("选项不符,你已完成人物三转", 0);
    if (!ThirdRebirthConditionMet(*role)) return Context().MessageLog().AddNote("条件不足", 0);
    // The third byte continues one numbering: ConfirmTreasureReward sends 1 to 6, this sends 7,
    // and ConfirmTreasureUse sends 8 and 9.
    QueueBytes({155, 56, 7});
    // Has to be asked before Open below, which could otherwise make the picker exist already.
    if (!NpcWindows().Exists("Tzv_FaceOffForm")) role->ThirdRebirthFlag = 1;
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    // Without an own avatar both figures are passed as 0.
    const int32_t base = own != nullptr ? own->GetBaseFigure() : 0, shown = own != nullptr ? own->GetFigure() : 0;
    NpcWindows().Open("pets", "Tzv_FaceOffForm", NpcWindowCall{"ShowPicker", {base, shown, 3}, {}, {}});
}

}  // namespace

// One art from each of three groups is enough, and the third group has two alternatives with their
// own thresholds.
bool ThirdRebirthConditionMet(const Tqo_Role& role) {
    struct Span {
        uint16_t from, to;
    };
    // The level must be greater than the threshold: against 137, level 137 fails and 138 passes.
    // The spans include both ends.
    const auto heldAbove = [&role](std::initializer_list<Span> spans, int32_t above) {
        for (const Span& s : spans)
            for (uint32_t id = s.from; id <= s.to; ++id)
                if (role.GetMartialArtLevel(static_cast<uint16_t>(id)) > above) return true;
        return false;
    };
    return heldAbove({{2202, 2202}, {3843, 3843}, {4023, 4031}}, 137) &&
           heldAbove({{3827, 3827}, {4010, 4010}, {4018, 4021}, {4247, 4247}}, 269) &&
           (heldAbove({{5500, 5502}, {5504, 5504}, {5507, 5507}, {5510, 5510}, {5522, 5522}, {5524, 5527}, {5529, 5529}}, 341) ||
            heldAbove({{5503, 5503}, {5505, 5505}, {5509, 5509}, {5516, 5516}, {5521, 5521}, {5523, 5523}, {5528, 5528}}, 349));
}

void ChooseTreasureReward(int32_t line) {
    if (line < 1 || line > 6) return;
    AskGrowthChoice(line + 10, kTreasureRewards[line - 1], ConfirmTreasureReward);
}

void ConfirmTreasureReward(bool ok, int32_t tag) {
    if (ok && tag >= 11 && tag <= 16) QueueBytes({155, 56, tag - 10});
    // Runs after a cancel too, so the names are cleared whatever the answer.
    ClearGrowthTexts();
}

void ChooseTreasureUse(int32_t line) {
    if (line < 1 || line > 3) return;
    AskGrowthChoice(line, kTreasureUses[line - 1], ConfirmTreasureUse);
}

void ConfirmTreasureUse(bool ok, int32_t tag) {
    if (ok) {
        if (tag == 1) {
            ChooseThirdRebirth();
        } else if (tag == 2 || tag == 3) {
            // Tag 2 sends 8 and tag 3 sends 9; tag 1 goes through the rebirth checks instead.
            QueueBytes({155, 56, tag + 6});
        }
    }
    ClearGrowthTexts();
}

void ChoosePracticeDummy(int32_t line) {
    if (line < 1 || line > 6) return;
    // The offset is 11 here, giving tags 12 to 17.
    AskGrowthChoice(line + 11, ByteString(kDummyLevels[line - 1]) + "级" + "练功木偶", ConfirmPracticeDummy);
}

void ConfirmPracticeDummy(bool ok, int32_t tag) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    // PurposeValue says which place UseItemAt acts on, and -1 means there is none, so nothing is
    // used or sent.
    if (ok && tag >= 12 && tag <= 17 && f->PurposeValue != -1) {
        Context().OwnCharacter().UseItemAt(3, f->PurposeValue, 0);
        if (MsgSender() != nullptr) {
            ActionValues v;
            v.p2 = 1, v.p3 = 1, v.p4 = 0, v.p5 = 3, v.p6 = 0, v.p7 = 0;
            // Levels 1 to 6 become 12021 to 12026: tag 14 is level 3 and gives 12023.
            v.p8 = 12020 + (tag - 11);
            v.p9 = Random().Next(99999);
            SendAction(*MsgSender(), v);
        }
        f->PurposeValue = 0;
    }
    f->TextList.clear();
}

void ChooseElementPill(int32_t line) {
    // The line is itself the pill number, so no lookup is needed, unlike in ChoosePillToConvert.
    if (line >= 1 && line <= 5) QueueBytes({49, 175, 1, line});
}

void ChoosePillToConvert(int32_t line) {
    // The list shows the pills not carried, in order: line N is the N-th of them. (Counting
    // past the one carried pill in PurposeValue alone would pick a carried pill whenever
    // two are carried.)
    if (line < 1 || line > 5) return;
    int32_t seen = 0;
    for (int32_t number = 1; number <= 5; ++number) {
        // Pills 1 to 5 have the ids 37309 to 37313. Without a role none counts as carried, and
        // line N is then pill N.
        const bool carried = OwnRole() != nullptr && OwnRole()->CountItem(static_cast<uint16_t>(37308 + number)) > 0;
        if (carried || ++seen != line) continue;
        QueueBytes({49, 175, 7, number});
        return;
    }
}

// Id 12183 lies within 12181 to 12185 and gives kind 3; an id outside the six ranges gives 0.
int32_t AncientWeaponKind(uint16_t itemId) {
    struct Range {
        uint16_t first, last;
        int32_t kind;
    };
    static constexpr Range kRanges[] = {{11180, 11184, 1}, {14095, 14099, 2}, {12181, 12185, 3},
                                        {15119, 15123, 4}, {13105, 13109, 5}, {18120, 18124, 12}};
    for (const Range& r : kRanges)
        if (itemId >= r.first && itemId <= r.last) return r.kind;
    return 0;
}

void ChooseAncientWeaponAttribute(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr || line < 1 || line > 2 || OwnRole() == nullptr) return;
    // The variant word of the piece in slot 6 is the key to its attribute record, and it is sent
    // along so that the request names the same weapon.
    const auto word = static_cast<uint16_t>(OwnRole()->EquipSlots[6].Variant);
    const StageWeaponRecords& records = Context().WeaponRecords();
    const TWeaponRecord r = records.Record(StageWeaponRecords::kAttribute,
                                           records.FindKey(StageWeaponRecords::kAttribute, word));
    const uint8_t kind = line == 1 ? r.AKind : r.BKind;
    const uint8_t level = line == 1 ? r.AValue : r.BValue;
    // Levels 1 to 9 can be raised. Both refusals return before ClosePopup, so the list stays open
    // for the other line.
    if (level == 0) return Context().MessageLog().AddNote("尚未设定武器属性", 0);
    if (level >= 10) return Context().MessageLog().AddNote("该属性等级已达上限", 0);
    ByteWriter w;
    w.Byte(49);
    w.Byte(114);
    w.UInt16(word);
    w.UInt16(44097);
    w.Byte(kind);
    if (MsgSender() != nullptr) SendWeaponPower(*MsgSender(), w.Take());
    f->ClosePopup();
}

}  // namespace qc
