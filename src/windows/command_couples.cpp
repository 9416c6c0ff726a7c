/*
 * Carries out the firework, couple and wedding actions that cursors, prompts and map events start.
 * The cursor actions for 44, 61 and 101 forward clicks to LaunchFirework, PickLoveTarget and
 * PickAskTarget, which check the own avatar and the target under the mouse before they queue a
 * server request. The love pick sends its refusals through EndCoupleAction, so that the server
 * hears that the action is over, while the ask pick just cancels the cursor. The question answers
 * at the end turn a yes or no into one request. Requests are skipped when there is no message
 * sender.
 */
#include "windows/command_couples.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "base/byte_io.h"
#include "base/not_built.h"
#include "base/random.h"
#include "core/client_context.h"
#include "core/server_stored_values.h"
#include "net/out_code_158.h"
#include "net/out_codes_128_146.h"
#include "net/out_codes_147_148.h"
#include "net/out_codes_153_155.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_firework_link.h"
#include "scene/scene_npc_services.h"
#include "ui/cursor_actions.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_common.h"
#include "windows/command_panel_fields.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/own_marriage.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// These bounds split the items into three launches: 37006-37011 burst at the mouse, 37012 writes a
// text, 37013-37015 play at the own avatar's place.
constexpr uint16_t kFirstFirework = 37006, kTextFirework = 37012, kFirstOwnPlaceFirework = 37013,
                   kLastFirework = 37015;
constexpr uint16_t kRingA = 23045, kRingB = 23046;
// Both avatars of a couple action stand within 110 pixels; the partner inside the circle
// drawn around the own avatar (85 across, 40 up or down).
constexpr int64_t kCoupleReachSquared = 12100;
constexpr int32_t kCircleHalfWidth = 85, kCircleHalfHeight = 40;
// The nearby count is a byte and can reach 255, so the list sent with a firework is cut at 250
// ids.
constexpr int32_t kMaxFireworkWitnesses = 250;

