/*
 * Applies the server's answers about the own character's training: each handler reads its fields
 * in message order, then updates the role record, the message log or the cursor. The handlers
 * share the role that OwnRole returns and the values behind OwnTraining, which live in the state
 * store. An open study window takes over study progress entirely, while an open drill window is
 * updated alongside the role. Windows, cursor, scene and role can each be absent, so they are
 * tested before use. RegisterTrainingHandlers binds the handlers to their message codes and has to
 * run before such messages can reach them.
 */
#include "handlers/training_handlers.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/client_context.h"
#include "core/tool_use_flag.h"
#include "base/single_state.h"
#include "base/game_tick.h"
#include "base/gbk_cut.h"
#include "base/payload_reader.h"
#include "engine/tables/item_table.h"
#include "kungfu/study_handlers.h"
#include "kungfu/vy_kfmanager.h"
#include "net/msg_registry.h"
#include "scene/fight_place.h"
#include "scene/qo_scenectrl.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_drillwugon.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/role_arts.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct HandlersTrainingInstances {
    OwnTrainingValues OwnTraining;
};

// Returns a reference into the state store, so an assignment through it lasts until the next one;
// HandleSkillUseResult relies on ArtInUse having been set this way beforehand.
OwnTrainingValues& OwnTraining() { return Instance<HandlersTrainingInstances>().OwnTraining; }

