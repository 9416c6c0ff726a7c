#include "features/skills/life_messages.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/confession_board.h"
#include "core/event_rule_links.h"
#include "core/server_stored_values.h"
#include "core/statue_title_link.h"
#include "core/services/question_service.h"
#include "core/stage_session.h"
#include "engine/texts/game_texts.h"
#include "scene/scene_npc_services.h"
#include "engine/util/keys.h"
#include "features/skills/life_handlers.h"
#include "features/skills/life_records.h"
#include "features/skills/lix_normalform.h"
#include "net/msg_registry.h"
#include "net/out_message.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "world/man_extras.h"
#include "world/npc_lookups.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

void LifeNote(ClientContext& c, const ByteString& text, uint8_t kind = 0) { c.MessageLog().AddNote(text, kind); }

// 20: entries of a kind byte, a fighter id and a value for the running battle's status
// slots, which the server events' battle rules keep.
void HandleFighterStatusList(ClientContext&, PayloadReader& r) { EventRuleSlot().Get().ApplyFighterStatus(r.Rest()); }

// 37: eleven records of a level byte and a u32 experience, in the order of the life skills.
void HandleLifeSkillLevels(ClientContext&, PayloadReader& r) {
    constexpr size_t kRecords = 11, kRecord = 5;
    // A short list would leave skills half written: the whole table or nothing.
    if (r.Remaining() < kRecords * kRecord) throw RangeError();
    if (OwnRole() == nullptr) return;
    std::array<TTrainedSkill, 11> table{};
    for (TTrainedSkill& s : table) {
        s.Level = r.Byte();
        s.Experience = static_cast<int32_t>(r.UInt32());
    }
    OwnRole()->TrainedSkills = table;
}

// 38: the server's probe; answered with the protocol's fixed reply.
void HandleFixedReplyRequest(ClientContext&, PayloadReader&) {
    const ByteString reply = FixedReplyMessage();
    Required(MsgSender());
    MsgSender()->Queue(reply);
}

void HandleOfflinePracticeResult(ClientContext& c, PayloadReader& r) {
    const uint8_t result = r.Byte();
    if (result == 1 || result == 2) LifeNote(c, ByteString(OfflinePracticeLabels[0]) + ByteString(OfflinePracticeNotes[result - 1]));
}

void HandleSlotMachineFlag(ClientContext&, PayloadReader& r) { StoredValues().SlotMachineFlag = r.Byte(); }

void HandleStoredRoleValue(ClientContext&, PayloadReader& r) { LifeRecords().Role.StoredValue = r.UInt32(); }

// 66: a question of the quiz event in its own question bar (a bar still open gives way).
void HandleQuizQuestion(ClientContext&, PayloadReader& r) {
    const uint16_t number = r.UInt16();
    const bool doubled = r.Byte() == 1;
    OpenQuizQuestionBar(number, doubled, r.Rest());
}

// 69: the own inner pill and the pill effects of the characters in view, by a second
// sub-code; a shown pill panel follows the record.
void HandleInnerPillMessage(ClientContext& c, PayloadReader& r) {
    LifeInnerPill& pill = LifeRecords().InnerPill;
    // The pill effects are the seven flash effect places of the characters in view; the
    // message's place byte 0-6 is place 1-7 (its form 7 switches place 1 on).
    auto visible = [](uint32_t id) { return ManManager() != nullptr ? ManManager()->Find(static_cast<int32_t>(id)) : nullptr; };
    switch (r.Byte()) {
        case 1: {
            const uint8_t result = r.Byte();
            if (result != 1 && result != 2) throw RangeError("inner pill result");
            LifeNote(c, ByteString(CoreGainNotes[result == 1 ? 0 : 1]));
            return;
        }
        case 2: {
            const ByteString record = r.Bytes(LifeInnerPill::kRecordSize);
            if (record.size() != LifeInnerPill::kRecordSize) throw RangeError("inner pill record");
            std::copy(record.begin(), record.end(), pill.Record.begin());
            return RefreshPillPanel();
        }
        case 3: {
            const uint16_t value = r.UInt16();
            StoreLE16(&pill.Record[5], value);
            pill.Record[7] = Narrow<uint8_t>(value / 100 * 6 + 5);
            return RefreshPillPanel();
        }
        case 4: StoreLE32(&pill.Record[8], r.UInt32()); return RefreshPillPanel();
        case 5:
            while (!r.AtEnd()) {
                const uint32_t id = ReadLifeId(r);
                const uint8_t place = r.Byte();
                const uint8_t on = r.Byte();
                if (place > 6) throw RangeError("pill effect place");
                if (Tqo_Man* man = visible(id)) SetFlashPlace(*man, static_cast<uint8_t>(place + 1), on != 0);
            }
            return;
        case 6:
            if (r.Byte() != 1) return LifeNote(c, ByteString(ConversionNotes[1]));
            LifeNote(c, ByteString(ConversionNotes[0]));
            // Fetches the converted pill again.
            if (MsgSender() != nullptr) OutMessage(49, 175).Byte(2).Queue(*MsgSender());
            return;
        case 7:
            while (!r.AtEnd()) {
                const uint32_t id = ReadLifeId(r);
                if (Tqo_Man* man = visible(id)) SetFlashPlace(*man, 1, true);
            }
            return;
        case 8: {
            const uint8_t result = r.Byte();
            const uint8_t step = r.Byte();
            LifeNote(c, ByteString(EnhanceResultShort[result == 1 ? 0 : 1]));
            pill.Record[17] = step > 242 ? 0 : step;
            if (NormalForm() != nullptr && NormalForm()->Visible && NormalForm()->Kind == 4) NormalForm()->ShowNeidanFull();
            return;
        }
        default: return;
    }
}

