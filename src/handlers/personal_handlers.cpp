/*
 * Applies the server's code 190 messages to the own character, the windows, the cursor and the
 * message log. RegisterPersonalHandlers binds sub-code ranges to free functions that take their
 * fields from a PayloadReader strictly in wire order. The handlers keep no state here: they work
 * on shared objects such as OwnRole(), CommandPanelGunList(), LastLocated() and LifelongSect().
 * Questions to the player return through callbacks that send a one-byte answer. A field outside
 * its range raises RangeError, which ends the handler at that point and leaves its earlier effects
 * in place.
 */
#include "handlers/personal_handlers.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/client_context.h"
#include "scene/scene_npc_services.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/payload_reader.h"
#include "net/msg_registry.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "windows/gun_list.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_stoplisten.h"
#include "windows/qo_itemform.h"
#include "windows/qo_okcancelform.h"
#include "world/lifelong_sect.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_arts.h"

namespace qc {

// Bits 0-1 and 8-9 are dropped, and each count is limited to 0-63 by its six-bit mask. For example
// variant 3092 is 3 * 1024 + 5 * 4, which gives 5 remaining and 3 loaded.
GunShots GunShotsOfVariant(uint16_t variant) { return {(variant >> 2) & 63, (variant >> 10) & 63}; }

namespace {

constexpr uint16_t kAmmunitionItem = 58214;
constexpr uint8_t kAmmunitionByte = 200;
constexpr uint16_t kPendingItem = 58204;
constexpr int16_t kComaLimit = 31;
// Written to both coordinates of a located player at sea, in place of the position the server
// sent.
constexpr int32_t kAtSea = -2000;
constexpr int32_t kCouplePickCursor = 61;
constexpr int32_t kCoupleCursor = 54;
constexpr int32_t kAffectionSeconds = 10;

void PersonalNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// `known` separates a player missing from the directory from one whose name is empty; both return
// an empty string. A missing player manager counts as not known.
ByteString PersonalName(int32_t id, bool& known) {
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(id) : nullptr;
    known = p != nullptr;
    return known ? p->Name : ByteString();
}

// For ids that must name a player. Zero passes, and a set top bit arrives as a negative number and
// is rejected before it reaches a lookup.
int32_t NonNegativeId(PayloadReader& r) {
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("negative player id");
    return id;
}

// Shared by the note's text and the stored position, so both agree on which maps hide the player's
// place. The bounds are inclusive.
bool AtSeaMap(uint16_t map) {
    return map == 9122 || (map >= 9801 && map <= 9825) || (map >= 10100 && map <= 10102) || map == 10200 ||
           map == 10201 || (map >= 10300 && map <= 10311) || (map >= 10400 && map <= 10404);
}

// Null means the map is not one of the farm maps, and the caller then uses its general text.
const char* FarmPlaceOf(uint16_t map) {
    switch (map) {
    case 9501: return "西夏";
    case 9502: return "星宿海";
    case 9503: case 9504: case 9505: return "恒山";
    case 9506: return "华山";
    case 9507: return "青城";
    case 9508: return "血刀门";
    case 9509: return "大理";
    case 9510: case 9511: case 9512: return "崆峒";
    case 9513: return "峨嵋";
    case 9514: case 9515: return "京城";
    case 9516: return "少林寺";
    case 9517: return "武当";
    case 9518: return "灵鹫宫";
    case 9519: return "梅村";
    case 9520: return "扬州小镇";
    case 9521: return "欣合村";
    default: return nullptr;
    }
}

// The body is a single byte, 1 for yes and 2 for no. It names no inviter, so the callback can
// ignore the id it is given.
void SendAffectionAnswer(bool ok) {
    if (MsgSender()) SendPersonalRequest(*MsgSender(), 10, ByteString(1, char(ok ? 1 : 2)));
}

void SendChildWishAnswer(bool ok) {
    if (MsgSender()) SendPersonalRequest(*MsgSender(), 12, ByteString(1, char(ok ? 1 : 2)));
}

void HandleStudyWindow(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const std::string_view rest = r.BytesView(r.Remaining());
    if (rest.empty()) return PersonalNote(c, "未记录武功无法开启抄本");
    // The loop below reads two bytes per art, so an odd length would make it read past the end of
    // the view. Art numbers arrive low byte first: bytes 0x34 0x12 give 0x1234, or 4660. The casts
    // to uint8_t keep a byte from 128 up from being sign-extended where char is signed.
    if (rest.size() % 2 != 0) throw RangeError("odd art list");
    std::vector<int32_t> arts;
    arts.reserve(rest.size() / 2);
    for (std::size_t i = 0; i < rest.size(); i += 2)
        arts.push_back(static_cast<uint8_t>(rest[i]) | static_cast<uint8_t>(rest[i + 1]) << 8);
    // A copy book opened while the learning window is open changes nothing.
    TMav_StudyWugon::OpenCopyBook(std::move(arts));
}

// The martial arts go back to their compacted list and the manuals and practice items of
// the old arts leave the bags.
void ResetMartialArtItems() {
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // Without an own character the function has already returned, so the list and the bags are
    // changed together or not at all.
    role->CompactMartialArts();
    struct Range {
        uint16_t first, last;
    };
    // Both ends are included, so the first range covers 11 item ids. The loop removes the full
    // count of each id it finds, whatever that count is.
    static constexpr Range kRanges[] = {{58184, 58194}, {57901, 57950}, {33550, 33552}, {33620, 33622}, {33727, 33728}};
    for (const Range& range : kRanges)
        for (uint32_t id = range.first; id <= range.last; ++id) {
            const int32_t n = role->CountItem(static_cast<uint16_t>(id));
            if (n > 0) role->ChangeItemCount(static_cast<uint16_t>(id), -n, 0);
        }
    // Then the items of group 3 leave bags 1 and 2, the waist pack, the quick slots and the
    // equipment (mask 211).
    role->RemoveItemsOfGroup(211, 3, 1);
}

void HandleMartialArtReset(ClientContext&, PayloadReader& r) {
    r.Byte();
    ResetMartialArtItems();
}

// Every basic skill and learned art keeps four fifths of its level and starts its
// proficiency anew; an art that drops to level 0 is forgotten.
void HandleSkillsScaledDown(ClientContext&, PayloadReader& r) {
    r.Byte();
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // The factor is passed as numerator and denominator.
    ScaleMartialArts(*role, 4, 5);
}

// 190/4 opens the refuse list with the server's names; 190/5 is its answer to a request.
void HandleBlockList(ClientContext&, PayloadReader& r) {
    // Only sub-codes 4 and 5 are registered for this handler, so the else branch below means 5.
    const uint8_t sub = r.Byte();
    const ByteString rest = r.Rest();
    if (sub == 4) OpenRefuseList(rest);
    else RefuseListResult(rest);
}

// Sub-code 9 confirms loading and 10 unloading. Loading uses up one ammunition item and unloading
// gives one back. In both cases the gun itself is then replaced, because its shot counts are part
// of its variant and a changed count makes it a different item entry.
void HandleAmmunition(ClientContext& c, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    const uint16_t gun = r.UInt16();
    const uint16_t variant = r.UInt16();
    const uint8_t itemByte = r.Byte();
    const GunShots shots = GunShotsOfVariant(variant);
    const ByteString counts = "目前剩余弹发" + std::to_string(shots.Remaining) + " 已装过弹发" + std::to_string(shots.Loaded);
    Tqo_Role* role = OwnRole();
    if (sub == 9) {
        PersonalNote(c, "装弹成功 " + counts);
        if (role) role->RemoveItems(kAmmunitionItem, 0, 1, 0, kAmmunitionByte);
    } else {
        PersonalNote(c, "取弹成功 " + counts);
        if (role) role->AddItem(kAmmunitionItem, 0, kAmmunitionByte, 0);
    }
    // The gun of the gun list's chosen line is swapped for the server's new one.
    CommandPanelGuns& guns = CommandPanelGunList();
    // Chosen counts from 1 and 0 means no line, so Chosen - 1 is a valid index only after this
    // test.
    if (guns.Chosen < 1 || static_cast<std::size_t>(guns.Chosen) > guns.List.size())
        throw RangeError("no gun chosen for the ammunition answer");
    Rzil_GunInfo& place = guns.List[static_cast<std::size_t>(guns.Chosen - 1)];
    // The old gun must be removed while `place` still holds its id, variant and byte; the next
    // lines overwrite them with the new gun's values.
    if (role) role->RemoveItems(place.ItemId, static_cast<int16_t>(place.Variant), 1, 0, place.ItemByte);
    place.ItemId = gun;
    place.Variant = variant;
    place.ItemByte = itemByte;
    if (role) role->AddItem(gun, static_cast<int16_t>(variant), itemByte, 0);
    // The field names cross over: the variant's remaining shots go to Current, while the list's
    // Remaining receives the free count computed below. Six bits fit the byte without loss.
    place.Current = static_cast<uint8_t>(shots.Remaining);
    // More loaded shots than the gun holds leave its free count as it was.
    const int32_t free = int32_t{place.Capacity} - shots.Loaded;
    // With a capacity of 30 and 12 loaded shots the free count is 18. A negative count would wrap
    // when cast to a byte, so it stops here, after the gun has already been swapped.
    if (free < 0) throw RangeError("gun free count below 0");
    place.Remaining = static_cast<uint8_t>(free);
}

// The reasons to refuse are tested in order and the first that holds supplies the text. Without an
// own character the status and coach tests are skipped.
void HandleAffectionInvitation(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t inviter = r.Int32();
    bool known = false;
    const ByteString name = PersonalName(inviter, known);
    const Tqo_Role* role = OwnRole();
    const char* refusal = nullptr;
    if (ItemForm() && ItemForm()->GetBusyState(2) != 0) refusal = "邀你恩爱，但你身边携带非相关者";
    else if (role && role->StatusSlots[9] >= kComaLimit) refusal = "邀你恩爱，但你昏迷中";
    else if (role && role->RideId != 0) refusal = "邀你恩爱，但你在马车上";
    if (refusal != nullptr) {
        // An unknown inviter still gets the refusal; only the note, which needs a name, is left
        // out.
        if (known) PersonalNote(c, name + refusal);
        return SendAffectionAnswer(false);
    }
    // From here on nothing has been sent. An inviter missing from the directory produces neither a
    // question nor an answer.
    if (!known) return;
    c.Questions().AskWithCountdown(inviter, "是否答应" + name + "恩爱请求", kAffectionSeconds,
                                   [](bool ok, int32_t) { SendAffectionAnswer(ok); });
}

void HandleAffectionStarted(ClientContext& c, PayloadReader& r) {
    r.Byte();
    // The id is checked before the result is read, so a negative partner fails the message even
    // when the result is a refusal.
    const int32_t partner = NonNegativeId(r);
    const uint8_t result = r.Byte();
    // Only 1 starts the flight. Every other result is treated as a refusal and noted if the
    // partner's name is known.
    if (result == 1) {
        if (Tqo_Cursor* cursor = GameCursor()) {
            cursor->LoadScreenCursor(kCoupleCursor, "cursor\\Cur25_02.ani");
            cursor->SetCursor(kCoupleCursor);
            cursor->SetActionMode(true);
        }
        if (ManManager() && OwnRole()) ManManager()->StartCoupleFlight(OwnRole()->CharacterId, partner);
        return;
    }
    bool known = false;
    const ByteString name = PersonalName(partner, known);
    if (known) PersonalNote(c, name + "感到很抱歉，无法接受你的请求");
}

void HandleChildQuestion(ClientContext& c, PayloadReader& r) {
    r.Byte();
    // No player is attached to this question, so its tag is 0.
    c.Questions().AskWithCountdown(0, "是否要小孩？", kAffectionSeconds, [](bool ok, int32_t) { SendChildWishAnswer(ok); });
}

void HandleChildAnswer(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t id = NonNegativeId(r);
    const uint8_t answer = r.Byte();
    bool known = false;
    const ByteString name = PersonalName(id, known);
    if (known) PersonalNote(c, name + (answer == 1 ? "回答要小孩" : "回答不要小孩"));
}

// A record stops the whole message when the own character cannot take part: riding a
// coach, or the first character stands on a ship the own character is not on.
bool CoupleRecordBlocked(int32_t a) {
    const Tqo_Role* role = OwnRole();
    if (role && role->RideId != 0) return true;
    const Tqo_Man* man = ManManager() ? ManManager()->Find(a) : nullptr;
    // A first character who is not on the map or not aboard blocks nothing. From here the man was
    // found, so ManManager() is not null in the next line.
    if (man == nullptr || man->Aboard == 0) return false;
    const Tqo_Man* own = ManManager()->OwnAvatar();
    const int32_t ownShip = own ? own->ShipId : 0;
    // An own character without an avatar or off any ship has ship 0 and is blocked, which also
    // keeps two zero ids from counting as the same ship.
    return ownShip == 0 || ownShip != man->ShipId;
}

void HandleCoupleAction(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t own = OwnRole() ? OwnRole()->CharacterId : 0;
    // A record is 9 bytes: two ids and an action. A 19-byte message therefore holds the sub-code
    // and two records.
    while (!r.AtEnd()) {
        const int32_t a = NonNegativeId(r);
        const int32_t b = NonNegativeId(r);
        const uint8_t action = r.Byte();
        // This leaves the loop, so later records are dropped while the effects of earlier ones
        // stay.
        if (CoupleRecordBlocked(a)) return;
        Tqo_ManManager* men = ManManager();
        // An action outside 1-3 matches no branch, but its bytes have been read, so the next
        // record still starts at the right place.
        if (action == 1) {
            if (men) men->StartFlight(men->IndexOfId(a));
            // The figure is updated for whichever character the record names; the cursor changes
            // only when that is the own character.
            if (a == own) {
                if (Tqo_Cursor* cursor = GameCursor()) {
                    cursor->LoadScreenCursor(kCouplePickCursor, "cursor\\Cur25_02.ani");
                    cursor->SetCursor(kCouplePickCursor);
                    // The next click is the command panel's love pick (its cursor action).
                    cursor->BeginPick([cursor] { cursor->Actions->Pick(*cursor, kCouplePickCursor); });
                }
            }
        } else if (action == 2) {
            if (men) men->StartCoupleFlight(a, b);
            // The couple's own cursor stays as it is while they fly.
            if ((a == own || b == own) && GameCursor()) GameCursor()->Locked = true;
        } else if (action == 3) {
            // The affection question of that player, still open, is answered no.
            TMav_OKCancelForm* question = Mav_OKCancelForm();
            // The tag is compared with the record's first id, so an open question about somebody
            // else is left alone. The note appears only when a question was really cancelled.
            if (question != nullptr && question->Visible && question->IntTag == a) {
                question->Cancel();
                PersonalNote(c, "对方结束爱的请求");
            }
            // Undoes the lock set by action 2. Either partner may be the own character, so both
            // ids are compared.
            if ((a == own || b == own) && GameCursor()) GameCursor()->Locked = false;
            if (men) men->EndCoupleFlight(a, b);
        }
    }
}

void HandleSlotMachine(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint16_t prize = r.UInt16();
    // Without an existing slot machine window the prize is ignored.
    if (NpcWindows().Exists("TMav_Laba")) NpcWindows().Open("events", "TMav_Laba", {"SpinToPrize", {prize}, {}, {}});
}

void HandleLocateResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t id = r.Int32();
    // Id 0 means not found. The map and position are read only after this test, so the short
    // answer may end with the id.
    if (id == 0) return PersonalNote(c, "搜寻不到此人的下落");
    LocatedPlace place;
    place.Tick = TickNow();
    place.MapId = r.UInt16();
    place.X = r.Int32();
    place.Y = r.Int32();
    bool known = false;
    const ByteString name = PersonalName(id, known);
    ByteString where = LocatedPlaceText(place.MapId);
    // Must come before the copy into LastLocated(), or the real position of a player at sea would
    // be kept there.
    if (AtSeaMap(place.MapId)) place.X = place.Y = kAtSea;
    LastLocated() = place;
    PersonalNote(c, "你已成功找到" + name + where);
}

void HandleItemTaken(ClientContext&, PayloadReader& r) {
    r.Byte();
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // The entry is the merchant-call item that was used: its byte is the panel's service byte.
    const uint8_t itemByte = CommandPanel().ServiceByte;
    // The second removal, with 20 as its last argument, is tried only when the first one reports
    // failure.
    if (!role->RemoveItem(kPendingItem, 0, itemByte, 0)) role->RemoveItem(kPendingItem, 0, itemByte, 20);
}

void HandleItemAdded(ClientContext&, PayloadReader& r) {
    r.Byte();
    // These fields and the sub-code make up the 6 bytes given at registration.
    const uint16_t id = r.UInt16();
    const int16_t variant = r.Int16();
    const uint8_t itemByte = r.Byte();
    if (OwnRole()) OwnRole()->AddItem(id, variant, itemByte, 0);
}

// 190/20: the answer to setting the lifelong NPC sect (1 set, 2 refused; nothing without
// a result); 190/21 sets the membership, 190/52 clears it.
void HandleLifelongSectResult(ClientContext& c, PayloadReader& r) {
    r.Byte();  // the sub-code
    // Reading a result from a payload that ends after the sub-code would run past its end.
    if (r.AtEnd()) return;
    const uint8_t result = r.Byte();
    if (result == 1) {
        LifelongSect().Member = 1;
        c.MessageLog().AddNote("设定终身NPC门派成功", 0);
    } else if (result == 2) {
        c.MessageLog().AddNote("设定终身NPC门派失败", 0);
    }
}
// The sub-code alone carries the meaning, so the reader is left untouched here and in the next
// handler.
void HandleLifelongSectSet(ClientContext&, PayloadReader&) { LifelongSect().Member = 1; }
void HandleLifelongSectCleared(ClientContext&, PayloadReader&) { LifelongSect().Member = 0; }

}  // namespace

