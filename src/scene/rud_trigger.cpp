// When the events of the map happen: touching map objects, running events by index, the
// condition tests against the own character, the event request to the server (code 107)
// and its answer (code 125).
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/stage_session.h"
#include "core/client_context.h"
#include "core/debug_account.h"
#include "core/maze_areas.h"
#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/payload_reader.h"
#include "engine/tables/item_table.h"
#include "engine/util/keys.h"
#include "base/random.h"
#include "net/out_codes_028_049.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "scene/scene_ground_link.h"
#include "scene/scene_housing_link.h"
#include "scene/scene_module.h"
#include "scene/vy_scene.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/role_companions.h"
#include "world/sect_gang_tables.h"

namespace qc {

namespace {

ByteString TriggerAccountName() { return CurrentSession() ? CurrentSession()->Account : ByteString(); }

Tqo_Man* TriggerOwnMan() { return ManManager() ? ManManager()->OwnAvatar() : nullptr; }

bool ShowsMerchantFigure() {
    const Tqo_Man* man = TriggerOwnMan();
    if (!man) return false;
    const uint8_t f = man->GetFigure();
    return (f >= 11 && f <= 18) || (f >= 138 && f <= 145);
}

int32_t TriggerOwnMapId() {
    if (const Tqo_Man* man = TriggerOwnMan()) return man->MapId;
    return SceneCtrl() ? SceneCtrl()->CurrentMapId : 0;
}

ByteString Fmt(const char* format, long long a, long long b = 0, long long c = 0) {
    // Every map-event line ends with the account name: the numbers are formatted first,
    // with that place kept as "%s", and the name goes in as it stands.
    ByteString pattern(format);
    const std::size_t at = pattern.find("%s");
    if (at != ByteString::npos) pattern.replace(at, 2, "%%s");
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern.c_str(), a, b, c);
    ByteString line(buf);
    const std::size_t place = line.find("%s");
    if (place != ByteString::npos) line.replace(place, 2, TriggerAccountName());
    return line;
}

// The notice that a wait of the server starts (2) or ends (1), of kind 5.
void SendWindowNotice(uint8_t option) {
    if (!MsgSender()) return;
    if (option == 2) SendWindowNoticeSecond(*MsgSender(), 5);
    else SendWindowNoticeFirst(*MsgSender(), 5);
}

bool CompareCode14(int64_t value, int32_t code, int64_t operand) {
    // The 1-to-4 numbering: 1 at least, 2 below, 3 equal, 4 not equal.
    return code >= 1 && code <= 4 && Tqo_Role::CompareSigned(value, code - 1, operand);
}

// Condition types whose facts belong to subsystems not built yet pass (each logs its gap):
// every event with conditions is asked of the server, which decides them. The own
// character exists while the world does, and map events run only then; without one the
// conditions on it pass (any-of lists fail), as before.

bool TestEntries(const TRud_Condition& c, int32_t code, bool every) {
    const Tqo_Role* role = OwnRole();
    if (!role) return every;
    auto test = [&](auto&& holds) {
        for (const TItemEntry& e : c.AttributeList)
            if (holds(role->CompareAttribute(e.Code, code, e.Value))) return true;
        for (const TArtEntry& e : c.ArtList)
            if (holds(role->CompareMartialArtLevel(e.Id, code, e.Level))) return true;
        for (const TItemEntry& e : c.ItemList)
            if (holds(Tqo_Role::CompareSigned(role->CountItem(e.Code), code, e.Value))) return true;
        return false;
    };
    // Every entry must hold: the first failure decides. Some entry must hold: the first
    // success decides.
    if (every) return !test([](bool ok) { return !ok; });
    return test([](bool ok) { return ok; });
}

// Type 32 with sub-type 1: the sect id against Param4 by Param3, then the listed leader
// by Param5 over the places Param6 .. 7 (1), 1 .. Param6 (2), Param6 (3) or not (4). The
// leader test does not look at the place, so codes 1 to 3 ask the same question.
bool SectLeaderCondition(const TRud_Condition& c) {
    const Tqo_Role* role = OwnRole();
    const Tqo_Man* man = TriggerOwnMan();
    const uint16_t sect = role != nullptr ? role->GetFactionId() : 0;
    if (c.Param3 >= 1 && c.Param3 <= 4 && !CompareCode14(sect, c.Param3, c.Param4)) return false;
    if (sect == 0 || c.Param6 < 1 || c.Param6 > 7) return false;
    const int32_t id = man != nullptr ? man->Id : 0;
    auto leads = [&](int32_t position) {
        return FactionManager() != nullptr && FactionManager()->IsListedLeader(sect, id, position);
    };
    auto someOf = [&](int32_t from, int32_t to) {
        for (int32_t p = from; p <= to; ++p)
            if (leads(p)) return true;
        return false;
    };
    switch (c.Param5) {
    case 1: return someOf(c.Param6, 7);
    case 2: return someOf(1, c.Param6);
    case 3: return leads(c.Param6);
    case 4: return !leads(c.Param6);
    default: return true;
    }
}

}  // namespace

