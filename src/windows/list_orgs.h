// Sect and organisation choices in the shared list pop-up: merging the own player-founded
// sect with another, answering a merge invitation, choosing a side of the headquarters
// siege, and expelling members of the own organisation one line after another.
#pragma once

#include <cstdint>

namespace qc {

// Command 3018: the player-founded sects, each line carrying its head's id; only the
// head of the own sect may open it ("你不是掌门 无法执行并派").
void OpenSectMergeList();
void ChooseSectToMerge(int32_t line);
// The answer to a merge invitation: 1 accepts, 2 refuses (158/59).
void AnswerSectMerge(bool ok);
// The sea headquarters' services (map-event service 132): 1 lay out the headquarters
// (officers 1-7 of the owning organisation), 2 the dragon compositions, 3 the holy-beast
// window, 4 the leader's feeding-unit prompt.
void ChooseSeaHeadquartersService(int32_t line);
// The siege menu: 1 attacks (not for the owners of the headquarters), 2 defends, 3 no.
void ChooseSiegeSide(int32_t line);
// The expel list (TextList holds the names): the own name does nothing; any other asks
// first, and OK sends the expel request and deletes the line at once.
void ChooseMemberToExpel(int32_t line);
void ConfirmMemberToExpel(bool ok, int32_t line);

}  // namespace qc
