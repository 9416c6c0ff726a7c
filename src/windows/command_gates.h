// The one entry that runs a player command by its id: the gates that hold for every
// command, then the command's family. The gates are a pure function of the state they
// read (`CommandGateState`), so that every refusal can be tested as a row; the state is
// gathered from the own character, the scene, the connection and the open windows.
//
// Families plug in by id: each unit that runs commands registers its runners into the
// command families of the windows module (`CommandFamilies`), from its own module's
// Install; an id whose family nobody registered logs `not built` under its family's name.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "windows/command_table.h"

namespace qc {

class ClientContext;

// What the gates read, gathered once per call.
struct CommandGateState {
    bool quizWindow = false;     // the quiz window exists
    uint8_t quizMark = 0;        // the own character's quiz-event mark
    bool famousFight = false;    // the famous-family fight window exists
    bool immortalChannel = false;
    int32_t sceneNumber = 0;
    int32_t sceneMode = 0;       // 0 map, 2 battle, 3 mini-game, 6 headquarters, 10 demonstration
    bool lightFootJump = false;  // the own avatar's action state is the light-foot jump
    bool modal = false;          // a window is modal
    bool casinoLobby = false;    // the game-table lobby exists
    bool practiceWindow = false; // the martial-art practice window exists
    int32_t coma = 0;
    int32_t vehicle = 0;
    int32_t ownMap = 0;
    bool merchant = false;
    bool crossServer = false;
};

// The action-rate check of the own character: asked only when every gate before it lets
// the command through, since asking counts the action.
class CommandRate {
public:
    virtual ~CommandRate() = default;
    virtual bool Allow() = 0;
};

// The outcome of the gates: run, or refuse silently or with one line for the log.
struct GateOutcome {
    bool run = false;
    const char* note = nullptr;  // null: silent
};

GateOutcome CheckCommandGates(int32_t id, const CommandGateState& state, CommandRate& rate);

// Cross-server mode: linked to the cross-server room and not exempted from it (the
// contest message's event-mode flag is the exemption).
bool CrossServerMode();

// Whether the base figure is one of a merchant's (11-18, 138-145).
bool IsMerchantFigure(int32_t baseFigure);

// The game state the gates read now.
CommandGateState GatherCommandGateState(ClientContext& context);

// Runs one command: the gates, then its family's runner.
void ExecuteCommand(ClientContext& context, int32_t id);

using CommandRunner = void (*)(ClientContext& context, int32_t id);

// What the commands ask of subsystems above the windows (the game-table lobby, the ship
// windows ...): each owner installs its answer from its module; an answer nobody
// installed logs `not built` once and answers the neutral value.
struct CommandProbes {
    bool (*famousFightWindowExists)() = nullptr;
    bool (*casinoLobbyExists)() = nullptr;
    // A chat channel chosen by a command, taken by the ship control window while it is
    // shown (or, with `partWindow`, the ship-part window while it exists); false when the
    // control bar should take it.
    bool (*selectShipChannel)(int32_t channel, bool partWindow) = nullptr;
    // The kind of the ship manager's current ship (7 a ghost ship), 0 without one.
    int32_t (*currentShipKind)() = nullptr;
    // The channel of the ship control window while it is shown (-1 otherwise), and
    // showing another one on its channel button.
    int32_t (*shipControlChannel)() = nullptr;
    void (*showShipControlChannel)(int32_t channel) = nullptr;

    bool FamousFightWindowExists() const;
    bool CasinoLobbyExists() const;
    // The vehicle the own character travels on (ferries 500-699, carts otherwise), 0 on foot.
    int32_t VehicleNumber() const;
    bool SelectShipChannel(int32_t channel, bool partWindow) const;
    int32_t CurrentShipKind() const;
    // Without the ship windows no ship control window is shown.
    int32_t ShipControlChannel() const { return shipControlChannel != nullptr ? shipControlChannel() : -1; }
    void ShowShipControlChannel(int32_t channel) const {
        if (showShipControlChannel != nullptr) showShipControlChannel(channel);
    }
};

// The runners of the commands by id, one place per command of the table.
class CommandFamilies {
public:
    CommandProbes Probes;
    // Registers the runner for the ids first..last that name commands; registering an id
    // twice is a start-up error.
    void Register(int32_t first, int32_t last, CommandRunner run);
    // The runner of the id, or null when none is registered.
    CommandRunner RunnerOf(int32_t id) const;
    // The family an id belongs to, for the error line ("fight", "organisation" ...).
    static const char* FamilyName(int32_t id);

private:
    std::array<CommandRunner, kCommandCount> runners_{};
};

// The probes of the context's windows module (all unset without one).
const CommandProbes& ProbesOf(ClientContext& context);

}  // namespace qc
