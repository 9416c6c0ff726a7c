// The world model's service in the client context: what the stage controller and other
// lower layers ask of the characters in view.
#pragma once

#include "base/not_built.h"
#include "core/services/world_service.h"

namespace qc {

class WorldModelService final : public WorldService {
public:
    // Removes the character from view and its record from the player directory.
    void RemoveCharacter(int32_t id) override;
    // The player directory's lookups, by name (Latin letters in any case) and by id; both
    // come up empty while there is no world.
    std::optional<int32_t> PlayerIdOfName(const ByteString& name) override;
    bool PlayerName(int32_t id, ByteString& name) override;
    // The game entry's 50-byte block: its first 48 bytes are the enter record of the own
    // avatar (place 0); the last two bytes are not read.
    void ApplyOwnEnterInfo(const ByteString& block) override;
    // The characters near the own avatar (the table's nearby list: the frame's draw list,
    // or the square around the avatar in battle and mini-game modes), in list order.
    std::vector<int32_t> NearbyIds() override;
    // The items lying on the ground of the map.
    int32_t GroundItemCount() override;
    int32_t VisibleCharacterCount() override;
    int32_t PlayerRecordCount() override;
    int32_t OwnAvatarMapId() override;
    void ShowOwnSpeech(const ByteString& text) override;
    bool SectSignUpOpen() override;
    // The own avatar's map position; the walk requests count in the same units.
    std::optional<Point> OwnAvatarCell() override { return OwnAvatarPosition(); }
    std::optional<Point> OwnAvatarPosition() override;
    void UpdateNpcsByHour(int32_t doubleHour) override;
    void UpdateNpcsByQuarter() override;
    // The own child companion, kept by the child table.
    bool OwnChildPresent() override;
    int32_t OwnChildNeiliThreshold() override;
    void RestoreFromChildItems(int32_t attribute, int64_t current, int32_t threshold) override;
    int32_t OwnChildWorkByte() override;
};

}  // namespace qc
