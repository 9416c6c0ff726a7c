// Organisations dissolved and merged (code 133, code 173 sub-codes 11-17): the notes, the
// merge question with its password prompt, and the rank list.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

class MessageRegistry;

void RegisterOrgMergeHandlers(MessageRegistry& messages);
// The rank list's lines ("第<rank>位阶  <name>") from the entries after the sub-code, in
// ascending order of the rank's first digit.
std::vector<ByteString> OrganisationRankLines(PayloadReader& entries);
// The answer procedures of the merge question and of its password prompt.
void AnswerOrganisationMerge(bool ok);
void AnswerMergePassword(bool ok, const ByteString& password);

}  // namespace qc
