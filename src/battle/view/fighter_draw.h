// The drawing of the battle's fighters: the display list in depth order, each entry's
// figure (player figure, NPC sprite or creature picture) with its action, facing, frame
// and colour code, the marks and overlays drawn over it, and the effects of the large
// creatures. The drawing also steps the state it animates (fades, part frames, aura and
// kind-effect frames, the start mark), so a frame that is not drawn does not advance them.
#pragma once

#include <cstdint>

namespace qc {

class TJq;
class TJq_Fight;
class Tqo_PlainPic;

// The depth pass of the fighters: each display entry below Side1Count + Side2Count gets
// the key (PixelY + ViewY + the kind's foot offset), the keys are sorted ascending by
// neighbour swaps (equal keys keep their order) and every entry is drawn in that order.
void DrawFightersInDepthOrder(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target);
// The foot offset of the depth key: 100 in kinds 4 and 9, 90 in the war kinds, else 143.
int32_t FighterDepthOffset(const TJq_Fight& f);

void DrawDisplayEntry(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t entry);
// mode 0 player fighters, 1 NPC fighters, 2 creatures 50001..50005.
void DrawFighter(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t mode, int32_t index, int32_t x, int32_t y,
                 int32_t frame, int32_t facing);
void DrawCarriedRider(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t linked, int32_t index, int32_t facing,
                      int32_t frame, int32_t y, int32_t x);
int32_t FighterAction(TJq_Fight& f, int32_t a, int32_t index);
// kind 0 from the fighter itself, 1 only its grey-out flags, 2 the statuses of the fighter
// its LinkedIndex names.
int32_t FighterColour(TJq_Fight& f, int32_t kind, int32_t index);
void DrawCreatureEffects(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target);
void DrawFireEffect(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t trigger, int32_t x, int32_t y);
void DrawSmokeEffect(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t trigger, int32_t x, int32_t y,
                     bool blended);
void DrawWoodEffect(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t trigger, int32_t x, int32_t y);

// The kind-11 costume and kind-13 master sprite numbers (1..36 and 1..23; range error
// outside).
int32_t Kind11CostumeSprite(int32_t index);
int32_t Kind13MasterSprite(int32_t index);

}  // namespace qc
