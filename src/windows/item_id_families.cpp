// The eight id switches of item use, in their order. Guards that only refuse let the use
// go on; actions end it. Families whose windows or records live in parts of the client
// that are not built yet end the use with one "not built" line each, so that nothing is
// sent for them by the kind path either.
#include "windows/item_id_families.h"

#include <initializer_list>
#include <string>

#include "base/errors.h"
#include "core/casino_link.h"
#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "core/pill_effects.h"
#include "core/prize_tables.h"
#include "core/stage_session.h"
#include "base/byte_io.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "base/not_built.h"
#include "engine/tables/item_table.h"
#include "net/out_code_152.h"
#include "net/out_code_158.h"
#include "net/out_codes_128_146.h"
#include "net/out_codes_147_148.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "windows/clay_figure_link.h"
#include "windows/command_panel_fields.h"
#include "windows/growth_window_links.h"
#include "windows/house_tax_command.h"
#include "windows/item_feature_windows.h"
#include "windows/item_list_popups.h"
#include "windows/item_manuals.h"
#include "windows/item_shared_lists.h"
#include "windows/item_target_modes.h"
#include "windows/qo_controlform.h"
#include "windows/qo_itemform.h"
#include "windows/qo_okcancelform.h"
#include "windows/maze_map_link.h"
#include "world/parties.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct FamRange {
    // Bounds are inclusive and wider than the 16-bit id they are compared with.
    int32_t lo, hi;
};

bool FamIn(uint16_t id, std::initializer_list<FamRange> ranges) {
    for (const FamRange& r : ranges)
        if (id >= r.lo && id <= r.hi) return true;
    return false;
}

void FamNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void FamHide() {
    // Does nothing when the menu handler or the inventory window is missing.
    if (MenuHandler() != nullptr && ItemForm() != nullptr) MenuHandler()->HideLater(ItemForm());
}

void FamUse(const IdFamilyUse& u) { Context().OwnCharacter().UseItemAt(3, u.index, 0); }
// The item is used before the inventory is hidden. Refusals that call FamNote alone leave the
// inventory open.
void FamUseHide(const IdFamilyUse& u) { FamUse(u), FamHide(); }

void FamAsk(int32_t value, const ByteString& text, Tqo_OKCancelForm::IntAnswer answer) {
    Required(OKCancelForm());
    // The value travels with the question and returns as the answer's second argument. That is how
    // answer functions without captures learn an entry index, a quick slot or a box kind.
    OKCancelForm()->AskOkCancel(value, text, std::move(answer));
}

bool FamInBattle() { return Context().Battle().InBattle(); }
int32_t FamFightKind() { return Context().Battle().RunningFightKind(); }
// Party and team are two different tests: this one reads the party id of the own HUD data,
// FamInTeam the group held by the group manager. Swapping them would change which uses are
// refused.
bool FamInParty() { return Context().OwnCharacter().Hud().partyId != 0; }
bool FamInTeam() { return GroupManager() != nullptr && GroupManager()->OwnGroup != nullptr; }
bool FamMerchant() {
    const int32_t f = Context().OwnCharacter().Hud().baseFigure;
    // Both ranges are inclusive: figures 11 and 145 count as merchants, 19 and 137 do not.
    return (f >= 11 && f <= 18) || (f >= 138 && f <= 145);
}
// The own avatar's horse link: a horse follows it (ridden or led).
bool FamLeadsHorse() {
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    return own != nullptr && own->Horse != nullptr;
}
// Without a role nothing counts as carried, so the answer is false.
bool FamCarries(uint16_t item, int32_t n) { return OwnRole() != nullptr && OwnRole()->CountItem(item) >= n; }

Tqo_MsgSender* FamSender() {
    return &Required(MsgSender());
}

// The item entry of a request: u16 item id, u16 value word, the item byte.
ByteString FamItemEntry(const IdFamilyUse& u) {
    // Five bytes in this order: two for the id, two for the word, one for the item byte. The timed
    // pills append the same entry to their request.
    ByteWriter w;
    w.UInt16(u.id);
    w.Int16(u.word);
    w.Byte(u.itemByte);
    return w.Take();
}

// The space-and-weight bound: the weight limit must hold the carried weight plus the
// item's margin.
bool FamSpaceUse(const IdFamilyUse& u, int32_t margin) {
    if (OwnRole() == nullptr) return true;
    // The sum is made in 64 bits so that a large carried weight plus the margin cannot overflow.
    // With a limit of 1000 and a margin of 10, 990 carried passes and 991 is refused. A refusal
    // returns true as well, so the later switches are skipped.
    if (int64_t{OwnRole()->GetWeightLimit()} < int64_t{OwnRole()->GetCarriedWeight()} + margin) {
        FamNote("空间或负重不足");
        return true;
    }
    FamUseHide(u);
    return true;
}

// A learn-point or 煞气 question. The answer uses the entry the question carries, so the
// question carries the entry index.
bool FamAskOrRefuse(const IdFamilyUse& u, bool ok, const ByteString& question, const ByteString& refusal,
                    void (*answer)(bool, int32_t)) {
    // The answer is a plain function pointer and can capture nothing, so the entry index goes
    // through the question. The inventory is hidden after a refusal too, and the use ends in both
    // cases.
    if (ok) FamAsk(u.index, question, answer);
    else FamNote(refusal);
    FamHide();
    return true;
}