namespace {

constexpr int32_t kBusyCursor = 15;
constexpr int32_t kPracticeCursor = 45;
constexpr uint16_t kJadeMaidenScripture = 2501;
constexpr uint16_t kFirstBasicSkill = 8001;
// Both ends belong to the range: the 15 ids 8001 to 8015 map to Skills[0] to Skills[14].
constexpr uint16_t kLastBasicSkill = 8015;
constexpr size_t kGainedItemNoteBytes = 70;

void TrainingNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// Restarts the running time from the current tick, so a second call during an action extends it.
// Without a scene nothing happens.
void StartActionTimer() {
    if (SceneCtrl() == nullptr) return;
    SceneCtrl()->CursorTimerTick = TickNow();
    SceneCtrl()->CursorTimerOn = true;
}

// The timed busy cursor: the animated picture in its numbered place, action mode on, the
// scene's action timer running (the scene ends it by itself).
void StartBusyCursor(int32_t number, const char* file) {
    // The picture and the timer are independent: with no cursor object the timer is still started.
    if (GameCursor() != nullptr) GameCursor()->LoadActionCursor(0, number, file);
    StartActionTimer();
}

// Returns a pointer into the role's own table, so callers change the learned art in place. Null
// means the art is not learned; id 0 is refused first because it would otherwise match an unused
// place.
TMartialArt* LearnedArt(Tqo_Role& role, uint16_t artId) {
    if (artId == 0) return nullptr;
    for (TMartialArt& a : role.MartialArts)
        if (a.ArtId == artId) return &a;
    return nullptr;
}

// Gives an empty name when the catalogue does not exist, so a note built from it simply starts
// with the level text.
ByteString ArtName(const Tqo_Role& role, uint16_t artId) {
    return KFManager() != nullptr ? KFManager()->GetArtName(artId, role.CharacterId) : ByteString();
}

// Code 99: the maximum vigour, qi and spirit and the recommendation right.
void HandleOwnBasicValues(ClientContext&, PayloadReader& r) {
    const uint16_t jingMax = r.UInt16();
    const int32_t qiMax = r.Int32();
    const uint16_t shenMax = r.UInt16();
    const uint8_t right = r.Byte();
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    role->JingMax = jingMax;
    role->QiMax = qiMax;
    role->ShenMax = shenMax;
    OwnTraining().RecommendRight = right;
}

// Code 104: while the learn window is open the progress is the window's alone.
void HandleStudyProgress(ClientContext&, PayloadReader& r) {
    // The fields are joined into one text with "@" after each, the last included: id 1007, level
    // 3, proficiency 250, points 40 and jing 90 give "1007@3@250@40@90@". The window and
    // ApplyStudyProgress both take this form, so the field order must stay the same for both.
    const uint16_t id = r.UInt16();
    const uint16_t level = r.UInt16();
    const int32_t proficiency = r.Int32();
    const uint16_t points = r.UInt16();
    const uint16_t jing = r.UInt16();
    const ByteString text = std::to_string(id) + "@" + std::to_string(level) + "@" + std::to_string(proficiency) + "@" +
                            std::to_string(points) + "@" + std::to_string(jing) + "@";
    // Returning here keeps the role update and the busy cursor below from running a second time
    // beside the window's own handling.
    if (Mav_StudyWugon() != nullptr) return Mav_StudyWugon()->ApplyStudyResult(text);
    if (OwnRole() == nullptr) return;
    ApplyStudyProgress(*OwnRole(), text, false);
    StartBusyCursor(kBusyCursor, id == 1007 ? "cursor\\cur36_02.ani" : "cursor\\cur29_02.ani");
}

// Code 106: the tool could not be used.
void HandleToolUseFailed(ClientContext& c, PayloadReader& r) {
    r.Skip(5);  // item id, variant and a byte the answer does not use
    const uint8_t result = r.Byte();
    // The flag is cleared for every result and raised again only for result 2, so any other result
    // ends with 0 and no note.
    ToolUseFlag() = 0;
    if (result != 2) return;
    TrainingNote(c, "使用工具失败");
    ToolUseFlag() = 1;
}

// Code 111: qi, inner force and its maximum, and (when sent) status slot 4.
void HandleInnerForceTraining(ClientContext& c, PayloadReader& r) {
    const int32_t qi = r.Int32();
    const int32_t neili = r.Int32();
    const int32_t neiliMax = r.Int32();
    Tqo_Role* role = OwnRole();
    if (role != nullptr) {
        role->Qi = qi;
        role->Neili = neili;
        role->NeiliMax = neiliMax;
    }
    // Only the bytes left after the three integers tell whether the slot value was sent; a shorter
    // message leaves the slot as it was.
    if (r.Remaining() > 0 && role != nullptr) role->StatusSlots[4] = r.Int16();
    // The note and the cursor use the received value, so they appear even when there is no role to
    // store it in.
    TrainingNote(c, "内力:" + std::to_string(neili));
    StartBusyCursor(kBusyCursor, "cursor\\cur33_02.ani");
}

// Code 112: a scripture practised.
void HandleScriptureTraining(ClientContext& c, PayloadReader& r) {
    const uint16_t points = r.UInt16();
    const uint16_t jing = r.UInt16();
    const uint16_t artId = r.UInt16();
    const uint16_t level = r.UInt16();
    const int32_t proficiency = r.Int32();
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    role->StudyPoints = points;
    // Has to be stored before the drill block, because the alert test there reads the role's Jing
    // and would otherwise judge the old value.
    role->Jing = jing;
    TMav_DrillWugon* drill = Mav_DrillWugon();
    if (drill != nullptr) {
        // Ids, Levels and Proficiencies are parallel lists: the position found in Ids picks the
        // entry in the other two. Each is checked against its own size, as they need not be
        // equally long.
        const auto at = std::find(drill->Ids.begin(), drill->Ids.end(), artId);
        if (at != drill->Ids.end()) {
            const size_t line = static_cast<size_t>(at - drill->Ids.begin());
            if (line < drill->Levels.size()) drill->Levels[line] = level;
            if (line < drill->Proficiencies.size()) drill->Proficiencies[line] = proficiency;
            // The drill's "自动补精" switch sets the automatic use to 1: while it is, a 精
            // below the alert level uses the restoratives of the bar.
            if (role->AutoUseMode == 1 && role->IsBelowAlertLevel(role->Jing)) role->AutoUseRestoratives();
        }
    }
    // Basic skills sit in a fixed table indexed by id, so 8003 updates Skills[2]. Other ids are
    // looked up among the learned arts, and an art that is not learned is left out without being
    // added.
    if (artId >= kFirstBasicSkill && artId <= kLastBasicSkill) {
        TRoleSkill& s = role->Skills[static_cast<size_t>(artId - kFirstBasicSkill)];
        s.Level = level;
        s.Experience = proficiency;
    } else if (TMartialArt* art = LearnedArt(*role, artId)) {
        art->Level = level;
        art->Experience = proficiency;
    }
    // This art reports its progress as a note and leaves before the cursor code, so it never
    // restarts the practice action, even with the drill window open.
    if (artId == kJadeMaidenScripture) {
        TrainingNote(c, "修练玉女心经等级：" + std::to_string(level) + "，熟练度：" + std::to_string(proficiency));
        return;
    }
    if (drill == nullptr) return;
    // A finished drill gets no new practice picture, though the timer below is restarted either
    // way.
    if (!drill->Done && GameCursor() != nullptr) GameCursor()->LoadActionCursor(0, kPracticeCursor, "cursor\\cur36_02.ani");
    StartActionTimer();
}

// Code 127: the intimidation's result.
void HandleIntimidateResult(ClientContext& c, PayloadReader& r) {
    const uint8_t result = r.Byte();
    // Every value but 1 counts as failure, and such an answer is read no further than this byte.
    if (result != 1) {
        TrainingNote(c, "威吓失败");
        if (GameCursor() != nullptr) GameCursor()->CancelAction();
        // A failed threat of a fighting NPC turns into a fight on it.
        const CommandPanelFields& panel = CommandPanel();
        // Only ids from 10000 up lead to a fight; with 9999 or less the failure ends at the note
        // and the cancelled cursor.
        if (panel.ThreatTargetId > 9999) {
            // The own figure is halted before the fight request is sent, so it does not walk on
            // while the request is under way.
            if (ManManager() != nullptr)
                if (Tqo_Man* own = ManManager()->OwnAvatar()) own->StopWalking();
            SendFightRequest(FillFightPlace(panel.ThreatTargetId, 1, 1, 0, 0, 1), 0, panel.ThreatActionValue);
        }
        return;
    }
    const uint16_t jing = r.UInt16();
    const uint16_t shen = r.UInt16();
    Tqo_Role* role = OwnRole();
    if (role != nullptr) {
        role->Jing = jing;
        role->Shen = shen;
    }
    // An answer that ends after the two values brought no items, and then no success note is shown
    // either.
    if (r.AtEnd()) return;
    TrainingNote(c, "威吓成功");
    // Items follow without a count, five bytes each (id 2, variant 2, one more byte), until the
    // message ends; 15 remaining bytes are three items.
    while (!r.AtEnd()) {
        const uint16_t itemId = r.UInt16();
        const int16_t variant = r.Int16();
        const uint8_t itemByte = r.Byte();
        if (role != nullptr) role->AddItem(itemId, variant, itemByte, 0);
        // Index 0 means the item table does not know the id. The item has already been added to
        // the role by then; only the note, which needs the name, is left out.
        if (ItemIndexOfId(itemId) != 0)
            TrainingNote(c, CutGbk("已获得" + ItemRecordOfId(itemId).Name.Str(), kGainedItemNoteBytes));
    }
}

// Code 128: one learned art's level and proficiency.
void HandleMartialArtUpdated(ClientContext&, PayloadReader& r) {
    const uint16_t artId = r.UInt16();
    const uint16_t level = r.UInt16();
    const int32_t proficiency = r.Int32();
    if (OwnRole() != nullptr) SetMartialArt(*OwnRole(), artId, level, proficiency);
}

// Code 143: what using a skill left of the own character's values.
void HandleSkillUseResult(ClientContext& c, PayloadReader& r) {
    const uint16_t jing = r.UInt16();
    const int32_t qi = r.Int32();
    const uint16_t shen = r.UInt16();
    const int32_t neili = r.Int32();
    const int32_t proficiency = r.Int32();
    const uint16_t level = r.UInt16();
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    role->Neili = neili;
    // The three comparisons need the role's old values, so the notes come before the assignments
    // below. With the order reversed no difference would ever be found. Neili is stored without a
    // note.
    if (jing != role->Jing) TrainingNote(c, "施展结果  精回复到" + std::to_string(jing));
    if (qi != role->Qi) TrainingNote(c, "施展结果  气回复到" + std::to_string(qi));
    if (shen != role->Shen) TrainingNote(c, "施展结果  神回复到" + std::to_string(shen));
    role->Jing = jing;
    role->Qi = qi;
    role->Shen = shen;
    // The message carries no art id, so the level and proficiency belong to whatever ArtInUse
    // holds. If that is 0 or an art not learned, they are dropped and only the values above are
    // kept.
    TMartialArt* art = LearnedArt(*role, OwnTraining().ArtInUse);
    if (art == nullptr) return;
    art->Experience = proficiency;
    art->Level = level;
    TrainingNote(c, ArtName(*role, art->ArtId) + "等级" + std::to_string(level) + "熟练度" + std::to_string(proficiency));
}

}  // namespace

