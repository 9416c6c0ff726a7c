// The map-event effect kinds: one handler per kind, each saying whether the effect ends
// at once or waits at the head of the queue for what it opened (the dialogue box, a
// window, a battle, a game, a timed cursor action). Kinds without a handler end at once.
#include <algorithm>
#include <array>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_090_150.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/scene_effect_kinds.h"
#include "scene/scene_move_effect.h"
#include "scene/scene_npc_battle.h"
#include "scene/scene_npc_services.h"
#include "scene/small_game_kinds.h"
#include "ui/qo_cursor.h"
#include "world/parties.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Gives null both without a man manager and without an own avatar, so one test in the caller
// covers both cases.
Tqo_Man* OwnAvatarOf() { return ManManager() ? ManManager()->OwnAvatar() : nullptr; }

// Characters 71..400 are the server's own: the services and games are not for them.
bool IsReservedCharacter() {
    // Both ends belong to the range: 71 and 400 are reserved, 70 and 401 are not.
    const int32_t id = Context().OwnCharacter().OwnId();
    return id >= 71 && id <= 400;
}

// Two inclusive bands of eight figures, the second being the first shifted by 127 (11 + 127 = 138,
// 18 + 127 = 145).
bool IsMerchantFigure(int32_t figure) { return (figure >= 11 && figure <= 18) || (figure >= 138 && figure <= 145); }

// Without an own avatar the answer is false, so the handlers then go on as for a player who is not
// a merchant.
bool OwnIsMerchant() {
    const Tqo_Man* own = OwnAvatarOf();
    return own != nullptr && IsMerchantFigure(own->GetFigure());
}

void EffectNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Sect numbers start at 10, so sect 19 reads SectNames[9]. A number below 10 or past the end of
// the table gives an empty name instead of an out-of-range read.
ByteString SectName(int32_t sect) {
    if (sect < 10 || sect - 10 >= static_cast<int32_t>(SectNames.size())) return ByteString();
    return ByteString(SectNames[sect - 10]);
}

ByteString ArtName(int16_t art) { return Context().Windows().MartialArtName(art); }

// ---- the mini-game codes' conditions, as data ----

struct SectNeed {
    // 0 marks an unused row; the initialiser fills the rest of the array with such rows.
    int16_t sect;
    int16_t art;         // 0: the sect alone suffices
    bool levelBands;     // the art's level must lie in 40..50 or 81..90 (0 passes)
};

// The conditions of one game code. A code that has no row here is open to every sect, as long as
// it maps to a game kind at all.
struct GameCodeRule {
    int32_t code;
    // The first row with the player's sect decides alone. For code 4, sect 19 must also know art
    // 1904, while sects 25 and 36 pass by the sect itself.
    std::array<SectNeed, 8> needs;
    // Kept apart from the needs because it only feeds the refusal text: the order here is the
    // order of the names shown, and the first 0 ends the list.
    std::array<int16_t, 7> namedSects;  // the refusal's "你不是 a 或 b ... 弟子"
    bool freeForEventGames;             // effect kind 26 skips the conditions
};

constexpr GameCodeRule kGameCodeRules[] = {
    {4, {{{19, 1904, false}, {25, 0, false}, {36, 0, false}}}, {19, 36, 25}, false},
    {5,
     {{{11, 1103, false}, {12, 1208, false}, {15, 1509, false}, {32, 3204, false}, {36, 3604, false},
       {19, 0, false}, {26, 0, false}, {33, 0, false}}},
     {19, 15, 32, 12, 11, 33, 36},
     true},
    {6, {{{25, 2503, false}}}, {25}, false},
    {7, {{{32, 3202, true}}}, {32}, false},
    {8, {{{33, 0, false}}}, {33}, false},
};

}  // namespace

