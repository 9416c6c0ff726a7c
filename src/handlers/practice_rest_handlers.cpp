/*
 * Applies the server's code 181 messages: joint practice, resting, the quiz and riddle lanterns,
 * auction searches, renaming and a few smaller requests. RegisterPracticeRestHandlers routes
 * sub-codes to handlers that read the payload in wire order, then update the own character, post a
 * note or pass a named operation to an event window. Lantern state and the quiz result live in one
 * instance record and outlast a single message. HandleRiddles maintains the lantern state, and
 * HandleQuizWindow consults it before opening a riddle, so the message that hangs the lanterns has
 * to come first.
 */
#include "handlers/practice_rest_handlers.h"

#include <string>
#include <vector>

#include "engine/texts/game_texts.h"
#include "scene/scene_shop_link.h"
#include "core/client_context.h"
#include "core/name_prompts.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "engine/util/keys.h"
#include "net/msg_registry.h"
#include "net/out_codes_147_148.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "ui/qo_cursor.h"
#include "windows/mav_drillwugon.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/world_utils.h"

namespace qc {

// Both accessors below return references into this record, so assigning through them changes the
// stored state.
struct HandlersPracticeRestInstances {
    RiddleLanterns Riddles;
    uint8_t QuizPassed = 0;
};

RiddleLanterns& Riddles() { return Instance<HandlersPracticeRestInstances>().Riddles; }
uint8_t& QuizPassed() { return Instance<HandlersPracticeRestInstances>().QuizPassed; }

namespace {

constexpr int32_t kPracticeBusyCursor = 78;
constexpr int32_t kRestBusyCursor = 66;
constexpr int32_t kOvernightBusyCursor = 60;
// The wire value is unsigned and shifted by this amount: 20000 means no poison, 20050 gives 50 and
// 19990 gives -10.
constexpr int32_t kNoPoison = 20000;
constexpr int kPoisonSlot = 5;
constexpr int kComaSlot = 9;
constexpr int16_t kRiddleShowCounter = 70;
// Counted in bytes, not in characters.
constexpr size_t kRoleNameBytes = 16;
constexpr size_t kProbeWordBytes = 7;

void PracticeNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// `name` is written only on success; on false it keeps what the caller had in it.
bool KnownPlayerName(int32_t id, ByteString& name) {
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(id) : nullptr;
    if (p == nullptr) return false;
    name = p->Name;
    return true;
}

// The timed busy cursor: the animated picture in its place, action mode on, the scene's
// action timer running.
void PracticeBusyCursor(int32_t place, const char* file) {
    // The cursor and the scene are tested separately, so the timer starts even when there is no
    // cursor to show.
    if (GameCursor()) GameCursor()->LoadActionCursor(0, place, file);
    if (SceneCtrl()) {
        SceneCtrl()->CursorTimerTick = TickNow();
        SceneCtrl()->CursorTimerOn = true;
    }
}

void SendJointPracticeAnswer(bool ok, int32_t inviter) {
    // The reply names the inviter, so the question carries that id as its tag and hands it back to
    // the callback.
    if (MsgSender()) SendCommonRequest(*MsgSender(), 2, inviter, "", ok ? 1 : 2);
}

void HandleJointPracticeInvitation(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t id = r.Int32();
    ByteString name;
    if (!KnownPlayerName(id, name)) return;
    // The talk target is set before the player answers and stays set after a refusal. An unknown
    // inviter returns above and changes nothing.
    c.Windows().SetTalkTarget(id);
    c.Questions().AskOkCancel(id, name + "问你现在要一起修练玉女心经吗？",
                              [](bool ok, int32_t tag) { SendJointPracticeAnswer(ok, tag); });
}

void HandleJointPracticeStarted(ClientContext&, PayloadReader& r) {
    r.Byte();
    PracticeBusyCursor(kPracticeBusyCursor, "cursor\\cur31_02.ani");
}

void HandleJointPracticeRefused(ClientContext& c, PayloadReader& r) {
    r.Byte();
    ByteString name;
    if (KnownPlayerName(r.Int32(), name)) PracticeNote(c, name + "拒绝与你修练玉女心经");
}

void HandlePracticeEnded(ClientContext&, PayloadReader& r) {
    r.Byte();
    if (Mav_DrillWugon()) Mav_DrillWugon()->Close();
}

// Serves sub-codes 5 (short rest) and 7 (overnight), which differ only in cursor and texts. Result
// 1 starts the rest and 2 refuses it; another value does nothing.
void HandleRestStarted(ClientContext& c, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    const uint8_t result = r.Byte();
    const bool overnight = sub == 7;
    if (result == 1) {
        PracticeBusyCursor(overnight ? kOvernightBusyCursor : kRestBusyCursor, "cursor\\cur40_02.ani");
        PracticeNote(c, overnight ? "过夜休息..." : "休息中...");
    } else if (result == 2) {
        PracticeNote(c, overnight ? "休息失败" : "要隔30分钟");
    }
}

// 181/6: the values after a rest; poison caught from a bug or a chill taken in the sleep
// come with their own note (both, when both came).
void HandleRestEnded(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint16_t vigour = r.UInt16();
    const int32_t qi = r.Int32();
    const uint16_t spirit = r.UInt16();
    const int32_t poison = int32_t{r.UInt16()} - kNoPoison;
    const uint16_t coma = r.UInt16();
    // The highest wire value, 65535, gives 45535 after the shift, which would not survive the cast
    // to int16_t below. The lowest is -20000 and fits. Both checks run before the role is touched,
    // so a rejected message leaves it unchanged.
    if (poison > 32767) throw RangeError("poison value above the status range");
    if (coma > 32767) throw RangeError("unconsciousness value above 32767");
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    role->Jing = vigour;
    role->Qi = qi;
    role->Shen = spirit;
    const bool poisoned = poison != 0;
    const bool chilled = coma != 0;
    // Zero means nothing was caught in this rest. It does not clear the slot, so an earlier value
    // remains.
    if (poisoned) role->StatusSlots[kPoisonSlot] = static_cast<int16_t>(poison);
    if (chilled) role->StatusSlots[kComaSlot] = static_cast<int16_t>(coma);
    // Called after both slots are written, so that the avatar's flags are refreshed with the new
    // values in place.
    role->UpdateAvatarStatusFlags();
    PracticeNote(c, "休息结束，目前的精：" + std::to_string(vigour) + "  气：" + std::to_string(qi) +
                        "  神：" + std::to_string(spirit));
    if (poisoned) PracticeNote(c, "因为被小毒虫咬到以致中毒");
    if (chilled) PracticeNote(c, "刚刚睡觉时受到风寒现在昏迷中");
}

void HandleRestRefreshed(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t result = r.Byte();
    if (result == 2) return PracticeNote(c, "休息失败");
    if (result != 1) return;
    // The message carries no values, so the role's own maxima are used. The closing note appears
    // even without a role.
    if (Tqo_Role* role = OwnRole()) {
        role->Jing = role->JingMax;
        role->Qi = role->QiMax;
        role->Shen = role->ShenMax;
        role->Neili = role->NeiliMax;
        role->Attr52 = 100;
        role->Attr54 = 100;
    }
    PracticeNote(c, "结束休息,你感到精神饱满.");
}

// 181/15: the quiz window on set 1 (the ten questions); 181/22: on set 2, the riddle of
// the lantern the player picked, which the lantern byte must name. Only while no quiz
// window is open.
void HandleQuizWindow(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    if (sub == 22) {
        // The lantern byte exists only for sub-code 22 and must be taken before Rest(), or it
        // would become part of the riddle text.
        const uint8_t lantern = r.Byte();
        if (!Riddles().Running) return;
        const ByteString rest = r.Rest();
        if (NpcWindows().Exists("TMav_StitchQA")) return;
        NpcWindows().Open("events", "TMav_StitchQA", {"OpenRiddle", {lantern}, rest, {}});
        return;
    }
    const ByteString rest = r.Rest();
    // An open window keeps its current questions; the new ones are discarded.
    if (NpcWindows().Exists("TMav_StitchQA")) return;
    NpcWindows().Open("events", "TMav_StitchQA", {"Open", {1}, rest, {}});
}

void HandleQuizResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const bool passed = r.Byte() == 1;
    // Any byte other than 1 counts as failed, and a failure overwrites an earlier pass.
    QuizPassed() = passed ? 1 : 0;
    // The flag is the quiz's result, which the end of the mini-game reports.
    SmallGameResult() = passed ? 1 : 0;
    if (passed) PracticeNote(c, "成功");
    // Must follow the assignment to SmallGameResult(), because ending the game reports that value.
    if (SceneCtrl()) SceneCtrl()->EndSmallGame();
}

// The riddle lanterns' own operation (the event windows' lantern handler); dropped while
// the lanterns do not hang.
void Lanterns(const NpcWindowCall& call) { NpcWindows().Open("events", "TMav_GuessLightHandler", call); }

void HandleRiddles(ClientContext& c, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    // A reference, so the assignments in the cases below replace the shared state and not a copy.
    RiddleLanterns& l = Riddles();
    switch (sub) {
    case 17:
        // A repeated 17 while the lanterns hang keeps the riddles and hidden marks already
        // recorded; only a fresh start resets them. The Create operation is sent either way.
        if (!l.Running) l = RiddleLanterns{true};
        Lanterns({"Create", {}, {}, {}});
        return;
    case 18:
        // The quiz window may still show a riddle of these lanterns, so it is closed before their
        // state is dropped.
        if (NpcWindows().Exists("TMav_StitchQA")) NpcWindows().Open("events", "TMav_StitchQA", {"Close", {}, {}, {}});
        l = RiddleLanterns{};
        Lanterns({"Clear", {}, {}, {}});
        return;
    case 20: {
        std::vector<int32_t> closed;
        while (!r.AtEnd()) {
            const uint8_t n = r.Byte();
            // Lantern numbers index the array directly, starting at 1. Number 0 or 21 is kept out
            // of Hidden but still goes into the list passed to the event window.
            if (l.Running && n >= 1 && n <= 20) l.Hidden[n] = true;
            closed.push_back(n);
        }
        Lanterns({"CloseLantern", closed, {}, {}});
        return;
    }
    case 21: {
        const uint8_t n = r.Byte();
        // Unlike in case 20, a bad number fails the whole message before its riddle is stored or
        // forwarded.
        if (n < 1 || n > 20) throw RangeError("lantern " + std::to_string(n));
        const uint16_t riddle = r.UInt16();
        if (l.Running) l.Riddle[n] = riddle;
        Lanterns({"SetQuestion", {n, riddle}, {}, {}});
        return;
    }
    case 24:
        // A right guess starts the fireworks on the map and a wrong one only writes a note.
        if (r.Byte() == 1) {
            if (MapCtrl()) {
                MapCtrl()->ShowCounter = kRiddleShowCounter;
                MapCtrl()->FireworksActive = 1;
            }
        } else {
            PracticeNote(c, "你猜错了！");
        }
        return;
    case 23: Lanterns({"ShowAnswered", {}, r.Rest(), {}}); return;
    // Registration sends 17-21 and 23-25 here, so only 19 and 25 are left for this branch; 22
    // belongs to HandleQuizWindow. A sub-code newly routed here would land in this branch too.
    default: Lanterns({"SetQuestions", {}, r.Rest(), {}}); return;  // 19, 25
    }
}

void HandleAuctionSearchNotice(ClientContext& c, PayloadReader& r) {
    r.Byte();
    // Built on the first call and kept for later ones.
    static const auto kChannels = TextPointers(ChineseNumerals);
    const uint8_t channel = r.Byte();
    // Channel 1 uses entry 0 and channel 10 entry 9; the check keeps the index below inside those
    // ten.
    if (channel < 1 || channel > 10) throw RangeError("auction channel " + std::to_string(channel));
    const ByteString item = r.Rest();
    c.MessageLog().AddChatLine("拍卖讯息：你所查询的「" + item + "」物品，目前在第" + kChannels[channel - 1] + "频道拍卖", 14);
}

void HandleAuctionSearchSet(ClientContext& c, PayloadReader& r) {
    r.Byte();
    // A failure may end after the result byte, so the money is read only past this point.
    if (r.Byte() != 1) return PracticeNote(c, "设定查询拍卖物品失败");
    const uint32_t money = r.UInt32();
    // The amount replaces the attribute as a new total; it is not added or subtracted.
    if (OwnRole()) OwnRole()->SetAttribute(60, money);
    PracticeNote(c, "设定查询拍卖物品成功，等候系统佳音");
}

// The rename prompt: the player must give a name (the prompt offers no way out).
void OpenRenamePrompt(ClientContext& c) {
    // The callback keeps this pointer until the player answers, so the context must outlive the
    // prompt.
    ClientContext* context = &c;
    c.TextPrompt().Prompt(0, "您的姓名跟其他的玩家重复，必须更名",
                          [context](bool ok, const ByteString& t) { OnRenamePromptAnswer(*context, ok, t); });
    c.TextPrompt().HideCancel();
}

void HandleRename(ClientContext& c, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    if (sub == 28) return PracticeNote(c, "更名成功");
    // There is no return here: a name already taken is noted and the prompt opens again. Sub-code
    // 31 opens it without a note.
    if (sub == 29) PracticeNote(c, "此名字已有人使用");
    OpenRenamePrompt(c);
}

// 181/30: another player's new name. Names from the wire pass the same cleaning as every
// other name the directory stores.
void HandlePlayerRenamed(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t id = r.Int32();
    // The new name is stored as sent: the directory's display name and the map's shown
    // name make its blank-looking characters visible where they are shown.
    const ByteString name = r.Rest().substr(0, kRoleNameBytes);
    // The directory and the map are updated independently, since a player can be present in one
    // and absent from the other.
    if (PlayerManager())
        if (Tqo_Player* p = PlayerManager()->Find(id)) p->SetName(name);
    if (ManManager())
        if (Tqo_Man* m = ManManager()->Find(id)) m->SetName(name);
}

void HandleAuctionSearchList(ClientContext&, PayloadReader& r) {
    r.Byte();
    SceneNpcShop().AuctionSearchList(r.Rest());
}

void HandleProbe(ClientContext&, PayloadReader& r) {
    r.Byte();
    const ByteString word = Keys().Text("misc_probe_word_69");
    // The length is checked before anything is queued. The message is then 8 bytes: the code byte
    // 69 and the seven of the word.
    if (word.size() != kProbeWordBytes) throw PlainError("keys.ini: misc_probe_word_69 must hold seven characters");
    if (Commute()) Commute()->QueueMessage(ByteString(1, char(69)) + word);
}

void HandleHeadquartersRanking(ClientContext&, PayloadReader& r) {
    r.Byte();
    NpcWindows().Open("transport", "TMav_IntegrationRankOrg", {"ShowRanking", {}, r.Rest(), {}});
}

}  // namespace

