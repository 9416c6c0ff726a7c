// The item-use frame of a right press on a bag slot: its checks in a fixed order (a
// refusal is one note of kind 0 and nothing is sent), the equip path of the two
// equipment bags, the short pre-dispatch table, the pick item, effect items, then the id
// families and the item's kind (the item-use service). Also the study checks of manuals
// and the answers of the item-use questions.
#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "engine/tables/timed_effect.h"
#include "core/stage_session.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "core/pill_effects.h"
#include "engine/tables/effect_table.h"
#include "engine/tables/item_table.h"
#include "kungfu/vy_kfmanager.h"
#include "windows/clay_figure_link.h"
#include "windows/command_gates.h"
#include "windows/mav_drillwugon.h"
#include "world/lifelong_sect.h"
#include "net/out_codes_161_199.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_fight.h"
#include "windows/list_exchange.h"
#include "windows/mav_form.h"
#include "windows/qo_controlform.h"
#include "windows/qo_itemform.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/special_gear.h"

namespace qc {
namespace {

void UseNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Both ends are included. The 64-bit parameters let ids, maps and figures of different widths be
// compared without narrowing.
bool UseIn(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// The connection's restricted mode: its event-mode flag, which the server sets.
bool RestrictedMode() { return Commute() != nullptr && Commute()->EventModeFlag != 0; }

// The equipment that the restricted mode keeps from being put on.
bool RestrictedEquipment(uint16_t id) {
    // EquipPath drops these without a note while the restricted mode is on; outside that mode the
    // list has no effect.
    return id == 11176 || UseIn(id, 11180, 11184) || id == 12177 || UseIn(id, 12181, 12185) || id == 13101 ||
           UseIn(id, 13105, 13109) || id == 14091 || UseIn(id, 14095, 14099) || id == 15115 ||
           UseIn(id, 15119, 15123) || UseIn(id, 15901, 15906) || id == 18116 || UseIn(id, 18120, 18124) ||
           id == 20085 || id == 22093 || id == 25082 || id == 27173 || id == 58591 || id == 58592;
}

// The two figure ranges, 11 to 18 and 138 to 145, mark a merchant for the item refusals in this
// frame.
bool UseMerchantFigure(int32_t f) { return UseIn(f, 11, 18) || UseIn(f, 138, 145); }

void UseHideInventory() {
    if (MenuHandler() != nullptr && ItemForm() != nullptr) MenuHandler()->HideLater(ItemForm());
}

void UseEntry(int32_t index) { Context().OwnCharacter().UseItemAt(3, index, 0); }

// The value is handed over with the question and returns as the answer's second argument. The
// answers given here capture nothing and look the inventory form up again, so a form that is gone
// by then is simply skipped.
void UseAsk(int32_t value, const ByteString& text, Tqo_OKCancelForm::IntAnswer answer) {
    Required(OKCancelForm());
    OKCancelForm()->AskOkCancel(value, text, std::move(answer));
}

// Items that a merchant figure may not use; UseItem tests them before the dispatch, so no family
// or kind handler sees them for a merchant.
bool MerchantItem(uint16_t id) {
    return UseIn(id, 28285, 28310) || UseIn(id, 33788, 33813) || UseIn(id, 35001, 35054) || UseIn(id, 37162, 37163) ||
           UseIn(id, 37185, 37191) || id == 40787 || UseIn(id, 44001, 44400) || UseIn(id, 45001, 45360) ||
           UseIn(id, 56001, 57999);
}

// One entry must satisfy both tests, the art and the level; an art that was not learned gives
// false for any level.
bool KnowsArtAtLeast(const Tqo_Role& role, uint16_t art, int32_t level) {
    for (const TMartialArt& a : role.MartialArts)
        if (a.ArtId == art && a.Level >= level) return true;
    return false;
}

// The level of a learned art, or -1 when it is not learned.
int32_t LearnedLevel(const Tqo_Role& role, uint16_t art) {
    for (const TMartialArt& a : role.MartialArts)
        if (a.ArtId == art) return a.Level;
    return -1;
}

// The requirement check; `noted` tells whether it added its own note.
bool RequirementsMet(uint16_t itemId, bool& noted) {
    // Cleared first, so that a caller reads a valid flag on every return. Only the food check sets
    // it; after any other refusal the caller has to add the note.
    noted = false;
    const ItemRd& rec = ItemRecordOfId(itemId);
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return false;
    // Exactly 100 is still allowed: with Attr52 at 80, a value of 20 passes and 21 is refused. The
    // sum is taken in 64 bits so that it cannot overflow.
    if (rec.Bonus1Code == 40 && rec.Bonus2Code == 52 && int64_t{rec.Bonus2Value} + role->Attr52 > 100) {
        UseNote("饱食度太高，无法食用");
        noted = true;
        return false;
    }
    uint16_t art = rec.NeedArtId;
    int32_t level = rec.NeedArtLevel;
    // Art 3616 at level 60 stands in for 3607 while 3607 itself is below 60 or not learned. With
    // 3607 at 30, 3616 at 70 and a need of 3607 at 50, the need becomes 3616 at 60 and passes.
    // Once 3607 has reached 60, its own level counts again.
    if (art == 3607 && !KnowsArtAtLeast(*role, 3607, 60) && KnowsArtAtLeast(*role, 3616, 60)) art = 3616, level = 60;
    if (art != 0) {
        const int32_t have = LearnedLevel(*role, art);
        if (have >= 0 && have < level) return false;  // an art never learned does not refuse
    }
    const int32_t c = rec.NeedCode;
    const int32_t v = rec.NeedValue;
    // A negative code would give a negative skill index in the split below, so it is an error and
    // not a refusal.
    if (c < 0) throw RangeError("item condition code");
    // Codes 170 and 172 have their own fields and must be tested before the split: 172 would
    // otherwise be read as the experience of skill 17, and 170 would check nothing.
    if (c == 170) {
        if (role->SpecialSkillLevel < v) return false;
    } else if (c == 172) {
        if (role->Attr172 < v) return false;
    } else if (c != 0) {
        // The last digit picks what is compared and the two digits before it pick the skill. Code
        // 71 asks for the level of skill 7, code 132 for the experience of skill 13; any other
        // last digit sets no condition.
        const int32_t k = c % 10, n = (c / 10) % 100;
        if (k == 1 || k == 2) {
            const TRoleSkill& s = At(role->Skills, n);
            if (k == 1 && s.Level < v) return false;
            if (k == 2 && s.Experience < v) return false;
        }
    }
    // Zero admits everyone; any other value must equal the role's gender.
    if (rec.NeedRoleType != 0 && rec.NeedRoleType != role->Gender) return false;
    return true;
}

// The equip path of tabs 1 and 2.
void EquipPath(uint16_t id, int bag, int32_t index, int32_t map) {
    // The only equipment that may be put on in maps 1744 and 1755. The list shares no id with the
    // one in IsUniformEquipment, so the two cannot stand in for each other.
    static const std::array<uint16_t, 13> uniformScene{11128, 12122, 13062, 14050, 15073, 18057, 20047,
                                                       22055, 23032, 24026, 25045, 26062, 27123};
    // Refused without a note, unlike the two map rules that follow.
    if (RestrictedMode() && RestrictedEquipment(id)) return;
    if ((map == 1744 || map == 1755) &&
        std::find(uniformScene.begin(), uniformScene.end(), id) == uniformScene.end()) {
        UseNote("特殊场景,请装备统一装备");
        return;
    }
    if (UseIn(map, 1706, 1721) && IsSpecialSceneGear(id)) {
        UseNote("特殊场景,不得装备此装备");
        return;
    }
    // No message sets the connection's uniform flag: it stays off, and equipping a
    // uniform takes nothing else off.
    const uint8_t place = ItemRecordOfId(id).EquipSlot;
    // An equip slot of 0 means that the item cannot be worn; the press ends without a note.
    if (place == 0) return;
    Context().OwnCharacter().EquipFromBag(place, bag, index);
}

// Ended covers a refusal as well as a finished use: in both cases UseItem returns at once and no
// later handler sees the item.
enum class PreDispatch { GoOn, Ended };

PreDispatch PreDispatchTable(uint16_t id, int32_t index, const OwnCharacterService::HudValues& hud, bool inBattle) {
    switch (id) {
        case 28046: case 28094: case 28095: case 28143: case 28172: case 58084: case 58085:
            // The press is dropped silently, and only when both hold: a battle and a nonzero state
            // 10.
            return inBattle && hud.states[10] != 0 ? PreDispatch::Ended : PreDispatch::GoOn;
        case 48013: case 48014: {
            const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
            // Only a group member who is not the leader is refused; a character without a group,
            // or without an avatar yet, goes on.
            if (own != nullptr && own->Group != nullptr && own->IsGroupLeader == 0) {
                UseNote("队员无法使用此物品");
                return PreDispatch::Ended;
            }
            return PreDispatch::GoOn;
        }
        case 58521: case 58523:
            if (hud.partyId != 0) {
                UseNote("组队状态下不可使用此物品");
                return PreDispatch::Ended;
            }
            return PreDispatch::GoOn;
        case 63026: case 63027:
            if (inBattle) {
                UseNote("战斗中不能使用此物品");
                return PreDispatch::Ended;
            }
            return PreDispatch::GoOn;
        case 33719: case 63589: {
            // The order decides which single note appears. Sect 19 may use 33719 but not 63589,
            // sect 120 the other way round, and sect 100 passes both tests.
            if (UseMerchantFigure(hud.baseFigure)) UseNote("商人,不能使用此指令");
            else if (hud.sectId == 0) UseNote("你没有门派 无法使用此指令");
            else if (id == 33719 && hud.sectId > 100) UseNote("您是玩家门派,不可使用此物品");
            else if (id == 63589 && hud.sectId < 100) UseNote("您是NPC终身门派,不可使用此物品");
            else {
                // ConfirmUsePendingEntry ignores the index it is handed and reads this field, so
                // it has to be set before the question is asked.
                if (ItemForm() != nullptr) ItemForm()->PendingEntryIndex = index;
                UseAsk(index, "确定使用毕业令吗？",
                       [](bool ok, int32_t value) {
                           if (ItemForm() != nullptr) ItemForm()->ConfirmUsePendingEntry(ok, value);
                       });
                UseHideInventory();
            }
            return PreDispatch::Ended;
        }
        // Used at once, before the item's record is looked at, so neither the effect path nor the
        // id families handle these three.
        case 28409: case 28410: case 28421:
            UseEntry(index);
            UseHideInventory();
            return PreDispatch::Ended;
        default: break;
    }
    // The first range contains 28299 to 28305, so those shared-list items are already stopped here
    // in battle when they are pressed in the bag.
    if ((UseIn(id, 28285, 28310) || UseIn(id, 40788, 40797)) && inBattle) {
        UseNote("战斗中不能使用此物品");
        return PreDispatch::Ended;
    }
    return PreDispatch::GoOn;
}

void EffectItem(uint16_t id, const ItemRd& rec, int32_t index, int32_t figure) {
    if (rec.Id == 63024 && UseMerchantFigure(figure)) {
        UseNote("此角色无法使用...");
        return;
    }
    // Three cases end in the same note: no parameter in the record, no effect table, or no effect
    // under that number.
    const EffectRd* effect = rec.UseParam != 0 && EffectTable() != nullptr ? EffectTable()->FindEffect(rec.UseParam) : nullptr;
    if (effect == nullptr) {
        UseNote("效果添加失败");
        return;
    }
    // The effect goes into the scratch slot, then its conditions are tested (a refused
    // condition has already told the player).
    EffectScratch().Reset();
    EffectScratch().Set(rec.UseParam, 0, 0, 0, 0, 0, 0, 0, effect);
    TEffectManager* effects = EffectManager();
    // Without an effect manager the conditions are skipped and the use goes on; the code below
    // also treats a missing manager as no running effect.
    if (effects != nullptr && !effects->CheckConditions(effect)) return;
    const int32_t kind = effect->EffectKind;
    // For kinds 13 to 15 an effect of the same kind may already be running, and using the item
    // could cost the player its remaining time, hence the question further down.
    if (kind >= 13 && kind <= 15) {
        const TEffectOperator* active = effects != nullptr ? effects->FindByKind(kind) : nullptr;
        if (active == nullptr) {
            UseEntry(index);  // the inventory stays open
            return;
        }
        const EffectRd* activeRecord = active->GetEffectRecord();
        const ByteString name =
            activeRecord != nullptr && !activeRecord->EffectName.empty() ? activeRecord->EffectName : ByteString("效果");
        // No question when the running effect is 90 or the item is 28419.
        if (active->GetEffectId() == 90 || id == 28419) {
            UseEntry(index);
            UseHideInventory();
            return;
        }
        // For 28425 the text says that the remaining time is overwritten; the other items name the
        // running effect and ask whether to go on. The use itself waits for ConfirmUseItem, and
        // the inventory stays open meanwhile.
        const ByteString question = id == 28425 ? name + "现在使用覆盖原有时间" : name + " 使用中" + "确定要使用吗?";
        UseAsk(index, question, [](bool ok, int32_t value) {
            if (ItemForm() != nullptr) ItemForm()->ConfirmUseItem(ok, value);
        });
        return;
    }
    // Nothing is used here: the practice window gets the item id and takes over.
    if (kind == 12) {
        OpenPracticeWindow(static_cast<uint16_t>(id));
        UseHideInventory();
        return;
    }
    UseEntry(index);
    UseHideInventory();
}

}  // namespace

// An empty text means that the map allows item use, which is how UseItem reads it. Map 15934 lies
// between two barred ranges and is allowed.
ByteString ItemUseMapRefusal(int32_t mapId, bool quizEvent) {
    if (UseIn(mapId, 1741, 1743) || mapId == 6457 || UseIn(mapId, 15904, 15933) || UseIn(mapId, 15935, 15949))
        return "特殊场景不能使用此指令";
    // These four maps are barred only while the quiz event mark is set.
    if ((mapId == 1300 || mapId == 2800 || mapId == 3300 || mapId == 8100) && quizEvent)
        return "「智力大挑战活动尚未结束」";
    return {};
}

// The flag is dropped here, but a refused food has already written its note; a caller that adds
// its own would show two.
bool CheckItemUseRequirements(uint16_t itemId) {
    bool noted = false;
    return RequirementsMet(itemId, noted);
}

BundleSum SumItemBundle(const std::pair<uint16_t, int32_t>* pairs, size_t n) {
    BundleSum s;
    for (size_t i = 0; i < n; ++i) {
        // A negative amount stands for an item that is given up and lowers both sums.
        s.weight += int64_t{ItemRecordOfId(pairs[i].first).Weight} * pairs[i].second;
        s.count += pairs[i].second;
    }
    // Clamped only after the whole bundle is added, so that a removed item can offset the received
    // ones whatever their order.
    s.weight = std::max<int64_t>(0, s.weight);
    s.count = std::max<int64_t>(0, s.count);
    return s;
}

bool IsUniformEquipment(uint16_t itemId) {
    static const std::array<uint16_t, 13> uniforms{11177, 12178, 13102, 14092, 15116, 18117, 20086,
                                                   22094, 23051, 24044, 25083, 26097, 27174};
    const auto isUniform = [](uint16_t id) { return std::find(uniforms.begin(), uniforms.end(), id) != uniforms.end(); };
    // A nonzero id asks about that item; zero asks whether any of the equipment slots 1 to 9 holds
    // a uniform. Slot 0 is not looked at.
    if (itemId != 0) return isUniform(itemId);
    if (OwnRole() == nullptr) return false;
    for (int p = 1; p <= 9; ++p)
        if (isUniform(static_cast<uint16_t>(OwnRole()->EquipSlots[static_cast<size_t>(p)].ItemId))) return true;
    return false;
}

namespace {

bool SpecialAlwaysTrue(uint16_t id) {
    // Inclusive ranges; a single id is written with both ends equal.
    static constexpr std::pair<uint16_t, uint16_t> kRanges[] = {
        {28314, 28314}, {28317, 28317}, {28319, 28321}, {33558, 33607}, {37206, 37209}, {37216, 37216},
        {37218, 37224}, {37227, 37253}, {37258, 37267}, {37278, 37278}, {37282, 37282}, {37285, 37286},
        {37288, 37288}, {37290, 37292}, {37294, 37295}, {37420, 37420}, {37762, 37762}, {40937, 40941},
        {40953, 40953}, {40975, 40978}, {48011, 48011}, {58133, 58135}, {58213, 58213}, {58424, 58424},
        {58496, 58501}, {58504, 58506}, {58583, 58584}, {58996, 58997}, {63560, 63560}};
    for (const auto& [lo, hi] : kRanges)
        if (id >= lo && id <= hi) return true;
    return false;
}

// Room for a bundle: its weight within the weight limit and its count below 301 places.
bool SpecialBundleFits(const Tqo_Role& r, const std::array<std::pair<uint16_t, int32_t>, 5>& bundle) {
    const BundleSum sum = SumItemBundle(bundle.data(), bundle.size());
    // Each piece counts as one place. The bundle of 28315 sums to 10 + 3 + 5 + 1 - 1 = 18, so 282
    // occupied places still fit (300) and 283 do not.
    return int64_t{r.GetCarriedWeight()} + sum.weight <= r.GetWeightLimit() &&
           int64_t{r.CountOccupiedPlaces(false)} + sum.count < 301;
}

}  // namespace

// Not a pure query: some cases set a role flag, start an effect timer, open a prompt or run a
// command, so call it once for each real use. False means that the caller should not go on, either
// because of a refusal or because the item's work was done here.
bool CheckSpecialItemUse(uint16_t itemId, int16_t word, uint8_t itemByte) {
    // Tested before the role, so these ids pass even when there is no own role.
    if (SpecialAlwaysTrue(itemId)) return true;
    if (OwnRole() == nullptr) return false;
    Tqo_Role& r = *OwnRole();
    const OwnCharacterService::HudValues hud = Context().OwnCharacter().Hud();
    // The bundles list what the item brings, with the used item itself as -1, so that its own
    // weight and place are credited.
    static constexpr std::array<std::pair<uint16_t, int32_t>, 5> kBundleA{
        {{58182, 10}, {40270, 3}, {28201, 5}, {58595, 1}, {28315, -1}}};
    static constexpr std::array<std::pair<uint16_t, int32_t>, 5> kBundleB{
        {{58182, 10}, {40270, 3}, {63555, 2}, {28199, 1}, {28316, -1}}};
    switch (itemId) {
        case 28315:
            if (r.Attr43 > 20000000u) return UseNote("已超过使用之实战上限"), false;
            if (!SpecialBundleFits(r, kBundleA)) return UseNote("空间或负重不足"), false;
            return true;
        case 28316:
            if (r.Attr43 > 20000000u) return UseNote("已超过使用之实战上限"), false;
            // 28316 needs 5,000,000 to 20,000,000, both included, while 28315 has only the upper
            // limit.
            if (r.Attr43 < 5000000u) return UseNote("未达使用之实战上限"), false;
            if (!SpecialBundleFits(r, kBundleB)) return UseNote("空间或负重不足"), false;
            return true;
        case 37217: case 37296: case 37301: case 37302:
            // Only one free place is asked for, and the weight may already stand at its limit: 299
            // occupied places pass, 300 do not.
            if (r.GetCarriedWeight() > r.GetWeightLimit() || r.CountOccupiedPlaces(false) >= 300)
                return UseNote("空间或负重不足"), false;
            return true;
        case 37299:
            if (r.HeavenHammer != 0) return UseNote("天命锤效果仍在"), false;
            // Set while the check runs, so a second use is refused as long as the flag stands,
            // without waiting for an answer from the server.
            r.HeavenHammer = 1;
            return true;
        case 37306:
            if (r.GoldHammer != 0) return UseNote("黄金锤效果仍在"), false;
            r.GoldHammer = 1;
            return true;
        case 37307:
            if (Context().Battle().InBattle()) return UseNote("战斗中不能使用此物品"), false;
            return true;
        case 37321:
            if (r.Money > 5800000u) return UseNote("身上金钱空间不足。不可使用"), false;
            return true;
        case 37339: case 37340: {
            // The infinite weapon and armour scrolls are the timed effects 14 and 15: while
            // one runs a second is refused; otherwise the item that starts it is kept with
            // the tick (the server's answer and the expiry end it).
            const bool weapon = itemId == 37339;
            PillEffectEntry& e = PillEffects().effects[weapon ? 14 : 15];
            // A start tick of 0 means that the effect is not running, so the tick is what makes
            // the next scroll of the same sort refuse.
            if (e.startTick != 0) return UseNote(weapon ? "无极武卷使用中..." : "无极铠卷使用中..."), false;
            e.itemId = itemId;
            e.word = word;
            e.itemByte = itemByte;
            e.startTick = TickNow();
            return true;
        }
        case 33777: case 37731:
            // The first pair of ids needs gender 1 and the second pair gender 2; both need a
            // character without a sect.
            if (hud.sectId != 0 || r.Gender != 1) return UseNote("使用条件不符"), false;
            return true;
        case 37729: case 37730:
            if (hud.sectId != 0 || r.Gender != 2) return UseNote("使用条件不符"), false;
            return true;
        case 37750:
            // The new name is typed where the player sees it (a name is no secret).
            Context().Windows().PromptText("确定选择「更改名称」", [](bool ok, const ByteString& name) {
                ConfirmNewName(ok, name, 37750);
            });
            // The use does not go on from here; ConfirmNewName continues it once the player has
            // answered.
            return false;
        case 37589:
            if (hud.orgId == 0) return UseNote("你未加入组织"), false;
            return true;
        case 37466:
            // The points-reward item stands for the panel's command; the item stays.
            ExecuteCommand(Context(), 8019);
            return false;
        case 64819:
            if (r.GetOrgId() == 0) return UseNote("没有组织不能使用"), false;
            return true;
        default: break;
    }
    if (itemId >= 48044 && itemId <= 48103) {
        // A counter below 480,000 refuses without a note.
        const int32_t n = (itemId - 48044) / 5;
        if (OnlineCounter() < 480000 || n > 6) return false;
        // No message gives the own character's seven effect counters: the client counts
        // them as below their caps and the server, which holds them, refuses one at its cap.
        return true;
    }
    return false;
}

// The checks run from the general to the particular, and the first refusal ends the press, so
// moving one changes which note the player sees. Equipment leaves early for EquipPath; the other
// items go through the requirements, the state checks, the pre-dispatch table, effects, id
// families and at last the kind.
void Tqo_ItemImage::UseItem(uint32_t shift, int32_t x, int32_t y) {
    (void)shift, (void)x, (void)y;
    if (Mav_Form() != nullptr) Mav_Form()->PendingItem = 0;
    ClientContext& ctx = Context();
    const bool quizEvent = OwnRole() != nullptr && OwnRole()->QuizEventMark == 1;
    const ByteString mapRefusal = ItemUseMapRefusal(ctx.Scene().CurrentMapId(), quizEvent);
    if (!mapRefusal.empty()) {
        UseNote(mapRefusal);
        return;
    }
    Pressed = false;
    if (Owner() == nullptr) return;
    const int tab = Bag();
    // Any other tab is a program error, so it throws before the slot is read.
    if (tab < 1 || tab > 4) throw RangeError("inventory tab");
    const int32_t index = Index();
    const SlotItem s = GetSlotItem();
    const uint16_t id = s.ItemId;
    // The top bit is masked off before the test below, which lets only 0 and 4 through: a state
    // byte of 0x84 counts as 4.
    const uint8_t state = s.State & 0x7F;
    // The press comes from the bag, so a slot left by an earlier shortcut is forgotten; otherwise
    // a later click could take an item off that shortcut.
    if (GameCursor() != nullptr) GameCursor()->QuickSlot = 255;
    if (id == 28408) return;
    // Swapping equipment is held back only in battle while a weapon effect runs; tab 2 is not
    // affected.
    if (tab == 1 && ctx.Battle().InBattle() && ctx.Battle().WeaponEffectRunning()) {
        UseNote("属性武器效果尚未结束,无法卸下此装备");
        return;
    }
    // Both equipment tabs end here, so the requirement, prison and merchant checks below do not
    // apply to equipping.
    if (tab == 1 || tab == 2) {
        if (id != 0) EquipPath(id, tab, index, ctx.Scene().CurrentMapId());
        return;
    }
    if (state != 0 && state != 4) return;
    if (id == 0) return;  // an empty place has nothing to use
    bool noted = false;
    if (!RequirementsMet(id, noted)) {
        // One refusal, one note: the food check has said why already.
        if (!noted) UseNote("使用条件不符");
        return;
    }
    if (ctx.OwnCharacter().MapId() == 1802) {
        UseNote("狱中不能使用任何物品");
        return;
    }
    // Dropped without a note in the restricted mode.
    if (RestrictedMode() && (UseIn(id, 37122, 37124) || id == 37162 || id == 37163)) return;
    const OwnCharacterService::HudValues hud = ctx.OwnCharacter().Hud();
    if (UseMerchantFigure(hud.baseFigure) && MerchantItem(id)) {
        UseNote("商人,不能使用此指令");
        return;
    }
    const bool inBattle = ctx.Battle().InBattle();
    if (inBattle && ClayFigureSlot().Get().ClayFigureValue() != 0) {
        UseNote("绝学泥偶效用仍在,不得使用此指令");
        return;
    }
    // A value of exactly 30 does not refuse yet.
    if (OwnRole() != nullptr && OwnRole()->StatusSlots[9] > 30) {
        UseNote("昏迷状态下无法使用");
        return;
    }
    // In this kind of fight 48016 is refused as well; 63026 and 63027 are refused in any battle by
    // the pre-dispatch table.
    if (inBattle && ctx.Battle().RunningFightKind() == 25 && (id == 48016 || id == 63026 || id == 63027)) {
        UseNote("战斗中不能使用此物品");
        return;
    }
    if (PreDispatchTable(id, index, hud, inBattle) == PreDispatch::Ended) return;
    if (id == 33780) {
        // The pick can be started only in map 2807; anywhere else the press ends without a note or
        // a request.
        if (ctx.Scene().CurrentMapId() == 2807) {
            UseHideInventory();
            if (GameCursor() != nullptr) {
                GameCursor()->SetCursor(105);
                GameCursor()->BeginPick(PickSparTarget);
            }
        }
        return;
    }
    const ItemRd& rec = ItemRecordOfId(id);
    if (rec.UseAction == 6) {
        EffectItem(id, rec, index, hud.baseFigure);
        return;
    }
    // False from the families means that the use is not finished, so the use by kind must come
    // after them and not before.
    if (ctx.ItemUse().UseByIdFamily(tab, index)) return;
    ctx.ItemUse().UseItemByKind(tab, index);
}

// ---- study checks --------------------------------------------------------------------------

namespace {

// The name of an art the study checks mention (own self-created arts as the own character's).
ByteString StudyArtName(uint16_t artId) { return KFManager() != nullptr ? KFManager()->GetArtName(artId, 0) : ByteString(); }

// Each skill needs level 100; the first one that is too low gives the only note. Shared by both
// study checks below.
bool StudyBasicSkills(const Tqo_Role& r) {
    if (r.Skills[5].Level < 100) return UseNote("基本内功等级不足"), false;
    if (r.Skills[7].Level < 100) return UseNote("基本轻功等级不足"), false;
    if (r.Skills[13].Level < 100) return UseNote("拆招卸力等级不足"), false;
    if (r.Skills[12].Level < 100) return UseNote("闪躲踪跃等级不足"), false;
    return true;
}

bool StudyFullPools(const Tqo_Role& r) {
    // Full means equal to the maximum. Both callers set Jing and Shen to 0 once everything has
    // passed.
    if (r.Jing != r.JingMax) return UseNote("精需要全满"), false;
    if (r.Shen != r.ShenMax) return UseNote("神需要全满"), false;
    return true;
}

// The picture is the same for every study; the number, 65, 67 or 47, tells the modes apart.
void StudyCursor(int32_t number) {
    if (GameCursor() != nullptr) GameCursor()->LoadActionCursor(1, number, "cursor\\cur50_02.ani");
}

// The sect manual copies and the sect each belongs to.
constexpr std::array<std::pair<uint16_t, uint16_t>, 16> kSectCopies{{{33542, 27}, {33617, 14}, {33781, 13},
                                                                      {58184, 10}, {58185, 11}, {58186, 12},
                                                                      {58187, 15}, {58188, 23}, {58189, 25},
                                                                      {58190, 19}, {58191, 32}, {58192, 36},
                                                                      {58193, 33}, {58194, 26}, {64806, 21},
                                                                      {64807, 22}}};

}  // namespace

void Tqo_ItemForm::StudySectManualCopy(uint16_t itemId) {
    // A missing role gives sect 0, which no row has, so it ends in the refusal note.
    const uint16_t sect = OwnRole() != nullptr ? OwnRole()->GetFactionId() : 0;
    for (const auto& [item, s] : kSectCopies) {
        // Item and sect must match in the same row: 33542 is accepted for sect 27 only.
        if (item != itemId || s != sect) continue;
        if (MsgSender() == nullptr) throw PlainError("no message builder");
        SendPersonalRequest(*MsgSender(), 1, "");
        return;
    }
    UseNote("此抄本非所属门派的物品");
}

bool Tqo_ItemForm::CheckMasterManualStudy(uint16_t artId) {
    if (OwnRole() == nullptr) return false;
    Tqo_Role& r = *OwnRole();
    const int32_t level = LearnedLevel(r, artId);
    // An art that was not learned has level -1 and is refused here, and so is a level above 200,
    // with the same note.
    if (level < 1 || level > 200) return UseNote(StudyArtName(artId) + "等级不足"), false;
    if (r.Attr43 < 10000000u) return UseNote("实战不足"), false;
    // LearnPointWaiver lifts only the study-point condition; every other one still applies.
    if (r.StudyPoints < 65200 && !LearnPointWaiver) return UseNote("学点不足"), false;
    if (r.JingMax < 888) return UseNote("精最大值不够喔"), false;
    if (r.QiMax < 8888) return UseNote("气最大值不够喔"), false;
    if (r.ShenMax < 888) return UseNote("神最大值不够喔"), false;
    if (!StudyFullPools(r) || !StudyBasicSkills(r)) return false;
    if (r.Attr73 < 100) return UseNote("门派技能等级不足"), false;
    // Spent only after the last check, so that a refusal costs the player nothing. Keep any new
    // check above this line.
    r.Jing = 0, r.Shen = 0;
    StudyCursor(65);
    return true;
}

bool Tqo_ItemForm::CheckLifetimeMemberStudy(uint16_t artId) {
    if (OwnRole() == nullptr) return false;
    Tqo_Role& r = *OwnRole();
    if (LifelongSect().Member == 0) return UseNote("你不是NPC门派终身制人员"), false;
    // An art that was not learned gives -1 and falls under the same refusal.
    if (LearnedLevel(r, artId) < 100) return UseNote(StudyArtName(artId) + "等级不足"), false;
    if (r.Attr73 < 100) return UseNote("门派技能等级不足"), false;
    if (r.Attr43 < 5000000u) return UseNote("实战经验不足"), false;
    // No waiver here, unlike in the master manual check, while the Attr43 needed is half as high:
    // 5,000,000 against 10,000,000.
    if (r.StudyPoints < 65200) return UseNote("学点不足"), false;
    if (!StudyBasicSkills(r) || !StudyFullPools(r)) return false;
    r.Jing = 0, r.Shen = 0;
    StudyCursor(67);
    return true;
}

// The class, 0 to 2, picks a row. A higher class asks for more points, reading and experience but
// takes a smaller share of Jing and Shen.
bool Tqo_ItemForm::CheckManualTraining(int trainingClass) {
    struct Row {
        int32_t points, share, reading, experience;
    };
    static constexpr std::array<Row, 3> rows{{{1000, 100, 20, 30}, {2000, 80, 40, 500}, {6000, 50, 70, 1000}}};
    if (OwnRole() == nullptr) return false;
    Tqo_Role& r = *OwnRole();
    const Row& row = At(rows, trainingClass);
    // A percentage of the maximum, rounded down: in class 1 a maximum of 999 costs 999 * 80 / 100
    // = 799.
    const int32_t jingCost = r.JingMax * row.share / 100;
    const int32_t shenCost = r.ShenMax * row.share / 100;
    if (r.StudyPoints < row.points) return UseNote("学习点数不足"), false;
    if (r.Jing < jingCost) return UseNote("「精」必须" + std::to_string(jingCost) + "以上"), false;
    if (r.Shen < shenCost) return UseNote("「神」必须" + std::to_string(shenCost) + "以上"), false;
    if (r.SpecialSkillLevel < row.reading)
        return UseNote("读书识字必须" + std::to_string(row.reading) + "级以上"), false;
    // The table holds this limit in units of 10,000, so 500 means 5,000,000; the same number is
    // printed in the note.
    if (int64_t{r.Attr43} < int64_t{row.experience} * 10000)
        return UseNote("实战经验必须" + std::to_string(row.experience) + "万以上"), false;
    const OwnCharacterService::HudValues hud = Context().OwnCharacter().Hud();
    if (Tqo_ControlForm::HasAnyStatus(hud))
        return UseNote(Tqo_ControlForm::BuildStatusText(hud) + "不能修练"), false;
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    if (Context().Battle().InBattle() || (own != nullptr && own->StatusFlags != 0) || r.RideId != 0)
        return UseNote("目前状态无法修练"), false;
    // The costs were compared with the current values above, so neither subtraction can go below
    // zero.
    r.Jing = static_cast<uint16_t>(r.Jing - jingCost);
    r.Shen = static_cast<uint16_t>(r.Shen - shenCost);
    StudyCursor(47);
    return true;
}

// ---- answers -------------------------------------------------------------------------------

void Tqo_ItemForm::ConfirmUseItem(bool ok, int32_t index) {
    if (ok) UseEntry(index);
}

void Tqo_ItemForm::ConfirmStoreShaQi(bool ok, int32_t index) {
    if (!ok) return;
    UseEntry(index);
    // The client's own value is lowered by 500,000 together with the request; ConfirmTakeShaQi
    // adds the same amount.
    if (OwnRole() != nullptr) OwnRole()->Attr55 = static_cast<int32_t>(int64_t{OwnRole()->Attr55} - 500000);
}

void Tqo_ItemForm::ConfirmTakeShaQi(bool ok, int32_t index) {
    if (!ok) return;
    UseEntry(index);
    if (OwnRole() != nullptr) OwnRole()->Attr55 = static_cast<int32_t>(int64_t{OwnRole()->Attr55} + 500000);
}

void Tqo_ItemForm::ConfirmSwapLearnPoints(bool ok, int32_t index) {
    if (!ok) return;
    UseEntry(index);
    if (OwnRole() == nullptr) return;
    // A full stock of 65200 or more becomes 0 and an empty one becomes 65200. A value in between,
    // such as 30000, stays as it is, although the entry has been used.
    if (OwnRole()->StudyPoints >= 65200) OwnRole()->StudyPoints = 0;
    else if (OwnRole()->StudyPoints == 0) OwnRole()->StudyPoints = 65200;
}

void Tqo_ItemForm::ConfirmLearnPoints(bool ok, int32_t index, int32_t change) {
    if (!ok) return;
    UseEntry(index);
    if (OwnRole() == nullptr) return;
    // Added in 64 bits, so that the range test sees the true result: 65000 + 1000 = 66000 is above
    // 65535, and the old 65000 is kept.
    const int64_t next = int64_t{OwnRole()->StudyPoints} + change;
    // The request has gone out; a result outside the 16-bit field keeps the value and is
    // logged here, so that no error escapes after the send.
    if (next < 0 || next > 65535) {
        LogWarning("learn points out of range after an item use: " + std::to_string(next));
        return;
    }
    OwnRole()->StudyPoints = static_cast<uint16_t>(next);
}

void Tqo_ItemForm::ConfirmUsePendingEntry(bool ok, int32_t index) {
    (void)index;
    // Uses the entry that PreDispatchTable stored before it asked.
    if (ok) UseEntry(PendingEntryIndex);
}

}  // namespace qc
