// The map-event effect kinds as a table (kind -> handler and how it ends), and the
// conditions of the mini-game codes that effects 18 and 26 start.
#pragma once

#include <cstdint>
#include <functional>

#include "base/bytestring.h"

namespace qc {

class Tqo_SceneCtrl;
struct TRud_Effect;
struct TTouchRecord;

enum class EffectEnd : uint8_t {
    Now,      // the runner finishes the effect
    Waits,    // it stays at the head until what it opened finishes it
    Handled,  // the handler has finished it or left it waiting itself
};

// Runs the head effect's kind when the table has a handler for it; false otherwise.
bool RunEffectKind(Tqo_SceneCtrl& scene, const TRud_Effect& head, const TTouchRecord& source, EffectEnd& end);

// What the mini-game codes ask of the player: the sect, the level of a martial art (-1
// when it is not learned; the own character's by default, tests derive) and whether
// exactly one item 50660 is held.
struct EffectGamePlayer {
    virtual ~EffectGamePlayer() = default;
    int32_t sect = 0;
    virtual int32_t ArtLevel(int16_t art) const;
    bool holdsOneTicket = false;
};
// The mini-game kind of a game code for effect kind 18 or 26, -1 when none starts;
// `note` takes the refusal's text when there is one.
int32_t EffectGameKind(uint8_t effectKind, int32_t gameCode, const EffectGamePlayer& player, ByteString* note);
// The same for the own character, the refusal shown in the message log.
int32_t EffectGameKindForOwn(const TRud_Effect& effect);

}  // namespace qc
