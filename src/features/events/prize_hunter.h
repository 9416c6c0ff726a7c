// The bounty hunter behind the NPC's two services: take a bounty-hunter licence, or post
// a bounty on a player (asking the target's name, then the amount, with its own prompt).
// The licence answer frees the object.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class Tqo_TextInputForm;

class TVy_PrizeHunterHandle {
public:
    TVy_PrizeHunterHandle();
    ~TVy_PrizeHunterHandle();
    TVy_PrizeHunterHandle(const TVy_PrizeHunterHandle&) = delete;
    TVy_PrizeHunterHandle& operator=(const TVy_PrizeHunterHandle&) = delete;

    void RequestLicence();
    void PostBounty();
    void TargetEntered(bool ok, const ByteString& text);
    void AmountEntered(bool ok, int32_t number);

    ByteString TargetName;
    int32_t BountyAmount = 0;
    Tqo_TextInputForm* AmountPrompt = nullptr;
};

TVy_PrizeHunterHandle*& PrizeHunterHandle();
// Creates the object when absent.
TVy_PrizeHunterHandle& EnsurePrizeHunter();
void DestroyPrizeHunter();

}  // namespace qc
