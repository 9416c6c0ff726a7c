// The map event package: every map's events (conditions the own character must meet and
// effects the scene then carries out), read from "pic\EvtMrg3.mrg" / "pic\EvtMrg2.mrg"
// when the map's objects load, and the program-wide event texts ("Text2" in
// "pic\TextMrg2.mrg" over "Text" in "pic\TextMrg.mrg"). TRud_EventPack also keeps the
// tables built from the map objects and the run state of the event triggers
// (rud_trigger.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class ByteReader;
class Tqo_MrgFile;
class TRud_objArray;
struct TRud_Object;
class Tqo_Role;
class Tqo_NPC;

struct TItemEntry {
    uint16_t Code = 0;
    int32_t Value = 0;
};
struct TArtEntry {
    uint16_t Id = 0;
    int32_t Level = 0;
    int32_t Second = 0;
};
struct TAnswer {
    int32_t TextId = 0;
    int32_t EventIndex = 0;
};

struct TRud_Event {
    std::vector<int32_t> ConditionIndices;
    bool Status = true;
    ByteString Name;
    std::vector<int32_t> EffectIndices;
    void Reset();
};

struct TRud_Condition {
    uint8_t CondFlag = 0;
    uint8_t Type = 0;
    std::array<uint8_t, 5> DateFrom{255, 255, 255, 255, 255};
    std::array<uint8_t, 5> DateTo{255, 255, 255, 255, 255};
    std::array<int16_t, 9> Equipment{};
    int32_t Param1 = -1, Param2 = 0, Param3 = -1, Param4 = 0, Param5 = -1, Param6 = 0;
    std::vector<TItemEntry> ItemList;
    std::vector<TItemEntry> AttributeList;
    std::vector<TArtEntry> ArtList;
    void Reset();
};

struct TRud_War {
    uint8_t Setting1 = 0;
    int32_t OpponentId = 0;
    uint8_t Setting2 = 0, Setting3 = 0;
    std::vector<ByteString> Entries1, Entries2;  // 15-byte entries
    int32_t Setting4 = 0;
    std::vector<ByteString> Members;  // 26-byte entries
    int32_t SuccessEvent = -1, FailureEvent = -1;
    void Reset();
};

struct TRud_Effect {
    std::vector<TItemEntry> ItemEntries;
    uint8_t Kind = 0;
    std::vector<TItemEntry> Lines;
    uint8_t Option1 = 0, Option2 = 0;
    TRud_War War;
    int32_t Param2 = 0, Param = 0;
    std::vector<TArtEntry> ArtEntries;
    int32_t MapId = -1, CellX = 0, CellY = 0;
    uint8_t Facing = 0;
    int32_t Value1 = -1, Value2 = -1;
    bool Flag = true;
    std::vector<int32_t> TextIds;
    std::vector<int32_t> EventIndices;
    int32_t EffectIndex = 0;
    std::vector<TAnswer> Answers;
    int32_t EventIndex = 0;
    void Reset();
    // A copy for the scene's effect queue, with the event that queued it.
    void CopyTo(TRud_Effect& entry, int32_t eventIndex) const;
    void AddAnswer(int32_t textId, int32_t eventIndex) { Answers.push_back({textId, eventIndex}); }
};

// What touched events: a map object, an NPC or a hunter. Kept by value, so that a queued
// effect never reaches a record that has gone.
struct TTouchRecord {
    enum Kind : uint8_t { None, MapObject, Npc, Hunter };
    Kind kind = None;
    int32_t objectIndex = -1;  // the map object (or the NPC's or hunter's object)
    int16_t id = 0;            // 16-bit id: an NPC's id, else the object's
    ByteString name;
    bool Valid() const { return kind != None; }
    // The record of a touch of an NPC of the map.
    static TTouchRecord OfNpc(const Tqo_NPC& npc);
};

// One entry of the NPC table built from the map objects.
struct TNpcEntry {
    int16_t Index = 0, Id = 0;
    ByteString Name;
    int32_t X = 0, Y = 0;
    uint8_t Mode = 0, Shown = 0, Motion = 0;
    int32_t X2 = 0, Y2 = 0;
    std::array<uint8_t, 5> ShowFrom{}, ShowTo{};
    std::array<int32_t, 9> DialogueIds{};
};
struct THunterEntry {
    int16_t Index = 0, Id = 0;
    ByteString Name;
    int32_t X = 0, Y = 0;
    uint8_t Mode = 0, Shown = 0;
    std::array<uint8_t, 5> ShowFrom{}, ShowTo{};
};

