#include "windows/item_manuals.h"


#include <cmath>
#include <initializer_list>
#include <string>

#include "base/errors.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "core/server_clock.h"
#include "core/stage_session.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "kungfu/vy_kfmanager.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_gates.h"
#include "windows/command_panel_fields.h"
#include "windows/growth_window_links.h"
#include "windows/qo_itemform.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct ManRange {
    int32_t lo, hi;
};

bool ManIn(uint16_t id, std::initializer_list<ManRange> ranges) {
    for (const ManRange& r : ranges)
        if (id >= r.lo && id <= r.hi) return true;
    return false;
}

void ManNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void ManHide() {
    if (MenuHandler() != nullptr && ItemForm() != nullptr) MenuHandler()->HideLater(ItemForm());
}

bool ManInBattle() { return Context().Battle().InBattle(); }

bool ManCarries(uint16_t item, int32_t n) { return OwnRole() != nullptr && OwnRole()->CountItem(item) >= n; }

ByteString ManArtName(uint16_t art) { return KFManager() != nullptr ? KFManager()->GetArtName(art, 0) : ByteString(); }

// The martial art a manual teaches: the word at byte 174 of its record, 0 without one.
uint16_t ManualArt(uint16_t id) { return static_cast<uint16_t>(ItemRecordOfId(id).KindParam); }

// The level checks of a manual: the art must be learned and below level 200.
bool ManualLevelRefused(uint16_t art) {
    const int32_t level = OwnRole() != nullptr ? OwnRole()->GetMartialArtLevel(art) : 0;
    if (level < 1) return ManNote(ManArtName(art) + "等级不足"), true;
    if (level >= 200) return ManNote(ManArtName(art) + "等级超过200级"), true;
    return false;
}

// The manual is used (kind 3 sends the plain item use, kind 7 the use with its extra
// value) and remembered by the command panel for the server's answer.
void UseManual(const IdFamilyUse& u, int kind, int32_t extra) {
    Context().OwnCharacter().UseItemAt(kind, u.index, extra);
    CommandPanel().RememberItem(u.id, u.word, u.itemByte);
}

bool ManualTraining(int trainingClass) {
    // The inventory window is made with the game windows, before any item is used.
    if (ItemForm() == nullptr) return false;
    return ItemForm()->CheckManualTraining(trainingClass);
}

bool MasterStudy(uint16_t art) {
    if (ItemForm() == nullptr) return false;
    return ItemForm()->CheckMasterManualStudy(art);
}

bool IsMasterManual(uint16_t id) {
    return ManIn(id, {{33550, 33552}, {33620, 33622}, {33727, 33728}, {33785, 33787}, {57901, 57950}});
}

bool IsSecretBook(uint16_t id) {
    return ManIn(id, {{33612, 33615}, {33704, 33709}, {33818, 33819}, {33852, 33852}, {57967, 57980},
                      {58668, 58678}});
}

bool IsPracticeDummy(uint16_t id, int& kind) {
    static constexpr uint16_t kDummies[] = {58495, 63554, 63576, 28285, 28286, 28287,
                                            28288, 28309, 28344, 37849, 28348};
    for (int k = 0; k < 11; ++k)
        if (kDummies[k] == id) return kind = k, true;
    return false;
}

// The index of the first entry of the third bag that holds the item, -1 for none.
int32_t FindBag3Entry(uint16_t itemId) {
    if (OwnRole() == nullptr || itemId == 0) return -1;
    const TRoleBag& bag = OwnRole()->Bag(3);
    for (size_t i = 0; i < bag.Places.size(); ++i)
        if (bag.Places[i].Id() == itemId) return static_cast<int32_t>(i);
    return -1;
}

// The violet oil waives the learn points of a master manual: on OK the remembered manual
// is used with the oil as its extra value, on cancel it is studied without the oil. The
// use names the first bag-3 entry that holds the manual when the answer comes (the bag
// may have changed under the question); a manual no longer carried is neither checked
// nor used.
void VioletOilAnswer(bool ok, const IdFamilyUse& manual) {
    if (ItemForm() == nullptr) return;
    IdFamilyUse carried = manual;
    carried.index = FindBag3Entry(manual.id);
    if (carried.index < 0) return;
    if (ok) ItemForm()->LearnPointWaiver = true;
    if (!ItemForm()->CheckMasterManualStudy(ManualArt(manual.id))) {
        if (ok) ItemForm()->LearnPointWaiver = false;
        return;
    }
    UseManual(carried, 7, ok ? 28408 : 0);
}

