/*
 * Turns incoming messages of code 186 into notes, windows, sounds and sea-fight effects.
 * RegisterShipNewsHandlers at the end ties ranges of sub-codes to the handlers above it, which
 * receive the payload with the sub-code still in front; that is why most begin by reading one
 * byte. The handlers keep no state of their own: results go to the own role's money, the boat
 * manager, the control bar, the building state or the message log. Globals such as BoatManager()
 * and CtrlBoat() can be null and are tested before use.
 */
#include "features/sea/ship_news_handlers.h"

#include <string>

#include "core/client_context.h"
#include "core/name_prompts.h"
#include "base/errors.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "engine/sound/sound_player.h"
#include "engine/util/keys.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_buildship.h"
#include "features/sea/mav_mainselform.h"
#include "features/sea/mav_selrebuildship.h"
#include "features/sea/mav_seasupply.h"
#include "features/sea/mav_ctrlboat.h"
#include "net/msg_registry.h"
#include "net/qo_comm.h"
#include "scene/rud_draw.h"
#include "world/children.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Effect kinds for a shot that hits no ship; HandleShotLanded picks one by the cell under the
// landing point.
constexpr int32_t kLandBurstKind = 2;
constexpr int32_t kWaterSplashKind = 4;

void ShipNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// A negative id throws before the caller has changed anything. Zero passes, because
// HandleShotLanded uses it for a shot without a target.
int32_t NonNegativeShipId(PayloadReader& r) {
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("negative ship id");
    return id;
}

// Takes the new balance, not a difference. Without an own role the amount is dropped.
void SetOwnMoney(uint32_t money) {
    if (OwnRole()) OwnRole()->SetAttribute(60, money);
}

// 186/1: whether the shipyard has room.
void HandleShipyardFull(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t result = r.Byte();
    if (result == 1) return EnsureBuildShip().NewShipAccepted();
    if (result == 2) ShipNote(c, "造船厂已客满，请稍待！");
    else if (result == 3) ShipNote(c, "每人最多只能拥有三艘船");
}

// 186/2-13, 40: the building state's notices; a hire request makes the state when
// there is none, the others need one.
void HandleShipyardResult(ClientContext& c, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    if (sub != 2 && BuildShip() == nullptr) return (void)r.Rest();
    // The sub-code has been taken from the reader by now, so it travels as its own argument and
    // the reader stands on the first field after it.
    EnsureBuildShip().HandleMessage(c, sub, r);
}

// The six sub-codes registered for this handler share one window, so the sub-code goes along to
// tell them apart.
void HandleRebuildChoice(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    OpenShipChoice(sub, r);
}

// The ship control bar's notices; without a bar there is nobody to tell.
void HandleControlWindow(ClientContext&, PayloadReader& r) {
    if (!CtrlBoat()) return (void)r.Rest();
    // Unlike the building and rebuilding handlers, this one leaves the sub-code unread, so
    // HandleNotice finds it as the first byte.
    CtrlBoat()->HandleNotice(r);
}

// 186/26: the voyage ends for this client.
void HandleLeaveSea(ClientContext&, PayloadReader& r) {
    r.Rest();
    if (BoatManager()) BoatManager()->LeaveSea();
}

// 186/17: an invitation aboard; refused at once while the own character fights.
void HandleBoardInvitation(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t inviter = r.Int32();
    // The ship's name has no length field: it is whatever follows the inviter's id.
    const ByteString ship = r.Rest();
    if (c.Battle().InBattle()) return OnBoardShipAnswer(false, inviter);
    // Stays empty when the inviter is not among the known players; the question is asked all the
    // same.
    ByteString name;
    if (PlayerManager())
        if (const Tqo_Player* p = PlayerManager()->Find(inviter)) name = p->Name;
    // The inviter's id is handed over as the question's tag and comes back with the answer, so the
    // callback needs no captures.
    c.Questions().AskOkCancel(inviter, name + "邀请你上「" + ship + "」号，你是否愿意跟他(她)一起冒险？",
                              [](bool ok, int32_t tag) { OnBoardShipAnswer(ok, tag); });
}

