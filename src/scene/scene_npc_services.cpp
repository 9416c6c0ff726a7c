// The NPC services: the dispatch of effect kinds 19 and 27, what the service rows share,
// and the table of service windows that the subsystems above the scene fill.
#include "scene/scene_npc_services.h"

#include <algorithm>
#include <exception>

#include "core/client_context.h"
#include "core/stage_session.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "net/out_codes_028_049.h"
#include "net/out_npc_services.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_service_rules.h"
#include "world/npcs.h"
#include "world/own_marriage.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

// True only when the window has an entry, the entry has an exists callback and that callback says
// yes. A registered window can therefore still not exist.
bool NpcServiceWindows::Exists(std::string_view window) const {
    const auto at = openers_.find(window);
    return at != openers_.end() && at->second.exists && at->second.exists();
}

void NpcServiceWindows::Open(std::string_view, std::string_view window, const NpcWindowCall& call) const {
    const auto at = openers_.find(window);
    // Every window the running client asks for is registered by its subsystem; a context
    // built without that subsystem (a test's) opens nothing.
    if (at == openers_.end() || !at->second.open) return;
    at->second.open(call);
}

// A taker receives the call by move and ends the matter; the opener is tried only when no taker is
// set. The named parameter is an lvalue here, so the last line picks the const overload.
void NpcServiceWindows::Open(std::string_view owner, std::string_view window, NpcWindowCall&& call) const {
    const auto at = takers_.find(window);
    if (at != takers_.end() && at->second) return at->second(std::move(call));
    Open(owner, window, static_cast<const NpcWindowCall&>(call));
}

bool NpcServiceWindows::Registered(std::string_view window) const {
    // Takers are not counted: a window that has only a taker reports false.
    const auto at = openers_.find(window);
    return at != openers_.end() && at->second.open;
}

void NpcListPopupLinks::Show(const NpcListPopup& popup) {
}

void NpcServiceWindows::ShowListPopup(const NpcListPopup& popup) const {
    // While no link is set the popup goes to this default, whose Show does nothing.
    static NpcListPopupLinks defaults;
    (listPopup_ ? *listPopup_ : defaults).Show(popup);
}

NpcServiceWindows& NpcWindows() {
    if (SceneModule* scene = Context().FindModule<SceneModule>()) return scene->NpcWindows();
    // One empty table shared by all callers while the scene module is absent; being static, it
    // stays valid after the return.
    static NpcServiceWindows none;
    return none;
}

