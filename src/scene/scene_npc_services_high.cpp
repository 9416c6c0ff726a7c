// NPC services of effect kind 19, numbers 100 to 236: the campaign battles, the war-scene
// requests, the slot machines and the list pop-ups as families, then the single rows.
#include <array>
#include <string>

#include "core/client_context.h"
#include "core/main_window_link.h"
#include "core/server_stored_values.h"
#include "core/shark_link.h"
#include "core/stage_weapon_records.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_153_155.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/scene_lottery_link.h"
#include "scene/scene_npc_service_rules.h"
#include "scene/scene_npc_services.h"
#include "ui/qo_cursor.h"
#include "world/battle_experience.h"
#include "world/headquarters_owners.h"
#include "world/man_extras.h"
#include "world/npcs.h"
#include "world/own_points.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_role.h"

namespace qc {

namespace {

using namespace npc_service;

// The refusal path of the handlers below: the note is shown and the effect ends, so the first
// failed check decides which text the player sees and the later checks are not reached.
EffectEnd HighNote(const ByteString& text) {
    Note(text);
    return EffectEnd::Now;
}

// Lowest byte first, with the bits above 16 dropped: 300 (0x012C) becomes 2C 01. RaisedWeapon
// sends the weapon's variant this way.
ByteString LE16(int32_t v) { return ByteString{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
ByteString OneByte(int32_t v) { return ByteString(1, static_cast<char>(v & 0xFF)); }

constexpr const char* kNotOnlineCampaign = "上线时数,需大于25小时才能开启此战役";

// ---- campaign battles ----
constexpr CampaignRow kCampaigns[] = {
    {124, false, {51869, 51870}, false, 0, 819100, 14},   {125, false, {0, 0}, false, 0, 999911, 15},
    {134, false, {51934, 0}, false, 0, 380200, 14},       {135, false, {51953, 0}, false, 0, 127505, 14},
    {153, false, {64011, 0}, false, 0, 491300, 14},       {174, false, {64109, 0}, false, 0, 211200, 14},
    {175, false, {64110, 64111}, false, 0, 1713100, 14},  {180, false, {64494, 64495}, false, 0, 251200, 14},
    {210, true, {64597, 64598}, true, 0, 1736404, 14},    {226, true, {64644, 64645}, true, 9999, 1739700, 14},
};

// One handler serves ten service numbers and finds its row by c.service. A further campaign
// therefore needs a line in kCampaigns and one in kHighRows; with the second alone the service
// would end without doing anything.
EffectEnd Campaign(const Call& c) {
    // Service 153 ends without a word while its second mark lies in bag 5.
    if (c.service == 153 && Mark(64012) != 0) return EffectEnd::Now;
    for (const CampaignRow& row : kCampaigns)
        if (row.service == c.service) return RunCampaignBattle(row);
    return EffectEnd::Now;
}

// ---- the NPC battle and the sub-request by NPC ----
EffectEnd S128(const Call& c) {
    // An NPC kind without an opponent yields 0 and the service ends silently. Kind 59000 gives
    // 57001, for example.
    const int32_t opponent = NpcBattleOpponent(NpcKind(c));
    if (opponent != 0) SendBattleRequest(opponent, 3, 99999);
    return EffectEnd::Now;
}

// The four kinds handled here are the ones that NpcBattleOpponent leaves out between 59000 and
// 59024, so an NPC of that range has either a battle opponent or one of these sub-requests.
EffectEnd S126(const Call& c) {
    switch (NpcKind(c)) {
        case 59005: Send(49, 12, 1); break;
        case 59009: Send(49, 12, 2); break;
        case 59010: Send(49, 12, 3); break;
        case 59013: Send(49, 12, 4); break;
        default: break;
    }
    return EffectEnd::Now;
}

// ---- war-scene requests (209) ----
ByteString RestNote(bool threeHours) {
    // The own character may be missing; the name is then empty and the note still appears.
    const Tqo_Man* own = Own();
    const ByteString name = own != nullptr ? own->GetName() : ByteString();
    return name + " " +
           (threeHours ? "休息是为了走更长远的路，请等现实时间3小时再来打吧！毕竟哪来那么多辽国兵让你杀！"
                       : "休息是为了走更长远的路，请等现实时间10分钟再来打吧！被人打那么惨还不检讨一下");
}

EffectEnd WarScene(uint16_t threeHourMark, uint16_t tenMinuteMark, int32_t option) {
    // The three-hour mark is tested first, so a player who carries both marks is told the longer
    // wait. Services 154 and 192 share this order and differ in their marks and in the option, 1
    // or 4; service 177 sends option 3 after a check of its own.
    if (Mark(threeHourMark) != 0) return HighNote(RestNote(true));
    if (Mark(tenMinuteMark) != 0) return HighNote(RestNote(false));
    if (!Online()) return HighNote(kNotOnlineCampaign);
    Send(209, 1, option);
    return EffectEnd::Now;
}
EffectEnd S154(const Call&) { return WarScene(64019, 64020, 1); }
EffectEnd S192(const Call&) { return WarScene(64572, 64573, 4); }
EffectEnd S177(const Call&) {
    // The first of the two marks that is not zero decides the note, and the second is then not
    // looked at.
    for (uint16_t mark : {uint16_t{64480}, uint16_t{64481}}) {
        const uint8_t left = Mark(mark);
        if (left != 0) {
            // The mark's value counts steps of five minutes: a value of 4 is shown as 20 minutes.
            // Note is called directly because HighNote cannot pass the second argument.
            Note(ByteString("已开启过此战役,尚需等待 ") + std::to_string(int32_t{left} * 5) + "分,方可在启动", 2);
            return EffectEnd::Now;
        }
    }
    if (!Online()) return HighNote(kNotOnlineCampaign);
    Send(209, 1, 3);
    return EffectEnd::Now;
}

// ---- slot machines ----
EffectEnd SlotMachine(int32_t variant) {
    // A machine that is already open stays as it is, with the variant it was opened with, even if
    // another NPC offers a different one.
    if (!WindowExists("TMav_Laba")) OpenWindow("events", "TMav_Laba", "Open", {variant});
    return EffectEnd::Now;
}
EffectEnd SlotWithItem(uint16_t item, const char* refusal, int32_t variant) {
    // This checks that the item is held and removes nothing; the variant is simply passed on to
    // the window.
    if (!HoldsAtLeastOne(item)) return HighNote(refusal);
    return SlotMachine(variant);
}
EffectEnd S101(const Call&) { return SlotWithItem(58216, "身上无拉霸卷", 1); }
EffectEnd S104(const Call&) { return SlotWithItem(58240, "身上无拉霸卷", 2); }
EffectEnd S155(const Call&) { return SlotWithItem(63055, "身上无游乐卷", 3); }
EffectEnd S196(const Call&) {
    // The bound is inclusive here: exactly 60000 is enough.
    if (Money() < 60000) return HighNote("钱不够");
    return SlotMachine(4);
}
EffectEnd S207(const Call&) {
    // The lever of this machine closes it while the server's slot-machine flag (189/62)
    // is set: the service clears it before the machine opens.
    StoredValues().SlotMachineFlag = 0;
    // The request goes out before SlotMachine looks for an open window, so it is sent even when
    // the window already exists and no new one opens.
    Send(49, 169);
    return SlotMachine(5);
}
EffectEnd S211(const Call&) { return SlotWithItem(37287, "身上无拉霸卷", 6); }
EffectEnd S213(const Call&) { return SlotWithItem(37293, "身上无天神币", 7); }

// ---- list pop-ups ----
ByteString ItemNameOf(uint16_t id) { return ItemRecordOfId(id).Name.Str(); }

// Fills in the picture, bounds and title and leaves the rest at the struct's defaults: kKeep for
// the colours and positions, and mode 2. Callers set what differs, and in mode 1 they also have to
// set spacing and listTop, which start at 0.
NpcListPopup Popup(const char* picture, int32_t left, int32_t top, int32_t width, int32_t height, const char* title) {
    NpcListPopup p;
    p.picture = picture;
    p.left = left, p.top = top, p.width = width, p.height = height;
    p.title = title;
    return p;
}

EffectEnd S132(const Call&) {
    // Tested ahead of the holder check, so during a siege the holders are turned away from this
    // menu as well.
    if (StoredValues().SiegeRunning) return HighNote("你码帮帮忙!外面打得火热,您跑来里面乘凉...");
    // The holder's menu: a gangless player is no holder even while nobody holds the
    // headquarters (both ids 0).
    if (!OwnGangHoldsHeadquarters(9)) return HighNote("你不是海上总坛组织人员");
    NpcListPopup p = Popup("cwugon2", 280, 140, 295, 326, "海上总坛");
    p.titleColour = 1344, p.bigTitle = true, p.lineColour = 31, p.lineLeft = 40;
    p.choice = "OnSeaHqChoice";
    p.lines = {"1.布置海上总坛", "2.蛟龙特殊合成", "3.圣兽喂养", ByteString("4.") + "设定收购金额"};
    p.mode = 2;
    NpcWindows().ShowListPopup(p);
    return EffectEnd::Now;
}

EffectEnd S208(const Call&) {
    // The confession menu: its title, then its four lines.
    NpcListPopup p = Popup("add005", 280, 120, 238, 210, ConfessionMenu[0].data());
    p.titleColour = 1397, p.lineColour = 31, p.lineLeft = 0;
    p.choice = "OnConfessionChoice";
    // Entry 0 has already been used as the title, so the lines start at entry 1.
    p.lines = std::vector<ByteString>(ConfessionMenu.begin() + 1, ConfessionMenu.end());
    // With the list's top at 70 and a spacing of 30, the fourth line starts at 70 + 3 * 30 = 160,
    // inside the ground's height of 210.
    p.mode = 1, p.spacing = 30, p.listTop = 70;
    NpcWindows().ShowListPopup(p);
    // The boards are cleared before the two acknowledgements go out, so anything that arrives in
    // answer to them is not wiped by this call.
    OpenWindow("list pop-up", "TMav_ConfessionBoards", "Clear");
    if (MsgSender() != nullptr) {
        SendMailReadAck(*MsgSender(), 1);
        SendMailReadAck(*MsgSender(), 3);
    }
    return EffectEnd::Now;
}

EffectEnd S214(const Call&) {
    // The "add004" ground is 196 wide and 144 high (the message box's).
    NpcListPopup p = Popup("add004", 302, 228, 196, 144, "");
    p.lineColour = 31;
    p.choice = "OnTianqinChoice";
    p.lines = TextLines(HeavenWeaponMenu);
    p.mode = 1, p.spacing = 30, p.listTop = 50;
    NpcWindows().ShowListPopup(p);
    return EffectEnd::Now;
}

// Shared set-up of services 215 and 216. It neither adds lines nor shows the pop-up; both are left
// to the caller, because service 216 leaves out pills the player holds.
NpcListPopup PillPopup(const char* title, const char* choice) {
    // The "add005" ground is 238 wide and 210 high (the chat-channel window's): the pill
    // lists take its size, as their own layout gives it.
    NpcListPopup p = Popup("add005", 280, 120, 238, 210, title);
    p.titleColour = 2113, p.titleTop = 16, p.lineColour = 31;
    p.choice = choice;
    p.mode = 1, p.spacing = 30, p.listTop = 50;
    return p;
}

EffectEnd S215(const Call&) {
    NpcListPopup p = PillPopup("选择五行内丹", "OnPillChoice");
    for (uint16_t id = 37309; id <= 37313; ++id) p.lines.push_back(ItemNameOf(id));
    NpcWindows().ShowListPopup(p);
    return EffectEnd::Now;
}

EffectEnd S216(const Call&) {
    // The force marks are the avatar's flash effect places, which the inner pill's
    // messages switch.
    const Tqo_Man* own = Own();
    // Refused before any window is touched, so the kept pill set by an earlier call stays
    // unchanged.
    if (own != nullptr && AnyFlashPlace2To6(*own)) return HighNote("请先卸劲");
    NpcListPopup p = PillPopup("选择要转换的五行内丹", "OnPillConvertChoice");
    int32_t kept = 0;
    // Pills the player holds are left off the list, and the number of the last one found is kept.
    // Holding 37310 and 37312 gives kept = 4 and three lines; holding none gives kept = 0 and all
    // five lines.
    for (int32_t k = 1; k <= 5; ++k) {
        const uint16_t id = static_cast<uint16_t>(37308 + k);
        if (CountItem(id) > 0)
            kept = k;
        else
            p.lines.push_back(ItemNameOf(id));
    }
    // The kept number has to travel separately, because a skipped pill shifts the lines: with
    // 37310 held, the second line is 37311. It is set before the pop-up appears, so a choice finds
    // it in place.
    OpenWindow("list pop-up", "TMav_Form", "SetKeptPill", {kept});
    NpcWindows().ShowListPopup(p);
    return EffectEnd::Now;
}

EffectEnd S227(const Call&) {
    NpcListPopup p = Popup("cwugon2", 280, 140, 295, 326, "请点选要查询的物品效用");
    p.titleColour = 2113, p.titleTop = 42, p.lineColour = 31;
    p.choice = "OnItemEffectChoice";
    p.lines = TextLines(TokenNames);
    p.mode = 2;
    NpcWindows().ShowListPopup(p);
    return EffectEnd::Now;
}

// Here the pop-up's own window builds the lines from the kind number (5, 34 or 35 in this table),
// while the services above fill an NpcListPopup themselves.
EffectEnd BuildListPopup(int32_t kind) {
    OpenWindow("list pop-up", "TMav_Form", "BuildListPopup", {kind});
    return EffectEnd::Now;
}

// ---- single rows ----
EffectEnd S100(const Call&) {
    // The prize-claim window finishes the effect when it closes.
    return SceneLottery().OpenPrizeClaimWindow() ? EffectEnd::Waits : EffectEnd::Now;
}
EffectEnd S102(const Call&) {
    OpenWindow("windows", "Tqo_DeleteRoleForm", "OpenForAction", {6});
    return EffectEnd::Now;
}
EffectEnd S112(const Call&) {
    if (InParty()) return HighNote("组队状况下,不能使用此指令");
    // The limit is exclusive, so 1000 is the lowest sum that passes. Many money checks below are
    // written in the same "one less" form.
    if (Money() <= 999) return HighNote("金钱不足");
    Send(49, 8);
    return EffectEnd::Now;
}
// The checks run from the broadest to the narrowest: merchant, no such item yet, commerce level of
// at least 76, then fewer than 300 items outside bag 5. Without a role the last check is skipped.
EffectEnd S114(const Call&) {
    if (!IsMerchant()) return HighNote("不是商人 无法购买枭");
    if (HoldsAtLeastOne(58384)) return HighNote("已经有一支枭了");
    // The merchant's level is the commerce level ("经商之道") the stall messages set.
    if (OwnPoints().CommerceLevel <= 75) return HighNote("等级过低 无法购买枭");
    if (Role() != nullptr && Role()->GetItemCountWithoutBag5() >= 300) return HighNote("空间或负重不足");
    Send(158, 50);
    return EffectEnd::Now;
}

// Skill ids 8001 to 8015 map to places 0 to 14, so 8006 reads place 5. A missing role or an id
// outside the range gives 0, which fails the minimum levels asked for by service 118.
uint16_t BasicSkill(int32_t skill) {
    if (Role() == nullptr || skill < 8001 || skill > 8015) return 0;
    return Role()->Skills[static_cast<size_t>(skill - 8001)].Level;
}
// The internal arts that act on jing, qi and shen: placed in the internal-art place, they
// bar the treatment.
bool IsPoolInternalArt(uint16_t art) {
    return art == 2202 || art == 2203 || art == 3004 || art == 3843 || (art >= 4023 && art <= 4032);
}
// Nothing is sent until every condition holds. The minimums are inclusive: 20000000 experience,
// 500 fame, 500 jianghu and level 120 in the four basic skills pass. Without a role the skill
// levels read as 0, so the service refuses before the equipped art is looked at.
EffectEnd S118(const Call&) {
    // The relaxed state is the channel opening the server lists (188/63).
    if (OwnStatus().ChannelOpened != 0) return HighNote("你已经是舒精活脉状态 还来找我做什么");
    if (Experience() < 20000000) return HighNote("实战经验不足 无法舒精活脉");
    if (Fame() < 500) return HighNote("名声不足 无法舒精活脉");
    if (Jianghu() < 500) return HighNote("江湖历练不足 无法舒精活脉");
    if (BasicSkill(8006) < 120) return HighNote("基本内功等级不足 无法舒精活脉");
    if (BasicSkill(8008) < 120) return HighNote("基本身法等级不足 无法舒精活脉");
    if (BasicSkill(8013) < 120 || BasicSkill(8014) < 120) return HighNote("基本内功等级不足 无法舒精活脉");
    // The selected internal art is the one placed for the internal kind (place 5).
    if (Role() != nullptr && IsPoolInternalArt(Role()->EquippedArts[5])) return HighNote("勾选影响精气神的内功,无法舒精活脉");
    Send(158, 56);
    return EffectEnd::Now;
}

// Sect numbers up to 100 are replaced by 101, the lowest value returned: 0 and 100 both give 101,
// while 105 stays 105. Services 121 and 122 use it so that the request and the window name the
// same sect.
int32_t OwnSectAbove100() { return Sect() > 100 ? Sect() : 101; }
EffectEnd S121(const Call&) {
    const uint32_t sect = static_cast<uint32_t>(OwnSectAbove100());
    ByteString text;
    // Four bytes, lowest first: sect 101 becomes 65 00 00 00, the form K10 of effect kind 27 sends
    // with the same request.
    for (int i = 0; i < 4; ++i) text.push_back(static_cast<char>((sect >> (8 * i)) & 0xFF));
    if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), 8, text);
    return EffectEnd::Now;
}
EffectEnd S122(const Call&) {
    OpenWindow("events", "Tqo_FactionRaceForm", "ShowSect", {OwnSectAbove100()});
    return EffectEnd::Now;
}
EffectEnd S123(const Call&) {
    if (InParty()) return HighNote("请解散队伍");
    if (!WindowExists("TEminentFight_SelectNpc")) OpenWindow("events", "TEminentFight_SelectNpc", "ShowSides", {2, 1, 22});
    return EffectEnd::Now;
}
EffectEnd S127(const Call&) {
    if (!Online()) return HighNote(kNotOnlineCampaign);
    if (Money() <= 299) return HighNote("玩家身上无足够金额！");
    Send(155, 41);
    return EffectEnd::Now;
}
EffectEnd S130(const Call&) {
    int32_t sum = 0;
    // Places 1 to 5 are summed and place 0 is left out. Without the cap flag a sum of 209 still
    // opens the window and 210 is refused; with it the border lies between 249 and 250. A missing
    // role counts as 0 points.
    if (Role() != nullptr)
        for (int k = 1; k <= 5; ++k) sum += Role()->SpecialSkillPoints[static_cast<size_t>(k)];
    // The point cap (188/96) lets the five skills hold 250 points in all instead of 210.
    if (sum > (OwnPoints().PointCap != 0 ? 249 : 209)) return HighNote("无剩余绝技点数");
    OpenWindow("windows", "Tuvo_ExchangePoint", "Show");
    return EffectEnd::Now;
}
EffectEnd S131(const Call& c) {
    const Tqo_NPC* npc = FindNpc(c);
    const uint16_t kind = NpcKind(c);
    if (npc == nullptr || kind < 56660 || kind > 56665) return EffectEnd::Now;
    // The low byte of the NPC's number is the option sent, and 0 sends nothing. A number of 256
    // would also end up as 0.
    const int32_t number = npc->Number & 0xFF;
    if (number > 0) Send(49, 13, number);
    return EffectEnd::Now;
}
EffectEnd S133(const Call&) {
    // The effect ends at once while the question is still open. The request goes out from the
    // answer, so the callback captures nothing and does not depend on the call, which may be gone
    // by then.
    Context().Questions().AskOkCancel(0, "要买爆炸船吗?(一艘2万)", [](bool ok, int32_t) {
        if (ok) Send(158, 72);
    });
    return EffectEnd::Now;
}
EffectEnd S136(const Call&) {
    // No setting is known that closes this feature: the server decides.
    Send(49, 88);
    return EffectEnd::Now;
}
EffectEnd S140(const Call&) {
    if (!Online()) return HighNote("『参赛资格不符』");
    if (Money() <= 99999) return HighNote("玩家身上无足够金额！");
    Send(49, 48);
    return EffectEnd::Now;
}

// A key of 0 marks a free record. Both special records have to be taken before service 142 refuses
// another weapon.
bool RaisedWeaponsFull() {
    const StageWeaponRecords& r = Context().WeaponRecords();
    return r.Record(StageWeaponRecords::kSpecial, 1).Key != 0 && r.Record(StageWeaponRecords::kSpecial, 2).Key != 0;
}
EffectEnd S142(const Call&) {
    if (!Online()) return HighNote("上线时数不足");
    if (IsMerchant()) return HighNote("商人不能拥有此武器");
    if (RaisedWeaponsFull()) return HighNote("养成武器数量上限已满");
    // All three materials are required: at least 2 of 44025, 3 of 44015 and 5 of 44170. Nothing is
    // taken here; the service goes on to the pop-up.
    if (HoldsFewerThan(44025, 2) || HoldsFewerThan(44015, 3) || HoldsFewerThan(44170, 5)) return HighNote("所需原料不足");
    return BuildListPopup(5);
}

// Services 143 and 144: the attribute weapon worn in slot 6 and its raised record.
EffectEnd RaisedWeapon(uint32_t moneyAtMost, bool spirit, int32_t subCode) {
    // The slot is copied, and a default one stands in when there is no role, so the item range
    // test below can be made without a further null test.
    const TEquipSlot weapon = Role() != nullptr ? Role()->EquipSlots[6] : TEquipSlot{};
    if (weapon.ItemId < 15901 || weapon.ItemId > 15906) return HighNote("请先装备属性武器");
    // The parameter is the highest sum that is still refused: 299999 means that service 143 needs
    // 300000, and 499999 that service 144 needs 500000.
    if (Money() <= moneyAtMost) return HighNote("金钱不足");
    if (!HoldsAtLeastOne(44015)) return HighNote("所需原料不足");
    // Checked for service 144, which passes spirit as true. The third is an integer division: with
    // a maximum of 100 the border is 33, so 33 passes and 32 is refused.
    if (spirit && Role() != nullptr && (Role()->Jing < Role()->JingMax / 3 || Role()->Qi < Role()->QiMax / 3))
        return HighNote("精气神不足");
    // The worn weapon's variant, cut to 16 bits, is the key searched for among the special
    // records. A result of 0 means no match, and the service then ends without a request or a
    // note.
    const int k = Context().WeaponRecords().FindKey(StageWeaponRecords::kSpecial, static_cast<uint16_t>(weapon.Variant), 1, 4);
    if (k != 0) Send(49, subCode, -1, LE16(weapon.Variant));
    return EffectEnd::Now;
}
EffectEnd S143(const Call&) { return RaisedWeapon(299999, false, 57); }
EffectEnd S144(const Call&) { return RaisedWeapon(499999, true, 58); }

// A shark counts as owned when a record exists and at least one of its bytes 17 to 20 is not zero.
// A true result therefore also proves the pointer is not null, which service 148 relies on when it
// reads byte 25 without another test.
bool SharkOwned() {
    const std::array<uint8_t, 74>* shark = SharkRecord().Get().PetShark();
    return shark != nullptr && ((*shark)[17] | (*shark)[18] | (*shark)[19] | (*shark)[20]) != 0;
}
EffectEnd S146(const Call&) {
    if (Money() <= 9999) return HighNote("金钱不足！");
    if (SharkOwned()) return HighNote("你已经有鲨鱼了！");
    Send(159, -1, 8);
    return EffectEnd::Now;
}
EffectEnd S147(const Call&) {
    if (!SharkOwned()) return HighNote("你没有鲨鱼了！");
    OpenWindow("games", "TLix_SharkMenu", "ShowShark");
    return EffectEnd::Now;
}
EffectEnd S148(const Call&) {
    if (!SharkOwned()) return HighNote("你没有鲨鱼了！");
    // Byte 25 of the shark record is its satiety.
    if ((*SharkRecord().Get().PetShark())[25] <= 10) return HighNote("饱食度不足，无法参与比赛...");
    // The request is sent before the room window opens; a satiety of 10 or less has already ended
    // the service, so 11 is the lowest that gets here.
    Send(159, -1, 19);
    OpenWindow("games", "TLix_SharkRaceMenu", "ShowRoom");
    return EffectEnd::Now;
}
EffectEnd S149(const Call&) {
    OpenWindow("games", "TLix_store", "Open");
    return EffectEnd::Now;
}
EffectEnd S150(const Call&) {
    OpenWindow("games", "TLix_Inlay", "Show", {1});
    return EffectEnd::Now;
}
EffectEnd S152(const Call&) {
    OpenWindow("life skills", "Tzil_ApplyStrongBox", "OpenInMode", {3});
    return EffectEnd::Now;
}
EffectEnd S156(const Call&) {
    if (OwnMap() == 17011) OpenWindow("war mode", "TUvo_DotaStore", "ShowModal");
    return EffectEnd::Now;
}
EffectEnd S160(const Call&) {
    // The campaign is closed on every server kind the login result names (flags A to D).
    const TMainWindowLink& w = MainWindowLink();
    // One flag that is not zero is enough to end the service, and it does so without a note.
    if (w.PointPoolA != 0 || w.PointPoolB != 0 || w.PointPoolC != 0 || w.PointPoolD != 0) return EffectEnd::Now;
    if (!Online()) return HighNote(kNotOnlineCampaign);
    OpenWindow("games", "TUvo_Laba_Select2", "FillPrizes");
    return EffectEnd::Now;
}
EffectEnd S173(const Call&) {
    // The month-card use has no request of its own that the server is known to take, so
    // even on server kind 3 the service asks nothing.
    return EffectEnd::Now;
}
// The note index follows the order of the checks, 0 for the party up to 5 for the online time, so
// a reordered text table would show wrong reasons. Service 222 borrows notes 0 and 1. The amounts
// are inclusive: 250000 money passes.
EffectEnd S176(const Call&) {
    if (InParty()) return HighNote(ByteString(EntryConditionNotes[0]));
    if (Experience() < 5000000) return HighNote(ByteString(EntryConditionNotes[1]));
    if (Fame() < 50000) return HighNote(ByteString(EntryConditionNotes[2]));
    if (Jianghu() < 50000) return HighNote(ByteString(EntryConditionNotes[3]));
    if (Money() < 250000) return HighNote(ByteString(EntryConditionNotes[4]));
    if (!Online()) return HighNote(ByteString(EntryConditionNotes[5]));
    Send(49, 95);
    return EffectEnd::Now;
}
EffectEnd S183(const Call&) {
    // The own ancient weapons are the stage's attribute-weapon records 1 to 20: item id and
    // value word, matched against the weapon in equipment place 6.
    if (Role() != nullptr) {
        const TEquipSlot& weapon = Role()->EquipSlots[6];
        const StageWeaponRecords& records = Context().WeaponRecords();
        for (int number = 1; number <= 20; ++number) {
            const TWeaponRecord r = records.Record(StageWeaponRecords::kAttribute, number);
            // A record with key 0 is empty and is skipped first, so it cannot match a weapon whose
            // variant is 0. Item id and variant must both agree, since two weapons may share an
            // item id and differ in variant.
            if (r.Key == 0 || r.ItemId != static_cast<uint16_t>(weapon.ItemId) ||
                r.Key != static_cast<uint16_t>(weapon.Variant))
                continue;
            // The key goes out as two bytes, low byte first. The view is given its length because
            // either byte may be zero, and it points at this local array, which lives until Send
            // returns.
            const char variant[2] = {static_cast<char>(r.Key & 0xFF), static_cast<char>(r.Key >> 8)};
            Send(49, 117, -1, std::string_view(variant, 2));
            return EffectEnd::Now;
        }
    }
    // Reached without a role and when none of the twenty records matches, so both cases show the
    // same note.
    return HighNote("请先装备上古武器");
}
EffectEnd S197(const Call&) {
    if (InParty()) return HighNote("请解散队伍");
    if (Money() <= 6665) return HighNote("钱不够");
    Send(49, 137);
    return EffectEnd::Now;
}
EffectEnd S198(const Call& c) {
    const Tqo_NPC* npc = FindNpc(c);
    // Another kind of NPC, or a number of 3 or more, ends the service silently. The null test
    // comes first because npc is read in the same condition.
    if (npc == nullptr || NpcKind(c) != 60918 || npc->Number >= 3) return EffectEnd::Now;
    const int32_t map = OwnMap();
    // The same NPC number takes one of two routes: on maps 15935 to 15949 it goes out with
    // sub-code 180 and option 3, on other maps with sub-code 138 and no option.
    if (map >= 15935 && map <= 15949)
        Send(49, 180, 3, OneByte(npc->Number));
    else
        Send(49, 138, -1, OneByte(npc->Number));
    return EffectEnd::Now;
}
EffectEnd S199(const Call&) {
    // Two maps have a request, 15933 and 15949; elsewhere the service ends without one.
    if (OwnMap() == 15933) Send(49, 139);
    else if (OwnMap() == 15949) Send(49, 180, 4);
    return EffectEnd::Now;
}
EffectEnd S201(const Call&) {
    // One shortage is enough to refuse, and the note does not say which. Exactly 10 and 3 items
    // with 3600000 money pass.
    if (CountItem(44091) < 10 || CountItem(37185) < 3 || Money() < 3600000) return HighNote("条件不足");
    return BuildListPopup(34);
}
EffectEnd S202(const Call&) {
    // The first record with a kind from 1 to 6 and an end time above 0 is enough to open the list;
    // the note follows when the loop finds none.
    for (const TFosterRecord& s : Context().WeaponRecords().Foster)
        if (s.Kind >= 1 && s.Kind <= 6 && s.EndTime > 0) return BuildListPopup(35);
    return HighNote("没有寄祀的守护神");
}
EffectEnd S203(const Call&) {
    // The prestige ("声望") is attribute 61, the name the item texts give it.
    if (Fame() < 2) return HighNote("声望值太低..");
    Send(49, 150);
    return EffectEnd::Now;
}
EffectEnd S206(const Call&) {
    OpenWindow("games", "TLix_LogoutStudy", "FillArts");
    return EffectEnd::Now;
}
EffectEnd S209(const Call&) {
    OpenWindow("housing", "Tzil_Game_BoardForm", "FillGames");
    return EffectEnd::Now;
}
EffectEnd S212(const Call&) {
    if (InParty()) return HighNote("组队不能报名。");
    if (Money() <= 4999) return HighNote("报名费不足。");
    if (Mark(64609) != 0) return HighNote("您已经报名过了。");
    Send(49, 173);
    return EffectEnd::Now;
}
EffectEnd S217(const Call&) {
    // The online time is compared as a raw counter here instead of through Online(): 576 steps is
    // the lowest count that passes.
    if (OnlineCounterSteps() <= 575) return HighNote("上线时数不足");
    if (!InParty()) return HighNote("你尚未组队无法报名");
    if (!PartyLeader()) return HighNote("你不是队长");
    if (PartyMembers() <= 5) return HighNote("组队人数未满七人");
    bool any = false;
    // The loop stops at the first of the seven items 58940 to 58946 that is held, so one of them
    // is enough.
    for (uint16_t id = 58940; id <= 58946 && !any; ++id) any = CountItem(id) > 0;
    if (!any) return HighNote("你身上没有此活动物品");
    Send(49, 176);
    return EffectEnd::Now;
}
EffectEnd S218(const Call&) {
    if (InParty()) return HighNote("组队不能进入");
    Send(49, 178);
    return EffectEnd::Now;
}
EffectEnd S219(const Call&) {
    if (!Online()) return HighNote("上线时数不足");
    if (Money() <= 9998) return HighNote("钱不够");
    if (GameCursor() != nullptr) {
        GameCursor()->SetCursor(6);
        // The effect ends while the pick is still pending. The callback therefore asks for the
        // scene again when it runs and does nothing if there is none.
        GameCursor()->BeginPick([] {
            if (SceneCtrl()) SceneCtrl()->RequestPlayerView();
        });
    }
    return EffectEnd::Now;
}
EffectEnd S221(const Call&) {
    if (InParty()) return HighNote("请解散队伍");
    Send(49, 180, 2);
    return EffectEnd::Now;
}
EffectEnd S222(const Call&) {
    // A player with this mark skips the entry checks below and sends the same request at once.
    if (Mark(64637) != 0) {
        Send(49, 182, 1);
        return EffectEnd::Now;
    }
    if (InParty()) return HighNote(ByteString(EntryConditionNotes[0]));
    // The experience comes from BattleExperience on the role, and a missing role counts as 0 and
    // is refused. Service 176 asks for the same 5000000 through Experience().
    if ((Role() != nullptr ? BattleExperience(*Role()) : 0) < 5000000) return HighNote(ByteString(EntryConditionNotes[1]));
    if (Money() <= 49999) return HighNote("钱不够");
    if (!Online()) return HighNote("上线时间不足25小时");
    Send(49, 182, 1);
    return EffectEnd::Now;
}
EffectEnd S223(const Call&) {
    Context().ControlBar().SendPreparedMessage();
    return EffectEnd::Now;
}
EffectEnd S224(const Call&) {
    if (Money() <= 499999) return HighNote("钱不够");
    if (HoldsFewerThan(44015, 3)) return HighNote("条件不足");
    OpenWindow("list pop-up", "TMav_Form", "ShowEquipmentChoice", {1});
    return EffectEnd::Now;
}
EffectEnd S228(const Call&) {
    // Merchants are turned away without a note, unlike in service 142, which tells them why.
    if (IsMerchant()) return EffectEnd::Now;
    if (!Online()) return HighNote("上线时数,需大于25小时才能开启此战役");
    if (Money() <= 99999) return HighNote("钱不够");
    Send(49, 190);
    return EffectEnd::Now;
}
EffectEnd S232(const Call&) {
    if (Experience() <= 49999999) return HighNote("实战经验不足");
    if (OrgId() == 0) return HighNote("没有组织不能使用");
    Send(49, 200);
    return EffectEnd::Now;
}

// Maps each service number to its handler; the campaign numbers share Campaign. FindHighService
// answers for 100 to 236, so a row outside that range would never be reached through it.
constexpr Row kHighRows[] = {
    {100, S100}, {101, S101}, {102, S102}, {104, S104}, {112, S112}, {114, S114}, {118, S118},
    {121, S121}, {122, S122}, {123, S123}, {124, Campaign}, {125, Campaign}, {126, S126}, {127, S127},
    {128, S128}, {130, S130}, {131, S131}, {132, S132}, {133, S133}, {134, Campaign}, {135, Campaign},
    {136, S136}, {140, S140}, {142, S142}, {143, S143}, {144, S144}, {146, S146}, {147, S147},
    {148, S148}, {149, S149}, {150, S150}, {152, S152}, {153, Campaign}, {154, S154}, {155, S155},
    {156, S156}, {160, S160}, {173, S173}, {174, Campaign}, {175, Campaign}, {176, S176}, {177, S177},
    {180, Campaign}, {183, S183}, {192, S192}, {196, S196}, {197, S197}, {198, S198}, {199, S199},
    {201, S201}, {202, S202}, {203, S203}, {206, S206}, {207, S207}, {208, S208}, {209, S209},
    {210, Campaign}, {211, S211}, {212, S212}, {213, S213}, {214, S214}, {215, S215}, {216, S216},
    {217, S217}, {218, S218}, {219, S219}, {221, S221}, {222, S222}, {223, S223}, {224, S224},
    {226, Campaign}, {227, S227}, {228, S228}, {232, S232},
};

// Built at compile time, so a lookup is a single array access and the order of the rows above does
// not matter to it.
constexpr std::array<Run, kServices> kHighIndex = IndexRows(kHighRows);

}  // namespace

namespace npc_service {

// The range test protects the cast and the array access. Numbers below 100 give null even though
// the index has places for them.
Run FindHighService(int32_t service) {
    return service >= 100 && service <= 236 ? kHighIndex[static_cast<size_t>(service)] : nullptr;
}

}  // namespace npc_service

int32_t NpcBattleOpponent(int32_t npcKind) {
    struct Pair {
        int32_t kind, opponent;
    };
    static constexpr Pair kPairs[] = {
        {59000, 57001}, {59001, 57002}, {59002, 57003}, {59003, 57004}, {59004, 57005}, {59006, 57006},
        {59007, 57007}, {59008, 57008}, {59011, 57009}, {59012, 57010}, {59014, 57011}, {59015, 57012},
        {59016, 57013}, {59017, 57014}, {59018, 57015}, {59019, 57016}, {59020, 57017}, {59021, 57018},
        {59022, 57019}, {59023, 57020}, {59024, 57021},
    };
    // The pairs cannot be replaced by a subtraction: 59004 gives 57005, but 59006 gives 57006 and
    // 59024 gives 57021, because the kinds have gaps while the opponents run on without one.
    for (const Pair& p : kPairs)
        if (p.kind == npcKind) return p.opponent;
    return 0;
}

}  // namespace qc
