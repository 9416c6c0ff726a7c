// What the NPC service units share: the call of one service, the own character's values
// the rows test, and the few ways a row acts (a note, a request, a window, a battle).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "scene/scene_effect_kinds.h"

namespace qc {

class Tqo_SceneCtrl;
class Tqo_Role;
class Tqo_Man;
class Tqo_NPC;
struct TRud_Effect;
struct TTouchRecord;

namespace npc_service {

struct Call {
    Tqo_SceneCtrl& scene;
    const TRud_Effect& effect;
    const TTouchRecord& npc;
    int32_t service = 0;
    int32_t argument = 0;  // kind 27's Param2
};

using Run = EffectEnd (*)(const Call&);

struct Row {
    int16_t service;
    Run run;
};

// A service that only sends one fixed request: code, sub-code and an option byte (-1 none).
struct FixedRow {
    int16_t service;
    uint8_t code;
    uint8_t subCode;
    int16_t option;
};

// An index of a row table by service number (0..kServices-1).
inline constexpr int32_t kServices = 256;

// ---- the own character ----
Tqo_Role* Role();
Tqo_Man* Own();
int32_t OwnId();
uint32_t Money();
uint32_t Experience();  // real-combat experience (attribute 43)
uint32_t Fame();        // attribute 61
uint32_t Jianghu();     // attribute 68
int32_t Sect();
int32_t OrgId();
bool InParty();
bool PartyLeader();
int32_t PartyMembers();
bool Online();  // the online counter above 1,199 steps (25 hours)
int32_t OnlineCounterSteps();
bool IsMerchant();
bool IsReserved();
int32_t OwnMap();
bool Married();
int32_t CountItem(uint16_t item);
bool HoldsAtLeastOne(uint16_t item);
bool HoldsExactlyOne(uint16_t item);
bool HoldsFewerThan(uint16_t item, int32_t number);
uint8_t Mark(uint16_t item);  // the bag-5 item byte, 0 when absent

// ---- the NPC ----
bool HasNpc(const Call& c);
uint16_t NpcKind(const Call& c);
Tqo_NPC* FindNpc(const Call& c);

// ---- acting ----
// OpenWindow answers whether a window of that kind is registered (a service that waits
// for its window finishes at once when none is).
void Note(const ByteString& text, int32_t kind = 0);
// Sends code, sub-code, an option byte (-1 none) and a payload.
void Send(uint8_t code, int32_t subCode, int32_t option = -1, std::string_view payload = {});
bool OpenWindow(std::string_view owner, std::string_view window, std::string_view operation,
                std::initializer_list<int32_t> values = {}, const ByteString& text = {},
                const std::vector<ByteString>& lines = {});
bool WindowExists(std::string_view window);
// The battle request of a campaign or NPC battle (action request 48, see the rows).
void SendBattleRequest(int32_t opponent, int32_t battleKind, int32_t seedBound);
// The campaign battle family: cooldown marks, online, money, then the request.
struct CampaignRow {
    int16_t service;
    bool merchantsExcluded;
    std::array<uint16_t, 2> marks;  // 0: none
    bool playerNote;                // a present mark notes "玩家条件不符。"
    uint32_t moneyAbove;            // 0: no money check
    int32_t opponent;
    uint8_t battleKind;
};
EffectEnd RunCampaignBattle(const CampaignRow& row);

// ---- the tables of the units ----
Run FindLowService(int32_t service);     // 0..99
Run FindHighService(int32_t service);    // 100..236
Run FindKind27Service(int32_t service);  // 1..52
const FixedRow* FindFixedService(int32_t service);

template <size_t N>
constexpr std::array<Run, kServices> IndexRows(const Row (&rows)[N]) {
    std::array<Run, kServices> index{};
    for (const Row& r : rows) index[static_cast<size_t>(r.service)] = r.run;
    return index;
}

}  // namespace npc_service
}  // namespace qc
