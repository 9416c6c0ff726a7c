/*
 * Turns three kinds of server message into lines for the message log. The registry calls a handler
 * with a payload reader; HandleChatLine settles the speaker, builds a tagged line for the channel,
 * and logs it unless a check on the way drops it or the war supplies its own line. HandleNotice
 * only unpacks its payload and passes the values to ShowNotice, which other code can also call
 * directly. The helpers treat a missing player manager, character manager or game set as nothing
 * found, so a line can arrive before they exist.
 */
#include "windows/qo_selecttalker.h"
#include "windows/chat_notice_handlers.h"

#include <cstdio>
#include <optional>
#include <string>

#include "core/client_context.h"
#include "core/game_set.h"
#include "core/stage_session.h"
#include "core/stage_text.h"
#include "core/war_screen_link.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/payload_reader.h"
#include "engine/util/keys.h"
#include "net/msg_registry.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/clock.h"
#include "scene/scene_npc_services.h"
#include "windows/qo_controlform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {
namespace {

constexpr uint8_t kWhisper = 3;
constexpr int32_t kGmFirst = 100, kGmLast = 400;
constexpr int32_t kOwnIdLimit = 1100;

bool ChatOnMaps(int32_t map, int32_t first, int32_t last) { return map >= first && map <= last; }

// The block list holds ids as decimal text, so the sender is turned into text once and compared as
// such: 205 matches "205" but not "0205". Without a game set nobody is blocked.
bool ChatIsBlocked(int32_t sender) {
    if (GameSet() == nullptr) return false;
    const ByteString id = std::to_string(sender);
    for (const ByteString& blocked : GameSet()->BlockIds)
        if (blocked == id) return true;
    return false;
}

// An index past the end of Options reads as switched off.
bool ChatRoleOption(size_t n) { return GameSet() != nullptr && n < GameSet()->Options.size() && GameSet()->Options[n] != 0; }

// The whisper probe: a fixed 10-byte token answered with a fixed two-byte reply, both
// settings of the installation.
bool AnswerWhisperProbe(uint8_t channel, const ByteString& rest) {
    // The cheap tests on channel and length come first, so the settings are read only for a
    // ten-byte whisper. A true result tells HandleChatLine that the message is used up and must
    // not be shown.
    if (channel != kWhisper || rest.size() != 10) return false;
    const KeySettings& keys = Keys();
    if (!keys.Has("whisper_probe_token") || rest != keys.Text("whisper_probe_token")) return false;
    const ByteString reply = keys.Bytes("whisper_probe_reply_hex");
    if (reply.size() != 2) throw PlainError("keys.ini: whisper_probe_reply_hex must hold two bytes");
    if (Commute()) Commute()->QueueMessage(reply);
    return true;
}

// Latin letters upper-cased; the bytes of double-byte characters stay as they are.
ByteString ChatUpperKey(const ByteString& text) {
    ByteString out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<uint8_t>(out[i]);
        // A byte above 0x7F leads a two-byte character, and its second byte may fall in the range
        // of a to z, so both are stepped over. The bytes B0 61 stay as they are, while a lone 61
        // becomes 41. The length never changes, so positions in the key match those in the text.
        if (b > 0x7F) {
            ++i;
        } else if (b >= 'a' && b <= 'z') {
            out[i] = static_cast<char>(b - 'a' + 'A');
        }
    }
    return out;
}

// An empty optional means that the player is unknown, which callers must tell apart from a known
// player with an empty name.
std::optional<ByteString> ChatDisplayNameOf(int32_t id) {
    if (!PlayerManager()) return std::nullopt;
    const Tqo_Player* p = PlayerManager()->Find(id);
    if (!p) return std::nullopt;
    return p->GetDisplayName();
}

void ChatShowSpeech(int32_t id, const ByteString& text) {
    if (!ManManager()) return;
    Tqo_Man* man = ManManager()->Find(id);
    if (!man) return;
    man->ShowSpeech(text, true);
}

// The casts matter: where char is signed, bytes above 0x7F are negative and would pass as blanks,
// eating into double-byte characters. Text made only of blanks ends with a equal to b and gives an
// empty string.
ByteString ChatTrimmed(const ByteString& text) {
    size_t a = 0, b = text.size();
    while (a < b && static_cast<uint8_t>(text[a]) <= ' ') ++a;
    while (b > a && static_cast<uint8_t>(text[b - 1]) <= ' ') --b;
    return text.substr(a, b - a);
}

constexpr const char* kNoTargetId = "chat line without its target id";

int32_t ChatTakeInt32(ByteString& text) {
    if (text.size() < 4) throw RangeError(kNoTargetId);
    PayloadReader r(text);
    // The value is read before erase removes its four bytes; a ten-byte text is left with the six
    // that follow the id.
    const int32_t v = r.Int32();
    text.erase(0, 4);
    return v;
}

