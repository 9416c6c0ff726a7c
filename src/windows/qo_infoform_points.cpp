// The character sheet's two displays that act on points: the special-skill page (page 4),
// whose deduction buttons take an attribute's points back after a question, and the
// attribute-weapon rows of page 3, whose plus button opens the weapon-attribute pop-up.
#include <algorithm>

#include "base/errors.h"
#include "core/client_context.h"
#include "core/stage_weapon_records.h"
#include "engine/texts/game_texts.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_addbutton.h"
#include "windows/item_shared_lists.h"
#include "windows/qo_infoform.h"
#include "world/own_points.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr uint16_t kPointsCaption = 0xFFE0, kPointsValue = 0xFFFF;
const auto kSpecialSkillNames = TextPointers(ResistanceNames);

// Callers pass positions with Left and Top already added, unlike the SetBounds calls of the
// buttons, which take window-relative ones.
void PointsText(int32_t x, int32_t y, const ByteString& text, uint16_t colour, int32_t width, int32_t style = 0) {
    DrawSizedText(0, x, y, style, colour, 0, width, 30, text, true);
}

// Both ends count: 15901 and 15906 pass, 15900 and 15907 do not.
bool IsAttributeWeapon(int32_t item) { return item >= 15901 && item <= 15906; }

}  // namespace

// Attributes count from 1 but the name table from 0, so attribute 5 reads entry 4; anything
// outside 1-5 yields an empty text instead of a bad index.
ByteString Tqo_InfoForm::SpecialSkillName(int32_t attribute) {
    if (attribute < 1 || attribute > 5) return {};
    return kSpecialSkillNames[static_cast<std::size_t>(attribute - 1)];
}

void Tqo_InfoForm::CreatePointControls() {
    for (int32_t n = 1; n <= 5; ++n) {
        auto* b = new Tqo_AddButton(this);
        // Each button sits 2 below the top of its text row in PaintSpecialSkillPage: at 167 beside
        // 165 for n = 1, at 247 beside 245 for n = 5. Change both formulas together.
        b->SetBounds(400, 147 + 20 * n, 11, 11);
        b->Picture = MenuPictureIndex("lottery3");
        b->Tag = n;
        b->OnClickTag = [this](int32_t tag) { OnDeductClick(tag); };
        DeductButtons[static_cast<std::size_t>(n - 1)] = b;
    }
    WeaponPointsButton = new Tqo_AddButton(this);
    WeaponPointsButton->SetBounds(348, 290, 15, 15);
    WeaponPointsButton->Picture = MenuPictureIndex("cwugon22");
    WeaponPointsButton->OnClickTag = [this](int32_t tag) { OnWeaponPointsClick(tag); };
    // Stays hidden until PaintWeaponPoints finds a matching record with points above 0.
    WeaponPointsButton->SetVisible(false);
    SkillScroll = new TMav_ScrollBar(this);
    SkillScroll->SetBounds(420, 166, 25, 170);
    SkillScroll->SetRowCount(5);
    SkillScroll->ResetPosition();
}

void Tqo_InfoForm::ShowPointControls() {
    const bool skills = Page == kSpecialSkillPage;
    // The null tests let this run before CreatePointControls has made the controls.
    for (Tqo_AddButton* b : DeductButtons)
        if (b != nullptr) b->SetVisible(skills);
    if (SkillScroll != nullptr) SkillScroll->SetVisible(skills);
}

