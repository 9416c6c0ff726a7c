/*
 * Runs the one modal talk window and keeps the gang and headquarters snapshot that it shares with
 * the siege windows. OpenNpcTalk creates the window, then SetupTalk fills its lines, picks the
 * speaker and takes the input focus. Numbered choices are acted on in MouseDown, while story kinds
 * 17 to 40 are turned line by line by the arrow through the scene tables. Paint also drives the
 * countdown, so a talk can expire while it is being drawn. Step has two meanings: the outcome
 * number of an encounter and the line index of a story scene.
 */
#include "features/transport/mav_npctalk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/client_context.h"
#include "core/siege_entry_link.h"
#include "base/byte_io.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/npc_table.h"
#include "engine/texts/game_texts.h"
#include "features/transport/mav_orgfightday.h"
#include "net/out_code_158.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_153_155.h"
#include "net/out_codes_161_199.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "scene/rud_event.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_battle.h"
#include "scene/scene_npc_services.h"
#include "scene/scene_shop_link.h"
#include "ui/menu_handler.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_manmanager.h"
#include "world/qo_man.h"
#include "world/headquarters_owners.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesTransportMavNpctalkInstances {
    THeadquartersInfo HeadquartersInfo;
    TMav_NpcTalk* NpcTalk = nullptr;
};

THeadquartersInfo& HeadquartersInfo() { return Instance<FeaturesTransportMavNpctalkInstances>().HeadquartersInfo; }
TMav_NpcTalk*& NpcTalk() { return Instance<FeaturesTransportMavNpctalkInstances>().NpcTalk; }

// The result refers to the one shared struct, which is refreshed on each call. A reference kept
// from an earlier call therefore changes when somebody else calls this again.
const THeadquartersInfo& Headquarters() {
    THeadquartersInfo& info = HeadquartersInfo();
    // The own gang, the own officer grade in it and the team come from the world model as
    // they are now; the headquarters and their owners are fed by the siege records.
    info.OwnGangId = OwnRole() ? OwnRole()->GetOrgId() : 0;
    // Grade -1 stands for "no grade known" and is also the answer while the gang table or the own
    // role does not exist yet.
    info.OwnRank = OrgManager() && OwnRole() ? OrgManager()->GetOwnRank(OwnRole()->CharacterId, info.OwnGangId) : -1;
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    info.InTeam = own != nullptr && own->Group != nullptr;
    // The holders of the eight headquarters and their names come from the gang table's
    // holder list when the world has one; the current headquarters is the one the
    // headquarters services last chose (the low byte of the list's place 0).
    if (OrgManager() != nullptr) {
        // Without a gang table this block is skipped, and the headquarters number, owners and
        // names keep the values of the last refresh.
        info.CurrentHeadquarters = CurrentHeadquartersNumber();
        info.GangNames.clear();
        for (int32_t n = 1; n <= 8; ++n) {
            const uint16_t owner = HeadquartersOwner(n);
            info.Owners[static_cast<size_t>(n)] = owner;
            // Owner 0 means nobody holds the place, so it gets no name entry. A gang that holds
            // two headquarters is listed twice, which does no harm to a search by id.
            if (owner != 0) info.GangNames.emplace_back(owner, OrgManager()->NameOf(owner));
        }
    }
    return info;
}

ByteString HeadquartersName(int32_t n) {
    static const auto kNames = TextPointers(FortressCityNames);
    // Headquarters count from 1 and the name table from 0: number 3 reads entry 2, while 0 and 9
    // give an empty name.
    return n >= 1 && n <= 8 ? ByteString(kNames[static_cast<size_t>(n) - 1]) : ByteString();
}

