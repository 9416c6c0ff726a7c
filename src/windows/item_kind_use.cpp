/*
 * Carries out the use of a bag entry according to the item's kind. The world object is the only
 * way the kind handlers reach the role, the battle, the windows and the network; a separate entry
 * point hands the same entry to the id families. A handler returns true when the use is over,
 * mostly after a refusal note, and false when the common tail may still act on the item's use
 * mode. Pill timers, the doubling kind and the read tick outlive a single use, so a later one can
 * be refused while an effect still runs.
 */
#include "windows/item_kind_use.h"

#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "scene/scene_npc_services.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "engine/tables/item_table.h"
#include "engine/util/stopwatch.h"
#include "net/out_codes_001_027.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "scene/rud_draw.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/item_exchange_tips.h"
#include "windows/mav_form.h"
#include "windows/mav_studywugon.h"
#include "windows/qo_itemform.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/role_work.h"
#include "world/role_actions.h"

namespace qc {
namespace {

// Positions in the role's PillTimers, so they must stay within 0 to 2, the range PillTimer
// accepts.
constexpr int kTimer28202 = 0, kTimer28203 = 1, kTimer28204 = 2;

bool KindUseIn(uint16_t id, std::initializer_list<uint16_t> ids) {
    for (uint16_t v : ids) {
        if (v == id) return true;
    }
    return false;
}

// Both parts are needed: fight kind 12 on map 9602 counts, while kind 12 on map 9604 or another
// fight kind on map 9602 does not.
bool KindUseWarMapFight(KindUseWorld& w) {
    const int32_t map = w.WarMap();
    return w.FightKind() == 12 && map >= 9601 && map <= 9603;
}

}  // namespace

// ---- the world as the rest of the client offers it today -------------------------------

bool KindUseWorld::EntryAt(int bag, int index, KindUseEntry& entry) {
    // Bags count from 1. A missing role or a bad bag number gives false and leaves the entry
    // untouched, while the index goes through CheckIndex. A place holding id 0 still gives true,
    // which is why callers test the id themselves.
    if (!OwnRole() || bag < 1 || bag > Tqo_Role::kBagCount) return false;
    const TRoleItem& item = OwnRole()->Bag(bag).Places[CheckIndex(index, Tqo_Role::kBagPlaces)];
    // The entry is a copy, so clearing or marking the bag place later does not change what the
    // handler is holding.
    entry = KindUseEntry{bag, index, item.Id(), item.Variant, item.Durability};
    return true;
}
bool KindUseWorld::InBattle() { return Context().Battle().InBattle(); }
int KindUseWorld::FightKind() { return Context().Battle().RunningFightKind(); }
int32_t KindUseWorld::WarMap() { return Context().Battle().WarMapNumber(); }
int KindUseWorld::ZonePosition() { return Context().Battle().LocalFighterRow(); }
bool KindUseWorld::SingleUseFlag() { return Context().Battle().SingleUseFlag(); }
bool KindUseWorld::IsLocalFighterReady() { return Context().Battle().IsLocalFighterReady(); }
bool KindUseWorld::IsInWarSafeZone() { return Context().Battle().IsInWarSafeZone(); }
namespace {
// The frost talisman's holder: sect 36 with art 3607 or 3616 learned to level 50.
bool HasSectArtQualification(const Tqo_Role& role) {
    // The sect is required along with one art, and levels are not added up: 3607 and 3616 both at
    // level 49 fail, either one at 50 passes.
    if (role.GetFactionId() != 36) return false;
    for (const TMartialArt& a : role.MartialArts)
        if ((a.ArtId == 3607 || a.ArtId == 3616) && a.Level >= 50) return true;
    return false;
}
}  // namespace

bool KindUseWorld::QualifiesForFrostTalisman() { return OwnRole() != nullptr && HasSectArtQualification(*OwnRole()); }
bool KindUseWorld::BattleUseItem(const KindUseEntry& e) {
    // The cast keeps the bit pattern of a negative variant: -1 is handed on as 65535.
    return Context().Battle().UseItemInBattle(e.id, static_cast<uint16_t>(e.variant), e.itemByte);
}
void KindUseWorld::CancelFightCommand() { Context().Battle().CancelFightCommand(); }
void KindUseWorld::MarkSummon(uint16_t itemId) { Context().Battle().MarkSummon(itemId); }
// The own character's use of a bag entry sends the request (and refuses while unconscious),
// so the kind path and the inventory send the same fields.
void KindUseWorld::UseEntry(const KindUseEntry& e) { Context().OwnCharacter().UseItemAt(e.bag == 4 ? 4 : 3, e.index, 0); }
void KindUseWorld::ClearEntryAt(int bag, int index) {
    if (OwnRole()) OwnRole()->ClearEntryAt(bag, index);
}
// Does nothing while the menu handler or the item form is absent, so handlers can call it without
// a test.
void KindUseWorld::HideInventory() {
    if (MenuHandler() != nullptr && ItemForm() != nullptr) MenuHandler()->HideLater(ItemForm());
}
void KindUseWorld::AddNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }
uint32_t KindUseWorld::GameTick() { return TickNow(); }
void KindUseWorld::ReadBookItem(const KindUseEntry& e) {
    if (OwnRole()) ReadBook(*OwnRole(), e.id, e.variant, e.itemByte);
}
bool KindUseWorld::CheckSpecialItemUse(const KindUseEntry& e) {
    // The qc:: prefix is needed: inside the class the plain name finds this method and hides the
    // free function.
    return qc::CheckSpecialItemUse(e.id, e.variant, e.itemByte);
}
// Without a role these numbers read 0. Blood and learn points then fail their minimums, but inner
// force passes its half test, because 0 is not below 0.
int32_t KindUseWorld::Blood() { return OwnRole() ? OwnRole()->Qi : 0; }
int32_t KindUseWorld::InnerForce() { return OwnRole() ? OwnRole()->Neili : 0; }
int32_t KindUseWorld::MaxInnerForce() { return OwnRole() ? OwnRole()->NeiliMax : 0; }
int32_t KindUseWorld::LearnPoints() { return OwnRole() ? OwnRole()->StudyPoints : 0; }
bool KindUseWorld::AttributeAtLeast100(int attribute) {
    return OwnRole() && OwnRole()->CompareAttribute(attribute, 0, 100);
}
// No message sets the own character's character-state byte: it stays 0.
uint8_t KindUseWorld::CharacterState() { return 0; }
// The farming skill items ask for the second level of farming (life skill 9), which the
// own character keeps with its life skills.
uint8_t KindUseWorld::AdvancedWorkLevel() { return OwnRole() ? OwnRole()->TrainedSkills[8].Level : 0; }
void KindUseWorld::SetSatietyAndThirst(uint8_t satiety, uint8_t thirst) {
    if (!OwnRole()) return;
    OwnRole()->Attr52 = satiety;
    OwnRole()->Attr54 = thirst;
}
// Points into the role's own array, so what a caller writes stays with the role. The result is
// null without a role and must be tested.
KindUsePillTimer* KindUseWorld::PillTimer(int timer) {
    return OwnRole() ? &OwnRole()->PillTimers[CheckIndex(timer, 3)] : nullptr;
}
// Ids other than 28203 and 28204 change nothing.
void KindUseWorld::ClearTrainingPillFlag(uint16_t itemId) {
    if (!OwnRole()) return;
    if (itemId == 28203) OwnRole()->TrainingPill28203 = 0;
    if (itemId == 28204) OwnRole()->TrainingPill28204 = 0;
}
// Milliseconds become days, with the time of day as the fraction: 43,200,000 ms gives 0.5. Pill
// start times are stored in this unit.
double KindUseWorld::PresentDateTime() { return static_cast<double>(NowMs64()) / 86'400'000.0; }
void KindUseWorld::MarkEntryBusy(int bag, int index) {
    if (!OwnRole() || bag < 1 || bag > Tqo_Role::kBagCount) return;
    TRoleItem& item = OwnRole()->Bag(bag).Places[CheckIndex(index, Tqo_Role::kBagPlaces)];
    // Keeps the top bit and replaces the lower seven with 17: 0x83 becomes 0x91, and 0x03 becomes
    // 0x11.
    item.State = static_cast<uint8_t>((item.State & 0x80) | 17);
}
void KindUseWorld::BeginToolUse(const KindUseEntry& e) {
    // The tool is held by the own character; the cursor shows it and waits for the spot.
    qc::BeginToolUse(e.id, static_cast<uint16_t>(e.variant), e.itemByte);
    if (RudDraw() != nullptr) RudDraw()->PickWorkMode = true;
}
void KindUseWorld::LaunchFireworks() {
    // Without a map neither the burst nor the show starts. Without a menu handler the burst falls
    // back to the point 400, 300.
    if (!MapCtrl()) return;
    // One burst at the mouse point, then the camera's short show (counter 70: five steps).
    const int32_t mx = MenuHandler() ? MenuHandler()->MouseX : 400, my = MenuHandler() ? MenuHandler()->MouseY : 300;
    MapCtrl()->LaunchFireworks(mx, my, 2, 2);
    StartMapFireworks();
}
// Kept apart from the burst because item 58258 starts the show alone, with nothing launched at the
// mouse point.
void KindUseWorld::StartMapFireworks() {
    if (!MapCtrl()) return;
    MapCtrl()->FireworksActive = 1;
    MapCtrl()->ShowCounter = 70;
}
bool KindUseWorld::QuickPointsRunning() { return StudyPanel().QuickSpending; }
// Sets the flag that QuickPointsRunning reads, which makes a second quick-spending item refused
// for as long as it stays set. The state lives in the study panel, not in the role.
void KindUseWorld::StartQuickPoints(uint16_t itemId, int32_t amount) {
    StudyPanelState& panel = StudyPanel();
    panel.QuickSpendStart = TickNow();
    panel.ReminderTimer = TvyTime();
    panel.QuickSpending = true;
    panel.QuickSpendItem = itemId;
    panel.SpendingRate = amount;
}
// 0 means no doubling is running. The value is kept in this object, not in the role.
uint8_t KindUseWorld::DoublingKind() { return doublingKind_; }
void KindUseWorld::SetDoublingKind(uint8_t kind) { doublingKind_ = kind; }
void KindUseWorld::SetFullMeal() {
    if (OwnRole()) OwnRole()->HoldFood = 1;
}
void KindUseWorld::SetFullDrink() {
    if (OwnRole()) OwnRole()->HoldDrink = 1;
}
void KindUseWorld::KeepNeedsFull() {
    if (OwnRole()) OwnRole()->KeepNeedsFull = 1;
}
void KindUseWorld::OpenSlotMachine(uint16_t ticket) {
    // Created and opened with the ticket only while none is open (the open one is shown
    // already); a machine closed earlier is made afresh.
    if (!NpcWindows().Exists("TMav_Laba")) NpcWindows().Open("events", "TMav_Laba", {"Open", {ticket}, {}, {}});
}
void KindUseWorld::OpenExchangeList(uint16_t itemId) {
    Required(Mav_Form());
    TMav_Form& list = *Mav_Form();
    list.ResetPopup();  // the lines of an earlier list must not stay
    list.BackPicture = "lote02";
    list.SetBounds(250, 80, 312, 263);
    list.Title = "请选择兑换物品";
    list.LineColor = 2113;
    list.LargeTitle = true;
    // Runs when a line is chosen, long after this method has returned, so it fetches the sender
    // and the form again and reads the item from the form instead of capturing them.
    list.OnChoose = [](int32_t line) {
        if (MsgSender() == nullptr || Mav_Form() == nullptr) return;
        SendItemExchangeChoice(*MsgSender(), static_cast<uint16_t>(Mav_Form()->PendingItem), static_cast<uint8_t>(line));
    };
    ShowItemExchangeList(2, itemId);
    list.SetLineSpacing(21);
}
void KindUseWorld::OpenCardSetWindow() { NpcWindows().Open("growth", "TCard_System", {}); }
void KindUseWorld::SendLittleGhost() {
    Required(MsgSender());
    OutMessage(151, 44).Byte(0).Byte(0).Queue(*MsgSender());
}
// Table index 0 stands for an unknown id. UseItemByKind asks this before it reads the kind from
// the item's record.
bool KindUseWorld::ItemKnown(uint16_t itemId) { return ItemIndexOfId(itemId) != 0; }
uint8_t KindUseWorld::Kind(uint16_t itemId) { return ItemRecordOfId(itemId).Kind; }
uint8_t KindUseWorld::UseMode(uint16_t itemId) { return ItemRecordOfId(itemId).UseAction; }
int32_t KindUseWorld::UseParam(uint16_t itemId) { return ItemRecordOfId(itemId).UseParam; }