// Returns the game kind to start, or -1 to refuse. The note may be null and is written only when
// the sect or the art fails; an unknown code or the ticket refuses without touching it, so the
// caller must pass in an empty text to tell the cases apart.
int32_t EffectGameKind(uint8_t effectKind, int32_t gameCode, const EffectGamePlayer& player, ByteString* note) {
    // Only the low 16 bits count: 65540 is treated as code 4, and -1 becomes 65535 rather than a
    // negative code.
    const int32_t code = static_cast<int32_t>(static_cast<uint16_t>(gameCode));
    const int32_t kind = SmallGameKindOfGameNumber(code);
    if (kind < 0) return -1;
    // A silent refusal that comes before the table, so it holds for both effect kinds.
    if (code == 18 && player.holdsOneTicket) return -1;
    for (const GameCodeRule& rule : kGameCodeRules) {
        if (rule.code != code) continue;
        // Only the row of code 5 sets this flag; for the other listed codes, kind 26 has to meet
        // the same conditions as kind 18.
        if (rule.freeForEventGames && effectKind == 26) return kind;
        for (const SectNeed& need : rule.needs) {
            // The test for 0 is needed: a player whose sect is 0 would otherwise match an unused
            // row, whose art is also 0, and be let in.
            if (need.sect == 0 || need.sect != player.sect) continue;
            if (need.art == 0) return kind;
            const int32_t level = player.ArtLevel(need.art);
            // A negative level means the art is not known at all, which gets its own text; level 0
            // counts as known and goes on to the band test.
            if (level < 0) {
                if (note) *note = ByteString("你没有") + ArtName(need.art) + "武功";
                return -1;
            }
            // With levelBands set, 45 and 85 pass, while 30, 60 and 95 do not. Without it any
            // known level passes.
            if (!need.levelBands || level == 0 || (level >= 40 && level <= 50) || (level >= 81 && level <= 90))
                return kind;
            // Below 40 the text says the level is too low; between the bands or above 90 it says
            // that the level does not fit.
            if (note) *note = ArtName(need.art) + (level < 40 ? "等级不足" : "等级不符");
            return -1;
        }
        // Reached when no row has the player's sect. For code 4 the text joins the names of sects
        // 19, 36 and 25 with "或", between "你不是" and "弟子".
        if (note) {
            ByteString text = "你不是";
            bool first = true;
            for (int16_t s : rule.namedSects) {
                if (s == 0) break;
                if (!first) text += "或";
                text += SectName(s);
                first = false;
            }
            *note = text + "弟子";
        }
        return -1;
    }
    // No rule row has this code, so nothing but the ticket test above stood in the way.
    return kind;
}

int32_t EffectGamePlayer::ArtLevel(int16_t art) const { return Tqo_SceneCtrl::FindMartialArtLevel(art); }

// Fills in the own player's sect and ticket, asks EffectGameKind and shows the refusal as a note,
// so the caller only has to test for a negative kind.
int32_t EffectGameKindForOwn(const TRud_Effect& effect) {
    EffectGamePlayer player;
    player.sect = Context().SmallGames().OwnSect();
    // Without an own role the ticket counts as not held, and this test refuses nothing.
    player.holdsOneTicket = OwnRole() != nullptr && OwnRole()->CompareItemCount(50660, 2, 1);
    ByteString note;
    const int32_t kind = EffectGameKind(effect.Kind, effect.Param, player, &note);
    if (kind < 0 && !note.empty()) EffectNote(note);
    return kind;
}