// 67: three 45-byte records; the name under a statue at bytes 8-27 (length byte first),
// the figure kind at byte 28 (0: the place is vacant).
void HandleTopThreeStatues(ClientContext& c, PayloadReader& r) {
    constexpr size_t kRecord = 45;
    if (r.AtEnd()) return;
    if (r.Remaining() < 3 * kRecord) throw RangeError();
    LifeRecordsState& records = LifeRecords();
    for (ByteString& record : records.TopThree) {
        record = r.Bytes(kRecord);
        if (static_cast<uint8_t>(record[28]) == 0) record[8] = '\0';
    }
    // On their map the three statues show the figures of the records' kinds.
    if (c.OwnCharacter().MapId() == 2800 && NpcManager() != nullptr) {
        std::array<uint8_t, 3> kinds{};
        for (size_t i = 0; i < kinds.size(); ++i) kinds[i] = static_cast<uint8_t>(records.TopThree[i][28]);
        UpdateAreaStatues(*NpcManager(), kinds);
    }
}

// 68: byte K and the addressed character, then K's own fields.
void HandleExchangeResult(ClientContext& c, PayloadReader& r) {
    const uint8_t kind = r.Byte();
    const uint32_t id = ReadLifeId(r);
    if (static_cast<int32_t>(id) != c.OwnCharacter().OwnId()) return;
    if (kind == 2) {
        r.UInt32();
        r.UInt16();
        const uint8_t n = r.Byte();
        r.Skip(n);
        r.UInt32();
        r.UInt32();
        const uint8_t result = r.Byte();
        if (result == 0) LifeNote(c, "兑换失败！");
        if (result == 1) LifeNote(c, "兑换成功！");
        if (result == 2) LifeNote(c, " 验证码错误！ 请至挖宝馆手机WAP网页进行确认。");
    } else if (kind == 3) {
        r.Skip(6);
        const uint32_t coins = r.UInt32();
        LifeNote(c, ByteString("获得酷币") + std::to_string(coins));
    }
}

void HandleBankLockState(ClientContext& c, PayloadReader& r) {
    const uint8_t state = r.Byte();
    LifeRecords().Role.BankLock = state;
    if (state == 0 || state == 1) LifeNote(c, ByteString(BankLockNotes[state]), 3);
}

void HandleSlotMachineBonus(ClientContext& c, PayloadReader& r) {
    const uint16_t prize = r.UInt16();
    if (NpcWindows().Exists("TMav_Laba")) NpcWindows().Open("events", "TMav_Laba", {"SetPendingBonus", {prize}, {}, {}});
    LifeNote(c, ByteString("恭喜获得") + "\"拉霸加码送\"" + "一次机会");
}

void HandleRoleAttribute53(ClientContext&, PayloadReader& r) {
    const uint16_t value = r.UInt16();
    if (OwnRole() != nullptr) OwnRole()->SetAttribute(53, value);
}

// 63: a kind byte, then kind 1 the board's ranking records, kind 2 its confessor records,
// kind 3 the result of a deletion, kind 4 the result of a cheer; other kinds nothing.
void HandleConfessionBoard(ClientContext& c, PayloadReader& r) {
    const uint8_t kind = r.Byte();
    if (kind == 1) ConfessionBoard().SetRanking(r.Bytes(r.Remaining()));
    if (kind == 2) ConfessionBoard().SetConfessors(r.Bytes(r.Remaining()));
    if (kind == 3) {
        const uint8_t result = r.Byte();
        if (result == 1) LifeNote(c, ByteString(ConfessionResultNotes[0]));
        if (result == 2) LifeNote(c, ByteString(ConfessionResultNotes[1]));
    }
    if (kind == 4 && r.Byte() == 1) LifeNote(c, ByteString(ConfessionResultNotes[2]));
}