namespace {

struct EncounterRow {
    const char* scene;
    std::array<const char*, 4> choices;
    std::array<const char*, 4> outcomes;
};

// The eleven encounters: the scene, then its four choices and their four outcomes, four
// a scene in the choice and outcome tables.
const std::array<EncounterRow, 11> kEncounters = [] {
    std::array<EncounterRow, 11> rows{};
    // Row i takes entries 4i to 4i+3 of both tables. Kind 8 is row 2, so its choices and outcomes
    // are entries 8 to 11. The rows keep pointers into the text tables, not copies.
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].scene = RoadEventLines.items[i].data();
        for (size_t k = 0; k < 4; ++k) {
            rows[i].choices[k] = RoadEventChoices.items[4 * i + k].data();
            rows[i].outcomes[k] = RoadEventOutcomes.items[4 * i + k].data();
        }
    }
    return rows;
}();

// speakers[i] is the NPC id that speaks line i. The id 65535 marks a line without a speaker, shown
// with no face and no name.
struct SceneRow {
    uint8_t stage;
    uint8_t popupKind;
    std::vector<uint16_t> speakers;  // one per line
};

// The position in the table is the scene kind minus 17, and nothing in a row repeats the kind. A
// row inserted in the middle would shift all the scenes after it.
const std::array<SceneRow, 24>& Scenes() {
    static const std::array<SceneRow, 24> t = {{
        {1, 3, {58098, 58120, 0, 58098, 0}},
        {1, 4, {58098, 0, 58098, 58120, 58098, 58120, 58098}},
        {2, 5, {58144, 58143, 58153, 58136, 58144, 58137, 58144, 58153, 58158, 58144}},
        {2, 6, {58158, 58161, 58153, 58144, 58144, 58009, 58013, 58144, 58136}},
        {3, 7, {56964, 56963, 56965, 56963, 56966, 56964, 56966}},
        {3, 8, {56967, 56987, 56967, 56968, 56987, 56968, 56987, 56967, 56968}},
        {4, 9, {58189, 58198, 58189, 58182, 65535, 58197, 58190, 58192, 58190, 58191, 58189}},
        {4, 10, {58197, 58190, 58197, 58203, 58205, 58204, 58198, 58189}},
        {5, 14, {60361, 0, 60362, 0}},
        {5, 15, {0, 60360, 0}},
        {5, 16, {0, 60360, 0}},
        {6, 17, {19004, 60698, 60698, 19004}},
        {6, 18, {60698, 60696, 60698, 60696, 60696, 60696, 60698, 60697, 60698, 60697, 60698}},
        {7, 19, {60724, 60733}},
        {7, 20, {60720, 60721, 60722, 60723}},
        {7, 21, {60720, 60721, 60722, 60723}},
        {7, 22, {60720, 60721, 60722, 60723, 60718}},
        {7, 23, {60720, 60721, 60722, 60723, 60719}},
        {8, 24, {60833, 60831, 60833}},
        {8, 25, {60834, 60830, 60834, 60835}},
        {9, 26, {19077, 60957, 19076, 19076}},
        {9, 27, {19077, 19076, 60957, 60957, 19077, 19076, 19077}},
        {10, 28, {34024, 38013, 34024, 38013, 21038, 12001, 25038}},
        {10, 29, {25038, 38775, 25039, 38776, 25038}},
    }};
    return t;
}

// Kind 17 gives row 0 and kind 40 row 23. Null for other kinds doubles as the test for "not a
// story scene" in NextClick and Expire.
const SceneRow* SceneOf(uint8_t kind) { return kind >= 17 && kind <= 40 ? &Scenes()[kind - 17u] : nullptr; }

