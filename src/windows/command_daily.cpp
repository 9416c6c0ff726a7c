/*
 * Runs the daily commands 2015, 2017-2020 and 2022-2028: begging and alms, pet and mercenary,
 * couple actions, porter or servant, book boy and the inlay list. RunDailyCommand checks the
 * conditions of a command, shows a note for most refusals, and then sends a request, opens a
 * window or arms a cursor. Armed cursors finish later in PickBegTarget or PickAlmsTarget, and
 * two-line choices finish in the callback given to ShowChoiceList. Hired help is tracked through
 * the shared HiredHelpSlot, the book boy through a mark on the own role.
 */
#include "windows/command_daily.h"

#include <utility>

#include "base/byte_io.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "core/game_set.h"
#include "engine/texts/game_texts.h"
#include "net/out_code_151.h"
#include "net/out_code_158.h"
#include "net/out_codes_128_146.h"
#include "net/out_codes_153_155.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_common.h"
#include "windows/command_gates.h"
#include "windows/mav_form.h"
#include "windows/menu_fields.h"
#include "windows/qo_itemform.h"
#include "windows/safe_box_link.h"
#include "world/followers.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc {

// The first match wins, so the order is the priority: cursor 22 while carrying gives 2, not 3.
// Cursor 88 counts only in work state 2, and 0 means that nothing listed here is pending.
int32_t GameTableEndCode(const PendingCursorWork& w) {
    if (w.practiceWindow) return 1;
    if (w.cursor == 22) return 2;
    if (w.cursor == 47) return 3;
    if (w.goldStoveOpen) return 3;
    if (w.carrying) return 3;
    if (w.cursor == 88 && w.advancedWorkState == 2) return 3;
    return 0;
}

// Own ids 71 to 400, both included, are silently refused the begging, pet, mercenary and alms
// commands in RunDailyCommand.
bool IsReservedCharacterId(int32_t id) { return id >= 71 && id <= 400; }

// The slot is created on the first call and shared by its callers afterwards, so it can be used
// regardless of the order in which other static objects are set up.
LinksSlot<HiredHelpLinks>& HiredHelpSlot() {
    static LinksSlot<HiredHelpLinks> slot;
    return slot;
}