// Code 4: channel, sender id, the link declaration, the target id on channels 11 and 13,
// then the text.
void HandleChatLine(ClientContext& context, PayloadReader& in) {
    const uint8_t channel = in.Byte();
    const int32_t sender = in.Int32();
    if (sender < 0) return in.Refuse("chat line with a negative sender id");
    ByteString text = in.Rest();
    // The probe is tested on the text as received, before it is taken for a link declaration.
    if (AnswerWhisperProbe(channel, text)) return;
    MessageLogService& log = context.MessageLog();
    // The declaration stands in front of the target id, so it has to be dealt with before
    // ChatTakeInt32 reads the front of the text.
    if (!log.SetAllowedLinks(text)) return in.Refuse("chat line with a malformed link declaration");

    ByteString name;
    // Ids in this range, both ends included, are named from the number alone: they need no player
    // entry and are not checked against the block list.
    if (sender >= kGmFirst && sender <= kGmLast) {
        name = "GM" + std::to_string(sender);
    } else {
        const std::optional<ByteString> found = ChatDisplayNameOf(sender);
        // On channel 2 an unknown sender is let through with an empty name; on the others the line
        // is dropped.
        if (!found && channel != 2) return;
        if (ChatIsBlocked(sender)) return;
        name = found.value_or(ByteString());
    }
    name = MarkHiddenCharacters(name);

    OwnCharacterService& own = context.OwnCharacter();
    const int32_t ownId = own.OwnId();
    ByteString shown = name;
    // The number goes into shown only. name stays without it for the recent talkers and the server
    // line below.
    if (own.IsGameMaster() && ownId <= kOwnIdLimit) shown = std::to_string(sender) + " " + name;

    int32_t target = 0;
    if (channel == 11 || channel == 13) {
        if (text.size() < 4) return in.Refuse(kNoTargetId);
        target = ChatTakeInt32(text);
    }
    const ByteString t = Tqo_ControlForm::RemoveDirtyWords(text, ChatUpperKey(text));

    // Indexed by channel, with an unused entry 0 so that channel 1 finds its tag at index 1. The
    // case labels 1 to 8 keep the index within the nine entries.
    static const char* const kTags[] = {"", "<全>", "<仙>", "<密>", "<门>", "<组>", "<队>", "<轻>", "<卖>"};
    ByteString line;
    uint8_t kind = channel;
    switch (channel) {
        case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8:
            line = ByteString(kTags[channel]) + shown + ": " + t;
            if (channel == 3 && TalkerPop() != nullptr) TalkerPop()->AddRecentTalker(sender, name);
            if (channel == 7) ChatShowSpeech(sender, t);
            break;
        case 9:
            // An own id of 1100 or more sees the text without its speaker.
            line = ownId >= kOwnIdLimit ? ByteString("<谣>: ") + t : ByteString("<谣>") + shown + ": " + t;
            break;
        case 11:
        case 13: {
            kind = 14;
            const bool flower = channel == 11;
            const ByteString tag = flower ? "<情>" : "<愿>";
            // When the own character is the target its name comes from the HUD data, so no player
            // lookup can drop the line.
            if (target == ownId) {
                const ByteString ownName = own.Hud().name;
                if (flower) line = tag + shown + ": " + ownName + ", " + t;
                else if (!ChatTrimmed(t).empty()) line = tag + shown + ": " + ownName + "," + t;
                else line = tag + shown + "默然不语地送了一个天灯给" + "你";
                break;
            }
            const std::optional<ByteString> to = ChatDisplayNameOf(target);
            if (!to) return;
            // Blank text selects a fixed phrase: from A to B on channel 11, "hi" gives "<情>A封B说:
            // hi", and spaces alone give "<情>A送花给B".
            const bool said = !ChatTrimmed(t).empty();
            if (flower) line = said ? tag + shown + "封" + *to + "说" + ": " + t : tag + shown + "送花给" + *to;
            else line = said ? tag + shown + "为" + *to + "许愿" + ": " + t : tag + shown + "默然不语地送了一个天灯给" + *to;
            break;
        }
        case 12:
            if (!ChatRoleOption(27)) return;
            line = "<友>" + shown + ": " + t;
            kind = 13;
            break;
        default: break;
    }

    const int32_t map = own.MapId();
    // On these three maps the line built above is replaced. Channel 6 passes only if the sender
    // carries the current server tag, and channel 7 hides the speaker behind a fixed name.
    if (ChatOnMaps(map, 17334, 17336)) {
        if (channel == 6) {
            const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(sender) : nullptr;
            if (!p || p->ServerTag != PlayerManager()->CurrentServerTag) return;
            line = "<伺服器>" + name + ": " + t;
        } else if (channel == 7) {
            line = "<轻>蒙面人: " + t;
        }
    }
    // The war names the speakers of its maps (its screen's members, the battle's
    // combatants, its roster).
    if (ByteString warLine; WarScreen().Get().WarChatLine(map, sender, t, warLine)) {
        // The war's line is logged as kind 6 whatever the channel was, and the return keeps the
        // ordinary line from being logged as well.
        log.AddChatLineFrom(warLine, 6, true, sender);
        return;
    }
    log.AddChatLineFrom(line, kind, true, sender);
}

