// The battle command sender: every battle command (codes 210 to 249) leaves through
// SendFightCommand, which reads what it needs from the battle record, builds the payload
// and queues it. Check bytes, sequences and masks are the network layer's (one
// definition, shared with the server); the selector of a check byte is the sum of the
// command's key fields, each taken as unsigned 32 bits, modulo 65,536.
#pragma once

#include <cstdint>
#include <string>
#include <initializer_list>
#include <string_view>

#include "base/bytestring.h"

namespace qc {

class TJq_Fight;
class Tqo_MsgSender;
struct Human;

// Builds and queues one command; nothing without a battle record or for a code without
// a row (244 among them). The art attack (215), the hit reports and the war-object
// targets (216, 223, 241 to 243, 246) are built with their own rules.
void SendFightCommand(uint8_t code, uint8_t selector, int32_t argument);
// What the local art attack keeps from one art to the next for the whole run (the hit
// report reads it too): whether the last art came too soon, the game ticks of the last
// sent and the last started art, the reloads since the last shot, and the animation
// length that the interval rule found.
struct ArtAttackTimes {
    uint8_t ArtRefused = 0;
    bool SentOnce = false;  // LastArtSendTime holds a tick
    uint32_t LastArtSendTime = 0;
    uint32_t LastArtStartTime = 0;
    int32_t ReloadCount = 0;
    int32_t ArtAnimMs = 0;
};
ArtAttackTimes& ArtTimes();
// The minimum milliseconds between two attacks with the local fighter's art: 0 for an
// art other than the last finished one.
int32_t ArtIntervalMs(TJq_Fight& f);
// The battle-ready sequence, sent once the battle ground has been loaded: 217, 210, 218
// and 219 when this client hosts the NPCs (and does not watch), 238 for a watcher, 227
// in fight kinds 11, 13, 15 and 29.
void SendBattleReady(TJq_Fight& f);
// The check-byte selector of a command's key fields.
int64_t FightCheckSelector(std::initializer_list<int64_t> fields);
// False only while no battle runs, or in the kind-14 battle on map 1,739,700 while the
// own character carries item 58994.
bool CanPickUpBattleItem();
// The 28-byte art attack (215) of fighter `h` speaking as `senderId`, with the two cell
// bytes (the aimed or the area cell) as they are sent.
void SendArtAttackRecord(Tqo_MsgSender& out, const Human& h, int32_t senderId, uint8_t cellY, uint8_t cellX);
// Whether the battle is fought in a war scene (the war-turn rule of the commands).
bool FightInWarScene();
// The developer trace: one line with the time of day appended to "ab198.txt" in the
// working folder (or `path`), only while the local fighter is a developer account of
// the settings file.
void WriteFightTrace(std::string_view text, const std::string& path = "ab198.txt");

}  // namespace qc