namespace {

constexpr uint16_t kBeggingSect = 26;
constexpr uint16_t kAlmsSect = 10;
// Cursor 45 and its animated picture, loaded before each use.
constexpr int32_t kDailyCursor = 45;
constexpr const char* kDailyCursorFile = "cursor\\cur48_01.ani";
// NPC numbers above this are no begging or alms target.
constexpr int32_t kLastAskableNpc = 40000;
// The couple affection action wants the avatar this far inside every edge of the map.
constexpr int32_t kEdgeMargin = 150;
constexpr int16_t kComaLimit = 31;
constexpr uint32_t kBookBoyPrice = 999;
// The per-role option byte of the pet-trade switch.
constexpr std::size_t kPetTradeOption = 74;

bool ContestRunning() { return CurrentSession() != nullptr && CurrentSession()->InMatch != 0; }
uint16_t OwnSect() { return OwnRole() != nullptr ? OwnRole()->GetFactionId() : 0; }
// HirePorterOrServant uses these figure ranges next to the avatar's riding flag; either one counts
// as riding.
bool IsRidingFigure(int32_t f) { return (f >= 20 && f <= 25) || (f >= 146 && f <= 151); }

bool PetFollows() {
    const Tqo_Man* own = CommandOwnAvatar();
    return own != nullptr && own->Pet != nullptr;
}
// PetFollows has to come first: it proves that the avatar and its pet exist before the pet is
// read.
bool PetAway() { return PetFollows() && CommandOwnAvatar()->Pet->IsAway(); }
// Active pet numbers run from 1 to 5; any other value, like a missing role, counts as no pet data.
bool HasPetData() { return OwnRole() != nullptr && OwnRole()->ActivePet >= 1 && OwnRole()->ActivePet <= 5; }

Tqo_NPC* HoveredNpc() {
    if (NpcManager() == nullptr || MenuHandler() == nullptr) return nullptr;
    return NpcManager()->AsHeldNpc(MenuHandler()->Hovered);
}

// Loads the picture first and arms the pick second. Without a cursor object nothing is armed, and
// the command ends quietly.
void ArmDailyCursor(Tqo_Cursor::PickCallback pick) {
    Tqo_Cursor* c = GameCursor();
    if (c == nullptr) return;
    // A missing or damaged picture leaves the arrow (told once); the pick still works.
    c->LoadActionCursor(1, kDailyCursor, kDailyCursorFile);
    c->BeginPick(std::move(pick));
}

void SendPersonal(int64_t subCode) {
    if (MsgSender() != nullptr) SendPersonalRequest(*MsgSender(), subCode, {});
}

// The pet status (2017) and the pet trade (2018) share the pet's checks.
bool PetCommandRefused(ClientContext& context, bool tradeChecks) {
    // Returns true once a note has told the player the reason. The trade adds checks at both ends:
    // contest and pet belongings first, the trade switch last.
    const Tqo_Role* role = OwnRole();
    if (tradeChecks) {
        // The comma operator shows the note and then yields true, so that note and refusal stay in
        // one statement.
        if (ContestRunning()) return CommandNote(context, "比赛中无法使用本指令"), true;
        // A missing role skips this test but doesn't get through: HasPetData is false without a
        // role, and the command is refused below.
        if (role != nullptr && (role->PetMoney != 0 || role->PetCarriesItems()))
            return CommandNote(context, "目前Q宝还有金钱或物品,无法进行Q宝交易"), true;
    }
    if (!PetFollows()) return CommandNote(context, "目前无Q宝跟随,无法使用此指令"), true;
    if (PetAway()) return CommandNote(context, "Q宝外出或修行去,无法使用此指令"), true;
    if (!HasPetData()) return CommandNote(context, "目前无Q宝跟随,无法使用此指令"), true;
    // Missing options count as a switch that is off.
    if (tradeChecks && (GameSet() == nullptr || GameSet()->Options[kPetTradeOption] == 0))
        return CommandNote(context, "请先打开Q宝交易开关"), true;
    return false;
}

void ShowOwnMercenary(ClientContext& context) {
    const Tqo_Role* role = OwnRole();
    // No role and no mercenary both give item 0 and share one note.
    const int32_t id = role != nullptr ? role->GetMercenaryItem() : 0;
    if (id == 0) return CommandNote(context, "目前无佣兵跟随,无法使用此指令");
    // The window reads the active mercenary's name and values from the own character.
    PetService::MercenaryRecord record;
    record.Id = id;
    context.Pets().ShowMercenary(record, context.Battle().InBattle());
    // The panel's one mercenary request (151/26, no fields).
    if (MsgSender() != nullptr) SendMercenaryDismiss(*MsgSender());
}

// 2023: the own place (its drawn place while sailing) inside every edge by 150 pixels.
bool FarFromMapEdges(const Tqo_Man& own) {
    // With no map there are no edges to measure, so the place is accepted.
    if (MapCtrl() == nullptr) return true;
    const bool sailing = own.Aboard != 0;
    const int64_t x = sailing ? own.DrawnX : own.GetX(), y = sailing ? own.DrawnY : own.GetY();
    const int64_t w = MapCtrl()->MapWidth, h = MapCtrl()->MapHeight;
    // The far limit is inclusive as well: on a map 1000 wide, x may run from 150 to 850, because
    // 850 < 851. On a map narrower than 300 no place passes.
    return x >= kEdgeMargin && y >= kEdgeMargin && x < w - kEdgeMargin + 1 && y < h - kEdgeMargin + 1;
}

// Checks companions and vehicle first, since these need no role, then the strength of the own
// gender, coma and place. The request with sub-code 13 goes out after the last check passes.
void CoupleAffection(ClientContext& context) {
    const Tqo_Role* role = OwnRole();
    const Tqo_Man* own = CommandOwnAvatar();
    if (ItemForm() != nullptr && ItemForm()->GetBusyState(2) != 0) return CommandNote(context, "请勿携带非相关者");
    if (ProbesOf(context).VehicleNumber() != 0) return CommandNote(context, "目前状态，无法使用此指令");
    if (role == nullptr || own == nullptr) return;
    // Gender decides which value must reach 50: Jing for 1, Shen for 2. The other value is not
    // looked at.
    if (role->Gender == 1 && role->Jing < 50) return CommandNote(context, "精不足,无法使用");
    if (role->Gender == 2 && role->Shen < 50) return CommandNote(context, "神不足,无法使用");
    if (role->StatusSlots[9] >= kComaLimit) return CommandNote(context, "昏迷中......");
    if (!FarFromMapEdges(*own)) return CommandNote(context, "此位置不行");
    SendPersonal(13);
}

void PorterStorageChosen(int32_t line) {
    SafeBoxWindows& boxes = SafeBoxLink();
    if (line == 1) {
        boxes.SetPorterTarget(1);
    } else if (line == 2) {
        if (!boxes.HasSafeBox()) return CommandNote(Context(), "你没有保险箱");
        boxes.SetPorterTarget(2);
    } else {
        return;
    }
    // The window loads the porter: each item it takes goes into one of his three places.
    boxes.OpenPorterWindow(1);
}
// The inlay list: arms inlay on the first line, stone strengthening on the second.
void InlayChosen(int32_t line) {
    if (line == 1 || line == 2) NpcWindows().Open("games", "TLix_Inlay", {"Show", {line == 1 ? 3 : 4}, {}, {}});
}

// A two-line choice in the shared list pop-up.
struct ChoiceList {
    // Picture and title are plain pointers and must stay valid until the list is filled, which the
    // literals used by the callers do; the two lines own their text.
    int32_t left, top, width, height;
    const char* picture;
    const char* title;
    ByteString first;
    ByteString second;
};
void ShowChoiceList(const ChoiceList& c, TMav_Form::LineProc onChoose) {
    TMav_Form* list = Mav_Form();
    if (list == nullptr) return;
    // The pop-up is shared with other lists, so it is reset before the new contents go in. The
    // callback is set before the list is shown, so that a choice finds it in place.
    list->ResetPopup();
    list->BackPicture = c.picture;
    list->SetBounds(c.left, c.top, c.width, c.height);
    list->Title = c.title;
    list->AddListLine(c.first);
    list->AddListLine(c.second);
    list->OnChoose = std::move(onChoose);
    list->ShowListPopup(1);
}

bool IsNoPorterScene(int32_t s) {
    return SceneIn(s, {{2885, 2885}, {9116, 9124}, {9134, 9134}, {9140, 9141}, {9801, 9825}, {10100, 10109},
                       {10200, 10201}, {10300, 10311}, {10400, 10404}});
}

// Merchant figures get a servant at once, without a window. For others the porter needs a free
// state: none active, an allowed scene, and no battle, party, ship at sea, vehicle or mount. Then
// the storage choice is shown.
void HirePorterOrServant(ClientContext& context) {
    HiredHelpLinks& help = HiredHelpSlot().Get();
    const Tqo_Man* own = CommandOwnAvatar();
    if (own != nullptr && IsMerchantFigure(own->GetBaseFigure())) {
        if (help.ServantHired()) return CommandNote(context, "已经有雇用仆人了");
        if (MsgSender() != nullptr) SendCursorRequest52(*MsgSender());
        // The flag is set here without waiting for a server reply, so a second command is refused
        // straight away.
        help.SetServantHired(true);
        return CommandNote(context, "已经成功雇用仆人了");
    }
    if (help.PorterActive()) return CommandNote(context, "脚夫雇用中...");
    if (IsNoPorterScene(CurrentSceneNumber())) return CommandNote(context, "此处不可使用脚夫指令");
    const bool riding = own != nullptr && (own->Riding != 0 || IsRidingFigure(own->GetFigure()));
    if (context.Battle().InBattle() || context.OwnCharacter().Hud().partyId != 0 || context.Sea().HasShipAtSea() ||
        ProbesOf(context).VehicleNumber() != 0 || riding)
        return CommandNote(context, "目前状态无法使用");
    // The "add009" ground is 194 wide and 133 high (the question box's).
    ShowChoiceList({300, 200, 194, 133, "add009", "请选择要存放的方式", "1." + ByteString(StorageKindNames[0]),
                    "2." + ByteString(StorageKindNames[1])},
                   PorterStorageChosen);
    // This request belongs to the hiring itself and doesn't depend on the storage line chosen; the
    // choice is handled in PorterStorageChosen.
    if (MsgSender() != nullptr) SendCursorRequest37(*MsgSender());
}

void DismissPorterOrServant(ClientContext& context) {
    HiredHelpLinks& help = HiredHelpSlot().Get();
    const Tqo_Man* own = CommandOwnAvatar();
    if (own != nullptr && IsMerchantFigure(own->GetBaseFigure())) {
        // Just the note depends on a hired servant; the flag is cleared and the request sent
        // either way. The porter branch below returns early when none is active.
        if (help.ServantHired()) CommandNote(context, "脚夫功能已取消");
        help.SetServantHired(false);
        if (MsgSender() != nullptr) SendPorterRequest53(*MsgSender());
        return;
    }
    if (!help.PorterActive()) return;
    help.DismissPorter();
    if (MsgSender() != nullptr) SendPorterCancel(*MsgSender());
    CommandNote(context, "成功取消雇用脚夫");
}

void ShowInlayList() { ShowChoiceList({280, 120, 238, 130, "add005", "镶嵌强化", ByteString(InlayKindNames[0]), ByteString(InlayKindNames[1])},
                   InlayChosen); }

// The own id and role are read once for the whole switch. Commands that use the role test it for
// null themselves, while the pet and mercenary helpers fetch it again.
void RunDailyCommand(ClientContext& context, int32_t id) {
    const bool reserved = IsReservedCharacterId(context.OwnCharacter().OwnId());
    Tqo_Role* role = OwnRole();
    switch (id) {
    case 2015:
        if (reserved) return;
        if (OwnSect() != kBeggingSect) return CommandNote(context, "非丐帮");
        return ArmDailyCursor(PickBegTarget);
    case 2017:
        if (reserved || PetCommandRefused(context, false)) return;
        return context.Pets().OpenPetStatus();
    case 2018:
        if (reserved || PetCommandRefused(context, true)) return;
        return ArmCommandPick(6, PetTradePick);
    case 2019:
        if (reserved) return;
        return ShowOwnMercenary(context);
    case 2020:
        if (reserved || role == nullptr) return;
        if (OwnSect() != kAlmsSect) return CommandNote(context, "非少林弟子");
        // Asks for at least a fifth of the maximum without dividing: with a maximum of 1000, 199
        // gives 995 and is refused, 200 gives 1000 and passes. The 64-bit factor prevents
        // overflow.
        if (int64_t{5} * role->Jing < role->JingMax) return CommandNote(context, "精不足");
        if (int64_t{5} * role->Shen < role->ShenMax) return CommandNote(context, "神不足");
        return ArmDailyCursor(PickAlmsTarget);
    case 2022: return SendPersonal(3);
    case 2023: return CoupleAffection(context);
    case 2024: return HirePorterOrServant(context);
    case 2025: return DismissPorterOrServant(context);
    case 2026:
        if (role == nullptr) return;
        // The comparison includes the price, so 999 is still too little and 1000 is the least that
        // passes. The money isn't reduced here.
        if (role->Money <= kBookBoyPrice) return CommandNote(context, "金钱不足 无法雇用书僮");
        if (role->BookBoyMark != 0) return CommandNote(context, "已经有雇用书僮了");
        if (MsgSender() != nullptr) SendSelfWugonCreate(*MsgSender(), 1);
        // The mark changes right after the request and blocks a second hire until command 2027
        // clears it.
        role->BookBoyMark = 1;
        return;
    case 2027:
        if (role == nullptr || role->BookBoyMark == 0) return;
        if (MsgSender() != nullptr) SendSelfWugonCreate(*MsgSender(), 2);
        role->BookBoyMark = 0;
        return;
    case 2028: return ShowInlayList();
    default: return;
    }
}

}  // namespace