class TRud_EventPack {
public:
    static constexpr int32_t kMaxEvents = 2048;
    static constexpr int32_t kMaxConditions = 2048;
    static constexpr int32_t kMaxEffects = 3200;
    static constexpr int32_t kNpcTableSize = 801;
    static constexpr int32_t kHunterTableSize = 501;

    // Opens the four archives that exist and reads both text blocks.
    explicit TRud_EventPack(bool openArchives = true);
    ~TRud_EventPack();
    TRud_EventPack(const TRud_EventPack&) = delete;
    TRud_EventPack& operator=(const TRud_EventPack&) = delete;

    // The entry name of a map: its number padded with "0" to four digits.
    static ByteString EntryName(int32_t mapNumber);

    // Loads the named map's events (false with one log line when the entry is missing or
    // damaged: the tables are then empty).
    bool LoadMapEvents(const ByteString& entryName);
    // Reads an unpacked package; a damaged one raises a read or range error, after which
    // the caller clears the tables.
    void ReadPackage(const ByteString& bytes);
    void Clear();
    // Reads one text block ("Text2" first, then "Text"); false when it is damaged (its
    // index then stays empty).
    bool ReadTextBlock(const ByteString& entry, bool newer);
    ByteString GetText(int32_t textId) const;
    static void UnscrambleText(ByteString& text);
    int32_t MoveTargetOfEvent(int32_t eventIndex) const;

    TRud_Event& Event(int32_t i) { return Events.at(CheckedIndex(i, EventCount)); }
    TRud_Condition& Condition(int32_t i) { return Conditions.at(CheckedIndex(i, ConditionCount)); }
    TRud_Effect& Effect(int32_t i) { return Effects.at(CheckedIndex(i, EffectCount)); }
    bool HasEvent(int32_t i) const { return i >= 0 && i < EventCount; }
    bool HasEffect(int32_t i) const { return i >= 0 && i < EffectCount; }

    // ---- tables ----
    int32_t EventCount = 0, ConditionCount = 0, EffectCount = 0;
    std::vector<TRud_Event> Events = std::vector<TRud_Event>(kMaxEvents);
    std::vector<TRud_Condition> Conditions = std::vector<TRud_Condition>(kMaxConditions);
    std::vector<TRud_Effect> Effects = std::vector<TRud_Effect>(kMaxEffects);
    TRud_Condition CurrentCondition;
    TRud_Effect CollectedQuestion;
    bool IsSceneMap = false;

    // ---- tables built from the map objects (rud_objects.cpp) ----
    std::vector<TNpcEntry> NpcTable = std::vector<TNpcEntry>(kNpcTableSize);
    int32_t NpcCount = 0;
    std::vector<THunterEntry> HunterTable = std::vector<THunterEntry>(kHunterTableSize);
    int32_t HunterCount = 0;
    void BuildObjectTables(const TRud_objArray& objects);
    void AddObjectEntry(const TRud_objArray& objects, int32_t slot, int32_t npcPos, int32_t hunterPos);
    // An NPC object from the server (code 185 sub-code 41; other sub-codes do nothing):
    // appended to the first free slot and to the end of the NPC table. The slot, or -1.
    int32_t AddServerObject(TRud_objArray& objects, uint8_t subCode, ByteReader& payload);

    // ---- run state of the triggers (rud_trigger.cpp) ----
    bool WaitServer = false, InputHold = false;
    uint32_t WaitStart = 0;
    bool FWaitResult = false, CloseFight = false, Happened = false, HasConditions = false;
    // Waiting for the server's random result of an event (184/176 ends it).
    bool FWaitRandom = false;
    bool TouchedHunter = false;
    std::vector<int32_t> TouchEvents;
    int32_t TouchPos = 0;
    std::vector<int32_t> ConditionList;
    int32_t ConditionSum = 0;
    std::vector<int32_t> EffectList;
    TTouchRecord TouchedRecord;
    int16_t TouchedId = 0;
    int32_t BattleWinEvent = -1, BattleLoseEvent = -1;

