#include "handlers/horse_handlers.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/shark_link.h"
#include "net/msg_registry.h"
#include "world/followers.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

struct HandlersHorseInstances {
    HorseAndSharkState State;
};

HorseAndSharkState& HorseAndShark() { return Instance<HandlersHorseInstances>().State; }

namespace {

void Note(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

Tqo_Man* Visible(int32_t id) { return ManManager() != nullptr ? ManManager()->Find(id) : nullptr; }
Tqo_Man* OwnAvatar() { return ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr; }

void Mount(Tqo_Man& man) {
    if (man.Horse) man.StartRiding();
}

void Dismount(Tqo_Man& man) { man.StopRiding(); }

// 2: character id, the horse's text.
void HorseShown(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const ByteString text = r.Rest();
    if (Tqo_Man* man = Visible(id); man != nullptr && man->Horse) man->Horse->SetName(text);
}

// 3: character id, 1 mounts, 2 dismounts.
void HorseRidingState(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint8_t state = r.Byte();
    Tqo_Man* man = Visible(id);
    if (man == nullptr) return;
    if (state == 1) Mount(*man);
    else if (state == 2) Dismount(*man);
}

// 4: the own horse's stamina.
void HorseHunger(ClientContext& c, PayloadReader& r) {
    const uint16_t stamina = r.UInt16();
    HorseAndSharkState& s = HorseAndShark();
    Tqo_Man* own = OwnAvatar();
    Tqo_Horse* horse = own != nullptr ? own->Horse.get() : nullptr;
    s.SetOwnHorseStamina(stamina);
    if (OwnRole() != nullptr) OwnRole()->MountStamina = stamina;
    if (horse != nullptr) horse->Stamina = stamina;
    if (stamina > 0) {
        if (horse != nullptr && stamina * 10 < horse->MaxStamina) Note(c, "马儿快饿死了");
        return;
    }
    // The kind is the own character's mount byte, as the last horse record or the horse
    // brought along from the last map left it.
    const uint8_t kind = OwnRole() != nullptr ? OwnRole()->MountKind : s.OwnHorse[0];
    if (own != nullptr) own->DismountHorse();
    Note(c, kind == 5 ? "马儿回马厩" : "马儿死亡");
}

// 5: the character loses its horse.
void HorseRemoved(ClientContext&, PayloadReader& r) {
    if (Tqo_Man* man = Visible(r.Int32())) man->DismountHorse();
}

void SetHorse(Tqo_Man& man, uint8_t kind, const ByteString& text) {
    if (kind == 0) return man.DismountHorse();
    man.MountHorse(kind - 1);
    man.Horse->SetName(text);
}

// 6: character id, kind + 1, the horse's text.
void HorseSet(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint8_t kind = r.Byte();
    const ByteString text = r.Rest();
    if (Tqo_Man* man = Visible(id)) SetHorse(*man, kind, text);
}

// 7: 17-byte records: id, riding byte, kind + 1, a short text in 11 bytes.
void HorseList(ClientContext&, PayloadReader& r) {
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const uint8_t riding = r.Byte();
        const uint8_t kind = r.Byte();
        const ByteString field = r.Bytes(11);
        if (field.size() < 11) throw RangeError("horse list record");
        const size_t length = std::min<size_t>(static_cast<uint8_t>(field[0]), 10);
        Tqo_Man* man = Visible(id);
        if (man == nullptr) continue;
        SetHorse(*man, kind, field.substr(1, length));
        if (riding == 1) Mount(*man);
        else if (riding == 2) Dismount(*man);
    }
}

void StableList(ClientContext& c, PayloadReader& r) {
    if (r.AtEnd()) return Note(c, "没有马匹可领");
    c.Pets().ShowHorseStable(r.Rest());
}

// 9: the own horse record, applied to the own avatar. Its bytes: the kind plus one (0 no
// horse), the name as a length byte and up to 10 bytes, then the stamina and the full
// stamina (LE16 each); the six bytes after them are kept as they came. (The horse's
// 32-bit remaining time is not in the record: the horse's jump, sub-code 11, brings it.)
void OwnHorseRecord(ClientContext&, PayloadReader& r) {
    const ByteString record = r.Bytes(22);
    if (record.size() < 22) throw RangeError("own horse record");
    HorseAndSharkState& s = HorseAndShark();
    std::copy(record.begin(), record.end(), s.OwnHorse.begin());
    const size_t nameLength = std::min<size_t>(s.OwnHorse[1], 10);
    const ByteString name = record.substr(2, nameLength);
    const uint16_t stamina = s.OwnHorseStamina();
    const uint16_t maxStamina = static_cast<uint16_t>(s.OwnHorse[14] | s.OwnHorse[15] << 8);
    // Its first byte is the own character's mount (kind + 1, 0 none), which the map's
    // encounters, the next map's horse carry-over and the own horse's label read too.
    if (Tqo_Role* role = OwnRole()) {
        role->MountKind = s.OwnHorse[0];
        role->MountName = name;
        role->MountStamina = stamina;
        role->MountMaxStamina = maxStamina;
        return role->ShowMount();
    }
    Tqo_Man* own = OwnAvatar();
    if (own == nullptr) return;
    if (s.OwnHorse[0] == 0) return own->DismountHorse();
    own->MountHorse(s.OwnHorse[0] - 1);
    own->Horse->SetName(name);
    own->Horse->Stamina = stamina;
    own->Horse->MaxStamina = maxStamina;
}

void HorseDiedOfAge(ClientContext& c, PayloadReader& r) { Note(c, "马厩中的马儿 " + r.Rest() + " 老死"); }

// 11: id, from (x, y), to (x, y), the own character's mount value.
void HorseJump(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint16_t x = r.UInt16();
    const uint16_t y = r.UInt16();
    const uint16_t tx = r.UInt16();
    const uint16_t ty = r.UInt16();
    const uint32_t value = r.UInt32();
    Tqo_Man* man = Visible(id);
    if (man == nullptr) return;
    // The leap from (x, y) along its arc to the target; the child companion jumps with it.
    man->LeapTo(x, y, tx, ty);
    // The own character's 32-bit mount value: the horse's remaining time, which the decay
    // wears down while it rides and the own horse's label shows.
    if (man == OwnAvatar()) OwnStatus().MountValue = value;
}

void HorseResting(ClientContext& c, PayloadReader& r) {
    Note(c, "马儿正在休息，需" + std::to_string(r.Byte()) + "秒才能领");
}

void HorseStateByte(ClientContext&, PayloadReader& r) { HorseAndShark().HorseState = r.Byte(); }

void SharkRecord(ClientContext&, PayloadReader& r) {
    const ByteString record = r.Bytes(74);
    if (record.size() < 74) throw RangeError("shark record");
    std::copy(record.begin(), record.end(), HorseAndShark().Shark.begin());
}

void SharkTraining(ClientContext& c, PayloadReader& r, int stateOffset) {
    const uint16_t value = r.UInt16();
    const uint8_t state = r.Byte();
    const uint8_t attribute = r.Byte();
    HorseAndSharkState& s = HorseAndShark();
    const uint16_t old = s.TrainingValue();
    s.Shark[27] = static_cast<uint8_t>(value);
    s.Shark[28] = static_cast<uint8_t>(value >> 8);
    if (value != old) Note(c, "训练度上升" + std::to_string(static_cast<uint16_t>(value - old)));
    s.Shark[stateOffset] = state;
    s.Shark[29] = attribute;
    SharkWindows().Get().PetSharkChanged();
}
void SharkTrainingA(ClientContext& c, PayloadReader& r) { SharkTraining(c, r, 32); }
void SharkTrainingB(ClientContext& c, PayloadReader& r) { SharkTraining(c, r, 33); }

void SharkLevel(ClientContext&, PayloadReader& r) {
    HorseAndShark().Shark[25] = r.Byte();
    SharkWindows().Get().PetSharkChanged();
}

void SharkCleared(ClientContext&, PayloadReader&) {
    HorseAndShark().Shark = {};
    SharkWindows().Get().PetSharkGone();
}

void SharkLevelAndTime(ClientContext&, PayloadReader& r) {
    const uint8_t level = r.Byte();
    const ByteString time = r.Bytes(8);
    if (time.size() < 8) throw RangeError("shark date-time");
    HorseAndSharkState& s = HorseAndShark();
    s.Shark[25] = level;
    std::copy(time.begin(), time.end(), s.Shark.begin() + 54);
    SharkWindows().Get().PetSharkChanged();
}

void SharkRenamed(ClientContext&, PayloadReader& r) {
    const ByteString name = r.Rest().substr(0, 16);
    HorseAndSharkState& s = HorseAndShark();
    s.Shark[0] = static_cast<uint8_t>(name.size());
    std::fill(s.Shark.begin() + 1, s.Shark.begin() + 17, 0);
    std::copy(name.begin(), name.end(), s.Shark.begin() + 1);
}

void SharkAttributes(ClientContext&, PayloadReader& r) {
    HorseAndSharkState& s = HorseAndShark();
    for (int offset : {21, 22, 23, 24, 29}) s.Shark[offset] = r.Byte();
    SharkWindows().Get().PetSharkChanged();
}

// 23-27, 29, 30, 34, 35: the race room; 28 starts the race unless one runs; 31-33, 36, 37
// go to the running race; 38-40 to the shark menu.
void SharkRaceRoom(ClientContext&, PayloadReader& r, uint8_t sub) {
    if (!SharkWindows().Get().RaceRunning()) SharkWindows().Get().RaceRoomMessage(sub, r.Rest());
}
// A race that runs already takes 28; only without one does a new one start.
void SharkRace(ClientContext&, PayloadReader& r, uint8_t sub) { SharkWindows().Get().RaceMessage(sub, r.Rest()); }
void SharkMenuMessage(ClientContext&, PayloadReader& r, uint8_t sub) { SharkWindows().Get().PetSharkMessage(sub, r.Rest()); }

void EntertainmentCoinBalance(ClientContext&, PayloadReader& r) { HorseAndShark().EntertainmentCoins = r.Int32(); }

void SharkItemGiven(ClientContext&, PayloadReader& r) {
    const uint16_t id = r.UInt16();
    const int16_t variant = r.Int16();
    const uint8_t itemByte = r.Byte();
    if (Tqo_Role* role = OwnRole()) role->AddItem(id, variant, itemByte, 0);
}

struct Member {
    uint8_t first, last;
    const char* name;
    void (*run)(ClientContext&, PayloadReader&);
    // Members that tell their sub-codes apart take this one instead.
    void (*runWithSub)(ClientContext&, PayloadReader&, uint8_t) = nullptr;
    // What the member reads before it changes anything, its sub-code byte included.
    RecordShape shape = {};
};

constexpr Member kMembers[] = {
    {2, 2, "HorseShown", HorseShown, nullptr, RecordShape{5}},
    {3, 3, "HorseRidingState", HorseRidingState, nullptr, RecordShape{6}},
    {4, 4, "HorseHunger", HorseHunger, nullptr, RecordShape{3}},
    {5, 5, "HorseRemoved", HorseRemoved, nullptr, RecordShape{5}},
    {6, 6, "HorseSet", HorseSet, nullptr, RecordShape{6}},
    {7, 7, "HorseList", HorseList, nullptr, RecordShape{1, 17}},
    {8, 8, "StableList", StableList},
    {9, 9, "OwnHorseRecord", OwnHorseRecord, nullptr, RecordShape{23}},
    {10, 10, "HorseDiedOfAge", HorseDiedOfAge},
    {11, 11, "HorseJump", HorseJump, nullptr, RecordShape{17}},
    {12, 12, "HorseResting", HorseResting, nullptr, RecordShape{2}},
    {13, 13, "HorseStateByte", HorseStateByte, nullptr, RecordShape{2}},
    {14, 14, "SharkRecord", SharkRecord, nullptr, RecordShape{75}},
    {15, 15, "SharkTraining", SharkTrainingA, nullptr, RecordShape{5}},
    {16, 16, "SharkLevel", SharkLevel, nullptr, RecordShape{2}},
    {17, 17, "SharkCleared", SharkCleared},
    {18, 18, "SharkLevelAndTime", SharkLevelAndTime, nullptr, RecordShape{10}},
    {19, 19, "SharkTraining", SharkTrainingB, nullptr, RecordShape{5}},
    {20, 20, "SharkRenamed", SharkRenamed},
    {21, 21, "SharkCleared", SharkCleared},
    {22, 22, "SharkAttributes", SharkAttributes, nullptr, RecordShape{2}},
    {23, 27, "SharkRaceMessage", nullptr, SharkRaceRoom},
    {28, 28, "SharkRaceMessage", nullptr, SharkRace},
    {29, 30, "SharkRaceMessage", nullptr, SharkRaceRoom},
    {31, 33, "SharkRaceMessage", nullptr, SharkRace},
    {34, 35, "SharkRaceMessage", nullptr, SharkRaceRoom},
    {36, 37, "SharkRaceMessage", nullptr, SharkRace},
    {38, 40, "SharkRaceMessage", nullptr, SharkMenuMessage},
    {50, 50, "EntertainmentCoinBalance", EntertainmentCoinBalance, nullptr, RecordShape{5}},
    {53, 53, "SharkItemGiven", SharkItemGiven, nullptr, RecordShape{6}},
};

}  // namespace

