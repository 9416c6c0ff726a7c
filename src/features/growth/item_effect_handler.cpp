/*
 * Decodes one server message family and turns it into log notes, running effects, dialogs and
 * stored values. The first byte is a sub-code, for some sub-codes followed by a selector; Dispatch
 * reads both, hands the remaining bytes to a fresh reader and calls the function for that pair.
 * Fields have no tags, so each function must read them in the order they were sent. Results are
 * kept outside this code, on the own character, the event values and the effect manager. A duel
 * question ends later, when the dialog calls AnswerDuelTicketInvite.
 */
#include "features/growth/item_effect_handler.h"

#include <string>

#include "scene/scene_shop_link.h"
#include "core/client_context.h"
#include "core/sparring_maps.h"
#include "core/main_window_link.h"
#include "base/errors.h"
#include "base/net_message.h"
#include "base/single_state.h"
#include "engine/tables/effect_table.h"
#include "engine/tables/item_table.h"
#include "engine/tables/sync_list.h"
#include "engine/tables/timed_effect.h"
#include "engine/texts/code_tables.h"
#include "engine/util/stopwatch.h"
#include "features/events/event_values.h"
#include "features/growth/day_login.h"
#include "features/growth/notice_table.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_topup.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "base/game_tick.h"
#include "windows/chat_notice_handlers.h"
#include "windows/command_panel_fields.h"
#include "windows/list_exchange.h"
#include "windows/mav_form.h"
#include "windows/qo_controlform_counters.h"
#include "windows/qo_messageform.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesGrowthItemEffectHandlerInstances {
    // Kept with the context's state and not in a static, so a new state store starts with the
    // question not yet asked.
    bool PkAgreementAsked = false;
};

bool& PkAgreementAsked() { return Instance<FeaturesGrowthItemEffectHandlerInstances>().PkAgreementAsked; }