namespace npc_service {

Tqo_Role* Role() { return OwnRole(); }
Tqo_Man* Own() { return ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr; }
int32_t OwnId() { return Context().OwnCharacter().OwnId(); }
// Without a role the amounts read as zero, so a test for more than some amount fails instead of
// touching a null role.
uint32_t Money() { return Role() != nullptr ? Role()->Money : 0; }
uint32_t Experience() { return Role() != nullptr ? Role()->Attr43 : 0; }
uint32_t Fame() { return Role() != nullptr ? Role()->Attr61 : 0; }
uint32_t Jianghu() { return Role() != nullptr ? Role()->Attr68 : 0; }
int32_t Sect() { return Role() != nullptr ? Role()->GetFactionId() : 0; }
int32_t OrgId() { return Role() != nullptr ? Role()->GetOrgId() : 0; }

// The party is the own avatar's group, as the move effect reads it.
bool InParty() {
    const Tqo_Man* own = Own();
    return own != nullptr && own->Group != nullptr;
}
bool PartyLeader() {
    const Tqo_Man* own = Own();
    // Either sign of leadership is enough here, the avatar's flag or the group's leader id;
    // RunMoveEffect goes by the flag alone.
    return own != nullptr && own->Group != nullptr && (own->IsGroupLeader != 0 || own->Group->LeaderId == OwnId());
}
int32_t PartyMembers() {
    const Tqo_Man* own = Own();
    return own != nullptr && own->Group != nullptr ? static_cast<int32_t>(own->Group->MemberIds.size()) : 0;
}
// 1199 is still too little and 1200 passes. Taking 1200 steps as 25 hours, one step is 75 seconds.
bool Online() { return OnlineCounter() > 1199; }
int32_t OnlineCounterSteps() { return OnlineCounter(); }
bool IsMerchant() {
    const Tqo_Man* own = Own();
    if (own == nullptr) return false;
    const int32_t f = own->GetFigure();
    // Two blocks of eight figures, the second 127 above the first: 11 pairs with 138 and 18 with
    // 145.
    return (f >= 11 && f <= 18) || (f >= 138 && f <= 145);
}
bool IsReserved() {
    const int32_t id = OwnId();
    return id >= 71 && id <= 400;
}
int32_t OwnMap() {
    const Tqo_Man* own = Own();
    return own != nullptr ? own->MapId : 0;
}
bool Married() {
    // The spouse id, or the spouse's name the wedding messages keep (174/14), not blank.
    return (Role() != nullptr && Role()->Attr67 != 0) ||
           OwnMarriage().SpouseName.find_first_not_of(' ') != ByteString::npos;
}
int32_t CountItem(uint16_t item) { return Role() != nullptr ? Role()->CountItem(item) : 0; }
// The middle argument picks the comparison in these three helpers: 0 at least, 1 fewer than, 2
// exactly.
bool HoldsAtLeastOne(uint16_t item) { return Role() != nullptr && Role()->CompareItemCount(item, 0, 1); }
bool HoldsExactlyOne(uint16_t item) { return Role() != nullptr && Role()->CompareItemCount(item, 2, 1); }
bool HoldsFewerThan(uint16_t item, int32_t number) {
    // A missing role holds nothing and so counts as fewer, the opposite default of the two helpers
    // above.
    return Role() == nullptr || Role()->CompareItemCount(item, 1, number);
}
uint8_t Mark(uint16_t item) { return Role() != nullptr ? Role()->GetBag5ItemByte(item) : 0; }

bool HasNpc(const Call& c) { return c.npc.kind == TTouchRecord::Npc; }
// The id is cut to 16 bits; 0 stands for a source that is not an NPC.
uint16_t NpcKind(const Call& c) { return HasNpc(c) ? static_cast<uint16_t>(c.npc.id) : 0; }
Tqo_NPC* FindNpc(const Call& c) {
    if (!HasNpc(c) || NpcManager() == nullptr) return nullptr;
    return NpcManager()->FindById(static_cast<uint16_t>(c.npc.id));
}

void Note(const ByteString& text, int32_t kind) { Context().MessageLog().AddNote(text, kind); }

void Send(uint8_t code, int32_t subCode, int32_t option, std::string_view payload) {
    if (MsgSender() != nullptr) SendServiceRequest(*MsgSender(), code, subCode, option, payload);
}

bool OpenWindow(std::string_view owner, std::string_view window, std::string_view operation,
                std::initializer_list<int32_t> values, const ByteString& text, const std::vector<ByteString>& lines) {
    NpcWindowCall call;
    call.operation = std::string(operation);
    call.values.assign(values.begin(), values.end());
    call.text = text;
    call.lines = lines;
    // Asked before opening, so the answer does not depend on what the opener does. Passing the
    // named call selects the const overload, so takers are not tried on this path.
    const bool registered = NpcWindows().Registered(window);
    NpcWindows().Open(owner, window, call);
    return registered;
}

bool WindowExists(std::string_view window) { return NpcWindows().Exists(window); }

void SendBattleRequest(int32_t opponent, int32_t battleKind, int32_t seedBound) {
    if (MsgSender() == nullptr) return;
    // Action 0 toward no object, request flag 1, option A 1, option B 0, the battle kind
    // in the place-kind byte, no side flags, the opponent in the place value and a seed.
    ActionValues v;
    v.target = 0;
    v.p2 = 1;
    v.p3 = 1;
    v.p4 = 0;
    v.p5 = battleKind;
    v.p6 = 0;
    v.p7 = 0;
    v.p8 = opponent;
    v.p9 = Context().Random().Next(seedBound);
    v.p10 = 0;
    v.p11 = 0;
    SendAction(*MsgSender(), v);
}

EffectEnd RunCampaignBattle(const CampaignRow& row) {
    // The first failing test ends the service: merchants without a note, then marks, online time
    // and money. The money is only compared here, not taken.
    if (row.merchantsExcluded && IsMerchant()) return EffectEnd::Now;
    for (uint16_t mark : row.marks) {
        if (mark == 0) continue;
        // Only the first mark still present is reported. The waiting note counts it in units of
        // five minutes, so a value of 12 reads as 60.
        const uint8_t left = Mark(mark);
        if (left == 0) continue;
        if (row.playerNote)
            Note("玩家条件不符。");
        else
            Note(ByteString("已开启过此战役,尚需等待 ") + std::to_string(int32_t{left} * 5) + "分,方可在启动", 2);
        return EffectEnd::Now;
    }
    if (!Online()) {
        Note("上线时数,需大于25小时才能开启此战役");
        return EffectEnd::Now;
    }
    // The amount itself is not enough: with moneyAbove at 1000, a purse of 1000 is refused and
    // 1001 passes.
    if (row.moneyAbove != 0 && Money() <= row.moneyAbove) {
        Note("钱不够");
        return EffectEnd::Now;
    }
    SendBattleRequest(row.opponent, row.battleKind, 113465536);
    return EffectEnd::Now;
}

}  // namespace npc_service