void HandleShipRepaired(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint32_t money = r.UInt32();
    // The old balance has to be taken before SetOwnMoney replaces it, since the message carries
    // only the new one. With 5000 before and 4200 in the message, the note ends in 800. The 64-bit
    // type keeps the subtraction signed, so a balance that rose gives a negative number instead of
    // wrapping.
    const int64_t before = OwnRole() ? int64_t{OwnRole()->Money} : 0;
    ShipNote(c, "整艘船已修复好" + std::to_string(before - int64_t{money}));
    SetOwnMoney(money);
}

void HandleSupplyWindow(ClientContext&, PayloadReader& r) {
    r.Byte();
    OpenSeaSupply(2, r.Rest());
}

void HandleSupplyResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t money = r.Int32();
    // Thrown before the balance or the log is touched, so a bad message leaves both as they were.
    if (money < 0) throw RangeError("negative money");
    const uint8_t result = r.Byte();
    // The balance is written whatever the result byte says; only the note depends on it, and any
    // value but 1 counts as a failure.
    SetOwnMoney(static_cast<uint32_t>(money));
    ShipNote(c, result == 1 ? "补给成功" : "补给失败");
}

// There is no result byte here: the arrival of the message itself means the sale went through.
void HandleShipSold(ClientContext& c, PayloadReader& r) {
    r.Byte();
    SetOwnMoney(r.UInt32());
    ShipNote(c, "卖船成功");
}

// Measures from the camera's top left corner, or from (0, 0) while there is no map control. Both
// shot handlers use it, so firing and landing are judged by the same test.
bool NearCurrentView(const TMav_BoatManager& m, int32_t x, int32_t y) {
    const int32_t left = MapCtrl() ? MapCtrl()->CameraLeft : 0;
    const int32_t top = MapCtrl() ? MapCtrl()->CameraTop : 0;
    return m.IsNearView(x, y, left, top);
}

void HandleShipFired(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t shooter = NonNegativeShipId(r);
    const uint8_t gun = r.Byte();
    const int32_t projectile = r.UInt16();
    const int32_t x = r.UInt16();
    const int32_t y = r.UInt16();
    const uint8_t elevation = r.Byte();
    const uint8_t kind = r.Byte();
    const uint8_t gunClass = r.Byte();
    TMav_BoatManager* m = BoatManager();
    if (m == nullptr) return;
    bool report = false;
    if (shooter == m->OwnShipId && CtrlBoat()) {
        // Every shot of the own ship is taken off the bar's ammunition, whichever gun fired it;
        // the gun post matters only for the report and the animation below.
        CtrlBoat()->UseAmmunition(kind);
        // The gun this client mans fired: this client reports where the shot lands.
        if (int32_t{CtrlBoat()->OwnGunPost} == gun + 9) {
            // Gun posts are numbered 9 above the guns: gun 0 belongs to post 9, gun 3 to post 12.
            // For other guns report stays false, so this client does not report a shot it did not
            // fire.
            report = true;
            CtrlBoat()->StartFireAnimation();
        }
    }
    // The shot is created even when it is far from the view; only its sound depends on the
    // distance.
    m->FireShot(shooter, projectile, kind, gunClass, x, y, elevation, report);
    if (NearCurrentView(*m, x, y)) PlaySoundEffect("Ammu09");
}

// 186/52: a shot lands; only what lies near the view is shown or heard. A hit on the own
// ship while the player stands on its deck shakes the camera wherever the view is.
void HandleShotLanded(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t effectId = r.UInt16();
    // Coordinates arrive with 30000 added so that an unsigned field can hold points left of or
    // above the map's origin: 29900 becomes -100 and 35344 becomes 5344.
    const int32_t x = int32_t{r.UInt16()} - 30000;
    const int32_t y = int32_t{r.UInt16()} - 30000;
    const int32_t target = NonNegativeShipId(r);
    const uint8_t targetKind = r.Byte();
    const uint8_t hitKind = r.Byte();
    TMav_BoatManager* m = BoatManager();
    if (m == nullptr) return;
    if (NearCurrentView(*m, x, y)) {
        // Target 0 means that no ship was hit, and the cell then decides between burst and splash.
        if (target != 0) {
            m->ShowHit(effectId, target, targetKind, hitKind, x, y, true);
        } else if (RudDraw() && RudDraw()->IsSeaCell(x, y)) {
            // A cell ships cannot enter: the shot strikes land.
            m->AddEffect(0, kLandBurstKind, 0, x - 105, y - 185);
            PlaySoundEffect("Ammu01");
        } else {
            // Also reached while there is no RudDraw() to ask about the cell. The offsets shift
            // the effect from the landing point: a shot at (500, 400) is placed at (475, 320).
            m->AddEffect(0, kWaterSplashKind, 0, x - 25, y - 80);
            PlaySoundEffect("Ammu02");
        }
    }
    // Stands outside the view test on purpose, as the player feels the hit on deck even with the
    // camera elsewhere. The test for 0 keeps a shot without a target from matching an own ship id
    // of 0.
    if (target != 0 && target == m->OwnShipId && m->OnDeck) {
        m->StartShake();
        PlaySoundEffect("Ammu01");
    }
}