// Runs when the armed cursor is clicked. Empty ground, or an NPC number above 40000, ends it
// without a note.
void PickBegTarget() {
    const Tqo_NPC* npc = HoveredNpc();
    if (npc == nullptr || npc->NpcId > kLastAskableNpc) return;
    if (MsgSender() != nullptr) SendNpcPick143(*MsgSender(), npc->NpcId);
}

void PickAlmsTarget() {
    const Tqo_NPC* npc = HoveredNpc();
    if (npc == nullptr) return;
    // Members of sects 10 to 37 are refused with a note before the number limit is tested; this
    // includes the alms sect's own number, 10.
    if (npc->Sect >= 10 && npc->Sect <= 37) return CommandNote(Context(), "你找错对象了");
    if (npc->NpcId > kLastAskableNpc) return;
    if (MsgSender() != nullptr) SendNpcPick154(*MsgSender(), npc->NpcId);
}

// The ranges leave out 2016 and 2021, which RunDailyCommand has no case for. A new case there also
// needs its number registered here.
void RegisterDailyCommands(CommandFamilies& families) {
    families.Register(2015, 2015, RunDailyCommand);
    families.Register(2017, 2020, RunDailyCommand);
    families.Register(2022, 2028, RunDailyCommand);
}

}  // namespace qc