// The lines of story scenes 17..38 from the game's story tables, one table a scene.
std::vector<ByteString> StoryTableLines(uint8_t kind) {
    switch (kind) {
        case 17: return TextLines(StoryLinesA);
        case 18: return TextLines(StoryLinesB);
        case 19: return TextLines(StoryLinesC);
        case 20: return TextLines(StoryLinesD);
        case 21: return TextLines(StoryLinesE);
        case 22: return TextLines(StoryLinesF);
        case 23: return TextLines(StoryLinesG);
        case 24: return TextLines(StoryLinesH);
        case 25: return TextLines(StoryLinesI);
        case 26: return TextLines(StoryLinesJ);
        case 27: return TextLines(StoryLinesK);
        case 28: return TextLines(StoryLinesL);
        case 29: return TextLines(StoryLinesM);
        case 30: return TextLines(StoryLinesN);
        case 31: return TextLines(StoryLinesO);
        case 32: return TextLines(StoryLinesP);
        case 33: return TextLines(StoryLinesQ);
        case 34: return TextLines(StoryLinesR);
        case 35: return TextLines(StoryLinesS);
        case 36: return TextLines(StoryLinesT);
        case 37: return TextLines(StoryLinesU);
        case 38: return TextLines(StoryLinesV);
        default: return {};
    }
}

// The lines of a story scene: kinds 17..38 from their story tables, a line the table does
// not know yet shown as a marked placeholder; kinds 39 and 40 from the event texts.
std::vector<ByteString> SceneLines(uint8_t kind) {
    std::vector<ByteString> lines;
    const SceneRow* row = SceneOf(kind);
    if (!row) return lines;
    if (kind <= 38) {
        lines = StoryTableLines(kind);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].empty()) lines[i] = "[剧情" + std::to_string(kind) + "-" + std::to_string(i + 1) + "]";
        return lines;
    }
    // The event texts of the two scenes follow each other: kind 39 has seven speakers and uses
    // 66796 to 66802, kind 40 has five and uses 66803 to 66807.
    const int32_t first = kind == 39 ? 66796 : 66803;
    for (size_t i = 0; i < row->speakers.size(); ++i) {
        if (RudEventPack()) lines.push_back(RudEventPack()->GetText(first + static_cast<int32_t>(i)));
        else lines.push_back("[剧情" + std::to_string(kind) + "-" + std::to_string(i + 1) + "]");
    }
    return lines;
}

// The NPC record of an id; an id that is not in the table gives the table's first record.
const NpcRd* FindNpc(int32_t id) {
    if (NpcTable().empty()) return nullptr;
    // Record 0 is kept as the fallback, so the search runs from 1. The count is capped at the
    // table size less one, which keeps the index inside the table if the stated count is larger
    // than what was loaded.
    const int32_t count = std::min<int32_t>(NpcCount(), static_cast<int32_t>(NpcTable().size()) - 1);
    for (int32_t i = 1; i <= count; ++i)
        if (NpcTable()[static_cast<size_t>(i)].NpcId() == id) return &NpcTable()[static_cast<size_t>(i)];
    return &NpcTable()[0];
}

int32_t OwnCharacterId() { return Context().OwnCharacter().OwnId(); }
// The enemy group of the passer-by's fight.
constexpr int32_t kRoadFightGroup = 14015;

// Characters with these ids may neither join a side of a siege nor call the merchant. Watching a
// siege is not barred to them.
bool BarredId(int32_t id) { return id >= 71 && id <= 400; }
void Note(const char* text) { Context().MessageLog().AddNote(text, 0); }

}  // namespace

int32_t StorySceneKind(uint8_t offset, uint8_t stage) {
    static constexpr int32_t kBases[] = {15, 17, 19, 21, 23, 26, 28, 33, 35, 37};
    // Offset 2 gives the first scene of every stage: stage 1 gives 15 + 2 = 17 and stage 10 gives
    // 37 + 2 = 39. Stage 7 with offset 6 gives 34. The range test below turns a sum such as 15 + 0
    // into 0.
    if (stage < 1 || stage > 10) return 0;
    const int32_t kind = kBases[stage - 1] + offset;
    return kind >= 17 && kind <= 40 ? kind : 0;
}