namespace {

using namespace npc_service;

// Services a reserved character may use, kind 19.
constexpr int16_t kReservedServices19[] = {13, 14, 18, 19, 37, 39, 48, 51, 52, 58, 84, 86, 87, 88, 89};
constexpr int16_t kMerchantRefused19[] = {20, 28, 128, 130, 131};
// Service 4 also stands in kMerchantRefused27, so a reserved character who is a merchant is still
// refused it.
constexpr int16_t kReservedServices27[] = {2, 4, 6, 12};
constexpr int16_t kMerchantRefused27[] = {4, 39};

template <size_t N>
bool Listed(const int16_t (&list)[N], int32_t service) {
    return std::find(std::begin(list), std::end(list), service) != std::end(list);
}

EffectEnd RunFixed(const FixedRow& row) {
    Send(row.code, row.subCode, row.option);
    return EffectEnd::Now;
}

EffectEnd DispatchKind19(const Call& c) {
    // The two lists work in opposite ways: a reserved character needs the service listed, a
    // merchant must not have it listed. A character that is both has to pass both tests.
    if (IsReserved() && !Listed(kReservedServices19, c.service)) return EffectEnd::Now;
    if (IsMerchant() && Listed(kMerchantRefused19, c.service)) return EffectEnd::Now;
    if (c.service < 0 || c.service > 236) return EffectEnd::Now;
    // A fixed row wins over a Run row of the same number.
    if (const FixedRow* fixed = FindFixedService(c.service)) return RunFixed(*fixed);
    // 99 still goes to the low table, 100 to the high one.
    const Run run = c.service < 100 ? FindLowService(c.service) : FindHighService(c.service);
    // Numbers without a row do nothing.
    return run != nullptr ? run(c) : EffectEnd::Now;
}

EffectEnd DispatchKind27(const Call& c) {
    if (IsReserved() && !Listed(kReservedServices27, c.service)) return EffectEnd::Now;
    if (IsMerchant() && Listed(kMerchantRefused27, c.service)) return EffectEnd::Now;
    // This kind has no fixed rows; a null answer covers the numbers without a row.
    const Run run = FindKind27Service(c.service);
    return run != nullptr ? run(c) : EffectEnd::Now;
}

}  // namespace

// Answers for kind 19 only: 13 gives true, while 12 gives false although kind 27 allows it.
bool ServiceOpenToReserved(int32_t service) { return Listed(kReservedServices19, service); }

EffectEnd RunNpcService(Tqo_SceneCtrl& scene, const TRud_Effect& head, const TTouchRecord& source) {
    // The call holds references to all three arguments, so a row must not keep it beyond its own
    // run.
    const Call call{scene, head, source, head.Param, head.Param2};
    // Any kind other than 27 is handled as 19, so the caller has to pass only these two.
    return head.Kind == 27 ? DispatchKind27(call) : DispatchKind19(call);
}

}  // namespace qc
