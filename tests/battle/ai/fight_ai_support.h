// A scripted host for the fight AI tests: every random draw is taken from a script and
// recorded with its bound, so a test asserts the number and order of draws; commands,
// notes, moves and catalogue calls are recorded; the NPC records are the test's own.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "base/errors.h"
#include "battle/ai/fight_ai.h"
#include "battle/record/jq_fight.h"
#include "base/globals.h"
#include "battle/rules/battle_grid.h"
#include "engine/tables/npc_table.h"

namespace qc::test {

struct SentFightCommand {
    int code, mode, slot;
    int optionAtSend;  // Condition of the addressed fighter while the command left
    friend bool operator==(const SentFightCommand&, const SentFightCommand&) = default;
};

struct FightAiMove {
    int slot, x, y;
    friend bool operator==(const FightAiMove&, const FightAiMove&) = default;
};

// Lookups fall back to a neutral answer when their map holds no entry: 0 for levels and move
// numbers, false for attributes, emptyNpc for records. A test sets up just the values its case
// depends on.
class ScriptedAiHost : public FightAiHost {
public:
    TJq_Fight* fight = nullptr;
    std::deque<int32_t> script;
    std::vector<int32_t> draws;  // the bound k of each random(k), in order
    std::vector<SentFightCommand> commands;
    std::vector<ByteString> notes;
    std::vector<FightAiMove> moves;
    std::vector<int32_t> prepared;
    std::vector<std::pair<int32_t, int32_t>> animations;  // (move id, owner code)
    std::map<int32_t, NpcRd> npcs;
    NpcRd emptyNpc;
    int32_t scene = 0;
    std::map<int32_t, int32_t> moveNumbers;         // art -> move number
    std::map<int32_t, std::pair<int, int>> attrs;  // move id -> (flag, skill kind)
    std::map<int32_t, int32_t> ownLevels;
    bool healthy = true;
    int32_t ownSchool = 0;
    std::set<int32_t> safeRows;
    int32_t cellObjTarget = -1, warObjTarget = -1;
    int32_t counted = 0;