// Each RecordShape number equals the bytes its handler reads unconditionally: 18 for code 143 is
// 2+4+2+4+4+2. Optional tails are not counted, such as the slot value of 111 or the values and
// items after the result byte of 127. A change to a handler's fixed fields needs the same change
// here.
void RegisterTrainingHandlers(MessageRegistry& m) {
    m.Register(99, "Tqo_StageCtrl.HandleOwnBasicValues", HandleOwnBasicValues, RecordShape{9});
    m.Register(104, "Tqo_StageCtrl.HandleStudyProgress", HandleStudyProgress, RecordShape{12});
    m.Register(106, "Tqo_StageCtrl.HandleToolUseFailed", HandleToolUseFailed, RecordShape{6});
    m.Register(111, "Tqo_StageCtrl.HandleInnerForceTraining", HandleInnerForceTraining, RecordShape{12});
    m.Register(112, "Tqo_StageCtrl.HandleScriptureTraining", HandleScriptureTraining, RecordShape{12});
    m.Register(127, "Tqo_StageCtrl.HandleIntimidateResult", HandleIntimidateResult, RecordShape{1});
    m.Register(128, "Tqo_StageCtrl.HandleMartialArtUpdated", HandleMartialArtUpdated, RecordShape{8});
    m.Register(143, "Tqo_StageCtrl.HandleSkillUseResult", HandleSkillUseResult, RecordShape{18});
}

}  // namespace qc