// Map 9810 gives the sea text and map 9506 the farm text with 华山. Map 9600 is in neither group and
// gets the text that promises a dot on the map.
ByteString LocatedPlaceText(uint16_t mapId) {
    if (AtSeaMap(mapId)) return "行踪  但此人正在海外 位置将不会显示于地图";
    if (const char* farm = FarmPlaceOf(mapId)) return ByteString("行踪  此人正在") + farm + "的耕种区";
    return "行踪  位置将显示于地图(用绿点表示)";
}

// The two numbers after 190 are the first and last sub-code of an inclusive range. The ranges here
// do not overlap; a new handler for a sub-code inside one of the empty ranges at the end needs
// that range split.
void RegisterPersonalHandlers(MessageRegistry& m) {
    m.Register(190, 1, 1, "Tqo_StageCtrl.StudyWindow", HandleStudyWindow);
    m.Register(190, 2, 2, "Tqo_StageCtrl.MartialArtListReset", HandleMartialArtReset);
    m.Register(190, 3, 3, "Tqo_StageCtrl.SkillsScaledDown", HandleSkillsScaledDown);
    m.Register(190, 4, 5, "Tqo_StageCtrl.BlockListWindow", HandleBlockList);
    m.Register(190, 9, 10, "Tqo_StageCtrl.AmmunitionResult", HandleAmmunition, RecordShape{6});
    m.Register(190, 11, 11, "Tqo_StageCtrl.AffectionInvitation", HandleAffectionInvitation, RecordShape{5});
    m.Register(190, 12, 12, "Tqo_StageCtrl.AffectionStarted", HandleAffectionStarted, RecordShape{6});
    m.Register(190, 13, 13, "Tqo_StageCtrl.ChildQuestion", HandleChildQuestion);
    m.Register(190, 14, 14, "Tqo_StageCtrl.ChildAnswer", HandleChildAnswer, RecordShape{6});
    // One leading byte for the sub-code, then records of 9 bytes, matching the loop in
    // HandleCoupleAction.
    m.Register(190, 15, 15, "Tqo_StageCtrl.CoupleAction", HandleCoupleAction, RecordShape{1, 9});
    m.Register(190, 16, 16, "Tqo_StageCtrl.SlotMachineUpdate", HandleSlotMachine, RecordShape{3});
    m.Register(190, 20, 20, "Tqo_StageCtrl.SetLifelongNpcSect", HandleLifelongSectResult);
    m.Register(190, 21, 21, "Tqo_StageCtrl.SetLifelongNpcSect", HandleLifelongSectSet);
    m.Register(190, 52, 52, "Tqo_StageCtrl.SetLifelongNpcSect", HandleLifelongSectCleared);
    m.Register(190, 17, 17, "Tqo_StageCtrl.LocateResult", HandleLocateResult, RecordShape{5});
    m.Register(190, 19, 19, "Tqo_StageCtrl.ItemTaken", HandleItemTaken);
    m.Register(190, 51, 51, "Tqo_StageCtrl.ItemAdded", HandleItemAdded, RecordShape{6});
    // The sub-codes that carry nothing this client reads (18, 20-29, 50 and 52 are other
    // handlers').
    const auto nothing = [](ClientContext&, PayloadReader&) {};
    m.Register(190, 0, 0, "Tqo_StageCtrl.OnPersonal", nothing);
    m.Register(190, 6, 8, "Tqo_StageCtrl.OnPersonal", nothing);
    m.Register(190, 30, 49, "Tqo_StageCtrl.OnPersonal", nothing);
    m.Register(190, 53, 255, "Tqo_StageCtrl.OnPersonal", nothing);
}

}  // namespace qc