void HandleShipBattleStart(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t a = r.Int32();
    const int32_t b = r.Int32();
    // Only the character named first starts the battle on its bar; for everyone else the message
    // has no effect.
    if (CtrlBoat() && OwnRole() && a == OwnRole()->CharacterId) CtrlBoat()->StartBoardingBattle(a, b);
}

// 186/82: who stands on a deck; a child following a parent goes aboard with it.
void HandleCharactersOnBoard(ClientContext&, PayloadReader& r) {
    r.Byte();
    // Five-byte records follow the sub-code up to the end of the payload, so 11 bytes hold two
    // characters.
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const uint8_t flag = r.Byte();
        Tqo_Man* man = ManManager() ? ManManager()->Find(id) : nullptr;
        // Skipping is possible only after both fields are read; otherwise the next record would
        // start in the middle of this one.
        if (man == nullptr) continue;
        // Any flag other than 1 counts as not aboard. The same value goes to the character and to
        // its child, which is looked up by the parent's id.
        const int32_t aboard = flag == 1 ? 1 : 0;
        man->Aboard = static_cast<uint8_t>(aboard);
        if (man->HasChildCompanion && ChildManager()) ChildManager()->SetOnShip(id, aboard);
    }
}

void HandleConsignResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    ShipNote(c, r.Byte() == 1 ? "寄卖成功" : "寄卖失败");
}

void HandleMainSelect(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    HandleConsignmentList(sub, r);
}

void HandleShipListPopup(ClientContext& c, PayloadReader& r) {
    r.Byte();
    c.Windows().BuildClassListPopup(181, 107, r.Rest());
}

void HandleShipQuery(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint32_t value = Keys().Constant("ship_query_reply_102", 4);
    ByteString reply(1, char(102));
    // Appends the value lowest byte first, whatever the machine's byte order: 0x01020304 goes out
    // as 04 03 02 01. With the leading 102 the reply is five bytes long.
    for (int i = 0; i < 4; ++i) reply += static_cast<char>((value >> (8 * i)) & 0xFF);
    if (Commute()) Commute()->QueueMessage(reply);
}

// Gives sub-codes that need no reaction a handler of their own, which leaves the payload unread.
void IgnoreShipMessage(ClientContext&, PayloadReader&) {}

}  // namespace

