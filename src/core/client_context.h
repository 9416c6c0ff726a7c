// ClientContext: the one object through which the subsystems of the client reach each
// other. It owns the message registry, the typed services that subsystems offer
// (message log, world, own character, scene, battle ...) and the subsystems' modules
// (core/client_module.h). Every service starts as its null form, a test double that
// answers neutrally and logs nothing; the modules, added and installed by the composition
// root (src/root/), install the real ones (a test holds that none is left null). A lower layer that must call a higher one calls
// it through a service here, never by including it.
//
// The program has one context (Context()); tests build their own and install it with
// ScopedContext. The context owns the store of single instances (base/single_state.h):
// while it is the context in use, its store is the one in use. Every context shares the
// process store (where what runs before it, data roots, logs, fixed tables, is kept), so
// the single instances behave as the globals they replaced; a test that wants fresh ones
// builds its context with OwnState.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/client_module.h"
#include "core/services/battle_service.h"
#include "core/services/cart_service.h"
#include "core/services/control_bar_service.h"
#include "core/services/crafting_world_service.h"
#include "core/services/data_checksum_service.h"
#include "core/services/feature_message_service.h"
#include "core/services/game_stage_service.h"
#include "core/services/helper_service.h"
#include "core/services/item_use_service.h"
#include "core/services/layout_grid_service.h"
#include "core/services/mall_service.h"
#include "core/services/message_log_service.h"
#include "core/services/own_character_service.h"
#include "core/services/pet_service.h"
#include "core/services/question_service.h"
#include "core/services/scene_service.h"
#include "core/services/sea_service.h"
#include "core/services/small_game_service.h"
#include "core/services/stage_screen_service.h"
#include "core/services/text_prompt_service.h"
#include "core/services/windows_service.h"
#include "core/services/world_service.h"
#include "core/stage_flag_sets.h"
#include "core/stage_weapon_records.h"
#include "base/errors.h"
#include "base/random.h"
#include "base/single_state.h"
#include "net/msg_registry.h"
#include "net/net_world.h"

namespace qc {

// What every service slot tells of itself: its name and whether it holds its null form.
class ServiceSlotBase {
public:
    ServiceSlotBase(std::vector<const ServiceSlotBase*>& slots, const char* name) : name_(name) {
        slots.push_back(this);
    }
    virtual ~ServiceSlotBase() = default;
    ServiceSlotBase(const ServiceSlotBase&) = delete;
    ServiceSlotBase& operator=(const ServiceSlotBase&) = delete;
    const char* Name() const { return name_; }
    virtual bool IsNullForm() const = 0;

private:
    const char* name_;
};

// One service of the context: the installed form, or the null form when none is.
template <class Service, class Null>
class ServiceSlot final : public ServiceSlotBase {
public:
    using ServiceSlotBase::ServiceSlotBase;
    Service& Get() const { return current_ ? *current_ : null_; }
    // Installs a service the caller keeps alive (null restores the null form).
    void Set(Service* service) {
        owned_.reset();
        current_ = service;
    }
    // Installs a service the context owns.
    void Own(std::unique_ptr<Service> service) {
        owned_ = std::move(service);
        current_ = owned_.get();
    }
    bool Built() const { return current_ != nullptr; }
    bool IsNullForm() const override { return current_ == nullptr; }

private:
    mutable Null null_;
    Service* current_ = nullptr;
    std::unique_ptr<Service> owned_;
};

class ClientContext {
    // First, so that the modules outlive the services they installed (a service may
    // refer to a manager its module owns); they go in reverse order of adding.
    ModuleSet modules_;

public:
    ClientContext() = default;
    // The program's context: its single instances are the process store's (the default).
    struct ProcessState {};
    explicit ClientContext(ProcessState) {}
    // A context with a store of its own, freed with it: fresh single instances.
    struct OwnState {};
    explicit ClientContext(OwnState) : state_(&ownState_) {}
    // Frees the single instances it still owns (TearDownSingleInstances), then its store,
    // with its store in use while they go.
    ~ClientContext();
    ClientContext(const ClientContext&) = delete;
    ClientContext& operator=(const ClientContext&) = delete;

    MessageRegistry& Messages() { return messages_; }
    RandomSource& Random() { return qc::Random(); }

    MessageLogService& MessageLog() const { return messageLog.Get(); }
    WorldService& World() const { return world.Get(); }
    OwnCharacterService& OwnCharacter() const { return ownCharacter.Get(); }
    SceneService& Scene() const { return scene.Get(); }
    BattleService& Battle() const { return battle.Get(); }
    StageScreenService& StageScreen() const { return stageScreen.Get(); }
    GameStageService& GameStage() const { return gameStage.Get(); }
    DataChecksumService& DataChecksum() const { return dataChecksum.Get(); }
    WindowsService& Windows() const { return windows.Get(); }
    ControlBarService& ControlBar() const { return controlBar.Get(); }
    FeatureMessageService& FeatureMessages() const { return featureMessages.Get(); }
    ItemUseService& ItemUse() const { return itemUse.Get(); }
    // The stage controller's flag sets, kept for the whole run.
    StageFlagSets& StageFlags() { return stageFlags_; }
    // The stage controller's weapon and foster records, kept for the whole run.
    StageWeaponRecords& WeaponRecords() { return weaponRecords_; }
    MallService& Mall() const { return mall.Get(); }
    CartService& Carts() const { return carts.Get(); }
    TextPromptService& TextPrompt() const { return textPrompt.Get(); }
    PetService& Pets() const { return pets.Get(); }
    CraftingWorldService& CraftingWorld() const { return craftingWorld.Get(); }
    SeaService& Sea() const { return sea.Get(); }
    SmallGameService& SmallGames() const { return smallGames.Get(); }
    QuestionService& Questions() const { return questions.Get(); }
    LayoutGridService& LayoutGrid() const { return layoutGrid.Get(); }
    HelperService& Helper() const { return helper.Get(); }

