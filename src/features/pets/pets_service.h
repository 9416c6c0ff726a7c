// The pets subsystem's service in the client context (core/services/pet_service.h).
#pragma once

#include "core/services/pet_service.h"

namespace qc {

class PetWindowsService final : public PetService {
public:
    void OpenPetStatus() override;
    void RefreshPetFeedList() override;
    void ShowMercenary(const MercenaryRecord& record, bool inBattle) override;
    void ShowHorseMenu() override;
    void ShowHorseStable(const ByteString& records) override;
    bool HasMercenaryPickList() override;
    void ShowMercenaryPickList() override;
    int32_t OwnPetErrand() override;
};

}  // namespace qc
