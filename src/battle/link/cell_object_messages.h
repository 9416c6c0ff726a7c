// The battle messages of objects on cells (228 laid, 232 picked up), of the combined move
// a side-1 fighter shows (229), of a refused use (246), and of the map marks (210: the
// points of the three mark lists, the ids of list 3's first four marks and a side-1
// fighter's maximum life).
#pragma once

namespace qc {

class FightPayload;
class TJq_Fight;

void HandleCellObjects(TJq_Fight& f, const FightPayload& p);    // 228
void HandleComboMove(TJq_Fight& f, const FightPayload& p);      // 229
void HandleObjectPickedUp(TJq_Fight& f, const FightPayload& p); // 232
void HandleUseRefused(TJq_Fight& f, const FightPayload& p);     // 246
void HandleMapMarks(TJq_Fight& f, const FightPayload& p);       // 210

}  // namespace qc