namespace {

// ---- the handlers ----

using Source = TTouchRecord;

// Waits only if the dialogue box really opened. Without the event pack, or when the box is
// refused, the effect ends at once, so the queue is not held up for a box that is not there.
EffectEnd RunDialogue(Tqo_SceneCtrl&, const TRud_Effect& head, const Source& source) {
    TRud_EventPack* pack = RudEventPack();
    if (!pack) return EffectEnd::Now;
    pack->CloseFight = true;
    std::vector<ByteString> lines;
    lines.reserve(head.TextIds.size());
    // Id -1 stands for an empty line. It is still pushed, so the other lines keep their positions.
    for (int32_t id : head.TextIds) lines.push_back(id == -1 ? ByteString() : pack->GetText(id));
    const bool shown =
        Context().Windows().ShowNpcTalk(source.name, source.kind == TTouchRecord::Npc ? source.id : -1, lines);
    return shown ? EffectEnd::Waits : EffectEnd::Now;
}

// All refusals come first and leave the server, the walk and the pending mark untouched; only then
// is the battle requested and started.
EffectEnd RunBattle(Tqo_SceneCtrl& scene, const TRud_Effect& head, const Source& source) {
    if (IsReservedCharacter() || Context().OwnCharacter().OwnId() == 1066 || OwnIsMerchant()) return EffectEnd::Now;
    const int32_t sect = OwnRole() ? OwnRole()->GetFactionId() : 0;
    // Either closed sign-up is enough to refuse: that of the opponent, or that of the NPC for the
    // player's sect. Without an own role the sect is taken as 0.
    if (scene.IsSectSignUpClosedFor(head.War.OpponentId) || scene.IsSignUpNpcClosed(sect, source.name)) {
        EffectNote("目前非报名时间");
        return EffectEnd::Now;
    }
    const OwnCharacterService::HudValues own = Context().OwnCharacter().Hud();
    // A player in a party may start the battle only as its leader, and not against opponent 46099,
    // for which the leader is told to disband. A member is refused without a note, and so is a
    // player whose party is not found, since that leaves leader false.
    if (own.partyId != 0) {
        const Tqo_Party* party = PartyManager() ? PartyManager()->Find(static_cast<int16_t>(own.partyId)) : nullptr;
        const bool leader = party != nullptr && party->LeaderId == Context().OwnCharacter().OwnId();
        if (leader && head.War.OpponentId == 46099) {
            EffectNote("请解散队伍");
            return EffectEnd::Now;
        }
        if (!leader) return EffectEnd::Now;
    }
    if (MsgSender()) SendEventEffectRequest(*MsgSender(), head.EventIndex, head.EffectIndex);
    if (Tqo_Man* avatar = OwnAvatarOf()) avatar->StopWalking();
    // The mark and its tick are set before StartNpcBattle, so whatever that call runs already sees
    // the battle as pending.
    scene.BattlePending = true;
    scene.BattlePendingTick = TickNow();
    StartNpcBattle(scene, head, source);
    if (OwnRole()) {
        OwnRole()->EncounterArmed = 0;
        OwnRole()->WalkDistance = 0.0f;
    }
    return EffectEnd::Waits;
}

// Questions a merchant is not asked.
constexpr int32_t kMerchantQuestions[] = {10053, 10235, 11001, 12021, 15004, 15112, 19004, 19098,
                                          23001, 23115, 25001, 25028, 26001, 32040, 33005, 33012,
                                          36007, 36152, 45383, 54225, 54267, 54274};
// A question with this text id passes an empty text and the keep flag to the window, and its text
// is not looked up.
constexpr int32_t kKeepShownText = 54186;
// The harbour map and its boat lender, who asks only a player with a ship out at sea.
constexpr int32_t kHarbourMap = 9804;
// Compared after a cast to uint16_t: 39025 does not fit a signed 16-bit id, which would hold it as
// -26511 and never match.
constexpr uint16_t kBoatLender = 39025;

// Works like RunDialogue, with a question and its answers instead of lines. A listed question put
// to a merchant ends silently, while the boat lender's refusal shows a note.
EffectEnd RunQuestion(Tqo_SceneCtrl& scene, const TRud_Effect& head, const Source& source) {
    TRud_EventPack* pack = RudEventPack();
    if (!pack) return EffectEnd::Now;
    if (OwnIsMerchant() &&
        std::find(std::begin(kMerchantQuestions), std::end(kMerchantQuestions), head.Param) != std::end(kMerchantQuestions))
        return EffectEnd::Now;
    if (scene.CurrentMapId == kHarbourMap && source.kind == TTouchRecord::Npc &&
        static_cast<uint16_t>(source.id) == kBoatLender && !Context().Sea().HasShipAtSea()) {
        EffectNote("要先领船出海喔!");
        return EffectEnd::Now;
    }
    pack->CloseFight = true;
    const bool keep = head.Param == kKeepShownText;
    const ByteString text = keep ? ByteString() : pack->GetText(head.Param);
    std::vector<ByteString> answers;
    // The answer texts keep the order of head.Answers, so a position in this list is the same
    // position in the effect.
    answers.reserve(head.Answers.size());
    for (const TAnswer& a : head.Answers) answers.push_back(pack->GetText(a.TextId));
    // The callback holds the scene by reference and can run long after this handler has returned,
    // so the scene must outlive the open question.
    const bool shown = Context().Windows().ShowNpcQuestion(
        source.name, source.kind == TTouchRecord::Npc ? source.id : -1, text, keep, answers,
        [&scene](int32_t answer) {
            // A negative answer is not passed on as a choice; without this test the cast would
            // turn -1 into 4294967295.
            if (answer >= 0) scene.OnTalkChoice(static_cast<uint32_t>(answer));
        });
    return shown ? EffectEnd::Waits : EffectEnd::Now;
}

// The event to run is in Param2, not Param. It gets the same source, so its own effects still know
// who was touched.
EffectEnd RunEventEffect(Tqo_SceneCtrl&, const TRud_Effect& head, const Source& source) {
    if (RudEventPack()) RudEventPack()->HappenByIndex(head.Param2, source);
    return EffectEnd::Now;
}

EffectEnd RunNotice(Tqo_SceneCtrl&, const TRud_Effect& head, const Source&) {
    if (!RudEventPack()) return EffectEnd::Now;
    const ByteString text = RudEventPack()->GetText(head.Param);
    MessageLogService& log = Context().MessageLog();
    // The same notice still waiting on the line is not shown twice.
    if (!log.NoteQueued(text)) log.AddNote(text, 0);
    return EffectEnd::Now;
}

// Every path ends the effect at once, even when the learning window opens: the queue does not wait
// for that window.
EffectEnd RunLearning(Tqo_SceneCtrl&, const TRud_Effect&, const Source& source) {
    if (IsReservedCharacter() || OwnIsMerchant()) return EffectEnd::Now;
    // The walk stops before the remaining tests, so a player refused below for the status slot, a
    // party or the source has been halted too.
    if (Tqo_Man* avatar = OwnAvatarOf()) avatar->StopWalking();
    if (OwnRole() && OwnRole()->StatusSlots[9] != 0) {
        EffectNote("昏迷中......");
        return EffectEnd::Now;
    }
    // Being in any party refuses, the leader included, and without a note.
    if (Context().OwnCharacter().Hud().partyId != 0) return EffectEnd::Now;
    if (source.kind != TTouchRecord::Npc) return EffectEnd::Now;
    // NPC ids are 16-bit unsigned (the reading teacher is 39032).
    if (Context().Windows().OpenLearnWindow(static_cast<uint16_t>(source.id)) && MsgSender())
        SendWindowNoticeOption(*MsgSender(), 5, 2);
    return EffectEnd::Now;
}

EffectEnd RunRandomEvent(Tqo_SceneCtrl&, const TRud_Effect& head, const Source& source) {
    // An empty list has nothing to draw from.
    if (head.EventIndices.empty() || !RudEventPack()) return EffectEnd::Now;
    // k is a position in the list and must stay below its size: with three entries it is 0, 1 or
    // 2. An event listed twice can be drawn at two positions.
    const int32_t k = Random().Next(static_cast<int32_t>(head.EventIndices.size()));
    RudEventPack()->HappenByIndex(head.EventIndices[static_cast<size_t>(k)], source);
    return EffectEnd::Now;
}

// Serves kinds 18 and 26 alike; EffectGameKind tells them apart when it checks the conditions of
// code 5.
EffectEnd RunEffectGame(Tqo_SceneCtrl& scene, const TRud_Effect& head, const Source&) {
    // The game start finishes the effect itself when it starts nothing.
    scene.StartEffectGame(head);
    return EffectEnd::Handled;
}

EffectEnd RunTimedTraining(Tqo_SceneCtrl& scene, const TRud_Effect& head, const Source&) {
    if (GameCursor()) {
        // The effect's parameter is the kind of work whose cursor picture is shown.
        GameCursor()->LoadEffectCursor(head.Param);
        GameCursor()->SetCursor(15);
        GameCursor()->SetActionMode(true);
    }
    // Set outside the cursor test, so the timer runs even when there is no game cursor to show the
    // work.
    scene.CursorTimerTick = TickNow();
    scene.CursorTimerOn = true;
    EffectNote("修练中........");
    return EffectEnd::Waits;
}

// Names the effect to the server by its event and effect index and does not wait for a reply, so
// the next effect can run before one arrives.
EffectEnd RunServerEffect(Tqo_SceneCtrl&, const TRud_Effect& head, const Source&) {
    if (MsgSender()) SendEventEffectRequest(*MsgSender(), head.EventIndex, head.EffectIndex);
    return EffectEnd::Now;
}

EffectEnd RunDiceGame(Tqo_SceneCtrl&, const TRud_Effect&, const Source&) {
    if (IsReservedCharacter()) return EffectEnd::Now;
    if (MsgSender()) SendDiceJoin(*MsgSender(), 1);
    return EffectEnd::Waits;
}

// Each line has its own speaker, unlike in RunDialogue, where the touched source speaks them all.
EffectEnd RunSpeakerDialogue(Tqo_SceneCtrl&, const TRud_Effect& head, const Source&) {
    TRud_EventPack* pack = RudEventPack();
    if (!pack) return EffectEnd::Now;
    pack->CloseFight = true;
    std::vector<int32_t> speakers;
    std::vector<ByteString> texts;
    for (const TItemEntry& line : head.Lines) {
        // An empty line is pushed to both lists, as speaker 0 with no text. Skipping it in one of
        // them would pair the later texts with the wrong speakers.
        const bool empty = line.Value == -1;
        speakers.push_back(empty ? 0 : line.Code);
        texts.push_back(empty ? ByteString() : pack->GetText(line.Value));
    }
    return Context().Windows().ShowNpcConversation(speakers, texts) ? EffectEnd::Waits : EffectEnd::Now;
}

EffectEnd RunCollectedQuestion(Tqo_SceneCtrl&, const TRud_Effect& head, const Source& source) {
    TRud_EventPack* pack = RudEventPack();
    if (!pack) return EffectEnd::Now;
    // The reset must come before the events run: answers left from an earlier question go, and
    // those added from here on stay.
    pack->CollectedQuestion.Reset();
    pack->CollectedQuestion.Param = head.Param;
    // Copied first: an event run here may queue effects behind this one.
    const std::vector<int32_t> events = head.EventIndices;
    for (int32_t e : events) pack->HappenByIndex(e, source);
    return EffectEnd::Waits;
}

// Adds to the question that RunCollectedQuestion reset, so it relies on that effect having run
// before it.
EffectEnd RunCollectedAnswer(Tqo_SceneCtrl&, const TRud_Effect& head, const Source&) {
    if (RudEventPack()) RudEventPack()->CollectedQuestion.AddAnswer(head.Param, head.Param2);
    return EffectEnd::Waits;
}

// Only Param2 680 shows something, and only with an own avatar; any other value ends without a
// trace.
EffectEnd RunArtPictures(Tqo_SceneCtrl&, const TRud_Effect& head, const Source&) {
    Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (head.Param2 == 680 && own != nullptr) StartEffectShow(*own);
    return EffectEnd::Now;
}

EffectEnd RunMove(Tqo_SceneCtrl& scene, const TRud_Effect& head, const Source&) {
    RunMoveEffect(scene, head);
    return EffectEnd::Now;
}

using EffectRun = EffectEnd (*)(Tqo_SceneCtrl&, const TRud_Effect&, const Source&);

struct EffectKindRow {
    uint8_t kind;
    EffectRun run;
};

// Kind 10 (shop) is run by the scene's own handler; every kind not listed here or there
// ends at once.
constexpr EffectKindRow kEffectKinds[] = {
    {1, RunDialogue},         {2, RunBattle},          {3, RunMove},          {9, RunQuestion},          {11, RunEventEffect},
    {19, RunNpcService},      {27, RunNpcService},
    {14, RunNotice},          {15, RunLearning},       {16, RunRandomEvent},      {18, RunEffectGame},
    {20, RunTimedTraining},   {22, RunServerEffect},   {25, RunDiceGame},         {26, RunEffectGame},
    {28, RunSpeakerDialogue}, {32, RunCollectedQuestion}, {34, RunCollectedAnswer}, {35, RunArtPictures},
};

// The array starts out all null, and null is how RunEffectKind knows a kind without a handler. If
// a kind were listed twice, the later row would win.
constexpr std::array<EffectRun, 256> MakeKindIndex() {
    std::array<EffectRun, 256> index{};
    for (const EffectKindRow& row : kEffectKinds) index[row.kind] = row.run;
    return index;
}

// Built at compile time, so running an effect costs one array read instead of a search through the
// rows.
constexpr std::array<EffectRun, 256> kKindIndex = MakeKindIndex();

}  // namespace

// On false nothing has run and end keeps its old value, so the caller must test the result before
// reading end; it then has kind 10 and the unlisted kinds to deal with.
bool RunEffectKind(Tqo_SceneCtrl& scene, const TRud_Effect& head, const TTouchRecord& source, EffectEnd& end) {
    const EffectRun run = kKindIndex[head.Kind];
    if (run == nullptr) return false;
    end = run(scene, head, source);
    return true;
}

}  // namespace qc