// The condition tests against the own character, the calendar and the own avatar.
bool CheckCondition(const TRud_Condition& c) {
    const Tqo_Role* role = OwnRole();
    switch (c.Type) {
    case 1: case 2: case 3: case 4:
        return TestEntries(c, c.Type - 1, true);
    case 11: case 12: case 13: case 14:
        return TestEntries(c, c.Type - 11, false);
    case 5: {
        if (!role) return true;
        static constexpr std::array<int, 9> kSlots{1, 6, 5, 3, 4, 9, 2, 8, 7};
        for (std::size_t k = 0; k < 9; ++k) {
            const int16_t v = c.Equipment[k];
            const int16_t item = role->EquipSlots[static_cast<std::size_t>(kSlots[k])].ItemId;
            if (v == 0) continue;
            if (v == 1 ? item != 0 : item != v) return false;
        }
        return true;
    }
    case 6: {
        const int32_t v = SceneCtrl() ? std::max(0, SceneCtrl()->Calendar) : 0;
        const std::array<int32_t, 5> now{v / 34560, (v % 34560) / 2880, (v % 2880) / 96, (v % 96) / 8, v % 8};
        for (std::size_t i = 0; i < 5; ++i) {
            // Year, month and day bounds count from 1; double-hours and quarters from 0.
            const int32_t shift = i < 3 ? 1 : 0;
            if (c.DateFrom[i] != 255 && now[i] < c.DateFrom[i] - shift) return false;
            if (c.DateTo[i] != 255 && now[i] > c.DateTo[i] - shift) return false;
        }
        return true;
    }
    case 7: case 8: case 9: case 10: case 15: case 16: case 17: case 18: case 19: case 27: case 28:
        return true;
    case 20:
        if (!role) return true;
        return c.Param2 == 1 ? GetActivePetKind(*role) != 0 : GetActivePetKind(*role) == c.Param2;
    case 22: {
        if (!role) return true;
        const int32_t pets = c.Param2 == 1 ? CountPets(*role) : CountPetsOfKind(*role, c.Param2);
        switch (c.Param1) {
        case 1: return pets >= c.Param4;
        case 2: return pets < c.Param4;
        case 3: return pets == c.Param4;
        case 4: return pets != c.Param4;
        default: return false;
        }
    }
    case 23: case 24: case 25: case 26:
        if (!role) return true;
        return std::all_of(c.AttributeList.begin(), c.AttributeList.end(), [&](const TItemEntry& e) {
            return ComparePetAttribute(*role, e.Code, c.Type - 22, e.Value);
        });
    case 21:
        if (c.Param4 < 1 || c.Param4 > 20) return false;
        if (!role) return true;
        return (role->StatusSlots[static_cast<std::size_t>(c.Param4)] == 0) == (c.Param6 == 0);
    case 29: case 30: {
        // The avatar's on-board byte, which the deck record (code 186) keeps.
        const Tqo_Man* man = TriggerOwnMan();
        const bool aboard = man != nullptr && man->Aboard != 0;
        return c.Type == 29 ? aboard : !aboard;
    }
    case 31:
        switch (c.Param2) {
        case 2:
            return role ? role->MartialArtCount == 50 : true;
        case 13:
            if (!role) return true;
            for (const TMartialArt& a : role->MartialArts) {
                const uint16_t id = a.ArtId;
                const bool listed = (id >= 5500 && id <= 5505) || (id >= 5507 && id <= 5510) || (id >= 5521 && id <= 5529);
                if (listed && a.Level >= 300) return true;
            }
            return false;
        case 14: {
            const Tqo_Man* man = TriggerOwnMan();
            return man != nullptr && role != nullptr && FactionManager() != nullptr &&
                   FactionManager()->IsFactionHead(role->GetFactionId(), man->Id);
        }
        case 15: {
            // The control bar's collection flags are the maze's area flags (code 169/98).
            const std::array<uint8_t, 18>& flags = MazeAreaFlags();
            return std::all_of(flags.begin(), flags.end(), [](uint8_t f) { return f != 0; });
        }
        case 16: return ShowsMerchantFigure();
        default: return true;
        }
    case 32:
        if (c.Param2 == 1) return SectLeaderCondition(c);
        if (c.Param2 == 4) {
            if (c.Param4 < 20000 || c.Param4 % 100 > 10) return false;
            if (!role) return true;
            const int32_t d = c.Param4 / 100;
            const int32_t category = d == 210 ? 1 : d == 220 ? 2 : d == 230 ? 3 : 0;
            const int32_t slot = c.Param4 % 100 + 1;
            int32_t level = 0;
            for (const TAdvancedSkill& s : role->AdvancedSkills) {
                if (s.Slot != slot) continue;
                if (category != 0 && s.Category == category) {
                    level = s.Level;
                    break;
                }
                if (category == 0 && s.Level != 0) {
                    level = s.Level;
                    break;
                }
            }
            return CompareCode14(level, c.Param5, c.Param6);
        }
        return true;
    default:
        return true;
    }
}