// The question carries the box picture's kind; the golden key's box remembers its key.
void FamChestAnswer(bool ok, int32_t kind) {
    if (!ok) return;
    // Set before the picture opens, and just for kind 3; other kinds leave BoxKeyItem as it was.
    if (kind == 3) PrizeTables().BoxKeyItem = 37333;
    CasinoLinks().Get().OpenBoxPicture(static_cast<uint8_t>(kind));
}

bool FamChest(const IdFamilyUse& u, uint16_t box, const ByteString& missing, int32_t kind, const ByteString& question) {
    // The test is for the box, since the item being used is the key. Neither is used up here:
    // agreeing leads to FamChestAnswer, which opens the box picture.
    if (!FamCarries(box, 1)) FamNote(missing);
    else FamAsk(kind, question, FamChestAnswer);
    FamHide();
    return true;
}

// No role reads as 0 points, which meets the tests for a low amount in Switch2 and fails those for
// a high one.
int32_t FamLearnPoints() { return OwnRole() != nullptr ? OwnRole()->StudyPoints : 0; }

bool FamPlainHide(uint16_t id) {
    // Ids that are used at once, with the inventory hidden afterwards. Switch2 asks this after its
    // guards and cases, so an id with a guard of its own, such as 63537, meets that guard first.
    return FamIn(id, {{28274, 28274}, {28280, 28281}, {28289, 28298}, {28306, 28308}, {28310, 28310},
                      {37138, 37139}, {37142, 37145}, {37149, 37151}, {37157, 37157}, {37167, 37168},
                      {37173, 37173}, {37183, 37184}, {37193, 37196}, {37201, 37202}, {37214, 37214},
                      {48040, 48040}, {48042, 48043}, {58523, 58523}, {58589, 58589}, {63025, 63025},
                      {63056, 63056}, {63066, 63066}, {63532, 63532}, {63535, 63535}, {63537, 63537},
                      {63551, 63552}, {63561, 63562}, {63578, 63578}, {63586, 63586}, {63592, 63592},
                      {63598, 63598}});
}

bool FamPlainOpen(uint16_t id) {
    // Like FamPlainHide, but the inventory stays open after the use. FamPlainHide is asked first,
    // so an id put in both lists would be hidden.
    return FamIn(id, {{28062, 28062}, {28269, 28269}, {28273, 28273}, {28276, 28279}, {28388, 28388},
                      {29018, 29018}, {31082, 31082}, {33035, 33035}, {35053, 35053}, {37113, 37113},
                      {37117, 37121}, {37126, 37129}, {37132, 37135}, {40295, 40295}, {40332, 40332},
                      {40781, 40781}, {48008, 48008}, {58241, 58242}, {58596, 58602}, {58637, 58637},
                      {63010, 63010}, {63031, 63035}, {63044, 63044}, {63531, 63531}, {63536, 63536},
                      {63538, 63538}});
}

// Items that fill the shared list pop-up (the shared builders' ones are item_shared_lists').
bool FamListItem(uint16_t id) {
    // A membership test that opens nothing. Switch8 asks it after the list builders have had their
    // turn.
    return FamIn(id, {{37136, 37137}, {28299, 28305}, {37509, 37509}, {58521, 58521}, {37122, 37124},
                      {37116, 37116}, {63011, 63011}, {63036, 63036}, {37284, 37284}, {37338, 37338},
                      {58099, 58099}, {58414, 58414}, {58276, 58276}, {37300, 37300}, {44097, 44097},
                      {58118, 58118}, {58384, 58384}, {48033, 48033}, {48024, 48024}, {48028, 48028},
                      {58535, 58535}, {58513, 58513}, {37402, 37402}, {37395, 37401}, {37159, 37161},
                      {58520, 58520}, {58522, 58522}, {37407, 37417}, {37419, 37419}, {37512, 37515},
                      {58526, 58526}});
}

bool FamSectCopy(uint16_t id) {
    return FamIn(id, {{33542, 33542}, {33617, 33617}, {33781, 33781}, {58184, 58194}, {64806, 64807}});
}

// The costume items and their costume codes.
int FamCostumeCode(uint16_t id) {
    // 0 means that the item is no costume. Requests relies on that, so 0 cannot serve as a costume
    // code.
    switch (id) {
        case 58011: return 1;
        case 48019: return 8;
        case 58425: return 9;
        case 31161: return 10;
        case 63018: return 12;
        case 63020: return 13;
        case 63022: return 14;
        case 63021: return 15;
        case 63019: return 16;
        case 37268: return 17;
        default: return 0;
    }
}

struct WindowsIdFamilyInstances {
    IdFamilyState State;
};

}  // namespace

IdFamilyState& ItemIdFamilyState() { return Instance<WindowsIdFamilyInstances>().State; }

bool ItemIdFamilies::Run(const IdFamilyUse& u) {
    // The chain stops at the first switch that returns true; false from all eight leaves the use
    // to the caller. Order matters: a guard in an early switch refuses before a later one can act,
    // and an early action keeps the id from the later switches.
    return Switch1(u) || Switch2(u) || Switch3(u) || Switch4(u) || Switch5(u) || Switch6(u) || Switch7(u) ||
           Switch8(u);
}