// The answer to a confession: nothing for tag -1, else 1 (accept) or 2 (refuse) for the
// confessing player the tag names.
void AnswerConfession(bool accept, int32_t tag) {
    if (tag == -1) return;
    Required(MsgSender());
    SendConfessionAnswer(*MsgSender(), accept ? 1 : 2, tag);
}

// 73: a player in view confesses to the own character. Below 1,200 online steps the
// offer is refused at once; a player out of view gets no answer.
void HandleConfessionOffer(ClientContext& c, PayloadReader& r) {
    const int32_t id = static_cast<int32_t>(ReadLifeId(r));
    const Tqo_Man* man = ManManager() != nullptr ? ManManager()->Find(id) : nullptr;
    if (man == nullptr) return;
    if (OnlineCounter() < 1200) {
        AnswerConfession(false, id);
        LifeNote(c, "上线时数不足");
        return;
    }
    c.Questions().AskOkCancel(id, ByteString(ConfessionPromptParts[0]) + man->GetName() + ByteString(ConfessionPromptParts[1]), AnswerConfession);
}

constexpr LifeRoute kLfHandled = LifeRoute::Handled, kLfIgnored = LifeRoute::Ignored, kLfElsewhere = LifeRoute::Elsewhere;
constexpr const char* kLfIgnoredName = "ExchangeAndQuizMessage.Ignored";

constexpr LifeSubCode kLifeTable[] = {
    {0, 0, kLfIgnored, kLfIgnoredName, nullptr},
    {1, 1, kLfHandled, "ExchangeAndQuizMessage.ResourceSurveyResult", HandleResourceSurveyResult, RecordShape{2}},
    {2, 2, kLfHandled, "ExchangeAndQuizMessage.ResourceAreaObjects", HandleResourceAreaObjects},
    {3, 3, kLfHandled, "ExchangeAndQuizMessage.ResourceAreaPermitResult", HandleResourceAreaPermitResult, RecordShape{8}},
    {4, 4, kLfHandled, "ExchangeAndQuizMessage.AdvancedSkillList", HandleAdvancedSkillList, RecordShape{1, 8}},
    {5, 5, kLfHandled, "ExchangeAndQuizMessage.RadarSignal", HandleRadarSignal, RecordShape{2}},
    {6, 6, kLfElsewhere, "Tzil_HighLevelSkill.ApplyWorkResult", nullptr},
    {7, 7, kLfHandled, "ExchangeAndQuizMessage.AdvancedSkillDeleted", HandleAdvancedSkillDeleted, RecordShape{3}},
    {8, 8, kLfHandled, "ExchangeAndQuizMessage.AdvancedSkillPractice", HandleAdvancedSkillPractice, RecordShape{10}},
    {9, 9, kLfHandled, "ExchangeAndQuizMessage.ResourceAreaWorkers", HandleResourceAreaWorkers, RecordShape{3}},
    {10, 10, kLfHandled, "ExchangeAndQuizMessage.RestoreResult", HandleRestoreResult, RecordShape{2}},
    {11, 11, kLfHandled, "ExchangeAndQuizMessage.RepairInvitation", HandleRepairInvitation, RecordShape{9}},
    {12, 12, kLfHandled, "ExchangeAndQuizMessage.RepairItem", HandleRepairItem, RecordShape{7}},
    {13, 13, kLfHandled, "ExchangeAndQuizMessage.RepairNeedItem", HandleRepairNeedItem, RecordShape{7}},
    {14, 14, kLfHandled, "ExchangeAndQuizMessage.RepairNeedItemRemoved", HandleRepairNeedItemRemoved, RecordShape{6}},
    {15, 15, kLfHandled, "ExchangeAndQuizMessage.RepairGivenItem", HandleRepairGivenItem, RecordShape{8}},
    {16, 16, kLfHandled, "ExchangeAndQuizMessage.RepairFee", HandleRepairFee, RecordShape{5}},
    {17, 17, kLfHandled, "ExchangeAndQuizMessage.RepairState", HandleRepairState, RecordShape{6}},
    {18, 18, kLfIgnored, kLfIgnoredName, nullptr},
    {19, 19, kLfElsewhere, "Tzil_HighLevelSkill.ApplyCraftResult", nullptr},
    {20, 20, kLfHandled, "ExchangeAndQuizMessage.FighterStatusList", HandleFighterStatusList},
    {21, 33, kLfElsewhere, "HandleStallMessageB", nullptr},
    {34, 34, kLfHandled, "ExchangeAndQuizMessage.StoveState", HandleStoveState, RecordShape{2}},
    {35, 35, kLfHandled, "ExchangeAndQuizMessage.StoveStarted", HandleStoveStarted},
    {36, 36, kLfHandled, "ExchangeAndQuizMessage.SynthesisResult", HandleSynthesisResult, RecordShape{7}},
    {37, 37, kLfHandled, "ExchangeAndQuizMessage.LifeSkillLevels", HandleLifeSkillLevels, RecordShape{56}},
    {38, 38, kLfHandled, "ExchangeAndQuizMessage.FixedReplyRequest", HandleFixedReplyRequest},
    {39, 40, kLfIgnored, kLfIgnoredName, nullptr},
    // The stalls' k variant also takes 59 and 60 (nothing there for them).
    {41, 60, kLfElsewhere, "HandleStallMessageK", nullptr},
    {61, 61, kLfHandled, "ExchangeAndQuizMessage.OfflinePracticeResult", HandleOfflinePracticeResult, RecordShape{2}},
    {62, 62, kLfHandled, "ExchangeAndQuizMessage.SlotMachineFlag", HandleSlotMachineFlag, RecordShape{2}},
    {63, 63, kLfHandled, "ExchangeAndQuizMessage.ConfessionBoard", HandleConfessionBoard, RecordShape{2}},
    {64, 64, kLfIgnored, kLfIgnoredName, nullptr},
    {65, 65, kLfHandled, "ExchangeAndQuizMessage.StoredRoleValue", HandleStoredRoleValue, RecordShape{5}},
    {66, 66, kLfHandled, "ExchangeAndQuizMessage.QuizQuestion", HandleQuizQuestion, RecordShape{4}},
    {67, 67, kLfHandled, "ExchangeAndQuizMessage.TopThreeStatues", HandleTopThreeStatues},
    {68, 68, kLfHandled, "ExchangeAndQuizMessage.ExchangeResult", HandleExchangeResult, RecordShape{6}},
    {69, 69, kLfHandled, "ExchangeAndQuizMessage.InnerPillMessage", HandleInnerPillMessage, RecordShape{2}},
    {70, 70, kLfIgnored, kLfIgnoredName, nullptr},
    {71, 71, kLfHandled, "ExchangeAndQuizMessage.BankLockState", HandleBankLockState, RecordShape{2}},
    {72, 72, kLfHandled, "ExchangeAndQuizMessage.SlotMachineBonus", HandleSlotMachineBonus, RecordShape{3}},
    {73, 73, kLfHandled, "ExchangeAndQuizMessage.ConfessionOffer", HandleConfessionOffer, RecordShape{5}},
    {74, 74, kLfHandled, "ExchangeAndQuizMessage.RoleAttribute53", HandleRoleAttribute53, RecordShape{3}},
    {75, 255, kLfIgnored, kLfIgnoredName, nullptr},
};

}  // namespace