// Needs CreatePointControls to have run, as the deduction buttons are used without a null test.
void Tqo_InfoForm::PaintSpecialSkillPage() {
    // The scroll bar paints with the children; the arrows and buttons are shown here.
    for (Tqo_AddButton* b : DeductButtons) b->SetVisible(true);
    PrevButton->SetVisible(true);
    NextButton->SetVisible(true);
    const int32_t x = Left, y = Top;
    PointsText(x + 220, y + 140, "绝技", kPointsCaption, 250, 1);
    const Tqo_Role* role = OwnRole();
    for (int32_t n = 1; n <= 5; ++n) {
        PointsText(x + 230, y + 145 + 20 * n, SpecialSkillName(n), kPointsCaption, 250);
        // SpecialSkillPoints is indexed by the attribute number itself, without the shift by one
        // used for the names; with no role the row shows 0.
        const uint8_t value = role != nullptr ? role->SpecialSkillPoints[static_cast<std::size_t>(n)] : 0;
        PointsText(x + 360, y + 145 + 20 * n, IntToStr(value), kPointsValue, 250);
    }
    PointsText(x + 230, y + 305, "-------------------", kPointsCaption, 250);
    PointsText(x + 230, y + 320, "剩余点数", kPointsCaption, 250);
    const TOwnPoints& points = OwnPoints();
    PointsText(x + 356, y + 320, IntToStr(points.SpecialSkillLeft), kPointsValue, 250);
    PointsText(x + 380, y + 320, points.PointCap != 0 ? "/250" : "/210", kPointsCaption, 250);
}

void Tqo_InfoForm::PaintWeaponPoints() {
    // Without a sect the rows move down by one line of 17: the texts from 272 and 289 to 289 and
    // 306, the button from 290 to 307.
    int32_t offset = 0;
    if (shown_.sectId == 0) {
        offset = 17;
        WeaponPointsButton->SetBounds(348, 307, 15, 15);
    }
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    const TEquipSlot& weapon = role->EquipSlots[6];
    if (!IsAttributeWeapon(weapon.ItemId)) return;
    const auto serial = static_cast<uint16_t>(weapon.Variant);
    const StageWeaponRecords& records = Context().WeaponRecords();
    for (int32_t n = 1; n <= 4; ++n) {
        const TWeaponRecord r = records.Record(StageWeaponRecords::kAttribute, n);
        // The first of the four records whose key matches is drawn and ends the search; with no
        // match nothing is drawn.
        if (r.Key != serial) continue;
        PointsText(Left + 218, Top + 272 + offset, "熟练值", kPointsCaption, 200);
        PointsText(Left + 218, Top + 289 + offset, "属性点", kPointsCaption, 200);
        PointsText(Left + 308, Top + 272 + offset, IntToStr(r.Proficiency), kPointsValue, 200);
        PointsText(Left + 308, Top + 289 + offset, IntToStr(r.Points), kPointsValue, 200);
        if (r.Points > 0) {
            WeaponPointsButton->SetVisible(true);
            // The key travels as the tag, which OnWeaponPointsClick hands to the pop-up as text.
            WeaponPointsButton->Tag = r.Key;
        }
        return;
    }
}

void Tqo_InfoForm::OnDeductClick(int32_t attribute) {
    if (attribute < 1 || attribute > 5 || OwnRole() == nullptr) return;
    // An attribute without points raises no question.
    if (OwnRole()->SpecialSkillPoints[static_cast<std::size_t>(attribute)] == 0) return;
    const ByteString text = "确定扣除「" + SpecialSkillName(attribute) + "」" + "属性" + "的点数";
    // The attribute goes along as the question's tag, so the answer names the attribute asked
    // about without a field to remember it.
    Context().Questions().AskOkCancel(attribute, text, [this](bool ok, int32_t tag) { OnDeductConfirmed(ok, tag); });
}

void Tqo_InfoForm::OnDeductConfirmed(bool ok, int32_t attribute) {
    // Range and sender are tested here too, because the answer comes later than the click that
    // passed the first tests.
    if (!ok || attribute < 1 || attribute > 5 || MsgSender() == nullptr) return;
    // The request carries just the attribute number; the role's points are not changed here.
    OutMessage(49, 29).Byte(attribute).Queue(*MsgSender());
}

void Tqo_InfoForm::OnWeaponPointsClick(int32_t recordId) {
    ListBuilder().BuildListPopup(6, IntToStr(recordId));
}

}  // namespace qc
