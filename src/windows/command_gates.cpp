/*
 * Decides whether a player command may run at this moment and passes it to the function registered
 * for its id. ExecuteCommand takes a snapshot of the game state, CheckCommandGates tests that
 * snapshot from top to bottom, and the first gate that matches settles the outcome. A refused
 * command ends there, with or without a log note; one that passes is looked up in the
 * CommandFamilies table. Modules fill that table and the probes beforehand, because an id that
 * passes the gates but has no runner throws.
 */
#include "windows/command_gates.h"

#include <algorithm>
#include <initializer_list>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "net/qo_comm.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "windows/mav_drillwugon.h"
#include "windows/qo_controlform.h"
#include "windows/windows_module.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

struct IdRange {
    int32_t first, last;
};

// Both ends of a range belong to it, so a single id is written with the same number twice, as in
// {1010, 1010}.
bool InRanges(int32_t v, std::initializer_list<IdRange> ranges) {
    for (const IdRange& r : ranges)
        if (v >= r.first && v <= r.last) return true;
    return false;
}

// The scene lists the gates share.
bool IsSpecialScene(int32_t s) { return InRanges(s, {{1741, 1743}, {6457, 6457}, {15904, 15933}, {15935, 15949}}); }
// These scenes refuse without a note, unlike the special scenes. 17005 to 17010 lie between the
// two ranges and are not covered.
bool IsQuietScene(int32_t s) { return InRanges(s, {{17004, 17004}, {17011, 17090}}); }

// These ids stay usable in the game-table lobby, in mini-games and in battle. 1010 lies outside
// the range, so the gates that also spare it name it separately.
bool IsChatChannelCommand(int32_t id) { return id >= 1000 && id <= 1007; }

constexpr int32_t kJumpState = 4;
constexpr int32_t kPrisonMap = 1802;

class RoleRate final : public CommandRate {
public:
    // Without an own character there is no rate to count against, and the command passes.
    bool Allow() override { return OwnRole() == nullptr || OwnRole()->CheckActionRate(TickNow()); }
};

}  // namespace

bool CrossServerMode() {
    return Commute() != nullptr && Commute()->CrossServerLink != 0 && Commute()->EventModeFlag == 0;
}

bool IsMerchantFigure(int32_t baseFigure) { return InRanges(baseFigure, {{11, 18}, {138, 145}}); }

