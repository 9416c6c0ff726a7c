// The world's module: the characters' and the own character's messages, the parties and
// the ground items; the world and own-character services; what the widgets and the
// outgoing messages read of the world; the ground items under the mouse; the NPC table
// and the click on an NPC.
#pragma once

#include <memory>

#include "app/client_module.h"

namespace qc {

class Tqo_NPCManager;

class WorldModule final : public ClientModule {
public:
    std::string_view Name() const override { return "world"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
    WorldModule();
    ~WorldModule() override;

    // The NPC table lives with the game stage's world: the scene creates it with the world
    // and frees it with the world.
    Tqo_NPCManager& CreateNpcManager();
    void FreeNpcManager();
    Tqo_NPCManager* Npcs() const { return npcs_.get(); }

private:
    std::unique_ptr<Tqo_NPCManager> npcs_;
};

}  // namespace qc
