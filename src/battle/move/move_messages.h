// The server's movement and speed messages of a battle: a side-1 fighter moved (211),
// a side-2 fighter moved (212), the local fighter may act at once (198), and the
// fighters' speeds and move ranges (213). Called by the battle receiver's frame, which
// drops a message that raises (a byte beyond the end, a cell beyond the grid) with one
// log line.
#pragma once

namespace qc {

class TJq;
class TJq_Fight;
class FightPayload;

void HandleSide1FighterMoved(TJq& jq, TJq_Fight& f, const FightPayload& p);  // 211
void HandleSide2FighterMoved(TJq& jq, TJq_Fight& f, const FightPayload& p);  // 212
void HandleOwnFighterReady(TJq& jq, TJq_Fight& f, const FightPayload& p);    // 198
void HandleFighterSpeeds(TJq& jq, TJq_Fight& f, const FightPayload& p);      // 213
// Whether the battle runs in a war scene (the server events' rule, not built: false).
bool InWarSceneNow();

}  // namespace qc
