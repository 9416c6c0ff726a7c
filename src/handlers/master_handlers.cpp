#include "handlers/master_handlers.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/gbk_cut.h"
#include "base/payload_reader.h"
#include "core/client_context.h"
#include "core/fighter_flag_link.h"
#include "core/stage_session.h"
#include "engine/texts/game_texts.h"
#include "net/msg_registry.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_153_155.h"
#include "kungfu/teach_state.h"
#include "kungfu/vy_kfmanager.h"
#include "net/qo_msgsender.h"
#include "windows/mav_drillwugon.h"
#include "windows/master_commands.h"
#include "windows/qo_commandform.h"
#include "windows/zil_wugontrain.h"
#include "windows/zil_wugontraininfo.h"
#include "world/character_marks.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_companions.h"
#include "world/sect_gang_tables.h"

namespace qc {

void InstallMasterCommandLinks() {
    MasterLinks().Apprentices = [] {
        std::vector<ApprenticeName> all;
        for (const RoleApprentice& a : OwnCompanions().Apprentices)
            if (a.Id != 0) all.push_back({a.Id, a.Name});
        return all;
    };
}

namespace {

void Note(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

int32_t Id32(PayloadReader& r) {
    const int32_t v = r.Int32();
    if (v < 0) throw RangeError("id with its top bit set");
    return v;
}

const Tqo_Player* Directory(int32_t id) { return PlayerManager() != nullptr ? PlayerManager()->Find(id) : nullptr; }

uint16_t OwnSectId() {
    if (ManManager() == nullptr) return 0;
    const Tqo_Man* own = ManManager()->OwnAvatar();
    const Tqo_Player* p = own != nullptr ? own->Player() : nullptr;
    return p != nullptr ? p->FactionId : 0;
}

bool OwnTrainee() { return FactionManager() != nullptr && FactionManager()->Trainee == 1; }

// The command panel's modes (all off without a panel).
bool LearnFromMasterMode() { return CommandForm() != nullptr && CommandForm()->LearnFromMasterMode != 0; }
bool InvitationMode() { return CommandForm() != nullptr && CommandForm()->InvitationMode != 0; }
bool ViewingMode() { return CommandForm() != nullptr && (CommandForm()->MasterQueryMode != 0 || InvitationMode()); }

// The power of one of the own self-created arts, from the catalogue's own-art power table
// (null when the table does not list the art).
const SelfArtPower* OwnArtPower(uint16_t artId) {
    for (const SelfArtPower& p : KFTeach().SelfArtPowers)
        if (p.ArtId == artId) return &p;
    return nullptr;
}

// The view of a master for a player viewing him or invited by him, made on first use; it
// shows the stage controller's teaching partner and sect traits, and ends the invited mode
// and the sect traits when it closes.
Tzil_WuGonTrainInfo& OpenMasterView() { return Tzil_WuGonTrainInfo::Instance(InvitationMode()); }

// 12: pairs of art id and level; what they are for follows the command panel's mode. The
// lists are the catalogue's teaching state: the offered arts of a master the own character
// learns from or looks at (the received list), or the own teaching list of a master. A
// pair cut short or a 66th pair ends the message with the pairs before it stored; the
// master's teaching data counts as present only after a whole list.
void TeachableArtList(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const bool learning = LearnFromMasterMode();
    const bool viewing = !learning && ViewingMode();
    if (viewing) OpenMasterView();
    std::vector<std::pair<uint16_t, uint16_t>> pairs;
    std::exception_ptr cut;
    try {
        const bool trainee = learning && OwnSectId() != 0 && OwnTrainee();
        while (!r.AtEnd()) {
            const uint16_t art = r.UInt16();
            const uint16_t level = r.UInt16();
            if (trainee && art >= 10000) {
                const SelfArtPower* own = OwnArtPower(art);
                if (own != nullptr && own->Power > 31) continue;
            }
            pairs.emplace_back(art, level);
        }
    } catch (...) {
        cut = std::current_exception();
    }
    // Both stores take at most 65 pairs and refuse the 66th after storing those.
    if (learning || viewing) TakeReceivedTeachList(pairs);
    else TakeServerTeachList(pairs, cut == nullptr);
    if (cut) std::rethrow_exception(cut);
    if (!learning) return;
    // A shorter list must not show the tail of an earlier one (the received list is filled
    // anew); the one learn window is filled again by every list.
    TMav_StudyWugon& window = TMav_StudyWugon::Open();
    window.Catalogue.clear();
    window.CatalogueTop = 0;
    window.SelectedCatalogue = -1;
    for (const TeachEntry& e : KFTeach().ReceivedTeachList) {
        if (e.ArtId == 0) break;
        const int32_t display = ExchangeBasicSkillId(e.ArtId);
        window.AddCatalogueLine(c.Windows().MartialArtName(display), display, e.Level);
    }
    window.MasterName = OwnCompanions().MasterName;
    if (MsgSender() != nullptr) SendWindowNoticeOption(*MsgSender(), 5, 2);
    window.FillSkillList(1);
}

// Five result texts, for results 1 to 5.
template <typename Texts>
void ResultText(ClientContext& c, PayloadReader& r, const Texts& texts) {
    r.Byte();
    const uint8_t result = r.Byte();
    if (result >= 1 && result <= 5) Note(c, ByteString(texts[result - 1]));
}

void BecomeApprenticeResult(ClientContext& c, PayloadReader& r) {
    ResultText(c, r, MasterReplyNotes);
}

void TakeApprenticeResult(ClientContext& c, PayloadReader& r) {
    ResultText(c, r, ApprenticeReplyNotes);
}

// 15: the whole rest is the note: the introduction of a master looked at, shown in his
// view, or the own introduction of a master.
void TeachingNote(ClientContext&, PayloadReader& r) {
    r.Byte();
    const ByteString text = r.Rest();
    if (LearnFromMasterMode()) return;
    if (ViewingMode()) {
        OpenMasterView().Open(text);
        return;
    }
    TakeServerIntroduction(text);
}

// 16: a player asks to become the own character's apprentice; the answer goes back at once.
void ApprenticeRequest(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t id = Id32(r);
    if (CurrentSession() != nullptr) CurrentSession()->TeachingPartnerId = id;
    const Tqo_Player* p = Directory(id);
    if (p == nullptr) return;
    c.Questions().AskOkCancel(0, p->Name + "要拜你为师", [id](bool ok, int32_t) {
        if (MsgSender() != nullptr) SendMasterAnswer(*MsgSender(), id, ok ? 1 : 2);
    });
}

// 17: a master invites the own character to become an apprentice.
void MasterInvitation(ClientContext&, PayloadReader& r) {
    r.Byte();
    if (CommandForm() != nullptr) CommandForm()->InvitationMode = 1;
    const int32_t id = Id32(r);
    StageSession* session = CurrentSession();
    if (session == nullptr) return;
    session->TeachingPartnerId = id;
    if (const Tqo_Player* p = Directory(id)) session->TeachingPartnerName = p->Name;
}

void ExpelApprenticeResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t result = r.Byte();
    if (result == 1) Note(c, "开除徒弟成功");
    else if (result == 2) Note(c, "寄给该徒弟的警告函未达3封,开除徒弟失败");
}

uint16_t FourFifths(uint16_t level) { return static_cast<uint16_t>((level * 8 + 5) / 10); }

// 19: a formal member of a sect loses a fifth of every skill and art level.
void ExpelledByMaster(ClientContext& c, PayloadReader&) {
    Note(c, "你的师父已经把你开除了");
    OwnCompanions().MasterId = 0;
    OwnCompanions().MasterName.clear();
    if (OwnSectId() == 0 || OwnTrainee()) return;
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    for (TRoleSkill& k : role->Skills) k.Level = FourFifths(k.Level);
    for (TMartialArt& a : role->MartialArts) a.Level = FourFifths(a.Level);
}

void WarningLetterResult(ClientContext& c, PayloadReader& r) {
    static const char* const kTexts[5] = {"寄发警告函成功", "你今天已经寄过警告函给该徒弟了,寄发警告函失败",
                                          "你今天已经寄过3封警告函了,寄发警告函失败",
                                          "你已经寄过3封警告函给该徒弟 寄发警告函失败", "对方物品已满 寄发警告函失败"};
    ResultText(c, r, kTexts);
}

void WarningLetterReceived(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t count = r.Byte();
    Note(c, "你的师父寄警告函给你  目前你已经收到" + std::to_string(count) + "封警告函了");
}

void WarningCancelResult(ClientContext& c, PayloadReader&) { Note(c, "取消警告函成功"); }
void WarningCancelReceived(ClientContext& c, PayloadReader&) { Note(c, "你的师父寄取消警告函给你"); }

// 24: the conditions of one art go into a free place of the catalogue's learning-conditions
// table, where the master's conditions window finds them; with all 16 taken the art is
// refused (its values never land under another art). A value with its top bit set ends
// the message like a condition index above 25; the values stored before it stay.
void ArtLearnConditions(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint16_t art = r.UInt16();
    LearnConditionRecord* place = nullptr;
    for (LearnConditionRecord& p : KFTeach().LearnConditions) {
        if (p.ArtId != 0) continue;
        place = &p;
        break;
    }
    if (place == nullptr) throw RangeError("a 17th art with learning conditions");
    place->ArtId = art;
    while (!r.AtEnd()) {
        const uint8_t index = r.Byte();
        const int32_t value = r.Int32();
        if (index > 25) throw RangeError("condition index");
        if (value < 0) throw RangeError("condition value with its top bit set");
        place->Values[index] = value;
    }
}

// 25: a player master; the own character's NPC master (the record's master NPC id, which
// the character sheet and the learn window name) is none from now on.
void MasterInfo(ClientContext&, PayloadReader& r) {
    r.Byte();
    if (OwnRole() != nullptr) OwnRole()->Attr66 = 0;
    OwnCompanions().MasterId = Id32(r);
    OwnCompanions().MasterName = CutGbk(r.Rest(), 16);
}

void ApprenticeList(ClientContext&, PayloadReader& r) {
    r.Byte();
    std::array<RoleApprentice, RoleCompanions::kApprentices>& table = OwnCompanions().Apprentices;
    table = {};
    int place = 0;
    while (!r.AtEnd()) {
        const int32_t id = Id32(r);
        const ByteString name = r.ShortString();
        if (place >= RoleCompanions::kApprentices) throw RangeError("a 101st apprentice");
        table[static_cast<size_t>(place++)] = RoleApprentice{id, CutGbk(name, 16)};
    }
}

// 27: the entries overwrite the catalogue's own-art power table from its first place on;
// the places after the last entry keep what they held. A 17th entry ends the message with
// the sixteen before it stored.
void OwnArtPowerTable(ClientContext&, PayloadReader& r) {
    r.Byte();
    auto& powers = KFTeach().SelfArtPowers;
    std::size_t place = 0;
    while (!r.AtEnd()) {
        const uint16_t art = r.UInt16();
        const uint8_t power = r.Byte();
        if (place >= powers.size()) throw RangeError("a 17th own art");
        powers[place++] = SelfArtPower{art, power};
    }
}

void SectTraits(ClientContext&, PayloadReader& r) {
    r.Byte();
    StageSession* session = CurrentSession();
    if (session == nullptr) return;
    session->SectTraitsSet = 1;
    int trait = 0;
    while (!r.AtEnd()) {
        const uint8_t b = r.Byte();
        if (trait >= StageSession::kSectTraits) throw RangeError("an 11th trait");
        session->SectTraits[static_cast<size_t>(trait++)] = static_cast<int16_t>(b - 100);
    }
}

// 29: (character, kind, value) for visible characters. The own avatar's flag 3 stays as it
// is, but its fighter still takes the value; the fighter flags of kinds 4-10 are only
// other characters'.
void CharacterStateFlags(ClientContext& c, PayloadReader& r) {
    r.Byte();
    while (!r.AtEnd()) {
        const int32_t id = Id32(r);
        const uint8_t kind = r.Byte();
        const uint8_t value = r.Byte();
        if (ManManager() == nullptr || ManManager()->IndexOfId(id) == -1) continue;
        if (kind < 1 || kind > CharacterFlagTable::kFlags) continue;
        const bool own = id == c.OwnCharacter().OwnId();
        const uint8_t flag = value == 1 ? 1 : 0;
        if (kind != 3 || !own) ManStateFlags().Set(id, kind, flag);
        if (kind == 3) FighterFlagLinks().Get().SetFighterStateById(id, value);
        else if (kind >= 4 && !own) FighterFlagLinks().Get().SetFighterFlagById(id, value, kind + 17);
    }
}

// 30: art id, level, proficiency (unsigned), two values, as text for the open learn window.
void StudyResult(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint16_t art = r.UInt16();
    const uint16_t level = r.UInt16();
    const uint32_t proficiency = r.UInt32();
    const uint16_t a = r.UInt16();
    const uint16_t b = r.UInt16();
    const ByteString text = std::to_string(art) + "@" + std::to_string(level) + "@" + std::to_string(proficiency) +
                            "@" + std::to_string(a) + "@" + std::to_string(b) + "@";
    if (Mav_StudyWugon() != nullptr) Mav_StudyWugon()->ApplyStudyResult(text);
}

}  // namespace

void RegisterMasterHandlers(MessageRegistry& m) {
    struct Entry {
        uint8_t subCode;
        const char* name;
        void (*run)(ClientContext&, PayloadReader&);
        RecordShape shape = {};  // what the member reads before it acts, its sub-code included
    };
    static constexpr Entry kEntries[] = {
        {12, "TeachableArtList", TeachableArtList},       {13, "BecomeApprenticeResult", BecomeApprenticeResult, RecordShape{2}},
        {14, "TakeApprenticeResult", TakeApprenticeResult, RecordShape{2}}, {15, "TeachingNote", TeachingNote},
        {16, "ApprenticeRequest", ApprenticeRequest, RecordShape{5}},     {17, "MasterInvitation", MasterInvitation},
        {18, "ExpelApprenticeResult", ExpelApprenticeResult, RecordShape{2}}, {19, "ExpelledByMaster", ExpelledByMaster},
        {20, "WarningLetterResult", WarningLetterResult, RecordShape{2}}, {21, "WarningLetterReceived", WarningLetterReceived, RecordShape{2}},
        {22, "WarningCancelResult", WarningCancelResult}, {23, "WarningCancelReceived", WarningCancelReceived},
        {24, "ArtLearnConditions", ArtLearnConditions, RecordShape{3}},   {25, "MasterInfo", MasterInfo},
        {26, "ApprenticeList", ApprenticeList},           {27, "OwnArtPowerTable", OwnArtPowerTable},
        {28, "SectTraits", SectTraits},                   {29, "CharacterStateFlags", CharacterStateFlags, RecordShape{1, 6}},
        {30, "StudyResult", StudyResult, RecordShape{13}},
    };
    for (const Entry& e : kEntries) m.Register(185, e.subCode, e.subCode, e.name, e.run, e.shape);
}

}  // namespace qc