void Note(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void CancelPick() {
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
}

ByteString Le32(int32_t v) {
    ByteWriter w;
    w.Int32(v);
    return w.Take();
}

// Where an avatar stands for a couple action: its drawn place while the own character
// sails (the ship carries both), its map place otherwise.
struct Place {
    int32_t x, y;
};
// The caller passes the own character's sailing state for both avatars, so the two places come
// from the same kind of coordinates and their distance has a meaning.
Place CouplePlace(const Tqo_Man& man, bool sailing) {
    return sailing ? Place{man.DrawnX, man.DrawnY} : Place{man.GetX(), man.GetY()};
}

// Widening to 64 bits before subtracting keeps both the differences and their squares from
// overflowing; callers compare with a squared limit and need no root.
int64_t SquaredDistance(Place a, Place b) {
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Ids are compared as well as pointers, so a second object with the own id is refused too. With no
// own avatar, any non-null target passes; callers that read the own avatar must test it
// themselves.
bool OtherCharacter(const Tqo_Man* target, const Tqo_Man* own) {
    return target != nullptr && target != own && (own == nullptr || target->Id != own->Id);
}

bool KnownPlayer(int32_t id) { return PlayerManager() != nullptr && PlayerManager()->IndexOfId(id) >= 0; }

std::vector<int64_t> FireworkWitnesses() {
    std::vector<int64_t> ids;
    if (ManManager() == nullptr) return ids;
    uint8_t count = 0;
    std::array<int32_t, Tqo_ManManager::kNearbyPlaces> found{};
    ManManager()->CollectNearbyIds(count, found);
    const int32_t n = std::min<int32_t>(count, kMaxFireworkWitnesses);
    ids.assign(found.begin(), found.begin() + n);
    return ids;
}

void QueueFirework(FireworkValues& v) {
    if (MsgSender() != nullptr) SendFirework(*MsgSender(), v);
}

// The cursor carries the firework from arming to click: argument A is the item id, B the bag
// entry's value and C its byte. The casts must match the parameter widths of LaunchFirework.
class FireworkCursorAction final : public CursorAction {
public:
    bool Pick(Tqo_Cursor& c) override {
        Launch(c);
        return false;
    }
    // A right click fires as well: the firework was already taken from the bag.
    void PickCancel(Tqo_Cursor& c) override { Launch(c); }

private:
    static void Launch(const Tqo_Cursor& c) {
        LaunchFirework(static_cast<uint16_t>(c.CommandArgA), static_cast<uint16_t>(c.CommandArgB), c.CommandArgC);
    }
};

class LoveCursorAction final : public CursorAction {
public:
    bool Pick(Tqo_Cursor&) override {
        PickLoveTarget();
        return false;
    }
    // Giving up the love pick tells the server the couple action is over.
    void PickCancel(Tqo_Cursor&) override {
        if (MsgSender() != nullptr) SendPersonalRequest(*MsgSender(), 11, "");
    }
};

// Unlike the love pick, giving up this one sends nothing, since no request has gone out before a
// target is chosen.
class AskCursorAction final : public CursorAction {
public:
    bool Pick(Tqo_Cursor&) override {
        PickAskTarget();
        return false;
    }
    void PickCancel(Tqo_Cursor&) override {}
};

}  // namespace

// Plays the firework locally and then queues the same values for the server, with the nearby ids
// as witnesses. The three item groups differ in place and in the kind sent: 5 for the own place, 2
// for text, 1 for the mouse. Items outside 37006-37015 and a missing own avatar end it before
// anything is shown.
void LaunchFirework(uint16_t itemId, uint16_t entryValue, uint8_t entryByte) {
    if (itemId < kFirstFirework || itemId > kLastFirework) return;
    const Tqo_Man* own = CommandOwnAvatar();
    if (own == nullptr) return;
    FireworkValues v;
    v.itemId = itemId;
    v.itemWord = entryValue;
    v.option = entryByte;
    v.style = Random().Next(5) + 1;
    const int32_t kind = itemId - kFirstFirework;
    v.ids = FireworkWitnesses();
    Tqo_MapCtrl* map = MapCtrl();

    // Subtracting the text firework's number gives styles 1-3: 37013 becomes 1 and 37015 becomes
    // 3.
    if (itemId >= kFirstOwnPlaceFirework) {
        if (map != nullptr) {
            map->ShowCounter = 0;
            map->ShowStyle = static_cast<uint8_t>(itemId - kTextFirework);
            map->FireworksActive = 1;
        }
        v.kind = 5;
        v.x = own->GetX();
        v.y = own->GetY();
        return QueueFirework(v);
    }
    if (itemId == kTextFirework) {
        if (SceneCtrl() == nullptr) return;
        TextFireworkTable& table = SceneCtrl()->TextFireworks;
        // Slot 0 is the answer for a full table, so it can't serve as a real slot; the return
        // comes before the launch and the request.
        const int32_t slot = table.FreeSlot();
        if (slot == 0) return;  // ten text fireworks burn already
        SceneFireworks().LaunchFireworks(own->GetX(), own->GetY(), 7, 0);
        // The style is drawn again here because text fireworks have a range of six, not the five
        // used above.
        v.style = Random().Next(6) + 1;
        const ByteString& text = CommandPanel().FireworkText;
        // The slot is only taken by a firework that exists, so a missing one never fills
        // the table for good.
        if (SceneFireworks().CreateTextFirework(slot, own->GetX(), own->GetY(), text, static_cast<int32_t>(v.style), 1)) {
            // The slot is marked together with its text length, and the table is switched active,
            // so the three values describe the same firework.
            table.Used[static_cast<std::size_t>(slot)] = true;
            table.TextLength[static_cast<std::size_t>(slot)] = static_cast<int32_t>(text.size());
            table.Active = true;
        }
        v.kind = 2;
        v.x = own->GetX();
        v.y = own->GetY();
        v.text = text;
        return QueueFirework(v);
    }
    // The local launch takes screen coordinates, the server gets map coordinates. With the mouse
    // at 300, 200 and the camera at 1000, 500 the request carries 1300, 700.
    const int32_t mouseX = MenuHandler() != nullptr ? MenuHandler()->MouseX : 0;
    const int32_t mouseY = MenuHandler() != nullptr ? MenuHandler()->MouseY : 0;
    int32_t originX = 0, originY = 0;
    if (map != nullptr) {
        map->ShowCounter = 1000;
        map->FireworksActive = 1;
        map->LaunchFireworks(mouseX, mouseY, static_cast<uint8_t>(kind), static_cast<uint8_t>(v.style));
        originX = map->CameraLeft;
        originY = map->CameraTop;
    }
    v.kind = 1;
    v.x = mouseX + originX;
    v.y = mouseY + originY;
    // Map places start at 1 here, so a point with a smaller coordinate is not sent.
    if (v.x < 1 || v.y < 1) return;
    QueueFirework(v);
}

// The couple state is cleared only while the avatar manager still lists the own id; the server
// request and the cursor cancel follow in either case.
void EndCoupleAction() {
    if (Tqo_Man* own = CommandOwnAvatar()) {
        if (ManManager() != nullptr && ManManager()->IndexOfId(own->Id) >= 0) own->FlightCouple = 0;
    }
    if (MsgSender() != nullptr) SendPersonalRequest(*MsgSender(), 11, "");
    CancelPick();
}

// Tests run from identity to distance: another character, the spouse, a different sex, then the
// two reach tests. The first failure ends the couple action, so one note at most is shown.
void PickLoveTarget() {
    Tqo_Man* target = CharacterUnderMouse();
    const Tqo_Man* own = CommandOwnAvatar();
    if (target == nullptr || own == nullptr || !OtherCharacter(target, own)) return EndCoupleAction();
    const int32_t spouse = OwnRole() != nullptr ? OwnRole()->Attr67 : 0;
    // A spouse id of 0 means there is none; testing it separately keeps a target with id 0 from
    // matching.
    if (spouse == 0 || target->Id != spouse) {
        Note("对方必须是自己的配偶");
        return EndCoupleAction();
    }
    // A couple is a man and a woman: the figure's top bit tells them apart.
    if ((own->GetFigure() & 0x80) == (target->GetFigure() & 0x80)) {
        Note("请选择适当人选");
        return EndCoupleAction();
    }
    const bool sailing = own->Aboard != 0;
    const Place a = CouplePlace(*own, sailing), b = CouplePlace(*target, sailing);
    // The distance limit is inclusive: exactly 110 pixels gives 12100 and passes.
    if (SquaredDistance(a, b) > kCoupleReachSquared) {
        Note("距离太远");
        return EndCoupleAction();
    }
    // This box is tighter than the distance test. An offset of 90 across and 10 down gives 8200
    // and passes above, but 90 exceeds 85 and is refused here.
    if (std::abs(a.x - b.x) > kCircleHalfWidth || std::abs(a.y - b.y) > kCircleHalfHeight) {
        Note("对方要站在圈圈内");
        return EndCoupleAction();
    }
    if (MsgSender() != nullptr) SendPersonalRequest(*MsgSender(), 9, Le32(spouse));
    Note("爱的讯息已送出，请耐心等候");
}

void PickAskTarget() {
    const Tqo_Man* target = CharacterUnderMouse();
    const Tqo_Man* own = CommandOwnAvatar();
    if (own == nullptr || !OtherCharacter(target, own)) return CancelPick();
    const bool sailing = own->Aboard != 0;
    // Subtracting 1 makes the limit exclusive for whole pixels: at exactly 110 the value 12100
    // exceeds 12099 and is refused, where the love pick would accept it.
    if (SquaredDistance(CouplePlace(*own, sailing), CouplePlace(*target, sailing)) > kCoupleReachSquared - 1) {
        Note("距离太远");
        return CancelPick();
    }
    // The own character's current couple item is the ring of the ring data that the
    // server stores (contest message, sub-code 94): while it is a ring, the pick only ends.
    const uint16_t couple = StoredValues().RingItem;
    if (couple == kRingA || couple == kRingB) return CancelPick();
    const auto item = static_cast<uint16_t>(GameCursor() != nullptr ? GameCursor()->CommandArgA : 0);
    if (item != kRingA && item != kRingB) return;
    // The request body is the target's id followed by the ring item as a 16-bit word; the order of
    // the two writes is the message layout.
    ByteWriter w;
    w.Int32(target->Id);
    w.UInt16(item);
    if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), 51, w.Take());
    Note("询问讯息已送出，请耐心等候");
    CancelPick();
}

