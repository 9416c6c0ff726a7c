/*
 * Plugs the pets feature into the client: handlers for server messages, a hook for the start of a
 * battle, named factories for the feature's windows, and the pet service kept in the client
 * context. When a scene module is found, Install also fills its NPC window registry, so that an
 * NPC service can ask for a window by class name and pass it a list of numbers. The closer and the
 * openers written out here keep no window pointer. They go through each window's global accessor
 * or open function when they run, because a window may be created or freed long after Install has
 * returned.
 */
#include "features/pets/pets_module.h"

#include "core/battle_window_closers.h"
#include "core/core_module.h"
#include "core/client_context.h"
#include "features/pets/companion_state.h"
#include "features/pets/contest_prize_form.h"
#include "features/pets/contest_query_forms.h"
#include "features/pets/face_picker.h"
#include "features/pets/gift_windows.h"
#include "features/pets/npc_role_select.h"
#include "features/pets/zv_airlightlist.h"
#include "features/pets/mercenary_windows.h"
#include "features/pets/pets_handlers.h"
#include "features/pets/pets_service.h"
#include "features/pets/prison_list_handlers.h"
#include "features/pets/qo_horseform.h"
#include "features/pets/uvo_petbankform.h"
#include "features/pets/uvo_petlifeskillform.h"
#include "features/pets/zil_cutbbinfoform.h"
#include "features/pets/zil_petskillform.h"
#include "features/pets/zv_petform.h"
#include "features/pets/zv_petpointform.h"
#include "features/pets/zv_pettradeform.h"
#include "features/pets/zv_petlistform.h"
#include "features/pets/zv_petstoreform.h"
#include "features/pets/zv_faceoffform.h"
#include "features/pets/zv_purelistform.h"
#include "features/pets/zv_textinputform.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"

