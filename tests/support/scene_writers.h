// Writers of the scene's map data for tests and fuzz seeds: scene maps (walk bits
// LSB-first), event packages, map-object entries and event text blocks (gzip, scrambled
// with the settings file's key). Packages and object entries come LZSS-packed with their
// header through PackEntry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qc::test {

struct SceneElementSpec {
    uint16_t interval = 0;
    std::string name;
    uint16_t frameWidth = 0, frameHeight = 0;
    uint16_t x = 0, y = 0;
    int16_t depthRow = 0;
    uint8_t drawMode = 0, frameCount = 0;
    uint8_t footprintW = 0, footprintH = 0;
};

struct FightAreaCell {
    int x = 0, y = 0;
    std::array<uint8_t, 4> bytes{};  // passable, start side, exit, step cost
};

struct FightAreaSpec {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    uint8_t side = 0;
    uint8_t cellByte = 7;  // every byte of every cell but those of `cells`
    std::vector<FightAreaCell> cells = {};
};

struct SceneMapSpec {
    std::string ground = "1001";
    uint16_t width = 400, height = 300;
    uint16_t rows = 15, columns = 20;
    std::vector<std::pair<int, int>> blocked;  // (row, column)
    std::array<std::vector<SceneElementSpec>, 4> groups;  // groups 2, 3, 4, 5
    std::vector<FightAreaSpec> areas;
};

std::string BuildSceneMap(const SceneMapSpec& spec);

// ---- event packages ----
struct EventSpec {
    std::string name = "event";
    uint8_t status = 1;
    std::vector<int32_t> conditions;
    std::vector<int32_t> effects;
};
// `conditions` and `effects` are the records as they stand (type or kind byte first).
std::string BuildEventPackage(const std::vector<EventSpec>& events, const std::vector<std::string>& conditions,
                              const std::vector<std::string>& effects);
std::string DialogueEffect(const std::vector<int32_t>& textIds);
std::string MoveEffect(int32_t map, int32_t x, int32_t y, uint8_t facing);
std::string ParamEffect(uint8_t kind, int32_t param);
// A question (kind 9): its text, then each answer's text and the event it runs (-1: none).
std::string QuestionEffect(int32_t textId, const std::vector<std::pair<int32_t, int32_t>>& answers);
// A tagged condition (types 1-4, 11-14) with its lists: attributes, martial arts, items.
std::string TaggedCondition(uint8_t type, const std::vector<std::pair<uint16_t, int32_t>>& attributes,
                            const std::vector<std::pair<uint16_t, int32_t>>& items);

// ---- map objects ----
struct ObjectSpec {
    uint16_t slot = 0;
    int32_t x = 0, y = 0;
    uint8_t mode = 1;
    uint16_t id = 1;
    std::string name = "obj";
    uint16_t tag = 0;
    uint8_t type = 0;
    int32_t width = 20, height = 20;
    uint8_t motion = 0;
    uint8_t chance = 0;
    uint8_t shown = 1;
    std::vector<int32_t> events;
};
std::string BuildObjectMap(const std::string& mapName, const std::vector<ObjectSpec>& objects);

// ---- texts ----
// One text block: the index of (id, text) and the gzip of the scrambled texts.
std::string BuildTextBlock(const std::vector<std::pair<uint32_t, std::string>>& texts);

// LZSS-packed with the magic and unpacked-size header.
std::string PackEntry(const std::string& unpacked);

}  // namespace qc::test
