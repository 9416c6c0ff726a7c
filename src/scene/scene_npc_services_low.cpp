// NPC services of effect kind 19, numbers 0 to 99, and the services of any number that
// only send one fixed request.
#include <array>
#include <string>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_090_150.h"
#include "net/out_code_151.h"
#include "net/out_code_152.h"
#include "net/out_codes_128_146.h"
#include "net/out_codes_156_157.h"
#include "net/out_codes_159_160.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "core/server_stored_values.h"
#include "core/siege_entry_link.h"
#include "core/stage_session.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/scene_housing_link.h"
#include "scene/scene_lottery_link.h"
#include "scene/scene_npc_service_rules.h"
#include "scene/scene_npc_services.h"
#include "text/locale_flag.h"
#include "ui/qo_cursor.h"
#include "world/followers.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_role.h"
#include "world/role_actions.h"
#include "world/role_companions.h"

namespace qc {

namespace {

using namespace npc_service;

// ---- fixed requests (both ranges) ----
// Service 234 sends common request 21: the common-request builder makes nothing of the
// sub-codes above 23.
constexpr FixedRow kFixedRows[] = {
    {29, 138, 9, -1},   // WeddingRequest, byte 9
    {39, 138, 13, -1},  // WeddingRequest, byte 13
    {48, 148, 8, -1},   // common request 8
    {49, 155, 1, 1},    // contest request 1, byte 1
    {50, 155, 2, 1},    // contest request 2, byte 1
    {81, 151, 33, -1},  // PetRequest33
    {85, 152, 92, -1},  // SceneMiscRequest92
    {110, 152, 177, -1}, {115, 155, 16, 1}, {117, 49, 21, -1}, {129, 152, 179, -1}, {141, 49, 49, -1},
    {145, 158, 86, -1},  {157, 209, 15, -1}, {158, 209, 1, 2},  {178, 49, 96, -1},  {179, 49, 97, -1},
    {181, 49, 101, -1},  {182, 49, 107, -1}, {193, 49, 98, -1}, {194, 49, 134, -1}, {195, 49, 135, -1},
    {200, 49, 99, -1},   {204, 49, 165, -1}, {205, 49, 166, -1}, {220, 49, 180, 1}, {225, 49, 188, -1},
    {229, 49, 194, 1},   {230, 49, 194, 2},  {233, 49, 201, -1}, {234, 148, 21, -1}, {235, 49, 202, -1},
    {236, 49, 204, -1},
};

// Turns the rows into a lookup by service number while compiling. The fill with -1 matters: a
// plain zero would read as row 0, so an unlisted number would send the request of service 29.
// Positions are stored as int8_t, which limits the table to 128 rows, and of two rows with one
// service number the later would win.
constexpr std::array<int8_t, kServices> MakeFixedIndex() {
    std::array<int8_t, kServices> index{};
    for (auto& i : index) i = -1;
    for (size_t k = 0; k < std::size(kFixedRows); ++k) index[static_cast<size_t>(kFixedRows[k].service)] = static_cast<int8_t>(k);
    return index;
}
constexpr std::array<int8_t, kServices> kFixedIndex = MakeFixedIndex();

// ---- small helpers ----

bool RateAllows() { return Role() != nullptr && Role()->CheckActionRate(TickNow()); }

// Used for refusals and notices that finish a service at once: the text is shown, and the return
// value lets a handler leave in a single statement.
EffectEnd NoteEnd(const ByteString& text) {
    Note(text);
    return EffectEnd::Now;
}

// Pets: the active place, and whether it is away (the follower's two away flags).
const TRolePet* ActivePet() {
    // ActivePet counts from 1, with 0 for no active pet, and indexes PetPlaces directly. Numbers
    // above 5 are turned into null here, so a caller has to test only the pointer.
    if (Role() == nullptr || Role()->ActivePet == 0 || Role()->ActivePet > 5) return nullptr;
    return &Role()->PetPlaces[Role()->ActivePet];
}
// A place counts as taken only when InUse is exactly 1. Without a role the answer is false, so a
// missing role does not read as full.
bool PetPlacesFull() {
    if (Role() == nullptr) return false;
    for (int p = 1; p <= 5; ++p)
        if (Role()->PetPlaces[static_cast<size_t>(p)].InUse != 1) return false;
    return true;
}
bool HasAnyPet() {
    if (Role() == nullptr) return false;
    for (int p = 1; p <= 5; ++p)
        if (Role()->PetPlaces[static_cast<size_t>(p)].InUse == 1) return true;
    return false;
}
// False also when there is no own character or no pet follower. It cannot stand in for a test that
// a pet is present, which is why the callers make that test separately and first.
bool PetAway() {
    const Tqo_Man* own = Own();
    return own != nullptr && own->Pet != nullptr && own->Pet->IsAway();
}

// ---- services ----

EffectEnd S0(const Call&) {
    if (MsgSender() != nullptr) SendOrgBaseEnter(*MsgSender());
    // Raises the wait flag on the event pack together with the Waits result below, so the effect
    // stays open after this handler has returned.
    if (RudEventPack() != nullptr) RudEventPack()->WaitServer = true;
    // The scene change that the answer brings empties the queue.
    return EffectEnd::Waits;
}

EffectEnd S3(const Call&) {
    OpenWindow("economy", "TVy_PostOfficeHandle", "Create");
    if (MsgSender() != nullptr) SendCode59Request(*MsgSender());
    return EffectEnd::Now;
}

// The escort handler's operations, with the mode it is made in when it does not exist.
EffectEnd Escort(const char* operation, int32_t mode, bool rate) {
    // The rate check runs only for operations that ask for it. With rate false it is not called at
    // all, and a missing role counts as a refusal only when rate is true.
    if (rate && !RateAllows()) return EffectEnd::Now;
    OpenWindow("economy", "TVy_BodyGaurdHandle", operation, {mode});
    return EffectEnd::Now;
}
EffectEnd S4(const Call&) { return Escort("OpenItemWindow", 1, true); }
EffectEnd S5(const Call&) { return Escort("Dismiss", 2, true); }
EffectEnd S6(const Call&) { return Escort("AskWorkKind", 3, false); }
EffectEnd S11(const Call&) { return Escort("DeliverWorkGoods", 4, false); }
EffectEnd S26(const Call&) { return Escort("AskValuableWorkKind", 3, false); }

// Carries the bank operations that send nothing themselves. Those that also need a request to the
// server go through BankOpen.
EffectEnd Bank(const char* operation, bool rate) {
    if (rate && !RateAllows()) return EffectEnd::Now;
    OpenWindow("economy", "TVy_BankHandle", operation);
    return EffectEnd::Now;
}
EffectEnd S7(const Call&) { return Bank("AskDeposit", false); }
EffectEnd S9(const Call&) { return Bank("OpenItemWindow", true); }
EffectEnd S40(const Call&) { return Bank("AskTransferName", false); }
// The request goes out before the window gets its mode. A refused rate check stops both, so the
// window is not switched without a request having been tried.
EffectEnd BankOpen(int32_t mode, bool rate) {
    if (rate && !RateAllows()) return EffectEnd::Now;
    if (MsgSender() != nullptr) SendBankOpen(*MsgSender());
    OpenWindow("economy", "TVy_BankHandle", "SetMode", {mode});
    return EffectEnd::Now;
}
EffectEnd S8(const Call&) { return BankOpen(0, false); }
EffectEnd S10(const Call&) { return BankOpen(1, true); }

EffectEnd S12(const Call&) {
    OpenWindow("economy", "TVy_PostOfficeHandle", "DeliverWorkGoods");
    return EffectEnd::Now;
}

EffectEnd Billboard(int32_t board) {
    // Either of the two board windows blocks a new one, so clicking the service again leaves the
    // open board as it is.
    if (WindowExists("TMav_billboard") || WindowExists("TMav_TenBoard")) return EffectEnd::Now;
    OpenWindow("list pop-up", "TMav_billboard", "ShowBoard", {board});
    return EffectEnd::Now;
}
// Only asks the server and opens no window here, unlike services 14, 18 and 19, which show boards
// 1, 2 and 3 directly.
EffectEnd S1(const Call&) {
    if (MsgSender() != nullptr) SendBillboardFirst(*MsgSender());
    return EffectEnd::Now;
}
EffectEnd S13(const Call&) {
    if (MsgSender() != nullptr) SendBillboardRequest(*MsgSender(), 9);
    return EffectEnd::Now;
}
EffectEnd S14(const Call&) { return Billboard(1); }
EffectEnd S18(const Call&) { return Billboard(2); }
EffectEnd S19(const Call&) { return Billboard(3); }

EffectEnd S15(const Call&) {
    OpenWindow("events", "TVy_PrizeHunterHandle", "AskTarget");
    return EffectEnd::Now;
}
EffectEnd S16(const Call&) {
    OpenWindow("events", "TVy_PrizeHunterHandle", "ApplyLicence");
    return EffectEnd::Now;
}
EffectEnd S17(const Call&) {
    OpenWindow("windows", "TVy_DelSKillForm", "ShowModal");
    return EffectEnd::Now;
}

// The sects whose lay disciples must hold their token to marry, and sect 23, whose
// marriage betrays the sect unless its token is held.
bool LayDiscipleMissing() {
    // Sects other than 10 and 19 pass without a token. Sect 10 is checked against item 50060 and
    // sect 19 against 50521, so the token of one does not serve the other.
    const int32_t sect = Sect();
    return (sect == 10 && !HoldsExactlyOne(50060)) || (sect == 19 && !HoldsExactlyOne(50521));
}
bool BetrayalAsked() { return Sect() == 23 && !HoldsExactlyOne(50606); }

// The command panel's picks take the character under the mouse when the pick comes.
Tqo_Cursor::PickCallback OtherCharacterPick(const char* panelPick) {
    // The text is copied into a string that the callback owns, because the pick comes after this
    // function has returned and must not depend on the caller's pointer.
    const std::string operation = panelPick;
    return [operation] { OpenWindow("windows", "Tqo_CommandForm", operation); };
}

// Returns at once; the chosen character reaches the command panel later through the callback.
// Without a game cursor no pick is started.
void PickOtherCharacter(const char* what) {
    if (GameCursor() == nullptr) return;
    GameCursor()->SetCursor(6);
    GameCursor()->BeginPick(OtherCharacterPick(what));
}

void StartProposalPick() {
    PickOtherCharacter("PickProposalTarget");
    Note("请慎重点选你的结婚对象");
}

// The betrayal question's answer goes to the own character's marriage choice: its tag 1
// starts the partner pick, 0 books the wedding.
void AskBetrayal(int32_t tag) {
    // The tag comes back as the answer argument, so one question serves both services 20 and 28. A
    // refusal is passed on too, with ok false, and OnMarriageChoice has to deal with it.
    Context().Questions().AskOkCancel(tag, "贵门派结婚会触发叛派，确定要结婚吗？", [](bool ok, int32_t answer) {
        OnMarriageChoice(ok, answer, OtherCharacterPick("PickProposalTarget"));
    });
}

// The checks run from final refusals to the question that can still be accepted. The effect ends
// at once in each case, while the question or the pick stays open and finishes by its own
// callback.
EffectEnd S20(const Call&) {
    if (Married()) return NoteEnd("你已婚");
    if (LayDiscipleMissing()) return NoteEnd("俗家弟子才能结婚");
    // The pick must not start here as well: for sect 23 without its token it waits for the answer
    // to the betrayal question.
    if (BetrayalAsked()) {
        AskBetrayal(1);
        return EffectEnd::Now;
    }
    StartProposalPick();
    return EffectEnd::Now;
}

EffectEnd S21(const Call&) {
    if (!Married()) return NoteEnd("你不是已婚者");
    // The command panel's answer asks the server about the spouse.
    Context().Questions().AskOkCancel(0, "你确定要离婚吗？", [](bool ok, int32_t) {
        if (ok) OpenWindow("windows", "Tqo_CommandForm", "WeddingInviteSpouseAnswer");
    });
    return EffectEnd::Now;
}

// An active mercenary with Id 0 means that none follows, and then no request is sent.
EffectEnd S23(const Call&) {
    if (ActiveMercenary(OwnCompanions()).Id == 0) return NoteEnd("目前无佣兵跟随,无法使用此指令");
    if (MsgSender() != nullptr) SendMercenaryRequest2(*MsgSender());
    return EffectEnd::Now;
}

EffectEnd S24(const Call&) {
    OpenWindow("pets", "Tzv_MercenaryForm", "Claim", {2});
    if (MsgSender() != nullptr) SendMercenaryListRequest(*MsgSender());
    return EffectEnd::Now;
}

EffectEnd S25(const Call&) {
    bool found = false;
    if (Role() != nullptr) {
        // Bags counts from 0, so index 2 is the bag that service 41 addresses as number 3.
        const TRoleBag& bag = Role()->Bags[2];
        // The found flag is part of the loop condition. That ends the search at the first match
        // and keeps a later place from overwriting the result with false.
        for (int32_t p = 0; p < bag.Length && !found; ++p) found = bag.Places[static_cast<size_t>(p)].Id() == 40322;
    }
    if (!found) return NoteEnd("您的身上没有字花");
    if (MsgSender() != nullptr) SendCode133Request(*MsgSender());
    return EffectEnd::Now;
}

EffectEnd S27(const Call&) {
    OpenWindow("games", "TVy_LotteryHandle", "ShowEntry");
    return EffectEnd::Now;
}

void SendWeddingBooking() {
    // The explicit length makes the payload exactly one byte with value 1.
    if (MsgSender() != nullptr) SendWeddingRequest(*MsgSender(), ByteString("\x01", 1));
}

// Unlike service 20, booking also needs money: 2000 is the least that passes. The amount is only
// compared here, not taken. For sect 23 without its token, the booking is left to the answer with
// tag 0.
EffectEnd S28(const Call&) {
    if (LayDiscipleMissing()) return NoteEnd("俗家弟子才能结婚");
    if (Money() <= 1999) return NoteEnd("钱不够");
    if (Married()) return NoteEnd("已婚者不能预约婚礼");
    if (BetrayalAsked()) {
        AskBetrayal(0);
        return EffectEnd::Now;
    }
    SendWeddingBooking();
    return EffectEnd::Now;
}

EffectEnd Prison(const Call& c, int32_t mode) {
    const Tqo_NPC* npc = FindNpc(c);
    // The map can be a real number, 0 for a sect without an entry or a missing NPC, or -1 for the
    // sects that JailMapOfSect lists separately.
    const int32_t map = npc != nullptr ? JailMapOfSect(npc->Sect) : 0;
    OpenWindow("pets", "Tzv_PureListForm", "ShowPrisoners", {mode, npc != nullptr ? map : 0},
               "狱中玩家名单");
    // The map travels as two bytes, low byte first: sect 10 gives 2446, which is 0x098E, so 0x8E
    // is sent and then 0x09. A map of -1 becomes two 0xFF bytes. Without an NPC the list window
    // still opens, but nothing is requested.
    if (npc != nullptr && MsgSender() != nullptr) Send(139, 1, -1, ByteString{static_cast<char>(map & 0xFF), static_cast<char>((map >> 8) & 0xFF)});
    return EffectEnd::Now;
}
EffectEnd S32(const Call& c) { return Prison(c, 0); }
EffectEnd S34(const Call& c) { return Prison(c, 2); }

// Both figures fall back to 0 when there is no own character, so the picker is opened in any case.
EffectEnd S35(const Call&) {
    const Tqo_Man* own = Own();
    OpenWindow("pets", "Tzv_FaceOffForm", "ShowPicker",
               {own != nullptr ? own->GetBaseFigure() : 0, own != nullptr ? own->GetFigure() : 0, 0});
    return EffectEnd::Now;
}

EffectEnd S36(const Call&) {
    PickOtherCharacter("PickWeddingTarget");
    return EffectEnd::Now;
}

EffectEnd S37(const Call&) {
    // The shop finishes the effect when it closes.
    return OpenWindow("economy", "TRud_ZoneStoreResForm", "ShowModal") ? EffectEnd::Waits : EffectEnd::Now;
}

// An empty refusal means that the service may run. The check must come first, because
// RunPetMerchantService does not repeat it.
EffectEnd PetMerchant(PetMerchantService service) {
    const ByteString refusal = PetMerchantRefusal(service);
    if (!refusal.empty()) return NoteEnd(refusal);
    RunPetMerchantService(service);
    return EffectEnd::Now;
}
EffectEnd S38(const Call&) { return PetMerchant(PetMerchantService::Buy); }
// Applies the same conditions as the ordinary purchase, but sends a fixed purchase directly
// instead of opening the pet store.
EffectEnd S44(const Call&) {
    const ByteString refusal = PetMerchantRefusal(PetMerchantService::Buy);
    if (!refusal.empty()) return NoteEnd(refusal);
    if (MsgSender() != nullptr) SendPetBuy(*MsgSender(), 2, 0);
    return EffectEnd::Now;
}

EffectEnd S41(const Call&) {
    Tqo_Role* role = Role();
    if (role == nullptr) return EffectEnd::Now;
    struct Found {
        int bag;
        int32_t place;
    };
    // All matches are gathered before anything is deleted, so the scans read bags that do not
    // change under them. Bag numbers are stored counting from 1, as DeleteEntryAt is given them: 3
    // for Bags[2] and 5 for Bags[4].
    std::vector<Found> found;
    const TRoleBag& bag3 = role->Bags[2];
    for (int32_t p = 0; p < bag3.Length; ++p) {
        const uint16_t id = bag3.Places[static_cast<size_t>(p)].Id();
        // Both ends of the range belong to it: 40544 and 40718 are deleted, 40543 and 40719 stay.
        if (id >= 40544 && id <= 40718) found.push_back({3, p});
    }
    // Bag 5 is scanned over every place in use: its item count alone would stop short of
    // the items behind a hole.
    const TRoleBag& bag5 = role->Bags[4];
    for (int32_t p = 0; p < bag5.Length; ++p) {
        const uint16_t id = bag5.Places[static_cast<size_t>(p)].Id();
        if ((id >= 50805 && id <= 50999) || (id >= 53001 && id <= 53047)) found.push_back({5, p});
    }
    // Deletes from the last find to the first. With finds at places 2 and 5 of a bag, 5 goes
    // first, so place 2 still names the right item even if a deletion moves later entries forward.
    for (auto f = found.rbegin(); f != found.rend(); ++f) role->DeleteEntryAt(f->bag, f->place);
    return EffectEnd::Now;
}

EffectEnd S42(const Call&) { return PetMerchant(PetMerchantService::Foster); }
EffectEnd S43(const Call&) { return PetMerchant(PetMerchantService::TakeBack); }
EffectEnd S45(const Call&) { return PetMerchant(PetMerchantService::Cure); }
EffectEnd S46(const Call&) { return PetMerchant(PetMerchantService::Rest); }

EffectEnd S47(const Call& c) {
    // A talk that is already open is left alone, and its target is not replaced by the next line.
    if (WindowExists("TMav_NpcTalk")) return EffectEnd::Now;
    if (HasNpc(c)) Context().Windows().SetTalkTarget(NpcKind(c));
    // The guide's talk (kind 3 while a campaign runs, kind 4 without the pass 53071) and
    // the way into the campaign map follow the battle controller's campaign state.
    SiegeEntryLinks& battle = SiegeEntrySlot().Get();
    // The state is read once, so all branches judge the same value. The pass is looked for only in
    // state 0, and states other than 0 and 1 open nothing.
    const int32_t state = battle.CampaignState();
    if (state == 1) OpenWindow("transport", "TMav_NpcTalk", "SetupTalk", {3});
    else if (state == 0 && HoldsAtLeastOne(53071)) battle.EnterCampaign(false);
    else if (state == 0) OpenWindow("transport", "TMav_NpcTalk", "SetupTalk", {4});
    return EffectEnd::Now;
}

// The tournament's query pop-up of `kind` (0 hero boards, 1 schedule, 2 prizes), 3 lines.
EffectEnd Pop5(int32_t kind) {
    if (WindowExists("Tuvo_Pop_5")) return EffectEnd::Now;
    OpenWindow("events", "Tuvo_Pop_5", "ShowQuery", {3, kind});
    return EffectEnd::Now;
}
EffectEnd S51(const Call&) { return Pop5(1); }
EffectEnd S52(const Call&) { return Pop5(0); }
EffectEnd S53(const Call&) { return Pop5(2); }

// Without a role the level is 0, which leads to the highest fee in ArtRecordFee.
int32_t LiteracyLevel() { return Role() != nullptr ? Role()->SpecialSkillLevel : 0; }

EffectEnd S57(const Call&) {
    if (!HoldsExactlyOne(40787)) return NoteEnd("身上无武功手札");
    const int32_t level = LiteracyLevel();
    // The fee is worked out from the level at the time of asking. Level 25 gives 25000, and that
    // figure appears both in the question and in the refusal.
    const int32_t fee = ArtRecordFee(level);
    // The fees in the table are all positive, so the cast to unsigned changes no value and only
    // makes both sides of the comparison the same type.
    if (Money() >= static_cast<uint32_t>(fee)) {
        Context().Questions().AskOkCancel(0, ByteString("记录武功要花银两") + std::to_string(fee) + "，要记录吗？",
                                          [](bool ok, int32_t) {
                                              // Only the request is sent. Neither the fee nor the
                                              // level goes with it, and no money is taken on this
                                              // side.
                                              if (ok) Send(152, 5);
                                          });
        return EffectEnd::Now;
    }
    return NoteEnd(ByteString("钱不够，纪录费用：") + std::to_string(fee));
}

EffectEnd S58(const Call& c) {
    // A party member gets no message: the service ends before the door is looked up.
    if (InParty()) return EffectEnd::Now;
    int32_t map = 0, x = 0, y = 0;
    // Without the house handler there is no door to leave by: nothing happens.
    if (!SceneHousing().FindHouseExit(c.scene.CurrentMapId, map, x, y)) return EffectEnd::Now;
    if (MsgSender() != nullptr) SendWindowNotice(*MsgSender(), 2);
    // The pending mark and its tick are set, and walking is stopped, before the session is told to
    // change the scene. Keep that order, so that the scene is already marked when Sd_ChangeScene
    // runs.
    c.scene.ChangeScenePending = true;
    c.scene.ChangeSceneTick = TickNow();
    Tqo_Man* own = Own();
    if (own != nullptr) own->StopWalking();
    // No facing is given for the door: the avatar keeps its own.
    const uint8_t facing = own != nullptr ? own->Direction : 0;
    if (CurrentSession() != nullptr) CurrentSession()->Sd_ChangeScene(map, x, y, facing);
    return EffectEnd::Now;
}

// The own ship in state 7 takes none of the ship services.
bool ShipAnchored() { return Context().Sea().OwnShipState() == 7; }
// The option is sent as a single byte after request number 50. Ship state 7 ends the service
// silently, without a note to the player.
EffectEnd ShipRequest(int32_t option) {
    if (ShipAnchored()) return EffectEnd::Now;
    if (MsgSender() != nullptr) SendShipRequest(*MsgSender(), 50, ByteString(1, static_cast<char>(option)));
    return EffectEnd::Now;
}
EffectEnd S59(const Call&) { return ShipRequest(1); }
EffectEnd S60(const Call&) { return ShipRequest(2); }
EffectEnd S61(const Call&) {
    // The state test stands before SetShipWorkArea, so a ship in state 7 does not get its work
    // area set. A failed setting also keeps option 3 from being sent.
    if (ShipAnchored() || !Context().Sea().SetShipWorkArea()) return EffectEnd::Now;
    return ShipRequest(3);
}
// On the sea headquarters' map the ship request waits while its siege runs.
EffectEnd S62(const Call& c) {
    if (c.scene.CurrentMapId == 9857 && StoredValues().SiegeRunning) return EffectEnd::Now;
    OpenWindow("sea", "TMav_CtrlBoat", "RequestShip", {OwnMap()});
    return EffectEnd::Now;
}

// The casino test comes first because it is the one that tells the player why. Being in a party,
// or having the choice form open already, ends the service without a note.
EffectEnd Shipyard(int32_t a, int32_t b, bool casinoCheck) {
    if (casinoCheck && WindowExists("TMav_Casino")) return NoteEnd("请先离开娱乐场");
    if (InParty() || WindowExists("TMav_MainSelForm")) return EffectEnd::Now;
    OpenWindow("sea", "TMav_MainSelForm", "FillChoices", {a, b});
    return EffectEnd::Now;
}
EffectEnd S63(const Call&) { return Shipyard(1, 2, true); }
// The second choice depends on the map: on map 66 the form is filled with 2 and 5, on others with
// 2 and 3.
EffectEnd S64(const Call&) { return Shipyard(2, OwnMap() == 66 ? 5 : 3, true); }
EffectEnd S69(const Call&) { return Shipyard(2, 4, false); }

EffectEnd S67(const Call&) {
    const Tqo_Man* own = Own();
    if (own != nullptr && own->Horse != nullptr) return NoteEnd("已有马匹跟随");
    if (MsgSender() != nullptr) SendHorseFetch(*MsgSender());
    return EffectEnd::Now;
}
EffectEnd S68(const Call&) {
    const Tqo_Man* own = Own();
    // A missing own character is treated like a missing horse, since the riding state below is
    // read through this pointer.
    if (own == nullptr || own->Horse == nullptr) return NoteEnd("无马匹跟随");
    if (MsgSender() != nullptr) {
        // A rider sends horse request 2 ahead of the stabling request. Swapping the two would ask
        // for stabling while the character still counts as riding.
        if (own->Riding != 0) SendHorseRequest(*MsgSender(), 2);
        SendHorseStable(*MsgSender());
    }
    return EffectEnd::Now;
}

EffectEnd S78(const Call&) {
    // The service has ended by the time the name arrives, so the sender is tested inside the
    // callback and not before the prompt.
    Context().TextPrompt().Prompt(1, "请输入船名", [](bool ok, const ByteString& text) {
        if (!ok) return;
        // Works on a copy and trims spaces and control characters at both ends, inner spaces
        // staying. The casts to unsigned char matter: bytes of Chinese text lie above 127, would
        // be negative as signed char, and would then be cut off as blanks. A name that is empty
        // after trimming is not sent.
        ByteString name = text;
        while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.pop_back();
        while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') name.erase(0, 1);
        if (!name.empty() && MsgSender() != nullptr) SendMiscRequest(*MsgSender(), 12, name);
    });
    return EffectEnd::Now;
}

// Services 79 and 80: the first three checks (follower, away, a pet out).
EffectEnd PetTrainingChecks() {
    // Handled means that the service may go on, and Now that a note was already shown. Both the
    // follower and the active place are needed, as they are separate records of the pet.
    const TRolePet* pet = ActivePet();
    const Tqo_Man* own = Own();
    if (own == nullptr || own->Pet == nullptr) return NoteEnd("目前无Q宝跟随,无法使用此指令");
    if (PetAway()) return NoteEnd("Q宝外出或修行去,无法使用此指令");
    if (pet == nullptr) return NoteEnd("目前无Q宝跟随,无法使用此指令");
    return EffectEnd::Handled;
}
constexpr const char* kPetTrainingRefused = "Q宝成长值不足或修行学费不足也有可能太疲劳或情绪不好 无法修行";

EffectEnd S79(const Call&) {
    if (PetTrainingChecks() == EffectEnd::Now) return EffectEnd::Now;
    // The dereference relies on PetTrainingChecks, which has just refused a null ActivePet. Moving
    // this line above the check would break that.
    const TRolePet& pet = *ActivePet();
    if (pet.Kind == 52009) return NoteEnd("猫头鹰和蝙蝠不能开发职业技能");
    if (pet.JobSkill > 0) return NoteEnd("你的Q宝已开发过职业技能");
    // To pass, the pet needs growth of at least 30000, mood of at least 50 and fatigue of at most
    // 199, and the player 30000 in money. One shared note covers all four failures.
    if (pet.Growth < 30000 || Money() < 30000 || pet.Mood < 50 || pet.Fatigue > 199) return NoteEnd(kPetTrainingRefused);
    if (MsgSender() != nullptr) SendPetLifeSkillLearn(*MsgSender(), ByteString(1, '\0'));
    return EffectEnd::Now;
}

EffectEnd S80(const Call&) {
    if (PetTrainingChecks() == EffectEnd::Now) return EffectEnd::Now;
    const TRolePet& pet = *ActivePet();
    // The same four values as in service 79 with lower bars for two of them: growth from 5000 and
    // money from 3000. Mood and fatigue have equal limits in both services.
    if (pet.Growth > 4999 && Money() > 2999 && pet.Mood > 49 && pet.Fatigue < 200) {
        OpenWindow("pets", "Tzil_SelSkillForm", "ShowChoices");
        return EffectEnd::Now;
    }
    return NoteEnd(kPetTrainingRefused);
}

EffectEnd S83(const Call&) {
    // The least amount that passes is 3000000. The question has the same text as in service 21,
    // but its answer sends request 138 with sub-code 18 directly instead of going through the
    // command panel.
    if (Money() <= 2999999) return NoteEnd("身上钱不够");
    Context().Questions().AskOkCancel(0, "你确定要离婚吗？", [](bool ok, int32_t) {
        if (ok) Send(138, 18);
    });
    return EffectEnd::Now;
}

EffectEnd S84(const Call&) {
    if (OrgId() == 0) return NoteEnd("你不是组织成员");
    Send(152, 94);
    return EffectEnd::Now;
}

EffectEnd PartyContest(int32_t subCode, const char* notInParty) {
    // The locale test comes before the party tests, so where it holds the player sees none of the
    // refusals.
    if (IsSimplifiedChinese(false)) return EffectEnd::Now;
    // Membership is tested before leadership, so a player without a party gets the text of the
    // chosen service and not the one about the leader.
    if (!InParty()) return NoteEnd(notInParty);
    if (!PartyLeader()) return NoteEnd("你不是队长");
    Send(155, subCode);
    return EffectEnd::Now;
}
EffectEnd S86(const Call&) { return PartyContest(11, "你尚未组队无法报名"); }
EffectEnd S87(const Call&) { return PartyContest(12, "你尚未组队无法取消报名"); }
EffectEnd S90(const Call&) { return PartyContest(16, "你尚未组队无法报名"); }
EffectEnd S88(const Call&) {
    if (IsSimplifiedChinese(false)) return EffectEnd::Now;
    OpenWindow("events", "Tuvo_NpcRaceForm", "ShowModal");
    return EffectEnd::Now;
}

EffectEnd S99(const Call&) {
    // The lottery's window finishes the effect when it closes.
    return SceneLottery().OpenPurchaseWindow() ? EffectEnd::Waits : EffectEnd::Now;
}

// Handlers are found only through this table. Numbers below 100 that just send a fixed request,
// such as 29 or 48, have their row in kFixedRows instead. A row numbered 100 or more would not be
// reached, because FindLowService stops at 99.
constexpr Row kLowRows[] = {
    {0, S0},   {1, S1},   {3, S3},   {4, S4},   {5, S5},   {6, S6},   {7, S7},   {8, S8},   {9, S9},   {10, S10},
    {11, S11}, {12, S12}, {13, S13}, {14, S14}, {15, S15}, {16, S16}, {17, S17}, {18, S18}, {19, S19}, {20, S20},
    {21, S21}, {23, S23}, {24, S24}, {25, S25}, {26, S26}, {27, S27}, {28, S28}, {32, S32}, {34, S34},
    {35, S35}, {36, S36}, {37, S37}, {38, S38}, {40, S40}, {41, S41}, {42, S42}, {43, S43}, {44, S44},
    {45, S45}, {46, S46}, {47, S47}, {51, S51}, {52, S52}, {53, S53}, {57, S57}, {58, S58}, {59, S59},
    {60, S60}, {61, S61}, {62, S62}, {63, S63}, {64, S64}, {67, S67}, {68, S68}, {69, S69}, {78, S78},
    {79, S79}, {80, S80}, {83, S83}, {84, S84}, {86, S86}, {87, S87}, {88, S88}, {90, S90}, {99, S99},
};

constexpr std::array<Run, kServices> kLowIndex = IndexRows(kLowRows);

}  // namespace

namespace npc_service {

// Null means that no handler was found. The range is tested before the cast, as a negative number
// would turn into a huge index.
Run FindLowService(int32_t service) {
    return service >= 0 && service < 100 ? kLowIndex[static_cast<size_t>(service)] : nullptr;
}

// The returned pointer refers to the constant table, so it stays valid and must not be freed.
// Service 49, for example, has index 3, the row that holds request 155 with sub-code 1 and byte 1.
const FixedRow* FindFixedService(int32_t service) {
    if (service < 0 || service >= kServices) return nullptr;
    const int8_t k = kFixedIndex[static_cast<size_t>(service)];
    return k < 0 ? nullptr : &kFixedRows[static_cast<size_t>(k)];
}

}  // namespace npc_service

// An empty string means allowed. Buying and taking back require that no pet is active, while the
// other services require one that is present and not away. The first failing test decides the
// text.
ByteString PetMerchantRefusal(PetMerchantService service) {
    using S = PetMerchantService;
    const Tqo_Role* role = Role();
    if (service == S::Buy || service == S::TakeBack) {
        if (service == S::Buy && PetPlacesFull()) return "你目前拥有的Q宝已达最大数量,无法再雇用!";
        if (service == S::TakeBack && !HasAnyPet()) return "目前无Q宝可供领取";
        if (ActivePet() != nullptr)
            return service == S::Buy ? "身上已有一只Q宝,无法再购买,请先寄养" : "身上已有一只Q宝,无法再领取,请先寄养";
        // Buying and taking back end here, so their money is not checked in this function.
        return {};
    }
    // Fostering asks first that the pet carries nothing.
    if (service == S::Foster && role != nullptr && (role->PetMoney != 0 || role->PetCarriesItems()))
        return "目前Q宝还有金钱或物品,无法寄养";
    if (ActivePet() == nullptr) return "目前无Q宝跟随,无法使用此指令";
    if (PetAway())
        return service == S::Foster ? "目前Q宝外出,无法寄放Q宝"
               : service == S::Cure ? "目前Q宝外出,无法治疗"
                                    : "目前Q宝外出,无法休息";
    // These are the largest amounts that are still too little. With 500 in money a cure passes,
    // since 500 is above 499, but fostering is refused until 1000. Resting needs 100.
    const uint32_t atMost = service == S::Foster ? 999 : service == S::Cure ? 499 : 99;
    if (Money() <= atMost) return "银两不足,无法使用此功能";
    return {};
}

void RunPetMerchantService(PetMerchantService service) {
    // Buying is handled before the sender is tested, because it only opens the store window.
    if (service == PetMerchantService::Buy) {
        OpenWindow("pets", "Tzv_PetStoreForm", "RefreshAndShow");
        return;
    }
    if (MsgSender() == nullptr) return;
    switch (service) {
        case PetMerchantService::Cure: return SendPetCure(*MsgSender());
        case PetMerchantService::Foster: return SendPetFoster(*MsgSender());
        case PetMerchantService::TakeBack: return SendPetHire(*MsgSender());
        // Resting has no case of its own and is served by this default, so a new service value
        // would also send request 20 until it gets a case.
        default: return SendPetRequest20(*MsgSender());
    }
}

int32_t JailMapOfSect(int32_t sect) {
    struct Jail {
        int16_t sect;
        int16_t map;
    };
    static constexpr Jail kJails[] = {{10, 2446}, {11, 2505}, {12, 4103}, {13, 1520}, {14, 6203},  {15, 2206},
                                      {16, 4505}, {19, 2106}, {20, 3504}, {21, 10333}, {22, 6121}, {23, 4306},
                                      {24, 3406}, {25, 4385}, {26, 5202}, {27, 6122},  {32, 3102}, {33, 1206},
                                      {35, 3207}, {36, 5102}};
    for (const Jail& j : kJails)
        if (j.sect == sect) return j.map;
    // These sects are known but have no map in the table. Their -1 keeps them apart from the 0
    // that any other unlisted sect gets.
    if (sect == 17 || sect == 18 || (sect >= 28 && sect <= 31) || sect == 34 || sect == 37 || (sect >= 52 && sect <= 55))
        return -1;
    return 0;
}

int32_t ArtRecordFee(int32_t literacyLevel) {
    static constexpr int32_t kFees[] = {50000, 40000, 30000, 25000, 20000, 15000, 10000, 9000, 8000, 7000, 6000, 5000};
    // Levels of 0 and below take the first fee, and from level 1 each ten levels move one step on.
    // Levels 1 to 9 give index 1 and 40000, level 95 gives index 10 and 6000, and level 100
    // reaches index 11, the last entry, with 5000.
    const int32_t index = literacyLevel <= 0 ? 0 : literacyLevel / 10 + 1;
    // Level 110 and above lie past the table: they pay its last fee.
    return kFees[static_cast<size_t>(std::min<int32_t>(index, 11))];
}

}  // namespace qc