namespace {

void EffectNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// An item's name; false for an id without a record. An id above 65,535 is a range error.
bool ItemName(int64_t id, ByteString& name) {
    // The check has to come before the cast: 65,537 cut to 16 bits would be 1 and would name a
    // different item.
    if (id < 0 || id > 65535) throw RangeError("item id above 65,535");
    // Index 0 stands for no record. The caller's name is left untouched then, so callers either
    // start with an empty one or clear it.
    if (ItemIndexOfId(static_cast<uint16_t>(id)) == 0) return false;
    name = ItemRecordOfId(static_cast<uint16_t>(id)).Name.Str();
    return true;
}

// A missing table and an unknown id both give null, and the callers answer both with a text that
// names no effect.
const EffectRd* FindEffectRecord(int32_t id) { return EffectTable() != nullptr ? EffectTable()->FindEffect(id) : nullptr; }

// The effect's name (record offset 74) and its start text (record offset 396).
ByteString EffectName(const EffectRd& r) { return r.EffectTitle; }
ByteString EffectStartText(const EffectRd& r) { return r.EffectNotice; }

// 2/1
void ReceiveEffectAddResult(TNetCommon_Read& in) {
    const uint8_t result = in.ReadByte();
    // The number is an effect id for result 4 and an item id for result 5; the other results do
    // not use it.
    const int32_t id = in.ReadInt();
    switch (result) {
        case 1:
        case 3: EffectNote("效果添加失败"); break;
        case 2: EffectNote("条件不足,无法添加效果"); break;
        case 4: {
            const EffectRd* r = FindEffectRecord(id);
            EffectNote(r != nullptr ? EffectName(*r) + "效果内无法使用" : ByteString("效果内无法使用"));
            break;
        }
        case 5: {
            ByteString name;
            // An id without a record still gives a note, with empty brackets; an id of 0 gives
            // none.
            if (id != 0 && ItemName(id, name)) EffectNote("<" + name + ">物品已使用");
            else if (id != 0) EffectNote("<>物品已使用");
            break;
        }
        default: break;
    }
}

// 2/2
void ReceiveTimedEffects(TNetCommon_Read& in) {
    const uint8_t mode = in.ReadByte();
    const uint8_t count = in.ReadByte();
    // Modes 1, 2 and 4 carry full entries to add, mode 3 carries bare ids to remove, and any other
    // mode is ignored.
    if (mode == 1 || mode == 2 || mode == 4) {
        for (int k = 0; k < count; ++k) {
            // All seven fields are read before anything is decided, because the next entry starts
            // right after them.
            const int32_t id = in.ReadInt();
            const uint8_t noteFlag = in.ReadByte();
            const int64_t remaining = in.ReadInt64();
            const int32_t v1 = in.ReadInt();
            const int32_t v2 = in.ReadInt();
            const int32_t v3 = in.ReadInt();
            const EffectRd* r = FindEffectRecord(id);
            // The effect is added even when the table has no record for it; the manager then
            // receives a null record.
            if (EffectManager() != nullptr) EffectManager()->Add(id, 0, remaining, 0, 0, v1, v2, v3, r);
            // An unknown effect gets the general success text. A remaining time of 0 gives the
            // start text alone; otherwise the time is appended, but only for a note flag of 0 or
            // 1, so a flag of 2 adds the effect silently.
            if (r == nullptr) EffectNote("效果添加成功");
            else if (remaining == 0) EffectNote(EffectStartText(*r));
            else if (noteFlag <= 1)
                EffectNote(EffectStartText(*r) + ",剩余时间为" + FormatDurationFull(remaining, false));
        }
    } else if (mode == 3) {
        for (int k = 0; k < count; ++k) {
            const int32_t id = in.ReadInt();
            // An entry in this mode is the id alone, so skipping it leaves the reader at the next
            // entry.
            if (id == 0) continue;
            if (EffectManager() != nullptr) EffectManager()->Remove(id);
            const EffectRd* r = FindEffectRecord(id);
            EffectNote(r != nullptr ? EffectName(*r) + "效果到达使用时间" : ByteString("效果到达使用时间"));
        }
    }
}

// 2/3: only the low byte of the code word counts, as a signed byte.
void ReceiveEffectUseRefusal(TNetCommon_Read& in) {
    // A word of 0x00FF becomes -1, 0x00FE becomes -2 and 0x0005 stays 5; the high byte is dropped.
    const int8_t c = static_cast<int8_t>(in.ReadWord() & 0xFF);
    const int32_t e = in.ReadInt();
    const int32_t i = in.ReadInt();
    // Codes from 0 up are condition numbers whose wording the effect manager supplies; the
    // negative ones are worded below.
    if (c >= 0) {
        if (EffectManager() != nullptr) EffectManager()->ShowConditionMessage(static_cast<uint8_t>(c), i);
        return;
    }
    ByteString name;
    if (c == -1 || c == -2) {
        const char* tail = c == -1 ? "]已使用" : "]使用期间，无法自修";
        // The item takes precedence: the effect id is consulted only when the item id is not
        // positive, and with neither positive no note appears.
        if (i > 0) {
            if (!ItemName(i, name)) name.clear();
            EffectNote("[" + name + tail);
        } else if (e > 0) {
            const EffectRd* r = FindEffectRecord(e);
            EffectNote(r != nullptr ? "[" + EffectName(*r) + tail : ByteString("无法使用"));
        }
        return;
    }
    // Codes from -3 down to -128 share this wording, with the same precedence of item over effect.
    if (i > 0) {
        if (!ItemName(i, name)) name.clear();
        EffectNote(name + "无法使用");
    } else if (e > 0) {
        const EffectRd* r = FindEffectRecord(e);
        EffectNote(r != nullptr ? EffectName(*r) + "效果添加失败" : ByteString("效果添加失败"));
    }
}

// 3/2
void ReceiveMoveRefusal(TNetCommon_Read& in) {
    static const std::pair<uint8_t, const char*> kReasons[] = {
        {2, "移动失败"},           {3, "战斗中，不能移动"},       {4, "运镖中，不能移动"},
        {5, "坐船中，不能移动"},   {6, "搭车中，不能移动"},       {10, "不是队长，不能移动"},
        {11, "队友在战斗中，不能移动"}, {12, "队友在运镖中，不能移动"}, {13, "队友在坐船中，不能移动"},
        {14, "队友在搭车中，不能移动"}, {15, "监狱中，不能移动"},
    };
    const uint8_t reason = in.ReadByte();
    // A reason that is not in the list, such as 7, shows nothing.
    for (const auto& [r, text] : kReasons)
        if (r == reason) EffectNote(text);
}

// 4/1
void ReceiveDailyLoginState(TNetCommon_Read& in) {
    const uint16_t word = in.ReadWord();
    const uint16_t lastClaimDay = in.ReadWord();
    // The streak belongs to the own character: without one there is nothing to keep.
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // The values are stored before the window opens, because its painting reads them from the
    // character.
    role->DailyLoginWord = word;
    role->LastClaimDay = lastClaimDay;
    // A high byte of 0 means today's reward is unclaimed. The shown mark is set even when the
    // window stays shut, so only the first of these messages for a character can open it.
    if ((word >> 8) == 0 && !role->DailyLoginShown) OpenDayLogin();
    role->DailyLoginShown = true;
}

// 5 and 7: the parameters of a numbered notice (at most five).
void ReadNoticeParams(TNetCommon_Read& in) {
    const uint8_t n = in.ReadByte();
    // Cleared first, so a notice with fewer parameters does not pick up values from the one
    // before.
    ClearNoticeParams();
    for (int k = 0; k < n; ++k) {
        // Checked before the write, so a sixth parameter stops the message instead of running past
        // the array; the first five are already stored by then.
        if (k >= static_cast<int>(NoticeParams().size())) throw RangeError("a sixth notice parameter");
        NoticeParams()[static_cast<size_t>(k)].Value = in.ReadInt();
        NoticeParams()[static_cast<size_t>(k)].Text = in.ReadString();
    }
}

void ShowTableNotice(TNetCommon_Read& in) {
    const uint16_t index = in.ReadWord();
    ReadNoticeParams(in);
    ByteString text;
    if (index == 20) {
        // The item form; an absent item shows nothing (an empty entry would only queue a
        // blank line in the log).
        ByteString name;
        if (ItemName(NoticeParams()[0].Value, name)) text = name + GetNoticeText(20);
    } else if (index == 21) {
        // Index 21 holds the same text as 20 without the item: this client shows its table
        // text rather than an empty line.
        text = GetNoticeText(21);
    } else {
        text = GetNoticeText(index);
    }
    if (!text.empty()) EffectNote(text);
}

void ShowTableNoticeByKind(TNetCommon_Read& in) {
    const uint8_t kind = in.ReadByte();
    const uint16_t index = in.ReadWord();
    // Kind 4 is dropped before its parameters are read, so the stored parameters of the last
    // notice remain.
    if (kind == 4) return;
    ReadNoticeParams(in);
    ByteString text;
    if (index == 22) text = "<" + SectNameOfCode(NoticeParams()[0].Value) + ">" + GetNoticeText(22);
    else text = GetNoticeText(index);
    if (text.empty()) return;
    ShowNotice(kind, text, 0, 0, 0);
}

// 6
void ReceiveArtProficiency(TNetCommon_Read& in) {
    const int32_t art = in.ReadInt();
    const int32_t proficiency = in.ReadInt();
    if (art <= 0 || proficiency <= 0) return;
    const ByteString name = Required(KFManager()).GetArtName(art, 0);
    if (!name.empty()) EffectNote("武功<" + name + ">获得熟练度" + std::to_string(proficiency));
}

// 8/2 and 8/3
void ReceiveTopScores(TNetCommon_Read& in, bool sects) {
    // Only the places named in the message change; the others keep their earlier entries.
    const uint8_t n = in.ReadByte();
    for (int k = 0; k < n; ++k) {
        const uint8_t place = in.ReadByte();
        if (place < 1 || place > 5) throw RangeError("score place outside 1..5");
        const int32_t score = in.ReadInt();
        // Scores are stored in 16 bits, where 65,536 would turn into 0.
        if (score > 65535) throw RangeError("score above 65,535");
        // The two lists differ in their entry layout, a one-byte sect id against a name string, so
        // the flag must match the selector or every later field is misread.
        if (sects) {
            const uint8_t sect = in.ReadByte();
            EventRole().TopSects[place].SectId = sect;
            EventRole().TopSects[place].Score = static_cast<uint16_t>(score);
        } else {
            const ByteString name = in.ReadString();
            EventRole().TopPlayers[place].Name = name;
            EventRole().TopPlayers[place].Score = static_cast<uint16_t>(score);
        }
    }
}

// The control bar draws the board from these places during battles of kind 25.
class GrowthKillBoard final : public KillBoardLinks {
public:
    std::array<BarCounterSource::RankEntry, 6> Players() override {
        std::array<BarCounterSource::RankEntry, 6> out{};
        // Index 0 is the own score, without a name; indexes 1 to 5 are the places as stored.
        out[0].value = EventRole().OwnKillScore;
        for (size_t p = 1; p < out.size(); ++p) out[p] = {EventRole().TopPlayers[p].Name, EventRole().TopPlayers[p].Score};
        return out;
    }
    std::array<BarCounterSource::SectEntry, 5> Sects() override {
        std::array<BarCounterSource::SectEntry, 5> out{};
        // The stored places start at 1 and the result at 0, so place 1 goes to index 0 and place 5
        // to index 4.
        for (size_t p = 1; p <= out.size(); ++p)
            out[p - 1] = {EventRole().TopSects[p].SectId, EventRole().TopSects[p].Score};
        return out;
    }
};

// 10/1
void ReceiveDuelTicketInvite(TNetCommon_Read& in) {
    const int32_t inviter = in.ReadInt();
    in.ReadByte();
    Tqo_Player* p = PlayerManager() != nullptr ? PlayerManager()->Find(inviter) : nullptr;
    // The question needs the inviter's name, so an inviter who is not among the known players is
    // not asked about.
    if (p == nullptr) return;
    const ByteString text = p->GetName() + "邀请你单人切磋" + "，需扣除一张比武帖";
    CommandPanel().SparMark = 0;
    if (ManManager() != nullptr)
        if (Tqo_Man* own = ManManager()->GetMan(0)) {
            // The same two figure ranges are tested again in AnswerDuelTicketInvite; change both
            // together.
            const uint8_t f = own->GetFigure();
            if ((f >= 11 && f <= 18) || (f >= 138 && f <= 145)) return;  // merchants are not asked
        }
    // Set after the merchant test, so a merchant who is never asked does not leave it set.
    // AnswerDuelTicketInvite clears it.
    Context().StageFlags().CountdownQuestionPending = true;
    if (Mav_OKCancelForm() != nullptr) {
        Mav_OKCancelForm()->CancelButton->Left = 100;
        // The inviter's id travels as the dialog's tag and comes back to the answer function, so
        // nothing else has to remember who asked.
        Mav_OKCancelForm()->AskWithCountdown(inviter, text, 60,
                                           [](bool ok, int32_t tag) { AnswerDuelTicketInvite(ok, tag); });
    }
    if (Mav_Form() != nullptr && Mav_Form()->ListShown()) Mav_Form()->ClosePopup();
}

// 12
void ReceiveCardTopUpNotice(TNetCommon_Read& in) {
    const uint8_t result = in.ReadByte();
    const int32_t points = in.ReadInt();
    const ByteString card = in.ReadString();
    ByteString text;
    switch (result) {
        case 0: text = "卡片<" + card + ">充值完成！共充值了" + std::to_string(points) + "点"; break;
        case 1: case 4: text = "卡片资料错误，请重新输入"; break;
        case 2: text = "卡号或密码错误"; break;
        case 3: text = "卡已使用过"; break;
        case 5: text = "充值失败"; break;
        case 6: text = "非指定卡号"; break;
        case 7: text = "卡号类别错误"; break;
        case 8: text = "操作太快"; break;
        default: return;
    }
    if (MessageForm() != nullptr) MessageForm()->ShowMessageBox(text);
}

void Dispatch(TNetCommon_Read& in) {
    const uint8_t sub = in.ReadByte();
    if (sub == 0 || sub > 12) return;
    // Sub-codes 5, 6, 7 and 12 have no selector. Reading one there would swallow the first byte of
    // their data and shift every field after it.
    const bool selected = sub <= 4 || (sub >= 8 && sub <= 11);
    const uint8_t sel = selected ? in.ReadByte() : 0;
    if (sub == 1) {
        if (sel == 2) EffectNote("还未到刷新时间");
        else if (sel == 1 || sel == 3) SceneNpcShop().RewardBagMessage(sel, in.ReadRest());
        return;
    }
    // The rest of the message, read from its first byte.
    TNetCommon_Read rest;
    // Sub-code and selector share one key: 2/3 gives 515. A selector is below 256, so no two pairs
    // meet, and sub-codes without one use the key with selector 0.
    rest.SetBuffer(in.ReadRest());
    // One case per (sub-code, selector) pair; a selector the table does not list does nothing.
    switch (sub * 256 + sel) {
        case 2 * 256 + 1: ReceiveEffectAddResult(rest); break;
        case 2 * 256 + 2: ReceiveTimedEffects(rest); break;
        case 2 * 256 + 3: ReceiveEffectUseRefusal(rest); break;
        case 2 * 256 + 4: TEffectManager::SetEffectFlags(1, static_cast<uint32_t>(rest.ReadDWord())); break;
        case 3 * 256 + 2: ReceiveMoveRefusal(rest); break;
        case 4 * 256 + 1:
            // The login state comes first, so a login window it opens is already there when the
            // agreement dialog is put up.
            ReceiveDailyLoginState(rest);
            AskPkAgreement();
            break;
        case 4 * 256 + 2: {
            const uint8_t b = rest.ReadByte();
            if (b == 0) EffectNote("领取每日奖励成功");
            else if (b == 1) EffectNote("领取每日奖励失败");
            break;
        }
        case 5 * 256: ShowTableNotice(rest); break;
        case 6 * 256: ReceiveArtProficiency(rest); break;
        case 7 * 256: ShowTableNoticeByKind(rest); break;
        case 8 * 256 + 1: EventRole().OwnKillScore = rest.ReadWord(); break;
        case 8 * 256 + 2: ReceiveTopScores(rest, false); break;
        case 8 * 256 + 3: ReceiveTopScores(rest, true); break;
        case 9 * 256 + 1:
            // The prizes are read into the own sync data before the list is shown.
            OwnSyncInfo().ReadPrizeList(rest.ReadRest());
            ShowPrizeExchangeList();
            break;
        case 9 * 256 + 2:
            // The mall reads the catalogue and opens on it.
            Context().Mall().InstallCatalogue(rest.ReadRest());
            break;
        case 10 * 256 + 1: ReceiveDuelTicketInvite(rest); break;
        case 11 * 256 + 1: {
            const uint8_t kind = rest.ReadByte();
            const int32_t seconds = rest.ReadInt();
            Context().Battle().StartTimedText(kind, seconds);
            break;
        }
        case 12 * 256: ReceiveCardTopUpNotice(rest); break;
        default: break;
    }
}

}  // namespace

