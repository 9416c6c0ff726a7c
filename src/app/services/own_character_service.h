// The own character as other subsystems see it. Grows with the own-character record;
// every operation has a null form.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/not_built.h"

namespace qc {

class OwnCharacterService {
public:
    virtual ~OwnCharacterService() = default;
    // The 50-byte entry block of the game-entry answer, applied to the own avatar.
    virtual void ApplyEnterInfo(const ByteString& block) = 0;
    // The own character's record as the game-entry answer gives it.
    virtual void LoadOwnRole(const ByteString& record) = 0;
    // The map id of the own avatar (0 when there is none).
    virtual int32_t MapId() = 0;
    // The music kind of the own map (1..4; 0 plays nothing).
    virtual int MusicKindOfOwnMap() = 0;
    // The own character's waist pack holds items.
    virtual bool WaistPackHasItems() = 0;
};

class NullOwnCharacterService final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override { LogNotBuilt("own character: ApplyEnterInfo"); }
    void LoadOwnRole(const ByteString&) override { LogNotBuilt("own character: LoadOwnRole"); }
    int32_t MapId() override {
        LogNotBuilt("own character: MapId");
        return 0;
    }
    int MusicKindOfOwnMap() override {
        LogNotBuilt("own character: MusicKindOfOwnMap");
        return 0;
    }
    bool WaistPackHasItems() override {
        LogNotBuilt("own character: WaistPackHasItems");
        return false;
    }
};

}  // namespace qc
