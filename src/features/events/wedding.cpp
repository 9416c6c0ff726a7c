/*
 * Handles code 174: one sub-code byte selects a branch, which reads its own fields in order and
 * then writes a note, opens a window, changes the own marriage record or starts the map's firework
 * show. Players arrive as ids and are turned into names through the player directory; in many
 * branches an unknown id suppresses the text. The divorce and vow questions finish later, in
 * callbacks that run when the player answers, so those callbacks look up the sender, avatar and
 * event pack afresh.
 */
#include "features/events/wedding.h"

#include <string>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "net/msg_registry.h"
#include "net/out_codes_128_146.h"
#include "net/qo_msgsender.h"
#include "scene/rud_event.h"
#include "world/followers.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "scene/scene_npc_services.h"
#include "windows/command_panel_fields.h"

namespace qc {
namespace {

constexpr int32_t kWeddingPet = 52016;
constexpr int32_t kVowMap = 4345;
constexpr int32_t kVowEvent = 17;
constexpr std::size_t kNameBytes = 16;

void WeddingNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The directory's name of a player; false when the directory does not hold the id.
bool NameOf(int32_t id, ByteString& name) {
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(id) : nullptr;
    if (!p) return false;
    name = p->GetName();
    return true;
}

// Reads an id and raises a range error on a negative one, so -1 stops the branch before it changes
// anything, while 0 passes.
int32_t NonNegative(PayloadReader& r) {
    const int32_t v = r.Int32();
    if (v < 0) throw RangeError();
    return v;
}

bool FollowedByWeddingPet(const Tqo_Man* man) { return man && man->Pet && man->Pet->Kind == kWeddingPet; }

// A name of at most 16 bytes; blanks only (or nothing) also forget the id.
void SetName(ByteString& name, int32_t& id, const ByteString& text) {
    name = text.substr(0, kNameBytes);
    // The blank test covers the whole text, not just the 16 bytes kept. Empty text gives npos as
    // well, so it clears the id too.
    if (text.find_first_not_of(' ') == ByteString::npos) id = 0;
}

// Both names must be in the directory, otherwise neither the fireworks nor the note appears. The
// decoration asks for more: both avatars present, and at least one of them followed by the wedding
// pet.
void Congratulate(int32_t a, int32_t b) {
    ByteString nameA, nameB;
    if (!NameOf(a, nameA) || !NameOf(b, nameB)) return;
    if (Tqo_MapCtrl* camera = MapCtrl()) {
        camera->ShowCounter = 0;
        camera->FireworksActive = 1;
        camera->WeddingFirstBurst = 1;
    }
    WeddingNote("恭喜" + nameA + "与" + nameB + "结婚");
    const Tqo_Man* manA = ManManager() ? ManManager()->Find(a) : nullptr;
    const Tqo_Man* manB = ManManager() ? ManManager()->Find(b) : nullptr;
    if (manA && manB && (FollowedByWeddingPet(manA) || FollowedByWeddingPet(manB)) && MapCtrl())
        MapCtrl()->WeddingDecorationOn = 1;
}

// The id given with the question comes back here as the player to answer; 1 is sent for yes and 2
// for no.
void AnswerDivorce(bool ok, int32_t askingId) {
    if (MsgSender()) SendDivorceAnswer(*MsgSender(), askingId, ok ? 1 : 2);
}

// A refusal does nothing. Map and avatar are checked when the answer arrives, since the player may
// have moved while the question stood open.
void AnswerVow(bool ok) {
    if (!ok) return;
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (!own || own->MapId != kVowMap || !RudEventPack()) return;
    // The vow event runs as touched by the NPC table's first NPC (none when it is empty).
    TTouchRecord record;
    if (const Tqo_NPCManager* table = NpcManager(); table && table->At(0)) record = TTouchRecord::OfNpc(*table->At(0));
    RudEventPack()->HappenByIndex(kVowEvent, record);
}

void HandleWedding(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    Tqo_Role* role = OwnRole();
    switch (sub) {
        case 1:
        case 16:
            // Both sub-codes open the same window: 1 passes mode 1 and 16 passes mode 2, each with
            // the unread rest of the payload.
            NpcWindows().Open("transport", "TMav_BookWedding", {"Open", {sub == 1 ? 1 : 2}, r.Rest(), {}});
            return;
        case 2:
            if (r.UInt16() == 0) {
                WeddingNote("预约失败");
                return;
            }
            WeddingNote("预约成功");
            // Stops after the success note when the gift window already exists or the booking is
            // marked, so the money is not reduced again and no second gift window opens.
            if (NpcWindows().Exists("TMav_WedGift") || CommandPanel().WeddingBooked == 1) return;
            // The subtraction is done in signed 64 bits: 5000 gives 3000, and 1500 gives -500
            // rather than wrapping.
            if (role) role->SetAttribute(60, int64_t{role->Money} - 2000);
            WeddingNote("请提供三样礼品给婚礼当天的来宾抽奖(身上有喜帖才能抽奖)");
            NpcWindows().Open("transport", "TMav_WedGift", {"Open", {1}, {}, {}});
            return;
        case 3: {
            static const char* const kResults[] = {"设定抽奖礼品成功", "设定抽奖礼品失败", "没预约", "婚礼已经结束"};
            const uint8_t result = r.Byte();
            // Results count from 1 and the table from 0, so 2 picks entry 1. The range test keeps
            // the index inside the table; other values show nothing.
            if (result >= 1 && result <= 4) WeddingNote(kResults[result - 1]);
            return;
        }
        case 4: NpcWindows().Open("transport", "TMav_RcvInvit", {"Fill", {}, r.Rest(), {}}); return;
        case 5: {
            const int32_t proposer = r.Int32();
            // A proposer missing from the directory leaves the question empty.
            ByteString proposerName, text;
            if (NameOf(proposer, proposerName)) {
                const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
                text = (own ? own->GetName() : ByteString()) + "，你愿意和" + proposerName +
                       "白头偕老，不离不弃，携手共渡一辈子吗？";
            }
            NpcWindows().Open("transport", "TMav_AskMarry", {"Open", {proposer}, text, {}});
            return;
        }
        case 6: {
            const int32_t a = r.Int32();
            const int32_t b = r.Int32();
            Congratulate(a, b);
            return;
        }
        case 7: {
            const int32_t a = r.Int32();
            const int32_t b = r.Int32();
            ByteString nameA, nameB;
            if (NameOf(a, nameA) && NameOf(b, nameB)) WeddingNote(nameA + "与" + nameB + "拒绝结成连理，" + r.Rest());
            return;
        }
        case 8: {
            const int32_t id = r.Int32();
            // These two values are not used, but reading them still requires the payload to hold
            // them before the note is written.
            r.UInt16();
            r.UInt16();
            ByteString name;
            if (NameOf(id, name)) WeddingNote(name + "寄喜帖给你");
            return;
        }
        case 9:
            NpcWindows().Open("transport", "TMav_WedGift", {"Open", {2}, r.Rest(), {}});
            return;
        case 10: NpcWindows().Open("transport", "TMav_ReadInvit", {"Open", {}, r.Rest(), {}}); return;
        case 11: {
            const int32_t id = r.Int32();
            ByteString name;
            // The id travels with the question so that AnswerDivorce knows whom to answer. For an
            // unknown player no question is asked and no answer is sent.
            if (NameOf(id, name))
                Context().Questions().AskOkCancel(id, name + "提出离婚的要求，你答应吗？", AnswerDivorce);
            return;
        }
        case 12: {
            const int32_t a = NonNegative(r);
            const int32_t b = NonNegative(r);
            const uint8_t answer = r.Byte();
            // Done before the name lookup, so an agreed divorce counts even when a name is
            // unknown. All three fields have been read by then, so a short payload or a negative
            // id leaves the marriage as it was.
            if (answer == 1) OwnMarriage().Married = 0;
            ByteString nameA, nameB;
            if (NameOf(a, nameA) && NameOf(b, nameB)) WeddingNote(nameA + "与" + nameB + (answer == 1 ? "同意离婚" : "不同意离婚"));
            return;
        }
        case 13:
            if (MapCtrl()) {
                // The show starts with its counter at 65 here, where the congratulation starts it
                // at 0 and also sets the first burst.
                MapCtrl()->ShowCounter = 65;
                MapCtrl()->FireworksActive = 1;
            }
            return;
        case 14:
            SetName(OwnMarriage().SpouseName, OwnMarriage().SpouseId, r.Rest());
            return;
        case 15:
            SetName(OwnMarriage().PartnerName, OwnMarriage().PartnerId, r.Rest());
            return;
        case 17: {
            ByteString name;
            // The name only serves as a test that the player is known; the question does not show
            // it. The id passed is 0 because the callback ignores it.
            if (NameOf(r.Int32(), name))
                Context().Questions().AskOkCancel(0, "你是否肯为了爱你眼前的人而死？", [](bool ok, int32_t) { AnswerVow(ok); });
            return;
        }
        case 18: {
            const uint8_t mode = r.Byte();
            const int32_t player = NonNegative(r);
            const int32_t introducer = NonNegative(r);
            ByteString text, name;
            if (NameOf(player, name)) text = name + "推荐优质玩家";
            ByteString introducerName;
            // An unknown introducer replaces the text built so far, while a known one is appended
            // to it. If only the player is unknown, the line therefore begins with the
            // introducer's name.
            if (!NameOf(introducer, introducerName)) text = "推荐介绍人成功，对方获得回馈红利 1 点";
            else text += introducerName + "，获得回馈红利 1 点";
            // Only mode 1 shows the text. In the other modes it is dropped, and a note appears
            // only if the player named is the own character.
            if (mode == 1) Context().MessageLog().AddChatLineFrom(text, 11, true, -1);
            else if (role && player == role->CharacterId) WeddingNote("你不是新玩家或尚未储值或已推荐过");
            return;
        }
        case 19: {
            const uint8_t result = r.Byte();
            // Read before the result is tested, because both outcomes show the remaining points.
            const std::string points = std::to_string(r.UInt16());
            if (result == 1) {
                WeddingNote("兑换成功，剩余红利点数：" + points);
                WeddingNote("玩家可至灯笼中的装备，点选”其它”查看及核对物品");
            } else {
                WeddingNote("红利点数不足，剩余红利点数：" + points);
            }
            return;
        }
        case 20: NpcWindows().Open("sects", "TMav_Bonus", {"AccountPrompt", {}, {}, {}}); return;
        case 21: NpcWindows().Open("sects", "TMav_Bonus", {"NamePrompt", {}, {}, {}}); return;
        default: return;
    }
}

}  // namespace

void RegisterWeddingHandlers(MessageRegistry& m) {
    m.Register(174, "Tqo_StageCtrl.OnWedding", HandleWedding, RecordShape{1});
}

}  // namespace qc