// The pointer to member picks the log, so deaths and kills share the same time stamp code.
void ChatAppendKillLog(std::vector<ByteString> Tqo_GameSet::*list, const ByteString& text) {
    if (GameSet() == nullptr) return;
    const platform::LocalDateTime d = platform::CurrentClock().LocalNow();
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    (GameSet()->*list).push_back(ByteString(stamp) + ":" + text);
}

// Code 20: the sub-code, then the text, or for the session values three int32 (the
// third may be missing).
void HandleNotice(ClientContext&, PayloadReader& in) {
    const uint8_t sub = in.Byte();
    int32_t a = 0, b = 0, c = 0;
    ByteString text;
    if (sub == 4) {
        a = in.Int32();
        b = in.Int32();
        if (b < 0) throw RangeError("session values with a negative age");
        // Without a third value c stays 0, and ShowNotice passes that 0 on as the sequence value.
        if (in.Remaining() > 0) c = in.Int32();
    } else {
        text = in.Rest();
    }
    ShowNotice(sub, text, a, b, c);
}

// Code 120: the text of a trade advert.
void HandleTradeAdvert(ClientContext& context, PayloadReader& in) {
    context.MessageLog().AddChatLineFrom("<卖>: " + in.Rest(), 15, true, -1);
}

}  // namespace

void ShowNotice(uint8_t subCode, const ByteString& text, int32_t, int32_t b, int32_t c) {
    MessageLogService& log = Context().MessageLog();
    switch (subCode) {
        case 2: {
            log.AddSecondChatLine(text, 21);
            static const ByteString kKilledYou = "将你杀死";
            static const ByteString kYouKilled = "你杀死";
            // The size test must come first: for a text shorter than the phrase the unsigned
            // subtraction would wrap to a huge position and compare would throw.
            if (text.size() >= kKilledYou.size() && text.compare(text.size() - kKilledYou.size(), kKilledYou.size(), kKilledYou) == 0)
                ChatAppendKillLog(&Tqo_GameSet::DeathLog, text);
            else if (text.compare(0, kYouKilled.size(), kYouKilled) == 0)
                ChatAppendKillLog(&Tqo_GameSet::KillerLog, text);
            break;
        }
        case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
            // Sub-codes 5 to 12 map to kinds 21 to 28.
            log.AddSecondChatLine(text, static_cast<uint8_t>(subCode + 16));
            break;
        case 1: log.AddChatLineFrom("每日公告: " + text, 10, true, -1); break;
        case 3: {
            log.AddChatLineFrom("系统讯息: " + text, 12, true, -1);
            if (CurrentSession() == nullptr) break;
            // Characters are counted from 1, as the server's text lays them out.
            if (text.find("目前伺服器的时间为") != ByteString::npos) {
                const size_t slash = text.find('/');
                // In a double-byte encoding the nine-character phrase fills bytes 0 to 17, a
                // four-digit year bytes 18 to 21, and the first slash stands at 22. Only that
                // layout is accepted, and the time is kept from byte 18 on.
                if (slash == 22 && text.size() >= 18) CurrentSession()->ServerTimeText = text.substr(18);
            }
            // (No "selected character" is kept to clear here: nothing sets or reads one.)
            if (text.find("系统存档中") != ByteString::npos) {
                CurrentSession()->SavingFlag = 1;
            } else if (text.find("系统存档结束") != ByteString::npos) {
                CurrentSession()->SavingFlag = 0;
            }
            break;
        }
        case 4:
            if (MsgSender()) MsgSender()->SequenceValue = c;
            Context().OwnCharacter().AgeTimedItems(b);
            // The daily-login reward is offered unless the server turned it off (option
            // 10) or gave no reward value (key 5).
            if (!Context().StageFlags().TestServerFlag(10) && Context().StageFlags().FindServerEntry(5).value != 0)
                NpcWindows().Open("growth", "TDay_Login", NpcWindowCall{"Open", {}, {}, {}});
            break;
        case 13: log.AddChatLineFrom(text, 14, true, -1); break;
        default: break;
    }
}

void RegisterChatNoticeHandlers(MessageRegistry& registry) {
    // The 5 equals the channel byte plus the four-byte sender id that HandleChatLine reads first.
    registry.Register(4, "Tqo_StageCtrl.HandleChatLine", HandleChatLine, RecordShape{5});
    registry.Register(20, "Tqo_StageCtrl.HandleNotice", HandleNotice, RecordShape{1});
    registry.Register(120, "Tqo_StageCtrl.HandleTradeAdvert", HandleTradeAdvert);
}

}  // namespace qc