// ---- the kind actions ------------------------------------------------------------------

bool ItemKindUse::UseByIdFamily(int bag, int index) {
    // False covers an unreadable entry and id 0 as well as an item that the families let pass;
    // true means the use has ended.
    KindUseEntry e;
    if (!world_.EntryAt(bag, index, e) || e.id == 0) return false;
    // The state byte is not part of KindUseEntry, so it is read from the place itself. The plain
    // index relies on EntryAt having checked it already.
    const uint8_t state = OwnRole() != nullptr ? OwnRole()->Bag(bag).Places[static_cast<size_t>(index)].EntryState() : 0;
    return families_.Run(IdFamilyUse{bag, index, e.id, e.variant, e.itemByte, state});
}

void ItemKindUse::UseItemByKind(int bag, int index) {
    KindUseEntry e;
    if (!world_.EntryAt(bag, index, e) || e.id == 0 || !world_.ItemKnown(e.id)) return;
    const uint8_t kind = world_.Kind(e.id);
    // Stays false for kinds without a handler and for books, so those always go on to the tail.
    bool ended = false;
    switch (kind) {
        case 6: ended = ThrownWeapon(e); break;
        case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 27: case 32: case 33: case 38:
            ended = Medicine(e, kind);
            break;
        case 25: {
            // Unsigned difference of the game tick: a wrapped clock still counts forward.
            const uint32_t now = world_.GameTick();
            // Exactly 5000 ticks is still too soon. Across a wrap, a last read at 4294966296 and a
            // present tick of 4500 differ by 5500, so the book is read. An early attempt gives no
            // note and leaves the tick alone, so repeated tries do not lengthen the wait.
            if (static_cast<uint32_t>(now - state_.lastReadTick) > 5000) {
                state_.lastReadTick = now;
                world_.ReadBookItem(e);
            }
            break;
        }
        case 30: ended = SpecialItem(e); break;
        case 34: ended = WorkTool(e); break;
        case 35: ended = LittleGhost(e); break;
        case 44: ended = Card(e); break;
        default: break;
    }
    if (!ended) Tail(e);
}