// Ranges are inclusive and do not overlap. The lantern range is split around 22, which opens a
// window instead, and sub-codes 5 and 7 share one handler that tells them apart by the first byte.
void RegisterPracticeRestHandlers(MessageRegistry& m) {
    m.Register(181, 0, 0, "Tqo_StageCtrl.OnMiscEvents", [](ClientContext&, PayloadReader&) {});
    m.Register(181, 1, 1, "Tqo_StageCtrl.JointTrainingInvitation", HandleJointPracticeInvitation, RecordShape{5});
    m.Register(181, 2, 2, "Tqo_StageCtrl.JointTrainingStarted", HandleJointPracticeStarted);
    m.Register(181, 3, 3, "Tqo_StageCtrl.JointTrainingRefused", HandleJointPracticeRefused, RecordShape{5});
    m.Register(181, 4, 4, "Tqo_StageCtrl.PracticeEnded", HandlePracticeEnded);
    m.Register(181, 5, 5, "Tqo_StageCtrl.RestStarted", HandleRestStarted, RecordShape{2});
    // The 13 bytes are the sub-code, four two-byte values and the four-byte qi read by
    // HandleRestEnded.
    m.Register(181, 6, 6, "Tqo_StageCtrl.RestEnded", HandleRestEnded, RecordShape{13});
    m.Register(181, 7, 7, "Tqo_StageCtrl.OvernightRest", HandleRestStarted, RecordShape{2});
    m.Register(181, 8, 8, "Tqo_StageCtrl.RestRefreshed", HandleRestRefreshed, RecordShape{2});
    m.Register(181, 13, 14, "Tqo_StageCtrl.OnMiscEvents", [](ClientContext&, PayloadReader&) {});
    m.Register(181, 15, 15, "Tqo_StageCtrl.QuizWindow", HandleQuizWindow);
    m.Register(181, 16, 16, "Tqo_StageCtrl.QuizResult", HandleQuizResult, RecordShape{2});
    m.Register(181, 17, 21, "Tqo_StageCtrl.RiddleUpdate", HandleRiddles);
    m.Register(181, 22, 22, "Tqo_StageCtrl.QuizWindow", HandleQuizWindow);
    m.Register(181, 23, 25, "Tqo_StageCtrl.RiddleUpdate", HandleRiddles);
    m.Register(181, 26, 26, "Tqo_StageCtrl.AuctionSearchNotice", HandleAuctionSearchNotice, RecordShape{2});
    m.Register(181, 27, 27, "Tqo_StageCtrl.AuctionSearchSet", HandleAuctionSearchSet, RecordShape{2});
    m.Register(181, 28, 29, "Tqo_StageCtrl.RenameResult", HandleRename);
    m.Register(181, 30, 30, "Tqo_StageCtrl.PlayerRenamed", HandlePlayerRenamed, RecordShape{5});
    m.Register(181, 31, 31, "Tqo_StageCtrl.TextPrompt", HandleRename);
    m.Register(181, 32, 32, "Tqo_StageCtrl.AuctionSearchList", HandleAuctionSearchList);
    m.Register(181, 33, 33, "Tqo_StageCtrl.ProbeRequest", HandleProbe);
    m.Register(181, 34, 34, "Tqo_StageCtrl.HeadquartersRanking", HandleHeadquartersRanking);
    m.Register(181, 36, 255, "Tqo_StageCtrl.OnMiscEvents", [](ClientContext&, PayloadReader&) {});
}

}  // namespace qc
