// The battle a map event's war effect asks for against its NPC or hunter: the request
// fields from the place and the effect's war record, the opponent's portrait records
// ("rol\Lim.mrg", whose first record says the sides), and the action request (48). The
// request stays in the scene's record until the battle reads it when it starts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "scene/scene_fight_setup.h"

namespace qc {

class Tqo_SceneCtrl;
struct TRud_Effect;
struct TRud_War;
struct TTouchRecord;

using WarPortrait = std::array<uint8_t, 26>;

struct NpcBattleRequest {
    FightRequestFields Fields;
    bool NpcBattle = false;  // the war record names an opponent (place kind 3)
    bool PortraitsRead = false;
    std::array<WarPortrait, 2> Portraits{};
};

// The request of a war effect: a hunter's (true) or an NPC's, the war record, the place
// and the seed; `portraits` are the opponent's two records when they were read (null:
// none, which leaves the slots and the portrait's side flags as they were).
void FillNpcBattleRequest(NpcBattleRequest& r, bool hunter, const TRud_War& war, const FightPlaceSource& place,
                          bool shipManager, int32_t ownShipState, int32_t seed,
                          const std::array<WarPortrait, 2>* portraits);

// The two portrait records of an opponent from "rol\Lim.mrg" under the data root (the
// entry named by the id in decimal); false when the archive, the entry or its 52 bytes
// are missing.
bool ReadWarPortraits(int32_t opponentId, std::array<WarPortrait, 2>& slots);
// The two records of one entry's bytes; false (slots untouched) when they hold fewer than
// 52 bytes.
bool WarPortraitsOfEntry(std::string_view bytes, std::array<WarPortrait, 2>& slots);

// Fills the request for the head effect of a war (kind 2) from the live scene and sends
// it; the record is kept for the battle.
void StartNpcBattle(Tqo_SceneCtrl& scene, const TRud_Effect& effect, const TTouchRecord& source);
// The fight of a roadside encounter: the war request against the enemy group, with the
// first map object as its place (a hunter place there makes it a hunter's battle); the
// scene then waits for the battle.
void StartRoadFight(Tqo_SceneCtrl& scene, int32_t enemyGroup);
// The last request (the battle's start reads the portraits and the NPC-battle flag).
NpcBattleRequest& LastNpcBattleRequest();

}  // namespace qc