// Only use mode 1 acts here. Parameters 3 and 4 open a window in place of using the entry; any
// other parameter uses it directly.
void ItemKindUse::Tail(const KindUseEntry& e) {
    if (world_.UseMode(e.id) != 1) return;
    switch (world_.UseParam(e.id)) {
        case 3: world_.OpenSlotMachine(e.id); break;
        case 4: world_.OpenExchangeList(e.id); break;
        default: world_.UseEntry(e); break;
    }
}

bool ItemKindUse::ThrownWeapon(const KindUseEntry& e) {
    if (!world_.InBattle()) return false;
    // Row 89 may throw and row 90 may not, but only in fight kind 5 or on the war maps; elsewhere
    // the row does not matter.
    if ((world_.FightKind() == 5 || KindUseWarMapFight(world_)) && world_.ZonePosition() >= 90) {
        world_.AddNote("安全区内无法使用暗器");
        return true;
    }
    // These ids get no battle command and leave the inventory open; they go straight to the tail.
    if (KindUseIn(e.id, {16013, 16016, 16017, 16020, 16050, 16051})) return false;
    world_.BattleUseItem(e);
    world_.HideInventory();
    return false;
}

// Adds the note itself, so a caller only has to stop on true. Kinds not listed pass silently.
// Medicine asks this for 28252 and 28253 alone.
bool ItemKindUse::FightKindRefusal(int fightKind) {
    switch (fightKind) {
        case 6: case 18: world_.AddNote("武林大会,无法食用此丹药"); return true;
        case 10: world_.AddNote("门派比武,无法食用此丹药"); return true;
        case 32: world_.AddNote("模拟比武,无法食用此丹药"); return true;
        case 11: case 13: case 14: case 15: case 19: world_.AddNote("名门之战,无法食用此丹药"); return true;
        default: return false;
    }
}