    // The bound is stored before the script is looked at, so even an unscripted draw shows up in
    // draws. Such a draw fails the test without stopping it and goes on with 0. The scripted value
    // is not checked against k, so the script itself has to stay below the bound.
    int32_t Random(int32_t k) override {
        draws.push_back(k);
        if (script.empty()) {
            ADD_FAILURE() << "unscripted draw random(" << k << ")";
            return 0;
        }
        const int32_t v = script.front();
        script.pop_front();
        return v;
    }
    void SendFightCommand(uint8_t code, uint8_t mode, int32_t slot) override {
        int option = -1;
        // Condition is read during the call because DoLowLifeAction has set it back to 0 by the
        // time a test can look. Mode 0 addresses the own fighter in S1(0), whatever slot says;
        // other modes address S2(slot).
        if (fight) option = mode == 0 ? fight->S1(0).Condition : fight->S2(slot).Condition;
        commands.push_back({code, mode, slot, option});
    }
    void AddNote(const ByteString& text) override { notes.push_back(text); }
    const NpcRd& NpcRecord(int32_t index) override {
        // The upper end is inclusive: an index equal to kMaxNpcs still gets a record, the next one
        // throws.
        if (index < 0 || index > kMaxNpcs) throw RangeError();
        auto it = npcs.find(index);
        return it == npcs.end() ? emptyNpc : it->second;
    }
    int32_t SceneMapNumber() override { return scene; }
    int32_t GetMoveNumberForLevel(int32_t art, int32_t) override {
        auto it = moveNumbers.find(art);
        return it == moveNumbers.end() ? 0 : it->second;
    }
    int32_t GetOwnMoveNumber(int32_t art) override { return GetMoveNumberForLevel(art, 0); }
    int32_t GetOwnArtKindCode(int32_t) override { return 77; }
    bool ArtAttributeBytes(int32_t moveId, uint8_t& flag, uint8_t& kind) override {
        auto it = attrs.find(moveId);
        if (it == attrs.end()) return false;
        flag = static_cast<uint8_t>(it->second.first);
        kind = static_cast<uint8_t>(it->second.second);
        return true;
    }
    void StartMoveAnimation(int32_t moveId, int32_t owner) override { animations.push_back({moveId, owner}); }
    int32_t OwnArtLevel(int32_t art) override {
        auto it = ownLevels.find(art);
        return it == ownLevels.end() ? 0 : it->second;
    }
    bool OwnEssenceAndSpiritHealthy() override { return healthy; }
    int32_t OwnSchoolCategory() override { return ownSchool; }
    bool IsInSafeZone(TJq_Fight&, int32_t row) override { return safeRows.count(row) != 0; }
    int32_t ChooseCellObjTarget(TJq_Fight&, int32_t, int32_t& d) override {
        // With no scripted target the caller's distance stays as it was.
        if (cellObjTarget != -1) d = 1;
        return cellObjTarget;
    }
    int32_t ChooseWarObjectTarget(TJq_Fight&, int32_t, int32_t& d) override {
        if (warObjTarget != -1) d = 1;
        return warObjTarget;
    }
    bool WarObjectCell(TJq_Fight&, int32_t, int32_t& x, int32_t& y) override {
        x = 9;
        y = 9;
        return true;
    }
    void PrepareFighterMove(TJq_Fight&, int32_t slot) override { prepared.push_back(slot); }
    void MoveFighterToCell(TJq_Fight&, int32_t slot, uint8_t x, uint8_t y) override { moves.push_back({slot, x, y}); }
    void CountFightersByCamp(TJq_Fight&) override { ++counted; }
};

// NPC records written byte by byte at their places (independent of the table's readers).
inline void NpcPutWord(NpcRd& r, std::size_t at, uint32_t v) {
    r.Bytes[at] = static_cast<uint8_t>(v & 0xFF);
    r.Bytes[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
// The rating is split over two words: 70000 is 0x11170, so 0x1170 goes to byte 73 and 1 to byte
// 75. The 15 abilities fill bytes 93 to 122 and the arts follow from 123, four bytes each, id
// before level. The length of arts is not checked against the record.
inline NpcRd MakeAiNpc(uint32_t rating, int abilityEach, std::vector<std::pair<int, int>> arts = {}, int school = 0) {
    NpcRd r;
    NpcPutWord(r, 73, rating & 0xFFFF);
    NpcPutWord(r, 75, rating >> 16);
    for (int i = 0; i < 15; ++i) NpcPutWord(r, 93 + 2 * static_cast<std::size_t>(i), static_cast<uint32_t>(abilityEach));
    for (std::size_t i = 0; i < arts.size(); ++i) {
        NpcPutWord(r, 123 + 4 * i, static_cast<uint32_t>(arts[i].first));
        NpcPutWord(r, 125 + 4 * i, static_cast<uint32_t>(arts[i].second));
    }
    r.Bytes[81] = static_cast<uint8_t>(school);
    return r;
}
// Ability values 9, 14 and 15 (numbered from 1) set on top of a record.
inline void SetAiAbilities(NpcRd& r, int a9, int b14, int c15) {
    NpcPutWord(r, 93 + 2 * 8, static_cast<uint32_t>(a9));
    NpcPutWord(r, 93 + 2 * 13, static_cast<uint32_t>(b14));
    NpcPutWord(r, 93 + 2 * 14, static_cast<uint32_t>(c15));
}

// A battle record with a few fighters: side-1 and side-2 slots are added, then Sync()
// sets the counts and rebuilds the display list (side 1 first).
class FightAiFixture : public ::testing::Test {
protected:
    FightAiFixture() : f_(std::make_unique<TJq_Fight>()), f(*f_) {
        host.fight = &f;
        f.NpcHost = 1;
        f.FightKind = 4;
        f.WarMapId = 7;
        for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
            // 0 is a valid index, so "none" has to be -1. Side1 and Side2 set these fields again
            // after overwriting a slot with Human{}.
            f.S1(i).TargetIndex = -1, f.S2(i).TargetIndex = -1;
            f.S1(i).BoundIndex = -1, f.S2(i).LinkedIndex = -1;
        }
    }
    // The ids are the base plus the slot: slot 1 with id 5000 becomes 5001, the number an OwnerId
    // has to carry. The returned reference is the slot itself, so a second call for that slot
    // changes what it shows.
    Human& Side1(int32_t slot, int x, int y, uint8_t camp = 1, int32_t id = 1000) {
        Human& h = f.S1(slot);
        h = Human{};
        h.TargetIndex = -1, h.BoundIndex = -1, h.LinkedIndex = -1;
        h.Present = 1;
        h.FighterId = id + slot;
        h.CharId = id + slot;
        h.CellX = static_cast<uint8_t>(x);
        h.CellY = static_cast<uint8_t>(y);
        h.Camp = camp;
        h.Life = h.MaxLife = 100;
        return h;
    }
    // A side-2 NPC with the default behaviour record in row and block.
    Human& Side2(int32_t slot, int32_t kind, int x, int y, uint8_t camp = 2) {
        Human& h = f.S2(slot);
        h = Human{};
        h.TargetIndex = -1, h.BoundIndex = -1, h.LinkedIndex = -1;
        h.Present = 1;
        h.Arrived = 1;
        h.CharId = kind;
        // The slot term keeps two NPCs of one kind apart: slot 2 with kind 30000 gets the base
        // plus 230000.
        h.FighterId = kNpcCharIdBase + slot * 100000 + kind;
        h.CellX = static_cast<uint8_t>(x);
        h.CellY = static_cast<uint8_t>(y);
        h.Camp = camp;
        h.Life = h.MaxLife = 100;
        h.NpcIndex = 0;
        static constexpr uint8_t kDefaults[13] = {20, 1, 2, 0, 0, 0, 0, 0, 1, 0, 20, 0, 100};
        for (int i = 0; i < 13; ++i) SetAiByte(f.AiRecords[static_cast<size_t>(slot)], i, kDefaults[i]);
        h.AiRecord = f.AiRecords[static_cast<size_t>(slot)];
        return h;
    }
    // The record exists twice, in the fighter and in the row of the same slot. Both copies get the
    // byte, so a result does not hang on which one is read.
    void Block(int32_t slot, int32_t field, uint8_t v) {
        SetAiByte(f.S2(slot).AiRecord, field, v);
        SetAiByte(f.AiRecords[static_cast<size_t>(slot)], field, v);
    }
    void Sync() {
        UpdateFighterSlotCount(f);
        BuildFighterDisplayList(f);
    }
    // Holds after Sync(), which sets Side1Count: with three side-1 fighters, slot 1 is display
    // index 4.
    int32_t DisplayOf2(int32_t slot) const { return f.Side1Count + slot; }

    ScriptedAiHost host;
    // Has to stay declared before f: members are initialised in declaration order, and f binds to
    // *f_.
    std::unique_ptr<TJq_Fight> f_;
    TJq_Fight& f;
};

}  // namespace qc::test
