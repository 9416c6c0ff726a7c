// The world's module: the characters' and the own character's messages, the parties and
// the ground items; the world and own-character services; what the widgets and the
// outgoing messages read of the world; the ground items under the mouse; the NPC table
// and the click on an NPC.
#pragma once

#include <memory>

#include "core/client_module.h"

namespace qc {

class Tqo_NPCManager;
// What the own character's item rules ask of the inventory window, which lies above the
// world: the windows install the real link; the default logs that it is missing.
class RoleInventoryLink {
public:
    virtual ~RoleInventoryLink() = default;
    // The equipment layout with (true: "Nfrm004", the pack's seven places) or without
    // the waist pack.
    virtual void ArrangePackLayout(bool withPack);
    // Confusion (status slot 10) closes the open inventory as its close button does.
    virtual void CloseForConfusion();
};

// The control bar's ground-name switch as the map drawing reads it: the windows install
// the real link; without it the switch is off (only the item under the mouse is named).
class GroundNameLink {
public:
    virtual ~GroundNameLink() = default;
    virtual bool NamesShown() { return false; }
};

class WorldModule final : public ClientModule {
public:
    RoleInventoryLink& Inventory() { return inventory_ ? *inventory_ : noInventory_; }
    void SetInventory(std::unique_ptr<RoleInventoryLink> link) { inventory_ = std::move(link); }
    GroundNameLink& GroundNames() { return groundNames_ ? *groundNames_ : noGroundNames_; }
    void SetGroundNames(std::unique_ptr<GroundNameLink> link) { groundNames_ = std::move(link); }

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
    RoleInventoryLink noInventory_;
    std::unique_ptr<RoleInventoryLink> inventory_;
    GroundNameLink noGroundNames_;
    std::unique_ptr<GroundNameLink> groundNames_;
};

}  // namespace qc