    // ---- triggers (rud_trigger.cpp) ----
    // A touch of map object `objectNumber` (the avatar stands in it, an NPC was selected
    // or a hunter attacked).
    bool Happen(const TRud_objArray& objects, int32_t objectNumber, const TTouchRecord& record);
    bool RunEvents(const std::vector<int32_t>& events, const TTouchRecord& record);
    bool Happen1(int32_t eventIndex, const TTouchRecord& record);
    bool HappenByIndex(int32_t eventIndex, const TTouchRecord& record);
    // The debug prompt's answer: runs event number `text` without testing its conditions
    // or status, for a developer character (keys.ini "developer_character_ids", none by
    // default) while the debug switch is on, and only in builds made with the developer
    // option (QCLIENT_DEVELOPER, off by default; `developerBuild`).
    bool RunDebugEvent(const ByteString& text, bool developerBuild = kDeveloperBuild);
    // The game master's run by number (the F11 prompt's answer): event number `text` runs
    // as the debug prompt runs it; the key has already checked the game master. Text that
    // is no event number does nothing.
    bool RunEventByNumber(const ByteString& text);
#ifdef QCLIENT_DEVELOPER_BUILD
    static constexpr bool kDeveloperBuild = true;
#else
    static constexpr bool kDeveloperBuild = false;
#endif
    bool TestConditions(const TRud_Event& event);
    void SetTouchedRecord(const TTouchRecord& record);
    // After a battle against a map NPC: the NPC fought is found again in the NPC table by
    // `TouchedId` and becomes the touched record once more, so that the events that follow
    // the battle name it as it stands now (nothing changes when it has left the table).
    void RefreshFoughtNpc();
    void ClearWait();
    void RunGameResult(int32_t result, int32_t effectIndex);
    // The server's answer to an event request (MapEventScript, code 125).
    void OnMapEventScript(ByteReader& payload);
    // The per-effect part of the event request's check value (agreed with the server:
    // kind times "event_check_kind_scale" of the settings file, plus Param and Param2).
    static int64_t EffectCheckValue(const TRud_Effect& e);
    // The objects whose area holds the avatar's point (in slot order) and whether the
    // mouse points at a plain object (1) or not (255).
    int32_t ObjectsAt(const TRud_objArray& objects, int32_t avatarX, int32_t avatarY, std::vector<int32_t>& list,
                      int32_t mouseY, int32_t mouseX) const;
    // Whether an area that holds the avatar counts as touched: in a village or town a
    // plain area reports where its first event leads to the house handler, and one that
    // leads into a house map without a house does not count.
    bool HouseDoorCounts(const TRud_Object& object) const;
    // The map-event log: a line is written when it was not written in the previous frame,
    // so that standing in an area writes on a change, not every frame.
    void EventLog(const ByteString& line);
    void BeginFrameLog();

    // The draw of an encounter area (object type 1): true when its events run. A refusal
    // arms the next draw, which then needs 50 instead of 800 pixels of walking.
    bool EncounterDraw(const TRud_Object& object, int32_t objectNumber);
    // The server reported the new map ready: the next draw needs at least 50 more pixels.
    static void LowerWalkDistanceOnMapReady(Tqo_Role& role);

private:
    bool RunEffectsOf(int32_t eventIndex, const TTouchRecord& record, bool logLines, bool byIndex);
    std::vector<ByteString> frameLines_, previousFrameLines_;

    static std::size_t CheckedIndex(int32_t i, int32_t count);
    void ReadCondition(ByteReader& r, TRud_Condition& c);
    void ReadEffect(ByteReader& r, TRud_Effect& e);

    std::unique_ptr<Tqo_MrgFile> eventArchive3_, eventArchive2_;
    struct TextIndexEntry {
        uint32_t id = 0;
        uint16_t length = 0;
        uint32_t offset = 0;
    };
    std::vector<TextIndexEntry> textIndex_, textIndex2_;
    ByteString textData_, textData2_;
};

// The condition evaluator: tests one condition against the own character, the calendar
// and the own avatar.
bool CheckCondition(const TRud_Condition& condition);

// The unpacked bytes of an LZSS entry whose header announces its size. False (with
// `why` set) when the header is missing, the size is out of bounds or the decoder's
// output length differs from it; in that last case `out` keeps the bytes decoded short of
// the announced size (none when the stream runs past it).
bool UnpackLzssEntry(const ByteString& entry, ByteString& out, const char*& why);

// The map's event package, made with the map objects (null outside the game stage).
TRud_EventPack*& RudEventPack();
// Whether `id` is one of the developers' characters (keys.ini "developer_character_ids",
// none by default).
bool IsDeveloperCharacter(int32_t id);

}  // namespace qc