// The ranges do not overlap, so the order of the lines is free. Sub-codes 25, 27, 30, 53, 60, 62,
// 75, 77 and 100 to 102 are not claimed here. When a range is widened, check it against its
// neighbours.
void RegisterShipNewsHandlers(MessageRegistry& m) {
    m.Register(186, 0, 0, "Tqo_StageCtrl.OnShip", IgnoreShipMessage);
    m.Register(186, 1, 1, "Tqo_StageCtrl.ShipyardFull", HandleShipyardFull, RecordShape{2});
    m.Register(186, 2, 13, "TMav_BuildShip.HandleMessage", HandleShipyardResult);
    m.Register(186, 40, 40, "TMav_BuildShip.HandleMessage", HandleShipyardResult);
    m.Register(186, 14, 15, "TMav_SelReBuildShip.Fill", HandleRebuildChoice);
    for (uint8_t sub : {44, 47, 49, 83}) m.Register(186, sub, sub, "TMav_SelReBuildShip.Fill", HandleRebuildChoice);
    m.Register(186, 16, 16, "TMav_CtrlBoat.HandleMessage", HandleControlWindow);
    m.Register(186, 17, 17, "Tqo_StageCtrl.BoardShipInvitation", HandleBoardInvitation, RecordShape{5});
    m.Register(186, 18, 24, "TMav_CtrlBoat.HandleMessage", HandleControlWindow);
    m.Register(186, 26, 26, "TMav_BoatManager.LeaveSea", HandleLeaveSea);
    m.Register(186, 28, 29, "Tqo_StageCtrl.OnShip", IgnoreShipMessage);
    m.Register(186, 31, 33, "TMav_CtrlBoat.HandleMessage", HandleControlWindow);
    m.Register(186, 34, 39, "Tqo_StageCtrl.OnShip", IgnoreShipMessage);
    m.Register(186, 41, 41, "TMav_CtrlBoat.HandleMessage", HandleControlWindow);
    m.Register(186, 42, 42, "Tqo_StageCtrl.ShipRepaired", HandleShipRepaired, RecordShape{5});
    m.Register(186, 43, 43, "TMav_CtrlBoat.HandleMessage", HandleControlWindow);
    m.Register(186, 45, 45, "TMav_SeaSupply.Fill", HandleSupplyWindow);
    m.Register(186, 46, 46, "Tqo_StageCtrl.SeaSupplyResult", HandleSupplyResult, RecordShape{6});
    m.Register(186, 48, 48, "Tqo_StageCtrl.ShipSold", HandleShipSold, RecordShape{5});
    m.Register(186, 50, 50, "TMav_CtrlBoat.HandleMessage", HandleControlWindow);
    // The shape matches the bytes the handler reads, sub-code included: 1 + 4 + 1 + 2 + 2 + 2 + 1
    // + 1 + 1 = 15. A field added to the handler has to be added here too.
    m.Register(186, 51, 51, "Tqo_StageCtrl.ShipFired", HandleShipFired, RecordShape{15});
    m.Register(186, 52, 52, "Tqo_StageCtrl.ShotLanded", HandleShotLanded, RecordShape{13});
    m.Register(186, 54, 54, "TMav_CtrlBoat.HandleMessage", HandleControlWindow);
    m.Register(186, 55, 59, "Tqo_StageCtrl.OnShip", IgnoreShipMessage);
    m.Register(186, 61, 61, "TMav_CtrlBoat.HandleMessage", HandleControlWindow);
    m.Register(186, 63, 69, "Tqo_StageCtrl.OnShip", IgnoreShipMessage);
    m.Register(186, 70, 74, "TMav_CtrlBoat.HandleMessage", HandleControlWindow);
    m.Register(186, 76, 76, "TMav_CtrlBoat.HandleMessage", HandleControlWindow);
    m.Register(186, 78, 79, "Tqo_StageCtrl.OnShip", IgnoreShipMessage);
    m.Register(186, 80, 80, "Tqo_StageCtrl.ShipBattleStart", HandleShipBattleStart, RecordShape{9});
    m.Register(186, 81, 81, "TMav_CtrlBoat.HandleMessage", HandleControlWindow);
    // One leading byte, then repeated records of five: an id of four bytes and the flag.
    m.Register(186, 82, 82, "Tqo_StageCtrl.CharactersOnBoard", HandleCharactersOnBoard, RecordShape{1, 5});
    m.Register(186, 84, 99, "Tqo_StageCtrl.OnShip", IgnoreShipMessage);
    m.Register(186, 103, 103, "Tqo_StageCtrl.ShipConsignResult", HandleConsignResult, RecordShape{2});
    m.Register(186, 104, 106, "TMav_MainSelForm.HandleMessage", HandleMainSelect);
    m.Register(186, 107, 107, "Tqo_StageCtrl.ShipListPopup", HandleShipListPopup);
    m.Register(186, 108, 108, "Tqo_StageCtrl.ShipQueryReply", HandleShipQuery);
    m.Register(186, 109, 255, "Tqo_StageCtrl.OnShip", IgnoreShipMessage);
}

}  // namespace qc