void TRud_EventPack::BeginFrameLog() {
    previousFrameLines_.swap(frameLines_);
    frameLines_.clear();
}

void TRud_EventPack::EventLog(const ByteString& line) {
    const bool writtenBefore =
        std::find(previousFrameLines_.begin(), previousFrameLines_.end(), line) != previousFrameLines_.end();
    if (std::find(frameLines_.begin(), frameLines_.end(), line) == frameLines_.end()) frameLines_.push_back(line);
    if (!writtenBefore) LogInfo(line, "map-event");
}

void TRud_EventPack::SetTouchedRecord(const TTouchRecord& record) {
    if (!record.Valid()) return;
    TouchedRecord = record;
    TouchedId = record.id;
}

TTouchRecord TTouchRecord::OfNpc(const Tqo_NPC& npc) {
    TTouchRecord record;
    record.kind = Npc;
    record.objectIndex = npc.Number;
    record.id = static_cast<int16_t>(npc.NpcId);
    record.name = npc.Name;
    return record;
}

void TRud_EventPack::RefreshFoughtNpc() {
    const Tqo_NPCManager* table = NpcManager();
    if (table == nullptr) return;
    // The NPC table keeps 16-bit ids; the touched id is their signed copy.
    if (const Tqo_NPC* npc = table->FindById(static_cast<uint16_t>(TouchedId))) SetTouchedRecord(TTouchRecord::OfNpc(*npc));
}

void TRud_EventPack::ClearWait() {
    FWaitResult = false;
    EffectList.clear();
    WaitServer = false;
}

int64_t TRud_EventPack::EffectCheckValue(const TRud_Effect& e) {
    const KeySettings& keys = Keys();
    const int64_t scale = keys.Has("event_check_kind_scale") ? keys.Int("event_check_kind_scale") : 0;
    return int64_t{e.Kind} * scale + e.Param + e.Param2;
}