bool MasterManual(const IdFamilyUse& u) {
    if (ItemForm() != nullptr) ItemForm()->LearnPointWaiver = false;
    if (ManCarries(28408, 1) && !ManInBattle()) {
        Required(OKCancelForm()).AskOkCancel(0, "你身上有紫罗兰精油要使用它吗?",
                                             [u](bool ok, int32_t) { VioletOilAnswer(ok, u); });
        return false;  // the use goes on by the item's kind
    }
    if (!ManInBattle() && MasterStudy(ManualArt(u.id))) UseManual(u, 7, 0);
    ManHide();
    return true;
}

// The manuals whose level checks come first.
bool Manual(const IdFamilyUse& u) {
    const uint16_t id = u.id;
    const uint16_t art = ManualArt(id);
    if (!ManualLevelRefused(art)) {
        if (ManIn(id, {{56001, 56999}})) {
            if (ManualTraining(0)) UseManual(u, 3, 0);
        } else if (ManIn(id, {{57001, 57499}})) {
            if (InEveningEvent(ServerDateTime())) ManNote("活动期间无法使用");
            else if (ManualTraining(1)) UseManual(u, 3, 0);
        } else if (ManIn(id, {{33618, 33619}, {33782, 33784}, {57501, 57523}})) {
            if (ItemForm() != nullptr && ItemForm()->CheckLifetimeMemberStudy(art)) UseManual(u, 7, 0);
        } else if (ManualTraining(2)) {
            UseManual(u, 7, 0);
        }
    }
    ManHide();
    return true;
}

bool SecretBook(const IdFamilyUse& u) {
    if (ManInBattle()) return ManNote("战斗中不能使用此物品"), true;
    EventRuleLinks& rules = EventRuleSlot().Get();
    const ByteString full = rules.CheckArtListFull();
    if (!full.empty()) return ManNote(full), true;
    const int32_t level = rules.ManualLevel(u.id);
    if (level < 1) return ManNote("条件不足,无法阅读"), true;
    Required(OKCancelForm());
    OKCancelForm()->AskOkCancel(u.index,
                                ByteString("「使用秘笈,将可获得") + SecretBookArtName(u.id) + "武功" +
                                    std::to_string(level) + "级，确定要使用吗？」",
                                [](bool ok, int32_t index) {
                                    if (ok) Context().OwnCharacter().UseItemAt(3, index, 0);
                                });
    return true;
}

// The art each art scroll teaches, which its rule is asked about.
int32_t ScrollArt(uint16_t id) {
    switch (id) {
        case 57981: return 4247;
        case 58662: return 4021;
        case 58663: return 3827;
        case 58664: return 4019;
        case 58665: return 4018;
        case 58666: return 4010;
        case 58667: return 4020;
        case 58451: return 3809;
        case 58452: return 3879;
        default: return 0;
    }
}

int32_t LearnedArtCount(const Tqo_Role& role) {
    int32_t n = 0;
    for (const TMartialArt& a : role.MartialArts) n += a.ArtId != 0 ? 1 : 0;
    return n;
}

bool SpecialArtBook(const IdFamilyUse& u) {
    EventRuleLinks& rules = EventRuleSlot().Get();
    if (ManIn(u.id, {{58652, 58661}, {58998, 58998}})) {
        // The special-art rule refuses a battle use itself.
        const ByteString refusal = rules.CheckSpecialArtItem(u.id);
        if (!refusal.empty()) return ManNote(refusal), true;
        if (OwnRole() != nullptr && LearnedArtCount(*OwnRole()) >= 50) return ManNote("可以学习的特殊武功已经满了"), true;
    } else {
        if (ManInBattle()) return ManNote("战斗中不能使用此物品"), true;
        const ByteString refusal = rules.CheckArtScroll(ScrollArt(u.id));
        if (!refusal.empty()) return ManNote(refusal), true;
    }
    Context().OwnCharacter().UseItemAt(3, u.index, 0);
    ManHide();
    return true;
}