bool OpenNpcTalk(uint8_t kind, const ByteString& text, uint8_t value) {
    // An open talk is never replaced. The caller learns from false that its text was not shown.
    if (NpcTalk() || kind < 1 || kind > 40) return false;
    auto* talk = new TMav_NpcTalk(kind);
    NpcTalk() = talk;
    talk->BindGlobal(NpcTalk());
    if (MenuHandler()) MenuHandler()->AddForm(talk);
    // SetupTalk comes after the form is stored and added, because it takes focus and modality
    // through the menu handler and makes the window visible.
    talk->SetupTalk(text, value);
    return true;
}

int32_t TMav_NpcTalk::SceneLineCount(uint8_t kind) {
    const SceneRow* row = SceneOf(kind);
    if (!row) return 0;
    // For kinds up to 38 the text table decides the count, not the speaker row, so there can be
    // more lines than speakers. NextClick allows for that.
    if (kind <= 38) return static_cast<int32_t>(StoryTableLines(kind).size());
    return static_cast<int32_t>(row->speakers.size());
}

TMav_NpcTalk::TMav_NpcTalk(uint8_t kind) : Kind(kind) {
    SetBounds(130, 70, 591, 375);
    Picture = MenuPictureIndex("tlk002");
    // The guard, the summit battle and the merchant get no arrow, since any of their numbered
    // lines ends the talk. NextButton stays null for them and must be tested before use.
    if (kind == 4 || kind >= 6) {
        NextButton = new Tqo_Button(this);
        NextButton->SetBounds(490, 190, 36, 20);
        NextButton->Picture = MenuPictureIndex("arr202");
        NextButton->OnClick = [this] { NextClick(); };
    }
}

void TMav_NpcTalk::SetupTalk(const ByteString& text, uint8_t value) {
    ServerText = text;
    // For encounters 6 to 16 the value is the outcome to show after the choice. For story scenes
    // it is the index of the first line shown.
    Step = value;
    Lines.clear();
    switch (Kind) {
        case 1:
            TalkText = "您好，想查询什么？";
            Lines = {"1.查询攻坛时间", "2.取消"};
            break;
        case 2:
            TalkText = HeadquartersName(Headquarters().CurrentHeadquarters) + "总坛攻防战时间已到，欲加入何方？";
            Lines = {"1.加入攻方", "2.加入守方", "3.观战", "4.取消"};
            break;
        case 3:
            TalkText = "光明顶战役开战中，想加入吗？";
            Lines = {"1.加入光明顶战役", "2.观战", "3.取消"};
            break;
        case 4: TalkText = "这里是我们明教护坛五行旗的战场，机关重重，小心了..."; break;
        case 5:
            TalkText = "旅途还好吗？有什么需要我帮忙的？";
            Lines = {"1.我想休息一下", "2.我想买些必需的物品", "3.我没有什么需要，谢谢你了"};
            break;
        default:
            if (Kind >= 6 && Kind <= 16) {
                const EncounterRow& row = kEncounters[Kind - 6u];
                TalkText = row.scene;
                for (int i = 0; i < 4; ++i) Lines.push_back(std::to_string(i + 1) + "." + row.choices[i]);
            } else {
                TalkText.clear();
                Lines = SceneLines(Kind);
            }
            // The default branch is the only one that starts the clock, so kinds 1 to 5 have no
            // time limit.
            TimerOn = true;
            StartTick = TickNow();
            break;
    }
    // The merchant has a fixed record and a story scene starts with its first speaker. The
    // remaining kinds use the NPC that the player is talking to.
    if (Kind == 5) SetSpeaker(39014);
    else if (Kind >= 17) SetSpeaker(SceneOf(Kind)->speakers[0]);
    else SetSpeaker(Context().Windows().TalkTarget());
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
    // The arrow of an encounter appears only after a choice. MouseDown reads its visibility as the
    // mark that the question has been answered.
    if (Kind >= 6 && Kind <= 16 && NextButton) NextButton->SetVisible(false);
}

