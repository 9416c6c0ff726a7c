// Code 185, sub-codes 12 to 30: the master-and-apprentice relation and the teaching of
// martial arts between master and apprentice. The handlers keep nothing of their own:
// the teaching lists, the introduction, the learning conditions and the own-art powers are
// the catalogue's teaching state (KFTeach), which the teaching windows read; the master,
// the NPC master and the apprentice table are the own character's; the teaching partner
// and the sect traits are the stage controller's (StageSession); the modes that say what
// a teachable-art list is for are the command panel's.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterMasterHandlers(MessageRegistry& m);
// Lends the master commands the apprentice table.
void InstallMasterCommandLinks();

}  // namespace qc