// The order of the gates chooses the answer when several apply. For example, id 2000 in a battle
// (sceneMode 2) with a coma of 80 gets the battle note, because the coma gate comes later. Moving
// a gate therefore changes what the player reads, or whether a note appears.
GateOutcome CheckCommandGates(int32_t id, const CommandGateState& s, CommandRate& rate) {
    const GateOutcome silent{};
    auto refuse = [](const char* note) { return GateOutcome{false, note}; };
    // This stands before the id check, so during the quiz even an id that names no command gets
    // the note.
    if (s.quizWindow || s.quizMark == 1) return refuse("「智力大挑战活动尚未结束」");
    if (s.famousFight) return silent;
    if (!IsCommandId(id, s.immortalChannel)) return silent;
    if (IsSpecialScene(s.sceneNumber)) return refuse("特殊场景不能使用此指令");
    if (IsQuietScene(s.sceneNumber)) return silent;
    if (s.lightFootJump) return refuse("轻功跳跃中,不得使用此指令");
    if (s.modal && id != 1010) return silent;
    if (s.casinoLobby && !IsChatChannelCommand(id) && id != 1010) return silent;
    if (s.practiceWindow && id != 1010 && id != 2021) return silent;
    if (s.sceneMode == 10) return silent;
    if (s.sceneMode == 3 && !IsChatChannelCommand(id) && id != 1010) return silent;
    // The gates below run after the action has been counted, so a command they refuse still uses
    // up the player's rate. The gates above cost nothing.
    if (!rate.Allow()) return silent;
    if (s.sceneMode == 2 && !IsChatChannelCommand(id) && !InRanges(id, {{1010, 1010}, {2002, 2003}, {3002, 3002}}))
        return refuse("战斗中，不得执行本指令");
    // The limit itself still passes: a coma of 70 lets the command through, 71 refuses it.
    if (s.coma > 70 && InRanges(id, {{1011, 1012}, {2000, 2030}, {3000, 3011}, {4000, 4024}, {8000, 8000}}))
        return refuse("昏迷中......");
    if (s.vehicle != 0 &&
        InRanges(id, {{1011, 1012}, {2000, 2000}, {2002, 2010}, {2013, 2016}, {2018, 2030}, {3000, 3011}, {5001, 5028}})) {
        // The hundreds give the kind: vehicle 512 / 100 is 5, a ferry, while 734 / 100 is 7 and
        // gets the cart note.
        const int32_t kind = s.vehicle / 100;
        return refuse(kind == 5 || kind == 6 ? "在渡轮上，不得执行本指令" : "在马车上，不得执行本指令");
    }
    // These four refusals name the kind of command that is barred; other ids go on to the stricter
    // test for the single map below.
    if (IsPrisonMap(s.ownMap)) {
        if (id == 2000) return refuse("被关在监狱内的玩家，不可使用战斗指令");
        if (id == 2014) return refuse("被关在监狱内的玩家，不可使用抓拿公敌指令");
        if (id == 8002) return refuse("被关在监狱内的玩家，不可使用拍卖指令");
        if (id == 8004) return refuse("被关在监狱内的玩家，不可使用安全交易指令");
    }
    // Here the list names what is allowed, so a new command is refused on this map until its id is
    // added. The chat channels 1000 to 1007 are refused too.
    if (s.ownMap == kPrisonMap && !InRanges(id, {{1008, 1008}, {2021, 2021}, {2030, 2030}, {5003, 5003}, {8007, 8008}}))
        return refuse("狱中不能使用任何指令");
    // 2017 and 2018 are left out of the ranges and stay open to merchants.
    if (s.merchant && InRanges(id, {{1005, 1005}, {2000, 2016}, {2019, 2020}, {3000, 3011}, {8000, 8000}}))
        return refuse("商人,不能使用此指令");
    if (s.crossServer) {
        if (InRanges(id, {{1003, 1004}, {1006, 1006}, {1008, 1009}, {1012, 1012}, {2000, 2000}, {2003, 2006},
                          {2013, 2022}, {2029, 2030}, {3004, 3006}, {3009, 3011}, {5000, 5028}}))
            return silent;
        // The party commands stay in the cross-server party hall.
        if (InRanges(id, {{2008, 2012}}) && s.ownMap != 15049) return silent;
    }
    return GateOutcome{true, nullptr};
}

// Each probe is installed by the module that owns its window (events, sects, sea); the
// answers without one (only outside the running client) are those of an absent window.
bool CommandProbes::FamousFightWindowExists() const {
    return famousFightWindowExists != nullptr && famousFightWindowExists();
}

bool CommandProbes::CasinoLobbyExists() const { return casinoLobbyExists != nullptr && casinoLobbyExists(); }

// The scheduled cart or ferry that the own character rides (its line x 100 + run), 0 on foot.
int32_t CommandProbes::VehicleNumber() const { return OwnRole() != nullptr ? OwnRole()->RideId : 0; }

bool CommandProbes::SelectShipChannel(int32_t channel, bool partWindow) const {
    return selectShipChannel != nullptr && selectShipChannel(channel, partWindow);
}

int32_t CommandProbes::CurrentShipKind() const {
    return currentShipKind != nullptr ? currentShipKind() : 0;
}

const CommandProbes& ProbesOf(ClientContext& context) {
    // Static, so that the returned reference stays valid after the call; its unset pointers give
    // the neutral answers.
    static const CommandProbes none;
    WindowsModule* windows = context.FindModule<WindowsModule>();
    return windows != nullptr ? windows->Commands().Probes : none;
}