// Caps, organisation items, online time, keys and chests; lists by number; guardian
// spirits and the logout study.
bool ItemIdFamilies::Switch1(const IdFamilyUse& u) {
    const uint16_t id = u.id;
    switch (id) {
        case 28283:
        case 28284: {
            // Fame (attribute 61) and 江湖历练 (attribute 68) stop at 100,000,000.
            const uint32_t value = OwnRole() == nullptr ? 0 : id == 28283 ? OwnRole()->Attr61 : OwnRole()->Attr68;
            // Refused from exactly 100000000 on; 99999999 still passes. Without a role the value
            // is 0, so the cap does not stop the use.
            if (value >= 100000000u) return FamNote(id == 28283 ? "名声已达100000000!" : "江湖历练已达100000000!"), true;
            FamUseHide(u);
            return true;
        }
        case 37152: case 37153: case 37154: case 37155:
            // An orgId of 0 is taken as belonging to no organisation. This refusal hides the
            // inventory as well.
            if (Context().OwnCharacter().Hud().orgId == 0) {
                FamNote("你不属于任何组织,无法使用此功能");
                FamHide();
                return true;
            }
            FamUseHide(u);
            return true;
        case 37158:
            // The number before the question is the box kind: 0 and 2 for the keys of box 37156, 1
            // and 3 for those of box 37197. It comes back to FamChestAnswer, which treats 3
            // specially.
            return FamChest(u, 37156, "需有「经典秘宝」才能开启", 0, "确定使用「经典秘钥」开启宝箱吗？");
        case 37257:
            return FamChest(u, 37156, "需有「经典秘宝」才能开启", 2, "确定使用「经典金钥」开启宝箱吗？");
        case 37198:
            return FamChest(u, 37197, "需有「究极宝盒」才能开启", 1, "确定使用「究极金钥」开启宝箱吗？");
        case 37199:
            return FamChest(u, 37197, "需有「究极宝盒」才能开启", 1, "确定使用「究极银钥」开启宝箱吗？");
        case 37333:
            return FamChest(u, 37197, "需有「究极宝盒」才能开启", 3, "确定使用「黄金钥匙」开启宝箱吗？");
        case 37254:
            // Unlike the keys above, this item asks no question: with a 37255 in the bags it is
            // used at once.
            if (!FamCarries(37255, 1)) FamNote("需有「武学宝盒」才能开启");
            else FamUse(u);
            FamHide();
            return true;
        case 37162: case 37186: case 37187: case 37188: case 37189: case 37190: case 37191: case 37368:
            // False from here does not go straight to the use by kind. Run continues with the
            // later switches, and Switch8 calls UseFeatureWindowItem again for the same id. That
            // happens for a guardian spirit whose kind is in neither record.
            return UseFeatureWindowItem(u);
        default: break;
    }
    if (id == 28356 || id == 28319 || FamIn(id, {{31195, 31218}})) {
        // 28356 needs 2000, 28319 needs 2500 and the ids 31195 to 31218 need 1500. A refusal
        // leaves the inventory open; both outcomes end the use.
        if (!HasOnlineHours(id == 28356 ? 2000 : id == 28319 ? 2500 : 1500)) FamNote("累计在线时间不足！");
        else FamUseHide(u);
        return true;
    }
    if (FamIn(id, {{37136, 37137}, {28299, 28305}})) return UseSharedListItem(u);
    return false;
}