uint32_t ReadLifeId(PayloadReader& r) {
    const uint32_t id = r.UInt32();
    if ((id & 0x80000000u) != 0) throw RangeError();
    return id;
}

std::span<const LifeSubCode> LifeSubCodeTable() { return kLifeTable; }

ByteString FixedReplyMessage() {
    const std::string token = Keys().Bytes("token_189_38_hex");
    // The setting's name only: the value is never shown.
    if (token.size() != 7) throw PlainError("token_189_38_hex must hold 7 bytes");
    OutMessage m(61, 7);
    m.Text(token).Word(0).Word(0).Byte(0).Byte(0);
    return m.Bytes();
}

void RegisterLifeMessages(MessageRegistry& m) {
    for (const LifeSubCode& row : kLifeTable) {
        switch (row.route) {
            case LifeRoute::Handled: {
                const LifeHandler handler = row.handler;
                m.Register(189, row.first, row.last, row.name, [handler](ClientContext& c, PayloadReader& r) {
                    r.Byte();
                    handler(c, r);
                }, row.shape);
                break;
            }
            case LifeRoute::Ignored:
                m.Register(189, row.first, row.last, row.name, [](ClientContext&, PayloadReader&) {});
                break;
            case LifeRoute::Pending:
                m.RegisterPending(189, row.first, row.last, row.name);
                break;
            case LifeRoute::Elsewhere:
                break;
        }
    }
    RegisterLifeStateHandlers(m);
}

// The statues read the top-three records: the holder's name at bytes 8-27 (a length
// byte, then at most 19 bytes) and the state at byte 28.
class SkillsStatueTitles final : public StatueTitleRecordsLink {
public:
    StatueTitle Title(int32_t place) override {
        if (place < 1 || place > 3) return {};
        const ByteString& record = LifeRecords().TopThree[static_cast<size_t>(place - 1)];
        if (record.size() < 29) return {};
        const size_t n = std::min<size_t>(static_cast<uint8_t>(record[8]), 19);
        return {record.substr(9, n), static_cast<uint8_t>(record[28])};
    }
};

struct FeaturesSkillsStatueInstances {
    SkillsStatueTitles Titles;
};

void InstallStatueTitleLink() { StatueTitleRecords().Set(&Instance<FeaturesSkillsStatueInstances>().Titles); }

}  // namespace qc
