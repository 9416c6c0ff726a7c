/*
 * Connects the growth windows to the rest of the client. Other subsystems reach them by three
 * routes that Install sets up: link objects placed in slots, a table of window classes by name,
 * and the scene's table of openers by name. The link objects hold no data and pass each call on to
 * the free functions of the window units, some after a check or a conversion. The link objects
 * must outlive the slots' use of them, so they sit in the state store and not on the stack of
 * Install.
 */
#include "features/growth/growth_module.h"
#include "features/growth/item_effect_handler.h"
#include "features/growth/uvo_threeturnrolewugon.h"

#include <utility>

#include "base/single_state.h"
#include "core/battle_window_closers.h"
#include "core/core_module.h"
#include "features/growth/b_devilform.h"
#include "features/growth/b_setbackmusicform.h"
#include "features/growth/card_system.h"
#include "features/growth/day_login.h"
#include "features/growth/item_exchange.h"
#include "features/growth/uvo_monthcard.h"
#include "features/growth/uvo_expelgang.h"
#include "features/growth/uvo_newholy.h"
#include "features/growth/uvo_zonecompound.h"
#include "features/growth/growth_handlers.h"
#include "features/growth/list_builder.h"
#include "features/growth/lottery_windows.h"
#include "features/growth/uvo_drillwugon.h"
#include "features/growth/uvo_exchangepoint.h"
#include "features/growth/uvo_god_angel.h"
#include "features/growth/uvo_okcancelform.h"
#include "features/growth/uvo_repairbox.h"
#include "features/growth/uvo_phcamera.h"
#include "features/growth/vy_gmform.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "features/growth/vy_delskillform.h"
#include "features/growth/vy_gmlists.h"
#include "kungfu/study_handlers.h"
#include "features/growth/vy_transmigration.h"
#include "scene/scene_module.h"
#include "ui/growth_key_links.h"
#include "windows/growth_window_links.h"
#include "windows/item_shared_lists.h"