bool ItemKindUse::Medicine(const KindUseEntry& e, uint8_t kind) {
    const bool battle = world_.InBattle();
    // Only these four kinds take the battle path. The others, such as 21 or 33, run the
    // out-of-battle steps even during a fight.
    if (battle && (kind == 18 || kind == 19 || kind == 20 || kind == 32)) return MedicineInBattle(e, kind);
    if (kind == 38) {
        if (!battle) return false;
        const int fk = world_.FightKind();
        // In these fight kinds the item summons nothing and no note is shown; LittleGhost leaves
        // out the same four.
        if (fk == 6 || fk == 9 || fk == 18 || fk == 32) return false;
        world_.UseEntry(e);
        world_.CancelFightCommand();
        world_.HideInventory();
        world_.MarkSummon(e.id);
        return false;
    }
    return MedicineOutOfBattle(e);
}

bool ItemKindUse::MedicineInBattle(const KindUseEntry& e, uint8_t kind) {
    const uint16_t id = e.id;
    // The kinds arriving here are 18, 19, 20 and 32, so this bars the first three on the war maps
    // and lets kind 32 through.
    if (kind <= 20 && KindUseWarMapFight(world_)) {
        world_.AddNote("团体切磋模式不可使用");
        return true;
    }
    if (KindUseIn(id, {28165, 28176, 28201, 28275, 28351, 28352, 28353, 48025, 63555}) ||
        (id >= 28185 && id <= 28196)) {
        world_.AddNote("战斗中不能使用此物品");
        world_.HideInventory();
        return true;
    }
    // A missing timer counts as not running, so it does not block the pill.
    auto timerActive = [this](int t) {
        const KindUsePillTimer* timer = world_.PillTimer(t);
        return timer != nullptr && timer->Active;
    };
    if (id == 28202 && timerActive(kTimer28202)) {
        world_.AddNote("「煞气不减丹」药效时间未过，不能使用此物品");
        return true;
    }
    if (id == 28203) {
        if (timerActive(kTimer28203)) {
            world_.AddNote("「练功丹」药效时间未过，不能使用此物品");
            return true;
        }
        // Cleared only once the timer test has passed, so a refused second pill leaves the flag of
        // the running one alone. The 28204 branch keeps the same order.
        world_.ClearTrainingPillFlag(28203);
    }
    if (id == 28204) {
        if (timerActive(kTimer28204)) {
            world_.AddNote("「内力练功丹」药效时间未过，不能使用此物品");
            return true;
        }
        world_.ClearTrainingPillFlag(28204);
    }
    if (id == 28252) {
        // 9999 is refused and 10000 passes; the fight kind is looked at only after that.
        if (world_.Blood() < 10000) {
            world_.AddNote("你的血量太低了, 先治疗一下吧!");
            return true;
        }
        if (FightKindRefusal(world_.FightKind())) return true;
    }
    if (id == 28253) {
        // Exactly half passes: the test is "below half" in whole numbers.
        if (int64_t{world_.InnerForce()} * 2 < int64_t{world_.MaxInnerForce()}) {
            world_.AddNote("你的内力太少了, 先补充一下吧!");
            return true;
        }
        if (FightKindRefusal(world_.FightKind())) return true;
    }
    // The entry goes only when the battle took the command: a refused use keeps it.
    if (world_.BattleUseItem(e)) world_.ClearEntryAt(e.bag, e.index);
    world_.HideInventory();
    return false;
}