// Event and party guards, items that need another item, space and weight, team and
// merchant items, weapon-bound items, learn points and 煞气, jade stones, plain uses; the
// land request; the two use-flag guards.
bool ItemIdFamilies::Switch2(const IdFamilyUse& u) {
    const uint16_t id = u.id;
    const bool inBattle = FamInBattle();
    // The event's item works while fewer than 50 of its monsters are left.
    if (id == 28263 && ControlForm() != nullptr && ControlForm()->Counters.EventRemaining >= 50) return true;
    // Outside a battle and a party nothing returns here. 63537 then reaches FamPlainHide below,
    // while 63534 goes on to the later switches.
    if (id == 63534 || id == 63537) {
        if (inBattle) return FamNote("战斗中不能使用此物品"), true;
        if (FamInParty()) return FamNote("组队状态下不可使用此物品"), true;
    }
    // A flag of 0 refuses. With the flag set the id is not used here but passes on to the later
    // switches.
    if (FamIn(id, {{31701, 31705}}) && state_.useFlag1 == 0) return FamNote("使用条件不符"), true;
    if (FamIn(id, {{31706, 31708}}) && state_.useFlag2 == 0) return FamNote("使用条件不符"), true;
    // The second argument is the weight that must still fit below the limit: 10 here, 61 for
    // 37182.
    if (FamIn(id, {{37174, 37176}}) || id == 63062) return FamSpaceUse(u, 10);
    if (id == 37182) return FamSpaceUse(u, 61);
    if (id == 37169) {
        // A missing 41004 brings no refusal: false lets the later switches see the item.
        if (!FamCarries(41004, 1)) return false;
        FamUseHide(u);
        return true;
    }
    // May be null. The cases below test it before reading, and those that look at the weapon in
    // slot 6 take 0 for a missing role.
    const Tqo_Role* role = OwnRole();
    switch (id) {
        case 63067:
            if (FamInTeam()) return FamNote("组队状况下,不能使用此指令"), true;
            FamUseHide(u);
            return true;
        case 63065:
        case 58593: {
            // Wearing 23062 in slot 8 counts as already in use for 63065 alone. This case reads
            // itemInUse without setting it, unlike 58641 below.
            const bool place8 = id == 63065 && role != nullptr && role->EquipSlots[8].ItemId == 23062;
            if (state_.itemInUse == 1 || place8) return FamNote("已经在使用中..."), true;
            if (!FamMerchant()) return FamNote("非商人不能用..."), true;
            FamUseHide(u);
            return true;
        }
        case 58641:
            if (FamMerchant()) return FamNote("此角色无法使用..."), true;
            if (state_.itemInUse == 1) return FamNote("已经在使用中..."), true;
            FamUse(u);
            // Set after the use, so that a further 58641, 63065 or 58593 is refused while the flag
            // stays 1.
            state_.itemInUse = 1;
            return true;
        case 58638: case 58639: case 58640: case 58642: case 63023: case 63522: case 63533: case 63583: case 63584:
            if (FamMerchant()) return FamNote("此角色无法使用..."), true;
            FamUse(u);
            return true;
        case 44069: {
            const int32_t weapon = role != nullptr ? role->EquipSlots[6].ItemId : 0;
            // Weapons 15901 to 15906 pass; a missing role gives 0 and is refused. The item is then
            // used from bag 4, not from bag 3 as FamUse does.
            if (weapon < 15901 || weapon > 15906) return FamNote("需装备养成武器"), true;
            Context().OwnCharacter().UseItemAt(4, u.index, 0);
            FamHide();
            return true;
        }
        case 44087:
            Context().OwnCharacter().UseItemAt(4, u.index, 0);
            return true;
        case 44048: case 44049: case 44050: case 37111: case 37112: case 37114: case 37115: case 37116: {
            if (inBattle) return true;
            const StageWeaponRecords& records = Context().WeaponRecords();
            const uint16_t weaponId = role != nullptr ? static_cast<uint16_t>(role->EquipSlots[6].ItemId) : 0;
            const uint16_t weaponKey = role != nullptr ? static_cast<uint16_t>(role->EquipSlots[6].Variant) : 0;
            // The shared case splits by number: 44048 to 44050 look among the special weapon
            // records, the lower ids go on to the attribute records. A 0 from FindKey means that
            // the equipped weapon is in neither of the two records searched.
            if (id >= 44048) {
                // Only the own special weapons (records 1 and 2) count.
                if (records.FindKey(StageWeaponRecords::kSpecial, weaponKey, 1, 2) == 0)
                    return FamNote("请先装备属性武器"), true;
                Context().OwnCharacter().UseItemAt(4, u.index, 0);
                return true;
            }
            bool worn = false;
            // Scans records 1 to 20 and stops at the first match. Item id and key must both agree.
            // Records with key 0 are skipped, because without a role weaponId and weaponKey are
            // both 0 and would otherwise match an empty record.
            for (int n = 1; n <= 20 && !worn; ++n) {
                const TWeaponRecord r = records.Record(StageWeaponRecords::kAttribute, n);
                worn = r.Key != 0 && r.ItemId == weaponId && r.Key == weaponKey;
            }
            if (!worn) return FamNote("请先装备上古武器"), true;
            if (id == 37114) {
                // A shortcutSlot of 0 to 7 is taken as a use from that quick slot, so the question
                // carries the slot and ConfirmShortcutRestoreDoll finds the item. From 8 on it
                // carries the entry index instead. The two answers read their number differently
                // and must not be swapped.
                if (state_.shortcutSlot < 8) {
                    FamAsk(state_.shortcutSlot, "确定使用还原娃娃?", ConfirmShortcutRestoreDoll);
                    return true;
                }
                FamAsk(u.index, "确定使用还原娃娃?", [](bool ok, int32_t index) {
                    if (ok) Context().OwnCharacter().UseItemAt(3, index, 0);
                });
                return true;
            }
            // Comes after the worn test, so the list of 37116 needs a matching weapon equipped.
            if (id == 37116) return UseSharedListItem(u);
            FamUse(u);
            return true;
        }
        case 58399:
            // Exactly 500000 passes here and for 58400 too. The answer looks ItemForm up again,
            // because the window may be gone by the time the question is answered.
            return FamAskOrRefuse(u, role != nullptr && role->Attr55 >= 500000, "确定现在要储存煞气吗？",
                                  "煞气需大于500000才能储存",
                                  [](bool ok, int32_t i) { if (ItemForm()) ItemForm()->ConfirmStoreShaQi(ok, i); });
        case 58400:
            return FamAskOrRefuse(u, role != nullptr && role->Attr55 <= 500000, "确定现在要把煞气取出？",
                                  "煞气需小于500000才能使用",
                                  [](bool ok, int32_t i) { if (ItemForm()) ItemForm()->ConfirmTakeShaQi(ok, i); });
        // Storing needs at least 65200 points, and taking out, in the next case, needs 0. Both
        // hand over to the same swap answer.
        case 48026: case 58181:
            return FamAskOrRefuse(u, FamLearnPoints() >= 65200, "确定现在要记忆学点吗？", "学点为65200才能记忆",
                                  [](bool ok, int32_t i) { if (ItemForm()) ItemForm()->ConfirmSwapLearnPoints(ok, i); });
        case 48027: case 58182:
            return FamAskOrRefuse(u, FamLearnPoints() == 0, "确定现在要把学点取出？", "学点为零才能使用",
                                  [](bool ok, int32_t i) { if (ItemForm()) ItemForm()->ConfirmSwapLearnPoints(ok, i); });
        case 63523:
            // The last argument of ConfirmLearnPoints is signed: negative where the question is
            // about storing points, positive where it is about taking them out.
            return FamAskOrRefuse(u, FamLearnPoints() >= 25000, "确定现在要记忆学点吗？", "学点为25000以上才能记忆",
                                  [](bool ok, int32_t i) { if (ItemForm()) ItemForm()->ConfirmLearnPoints(ok, i, -25000); });
        case 63524:
            // The bound leaves room for the amount taken out: 40200 + 25000 = 65200. For 58265
            // below it is 55200 + 10000 = 65200, the figure that 48026 asks for.
            return FamAskOrRefuse(u, FamLearnPoints() <= 40200, "确定现在要把学点取出？", "学点为40200以下才能记忆",
                                  [](bool ok, int32_t i) { if (ItemForm()) ItemForm()->ConfirmLearnPoints(ok, i, 25000); });
        case 58264:
            return FamAskOrRefuse(u, FamLearnPoints() >= 10000, "确定现在要记忆学点吗？", "学点为10000以上才能记忆",
                                  [](bool ok, int32_t i) { if (ItemForm()) ItemForm()->ConfirmLearnPoints(ok, i, -10000); });
        case 58265:
            return FamAskOrRefuse(u, FamLearnPoints() <= 55200, "确定现在要把学点取出？", "学点为55200以下才能记忆",
                                  [](bool ok, int32_t i) { if (ItemForm()) ItemForm()->ConfirmLearnPoints(ok, i, 10000); });
        case 48034: case 48037: case 58636: case 63064: {
            // One shared value blocks all four ids while it is nonzero. It is only read here;
            // using the item does not set it in this case.
            if (state_.jadeEffect != 0) return FamNote(id == 63064 ? "精致玄玉效用仍在" : "七彩玄玉效用仍在"), true;
            FamNote(id == 48034 ? "使用七彩玄玉" : id == 48037 ? "使用小七彩玄玉" : id == 58636 ? "使用玄玉" : "使用精致玄玉");
            FamUseHide(u);
            return true;
        }
        case 37300:
            return UseListPopupItem(u);
        case 63063:
            UseHouseTaxItem();
            FamHide();
            return true;
        default: break;
    }
    if (FamPlainHide(id)) return FamUseHide(u), true;
    if (FamPlainOpen(id)) return FamUse(u), true;
    return false;
}