namespace qc {

void GrowthModule::RegisterMessages(MessageRegistry& messages) {
    RegisterGrowthHandlers(messages);
}

namespace {

class GrowthKindListBuilder final : public ListBuilderLink {
public:
    // The qc:: prefix matters here and in the classes below: without it the name would find the
    // method itself, which would call itself without end.
    void BuildListPopup(uint8_t kind, const ByteString& text) override { qc::BuildListPopup(kind, text); }
};

// The growth windows that other subsystems' handlers open.
class GrowthWindows final : public GrowthWindowLinks {
public:
    void OpenRebirthWindow(uint8_t subCode, const ByteString& values) override { qc::OpenRebirthWindow(subCode, values); }
    void CloseRebirthWindow() override { qc::CloseRebirthWindow(); }
    void OpenStanceQuestion() override { qc::OpenStanceQuestion(); }
    // The callback arrives by value and is moved on, so this method must not use it after the
    // call.
    void AskSlotDoubleUp(uint8_t choice, std::function<void(bool)> slotInput) override {
        qc::AskSlotDoubleUp(choice, std::move(slotInput));
    }
    bool OpenGreetingCard() override { return OpenBeatifyCard(); }
    void OpenMartialArtPoints(uint8_t kind) override { OpenDrillWugon(kind); }
    bool UseGhostPetItem() override { return qc::UseGhostPetItem(false); }
    void GhostPetStatus(uint8_t kind, uint32_t value) override { qc::GhostPetStatus(kind, value); }
    void GhostPetNamed(const ByteString& name) override { qc::GhostPetNamed(name); }
    void GhostPetCharmTraded() override { qc::GhostPetCharmTraded(); }
    void OpenRepairBox(uint16_t boxId, uint8_t itemByte) override { qc::OpenRepairBox(boxId, itemByte); }
    // The link's cap type and the window's are separate, so the entries are copied field by field,
    // in their order. An empty list passes on an empty table, and the window's own result goes
    // back to the caller.
    bool FillMartialArtCaps(const std::vector<ArtCap>& caps) override {
        std::vector<Tuvo_DrillWugon::Cap> table;
        table.reserve(caps.size());
        for (const ArtCap& c : caps) table.push_back({c.art, c.level, c.value});
        return FillDrillWugonCaps(table);
    }
    void ShowGmLockList(const std::vector<ByteString>& lines) override { qc::ShowGmLockList(lines); }
    void ShowGmAttributeList(const std::vector<ByteString>& lines) override { qc::ShowGmAttributeList(lines); }
    void ShowPlayerInspection(const std::vector<ByteString>& lines, int32_t lineCount) override {
        qc::ShowPlayerInspection(lines, lineCount);
    }
};

// What the key router hands on: the screenshot's side record and the game master's window.
class GrowthKeys final : public GrowthKeyLinks {
public:
    void WriteSideRecord(const std::filesystem::path& picture, const ByteString& shotTime) override {
        WriteScreenshotSideRecord(picture, shotTime);
    }
    void OpenGmWindow() override { qc::OpenGmWindow(); }
    ByteString GmTypedName() override { return qc::GmTypedName(); }
    // Sends the jump again to the target that the game master's form remembers. A target of 0
    // counts as none, and without the form or a sender nothing happens.
    void RepeatGmJump() override {
        if (GmForm() != nullptr && GmForm()->JumpTarget != 0 && MsgSender() != nullptr)
            SendGmCommand(*MsgSender(), GmForm()->JumpTarget, 3);
    }
    // The command window recorded the function it replays, so it exists.
    void ReplayGmWatch(int32_t playerId) override {
        if (GmForm() != nullptr) GmForm()->WatchIdEntered(true, playerId);
    }
    void ReplayGmDisplaySwitches() override {
        if (GmForm() != nullptr) GmForm()->ToggleDisplaySwitches();
    }
};

// The slots keep plain addresses of these three members, so the struct has to stay in place for as
// long as anything calls through the slots.
struct FeaturesGrowthListLinkInstances {
    GrowthKindListBuilder Link;
    GrowthWindows Windows;
    GrowthKeys Keys;
};

}  // namespace

// The slots and the class table are filled in every case; the openers at the end are added only
// when the context has a scene module. None of the lambdas registered here captures anything, so
// they stay valid after this method returns.
void GrowthModule::Install(ClientContext& context) {
    FeaturesGrowthListLinkInstances& links = Instance<FeaturesGrowthListLinkInstances>();
    InstalledListBuilder() = &links.Link;
    GrowthWindowSlot().Set(&links.Windows);
    GrowthKeySlot().Set(&links.Keys);
    InstallLotteryWindowLinks();
    // This link is not part of the struct above: its object is a static inside the function that
    // installs it.
    InstallKillBoardLink();
    OnSkillsDeleted() = [] { RefreshSkillDeletion(); };
    InstallGuardianWindows(context);
    WindowFactories& windows = WindowClasses(context);
    // The string is the key that callers look up, so it has to match their spelling exactly. A
    // class entry only tells how to make the window; the openers below are separate entries, even
    // where they use the same name.
    windows.Add<TDay_Login>("TDay_Login");
    windows.Add<TUvo_ThreeTurnRoleWugon>("TUvo_ThreeTurnRoleWugon");
    InstallThreeTurnRoleWugon(context);
    windows.Add<TVyTransmigration>("TVyTransmigration");
    // This constructor takes an argument, so a lambda stands in for the plain class entry. Its
    // return type is written out because it would otherwise be the derived pointer and not the
    // common base.
    windows.Add("TVy_GMForm", []() -> Tqo_GrBasic* { return new TVy_GMForm(100); });
    windows.Add<TB_ChangeGiftForm>("TB_ChangeGiftForm");
    windows.Add<TB_ChooseWordForm>("TB_ChooseWordForm");
    windows.Add<TB_ChangeWordForm>("TB_ChangeWordForm");
    windows.Add<TUvo_God_Angel>("TUvo_God_Angel");
    windows.Add<TUvo_God_Angel_Point>("TUvo_God_Angel_Point");
    windows.Add<Tuvo_OkCancelForm>("Tuvo_OkCancelForm");
    windows.Add<TUvo_ReadBeatifyCard>("TUvo_ReadBeatifyCard");
    windows.Add<Tuvo_ExchangePoint>("Tuvo_ExchangePoint");
    windows.Add<Tuvo_DrillWugon>("Tuvo_DrillWugon");
    windows.Add<TVy_LockForm>("TVy_LockForm");
    windows.Add<TVy_DelSKillForm>("TVy_DelSKillForm");
    windows.Add<Tzil_PickSkillPtForm>("Tzil_PickSkillPtForm");
    windows.Add<TB_DevilForm>("TB_DevilForm");
    windows.Add<Tuvo_RepairBox>("Tuvo_RepairBox");
    windows.Add<TB_SetBackMusicForm>("TB_SetBackMusicForm");
    windows.Add<TVy_ShowAtrForm>("TVy_ShowAtrForm");
    windows.Add<TUVO_SelForm>("TUVO_SelForm");
    windows.Add<TItem_Exchange>("TItem_Exchange");
    windows.Add<TUvo_ExpelGang>("TUvo_ExpelGang");
    windows.Add<TCard_System>("TCard_System");
    windows.Add<Tuvo_ZoneCompound_Pop>("Tuvo_ZoneCompound_Pop");
    windows.Add<Tuvo_ZoneCompound>("Tuvo_ZoneCompound");
    windows.Add("Tuvo_NewHoly", []() -> Tqo_GrBasic* { return new Tuvo_NewHoly(1); });
    // The window pointer is looked up when the reset runs, not now, since the window may be opened
    // and closed many times after this registration.
    SetBattleStartReset("growth", [] {
        if (NewHolyWindow() != nullptr) NewHolyWindow()->CloseWindow();
    });
    windows.Add<Tuvo_HolyGrowItem>("Tuvo_HolyGrowItem");
    windows.Add<TInputEditForm>("TInputEditForm");
    InstallHolyBeastWindows();
    windows.Add<Tuvo_MonthCard_info_type>("Tuvo_MonthCard_info_type");
    windows.Add<Tuvo_InputPriceForm>("Tuvo_InputPriceForm");
    // The command panel (8016) and the session values (20/4) open the daily-login window through the scene's window table.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        // Each opener is a pair: one function tells whether the window is open at this moment, the
        // other opens it. Both go through the window's current pointer or its opening function, so
        // an entry stays right after the window has been closed and made anew. The call's details
        // are ignored except by the service menu and the card list.
        NpcServiceWindows::Opener opener;
        opener.exists = [] { return Day_Login() != nullptr; };
        opener.open = [](const NpcWindowCall&) { OpenDayLogin(); };
        scene->NpcWindows().Register("TDay_Login", std::move(opener));
        NpcServiceWindows::Opener points;
        points.exists = [] { return ExchangePointWindow() != nullptr; };
        points.open = [](const NpcWindowCall&) { OpenExchangePoint(); };
        scene->NpcWindows().Register("Tuvo_ExchangePoint", std::move(points));
        NpcServiceWindows::Opener music;
        music.exists = [] { return BackMusicWindow() != nullptr; };
        music.open = [](const NpcWindowCall&) { OpenBackMusicChooser(); };
        scene->NpcWindows().Register("TB_SetBackMusicForm", std::move(music));
        NpcServiceWindows::Opener deletion;
        deletion.exists = [] { return DelSkillForm() != nullptr; };
        deletion.open = [](const NpcWindowCall&) { OpenSkillDeletion(); };
        scene->NpcWindows().Register("TVy_DelSKillForm", std::move(deletion));
        NpcServiceWindows::Opener exchange;
        exchange.exists = [] { return ItemExchangeWindow() != nullptr; };
        exchange.open = [](const NpcWindowCall&) { OpenItemExchange(); };
        scene->NpcWindows().Register("TItem_Exchange", std::move(exchange));
        NpcServiceWindows::Opener expel;
        expel.exists = [] { return ExpelGangWindow() != nullptr; };
        expel.open = [](const NpcWindowCall&) { OpenExpelGang(); };
        scene->NpcWindows().Register("TUvo_ExpelGang", std::move(expel));
        // A card item (kind 44) opens the card-set window.
        NpcServiceWindows::Opener cards;
        cards.exists = [] { return CardSystemWindow() != nullptr; };
        cards.open = [](const NpcWindowCall&) { OpenCardSystem(); };
        scene->NpcWindows().Register("TCard_System", std::move(cards));
        // A click on a headquarters work building (kind in the call) opens the service menu;
        // the command panel opens the leader's feeding-unit prompt.
        NpcServiceWindows::Opener service;
        service.exists = [] { return ZoneCompoundMenu() != nullptr; };
        service.open = [](const NpcWindowCall& call) {
            // A call without values opens the menu for kind 0; reading the first element of an
            // empty list would be undefined.
            OpenHeadquartersServiceMenu(call.values.empty() ? 0 : call.values[0]);
        };
        scene->NpcWindows().Register("Tuvo_ZoneCompound_Pop", std::move(service));
        // The key is the general name of the input form, but the entry opens just one use of it,
        // the feeding amount prompt.
        NpcServiceWindows::Opener amount;
        amount.exists = [] { return FeedAmountWindow() != nullptr; };
        amount.open = [](const NpcWindowCall&) { OpenFeedAmountPrompt(); };
        scene->NpcWindows().Register("TInputEditForm", std::move(amount));
        // The server's stored-value card list (nine values and a name per offer).
        NpcServiceWindows::Opener market;
        market.exists = [] { return MonthCardWindow() != nullptr; };
        market.open = [](const NpcWindowCall& call) {
            // Any other operation leaves the window as it is.
            if (call.operation != "ShowCards") return;
            std::vector<StoredCardOffer> offers;
            // An offer needs its name and all nine of its values. With 3 names and 20 values the
            // last indexes needed are 8, 17 and 26, so two offers are read and the incomplete
            // third is dropped.
            for (std::size_t i = 0; i < call.lines.size() && 9 * i + 8 < call.values.size(); ++i) {
                const int32_t* v = &call.values[9 * i];
                // The name sits between the eighth and ninth value, so the order here follows the
                // offer's fields and not the call's. The casts keep only the low 16 or 8 bits; the
                // first and fourth values pass whole.
                offers.push_back({v[0], static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2]), v[3],
                                  static_cast<uint16_t>(v[4]), static_cast<uint16_t>(v[5]), static_cast<uint16_t>(v[6]),
                                  static_cast<uint8_t>(v[7]), call.lines[i], static_cast<uint8_t>(v[8])});
            }
            // This runs even when no offer was complete, so the window is then given an empty
            // list.
            ShowStoredCardOffers(offers);
        };
        scene->NpcWindows().Register("Tuvo_MonthCard_info_type", std::move(market));
    }
}

}  // namespace qc