// A chain of blocks keyed by id, ending in the use of the entry. A refusal returns true before
// that last step, so nothing is sent for it; a block that succeeds must fall through to reach it.
bool ItemKindUse::MedicineOutOfBattle(const KindUseEntry& e) {
    const uint16_t id = e.id;
    if (id == 31142) {
        world_.KeepNeedsFull();
        world_.SetSatietyAndThirst(100, 100);
    }
    if (id == 28252 || id == 28253 || id == 28331) {
        world_.AddNote("此物品只能在战斗中使用...");
        return true;
    }
    if (id == 28165 || id == 28201 || id == 63555) {
        if (world_.QuickPointsRunning()) {
            world_.AddNote("药效尚未消除 无法使用此物品");
            return true;
        }
        // 999 points are refused, 1000 are enough. Nothing is deducted here.
        if (world_.LearnPoints() < 1000) {
            world_.AddNote("学点不够 至少要1000点");
            return true;
        }
        // Item 63555 spends at ten times the rate of the other two.
        world_.StartQuickPoints(id, id == 63555 ? 2500 : 250);
        world_.AddNote("你现在是快速消点状态 快去消点吧!");
    }
    if (id == 28176 || id == 48025 || id == 28275 || (id >= 28185 && id <= 28196)) {
        if (world_.DoublingKind() != 0) {
            world_.AddNote("药效尚未消除 无法使用此物品");
            return true;
        }
        // The same timer field that StartQuickPoints resets, so either effect restarts it for
        // both.
        StudyPanel().ReminderTimer = TvyTime();
        // Must not give 0, which would read as no doubling. 28185 to 28195 give 3; what remains
        // for 4 is 28196 and 28275.
        world_.SetDoublingKind(id == 28176 ? 1 : id == 48025 ? 2 : (id <= 28195 && id >= 28185) ? 3 : 4);
        world_.AddNote("你现在是熟练度加倍加成状态!");
    }
    if (id == 58258) {
        world_.StartMapFireworks();
    } else if (id == 31128) {
        world_.AddNote(ByteString(FoodEffectNotes[0]));
        world_.SetFullMeal();
    } else if (id == 31129) {
        world_.AddNote(ByteString(FoodEffectNotes[1]));
        world_.SetFullDrink();
    }
    struct PillTimer {
        uint16_t id;
        int timer;
        int32_t duration;
        const char* busy;
        const char* started;
    };
    static const PillTimer kPills[] = {
        {28202, kTimer28202, 1200, "「煞气不减丹」药效时间未过，不能使用此物品", "「煞气不减丹」药效开始"},
        {28203, kTimer28203, 7200, "「练功丹」药效时间未过，不能使用此物品", "「练功丹」药效开始"},
        {28204, kTimer28204, 7200, "「内力练功丹」药效时间未过，不能使用此物品", "「内力练功丹」药效开始"},
    };
    for (const PillTimer& p : kPills) {
        if (id != p.id) continue;
        KindUsePillTimer* t = world_.PillTimer(p.timer);
        // Without a role there is no timer to start, yet the entry is still used below.
        if (t == nullptr) continue;
        // A running pill is refused, not extended: its start and duration stay as they were.
        if (t->Active) {
            world_.AddNote(p.busy);
            return true;
        }
        t->Start = world_.PresentDateTime();
        t->Duration = p.duration;
        t->Active = true;
        world_.AddNote(p.started);
    }
    if (id == 28322 || id == 28323) {
        // A reference, so the record written below lands in state_. A tick other than 0 marks the
        // pill as pending or working.
        KindUsePendingPill& pill = id == 28322 ? state_.critical : state_.dodge;
        if (pill.tick != 0) {
            world_.AddNote(id == 28322 ? "爆击丹药效中..." : "闪避丹药效中...");
            return true;
        }
        pill = KindUsePendingPill{id, e.variant, e.itemByte, world_.GameTick()};
    }
    struct Cap {
        uint16_t id;
        int attribute;
        const char* name;
    };
    static const Cap kCaps[] = {{28324, 32, "悟性"}, {28325, 33, "福缘"}, {28326, 35, "机敏"}, {28327, 34, "定力"},
                                {28328, 31, "胆识"}, {28329, 30, "臂力"}, {28330, 36, "根骨"}};
    // Refuses before the request goes out, so a pill is not used on a full attribute. The
    // attribute numbers do not follow the id order: 28324 tests 32, 28327 tests 34.
    for (const Cap& c : kCaps) {
        if (id == c.id && world_.AttributeAtLeast100(c.attribute)) {
            world_.AddNote(ByteString(c.name) + "已达上限");
            return true;
        }
    }
    if (id == 28343 && world_.CharacterState() == 0) {
        world_.AddNote("使用条件不符");
        return true;
    }
    world_.UseEntry(e);
    return false;
}

