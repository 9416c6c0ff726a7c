#include "handlers/horse_race_handlers.h"

#include <string>

#include "base/errors.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_records.h"
#include "engine/texts/game_texts.h"
#include "windows/contest_fields.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_race.h"

namespace qc {
namespace {

struct HandlersHorseRaceInstances {
    HorseRaceTable Race;
};

constexpr int32_t kNpcRiderLimit = 99999999;  // above it the rider is an NPC
constexpr int32_t kRaceFee = 300;

Tqo_Man* RaceRider(int32_t id) { return ManManager() ? ManManager()->Find(id) : nullptr; }

// The name of hero n of the constant hero table (the 36 NPC fighters).
ByteString RaceHeroName(int n) {
    const NpcMartialRecord* hero = NpcMartialOf(n);
    return hero ? ByteString(hero->name) : ByteString();
}

void RacePositions(PayloadReader& r) {
    HorseRaceTable& race = OwnHorseRace();
    auto& places = OwnRace().Racers;
    for (size_t n = 0; n < places.size(); ++n) {
        const int32_t id = r.Int32();
        const uint8_t speed = r.Byte();
        const uint8_t rank = r.Byte();
        if (rank == 0) throw RangeError("a horse race rank byte of 0");
        if (id > kNpcRiderLimit) {
            // Places 1, 3, 5 and 7 and places 2, 4 and 6 show the two NPC horses.
            places[n] = {n % 2 == 0 ? 100020708 : 100020709, speed, static_cast<uint8_t>(rank - 1)};
        } else if (Tqo_Man* man = RaceRider(id)) {
            places[n] = {id, speed, static_cast<uint8_t>(rank - 1)};
            man->UpdateWalkClock();
            man->SetSpeed(speed);
        }
        race.RunningByte = 1;
        race.SprintByte = 0;
    }
    if (OwnRole() && OwnRole()->Money >= kRaceFee) OwnRole()->Money -= kRaceFee;
}

void RaceSpeed(ClientContext& c, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint8_t speed = r.Byte();
    if (id >= 100000000) return;
    Tqo_Man* man = RaceRider(id);
    if (!man) return;
    HorseRaceTable& race = OwnHorseRace();
    const int32_t place = OwnRace().PlaceOf(id);
    const uint8_t stored = place < 0 ? 0 : OwnRace().Racers[static_cast<size_t>(place)].Speed;
    if (ManManager()->OwnAvatarId == id) {
        const ByteString own = man->GetName();
        if (speed > stored) {
            OwnRace().Sprinting = 1;
            race.SprintByte = 0;
            c.MessageLog().AddNote(own + "加速冲刺", 0);
        } else {
            OwnRace().Sprinting = 0;
            c.MessageLog().AddNote(own + "恢复一般速度", 0);
        }
    }
    man->UpdateWalkClock();
    man->SetSpeed(speed);
}

void RaceLeaders(ClientContext& c, PayloadReader& r) {
    ByteString text = "赛马目前领先名次:";
    for (int n = 1; n <= 3; ++n) {
        const int32_t id = r.Int32();
        text += " " + std::to_string(n) + ".";
        if (id > kNpcRiderLimit) {
            text += RaceHeroName(n);
        } else if (const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(id) : nullptr) {
            text += p->GetName();
        }
    }
    const uint8_t own = r.Byte();
    c.MessageLog().AddNote(text, 0);
    if (own >= 1 && own <= 7) c.MessageLog().AddNote("您目前排名第" + ByteString(ChineseNumerals[own - 1]), 2);
}

void RaceWalk(PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint16_t w1 = r.UInt16(), w2 = r.UInt16(), w3 = r.UInt16(), w4 = r.UInt16();
    if (id >= 100000000 || !ManManager() || id == ManManager()->OwnAvatarId) return;
    if (Tqo_Man* man = RaceRider(id)) man->StartWalkTo(w1, w2, w3, w4);
}

void MiniGameStart(ClientContext& c, PayloadReader& r) {
    const uint16_t a = r.UInt16(), b = r.UInt16(), cc = r.UInt16();
    // The control bar keeps them: the contest games send them back with their result.
    ControlBarContest().Values = {a, b, cc};
    c.Scene().StartSmallGame(61 + (b + cc) % 4, {});
}

}  // namespace

HorseRaceTable& OwnHorseRace() { return Instance<HandlersHorseRaceInstances>().Race; }

void HandleRaceAndMiniGameStart(ClientContext& context, uint8_t sub, PayloadReader& r) {
    HorseRaceTable& race = OwnHorseRace();
    switch (sub) {
        case 81: return RacePositions(r);
        case 82: race.SprintByte = r.Byte(); return;
        case 83:
            // The start's byte is the own character's course (1..4), which the position
            // reports on the race map follow from checkpoint to finish; another value
            // leaves the race without checkpoints.
            OwnRace().RaceTrack = r.Byte();
            race.RunningByte = 1;
            // Race flag 1 is the own race's started flag, which the finish and a map change clear.
            OwnRace().RaceStarted = 1;
            race.Flag2 = 1;
            OwnRace().Sprinting = 0;
            return;
        case 84: return RaceSpeed(context, r);
        case 85: return RaceLeaders(context, r);
        case 86: return RaceWalk(r);
        case 180: return MiniGameStart(context, r);
        default: return;
    }
}

}  // namespace qc