// The feeding count prompt, the confirmation window of 63026 and 63027, an event guard.
bool ItemIdFamilies::Switch3(const IdFamilyUse& u) {
    const uint16_t id = u.id;
    // Ends silently when there is no control form or the bar value is 0 or less; otherwise the
    // item goes on.
    if (id == 29017 && (ControlForm() == nullptr || ControlForm()->Counters.BarValues[1] <= 0)) return true;
    if (id == 63026 || id == 63027) GrowthWindowSlot().Get().OpenStanceQuestion();  // the use goes on
    if (FamIn(id, {{40788, 40797}})) return UseFeatureWindowItem(u);
    return false;
}

LinksSlot<MazeMapLinks>& MazeMapSlot() {
    static LinksSlot<MazeMapLinks> slot;
    return slot;
}

// The maze map, space and weight bounded items.
bool ItemIdFamilies::Switch4(const IdFamilyUse& u) {
    const uint16_t id = u.id;
    if (id == 41004) {
        // Shows the map and ends the use without using the item up. Switch2 looks for this same id
        // in the bags before it uses 37169.
        MazeMapSlot().Get().ShowByItem();
        FamHide();
        return true;
    }
    // Margins differ by id: 5 here and 60 for the range below.
    if (id == 63593 || id == 63594) return FamSpaceUse(u, 5);
    if (FamIn(id, {{37170, 37172}})) return FamSpaceUse(u, 60);
    return false;
}

// Special-scene and special-battle guards.
bool ItemIdFamilies::Switch5(const IdFamilyUse& u) {
    switch (u.id) {
        case 28055: case 28056: case 28168: case 28173: case 28205: case 28267: case 28268: case 28331: case 48016: {
            const int32_t map = Context().OwnCharacter().MapId();
            // The two maps refuse with or without a battle, whereas IsSpecialBattle is asked only
            // during one. False means just that this guard has no objection; Switch8 can still
            // refuse some of these ids, such as 28268.
            if (map == 1744 || map == 1755) return FamNote("特殊场景,不能使用此物品"), true;
            if (FamInBattle() && EventRuleSlot().Get().IsSpecialBattle())
                return FamNote("特殊战役不能使用此物品"), true;
            return false;
        }
        default: return false;
    }
}

// The ship guard of work tools.
bool ItemIdFamilies::Switch6(const IdFamilyUse& u) {
    switch (u.id) {
        case 45001: case 45002: case 45018: case 45033: case 45037: case 45211: case 45405: case 45425:
            // False lets the tool through to Switch7, where 45211, 45405 and 45425 also meet the
            // team guard.
            if (Context().Sea().IsOwnShipMoving()) return FamNote("船必须停泊"), true;
            return false;
        default: return false;
    }
}

// Team guards of advanced and gathering tools (their skill tests run where the advanced
// skills live, before these switches).
bool ItemIdFamilies::Switch7(const IdFamilyUse& u) {
    // The gaps are part of the rule: 45307 and 45359 to 45400 lie outside the ranges, so a team
    // does not stop them here.
    if (FamIn(u.id, {{45201, 45306}, {45308, 45358}, {45401, 45440}}) && FamInTeam())
        return FamNote("组队中 不能工作"), true;
    return false;
}

