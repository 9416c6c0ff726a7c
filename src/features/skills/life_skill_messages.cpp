// The server's side of the advanced life skills: resource areas and the radar, the skill
// list and practice, restoring, the repair between two players and the alchemy stove.
// The windows that show them (radar, permitted workers, repair, stove) keep their state
// in the life records; while a window class is not built its showing is logged.
#include <algorithm>
#include <string>

#include "base/errors.h"
#include "engine/texts/game_texts.h"
#include "features/skills/zil_radar.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "features/skills/life_handlers.h"
#include "features/skills/life_records.h"
#include "features/skills/zil_goldstoveform.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_permitworkerform.h"
#include "features/skills/zil_highlevelskillrepair.h"
#include "scene/qo_scenectrl.h"
#include "ui/qo_cursor.h"
#include "world/mav_itemnpc.h"
#include "world/own_points.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_arts.h"

namespace qc {
namespace {

void LsNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// Ids arrive unsigned while the own id is compared as a signed 32-bit number, so the cast comes
// first. The player lookup below converts the same way.
bool LsIsOwn(ClientContext& c, uint32_t id) { return static_cast<int32_t>(id) == c.OwnCharacter().OwnId(); }

// A missing player manager or a player it does not hold gives an empty name, and the notes built
// from it then begin with their fixed text.
ByteString LsPlayerName(uint32_t id) {
    if (PlayerManager() == nullptr) return {};
    const Tqo_Player* p = PlayerManager()->Find(static_cast<int32_t>(id));
    return p != nullptr ? p->GetName() : ByteString();
}

void LsCursorToNormal() {
    if (GameCursor() == nullptr) return;
    GameCursor()->SetCursor(0);
    GameCursor()->SetActionMode(false);
}

// Reads five bytes: two of id, two of amount, one item byte. The repair messages put their
// operation and flag bytes around this block, so a change in its length or order would misplace
// the flag read after it.
LifeRepairItem LsReadRepairItem(PayloadReader& r) {
    LifeRepairItem item;
    item.ItemId = r.UInt16();
    item.Amount = r.UInt16();
    item.ItemByte = r.Byte();
    return item;
}

}  // namespace

// ---- resource areas ------------------------------------------------------------------

void HandleResourceSurveyResult(ClientContext& c, PayloadReader& r) {
    // Kinds 2 and 3 end in a note and leave an open radar as it was. Another kind is ignored.
    const uint8_t kind = r.Byte();
    if (kind == 1) {
        LifeRadar& radar = LifeRecords().Radar;
        radar.Open = true;
        radar.StampA = radar.StampB = TickNow();
        radar.Signal = r.Byte();
        radar.Direction = r.Byte();
        radar.FoundArea = r.UInt16();
        ShowRadarReport(radar.Signal, radar.Direction, radar.FoundArea);
    } else if (kind == 2) {
        LsNote(c, "已经没有资源可探勘了");
    } else if (kind == 3) {
        LsNote(c, "你目前的资源区已经有3个了 不能在探勘了");
    }
}

void HandleResourceAreaObjects(ClientContext& c, PayloadReader& r) {
    LifeRecordsState& records = LifeRecords();
    // The areas stand among the world's objects, which the drawing, the clicks, the worker
    // list and the authorisation pick read.
    TMav_ItemNpcManager& table = EnsureItemNpcManager();
    const int32_t ownId = c.OwnCharacter().OwnId();
    // Each pass reads one whole area record before deciding anything, so a record with an unknown
    // operation is passed over without losing the start of the next one.
    while (!r.AtEnd()) {
        const uint16_t code = r.UInt16();
        const uint32_t owner = ReadLifeId(r);
        const uint16_t areaId = r.UInt16();
        const int32_t x = r.UInt16(), y = r.UInt16();
        const uint8_t operation = r.Byte();
        // The found area coming back under the own id ends the search. This is judged before the
        // operation, so a removal record ends it too. The Open test matters because a fresh radar
        // has FoundArea 0, which would otherwise match an area numbered 0.
        if (static_cast<int32_t>(owner) == ownId && records.Radar.Open && records.Radar.FoundArea == areaId) {
            records.Radar = LifeRadar{};
            if (Radar() != nullptr) Radar()->Close();
        }
        if (operation == 1) {
            table.AddResourceArea(code, owner, areaId, x, y);
        } else if (operation == 2) {
            // The area the own character is permitted in, or the one being worked, is taken
            // back: the work ends with it.
            Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
            Tqo_Role* role = OwnRole();
            // In both fields 0 stands for no area. The nonzero tests keep an area id of 0 from
            // matching a character who is neither permitted nor working.
            const bool permitted = skill.PermittedAreaId != 0 && skill.PermittedAreaId == areaId;
            if (permitted || (skill.WorkAreaId != 0 && skill.WorkAreaId == areaId)) {
                // One match clears both ids, together with the cursor, its timer and the role's
                // work state, since each of them holds a part of the running work.
                skill.PermittedAreaId = 0;
                skill.WorkAreaId = 0;
                skill.SetWorkState(1);
                LsCursorToNormal();
                if (SceneCtrl() != nullptr) SceneCtrl()->CursorTimerOn = false;
                skill.LastUpdatedSlot = 0;
                LsNote(c, "你的工作区已被回收了");
                if (role != nullptr) role->WorkState = 0;
            }
            // This runs for other players' areas as well. The block above is the extra work for an
            // area the own character was tied to.
            table.RemoveObject(areaId, item_npc_kind::kResourceArea);
        }
    }
}

void HandleResourceAreaPermitResult(ClientContext& c, PayloadReader& r) {
    const uint32_t id = ReadLifeId(r);
    const uint8_t result = r.Byte();
    const uint16_t area = r.UInt16();
    switch (result) {
        case 1:
            // A permit given to another player is announced too, but the area id is stored just
            // for the own character. HandleResourceAreaObjects compares it later when an area is
            // taken back.
            if (LsIsOwn(c, id)) {
                EnsureHighLevelSkill().PermittedAreaId = area;
                LsNote(c, "你已被授权在此资源区工作");
            } else {
                LsNote(c, LsPlayerName(id) + "已被授权使用此资源区");
            }
            break;
        case 2: LsNote(c, "人数已满 授权失败"); break;
        case 3: LsNote(c, "被授权人技能不足 授权失败"); break;
        case 4: LsNote(c, "对方在别的资源区已被授权 一个人只能被授权一个工作区"); break;
        default: break;
    }
}

void HandleRadarSignal(ClientContext&, PayloadReader& r) {
    const uint8_t signal = r.Byte();
    // The record and the window follow separate conditions: the record changes while it is marked
    // open, the window whenever it exists.
    if (LifeRecords().Radar.Open) LifeRecords().Radar.Signal = signal;
    // The open radar's blip follows the new distance level.
    if (Radar() != nullptr) Radar()->Level = signal;
}

void HandleResourceAreaWorkers(ClientContext&, PayloadReader& r) {
    const uint16_t areaId = r.UInt16();
    TMav_ItemNpc* area = ItemNpcManager() != nullptr ? ItemNpcManager()->ResourceArea(areaId) : nullptr;
    // An open window keeps the names it shows and takes the new ones after them.
    Tzil_PermitWorkerForm& window = EnsurePermitWorkerForm();
    // Counting starts at 1, so place 0 of the permits is left alone. Ids are stored as they are
    // read: when a fifth one raises the error, places 1 to 4 are already written.
    for (size_t place = 1; !r.AtEnd(); ++place) {
        // At most four workers besides the owner: the area's table has no further place.
        if (place >= 5) throw RangeError();
        const uint32_t id = ReadLifeId(r);
        // The permit is stored even for an unknown player, but a name needs an entry in the player
        // list. The window can therefore show fewer names than there are permits.
        if (area != nullptr) area->AreaPermits[place] = id;
        if (PlayerManager() != nullptr && PlayerManager()->Find(static_cast<int32_t>(id)) != nullptr) {
            window.Names.push_back(LsPlayerName(id));
        }
    }
    window.Show();
}

// ---- advanced skills -------------------------------------------------------------------

// 4: the entries fill the list from its first place; the places after the last entry keep
// what they held (a deletion packs the list itself, 189/7).
void HandleAdvancedSkillList(ClientContext&, PayloadReader& r) {
    Tqo_Role* role = OwnRole();
    size_t n = 0;
    while (!r.AtEnd()) {
        // The test stands before the read and the write, so indexes 0 to 15 can be filled. Entries
        // are counted without a role too, which keeps the limit the same in both cases.
        if (n >= 16) throw RangeError("a 17th advanced skill");
        TAdvancedSkill s;
        s.Category = r.Byte();
        s.Slot = r.Byte();
        s.Level = r.UInt16();
        s.Value = static_cast<int32_t>(r.UInt32());
        if (role != nullptr) role->AdvancedSkills[n] = s;
        ++n;
    }
}

void HandleAdvancedSkillDeleted(ClientContext&, PayloadReader& r) {
    const uint8_t category = r.Byte();
    const uint8_t slot = r.Byte();
    if (OwnRole() != nullptr) DeleteAdvancedSkill(*OwnRole(), category, slot);
}

void HandleAdvancedSkillPractice(ClientContext& c, PayloadReader& r) {
    const uint8_t category = r.Byte();
    const uint8_t slot = r.Byte();
    const uint8_t level = r.Byte();
    const uint32_t experience = r.UInt32();
    const uint16_t vigour = r.UInt16();
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // Category and slot together identify the skill, and the first match takes the new values.
    // Without a match the list stays unchanged, but the vigour below is still stored.
    for (TAdvancedSkill& s : role->AdvancedSkills) {
        if (s.Category == category && s.Slot == slot) {
            s.Level = level;
            s.Value = static_cast<int32_t>(experience);
            break;
        }
    }
    role->SetAttribute(22, vigour);
    // A vigour of 39 clears the practice value and 40 leaves it. The role's attribute is set
    // first, so it is current even when practice ends here.
    if (vigour < 40) {
        EnsureHighLevelSkill().PracticeValue = 0;
        LsNote(c, "精不足 无法修炼");
    }
    // Number 0 is the cursor LsCursorToNormal sets, so this note appears just while some other
    // cursor is in use.
    if (GameCursor() != nullptr && GameCursor()->CursorNumber != 0) LsNote(c, "进阶技能 修练中...");
}

void HandleRestoreResult(ClientContext& c, PayloadReader& r) {
    const uint8_t result = r.Byte();
    LsNote(c, ByteString(RestoreResultNotes[result == 1 ? 0 : 1]));
    Tqo_Role* role = OwnRole();
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    // The choice counts from 1 and 0 means none, hence the range test and the subtraction: choice
    // 3 is RestoreList[2]. The chosen item is taken from the role whatever the result byte says.
    if (role != nullptr && skill.RestoreChoice >= 1 && skill.RestoreChoice <= skill.RestoreList.size()) {
        const Tzil_HighLevelSkill::RestoreEntry& e = skill.RestoreList[skill.RestoreChoice - 1u];
        const int16_t variant = static_cast<int16_t>(e.Variant);
        // A free entry is tried first and a linked one just when that removal fails, so at most
        // one of the two calls takes an item.
        if (!role->RemoveItem(e.ItemId, variant, e.ItemByte, entry_state::kFree)) {
            role->RemoveItem(e.ItemId, variant, e.ItemByte, entry_state::kLinked);
        }
    }
    // The items given back follow as five-byte entries. Without a role they are still read, then
    // dropped.
    while (!r.AtEnd()) {
        const uint16_t id = r.UInt16();
        const uint16_t word = r.UInt16();
        const uint8_t itemByte = r.Byte();
        if (role != nullptr) role->AddItem(id, static_cast<int16_t>(word), itemByte, entry_state::kFree);
    }
}

// ---- repair ----------------------------------------------------------------------------

void CloseRepairWindow() {
    // The answer flags are cleared along with the record and the window. A caller that still needs
    // to know whether an answer was awaited must read the flag before calling this, as
    // HandleRepairState does.
    if (HighLevelSkill() != nullptr) {
        HighLevelSkill()->AwaitingRepairAnswer = 0;
        HighLevelSkill()->RepairingOneself = 0;
    }
    LifeRecords().Repair = LifeRepair{};
    if (HighLevelSkillRepair() != nullptr) HighLevelSkillRepair()->Close();
}

namespace {

// Whether a repair message applies: the window exists (a window closed by its own start
// button takes no more answers) and the other side has not cancelled (a cancel says so and
// closes the window).
bool RepairGoesOn(ClientContext& c, uint8_t flag) {
    if (HighLevelSkillRepair() == nullptr) return false;
    // Any flag other than 1 counts as a cancel. On false the caller must return at once: either
    // there is no window, or the repair record has just been reset and must not be filled again.
    if (flag != 1) {
        LsNote(c, ByteString(RepairCancelNotes[0]));
        CloseRepairWindow();
        return false;
    }
    return true;
}

}  // namespace

void HandleRepairInvitation(ClientContext& c, PayloadReader& r) {
    const uint32_t repairer = ReadLifeId(r);
    // The second id is read past; nothing here uses it.
    ReadLifeId(r);
    const bool ownRepair = LsIsOwn(c, repairer);
    if (!ownRepair) LsNote(c, LsPlayerName(repairer) + "要修复你的物品");
    LifeRepair& repair = LifeRecords().Repair;
    repair.Open = true;
    repair.Modal = true;
    repair.Repairer = repairer;
    // The amount field gets the focus on the side that is not the repairer. The window is made
    // last, and until it exists RepairGoesOn turns the later repair messages away.
    repair.AmountFocused = !ownRepair;
    EnsureHighLevelSkillRepair();
}

void HandleRepairItem(ClientContext& c, PayloadReader& r) {
    const LifeRepairItem item = LsReadRepairItem(r);
    const uint8_t flag = r.Byte();
    if (!RepairGoesOn(c, flag)) return;
    LifeRepair& repair = LifeRecords().Repair;
    repair.HasItem = true;
    repair.Item = item;
    // The recipe lookup needs somewhere to put the rank, but just the recipe number is kept.
    uint16_t rank = 0;
    repair.RecipeNumber = c.CraftingWorld().ComposeRecipeOf(item.ItemId, rank);
    if (HighLevelSkillRepair() != nullptr) HighLevelSkillRepair()->ConfirmItem(item);
}

void HandleRepairNeedItem(ClientContext& c, PayloadReader& r) {
    const LifeRepairItem item = LsReadRepairItem(r);
    const uint8_t flag = r.Byte();
    if (!RepairGoesOn(c, flag)) return;
    LifeRepair& repair = LifeRecords().Repair;
    repair.NeedItems.push_back(item);
    if (HighLevelSkillRepair() != nullptr) HighLevelSkillRepair()->AddCrystal(item);
}

void HandleRepairNeedItemRemoved(ClientContext&, PayloadReader& r) {
    const LifeRepairItem item = LsReadRepairItem(r);
    LifeRepair& repair = LifeRecords().Repair;
    // This message has no flag byte, so the window is tested here directly instead of through
    // RepairGoesOn.
    if (HighLevelSkillRepair() == nullptr) return;
    // Equality covers id, amount and item byte, and a single entry is erased. Of two identical
    // entries one therefore stays listed.
    auto it = std::find(repair.NeedItems.begin(), repair.NeedItems.end(), item);
    if (it != repair.NeedItems.end()) repair.NeedItems.erase(it);
    if (HighLevelSkillRepair() != nullptr) HighLevelSkillRepair()->RemoveCrystal(item);
}

void HandleRepairGivenItem(ClientContext& c, PayloadReader& r) {
    const uint8_t operation = r.Byte();
    const LifeRepairItem item = LsReadRepairItem(r);
    const uint8_t flag = r.Byte();
    if (!RepairGoesOn(c, flag)) return;
    LifeRepair& repair = LifeRecords().Repair;
    // Operation 1 appends and 2 takes out the first equal entry. The window is told afterwards
    // even if no entry matched.
    if (operation == 1) {
        repair.GivenItems.push_back(item);
    } else if (operation == 2) {
        auto it = std::find(repair.GivenItems.begin(), repair.GivenItems.end(), item);
        if (it != repair.GivenItems.end()) repair.GivenItems.erase(it);
    }
    if (HighLevelSkillRepair() != nullptr) HighLevelSkillRepair()->ChangeGift(operation, item);
}

void HandleRepairFee(ClientContext&, PayloadReader& r) {
    const uint32_t amount = r.UInt32();
    if (HighLevelSkillRepair() == nullptr) return;
    // The record keeps the fee as decimal digits, while the window receives the number itself.
    LifeRecords().Repair.AmountText = std::to_string(amount);
    HighLevelSkillRepair()->ShowAmount(amount);
}

void HandleRepairState(ClientContext& c, PayloadReader& r) {
    const uint32_t id = ReadLifeId(r);
    const uint8_t state = r.Byte();
    // Taken before the switch because CloseRepairWindow clears this flag. It chooses the note in
    // states 1 and 2.
    const bool started = HighLevelSkill() != nullptr && HighLevelSkill()->AwaitingRepairAnswer != 0;
    switch (state) {
        case 1:
            // An agreement leaves the window and the repair record alone. The side awaiting the
            // answer keeps its flags; the other side has them cleared.
            if (started) {
                LsNote(c, ByteString(RepairAgreeNotes[1]));
            } else {
                LsNote(c, ByteString(RepairAgreeNotes[0]));
                if (HighLevelSkill() != nullptr) {
                    HighLevelSkill()->AwaitingRepairAnswer = 0;
                    HighLevelSkill()->RepairingOneself = 0;
                }
            }
            break;
        case 2:
            if (started) {
                // While an answer is awaited, a cancel that carries the own id gives no note. The
                // window closes either way.
                if (!LsIsOwn(c, id)) LsNote(c, ByteString(RepairCancelNotes[1]));
            } else {
                LsNote(c, ByteString(RepairCancelNotes[0]));
            }
            CloseRepairWindow();
            break;
        case 3:
            if (!LsIsOwn(c, id)) LsNote(c, "对方断线 停止修复");
            CloseRepairWindow();
            break;
        default: break;
    }
}

// ---- the alchemy stove -----------------------------------------------------------------

namespace {

void LsStopStove() {
    // 0 is also the start time of a fresh stove record, so the stove is back in its state before
    // HandleStoveStarted.
    LifeRecords().Stove.StartTime = 0;
    LsCursorToNormal();
}

}  // namespace

void HandleStoveState(ClientContext&, PayloadReader& r) {
    LifeRoleValues& role = LifeRecords().Role;
    // The kind stays in the life records, where HandleSynthesisResult reads it for the servant's
    // price. Level and experience go to the own points instead.
    role.StoveKind = r.Byte();
    OwnPoints().AlchemyLevel = r.UInt16();
    OwnPoints().AlchemyExp = r.UInt32();
}

void HandleStoveStarted(ClientContext&, PayloadReader&) {
    if (LifeRecords().Stove.Open) LifeRecords().Stove.StartTime = TickNow();
}

void HandleSynthesisResult(ClientContext& c, PayloadReader& r) {
    const uint16_t id = r.UInt16();
    const uint16_t word = r.UInt16();
    const uint8_t itemByte = r.Byte();
    const uint8_t count = r.Byte();
    Tqo_Role* role = OwnRole();
    if (role != nullptr && id != 0) {
        // The products are added before the money test below, so they are kept even when that test
        // ends the work. Id 0 means a failed synthesis and adds nothing.
        for (int k = 0; k < count; ++k) role->AddItem(id, static_cast<int16_t>(word), itemByte, entry_state::kFree);
    }
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    const uint8_t kind = LifeRecords().Role.StoveKind;
    // A hired servant replaces the countdown with a money test, so SynthesisLeft is not lowered
    // while one is hired. A negative price skips the test.
    if (skill.ServantHired != 0) {
        const int32_t money = Tzil_GoldStoveForm::ServantMoney(skill.ServantGrade, kind);
        if (money >= 0 && role != nullptr && static_cast<int64_t>(role->Money) < money) {
            LsStopStove();
            LsNote(c, "雇用仆人状态下 金钱不足");
            // Leaving here also skips the result note and the result flag.
            return;
        }
    } else if (skill.SynthesisLeft > 0) {
        // With 3 left this gives 2 and the form combines again; with 1 left it gives 0 and the
        // stove stops. The test above keeps a count of 0 from going lower.
        --skill.SynthesisLeft;
    }
    if (skill.SynthesisLeft != 0) {
        if (GoldStoveForm() != nullptr) GoldStoveForm()->StartCombine();
    } else {
        LsStopStove();
    }
    LsNote(c, id != 0 ? ByteString("得到") + SkillItemName(id) : ByteString("合成失败"));
    LifeRecords().Stove.ResultFlag = 1;
}

}  // namespace qc
