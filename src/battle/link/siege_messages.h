// The battle messages of the siege structures and war objects: the structures of a siege
// map with their hit points (240), the besieged building's number (241), hits (242), a
// structure's action (243), the war objects' states (250) and damage (251). A destroyed
// structure or object frees the cells it covered. Each runs inside the receiver's frame.
#pragma once

namespace qc {

class FightPayload;
class TJq_Fight;

void HandleSiegeStructures(TJq_Fight& f, const FightPayload& p);   // 240
void HandleBesiegedBuilding(TJq_Fight& f, const FightPayload& p);  // 241
void HandleStructureHits(TJq_Fight& f, const FightPayload& p);     // 242
void HandleStructureAction(TJq_Fight& f, const FightPayload& p);   // 243
void HandleWarObjectStates(TJq_Fight& f, const FightPayload& p);   // 250
void HandleWarObjectDamage(TJq_Fight& f, const FightPayload& p);   // 251

}  // namespace qc