// Contest guards, battle-bound and plain items, manuals and books, practice items, target
// modes and fireworks, feature windows and requests, list builders, timed and defence pills.
bool ItemIdFamilies::Switch8(const IdFamilyUse& u) {
    const uint16_t id = u.id;
    const bool inBattle = FamInBattle();
    // The kind matters only during a battle: the tests below pair it with inBattle or, for 28272,
    // follow a guard that already required one.
    const int32_t kind = FamFightKind();
    Tqo_Role* role = OwnRole();
    // Guards that go on.
    if (id == 28268 && inBattle && kind == 32) return FamNote("模拟比武,无法使用"), true;
    if ((id == 28055 || id == 28056 || id == 28267 || id == 28268 || id == 28331) && inBattle && kind == 10)
        return FamNote("门派竞技中无法使用此道具"), true;
    if ((id == 28166 || FamIn(id, {{28178, 28184}})) && inBattle) return FamNote("战斗中不能使用此物品"), true;
    if ((id == 30004 || id == 28270 || id == 28271 || id == 28272) && !inBattle)
        return FamNote("非战斗中,无法使用"), true;
    if (id == 28272 && (kind == 6 || kind == 10 || kind == 32)) return true;
    // The scene restrictions of the server events: kind 0 refuses outside a battle, 1 in the
    // contest battles, 2 outside a headquarters war (each with its note).
    EventRuleLinks& rules = EventRuleSlot().Get();
    if ((id == 28011 || id == 28202) && rules.CheckSceneRestriction(1)) return true;
    // The second check runs only if the first did not refuse, so one use cannot be refused by
    // both.
    if (id == 28171 && (rules.CheckSceneRestriction(0) || rules.CheckSceneRestriction(1))) return true;
    if (id == 48020 && inBattle && rules.CheckSceneRestriction(1)) return true;
    if (id == 48017 && rules.CheckSceneRestriction(inBattle ? 2 : 0)) return true;
    // In a battle 48020 has passed the contest check above and goes on; outside one it is used
    // here and the inventory hidden.
    if (id == 48020 && !inBattle) return FamUseHide(u), true;
    // The mask keeps the low 16 bits of the map id, since FamIn takes a 16-bit value. Maps 13000
    // and 13185 are both refused.
    if (id == 28203 && FamIn(static_cast<uint16_t>(Context().OwnCharacter().MapId() & 0xFFFF), {{13000, 13185}}))
        return FamNote("此场景不能使用「练功丹」"), true;
    // A 0 in slot 12 refuses, as the state named in the note is not present. Without a role the
    // test is skipped.
    if (id == 28169 && role != nullptr && role->StatusSlots[12] == 0) return FamNote("没有中生死符"), true;
    if (id == 28172 || id == 31907) {
        if (role != nullptr && role->StatusSlots[9] > 30) return FamNote("昏迷中......"), true;
        // Outside a battle slots 0 to 27 are cleared in the own role, except slot 17, and the use
        // still goes on. In a battle they are left alone.
        if (!inBattle && role != nullptr)
            for (int i = 0; i <= 27; ++i)
                if (i != 17) role->StatusSlots[static_cast<size_t>(i)] = 0;
    }
    if (id == 28389 && role != nullptr) {
        for (const TRoleSkill& s : role->Skills)
            if (s.Level != 0) return FamNote("已拥有基本武功，无法使用此物品"), true;
        // Reached when no skill has a level. The seven attributes may add up to 145 at most, so
        // 146 is refused; a passing item hides the inventory and goes on.
        const int32_t sum = role->Attr30 + role->Attr31 + role->Attr32 + role->Attr33 + role->Attr34 + role->Attr35 +
                            role->Attr36;
        if (sum > 145) return FamNote("初始属性错误，不能使用"), true;
        FamHide();
    }
    if (id == 28054 || id == 28164 || id == 28390) FamHide();

    // Battle-bound items.
    if (FamIn(id, {{58603, 58635}})) {
        if (!inBattle) return FamNote("非战斗中,无法使用"), true;
        ClayFigureLink& clay = ClayFigureSlot().Get();
        // A nonzero value means that a figure's effect still runs. After the use below, the item
        // id itself is stored as that value, so another figure is refused until it is back at 0.
        if (clay.ClayFigureValue() != 0) return FamNote("绝学泥偶效用仍在"), true;
        const ByteString refusal = EventRuleSlot().Get().CheckBattleArtItem(id);
        // An empty text means that the rules allow the item; otherwise the text itself is shown as
        // the note.
        if (!refusal.empty()) return FamNote(refusal), true;
        FamUse(u);
        clay.SetClayFigureValue(id);
        return true;
    }
    if (FamIn(id, {{63040, 63043}}) || id == 63585) {
        if (inBattle) return FamNote("战斗中不能使用此物品"), true;
        FamUse(u);
        // 63585 is the exception that leaves the inventory open after its use.
        if (id != 63585) FamHide();
        return true;
    }
    if (id == 28199 || id == 28200 || id == 48023 || id == 48029) {
        // In a battle nothing is used and no note appears, but the inventory is hidden and the use
        // ends.
        if (!inBattle) FamUse(u);
        FamHide();
        return true;
    }
    if (id == 31134) {
        if (inBattle) return FamNote("战斗中无法使用轻盈之烟"), true;
        // A led horse refuses the item just as a ridden one does, since the test is for the
        // avatar's horse link.
        if (FamLeadsHorse()) return FamNote("骑马无法使用轻盈之烟"), true;
        FamUseHide(u);
        return true;
    }
    if (id == 40825 || id == 40826) {
        if (!FamLeadsHorse()) return FamNote("无马匹跟随"), true;
        FamUse(u);
        return true;
    }
    if (FamIn(id, {{28206, 28215}}) || id == 31132 || id == 40331 || id == 40333 || id == 40515 || id == 40840 ||
        id == 58233 || id == 58494)
        return true;

    // Manuals and books.
    if (FamSectCopy(id)) {
        // The inventory window is made with the game windows, before any item is used.
        if (ItemForm() != nullptr) ItemForm()->StudySectManualCopy(id);
        FamHide();
        return true;
    }
    if (id == 63553 || id == 63575) {
        // 63553 needs eight of 58182 and 63575 needs four of 63524; with fewer there is a note and
        // no question.
        const bool full = id == 63553 ? FamCarries(58182, 8) : FamCarries(63524, 4);
        if (!full) {
            FamNote(id == 63553 ? "记忆天书(满)不足！" : "中记忆天书(满)不足！");
        } else {
            // The question carries 0, not the index, so the entry has to be stored in the window
            // before asking.
            if (ItemForm() != nullptr) ItemForm()->PendingEntryIndex = u.index;
            FamAsk(0,
                   id == 63553 ? "确定将八本记忆天书(满)与一本武学全书(空)转换为一本武学全书(满)？"
                               : "确定将四本中记忆天书(满)与一本武学秘本(空)转换为一本武学秘本(满)？",
                   [](bool ok, int32_t v) {
                       if (ItemForm() != nullptr) ItemForm()->ConfirmUsePendingEntry(ok, v);
                   });
        }
        FamHide();
        return true;
    }
    // The first family that claims the id takes it, and its result is returned as it stands, false
    // included. An id listed in two families therefore belongs to the earlier one.
    if (IsManualItem(id)) return UseManualItem(u);
    if (IsTargetModeItem(id)) return UseTargetModeItem(u);
    if (IsListPopupItem(id)) return UseListPopupItem(u);
    if (IsSharedListItem(id)) return UseSharedListItem(u);
    // Every other list item is taken above. What reaches here is the tool box (48033) away
    // from the work tools' use, which opens its profession list for a bag-3 entry and uses
    // that entry: the use ends and nothing is sent.
    if (FamListItem(id)) return true;
    if (Requests(u)) return true;
    if (IsFeatureWindowItem(id)) return UseFeatureWindowItem(u);
    // Nothing follows this, so false from Pills becomes false from Run and the use goes on by the
    // item's kind.
    return Pills(u);
}