// 葵花宝典: its conditions in order, then the question unless the character is prepared.
bool SunflowerBook(const IdFamilyUse& u) {
    const Tqo_Role* r = OwnRole();
    if (r == nullptr) return true;
    if (r->GetMartialArtLevel(3004) >= 1) ManNote("已有葵花宝典武功");
    else if (r->Attr31 < 30) ManNote("胆识不足");
    else if (r->Attr32 < 40) ManNote("悟性不足");
    else if (r->Attr35 < 50) ManNote("机敏不足");
    else if (r->Attr68 < 46000) ManNote("江湖历练不足");
    else if (r->Skills[5].Level < 100) ManNote("基本内功不足");
    else if (OnlineCounter() <= 192000) ManNote("上线时数不足");
    // The castration byte: a character not yet castrated is asked first; OK runs the
    // panel's command 3009.
    else if (r->Attr37 == 0)
        Context().Questions().AskOkCancel(0, "欲练神功，引刀自宫", [](bool ok, int32_t) {
            if (ok) ExecuteCommand(Context(), 3009);
        });
    else Context().OwnCharacter().UseItemAt(3, u.index, 0);
    ManHide();
    return true;
}

bool PracticeDummy(int kind) {
    const int32_t own = Context().OwnCharacter().OwnId();
    if (own >= 71 && own <= 400) return true;
    if (Context().OwnCharacter().MapId() == 1802) return ManNote("此处无法修练武功"), true;
    if (GameCursor() != nullptr && GameCursor()->CursorNumber != 0) return true;
    // Nor while the scene waits for a map event's window.
    if (SceneCtrl() != nullptr && SceneCtrl()->EffectWaiting) return true;
    GrowthWindowSlot().Get().OpenMartialArtPoints(static_cast<uint8_t>(kind));
    ManHide();
    return true;
}

bool PracticeBook(const IdFamilyUse& u) {
    if (ManInBattle()) return ManNote("战斗中不能使用此物品"), true;
    const bool skillBook = !ManIn(u.id, {{58679, 58900}});
    if (skillBook && OwnRole() != nullptr && OwnRole()->RideId != 0) return ManNote("目前状态不能修练"), true;
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    if (skillBook && own != nullptr && own->Horse != nullptr) return ManNote("骑马中不能使用修练书"), true;
    CommandPanel().RememberItem(u.id, u.word, u.itemByte);
    Context().CraftingWorld().PracticeWithItem(u.id);
    ManHide();
    return true;
}

}  // namespace

bool InEveningEvent(double dateTime) {
    // Whole seconds of the day, rounded so that 22:00:00 stored as a fraction stays 22:00:00.
    const double day = dateTime - std::floor(dateTime);
    const auto seconds = static_cast<int64_t>(std::llround(day * 86400.0)) % 86400;
    return seconds >= 20 * 3600 && seconds <= 22 * 3600;
}

const char* SecretBookArtName(uint16_t id) {
    static const auto kNames = TextPointers(ItemMartialArtNames);
    int n = -1;
    if (id >= 58668 && id <= 58678) n = id - 58668;
    else if (id >= 57967 && id <= 57977) n = id - 57967 + 1;
    else if (id == 57978) n = 11;
    else if (id == 57979 || id == 57980) n = 12;
    else if (id == 33612 || id == 33613) n = 13;
    else if (id == 33614 || id == 33615) n = 14;
    else if (id == 33706 || id == 33707) n = 15;
    else if (id == 33708 || id == 33709) n = 16;
    else if (id == 33818 || id == 33819) n = 17;
    else if (id == 33852) n = 18;
    return n < 0 ? "" : kNames[n];
}

bool IsManualItem(uint16_t id) {
    int kind = 0;
    return ManIn(id, {{56001, 56999}, {57001, 57499}, {33618, 33619}, {33782, 33784}, {57501, 57523},
                      {33553, 33557}, {33624, 33635}, {33742, 33742}, {33788, 33813}, {57701, 57900},
                      {57981, 57981}, {58652, 58667}, {58998, 58998}, {58451, 58452}, {58005, 58005},
                      {58679, 58922}, {63182, 63511}}) ||
           IsMasterManual(id) || IsSecretBook(id) || IsPracticeDummy(id, kind);
}

bool UseManualItem(const IdFamilyUse& u) {
    const uint16_t id = u.id;
    int kind = 0;
    if (IsMasterManual(id)) return MasterManual(u);
    if (IsSecretBook(id)) return SecretBook(u);
    if (ManIn(id, {{58652, 58667}, {58998, 58998}, {57981, 57981}, {58451, 58452}})) return SpecialArtBook(u);
    if (id == 58005) return SunflowerBook(u);
    if (IsPracticeDummy(id, kind)) return PracticeDummy(kind);
    if (ManIn(id, {{58679, 58922}, {63182, 63511}})) return PracticeBook(u);
    return Manual(u);
}

}  // namespace qc
