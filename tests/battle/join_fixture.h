// A battle for the tests of the joining, formation, escape, cell-object and map-mark
// messages: a context of its own with the own character (id 4321) in a fight, the notes
// of the message log, the messages sent, an NPC table of a few records, and rule links
// that record what the messages ask of the rules built elsewhere. Messages go through the
// receiver's frame; expected bytes are written by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/random.h"
#include "battle/battle_play_fixture.h"
#include "core/services/own_character_service.h"
#include "battle/rules/rule_links.h"
#include "engine/tables/npc_table.h"
#include "engine/util/keys.h"
#include "net/wire.h"

namespace qc::test {

inline std::string JB(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}
inline std::string JI(int64_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
inline std::string JW(int64_t v) { return JB({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF)}); }
// The check byte: (sum of the key fields mod 65,536 + the command's offset) mod the
// session's divisor; 0 to 11 picks that session check byte, anything else is 0.
inline std::string JCheck(const std::string& name, int64_t keySum) {
    const int64_t r = ((keySum % 65536 + 65536) % 65536 + Keys().Int("check_offset_" + name)) % Session().checkDivisor;
    return JB({r >= 0 && r <= 11 ? SessionCheckByte(static_cast<int>(r)) : 0});
}

// Records the rule links' calls; answers the special-cell question from `specialCell`.
class RecordingRuleLinks : public BattleRuleLinks {
public:
    void ClearCampFormation(TJq_Fight&, int32_t slot) override { calls.push_back("camp " + std::to_string(slot)); }
    void ClearFighterFormation(TJq_Fight&, int32_t slot) override { calls.push_back("array " + std::to_string(slot)); }
    bool IsMapSpecialCell(TJq_Fight&, int32_t row, int32_t column, int32_t list, int32_t mode) override {
        calls.push_back("special " + std::to_string(row) + " " + std::to_string(column) + " " + std::to_string(list) + " " +
                        std::to_string(mode));
        return specialCell;
    }
    void OnCellObjectPlaced(TJq_Fight&, int32_t row, int32_t column) override {
        calls.push_back("placed " + std::to_string(row) + " " + std::to_string(column));
    }
    void OnCellObjectTaken(TJq_Fight&, int32_t row, int32_t column) override {
        calls.push_back("taken " + std::to_string(row) + " " + std::to_string(column));
    }
    std::vector<std::string> calls;
    bool specialCell = false;
};

// The own character's id; nothing else of it.
class JoinOwnCharacter final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 7; }
    int32_t OwnId() override { return 4321; }
};

class JoinFixture : public BattlePlayFixture {
protected:
    static constexpr int32_t kMateId = 5001;
    JoinFixture() {
        ApplyConnectionSeed(std::string("\x37\x52\x11\x09", 4));
        context_.ownCharacter.Set(&own_);
        NpcTable().assign(kNpcTableSize, NpcRd{});
        NpcIdIndex().assign(65536, 0);
    }
    ~JoinFixture() override { context_.ownCharacter.Set(nullptr); }

    // A record `row` of the NPC table for kind `id`: name, pictures, life, maximum life
    // and footprint code.
    static NpcRd& Npc(int32_t row, uint16_t id, const std::string& name, int32_t life, int32_t maxLife, uint8_t foot = 0) {
        NpcRd& r = NpcTable()[static_cast<size_t>(row)];
        r.SetNpcId(id);
        r.Bytes[2] = static_cast<uint8_t>(name.size());
        for (size_t i = 0; i < name.size(); ++i) r.Bytes[3 + i] = static_cast<uint8_t>(name[i]);
        r.Bytes[23] = 7;
        r.Bytes[25] = 9;
        for (int i = 0; i < 4; ++i) {
            r.Bytes[29 + static_cast<size_t>(i)] = static_cast<uint8_t>(life >> (8 * i));
            r.Bytes[37 + static_cast<size_t>(i)] = static_cast<uint8_t>(maxLife >> (8 * i));
        }
        r.Bytes[54] = foot;
        NpcIdIndex()[id] = static_cast<uint16_t>(row);
        return r;
    }

    // A fight of `kind` with the local fighter (camp 1, cell (4, 6)) and a mate (camp 1,
    // slot 1), a 12-cell grid whose cells lie on screen at 10 x column, 20 x row.
    TJq_Fight& Ready(uint8_t kind = 1, int32_t map = 7) {
        TJq_Fight& f = NewFight(kind, map);
        jq_.BattleKind = 7;
        f.GridSize = 12;
        f.RandomOffset = 5;
        for (int32_t i = 0; i < 2; ++i) {
            Human& h = f.S1(i);
            h.Present = 1;
            h.FighterId = h.CharId = i == 0 ? kOwnId : kMateId;
            h.Camp = 1;
            h.CellY = static_cast<uint8_t>(4 + i);
            h.CellX = 6;
            h.Facing = 3;
            h.Life = h.MaxLife = 500 + 100 * i;
            h.BoundIndex = -1;
        }
        f.Side1Count = 2;
        f.Side2Count = 5;
        f.ActiveSlots = 7;
        for (int32_t x = 0; x <= 12; ++x)
            for (int32_t y = 0; y <= 12; ++y) {
                f.Cell(x, y).ScreenX = 10 * x;
                f.Cell(x, y).ScreenY = 20 * y;
            }
        sent_.Drain();
        return f;
    }
    // Footprints are taken off passable cells only.
    static void AllPassable(TJq_Fight& f) {
        for (int32_t x = 0; x <= 12; ++x)
            for (int32_t y = 0; y <= 12; ++y) f.Flags(x, y).Passable = 1;
    }
    int Mask(const char* field) {
        return static_cast<int>((Keys().Int(std::string("battle_mask_") + field) ^ static_cast<uint32_t>(kOwnId + 5)) & 0xFF);
    }
    std::vector<std::string> Sent() { return sent_.DrainPriorityFirst(); }

    JoinOwnCharacter own_;
    ScopedRandom random_{17};
    RecordingRuleLinks links_;
    ScopedRuleLinks useLinks_{links_};
    ScopedGlobal<std::vector<NpcRd>> npcTable_{NpcTable(), NpcTable()};
    ScopedGlobal<std::vector<uint16_t>> npcIndex_{NpcIdIndex(), NpcIdIndex()};
};

}  // namespace qc::test