bool TRud_EventPack::TestConditions(const TRud_Event& event) {
    ConditionList.clear();
    if (!event.ConditionIndices.empty()) {
        CurrentCondition.Reset();
        HasConditions = true;
    }
    ConditionSum = 0;
    for (int32_t index : event.ConditionIndices) {
        if (index < 0 || index >= ConditionCount) {
            LogWarning("map event names condition " + std::to_string(index) + " past the table", "scene-events");
            return false;
        }
        ConditionList.push_back(index);
        ConditionSum = CheckedAdd(ConditionSum, index);
        const TRud_Condition& src = Conditions[static_cast<std::size_t>(index)];
        TRud_Condition& cur = CurrentCondition;
        cur.Type = src.Type;
        switch (src.Type) {
        case 1: case 2: case 3: case 4: case 11: case 12: case 13: case 14:
            cur.ItemList = src.ItemList;
            cur.ArtList = src.ArtList;
            cur.AttributeList = src.AttributeList;
            break;
        case 5: cur.Equipment = src.Equipment; break;
        case 6:
            cur.DateFrom = src.DateFrom;
            cur.DateTo = src.DateTo;
            break;
        case 7: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 27: case 28: case 31:
        case 32:
            cur.Param1 = src.Param1;
            cur.Param2 = src.Param2;
            cur.Param3 = src.Param3;
            cur.Param4 = src.Param4;
            cur.Param5 = src.Param5;
            cur.Param6 = src.Param6;
            break;
        case 23: case 24: case 25: case 26: cur.AttributeList = src.AttributeList; break;
        default: break;
        }
        if (!CheckCondition(cur)) return false;
    }
    return true;
}

bool TRud_EventPack::RunEffectsOf(int32_t e, const TTouchRecord& record, bool logLines, bool byIndex) {
    const TRud_Event& event = Events[static_cast<std::size_t>(e)];
    for (int32_t f : event.EffectIndices)
        if (!HasEffect(f)) {
            LogWarning("map event " + std::to_string(e) + " names effect " + std::to_string(f) + " past the table",
                       "scene-events");
            return false;
        }
    // A war effect (kind 2) cannot start its battle without memory for it.
    auto noBattleMemory = [](const TRud_Effect& effect) {
        return effect.Kind == 2 && Context().Battle().MemoryNotEnough(false);
    };
    if (HasConditions) {
        // The server decides an event with conditions. The request holds at most 255 of
        // them: an event with more asks nothing, so that no wait is left without an answer.
        if (ConditionList.size() > 255) {
            LogWarning("map event " + std::to_string(e) + " has " + std::to_string(ConditionList.size()) +
                           " conditions, more than a request holds; not asked",
                       "scene-events");
            return false;
        }
        Required(MsgSender());
        WaitServer = InputHold = true;
        WaitStart = TickNow();
        SendWindowNotice(2);
        EffectList.clear();
        int64_t check = ConditionSum;
        for (int32_t f : event.EffectIndices) {
            EffectList.push_back(f);
            const TRud_Effect& effect = Effects[static_cast<std::size_t>(f)];
            if (noBattleMemory(effect)) {
                WaitServer = InputHold = false;
                WaitStart = TickNow();
                SendWindowNotice(1);
                return false;
            }
            check += EffectCheckValue(effect);
        }
        const std::vector<int64_t> conditions(ConditionList.begin(), ConditionList.end());
        const std::vector<int64_t> effects(EffectList.begin(), EffectList.end());
        SendEventPackRequest(*MsgSender(), e, conditions, check, effects);
        if (!byIndex) Happened = true;
        return true;
    }
    if (FWaitResult) {
        // An event battle waits for its result: the effects are reported to the server
        // one by one instead of run here.
        for (int32_t f : event.EffectIndices) {
            if (noBattleMemory(Effects[static_cast<std::size_t>(f)])) {
                if (logLines) EventLog(Fmt("TRud_EventPack.Happen1(FWaitResult: Jq.MemoryNotEnough())!　account=%s", 0));
                return false;
            }
            SendEventEffectRequest(Required(MsgSender()), e, f);
        }
        if (!byIndex) Happened = true;
        return true;
    }
    if (!SceneCtrl()) return false;
    for (int32_t f : event.EffectIndices) {
        const TRud_Effect& effect = Effects[static_cast<std::size_t>(f)];
        if (noBattleMemory(effect)) {
            if (logLines) EventLog(Fmt("TRud_EventPack.Happen1(Jq.MemoryNotEnough())!　account=%s", 0));
            return false;
        }
        if (byIndex && effect.Kind == 27 && effect.Param == 35 && !ShowsMerchantFigure()) {
            Context().MessageLog().AddNote("你不是商人", 0);
            return false;
        }
        effect.CopyTo(SceneCtrl()->QueueEffect(record), e);
    }
    if (!byIndex) Happened = true;
    return true;
}

