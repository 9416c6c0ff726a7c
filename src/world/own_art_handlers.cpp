#include "world/own_art_handlers.h"

#include <string>

#include "core/client_context.h"
#include "core/skill_list_link.h"
#include "base/errors.h"
#include "engine/texts/game_texts.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "net/msg_registry.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_arts.h"
#include "world/sect_gang_tables.h"

namespace qc {

namespace {
struct EvaluatedTargetState {
    ByteString Name;
};
}  // namespace

ByteString& EvaluatedTargetName() { return Instance<EvaluatedTargetState>().Name; }

namespace {

constexpr size_t kArtRecordSize = 8;

void RoleNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// Up to `count` entries of the item leave the bags, whatever their variant, wear and state.
void DropItemEntries(Tqo_Role& role, uint16_t id, int32_t count) {
    const int b = Tqo_Role::BagOfItem(id);
    if (b == 0) return;
    const TRoleBag& bag = role.Bag(b);
    // Each search starts again from the first place: a deletion may close the gap.
    for (; count > 0; --count) {
        int32_t found = -1;
        for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces && found < 0; ++i)
            if (bag.Places[static_cast<size_t>(i)].ItemId != 0 && bag.Places[static_cast<size_t>(i)].Id() == id) found = i;
        if (found < 0) return;
        role.DeleteEntryAt(b, found);
    }
}

// Leaving the sect: one entry of each of the sect's items (53818-53842) leaves the bags.
void DropSectItems() {
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    for (uint16_t id = 53818; id <= 53842; ++id) DropItemEntries(*role, id, 1);
}

// Code 170: repeated 8-byte records (int16 art id, int16 level, int32 proficiency); the
// list of 50 is cleared first and records past the fiftieth, or cut short, are ignored.
void HandleMartialArtsList(ClientContext&, PayloadReader& r) {
    if (!OwnRole()) return;
    OwnRole()->MartialArts = {};
    const size_t count = std::min<size_t>(r.Remaining() / kArtRecordSize, Tqo_Role::kMartialArtPlaces);
    for (size_t i = 0; i < count; ++i) {
        TMartialArt& a = OwnRole()->MartialArts[i];
        a.ArtId = r.UInt16();
        a.Level = r.UInt16();
        a.Experience = r.Int32();
    }
    OwnRole()->MartialArtCount = static_cast<uint8_t>(count);
}

// Code 110: byte slot, int16 art id.
void HandleMartialArtSlotSet(ClientContext& c, PayloadReader& r) {
    const uint8_t slot = r.Byte();
    const uint16_t art = r.UInt16();
    if (!OwnRole()) return;
    if (slot >= OwnRole()->EquippedArts.size()) throw RangeError("martial-art slot " + std::to_string(slot));
    if (OwnRole()->EquippedArts[slot] == art) RoleNote(c, "武功切换失败, 请稍候再试");
    OwnRole()->EquippedArts[slot] = art;
    RefreshSkillList();
    // In a battle the command bar offers the slots' arts: its lists follow the change.
    c.Battle().RebuildCommandArtLists();
}

// Code 117: byte assessment 1 to 9 about the selected target.
void HandleStrengthAssessment(ClientContext& c, PayloadReader& r) {
    const uint8_t v = r.Byte();
    if (v < 1 || v > 9) throw RangeError("strength assessment " + std::to_string(v));
    const ByteString t = EvaluatedTargetName();
    // Lines 2 and 3 put the name after words of their own, 7 to 9 name nobody.
    const ByteString prefix = v == 2 ? "你赤手空拳就可以打败 " : v == 3 ? "嘿嘿! 这下看 " : "";
    const ByteString note = v >= 7 ? ByteString(TauntLines[v - 1]) : prefix + t + ByteString(TauntLines[v - 1]);
    RoleNote(c, note);
}

// Code 138: sub-code; 1 a death wears the carried goods, 2 the server's recovery tick,
// 3 repeated (int32 player id, int32 value).
void HandleDeathPenalty(ClientContext&, PayloadReader& r) {
    switch (r.Byte()) {
        case 1:
            if (OwnRole()) OwnRole()->ApplyDeathWear();
            break;
        case 2:
            if (OwnRole()) OwnRole()->ApplyRecoveryTick();
            break;
        case 3:
            while (r.Remaining() > 0) {
                const int32_t id = r.Int32();
                const int32_t value = r.Int32();
                if (Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(id) : nullptr)
                    p->Value = static_cast<uint32_t>(value);
            }
            break;
        default: break;
    }
}

void ScaleArtLevels(uint8_t num, uint8_t den) {
    if (OwnRole()) ScaleMartialArts(*OwnRole(), num, den);
}

void LoseOwnSect() {
    if (!OwnRole()) return;
    if (Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(OwnRole()->CharacterId) : nullptr) {
        p->FactionId = 0;
        p->SetFactionName("");
    }
    OwnRole()->SetFactionId(0);
}

// Code 124: byte result.
void HandleLeaveSectResult(ClientContext& c, PayloadReader& r) {
    const uint8_t result = r.Byte();
    switch (result) {
        case 1:
        case 5:
            if (OwnRole()) DropItemEntries(*OwnRole(), 58137, 4);
            DropSectItems();
            RoleNote(c, "你已经脱离门派");
            if (result == 1) ScaleArtLevels(1, 2);
            LoseOwnSect();
            break;
        case 2: RoleNote(c, "无法背叛门派"); break;
        case 3:
            ScaleArtLevels(4, 5);
            if (FactionManager()) FactionManager()->OwnSectState[0] = 0;
            break;
        case 4:
            ScaleArtLevels(1, 2);
            if (FactionManager()) FactionManager()->OwnSectState[0] = 0;
            DropSectItems();
            RoleNote(c, "你已经脱离门派");
            break;
        default: break;
    }
}

}  // namespace

void RegisterOwnArtHandlers(MessageRegistry& m) {
    m.Register(110, "Tqo_StageCtrl.HandleMartialArtSlotSet", HandleMartialArtSlotSet, RecordShape{3});
    m.Register(117, "Tqo_StageCtrl.HandleStrengthAssessment", HandleStrengthAssessment, RecordShape{1});
    m.Register(124, "Tqo_StageCtrl.HandleLeaveSectResult", HandleLeaveSectResult, RecordShape{1});
    m.Register(138, "Tqo_StageCtrl.HandleDeathPenalty", HandleDeathPenalty, RecordShape{1});
    m.Register(170, "Tqo_StageCtrl.HandleMartialArtsList", HandleMartialArtsList);
}

}  // namespace qc