void AskPkAgreement() {
    if (PkAgreementAsked()) return;
    // Marked before the dialog opens, so later login messages return at once whatever the answer
    // was.
    PkAgreementAsked() = true;
    // The large dialog is made and registered on first use; it lives as long as the
    // core windows, which free it.
    Tqo_OKCancelForm_Big*& big = OKCancelForm_Big();
    // The variable is a reference to the shared pointer, so the assignment below also stores the
    // dialog for later users.
    if (big == nullptr) {
        big = new Tqo_OKCancelForm_Big();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(big);
    }
    big->AskOkCancel(
        0, "本游戏为自由PK游戏，在游戏各区域均有被PK危险，若继续游戏，则表示您接受机制；如您不同意，请关闭游戏。",
        [](bool ok, int32_t) {
            if (!ok) CloseMainWindow();  // as the game has it: refusing ends the program
        });
}

void AnswerDuelTicketInvite(bool accepted, int32_t tag) {
    // Cleared before any return, so the mark goes away even when no answer can be sent.
    Context().StageFlags().CountdownQuestionPending = false;
    // The checks from here on can only turn an acceptance into a refusal, never the other way
    // round.
    if (IsSparringRefusedMap(Context().OwnCharacter().MapId())) accepted = false;
    if (ManManager() != nullptr)
        if (Tqo_Man* own = ManManager()->GetMan(0)) {
            const uint8_t f = own->GetFigure();
            const bool merchant = (f >= 11 && f <= 18) || (f >= 138 && f <= 145);
            if (merchant && tag == Context().OwnCharacter().OwnId()) accepted = false;
        }
    if (MsgSender() == nullptr) return;
    // A refusal is sent too, as 2, including one forced by the checks above; 1 stands for
    // acceptance.
    SendDuelTicketAnswer(*MsgSender(), tag, accepted ? 1 : 2);
}

void HandleItemEffectMessage(const ByteString& payload) {
    TNetCommon_Read in;
    in.SetBuffer(payload);
    Dispatch(in);
}

// The form the message registry calls; the cast in RegisterGrowthHandlers selects it from the two
// overloads.
void HandleItemEffectMessage(ClientContext&, PayloadReader& r) { HandleItemEffectMessage(r.Rest()); }

void InstallKillBoardLink() {
    // Static, so the address in the slot stays valid after this function returns. The board holds
    // no scores and reads the event values on each request, so installing it again changes
    // nothing.
    static GrowthKillBoard board;
    KillBoardSlot().Set(&board);
}

}  // namespace qc