bool ItemKindUse::SpecialItem(const KindUseEntry& e) {
    // A passing check uses the entry, and the steps below still run: the sky fireworks
    // (58424) pass it and then burst.
    if (world_.CheckSpecialItemUse(e)) world_.UseEntry(e);
    const uint16_t id = e.id;
    if (world_.InBattle() && ((id >= 58027 && id <= 58031) || id == 58179)) {
        // Ends the use without a note, before the qualification and the safe zone are looked at.
        if (!world_.IsLocalFighterReady() || world_.SingleUseFlag()) return true;
        if (id == 58179 && !world_.QualifiesForFrostTalisman()) {
            world_.AddNote("资格不符,无法使用");
            return true;
        }
        // Tests fight kind 5 only; unlike thrown weapons, the war maps do not count here.
        if (world_.FightKind() == 5 && world_.IsInWarSafeZone()) {
            world_.AddNote(id == 58179 ? "安全区内无法使用寒冰生死符" : "安全区内无法使用蛊雷");
            return true;
        }
        world_.BattleUseItem(e);
        world_.HideInventory();
        return false;
    }
    // Reached in battle too, since this id is outside the battle group above.
    if (id == 58424) {
        world_.LaunchFireworks();
        world_.HideInventory();
    }
    return false;
}

bool ItemKindUse::WorkTool(const KindUseEntry& e) {
    // Other ids of this kind are left to the tail.
    if (e.id < 16121 || e.id > 16125) return false;
    if (world_.AdvancedWorkLevel() == 0) {
        world_.AddNote("技能等级不足..");
        return true;
    }
    // 3 holds only while the tool is being marked and handed over, and 1 is left behind
    // afterwards. A refusal for lack of skill returns earlier and does not touch it.
    state_.workState = 3;
    world_.MarkEntryBusy(4, e.index);
    world_.BeginToolUse(e);
    world_.HideInventory();
    state_.workState = 1;
    return false;
}

bool ItemKindUse::LittleGhost(const KindUseEntry& e) {
    // Outside battle, or with another id, the tail decides.
    if (e.id != 45030 || !world_.InBattle()) return false;
    const int fk = world_.FightKind();
    if (fk == 6 || fk == 9 || fk == 18 || fk == 32) return false;
    world_.CancelFightCommand();
    world_.HideInventory();
    world_.AddNote("小鬼己经被召唤");
    world_.SendLittleGhost();
    return false;
}

bool ItemKindUse::Card(const KindUseEntry& e) {
    // Both ends are included: 54106 is refused, 54107 opens the window. The window is opened
    // without the card's id.
    if (e.id >= 54001 && e.id <= 54106) {
        world_.AddNote("Q宝专用物品，请在Q宝页面使用");
        return true;
    }
    world_.OpenCardSetWindow();
    return false;
}

}  // namespace qc