bool TRud_EventPack::Happen1(int32_t e, const TTouchRecord& record) {
    if (e == -1 || !HasEvent(e)) {
        EventLog(Fmt("TRud_EventPack.Happen1(EventID=%lld)! account=%s", e));
        return false;
    }
    if (!Events[static_cast<std::size_t>(e)].Status) {
        EventLog(Fmt("TRud_EventPack.Happen1(Rud_Event.EventTable.Items[%lld].Status=关)! account=%s", e));
        return false;
    }
    HasConditions = false;
    if (!TestConditions(Events[static_cast<std::size_t>(e)])) return false;
    EffectList.clear();
    SetTouchedRecord(record);
    return RunEffectsOf(e, record, true, false);
}

bool TRud_EventPack::HappenByIndex(int32_t e, const TTouchRecord& record) {
    if (e == -1 || !HasEvent(e)) return false;
    HasConditions = false;
    if (!TestConditions(Events[static_cast<std::size_t>(e)])) return false;
    EffectList.clear();
    SetTouchedRecord(record);
    return RunEffectsOf(e, record, false, true);
}

bool IsDeveloperCharacter(int32_t id) {
    if (!Keys().Has("developer_character_ids")) return false;
    std::stringstream in(Keys().Text("developer_character_ids"));
    std::string item;
    while (std::getline(in, item, ',')) {
        try {
            if (std::stoi(item) == id) return true;
        } catch (const std::exception&) {
        }
    }
    return false;
}

bool TRud_EventPack::RunDebugEvent(const ByteString& text, bool developerBuild) {
    if (!developerBuild || DebugDisplayFlag() == 0 || !IsDeveloperCharacter(Context().OwnCharacter().OwnId())) return false;
    return RunEventByNumber(text);
}

bool TRud_EventPack::RunEventByNumber(const ByteString& text) {
    int32_t e = 0;
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    e = std::stoi(text);
    if (!HasEvent(e)) return false;
    // The record is the NPC table's first NPC (none when the table is empty).
    TTouchRecord record;
    if (const Tqo_NPCManager* table = NpcManager(); table && table->At(0)) record = TTouchRecord::OfNpc(*table->At(0));
    EffectList.clear();
    SetTouchedRecord(record);
    return RunEffectsOf(e, record, true, false);
}

bool TRud_EventPack::RunEvents(const std::vector<int32_t>& events, const TTouchRecord& record) {
    TouchEvents = events;
    for (std::size_t p = 0; p < TouchEvents.size(); ++p) {
        TouchPos = static_cast<int32_t>(p);
        if (Happen1(TouchEvents[p], record)) return true;
        if (Happened) return true;
    }
    return false;
}

namespace {

bool IsEncounterListedMap(int32_t m) {
    static constexpr int32_t kRanges[][2] = {{1000, 1000}, {1800, 1868}, {2000, 2000}, {2600, 2655},
                                             {3000, 3000}, {3600, 3647}, {4000, 4000}, {4700, 4750},
                                             {5000, 5000}, {6000, 6000}, {7000, 7000}, {8000, 8000},
                                             {9000, 9099}, {9301, 9302}};
    for (const auto& r : kRanges)
        if (m >= r[0] && m <= r[1]) return true;
    return false;
}

int32_t EscortRefusalChance(uint16_t escortItem) {
    if (escortItem == 0) return 50;
    const int32_t v = ItemRecordOfId(escortItem).Price;
    if (v == 0) return 50;
    if (v <= 1000) return 40;
    if (v <= 2000) return 30;
    if (v <= 3000) return 20;
    if (v <= 4000) return 10;
    return 0;
}

}  // namespace