void TMav_NpcTalk::SetSpeaker(int32_t npcId) {
    const NpcRd* rec = FindNpc(npcId);
    const uint16_t face = rec ? rec->Word(23) : 0;
    const uint16_t sprite = rec ? rec->Word(25) : 0;
    // The picture name is "s" followed by the face number, so face 12 is "s12". With face 0 the
    // index is -1, and Paint draws the speaker's figure in place of a picture.
    FacePicture = face != 0 ? MenuPictureIndex(("s" + std::to_string(face)).c_str()) : -1;
    FaceSprite = sprite;
    const ByteString recordName = rec ? rec->NpcName() : ByteString();
    auto ownSpeaker = [this] {
        FaceSprite = Context().OwnCharacter().Hud().baseFigure;
        SetSpeakerName(Context().OwnCharacter().Hud().name);
    };
    // The kind decides before the record does. An encounter always speaks with the own character's
    // name, and the merchant and the guard have fixed names whatever their record says.
    if (Kind >= 6 && Kind <= 16) ownSpeaker();
    else if (Kind == 5) SetSpeakerName("商人");
    else if (Kind == 1 || Kind == 2) SetSpeakerName("总坛看守员");
    else if (Kind == 3 || Kind == 4) SetSpeakerName(recordName);
    else if (npcId == 65535) {
        // Both are cleared because FindNpc answers an unknown id with the first record, whose face
        // and sprite would otherwise appear beside a line that nobody speaks.
        FacePicture = -1;
        FaceSprite = -1;
        SetSpeakerName("");
    } else if (sprite > 0) {
        SetSpeakerName(recordName);
    } else {
        // A story speaker whose record has no sprite is taken as the player, who appears with the
        // own figure and name.
        ownSpeaker();
    }
}

void TMav_NpcTalk::SetSpeakerName(const ByteString& name) {
    NameY = Top + 211;
    // Centres the name on x = 102 by moving it left 3.4 pixels a byte, half of an assumed 6.8
    // pixel width. A name of 10 bytes starts at Left + 68. Left and Top are read here, so the
    // position is fixed when the name is set.
    NameX = Left + 102 - static_cast<int32_t>(std::trunc(static_cast<double>(name.size()) * 3.4));
    SpeakerName = name;
}

void TMav_NpcTalk::CloseTalk() { CloseAndFreeLater(NpcTalk()); }

int32_t TMav_NpcTalk::LineAt(int32_t x, int32_t y, int32_t right) const {
    for (size_t i = 0; i < Lines.size(); ++i) {
        const int32_t top = Top + 230 + 18 * static_cast<int32_t>(i);
        if (x >= Left + 203 && x <= Left + right && y >= top && y <= top + 16) return static_cast<int32_t>(i);
    }
    return -1;
}

