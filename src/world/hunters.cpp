#include "world/hunters.h"

#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "net/msg_registry.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct WorldHunterInstances {
    Tqo_HunterManager Manager;
};

bool IsOwnCharacter(int32_t id) { return OwnRole() != nullptr && id != 0 && OwnRole()->CharacterId == id; }

// 7-byte records: LE16 actor number, byte state kind, LE32 character id.
void HandleHunterState(ClientContext&, PayloadReader& r) {
    const size_t records = r.Remaining() / 7;
    for (size_t i = 0; i < records; ++i) {
        const uint16_t number = r.UInt16();
        const uint8_t kind = r.Byte();
        const int32_t id = r.Int32();
        HunterManager().SetHunterState(number, kind, id, TickNow());
    }
}

// LE16 actor numbers: each starts chasing the own character.
void HandleHunterFlag(ClientContext&, PayloadReader& r) {
    const int32_t own = OwnRole() != nullptr ? OwnRole()->CharacterId : 0;
    const size_t records = r.Remaining() / 2;
    for (size_t i = 0; i < records; ++i) HunterManager().SetHunterState(r.UInt16(), 1, own, TickNow());
}

}  // namespace

void Tqo_Hunter::ResetWalk(uint32_t now) {
    TargetX = StartX = X;
    TargetY = StartY = Y;
    WalkClock = StateClock = now;
}

void Tqo_Hunter::LetGo(uint32_t now) {
    if (IsOwnCharacter(FollowedId)) ReleaseClock = now;
    FollowedId = 0;
}

void Tqo_Hunter::RefreshShown() {
    Shown = true;
    // The double-hour window needs the game calendar, which the actors' drawing brings.
    if (ShowFromHour != kNoWindow) LogNotBuilt("world", "hunter shown window (double-hours)");
}

void Tqo_Hunter::SetState(uint8_t kind, int32_t characterId, uint32_t now) {
    switch (kind) {
        case 0:
            ResetWalk(now);
            State = kStopped;
            Shown = false;
            FollowedId = 0;
            break;
        case 1:
            // Only a character in view can be chased.
            if (ManManager() == nullptr || ManManager()->Find(characterId) == nullptr) return;
            ResetWalk(now);
            State = kChasing;
            FrameTime = kChaseFrameTime;
            FollowedId = characterId;
            LogNotBuilt("world", "hunter chase path (FindPathTile, FindPathScene)");
            if (IsOwnCharacter(characterId)) ReleaseClock = now;
            return;
        case 2:
            ResetWalk(now);
            State = kBetting;
            break;
        case 3:
            ResetWalk(now);
            State = kResting;
            LetGo(now);
            break;
        case 4:
            X = HomeX;
            Y = HomeY;
            RefreshShown();
            LetGo(now);
            ResetWalk(now);
            State = kResting;
            break;
        default: return;
    }
    FrameTime = kFrameTime;
}

int32_t Tqo_HunterManager::AddHunter(std::unique_ptr<Tqo_Hunter> hunter) {
    for (size_t i = 0; i < hunters_.size(); ++i) {
        if (hunters_[i] == nullptr) {
            hunters_[i] = std::move(hunter);
            ++Count;
            return static_cast<int32_t>(i);
        }
    }
    if (static_cast<int32_t>(hunters_.size()) >= kPlaces) return -1;
    hunters_.push_back(std::move(hunter));
    ++Count;
    return static_cast<int32_t>(hunters_.size()) - 1;
}

int32_t Tqo_HunterManager::IndexOfNumber(uint16_t number) const {
    for (size_t i = 0; i < hunters_.size(); ++i)
        if (hunters_[i] != nullptr && hunters_[i]->Number == number) return static_cast<int32_t>(i);
    return -1;
}

Tqo_Hunter* Tqo_HunterManager::GetHunter(int32_t place) const {
    if (place < 0 || place >= static_cast<int32_t>(hunters_.size())) return nullptr;
    return hunters_[static_cast<size_t>(place)].get();
}

void Tqo_HunterManager::Clear() {
    hunters_.clear();
    Count = 0;
}

void Tqo_HunterManager::SetHunterState(uint16_t number, uint8_t kind, int32_t characterId, uint32_t now) {
    if (Tqo_Hunter* h = GetHunter(IndexOfNumber(number))) h->SetState(kind, characterId, now);
}

Tqo_HunterManager& HunterManager() { return Instance<WorldHunterInstances>().Manager; }

void RegisterHunterHandlers(MessageRegistry& m) {
    m.Register(161, "Tqo_StageCtrl.HandleHunterState", HandleHunterState);
    m.Register(162, "Tqo_StageCtrl.HandleHunterFlag", HandleHunterFlag);
}

}  // namespace qc