void TRud_EventPack::LowerWalkDistanceOnMapReady(Tqo_Role& role) {
    if (role.EncounterArmed == 1) role.WalkDistance = 0.0f;
    else if (role.EncounterArmed == 0 && role.WalkDistance > 750.0f) role.WalkDistance = 750.0f;
}

bool TRud_EventPack::EncounterDraw(const TRud_Object& object, int32_t n) {
    const Tqo_Man* man = TriggerOwnMan();
    if (!man || !OwnRole()) return false;
    Tqo_Role& role = *OwnRole();
    if (ShowsMerchantFigure()) {
        EventLog(Fmt("TRud_EventPack.Happen(items[%lld].objType=%lld, FBody=%lld)! account=%s", n, object.ObjType,
                     man->GetFigure()));
        return false;
    }
    if (man->Id >= 90 && man->Id <= 400) {
        EventLog(Fmt("TRud_EventPack.Happen(ID=%lld)! account=%s", man->Id));
        return false;
    }
    auto refuse = [&role] {
        if (role.EncounterArmed == 0) role.EncounterArmed = 1;
        return false;
    };
    RandomSource& random = Context().Random();
    // While an advanced-skill task is under way, one draw in a hundred runs the events at
    // once, however far the avatar walked.
    SceneModule* scene = Context().FindModule<SceneModule>();
    const bool taskUnderWay = scene != nullptr && scene->AdvancedWork().Get().TaskUnderWay();
    if (role.EncounterArmed == 0 && taskUnderWay && random.Next(100) == 99) return true;
    const float threshold = role.EncounterArmed != 0 ? 50.0f : 800.0f;
    // At sea on an own ship the ship's own distance counter decides, always against 800.
    float sailed = 0.0f;
    bool noEncounter = false;
    if (man->ShipId != 0 && Context().Sea().OwnShipDistance(sailed, noEncounter)) {
        if (noEncounter || !(sailed >= 800.0f)) return false;
        Context().Sea().ResetOwnShipDistance();
    } else {
        if (!(role.WalkDistance >= threshold)) return false;
        role.WalkDistance = 0.0f;
    }
    if (man->Riding != 0 && role.MountKind == 1) return refuse();
    const int32_t map = man->MapId;
    const bool listed = IsEncounterListedMap(map);
    const bool alone = !man->Group;
    const uint8_t doubleHour = SceneCtrl() ? SceneCtrl()->DoubleHour : 0;
    if (role.EquipSlots[3].ItemId == 27068 && listed && doubleHour <= 2 && alone) return refuse();
    if (role.GuardianSmoke != 0 && listed && alone) return random.Next(1000) <= 5 ? true : refuse();
    if (random.Next(100) > object.EncounterChance) return refuse();
    if (role.MountKind == 2 && random.Next(100) > 50) return false;
    if (role.MountKind == 3 && random.Next(100) > 70) return false;
    if (EscortRefusalChance(role.GetEscortItem()) > random.Next(100)) return refuse();
    return true;
}