// Fields whose source is absent keep their defaults, which here mean no restriction. The role and
// the avatar are tested separately, since one can be present without the other.
CommandGateState GatherCommandGateState(ClientContext& context) {
    const CommandProbes& probes = ProbesOf(context);
    CommandGateState s;
    s.quizWindow = context.SmallGames().QuizWindowExists();
    const Tqo_Role* role = OwnRole();
    const Tqo_Man* avatar = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    if (role != nullptr) {
        s.quizMark = role->QuizEventMark;
        s.coma = role->StatusSlots[9];
    }
    s.immortalChannel = context.OwnCharacter().Hud().hasImmortalChannel;
    if (SceneCtrl() != nullptr) {
        // The scene tests use this number, while the prison, merchant hall and party hall tests
        // use the avatar's own map, taken below.
        s.sceneNumber = SceneCtrl()->CurrentMapId;
        s.sceneMode = SceneCtrl()->SceneMode;
    }
    if (avatar != nullptr) {
        // The state sits in the low six bits. The mask drops higher bits, so 0x44 still counts as
        // state 4.
        s.lightFootJump = (avatar->ActionState & 0x3F) == kJumpState;
        s.ownMap = avatar->MapId;
        s.merchant = IsMerchantFigure(avatar->GetBaseFigure());
    }
    s.modal = MenuHandler() != nullptr && MenuHandler()->ModalFlag;
    s.practiceWindow = Mav_DrillWugon() != nullptr;
    s.crossServer = CrossServerMode();
    // The famous-family fight window, the game-table lobby and the vehicle are asked of
    // their owners.
    s.famousFight = probes.FamousFightWindowExists();
    s.casinoLobby = probes.CasinoLobbyExists();
    s.vehicle = probes.VehicleNumber();
    return s;
}

void ExecuteCommand(ClientContext& context, int32_t id) {
    RoleRate rate;
    const GateOutcome outcome = CheckCommandGates(id, GatherCommandGateState(context), rate);
    if (!outcome.run) {
        if (outcome.note != nullptr) context.MessageLog().AddNote(outcome.note, 0);
        return;
    }
    // A missing windows module gives a null runner and ends in the same error as an unregistered
    // id.
    WindowsModule* windows = context.FindModule<WindowsModule>();
    const CommandRunner run = windows != nullptr ? windows->Commands().RunnerOf(id) : nullptr;
    // Every id the gates let through has its runner once the modules are installed.
    if (run == nullptr) throw RangeError(std::string("command ") + CommandFamilies::FamilyName(id) + " " + std::to_string(id));
    run(context, id);
}

// Both ends are included. Ids in the range that name no command are skipped, so one call may span
// gaps in the table.
void CommandFamilies::Register(int32_t first, int32_t last, CommandRunner run) {
    for (int32_t id = first; id <= last; ++id) {
        int32_t tab = 0, slot = 0;
        if (!SplitCommandId(id, tab, slot)) continue;
        const int32_t index = CommandIndexOf(tab, slot);
        if (index < 0) continue;
        CommandRunner& place = runners_[static_cast<std::size_t>(index)];
        // Overlapping ranges from two units stop here instead of letting the later one silently
        // replace the earlier. Places filled before the clash stay filled.
        if (place != nullptr) throw std::logic_error("command registered twice: " + std::to_string(id));
        place = run;
    }
}

// Uses the same id-to-index mapping as Register. Null covers both an id outside the table and a
// place nobody filled.
CommandRunner CommandFamilies::RunnerOf(int32_t id) const {
    int32_t tab = 0, slot = 0;
    if (!SplitCommandId(id, tab, slot)) return nullptr;
    const int32_t index = CommandIndexOf(tab, slot);
    return index < 0 ? nullptr : runners_[static_cast<std::size_t>(index)];
}

// The narrow fight and party lists must be tested before the wide 2000 range, which would
// otherwise take their ids. So 2010 gives "party", while 2015 falls through to "daily life".
const char* CommandFamilies::FamilyName(int32_t id) {
    if (id >= 1000 && id <= 1099) return "chat";
    if (InRanges(id, {{2000, 2007}, {2013, 2014}})) return "fight";
    if (InRanges(id, {{2008, 2012}, {2016, 2016}})) return "party";
    if (id >= 2000 && id <= 2099) return "daily life";
    if (id >= 3000 && id <= 3099) return "inner power";
    if (id >= 4000 && id <= 4099) return "emotes";
    if (id >= 5000 && id <= 5099) return "organisation";
    if (id >= 8000 && id <= 8099) return "system";
    return "unknown";
}

}  // namespace qc