// The requests of feature items, the celebrations and the costume items.
bool ItemIdFamilies::Requests(const IdFamilyUse& u) {
    const uint16_t id = u.id;
    Tqo_MsgSender* s = nullptr;
    switch (id) {
        case 58449:
            if ((s = FamSender()) != nullptr) SendEvilEnergyItemUse(*s);
            FamHide();
            return true;
        case 40386: {
            const uint32_t now = TickNow();
            // A repeat within 5000 ticks ends silently and does not restart the wait: 4999 ticks
            // after the last request nothing is sent, at 5000 it is. weddingSent lets the first
            // use through whatever lastWeddingTick holds.
            if (state_.weddingSent && now - state_.lastWeddingTick < 5000) return true;
            if ((s = FamSender()) != nullptr) SendWeddingItemUse(*s, u.id, u.word, u.itemByte);
            state_.weddingSent = true;
            state_.lastWeddingTick = now;
            FamHide();
            return true;
        }
        case 40420: {
            const int32_t map = Context().OwnCharacter().MapId();
            // One chain, so the first failed test gives the note and the request goes out when
            // none fails. The map id must be a multiple of 1000: 13000 passes, 13185 does not.
            if (FamInBattle()) FamNote("战斗中不能使用");
            else if (Context().OwnCharacter().Hud().sectId != 26) FamNote("非丐帮");
            else if (map % 1000 != 0) FamNote("必须在野外才能使用");
            else if ((s = FamSender()) != nullptr) SendCommonRequest(*s, 4, 0, "", 0);
            FamHide();
            return true;
        }
        case 40787:
            if ((s = FamSender()) != nullptr) SendMiscRequest(*s, 4, "");
            FamHide();
            return true;
        case 37180: case 41014:
            if ((s = FamSender()) != nullptr) SendMiscRequest(*s, 8, FamItemEntry(u));
            CommandPanel().RememberItem(u.id, u.word, u.itemByte);
            FamHide();
            return true;
        case 37880:
            FamUseHide(u);
            return true;
        case 40774: case 31062: case 40917: case 58110: case 31080: {
            const uint8_t b = id == 40774 ? 1 : id == 31062 ? 2 : id == 40917 ? 3 : id == 58110 ? 4 : 5;
            // ByteString(1, c) makes a string of one byte that holds the code, not the text of a
            // number.
            if ((s = FamSender()) != nullptr) SendMiscRequest(*s, 3, ByteString(1, static_cast<char>(b)));
            if (id == 40917) FamNote("祝端午节愉快...");
            if (id != 40917) FireworksOn();
            FamHide();
            return true;
        }
        default: break;
    }
    if (const int code = FamCostumeCode(id); code != 0) {
        // Three bytes go out: the costume code, a 0 and the item byte. The item is taken from the
        // bags right after that, without waiting for an answer.
        ByteWriter w;
        w.Byte(static_cast<uint8_t>(code));
        w.Byte(0);
        w.Byte(u.itemByte);
        if ((s = FamSender()) != nullptr) SendBabyInfoCut(*s, w.Take());
        if (OwnRole() != nullptr) OwnRole()->RemoveItem(u.id, u.word, u.itemByte, 0);
        FamHide();
        return true;
    }
    return false;
}

