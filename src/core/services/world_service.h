// The world model as other subsystems see it: the characters the server reports around
// the player. Grows with the world model; every operation has a null form.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class WorldService {
public:
    virtual ~WorldService() = default;
    // Removes a character from view and from the player directory.
    virtual void RemoveCharacter(int32_t id) = 0;
    // The player directory: the id of a player by name, nullopt when not listed.
    virtual std::optional<int32_t> PlayerIdOfName(const ByteString& name) {
        return std::nullopt;
    }
    // The name of a player in the player directory; false when the player is not listed.
    virtual bool PlayerName(int32_t id, ByteString& name) {
        (void)id;
        (void)name;
        return false;
    }
    // The ids of the characters in the camera's view (at most 255), for nearby chat.
    virtual std::vector<int32_t> NearbyIds() {
        return {};
    }
    // The 48-byte enter record at the front of the game entry's 50-byte block, applied to
    // the own avatar (place 0 of the visible characters).
    virtual void ApplyOwnEnterInfo(const ByteString& block) {}
    // Shows a text as a speech bubble over the own avatar (nearby chat).
    virtual void ShowOwnSpeech(const ByteString& text) {
        (void)text;
    }

    // ---- what the stage controller's walk, chat and notice work asks ----
    // The own avatar's position as the walk requests count it, and its map position in
    // pixels; nullopt without an own avatar.
    struct Point {
        int32_t x = 0, y = 0;
    };
    virtual std::optional<Point> OwnAvatarCell() {
        return std::nullopt;
    }
    virtual std::optional<Point> OwnAvatarPosition() {
        return std::nullopt;
    }
    // The number of items lying on the ground of the map (the ground-item list).
    virtual int32_t GroundItemCount() {
        return 0;
    }
    // The characters in view and the records of the player directory (the game master's
    // overlay counts them), and the map the own avatar stands on.
    virtual int32_t VisibleCharacterCount() {
        return 0;
    }
    virtual int32_t PlayerRecordCount() {
        return 0;
    }
    virtual int32_t OwnAvatarMapId() {
        return 0;
    }

    // ---- what the scene controller asks of the world's managers ----
    // The sect manager's sign-up-open flag.
    virtual bool SectSignUpOpen() {
        return false;
    }
    // The NPC table's hourly update with the new double-hour, and its quarter update.
    virtual void UpdateNpcsByHour(int32_t doubleHour) {
        (void)doubleHour;
    }
    virtual void UpdateNpcsByQuarter() {}
    // The own child companion: whether it is with the player, its internal-force
    // threshold, its restoratives, and its current work byte (the child-work pick).
    virtual bool OwnChildPresent() {
        return false;
    }
    virtual int32_t OwnChildNeiliThreshold() { return 0; }
    virtual void RestoreFromChildItems(int32_t attribute, int64_t current, int32_t threshold) {
        (void)attribute, (void)current, (void)threshold;
    }
    virtual int32_t OwnChildWorkByte() {
        return 0;
    }
};

class NullWorldService final : public WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    std::optional<int32_t> PlayerIdOfName(const ByteString&) override {
        return std::nullopt;
    }
};

}  // namespace qc
