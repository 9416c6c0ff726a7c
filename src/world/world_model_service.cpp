#include "world/world_model_service.h"

#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {

void WorldModelService::RemoveCharacter(int32_t id) {
    if (ManManager) ManManager->RemoveMan(id);
    if (PlayerManager) PlayerManager->RemovePlayer(id);
}

void WorldModelService::ApplyOwnEnterInfo(const ByteString& block) {
    if (!ManManager) return;
    if (Tqo_Man* own = ManManager->GetMan(0)) own->ApplyEnterInfo(block);
}

std::optional<WorldService::Point> WorldModelService::OwnAvatarPosition() {
    const Tqo_Man* own = ManManager ? ManManager->OwnAvatar() : nullptr;
    if (!own) return std::nullopt;
    return Point{own->GetX(), own->GetY()};
}

}  // namespace qc