void WeddingInviteSpouseAnswer(bool ok) {
    if (!ok) return;
    // The spouse must be online: its name (174/14) among the players the server listed.
    const ByteString& spouse = OwnMarriage().SpouseName;
    // An empty spouse name skips the look-up and gives -1, which ends in the same offline note as
    // a name that isn't listed.
    const int32_t index = PlayerManager() != nullptr && !spouse.empty() ? PlayerManager()->IndexOfName(spouse) : -1;
    const Tqo_Player* player = index >= 0 ? PlayerManager()->GetPlayer(index) : nullptr;
    if (player == nullptr) return Note("此人目前不在线上");
    // The spouse id of the own record; the listed player's id when the record has none.
    const int32_t id = OwnRole() != nullptr && OwnRole()->Attr67 != 0 ? OwnRole()->Attr67 : player->Id;
    if (MsgSender() != nullptr) SendDivorceRequest(*MsgSender(), id);
}

void WeddingStepAnswer(bool ok) {
    if (ok && MsgSender() != nullptr) SendDivorceRequest18(*MsgSender());
}

void CommandRequest72Answer(bool ok) {
    if (ok && MsgSender() != nullptr) SendCommandRequest72(*MsgSender());
}

void PickProposalTarget() {
    const Tqo_Man* target = CharacterUnderMouse();
    // This test also guards the figure read below against a null target. A character missing from
    // the player list is dropped without a note.
    if (!OtherCharacter(target, CommandOwnAvatar())) return;
    const int32_t figure = target->GetFigure();
    if ((figure >= 11 && figure <= 18) || (figure >= 138 && figure <= 145)) return Note("选择的对象无法联姻");
    if (!KnownPlayer(target->Id)) return;
    if (MsgSender() != nullptr) SendMarriageProposal(*MsgSender(), target->Id);
    Note("讯息已送出等待回应");
}