namespace {

class HandlersSharkRecordLinks final : public SharkRecordLinks {
public:
    int32_t EntertainmentCoins() override { return HorseAndShark().EntertainmentCoins; }
    std::array<uint8_t, 74>* PetShark() override { return &HorseAndShark().Shark; }
};

struct HandlersSharkRecordInstances {
    HandlersSharkRecordLinks Links;
};

}  // namespace

void RegisterHorseHandlers(MessageRegistry& m) {
    SharkRecord().Set(&Instance<HandlersSharkRecordInstances>().Links);
    for (const Member& e : kMembers) {
        const auto run = e.run;
        const auto runWithSub = e.runWithSub;
        m.Register(172, e.first, e.last, e.name, [run, runWithSub](ClientContext& c, PayloadReader& r) {
            const uint8_t sub = r.Byte();
            if (runWithSub != nullptr) runWithSub(c, r, sub);
            else run(c, r);
        }, e.shape);
    }
    // 0, 41-49 and 54-255 carry nothing for this client.
    const auto ignore = [](ClientContext&, PayloadReader&) {};
    m.Register(172, 0, 0, "Tqo_StageCtrl.HandleHorseMessage", ignore);
    m.Register(172, 41, 49, "Tqo_StageCtrl.HandleHorseMessage", ignore);
    m.Register(172, 54, 255, "Tqo_StageCtrl.HandleHorseMessage", ignore);
}

}  // namespace qc
