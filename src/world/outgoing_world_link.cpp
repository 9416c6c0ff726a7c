#include "world/outgoing_world_link.h"

#include <algorithm>

#include "core/client_context.h"
#include "core/game_set.h"
#include "core/stage_session.h"
#include "base/not_built.h"
#include "ui/growth_key_links.h"
#include "ui/menu_handler.h"
#include "world/gun_arts.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/role_race.h"

namespace qc {

void ContextOutgoingWorld::SetSceneRequestFlag() { Context().Scene().SkipHqOwnerCheck(); }

bool ContextOutgoingWorld::OwnAvatarPosition(int32_t& x, int32_t& y) {
    const auto p = Context().World().OwnAvatarPosition();
    if (!p) return false;
    x = p->x;
    y = p->y;
    return true;
}

int32_t ContextOutgoingWorld::OwnMapNumber() { return Context().OwnCharacter().MapId(); }

void ContextOutgoingWorld::AddNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void ContextOutgoingWorld::AddSystemChatLine(const ByteString& text) {
    Context().MessageLog().AddChatLineFrom(text, 12, true, -1);
}

void ContextOutgoingWorld::CancelPendingMove() {
    // The stage controller lives as long as the main window.
    if (CurrentSession() != nullptr) CurrentSession()->CancelPendingMove();
}

void ContextOutgoingWorld::FinishMapEffect() { Context().Scene().FinishEffect(); }

bool ContextOutgoingWorld::InBattle() { return Context().Battle().InBattle(); }

int32_t ContextOutgoingWorld::SceneMode() { return Context().Scene().SceneMode(); }

// The game points that the server's remaining-points notice keeps on the own character;
// 0 without one.
int64_t ContextOutgoingWorld::RemainingPoints() { return OwnRole() != nullptr ? OwnRole()->GamePoints : 0; }

// The two values of the own character that the catching game's checked count mixes into
// its check byte: its id and its map.
void ContextOutgoingWorld::CatchManCounters(int64_t& first, int64_t& second) {
    first = Context().OwnCharacter().OwnId();
    second = OwnMapNumber();
}

// The slot a teleport answer of the own character still waits for (0 none).
int32_t ContextOutgoingWorld::PendingTeleportSlot() {
    return OwnRole() != nullptr ? OwnRole()->PendingTeleportSlot : 0;
}

void ContextOutgoingWorld::ClearPendingTeleportSlot() {
    if (OwnRole() != nullptr) OwnRole()->PendingTeleportSlot = 0;
}

// An effect request names the tool it works with: the crafting windows read its work kind.
void ContextOutgoingWorld::SetWorkSkillFromTool(int64_t itemId) {
    if (OwnRole() != nullptr && itemId >= 0 && itemId <= 0xFFFF)
        OwnRole()->SetWorkSkillFromTool(static_cast<uint16_t>(itemId));
}

std::vector<ByteString> ContextOutgoingWorld::MarkedFriendNames() {
    std::vector<ByteString> names;
    if (GameSet() == nullptr) return names;
    for (size_t i = 0; i < GameSet()->FriendNames.size() && i < GameSet()->FriendTags.size(); ++i) {
        // The friends list's talk marker.
        if (GameSet()->FriendTags[i] == "“") names.push_back(GameSet()->FriendNames[i]);
    }
    return names;
}

int64_t ContextOutgoingWorld::PlayerIdByName(const ByteString& name) {
    const auto id = Context().World().PlayerIdOfName(name);
    return id ? *id : -1;
}

int32_t ContextOutgoingWorld::TakeTileAllowance() {
    // The flight range the own character chose from; every jump attempt uses it up.
    if (!ManManager()) return 0;
    const int32_t range = ManManager()->FlightRange;
    ManManager()->FlightRange = 0;
    return range;
}

bool ContextOutgoingWorld::TileBlocked(int32_t column, int32_t row) {
    // The scene's cells are the 16-pixel tiles in scene mode 0 only; elsewhere the tile
    // counts as blocked, so that no horse walk goes to a place not known to be free.
    SceneService& scene = Context().Scene();
    return scene.SceneMode() != 0 || scene.IsCellBlocked(column, row);
}

int32_t ContextOutgoingWorld::SpecialWugonKind(int32_t kind, int32_t martialArt) {
    const int32_t gunKind = GunKindOf(martialArt);
    return gunKind == kNoGunKind ? kind : gunKind;
}

LinksSlot<MoneyLockLinks>& MoneyLockSlot() {
    static LinksSlot<MoneyLockLinks> slot;
    return slot;
}

bool ContextOutgoingWorld::MoneyLocked() { return MoneyLockSlot().Get().MoneyLocked(); }
int32_t ContextOutgoingWorld::RaceCourse() { return OwnRace().RaceTrack; }
int32_t ContextOutgoingWorld::RaceNextPoint() { return OwnRace().RaceCheckpoint; }
void ContextOutgoingWorld::SetRaceNextPoint(int32_t point) {
    OwnRace().RaceCheckpoint = static_cast<uint8_t>(std::clamp(point, 0, 255));
}
bool ContextOutgoingWorld::RaceRunning() { return OwnRace().RaceStarted != 0; }
void ContextOutgoingWorld::SetRaceRunning(bool running) { OwnRace().RaceStarted = running ? 1 : 0; }

ByteString ContextOutgoingWorld::GmWindowText() { return GrowthKeySlot().Get().GmTypedName(); }

void ContextOutgoingWorld::RecordGmFunction(const GmFunctionFields& f) {
    if (MenuHandler() == nullptr) return;
    Tqo_MenuHandler::LastGmFunctionRec& r = MenuHandler()->LastGmFunction;
    r.Number1 = f.target.value_or(0);
    r.Number2 = f.value.value_or(0);
    r.Code = static_cast<uint8_t>(f.code.value_or(0));
    r.Extra = static_cast<uint8_t>(f.option.value_or(0));
    r.Text = f.text.value_or(ByteString());
}

void InstallOutgoingWorld() {
    static ContextOutgoingWorld world;
    SetOutgoingWorld(&world);
}

}  // namespace qc
