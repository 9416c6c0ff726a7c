// ClientContext: the one object through which the subsystems of the client reach each
// other. It owns the message registry and the typed services that subsystems offer
// (message log, world, own character, scene, battle ...). Every service starts as its
// null form, which logs once that it is not built; the composition root (src/root/)
// installs the real ones as they exist. A lower layer that must call a higher one calls
// it through a service here, never by including it.
//
// The program has one context (Context()); tests build their own and install it with
// ScopedContext.
#pragma once

#include <memory>

#include "app/services/battle_service.h"
#include "app/services/message_log_service.h"
#include "app/services/own_character_service.h"
#include "app/services/scene_service.h"
#include "app/services/world_service.h"
#include "base/random.h"
#include "net/msg_registry.h"

namespace qc {

// One service of the context: the installed form, or the null form when none is.
template <class Service, class Null>
class ServiceSlot {
public:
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

private:
    mutable Null null_;
    Service* current_ = nullptr;
    std::unique_ptr<Service> owned_;
};

class ClientContext {
public:
    ClientContext() = default;
    ClientContext(const ClientContext&) = delete;
    ClientContext& operator=(const ClientContext&) = delete;

    MessageRegistry& Messages() { return messages_; }
    RandomSource& Random() { return qc::Random(); }

    MessageLogService& MessageLog() const { return messageLog.Get(); }
    WorldService& World() const { return world.Get(); }
    OwnCharacterService& OwnCharacter() const { return ownCharacter.Get(); }
    SceneService& Scene() const { return scene.Get(); }
    BattleService& Battle() const { return battle.Get(); }

    // The slots, for the composition root and tests to install services.
    ServiceSlot<MessageLogService, NullMessageLogService> messageLog;
    ServiceSlot<WorldService, NullWorldService> world;
    ServiceSlot<OwnCharacterService, NullOwnCharacterService> ownCharacter;
    ServiceSlot<SceneService, NullSceneService> scene;
    ServiceSlot<BattleService, NullBattleService> battle;

private:
    MessageRegistry messages_;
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
};

}  // namespace qc