void PickWeddingTarget() {
    const Tqo_Man* target = CharacterUnderMouse();
    if (!OtherCharacter(target, CommandOwnAvatar()) || !KnownPlayer(target->Id)) return;
    if (MsgSender() != nullptr) SendWeddingRequest14(*MsgSender(), target->Id);
}

// Both answers are sent, 1 for yes and 2 for no, so a refusal reaches the proposer's side as well;
// the joint training answer uses the same codes.
void ProposalAnswer(bool ok, int32_t proposerId) {
    if (MsgSender() != nullptr) SendDivorceAnswer(*MsgSender(), proposerId, ok ? 1 : 2);
}

void JointTrainingAnswer(bool ok, int32_t inviterId) {
    if (MsgSender() != nullptr) SendCommonRequest(*MsgSender(), 2, inviterId, "", ok ? 1 : 2);
}

// Map events name the operation as text, and the opener maps it to the function. The spouse
// invitation is passed as confirmed, and an unknown name does nothing.
void InstallCouplePickOpener(NpcServiceWindows& windows) {
    NpcServiceWindows::Opener panel;
    panel.exists = [] { return true; };
    // The marriage services of the map events end in the panel's picks and answer.
    panel.open = [](const NpcWindowCall& call) {
        if (call.operation == "PickProposalTarget") return PickProposalTarget();
        if (call.operation == "PickWeddingTarget") return PickWeddingTarget();
        if (call.operation == "WeddingInviteSpouseAnswer") return WeddingInviteSpouseAnswer(true);
    };
    windows.Register("Tqo_CommandForm", std::move(panel));
}

// The actions are static so that they outlive this call. They hold no state; what a pick needs
// stays in the cursor.
void RegisterCoupleCursorActions(CursorActions& actions) {
    static FireworkCursorAction firework;
    static LoveCursorAction love;
    static AskCursorAction ask;
    actions.Register(44, firework);
    actions.Register(61, love);
    actions.Register(101, ask);
}

}  // namespace qc