void TMav_NpcTalk::MouseDown(uint32_t, int32_t x, int32_t y) {
    // Story scenes take no clicks on their text and move on by the arrow alone. Kind 4 gets past
    // this test but has no lines to hit.
    if (Kind > 16) return;
    const int32_t hit = LineAt(x, y, 551);
    if (hit < 0) return;
    Choice = hit + 1;
    // This call also refreshes the snapshot, so the team and holder tests below use the state at
    // the moment of the click.
    const THeadquartersInfo& hq = Headquarters();
    const int32_t ownId = OwnCharacterId();
    switch (Kind) {
        case 1:
            if (Choice == 1) {
                // The view reads its times out of ServerText while it opens, so the talk that owns
                // the text may be closed right after.
                if (hq.SiegeQueryFlag == 0) Note("尚未开放");
                else OpenSiegeTimesView(ServerText);
            }
            CloseTalk();
            return;
        case 2: {
            const int32_t n = hq.CurrentHeadquarters;
            // Only the two sides are closed to these ids. Choice 3 passes and choice 4 merely
            // closes the talk.
            if ((Choice == 1 || Choice == 2) && BarredId(ownId)) {
                CloseTalk();
                return;
            }
            if (Choice == 1) {
                if (hq.InTeam) Note("组队不能进入");
                else if (n >= 1 && n <= 8) {
                    // The holder of a headquarters cannot attack it. The number handed on is 9605
                    // + n, from 9606 for the first headquarters to 9613 for the eighth.
                    if (hq.Owners[static_cast<size_t>(n)] == hq.OwnGangId) Note("守方不能加入攻方");
                    else SiegeEntrySlot().Get().JoinSiege(9605 + n, SiegeEntryLinks::Side::Attack);
                }
            } else if (Choice == 2) {
                if (hq.InTeam) Note("组队不能进入");
                else if (n >= 1 && n <= 8) SiegeEntrySlot().Get().JoinSiege(9605 + n, SiegeEntryLinks::Side::Defence);
            } else if (Choice == 3) {
                // Watching is open to team members as well, so just the headquarters number is
                // checked.
                if (n >= 1 && n <= 8) SiegeEntrySlot().Get().JoinSiege(9605 + n, SiegeEntryLinks::Side::Watch);
            }
            CloseTalk();
            return;
        }
        case 3:
            if (Choice == 1) {
                // A team stops the player from joining but not from watching. The argument of
                // EnterCampaign is true for a watcher.
                if (hq.InTeam) Note("组队不能进入");
                else SiegeEntrySlot().Get().EnterCampaign(false);
            } else if (Choice == 2) {
                SiegeEntrySlot().Get().EnterCampaign(true);
            }
            CloseTalk();
            return;
        case 5:
            if (Choice == 1) {
                if (MsgSender()) SendOrgBaseEnter(*MsgSender());
                Context().Windows().SetTalkTarget(58204);
                CloseTalk();
            } else if (Choice == 2) {
                if (BarredId(ownId)) {
                    CloseTalk();
                } else if (OKCancelForm()) {
                    OKCancelForm()->AskOkCancel(0, "确定现在要呼叫商人购买物品？",
                                              [](bool ok, int32_t) {
                                                  // The callback captures nothing and looks the talk
                                                  // up again, because the window may be gone by the
                                                  // time the question is answered.
                                                  if (NpcTalk()) NpcTalk()->OnCallMerchantAnswer(ok);
                                              });
                    // The talk is hidden, not closed: it has to live until the answer reaches
                    // OnCallMerchantAnswer, which closes it for yes and no alike.
                    if (MenuHandler()) MenuHandler()->HideLater(this);
                } else {
                    CloseTalk();
                }
            } else {
                CloseTalk();
            }
            return;
        default:
            if (Kind >= 6 && Kind <= 16) {
                // Once the arrow shows, the outcome text stands where the first choice was.
                // Without this test a click on it would send a second choice.
                if (NextButton && NextButton->Visible) return;
                if (MsgSender()) SendMerchantCall(*MsgSender(), static_cast<uint8_t>(Choice));
                // The outcome shown comes from the value given at opening, not from the line
                // clicked. The clamp keeps the table index in 0 to 3: a value of 0 shows the first
                // outcome and 9 the fourth.
                const uint8_t outcome = std::clamp<uint8_t>(Step, 1, 4);
                Lines = {kEncounters[Kind - 6u].outcomes[outcome - 1u]};
                if (NextButton) NextButton->SetVisible(true);
                // With the countdown stopped the outcome stays on screen until the player presses
                // the arrow.
                TimerOn = false;
            }
            return;
    }
}

void TMav_NpcTalk::OnCallMerchantAnswer(bool ok) {
    if (ok && MsgSender()) {
        SendPersonalRequest(*MsgSender(), 15, ByteString("\x01", 1) + static_cast<char>(Context().Windows().ServiceByte()));
        // The goods table is made and the merchant's shop service asked for.
        SceneNpcShop().OpenNpcShop(36);
        Context().Windows().SetTalkTarget(58204);
    }
    CloseTalk();
}