bool TRud_EventPack::Happen(const TRud_objArray& objects, int32_t n, const TTouchRecord& record) {
    Happened = false;
    if (WaitServer) return false;
    if (n < 0 || n >= TRud_objArray::kSlots) return false;
    const TRud_Object& object = objects.Item(n);
    if (FWaitResult) {
        EventLog(Fmt("TRud_EventPack.Happen(FWaitResult, ObjID=%lld)! account=%s", n));
        return false;
    }
    if (CloseFight) {
        EventLog(Fmt("TRud_EventPack.Happen(CloseFight, ObjID=%lld)! account=%s", n));
        return false;
    }
    if (SceneCtrl() && (SceneCtrl()->SceneLoading || SceneCtrl()->ChangeScenePending)) {
        EventLog(Fmt("TRud_EventPack.Happen(ObjID=%lld, SceChanging=%lld, SendChangeScene=%lld)! account=%s", n,
                     SceneCtrl()->SceneLoading, SceneCtrl()->ChangeScenePending));
        return false;
    }
    const int32_t queued = SceneCtrl() ? SceneCtrl()->EffectCount : 0;
    if (queued > 0 && (object.ObjType == 0 || object.ObjType == 3)) {
        EventLog(Fmt(object.ObjType == 0 ? "TRud_EventPack.Happen(ObjID=%lld, EffCount=%lld, objtype=0)! account=%s"
                                         : "TRud_EventPack.Happen(ObjID=%lld, EffCount=%lld, objtype=3)! account=%s",
                     n, queued));
        return false;
    }
    const ByteString typeLine = Fmt("TRud_EventPack.Happen(objType = %lld, ObjID=%lld)! account=%s", object.ObjType, n);
    switch (object.ObjType) {
    case 0: {
        EventLog(typeLine);
        const bool ok = RunEvents(object.Events, record);
        if (ok) TouchedHunter = false;
        return ok;
    }
    case 1: {
        if (!EncounterDraw(object, n)) return false;
        const bool ok = RunEvents(object.Events, record);
        if (ok) TouchedHunter = false;
        return ok;
    }
    case 2: {
        EventLog(typeLine);
        const int32_t map = TriggerOwnMapId();
        if (map >= 17011 && map <= 17090) {
            EventLog(Fmt("TRud_EventPack.Happen(objType(1) = %lld, ObjID=%lld, qo_Mans.MyRole.NowMap=%lld)! account=%s",
                         object.ObjType, n, map));
        } else {
            if (OwnRole() && OwnRole()->GetItemCount() > 385 && OwnRole()->GetItemCountWithoutBag5() > 285) {
                // One notice waits at a time, however often the NPC is touched.
                MessageLogService& log = Context().MessageLog();
                if (!log.NoteQueued("身上物品已满")) log.AddNote("身上物品已满", 0);
                return false;
            }
            EventLog(Fmt("TRud_EventPack.Happen(objType(2) = %lld, ObjID=%lld)! account=%s", object.ObjType, n));
        }
        const bool ok = RunEvents(object.Events, record);
        if (ok) TouchedHunter = false;
        return ok;
    }
    case 3: {
        EventLog(typeLine);
        if (ShowsMerchantFigure()) {
            const Tqo_Man* man = TriggerOwnMan();
            EventLog(Fmt("TRud_EventPack.Happen(items[%lld].objType=%lld, FBody=%lld)! account=%s", n, object.ObjType,
                         man ? man->GetFigure() : 0));
            return false;
        }
        const bool ok = RunEvents(object.Events, record);
        if (ok) TouchedHunter = true;
        return ok;
    }
    default:
        return false;
    }
}

void TRud_EventPack::RunGameResult(int32_t result, int32_t effectIndex) {
    if (!HasEffect(effectIndex)) return;
    const TRud_War& war = Effects[static_cast<std::size_t>(effectIndex)].War;
    const int32_t e = result == 1 ? war.SuccessEvent : result == 0 ? war.FailureEvent : -1;
    if (e != -1) HappenByIndex(e, TouchedRecord);
}