// Timed pills, defence pills and defence stones.
bool ItemIdFamilies::Pills(const IdFamilyUse& u) {
    const uint16_t id = u.id;
    PillEffectRecords& records = PillEffects();
    const auto runs = [&records](int n) { return records.Runs(n); };
    // Records which item started effect n by overwriting entry n. The number indexes effects
    // directly; 1 to 11 and 13 are used below.
    const auto store = [&records, &u](int n) {
        PillEffectEntry& e = records.effects[static_cast<size_t>(n)];
        e.itemId = u.id, e.word = u.word, e.itemByte = u.itemByte;
    };
    // Stays 0 for an id that starts no timed effect, and the groups after this block are tried
    // instead.
    int effect = 0;
    switch (id) {
        case 28256: effect = 1; break;
        case 58514: effect = 2; break;
        case 58515: effect = 3; break;
        case 58516: effect = 4; break;
        case 58517: effect = 5; break;
        case 28254: effect = 6; break;
        case 58524: effect = 7; break;
        case 28249: effect = 8; break;
        case 28250: effect = 9; break;
        case 28251: effect = 10; break;
        case 58525: effect = 11; break;
        default: break;
    }
    if (effect != 0) {
        const bool inBattle = FamInBattle();
        if (id == 58515 && inBattle) return FamNote("战斗中不能使用此物品"), true;
        if (id == 58524 && FamInParty()) return FamNote("组队状态下不可使用此物品"), true;
        // Effects 8 to 10 are refused in the fight kinds listed here; a battle of another kind
        // does not stop them.
        if (effect >= 8 && effect <= 10 && inBattle) {
            const int32_t kind = FamFightKind();
            if (kind == 6 || kind == 18) return FamNote("武林大会,无法食用此丹药"), true;
            if (kind == 10) return FamNote("门派比武,无法食用此丹药"), true;
            if (kind == 32) return FamNote("模拟比武,无法食用此丹药"), true;
        }
        if (runs(effect)) return FamNote(PillRunningText(effect)), true;
        // Effects 1 and 13 block each other: 28256 is refused here while 13 runs, and 28311
        // further down while 1 runs.
        if (effect == 1 && runs(13)) return FamNote(PillRunningText(13)), true;
        // Effects 8, 9 and 10 exclude one another. The pill's own effect was caught above, so this
        // finds one of the other two: 28250 is refused while effect 8 runs.
        if (effect >= 8 && effect <= 10 && (runs(8) || runs(9) || runs(10))) return FamNote("丹药药效中..."), true;
        // Comes after the last guard, so a refused pill does not overwrite the entry.
        store(effect);
        ByteWriter w;
        // Seven bytes go out: the effect number, a 1 and the five of the item entry. For 28249
        // they begin with 8 and 1.
        w.Byte(static_cast<uint8_t>(effect));
        w.Byte(1);
        w.Bytes(FamItemEntry(u));
        if (Tqo_MsgSender* s = FamSender()) SendPorterRequest80(*s, w.Take());
        FamHide();
        return true;
    }
    if (id == 28311) {
        if (runs(1)) return FamNote(PillRunningText(1)), true;
        store(13);
        return false;  // the kind path uses it
    }
    const int pill = id == 28216 ? 1 : id == 28217 ? 2 : id == 28218 ? 3 : id == 28282 ? 4 : 0;
    if (pill != 0) {
        // A nonzero tick value means that this pill still runs. The four pills are tracked apart,
        // so one does not block another here.
        if (records.defenceTicks[static_cast<size_t>(pill)] != 0) return FamNote(DefencePillRunningText(pill)), true;
        ByteWriter w;
        w.Byte(static_cast<uint8_t>(pill));
        w.Byte(1);
        if (Tqo_MsgSender* s = FamSender()) SendPorterRequest74(*s, w.Take());
        FamHide();
        return true;
    }
    if (id >= 28219 && id <= 28221) {
        // Stones are numbered from 1: 28219 - 28218 = 1 up to 28221 - 28218 = 3. A count of 2 for
        // that stone refuses one more, and the inventory stays open either way.
        const int stone = id - 28218;
        if (Context().CraftingWorld().DefenceStoneCount(stone) == 2) return FamNote("只能吃两颗唷"), true;
        if (Tqo_MsgSender* s = FamSender()) SendSeaZoneRequest(*s, 9, ByteString(1, static_cast<char>(stone)));
        return true;
    }
    return false;
}

void ConfirmShortcutRestoreDoll(bool ok, int32_t slot) {
    Tqo_Role* role = OwnRole();
    // Valid slots are 0 to 7. A declined question, a missing role or a slot outside that range
    // changes nothing.
    if (!ok || role == nullptr || slot < 0 || slot > 7) return;
    int bag = 0, index = 0;
    if (!role->FindItem(37114, 0, 200, bag, index)) {
        // No doll was found for the slot, so the slot is emptied and nothing is used.
        role->QuickSlots[static_cast<size_t>(slot)] = TQuickSlot{};
        return;
    }
    // FindItem has filled in bag and index, and the item is used from wherever it was found rather
    // than from a fixed bag 3. The quick slot is dealt with before the use.
    role->TakeFromQuickSlot(slot);
    Context().OwnCharacter().UseItemAt(bag, index, 0);
}

}  // namespace qc