void TMav_NpcTalk::NextClick() {
    if (Kind == 4) {
        CloseTalk();
    } else if (Kind >= 6 && Kind <= 16) {
        // Outcome 2 of the first encounter is the one that ends in a fight. It is requested before
        // the talk closes.
        if (Kind == 6 && Step == 2) StartRoadFight();
        CloseTalk();
    } else if (const SceneRow* row = SceneOf(Kind)) {
        const int32_t count = SceneLineCount(Kind);
        // Step stops at the last index: with five lines the clicks move it from 0 to 4, and the
        // next click ends the scene. A scene without lines gives 0 < -1, which is false, and ends
        // at once.
        if (Step < count - 1) {
            ++Step;
            // The speaker row holds up to eleven ids, zero past its last: a line beyond the
            // row (the sixth line of scene 34) has speaker 0.
            SetSpeaker(Step < static_cast<int32_t>(row->speakers.size()) ? row->speakers[static_cast<size_t>(Step)] : 0);
            return;
        }
        if (Kind == 27) {
            // Scene 27 ends with a message and no question. Its last byte, 5, equals the stage in
            // the scene's row, the same layout that Expire sends for the other scenes.
            if (MsgSender()) MsgSender()->Queue(ByteString("\x9B\x1C\x02\x05", 4));
        } else if (!NpcWindows().Exists("Tuvo_Pop_5")) {
            // The task's question: two lines, its time counted from the talk's start.
            NpcWindows().Open("events", "Tuvo_Pop_5",
                              NpcWindowCall{"ShowQuery", {2, Kind, static_cast<int32_t>(StartTick)}, {}, {}});
        }
        CloseTalk();
    }
}

void TMav_NpcTalk::StartRoadFight() {
    // The scene's war request against enemy group 14015: battle kind 3, its two side bytes
    // from the group's limit records in "rol\Lim.mrg" (0 and 1 without them), the first
    // map object as the place; the scene waits for the battle.
    if (SceneCtrl() == nullptr) return;
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // arguments, and hides the free function.
    qc::StartRoadFight(*SceneCtrl(), kRoadFightGroup);
}

void TMav_NpcTalk::Expire(bool sendQuery) {
    // A story scene that runs out of time reports its stage to the server, except scene 27.
    // Encounters pass false and close silently.
    if (sendQuery && Kind != 27)
        if (const SceneRow* row = SceneOf(Kind))
            if (MsgSender()) MsgSender()->Queue(ByteString("\x9B\x1C\x02", 3) + static_cast<char>(row->stage));
    CloseAndFreeLater(NpcTalk());
}

void TMav_NpcTalk::RunTimer(int32_t seconds, bool story) {
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to
    // 0x00000100 it gives 512 ms.
    const uint32_t elapsed = TickNow() - StartTick;
    // Whole elapsed seconds are taken off, so after 4500 ms of 300 s the window shows 296. The
    // display reaches 0 at 300000 ms, and the talk expires on the first paint after that.
    const int32_t left = std::max<int32_t>(0, seconds - static_cast<int32_t>(elapsed / 1000));
    DrawSizedText(0, Left + 503, Top + 46, 0, 0xFFFF, 0, 100, 18, std::to_string(left) + "秒", true);
    // "More than" the countdown: at exactly the limit the talk still stands.
    if (elapsed > static_cast<uint32_t>(seconds) * 1000u) Expire(story);
}