void TRud_EventPack::OnMapEventScript(ByteReader& r) {
    // An empty answer is event 0 without steps.
    const bool empty = r.AtEnd();
    const uint32_t eventIndex = empty ? 0 : r.UInt32();
    if (eventIndex > 65535) {
        WaitServer = false;
        return;
    }
    const std::size_t count = r.Remaining() / 2;
    if (!empty) InputHold = false;
    if (count == 0) {
        // The server refused the event: the touched object's following events are tried;
        // one that stops ends the answer there.
        WaitServer = false;
        SendWindowNotice(1);
        for (std::size_t p = static_cast<std::size_t>(TouchPos) + 1; p < TouchEvents.size(); ++p) {
            TouchPos = static_cast<int32_t>(p);
            Happened = false;
            Happen1(TouchEvents[p], TouchedRecord);
            if (Happened) return;
        }
        // Then the empty step list, as for an answer with steps: nothing is queued, the
        // wait ends and the notice goes once more.
        EffectList.clear();
        WaitServer = false;
        SendWindowNotice(1);
        return;
    }
    std::vector<int32_t> list(count);
    for (int32_t& f : list) f = r.UInt16();
    for (int32_t f : list)
        if (!HasEffect(f)) {
            // The whole answer is dropped: a queue entry past the table would run nothing
            // that the map has.
            LogWarning("MapEventScript names effect " + std::to_string(f) + " past the table; dropped", "scene-events");
            WaitServer = false;
            EffectList.clear();
            SendWindowNotice(1);
            return;
        }
    EffectList = std::move(list);
    if (SceneCtrl()) SceneCtrl()->QueueEventEffects(static_cast<int32_t>(eventIndex));
    WaitServer = false;
    SendWindowNotice(1);
}

bool TRud_EventPack::HouseDoorCounts(const TRud_Object& o) const {
    // On the scene map of a village or town, a plain area (a house door) tells the house
    // handler where it leads; an area without events is an ordinary one.
    if (!IsSceneMap || o.ObjType != 0 || o.Events.empty()) return true;
    const Tqo_Man* man = TriggerOwnMan();
    if (!man || (man->MapId / 1000 != 21 && man->MapId / 1000 != 22)) return true;
    return SceneHousing().PointHouseDoor(MoveTargetOfEvent(o.Events[0]));
}

int32_t TRud_EventPack::ObjectsAt(const TRud_objArray& objects, int32_t ax, int32_t ay, std::vector<int32_t>& list,
                                  int32_t my, int32_t mx) const {
    list.clear();
    int32_t result = 255;
    const int32_t cell = IsSceneMap ? 20 : 48;
    bool mouseFree = false;
    if (IsSceneMap) mouseFree = VySceneHandle() && mx >= 0 && my >= 0 && !VySceneHandle()->IsCellBlocked(my / 20, mx / 20);
    else if (mx >= 0 && my >= 0) {
        // Aboard a boat on the 98xx sea maps, a pointed piece of land counts wherever it is
        // walkable or not; elsewhere only a walkable sub-cell does. The boat ride is the
        // ship the own avatar is aboard.
        const Tqo_Man* man = TriggerOwnMan();
        const bool aboard = SceneCtrl() && SceneCtrl()->CurrentMapId / 100 == 98 && man && man->ShipId != 0;
        mouseFree = (aboard && !SceneTileGround().IsSeaCell(mx, my)) || !SceneTileGround().IsCellBlocked(mx / 16, my / 16);
    }
    // The avatar's gear (item 23,045 or 23,046 in slot 8) or a martial-art show keeps it
    // out of every area but the plain ones.
    bool gearBlocks = false;
    if (OwnRole()) {
        const int16_t slot8 = OwnRole()->EquipSlots[8].ItemId;
        gearBlocks = slot8 == 23045 || slot8 == 23046;
    }
    if (const Tqo_Man* man = TriggerOwnMan()) gearBlocks = gearBlocks || man->ArtShowKind != 0;
    // The mouse first, then the avatar: a door under the avatar is the house the handler
    // keeps pointed.
    for (int32_t i = 0; mouseFree && i < TRud_objArray::kSlots; ++i) {
        const TRud_Object& o = objects.Item(i);
        if (o.Id != -1 && o.ObjType == 0 && o.ContainsPoint(mx, my, cell, gearBlocks) && HouseDoorCounts(o)) result = 1;
    }
    for (int32_t i = 0; i < TRud_objArray::kSlots; ++i) {
        const TRud_Object& o = objects.Item(i);
        if (o.Id != -1 && o.ContainsPoint(ax, ay, cell, gearBlocks) && HouseDoorCounts(o)) list.push_back(i);
    }
    return result;
}

}  // namespace qc