    // ---- modules ----
    // Adds the one module of class M (the composition root adds them in layer order).
    template <class M, class... Args>
    M& AddModule(Args&&... args) {
        return modules_.Add(std::make_unique<M>(std::forward<Args>(args)...));
    }
    // The module of class M, or null when it was not added: an index, cheap on any path.
    template <class M>
    M* FindModule() const {
        return modules_.Find<M>();
    }
    // The module of class M; a start-up error when it was not added.
    template <class M>
    M& Module() const {
        M* m = modules_.Find<M>();
        if (m == nullptr) throw GameError("module not installed");
        return *m;
    }
    // Every module, in the order added.
    const std::vector<std::unique_ptr<ClientModule>>& Modules() const { return modules_.All(); }

    // ---- single instances ----
    // The single objects that the game names (StageCtrl, GameSet, NoteForm ...) stay
    // reachable through their global pointers, but the context owns them: Adopt stores
    // `instance` in `global` and frees it at teardown, in the reverse order of adoption.
    // Code that frees such an object earlier clears the global, and the teardown then
    // finds nothing left to free.
    template <class T>
    T* Adopt(T*& global, T* instance) {
        global = instance;
        T** slot = &global;
        teardown_.emplace_back([slot] {
            T* p = *slot;
            *slot = nullptr;
            delete p;
        });
        return instance;
    }
    // Frees every adopted instance, last adopted first.
    void TearDownSingleInstances();
    // The store of single instances in use while this context is.
    StateStore& State() { return *state_; }

    // What the net layer asks of the world (net/net_world.h): the context owns it and
    // makes it the net layer's view until the context goes.
    void InstallNetWorld(std::unique_ptr<NetWorld> world);

    // Every service slot, in the order declared below.
    const std::vector<const ServiceSlotBase*>& ServiceSlots() const { return slots_; }

private:
    std::vector<const ServiceSlotBase*> slots_;  // before the slots, which add themselves

public:
    // The slots, for the modules and tests to install services.
    ServiceSlot<MessageLogService, NullMessageLogService> messageLog{slots_, "messageLog"};
    ServiceSlot<WorldService, NullWorldService> world{slots_, "world"};
    ServiceSlot<OwnCharacterService, NullOwnCharacterService> ownCharacter{slots_, "ownCharacter"};
    ServiceSlot<SceneService, NullSceneService> scene{slots_, "scene"};
    ServiceSlot<BattleService, NullBattleService> battle{slots_, "battle"};
    ServiceSlot<StageScreenService, NullStageScreenService> stageScreen{slots_, "stageScreen"};
    ServiceSlot<GameStageService, NullGameStageService> gameStage{slots_, "gameStage"};
    ServiceSlot<DataChecksumService, NullDataChecksumService> dataChecksum{slots_, "dataChecksum"};
    ServiceSlot<WindowsService, NullWindowsService> windows{slots_, "windows"};
    ServiceSlot<ControlBarService, NullControlBarService> controlBar{slots_, "controlBar"};
    ServiceSlot<FeatureMessageService, FeatureMessageService> featureMessages{slots_, "featureMessages"};
    ServiceSlot<ItemUseService, NullItemUseService> itemUse{slots_, "itemUse"};
    ServiceSlot<MallService, NullMallService> mall{slots_, "mall"};
    ServiceSlot<CartService, NullCartService> carts{slots_, "carts"};
    ServiceSlot<TextPromptService, NullTextPromptService> textPrompt{slots_, "textPrompt"};
    ServiceSlot<PetService, NullPetService> pets{slots_, "pets"};
    ServiceSlot<CraftingWorldService, NullCraftingWorldService> craftingWorld{slots_, "craftingWorld"};
    ServiceSlot<SeaService, NullSeaService> sea{slots_, "sea"};
    ServiceSlot<SmallGameService, NullSmallGameService> smallGames{slots_, "smallGames"};
    ServiceSlot<QuestionService, QuestionService> questions{slots_, "questions"};
    ServiceSlot<LayoutGridService, NullLayoutGridService> layoutGrid{slots_, "layoutGrid"};
    ServiceSlot<HelperService, HelperService> helper{slots_, "helper"};

private:
    friend class ScopedContext;

    // This context's own store when built with OwnState, cleared by the destructor.
    StateStore ownState_;
    StateStore* state_ = &ProcessStateStore();
    bool wasCurrent_ = false;
    MessageRegistry messages_;
    StageFlagSets stageFlags_;
    StageWeaponRecords weaponRecords_;
    std::vector<std::function<void()>> teardown_;
    std::unique_ptr<NetWorld> netWorld_;
};

// The context in use: the program's, or a test's. A context with null services exists
// before the composition root builds the real one.
ClientContext& Context();

class ScopedContext {
public:
    explicit ScopedContext(ClientContext& context);
    ~ScopedContext();
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;

private:
    ClientContext* previous_;
    ScopedStateStore state_;
};

}  // namespace qc
