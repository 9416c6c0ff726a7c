// The world managers' life with the game stage, and the game entry's block on the own
// avatar, and the directory lookups of the world service.
#include <gtest/gtest.h>

#include <optional>

#include "base/errors.h"
#include "scene/qo_scenectrl.h"
#include "world/world_fixture.h"
#include "world/world_model_service.h"

namespace qc::test {
namespace {

class WorldLifeTest : public WorldTest {};

TEST_F(WorldLifeTest, CreateWorldPutsTheOwnCharacterInPlaceZeroAndFreeWorldEndsIt) {
    own.id = 77;
    PlayerManager() = nullptr;
    ManManager() = nullptr;
    MapCtrl() = nullptr;
    Tqo_SceneCtrl scene;
    scene.CreateWorld();
    ASSERT_NE(ManManager(), nullptr);
    ASSERT_NE(PlayerManager(), nullptr);
    ASSERT_NE(MapCtrl(), nullptr);
    EXPECT_NE(ManManager(), men.get());
    ASSERT_NE(ManManager()->OwnAvatar(), nullptr);
    EXPECT_EQ(ManManager()->GetMan(0)->Id, 77);
    EXPECT_NE(PlayerManager()->Find(77), nullptr);

    // The game entry's 50-byte block: the 48-byte enter record, two bytes not read.
    ByteString block(50, '\0');
    block[4] = 3;
    block.replace(5, 3, "Ann");
    block[38] = 0x07;  // map 7
    block[42] = static_cast<char>(0x2C);
    block[43] = 0x01;  // x 300
    block[46] = static_cast<char>(0xC8);  // y 200
    block[48] = block[49] = static_cast<char>(0xFF);
    WorldModelService service;
    service.ApplyOwnEnterInfo(block);
    const Tqo_Man* avatar = ManManager()->OwnAvatar();
    EXPECT_EQ(avatar->X, 300);
    EXPECT_EQ(avatar->Y, 200);
    EXPECT_EQ(avatar->MapId, 7);
    EXPECT_EQ(avatar->GetName(), "Ann");
    // A block cut short is refused before anything is applied.
    EXPECT_THROW(service.ApplyOwnEnterInfo(block.substr(0, 47)), RangeError);

    scene.FreeWorld();
    EXPECT_EQ(ManManager(), nullptr);
    EXPECT_EQ(PlayerManager(), nullptr);
    EXPECT_EQ(MapCtrl(), nullptr);
    service.ApplyOwnEnterInfo(block);  // no world: nothing
}

// The directory lookups other windows make through the service: by id and by name (Latin
// letters in any case), empty for a player not listed and while there is no world.
TEST_F(WorldLifeTest, ServiceLooksPlayersUpInTheDirectory) {
    const int32_t place = PlayerManager()->AddPlayer(77);
    ASSERT_GE(place, 0);
    PlayerManager()->GetPlayer(place)->SetName("Bob");
    WorldModelService service;

    struct NameCase {
        int32_t id;
        bool found;
        const char* name;
    };
    for (const NameCase& c : {NameCase{77, true, "Bob"}, NameCase{78, false, "kept"}, NameCase{0, false, "kept"}}) {
        ByteString name = "kept";
        EXPECT_EQ(service.PlayerName(c.id, name), c.found) << c.id;
        EXPECT_EQ(name, c.name) << c.id;
    }
    struct IdCase {
        const char* name;
        std::optional<int32_t> id;
    };
    for (const IdCase& c : {IdCase{"Bob", 77}, IdCase{"bOB", 77}, IdCase{"Ann", std::nullopt}, IdCase{"", std::nullopt}})
        EXPECT_EQ(service.PlayerIdOfName(c.name), c.id) << c.name;

    PlayerManager() = nullptr;
    ByteString name;
    EXPECT_FALSE(service.PlayerName(77, name));
    EXPECT_EQ(service.PlayerIdOfName("Bob"), std::nullopt);
}

}  // namespace
}  // namespace qc::test