namespace qc {

void PetsModule::RegisterMessages(MessageRegistry& messages) {
    RegisterPetMessageHandlers(messages);
    RegisterPrisonListHandlers(messages);
}

void PetsModule::Install(ClientContext& context) {
    // The gift (flower), list, face, mercenary and sky-lantern windows hide when a battle
    // starts.
    SetBattleWindowCloser("pets", [] {
        // The list is built each time the closer runs, so it holds the window pointers of that
        // moment; a window that does not exist yet is null and is skipped. The casts give the
        // braced list one element type, without which the loop would not compile. A window that is
        // already hidden is left alone.
        for (Tqo_GrBasic* w : {static_cast<Tqo_GrBasic*>(Zv_GiveFlowerForm()), static_cast<Tqo_GrBasic*>(PureListForm()),
                               static_cast<Tqo_GrBasic*>(Zv_FaceOffForm()), static_cast<Tqo_GrBasic*>(Zv_MercenaryForm()),
                               static_cast<Tqo_GrBasic*>(Zv_AirLightForm())})
            if (w != nullptr && w->Visible && MenuHandler() != nullptr) MenuHandler()->HideLater(w);
    });
    // The compiler does not tie the template argument to the string, so a new line has to spell
    // the class name the same way in both places.
    WindowFactories& windows = WindowClasses(context);
    windows.Add<Tzv_PetForm>("Tzv_PetForm");
    windows.Add<Tzv_TextInputForm>("Tzv_TextInputForm");
    windows.Add<Tzv_MercenaryForm>("Tzv_MercenaryForm");
    windows.Add<Tzv_ListForm>("Tzv_ListForm");
    windows.Add<Tqo_HorseNameForm>("Tqo_HorseNameForm");
    windows.Add<Tzv_PetPointForm>("Tzv_PetPointForm");
    windows.Add<Tzil_PetSkillForm>("Tzil_PetSkillForm");
    windows.Add<Tzil_SelSkillForm>("Tzil_SelSkillForm");
    windows.Add<Tzv_PetStoreForm>("Tzv_PetStoreForm");
    windows.Add<Tzv_PetListForm>("Tzv_PetListForm");
    windows.Add<Tqo_WugonRaceForm>("Tqo_WugonRaceForm");
    windows.Add<Tqo_WugonHistoryForm>("Tqo_WugonHistoryForm");
    windows.Add<Tqo_FactionRaceForm>("Tqo_FactionRaceForm");
    windows.Add<Tqo_FactionHistoryForm>("Tqo_FactionHistoryForm");
    windows.Add<Tuvo_NpcRaceForm>("Tuvo_NpcRaceForm");
    windows.Add<Tuvo_SelectNpcRole>("Tuvo_SelectNpcRole");
    windows.Add<Tzv_AirLightList>("Tzv_AirLightList");
    windows.Add<Tzv_OrgMemberForm>("Tzv_OrgMemberForm");
    windows.Add<Tqo_PrizeForm>("Tqo_PrizeForm");
    InstallOrderImageLink();
    windows.Add<Tzv_PureListForm>("Tzv_PureListForm");
    windows.Add<TUvo_FaceOffForm2>("TUvo_FaceOffForm2");
    windows.Add<Tuvo_PetBankForm>("Tuvo_PetBankForm");
    windows.Add<Tuvo_InputEditForm>("Tuvo_InputEditForm");
    windows.Add<Tzv_PetTradeForm>("Tzv_PetTradeForm");
    windows.Add<Tzv_ItemSelectForm>("Tzv_ItemSelectForm");
    windows.Add<Tuvo_PetLifeSkillForm>("Tuvo_PetLifeSkillForm");
    windows.Add<Tzil_SearchFriPop>("Tzil_SearchFriPop");
    windows.Add<Tqo_HorseForm>("Tqo_HorseForm");
    windows.Add<Tzil_CutBBInfoForm>("Tzil_CutBBInfoForm");
    windows.Add<Tzil_CastrateInfo>("Tzil_CastrateInfo");
    windows.Add<Tzv_GiveFlowerForm>("Tzv_GiveFlowerForm");
    windows.Add<Tzv_AirLightForm>("Tzv_AirLightForm");
    windows.Add<Tzv_ListBoxForm>("Tzv_ListBoxForm");
    windows.Add<Tzv_FaceOffForm>("Tzv_FaceOffForm");
    windows.Add<TUvo_FaceOffForm>("TUvo_FaceOffForm");

    // Ownership of the service passes to the context; the module keeps no pointer to it.
    context.pets.Own(std::make_unique<PetWindowsService>());

    // The mercenary merchant's services open the window on a page (1 hire, 2 claim, 3
    // dismiss; the claim list waits for 183/3), and the house handler opens the house
    // purchase page for the selected plot.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        // An opener is a pair: exists tells whether the window is there now, open acts on one call
        // from the scene. These lambdas capture nothing, so they stay valid after Install returns
        // and the opener has been moved into the registry.
        NpcServiceWindows::Opener opener;
        opener.exists = [] { return Zv_MercenaryForm() != nullptr; };
        // Two operations are recognised by name and any other one falls through to the claim list.
        // A missing house value counts as 0, so the values {7} call ShowHousePurchasePage(7, 0).
        // For the claim list, a call without values leaves the requested page as it was set
        // before.
        opener.open = [](const NpcWindowCall& call) {
            if (call.operation == "ShowHireList") return ShowMercenaryHireList();
            if (call.operation == "ShowHousePage")
                return ShowHousePurchasePage(call.values.size() > 0 ? call.values[0] : 0,
                                             call.values.size() > 1 ? call.values[1] : 0);
            // The claim list: the window waits hidden for the list the server sends.
            if (!call.values.empty()) MercenaryRequestedPage() = call.values.front();
            // MercenaryWindow gives a reference, so from here on there is a form for the server's
            // list to fill. The page was stored first, so it is already known when that list
            // arrives.
            Tzv_MercenaryForm& form = MercenaryWindow();
            if (MenuHandler() != nullptr) MenuHandler()->HideLater(&form);
        };
        scene->NpcWindows().Register("Tzv_MercenaryForm", std::move(opener));
        // The pet-skill service has checked the pet, the money and the mood already.
        NpcServiceWindows::Opener skills;
        // Each window gets an Opener variable of its own, since the one before it has been moved
        // from by its Register call.
        skills.exists = [] { return Zil_SelSkillForm() != nullptr; };
        skills.open = [](const NpcWindowCall&) { OpenSelSkillWindow(); };
        scene->NpcWindows().Register("Tzil_SelSkillForm", std::move(skills));
        // The pet keeper's service has refused full pet places and an active pet already.
        NpcServiceWindows::Opener shop;
        shop.exists = [] { return Zv_PetStoreForm() != nullptr; };
        shop.open = [](const NpcWindowCall&) { OpenPetStoreWindow(); };
        scene->NpcWindows().Register("Tzv_PetStoreForm", std::move(shop));

        // A costume item's use: {costume code, target (10 the own child)}.
        NpcServiceWindows::Opener costume;
        costume.exists = [] { return Zil_CutBBInfoForm() != nullptr; };
        // Without a costume code there is nothing to list, so an empty call does nothing. The
        // target may be left out and is then 0: {501} opens costume 501 for target 0, {501, 10}
        // for target 10. The target is cut to 8 bits.
        costume.open = [](const NpcWindowCall& call) {
            if (call.values.empty()) return;
            OpenCostumeList(call.values[0], static_cast<uint8_t>(call.values.size() > 1 ? call.values[1] : 0));
        };
        scene->NpcWindows().Register("Tzil_CutBBInfoForm", std::move(costume));
        NpcServiceWindows::Opener castration;
        castration.exists = [] { return Zil_CastrateInfo() != nullptr; };
        castration.open = [](const NpcWindowCall&) { OpenCastrationWarning(); };
        scene->NpcWindows().Register("Tzil_CastrateInfo", std::move(castration));
        // The Install helpers from here on receive the same registry and the scene module itself
        // stays out of their signatures.
        InstallContestWindowOpeners(scene->NpcWindows());
        InstallNpcRoleSelectOpener(scene->NpcWindows());
        InstallOrgRosterOpener(scene->NpcWindows());
        NpcServiceWindows::Opener prompt;
        prompt.exists = [] { return Zv_TextInputForm() != nullptr; };
        // The text input window is a general one, but a scene call under its name leads to the
        // merge prompt whatever the operation or the values are.
        prompt.open = [](const NpcWindowCall&) { PromptOrgMerge(); };
        scene->NpcWindows().Register("Tzv_TextInputForm", std::move(prompt));
        InstallPrisonListOpener(scene->NpcWindows());
        InstallStallLookPickerOpener(scene->NpcWindows());
        InstallGiftWindowOpeners(scene->NpcWindows());
        InstallFacePickerOpeners(scene->NpcWindows());
    }
}

}  // namespace qc
