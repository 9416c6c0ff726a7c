// The game windows' module: the chat notices, the message log service, the question
// dialogs of the user-interface core and the game windows' keys.
#pragma once

#include "core/client_module.h"
#include "core/services/question_service.h"
#include "windows/command_gates.h"
#include "windows/qo_sysbutton.h"
#include "world/world_module.h"

namespace qc {

// The question dialogs of the user-interface core (null before it creates them).
class CoreQuestionDialogs final : public QuestionService {
public:
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t x, int32_t y) override;
    bool AskWithCountdown(int32_t tag, const ByteString& text, int32_t seconds, Answer onAnswer) override;
};

// The inventory window's side of the own character's item rules (nothing while the
// game stage has no inventory).
class InventoryPackLink final : public RoleInventoryLink {
public:
    void ArrangePackLayout(bool withPack) override;
    void CloseForConfusion() override;
};

// The control bar's ground-name switch as the map drawing reads it.
class ControlBarGroundNames final : public GroundNameLink {
public:
    bool NamesShown() override;
};

class WindowsModule final : public ClientModule {
public:
    std::string_view Name() const override { return "windows"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
    // The system-button bar of the game stage (its buttons are made with the game
    // windows).
    SysButtonBar& SysBar() { return sysBar_; }
    // The runners of the player commands; each unit that runs commands registers its ids
    // from its module's Install.
    CommandFamilies& Commands() { return commands_; }

private:
    SysButtonBar sysBar_;
    CommandFamilies commands_;
};

}  // namespace qc