// Without a face picture the speaker's figure stands in the face frame. The pose is not
// animated: action 1, facing the viewer (direction 4), frame 0, as the other figure previews.
void TMav_NpcTalk::DrawFaceFigure() {
    // -1: no speaker figure (an NPC without one, or the empty speaker 65535).
    if (MainRole() == nullptr || UiSurface() == nullptr || FaceSprite < 0) return;
    // The figure is cut to a frame of 120 by 120 pixels, the place where a face picture would be.
    // Its anchor is centred across the frame, 20 pixels above the lower edge.
    const platform::Rect clip{Left + 50, Top + 58, Left + 170, Top + 178};
    const int32_t x = Left + 110, y = Top + 158;
    bool npcSprite = Kind >= 1 && Kind <= 5;
    if (Kind >= 17) {
        // In a story scene FaceSprite may hold an NPC sprite or the player's base figure. The
        // number tells them apart: 1000 and above is drawn as an NPC, anything lower as a role.
        npcSprite = FaceSprite >= 1000;
    } else if (Kind < 1 || Kind > 16) {
        return;
    }
    if (npcSprite) {
        MainRole()->DrawNpcPreview(x, y, this, FaceSprite, 1, 4, 0, *UiSurface(), clip, 0);
    } else {
        std::array<uint16_t, 3> items{};
        MainRole()->DrawRolePreview(x, y, this, FaceSprite, 1, 4, 0, items, *UiSurface(), clip, 0, false);
    }
}

void TMav_NpcTalk::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    if (FacePicture >= 0) DrawMenuPicture(FacePicture, Left + 50, Top + 58, true);
    else DrawFaceFigure();
    DrawSizedText(0, NameX, NameY, 0, 0xFFFF, 0, 200, 20, SpeakerName, true);
    DrawSizedText(0, Left + 203, Top + 46, 0, 0xFFFF, 0, 348, 18, TalkText, true);
    if (Kind <= 16) {
        for (size_t i = 0; i < Lines.size(); ++i)
            DrawSizedText(0, Left + 203, Top + 230 + 18 * static_cast<int32_t>(i), 0, 0xFFFF, 0, 348, 18, Lines[i], true);
        if (Kind >= 6 && TimerOn) RunTimer(300, false);
    } else {
        // The test covers a scene without lines and a starting value past the last one. In both
        // cases no text is drawn.
        if (Step < Lines.size()) DrawSizedText(0, Left + 203, Top + 248, 0, 0xFFFF, 0, 348, 18, Lines[Step], true);
        if (TimerOn) RunTimer(180, true);
    }
}

void TMav_NpcTalk::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (NpcTalk() != this) return;  // expired in this paint: freed at the end of the tick
    if (Kind <= 16) {
        // The line under the pointer is drawn a second time over the painted one. The highlight
        // ends at x = 503, while a click counts up to 551.
        const int32_t hover = LineAt(handler.MouseX, handler.MouseY, 503);
        if (hover >= 0)
            DrawSizedText(0, Left + 203, Top + 230 + 18 * hover, 0, 0xF800, 0, 348, 16, Lines[static_cast<size_t>(hover)],
                          true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

bool LoadFightGroupLimits(const ByteString& path, std::array<uint8_t, 26>& first, std::array<uint8_t, 26>& second) {
    const size_t slash = path.rfind('\\');
    const size_t start = slash == ByteString::npos ? 0 : slash + 1;
    // The dot is searched from the start of the file name, so one in a folder name does no harm.
    // "rol\14015.dat" gives "14015", and a name without a dot is taken to its end.
    const size_t dot = path.find('.', start);
    const ByteString name = path.substr(start, dot == ByteString::npos ? ByteString::npos : dot - start);
    // The archive is only read: a missing one is not created.
    const auto file = DataPath("rol\\Lim.mrg");
    if (!file || !platform::FileExists(*file)) return false;
    Tqo_MrgFile archive("rol\\Lim.mrg");
    const int32_t entry = archive.FindEntry(name);
    if (entry < 0) return false;
    const ByteString bytes = archive.ReadWhole(entry);
    // Both records must lie inside the entry; a shorter entry leaves them unchanged.
    if (bytes.size() < 52) return false;
    // Bytes 0 to 25 form the first record and 26 to 51 the second. Anything after that is ignored.
    for (size_t i = 0; i < 26; ++i) {
        first[i] = static_cast<uint8_t>(bytes[i]);
        second[i] = static_cast<uint8_t>(bytes[26 + i]);
    }
    return true;
}

}  // namespace qc
